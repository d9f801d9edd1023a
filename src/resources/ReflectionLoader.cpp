/*
 * Puts a loaded picture into a component field chosen by name at run time, or empties that field
 * again. Setting and resetting both start with PictureField, which checks the slot and warns when
 * it is unusable. They then try a write for each supported field type; the type tests let through
 * only the one that fits. Sprite fields first need their sprite looked up by name in the sheet the
 * loader extracts.
 */
#include "resources/ReflectionLoader.h"

#include <typeindex>

#include "platform/core/Array.h"
#include "platform/core/Log.h"
#include "resources/ResourcesLoaderBase.h"

namespace tw {

namespace {

// Exact type match: a Ref to a class derived from T does not count. Field access through Get<T>
// below is made only after this test has passed for the same type.
template <class T>
bool Is(const FieldInfo& field) {
    return field.Type().cppType == std::type_index(typeid(T));
}

// Arrays and lists alike: a collection shorter than the flags is replaced by one of the
// flags' length with every element empty; flagged positions get `image`.
template <class C, class T>
void FillFlagged(const FieldInfo& field, Component* component, const std::vector<bool>& positions,
                 T* image) {
    // Another field type is passed over silently, which lets the callers try each collection type
    // in turn.
    if (!Is<C>(field)) return;
    C& collection = field.Get<C>(component);
    // With flags {false, true} and one element, the collection becomes two empty elements and then
    // position 1 gets the image; the old element 0 is lost. A collection of three keeps its size,
    // and elements 0 and 2 stay as they were.
    if (collection.size() < positions.size()) collection = C(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i]) collection[i] = image;
}

template <class T>
void LoadArrayOfImages(const FieldInfo& field, const ObjectToAttach& o, Component* component,
                       T* image) {
    FillFlagged<Array<Ref<T>>>(field, component, o.PositionsInCollection, image);
}

template <class T>
void LoadListOfImages(const FieldInfo& field, const ObjectToAttach& o, Component* component,
                      T* image) {
    FillFlagged<std::vector<Ref<T>>>(field, component, o.PositionsInCollection, image);
}

// These two tests list the field types that the writers below handle. A type added here without a
// matching write would pass PictureField and then be ignored without a warning.
bool TakesTexture(const FieldInfo& f) {
    return Is<Ref<Texture>>(f) || Is<Array<Ref<Texture>>>(f) || Is<std::vector<Ref<Texture>>>(f);
}

bool TakesSprite(const FieldInfo& f) {
    return Is<Ref<Sprite>>(f) || Is<Array<Ref<Sprite>>>(f) || Is<std::vector<Ref<Sprite>>>(f);
}

// The slot's field, or none with a warning that says what is wrong with the slot.
const FieldInfo* PictureField(const ObjectToAttach& o) {
    // Tested before anything else because the type lookup needs a component. A non-null result
    // therefore also tells the callers that the slot's component is present, and they use it
    // without another test.
    Component* component = o.Component.Get();
    if (!component) {
        Log::Warning("Resource binding: a slot of field '" + o.FieldName +
                     "' has no component; it is left empty.");
        return nullptr;
    }
    const FieldInfo* field = component->GetType().FindField(o.FieldName);
    if (!field) {
        Log::Warning("Resource binding: slot " + o.Describe() + ": " + component->GetType().Name() +
                         " has no field '" + o.FieldName + "'; the slot is left as it is.",
                     component);
        return nullptr;
    }
    if (!TakesTexture(*field) && !TakesSprite(*field)) {
        Log::Warning("Resource binding: slot " + o.Describe() + ": the field is a " +
                         field->Type().Describe() +
                         ", not a texture or sprite (or an array or list of them); the slot "
                         "is left as it is.",
                     component);
        return nullptr;
    }
    return field;
}

}  // namespace

// Compares names exactly and passes over empty entries in the sheet. Extraction may throw,
// depending on the loader, and the exception goes through to the caller.
Sprite* ReflectionLoader::FindSprite(ResourcesLoaderBase& loader, const AssetToLoad& asset,
                                     const std::string& spriteName, const std::string& slot) {
    Texture* texture = asset.LoadedTexture.Get();
    if (!texture) return nullptr;  // the missing picture was reported once already
    for (const Ref<Sprite>& sprite : loader.ExtractSprites(asset.Path, texture))
        if (sprite && sprite->GetName() == spriteName) return sprite.Get();
    Log::Warning("Resource binding: slot " + slot + ": no sprite '" + spriteName +
                 "' in the picture " + asset.Path + "; the slot gets none.");
    return nullptr;
}

void ReflectionLoader::SetImageWithReflection(const ObjectToAttach& objectToAttach,
                                              const AssetToLoad& currentImageObject,
                                              ResourcesLoaderBase& loader) {
    const FieldInfo* field = PictureField(objectToAttach);
    if (!field) return;
    Component* component = objectToAttach.Component.Get();
    Texture* texture = currentImageObject.LoadedTexture.Get();
    // Texture writes come first and do nothing for a sprite field. When the picture failed to
    // load, the null texture is written all the same, so the slot does not keep an earlier
    // picture.
    if (Is<Ref<Texture>>(*field)) field->Get<Ref<Texture>>(component) = texture;
    LoadArrayOfImages(*field, objectToAttach, component, texture);
    LoadListOfImages(*field, objectToAttach, component, texture);
    // Texture fields stop here, so that the sheet is not extracted and no sprite name is looked up
    // for them.
    if (!TakesSprite(*field)) return;
    Sprite* sprite = FindSprite(loader, currentImageObject, objectToAttach.SpriteName,
                                objectToAttach.Describe());
    // A sprite that was not found is written as null too, clearing the field or its flagged
    // positions.
    if (Is<Ref<Sprite>>(*field)) field->Get<Ref<Sprite>>(component) = sprite;
    LoadListOfImages(*field, objectToAttach, component, sprite);
    LoadArrayOfImages(*field, objectToAttach, component, sprite);
}

// Works from the field's type alone, so it needs neither the loader nor the picture that was set.
// Unflagged positions keep their content, unless the collection is shorter than the flags and is
// replaced by empty elements.
void ReflectionLoader::ResetImageWithReflection(const ObjectToAttach& objectToAttach) {
    const FieldInfo* field = PictureField(objectToAttach);
    if (!field) return;
    Component* component = objectToAttach.Component.Get();
    if (Is<Ref<Texture>>(*field)) field->Get<Ref<Texture>>(component) = nullptr;
    if (Is<Ref<Sprite>>(*field)) field->Get<Ref<Sprite>>(component) = nullptr;
    // The template argument is spelled out because nullptr gives the compiler nothing to deduce T
    // from.
    LoadArrayOfImages<Texture>(*field, objectToAttach, component, nullptr);
    LoadListOfImages<Texture>(*field, objectToAttach, component, nullptr);
    LoadArrayOfImages<Sprite>(*field, objectToAttach, component, nullptr);
    LoadListOfImages<Sprite>(*field, objectToAttach, component, nullptr);
}

}  // namespace tw
