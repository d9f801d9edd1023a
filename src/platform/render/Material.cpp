/*
 * Registers the material's two designer fields and makes materials at run time. Both makers fill a
 * new object, hand its ownership to the asset store and return a plain pointer to it.
 */
#include "platform/render/Material.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace tw {

TW_REGISTER_TYPE(Material) {
    type.Field("color", &Material::color);
    type.Field("mainTexture", &Material::mainTexture);
}

Material* Material::Create(Color color, std::string name) {
    auto m = std::make_unique<Material>();
    m->color = color;
    m->SetName(std::move(name));
    return Engine::Current().Assets().Add(std::move(m));
}

Material* Material::Copy(const Material& source) {
    auto m = std::make_unique<Material>();
    m->color = source.color;
    // Copies the reference, so both materials share one texture.
    m->mainTexture = source.mainTexture;
    m->SetName(source.GetName());
    return Engine::Current().Assets().Add(std::move(m));
}

}  // namespace tw
