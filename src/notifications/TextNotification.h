#pragma once
// A news item with a title, a message, an OK button that opens a web address and a
// Cancel button, shown in the entry component's text popup (PopUpTemplate).
//
// OK is a hold-to-unlock button (child lock and banner on): its click marks the
// notification accepted, goes back (closing the popup) and opens OkAction. Cancel is a
// simple button that goes back.

#include <string>

#include "notifications/NotificationBase.h"

namespace tw {

class TextNotification : public NotificationBase {
public:
    TextNotification(std::string id, std::string type, std::string title, std::string text,
                     std::string okText, std::string okAction, std::string cancelText);

    const std::string& Title() const { return _title; }
    const std::string& Text() const { return _text; }
    const std::string& OkText() const { return _okText; }
    const std::string& OkAction() const { return _okAction; }
    const std::string& CancelText() const { return _cancelText; }

    bool Show(NavigationControl* page) override;

private:
    std::string _title;
    std::string _text;
    std::string _okText;
    std::string _okAction;
    std::string _cancelText;
};

}  // namespace tw
