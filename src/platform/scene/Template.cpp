#include "platform/scene/Template.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneFile.h"

namespace tw {

TW_REGISTER_TYPE(Template) {}

namespace {

const bool registered = [] {
    AssetStore::RegisterKind(
        {&Template::StaticType(),
         {".template.json"},
         [](std::string bytes, const ResourceSource& source,
            std::string& error) -> std::unique_ptr<Asset> {
             auto result =
                 SceneFileReader::Read(bytes, source.resourceName, SceneFileReader::Mode::Template);
             if (!result.Ok()) {
                 error = result.error;
                 return nullptr;
             }
             return std::make_unique<Template>(std::move(result.roots.front()));
         }});
    return true;
}();

// Handles that fields inside the tree hold to `target`.
long InternalRefsTo(const Entity* root, const Object* target) {
    long n = 0;
    auto visit = [&](const Object* o) { n += o == target ? 1 : 0; };
    auto walk = [&](auto& self, const Entity* e) -> void {
        for (size_t i = 0; i < e->ComponentCount(); ++i) {
            const Component* c = e->GetComponentAt(i);
            if (!c) continue;
            for (const FieldInfo* f : c->GetType().AllFields()) {
                f->Codec().visitRefs(f->Address(static_cast<Object*>(const_cast<Component*>(c))),
                                     visit);
            }
        }
        for (size_t i = 0; i < e->ChildCount(); ++i)
            self(self, e->GetChild(i));
    };
    walk(walk, root);
    return n;
}

}  // namespace

Template::Template(std::unique_ptr<Entity> root) : root_(std::move(root)) {
    if (root_) SetName(root_->GetName());
}

Template::~Template() = default;

bool Template::IsUnused() const {
    if (HandleCount() > 0) return false;
    if (!root_) return true;
    if (root_->HandleCount() > InternalRefsTo(root_.get(), root_.get())) return false;
    for (size_t i = 0; i < root_->ComponentCount(); ++i) {
        const Component* c = root_->GetComponentAt(i);
        if (c && c->HandleCount() > InternalRefsTo(root_.get(), c)) return false;
    }
    return true;
}

}  // namespace tw
