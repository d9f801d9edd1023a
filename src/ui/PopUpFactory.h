#pragma once
// Makes a popup from its template: a copy under `parent` with a clean local transform
// and the parent's layer (EntityExtendetMethods::AddChild), opened at once. Returns the
// popup, or none after an error naming the template when it is missing, carries no
// popup of the wanted kind, or was refused for a missing part (then nothing of it stays
// on the screen). Pages' popup factories build on this.

#include <string_view>

#include "platform/core/Ref.h"
#include "ui/PopUpBase.h"

namespace tw {

class Entity;

class PopUpFactory {
public:
    template <class T>
    static T* Create(Entity* parent, const Entity* templateRoot, std::string_view templateName) {
        return dynamic_cast<T*>(CreateOf(parent, templateRoot, templateName, T::StaticType()));
    }
    // The same by resource path ("UI/Popups/TextPopUp").
    template <class T>
    static T* Create(Entity* parent, std::string_view templatePath) {
        return dynamic_cast<T*>(
            CreateOf(parent, Load(templatePath), templatePath, T::StaticType()));
    }

private:
    // The template's root, or none.
    static const Entity* Load(std::string_view path);
    static PopUpBase* CreateOf(Entity* parent, const Entity* templateRoot,
                               std::string_view templateName, const TypeInfo& kind);
};

}  // namespace tw
