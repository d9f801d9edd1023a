#include "platform/scene/Template.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/JsonParse.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneFile.h"

#include <functional>
#include <span>
#include <vector>

namespace tw {

TW_REGISTER_TYPE(Template) {}

namespace {

// Only the first root is kept. A successful read must deliver at least one, because front() on an
// empty vector is undefined.
std::unique_ptr<Asset> FromResult(SceneFileReader::Result result, std::string& error) {
    if (!result.Ok()) {
        error = result.error;
        return nullptr;
    }
    return std::make_unique<Template>(std::move(result.roots.front()));
}

// Components whose fields one step reads: about 0.1 ms of a letter object's build.
constexpr size_t kComponentsPerStep = 40;

// The order of the members matters: build reads from doc, and members are destroyed in reverse
// order, so the build goes first.
struct TemplateWork {
    Json doc;
    std::unique_ptr<SceneFileReader::Build> build;
    SceneFileReader::Build& For(const ResourceSource& source) {
        // Made on first use, so the worker's prepare only parses and the objects are built by
        // whoever calls finishStep or finish.
        if (!build) {
            build = std::make_unique<SceneFileReader::Build>(doc, source.resourceName,
                                                             SceneFileReader::Mode::Template);
        }
        return *build;
    }
};

const bool registered = [] {
    ResourceKind kind{&Template::StaticType(),
                      {".template.json"},
                      [](std::string bytes, const ResourceSource& source,
                         std::string& error) -> std::unique_ptr<Asset> {
                          return FromResult(SceneFileReader::Read(bytes, source.resourceName,
                                                                  SceneFileReader::Mode::Template),
                                            error);
                      }};
    // In the background the text is parsed on the worker; building the objects (and
    // loading what they refer to) is main-thread work, spread over a few frames: a
    // letter object's build in one would cost its frame up to 0.7 ms.
    kind.prepare = [](std::string bytes, const std::string& name,
                      std::string& error) -> std::shared_ptr<void> {
        // The shared_ptr<void> it is returned as still remembers how to delete a TemplateWork.
        auto work = std::make_shared<TemplateWork>();
        std::string why;
        if (ParseJson(bytes, work->doc, why)) return work;
        error = name + ": invalid JSON: " + why;
        return nullptr;
    };
    kind.finishStep = [](std::shared_ptr<void>& prepared, const ResourceSource& source) {
        // True when no step is left. A tree of 100 components takes one step to make the objects
        // and three to read fields (40, 40 and 20).
        return static_cast<TemplateWork*>(prepared.get())->For(source).Step(kComponentsPerStep);
    };
    kind.finish = [](std::shared_ptr<void> prepared, const ResourceSource& source,
                     std::string& error) -> std::unique_ptr<Asset> {
        // Take runs the steps that are left, so this also works when finishStep was not called
        // before.
        return FromResult(static_cast<TemplateWork*>(prepared.get())->For(source).Take(), error);
    };
    AssetStore::RegisterKind(std::move(kind));
    return true;
}();

// Counts, in one walk of the tree, the handles its fields hold to the root (counts[0])
// and to each of the root's components (counts[1 + index]). The sweep of unused assets
// asks this of every template it holds each time it runs, so it allocates nothing: the
// visitor fits std::function's own storage and the counts are the caller's.
void CountInternalRefs(const Entity* root, std::span<long> counts) {
    const size_t rootComponents = root->ComponentCount();
    struct Visit {
        const Entity* root;
        std::span<long> counts;
        size_t rootComponents;
        void operator()(const Object* o) const {
            if (!o) return;
            if (o == root) {
                ++counts[0];
                return;
            }
            for (size_t i = 0; i < rootComponents; ++i) {
                if (o == root->GetComponentAt(i)) {
                    ++counts[1 + i];
                    return;
                }
            }
        }
    };
    const Visit state{root, counts, rootComponents};
    auto visitOne = [&state](const Object* o) { state(o); };
    const std::function<void(const Object*)> visit = visitOne;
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
}

}  // namespace

Template::Template(std::unique_ptr<Entity> root) : root_(std::move(root)) {
    // Reads root_, since the parameter has already been moved from.
    if (root_) SetName(root_->GetName());
}

Template::~Template() = default;

bool Template::IsUnused() const {
    if (HandleCount() > 0) return false;
    if (!root_) return true;
    // Nothing outside holds the root or its components when no handle to them is
    // counted at all: the walk is needed only when some are.
    const size_t n = root_->ComponentCount();
    bool held = root_->HandleCount() > 0;
    for (size_t i = 0; i < n && !held; ++i) {
        const Component* c = root_->GetComponentAt(i);
        held = c && c->HandleCount() > 0;
    }
    if (!held) return true;
    // Kept between calls (main thread): the sweep allocates only when a root has more
    // components than any before it.
    static std::vector<long> counts;
    counts.assign(n + 1, 0);
    CountInternalRefs(root_.get(), counts);
    if (root_->HandleCount() > counts[0]) return false;
    for (size_t i = 0; i < n; ++i) {
        const Component* c = root_->GetComponentAt(i);
        if (c && c->HandleCount() > counts[1 + i]) return false;
    }
    return true;
}

}  // namespace tw
