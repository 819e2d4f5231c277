// Keyframed animation clips: tracks of keys that drive a property of the
// animated object or of a child found by relative path, and animation events
// that call a named operation at a time in the clip. The file format is in
// animator.h. Times are whole ticks (1/60 s): seconds in the files are
// rounded to the nearest tick when the clip is read.
#pragma once

#include "platform/core/registry.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sp {

class SceneLibrary;

enum class AnimProperty { Position, Scale, Rotation, Color, Alpha, Sprite, Active };
/// How a key moves on to the next one.
enum class AnimEase { Linear, EaseInOut, Step };

struct AnimKey {
    int64_t tick = 0;
    AnimEase ease = AnimEase::Linear; ///< of the segment from this key to the next
    float value[4] = {0, 0, 0, 0}; ///< x, y / factor x, y / degrees / r, g, b, a / alpha / active as 0 or 1
    std::string sprite;            ///< sprite tracks
};

struct AnimTrack {
    std::string path;                   ///< "" = the animated object, "Head/EyeL" = a child
    std::vector<std::string> pathParts; ///< path split at '/'
    AnimProperty property = AnimProperty::Position;
    /// Position and rotation add to the object's own value, scale multiplies it.
    bool relative = false;
    std::vector<AnimKey> keys; ///< at least one, ticks strictly increasing

    /// The value at a clip tick into `out`; returns the key in force (for sprite and active tracks).
    const AnimKey& Sample(int64_t tick, float out[4]) const;
};

struct AnimEvent {
    int64_t tick = 0;
    std::string name; ///< a registered operation
    OpArg arg;
};

struct ClipDesc {
    std::string file; ///< where it was read, for messages
    int64_t lengthTicks = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; ///< ordered by tick, then as written
    /// Ticks a pose is held (1: a new pose every tick; 4: 15 poses a second).
    int64_t poseTicks = 1;
    /// Every key's tick and the length, sorted once: the poses that are always shown.
    std::vector<int64_t> keyTicks;
    /// An idle motion: its poses change only on the scene's shared pose frames
    /// (Engine::kPoseTicks), with every other idle motion's.
    bool idle = false;
    /// A slow idle motion (a breath, a gentle bob): its poses are taken as any
    /// idle motion's, but a shell may show one a pose frame late, on the slow
    /// clock's frames (Engine::NotePose); the poses that land a key (a blink) show at once.
    bool slow = false;

    /// The clip tick whose pose shows at clip tick `tick`: the last whole
    /// step of poseTicks, or a key passed since then. Like hand-drawn
    /// animation, the in-betweens are held while the keys land on their tick.
    int64_t PoseTick(int64_t tick) const;
    /// An idle clip's pose on a pose frame at clip tick `tick`, when it last
    /// showed the pose of clip tick `shown` (-1: none yet): the first key
    /// passed since then that has not shown, else `tick`. So a key between two
    /// pose frames (a blink) still shows, on the next one.
    int64_t IdlePoseTick(int64_t tick, int64_t shown) const;
};

/// Eased fraction for a fraction `u` of a segment (0..1).
float ApplyEase(AnimEase ease, float u);

/// Reads a clip (an inline object or a clip file's contents); throws LoadError
/// naming `file`, the JSON path under `path` and what was expected.
std::shared_ptr<const ClipDesc> ParseClip(const nlohmann::json& j, const std::string& file,
                                          const std::string& path, SceneLibrary& library);
/// Reads a clip file given relative to scenes/; throws LoadError.
std::shared_ptr<const ClipDesc> LoadClipFile(const std::string& relPath, SceneLibrary& library);

} // namespace sp
