#pragma once
// The pointer reporter for a panel that is a rect transform on a screen-space canvas:
// the panel is the reporter's own rect transform.

#include "platform/core/Ref.h"
#include "ui/PointerManipulationReporterBase.h"

namespace tw {

class RectTransform;

class PointerManipulationReporter : public PointerManipulationReporterBase {
    TW_OBJECT(PointerManipulationReporter, PointerManipulationReporterBase)
public:
    PointerManipulationReporter() = default;

protected:
    void Start() override;
    // Without a panel every point counts as outside.
    bool IsPointInner(Vector3 point) override;

private:
    Ref<RectTransform> _rect;
};

}  // namespace tw
