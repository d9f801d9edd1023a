/*
 * Switches the system language from a button and runs Init again on the image and text localisers
 * below this object, so the component has to sit above whatever should change.
 */
#include "demos/LanguagesDemo.h"

#include "platform/core/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Operations.h"
#include "platform/system/AppServices.h"
#include "ui/ComponentLockalizer.h"
#include "ui/ImageLocalizer.h"

namespace tw {

TW_REGISTER_TYPE(LanguagesDemo) {}
TW_REGISTER_OPERATION(LanguagesDemo, ShowEnglish)
TW_REGISTER_OPERATION(LanguagesDemo, ShowGerman)
TW_REGISTER_OPERATION(LanguagesDemo, ShowFrench)
TW_REGISTER_OPERATION(LanguagesDemo, ShowSpanish)

void LanguagesDemo::Show(SystemLanguage language) {
    // Set before the loops, so that the localisers run with the new language already in place.
    Engine::Current().App().SetSystemLanguage(language);
    for (ImageLocalizer* image : GetEntity()->GetComponentsInChildren<ImageLocalizer>(true))
        image->Init();
    for (ComponentLockalizer* text :
         GetEntity()->GetComponentsInChildren<ComponentLockalizer>(true))
        text->Init();
}

}  // namespace tw
