// The campaign screens: the cold start of the real app to the start screen's first frame
// (cold_start_ms, a fresh process each time), and the main thread's CPU time in the frames that
// switch between the start screen and the world map (switch_frame_cpu_ms, the slowest of them).
// Run under a virtual X server from a Release tree:
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/menu_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/ui_system.h"
#include "src/progression/progress.h"
#include "src/ui/menu_screens.h"
#include "src/ui/start_screen.h"
#include "src/ui/world_map_screen.h"

using namespace eld;

namespace {

std::string temp_dir() {
    char tmpl[] = "/tmp/eldspire-bench-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    return made ? made : "/tmp";
}

// Starts the app on its boot screen for one frame and returns the milliseconds from the fork to
// the line the app prints after its first frame; negative when it did not come.
double one_cold_start(const std::string& user_dir) {
    int out[2];
    if (::pipe(out) != 0) return -1.0;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(out[0]);
        ::setenv("ELD_USER_DIR", user_dir.c_str(), 1);
        ::execl(ELD_APP_PATH, ELD_APP_PATH, "--size", "1280x720", "--frames", "1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string seen;
    double ms = -1.0;
    char buf[512];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) {
        seen.append(buf, size_t(n));
        if (ms < 0.0 && seen.find("first frame:") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return ms;
}

void BM_ColdStart(benchmark::State& state) {
    const std::string user = temp_dir();
    double total = 0.0, worst = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double ms = one_cold_start(user);
        if (ms < 0.0) {
            state.SkipWithError("the app did not show a first frame (is there a display?)");
            return;
        }
        total += ms;
        worst = std::max(worst, ms);
        ++runs;
    }
    state.counters["cold_start_ms"] = total / std::max(runs, 1);
    state.counters["cold_start_worst_ms"] = worst;
}
BENCHMARK(BM_ColdStart)->Iterations(5)->Unit(benchmark::kMillisecond);

double thread_cpu_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
}

void BM_ScreenSwitch(benchmark::State& state) {
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    const std::string user = temp_dir();
    engine::UserFiles::set_root(user);
    Progress::reload();
    double worst = 0.0;
    for (auto _ : state) {
        engine::AppOptions opt;
        opt.width = 1280;
        opt.height = 720;
        opt.frames = 120;
        engine::AppLoop loop(opt);
        register_menu_screens(loop.screens());
        std::string problem;
        if (!loop.start(&problem)) {
            state.SkipWithError(problem.c_str());
            return;
        }
        // Every tenth frame switches between the two screens; each frame's CPU time on the main
        // thread runs from one frame hook to the next.
        int frame = 0;
        double last = thread_cpu_ms();
        bool switched = false;
        loop.add_frame_hook([&](double) {
            const double now = thread_cpu_ms();
            if (switched && frame > 1) worst = std::max(worst, now - last);
            last = now;
            switched = frame % 10 == 0;
            if (switched) loop.screens().open(frame % 20 == 0 ? WorldMapScreen::NAME : StartScreen::NAME);
            ++frame;
        });
        loop.screens().open(StartScreen::NAME);
        loop.run();
        loop.screens().close_current();
        engine::ui_system().uninstall();
    }
    state.counters["switch_frame_cpu_ms"] = worst;
}
BENCHMARK(BM_ScreenSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
