#pragma once
// The sticker book on the level map (our addition): every finished letter wins its
// animal's sticker (OptionsProvider::AddSticker, stored under new keys), which flies
// from the middle of the screen into the map's book button the next time the map shows.
// The button opens the book: a page of the set's places (the 26 capitals today), each a
// won sticker or an empty place; a won sticker tapped says the animal's name. The close
// button (or the button again) shuts it, and so does the map going away; while it is
// open the map ignores drags.
//
// The book is made of pages, one per set of letters (Sets, "Capitals" today), so small
// letters and numbers get a page each once they exist; a set's letters are its place
// names in order. Places are built in code under Places the first time the book opens.
//
// Designer-set: BookButton (an image showing the "book" sprite of the stickers' sheet,
// with a Button; the sheet, with a sprite per animal name and "empty", is the button's
// picture, so it comes and goes with the map's resource binding), Pages (the open book
// over the whole screen, inactive while closed), Sheet (the page under Pages, with
// Places, the rect the places are laid out in, and CloseButton): while the book is open
// the sheet is scaled down to fit a screen narrower or lower than its size (a phone at
// 844 x 390).
//
// Cost: nothing per frame while closed and nothing flies; the sticker sheet is one
// picture (5.3 MiB of pixels), held only while the map is shown.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class Asset;
class Button;
class OptionsProvider;
class RectTransform;
class Sprite;
class Storyboard;
class UIImage;

class StickerBook : public Component {
    TW_OBJECT(StickerBook, Component)
public:
    // Designer-set.
    Ref<tw::Button> BookButton;
    Ref<tw::Button> CloseButton;
    Ref<Entity> Pages;
    Ref<RectTransform> Sheet;
    Ref<RectTransform> Places;
    int Columns = 7;
    Vector2 PlaceSize{250, 192};  // canvas units
    Vector2 Gap{20, 28};
    float FlySeconds = 0.9f;  // one sticker's flight into the button
    float FlyEvery = 0.6f;    // between the starts of two flights

    // A set: its name in the store and its letters.
    struct Set {
        std::string name;
        std::string letters;
    };
    static const std::vector<Set>& Sets();

    void Open();
    void Close();
    bool IsOpen() const;
    // The stickers won since the map last showed, flying into the button one after the
    // other; they count as shown at once.
    void FlyNewStickers();
    int FlyingCount() const { return _flying; }
    // The places of the page shown, in the set's order (built at the first Open).
    UIImage* Place(int index) const;
    int PlaceCount() const { return static_cast<int>(_places.size()); }
    // What a tap on place `index` does: a won sticker says the animal's name.
    void TapPlace(int index);
    // The voice-over a won sticker of `letter` says ("VoiceOvers.AnimalNames/" + key).
    static std::string NameSound(char letter);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The stickers' sheet: the book button's picture (none while the map's pictures are
    // not loaded).
    const Asset* StickerSheet() const;
    Sprite* StickerSprite(char letter) const;
    void BuildPlaces();
    void FitSheet();
    void Bounce();
    void RefreshPlaces();
    std::shared_ptr<OptionsProvider> Options() const;

    std::vector<Ref<UIImage>> _places;
    std::vector<Ref<Entity>> _flights;
    bool _flyPending = false;
    int _flying = 0;
};

}  // namespace tw
