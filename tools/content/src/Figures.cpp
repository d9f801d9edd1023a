#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Catalogue.h"

namespace content {

namespace {

using Json = nlohmann::ordered_json;

// Numbers as the files keep them: rounded to a thousandth, whole numbers without a
// fraction, no negative zero; the same bytes on every run.
Json Num(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;
    if (std::fabs(r) < 1e9 && r == std::floor(r)) return Json(static_cast<long long>(r));
    return Json(r);
}

// Animation events as figures and clips keep them; only the key of the event's name
// differs ("name" in figures, "function" in clips).
Json EventsJson(const std::vector<RigEvent>& list, const char* nameKey) {
    Json events = Json::array();
    for (const RigEvent& e : list) {
        Json ev;
        ev["time"] = Num(e.time);
        ev[nameKey] = e.name;
        if (e.intValue) ev["int"] = e.intValue;
        if (e.floatValue != 0) ev["float"] = Num(e.floatValue);
        if (!e.stringValue.empty()) ev["string"] = e.stringValue;
        events.push_back(ev);
    }
    return events;
}

std::string Flat(const Json& j) {
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Flat(it.value());
            first = false;
        }
        return s + "}";
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i)
            s += (i ? ", " : "") + Flat(j[i]);
        return s + "]";
    }
    return j.dump();
}

// Readable and compact: a value that fits on its line stays on one line.
std::string Pretty(const Json& j, size_t indent, size_t used) {
    std::string flat = Flat(j);
    if (!j.is_structured() || used + flat.size() <= 100 || j.empty()) return flat;
    std::string pad(indent + 2, ' ');
    std::string s;
    if (j.is_object()) {
        s = "{\n";
        size_t n = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++n) {
            std::string key = Json(it.key()).dump() + ": ";
            s += pad + key + Pretty(it.value(), indent + 2, indent + 2 + key.size());
            s += n + 1 < j.size() ? ",\n" : "\n";
        }
        return s + std::string(indent, ' ') + "}";
    }
    s = "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
        s += pad + Pretty(j[i], indent + 2, indent + 2);
        s += i + 1 < j.size() ? ",\n" : "\n";
    }
    return s + std::string(indent, ' ') + "]";
}

void WriteJson(const Paths& paths, const std::string& file, const Json& doc) {
    WriteFile(paths.resources / file, Pretty(doc, 0, 0) + "\n");
}

const SheetPart& PartOf(const Rig& rig, const SheetLayout& sheet, const std::string& name) {
    for (const SheetPart& p : sheet.parts)
        if (p.name == name) return p;
    throw ContentError(rig.source + ": " + rig.sheet + " has no sprite '" + name + "'");
}

// A bone's joint where the figure puts it, in drawing units.
struct Point {
    double x, y;
};
Point Placed(const RigBone& b) {
    return {b.jointX + b.shiftX, b.jointY + b.shiftY};
}

// The bone's setup position in its parent's space (the figure's origin for a root), in
// figure pixels with y up.
Point LocalPosition(const Rig& rig, const RigBone& b, double scale) {
    Point here = Placed(b);
    Point base = rig.hasOrigin ? Point{rig.originX, rig.originY} : Placed(rig.bones.front());
    if (b.parent != "-") base = Placed(*rig.FindBone(b.parent));
    return {(here.x - base.x) * scale, -(here.y - base.y) * scale};
}

// An animation's keys by bone and channel, each list in time order (keys of one time
// keep their order, so two make a jump), the lists in the order the sketch first names
// them.
struct Track {
    std::string bone, channel;
    std::vector<RigKey> keys;
};
std::vector<Track> TracksOf(const RigAnimation& a) {
    std::vector<Track> tracks;
    for (const RigKey& k : a.keys) {
        auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) {
            return t.bone == k.bone && t.channel == k.channel;
        });
        if (it == tracks.end()) {
            tracks.push_back({k.bone, k.channel, {}});
            it = tracks.end() - 1;
        }
        it->keys.push_back(k);
    }
    for (Track& t : tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const RigKey& x, const RigKey& y) { return x.time < y.time; });
    return tracks;
}

std::string CurveOf(const RigAnimation& a, const RigKey& k) {
    return k.curve.empty() ? a.curve : k.curve;
}

double ScaleX(const RigKey& k) {
    return k.values[0];
}
double ScaleY(const RigKey& k) {
    return k.values.size() > 1 ? k.values[1] : k.values[0];
}

Json SkeletonOf(const Rig& rig, const SheetLayout& sheet) {
    const double s = sheet.scale;
    Json doc;
    doc["format"] = "tracewild-skeleton";
    doc["version"] = 1;
    doc["pixelsPerUnit"] = 100;

    Json bones = Json::array();
    for (const RigBone& b : rig.bones) {
        Json bone;
        bone["name"] = b.name;
        if (b.parent != "-") bone["parent"] = b.parent;
        Point p = LocalPosition(rig, b, s);
        if (Num(p.x) != 0) bone["x"] = Num(p.x);
        if (Num(p.y) != 0) bone["y"] = Num(p.y);
        bones.push_back(bone);
    }
    doc["bones"] = bones;

    // Slots in the drawing's order, so the figure covers its parts as the drawing does;
    // a part carried by several bones gets a slot for each, in bone order.
    Json slots = Json::array();
    for (const SheetPart& part : sheet.parts) {
        for (const RigBone& b : rig.bones) {
            if (b.part != part.name) continue;
            // The sprite is drawn around its centre; place that centre where the drawing has
            // it, seen from the joint.
            double cx = (part.left + part.width / 2 - b.jointX) * s;
            double cy = -(part.top + part.height / 2 - b.jointY) * s;
            Json attachment;
            attachment["sprite"] = rig.sheet;
            attachment["name"] = part.name;
            if (Num(cx) != 0) attachment["x"] = Num(cx);
            if (Num(cy) != 0) attachment["y"] = Num(cy);
            Json slot;
            slot["name"] = b.name;
            slot["bone"] = b.name;
            slot["attachment"] = part.name;
            slot["attachments"] = Json::object({{part.name, attachment}});
            slots.push_back(slot);
        }
    }
    doc["slots"] = slots;

    Json animations = Json::object();
    for (const RigAnimation& a : rig.animations) {
        Json anim;
        anim["duration"] = Num(a.duration);
        Json boneTimelines = Json::object(), slotTimelines = Json::object();
        for (const Track& t : TracksOf(a)) {
            Json keys = Json::array();
            for (size_t i = 0; i < t.keys.size(); ++i) {
                const RigKey& k = t.keys[i];
                Json key;
                key["time"] = Num(k.time);
                if (t.channel == "rotate") {
                    if (Num(k.values[0]) != 0) key["angle"] = Num(-k.values[0]);
                } else if (t.channel == "move") {
                    if (Num(k.values[0]) != 0) key["x"] = Num(k.values[0] * s);
                    if (Num(k.values[1]) != 0) key["y"] = Num(-k.values[1] * s);
                } else if (t.channel == "scale") {
                    if (Num(ScaleX(k)) != 1) key["x"] = Num(ScaleX(k));
                    if (Num(ScaleY(k)) != 1) key["y"] = Num(ScaleY(k));
                } else {
                    key["color"] = Json::array({1, 1, 1, Num(k.values[0])});
                }
                std::string curve = CurveOf(a, k);
                if (i + 1 < t.keys.size() && curve != "linear") key["curve"] = curve;
                keys.push_back(key);
            }
            if (t.channel == "alpha") {
                slotTimelines[t.bone]["color"] = keys;
            } else {
                const char* name = t.channel == "move" ? "translate" : t.channel.c_str();
                boneTimelines[t.bone][name] = keys;
            }
        }
        if (!boneTimelines.empty()) anim["bones"] = boneTimelines;
        if (!slotTimelines.empty()) anim["slots"] = slotTimelines;
        if (!a.events.empty()) anim["events"] = EventsJson(a.events, "name");
        animations[a.name] = anim;
    }
    doc["animations"] = animations;
    return doc;
}

// The object path of a bone under the animator's object: the first bone is that object
// itself, every other bone a child named after it.
std::string ObjectPath(const Rig& rig, const RigBone& b) {
    if (&b == &rig.bones.front()) return "";
    std::string path = b.name;
    for (const RigBone* p = rig.FindBone(b.parent); p && p != &rig.bones.front();
         p = rig.FindBone(p->parent))
        path = p->name + "/" + path;
    return path;
}

void WriteClips(const Paths& paths, const Rig& rig, const SheetLayout& sheet) {
    const std::string base = FigureResource(rig);
    const double s = sheet.scale;
    // A part is one object showing its sprite around its centre, so clips turn and scale
    // it about that centre: the sketch's joint must be there.
    Json parts = Json::array();
    for (const SheetPart& part : sheet.parts) {
        for (const RigBone& b : rig.bones) {
            if (b.part != part.name) continue;
            double cx = part.left + part.width / 2, cy = part.top + part.height / 2;
            if (std::fabs(cx - b.jointX) > 2 || std::fabs(cy - b.jointY) > 2)
                throw ContentError(rig.source +
                                   ": in an animator sketch a part turns about its "
                                   "centre; put bone '" +
                                   b.name + "' at joint " + std::to_string(std::lround(cx)) + " " +
                                   std::to_string(std::lround(cy)));
            Point p = LocalPosition(rig, b, s);
            Json entry;
            entry["name"] = b.name;
            entry["path"] = ObjectPath(rig, b);
            entry["sprite"] = rig.sheet;
            entry["spriteName"] = part.name;
            entry["x"] = Num(p.x);
            entry["y"] = Num(p.y);
            parts.push_back(entry);
        }
    }
    // Bones without a part that clips move carry the parts under them; the template makes
    // them first, in bone order.
    Json carriers = Json::array();
    for (const RigBone& b : rig.bones) {
        if (&b == &rig.bones.front() || b.part != "-") continue;
        Point p = LocalPosition(rig, b, s);
        carriers.push_back(Json::object(
            {{"name", b.name}, {"path", ObjectPath(rig, b)}, {"x", Num(p.x)}, {"y", Num(p.y)}}));
    }
    Json layout;
    layout["animator"] = base;
    layout["units"] = "pixels of the sheet, y up, from the parent object (the hint's origin)";
    if (!carriers.empty()) layout["carriers"] = carriers;
    layout["parts"] = parts;
    WriteJson(paths, base + "Parts.json", layout);

    Json states = Json::array();
    for (const RigAnimation& a : rig.animations) {
        Json clip;
        clip["format"] = "tracewild-clip";
        clip["version"] = 1;
        clip["wrapMode"] = a.loop ? "Loop" : "Once";
        clip["length"] = Num(a.duration);
        Json curves = Json::array();
        for (const Track& t : TracksOf(a)) {
            const RigBone& bone = *rig.FindBone(t.bone);
            bool smooth = std::all_of(t.keys.begin(), t.keys.end(),
                                      [&](const RigKey& k) { return CurveOf(a, k) == "smooth"; });
            auto curve = [&](const std::string& property, auto value) {
                Json c;
                std::string path = ObjectPath(rig, bone);
                if (!path.empty()) c["path"] = path;
                c["property"] = property;
                if (smooth) c["tangents"] = "smooth";
                Json keys = Json::array();
                for (const RigKey& k : t.keys)
                    keys.push_back(Json::array({Num(k.time), Num(value(k))}));
                c["keys"] = keys;
                curves.push_back(c);
            };
            if (t.channel == "rotate") {
                curve("localEulerAngles.z", [](const RigKey& k) { return -k.values[0]; });
            } else if (t.channel == "move") {
                // A place, not an offset: the carrier's setup place plus the move, in sheet
                // pixels (a canvas template's units).
                const Point at = LocalPosition(rig, bone, s);
                curve("localPosition.x", [&](const RigKey& k) { return at.x + k.values[0] * s; });
                curve("localPosition.y", [&](const RigKey& k) { return at.y - k.values[1] * s; });
            } else if (t.channel == "scale") {
                curve("localScale.x", ScaleX);
                curve("localScale.y", ScaleY);
            } else {
                curve("color.a", [](const RigKey& k) { return k.values[0]; });
            }
        }
        clip["curves"] = curves;
        if (!a.events.empty()) clip["events"] = EventsJson(a.events, "function");
        std::string clipPath = base + "/" + a.name;
        WriteJson(paths, clipPath + ".clip.json", clip);
        states.push_back(Json::object({{"name", a.name}, {"clip", clipPath}}));
    }
    // The hint code plays states by name and sets triggers; the first state, where the
    // animator starts, keeps the hand hidden until then.
    Json controller;
    controller["format"] = "tracewild-animator";
    controller["version"] = 1;
    if (!rig.triggers.empty()) controller["triggers"] = rig.triggers;
    controller["defaultState"] = rig.animations.front().name;
    controller["states"] = states;
    if (!rig.transitions.empty()) {
        Json transitions = Json::array();
        for (const RigTransition& t : rig.transitions) {
            Json j = Json::object({{"from", t.from}, {"to", t.to}});
            if (!t.trigger.empty()) j["trigger"] = t.trigger;
            if (t.exitTime >= 0) j["exitTime"] = Num(t.exitTime);
            transitions.push_back(j);
        }
        controller["transitions"] = transitions;
    }
    WriteJson(paths, base + ".animator.json", controller);
}

}  // namespace

std::string FigureResource(const Rig& rig) {
    for (const char* animal : kAnimals)
        if (rig.figure == animal) return std::string("Animals/Figures/") + animal;
    return rig.figure;
}

void WriteFigures(const Paths& paths, const std::vector<Rig>& rigs,
                  const std::map<std::string, SheetLayout>& sheets,
                  const std::set<std::string>& made) {
    std::set<std::string> written;
    int skeletons = 0, animators = 0;
    for (const Rig& rig : rigs) {
        std::string path = FigureResource(rig);
        if (made.count(path))
            throw ContentError(rig.source + ": figure path '" + path +
                               "' is also a picture's; give the figure its own folder");
        if (!written.insert(path).second)
            throw ContentError(rig.source + ": a second figure named '" + path + "'");
        auto sheet = sheets.find(rig.sheet);
        if (sheet == sheets.end())
            throw ContentError(rig.source + ": '" + rig.sheet + "' is not a sprite sheet");
        for (const RigBone& b : rig.bones)
            if (b.part != "-") PartOf(rig, sheet->second, b.part);
        if (rig.kind == Rig::Kind::Skeleton) {
            WriteJson(paths, path + ".skeleton.json", SkeletonOf(rig, sheet->second));
            ++skeletons;
        } else {
            WriteClips(paths, rig, sheet->second);
            ++animators;
        }
    }
    Info("figures: " + std::to_string(skeletons) + " skeletons, " + std::to_string(animators) +
         " animator(s) with their clips");
}

}  // namespace content
