#pragma once
// Rig sketches (sources/rigs/*.rig): the bones of each figure, the sprite each bone
// carries, its animations as keyframes and the events they raise. The tool checks them
// against the sprite sheets, turns them into the engine's figure files (Figures.h) and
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
    // Where the figure puts the bone (and its part) relative to where the drawing has it;
    // for parts drawn side by side in a sheet that the figure stacks.
    double shiftX = 0, shiftY = 0;
};

struct RigKey {
    double time;
    std::string bone,
        channel;  // channel: rotate (degrees), move (dx dy), scale (s or sx sy), alpha (a)
    std::vector<double> values;
    std::string curve;  // towards the next key: smooth, linear, stepped; empty: the animation's
};

struct RigCue {
    double time;
    std::string sound;  // an effect kind of the cartoon sounds
};

struct RigEvent {
    double time;
    std::string name;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
};

struct RigAnimation {
    std::string name;
    double duration = 0;
    bool loop = false;
    std::string curve = "smooth";  // the keys' curve unless a key names its own
    std::vector<RigKey> keys;
    std::vector<RigCue> cues;
    std::vector<RigEvent> events;
    std::string note;  // one line saying what the child sees
};

// A transition of an animator sketch: from a state (or "*", any state) to another, on a
// trigger, at an exit time (in lengths of the state's clip; below 0: none) or both.
struct RigTransition {
    std::string from, to, trigger;
    double exitTime = -1;
};

struct Rig {
    // A skeletal figure (`figure`), or clips for a state-machine animator (`animator`):
    // one clip per animation, played on objects named after the bones.
    enum class Kind { Skeleton, Clips };
    Kind kind = Kind::Skeleton;
    std::string figure;  // e.g. "ANTELOPE", "Patterns/Figures/flower1", "UI/Hint/TapHand"
    std::string sheet;   // resource path of the sprite sheet holding its parts
    std::string source;  // file:line, for messages
    // The figure's origin in drawing units; the first bone's joint unless given.
    bool hasOrigin = false;
    double originX = 0, originY = 0;
    std::vector<RigBone> bones;
    std::vector<RigAnimation> animations;
    // Animator sketches only: the triggers the states' transitions wait for.
    std::vector<std::string> triggers;
    std::vector<RigTransition> transitions;
    const RigAnimation* Find(const std::string& name) const;
    const RigBone* FindBone(const std::string& name) const;
};

std::vector<Rig> ReadRigs(const fs::path& folder);
// Every bone's parent comes before it, every part is a sprite of the sheet, every key
// names a bone, has the values its channel takes and lies inside its animation.
void CheckRig(const Rig& rig, const std::vector<std::string>& sheetSprites);

}  // namespace content
