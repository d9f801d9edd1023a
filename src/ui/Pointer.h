#pragma once
// One pointer sample of a frame: a touch or the mouse folded into one model.

#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"

namespace tw {

enum class PointerActionEnum { Down = 0, Up = 1, Move = 2 };
TW_DECLARE_ENUM(PointerActionEnum)

class Pointer {
public:
    Pointer(int id, PointerActionEnum action, Vector3 position, Vector2 delta)
        : id_(id), action_(action), position_(position), delta_(delta) {}

    // The finger id of a touch; -1 for the mouse.
    int Id() const { return id_; }
    PointerActionEnum Action() const { return action_; }
    // Screen pixels, bottom-left origin, z = 0.
    Vector3 Position() const { return position_; }
    // Pixels moved since this pointer's previous sample; zero for mouse down and up.
    Vector2 Delta() const { return delta_; }

private:
    int id_;
    PointerActionEnum action_;
    Vector3 position_;
    Vector2 delta_;
};

using PointerList = std::vector<Pointer>;

}  // namespace tw
