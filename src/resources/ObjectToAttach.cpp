/*
 * Registers the slot's fields under their member names and builds the text by which warnings
 * identify a slot.
 */
#include "resources/ObjectToAttach.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

TW_REGISTER_TYPE(ObjectToAttach) {
    type.Field("Component", &ObjectToAttach::Component);
    type.Field("FieldName", &ObjectToAttach::FieldName);
    type.Field("PositionsInCollection", &ObjectToAttach::PositionsInCollection);
    type.Field("SpriteName", &ObjectToAttach::SpriteName);
    type.Field("Material", &ObjectToAttach::Material);
}

std::string ObjectToAttach::Describe() const {
    // The member Component hides the type of that name here, so the type needs its tw:: prefix;
    // Material likewise.
    const tw::Component* c = Component.Get();
    if (!c) {
        const tw::Material* m = Material.Get();
        return m ? "material '" + m->GetName() + "'" : "<no component>";
    }
    std::string path;
    // Climbs from the component's entity to the root, putting each parent in front: "Logo" under
    // "Menu" becomes "Menu/Logo". The type name follows, then the field name unless it is empty.
    for (const Entity* e = c->GetEntity(); e; e = e->GetParent())
        path = e->GetName() + (path.empty() ? "" : "/" + path);
    return path + "/" + c->GetType().Name() + (FieldName.empty() ? "" : "." + FieldName);
}

}  // namespace tw
