#pragma once
// What a renderer draws with besides its sprite: a colour that multiplies the
// renderer's own, and a main texture. Renderers share the material they are given:
// changing it changes every renderer holding it; Copy makes one to change alone.
//
// Materials are designer assets: "Materials/x.asset.json" with
//   {"format": "tracewild-asset", "version": 1, "type": "Material",
//    "fields": {"color": "#FFFFFFFF", "mainTexture": "Images/x"}}

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/DesignerAsset.h"

namespace tw {

class Material final : public DesignerAsset {
    TW_OBJECT(Material, DesignerAsset)
public:
    Material() = default;

    // Run-time materials owned by the asset store.
    static Material* Create(Color color = Color::White(), std::string name = "Material");
    // Same colour, texture and name as `source`.
    static Material* Copy(const Material& source);

    Color color = Color::White();
    // Sampled by renderers whose sprite has no texture of its own.
    Ref<Texture> mainTexture;
};

}  // namespace tw
