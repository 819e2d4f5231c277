// Animation controllers: named states (each with an optional tag and a
// length), transitions fired by named triggers (from one state or from any)
// and at the end of a state. Triggers stay set until a transition uses them
// or they are reset. Controllers are data files under scenes/animations/.
//
// File format:
//   {"default": "Idle",
//    "states": [{"name": "Idle"}, {"name": "PosMove", "length": 0.3, "next": "Idle", "tag": ""}],
//    "transitions": [{"from": "any", "trigger": "PosMove", "to": "PosMove"}]}
#pragma once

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

struct AnimStateDesc {
    std::string name, tag;
    float length = 0;  ///< seconds; 0 = holds until a trigger
    std::string next;  ///< state entered when the length has run out ("" = stay)
    bool loop = false;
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

std::shared_ptr<const ControllerDesc> ParseController(const nlohmann::json& j, const std::string& file,
                                                      SceneLibrary& library);

class Animator : public Component {
  public:
    ControllerPath controller;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Switches to the named state at once.
    void Play(const std::string& stateName);
    const std::string& currentState() const { return state_; }
    /// Tag of the current state on layer 0.
    const std::string& currentStateTag() const;
    bool IsTag(const std::string& tag) const { return currentStateTag() == tag; }
    bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
    double stateTime() const { return double(stateTicks_) / 60.0; }

    void Awake() override;
    /// Advances one tick (called by the engine after timed sequences).
    void Step();

  private:
    void Enter(const std::string& state);
    std::shared_ptr<const ControllerDesc> desc_;
    std::string state_;
    int64_t stateTicks_ = 0;
    std::set<std::string> triggers_;
};

void RegisterAnimTypes(Registry& r);

} // namespace sp
