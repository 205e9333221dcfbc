// Start-up cost of the assets: unpacking the embedded pack into temporary
// files, then loading the seven sounds from them into device buffers.
// Goal: under 20 ms together.
#include <benchmark/benchmark.h>

#include "common/scratch_dir.h"
#include "diagnostics/diagnostics.h"
#include "platform/audio_device.h"
#include "platform/headless/headless_window.h"
#include "platform/openal/openal_audio.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"
#include "sound/sound.h"

namespace {

const char* const kSounds[] = {"bgm.wav",  "ready.wav", "go.wav",  "gokkun.wav",
                               "spew.wav", "pu.wav",    "puha.wav"};

void unpackAndLoad(benchmark::State& state, pq::AudioOutput* output)
{
    ScratchDir temp;
    TmpDirOverride tmpDir(temp.path());
    pq::HeadlessWindow window;
    klGameWindow = &window;
    pq::setAudioOutput(output);
    if (!klSoundInit()) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state) {
        CMgPack pack;
        if (!pack.open(kPackResourceId)) {
            state.SkipWithError("the embedded pack did not open");
            break;
        }
        for (const char* name : kSounds)
            benchmark::DoNotOptimize(klSoundLoadObject(pack.pathOf(name)));

        state.PauseTiming();
        klSoundInit();  // an empty table for the next round
        pack.clear();
        state.ResumeTiming();
    }
    if (!window.boxes.empty()) state.SkipWithError(window.boxes.front().text.c_str());
    klSoundRelease();
    pq::setAudioOutput(nullptr);
    klGameWindow = nullptr;
}

void BM_UnpackPackAndLoadSounds_Headless(benchmark::State& state) { unpackAndLoad(state, nullptr); }

// The real device, on OpenAL Soft's silent back end unless told otherwise.
void BM_UnpackPackAndLoadSounds_OpenAl(benchmark::State& state)
{
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    pq::OpenAlAudioOutput openAl;
    unpackAndLoad(state, &openAl);
}

}  // namespace

BENCHMARK(BM_UnpackPackAndLoadSounds_Headless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackPackAndLoadSounds_OpenAl)->Unit(benchmark::kMillisecond);
