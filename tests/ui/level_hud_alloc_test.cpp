// The HUD's per-frame calls allocate nothing while what they show stays the same: counted by a
// replaced operator new (this test binary's only one) around the calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/user_files.h"
#include "engine/platform/app_loop.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "src/progression/progress.h"
#include "src/ui/level_hud.h"
#include "tests/app_run_support.h"
#include "tests/test_dir.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free on purpose; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace eld {
namespace {

using eld::test::have_display;

long allocations_in(const std::function<void()>& fn) {
    g_allocations = 0;
    g_counting = true;
    fn();
    g_counting = false;
    return g_allocations.load();
}

TEST(LevelHudAlloc, CitadelInfoFormatsOnlyWhenItChanges) {
    if (!have_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    engine::content().set_installed_root(ELD_SOURCE_DIR);
    test::TempDir user;
    engine::UserFiles::set_root(user.path());
    Progress::reload();
    engine::AppOptions opt;
    opt.width = 640;
    opt.height = 360;
    engine::AppLoop loop(opt);
    std::string problem;
    ASSERT_TRUE(loop.start(&problem)) << problem;
    eld::test::pin_gl_driver();
    ASSERT_TRUE(engine::ui_system().install(loop.engine(), problem)) << problem;
    {
        LevelHud hud;
        hud.set_citadel_info(2, 0.4f, 12.2f);
        const auto title = [] {
            return static_cast<engine::Label*>(engine::ui_system().root().find("citadel_title"))->text();
        };
        EXPECT_EQ(title(), "Zitadelle · Stufe 2   🛡 13");
        // Sixty frames of the same level and shield (the power bar may move): nothing allocated.
        EXPECT_EQ(allocations_in([&] {
                      for (int i = 0; i < 60; ++i) hud.set_citadel_info(2, 0.4f + 0.001f * float(i), 12.5f);
                  }),
                  0);
        // A change still shows, and the shield going shows the plain title.
        hud.set_citadel_info(3, 0.5f, 12.5f);
        EXPECT_EQ(title(), "Zitadelle · Stufe 3   🛡 13");
        hud.set_citadel_info(3, 0.5f, 0.0f);
        EXPECT_EQ(title(), "Zitadelle · Stufe 3");
    }
    engine::ui_system().root().reset();
    engine::ui_system().uninstall();
}

}  // namespace
}  // namespace eld
