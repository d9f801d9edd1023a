#pragma once
// One picture slot a resource binding fills (designer data): a field of `Component`
// (through a fixed accessor for sprite renderers and UI images, else the field named
// `FieldName`), or the main texture of `Material`.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace tw {

struct ObjectToAttach {
    TW_RECORD(ObjectToAttach)
public:
    Ref<tw::Component> Component;
    // The field for the named-field path.
    std::string FieldName;
    // For an array or list field: the positions to fill.
    std::vector<bool> PositionsInCollection;
    // The sprite of the picture's sheet to use where a sprite is wanted.
    std::string SpriteName;
    // Material bindings: the material whose main texture is set.
    Ref<tw::Material> Material;

    // "Logo/UIImage.sprite": where a warning says the slot is.
    std::string Describe() const;
};

}  // namespace tw
