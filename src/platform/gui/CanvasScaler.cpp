/*
 * Works out a scale factor from the screen size and hands it to the Canvas on the same object.
 * Enabled scalers sit in a shared list; RefreshChanged compares the size each one last applied
 * with the current size and refreshes those that differ. A changed setting is not noticed by that
 * comparison and needs a call to Refresh.
 */
#include "platform/gui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Screen.h"
#include "platform/gui/Canvas.h"

namespace tw {

TW_REGISTER_ENUM(ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})
TW_REGISTER_ENUM(ScreenMatchMode, {"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2})

TW_REGISTER_TYPE(CanvasScaler) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

// Created on first use. The pointers don't own anything: OnEnable adds a scaler and OnDisable
// removes it.
std::vector<CanvasScaler*>& CanvasScaler::Enabled() {
    static std::vector<CanvasScaler*> list;
    return list;
}

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Zero sizes would divide by zero or reach log2(0), so they fall back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0)
        return 1.0f;
    const float wr = static_cast<float>(width) / referenceResolution.x;
    const float hr = static_cast<float>(height) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(wr, hr);
        case ScreenMatchMode::Shrink:
            return std::max(wr, hr);
        // Leaves the switch for the blend below.
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With the reference 2048 x 1536 on a 1024 x 1536 screen the ratios are 0.5 and 1, their
    // logarithms -1 and 0. A match of 0.5 gives 2^-0.5, about 0.71, where a linear blend would
    // give 0.75.
    return std::exp2(std::log2(wr) + (std::log2(hr) - std::log2(wr)) * t);
}

void CanvasScaler::Refresh() {
    // Recorded before the canvas is looked up, so a scaler without one warns once per screen size
    // instead of every frame.
    appliedWidth_ = Screen::Width();
    appliedHeight_ = Screen::Height();
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) {
        Log::Warning("CanvasScaler on '" + GetName() + "' has no Canvas beside it to scale", this);
        return;
    }
    canvas->SetScaleFactor(ComputeScaleFactor(appliedWidth_, appliedHeight_));
}

void CanvasScaler::RefreshChanged() {
    const int w = Screen::Width(), h = Screen::Height();
    auto changed = [&](const CanvasScaler* s) {
        return !s->IsDead() && (s->appliedWidth_ != w || s->appliedHeight_ != h);
    };
    // Asked every frame: the copy (a refresh may enable or disable scalers) only when
    // one has to refresh, so a steady frame allocates nothing here.
    if (std::none_of(Enabled().begin(), Enabled().end(), changed)) return;
    for (CanvasScaler* s : std::vector<CanvasScaler*>(Enabled())) {
        // Tested again because a refresh earlier in this loop may have changed the state of a
        // scaler later in the copy.
        if (!s->IsDead() && (s->appliedWidth_ != w || s->appliedHeight_ != h)) s->Refresh();
    }
}

void CanvasScaler::OnEnable() {
    Enabled().push_back(this);
    Refresh();
}

void CanvasScaler::OnDisable() {
    std::erase(Enabled(), this);
    // The canvas goes back to one pixel per unit, as if it had never had a scaler.
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

}  // namespace tw
