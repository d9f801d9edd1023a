/*
 * Combines the settings of the enabled groups on an object and its ancestors. The three queries
 * share one upward walk, ForEachGroup, and differ only in the callback, whose return value says
 * whether to go on. Nothing is cached, so a changed setting counts from the next query.
 */
#include "platform/gui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Graphics ask for this every frame: comparing registered types is cheaper than a
// dynamic cast or a typeid test (which compares names when they differ).
template <class F>
void ForEachGroup(const Entity* e, F&& f) {
    for (; e; e = e->GetParent()) {
        bool stop = false;
        const size_t n = e->ComponentCount();
        for (size_t i = 1; i < n; ++i) {
            Component* c = e->GetComponentAt(i);
            // An exact type match is enough, and makes the cast below valid, because CanvasGroup
            // is final.
            if (!c || &c->GetType() != &CanvasGroup::StaticType() || !c->IsActiveAndEnabled())
                continue;
            auto* g = static_cast<CanvasGroup*>(c);
            // A false result ends the walk at once, while ignoreParentGroups lets the object's
            // remaining components be visited first.
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const Entity* e) {
    float a = 1;
    ForEachGroup(e, [&](const CanvasGroup& g) {
        // Clamped per group, so an alpha of 2 can't make up for a faint parent: 2 and 0.5 give
        // 0.5, not 1.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Entity* e) {
    bool allowed = true;
    ForEachGroup(e, [&](const CanvasGroup& g) {
        // Plain assignment is enough: the walk stops at the first false, so a later group can't
        // overwrite it.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const Entity* e) {
    bool blocks = true;
    ForEachGroup(e, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

}  // namespace tw
