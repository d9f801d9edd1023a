#pragma once
// The data of a skeletal figure: bones with their setup pose, slots in draw order with
// their attachments (sprites), and named animations. Loaded from "<path>.skeleton.json"
// under the resources folder (Load<SkeletonData>("Figures/Cat")); the format is
// described in docs/figures.md. Shared by every skeleton component that shows the
// figure; the components keep their own pose (Skeleton.h).
//
// Units: lengths are pixels of the figure's pictures with y up (world figures divide by
// `pixelsPerUnit`, UI figures take them as canvas units); angles are degrees,
// counter-clockwise; times are seconds.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Affine2D.h"
#include "platform/math/Color.h"
#include "platform/math/KeyframeCurve.h"
#include "platform/render/Sprite.h"

namespace tw {

class Skeleton;

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct AttachmentData {
    std::string name;
    // Where the picture comes from: a whole picture, or a named sprite of a sheet.
    std::string spritePath;
    std::string spriteName;
    Ref<Sprite> sprite;
    // Placement relative to the slot's bone; the quad is the sprite's rectangle in
    // pixels around its pivot.
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    Affine2D local;  // the placement above, made when the file is read
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    int attachment = -1;  // setup attachment: index into `attachments`, -1 for none
    std::vector<AttachmentData> attachments;

    int FindAttachment(std::string_view attachmentName) const;
};

// One animated property. Values per key: translate 2 (x, y offsets added to the setup
// pose), rotate 1 (degrees added), scale 2 (factors multiplied), color 4 (RGBA,
// replacing the slot's colour), attachment 1 (index into the slot's attachments, -1
// for none; always stepped).
struct Timeline {
    enum class Kind : uint8_t { Translate, Rotate, Scale, Color, Attachment };
    // Interpolation from a key to the next one.
    static constexpr int kLinear = -1;
    static constexpr int kStepped = -2;

    Kind kind = Kind::Rotate;
    int target = 0;  // bone index, or slot index for colour and attachment
    int width = 1;   // values per key
    std::vector<float> times;
    std::vector<float> values;  // width values per key
    std::vector<int> curves;    // per key: kLinear, kStepped or an index into the curves

    bool IsBoneTimeline() const { return kind <= Kind::Scale; }
};

struct AnimationEventData {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
    std::vector<AnimationEventData> events;  // sorted by time
    // Shapes of curved segments: normalised time of the segment (0..1) to the share of
    // the way from one key's value to the next (may overshoot).
    std::vector<KeyframeCurve> curves;

    // Sets every property this animation keys to its value at `time` (clamped to the
    // keys: before the first key the first value holds, after the last the last).
    void Apply(Skeleton& skeleton, float time) const;
    // Puts every property this animation keys back to the setup pose.
    void ResetKeyed(Skeleton& skeleton) const;
    // The values of timeline `index` at `time` (`out` holds `width` values).
    void Evaluate(size_t index, float time, float* out) const;
};

class SkeletonData final : public Asset {
    TW_OBJECT(SkeletonData, Asset)
public:
    static constexpr int kVersion = 1;

    SkeletonData() = default;

    // Finds the sprite of an attachment: `name` empty gives the whole picture at `path`
    // (Load<Sprite>), otherwise the named part of the asset at `path` (a sprite sheet).
    // None, and a reason, when it cannot.
    using SpriteResolver = std::function<Sprite*(const std::string& path, const std::string& name,
                                                 std::string& error)>;
    static Sprite* ResolveSprite(const std::string& path, const std::string& name,
                                 std::string& error);

    // Reads a figure file. `label` names it in errors ("Figures/Cat.skeleton.json").
    // None and one error naming the file, the element and the key on any problem.
    static std::unique_ptr<SkeletonData> Parse(std::string_view text, const std::string& label,
                                               std::string& error,
                                               const SpriteResolver& resolver = ResolveSprite);

    float pixelsPerUnit = 100;    // world units = pixels / pixelsPerUnit
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in draw order, first drawn first
    std::vector<AnimationData> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const AnimationData* FindAnimation(std::string_view name) const;
};

}  // namespace tw
