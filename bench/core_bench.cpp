// Route sampling and cfg store round trips.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/core/cfg_file.h"
#include "engine/core/random.h"
#include "src/map/path_line.h"

using namespace eld;

namespace {

// Each point moves 1.2 along x while y swings by up to 6 around 14, so the segments differ in
// length and direction. 40 points end at x = 39 * 1.2 = 46.8.
PathLine winding_route(int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points; ++i) pts.emplace_back(i * 1.2f, 14.0f + 6.0f * std::sin(i * 0.5f));
    return PathLine(std::move(pts));
}

void BM_PathLineSample(benchmark::State& state) {
    PathLine line = winding_route(40);
    engine::Pcg32 rng(3);
    std::vector<float> distances(1024);
    // Drawn before the timed loop, so the random generator's cost stays out of the result.
    for (auto& d : distances) d = static_cast<float>(rng.uniform_real(0.0, line.length()));
    size_t i = 0;
    for (auto _ : state) {
        // The table size is a power of two, so the mask wraps the index: 1024 & 1023 is 0.
        Vec2 p = line.position_at(distances[i++ & 1023]);
        benchmark::DoNotOptimize(p);
    }
    // Rate and invert together give time per iteration: 1,000,000 samples in 0.02 s come out as 20
    // ns.
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PathLineSample);

void BM_PathLineClosest(benchmark::State& state) {
    PathLine line = winding_route(40);
    Vec2 p(20.0f, 10.0f);
    for (auto _ : state) benchmark::DoNotOptimize(line.closest(p));
}
BENCHMARK(BM_PathLineClosest);

// 2000 keys make 20 sections of 100 keys. Since 4 divides 20, a section holds one kind of value
// only: section_1 gets keys 1, 21, 41 and so on, all of them doubles.
engine::CfgFile store_of(int keys) {
    engine::CfgFile f;
    for (int i = 0; i < keys; ++i) {
        std::string section = "section_" + std::to_string(i % 20);
        std::string key = "key_" + std::to_string(i);
        switch (i % 4) {
            case 0:
                f.set(section, key, engine::CfgValue(i));
                break;
            case 1:
                f.set(section, key, engine::CfgValue(i * 0.37));
                break;
            case 2:
                f.set(section, key, engine::CfgValue("research_entry_" + std::to_string(i)));
                break;
            default:
                f.set(section, key,
                      engine::CfgValue(engine::CfgValue::List{engine::CfgValue(i), engine::CfgValue(true)}));
        }
    }
    return f;
}

std::string bench_path() { return (std::filesystem::temp_directory_path() / "eldspire-bench-progress.cfg").string(); }

void BM_CfgWrite2000Keys(benchmark::State& state) {
    engine::CfgFile f = store_of(2000);
    std::string path = bench_path();
    for (auto _ : state) benchmark::DoNotOptimize(f.save(path));
    state.SetLabel("serialize + atomic write with fsync");
}
BENCHMARK(BM_CfgWrite2000Keys)->Unit(benchmark::kMillisecond);

void BM_CfgRead2000Keys(benchmark::State& state) {
    std::string path = bench_path();
    // Writes its own file first, so this benchmark also works when a filter runs it alone.
    store_of(2000).save(path);
    for (auto _ : state) {
        // A new store for each pass, so no load meets keys from the one before. Its construction
        // and destruction are timed as well.
        engine::CfgFile f;
        benchmark::DoNotOptimize(f.load(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CfgRead2000Keys)->Unit(benchmark::kMillisecond);

// 100,000 keys in one section: a large or hostile progress.cfg must not stall the start.
void BM_CfgParse100kKeys(benchmark::State& state) {
    // Built once outside the timed loop. Every key is distinct, so the section really grows to
    // 100,000 entries, from about 1540 KB of text.
    std::string text = "[research]\n";
    for (int i = 0; i < 100000; ++i) text += "key_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (auto _ : state) {
        engine::CfgFile f;
        benchmark::DoNotOptimize(f.parse(text));
    }
    state.SetLabel(std::to_string(text.size() / 1024) + " KB, target well under 100 ms");
}
BENCHMARK(BM_CfgParse100kKeys)->Unit(benchmark::kMillisecond);

}  // namespace
