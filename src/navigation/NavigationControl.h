#pragma once
// The base of every page: the navigation callbacks the controller calls and the page's
// loaded report.
//
// This is the part the service registry needs; page navigation fills in the callbacks
// (the loaded report after WaitTimeLoadScreen, texture binding, the back key), the
// page's popup list and the popup factories (CreatePopUp, CreateImagePopUp,
// CreateInputPopUp, CreateSimpleImagePopUp), which follow the slots below in that order.

#include <any>

#include "platform/scene/Component.h"
#include "platform/core/Multicast.h"

namespace tw {

class NavigationControl : public Component {
    TW_OBJECT(NavigationControl, Component)
public:
    // True from the page's loaded report until it is navigated from.
    bool IsActiv = false;
    // Seconds from OnNavigatedTo to the loaded report, at least; designer-set.
    float WaitTimeLoadScreen = 1.0f;
    // Raised (sender: the page) with the loaded report.
    Event<Object*> OnPageLoaded;

    // Sets IsActiv and raises OnPageLoaded.
    virtual void OnOnPageLoaded();
    // `arg` is what the navigating part handed over (the game page gets its letter as a
    // std::string), empty for none.
    virtual void OnNavigatedTo(std::any arg);
    virtual void OnNavigatedToCompleted() {}
    virtual void OnNavigatedFrom();
    virtual void OnNavigatedFromCompleted() {}
    virtual void LoadTexturesAndMaterials() {}
    virtual void UnLoadTextures() {}

protected:
    NavigationControl() = default;
};

}  // namespace tw
