// The shape conveyor: throws the board's shapes in one by one. It keeps a pool
// of thrown copies (plain pictures named "PentagonAnim" ... "HexagonAnim") and
// three parking positions. A send to an empty position draws a random copy,
// plays the thrower's "Throw" and flies the copy there at `speed` pixels per
// second; on arrival (closer than 0.2) the copy is hidden and leaves the pool,
// and the board's real shape is parked at the centre of the position. The
// first three shapes come one after the other, 2 s after start; each correct
// drop on the board sends a new copy to the position it freed.
//
// Once every position is empty after the first arrival, no copy is in the air
// and the pool is used up, the confetti window shows and the start scene
// loads 6 s later.
//
// A send never draws a copy that is already on its way, and a position whose
// copy is still in the air is not sent another.
#pragma once

#include "game/shapes/manager.h"
#include "platform/anim/animator.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class TransformObjects : public sp::Component {
  public:
    static constexpr float kArrivalDistance = 0.2f;
    static constexpr float kStartDelaySeconds = 2, kCompleteDelaySeconds = 6;

    sp::Ref<sp::SceneObject> confettiWindow;
    std::vector<sp::Ref<sp::SceneObject>> shapeObjects;
    sp::Ref<sp::Animator> anim;
    sp::Ref<sp::SceneObject> pos1, pos2, pos3; // transforms
    float speed = 0;                           ///< pixels per second
    sp::Ref<Manager> manager;

    bool isEmpty = true, isEmpty2 = true, isEmpty3 = true;
    bool startMoving = false, startMoving2 = false, startMoving3 = false;
    bool startBool = false;
    int randNr = 0;
    std::string name, name2, name3;

    bool IsEmpty() const { return isEmpty; }
    void IsEmpty(bool v) { isEmpty = v; }
    bool IsEmpty2() const { return isEmpty2; }
    void IsEmpty2(bool v) { isEmpty2 = v; }
    bool IsEmpty3() const { return isEmpty3; }
    void IsEmpty3(bool v) { isEmpty3 = v; }

    void Start() override;
    void Update() override;

    /// Position n (1 to 3) gave its shape to the board: empty, and sent a new copy.
    void Freed(int n) {
        EmptyFlag(n) = true;
        Send(n);
    }
    void SendObject() { Send(1); }
    void SendObject2() { Send(2); }
    void SendObject3() { Send(3); }
    void ActivateObject(std::string name, int posNr);

    sp::Routine StartGame();
    sp::Routine GameComplete();

    /// The copy on its way to position n (1 to 3), or null.
    sp::SceneObject* Flying(int n) const;
    bool Completed() const { return completed_; }

  private:
    void Send(int n);
    void Fly(int n);
    bool& EmptyFlag(int n) { return n == 1 ? isEmpty : n == 2 ? isEmpty2 : isEmpty3; }
    bool& FlightFlag(int n) { return n == 1 ? startMoving : n == 2 ? startMoving2 : startMoving3; }
    std::string& NameOf(int n) { return n == 1 ? name : n == 2 ? name2 : name3; }
    sp::SceneObject* Position(int n) const { return (n == 1 ? pos1 : n == 2 ? pos2 : pos3).get(); }

    std::array<sp::Ref<sp::SceneObject>, 3> flying_;
    bool completed_ = false;
};

} // namespace game
