#pragma once
// Test components: Recorder writes every callback it gets into a shared trace;
// Probe carries designer fields of every kind.

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Array.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/KeyframeCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/DesignerAsset.h"

namespace tw::test {

// The trace all recorders write to: "<object>.<Callback>".
std::vector<std::string>& Trace();
// The trace entries that start with `prefix` (an object name), in order.
std::vector<std::string> TraceOf(const std::string& prefix);

class Recorder : public Component {
    TW_OBJECT(Recorder, Component)
public:
    // Optional hooks a test sets to act from inside a callback.
    std::function<void(Recorder&)> onCreate, onEnable, onStart, onUpdate, onLateUpdate,
        onFixedUpdate, onDisable, onDestroy;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;

private:
    void Note(const char* what);
};

enum class ProbeMode { Off = 0, Slow = 1, Fast = 5 };

}  // namespace tw::test

namespace tw {
TW_DECLARE_ENUM(test::ProbeMode)
}

namespace tw::test {

struct ProbeRecord {
    TW_RECORD(ProbeRecord)
public:
    std::string Title;
    int Count = 0;
    Ref<Entity> Target;
};

class Probe : public Component {
    TW_OBJECT(Probe, Component)
public:
    bool Flag = false;
    int Number = 7;
    float Speed = 1.5f;
    std::string Label = "probe";
    ProbeMode Mode = ProbeMode::Slow;
    Vector2 Offset;
    Vector3 Position;
    Vector4 Tint4;
    Quaternion Turn;
    Color Tint = Color::White();
    Rect Area;
    KeyframeCurve Curve;
    TimeSpan Delay;
    Ref<Entity> Other;
    Ref<Probe> Peer;
    Ref<TextAsset> Text;
    Ref<Entity> Prefab;
    Ref<Object> Anything;
    std::vector<int> Numbers;
    std::vector<Ref<Entity>> Targets;
    Array<Ref<TextAsset>> Texts;
    ProbeRecord Record;
    std::vector<ProbeRecord> Records;

    // Not designer-set: must not survive instantiation.
    int runtimeCounter = 0;
};

class ProbeData : public DesignerAsset {
    TW_OBJECT(ProbeData, DesignerAsset)
public:
    int Count = 0;
    std::vector<std::string> Names;
};

}  // namespace tw::test
