// SDL events to UI events: normalised touches, finger numbers, synthetic mouse events, wheel.
#include <gtest/gtest.h>

#include <SDL2/SDL_touch.h>

#include "engine/input/sdl_input.h"

namespace eld::engine {
namespace {

// x and y are fractions of the window, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 ms) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.timestamp = ms;
    return e;
}

// The default which of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID instead marks an
// event that SDL made from a touch.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 ms, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = ms;
    e.button.which = which;
    return e;
}

TEST(SdlInput, TouchesAreScaledFromNormalisedToUiPixelsWithLowestFreeFingerNumbers) {
    SdlInput in;
    // A 2400 × 1080 phone: scale 1, UI area 2400 × 1080.
    in.set_view(2400, 1080, 2400, 1080, 1.0f);
    InputEvent a, b, c;
    // 0.5 × 2400 = 1200 and 0.25 × 1080 = 270.
    ASSERT_TRUE(in.translate(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f, 10), a));
    EXPECT_EQ(a.type, InputType::PRESS);
    EXPECT_TRUE(a.is_touch);
    EXPECT_EQ(a.finger, 0);
    EXPECT_FLOAT_EQ(a.position.x, 1200.0f);
    EXPECT_FLOAT_EQ(a.position.y, 270.0f);
    ASSERT_TRUE(in.translate(finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f, 20), b));
    EXPECT_EQ(b.finger, 1);
    // The other finger went down in between, but the delta is kept per finger: 0.5 × 1080 - 270 =
    // 270.
    ASSERT_TRUE(in.translate(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f, 30), c));
    EXPECT_EQ(c.type, InputType::MOVE);
    EXPECT_TRUE(c.held);
    EXPECT_EQ(c.finger, 0);
    EXPECT_FLOAT_EQ(c.delta.y, 270.0f);
    // Finger 0 lifts; the next new finger takes number 0 again.
    ASSERT_TRUE(in.translate(finger(SDL_FINGERUP, 77, 0.5f, 0.5f, 40), c));
    EXPECT_EQ(c.type, InputType::RELEASE);
    // Finger 91 is still down and keeps number 1, so the lowest free number is 0 although the SDL
    // id is a new one.
    ASSERT_TRUE(in.translate(finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f, 900), c));
    EXPECT_EQ(c.finger, 0);
}

TEST(SdlInput, HighDensityMouseCoordinatesGoThroughTheDrawableSizeAndTheUiScale) {
    SdlInput in;
    // Window 1280 × 720 points, drawable 2560 × 1440 pixels: UI scale 1440 / 1080.
    const float scale = 1440.0f / 1080.0f;
    in.set_view(1280, 720, 2560, 1440, scale);
    InputEvent e;
    ASSERT_TRUE(in.translate(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360, 5), e));
    EXPECT_FALSE(e.is_touch);
    EXPECT_EQ(e.button, MOUSE_LEFT);
    EXPECT_EQ(e.finger, 0);
    // 640 points become 1280 drawable pixels, and dividing by 4/3 gives 960 UI pixels; in y, 360
    // becomes 720 and then 540.
    EXPECT_NEAR(e.position.x, 1280.0f / scale, 1e-3);
    EXPECT_NEAR(e.position.y, 720.0f / scale, 1e-3);
}

TEST(SdlInput, MouseEventsMadeFromTouchesAreDropped) {
    SdlInput in;
    InputEvent e;
    EXPECT_FALSE(in.translate(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, 1, SDL_TOUCH_MOUSEID), e));
}

TEST(SdlInput, RightButtonDragIsAHeldMoveOfThatButton) {
    SdlInput in;
    InputEvent e;
    // The press must go through translate() first, since the move below takes its button and held
    // state from it.
    in.translate(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100, 1), e);
    // The right button has a finger number of its own, apart from the 0 of the left button.
    EXPECT_EQ(e.finger, 2);
    SDL_Event m{};
    // The test fills in only the type and the place, no button state.
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 130;
    m.motion.y = 90;
    ASSERT_TRUE(in.translate(m, e));
    EXPECT_TRUE(e.held);
    EXPECT_EQ(e.button, MOUSE_RIGHT);
    EXPECT_FLOAT_EQ(e.delta.x, 30.0f);
    in.translate(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 130, 90, 2), e);
    ASSERT_TRUE(in.translate(m, e));
    EXPECT_FALSE(e.held);  // a hover now
}

TEST(SdlInput, DoubleTapNeedsTimeAndPlaceCloseAndDoesNotChain) {
    // The three rows are: near in both, too late, too far. They place the time limit between 200
    // and 450 ms and the distance limit between 5 and 200 units.
    const struct {
        uint32_t second_ms;
        float second_x;
        bool double_tap;
    } cases[] = {{200, 105.0f, true}, {450, 105.0f, false}, {200, 300.0f, false}};
    for (const auto& c : cases) {
        // The object remembers the last press, so each case needs its own.
        SdlInput in;
        EXPECT_FALSE(in.note_press(Vec2(100.0f, 100.0f), 0, true));
        EXPECT_EQ(in.note_press(Vec2(c.second_x, 100.0f), c.second_ms, true), c.double_tap);
    }
    SdlInput in;
    in.note_press(Vec2(0.0f), 0, true);
    // A recognised double tap uses up both presses. Otherwise the press at 200 ms, only 100 ms
    // after this one, would count as another.
    EXPECT_TRUE(in.note_press(Vec2(0.0f), 100, true));
    EXPECT_FALSE(in.note_press(Vec2(0.0f), 200, true));  // the third tap starts over
}

TEST(SdlInput, WheelKeepsTheLastMousePlaceAndKeyRepeatsAreDropped) {
    SdlInput in;
    InputEvent e;
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 40;
    m.motion.y = 50;
    // This move is what stores the mouse place; the wheel event below is given none. No view was
    // set, and the place comes through unscaled.
    in.translate(m, e);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = -2.0f;
    ASSERT_TRUE(in.translate(w, e));
    EXPECT_EQ(e.type, InputType::WHEEL);
    EXPECT_FLOAT_EQ(e.wheel.y, -2.0f);
    EXPECT_FLOAT_EQ(e.position.x, 40.0f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_TRUE(in.translate(k, e));
    EXPECT_EQ(e.key, SDLK_ESCAPE);
    // The same key event is sent again with only the repeat mark changed, so the mark alone causes
    // the drop.
    k.key.repeat = 1;
    EXPECT_FALSE(in.translate(k, e));
}

}  // namespace
}  // namespace eld::engine
