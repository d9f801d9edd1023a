/*
 * Parses text sketches of figures and animations into Rig values, then checks one such value for
 * consistency. Reading works line by line: the first word picks the branch, and a line that
 * belongs to a figure or an animation is stored in the one opened last, so the order of lines
 * carries the nesting. The reader tests only the shape of a line; whether bones, sprites, states
 * and times fit together is left to CheckRig, which a caller runs separately on each rig. Both
 * report a problem by throwing ContentError at the first one found, with the file and line in the
 * message.
 */
#include "Rigs.h"

#include <algorithm>

namespace content {

// Returns a pointer into the rig's own vector, so it goes stale when animations are added or the
// rig is destroyed. With equal names the first wins; CheckRig rejects such rigs.
const RigAnimation* Rig::Find(const std::string& name) const {
    for (const RigAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Like Find, gives nullptr for an unknown name and a pointer that lives only as long as the bones
// vector stays unchanged.
const RigBone* Rig::FindBone(const std::string& name) const {
    for (const RigBone& b : bones)
        if (b.name == name) return &b;
    return nullptr;
}

namespace {

// The key branch uses this to tell a closing curve word from a value, so a new curve name has to
// be added here before sketches can use it.
bool IsCurve(const std::string& word) {
    return word == "smooth" || word == "linear" || word == "stepped";
}

}  // namespace

std::vector<Rig> ReadRigs(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".rig") files.push_back(e.path());
    // The directory iterator promises no order; sorting makes the order of the returned rigs the
    // same on every machine.
    std::sort(files.begin(), files.end());
    std::vector<Rig> rigs;
    for (const fs::path& file : files) {
        std::vector<std::string> lines = SourceLines(ReadText(file));
        for (size_t n = 0; n < lines.size(); ++n) {
            // Counts from 1, as editors do. Built before empty lines are skipped, so they still
            // count.
            std::string where = file.filename().string() + ":" + std::to_string(n + 1);
            std::vector<std::string> w = SplitWords(lines[n]);
            if (w.empty()) continue;
            auto num = [&](size_t i) {
                if (i >= w.size()) throw ContentError(where + ": missing a number");
                return ToNumber(w[i], where);
            };
            // Looks the rig up anew on each call instead of keeping a reference, because push_back
            // on rigs may move its elements.
            auto rig = [&]() -> Rig& {
                if (rigs.empty()) throw ContentError(where + ": '" + w[0] + "' before any figure");
                return rigs.back();
            };
            // A new figure starts with no animations, so a key placed before its first animation
            // throws here and can't slip into the previous figure's last one.
            auto animation = [&]() -> RigAnimation& {
                if (rig().animations.empty())
                    throw ContentError(where + ": '" + w[0] + "' before any animation");
                return rig().animations.back();
            };
            // Figure names and sheet paths may hold spaces ("VIPER SNAKE"): the rest of the line.
            if ((w[0] == "figure" || w[0] == "animator") && w.size() >= 2) {
                Rig r;
                r.kind = w[0] == "figure" ? Rig::Kind::Skeleton : Rig::Kind::Clips;
                // Cut from the line, not joined from the words, which keeps inner spaces: "figure
                // VIPER SNAKE" loses its first 6 characters and is trimmed to "VIPER SNAKE". The
                // keyword must therefore stand at the very start of the line.
                r.figure = Trim(lines[n].substr(w[0].size()));
                r.source = where;
                rigs.push_back(r);
            } else if (w[0] == "origin" && w.size() == 3) {
                rig().hasOrigin = true;
                rig().originX = num(1);
                rig().originY = num(2);
            } else if (w[0] == "sheet" && w.size() >= 2) {
                // 5 is the length of "sheet"; the "shows" branch below cuts by the same count.
                rig().sheet = Trim(lines[n].substr(5));
            } else if (w[0] == "bone") {
                // bone NAME parent P joint X Y part S [shift DX DY]
                if ((w.size() != 9 && !(w.size() == 12 && w[9] == "shift")) || w[2] != "parent" ||
                    w[4] != "joint" || w[7] != "part")
                    throw ContentError(
                        where + ": expected 'bone NAME parent P joint X Y part S [shift DX DY]'");
                // The word count was tested first, so these indexes exist: 9 words without a
                // shift, 12 with one. The shift stays 0, 0 unless given.
                RigBone b{w[1], w[3], num(5), num(6), w[8]};
                if (w.size() == 12) {
                    b.shiftX = num(10);
                    b.shiftY = num(11);
                }
                rig().bones.push_back(b);
            } else if (w[0] == "animation") {
                // animation NAME SECONDS [loop] [CURVE]
                if (w.size() < 3)
                    throw ContentError(where +
                                       ": expected 'animation NAME SECONDS [loop] [CURVE]'");
                RigAnimation a;
                a.name = w[1];
                a.duration = num(2);
                // The optional words may come in either order; if two curves are given, the later
                // one counts.
                for (size_t i = 3; i < w.size(); ++i) {
                    if (w[i] == "loop")
                        a.loop = true;
                    else if (IsCurve(w[i]))
                        a.curve = w[i];
                    else
                        throw ContentError(where + ": unknown word '" + w[i] + "'");
                }
                rig().animations.push_back(a);
            } else if (w[0] == "shows") {
                animation().note = Trim(lines[n].substr(5));
            } else if (w[0] == "key") {
                // key TIME BONE CHANNEL VALUES... [CURVE]
                if (w.size() < 5)
                    throw ContentError(where + ": expected 'key TIME BONE CHANNEL VALUES [CURVE]'");
                RigKey k{num(1), w[2], w[3], {}, ""};
                // The values end where an optional curve word begins. For "key 0.5 arm rotate 30
                // linear" there are 6 words, end drops to 5 and only word 4, the 30, is read as a
                // value. With "linear" in place of the 30 the list stays empty, which CheckRig
                // rejects.
                size_t end = w.size();
                if (IsCurve(w.back())) k.curve = w[--end];
                for (size_t i = 4; i < end; ++i)
                    k.values.push_back(num(i));
                animation().keys.push_back(k);
            } else if (w[0] == "trigger" && w.size() == 2) {
                rig().triggers.push_back(w[1]);
            } else if (w[0] == "transition" && w.size() >= 3) {
                // transition FROM TO [trigger T] [exit E]
                RigTransition t{w[1], w[2], "", -1};
                // Options come as pairs, in either order. A word left without its partner fails
                // both tests and throws.
                for (size_t i = 3; i < w.size(); i += 2) {
                    if (i + 1 < w.size() && w[i] == "trigger")
                        t.trigger = w[i + 1];
                    else if (i + 1 < w.size() && w[i] == "exit")
                        t.exitTime = num(i + 1);
                    else
                        throw ContentError(where +
                                           ": expected 'transition FROM TO [trigger T] [exit E]'");
                }
                rig().transitions.push_back(t);
            } else if (w[0] == "cue" && w.size() == 3) {
                animation().cues.push_back({num(1), w[2]});
            } else if (w[0] == "event" && w.size() >= 3 && w.size() % 2 == 1) {
                // event TIME NAME [int N] [float F] [string S]
                RigEvent e{num(1), w[2], 0, 0, ""};
                // The odd word count demanded above leaves whole pairs after the name. An int is
                // read as a number and cut towards zero, so 2.9 becomes 2.
                for (size_t i = 3; i + 1 < w.size(); i += 2) {
                    if (w[i] == "int")
                        e.intValue = static_cast<int>(num(i + 1));
                    else if (w[i] == "float")
                        e.floatValue = num(i + 1);
                    else if (w[i] == "string")
                        e.stringValue = w[i + 1];
                    else
                        throw ContentError(where + ": expected int, float or string, found '" +
                                           w[i] + "'");
                }
                animation().events.push_back(e);
            } else {
                // Also reached by a known keyword with the wrong number of words, such as a cue
                // without its sound.
                throw ContentError(where + ": unknown line '" + lines[n] + "'");
            }
        }
    }
    return rigs;
}

void CheckRig(const Rig& rig, const std::vector<std::string>& sprites) {
    std::string who = rig.source + " (" + rig.figure + ")";
    if (rig.bones.empty() || rig.bones[0].parent != "-")
        throw ContentError(who + ": the first bone must be the root");
    // Holds the bones already passed. A bone is added only after its own checks, so it can't be
    // its own parent and no cycle can form; code walking the list in order meets each parent
    // first.
    std::vector<std::string> seen;
    for (const RigBone& b : rig.bones) {
        if (std::find(seen.begin(), seen.end(), b.name) != seen.end())
            throw ContentError(who + ": bone '" + b.name + "' twice");
        if (b.parent != "-" && std::find(seen.begin(), seen.end(), b.parent) == seen.end())
            throw ContentError(who + ": bone '" + b.name + "' names parent '" + b.parent +
                               "' before it exists");
        if (b.part != "-" && std::find(sprites.begin(), sprites.end(), b.part) == sprites.end())
            throw ContentError(who + ": bone '" + b.name + "' carries '" + b.part + "', which " +
                               rig.sheet + " does not hold");
        seen.push_back(b.name);
    }
    if (rig.animations.empty()) throw ContentError(who + ": no animation");
    std::vector<std::string> names;
    for (const RigAnimation& a : rig.animations) {
        if (std::find(names.begin(), names.end(), a.name) != names.end())
            throw ContentError(who + ": animation '" + a.name + "' twice");
        names.push_back(a.name);
        // Written as a negation so that a NaN fails too.
        if (!(a.duration > 0))
            throw ContentError(who + ": animation '" + a.name + "' needs a length above 0");
        for (const RigKey& k : a.keys) {
            std::string at = who + ": animation '" + a.name + "', key at " +
                             std::to_string(k.time) + " on '" + k.bone + "'";
            const RigBone* bone = rig.FindBone(k.bone);
            if (!bone) throw ContentError(at + ": no such bone");
            // The small slack lets a key at the very end pass when its time and the length differ
            // only by rounding.
            if (k.time < 0 || k.time > a.duration + 1e-9)
                throw ContentError(at + ": outside the animation's length");
            // Move needs two numbers and the other channels one; scale may also have two, which
            // the count test below lets through.
            size_t want = k.channel == "move" ? 2 : 1;
            if (k.channel != "rotate" && k.channel != "move" && k.channel != "scale" &&
                k.channel != "alpha")
                throw ContentError(at + ": unknown channel '" + k.channel + "'");
            if (k.values.size() != want && !(k.channel == "scale" && k.values.size() == 2))
                throw ContentError(at + ": " + k.channel + " takes " + std::to_string(want) +
                                   (k.channel == "scale" ? " or 2" : "") + " value(s)");
            if (k.channel == "alpha" && bone->part == "-")
                throw ContentError(at + ": alpha needs a bone that carries a part");
            if (rig.kind == Rig::Kind::Clips && k.channel == "move" && bone->part != "-")
                throw ContentError(at +
                                   ": clips move only bones without a part (carriers): a part "
                                   "stays where the template puts it");
            // Resolved as the header describes, so a clip animation marked "stepped" fails at its
            // first key that names no curve of its own.
            std::string curve = k.curve.empty() ? a.curve : k.curve;
            if (rig.kind == Rig::Kind::Clips && curve == "stepped")
                throw ContentError(at + ": clips have no stepped keys; put two keys at one time");
        }
        for (const RigEvent& e : a.events)
            if (e.time < 0 || e.time > a.duration + 1e-9)
                throw ContentError(who + ": animation '" + a.name + "' has event '" + e.name +
                                   "' outside its length");
        for (const RigCue& c : a.cues)
            if (c.time < 0 || c.time > a.duration)
                throw ContentError(who + ": animation '" + a.name +
                                   "' has a cue outside its length");
    }
    if (rig.kind == Rig::Kind::Skeleton && (!rig.triggers.empty() || !rig.transitions.empty()))
        throw ContentError(who + ": triggers and transitions belong to animator sketches");
    auto declared = [&](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    // Filled while looking for duplicates; the transitions below are then checked against it.
    std::vector<std::string> triggers;
    for (const std::string& t : rig.triggers) {
        if (declared(triggers, t)) throw ContentError(who + ": trigger '" + t + "' twice");
        triggers.push_back(t);
    }
    for (const RigTransition& t : rig.transitions) {
        std::string at = who + ": transition " + t.from + " -> " + t.to;
        // States are the rig's animations, looked up by name. "*" is accepted only as the starting
        // state.
        if ((t.from != "*" && !rig.Find(t.from)) || !rig.Find(t.to))
            throw ContentError(at + ": no such state");
        if (!t.trigger.empty() && !declared(triggers, t.trigger))
            throw ContentError(at + ": trigger '" + t.trigger + "' is not declared");
        // An exit time alone is enough from a named state but not from "*": "idle run exit 0.9"
        // passes, while "* run exit 0.9" needs a trigger as well.
        if (t.trigger.empty() && (t.from == "*" || t.exitTime < 0))
            throw ContentError(at + ": needs a trigger" +
                               (t.from == "*" ? "" : " or an exit time"));
    }
}

}  // namespace content
