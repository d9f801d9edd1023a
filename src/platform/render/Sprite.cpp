/*
 * Makes sprites over textures and teaches the asset store to load a picture as a sprite. The
 * loader first has the picture loaded as a Texture, then wraps either the first sprite of its
 * sheet or the whole picture. Sheets stay with the texture: a sprite passes name lookups on to it
 * and holds a reference to it.
 */
#include "platform/render/Sprite.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace tw {

TW_REGISTER_TYPE(Sprite) {}

namespace {

const bool registered = [] {
    // The picture's bytes go unused here, because `loadAs` supplies the decoded texture.
    ResourceKind kind{
        &Sprite::StaticType(),
        {".png", ".jpg", ".jpeg", ".webp"},
        [](std::string, const ResourceSource& source,
           std::string& error) -> std::unique_ptr<Asset> {
            auto* texture = dynamic_cast<Texture*>(source.loadAs(Texture::StaticType(), error));
            if (!texture) return nullptr;
            // A sheet gives its first sprite; the others are the texture's
            // (GetSubAsset, GetSprites).
            if (texture->HasSpriteList()) {
                const Sprite* first = texture->GetSprite(0);
                if (!first) {
                    error = source.name + ".meta: the sprite list holds no complete sprite";
                    Engine::Current().Assets().Unload(texture);
                    return nullptr;
                }
                // This is a separate object with the same values, as the texture's own first
                // sprite already belongs to the asset store.
                auto sprite =
                    std::make_unique<Sprite>(Ref<Texture>(texture), first->GetRect(),
                                             first->GetPivot(), first->GetPixelsPerUnit());
                sprite->SetName(first->GetName());
                return sprite;
            }
            Rect whole(0, 0, static_cast<float>(texture->GetWidth()),
                       static_cast<float>(texture->GetHeight()));
            return std::make_unique<Sprite>(Ref<Texture>(texture), whole, Vector2(0.5f, 0.5f),
                                            texture->GetSheetPixelsPerUnit());
        }};
    kind.partOf = &Texture::StaticType();
    kind.emptyWhenDamaged = true;
    // The cast relies on the container being a Texture, the type named in `partOf`.
    kind.pickPart = [](Asset* container, std::string& error) -> Asset* {
        Sprite* first = static_cast<Texture*>(container)->GetSprite(0);
        if (!first) error = container->GetName() + ": holds no complete sprite";
        return first;
    };
    AssetStore::RegisterKind(std::move(kind));
    return true;
}();

}  // namespace

// NaN fails the comparison as well and becomes 100, so GetSize never divides by zero or NaN. The
// rectangle is not checked against the texture.
Sprite::Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

// In a 128 x 64 texture the rectangle (64, 0, 32, 32) gives (0.5, 0, 0.25, 0.5).
Rect Sprite::GetUV() const {
    const Texture* t = GetTexture();
    if (!t || t->GetWidth() <= 0 || t->GetHeight() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(t->GetWidth()), h = static_cast<float>(t->GetHeight());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Sprite* Sprite::Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                       std::string name) {
    auto sprite = std::make_unique<Sprite>(Ref<Texture>(texture), rect, pivot, pixelsPerUnit);
    // With neither a name nor a texture the name stays empty.
    if (name.empty() && texture) name = texture->GetName();
    sprite->SetName(std::move(name));
    return Engine::Current().Assets().Add(std::move(sprite));
}

Asset* Sprite::GetSubAsset(const std::string& name) const {
    const Texture* texture = texture_.Get();
    return texture ? texture->GetSubAsset(name) : nullptr;
}

Bounds Sprite::GetBounds() const {
    Vector2 size = GetSize();
    // The box's centre is offset from the pivot: a 2 x 1 sprite with pivot (0, 0) has its centre
    // at (1, 0.5), and with pivot (0.5, 0.5) at the origin.
    Vector3 center{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0};
    return {center, {size.x, size.y, 0}};
}

}  // namespace tw
