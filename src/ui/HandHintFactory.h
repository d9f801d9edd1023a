#pragma once
// Makes hand hints from designer-set templates, one per kind: CreateHint<T>() copies the
// container of the first template whose exact kind is T under this object (local
// position 0, scale 1) and returns the copy's hint. None, with a warning, when no
// template is of kind T.
#include <vector>
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "ui/HandHintBase.h"

namespace tw {

class HandHintFactory : public Component {
    TW_OBJECT(HandHintFactory, Component)
public:
    HandHintFactory() = default;
    // Designer-set: hint components, each inside its container object.
    std::vector<Ref<HandHintBase>> HintsTemplates;

    template <class T>
    T* CreateHint() {
        return dynamic_cast<T*>(CreateHint(T::StaticType()));
    }
    HandHintBase* CreateHint(const TypeInfo& kind);
};

}  // namespace tw
