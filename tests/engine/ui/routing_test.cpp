// Pointer routing through the controls: taps, drags off a button, layers top first, modal dialogs,
// scrolling that takes a drag from a button, inertia, wheel, sliders, disabled controls.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "engine/input/input_router.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eld::engine {
namespace {

// Feeds hand-made events into UiRoot::handle and checks its return value, which says whether the
// UI consumed the event, along with callback counters and control states. A press on a button
// captures that finger by its index, so later moves and the release go to the captured control
// wherever they happen, until the finger lifts or a scroll container takes it over. Each test adds
// controls, connects callbacks and calls layout() before the first event, because hits are decided
// by laid-out rectangles. The tests near the end put an InputRouter in front, with the root as its
// UI stage and a hook that sees what the UI leaves over.
InputEvent ev(InputType type, Vec2 p, uint32_t ms = 0, int finger = 0) {
    InputEvent e;
    e.type = type;
    e.position = p;
    e.time_ms = ms;
    e.finger = finger;
    e.is_touch = true;
    // A MOVE counts as a drag with the finger down. A test that wants mouse hover has to clear
    // held and is_touch itself.
    e.held = type == InputType::MOVE;
    return e;
}

// The test framework creates a new fixture for each test, so no layer, capture or scroll position
// carries over. At 1920 x 1080 the scale is 1 and event positions equal UI coordinates.
struct Fixture : ::testing::Test {
    void SetUp() override {
        test::open_fonts();
        root.set_screen_size(1920, 1080);
    }
    // Both events use finger 0, time 0 and the same point. It runs no layout, so a test that has
    // changed the tree calls root.layout() first.
    void tap(Vec2 p) {
        root.handle(ev(InputType::PRESS, p));
        root.handle(ev(InputType::RELEASE, p));
    }
    // The root outlives the test body, while the callbacks capture the body's counters by
    // reference, so no event may be handled once the body has ended.
    UiRoot root;
};

TEST_F(Fixture, ATapPressesAButtonAndADragOffItDoesNot) {
    Button* b = root.screen().add<Button>("Übernehmen");
    b->place_at(Vec2(100, 100), Vec2(200, 80));
    int pressed = 0, down = 0;
    b->pressed.connect([&] { ++pressed; });
    b->button_down.connect([&] { ++down; });
    root.layout();
    EXPECT_TRUE(root.handle(ev(InputType::PRESS, Vec2(150, 130))));
    EXPECT_EQ(down, 1);  // at the start of the touch
    EXPECT_EQ(b->state(), Button::State::PRESSED);
    EXPECT_TRUE(root.handle(ev(InputType::RELEASE, Vec2(150, 130))));
    EXPECT_EQ(pressed, 1);
    // The release must drop the capture, otherwise finger 0 would keep going to this button on its
    // next touch.
    EXPECT_EQ(root.captured(0), nullptr);

    root.handle(ev(InputType::PRESS, Vec2(150, 130)));
    root.handle(ev(InputType::MOVE, Vec2(600, 600)));
    EXPECT_EQ(b->state(), Button::State::HOVER);  // held, finger off it
    // The button still holds the finger here, so it receives the release, but a release outside
    // its rectangle is no press and the count stays at 1.
    root.handle(ev(InputType::RELEASE, Vec2(600, 600)));
    EXPECT_EQ(pressed, 1);
    // Outside every control nothing is consumed, so the round and the camera get it.
    EXPECT_FALSE(root.handle(ev(InputType::PRESS, Vec2(1500, 900))));
}

TEST_F(Fixture, DisabledControlsSwallowTouchesWithoutActingAndLabelsLetThemThrough) {
    Button* b = root.screen().add<Button>("Gesperrt");
    b->place_at(Vec2(0, 0), Vec2(200, 80));
    b->set_enabled(false);
    int pressed = 0;
    b->pressed.connect([&] { ++pressed; });
    Label* l = root.screen().add<Label>("nur Text");
    l->place_at(Vec2(300, 0), Vec2(200, 80));
    root.layout();
    // A disabled button still consumes the touch, so tapping it does not act on whatever lies
    // behind the UI.
    EXPECT_TRUE(root.handle(ev(InputType::PRESS, Vec2(50, 40))));
    root.handle(ev(InputType::RELEASE, Vec2(50, 40)));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(b->state(), Button::State::DISABLED);
    // The point is inside the label's rectangle, 300 to 500 across, yet the press is reported as
    // not consumed.
    EXPECT_FALSE(root.handle(ev(InputType::PRESS, Vec2(350, 40))));
}

TEST_F(Fixture, TheTopLayerGetsTouchesFirstAndAModalLayerBlocksEverythingBelow) {
    Button* below = root.screen().add<Button>("unten");
    below->place_at(Vec2(0, 0), Vec2(400, 400));
    int below_taps = 0;
    below->pressed.connect([&] { ++below_taps; });
    auto overlay = std::make_unique<Control>();
    Button* above = overlay->add<Button>("oben");
    above->place_at(Vec2(100, 100), Vec2(100, 100));
    int above_taps = 0;
    above->pressed.connect([&] { ++above_taps; });
    // The root takes ownership of the layer, and the returned pointer serves as the handle for
    // remove_layer later.
    Control* layer = root.push_layer(std::move(overlay));
    root.layout();
    // This point lies inside both buttons, so the counters show which layer was asked first.
    tap(Vec2(150, 150));
    EXPECT_EQ(above_taps, 1);
    EXPECT_EQ(below_taps, 0);
    tap(Vec2(300, 300));  // the overlay's root lets touches through where it has no control
    EXPECT_EQ(below_taps, 1);

    ConfirmDialog* d = ConfirmDialog::open(root, "Wirklich?", "Größe ändern");
    int answers = 0;
    d->canceled.connect([&] { ++answers; });
    // The new dialog needs a layout pass before touches can be tested against it.
    root.layout();
    tap(Vec2(300, 300));
    EXPECT_EQ(below_taps, 1);  // blocked by the dialog
    // Keys go to the top layer: Escape cancels and the dialog closes itself.
    InputEvent esc;
    esc.type = InputType::KEY_DOWN;
    esc.key = SDLK_ESCAPE;
    EXPECT_TRUE(root.handle(esc));
    EXPECT_EQ(answers, 1);
    // The dialog is already out of the tree when handle() returns, so d must not be used from here
    // on.
    EXPECT_EQ(root.find("confirm_dialog"), nullptr);
    root.layout();
    // With the dialog gone the same point reaches the lower button again, because the overlay's
    // button covers just 100 to 200.
    tap(Vec2(300, 300));
    EXPECT_EQ(below_taps, 2);
    root.remove_layer(layer);
    root.layout();
    // The same point as the first tap now reaches the lower button, which brings its count to 3,
    // while the removed button stays at 1.
    tap(Vec2(150, 150));
    EXPECT_EQ(above_taps, 1);
    EXPECT_EQ(below_taps, 3);
}

TEST_F(Fixture, TheDialogsButtonsAnswerAndAButtonMayCloseItsOwnLayer) {
    ConfirmDialog* d = ConfirmDialog::open(root, "Turm verkaufen?", "Du erhältst 💰 75 zurück.", "Übernehmen", "Abbrechen");
    int yes = 0, no = 0;
    d->confirmed.connect([&] { ++yes; });
    d->canceled.connect([&] { ++no; });
    root.layout();
    // The centre is copied out before the tap, since the button no longer exists afterwards.
    // Dereferencing the optional relies on the layout pass and on the dialog being open.
    const Vec2 ok = *root.center_of("dialog_ok");
    // The confirmed signal and the closing of the layer both happen while the button is still
    // handling its release, so the removal must not pull the button away under its own code.
    tap(ok);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    // The one layer left is the base screen.
    EXPECT_EQ(root.layer_count(), 1);
    EXPECT_FALSE(root.center_of("dialog_ok").has_value());
}

TEST_F(Fixture, ADragOnAListButtonScrollsTheListInsteadOfPressingAndAFlickCoasts) {
    ScrollContainer* sc = root.screen().add<ScrollContainer>();
    sc->place_at(Vec2(100, 100), Vec2(400, 400));
    Column* col = sc->add<Column>(0.0f);
    int taps = 0;
    for (int i = 0; i < 50; ++i) {
        Button* b = col->add<Button>("Zeile");
        // 50 rows of 50 make 2500 in a window of 400, so there are 2100 units to scroll and the
        // flick has room to coast.
        b->custom_min_size = Vec2(0, 50);
        b->pressed.connect([&] { ++taps; });
    }
    root.layout();
    root.handle(ev(InputType::PRESS, Vec2(300, 400), 0));
    root.handle(ev(InputType::MOVE, Vec2(300, 395), 16));  // below the threshold: still a press
    EXPECT_EQ(sc->scroll().y, 0.0f);
    // Ten moves of 25 units, 16 ms apart, take the finger from 395 to 145. The times matter,
    // because the release speed is derived from them: 25 units in 16 ms is about 1560 units per
    // second.
    for (int i = 1; i <= 10; ++i) root.handle(ev(InputType::MOVE, Vec2(300, 395.0f - float(i) * 25.0f), 16 + uint32_t(i) * 16));
    EXPECT_TRUE(sc->dragging());
    // The capture has passed from the button to the list, which is why the release below does not
    // count as a press.
    EXPECT_EQ(root.captured(0), sc);
    // The distance is counted from the press: 400 - 145 = 255. The 5 units held back by the
    // threshold are therefore made up once scrolling starts.
    const float dragged = sc->scroll().y;
    EXPECT_NEAR(dragged, 255.0f, 1.0f);  // follows the finger from where the drag was taken over
    root.handle(ev(InputType::RELEASE, Vec2(300, 145), 180));
    EXPECT_EQ(taps, 0);
    // Released while moving: the list coasts on and slows down.
    ASSERT_GT(sc->velocity().y, 500.0f);
    root.update(0.1f);
    const float after = sc->scroll().y;
    EXPECT_GT(after, dragged + 20.0f);
    // About 3.3 seconds of frames. The speed must end at exactly zero, not just become small, and
    // the position must stay within the limit.
    for (int i = 0; i < 200; ++i) root.update(1.0f / 60.0f);
    EXPECT_EQ(sc->velocity().y, 0.0f);
    EXPECT_LE(sc->scroll().y, sc->max_scroll().y);
    // A touch stops a coasting list; a tap on a row still presses it.
    root.layout();
    // The rows were laid out again at the final scroll position, so the tap hits the row now shown
    // there.
    tap(Vec2(300, 300));
    EXPECT_EQ(taps, 1);
}

TEST_F(Fixture, TheWheelScrollsTheListUnderThePointerOnly) {
    ScrollContainer* sc = root.screen().add<ScrollContainer>();
    sc->place_at(Vec2(0, 0), Vec2(400, 400));
    sc->add<Control>()->custom_min_size = Vec2(10, 2000);
    root.layout();
    InputEvent w = ev(InputType::WHEEL, Vec2(200, 200));
    // A negative wheel value scrolls down, and two notches move the list by two steps.
    w.wheel = Vec2(0, -2);
    EXPECT_TRUE(root.handle(w));
    EXPECT_EQ(sc->scroll().y, 2.0f * sc->wheel_step);
    // Outside the list the event is not consumed and remains free for other uses, such as a camera
    // zoom.
    w.position = Vec2(800, 800);
    EXPECT_FALSE(root.handle(w));
    w.position = Vec2(200, 200);
    // Fifty notches up would go far past the start, so this checks the clamp at 0.
    w.wheel = Vec2(0, 50);
    root.handle(w);
    EXPECT_EQ(sc->scroll().y, 0.0f);
}

TEST_F(Fixture, ASliderInAListFollowsASidewaysDragAndKeepsItsFinger) {
    ScrollContainer* sc = root.screen().add<ScrollContainer>();
    sc->place_at(Vec2(0, 0), Vec2(600, 300));
    Column* col = sc->add<Column>(0.0f);
    Slider* s = col->add<Slider>(0.0f, 100.0f, 0.0f, 1.0f);
    s->custom_min_size = Vec2(0, 60);
    // The tall filler makes the list scrollable. Without it, the check that the scroll stays at 0
    // would prove nothing.
    col->add<Control>()->custom_min_size = Vec2(10, 1000);
    std::vector<float> seen;
    s->value_changed.connect([&](float v) { seen.push_back(v); });
    root.layout();
    // The knob's centre travels between these two points, a radius in from each end, so left
    // stands for 0 and right for 100.
    const float left = s->rect().left() + Slider::KNOB_RADIUS, right = s->rect().right() - Slider::KNOB_RADIUS;
    root.handle(ev(InputType::PRESS, Vec2(left, 30)));
    // The finger also moves 15 units down, but the sideways part is far larger, so the slider
    // keeps it and the list does not start a drag.
    root.handle(ev(InputType::MOVE, Vec2(left + (right - left) * 0.5f, 45)));
    root.handle(ev(InputType::MOVE, Vec2(right + 100.0f, 60)));
    EXPECT_EQ(s->value(), 100.0f);  // clamped at the end
    root.handle(ev(InputType::RELEASE, Vec2(right + 100.0f, 60)));
    EXPECT_EQ(sc->scroll().y, 0.0f);
    // The press at the left end leaves the value at 0 and reports nothing, so the two signals are
    // 50 and 100.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 50.0f);
    // Set from code: kept on the step grid and inside the range; no signal unless asked.
    s->set_value(33.4f);
    EXPECT_EQ(s->value(), 33.0f);
    // The value is clamped to 0 before it is reported. The silent call above sent nothing, so this
    // is the third signal.
    s->set_value(-5.0f, true);
    EXPECT_EQ(s->value(), 0.0f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Fixture, ToggleAndCheckButtonsFlipOnTapAndReport) {
    ToggleButton* t = root.screen().add<ToggleButton>("Musik", false);
    t->place_at(Vec2(0, 0), Vec2(400, 60));
    CheckBox* c = root.screen().add<CheckBox>("Schatten", true);
    c->place_at(Vec2(0, 100), Vec2(400, 60));
    std::vector<bool> toggles;
    t->toggled_changed.connect([&](bool v) { toggles.push_back(v); });
    root.layout();
    tap(Vec2(380, 30));
    tap(Vec2(20, 130));
    EXPECT_TRUE(t->toggled());
    EXPECT_FALSE(c->toggled());
    // One entry, because the signal fires once per tap and the check box is not connected to this
    // list.
    EXPECT_EQ(toggles, std::vector<bool>{true});
    // A toggle that is on keeps the pressed look after the finger has lifted.
    EXPECT_EQ(t->state(), Button::State::PRESSED);
}

TEST_F(Fixture, HoverFollowsTheMouseAndTwoFingersPressTwoButtons) {
    Button* a = root.screen().add<Button>("A");
    a->place_at(Vec2(0, 0), Vec2(100, 100));
    Button* b = root.screen().add<Button>("B");
    b->place_at(Vec2(200, 0), Vec2(100, 100));
    int pa = 0, pb = 0;
    a->pressed.connect([&] { ++pa; });
    b->pressed.connect([&] { ++pb; });
    root.layout();
    InputEvent hover = ev(InputType::MOVE, Vec2(50, 50));
    hover.held = false;
    hover.is_touch = false;
    EXPECT_TRUE(root.handle(hover));
    EXPECT_EQ(a->state(), Button::State::HOVER);
    // Leaving the button without entering another control must still clear its hover state, even
    // though the event itself is not consumed.
    hover.position = Vec2(900, 900);
    EXPECT_FALSE(root.handle(hover));
    EXPECT_EQ(a->state(), Button::State::NORMAL);

    root.handle(ev(InputType::PRESS, Vec2(50, 50), 0, 0));
    root.handle(ev(InputType::PRESS, Vec2(250, 50), 0, 1));
    // Each finger has its own capture, so the second press does not take the first button's finger
    // away.
    EXPECT_EQ(root.captured(0), a);
    EXPECT_EQ(root.captured(1), b);
    // The fingers lift in the opposite order, which shows that a release is matched by finger
    // index and not by which press came last.
    root.handle(ev(InputType::RELEASE, Vec2(250, 50), 0, 1));
    root.handle(ev(InputType::RELEASE, Vec2(50, 50), 0, 0));
    EXPECT_EQ(pa, 1);
    EXPECT_EQ(pb, 1);
}

TEST_F(Fixture, AControlFreedFromItsOwnCallbackIsGoneAfterTheEventAndHoldsNoFinger) {
    Panel* p = root.screen().add<Panel>();
    p->place_at(Vec2(0, 0), Vec2(300, 300));
    Button* b = p->add<Button>("Schließen");
    // The button sits inside the panel it frees, so its own code is still running at this point.
    // queue_free only marks the panel, and the removal waits until the event has been handled.
    b->pressed.connect([p] { p->queue_free(); });
    root.layout();
    tap(Vec2(150, 150));
    EXPECT_TRUE(root.screen().children().empty());
    // A capture left behind would point at a destroyed button, and the next event of finger 0
    // would go to it.
    EXPECT_EQ(root.captured(0), nullptr);
}

TEST_F(Fixture, TheUiStageSitsBetweenFirstLookAndTheUnconsumedHooks) {
    Button* b = root.screen().add<Button>("HUD");
    b->place_at(Vec2(0, 0), Vec2(200, 200));
    root.layout();
    InputRouter router;
    router.set_ui([this](const InputEvent& e) { return root.handle(e); });
    int world = 0;
    // Returning true marks the event as consumed. The counter therefore shows exactly the events
    // the UI let through.
    router.add_unconsumed([&](const InputEvent&) { ++world; return true; });
    EXPECT_TRUE(router.dispatch(ev(InputType::PRESS, Vec2(100, 100))));
    router.dispatch(ev(InputType::RELEASE, Vec2(100, 100)));
    EXPECT_EQ(world, 0);
    // A drag that began on the map stays with the map when it passes over the HUD.
    router.dispatch(ev(InputType::PRESS, Vec2(900, 900)));
    router.dispatch(ev(InputType::MOVE, Vec2(100, 100)));
    router.dispatch(ev(InputType::RELEASE, Vec2(100, 100)));
    // The press, the move and the release each reach the hook, although the last two lie over the
    // button.
    EXPECT_EQ(world, 3);
}

}  // namespace
}  // namespace eld::engine

namespace eld::engine {
namespace {

TEST_F(Fixture, ACardThatHandsOverItsDragLeavesTheMovesToTheRound) {
    Button* card = root.screen().add<Button>("🏹 Bogen\n💰 100");
    card->place_at(Vec2(0, 900), Vec2(124, 96));
    // With this flag the card takes the press but gives up the finger as soon as it moves.
    card->hand_over_drag = true;
    int started = 0, pressed = 0;
    card->button_down.connect([&] { ++started; });
    card->pressed.connect([&] { ++pressed; });
    root.layout();
    InputRouter router;
    router.set_ui([this](const InputEvent& e) { return root.handle(e); });
    std::vector<InputType> round;
    router.add_unconsumed([&](const InputEvent& e) { round.push_back(e.type); return true; });
    EXPECT_TRUE(router.dispatch(ev(InputType::PRESS, Vec2(60, 950))));
    // This point is still inside the card, which spans 900 to 996, so the hand-over does not wait
    // for the finger to leave it.
    router.dispatch(ev(InputType::MOVE, Vec2(60, 940)));
    router.dispatch(ev(InputType::MOVE, Vec2(600, 400)));
    router.dispatch(ev(InputType::RELEASE, Vec2(600, 400)));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(pressed, 0);
    // The press is missing here because the card consumed it. The round learns of the start
    // through button_down and then gets the moves and the release.
    EXPECT_EQ(round, (std::vector<InputType>{InputType::MOVE, InputType::MOVE, InputType::RELEASE}));
}

}  // namespace
}  // namespace eld::engine
