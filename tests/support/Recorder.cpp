#include "support/Recorder.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Entity.h"

namespace tw {

using test::Probe;
using test::ProbeData;
using test::ProbeMode;
using test::ProbeRecord;
using test::Recorder;

TW_REGISTER_TYPE(Recorder) {}

TW_REGISTER_ENUM(ProbeMode, {"Off", 0}, {"Slow", 1}, {"Fast", 5})

TW_REGISTER_TYPE(ProbeRecord) {
    type.Field("Title", &ProbeRecord::Title);
    type.Field("Count", &ProbeRecord::Count);
    type.Field("Target", &ProbeRecord::Target);
}

TW_REGISTER_TYPE(Probe) {
    type.Field("Flag", &Probe::Flag);
    type.Field("Number", &Probe::Number);
    type.Field("Speed", &Probe::Speed);
    type.Field("Label", &Probe::Label);
    type.Field("Mode", &Probe::Mode);
    type.Field("Offset", &Probe::Offset);
    type.Field("Position", &Probe::Position);
    type.Field("Tint4", &Probe::Tint4);
    type.Field("Turn", &Probe::Turn);
    type.Field("Tint", &Probe::Tint);
    type.Field("Area", &Probe::Area);
    type.Field("Curve", &Probe::Curve);
    type.Field("Delay", &Probe::Delay);
    type.Field("Other", &Probe::Other);
    type.Field("Peer", &Probe::Peer);
    type.Field("Text", &Probe::Text);
    type.Field("Prefab", &Probe::Prefab);
    type.Field("Anything", &Probe::Anything);
    type.Field("Numbers", &Probe::Numbers);
    type.Field("Targets", &Probe::Targets);
    type.Field("Texts", &Probe::Texts);
    type.Field("Record", &Probe::Record);
    type.Field("Records", &Probe::Records);
}

TW_REGISTER_TYPE(ProbeData) {
    type.Field("Count", &ProbeData::Count);
    type.Field("Names", &ProbeData::Names);
}

namespace test {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

std::vector<std::string> TraceOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& t : Trace()) {
        if (t.rfind(prefix + ".", 0) == 0) out.push_back(t);
    }
    return out;
}

void Recorder::Note(const char* what) {
    Trace().push_back(GetName() + "." + what);
}

void Recorder::OnCreate() {
    Note("OnCreate");
    if (onCreate) {
        auto hook = onCreate;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::OnEnable() {
    Note("OnEnable");
    if (onEnable) {
        auto hook = onEnable;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::Start() {
    Note("Start");
    if (onStart) {
        auto hook = onStart;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::Update() {
    ++updates;
    Note("Update");
    if (onUpdate) {
        auto hook = onUpdate;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::LateUpdate() {
    Note("LateUpdate");
    if (onLateUpdate) {
        auto hook = onLateUpdate;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::FixedUpdate() {
    ++fixedUpdates;
    Note("FixedUpdate");
    if (onFixedUpdate) {
        auto hook = onFixedUpdate;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::OnDisable() {
    Note("OnDisable");
    if (onDisable) {
        auto hook = onDisable;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::OnDestroy() {
    Note("OnDestroy");
    if (onDestroy) {
        auto hook = onDestroy;  // a hook may replace itself while it runs
        hook(*this);
    }
}
void Recorder::OnApplicationFocus(bool focus) {
    Note(focus ? "Focus(true)" : "Focus(false)");
}
void Recorder::OnApplicationPause(bool paused) {
    Note(paused ? "Pause(true)" : "Pause(false)");
}

}  // namespace test
}  // namespace tw
