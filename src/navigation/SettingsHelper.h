#pragma once
// The settings helper with one template per control kind (designer-set) over a vertical
// list container whose height grows with every row: 100 plus the rows' preferred
// heights (their LayoutElement or content, LayoutUtility).

#include "platform/core/Ref.h"
#include "platform/scene/Entity.h"
#include "ui/SettingsHelperBase.h"

namespace tw {

class RectTransform;

class SettingsHelper : public SettingsHelperBase {
    TW_OBJECT(SettingsHelper, SettingsHelperBase)
public:
    SettingsHelper() = default;

    // Designer-set templates; a kind left unset cannot be added.
    Ref<Entity> CheckboxTemplate;
    Ref<Entity> SliderTemplate;
    Ref<Entity> TitleTemplate;
    Ref<Entity> RedirectTemplate;
    Ref<Entity> RadioButtonsGroupTemplate;
    Ref<Entity> ButtonSimpleTemplate;

    // The list's height so far.
    float Height() const { return _height; }

protected:
    void OnCreate() override;
    void InitComponent(Entity* control) override;

private:
    Ref<RectTransform> _containerRectTransform;
    float _height = 100;
};

}  // namespace tw
