/*
 * Turns clip JSON into checked ClipDesc objects and works out which value or pose a clip shows at
 * a tick. LoadClipFile reads a file and hands it to ParseClip, which settles the length first and
 * then passes each track and event to its own parser. A fault throws LoadError with the file and
 * JSON path, so a clip is returned only once all of its parts have passed. The sampling methods
 * search keys and keyTicks by bisection and do no checks of their own, so they lean on the order
 * that parsing enforces.
 */
#include "platform/anim/clip.h"

#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/library.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sp {

using nlohmann::json;

namespace {

// Callers rely on this never returning: ParseTrack uses `info` right after failing on a null one.
// An empty path, as LoadClipFile passes for the file's root, is shown as "/".
[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
    throw LoadError(file + ": " + (path.empty() ? "/" : path) + ": " + what);
}

/// Clip lengths and key times lie within an hour: far longer than any clip, and a whole number of ticks.
constexpr double kLongestClipSeconds = 3600;

// The type is tested first because get<double> throws the JSON library's own error on a
// non-number, which would lose the file and path. Both ends of the range are allowed.
bool IsClipTime(const json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kLongestClipSeconds;
}

// Rounds to the nearest tick: 0.51 s is 30.6 ticks and becomes 31. Different times in a file can
// therefore land on the same tick.
int64_t TicksOf(double seconds) {
    return int64_t(std::llround(seconds * Engine::kTicksPerSecond));
}

// The length must match exactly, so callers can index the elements without further checks.
bool NumberArray(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

struct PropertyInfo {
    const char* name;
    AnimProperty property;
    const char* expected; ///< for messages about a key's value
};

// ParseTrack looks up rows by name and PropertyName looks them up by value. A new property needs a
// row here, a case in ReadValue and a mention in ParseTrack's message.
const PropertyInfo kProperties[] = {
    {"position", AnimProperty::Position, "an array of 2 numbers (local x, y)"},
    {"scale", AnimProperty::Scale, "a number or an array of 2 numbers (local scale x, y)"},
    {"rotation", AnimProperty::Rotation, "a number (degrees)"},
    {"color", AnimProperty::Color, "an array of 3 or 4 numbers from 0 to 1"},
    {"alpha", AnimProperty::Alpha, "a number from 0 to 1"},
    {"sprite", AnimProperty::Sprite, "a sprite name from assets/sprites.json, or \"\""},
    {"active", AnimProperty::Active, "a boolean"},
};

// Leaves `out` untouched when it returns false.
bool ParseEase(const json& v, AnimEase& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s == "linear")
        out = AnimEase::Linear;
    else if (s == "ease-in-out")
        out = AnimEase::EaseInOut;
    else if (s == "step")
        out = AnimEase::Step;
    else
        return false;
    return true;
}

// Looks through the registry as it stands now, so component types must be registered before a clip
// with events is parsed. A match on any type is enough; whether the animated object has such a
// component is not checked here.
bool AnyTypeHasOperation(const std::string& op) {
    const Registry& r = Registry::Get();
    for (const std::string& n : r.Names())
        if (const TypeDesc* d = r.Find(n); d && d->ops.count(op)) return true;
    return false;
}

// Reads one key's value into `key`; false when it does not fit the property.
bool ReadValue(const json& v, AnimProperty p, AnimKey& key, const SceneLibrary& library) {
    // Slots of key.value that a property does not use keep their initial 0. A false return can
    // leave the key half written, which does no harm because ParseTrack then throws and drops it.
    switch (p) {
    case AnimProperty::Position:
        if (!NumberArray(v, 2)) return false;
        key.value[0] = v[0].get<float>();
        key.value[1] = v[1].get<float>();
        return true;
    case AnimProperty::Scale:
        // One number scales both axes: 1.5 is stored as 1.5, 1.5.
        if (v.is_number()) {
            key.value[0] = key.value[1] = v.get<float>();
            return true;
        }
        if (!NumberArray(v, 2)) return false;
        key.value[0] = v[0].get<float>();
        key.value[1] = v[1].get<float>();
        return true;
    case AnimProperty::Rotation:
        if (!v.is_number()) return false;
        key.value[0] = v.get<float>();
        return true;
    case AnimProperty::Color:
        if (!NumberArray(v, 3) && !NumberArray(v, 4)) return false;
        // With three numbers the fourth, alpha, is filled in as 1, so [1, 0.5, 0] is stored as 1,
        // 0.5, 0, 1.
        for (size_t i = 0; i < 4; ++i) {
            float c = i < v.size() ? v[i].get<float>() : 1.0f;
            if (c < 0 || c > 1) return false;
            key.value[i] = c;
        }
        return true;
    case AnimProperty::Alpha:
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) return false;
        key.value[0] = v.get<float>();
        return true;
    case AnimProperty::Sprite:
        if (!v.is_string()) return false;
        key.sprite = v.get<std::string>();
        // Sprite names are resolved against the library here, so the sprite catalog has to be
        // loaded before the clips that use it. The empty name is accepted without a lookup.
        return key.sprite.empty() || library.sprites().Find(key.sprite) != nullptr;
    case AnimProperty::Active:
        if (!v.is_boolean()) return false;
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    return false;
}

// The order of reading matters: the property decides the default ease, whether `relative` is
// allowed and how key values are read, and the track's ease must be known before its keys inherit
// it.
AnimTrack ParseTrack(const json& t, const std::string& file, const std::string& p, int64_t lengthTicks,
                     const SceneLibrary& library) {
    if (!t.is_object()) Fail(file, p, "expected a track object with \"property\" and \"keys\"");
    for (auto& [k, v] : t.items())
        if (k != "path" && k != "property" && k != "relative" && k != "ease" && k != "keys")
            Fail(file, p + "/" + k, "unknown key (expected path, property, relative, ease, keys)");
    AnimTrack track;
    if (t.contains("path")) {
        if (!t["path"].is_string())
            Fail(file, p + "/path", "expected a string (a child path such as \"Head/EyeL\")");
        track.path = t["path"].get<std::string>();
        if (!track.path.empty()) {
            // "Head/EyeL" gives the parts Head and EyeL. A leading or doubled '/' yields an empty
            // part and is refused inside the loop.
            std::stringstream ss(track.path);
            std::string part;
            while (std::getline(ss, part, '/')) {
                if (part.empty()) Fail(file, p + "/path", "expected child names separated by single '/'");
                track.pathParts.push_back(part);
            }
            // getline reports no empty part after a final '/', so "Head/" would pass the loop as
            // plain Head; this test catches it.
            if (track.path.back() == '/')
                Fail(file, p + "/path", "expected child names separated by single '/'");
        }
    }
    // Stays null when the property is missing, is not a string or matches no row, so one message
    // covers all three cases.
    const PropertyInfo* info = nullptr;
    if (t.contains("property") && t["property"].is_string())
        for (const PropertyInfo& pi : kProperties)
            if (t["property"].get<std::string>() == pi.name) info = &pi;
    if (!info)
        Fail(file, p + "/property",
             "expected one of position, scale, rotation, color, alpha, sprite, active");
    track.property = info->property;
    const bool discrete = track.property == AnimProperty::Sprite || track.property == AnimProperty::Active;
    // Empty pathParts mean the track drives the animated object itself.
    if (track.property == AnimProperty::Active && track.pathParts.empty())
        Fail(file, p + "/path",
             "an active track must name a child (switching off its own object stops the animator)");
    if (t.contains("relative")) {
        if (!t["relative"].is_boolean()) Fail(file, p + "/relative", "expected a boolean");
        track.relative = t["relative"].get<bool>();
        bool transform = track.property == AnimProperty::Position || track.property == AnimProperty::Scale ||
                         track.property == AnimProperty::Rotation;
        if (track.relative && !transform)
            Fail(file, p + "/relative", "only position, scale and rotation tracks can be relative");
    }
    // Sprite and active values have nothing between two keys, so their tracks step by default, and
    // readEase refuses any other ease on them, for the track as well as for a single key.
    AnimEase trackEase = discrete ? AnimEase::Step : AnimEase::Linear;
    auto readEase = [&](const json& v, const std::string& where, AnimEase& out) {
        if (!ParseEase(v, out)) Fail(file, where, "expected \"linear\", \"ease-in-out\" or \"step\"");
        if (discrete && out != AnimEase::Step)
            Fail(file, where, std::string(info->name) + " tracks always step (expected \"step\")");
    };
    if (t.contains("ease")) readEase(t["ease"], p + "/ease", trackEase);
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
        Fail(file, p + "/keys", "expected a non-empty array of keys {\"time\": seconds, \"value\": ...}");
    const json& keys = t["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        const std::string kp = p + "/keys/" + std::to_string(i);
        if (!k.is_object() || !k.contains("time") || !k.contains("value"))
            Fail(file, kp, "expected a key {\"time\": seconds, \"value\": ...}");
        for (auto& [name, v] : k.items())
            if (name != "time" && name != "value" && name != "ease")
                Fail(file, kp + "/" + name, "unknown key (expected time, value, ease)");
        AnimKey key;
        // The key starts with the track's ease; its own "ease", read further down, replaces it for
        // the segment that leaves this key.
        key.ease = trackEase;
        if (!IsClipTime(k["time"])) Fail(file, kp + "/time", "expected a time in seconds from 0 to 3600");
        key.tick = TicksOf(k["time"].get<double>());
        if (key.tick > lengthTicks) Fail(file, kp + "/time", "expected a time within the clip's length");
        // Sample needs strictly increasing ticks, both for its binary search and because it
        // divides by the distance between two keys. Times are compared after rounding: 0.1 s and
        // 0.105 s both become tick 6, so the second is refused.
        if (!track.keys.empty() && key.tick <= track.keys.back().tick)
            Fail(file, kp + "/time",
                 "expected a later time than the key before (keys are whole 1/60 s ticks apart)");
        if (!ReadValue(k["value"], track.property, key, library))
            Fail(file, kp + "/value", std::string("expected ") + info->expected);
        // A relative scale multiplies the object's own, so zero would flatten it and a negative
        // factor would mirror it. Absolute scale tracks are not limited this way.
        if (track.relative && track.property == AnimProperty::Scale &&
            (key.value[0] <= 0 || key.value[1] <= 0))
            Fail(file, kp + "/value", "expected scale factors above 0 in a relative scale track");
        if (k.contains("ease")) readEase(k["ease"], kp + "/ease", key.ease);
        track.keys.push_back(std::move(key));
    }
    return track;
}

// The tick may equal the clip's length, so an event can sit on the very end. With no argument
// given, ev.arg keeps its default value.
AnimEvent ParseEvent(const json& e, const std::string& file, const std::string& p, int64_t lengthTicks) {
    if (!e.is_object()) Fail(file, p, "expected an event {\"time\": seconds, \"name\": operation}");
    for (auto& [k, v] : e.items())
        if (k != "time" && k != "name" && k != "int" && k != "float" && k != "string")
            Fail(file, p + "/" + k,
                 "unknown key (expected time, name and at most one of int, float, string)");
    AnimEvent ev;
    if (!e.contains("time") || !IsClipTime(e["time"]))
        Fail(file, p + "/time", "expected a time in seconds from 0 to 3600");
    ev.tick = TicksOf(e["time"].get<double>());
    if (ev.tick > lengthTicks) Fail(file, p + "/time", "expected a time within the clip's length");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
        Fail(file, p + "/name", "expected the name of an operation");
    ev.name = e["name"].get<std::string>();
    if (!AnyTypeHasOperation(ev.name))
        Fail(file, p + "/name", "no component type has an operation '" + ev.name + "'");
    // Counting the keys first means the chain below never has to choose between two arguments.
    int args = int(e.contains("int")) + int(e.contains("float")) + int(e.contains("string"));
    if (args > 1) Fail(file, p, "expected at most one argument (int, float or string)");
    if (e.contains("int")) {
        if (!IsInt(e["int"])) Fail(file, p + "/int", std::string("expected ") + kIntExpected);
        ev.arg = e["int"].get<int>();
    } else if (e.contains("float")) {
        if (!e["float"].is_number()) Fail(file, p + "/float", "expected a number");
        ev.arg = e["float"].get<float>();
    } else if (e.contains("string")) {
        if (!e["string"].is_string()) Fail(file, p + "/string", "expected a string");
        ev.arg = e["string"].get<std::string>();
    }
    return ev;
}

const char* PropertyName(AnimProperty p) {
    for (const PropertyInfo& pi : kProperties)
        if (pi.property == p) return pi.name;
    return "?";
}

} // namespace

// Maps a fraction of a segment to a blend weight. Step gives 0, which stays on the earlier key;
// ease-in-out starts and ends with zero slope, so u = 0.25 gives 0.15625 while u = 0.5 stays 0.5.
float ApplyEase(AnimEase ease, float u) {
    switch (ease) {
    case AnimEase::Linear:
        return u;
    case AnimEase::EaseInOut:
        return u * u * (3.0f - 2.0f * u);
    case AnimEase::Step:
        return 0.0f;
    }
    return u;
}

// Needs at least one key, which ParseTrack guarantees. The returned reference points into this
// track's keys, so it lasts only as long as they do. It is the earlier key even in the middle of a
// blend, so a sprite changes exactly on its key's tick.
const AnimKey& AnimTrack::Sample(int64_t tick, float out[4]) const {
    // The last key at or before `tick`; before the first key the first holds.
    auto after = std::upper_bound(keys.begin(), keys.end(), tick,
                                  [](int64_t t, const AnimKey& k) { return t < k.tick; });
    const AnimKey& a = after == keys.begin() ? keys.front() : *std::prev(after);
    // Nothing to blend before the first key, from the last key on, or in a step segment: the key's
    // values are copied as they are.
    if (after == keys.begin() || after == keys.end() || a.ease == AnimEase::Step) {
        for (int i = 0; i < 4; ++i)
            out[i] = a.value[i];
        return a;
    }
    const AnimKey& b = *after;
    // With keys at tick 10 (value 0) and tick 20 (value 8), tick 15 gives u = 0.5 and a linear
    // result of 4. The divisor is at least 1 because ticks strictly increase.
    float u = ApplyEase(a.ease, float(tick - a.tick) / float(b.tick - a.tick));
    for (int i = 0; i < 4; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return a;
}

// With poseTicks 4 and a key at tick 6, tick 7 shows pose 6, since the key is later than step 4,
// and tick 9 shows pose 8. Ticks at or below 0 are returned unchanged, as is every tick when poses
// are not held.
int64_t ClipDesc::PoseTick(int64_t tick) const {
    if (poseTicks <= 1 || tick <= 0) return tick;
    const int64_t step = tick - tick % poseTicks;
    // The last key at or before `tick`.
    const auto after = std::upper_bound(keyTicks.begin(), keyTicks.end(), tick);
    const int64_t key = after == keyTicks.begin() ? 0 : *std::prev(after);
    return std::max(step, key);
}

// With keys at 10 and 13, pose 8 shown and the clip now at 16, this returns 10. If the next call
// has shown = 10 and tick = 24 it returns 13, and after that the current tick. Keys are thus
// caught up one per call, and the caller must pass back the tick it really showed.
int64_t ClipDesc::IdlePoseTick(int64_t tick, int64_t shown) const {
    // A loop that started over since: the keys from its start count.
    const int64_t after = shown >= 0 && shown <= tick ? shown : -1;
    const auto next = std::upper_bound(keyTicks.begin(), keyTicks.end(), after);
    return next != keyTicks.end() && *next < tick ? *next : tick;
}

// Length comes before tracks and events because both are checked against lengthTicks. The result
// is shared as const, so the order of keys, events and keyTicks cannot be disturbed afterwards
// through it.
std::shared_ptr<const ClipDesc> ParseClip(const json& j, const std::string& file, const std::string& path,
                                          SceneLibrary& library) {
    auto clip = std::make_shared<ClipDesc>();
    clip->file = file;
    if (!j.is_object())
        Fail(file, path, "expected a clip object with \"length\" and \"tracks\" or \"events\"");
    for (auto& [k, v] : j.items())
        if (k != "length" && k != "loop" && k != "posesPerSecond" && k != "idle" && k != "slow" &&
            k != "tracks" && k != "events")
            Fail(file, path + "/" + k,
                 "unknown key (expected length, loop, posesPerSecond, idle, slow, tracks, events)");
    // The length is tested in ticks as well, since a short positive time can round to nothing:
    // 0.005 s is 0.3 ticks and becomes 0.
    if (!j.contains("length") || !IsClipTime(j["length"]) || TicksOf(j["length"].get<double>()) < 1)
        Fail(file, path + "/length", "expected the clip's length in seconds (from 1/60 s to 3600 s)");
    clip->lengthTicks = TicksOf(j["length"].get<double>());
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) Fail(file, path + "/loop", "expected a boolean");
        clip->loop = j["loop"].get<bool>();
    }
    if (j.contains("posesPerSecond")) {
        const json& v = j["posesPerSecond"];
        if (!v.is_number() || v.get<double>() < 1 || v.get<double>() > Engine::kTicksPerSecond)
            Fail(file, path + "/posesPerSecond",
                 "expected a number of poses a second from 1 to " + std::to_string(Engine::kTicksPerSecond));
        // The rate is rounded to whole ticks per pose: 15 a second gives 4 ticks, while 24 gives
        // 2.5, which rounds to 3 and so really shows 20 a second.
        clip->poseTicks = std::max<int64_t>(1, std::llround(Engine::kTicksPerSecond / v.get<double>()));
    }
    if (j.contains("idle")) {
        if (!j["idle"].is_boolean()) Fail(file, path + "/idle", "expected a boolean");
        clip->idle = j["idle"].get<bool>();
        // Only a true `idle` conflicts with posesPerSecond; writing "idle": false beside it is
        // accepted.
        if (clip->idle && j.contains("posesPerSecond"))
            Fail(file, path + "/posesPerSecond", "an idle clip shows its poses on the shared pose clock");
    }
    if (j.contains("slow")) {
        if (!j["slow"].is_boolean()) Fail(file, path + "/slow", "expected a boolean");
        clip->slow = j["slow"].get<bool>();
        // Has to follow the reading of `idle`, which it depends on.
        if (clip->slow && !clip->idle) Fail(file, path + "/slow", "only an idle clip is slow");
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) Fail(file, path + "/tracks", "expected an array of tracks");
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            const std::string tp = path + "/tracks/" + std::to_string(i);
            AnimTrack t = ParseTrack(j["tracks"][i], file, tp, clip->lengthTicks, library);
            // Two tracks on the same property of the same object would compete for it. A missing
            // path and an empty one compare equal, as both leave `path` empty.
            for (const AnimTrack& o : clip->tracks)
                if (o.path == t.path && o.property == t.property)
                    Fail(file, tp,
                         std::string("a second ") + PropertyName(t.property) + " track for '" +
                             (t.path.empty() ? "." : t.path) + "'");
            clip->tracks.push_back(std::move(t));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) Fail(file, path + "/events", "expected an array of events");
        for (size_t i = 0; i < j["events"].size(); ++i)
            clip->events.push_back(
                ParseEvent(j["events"][i], file, path + "/events/" + std::to_string(i), clip->lengthTicks));
        // A stable sort keeps events on the same tick in the order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.tick < b.tick; });
    }
    // PoseTick and IdlePoseTick search this list, so it must be sorted; removing duplicates keeps
    // ticks shared by several tracks from repeating. Keys at 0, 30 and at 0, 12 in a clip of 60
    // ticks give 0, 12, 30, 60. The length is included so that the closing pose counts as a key
    // too.
    for (const AnimTrack& t : clip->tracks)
        for (const AnimKey& k : t.keys)
            clip->keyTicks.push_back(k.tick);
    clip->keyTicks.push_back(clip->lengthTicks);
    std::sort(clip->keyTicks.begin(), clip->keyTicks.end());
    clip->keyTicks.erase(std::unique(clip->keyTicks.begin(), clip->keyTicks.end()), clip->keyTicks.end());
    return clip;
}

// `rel` carries the "scenes/" prefix for messages and for the clip's `file`, while the file itself
// is read relative to the library's scenes folder.
std::shared_ptr<const ClipDesc> LoadClipFile(const std::string& relPath, SceneLibrary& library) {
    const std::string rel = "scenes/" + relPath;
    json j = ReadJsonFile(library.root() + "/scenes", relPath, FileKind::Scene, rel);
    return ParseClip(j, rel, "", library);
}

} // namespace sp
