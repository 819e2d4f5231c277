/*
 * Builds input events and window sizes keyed by frame number, and hands them out one frame at a
 * time. Script text goes through Parse, which turns seconds into frames and then uses the same
 * AddTap, AddDrag and AddKey that autoplay calls directly. Because events are stored by frame,
 * lines may come in any time order, and those sharing a frame keep the order in which they were
 * added. Lookups remove nothing, so a frame can be asked for again.
 */
#include "app/headless/runner.h"

#include <cmath>
#include <sstream>

namespace headless {

namespace {
// Rounds to the nearest tick: at 60 a second, 0.51 is 30.6 and becomes frame 31. Parse checks the
// bounds first, because llround has no defined result for a value too large for its type.
int64_t FrameOf(double seconds) {
    return int64_t(std::llround(seconds * sp::Engine::kTicksPerSecond));
}

// Bounds that keep a script's frames and positions meaningful (and its memory small):
// a script spans at most a day, a drag at most ten minutes, a script at most a
// million scripted movements, and positions stay within a million pixels.
constexpr double kLongestScriptSeconds = 24 * 3600;
constexpr double kLongestDragSeconds = 600;
constexpr int64_t kMostScriptedMoves = 1000000;
constexpr double kFarthestPixels = 1e6;

bool ReadNumbers(std::istringstream& in, double* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    return true;
}
// Only coordinates belong here, so a drag passes the first four of its five numbers and has its
// duration checked apart.
bool Positions(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(v[i]) > kFarthestPixels) return false;
    return true;
}
} // namespace

// The finger lifts one frame after it lands, so the press and the release reach different ticks.
// Each gesture takes a new finger id, which keeps overlapping ones apart.
void InputScript::AddTap(int64_t f, sp::Vec2 at) {
    int id = nextFinger_++;
    frames_[f].fingers.push_back({sp::FingerEvent::Down, id, at});
    frames_[f + 1].fingers.push_back({sp::FingerEvent::Up, id, at});
}

// With f0 = 10 and frames = 3, the finger goes down on 10, moves on 11, 12 and 13, and lifts on
// 14.
void InputScript::AddDrag(int64_t f0, sp::Vec2 from, sp::Vec2 to, int64_t frames) {
    int id = nextFinger_++;
    // A very short drag can round to 0 frames; without this the finger would lift at the end point
    // with no move before it.
    if (frames < 1) frames = 1;
    frames_[f0].fingers.push_back({sp::FingerEvent::Down, id, from});
    // The finger reaches the end point on the last frame of movement and lifts on the next.
    for (int64_t i = 1; i <= frames; ++i) {
        float k = float(i) / float(frames);
        sp::Vec2 p{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
        // Float arithmetic may miss the end point slightly even at k = 1, so it is set exactly.
        if (i == frames) p = to;
        frames_[f0 + i].fingers.push_back({sp::FingerEvent::Move, id, p});
    }
    frames_[f0 + frames + 1].fingers.push_back({sp::FingerEvent::Up, id, to});
}

void InputScript::AddKey(int64_t f, const std::string& key) {
    frames_[f].keys.push_back(key);
}

// Answers only for the exact frame of a size event and otherwise leaves size untouched, so a
// caller that skips frames can miss a change.
bool InputScript::SizeAt(int64_t frame, sp::Vec2& size) const {
    auto it = sizes_.find(frame);
    if (it == sizes_.end()) return false;
    size = it->second;
    return true;
}

sp::InputFrame InputScript::Frame(int64_t frame) const {
    auto it = frames_.find(frame);
    return it == frames_.end() ? sp::InputFrame{} : it->second;
}

// Stops at the first bad line, counting from 1 with blank and comment lines included. Events
// already added stay in the script, even that line's own when only its ending is wrong.
bool InputScript::Parse(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int64_t moves = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        double t;
        // A failed read means either a blank line or a word that is no number; the line is read
        // afresh because the failed stream gives nothing more.
        if (!(in >> t)) {
            std::string rest;
            std::istringstream check(line);
            if (check >> rest) return fail("expected a time in seconds first, got '" + rest + "'");
            continue; // blank or comment
        }
        if (!std::isfinite(t) || t < 0) return fail("the time must be a number of seconds, 0 or more");
        if (t > kLongestScriptSeconds) return fail("the time must be at most 86400 seconds (a day)");
        std::string verb;
        if (!(in >> verb)) return fail("expected tap, drag, key or size after the time");
        double v[5];
        if (verb == "tap") {
            if (!ReadNumbers(in, v, 2)) return fail("tap takes X Y (logical pixels)");
            if (!Positions(v, 2)) return fail("positions must lie within a million pixels");
            AddTap(FrameOf(t), {float(v[0]), float(v[1])});
        } else if (verb == "drag") {
            if (!ReadNumbers(in, v, 5)) return fail("drag takes X0 Y0 X1 Y1 D (pixels, seconds)");
            if (v[4] <= 0) return fail("a drag lasts more than 0 seconds");
            if (v[4] > kLongestDragSeconds) return fail("a drag lasts at most 600 seconds");
            if (!Positions(v, 4)) return fail("positions must lie within a million pixels");
            // Both ends are rounded, not the duration, so the last move falls on the frame of the
            // end time. A drag at 0.006 lasting 0.02 spans frames 0 to 2, two moves, where 0.02
            // alone rounds to one. The total covers all drags of the text and is checked before
            // the events are stored.
            moves += FrameOf(t + v[4]) - FrameOf(t);
            if (moves > kMostScriptedMoves)
                return fail("the script moves fingers for more than a million frames");
            AddDrag(FrameOf(t), {float(v[0]), float(v[1])}, {float(v[2]), float(v[3])},
                    FrameOf(t + v[4]) - FrameOf(t));
        } else if (verb == "key") {
            std::string k;
            if (!(in >> k)) return fail("key takes a key name");
            // tolower is undefined for negative values, which a plain char can hold, hence the
            // cast.
            for (auto& c : k)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            AddKey(FrameOf(t), k);
        } else if (verb == "size") {
            if (!ReadNumbers(in, v, 2)) return fail("size takes W H (the window's pixels)");
            if (!(v[0] >= 1 && v[1] >= 1 && v[0] <= 8192 && v[1] <= 8192))
                return fail("a window size is from 1 to 8192 pixels each way");
            // A second size on the same frame replaces the first, whereas taps, drags and keys add
            // up.
            sizes_[FrameOf(t)] = {float(v[0]), float(v[1])};
        } else {
            return fail("unknown event '" + verb + "' (expected tap, drag, key or size)");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "' at the end of the line");
    }
    return true;
}

} // namespace headless
