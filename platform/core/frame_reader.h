// A reader of the whole game's input that lives with the engine rather than
// with a scene: the game registers a maker for it (Registry::AddFrameReader),
// every engine made after that makes its own, and each tick hands it the
// frame's input once it is read, before the gesture service, so it can act
// on a touch before any picture's own drag sees it. It outlives scene loads;
// what it holds of a scene it holds by Ref, so a scene change leaves it none.
#pragma once

namespace sp {

class Engine;

class FrameReader {
  public:
    virtual ~FrameReader() = default;
    /// This tick's input is in e.input(); the gesture service has not seen it yet.
    virtual void ReadFrame(Engine& e) = 0;
};

} // namespace sp
