/*
 * Loads the named colour ramps that make up the indexed palette, and maps colours onto palette
 * indices. load fills a fixed table with consecutive runs of interpolated colours, one run per
 * ramp, and records where each ramp starts. c and at look up a single step of a named ramp and
 * abort on an unknown name or step. nearest maps any RGB value to the closest loaded art index and
 * caches the answer; load clears that cache along with every other piece of state.
 */
#include "palette.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace atlasgen {
namespace {

uint32_t lerpRgb(QColor a, QColor b, double t)
{
    // t runs from 0 to 1 and each channel is rounded to the nearest integer.
    auto mix = [t](int x, int y) { return static_cast<uint32_t>(std::lround(x + (y - x) * t)); };
    return (mix(a.red(), b.red()) << 16) | (mix(a.green(), b.green()) << 8) |
           mix(a.blue(), b.blue());
}

// Colour distance weighted by how the eye sees red and blue at each redness
// ("redmean"); good enough for picking among hand-made ramps.
double distance(uint32_t a, uint32_t b)
{
    const int r1 = (a >> 16) & 0xFF, g1 = (a >> 8) & 0xFF, b1 = a & 0xFF;
    const int r2 = (b >> 16) & 0xFF, g2 = (b >> 8) & 0xFF, b2 = b & 0xFF;
    const double rm = (r1 + r2) / 2.0;
    const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    // No square root is taken, because the values are only compared with each other.
    return (2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db;
}

}  // namespace

bool Palette::load(const QString& path, QString* error)
{
    QFile file(path);
    // `error` must be non-null, since every failure path writes into it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + ": cannot open";
        return false;
    }
    table_.fill(0);
    table_[kTransparentIndex] = 0xFE00FF;
    ramps_.clear();
    cache_.clear();
    used_ = 0;

    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        bool ok = false;
        // A line needs at least a name, a count and two colours; shorter lines leave ok false and
        // are rejected.
        const int count = f.size() >= 4 ? f[1].toInt(&ok) : 0;
        std::vector<QColor> stops;
        for (int i = 2; ok && i < f.size(); ++i) {
            QColor colour(f[i]);
            ok = colour.isValid();
            stops.push_back(colour);
        }
        // The same check also rejects a repeated ramp name and a count below 2.
        if (!ok || count < 2 || ramps_.count(f[0])) {
            *error = QString("%1:%2: expected NAME COUNT #rrggbb #rrggbb...").arg(path).arg(lineNo);
            return false;
        }
        if (used_ + count > kLastArtIndex - kFirstArtIndex + 1) {
            *error = QString("%1:%2: more than 236 colours").arg(path).arg(lineNo);
            return false;
        }
        const Ramp ramp{kFirstArtIndex + used_, count};
        for (int i = 0; i < count; ++i) {
            // The steps are spread evenly over the stops; for example count 5 with 3 stops gives
            // pos 0, 0.5, 1, 1.5 and 2, and seg is clamped to 1 so the last step is exactly the
            // last stop.
            const double pos = double(i) / (count - 1) * (stops.size() - 1);
            const int seg = std::min(int(pos), int(stops.size()) - 2);
            table_[ramp.first + i] = lerpRgb(stops[seg], stops[seg + 1], pos - seg);
        }
        ramps_[f[0]] = ramp;
        used_ += count;
    }
    return true;
}

const Palette::Ramp& Palette::ramp(const char* name) const
{
    auto it = ramps_.find(QString::fromLatin1(name));
    if (it == ramps_.end()) {
        std::fprintf(stderr, "atlasgen: no colour ramp named %s\n", name);
        std::abort();
    }
    return it->second;
}

QColor Palette::c(const char* name, int step) const
{
    const Ramp& r = ramp(name);
    // A negative step counts from the end, so -1 is the last colour of the ramp.
    const int i = step < 0 ? r.count + step : step;
    if (i < 0 || i >= r.count) {
        std::fprintf(stderr, "atlasgen: ramp %s has no step %d\n", name, step);
        std::abort();
    }
    return QColor::fromRgb(table_[r.first + i]);
}

QColor Palette::at(const char* name, double t) const
{
    const Ramp& r = ramp(name);
    // t is clamped and then rounded to a step; for example t 0.5 on a 16-step ramp gives
    // lround(7.5) = 8.
    const int i = int(std::lround(std::clamp(t, 0.0, 1.0) * (r.count - 1)));
    return QColor::fromRgb(table_[r.first + i]);
}

int Palette::nearest(uint32_t rgb)
{
    // The alpha byte is masked off, so colours that differ only in alpha share a cache entry.
    rgb &= 0xFFFFFF;
    if (auto it = cache_.find(rgb); it != cache_.end()) return it->second;
    int best = kFirstArtIndex;
    double bestDistance = std::numeric_limits<double>::max();
    // Only the loaded art entries are searched, never the transparent index, and a tie keeps the
    // lowest index.
    for (int i = kFirstArtIndex; i < kFirstArtIndex + used_; ++i) {
        const double d = distance(rgb, table_[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    cache_[rgb] = best;
    return best;
}

}  // namespace atlasgen
