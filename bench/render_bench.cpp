// Renderer figures: draw calls and CPU submission time per frame of the demo scene, and the cold
// start of the app to its first presented frame. Run under a virtual X server:
//   xvfb-run -a -s '-screen 0 1280x720x24' build/<rel>/bench/render_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include <GLES3/gl3.h>

#include "engine/platform/demo_scene.h"
#include "engine/platform/engine.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

using namespace eld::engine;

namespace {

std::string app_path() {
    char buf[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self = n > 0 ? std::string(buf, size_t(n)) : std::string();
    std::string dir = self.substr(0, self.rfind('/'));  // .../bench
    return dir.substr(0, dir.rfind('/')) + "/app/eldspire";
}

void BM_DemoFrame(benchmark::State& state) {
    Window window;
    Renderer renderer;
    std::string problem;
    if (!window.create("render bench", 1280, 720, &problem) || !renderer.init(&problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    {
        DemoScene scene;
        Engine engine;
        scene.enter(engine);
        int w = 0, h = 0;
        window.drawable_size(&w, &h);
        Viewport vp{0, 0, w, h};
        double cpu_ms = 0.0, prepare_ms = 0.0;
        int draws = 0, culled = 0;
        int64_t frames = 0;
        for (auto _ : state) {
            scene.update(1.0 / 60.0);
            scene.render(renderer, vp);
            cpu_ms += renderer.stats().cpu_ms;
            prepare_ms += renderer.stats().prepare_ms;
            draws = renderer.stats().draw_calls;
            culled = renderer.stats().culled;
            // Wait for the GPU so frames do not pile up; only the CPU part is counted in cpu_ms.
            glFinish();
            ++frames;
        }
        state.counters["draw_calls"] = draws;
        state.counters["culled"] = culled;
        state.counters["cpu_submit_ms"] = frames ? cpu_ms / double(frames) : 0.0;
        state.counters["cpu_prepare_ms"] = frames ? prepare_ms / double(frames) : 0.0;
    }
    renderer.shutdown();
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    std::string cmd = app_path() + " --scene demo --size 1280x720 --frames 1 2>/dev/null";
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot start the app");
            return;
        }
        char line[256];
        double ms = -1.0;
        while (fgets(line, sizeof line, p)) {
            if (std::sscanf(line, "first frame: %lf ms", &ms) == 1) break;
        }
        while (fgets(line, sizeof line, p)) {
        }
        pclose(p);
        if (ms < 0.0) {
            state.SkipWithError("no 'first frame' line from the app");
            return;
        }
        total += ms;
        ++runs;
    }
    state.counters["first_frame_ms"] = runs ? total / double(runs) : 0.0;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
