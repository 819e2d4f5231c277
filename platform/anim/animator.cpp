#include "platform/anim/animator.h"

#include "platform/core/engine.h"
#include "platform/core/library.h"

#include <nlohmann/json.hpp>

namespace sp {

using nlohmann::json;

const AnimStateDesc* ControllerDesc::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<const ControllerDesc> ParseController(const json& j, const std::string& file, SceneLibrary&) {
    auto fail = [&](const std::string& path, const std::string& what) -> void {
        throw LoadError(file + ": " + path + ": " + what);
    };
    auto d = std::make_shared<ControllerDesc>();
    d->file = file;
    if (!j.is_object()) fail("/", "expected an object");
    for (auto& [k, v] : j.items())
        if (k != "default" && k != "states" && k != "transitions")
            fail("/" + k, "unknown key (expected default, states, transitions)");
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        fail("/states", "expected a non-empty array of states");
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const json& s = j["states"][i];
        std::string p = "/states/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            fail(p, "expected an object with a string \"name\"");
        AnimStateDesc st;
        st.name = s["name"].get<std::string>();
        for (auto& [k, v] : s.items()) {
            if (k == "name") continue;
            if (k == "tag" && v.is_string()) st.tag = v.get<std::string>();
            else if (k == "length" && v.is_number() && v.get<double>() >= 0) st.length = v.get<float>();
            else if (k == "next" && v.is_string()) st.next = v.get<std::string>();
            else if (k == "loop" && v.is_boolean()) st.loop = v.get<bool>();
            else fail(p + "/" + k, "unknown key or wrong type (tag: string, length: seconds, next: state, loop: boolean)");
        }
        if (d->Find(st.name)) fail(p + "/name", "state '" + st.name + "' appears twice");
        d->states.push_back(st);
    }
    for (size_t i = 0; i < d->states.size(); ++i)
        if (!d->states[i].next.empty() && !d->Find(d->states[i].next))
            fail("/states/" + std::to_string(i) + "/next", "no state '" + d->states[i].next + "'");
    d->defaultState = d->states[0].name;
    if (j.contains("default")) {
        if (!j["default"].is_string() || !d->Find(j["default"].get<std::string>()))
            fail("/default", "expected the name of a state");
        d->defaultState = j["default"].get<std::string>();
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) fail("/transitions", "expected an array");
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            const json& t = j["transitions"][i];
            std::string p = "/transitions/" + std::to_string(i);
            for (const char* k : {"from", "trigger", "to"})
                if (!t.is_object() || !t.contains(k) || !t[k].is_string())
                    fail(p, "expected an object with strings from, trigger and to");
            AnimTransition tr{t["from"].get<std::string>(), t["trigger"].get<std::string>(), t["to"].get<std::string>()};
            if (tr.from != "any" && !d->Find(tr.from)) fail(p + "/from", "no state '" + tr.from + "'");
            if (!d->Find(tr.to)) fail(p + "/to", "no state '" + tr.to + "'");
            d->transitions.push_back(tr);
        }
    }
    return d;
}

void Animator::Awake() {
    if (!controller.path.empty() && !desc_) {
        desc_ = engine().library().LoadController(controller.path);
        Enter(desc_->defaultState);
    }
}

const std::string& Animator::currentStateTag() const {
    static const std::string none;
    if (!desc_) return none;
    const AnimStateDesc* s = desc_->Find(state_);
    return s ? s->tag : none;
}

void Animator::SetTrigger(const std::string& name) {
    engine().Emit(TraceEvent("trigger").Str("object", gameObject().name).Str("name", name));
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    engine().Emit(TraceEvent("reset_trigger").Str("object", gameObject().name).Str("name", name));
    triggers_.erase(name);
}

void Animator::Play(const std::string& stateName) {
    if (desc_ && desc_->Find(stateName)) Enter(stateName);
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTicks_ = 0;
    engine().Emit(TraceEvent("state").Str("object", gameObject().name).Str("name", state));
}

void Animator::Step() {
    if (!desc_ || !isActiveAndEnabled()) return;
    ++stateTicks_;
    for (auto& t : desc_->transitions) {
        if ((t.from == "any" || t.from == state_) && triggers_.count(t.trigger)) {
            triggers_.erase(t.trigger);
            Enter(t.to);
            return;
        }
    }
    const AnimStateDesc* s = desc_->Find(state_);
    if (s && s->length > 0 && stateTicks_ >= TicksForSeconds(s->length)) {
        if (!s->next.empty()) Enter(s->next);
        else if (s->loop) stateTicks_ = 0;
    }
}

void RegisterAnimTypes(Registry& r) {
    r.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::Play);
}

} // namespace sp
