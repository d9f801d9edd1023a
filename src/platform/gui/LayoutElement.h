#pragma once
// Sizes an object asks of the layout that places it (VerticalLayoutGroup, or code that
// adds rows up, like a settings list). Values below 0 are unset.
//
// LayoutUtility answers for any UI object: a layout element's value when set, else
// what its content wants (a text's or an image's preferred size, a layout group's
// rows), else its rectangle's current size.

#include "platform/scene/Component.h"

namespace tw {

class RectTransform;

class LayoutElement final : public Component {
    TW_OBJECT(LayoutElement, Component)
public:
    LayoutElement() = default;

    // Designer-set; canvas units.
    bool ignoreLayout = false;  // layout groups leave the object where it is
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

class LayoutUtility {
public:
    static float GetPreferredWidth(RectTransform& rect);
    static float GetPreferredHeight(RectTransform& rect);
    static float GetMinHeight(RectTransform& rect);
    // True when a layout element says to leave the object out.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace tw
