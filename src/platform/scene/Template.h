#pragma once
// A stored scene-object tree ("*.template.json" under the resources folder). Its objects
// are dormant (no callbacks run); Instantiate copies the tree into the scene.

#include <memory>

#include "platform/assets/Asset.h"
#include "platform/scene/Entity.h"

namespace tw {

class Template final : public Asset {
    TW_OBJECT(Template, Asset)
public:
    Template() = default;
    explicit Template(std::unique_ptr<Entity> root);
    ~Template() override;

    Entity* GetRoot() const { return root_.get(); }
    // Unused when nothing outside the tree holds a handle to its root or the root's
    // components (the references that fields inside the tree hold do not count).
    bool IsUnused() const override;

private:
    std::unique_ptr<Entity> root_;
};

}  // namespace tw
