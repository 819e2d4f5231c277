// The native shell's input mapping, fed with SDL events made by hand.
#include "app/native/native_input.h"
#include "game/navigation/key_scan.h"

#include <gtest/gtest.h>

namespace native {
namespace {

// SDL_Event is a union, so only the member that matches the type may be filled. Positions are in
// window points, not pixels. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from
// a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    return e;
}
// The event's own button state stays zero, so the drag case gets its Move only if NativeInput
// remembers the earlier press.
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
    return e;
}
// The numbers are arbitrary; what makes one a screen and the other not is the isTouchScreen
// callback each test installs.
constexpr SDL_TouchID kScreen = 1, kTouchpad = 2;
// Unlike the mouse's points, nx and ny are fractions of the window from 0 to 1, so 0.5 in a 1024
// wide window is 512.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float nx, float ny, SDL_TouchID device = kScreen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device, e.tfinger.fingerId = finger, e.tfinger.x = nx, e.tfinger.y = ny;
    return e;
}

// Positions are in the 1920 x 1080 logical space. Values below 0 or beyond that size are valid and
// mean a touch in the margins.
struct Expected {
    sp::FingerEvent::Kind kind;
    int id;
    float x, y;
};

TEST(NativeInputTest, MouseAndTouchBecomeFingersInLogicalPixels) {
    using K = sp::FingerEvent;
    // The window size is in points and the drawable size in pixels; their ratio turns mouse
    // positions into pixels. `fingers` is the complete output in order, so an empty list means
    // that every event must be dropped.
    struct Case {
        const char* name;
        int windowW, windowH, drawableW, drawableH;
        std::vector<SDL_Event> events;
        std::vector<Expected> fingers;
    };
    // The safe area is the largest centred 16:9 rectangle, and logical = (pixel - margin) * 1920 /
    // its width. On the 1024 x 768 tablet it is 1024 x 576 with a margin of 96, so the top edge
    // gives (0 - 96) * 1.875 = -180. In the 1000 x 270 window it is 480 wide, so 0.02 gives (20 -
    // 260) * 4 = -960. The mouse has id 0; touches take the lowest free id from 1.
    const Case cases[] = {
        {"mouse drag in a 16:9 window",
         960,
         540,
         960,
         540,
         {MouseMove(10, 10), MouseButton(SDL_MOUSEBUTTONDOWN, 480, 270), MouseMove(240, 135),
          MouseButton(SDL_MOUSEBUTTONUP, 0, 0), MouseMove(5, 5)},
         {{K::Down, 0, 960, 540}, {K::Move, 0, 480, 270}, {K::Up, 0, 0, 0}}},
        {"mouse in a square high-DPI window: points to pixels, then into the margin above the safe area",
         400,
         400,
         800,
         800,
         // 800 x 800 pixels: the safe area is 800 x 450 pixels, 175 from the top.
         {MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100), MouseButton(SDL_MOUSEBUTTONUP, 200, 50)},
         {{K::Down, 0, 0, 60}, {K::Up, 0, 960, -180}}},
        {"other buttons and the mouse SDL makes from touches are ignored",
         960,
         540,
         960,
         540,
         {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseMove(200, 200, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {}},
        {"two fingers get their own ids; a lifted id is given again",
         960,
         540,
         1920,
         1080,
         {Finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 502, 0.25f, 0.75f),
          Finger(SDL_FINGERMOTION, 501, 0.75f, 0.5f), Finger(SDL_FINGERUP, 501, 0.75f, 0.5f),
          Finger(SDL_FINGERDOWN, 503, 0, 0), Finger(SDL_FINGERUP, 502, 0.25f, 0.75f)},
         {{K::Down, 1, 960, 540},
          {K::Down, 2, 480, 810},
          {K::Move, 1, 1440, 540},
          {K::Up, 1, 1440, 540},
          {K::Down, 1, 0, 0},
          {K::Up, 2, 480, 810}}},
        {"a 4:3 tablet: touches in the margins land outside the safe area, as they are drawn",
         1024,
         768,
         1024,
         768,
         // The view spans logical y -180 .. 1260; the safe area is rows 96 .. 672.
         {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.0f), Finger(SDL_FINGERMOTION, 3, 0.5f, 0.125f),
          Finger(SDL_FINGERMOTION, 3, 0.0f, 0.5f), Finger(SDL_FINGERUP, 3, 1.0f, 1.0f)},
         {{K::Down, 1, 960, -180}, {K::Move, 1, 960, 0}, {K::Move, 1, 0, 540}, {K::Up, 1, 1920, 1260}}},
        {"touch in a window wider than 21:9 lands in the margin, then past it",
         1000,
         270,
         1000,
         270,
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERUP, 7, 0.02f, 0.5f)},
         {{K::Down, 1, 960, 540}, {K::Up, 1, -960, 540}}}, // the screen starts 260 pixels in
        {"touchpad fingers and fingers we never saw come down are ignored",
         960,
         540,
         960,
         540,
         {Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, kTouchpad),
          Finger(SDL_FINGERMOTION, 9, 0.6f, 0.5f, kTouchpad), Finger(SDL_FINGERMOTION, 10, 0.6f, 0.5f),
          Finger(SDL_FINGERUP, 10, 0.6f, 0.5f)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NativeInput input;
        // Set before any event is handled, since it decides whether a finger counts at all.
        input.isTouchScreen = [](SDL_TouchID device) { return device == kScreen; };
        input.SetWindowSize(c.windowW, c.windowH, c.drawableW, c.drawableH);
        for (const SDL_Event& e : c.events)
            input.Handle(e);
        // One Take after all the events: they queue up in order, and the tablet case shows that
        // successive moves of a finger are not merged.
        const sp::InputFrame frame = input.Take();
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(frame.fingers.size(), c.fingers.size());
        for (size_t i = 0; i < c.fingers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(frame.fingers[i].kind, c.fingers[i].kind);
            EXPECT_EQ(frame.fingers[i].id, c.fingers[i].id);
            EXPECT_NEAR(frame.fingers[i].position.x, c.fingers[i].x, 0.01);
            EXPECT_NEAR(frame.fingers[i].position.y, c.fingers[i].y, 0.01);
        }
        // Taking empties the queue, so no finger event is delivered in two frames.
        EXPECT_TRUE(input.Take().fingers.empty());
    }
}

// Cancel events carry the last known position: the mouse at (100, 50) in a half-size window is
// reported at (200, 100). Afterwards the fingers are forgotten, so their late releases produce
// nothing.
TEST(NativeInputTest, LosingFocusCancelsHeldFingersWhereTheyAre) {
    NativeInput input;
    input.isTouchScreen = [](SDL_TouchID) { return true; };
    input.SetWindowSize(960, 540, 960, 540);
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    input.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    // Drops the two Down events, which would otherwise come before the cancels in the list checked
    // below.
    input.Take();
    input.CancelAll();
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 50)); // the release after focus came back
    input.Handle(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    const auto fingers = input.Take().fingers;
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[0].kind, sp::FingerEvent::Cancel);
    EXPECT_EQ(fingers[0].id, 0);
    EXPECT_EQ(fingers[0].position, (sp::Vec2{200, 100}));
    EXPECT_EQ(fingers[1].kind, sp::FingerEvent::Cancel);
    EXPECT_EQ(fingers[1].id, 1);
    EXPECT_EQ(fingers[1].position, (sp::Vec2{960, 540}));
}

// Twelve events go in and six names come out, in press order. SDL's own name for SDLK_AC_BACK is
// "AC Back", so lower-casing alone would not give "back".
TEST(NativeInputTest, KeysArriveAsLowerCaseNamesOncePerPress) {
    NativeInput input;
    for (SDL_Keycode key : {SDLK_g, SDLK_h, SDLK_F11, SDLK_ESCAPE, SDLK_LSHIFT, SDLK_AC_BACK}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        input.Handle(e);
        e.key.repeat = 1; // held down: no second press
        input.Handle(e);
    }
    EXPECT_EQ(input.Take().keys, (std::vector<std::string>{"g", "h", "f11", "escape", "left shift", "back"}));
}

// Guards the agreement between two modules: the first check pins the spelling, the second that
// KeyScan accepts it. Renaming a key on one side only fails here.
TEST(NativeInputTest, TheKeysOfASwitchOrAKeyboardReachTheScannerByItsNames) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_SPACE, "space"}, {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "keypad enter"},
        {SDLK_TAB, "tab"},     {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"},       {SDLK_DOWN, "down"},     {SDLK_ESCAPE, "escape"},
    };
    for (auto [key, name] : keys) {
        EXPECT_EQ(native::KeyName(key), name);
        EXPECT_TRUE(game::KeyScan::TakesKey(native::KeyName(key))) << name;
    }
}

// The expected value is logical pixels per window point times dots per inch / 25.4. A 960 wide
// window has 1920 / 960 = 2 logical pixels a point, so 96 dpi gives 2 * 96 / 25.4, about 7.56. The
// drawable size does not enter: the high-DPI row still expects the factor 2.
TEST(NativeInputTest, TheDisplaysDensityComesWithEachFrameWhereItIsPlausible) {
    struct Case {
        int windowW, windowH, drawableW, drawableH;
        float dotsPerInch;
        float logicalPerMm; // 0: unknown, the engine keeps its assumption
    } cases[] = {
        {1920, 1080, 1920, 1080, 96, 96 / 25.4f},     // a desktop monitor, window at 1:1
        {960, 540, 960, 540, 96, 2 * 96 / 25.4f},     // half the size: two logical pixels a point
        {960, 540, 1920, 1080, 192, 2 * 192 / 25.4f}, // high-DPI: half a point a logical pixel
        {1920, 1080, 1920, 1080, 0, 0},               // SDL did not know
        {1920, 1080, 1920, 1080, 5000, 0},            // nonsense
    };
    for (const Case& c : cases) {
        NativeInput input;
        input.SetWindowSize(c.windowW, c.windowH, c.drawableW, c.drawableH, c.dotsPerInch);
        // No event was handled, yet the frame carries the density. The rows with 0 and 5000 dpi
        // must both come out as 0.
        EXPECT_NEAR(input.Take().logicalPixelsPerMillimetre, c.logicalPerMm, 1e-3f) << c.dotsPerInch;
    }
}

} // namespace
} // namespace native
