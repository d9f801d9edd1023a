/*
 * Turns JSON text into detached trees of scene objects, or into one designer asset, and reports
 * the first fault as a message naming the place in the file. Reading has two phases: BuildObjects
 * creates the objects and components, registers their ids and queues the component fields, then
 * ReadPendingFields fills those fields in. The split lets a field refer to an object that stands
 * later in the file. Field codecs call back into ResolveReference, which looks up ids, templates
 * and assets. Faults travel as exceptions up to Guarded, and a failed read hands out no roots.
 * Build runs the same phases in steps.
 */
#include "platform/scene/SceneFile.h"

#include "platform/core/JsonParse.h"
#include "platform/core/TextFile.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/assets/AssetStore.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/scene/DesignerAsset.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineInternal.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace tw {

namespace {

// Roots have depth 0, so a chain of 201 nested objects still loads and the next level fails.
constexpr int kMaxDepth = 200;

// Where in the file a problem lies; turned into the error prefix.
struct Where {
    // Names from the root joined with slashes, such as Menu/Panel/Button; for an override the path
    // goes on to the child inside the template.
    std::string object;
    std::string component;
    std::string field;
};

// Carries a fault with its place to Guarded. Field codecs throw FieldError, which knows no place;
// ReadOneField and the other callers catch it and rethrow it as this through Fail.
struct LoadFailure {
    Where where;
    std::string reason;
};

// Holds the state of one read: the ids seen and the queue of unread fields. Neither is reset, so
// each document gets a Reader of its own. The queue points into the JSON document and at the built
// components, so both must stay alive until the last field is read.
class Reader final : public ReadContext {
public:
    Reader(std::string label, SceneFileReader::Mode mode) : label_(std::move(label)), mode_(mode) {}

    SceneFileReader::Result Run(std::string_view text) {
        SceneFileReader::Result result;
        Json doc;
        if (!Parse(text, doc, result.error)) return result;
        return RunParsed(doc);
    }

    SceneFileReader::Result RunParsed(const Json& doc) {
        SceneFileReader::Result result;
        // A failure can leave some roots complete and others unread; clearing them destroys the
        // partial result, so the caller gets either the whole file or an error.
        if (!Guarded(result.error, [&] { ReadDocument(doc, result.roots); })) result.roots.clear();
        return result;
    }

    // One step of SceneFileReader::Build: the objects first, then the fields of up to
    // `components` of them; true when done. A failure leaves its error and no roots.
    bool RunStep(const Json& doc, SceneFileReader::Result& result, size_t components) {
        bool done = false;
        const bool ok = Guarded(result.error, [&] {
            // The first call builds all objects whatever `components` says, and does not report
            // completion even when no fields are queued. With five components that have fields and
            // steps of two, the calls do the objects, then 2, 2 and 1 components; the fourth
            // returns true.
            if (!built_) {
                BuildObjects(doc, result.roots);
                built_ = true;
            } else {
                done = ReadPendingFields(components);
            }
        });
        if (!ok) result.roots.clear();
        // A failure also counts as done. The queue then points at components destroyed with the
        // roots, so no further step may run.
        return done || !ok;
    }

    std::unique_ptr<DesignerAsset> RunAsset(std::string_view text, std::string& error) {
        Json doc;
        if (!Parse(text, doc, error)) return nullptr;
        std::unique_ptr<DesignerAsset> asset;
        if (!Guarded(error, [&] { asset = ReadAsset(doc); })) asset.reset();
        return asset;
    }

    // Called by the field codecs for each reference they read. The accepted forms are an id of
    // this file, a template path, and an asset path given as a plain string or as an object with
    // an optional part name. The result has been checked against the field's target type; a field
    // without one accepts every Object.
    Object* ResolveReference(const Json& v, const FieldType& type) override {
        const TypeInfo* target = type.targetOf ? type.Target() : &Object::StaticType();
        if (v.is_object() && v.contains("ref")) {
            if (v.size() != 1 || !v["ref"].is_number_integer())
                throw FieldError("expected {\"ref\": id}");
            int64_t id = v["ref"].get<int64_t>();
            // Ids are complete once BuildObjects has ended, which is why component fields are
            // queued. Transform fields are read during building and would find just the ids
            // registered so far.
            auto it = ids_.find(id);
            if (it == ids_.end())
                throw FieldError("no object or component has id " + std::to_string(id) +
                                 " in this file");
            return ForField(it->second, type, *target, "id " + std::to_string(id));
        }
        if (v.is_object() && v.contains("template")) {
            if (v.size() != 1 || !v["template"].is_string())
                throw FieldError("expected {\"template\": path}");
            Template* t = LoadTemplate(v["template"].get<std::string>());
            // A template reference yields the template's root, or for a component field the
            // matching component on that root. It points at the template itself, not at a copy.
            return ForField(t->GetRoot(), type, *target,
                            "template \"" + v["template"].get<std::string>() + "\"");
        }
        std::string path, sub;
        if (v.is_string()) {
            path = v.get<std::string>();
        } else if (v.is_object() && v.contains("asset")) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() != "asset" && it.key() != "name")
                    throw FieldError("unknown key \"" + it.key() + "\" in an asset reference");
            }
            if (!v["asset"].is_string()) throw FieldError("expected {\"asset\": path}");
            path = v["asset"].get<std::string>();
            if (v.contains("name")) {
                if (!v["name"].is_string())
                    throw FieldError("expected a string \"name\" in an asset reference");
                sub = v["name"].get<std::string>();
            }
        } else {
            throw FieldError(
                "expected a reference ({\"ref\": id}, {\"template\": path} or an asset path), "
                "found " +
                field_detail::JsonKind(v));
        }
        if (type.kind != FieldKind::AssetRef && type.kind != FieldKind::ObjectRef) {
            throw FieldError("an asset path cannot refer to a " + type.Describe());
        }
        std::string error;
        AssetStore& store = Engine::Current().Assets();
        // With a part name the path names the container, whose type may differ from the field's.
        // It is loaded as a plain Asset, and the part is checked against the target type below.
        const TypeInfo& loadType = sub.empty() ? *target : Asset::StaticType();
        Asset* asset = store.Load(path, loadType, error);
        if (!asset) {
            // For assets the store allows to be empty when damaged, the fault is logged and the
            // reference becomes null, so the rest of the file still loads. Other load errors fail
            // the read, and an empty error text means the asset was not found.
            if (!error.empty() && store.EmptyWhenDamaged(path, loadType)) {
                Log::Error(label_ + ": " + error + "; what shows it is left empty");
                return nullptr;
            }
            if (!error.empty()) throw FieldError(error);
            throw FieldError("missing asset \"" + path + "\" (" + target->Name() + ")");
        }
        if (!sub.empty()) {
            Asset* part = asset->GetSubAsset(sub);
            if (!part) throw FieldError("asset \"" + path + "\" has no part named \"" + sub + "\"");
            asset = part;
        }
        // Needed above all for parts, since their container was loaded without asking for the
        // target type.
        if (!asset->GetType().IsA(*target)) {
            throw FieldError("asset \"" + path + "\" is a " + asset->GetType().Name() + ", not a " +
                             target->Name());
        }
        return asset;
    }

private:
    [[noreturn]] void Fail(const Where& w, const std::string& reason) {
        throw LoadFailure{w, reason};
    }

    bool Parse(std::string_view text, Json& doc, std::string& error) {
        std::string why;
        // The reason from the JSON parser is kept in the message; no tree has been built at this
        // point.
        if (ParseJson(text, doc, why)) return true;
        error = label_ + ": invalid JSON: " + why;
        return false;
    }

    // Runs one reading step; every failure inside becomes `error`. The library's own
    // errors (a value of another type than checked for) must not reach the caller: it
    // may be the frame loop or the bundle loader.
    template <class F>
    bool Guarded(std::string& error, F&& step) {
        try {
            step();
            return true;
        } catch (const LoadFailure& f) {
            // This failure brings its place along. The two handlers below deal with errors that
            // reached this level without one, so their messages name just the file.
            error = Format(f);
        } catch (const FieldError& e) {
            error = label_ + ": " + e.what();
        } catch (const Json::exception& e) {
            error = label_ + ": unexpected JSON content: " + e.what();
        }
        return false;
    }

    // Builds messages such as "Menu: object 'Root/Door', component 'Light', field 'color':
    // reason". Empty parts are left out, and with no place at all the result is "Menu: reason".
    std::string Format(const LoadFailure& f) const {
        std::string where;
        auto add = [&](const char* what, const std::string& v) {
            if (v.empty()) return;
            where += (where.empty() ? " " : ", ") + std::string(what) + " '" + v + "'";
        };
        add("object", f.where.object);
        add("component", f.where.component);
        add("field", f.where.field);
        return label_ + (where.empty() ? ": " : ":" + where + ": ") + f.reason;
    }

    Object* ForField(Object* found, const FieldType& type, const TypeInfo& target,
                     const std::string& what) {
        // A component field may name a scene object instead of the component. An Entity would fail
        // the type check further down, so it is first exchanged for its component of the target
        // type.
        if (type.kind == FieldKind::ComponentRef) {
            if (auto* e = dynamic_cast<Entity*>(found)) {
                Component* c = e->GetComponent(target);
                if (!c)
                    throw FieldError(what + " ('" + e->GetName() + "') has no " + target.Name());
                return c;
            }
        }
        // Ids and templates lead to scene objects, so an asset field is turned down here whatever
        // its target type is.
        if (type.kind == FieldKind::AssetRef) throw FieldError(what + " is not an asset");
        if (!found->GetType().IsA(target)) {
            throw FieldError(what + " is a " + found->GetType().Name() + ", not a " +
                             target.Name());
        }
        return found;
    }

    Template* LoadTemplate(const std::string& path) {
        std::string error;
        auto* t = dynamic_cast<Template*>(
            Engine::Current().Assets().Load(path, Template::StaticType(), error));
        // Both a failed load and an asset of another type end here. The store's own error is
        // preferred when it gave one.
        if (!t) {
            if (!error.empty()) throw FieldError(error);
            throw FieldError("missing template \"" + path + "\"");
        }
        return t;
    }

    void ReadDocument(const Json& doc, std::vector<std::unique_ptr<Entity>>& roots) {
        BuildObjects(doc, roots);
        // The queue's size is read after BuildObjects has filled it, so this single call covers
        // every queued component.
        ReadPendingFields(pending_.size());
    }

    // The first half of ReadDocument: every object and component, no fields yet.
    void BuildObjects(const Json& doc, std::vector<std::unique_ptr<Entity>>& roots) {
        const bool isTemplate = mode_ == SceneFileReader::Mode::Template;
        const char* format = isTemplate ? "tracewild-template" : "tracewild-scene";
        CheckHeader(doc, format, {"format", "version", "objects"});
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail({}, "\"objects\" must be a list");
        const Json& objects = doc["objects"];
        // A template is instantiated as one object: a second root would have no parent.
        if (isTemplate && objects.size() != 1) Fail({}, "a template holds exactly one root object");
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(BuildObject(objects[i], nullptr, "", 0));
    }

    // Reads the fields of up to `count` more components; true when none are left.
    bool ReadPendingFields(size_t count) {
        // The position persists between calls, so each queued component is read once, in file
        // order. A count of 0 reads nothing.
        for (; nextPending_ < pending_.size() && count > 0; ++nextPending_, --count) {
            const Pending& p = pending_[nextPending_];
            ReadFields(p.component, p.component->GetType(), *p.fields, p.where);
        }
        return nextPending_ >= pending_.size();
    }

    std::unique_ptr<DesignerAsset> ReadAsset(const Json& doc) {
        CheckHeader(doc, "tracewild-asset", {"format", "version", "type", "fields"});
        if (!doc.contains("type") || !doc["type"].is_string())
            Fail({}, "\"type\" must be a type name");
        std::string typeName = doc["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsA(DesignerAsset::StaticType()))
            Fail({}, "unknown designer asset type \"" + typeName + "\"");
        // Create gives nothing for an abstract type. The IsA check above makes the static_cast
        // below valid.
        std::unique_ptr<Object> made = type->Create();
        if (!made) Fail({}, "designer asset type \"" + typeName + "\" is abstract");
        std::unique_ptr<DesignerAsset> asset(static_cast<DesignerAsset*>(made.release()));
        if (doc.contains("fields"))
            ReadFields(asset.get(), *type, doc["fields"], Where{"", typeName, ""});
        return asset;
    }

    void CheckHeader(const Json& doc, const std::string& format,
                     std::initializer_list<const char*> allowed) {
        if (!doc.is_object()) Fail({}, "the file must hold a JSON object");
        // Unknown keys are checked before the format, so a file of another kind with extra keys is
        // reported by the first such key.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || it.key() == a;
            if (!ok) Fail({}, "unknown key \"" + it.key() + "\"");
        }
        // A "format" that is not a string compares unequal and gets the same message.
        if (!doc.contains("format") || doc["format"] != format)
            Fail({}, "\"format\" must be \"" + format + "\"");
        if (!doc.contains("version") || !doc["version"].is_number_integer())
            Fail({}, "\"version\" must be an integer");
        int64_t v = doc["version"].get<int64_t>();
        if (v < 1 || v > SceneFileReader::kVersion) {
            Fail({}, "version " + std::to_string(v) + " is not supported (this build reads up to " +
                         std::to_string(SceneFileReader::kVersion) + ")");
        }
    }

    void Register(int64_t id, Object* o, const Where& w) {
        // References name ids; a repeated id would make what a reference means depend on
        // the order objects are read in.
        if (!ids_.emplace(id, o).second) Fail(w, "id " + std::to_string(id) + " is used twice");
    }

    // Builds one object with its whole subtree, depth first. The returned object is not yet
    // attached; the caller hooks it to its parent or adds it to the roots. If a step fails, the
    // partial subtree goes with the unique_ptr.
    std::unique_ptr<Entity> BuildObject(const Json& node, Entity* parent,
                                        const std::string& parentPath, int depth) {
        // Until the name is known, errors show a question mark in its place, such as Root/?.
        Where w{parentPath.empty() ? "?" : parentPath + "/?", "", ""};
        // Bounded so a hostile file cannot exhaust the stack of this recursive reader.
        if (depth > kMaxDepth) Fail(w, "objects are nested too deeply");
        if (!node.is_object())
            Fail(w, "an object must be a JSON object, found " + field_detail::JsonKind(node));
        std::string name = "Entity";
        if (node.contains("name")) {
            if (!node["name"].is_string()) Fail(w, "\"name\" must be a string");
            name = node["name"].get<std::string>();
        }
        w.object = parentPath.empty() ? name : parentPath + "/" + name;
        // The presence of "template" decides which keys are legal: an instance takes its
        // components and children from the template and changes them through "overrides", so
        // "rect", "components" and "children" are refused on it.
        const bool instance = node.contains("template");
        for (auto it = node.begin(); it != node.end(); ++it) {
            static const char* plain[] = {"id",   "name",      "layer",      "active",
                                          "rect", "transform", "components", "children"};
            static const char* inst[] = {"id",        "name",     "layer",    "active",
                                         "transform", "template", "overrides"};
            bool ok = false;
            if (instance) {
                for (const char* k : inst)
                    ok = ok || it.key() == k;
            } else {
                for (const char* k : plain)
                    ok = ok || it.key() == k;
            }
            // Unknown keys fail rather than being skipped: a misspelt key would otherwise
            // load as a default and the mistake would show only on screen.
            if (!ok)
                Fail(w, "unknown key \"" + it.key() + "\"" +
                            (instance ? " on a template instance" : ""));
        }
        std::unique_ptr<Entity> e;
        if (instance) {
            if (!node["template"].is_string()) Fail(w, "\"template\" must be a resource path");
            Template* t = nullptr;
            try {
                t = LoadTemplate(node["template"].get<std::string>());
            } catch (const FieldError& fe) {
                Fail(w, fe.what());
            }
            // A copy, dormant like the rest of the file until the whole file has read.
            e = CloneDetached(t->GetRoot());
            // An instance without a name keeps the one copied from the template, while error
            // messages call it Entity.
            if (node.contains("name")) e->SetName(name);
        } else {
            bool rect = false;
            if (node.contains("rect")) {
                if (!node["rect"].is_boolean()) Fail(w, "\"rect\" must be true or false");
                rect = node["rect"].get<bool>();
            }
            e = Entity::CreateDetached(name, rect);
        }
        if (node.contains("id")) {
            if (!node["id"].is_number_integer()) Fail(w, "\"id\" must be an integer");
            // For an instance the id stands for the root of the copy. Objects deeper in the copy
            // get no id in this file, so a reference by id cannot reach them directly.
            Register(node["id"].get<int64_t>(), e.get(), w);
        }
        if (node.contains("layer")) {
            if (!node["layer"].is_number_integer()) Fail(w, "\"layer\" must be an integer");
            // Kept as 64 bits until the range check, so a huge number is refused instead of being
            // narrowed into a valid layer.
            int64_t layer = node["layer"].get<int64_t>();
            // Layers are bits of a 32-bit mask.
            if (layer < 0 || layer > 31) Fail(w, "\"layer\" must be 0 to 31");
            e->SetLayer(static_cast<int>(layer));
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) Fail(w, "\"active\" must be true or false");
            e->SetActive(node["active"].get<bool>());
        }
        // Read at once rather than queued, and before this object is attached to its parent.
        if (node.contains("transform")) ReadTransform(e->GetTransform(), node["transform"], w);
        if (instance) {
            if (node.contains("overrides")) ReadOverrides(e.get(), node["overrides"], w);
            return e;
        }
        if (node.contains("components")) {
            const Json& list = node["components"];
            if (!list.is_array()) Fail(w, "\"components\" must be a list");
            for (const Json& cj : list)
                BuildComponent(e.get(), cj, w);
        }
        if (node.contains("children")) {
            const Json& list = node["children"];
            if (!list.is_array()) Fail(w, "\"children\" must be a list");
            for (const Json& child : list) {
                // The child arrives with its own subtree complete, and its ownership moves into
                // the parent here. Moving the unique_ptr does not move the object, so pointers
                // already stored in ids_ and pending_ stay valid.
                auto c = BuildObject(child, e.get(), w.object, depth + 1);
                EngineInternal::AttachEntity(Engine::Current(), std::move(c), e.get(), nullptr);
            }
        }
        (void)parent;
        return e;
    }

    // Creates the component and applies its id and enabled flag now, but queues its fields, as
    // they may refer to objects not built yet. `w` is a copy, so the component name set here does
    // not leak into errors about the component's siblings.
    void BuildComponent(Entity* e, const Json& cj, Where w) {
        if (!cj.is_object()) Fail(w, "a component must be a JSON object");
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" &&
                it.key() != "fields") {
                Fail(w, "unknown key \"" + it.key() + "\" on a component");
            }
        }
        if (!cj.contains("type") || !cj["type"].is_string())
            Fail(w, "a component needs a \"type\" name");
        std::string typeName = cj["type"].get<std::string>();
        w.component = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->IsA(Component::StaticType()))
            Fail(w, "unknown component type \"" + typeName + "\"");
        // Every object has exactly one transform, made with it; a second would break that.
        if (type->IsA(Transform::StaticType()))
            Fail(w, "the transform is given with \"transform\", not as a component");
        std::unique_ptr<Object> made = type->Create();
        if (!made) Fail(w, "component type \"" + typeName + "\" is abstract");
        Component* c =
            e->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
        if (cj.contains("id")) {
            if (!cj["id"].is_number_integer()) Fail(w, "\"id\" must be an integer");
            Register(cj["id"].get<int64_t>(), c, w);
        }
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean()) Fail(w, "\"enabled\" must be true or false");
            c->SetEnabled(cj["enabled"].get<bool>());
        }
        if (cj.contains("fields")) {
            if (!cj["fields"].is_object()) Fail(w, "\"fields\" must be an object");
            // Stores a pointer into the document, not a copy of the fields.
            pending_.push_back({c, &cj["fields"], w});
        }
    }

    // Changes components of a freshly copied template instance. An override picks an object by
    // path, with a missing or empty path meaning the instance's root, then a component by type and
    // index. Fields it does not name keep the template's values.
    void ReadOverrides(Entity* root, const Json& list, Where w) {
        if (!list.is_array()) Fail(w, "\"overrides\" must be a list");
        for (const Json& o : list) {
            Where ow = w;
            if (!o.is_object()) Fail(ow, "an override must be a JSON object");
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (it.key() != "path" && it.key() != "type" && it.key() != "index" &&
                    it.key() != "enabled" && it.key() != "fields") {
                    Fail(ow, "unknown key \"" + it.key() + "\" on an override");
                }
            }
            Entity* target = root;
            if (o.contains("path")) {
                if (!o["path"].is_string()) Fail(ow, "\"path\" must be a string");
                std::string path = o["path"].get<std::string>();
                if (!path.empty()) {
                    target = root->FindChild(path);
                    if (!target) Fail(ow, "the template has no child \"" + path + "\"");
                    ow.object += "/" + path;
                }
            }
            if (!o.contains("type") || !o["type"].is_string())
                Fail(ow, "an override needs a component \"type\"");
            std::string typeName = o["type"].get<std::string>();
            ow.component = typeName;
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) Fail(ow, "unknown component type \"" + typeName + "\"");
            int64_t index = 0;
            if (o.contains("index")) {
                if (!o["index"].is_number_integer()) Fail(ow, "\"index\" must be an integer");
                index = o["index"].get<int64_t>();
            }
            Component* found = nullptr;
            for (size_t i = 0; i < target->ComponentCount(); ++i) {
                Component* c = target->GetComponentAt(i);
                // Counts down over matching components, derived types included; the decrement runs
                // just for a match. For type Light and index 1 among Light, Camera, Light, the
                // first Light lowers index to 0 and the second is taken. A negative index never
                // reaches 0 and ends in the error below.
                if (c && c->GetType().IsA(*type) && index-- == 0) {
                    found = c;
                    break;
                }
            }
            if (!found) Fail(ow, "the object has no such component to override");
            if (o.contains("enabled")) {
                if (!o["enabled"].is_boolean()) Fail(ow, "\"enabled\" must be true or false");
                found->SetEnabled(o["enabled"].get<bool>());
            }
            if (o.contains("fields")) {
                if (!o["fields"].is_object()) Fail(ow, "\"fields\" must be an object");
                // Unlike the "components" list, an override may name the transform, which is how
                // children of a template are moved. Its fields go through ReadTransform, so
                // "euler" works here too.
                if (dynamic_cast<Transform*>(found)) {
                    ReadTransform(static_cast<Transform*>(found), o["fields"], ow);
                } else {
                    // The queue keeps file order, so when two overrides set the same field of one
                    // component, the later one is read last.
                    pending_.push_back({found, &o["fields"], ow});
                }
            }
        }
    }

    void ReadTransform(Transform* t, const Json& j, Where w) {
        // The actual type name, so errors tell a RectTransform from a plain Transform.
        w.component = t->GetType().Name();
        if (!j.is_object()) Fail(w, "\"transform\" must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            w.field = it.key();
            // "euler" is not looked up as a field: its three angles are converted to a quaternion
            // and set as the local rotation. Every other key must be a field of the transform's
            // own type.
            if (it.key() == "euler") {
                Vector3 e;
                try {
                    FieldTraits<Vector3>::Read(it.value(), e, *this);
                } catch (const FieldError& fe) {
                    Fail(w, fe.what());
                }
                t->SetLocalRotation(Quaternion::Euler(e));
                continue;
            }
            ReadOneField(t, t->GetType(), it.key(), it.value(), w);
        }
    }

    // Visits the keys present in the file, so a field that is not mentioned keeps the value the
    // object already has.
    void ReadFields(Object* owner, const TypeInfo& type, const Json& fields, Where w) {
        if (!fields.is_object()) Fail(w, "\"fields\" must be an object");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            w.field = it.key();
            ReadOneField(owner, type, it.key(), it.value(), w);
        }
    }

    void ReadOneField(Object* owner, const TypeInfo& type, const std::string& name,
                      const Json& value, Where w) {
        const FieldInfo* f = type.FindField(name);
        if (!f) Fail(w, type.Name() + " has no field \"" + name + "\"");
        try {
            // The codec writes straight into the field's memory inside `owner`, so `type` must be
            // the owner's real type. Passing this Reader as the context lets references inside
            // lists and records resolve too.
            f->Codec().read(&value, f->Address(owner), *this);
        } catch (const FieldError& fe) {
            std::string what = fe.what();
            // Nested paths come back as "[2].Name: reason".
            if (!what.empty() && (what[0] == '[' || what[0] == '.')) {
                size_t colon = what.find(": ");
                w.field += what.substr(0, colon);
                what = colon == std::string::npos ? what : what.substr(colon + 2);
            }
            Fail(w, what);
        }
    }

    struct Pending {
        Component* component;
        const Json* fields;
        Where where;
    };

    std::string label_;
    SceneFileReader::Mode mode_;
    std::map<int64_t, Object*> ids_;
    std::vector<Pending> pending_;
    size_t nextPending_ = 0;
    bool built_ = false;
};

}  // namespace

SceneFileReader::Result SceneFileReader::Read(std::string_view text, const std::string& label,
                                              Mode mode) {
    // Both scopes last for the whole read, including every template and asset loaded on the way.
    BusyScope busy(Engine::Current());
    AssetStore::LookupBatch batch(Engine::Current().Assets());
    Reader reader(label, mode);
    return reader.Run(text);
}

SceneFileReader::Result SceneFileReader::ReadParsed(const Json& doc, const std::string& label,
                                                    Mode mode) {
    BusyScope busy(Engine::Current());
    AssetStore::LookupBatch batch(Engine::Current().Assets());
    Reader reader(label, mode);
    return reader.RunParsed(doc);
}

// What a stepwise read keeps between calls. The document is held by reference, and the reader's
// queue points into it, so the caller must keep it alive and unchanged until the build is done.
struct SceneFileReader::Build::State {
    State(const Json& d, std::string label, Mode mode) : doc(d), reader(std::move(label), mode) {}
    const Json& doc;
    Reader reader;
    Result result;
    bool done = false;
};

SceneFileReader::Build::Build(const Json& doc, std::string label, Mode mode)
    : state_(std::make_unique<State>(doc, std::move(label), mode)) {}

SceneFileReader::Build::~Build() = default;

bool SceneFileReader::Build::Done() const {
    return state_->done;
}

// The scopes are opened anew for each step and closed before control goes back to the caller. Once
// done, further calls do nothing and return true.
bool SceneFileReader::Build::Step(size_t components) {
    State& s = *state_;
    if (!s.done) {
        BusyScope busy(Engine::Current());
        AssetStore::LookupBatch batch(Engine::Current().Assets());
        s.done = s.reader.RunStep(s.doc, s.result, components);
    }
    return s.done;
}

SceneFileReader::Result SceneFileReader::Build::Take() {
    // The cast gives the largest size_t, so after the objects are built one more step reads all
    // remaining fields. The result is moved out, so it can be taken once.
    while (!Step(static_cast<size_t>(-1))) {
    }
    return std::move(state_->result);
}

SceneFileReader::Result SceneFileReader::ReadFile(const std::string& path, const std::string& label,
                                                  Mode mode) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        Result r;
        // The message uses the label, as the other errors do, and not the path on disk.
        r.error = label + ": cannot be read";
        return r;
    }
    return Read(text, label, mode);
}

std::unique_ptr<DesignerAsset> SceneFileReader::ReadDesignerAsset(std::string_view text,
                                                                  const std::string& label,
                                                                  std::string& error) {
    BusyScope busy(Engine::Current());
    AssetStore::LookupBatch batch(Engine::Current().Assets());
    // The mode has no effect here, because ReadAsset checks a header of its own. No ids are
    // registered for an asset file, so a {"ref": id} in its fields fails.
    Reader reader(label, Mode::Scene);
    return reader.RunAsset(text, error);
}

}  // namespace tw
