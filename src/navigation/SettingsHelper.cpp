/*
 * Maps each control type to the template it is made from, then grows the list container as rows
 * are added. OnCreate reads the designer's fields once, so a template assigned later does not
 * reach the table. InitComponent adds one row's height to a running total and applies that total
 * to the container.
 */
#include "navigation/SettingsHelper.h"

#include "navigation/SettingsRedirect.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/LayoutElement.h"
#include "platform/scene/RectTransform.h"
#include "ui/SettingsButtonSimple.h"
#include "ui/SettingsCheckbox.h"
#include "ui/SettingsRadioButtonGroup.h"
#include "ui/SettingsSlider.h"
#include "ui/SettingsTitle.h"

namespace tw {

TW_REGISTER_TYPE(SettingsHelper) {
    type.Field("CheckboxTemplate", &SettingsHelper::CheckboxTemplate);
    type.Field("SliderTemplate", &SettingsHelper::SliderTemplate);
    type.Field("TitleTemplate", &SettingsHelper::TitleTemplate);
    type.Field("RedirectTemplate", &SettingsHelper::RedirectTemplate);
    type.Field("RadioButtonsGroupTemplate", &SettingsHelper::RadioButtonsGroupTemplate);
    type.Field("ButtonSimpleTemplate", &SettingsHelper::ButtonSimpleTemplate);
}

void SettingsHelper::OnCreate() {
    _templatesDictionary = {
        {&SettingsCheckbox::StaticType(), CheckboxTemplate},
        {&SettingsSlider::StaticType(), SliderTemplate},
        {&SettingsTitle::StaticType(), TitleTemplate},
        {&SettingsRedirect::StaticType(), RedirectTemplate},
        {&SettingsRadioButtonGroup::StaticType(), RadioButtonsGroupTemplate},
        {&SettingsButtonSimple::StaticType(), ButtonSimpleTemplate},
    };
    _containerRectTransform = SettingsList ? SettingsList->GetRectTransform() : nullptr;
    _height = 100;
    // The base's set-up runs last, with the table and the container already in place.
    SettingsHelperBase::OnCreate();
}

void SettingsHelper::InitComponent(Entity* control) {
    RectTransform* row = control->GetRectTransform();
    // Two rows with a preferred height of 60 take the total from 100 to 160, then 220. Without a
    // container the total still counts, but nothing is resized.
    if (row) _height += LayoutUtility::GetPreferredHeight(*row);
    if (RectTransform* list = _containerRectTransform.Get())
        list->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _height);
}

}  // namespace tw
