// Deterministic math for the sound generator.
//
// The committed recordings must be reproducible byte for byte on any machine,
// so the synthesis never calls the C library's transcendental functions (their
// last bits differ between library versions). Everything here is built from
// IEEE additions, multiplications and divisions only, which every conforming
// compiler evaluates identically as long as floating-point contraction is off
// (the generator's CMakeLists.txt makes sure of that).
#pragma once

#include <cstdint>

namespace soundgen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// sin(x) for any finite x; absolute error below 1e-15 on the reduced range.
double detSin(double x);
double detCos(double x);
// e^x for |x| < 700.
double detExp(double x);
// 2^x, used for pitch (semitones / 12) and decibels.
double detExp2(double x);
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);
// Linear gain of a level in decibels.
double dbGain(double db);

// Small fixed-seed generator for noise; the seed makes each sound repeatable.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next();
    // Uniform in [-1, 1).
    double white();
    // Uniform in [0, 1).
    double unit();

private:
    std::uint32_t state_;
};

}  // namespace soundgen
