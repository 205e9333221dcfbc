// The recordings as a player hears them together: the loudest moments of a
// fast round stay below full scale at the devices' master gain, the music
// stays audible under the effects, the swallow sounds through small
// speakers and the spew, the climax of a failure, is the loudest effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "assets/sound_pack_files.h"
#include "platform/audio_device.h"

namespace {

constexpr double kSampleRate = 22050.0;
constexpr double kStepSamples = kSampleRate * 0.016;  // the game starts sounds on 16 ms steps

std::vector<double> sound(const std::string& name)
{
    for (const ShippedSound& s : kShippedSounds) {
        if (name == s.name) {
            return samplesOf(readPackFile(s.name), s.bitsPerSample);
        }
    }
    ADD_FAILURE() << "no shipped sound " << name;
    return {};
}

std::size_t stepStart(int step) { return static_cast<std::size_t>(step * kStepSamples); }

double decibels(double level) { return 20.0 * std::log10(level); }

double rms(const std::vector<double>& x, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    to = std::min(to, x.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += x[i] * x[i];
    }
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

// Level of the loudest 50 ms: what the ear takes as the sound's loudness.
double loudestWindowRms(const std::vector<double>& x)
{
    const std::size_t window = static_cast<std::size_t>(kSampleRate * 0.05);
    double best = 0.0;
    for (std::size_t from = 0; from + window <= x.size(); from += window / 4) {
        best = std::max(best, rms(x, from, from + window));
    }
    return best;
}

// Largest magnitude of a + b, b starting `offset` samples after a (or
// -offset before it); a loops when `aLoops`, as the music does.
double peakOfSum(const std::vector<double>& a, const std::vector<double>& b, long offset,
                 bool aLoops)
{
    double peak = 0.0;
    for (std::size_t j = 0; j < b.size(); ++j) {
        const long i = offset + static_cast<long>(j);
        double sum = b[j];
        if (aLoops) {
            sum += a[static_cast<std::size_t>(i) % a.size()];
        } else if (i >= 0 && static_cast<std::size_t>(i) < a.size()) {
            sum += a[static_cast<std::size_t>(i)];
        }
        peak = std::max(peak, std::fabs(sum));
    }
    return peak;
}

// Share of the signal's energy between lowHz and highHz: the band's DFT
// bins (both halves of the spectrum) over the whole energy (Parseval).
double energyShare(const std::vector<double>& x, double lowHz, double highHz)
{
    const std::size_t n = x.size();
    double total = 0.0;
    for (double v : x) {
        total += v * v;
    }
    double inBand = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double hz = k * kSampleRate / n;
        if (hz < lowHz || hz >= highHz) {
            continue;
        }
        const std::complex<double> turn = std::polar(1.0, -2.0 * M_PI * k / n);
        std::complex<double> w = 1.0, bin = 0.0;
        for (std::size_t i = 0; i < n; ++i, w *= turn) {
            bin += x[i] * w;
        }
        inBand += 2.0 * std::norm(bin) / n;
    }
    return total > 0.0 ? inBand / total : 0.0;
}

// Every sound that can overlap another in a round, summed at each 16 ms
// offset it can start at: music and GO! start together with the first
// swallow any step after them, swallows fall on every phase of the music
// loop for 60 s, and the last swallow's tail runs under the spew or the
// relief. (READY and the failure's pu play alone; a swallow never overlaps
// itself, a press stops it.)
TEST(SoundMix, TheLoudestMomentsOfAFastRoundStayBelowFullScale)
{
    const std::vector<double> music = sound("bgm.wav"), go = sound("go.wav"),
                              gulp = sound("gokkun.wav");
    std::vector<double> musicAndGo = music;
    for (std::size_t i = 0; i < go.size(); ++i) {
        musicAndGo[i] += go[i];
    }
    struct Worst {
        const char* moment;
        double peak;
    };
    std::vector<Worst> worst;
    double peak = 0.0;
    for (int step = 1; step * kStepSamples < go.size(); ++step) {
        peak =
            std::max(peak, peakOfSum(musicAndGo, gulp, static_cast<long>(stepStart(step)), false));
    }
    worst.push_back({"GO!, music and a swallow", peak});
    peak = 0.0;
    for (int step = 1; step <= 60000 / 16; ++step) {
        peak = std::max(peak, peakOfSum(music, gulp, static_cast<long>(stepStart(step)), true));
    }
    worst.push_back({"music and a swallow", peak});
    for (const char* ending : {"spew.wav", "puha.wav"}) {
        const std::vector<double> end = sound(ending);
        peak = 0.0;
        for (int step = 1; step * kStepSamples < gulp.size(); ++step) {
            peak = std::max(peak, peakOfSum(end, gulp, -static_cast<long>(stepStart(step)), false));
        }
        worst.push_back({ending, peak});
    }
    for (const Worst& w : worst) {
        const double heard = w.peak * pq::kAudioMasterGain;
        EXPECT_LT(heard, 1.0) << w.moment << " clips: peak " << decibels(heard) << " dBFS";
    }
}

// The music carries the round's pace; an effect far louder than it buries it.
TEST(SoundMix, MusicStaysAudibleUnderTheEffectsItPlaysWith)
{
    const double music = rms(sound("bgm.wav"));
    for (const char* effect : {"go.wav", "gokkun.wav"}) {
        const double gap = decibels(loudestWindowRms(sound(effect))) - decibels(music);
        EXPECT_LT(gap, 10.0) << effect << " is " << gap << " dB above the music";
    }
}

// Laptop speakers give little below 200 Hz: the swallow's click and the
// glug's resonance must sound in the 1-4 kHz band, not only in the bass.
TEST(SoundMix, SwallowHasPresenceWhereSmallSpeakersPlay)
{
    const std::vector<double> gulp = sound("gokkun.wav");
    EXPECT_GE(energyShare(gulp, 1000.0, 4000.0), 0.30);
    EXPECT_LE(energyShare(gulp, 0.0, 200.0), 0.25);
}

// The spew ends a failed round: it is the loudest effect, and it keeps its
// body to the end of the recording instead of dying away at once.
TEST(SoundMix, SpewIsTheLoudestEffectAndCarriesToItsEnd)
{
    const std::vector<double> spew = sound("spew.wav");
    for (const char* other : {"ready.wav", "go.wav", "gokkun.wav", "pu.wav", "puha.wav"}) {
        EXPECT_GT(decibels(rms(spew)), decibels(rms(sound(other))))
            << "louder than the spew: " << other;
    }
    const std::size_t lastQuarter = spew.size() * 3 / 4;
    EXPECT_GT(decibels(rms(spew, lastQuarter)), decibels(rms(spew)) - 10.0);
}

}  // namespace
