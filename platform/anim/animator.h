// Animation controllers: named states (each with an optional tag, a length
// and a keyframed clip), transitions fired by named triggers (from one state
// or from any) and at the end of a state. Triggers stay set until a
// transition uses them or they are reset. Controllers are data files under
// scenes/animations/, checked when they are read: a fault names the file, the
// JSON path and what was expected.
//
// Controller file:
//   {"default": "Idle",
//    "states": [{"name": "Idle", "clip": "animations/clips/idle.json"},
//               {"name": "PosMove", "tag": "", "next": "Idle", "clip": {...inline clip...}},
//               {"name": "Wait", "length": 0.3, "next": "Idle", "loop": false}],
//    "transitions": [{"from": "any", "trigger": "PosMove", "to": "PosMove"}]}
//   A state's `length` (seconds) defaults to its clip's length, or to 0 (the
//   state holds until a trigger) without a clip. When the length has run out
//   the state enters `next`, or with `loop` and no `next` starts over. `clip`
//   is a clip file's path relative to scenes/ or a clip object in place.
//   Trigger transitions are tried in file order before the end of the state.
//
// Clip (a file, or the value of a state's "clip"):
//   {"length": 0.3, "loop": false,
//    "tracks": [{"path": "", "property": "position", "relative": true, "ease": "ease-in-out",
//                "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.1, "value": [0, 2]},
//                         {"time": 0.3, "value": [0, 0], "ease": "step"}]}],
//    "events": [{"time": 0.1, "name": "PlayHappySound", "int": 2}]}
//   `length` (seconds) is required; `loop` repeats the clip for as long as its
//   state lasts. Times are seconds from the clip's start, rounded to whole
//   1/60 s ticks, from 0 to the length; keys of a track strictly increase.
//   `posesPerSecond` (1 to 60, default 60) holds each pose for several ticks,
//   like hand-drawn animation on twos or fours, while every key still shows
//   on its own tick: an idle that moves its parts by fractions of a pixel a
//   tick then changes the picture only a few times a second, and the frames
//   between cost nothing to draw. Events keep their own ticks.
//   `idle` (true/false, default false): an idle motion (a breathing panda, a
//   turning windmill). Its poses change only on the scene's shared pose frames
//   (Engine::kPoseTicks: 12 a second), the same frames for every idle motion,
//   so a scene left alone changes its picture 12 times a second at most; a
//   key passed between two pose frames shows on the next. The first pose
//   shows when the state is entered. Not with `posesPerSecond`. Events keep
//   their own ticks.
//   `slow` (true/false, default false, idle clips only): a slow idle motion (a
//   breath, a sway, a slow bob) that moves a pixel or two a pose. Its poses
//   are the same, but a shell may show them on every second pose frame only
//   (6 a second, Engine::NotePose), so a scene whose idle motions are all slow
//   presents half as many frames; a pose that lands a key (a blink) shows at once.
//   Track `path`: "" is the animated object, "Head/EyeL" a child by names.
//   `property` and key values:
//     position  [x, y]        local position (z is kept)
//     scale     [x, y] or s   local scale (z is kept)
//     rotation  degrees       local rotation about z
//     color     [r, g, b, a]  colour of the SpriteRenderer, else the UIImage (0..1; a defaults to 1)
//     alpha     a             only the alpha of that colour
//     sprite    name or ""    sprite of the SpriteRenderer, else the UIImage (always steps)
//     active    true/false    active flag of a child (always steps; not the animated object itself)
//   `ease` ("linear" by default, "ease-in-out", "step"), on the track or on a
//   key, shapes the segment from that key to the next. Before the first key
//   the first value holds, after the last key the last. `relative` (position,
//   rotation: added; scale: multiplied, factors above 0) lays the clip over the
//   object's own value instead of replacing it, so one clip serves objects
//   placed anywhere; the offset is taken off again when the state is left.
//   A clip writes its tracks each tick its time moves; a finished one-shot
//   clip leaves the last pose and stops writing.
//   Events: `name` is an operation registered with `.Op(...)`; it is called on
//   the first component of the animated object that has it, with the optional
//   `int`, `float` or `string` argument, once per pass when the clip's time
//   crosses the event's time: events at 0 on entering the state (at its first
//   step) and at each restart of a loop, events at the length at the end of
//   the pass, before the state's end transition. Each is traced as
//   {"ev":"anim_event","object":...,"name":...}.
//   Checked on load: every key and event, and that some registered type has
//   each event's operation. Checked while playing (logged once, the
//   track or event skipped): child paths, the drawable of colour and sprite
//   tracks, and a component with the operation on the animated object.
//
// Time is counted in ticks: each engine tick advances a state by one tick, so
// the same run gives the same poses, events and trace.
#pragma once

#include "platform/anim/clip.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

namespace sp {

class SceneLibrary;
class SpriteRenderer;
class UIImage;

struct AnimStateDesc {
    std::string name, tag;
    float length = 0; ///< seconds; 0 = holds until a trigger
    std::string next; ///< state entered when the length has run out ("" = stay)
    bool loop = false;
    int64_t lengthTicks = 0;              ///< `length` in ticks (0 = holds)
    std::shared_ptr<const ClipDesc> clip; ///< null = no clip
};

struct AnimTransition {
    std::string from; ///< state name, or "any"
    std::string trigger;
    std::string to;
};

struct ControllerDesc {
    std::string file;
    std::string defaultState;
    std::vector<AnimStateDesc> states;
    std::vector<AnimTransition> transitions;
    const AnimStateDesc* Find(const std::string& name) const;
};

/// Reads a controller; clip files it names are read through `library`. Throws LoadError.
std::shared_ptr<const ControllerDesc> ParseController(const nlohmann::json& j, const std::string& file,
                                                      SceneLibrary& library);

class Animator : public Component {
  public:
    ControllerPath controller;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Switches to the named state at once; its events at time 0 fire at the next step.
    void Play(const std::string& stateName);
    const std::string& currentState() const { return state_; }
    /// Tag of the current state on layer 0.
    const std::string& currentStateTag() const;
    bool IsTag(const std::string& tag) const { return currentStateTag() == tag; }
    bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
    double stateTime() const { return double(stateTicks_) / 60.0; }
    /// Uses a controller given by code (tests, tools) and enters its default state.
    void SetController(std::shared_ptr<const ControllerDesc> desc);

    void Awake() override;
    /// Advances one tick (called by the engine after timed sequences).
    void Step();

  private:
    struct Binding {
        const AnimTrack* track = nullptr;
        Ref<SceneObject> object;
        Ref<SpriteRenderer> sprite; ///< colour and sprite tracks: the renderer, else
        Ref<UIImage> image;         ///< the canvas image
        bool applied = false;       ///< relative tracks: an offset is laid on
        Vec3 base{}, offset{}, written{};
    };
    void Enter(const std::string& state);
    void StartPass();
    int64_t ClipTick() const;
    void FireDueEvents();
    void ApplyPose(bool entering = false);
    void Bind();
    void Unbind();
    SceneObject* FindPath(const AnimTrack& t) const;
    static Vec3 Rebase(Vec3 cur, const Binding& b, bool multiply);

    std::shared_ptr<const ControllerDesc> desc_;
    std::string state_;
    const AnimStateDesc* stateDesc_ = nullptr;
    int64_t stateTicks_ = 0;
    int64_t passStart_ = 0;  ///< state tick at which the clip's current pass began
    size_t nextEvent_ = 0;   ///< first event of the pass not yet fired
    int64_t posedTick_ = -1; ///< clip tick last written (-1 = not yet)
    uint64_t entries_ = 0;   ///< counts state entries, to notice one made by an event
    std::set<std::string> triggers_;
    std::vector<Binding> bindings_;
    std::set<std::string> warned_; ///< scene-data faults already logged
};

void RegisterAnimTypes(Registry& r);

} // namespace sp
