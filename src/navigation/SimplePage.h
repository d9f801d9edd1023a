#pragma once
// A plain page whose buttons navigate, each with the entry's click sound: OpenNextPage
// goes forward to NextPage, GoBackPage goes back (and so, on the start page, quits). Designer call
// lists name the two operations ("onClick": [{"target": {"ref": id}, "operation":
// "OpenNextPage"}]).

#include "navigation/PageBase.h"

namespace tw {

class SimplePage : public PageBase {
    TW_OBJECT(SimplePage, PageBase)
public:
    SimplePage() = default;

    // Where OpenNextPage goes; designer-set. Unset (no SceneGuid): the button does
    // nothing.
    tw::PageBaseLink NextPage;

    void OpenNextPage();
    void GoBackPage();
};

}  // namespace tw
