/*
 * Turns the JSON text of a clip into curves and events, maps play time onto clip time, and writes
 * curve values into live objects. Parsing settles a curve's target, field and channel by name, so
 * a bad property is refused at load. ClipSampler::Bind later looks up the objects, and Sample
 * writes through those stored bindings without searching again. The channel numbers chosen while
 * parsing are the indexes used while sampling, so both sides must agree on the order of the
 * letters. Without a Bind first, Sample has no bindings and does nothing.
 */
#include "platform/clips/AnimationClip.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"

namespace tw {

// The numbers have to equal the WrapMode enumerators: Parse looks a name up here and casts the
// number it gets back to WrapMode.
TW_REGISTER_ENUM(WrapMode, {"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3})
TW_REGISTER_TYPE(AnimationClip) {}

using namespace json_fields;

namespace {

// The bool gives the lambda a place to run during static initialisation, which is when the
// ".clip.json" kind gets registered.
const bool registered = [] {
    RegisterJsonKind<AnimationClip>(".clip.json");
    return true;
}();

// Index of a one-letter part within `letters`, or -1. With "xyz", "y" gives 1, while "", "w" and
// "xy" all give -1.
int Channel(const std::string& name, std::string_view letters) {
    if (name.size() != 1) return -1;
    const size_t at = letters.find(name[0]);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Fills in `curve` from the property name (and component type), or fails.
void ResolveProperty(ClipCurve& curve, const std::string& where) {
    // Splits at the first dot: "color.r" gives head "color" and tail "r"; without a dot the head
    // is the whole property and the tail is empty. A second dot stays in the tail, so "a.b.c"
    // leaves "b.c", which is then refused as a part.
    const size_t dot = curve.property.find('.');
    const std::string head = curve.property.substr(0, dot);
    const std::string tail = dot == std::string::npos ? "" : curve.property.substr(dot + 1);
    // Naming a component sends the curve down this branch whatever the property is called, so
    // "color.r" with a component becomes a Field target, not a Color one.
    if (!curve.componentType.empty()) {
        // `type` and `field` are dereferenced straight after their checks, so this code relies on
        // Fail not returning.
        const TypeInfo* type = TypeRegistry::Find(curve.componentType);
        if (!type || !type->IsA(Component::StaticType()))
            Fail(where, "\"component\": no component type \"" + curve.componentType + "\"");
        const FieldInfo* field = type->FindField(head);
        if (!field) Fail(where, curve.componentType + " has no field \"" + head + "\"");
        const FieldType& ft = field->Type();
        curve.target = ClipCurve::Target::Field;
        curve.field = head;
        curve.channel = -1;
        // Stays empty for the scalar kinds; that is how the check after the switch tells them from
        // kinds that need a part.
        std::string_view letters;
        switch (ft.kind) {
            case FieldKind::Float:
                // Sample writes a Float field as a float or else as a double, so a third C++ type
                // admitted here would be written through the wrong type.
                if (ft.cppType != typeid(float) && ft.cppType != typeid(double))
                    Fail(where, "field \"" + head + "\" is not a float or double");
                break;
            case FieldKind::Int:
                if (ft.cppType != typeid(int)) Fail(where, "field \"" + head + "\" is not an int");
                break;
            case FieldKind::Bool:
                break;
            case FieldKind::Vector2:
                letters = "xy";
                break;
            case FieldKind::Vector3:
                letters = "xyz";
                break;
            case FieldKind::Vector4:
                letters = "xyzw";
                break;
            case FieldKind::Color:
                letters = "rgba";
                break;
            // A kind let through above needs a matching case in Sample, whose default writes
            // nothing.
            default:
                Fail(where, "field \"" + head + "\" is a " + ft.Describe() +
                                "; clips animate numbers, booleans, vectors and colours");
        }
        // A scalar must be named bare, and a vector or colour must name one part: "count.x" fails
        // for an int field, and "offset" alone fails for a Vector3.
        if (letters.empty()) {
            if (!tail.empty())
                Fail(where, "field \"" + head + "\" has no parts (\"." + tail + "\")");
        } else {
            curve.channel = Channel(tail, letters);
            if (curve.channel < 0) {
                Fail(where, "\"" + curve.property + "\" needs one of ." +
                                std::string(letters.substr(0, 1)) + " .. ." +
                                std::string(letters.substr(letters.size() - 1)));
            }
        }
        return;
    }
    struct Known {
        const char* name;
        ClipCurve::Target target;
        std::string_view letters;
    };
    // Properties usable without "component". The position of a letter is its channel:
    // "sizeDelta.y" gives 1, and "sizeDelta.z" fails because that value has two parts.
    static const Known known[] = {
        {"localPosition", ClipCurve::Target::LocalPosition, "xyz"},
        {"localScale", ClipCurve::Target::LocalScale, "xyz"},
        {"localEulerAngles", ClipCurve::Target::LocalEulerAngles, "xyz"},
        {"anchoredPosition", ClipCurve::Target::AnchoredPosition, "xy"},
        {"sizeDelta", ClipCurve::Target::SizeDelta, "xy"},
        {"color", ClipCurve::Target::Color, "rgba"},
    };
    for (const Known& k : known) {
        if (head != k.name) continue;
        curve.target = k.target;
        curve.channel = Channel(tail, k.letters);
        if (curve.channel < 0) Fail(where, "\"" + curve.property + "\" names no part of " + head);
        // Bind searches components by field name for Color as well as for Field, so the name has
        // to be filled in here.
        if (k.target == ClipCurve::Target::Color) curve.field = "color";
        return;
    }
    Fail(where, "unknown property \"" + curve.property +
                    "\" (transform values, color.r/g/b/a, or a field with \"component\")");
}

// Guarantees at least one key and times that never go backwards, which lets Parse take the last
// key's time as the curve's latest moment.
KeyframeCurve ReadKeys(const Json& keys, bool linear, const std::string& where) {
    if (!keys.is_array() || keys.empty())
        Fail(where, "\"keys\" must be a list of at least one key");
    std::vector<Keyframe> out;
    // Runs parallel to `out` and marks the keys that spelled out their tangents, so the linear
    // pass below leaves those alone.
    std::vector<bool> explicitTangents;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        const std::string at = where + " key " + std::to_string(i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            Fail(at, "expected [time, value] or [time, value, inTangent, outTangent]");
        Keyframe key;
        key.time = Number(k[0], at, "time");
        key.value = Number(k[1], at, "value");
        if (k.size() == 4) {
            key.inTangent = Number(k[2], at, "inTangent");
            key.outTangent = Number(k[3], at, "outTangent");
        }
        if (key.time < 0) Fail(at, "time must not be negative");
        // Equal times are accepted and only a step backwards fails, so the slope below has to cope
        // with a gap of zero.
        if (!out.empty() && key.time < out.back().time) Fail(at, "keys must be in time order");
        out.push_back(key);
        explicitTangents.push_back(k.size() == 4);
    }
    // A Hermite segment is a straight line when both its tangents equal the slope between its
    // keys. Keys [0, 0] and [2, 10] have slope 5, stored as the first key's out tangent and the
    // second's in tangent. This waits until the whole list is read, since an out tangent depends
    // on the next key.
    if (linear) {
        auto slope = [&](size_t a, size_t b) {
            const float dt = out[b].time - out[a].time;
            // Two keys at the same time get slope 0 instead of a division by zero.
            return dt > 0 ? (out[b].value - out[a].value) / dt : 0.0f;
        };
        for (size_t i = 0; i < out.size(); ++i) {
            if (explicitTangents[i]) continue;
            // The first key has no segment before it and the last none after it; those outer
            // tangents keep the values a Keyframe starts with.
            if (i > 0) out[i].inTangent = slope(i - 1, i);
            if (i + 1 < out.size()) out[i].outTangent = slope(i, i + 1);
        }
    }
    return KeyframeCurve(std::move(out));
}

}  // namespace

// Fills the clip inside the ReadDocument callback. When reading fails, the partly filled clip is
// destroyed and null is returned, so a caller never gets half a clip.
std::unique_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& label,
                                                    std::string& error) {
    auto clip = std::make_unique<AnimationClip>();
    const bool read = ReadDocument(text, label, error, [&](const Json& root) {
        CheckKeys(root, {"format", "version", "length", "wrapMode", "curves", "events"}, "");
        CheckHeader(root, "tracewild-clip", kVersion);
        if (root.contains("wrapMode")) {
            const std::string mode = String(root, "wrapMode", "");
            const int64_t* v = EnumInfoOf<WrapMode>().ValueOf(mode);
            if (!v)
                Fail("",
                     "\"wrapMode\" \"" + mode + "\" is not Once, Loop, PingPong or ClampForever");
            clip->wrapMode = static_cast<WrapMode>(*v);
        }
        // Latest moment used by a key or an event, gathered over both lists. It is the default
        // length and the lower bound for a stated one.
        float last = 0;
        if (root.contains("curves")) {
            if (!root["curves"].is_array()) Fail("", "\"curves\" must be a list");
            for (size_t i = 0; i < root["curves"].size(); ++i) {
                const Json& c = root["curves"][i];
                const std::string where = "curve " + std::to_string(i);
                CheckKeys(c, {"path", "component", "property", "keys", "tangents"}, where);
                ClipCurve curve;
                curve.path = String(c, "path", where);
                curve.componentType = String(c, "component", where);
                curve.property = String(c, "property", where);
                if (curve.property.empty()) Fail(where, "\"property\" is missing");
                // From here on errors name the property too, as in "curve 2 (color.r)".
                const std::string at = where + " (" + curve.property + ")";
                ResolveProperty(curve, at);
                // With "smooth", keys of two numbers keep a Keyframe's initial tangents; nothing
                // is computed for them.
                const std::string tangents =
                    c.contains("tangents") ? String(c, "tangents", at) : "linear";
                if (tangents != "linear" && tangents != "smooth")
                    Fail(at, "\"tangents\" must be \"linear\" or \"smooth\"");
                if (!c.contains("keys")) Fail(at, "\"keys\" is missing");
                curve.curve = ReadKeys(c["keys"], tangents == "linear", at);
                last = std::max(last, curve.curve.Keys().back().time);
                clip->curves.push_back(std::move(curve));
            }
        }
        if (root.contains("events")) {
            if (!root["events"].is_array()) Fail("", "\"events\" must be a list");
            for (size_t i = 0; i < root["events"].size(); ++i) {
                const Json& e = root["events"][i];
                const std::string where = "event " + std::to_string(i);
                CheckKeys(e, {"time", "function", "int", "float", "string"}, where);
                AnimationEventArgs ev;
                ev.time = Time(e, where);
                ev.function = String(e, "function", where);
                if (ev.function.empty()) Fail(where, "\"function\" is missing");
                ev.intParameter = Integer(e, "int", 0, where);
                if (e.contains("float")) ev.floatParameter = Number(e["float"], where, "\"float\"");
                ev.stringParameter = String(e, "string", where);
                last = std::max(last, ev.time);
                clip->events.push_back(std::move(ev));
            }
            // FireRange stops at the first event beyond its range, which is correct only in time
            // order. The sort is stable so that events sharing a time fire in file order when
            // playing forwards.
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const AnimationEventArgs& a, const AnimationEventArgs& b) {
                                 return a.time < b.time;
                             });
        }
        // Without "length" the clip ends at its last key or event: keys up to 1.5 s and an event
        // at 2 s give 2 s. With no curves, events or "length" it is 0.
        clip->length = last;
        if (root.contains("length")) {
            clip->length = Number(root["length"], "", "\"length\"");
            // LocalTime folds or clamps play time into the length, so a key or event beyond it
            // could not be reached. An equal length is accepted, and a longer one extends the clip
            // past its last key.
            if (clip->length < last) {
                Fail("", "\"length\" is shorter than the last key or event (" +
                             std::to_string(last) + " s)");
            }
        }
    });
    if (!read) return nullptr;
    return clip;
}

float AnimationClip::LocalTime(float time, WrapMode wrap) const {
    const float len = length;
    // An empty clip stays at 0, which also keeps the divisions below from dividing by zero.
    if (len <= 0) return 0;
    switch (wrap) {
        case WrapMode::Loop:
            // std::floor, unlike truncation, brings negative times into the clip as well: with
            // length 2, time 5 gives 1 and -0.5 gives 1.5. Time 2 gives 0, the start, not the end.
            return time - std::floor(time / len) * len;
        case WrapMode::PingPong: {
            // One period is there and back, hence twice the length. With length 2, time 3 gives p
            // = 3, which folds back to 1; time -1 also gives p = 3 and so 1.
            const float p = time - std::floor(time / (2 * len)) * 2 * len;
            return p <= len ? p : 2 * len - p;
        }
        // Once and ClampForever give the same local time; how they differ is left to whoever
        // advances the play time.
        default:
            return time < 0 ? 0 : (time > len ? len : time);
    }
}

// ---- sampling ----

void ClipSampler::Clear() {
    // The bindings point into the clip's curves, so they are dropped along with the reference to
    // the clip.
    clip_.Reset();
    root_.Reset();
    bindings_.clear();
}

// Does the name lookups once so that Sample need not repeat them. Old bindings go first, so a null
// clip or root leaves the sampler empty. Each Binding keeps a pointer into clip->curves, so that
// vector must not be resized or replaced while bound.
void ClipSampler::Bind(const AnimationClip* clip, Entity* root) {
    Clear();
    if (!clip || !root) return;
    // The Ref holds a non-const clip, hence the cast; the sampler itself only reads from the clip.
    clip_ = const_cast<AnimationClip*>(clip);
    root_ = root;
    for (const ClipCurve& curve : clip->curves) {
        Entity* e = curve.path.empty() ? root : root->FindChild(curve.path);
        auto warn = [&](const std::string& what) {
            Log::Warning("Clip '" + clip->GetName() + "' on '" + root->GetName() + "', " +
                             curve.property + ": " + what,
                         root);
        };
        if (!e) {
            warn("no object '" + curve.path + "'");
            continue;
        }
        // The null target doubles as the "not found yet" mark that ends the component search
        // below; `field` stays null for transform targets.
        Binding b{&curve, nullptr, nullptr};
        switch (curve.target) {
            case ClipCurve::Target::LocalPosition:
            case ClipCurve::Target::LocalScale:
            case ClipCurve::Target::LocalEulerAngles:
                b.target = e->GetTransform();
                break;
            case ClipCurve::Target::AnchoredPosition:
            case ClipCurve::Target::SizeDelta:
                if (!e->GetRectTransform()) {
                    warn("'" + e->GetName() + "' has no rect transform");
                    continue;
                }
                b.target = e->GetRectTransform();
                break;
            case ClipCurve::Target::Color:
            case ClipCurve::Target::Field: {
                // A null type lets any component qualify. That is the Color case, since
                // ResolveProperty gives such curves no component type.
                const TypeInfo* type =
                    curve.componentType.empty() ? nullptr : TypeRegistry::Find(curve.componentType);
                // The first match in component order wins. Counting starts at 1, so component 0 is
                // never a candidate.
                for (size_t i = 1; i < e->ComponentCount() && !b.target; ++i) {
                    Component* c = e->GetComponentAt(i);
                    if (!c || c->IsDead() || (type && !c->GetType().IsA(*type))) continue;
                    const FieldInfo* f = c->GetType().FindField(curve.field);
                    // A component whose "color" is of another kind is passed over and the search
                    // goes on, because Sample chooses how to write by the field's kind.
                    if (!f || (curve.target == ClipCurve::Target::Color &&
                               f->Type().kind != FieldKind::Color))
                        continue;
                    b.target = c;
                    b.field = f;
                }
                if (!b.target) {
                    warn("'" + e->GetName() + "' has no " +
                         (type ? curve.componentType : std::string("component with a colour")));
                    continue;
                }
                break;
            }
        }
        // The failure paths in the switch use `continue`, which moves on to the next curve, so one
        // missing target does not stop the others from binding.
        bindings_.push_back(b);
    }
}

// Curves are applied in the clip's order, so when two drive the same channel the later one wins.
void ClipSampler::Sample(float localTime) const {
    for (const Binding& b : bindings_) {
        Component* c = b.target.Get();
        // A target can disappear between Bind and Sample; its binding is then skipped, not
        // removed.
        if (!c) continue;
        const float v = b.curve->curve.Evaluate(localTime);
        const int ch = b.curve->channel;
        // A scalar field's channel is -1, which would wrap to a huge index as size_t. The scalar
        // cases below do not use `k`.
        const size_t k = static_cast<size_t>(ch < 0 ? 0 : ch);
        switch (b.curve->target) {
            case ClipCurve::Target::LocalPosition: {
                auto* t = static_cast<Transform*>(c);
                // The whole vector is read, one part replaced and the result set again, so an x
                // curve leaves y and z as they were.
                Vector3 p = t->GetLocalPosition();
                p[k] = v;
                t->SetLocalPosition(p);
                break;
            }
            case ClipCurve::Target::LocalScale: {
                auto* t = static_cast<Transform*>(c);
                Vector3 s = t->GetLocalScale();
                s[k] = v;
                t->SetLocalScale(s);
                break;
            }
            case ClipCurve::Target::LocalEulerAngles: {
                auto* t = static_cast<Transform*>(c);
                Vector3 e = t->GetLocalEulerAngles();
                e[k] = v;
                t->SetLocalEulerAngles(e);
                break;
            }
            case ClipCurve::Target::AnchoredPosition: {
                // The cast relies on Bind, which stores the object's RectTransform for this target
                // and for SizeDelta.
                auto* r = static_cast<RectTransform*>(c);
                Vector2 p = r->GetAnchoredPosition();
                p[k] = v;
                r->SetAnchoredPosition(p);
                break;
            }
            case ClipCurve::Target::SizeDelta: {
                auto* r = static_cast<RectTransform*>(c);
                Vector2 s = r->GetSizeDelta();
                s[k] = v;
                r->SetSizeDelta(s);
                break;
            }
            case ClipCurve::Target::Color:
            case ClipCurve::Target::Field: {
                Object* o = c;
                const FieldType& ft = b.field->Type();
                switch (ft.kind) {
                    case FieldKind::Float:
                        if (ft.cppType == typeid(float)) {
                            b.field->Get<float>(o) = v;
                        } else {
                            b.field->Get<double>(o) = v;
                        }
                        break;
                    case FieldKind::Int:
                        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3
                        // and -2.5 gives -3. A plain cast would cut 2.9 down to 2.
                        b.field->Get<int>(o) = Mathf::SaturatingInt(std::round(v));
                        break;
                    case FieldKind::Bool:
                        // A straight ramp from 0 to 1 switches to true just after its middle;
                        // exactly 0.5 is still false.
                        b.field->Get<bool>(o) = v > 0.5f;
                        break;
                    case FieldKind::Vector2:
                        b.field->Get<Vector2>(o)[k] = v;
                        break;
                    case FieldKind::Vector3:
                        b.field->Get<Vector3>(o)[k] = v;
                        break;
                    case FieldKind::Vector4:
                        b.field->Get<Vector4>(o)[k] = v;
                        break;
                    case FieldKind::Color: {
                        Color& col = b.field->Get<Color>(o);
                        // The order has to match the letters "rgba" used while parsing, so channel
                        // 3 is alpha.
                        float* channels[4] = {&col.r, &col.g, &col.b, &col.a};
                        *channels[k] = v;
                        break;
                    }
                    default:
                        break;
                }
                break;
            }
        }
    }
}

}  // namespace tw
