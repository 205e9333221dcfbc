#include "det_math.h"

namespace soundgen {

namespace {

constexpr double kLn2 = 0.69314718055994530942;

// Taylor series on [-pi/4, pi/4]: 11 terms leave an error far below a double's
// resolution there, and only +, * and / are used.
double sinReduced(double x)
{
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k < 11; ++k) {
        term = -term * x2 / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

double cosReduced(double x)
{
    const double x2 = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 11; ++k) {
        term = -term * x2 / ((2.0 * k - 1.0) * (2.0 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

double detSin(double x)
{
    // Reduce to a quarter turn index and a remainder in [-pi/4, pi/4].
    const double turns = x / (kPi / 2.0);
    double nearest =
        static_cast<double>(static_cast<std::int64_t>(turns < 0 ? turns - 0.5 : turns + 0.5));
    const double r = x - nearest * (kPi / 2.0);
    const std::int64_t quadrant = static_cast<std::int64_t>(nearest) & 3;
    switch (quadrant) {
    case 0: return sinReduced(r);
    case 1: return cosReduced(r);
    case 2: return -sinReduced(r);
    default: return -cosReduced(r);
    }
}

double detCos(double x) { return detSin(x + kPi / 2.0); }

double detExp2(double x)
{
    // 2^x = 2^n * e^(f ln 2) with n integer and f in [-0.5, 0.5].
    const std::int64_t n = static_cast<std::int64_t>(x < 0 ? x - 0.5 : x + 0.5);
    const double y = (x - static_cast<double>(n)) * kLn2;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 18; ++k) {
        term = term * y / k;
        sum += term;
    }
    double scale = 1.0;
    for (std::int64_t i = 0; i < (n < 0 ? -n : n); ++i) {
        scale *= 2.0;
    }
    return n < 0 ? sum / scale : sum * scale;
}

double detExp(double x) { return detExp2(x / kLn2); }

double noteHz(double midiNote) { return 440.0 * detExp2((midiNote - 69.0) / 12.0); }

double dbGain(double db)
{
    // 10^(db/20) = 2^(db/20 * log2(10))
    return detExp2(db / 20.0 * 3.32192809488736234787);
}

std::uint32_t Noise::next()
{
    // xorshift32: tiny, fast and identical everywhere.
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

double Noise::white() { return static_cast<double>(next()) / 2147483648.0 - 1.0; }

double Noise::unit() { return static_cast<double>(next()) / 4294967296.0; }

}  // namespace soundgen
