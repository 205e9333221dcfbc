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

// The picture stacks the waveform, the spectrogram and the time axis from top to bottom, with the
// level scales in a column to their right.
constexpr int kWidth = 1000;
constexpr int kWaveHeight = 180;
constexpr int kSpectrumBins = 256;  // FFT of 512: 43 Hz per row up to 11 kHz
// The transform size has to be a power of two for fft below.
constexpr int kFftSize = 2 * kSpectrumBins;
constexpr int kAxisHeight = 22;     // time axis under both panels
constexpr int kScaleWidth = 64;     // level scales right of the panels
constexpr double kFloorDb = -90.0;  // darkest colour of the spectrogram

// In-place iterative radix-2 forward transform, unscaled: a bit-reversal permutation first, then
// butterflies over spans doubling from 2 to n. The size must be a power of two.
void fft(std::vector<std::complex<double>>& a)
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

void drawWaveform(QPainter& p, const Signal& s)
{
    p.fillRect(0, 0, kWidth, kWaveHeight, QColor(20, 24, 32));
    p.setPen(QColor(70, 80, 100));
    const int mid = kWaveHeight / 2;
    p.drawLine(0, mid, kWidth, mid);
    p.setPen(QColor(120, 220, 160));
    for (int x = 0; x < kWidth; ++x) {
        // Each column covers its share of the samples, and at least one sample, so signals shorter
        // than the width still draw.
        const std::size_t from = s.size() * x / kWidth;
        const std::size_t to = std::max(from + 1, s.size() * (x + 1) / kWidth);
        double low = 1.0, high = -1.0;
        for (std::size_t i = from; i < to && i < s.size(); ++i) {
            low = std::min(low, s[i]);
            high = std::max(high, s[i]);
        }
        // Full scale +1 maps to row 2 and -1 to row kWaveHeight - 2, leaving a margin at the
        // edges.
        p.drawLine(x, mid - static_cast<int>(high * (mid - 2)), x,
                   mid - static_cast<int>(low * (mid - 2)));
    }
}

QColor spectrumColour(double db)
{
    // The -90 to 0 dB range maps to 0 to 1: -90 dB is black, 0 dB bright red, and -45 dB is half
    // brightness at hue 0.35.
    const double level = std::clamp((db - kFloorDb) / -kFloorDb, 0.0, 1.0);
    return QColor::fromHsvF(0.7 - 0.7 * level, 0.9, level);
}

void drawSpectrogram(QImage& image, const Signal& s)
{
    std::vector<std::complex<double>> frame(kFftSize);
    for (int x = 0; x < kWidth; ++x) {
        // Each column centres a 512-sample Hann-windowed frame on its position, with zeros past
        // either end of the signal.
        const long centre = static_cast<long>(s.size() * x / kWidth);
        for (int i = 0; i < kFftSize; ++i) {
            const long at = centre - kFftSize / 2 + i;
            const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (kFftSize - 1));
            const double v = at >= 0 && at < static_cast<long>(s.size()) ? s[at] : 0.0;
            frame[i] = window * v;
        }
        fft(frame);
        for (int bin = 0; bin < kSpectrumBins; ++bin) {
            // Dividing by N/4 makes a full-scale sine read about 0 dB under the Hann window; the
            // 1e-9 keeps the logarithm finite.
            const double db = 20.0 * std::log10(std::abs(frame[bin]) / (kFftSize / 4.0) + 1e-9);
            // Bin 0 goes in the bottom row, so frequency rises upward.
            const int y = kWaveHeight + kSpectrumBins - 1 - bin;
            image.setPixelColor(x, y, spectrumColour(db));
        }
    }
}

// A round step between time ticks that gives five to ten of them.
double tickSeconds(double length)
{
    // Takes the first step giving at most ten ticks; for 0.73 s, 0.05 gives 14.6 and 0.1 gives
    // 7.3, so 0.1. Anything longer than 10 s gets 2 s.
    for (double step : {0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1.0}) {
        if (length / step <= 10.0) {
            return step;
        }
    }
    return 2.0;
}

// Seconds along the bottom, with faint lines through both panels.
void drawTimeAxis(QPainter& p, double length)
{
    const int top = kWaveHeight + kSpectrumBins;
    p.fillRect(0, top, kWidth, kAxisHeight, QColor(12, 14, 20));
    const double step = tickSeconds(length);
    for (int k = 0; k * step <= length; ++k) {
        const int x = static_cast<int>(k * step / length * (kWidth - 1));
        p.setPen(QColor(255, 255, 255, 40));
        p.drawLine(x, 0, x, top - 1);
        p.setPen(QColor(200, 200, 210));
        p.drawLine(x, top, x, top + 4);
        const QString label =
            QString::number(k * step, 'f', step < 0.1 ? 2 : (step < 1.0 ? 2 : 1)) + " s";
        // Keeps the label of the last tick inside the image.
        p.drawText(std::min(x + 3, kWidth - 40), top + 16, label);
    }
}

// Sample level in dBFS beside the waveform, the colour key beside the spectrogram.
void drawLevelScales(QPainter& p)
{
    p.fillRect(kWidth, 0, kScaleWidth, kWaveHeight + kSpectrumBins + kAxisHeight,
               QColor(12, 14, 20));
    const int mid = kWaveHeight / 2;
    for (double db : {0.0, -6.0, -12.0, -20.0}) {
        // Amplitude lines use the waveform's own scale: -6 dB lies about 44 pixels from the centre
        // line.
        const int offset = static_cast<int>(std::pow(10.0, db / 20.0) * (mid - 2));
        for (int y : {mid - offset, mid + offset}) {
            p.setPen(QColor(255, 255, 255, db == 0.0 ? 90 : 45));
            p.drawLine(0, y, kWidth - 1, y);
        }
        p.setPen(QColor(200, 200, 210));
        // The label's row is clamped to at least 12 so the 0 dB label stays inside the image.
        p.drawText(kWidth + 4, std::max(mid - offset + 4, 12), QString::number(db, 'f', 0) + " dB");
    }
    const int top = kWaveHeight + 8, height = kSpectrumBins - 16;
    for (int y = 0; y < height; ++y) {
        // The key runs from 0 dB at its top to -90 dB at its bottom.
        p.setPen(spectrumColour(kFloorDb * y / (height - 1)));
        p.drawLine(kWidth + 4, top + y, kWidth + 14, top + y);
    }
    p.setPen(QColor(200, 200, 210));
    for (double db : {0.0, -30.0, -60.0, -90.0}) {
        const int y = top + static_cast<int>(db / kFloorDb * (height - 1));
        p.drawText(kWidth + 18, y + 4, QString::number(db, 'f', 0) + " dB");
    }
}

}  // namespace

// Text drawing needs an application object; the tool runs without a display.
struct ReviewPictures::Toolkit {
    // Qt reads the platform when the application object is built, so the offscreen choice is made
    // first, and only when the environment does not already set one.
    static bool chooseOffscreenPlatform()
    {
        return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
               qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Members are initialised in declaration order, which gives the required sequence.
    bool platformChosen = chooseOffscreenPlatform();  // must precede `app`
    // argc and argv are members so they outlive the application object, which keeps using them.
    int argc = 1;
    char name[9] = "soundgen";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

ReviewPictures::ReviewPictures() : toolkit_(std::make_unique<Toolkit>()) {}
ReviewPictures::~ReviewPictures() = default;

bool ReviewPictures::write(const Signal& samples, const std::string& title, const std::string& path)
{
    QImage image(kWidth + kScaleWidth, kWaveHeight + kSpectrumBins + kAxisHeight,
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // This painter ends at the brace, before the spectrogram writes pixels straight into the
        // image; the second painter then draws the labels over both panels.
        QPainter painter(&image);
        drawWaveform(painter, samples);
    }
    drawSpectrogram(image, samples);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(6, 16, QString::fromStdString(title));
    painter.setPen(QColor(255, 255, 255, 120));
    for (int khz = 1; khz <= 10; ++khz) {
        // A frequency's bin is hz * kFftSize / kSampleRate, counted up from the spectrogram's
        // bottom row.
        const int y = kWaveHeight + kSpectrumBins - khz * 1000 * kFftSize / kSampleRate;
        painter.drawText(2, y + 4, QString::number(khz) + QStringLiteral(" kHz"));
    }
    drawTimeAxis(painter, static_cast<double>(samples.size()) / kSampleRate);
    drawLevelScales(painter);
    // Ending the painter finishes its drawing before the image is saved.
    painter.end();
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace soundgen
