#pragma once
// The base of input popups: a text popup with a text input field. On creation it asks
// the on-screen keyboard to hide its own line of the edited text (the field shows it).

#include <string>

#include "ui/TextPopUpBase.h"

namespace tw {

class InputPopUpBase : public TextPopUpBase {
    TW_OBJECT(InputPopUpBase, TextPopUpBase)
public:
    // Designer-set: the OK button takes touches only while the text is not empty.
    bool BlockOkButtonIfEmpty = false;

    virtual std::string InputText() const = 0;
    virtual void SetPlaceholder(const std::string& text) = 0;

protected:
    InputPopUpBase() = default;
    void OnCreate() override;
};

}  // namespace tw
