#pragma once
// Rig sketches (sources/rigs/*.rig): the bones of each figure, the sprite each bone
// carries and its animations as keyframes. The figure files are made from these once the
// skeleton format exists; for now the tool checks them against the sprite sheets and
// times the cartoon sounds by their cues.

#include <map>
#include <string>
#include <vector>

#include "Common.h"

namespace content {

struct RigBone {
    std::string name, parent;       // parent "-" for the root
    double jointX = 0, jointY = 0;  // in the drawing's units (SVG, y down)
    std::string part;               // sprite carried, "-" for none
};

struct RigKey {
    double time;
    std::string bone,
        channel;  // channel: rotate (degrees), move (dx dy), scale (s or sx sy), alpha (a)
    std::vector<double> values;
};

struct RigCue {
    double time;
    std::string sound;  // an effect kind of the cartoon sounds
};

struct RigAnimation {
    std::string name;
    double duration = 0;
    bool loop = false;
    std::vector<RigKey> keys;
    std::vector<RigCue> cues;
    std::string note;  // one line saying what the child sees
};

struct Rig {
    std::string figure;  // e.g. "ANTELOPE", "Patterns/meadow"
    std::string sheet;   // resource path of the sprite sheet holding its parts
    std::string source;  // file:line, for messages
    std::vector<RigBone> bones;
    std::vector<RigAnimation> animations;
    const RigAnimation* Find(const std::string& name) const;
};

std::vector<Rig> ReadRigs(const fs::path& folder);
// Every bone's parent comes before it, every part is a sprite of the sheet, every key
// names a bone and lies inside its animation.
void CheckRig(const Rig& rig, const std::vector<std::string>& sheetSprites);

}  // namespace content
