/*
 * Answers size questions by trying sources in a fixed order and returning the first one that
 * applies. Nothing is kept between calls, so the components are looked up again each time and a
 * change counts from the next call on. Width and height are resolved apart from each other, so an
 * element may fix one and leave the other to the content.
 */
#include "platform/gui/LayoutElement.h"

#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UIText.h"
#include "platform/gui/VerticalLayoutGroup.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_TYPE(LayoutElement) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

namespace {

// The first enabled element in component order speaks for the object; a second one is not
// consulted, even for a value the first leaves unset.
const LayoutElement* ElementOf(const RectTransform& rect) {
    const Entity* e = rect.GetEntity();
    if (!e) return nullptr;
    for (const LayoutElement* l : e->GetComponents<LayoutElement>()) {
        if (l->IsActiveAndEnabled()) return l;
    }
    return nullptr;
}

template <class T>
T* Enabled(const Entity* e) {
    T* c = e ? e->GetComponent<T>() : nullptr;
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    const LayoutElement* l = ElementOf(rect);
    return l && l->ignoreLayout;
}

float LayoutUtility::GetPreferredWidth(RectTransform& rect) {
    // Zero counts as set: a preferredWidth of 0 returns 0, while -1 falls through to the content.
    if (const LayoutElement* l = ElementOf(rect); l && l->preferredWidth >= 0)
        return l->preferredWidth;
    const Entity* e = rect.GetEntity();
    if (UIText* t = Enabled<UIText>(e)) return t->GetPreferredWidth();
    if (UIImage* i = Enabled<UIImage>(e); i && i->ActiveSprite()) return i->PreferredSize().x;
    return rect.GetRect().width;
}

float LayoutUtility::GetPreferredHeight(RectTransform& rect) {
    if (const LayoutElement* l = ElementOf(rect); l && l->preferredHeight >= 0)
        return l->preferredHeight;
    const Entity* e = rect.GetEntity();
    // The group is asked before text and image, so an object with both rows and a background image
    // is as tall as its rows.
    if (VerticalLayoutGroup* g = Enabled<VerticalLayoutGroup>(e)) return g->GetPreferredHeight();
    if (UIText* t = Enabled<UIText>(e)) return t->GetPreferredHeight();
    if (UIImage* i = Enabled<UIImage>(e); i && i->ActiveSprite()) return i->PreferredSize().y;
    return rect.GetRect().height;
}

float LayoutUtility::GetMinHeight(RectTransform& rect) {
    // The content is not asked here: without a set minimum the answer is 0.
    if (const LayoutElement* l = ElementOf(rect); l && l->minHeight >= 0) return l->minHeight;
    return 0;
}

}  // namespace tw
