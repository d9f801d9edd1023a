/*
 * Turns the JSON text of a state machine into lists of triggers, states and transitions, with
 * names resolved to indices. The order matters: triggers and states are read first, because the
 * default state and the transitions are looked up among them. Animator uses these indices without
 * range checks, so everything Parse stores must be valid. Code after a failed check counts on Fail
 * not returning.
 */
#include "platform/clips/AnimatorController.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/JsonFields.h"

namespace tw {

TW_REGISTER_TYPE(AnimatorController) {}

using namespace json_fields;

namespace {

// The constant exists so that the lambda runs during static initialisation.
const bool registered = [] {
    RegisterJsonKind<AnimatorController>(".animator.json");
    return true;
}();

}  // namespace

// Exact match by linear scan. The -1 for an unknown name is also the "any state" mark in a
// transition's from, so callers must test the result before storing it.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              const std::string& label,
                                                              std::string& error,
                                                              const ClipLoader& loadClip) {
    auto c = std::make_unique<AnimatorController>();
    // The lambda fills the controller in place, so a failure can leave it half built; it is then
    // dropped below and null is returned.
    const bool read = ReadDocument(text, label, error, [&](const Json& root) {
        CheckKeys(root, {"format", "version", "triggers", "defaultState", "states", "transitions"},
                  "");
        CheckHeader(root, "tracewild-animator", kVersion);
        if (root.contains("triggers")) {
            if (!root["triggers"].is_array()) Fail("", "\"triggers\" must be a list of names");
            for (const Json& t : root["triggers"]) {
                if (!t.is_string() || t.get<std::string>().empty())
                    Fail("\"triggers\"", "every trigger must be a non-empty name");
                // Compares with the names already added, so the second "Tap" in a list is the one
                // that fails. Unique names keep each lookup unambiguous.
                if (c->FindTrigger(t.get<std::string>()) >= 0)
                    Fail("\"triggers\"", "'" + t.get<std::string>() + "' is named twice");
                c->triggers.push_back(t.get<std::string>());
            }
        }
        // At least one state is required because defaultState stays 0, the first state, when the
        // file names none.
        if (!root.contains("states") || !root["states"].is_array() || root["states"].empty())
            Fail("", "\"states\" must be a list with at least one state");
        for (size_t i = 0; i < root["states"].size(); ++i) {
            const Json& s = root["states"][i];
            // Errors refer to the state by its index until its name is known, then by name.
            std::string where = "state " + std::to_string(i);
            CheckKeys(s, {"name", "clip", "speed"}, where);
            AnimatorStateData state;
            state.name = String(s, "name", where);
            if (state.name.empty()) Fail(where, "\"name\" is missing");
            where = "state '" + state.name + "'";
            // This state is not in the list yet, so it cannot match itself.
            if (c->FindState(state.name) >= 0) Fail(where, "the name is used twice");
            state.speed = Number(s, "speed", 1, where);
            const std::string clipPath = String(s, "clip", where);
            if (!clipPath.empty()) {
                std::string why;
                AnimationClip* clip = nullptr;
                // A given loader replaces the asset store, so parsing then needs no running Engine
                // for its clips.
                if (loadClip) {
                    clip = loadClip(clipPath, why);
                } else {
                    clip = static_cast<AnimationClip*>(Engine::Current().Assets().Load(
                        clipPath, AnimationClip::StaticType(), why));
                }
                // Uses the loader's own reason, or a general message when it gave none.
                if (!clip) Fail(where, why.empty() ? "no clip \"" + clipPath + "\"" : why);
                state.clip = clip;
            }
            c->states.push_back(std::move(state));
        }
        if (root.contains("defaultState")) {
            const std::string name = String(root, "defaultState", "");
            c->defaultState = c->FindState(name);
            if (c->defaultState < 0) Fail("", "\"defaultState\" '" + name + "' is not a state");
        }
        if (root.contains("transitions")) {
            if (!root["transitions"].is_array()) Fail("", "\"transitions\" must be a list");
            // All states are known by now, so a transition may lead to any of them, wherever it
            // stands in the list.
            for (size_t i = 0; i < root["transitions"].size(); ++i) {
                const Json& t = root["transitions"][i];
                const std::string where = "transition " + std::to_string(i);
                CheckKeys(t, {"from", "to", "trigger", "exitTime"}, where);
                AnimatorTransitionData tr;
                const std::string from = String(t, "from", where);
                if (from.empty()) Fail(where, "\"from\" is missing (a state, or \"*\" for any)");
                // "*" leaves from at its default of -1. A misspelt name also looks up as -1, and
                // without the check it would silently apply to every state.
                if (from != "*") {
                    tr.from = c->FindState(from);
                    if (tr.from < 0) Fail(where, "\"from\" '" + from + "' is not a state");
                }
                const std::string to = String(t, "to", where);
                tr.to = c->FindState(to);
                if (tr.to < 0) Fail(where, "\"to\" '" + to + "' is not a state");
                const std::string trigger = String(t, "trigger", where);
                if (!trigger.empty()) {
                    tr.trigger = c->FindTrigger(trigger);
                    if (tr.trigger < 0)
                        Fail(where,
                             "\"trigger\" '" + trigger + "' is not declared in \"triggers\"");
                }
                // A missing key keeps the default of -1, meaning no time condition, while an
                // explicit 0 is a condition that holds at once.
                if (t.contains("exitTime")) {
                    tr.exitTime = Number(t, "exitTime", 0, where);
                    if (tr.exitTime < 0) Fail(where, "\"exitTime\" must not be negative");
                }
                // With neither condition the transition would hold on every update and leave its
                // state at the first one.
                if (tr.trigger < 0 && tr.exitTime < 0)
                    Fail(where, "needs a \"trigger\", an \"exitTime\" or both");
                // With only an exit time it would apply to its own target too: an exit time of 0
                // would restart that state on every update and, being tried first, block the
                // state's own transitions.
                if (tr.from < 0 && tr.trigger < 0)
                    Fail(where, "a transition from any state needs a \"trigger\"");
                // File order is kept because Animator takes the first transition that holds.
                c->transitions.push_back(tr);
            }
        }
    });
    if (!read) return nullptr;
    return c;
}

}  // namespace tw
