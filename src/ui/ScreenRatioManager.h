#pragma once
// Shifts objects between their scene positions and designer-set positions for very wide
// screens: t = clamp((width / height - DefaultScreenRatio) / (MaxScreenRatio -
// DefaultScreenRatio), 0, 1), and each object's local position is the mix of its scene
// position and MaxLocalPosition by t. Screens up to 2.05:1 keep the scene positions,
// 2.165:1 and wider take the maximum ones. Runs on creation and again whenever the
// screen size changes.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class Transform;

struct MoveRule {
    TW_RECORD(MoveRule)
public:
    // Replaced on creation by the object's scene position.
    Vector3 DefaultLocalPosition;
    Vector3 MaxLocalPosition;     // designer-set
    Ref<Transform> ObjectToMove;  // designer-set; none: the rule is skipped
};

class ScreenRatioManager final : public Component {
    TW_OBJECT(ScreenRatioManager, Component)
public:
    ScreenRatioManager() = default;

    // Designer-set.
    float DefaultScreenRatio = 2.05f;
    float MaxScreenRatio = 2.165f;
    std::vector<MoveRule> MoveRules;

    void UpdatePositions();
    // The mix factor for the current screen.
    float Factor() const;

protected:
    void OnCreate() override;
    void Update() override;

private:
    Vector2 _screen;
};

}  // namespace tw
