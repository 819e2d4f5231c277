// The gesture service's pan rules with scripted touches: the drag threshold in
// millimetres, the begin reported where the finger came down with the movement
// that began it, the last position before the lift, taps, and cancelled touches.
#include "platform/gesture/gesture.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One frame of a script: "d X Y" down, "m X Y" move, "u X Y" up, "c X Y" cancel;
// several events in one frame are separated by ';'.
sp::InputFrame FrameOf(const std::string& events, float pixelsPerMm) {
    sp::InputFrame f;
    f.logicalPixelsPerMillimetre = pixelsPerMm;
    std::stringstream ss(events);
    std::string one;
    while (std::getline(ss, one, ';')) {
        std::istringstream in(one);
        char kind = 0;
        float x = 0, y = 0;
        in >> kind >> x >> y;
        sp::FingerEvent::Kind k = kind == 'd'   ? sp::FingerEvent::Down
                                  : kind == 'm' ? sp::FingerEvent::Move
                                  : kind == 'u' ? sp::FingerEvent::Up
                                                : sp::FingerEvent::Cancel;
        f.fingers.push_back({k, 1, {x, y}});
    }
    return f;
}

// What the pan reported, one word per state change: "began@100,100".
std::string Pan(const std::vector<std::string>& frames, float pixelsPerMm = 0, bool tapHandler = false) {
    sp::Input input;
    sp::GestureService service;
    auto pan = std::make_shared<sp::PanGesture>();
    pan->beginsOnTouchDown = tapHandler;
    std::string seen;
    pan->StateUpdated = [&](sp::PanGesture& g) {
        static const char* names[] = {"possible", "began", "moved", "ended"};
        std::ostringstream w;
        w << names[int(g.State())] << (g.State() == sp::GestureState::Ended && g.Canceled() ? "(cancel)" : "")
          << "@" << g.FocusX() << "," << g.FocusY();
        seen += (seen.empty() ? "" : " ") + w.str();
    };
    service.AddGesture(pan);
    for (const std::string& f : frames) {
        input.BeginFrame(FrameOf(f, pixelsPerMm));
        service.Update(input);
    }
    return seen;
}

} // namespace

TEST(GestureService, PanRulesForSmallHands) {
    // The phone density is assumed until the shell says otherwise: 2 mm is 33.4 logical pixels.
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        float pixelsPerMm;
        const char* expect;
    } cases[] = {
        {"a slip of half a millimetre is a tap: nothing", {"d 100 100", "m 108 100", "u 108 102"}, 0, ""},
        {"just under 2 mm is still a tap", {"d 100 100", "m 133 100", "u 133 100"}, 0, ""},
        {"the move that begins the drag follows its begin at the touch-down point",
         {"d 100 100", "m 134 100", "m 166 100", "u 166 100"},
         0,
         "began@100,100 moved@134,100 moved@166,100 ended@166,100"},
        {"a flick's last move comes with the lift: it is reported before the end",
         {"d 100 100", "m 140 100", "m 300 100;u 300 100"},
         0,
         "began@100,100 moved@140,100 moved@300,100 ended@300,100"},
        {"a lift far from the touch-down with no move frame is a drag too",
         {"d 100 100", "u 400 100"},
         0,
         "began@100,100 moved@400,100 ended@400,100"},
        {"a cancelled touch ends where the picture was, flagged, with no last move",
         {"d 100 100", "m 150 100", "c 260 100"},
         0,
         "began@100,100 moved@150,100 ended(cancel)@150,100"},
        {"a cancelled touch before the threshold reports nothing",
         {"d 100 100", "m 110 100", "c 110 100"},
         0,
         ""},
        {"on a desktop screen (4 px/mm) 2 mm is 8 pixels",
         {"d 100 100", "m 110 100", "u 110 100"},
         4,
         "began@100,100 moved@110,100 ended@110,100"},
        {"a fresh touch after a cancelled one is tracked again",
         {"d 100 100", "m 150 100", "c 150 100", "d 500 500", "m 500 560", "u 500 560"},
         0,
         "began@100,100 moved@150,100 ended(cancel)@150,100 began@500,500 moved@500,560 ended@500,560"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pan(c.frames, c.pixelsPerMm), c.expect) << c.what;
}

TEST(GestureService, TapHandlerPansBeginOnTheTouchDownAndEndOnTheLift) {
    EXPECT_EQ(Pan({"d 100 100", "u 100 100"}, 0, true), "began@100,100 ended@100,100");
    EXPECT_EQ(Pan({"d 100 100", "m 104 100", "u 104 100"}, 0, true),
              "began@100,100 moved@104,100 ended@104,100");
    EXPECT_EQ(Pan({"d 100 100", "c 100 100"}, 0, true), "began@100,100 ended(cancel)@100,100");
}
