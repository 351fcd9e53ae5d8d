// Synthesis of every placeholder sound and music piece, and one Sfx::play on a busy mixer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/content_overlay.h"
#include "src/sound/music_synth.h"
#include "src/sound/presentation/mixer_audio_out.h"
#include "src/sound/sfx.h"
#include "src/sound/synth.h"

// GCC sees the free() of the replaced delete and the operator new above it as a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Counts heap allocations, to show that a warm play allocates nothing.
size_t g_allocations = 0;

}  // namespace

void* operator new(size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

void BM_SynthAllRecipesAndMusic(benchmark::State& state) {
    eld::engine::Pcg32 rng(1);
    for (auto _ : state) {
        size_t samples = 0;
        for (const std::string& id : eld::Synth::recipe_ids()) samples += eld::Synth::build(id, rng).samples.size();
        for (const std::string& name : eld::MusicSynth::names()) samples += eld::MusicSynth::build(name).samples.size();
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_SynthAllRecipesAndMusic)->Unit(benchmark::kMillisecond);

void BM_SynthAllRecipes(benchmark::State& state) {
    eld::engine::Pcg32 rng(1);
    for (auto _ : state)
        for (const std::string& id : eld::Synth::recipe_ids()) benchmark::DoNotOptimize(eld::Synth::build(id, rng));
}
BENCHMARK(BM_SynthAllRecipes)->Unit(benchmark::kMicrosecond);

double g_now = 0.0;
double bench_clock() { return g_now; }

// Keeps the benchmark away from the player's progress.cfg.
class BenchVolumes final : public eld::VolumeStore {
public:
    double get(std::string_view, double fallback) override { return fallback; }
    void set(std::string_view, double) override {}
};
BenchVolumes g_volumes;

// Sfx on the null device with every voice busy; each play cuts the oldest voice. The clock moves
// past the minimum gap each time, so every call is a real play, not a dropped one.
void BM_SfxPlayOnBusyMixer(benchmark::State& state) {
    eld::engine::content().set_installed_root(ELD_SOURCE_DIR);
    auto device = std::make_unique<eld::engine::NullAudioDevice>();
    device->set_logging(false);
    eld::engine::AudioMixer mixer(std::move(device));
    eld::MixerAudioOut out(mixer);
    eld::Sfx::set_volume_store(&g_volumes);
    eld::Sfx::connect(&out);
    eld::Sfx::set_clock(&bench_clock);
    const char* names[] = {"fx/explode", "fx/coin", "fx/death", "ui/click"};
    const char* recipes[] = {"explode", "coin", "death", "click"};
    eld::Sfx::ui("click");
    eld::Sfx::end_frame();
    for (int i = 0; i < 64; ++i) {
        g_now += 0.05;
        eld::Sfx::play(names[i % 4], recipes[i % 4], 1.0, -3.0);
    }
    const size_t before = g_allocations;
    size_t i = 0;
    for (auto _ : state) {
        g_now += 0.05;
        eld::Sfx::play(names[i & 3], recipes[i & 3], 1.0, -3.0);
        ++i;
    }
    state.counters["allocs_per_play"] = static_cast<double>(g_allocations - before) / static_cast<double>(i ? i : 1);
    eld::Sfx::connect(nullptr);
    eld::Sfx::set_clock(nullptr);
}
BENCHMARK(BM_SfxPlayOnBusyMixer)->Unit(benchmark::kNanosecond);

void BM_SfxTowerShotOnBusyMixer(benchmark::State& state) {
    eld::engine::content().set_installed_root(ELD_SOURCE_DIR);
    auto device = std::make_unique<eld::engine::NullAudioDevice>();
    device->set_logging(false);
    eld::engine::AudioMixer mixer(std::move(device));
    eld::MixerAudioOut out(mixer);
    eld::Sfx::set_volume_store(&g_volumes);
    eld::Sfx::connect(&out);
    eld::Sfx::set_clock(&bench_clock);
    eld::TowerSoundInfo tower;
    tower.id = "archer";
    eld::Sfx::ui("click");
    eld::Sfx::end_frame();
    for (int i = 0; i < 32; ++i) {
        g_now += 0.05;
        eld::Sfx::tower(tower, "shoot");
    }
    const size_t before = g_allocations;
    size_t i = 0;
    for (auto _ : state) {
        g_now += 0.05;
        eld::Sfx::tower(tower, "shoot");
        ++i;
    }
    state.counters["allocs_per_play"] = static_cast<double>(g_allocations - before) / static_cast<double>(i ? i : 1);
    eld::Sfx::connect(nullptr);
    eld::Sfx::set_clock(nullptr);
}
BENCHMARK(BM_SfxTowerShotOnBusyMixer)->Unit(benchmark::kNanosecond);

}  // namespace
