/*
 * Start asks the factory for a plugin, hooks the buttons that lead out of the game to their
 * operations and fills the answer labels once. From then on each operation goes through Press,
 * which runs one plugin call with the log captured and writes the outcome to the last-call label.
 * Vibrate and CountInstalledApps are not hooked up in Start; they are registered as operations
 * only. The plugin pointer is the state all of this shares: it is set first in Start, and before
 * that a press has no effect.
 */
#include "demos/NativeBridgeDemo.h"

#include <exception>
#include <functional>
#include <typeinfo>

#include "childlock/ExternalLinkButtons.h"
#include "childlock/UIButtonLockable.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Operations.h"
#include "promotion/DefaultNativePlugin.h"
#include "promotion/DesktopNativePlugin.h"
#include "promotion/EditorNativePlugin.h"
#include "promotion/NativePluginFactory.h"

namespace tw {
namespace {

// The name comes from the object's dynamic type, and whatever matches none of the three tests is
// reported as the Android plugin, so a further plugin class needs its own line here. A class
// derived from one of these would have to be tested before its base.
std::string PluginName(const INativePlugin* plugin) {
    if (dynamic_cast<const DesktopNativePlugin*>(plugin)) return "DesktopNativePlugin";
    if (dynamic_cast<const EditorNativePlugin*>(plugin)) return "EditorNativePlugin";
    if (dynamic_cast<const DefaultNativePlugin*>(plugin)) return "DefaultNativePlugin";
    return "AndroidNativePlugin";
}

// A label left unset in the scene is skipped, so callers need no check of their own.
void Show(const Ref<UIText>& label, const std::string& text) {
    if (UIText* t = label.Get()) t->text = text;
}

// The answer of `ask`, or its error: a plugin may throw (the default FreeSpace).
std::string Answer(const std::function<std::string()>& ask) {
    // Only exceptions derived from std::exception become text; anything else still reaches the
    // caller.
    try {
        return ask();
    } catch (const std::exception& e) {
        return std::string("failed: ") + e.what();
    }
}

}  // namespace

// These names and the registrations below have to keep step with the fields and operations
// declared in the header.
TW_REGISTER_TYPE(NativeBridgeDemo) {
    type.Field("pluginLabel", &NativeBridgeDemo::pluginLabel)
        .Field("countryLabel", &NativeBridgeDemo::countryLabel)
        .Field("languageLabel", &NativeBridgeDemo::languageLabel)
        .Field("freeSpaceLabel", &NativeBridgeDemo::freeSpaceLabel)
        .Field("installedLabel", &NativeBridgeDemo::installedLabel)
        .Field("lastCallLabel", &NativeBridgeDemo::lastCallLabel)
        .Field("otherAppId", &NativeBridgeDemo::otherAppId)
        .Field("RateButton", &NativeBridgeDemo::RateButton)
        .Field("PageButton", &NativeBridgeDemo::PageButton)
        .Field("OtherAppButton", &NativeBridgeDemo::OtherAppButton)
        .Field("RunButton", &NativeBridgeDemo::RunButton)
        .Field("PublisherButton", &NativeBridgeDemo::PublisherButton);
}
// The five fields listed here are the same five that Start hooks up. A new button that leads out
// of the game belongs in both places, and its operation in the external link operations below.
TW_REGISTER_EXTERNAL_LINK_FIELD(NativeBridgeDemo, RateButton)
TW_REGISTER_EXTERNAL_LINK_FIELD(NativeBridgeDemo, PageButton)
TW_REGISTER_EXTERNAL_LINK_FIELD(NativeBridgeDemo, OtherAppButton)
TW_REGISTER_EXTERNAL_LINK_FIELD(NativeBridgeDemo, RunButton)
TW_REGISTER_EXTERNAL_LINK_FIELD(NativeBridgeDemo, PublisherButton)
TW_REGISTER_OPERATION(NativeBridgeDemo, Vibrate)
TW_REGISTER_OPERATION(NativeBridgeDemo, RateThisApp)
TW_REGISTER_OPERATION(NativeBridgeDemo, OpenAppPage)
TW_REGISTER_OPERATION(NativeBridgeDemo, ShowOtherApp)
TW_REGISTER_OPERATION(NativeBridgeDemo, RunOtherApp)
TW_REGISTER_OPERATION(NativeBridgeDemo, ShowPublisherApps)
TW_REGISTER_OPERATION(NativeBridgeDemo, CountInstalledApps)
// Called from a plain button these would lead out on one tap: the shipped-data check
// flags any such call list.
TW_REGISTER_EXTERNAL_LINK_OPERATION(NativeBridgeDemo, RateThisApp)
TW_REGISTER_EXTERNAL_LINK_OPERATION(NativeBridgeDemo, OpenAppPage)
TW_REGISTER_EXTERNAL_LINK_OPERATION(NativeBridgeDemo, ShowOtherApp)
TW_REGISTER_EXTERNAL_LINK_OPERATION(NativeBridgeDemo, RunOtherApp)
TW_REGISTER_EXTERNAL_LINK_OPERATION(NativeBridgeDemo, ShowPublisherApps)

void NativeBridgeDemo::Start() {
    // Comes first because ShowAnswers dereferences the plugin and the operations hooked up below
    // do nothing without it.
    plugin_ = NativePluginFactory().GetNativePlugin();
    // Each row pairs a button field with the member function it runs, so one loop can wire them
    // all.
    const std::pair<Ref<UIButtonLockable>*, void (NativeBridgeDemo::*)()> guarded[] = {
        {&RateButton, &NativeBridgeDemo::RateThisApp},
        {&PageButton, &NativeBridgeDemo::OpenAppPage},
        {&OtherAppButton, &NativeBridgeDemo::ShowOtherApp},
        {&RunButton, &NativeBridgeDemo::RunOtherApp},
        {&PublisherButton, &NativeBridgeDemo::ShowPublisherApps},
    };
    for (const auto& entry : guarded) {
        // Copied out of the table because the click handler outlives Start, while the table and
        // its entries are gone when Start returns.
        const auto operation = entry.second;
        // An unset button is passed over; its operation can still be called directly.
        if (UIButtonLockable* b = entry.first->Get())
            b->Click.Add(this, [this, operation](Object*) { (this->*operation)(); });
    }
    Show(pluginLabel, "Plugin: " + PluginName(plugin_.get()));
    ShowAnswers();
    Show(installedLabel, "Installed: press \"Installed apps\"");
    Show(lastCallLabel, "Press a button");
}

void NativeBridgeDemo::ShowAnswers() {
    // Needs the plugin to be set, which Start does before calling this.
    INativePlugin& p = *plugin_;
    // Each question has its own Answer call, so one that throws leaves the other labels intact.
    Show(countryLabel, "Country: " + Answer([&] { return p.Country(); }));
    Show(languageLabel, "Language: " + Answer([&] { return p.Language(); }));
    // The unit is added inside the lambda, so an error reads "Free space: failed: ..." without a
    // stray "MiB" after it.
    Show(freeSpaceLabel,
         "Free space: " + Answer([&] { return std::to_string(p.FreeSpace()) + " MiB"; }));
}

void NativeBridgeDemo::Press(const char* name, const std::function<void()>& call) {
    // Covers a press that arrives before Start has fetched the plugin.
    if (!plugin_) return;
    // Sees only this call's lines; they still reach standard error as usual.
    LogCapture log(Log::EchoToStderr());
    // The capture must already exist when the call runs, or its lines would be missed. On an
    // exception the error text takes the label and the lines logged before it are not shown there.
    try {
        call();
    } catch (const std::exception& e) {
        Show(lastCallLabel, std::string(name) + " failed: " + e.what());
        return;
    }
    // Only the last captured line fits the label: a call that logs three lines shows the third,
    // and a silent one shows, for instance, "Vibrate: done, nothing logged".
    Show(lastCallLabel, log.Lines().empty() ? std::string(name) + ": done, nothing logged"
                                            : log.Lines().back().text);
}

void NativeBridgeDemo::Vibrate() {
    Press("Vibrate", [this] { plugin_->Vibrate(200); });
}

void NativeBridgeDemo::RateThisApp() {
    Press("RateThisApp", [this] { plugin_->RateThisApp(); });
}

void NativeBridgeDemo::OpenAppPage() {
    Press("OpenAppPage", [this] { plugin_->OpenAppPage(); });
}

void NativeBridgeDemo::ShowOtherApp() {
    // The id is read at the moment of the press, so a changed otherAppId applies from the next
    // press on.
    Press("ShowOtherApp", [this] { plugin_->ShowOtherApp(otherAppId); });
}

void NativeBridgeDemo::RunOtherApp() {
    Press("RunOtherApp", [this] { plugin_->RunOtherApp(otherAppId); });
}

void NativeBridgeDemo::ShowPublisherApps() {
    Press("ShowPublisherApps", [this] { plugin_->ShowPublisherApps(); });
}

void NativeBridgeDemo::CountInstalledApps() {
    Press("CountInstalledApps", [this] {
        // The "of 2" in the label below is the length of this id list, so the two must change
        // together. If the count throws, the installed label keeps its earlier text and Press
        // reports the error.
        const unsigned n = plugin_->CountInstalledApps({otherAppId, "com.vantrel.third"});
        Show(installedLabel, "Installed: " + std::to_string(n) + " of 2");
    });
}

}  // namespace tw
