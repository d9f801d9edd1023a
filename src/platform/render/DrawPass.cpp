/*
 * Turns the scenes' entities into one frame's draw list. Draw resets the per-frame lists, then
 * Collect walks each scene depth first and files components as world items or as graphics of a
 * layer. DrawWorld and DrawLayers then sort what was filed and add it to the list, world first.
 * One counter numbers world items and layers as they are met, which settles ties between equal
 * orders. Collection has to be complete before the sorts, because it addresses layers by index and
 * sorting moves them.
 */
#include "platform/render/DrawPass.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ScreenLayer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldGraphic.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {

// The lambda runs during static initialisation; its result only gives the variable something to be
// initialised with.
const bool registered = [] {
    DisplayModule::RegisterFrameDrawer(
        [](Engine& e) -> std::unique_ptr<FrameDrawer> { return std::make_unique<DrawPass>(e); });
    return true;
}();

}  // namespace

DrawList::TextureStamp DrawPass::TextureStamps() const {
    // The instance id tells a texture made at a freed one's address apart.
    return [](const Texture* t) -> uint64_t {
        // The id fills the upper 32 bits and the revision the lower ones: id 5 at revision 3 gives
        // 0x0000000500000003. A new revision of the same texture therefore changes the stamp too.
        return (static_cast<uint64_t>(static_cast<uint32_t>(t->GetInstanceID())) << 32) ^
               t->Revision();
    };
}

Color DrawPass::ClearColor() {
    const Camera* camera = Camera::Main();
    return camera ? camera->backgroundColor : Color::Black();
}

void DrawPass::Draw(DrawList& list, FrameStats& stats, Vector2 screen) {
    world_.clear();
    layerCount_ = 0;
    sequence_ = 0;
    SceneManager& scenes = engine_.Scenes();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        const Scene* scene = scenes.GetSceneAt(i);
        for (size_t r = 0; r < scene->RootCount(); ++r) {
            if (Entity* root = scene->GetRootAt(r)) Collect(root, -1);
        }
    }
    // Without a main camera the world is left out, but the screen layers are still drawn.
    if (const Camera* camera = Camera::Main()) DrawWorld(camera, list, stats, screen);
    DrawLayers(list);
}

// Adds the entity's components, then its children's, so parents get lower sequence numbers than
// their children. `layerIndex` is the layer the subtree belongs to, -1 for none. An inactive
// entity ends the walk for its whole subtree.
void DrawPass::Collect(Entity* e, int layerIndex) {
    if (!e->ActiveInHierarchy()) return;
    const size_t n = e->ComponentCount();
    // A layer starts a new screen-space list for its subtree (not inside another one).
    if (layerIndex < 0) {
        for (size_t i = 1; i < n; ++i) {
            auto* layer = dynamic_cast<ScreenLayer*>(e->GetComponentAt(i));
            if (layer && layer->IsActiveAndEnabled()) {
                // Slots from earlier frames are reused, and clearing `graphics` keeps its
                // capacity. Growing `layers_` can move its items, so the recursion passes an index
                // down and not a pointer.
                if (layerCount_ == layers_.size()) layers_.emplace_back();
                LayerItem& item = layers_[layerCount_];
                item.layer = layer;
                item.sequence = sequence_++;
                item.graphics.clear();
                layerIndex = static_cast<int>(layerCount_++);
                break;
            }
        }
    }
    for (size_t i = 1; i < n; ++i) {  // 0 is the transform
        Component* c = e->GetComponentAt(i);
        if (!c || !c->IsActiveAndEnabled()) continue;
        // SpriteRenderer is final, so comparing the exact type misses nothing and spares the
        // common case a dynamic_cast.
        if (typeid(*c) == typeid(SpriteRenderer)) {
            world_.push_back({static_cast<SpriteRenderer*>(c)->sortingOrder, sequence_++, c});
        } else if (auto* w = dynamic_cast<WorldGraphic*>(c)) {
            world_.push_back({w->sortingOrder, sequence_++, c});
        } else if (layerIndex >= 0) {
            if (auto* g = dynamic_cast<CanvasGraphic*>(c)) {
                layers_[static_cast<size_t>(layerIndex)].graphics.push_back(g);
            }
        }
    }
    for (size_t i = 0; i < e->ChildCount(); ++i)
        Collect(e->GetChild(i), layerIndex);
}

void DrawPass::DrawWorld(const Camera* camera, DrawList& list, FrameStats& stats, Vector2 screen) {
    // Sequence numbers are unique within a frame, so the result is fully determined. Items with
    // (order, sequence) of (0, 3), (-1, 5) and (0, 1) draw as (-1, 5), (0, 1), (0, 3).
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const Matrix4x4 view = camera->WorldToScreenMatrix();
    for (const WorldItem& item : world_) {
        if (typeid(*item.renderer) != typeid(SpriteRenderer)) {
            // The pointers were gathered before any drawing began, so a component that has died
            // since is passed over.
            if (item.renderer->IsDead()) continue;
            // An exception costs only this graphic: it is logged, nothing is added to the count,
            // and the loop goes on.
            try {
                stats.sprites +=
                    static_cast<WorldGraphic*>(item.renderer)->DrawWorld(list, view, screen);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Draw of ") + item.renderer->GetType().Name() +
                               " failed: " + ex.what(),
                           item.renderer);
            }
            continue;
        }
        const auto* r = static_cast<const SpriteRenderer*>(item.renderer);
        const Sprite* s = r->sprite.Get();
        if (!s) continue;
        const Material* material = r->material.Get();
        const Texture* texture = s->GetTexture();
        Rect uv;
        // The sprite's own texture wins. The material's is used only when the sprite has none, and
        // then whole, since the sprite's rectangle was not measured on it.
        if (texture) {
            if (texture->GetWidth() <= 0 || texture->GetHeight() <= 0) continue;
            uv = s->GetUV();
        } else if (material && material->mainTexture) {
            texture = material->mainTexture.Get();
            uv = {0, 0, 1, 1};
        } else {
            continue;
        }
        const Color color = r->DrawColor();
        if (color.a <= 0) continue;

        // The product applies the object's transform first, then the camera's mapping to the
        // screen.
        const Matrix4x4 m = view * r->GetTransform()->LocalToWorldMatrix();
        if (!list.AddPlacedQuad(texture, uv, m, s->GetSize(), s->GetPivot(), color, screen))
            continue;  // off screen
        ++stats.sprites;
    }
}

void DrawPass::DrawLayers(DrawList& list) {
    // Only the first `layerCount_` items belong to this frame; those after them are leftovers and
    // must not be sorted in or drawn.
    const auto end = layers_.begin() + static_cast<std::ptrdiff_t>(layerCount_);
    // By order, then collection order: a stable sort without its temporary buffer.
    std::sort(layers_.begin(), end, [](const LayerItem& a, const LayerItem& b) {
        const int oa = a.layer->LayerOrder(), ob = b.layer->LayerOrder();
        return oa != ob ? oa < ob : a.sequence < b.sequence;
    });
    for (auto it = layers_.begin(); it != end; ++it) {
        for (Component* c : it->graphics) {
            if (c->IsDead()) continue;
            try {
                // The cast holds because Collect puts nothing but CanvasGraphic objects in this
                // list.
                static_cast<CanvasGraphic*>(c)->Draw(list);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Draw of ") + c->GetType().Name() + " failed: " + ex.what(),
                           c);
            }
        }
    }
}

}  // namespace tw
