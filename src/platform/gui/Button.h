#pragma once
// A control that raises Click when it is clicked (pressed and released over it with the
// primary button or a finger) while interactable. Looks: see UISelectable (a sprite
// swap with pressed, highlighted, selected and disabled sprites, or a colour tint).

#include <vector>

#include "platform/core/Multicast.h"
#include "platform/gui/UISelectable.h"
#include "platform/scene/Operations.h"

namespace tw {

class Button final : public UISelectable, public IPointerClickHandler {
    TW_OBJECT(Button, UISelectable)
public:
    Button() = default;

    // Designer-set: operations called on each click, after Click's handlers.
    std::vector<OperationCall> onClick;
    Event<> Click;

    // Clicks it from code (does nothing unless active and interactable).
    void PerformClick();

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace tw
