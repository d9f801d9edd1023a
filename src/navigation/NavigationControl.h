#pragma once
// The base of every page: the navigation callbacks the controller calls, the page's
// loaded report and the device back key.
//
// Timeline of a page: OnNavigatedTo(arg) measures LoadTexturesAndMaterials(), waits the
// rest of WaitTimeLoadScreen (real seconds), then to the end of that frame, and reports
// itself loaded (OnOnPageLoaded: IsActiv, OnPageLoaded). OnNavigatedFrom clears IsActiv.
// Every frame the Escape key (the device back key) goes back through the controller
// while the entry's BackNavigationByEscape is set; on the start page with the entry's
// ShowPromotion set it first switches the back key off for the run and runs the exit
// promotion, which goes back (and so quits) while there is nothing to promote.
//
// Resource binding: the ResourcesLoaderSettingsBase on the page's own object (taken on
// creation, may be absent) loads its pictures in OnNavigatedTo when it does not follow
// its own enabling (LoadOnEnable off) and unloads them in OnNavigatedFrom, or in
// OnNavigatedFromCompleted with UnloadOnNavigateFromCompleted, when UnloadOnDisable is
// off. After every navigation away the engine frees the assets nothing refers to, and
// again when the page's object goes with its scene: the first release comes before the
// scene is unloaded, while the page's own objects still hold their pictures and sounds.
//
// Overrides call the base.

#include <any>
#include <vector>

#include "platform/core/Multicast.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace tw {

class Entity;
class ImagePopUpBase;
class InputPopUpBase;
class PopUpBase;
class ResourcesLoaderSettingsBase;
class SimpleImagePopUpBase;
class TextPopUpBase;

class NavigationControl : public Component {
    TW_OBJECT(NavigationControl, Component)
public:
    ~NavigationControl() override;

    // Popups open on this page, in opening order: navigation levels for the back key.
    // Whoever opens a popup on the page appends it here.
    std::vector<Ref<PopUpBase>> PopUps;
    // True from the page's loaded report until it is navigated from.
    bool IsActiv = false;
    // Seconds from OnNavigatedTo to the loaded report, at least; designer-set. Below 0
    // counts as 1.
    float WaitTimeLoadScreen = 1.0f;
    // Raised (sender: the page) with the loaded report.
    Event<Object*> OnPageLoaded;

    // Sets IsActiv and raises OnPageLoaded.
    virtual void OnOnPageLoaded();
    // `arg` is what the navigating part handed over (the game page gets its letter as a
    // std::string), empty for none. Starts the loaded report (see above).
    virtual void OnNavigatedTo(std::any arg);
    virtual void OnNavigatedToCompleted() {}
    // Clears IsActiv.
    virtual void OnNavigatedFrom();
    // Asks the engine to free the assets nothing refers to any more.
    virtual void OnNavigatedFromCompleted();
    // The binding's LoadAssets() when it exists and its LoadOnEnable is off.
    virtual void LoadTexturesAndMaterials();
    // Popups made from the entry's PopUpTemplate, ImagePopUpTemplate, InputPopUpTemplate,
    // or the given template: a copy under this page's object (clean local transform),
    // appended to PopUps and returned. None, with an error naming the template, when the
    // template is unset, carries no popup of that kind or lacks a part.
    TextPopUpBase* CreatePopUp();
    ImagePopUpBase* CreateImagePopUp();
    InputPopUpBase* CreateInputPopUp();
    SimpleImagePopUpBase* CreateSimpleImagePopUp(const Entity* popupTemplate);

    // Whether PopUps holds a popup still showing (entries destroyed or closing are
    // dropped first).
    bool HasPopUps();
    // Takes the last showing popup off PopUps and closes it; once it has slid out it is
    // deactivated and destroyed. A popup whose own layer takes the press
    // (PopUpBase::CloseOwnLayer) stays.
    void CloseTopPopUp();
    // The binding's UnloadAssets() when it exists and its UnloadOnDisable is off.
    virtual void UnLoadTextures();

protected:
    NavigationControl();

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    // The exit promotion of the start page (PromotionsHelper); with nothing to promote it
    // goes back, which quits.
    virtual void ShowExitPromotion();

    Ref<ResourcesLoaderSettingsBase> _resourcesLoaderSettings;

private:
    bool _navigatedAway = false;

    template <class T>
    T* AddPopUp(const Entity* popupTemplate, const char* templateName);
};

}  // namespace tw
