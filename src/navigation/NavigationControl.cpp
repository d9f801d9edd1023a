/*
 * Carries a page through navigation: it loads the page's assets, reports it as loaded after a
 * minimum wait, and releases the assets when the page is left. The resource settings component, if
 * there is one, decides which of these steps the page does itself. The page also keeps its popups
 * in a list, newest last, and turns the Escape key into going back or the exit promotion.
 */
#include "navigation/NavigationControl.h"

#include <algorithm>

#include "app/EntryPointBase.h"
#include "navigation/NavigationControllerBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "resources/ResourcesLoaderSettingsBase.h"
#include "ui/ImagePopUpBase.h"
#include "ui/InputPopUpBase.h"
#include "ui/PopUpBase.h"
#include "ui/PopUpFactory.h"
#include "ui/SimpleImagePopUpBase.h"
#include "ui/TextPopUpBase.h"

namespace tw {

TW_REGISTER_TYPE(NavigationControl) {
    type.Field("WaitTimeLoadScreen", &NavigationControl::WaitTimeLoadScreen);
}

namespace {

// The page may be destroyed during the waits, so it is held by a Ref and tested before the call.
// Even a wait of 0 passes through one end of frame, so the report never comes from inside
// OnNavigatedTo.
Routine ReportLoaded(Ref<NavigationControl> page, float waitSeconds) {
    co_await WaitRealSeconds{waitSeconds};
    co_await WaitEndOfFrame{};
    if (page) page->OnOnPageLoaded();
}

}  // namespace

void NavigationControl::OnOnPageLoaded() {
    // Set before the event, so listeners already find the page active.
    IsActiv = true;
    OnPageLoaded.Invoke(this);
}

void NavigationControl::OnNavigatedTo(std::any arg) {
    (void)arg;
    // A negative setting means one second.
    if (WaitTimeLoadScreen < 0) WaitTimeLoadScreen = 1.0f;
    // Real time, so the headless stepped clock makes the wait exact.
    const double before = Time::RealtimeSinceStartup();
    LoadTexturesAndMaterials();
    const double spent = Time::RealtimeSinceStartup() - before;
    // Loading time counts towards the wait. With 1 s set, a load of 0.3 s leaves 0.7 s, and one of
    // 1.5 s leaves 0.
    StartRoutine(
        ReportLoaded(this, std::max(WaitTimeLoadScreen - static_cast<float>(spent), 0.0f)));
}

void NavigationControl::OnNavigatedFrom() {
    IsActiv = false;
    // UnloadOnNavigateFromCompleted picks one of two moments, here or in OnNavigatedFromCompleted,
    // so the textures are not unloaded twice.
    if (_resourcesLoaderSettings && !_resourcesLoaderSettings->UnloadOnNavigateFromCompleted)
        UnLoadTextures();
}

void NavigationControl::OnNavigatedFromCompleted() {
    if (_resourcesLoaderSettings && _resourcesLoaderSettings->UnloadOnNavigateFromCompleted)
        UnLoadTextures();
    // Comes after UnLoadTextures, so assets it has just let go can be freed in the same pass.
    Engine::Current().Assets().UnloadUnusedAssets();
    _navigatedAway = true;
}

void NavigationControl::OnDestroy() {
    // Queued to the end of the frame, after the unloaded scene's objects are freed, so
    // what only they held goes now instead of lingering until the next navigation.
    if (_navigatedAway) Engine::Current().Assets().UnloadUnusedAssets();
}

void NavigationControl::OnCreate() {
    // May be null; each use tests it, and a page without the component skips loading and
    // unloading.
    _resourcesLoaderSettings = GetComponent<ResourcesLoaderSettingsBase>();
}

void NavigationControl::LoadTexturesAndMaterials() {
    // With LoadOnEnable set the page leaves loading alone; UnloadOnDisable does the same for
    // unloading below.
    if (_resourcesLoaderSettings && !_resourcesLoaderSettings->LoadOnEnable)
        _resourcesLoaderSettings->LoadAssets();
}

void NavigationControl::UnLoadTextures() {
    if (_resourcesLoaderSettings && !_resourcesLoaderSettings->UnloadOnDisable)
        _resourcesLoaderSettings->UnloadAssets();
}

NavigationControl::NavigationControl() = default;
NavigationControl::~NavigationControl() = default;

// A popup that could not be made is not listed, and the caller gets null.
template <class T>
T* NavigationControl::AddPopUp(const Entity* popupTemplate, const char* templateName) {
    T* popup = PopUpFactory::Create<T>(GetEntity(), popupTemplate, templateName);
    if (popup) PopUps.push_back(popup);
    return popup;
}

namespace {

// Takes a pointer to the template's field, so the popup makers share one null test for the entry
// component.
const Entity* EntryTemplate(Ref<Entity> EntryPointBase::*field) {
    const EntryPointBase* entry = EntryPointBase::Current.Get();
    return entry ? (entry->*field).Get() : nullptr;
}

}  // namespace

TextPopUpBase* NavigationControl::CreatePopUp() {
    return AddPopUp<TextPopUpBase>(EntryTemplate(&EntryPointBase::PopUpTemplate), "PopUpTemplate");
}

ImagePopUpBase* NavigationControl::CreateImagePopUp() {
    return AddPopUp<ImagePopUpBase>(EntryTemplate(&EntryPointBase::ImagePopUpTemplate),
                                    "ImagePopUpTemplate");
}

InputPopUpBase* NavigationControl::CreateInputPopUp() {
    return AddPopUp<InputPopUpBase>(EntryTemplate(&EntryPointBase::InputPopUpTemplate),
                                    "InputPopUpTemplate");
}

SimpleImagePopUpBase* NavigationControl::CreateSimpleImagePopUp(const Entity* popupTemplate) {
    return AddPopUp<SimpleImagePopUpBase>(popupTemplate, "the simple image popup template");
}

// Asking also tidies: popups that are gone or no longer showing leave the list first.
bool NavigationControl::HasPopUps() {
    // A popup that closed by its own button must not take a press of the back key.
    std::erase_if(PopUps, [](const Ref<PopUpBase>& p) { return !p || !p->IsShowing(); });
    return !PopUps.empty();
}

void NavigationControl::CloseTopPopUp() {
    // This call also makes sure that the last entry exists and is showing.
    if (!HasPopUps()) return;
    const Ref<PopUpBase> top = PopUps.back();
    // True means the popup used the press for a layer of its own, so it stays open and listed.
    if (top->CloseOwnLayer()) return;
    // Taken off the list before it closes, so code run by the closing no longer finds it there.
    // The local Ref still refers to it.
    PopUps.pop_back();
    top->CloseAndDestroy(PopUpResult::Dismissed);
}

void NavigationControl::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    EntryPointBase* entry = EntryPointBase::Current.Get();
    const std::shared_ptr<NavigationControllerBase> nav = EntryPointBase::NavigationController;
    if (!entry || !nav) return;
    // With no page to go back to, the promotion takes the place of leaving, if it is switched on.
    // Escape navigation is turned off first, so further presses do not reach GoBack while the flag
    // stays false.
    if (!nav->CanGoBack() && entry->ShowPromotion) {
        entry->BackNavigationByEscape = false;
        ShowExitPromotion();
    } else if (entry->BackNavigationByEscape) {
        nav->GoBack();
    }
}

void NavigationControl::ShowExitPromotion() {
    // The promotion sits above navigation; the entry component reaches it.
    if (EntryPointBase* entry = EntryPointBase::Current.Get()) entry->ShowExitPromotion(this);
}

}  // namespace tw
