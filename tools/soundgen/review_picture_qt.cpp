// Review pictures through QImage; only built when Qt is available.
#include "review.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <complex>
#include <vector>

namespace soundgen {

namespace {

constexpr int kWidth = 1000;
constexpr int kWaveHeight = 180;
constexpr int kSpectrumBins = 256;  // FFT of 512: 43 Hz per row up to 11 kHz
constexpr int kFftSize = 2 * kSpectrumBins;

void fft(std::vector<std::complex<double>> &a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

void drawWaveform(QPainter &p, const Signal &s)
{
    p.fillRect(0, 0, kWidth, kWaveHeight, QColor(20, 24, 32));
    p.setPen(QColor(70, 80, 100));
    const int mid = kWaveHeight / 2;
    p.drawLine(0, mid, kWidth, mid);
    p.setPen(QColor(120, 220, 160));
    for (int x = 0; x < kWidth; ++x) {
        const std::size_t from = s.size() * x / kWidth;
        const std::size_t to = std::max(from + 1, s.size() * (x + 1) / kWidth);
        double low = 1.0, high = -1.0;
        for (std::size_t i = from; i < to && i < s.size(); ++i) {
            low = std::min(low, s[i]);
            high = std::max(high, s[i]);
        }
        p.drawLine(x, mid - static_cast<int>(high * (mid - 2)), x, mid - static_cast<int>(low * (mid - 2)));
    }
}

void drawSpectrogram(QImage &image, const Signal &s)
{
    std::vector<std::complex<double>> frame(kFftSize);
    for (int x = 0; x < kWidth; ++x) {
        const long centre = static_cast<long>(s.size() * x / kWidth);
        for (int i = 0; i < kFftSize; ++i) {
            const long at = centre - kFftSize / 2 + i;
            const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (kFftSize - 1));
            const double v = at >= 0 && at < static_cast<long>(s.size()) ? s[at] : 0.0;
            frame[i] = window * v;
        }
        fft(frame);
        for (int bin = 0; bin < kSpectrumBins; ++bin) {
            const double db = 20.0 * std::log10(std::abs(frame[bin]) / (kFftSize / 4.0) + 1e-9);
            const double level = std::clamp((db + 90.0) / 90.0, 0.0, 1.0);
            const int y = kWaveHeight + kSpectrumBins - 1 - bin;
            image.setPixelColor(x, y, QColor::fromHsvF(0.7 - 0.7 * level, 0.9, level));
        }
    }
}

}  // namespace

// Text drawing needs an application object; the tool runs without a display.
struct ReviewPictures::Toolkit {
    static bool chooseOffscreenPlatform()
    {
        return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    bool platformChosen = chooseOffscreenPlatform();  // must precede `app`
    int argc = 1;
    char name[9] = "soundgen";
    char *argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

ReviewPictures::ReviewPictures() : toolkit_(std::make_unique<Toolkit>()) {}
ReviewPictures::~ReviewPictures() = default;

bool ReviewPictures::write(const Signal &samples, const std::string &title, const std::string &path)
{
    QImage image(kWidth, kWaveHeight + kSpectrumBins, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        drawWaveform(painter, samples);
    }
    drawSpectrogram(image, samples);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(6, 16, QString::fromStdString(title));
    painter.setPen(QColor(255, 255, 255, 120));
    for (int khz = 1; khz <= 10; ++khz) {
        const int y = kWaveHeight + kSpectrumBins - khz * 1000 * kFftSize / kSampleRate;
        painter.drawText(2, y + 4, QString::number(khz) + QStringLiteral(" kHz"));
    }
    painter.end();
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace soundgen
