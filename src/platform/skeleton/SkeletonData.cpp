/*
 * Turns the text of a figure file into checked bones, slots and animations, and plays those
 * animations onto a live skeleton. Parse reads bones, then slots, then animations, because names
 * in each section are resolved to indices into the sections before it. Evaluate computes the
 * values of one timeline at a time, Apply combines them with the setup pose and writes them to the
 * skeleton, and ResetKeyed undoes the same properties. Playback leans on what reading establishes:
 * key times in order, and for each key one curve code and `width` values.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetStore.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Engine.h"
#include "platform/scene/JsonFields.h"
#include "platform/skeleton/Skeleton.h"

namespace tw {

TW_REGISTER_TYPE(SkeletonData) {}

using namespace json_fields;

namespace {

// The constant exists for its initialiser, which ties the file suffix to this type during static
// initialisation, without a call from elsewhere.
const bool registered = [] {
    RegisterJsonKind<SkeletonData>(".skeleton.json");
    return true;
}();

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Only a missing key gives the fallback; a malformed colour is an error. The FieldError is caught
// to add the element and key to its message.
Color ReadColorAt(const Json& j, const char* key, Color fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    try {
        return field_detail::ReadColor(j[key]);
    } catch (const FieldError& e) {
        Fail(where, std::string("\"") + key + "\": " + e.what());
    }
}

// Returns either a negative constant or an index into `anim.curves`. Each curved key appends its
// own entry, so the first "smooth" key of an animation gets 0 and the next one 1, even in another
// timeline.
int ReadCurveShape(const Json& key, AnimationData& anim, const std::string& where) {
    if (!key.contains("curve")) return Timeline::kLinear;
    const Json& c = key["curve"];
    if (c.is_string()) {
        const std::string s = c.get<std::string>();
        if (s == "linear") return Timeline::kLinear;
        if (s == "stepped") return Timeline::kStepped;
        if (s == "smooth") {
            // The curve spans 0..1 on both axes because Evaluate feeds it the share of the
            // segment's time and reads back the share of the way to the next value.
            anim.curves.push_back(KeyframeCurve::EaseInOut(0, 0, 1, 1));
            return static_cast<int>(anim.curves.size()) - 1;
        }
        Fail(where, "\"curve\" \"" + s +
                        "\" is not \"linear\", \"stepped\", \"smooth\" or a list of keys");
    }
    try {
        KeyframeCurve curve = field_detail::ReadCurve(c);
        // An empty curve is refused here, so Evaluate has at least one key to sample.
        if (curve.Length() == 0) Fail(where, "\"curve\" has no keys");
        anim.curves.push_back(std::move(curve));
    } catch (const FieldError& e) {
        Fail(where, std::string("\"curve\": ") + e.what());
    }
    return static_cast<int>(anim.curves.size()) - 1;
}

// Reads the keys of one timeline; `values` reads one key's values into the timeline.
template <class ReadValues>
void ReadKeys(const Json& list, Timeline& t, AnimationData& anim, const std::string& where,
              std::initializer_list<const char*> keys, ReadValues&& values) {
    if (!list.is_array())
        Fail(where, "expected a list of keys, found " + field_detail::JsonKind(list));
    // Parse takes `times.back()` of the finished timeline, which needs at least one key.
    if (list.empty()) Fail(where, "has no keys");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + " key " + std::to_string(i);
        const Json& k = list[i];
        CheckKeys(k, keys, at);
        const float time = Time(k, at);
        // Equal times are allowed and make a jump. With inner keys at 1 s holding 0 and then 5,
        // the value runs towards 0 just before 1 s and is 5 at exactly 1 s, because Evaluate picks
        // the later of the two.
        if (!t.times.empty() && time < t.times.back()) Fail(at, "keys must be in time order");
        t.times.push_back(time);
        // `values` must append exactly `t.width` numbers per key, since Evaluate finds key i at
        // offset i * width.
        values(k, at);
        // Attachment values are indices and must not be blended: halfway between 0 and 2 would
        // show attachment 1. Their keys are stepped whatever the file says, and one code is still
        // stored per key to keep the lists aligned.
        t.curves.push_back(t.kind == Timeline::Kind::Attachment ? Timeline::kStepped
                                                                : ReadCurveShape(k, anim, at));
    }
}

}  // namespace

// The position returned is what SlotData::attachment and the attachment timelines store, so
// reordering `attachments` after reading would change which picture they show.
int SlotData::FindAttachment(std::string_view attachmentName) const {
    for (size_t i = 0; i < attachments.size(); ++i) {
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    }
    return -1;
}

// Parse uses this search both to refuse duplicates (a result of 0 or more) and to resolve parents,
// slot bones and timeline targets (-1 is an error).
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the `animations` vector, so it stops being valid when that vector grows
// or is replaced.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const AnimationData& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

Sprite* SkeletonData::ResolveSprite(const std::string& path, const std::string& name,
                                    std::string& error) {
    AssetStore& store = Engine::Current().Assets();
    if (name.empty()) {
        // The load asks for the Sprite type, which is what the static_cast below relies on; a null
        // result passes through as null.
        Asset* a = store.Load(path, Sprite::StaticType(), error);
        if (!a && error.empty()) error = "no picture \"" + path + "\"";
        return static_cast<Sprite*>(a);
    }
    // Loaded as a plain Asset, since the sheet itself need not be a Sprite; only the named part
    // must be one.
    Asset* sheet = store.Load(path, Asset::StaticType(), error);
    if (!sheet) {
        // A reason given by the store is kept, and the general text fills in only when there is
        // none.
        if (error.empty()) error = "no sprite sheet \"" + path + "\"";
        return nullptr;
    }
    // The cast gives null both for a part that does not exist and for one that is not a sprite, so
    // both cases end in the same message.
    auto* sprite = dynamic_cast<Sprite*>(sheet->GetSubAsset(name));
    if (!sprite) error = "\"" + path + "\" has no sprite named \"" + name + "\"";
    return sprite;
}

std::unique_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& label,
                                                  std::string& error,
                                                  const SpriteResolver& resolver) {
    // The figure is filled inside the callback and handed out only if the whole document was read,
    // so a caller gets a complete figure or null.
    auto data = std::make_unique<SkeletonData>();
    const bool read = ReadDocument(text, label, error, [&](const Json& root) {
        // Unknown keys are errors: a misspelt key would otherwise fall back to a default
        // and the figure would look wrong without a word.
        CheckKeys(root, {"format", "version", "pixelsPerUnit", "bones", "slots", "animations"}, "");
        CheckHeader(root, "tracewild-skeleton", kVersion);
        data->pixelsPerUnit = Number(root, "pixelsPerUnit", 100, "");
        // Written as a negated comparison so that NaN is refused along with zero and negatives.
        // World figures divide by this value.
        if (!(data->pixelsPerUnit > 0)) Fail("", "\"pixelsPerUnit\" must be above 0");

        // Bones.
        if (!root.contains("bones") || !root["bones"].is_array() || root["bones"].empty())
            Fail("", "\"bones\" must be a list with at least one bone");
        for (const Json& b : root["bones"]) {
            // Errors name the element by its position until its name is known, then by name.
            const std::string where = "bone " + std::to_string(data->bones.size());
            CheckKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where);
            BoneData bone;
            bone.name = String(b, "name", where, true);
            const std::string at = "bone " + Quoted(bone.name);
            if (bone.name.empty()) Fail(where, "\"name\" must not be empty");
            if (data->FindBone(bone.name) >= 0) Fail(at, "the name is used twice");
            // A missing parent and an explicit null both leave -1, which makes the bone a root.
            if (b.contains("parent") && !b["parent"].is_null()) {
                const std::string parent = String(b, "parent", at, true);
                // The bone itself is not in the list yet, so naming itself or a later bone fails,
                // and parent loops cannot form. With "body" then "arm" (parent "body"), arm gets
                // parent 0; in the reverse order the file is refused.
                bone.parent = data->FindBone(parent);
                // Parents before children lets posing walk the list once, in order.
                if (bone.parent < 0)
                    Fail(at, "parent " + Quoted(parent) + " is not an earlier bone");
            }
            bone.x = Number(b, "x", 0, at);
            bone.y = Number(b, "y", 0, at);
            bone.rotation = Number(b, "rotation", 0, at);
            bone.scaleX = Number(b, "scaleX", 1, at);
            bone.scaleY = Number(b, "scaleY", 1, at);
            data->bones.push_back(std::move(bone));
        }

        // Slots and their attachments.
        if (root.contains("slots")) {
            if (!root["slots"].is_array()) Fail("", "\"slots\" must be a list");
            for (const Json& s : root["slots"]) {
                const std::string where = "slot " + std::to_string(data->slots.size());
                CheckKeys(s, {"name", "bone", "color", "attachment", "attachments"}, where);
                SlotData slot;
                slot.name = String(s, "name", where, true);
                const std::string at = "slot " + Quoted(slot.name);
                if (slot.name.empty()) Fail(where, "\"name\" must not be empty");
                if (data->FindSlot(slot.name) >= 0) Fail(at, "the name is used twice");
                const std::string bone = String(s, "bone", at, true);
                // Stored as a checked index, because drawing later uses it to pick the bone
                // without a range test.
                slot.bone = data->FindBone(bone);
                if (slot.bone < 0) Fail(at, "no bone " + Quoted(bone));
                slot.color = ReadColorAt(s, "color", Color::White(), at);
                if (s.contains("attachments")) {
                    const Json& list = s["attachments"];
                    if (!list.is_object())
                        Fail(at, "\"attachments\" must be an object of attachments by name");
                    for (auto it = list.begin(); it != list.end(); ++it) {
                        const std::string aw = at + ", attachment " + Quoted(it.key());
                        const Json& a = it.value();
                        CheckKeys(a, {"sprite", "name", "x", "y", "rotation", "scaleX", "scaleY"},
                                  aw);
                        AttachmentData att;
                        att.name = it.key();
                        att.spritePath = String(a, "sprite", aw, true);
                        att.spriteName = String(a, "name", aw, false);
                        att.x = Number(a, "x", 0, aw);
                        att.y = Number(a, "y", 0, aw);
                        att.rotation = Number(a, "rotation", 0, aw);
                        att.scaleX = Number(a, "scaleX", 1, aw);
                        att.scaleY = Number(a, "scaleY", 1, aw);
                        // Computed once here, so drawing only has to multiply it with the bone's
                        // world transform. Changing x, y, rotation or scale afterwards has no
                        // effect unless `local` is made again.
                        att.local =
                            Affine2D::FromTRS(att.x, att.y, att.rotation, att.scaleX, att.scaleY);
                        std::string why;
                        // An empty resolver counts as finding nothing. A missing picture fails the
                        // whole file, so each attachment that gets stored has a sprite.
                        Sprite* sprite =
                            resolver ? resolver(att.spritePath, att.spriteName, why) : nullptr;
                        if (!sprite)
                            Fail(aw, why.empty() ? "no sprite \"" + att.spritePath + "\"" : why);
                        att.sprite = sprite;
                        slot.attachments.push_back(std::move(att));
                    }
                }
                // Read after the attachments, since the name is looked up in that list. Missing or
                // null leaves -1, and the slot shows nothing in the setup pose.
                if (s.contains("attachment") && !s["attachment"].is_null()) {
                    const std::string name = String(s, "attachment", at, true);
                    slot.attachment = slot.FindAttachment(name);
                    if (slot.attachment < 0)
                        Fail(at,
                             "\"attachment\" " + Quoted(name) + " is not one of its attachments");
                }
                data->slots.push_back(std::move(slot));
            }
        }

        // Animations.
        if (root.contains("animations")) {
            const Json& anims = root["animations"];
            if (!anims.is_object())
                Fail("", "\"animations\" must be an object of animations by name");
            for (auto it = anims.begin(); it != anims.end(); ++it) {
                AnimationData anim;
                anim.name = it.key();
                const std::string at = "animation " + Quoted(anim.name);
                const Json& a = it.value();
                CheckKeys(a, {"duration", "bones", "slots", "events"}, at);
                // Gathers the latest key or event time over all parts of the animation; it becomes
                // the default duration and the lower limit for a written one.
                float last = 0;
                if (a.contains("bones")) {
                    if (!a["bones"].is_object())
                        Fail(at, "\"bones\" must be an object of timelines by bone");
                    for (auto b = a["bones"].begin(); b != a["bones"].end(); ++b) {
                        const std::string bw = at + ", bone " + Quoted(b.key());
                        const int bone = data->FindBone(b.key());
                        if (bone < 0) Fail(bw, "no such bone");
                        CheckKeys(b.value(), {"translate", "rotate", "scale"}, bw);
                        // CheckKeys has already limited the names to three, so whatever is not
                        // "rotate" or "scale" below is "translate".
                        for (auto tl = b.value().begin(); tl != b.value().end(); ++tl) {
                            Timeline t;
                            t.target = bone;
                            const std::string tw = bw + ", " + tl.key();
                            if (tl.key() == "rotate") {
                                t.kind = Timeline::Kind::Rotate;
                                t.width = 1;
                                ReadKeys(tl.value(), t, anim, tw, {"time", "angle", "curve"},
                                         [&](const Json& k, const std::string& kw) {
                                             t.values.push_back(Number(k, "angle", 0, kw));
                                         });
                            } else {
                                const bool scale = tl.key() == "scale";
                                t.kind = scale ? Timeline::Kind::Scale : Timeline::Kind::Translate;
                                t.width = 2;
                                // An axis left out gets the value that changes nothing: offset 0
                                // or factor 1. A scale key with only "x": 2 therefore widens the
                                // bone and leaves its height as in the setup pose.
                                const float fallback = scale ? 1.0f : 0.0f;
                                ReadKeys(tl.value(), t, anim, tw, {"time", "x", "y", "curve"},
                                         [&](const Json& k, const std::string& kw) {
                                             t.values.push_back(Number(k, "x", fallback, kw));
                                             t.values.push_back(Number(k, "y", fallback, kw));
                                         });
                            }
                            // The last time is also the latest, because ReadKeys refuses keys out
                            // of order.
                            last = std::max(last, t.times.back());
                            anim.timelines.push_back(std::move(t));
                        }
                    }
                }
                if (a.contains("slots")) {
                    if (!a["slots"].is_object())
                        Fail(at, "\"slots\" must be an object of timelines by slot");
                    for (auto s = a["slots"].begin(); s != a["slots"].end(); ++s) {
                        const std::string sw = at + ", slot " + Quoted(s.key());
                        const int slot = data->FindSlot(s.key());
                        if (slot < 0) Fail(sw, "no such slot");
                        CheckKeys(s.value(), {"color", "attachment"}, sw);
                        for (auto tl = s.value().begin(); tl != s.value().end(); ++tl) {
                            Timeline t;
                            t.target = slot;
                            const std::string tw = sw + ", " + tl.key();
                            if (tl.key() == "color") {
                                t.kind = Timeline::Kind::Color;
                                t.width = 4;
                                ReadKeys(tl.value(), t, anim, tw, {"time", "color", "curve"},
                                         [&](const Json& k, const std::string& kw) {
                                             // Tested first because ReadColorAt would otherwise
                                             // return its fallback, and a key without a colour
                                             // would silently turn the slot white.
                                             if (!k.contains("color"))
                                                 Fail(kw, "\"color\" is missing");
                                             const Color c =
                                                 ReadColorAt(k, "color", Color::White(), kw);
                                             // The order red, green, blue, alpha is the one Apply
                                             // reads back from its four values.
                                             t.values.insert(t.values.end(), {c.r, c.g, c.b, c.a});
                                         });
                            } else {
                                t.kind = Timeline::Kind::Attachment;
                                t.width = 1;
                                // Names are looked up among this slot's own attachments, so the
                                // same name may stand for different indices in different slots.
                                const SlotData& sd = data->slots[static_cast<size_t>(slot)];
                                ReadKeys(
                                    tl.value(), t, anim, tw, {"time", "name"},
                                    [&](const Json& k, const std::string& kw) {
                                        // Hiding the slot has to be spelled out as null; a key
                                        // that merely lacks the name is an error.
                                        if (!k.contains("name"))
                                            Fail(kw, "\"name\" is missing (null for none)");
                                        int index = -1;
                                        if (!k["name"].is_null()) {
                                            const std::string name = String(k, "name", kw, true);
                                            index = sd.FindAttachment(name);
                                            if (index < 0)
                                                Fail(kw, "slot has no attachment " + Quoted(name));
                                        }
                                        // Kept as a float to share the value list with the other
                                        // kinds; Apply rounds it back to an index, and -1 hides
                                        // the slot.
                                        t.values.push_back(static_cast<float>(index));
                                    });
                            }
                            last = std::max(last, t.times.back());
                            anim.timelines.push_back(std::move(t));
                        }
                    }
                }
                if (a.contains("events")) {
                    if (!a["events"].is_array()) Fail(at, "\"events\" must be a list");
                    for (size_t i = 0; i < a["events"].size(); ++i) {
                        const Json& e = a["events"][i];
                        const std::string ew = at + ", event " + std::to_string(i);
                        CheckKeys(e, {"time", "name", "int", "float", "string"}, ew);
                        AnimationEventData ev;
                        ev.time = Time(e, ew);
                        ev.name = String(e, "name", ew, true);
                        ev.intValue = Integer(e, "int", 0, ew);
                        ev.floatValue = Number(e, "float", 0, ew);
                        ev.stringValue = String(e, "string", ew, false);
                        // Events count towards the length too: with the last key at 1 s and an
                        // event at 1.4 s, the default duration is 1.4 s.
                        last = std::max(last, ev.time);
                        anim.events.push_back(std::move(ev));
                    }
                    // Stable: events at the same moment fire in file order.
                    std::stable_sort(anim.events.begin(), anim.events.end(),
                                     [](const AnimationEventData& x, const AnimationEventData& y) {
                                         return x.time < y.time;
                                     });
                }
                // A longer duration holds the last pose (a pause before a loop repeats); a
                // shorter one would cut keys that could never play.
                anim.duration = last;
                if (a.contains("duration")) {
                    anim.duration = Number(a, "duration", 0, at);
                    // With the last key at 1.5 s, a duration of 2 holds the final pose for half a
                    // second, while 1 is refused. An equal duration is accepted.
                    if (anim.duration < last) {
                        Fail(at, "\"duration\" is shorter than its last key or event (" +
                                     std::to_string(last) + " s)");
                    }
                }
                data->animations.push_back(std::move(anim));
            }
        }
    });
    if (!read) return nullptr;
    return data;
}

// ---- evaluation ----

void AnimationData::Evaluate(size_t index, float time, float* out) const {
    // `index` is not checked, and `out` must have room for `width` floats. The curve codes in the
    // timeline refer to this animation's own `curves`.
    const Timeline& t = timelines[index];
    const size_t n = t.times.size();
    const size_t w = static_cast<size_t>(t.width);
    const float* v = t.values.data();
    // Without keys `out` is left untouched, so the caller must not count on it being filled.
    if (n == 0) return;
    // The negated test also catches a NaN time, which gets the first key's values instead of
    // reaching the search below.
    if (!(time > t.times.front())) {
        std::copy(v, v + w, out);
        return;
    }
    if (time >= t.times.back()) {
        std::copy(v + (n - 1) * w, v + n * w, out);
        return;
    }
    // upper_bound finds the first key later than `time`, so the one before it starts the segment.
    // The two tests above leave first < time < last, so both i and i + 1 exist. With keys at 0, 1
    // and 2 and time 1, the search gives 2 and i is 1.
    const size_t i = static_cast<size_t>(std::upper_bound(t.times.begin(), t.times.end(), time) -
                                         t.times.begin()) -
                     1;
    const float* a = v + i * w;
    const float* b = a + w;
    const int curve = t.curves[i];
    // The starting key's values hold for the entire segment and change only when the next key's
    // time is reached.
    if (curve == Timeline::kStepped) {
        std::copy(a, a + w, out);
        return;
    }
    const float span = t.times[i + 1] - t.times[i];
    // Share of the segment already passed. With keys at 1 s (value 10) and 3 s (value 20), time
    // 1.5 gives u = 0.25 and, on a linear segment, 12.5.
    float u = span > 0 ? (time - t.times[i]) / span : 1.0f;
    // A curve may return less than 0 or more than 1. The result is not clamped, so the mix below
    // can pass beyond either key's value.
    if (curve >= 0) u = curves[static_cast<size_t>(curve)].Evaluate(u);
    for (size_t k = 0; k < w; ++k)
        out[k] = a[k] + (b[k] - a[k]) * u;
}

// Each value is worked out from the setup pose, not from what the skeleton holds now, so applying
// the same time twice gives the same pose and offsets do not pile up. Properties without a
// timeline here keep their current values. If two animations key the same property, the one
// applied last wins.
void AnimationData::Apply(Skeleton& skeleton, float time) const {
    const SkeletonData* data = skeleton.Data();
    if (!data) return;
    auto& bones = skeleton.Bones();
    auto& slots = skeleton.Slots();
    // Four is the widest timeline, a colour; a kind with more values per key would need a larger
    // buffer.
    float v[4];
    for (size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& t = timelines[i];
        const size_t target = static_cast<size_t>(t.target);
        Evaluate(i, time, v);
        if (t.IsBoneTimeline()) {
            // A target beyond this skeleton's bones is skipped, which keeps the accesses below in
            // range if the animation is applied to a smaller figure.
            if (target >= bones.size()) continue;
            const BoneData& setup = data->bones[target];
            Skeleton::Bone& bone = bones[target];
            switch (t.kind) {
                // Keys are offsets from the setup pose: setup x 10 with a key value of 5 puts the
                // bone at 15.
                case Timeline::Kind::Translate:
                    bone.x = setup.x + v[0];
                    bone.y = setup.y + v[1];
                    break;
                case Timeline::Kind::Rotate:
                    bone.rotation = setup.rotation + v[0];
                    break;
                // Only Scale is left here. Factors multiply the setup scale, so a bone mirrored
                // with -1 and keyed with 2 becomes -2 and stays mirrored.
                default:
                    bone.scaleX = setup.scaleX * v[0];
                    bone.scaleY = setup.scaleY * v[1];
                    break;
            }
        } else {
            if (target >= slots.size()) continue;
            Skeleton::Slot& slot = slots[target];
            if (t.kind == Timeline::Kind::Color) {
                // Replaces the slot's colour outright; the setup colour is not mixed in, unlike
                // the bone properties above.
                slot.color = {v[0], v[1], v[2], v[3]};
            } else {
                // Turns the stored float back into an index. No check against the slot's
                // attachments is made here; the walk over shown sprites does that.
                slot.attachment = Mathf::SaturatingInt(std::round(v[0]));
            }
        }
    }
}

// Walks the same targets as Apply but ignores the keys, so properties that other animations or
// code have set stay as they are. Both methods must treat each timeline kind alike, or a property
// written by Apply would never be put back.
void AnimationData::ResetKeyed(Skeleton& skeleton) const {
    const SkeletonData* data = skeleton.Data();
    if (!data) return;
    auto& bones = skeleton.Bones();
    auto& slots = skeleton.Slots();
    for (const Timeline& t : timelines) {
        const size_t target = static_cast<size_t>(t.target);
        if (t.IsBoneTimeline()) {
            if (target >= bones.size()) continue;
            const BoneData& setup = data->bones[target];
            Skeleton::Bone& bone = bones[target];
            if (t.kind == Timeline::Kind::Translate) {
                bone.x = setup.x;
                bone.y = setup.y;
            } else if (t.kind == Timeline::Kind::Rotate) {
                bone.rotation = setup.rotation;
            } else {
                bone.scaleX = setup.scaleX;
                bone.scaleY = setup.scaleY;
            }
        } else {
            if (target >= slots.size()) continue;
            const SlotData& setup = data->slots[target];
            if (t.kind == Timeline::Kind::Color) {
                // The setup colour comes from the figure's data, which Apply leaves unchanged, so
                // it can be restored at any moment.
                slots[target].color = setup.color;
            } else {
                slots[target].attachment = setup.attachment;
            }
        }
    }
}

}  // namespace tw
