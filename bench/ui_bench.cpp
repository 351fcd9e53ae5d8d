// A HUD-sized screen (about 40 controls, 20 labels whose text changes every frame) laid out and
// turned into one frame's draw list. Text is shaped only when it changes; glyphs come from the atlas.
// The research screen on every tab of the tree, over the bestiary with every monster shown, while
// both lists scroll: the main thread's CPU time per frame and what a frame allocates.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "engine/core/user_files.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_engine.h"
#include "engine/ui/ui_system.h"
#include "src/progression/progress.h"
#include "src/progression/research.h"
#include "src/ui/bestiary_screen.h"
#include "src/ui/research_screen.h"

namespace {

// Allocations counted while a measured frame runs.
std::atomic<bool> g_counting{false};
// Operator new can run on any thread, so the tally is atomic; it takes in allocations of every
// thread, while the CPU time below covers just the calling one.
std::atomic<long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free on purpose; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Runs for every plain allocation in the process, so the usual cost is one relaxed load.
    // Relaxed order is enough because the count guards no other data.
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The library's default array forms forward to these plain ones, so new[] is counted too;
// over-aligned allocations go through overloads that are not replaced and stay uncounted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace eld::engine;
using eld::Vec2;

// Builds the HUD into root and returns the labels that change each frame.
std::vector<Label*> build_hud(UiRoot& root) {
    const Theme& t = theme();
    std::vector<Label*> changing;
    Control& s = root.screen();
    auto* citadel = s.add<Column>(8.0f);
    citadel->place(Anchor::TOP_LEFT, Vec2(380, 0), Vec2(24, 18));
    auto* title = citadel->add<Label>("Zitadelle · Stufe 1", 24.0f);
    title->set_outline(8.0f, t.outline);
    changing.push_back(title);
    auto* hp = citadel->add<ProgressBar>();
    hp->custom_min_size = Vec2(380, 34);
    hp->set_range(0, 300);
    changing.push_back(&hp->label());
    auto* power = citadel->add<ProgressBar>();
    power->custom_min_size = Vec2(380, 10);
    auto* gold = citadel->add<Label>("💰 0", 34.0f);
    gold->set_outline(8.0f, t.outline);
    changing.push_back(gold);
    auto* mana = citadel->add<ProgressBar>();
    mana->custom_min_size = Vec2(300, 28);
    changing.push_back(&mana->label());

    auto* top_right = s.add<Row>(14.0f);
    top_right->place(Anchor::TOP_RIGHT, Vec2(234, 80), Vec2(20, 20));
    top_right->add<Button>("1×")->custom_min_size = Vec2(110, 80);
    top_right->add<Button>("⏸")->custom_min_size = Vec2(110, 80);

    auto* wave = s.add<Column>(4.0f);
    wave->place(Anchor::TOP, Vec2(460, 0), Vec2(0, 14));
    for (int i = 0; i < 2; ++i) {
        auto* l = wave->add<Label>("Welle 0 / 0", i == 0 ? 34.0f : 24.0f);
        l->set_align(HAlign::CENTER);
        l->set_outline(8.0f, t.outline);
        changing.push_back(l);
    }
    auto* boss = wave->add<ProgressBar>();
    boss->custom_min_size = Vec2(460, 24);

    auto* info = s.add<Label>("Turm aus der Leiste ziehen · Turm antippen = Menü", 22.0f);
    info->place(Anchor::TOP, Vec2(1200, 40), Vec2(0, 190));
    info->set_align(HAlign::CENTER);
    info->set_outline(8.0f, t.outline);
    changing.push_back(info);

    auto* bar = s.add<Panel>();
    bar->set_anchors(0, 1, 1, 1);
    bar->set_offsets(20, -110, -20, -14);
    bar->padding = Vec2(8, 0);
    auto* row = bar->add<Row>(14.0f);
    auto* tabs = row->add<Column>(6.0f);
    tabs->add<Button>("🏰 Türme")->custom_min_size = Vec2(118, 45);
    tabs->add<Button>("🪤 Fallen")->custom_min_size = Vec2(118, 45);
    auto* strip = row->add<ScrollContainer>(true, false);
    strip->expand = true;
    strip->show_bar = false;
    auto* cards = strip->add<Row>(10.0f);
    for (int i = 0; i < 10; ++i) {
        auto* card = cards->add<Button>("🏹 Bogen\n💰 100");
        card->custom_min_size = Vec2(124, 96);
        card->style.font_size = 21.0f;
        changing.push_back(&card->label());
    }
    row->add<Button>("▦ Felder")->custom_min_size = Vec2(120, 80);
    auto* wave_button = row->add<Button>("▶ Welle 1 starten", &t.button_primary);
    wave_button->custom_min_size = Vec2(300, 80);

    auto* spells = s.add<Grid>(2, 6.0f, 6.0f);
    spells->place(Anchor::TOP_RIGHT, Vec2(200, 0), Vec2(20, 116));
    for (int i = 0; i < 6; ++i) {
        auto* b = spells->add<Button>("🔥 Feuer");
        b->custom_min_size = Vec2(96, 80);
        if (i < 3) changing.push_back(&b->label());
    }
    // Holds 20 labels: 4 from the citadel column, 2 wave lines, the info line, 10 cards and 3
    // spells. The pointers own nothing; the controls belong to the tree under root, so the list
    // must not outlive it.
    return changing;
}

int count_controls(const Control& c) {
    int n = 1;
    for (auto& ch : c.children()) n += count_controls(*ch);
    return n;
}

void BM_HudFrame(benchmark::State& state) {
    std::string problem;
    if (!text_engine().open(problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    UiSystem ui;
    ui.resize(2400, 1080, 2400, 1080);
    std::vector<Label*> labels = build_hud(ui.root());
    char buf[64];
    int frame = 0;
    // Warm the glyph cache with every digit, as a running round has.
    for (int i = 0; i < 10; ++i) {
        for (Label* l : labels) {
            // Pass 7 writes 777, so ten passes bring each digit into the atlas before timing
            // starts.
            std::snprintf(buf, sizeof buf, "💰 %d%d%d", i, i, i);
            l->set_text(buf);
        }
        ui.build_frame();
    }
    // Read after the warm-up, so that the difference at the end holds just the shaping done in
    // measured frames.
    const uint64_t shapes_before = Label::shape_count();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < labels.size(); ++i) {
            // The number moves with the frame, so no label gets the text it already has: label 3
            // shows 4 / 303 in frame 1 and 5 / 303 in frame 2.
            std::snprintf(buf, sizeof buf, "💰 %d / %d", frame + int(i), 300 + int(i));
            labels[i]->set_text(buf);
        }
        ui.update(1.0f / 60.0f);
        ui.build_frame();
        benchmark::DoNotOptimize(ui.draw_list().vertices().data());
    }
    // The clock ran across the whole loop, so the figure includes formatting the strings and
    // set_text, not just update and build_frame.
    const double total_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    state.counters["us_per_frame"] = total_us / double(state.iterations());
    state.counters["controls"] = count_controls(ui.root().screen());
    state.counters["shapes_per_frame"] = double(Label::shape_count() - shapes_before) / double(state.iterations());
    state.counters["draw_commands"] = double(ui.draw_list().commands().size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// CPU time used by the calling thread, in microseconds; time spent asleep or on other threads does
// not count. Seconds are scaled up and nanoseconds down: 2 s and 500000 ns give 2000500.
double thread_cpu_us() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1.0e6 + double(ts.tv_nsec) / 1.0e3;
}

int count_cards(const Control& c) {
    // rfind with position 0 can match at the very start only, so this is a prefix test:
    // card_text_7 counts, old_card_text_7 does not.
    int n = c.name.rfind("card_text_", 0) == 0 ? 1 : 0;
    for (auto& ch : c.children()) n += count_cards(*ch);
    return n;
}

void BM_ResearchScreen(benchmark::State& state) {
    std::string problem;
    if (!text_engine().open(problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    content().set_installed_root(ELD_SOURCE_DIR);
    // mkdtemp overwrites the X characters in place, so this has to be a writable array; user then
    // points into it, or is null when no directory could be made.
    char tmpl[] = "/tmp/eldspire-bench-XXXXXX";
    const char* user = ::mkdtemp(tmpl);
    UserFiles::set_root(user ? user : "/tmp");
    eld::Progress::reload();
    eld::Progress::add_runes(5000);
    eld::Progress::set_value("test", "all_unlocked", true);
    UiSystem ui;
    ui.resize(2400, 1080, 2400, 1080);
    // The bestiary with every monster open lies below the research screen.
    auto bestiary = std::make_unique<eld::BestiaryScreen>();
    bestiary->set_show_all(true);
    ui.root().push_layer(std::move(bestiary), true);
    auto research_owned = std::make_unique<eld::ResearchScreen>();
    // Taken before the move, which leaves research_owned empty. The root owns the screen from then
    // on, and the pointer is used until the reset at the end.
    eld::ResearchScreen* research = research_owned.get();
    ui.root().push_layer(std::move(research_owned), true);
    // Every tab once (the whole tree is built and laid out), warming glyphs and layout; the largest
    // tab stays for the frames.
    double rebuild_us = 0.0;
    int tree_cards = 0;
    for (const auto& a : eld::ResearchScreen::AREAS) {
        const double t0 = thread_cpu_us();
        research->choose_area(a.id);
        ui.update(1.0f / 60.0f);
        ui.build_frame();
        rebuild_us += thread_cpu_us() - t0;
        tree_cards += count_cards(*research);
    }
    research->choose_area("towers");
    for (int i = 0; i < 5; ++i) {
        ui.update(1.0f / 60.0f);
        ui.build_frame();
    }
    ScrollContainer* list = research->list_scroll();
    // static_cast checks nothing, so the control of this name must really be a ScrollContainer. A
    // null result passes through and is tested before each use.
    auto* monsters = static_cast<ScrollContainer*>(ui.root().find("bestiary_list"));
    const float max_y = list->max_scroll().y;
    // The first frames of a scroll show cards not drawn before; from then on every place is known.
    for (int i = 0; i < 240; ++i) {
        // 0.5 * (1 + sin) runs from 0 to 1, so the list sweeps its full range: with max_y 1000 it
        // starts at 500 and nears 1000 at i = 31. A full swing takes about 126 steps, so 240 steps
        // cover the range from end to end.
        list->set_scroll(Vec2(0.0f, max_y * 0.5f * (1.0f + std::sin(float(i) * 0.05f))));
        ui.update(1.0f / 60.0f);
        ui.build_frame();
    }
    long frames = 0, allocations = 0;
    double cpu_us = 0.0;
    for (auto _ : state) {
        const float t = float(frames) * 0.05f;
        // Zeroed before counting is switched on and added up after it is off, so allocations made
        // by the benchmark library between frames stay out.
        g_allocations = 0;
        g_counting = true;
        const double t0 = thread_cpu_us();
        list->set_scroll(Vec2(0.0f, max_y * 0.5f * (1.0f + std::sin(t))));
        // Cosine puts the second list a quarter swing ahead: at t = 0 it stands at its far end
        // while the first is halfway.
        if (monsters) monsters->set_scroll(Vec2(0.0f, monsters->max_scroll().y * 0.5f * (1.0f + std::cos(t))));
        ui.update(1.0f / 60.0f);
        ui.build_frame();
        cpu_us += thread_cpu_us() - t0;
        g_counting = false;
        allocations += g_allocations.load();
        ++frames;
        benchmark::DoNotOptimize(ui.draw_list().vertices().data());
    }
    state.counters["us_per_frame"] = cpu_us / double(std::max(frames, 1L));
    state.counters["allocs_per_frame"] = double(allocations) / double(std::max(frames, 1L));
    state.counters["tab_rebuild_us"] = rebuild_us / double(std::size(eld::ResearchScreen::AREAS));
    state.counters["tree_cards"] = tree_cards;
    Control* book = ui.root().find("BestiaryScreen");
    state.counters["controls"] = count_controls(*research) + (book ? count_controls(*book) : 0);
    state.counters["max_scroll"] = max_y;
    // Comes after the counters, which still walk the screens through research and book; these
    // pointers must not be used once the root has let its layers go.
    ui.root().reset();
    eld::Progress::reload();
}
BENCHMARK(BM_ResearchScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
