// A drag handler that can tell an autoplayer where its item belongs, so a
// scene can be played to the end through the ordinary touch path.
#pragma once

#include "platform/core/math.h"

#include <string>

namespace sp {

class AutoplayTarget {
  public:
    virtual ~AutoplayTarget() = default;
    /// The world point the item should be dropped on, when it is ready to be dragged.
    virtual bool AutoplayGoal(Vec3& goalWorld) const = 0;
};

/// A canvas game that can tell an autoplayer the next drag to make, in logical
/// pixels of the safe area: from the piece's centre to where it belongs, and
/// the piece's object name.
class AutoplayCanvasTarget {
  public:
    virtual ~AutoplayCanvasTarget() = default;
    virtual bool AutoplayCanvasDrag(Vec2& from, Vec2& to, std::string& piece) const = 0;
};

} // namespace sp
