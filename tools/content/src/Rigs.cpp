#include "Rigs.h"

#include <algorithm>

namespace content {

const RigAnimation* Rig::Find(const std::string& name) const {
    for (const RigAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::vector<Rig> ReadRigs(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".rig") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<Rig> rigs;
    for (const fs::path& file : files) {
        std::vector<std::string> lines = SourceLines(ReadText(file));
        for (size_t n = 0; n < lines.size(); ++n) {
            std::string where = file.filename().string() + ":" + std::to_string(n + 1);
            std::vector<std::string> w = SplitWords(lines[n]);
            if (w.empty()) continue;
            auto num = [&](size_t i) {
                if (i >= w.size()) throw ContentError(where + ": missing a number");
                return ToNumber(w[i], where);
            };
            auto rig = [&]() -> Rig& {
                if (rigs.empty()) throw ContentError(where + ": '" + w[0] + "' before any figure");
                return rigs.back();
            };
            auto animation = [&]() -> RigAnimation& {
                if (rig().animations.empty())
                    throw ContentError(where + ": '" + w[0] + "' before any animation");
                return rig().animations.back();
            };
            // Figure names and sheet paths may hold spaces ("VIPER SNAKE"): the rest of the line.
            if (w[0] == "figure" && w.size() >= 2) {
                rigs.push_back({Trim(lines[n].substr(6)), "", where, {}, {}});
            } else if (w[0] == "sheet" && w.size() >= 2) {
                rig().sheet = Trim(lines[n].substr(5));
            } else if (w[0] == "bone") {
                // bone NAME parent P joint X Y part S
                if (w.size() != 9 || w[2] != "parent" || w[4] != "joint" || w[7] != "part")
                    throw ContentError(where + ": expected 'bone NAME parent P joint X Y part S'");
                rig().bones.push_back({w[1], w[3], num(5), num(6), w[8]});
            } else if (w[0] == "animation") {
                // animation NAME SECONDS [loop]
                if (w.size() < 3)
                    throw ContentError(where + ": expected 'animation NAME SECONDS [loop]'");
                RigAnimation a;
                a.name = w[1];
                a.duration = num(2);
                a.loop = w.size() > 3 && w[3] == "loop";
                rig().animations.push_back(a);
            } else if (w[0] == "shows") {
                animation().note = Trim(lines[n].substr(5));
            } else if (w[0] == "key") {
                // key TIME BONE CHANNEL VALUES...
                if (w.size() < 5)
                    throw ContentError(where + ": expected 'key TIME BONE CHANNEL VALUES'");
                RigKey k{num(1), w[2], w[3], {}};
                for (size_t i = 4; i < w.size(); ++i)
                    k.values.push_back(num(i));
                animation().keys.push_back(k);
            } else if (w[0] == "cue" && w.size() == 3) {
                animation().cues.push_back({num(1), w[2]});
            } else {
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
    std::vector<std::string> seen;
    for (const RigBone& b : rig.bones) {
        if (b.parent != "-" && std::find(seen.begin(), seen.end(), b.parent) == seen.end())
            throw ContentError(who + ": bone '" + b.name + "' names parent '" + b.parent +
                               "' before it exists");
        if (b.part != "-" && std::find(sprites.begin(), sprites.end(), b.part) == sprites.end())
            throw ContentError(who + ": bone '" + b.name + "' carries '" + b.part + "', which " +
                               rig.sheet + " does not hold");
        seen.push_back(b.name);
    }
    if (rig.animations.empty()) throw ContentError(who + ": no animation");
    static const char* const channels[] = {"rotate", "move", "scale", "alpha"};
    for (const RigAnimation& a : rig.animations) {
        for (const RigKey& k : a.keys) {
            if (std::find(seen.begin(), seen.end(), k.bone) == seen.end())
                throw ContentError(who + ": animation '" + a.name + "' keys unknown bone '" +
                                   k.bone + "'");
            if (k.time < 0 || k.time > a.duration + 1e-9)
                throw ContentError(who + ": animation '" + a.name +
                                   "' has a key outside its length");
            if (std::none_of(std::begin(channels), std::end(channels),
                             [&](const char* c) { return k.channel == c; }))
                throw ContentError(who + ": unknown channel '" + k.channel + "'");
        }
        for (const RigCue& c : a.cues)
            if (c.time < 0 || c.time > a.duration)
                throw ContentError(who + ": animation '" + a.name +
                                   "' has a cue outside its length");
    }
}

}  // namespace content
