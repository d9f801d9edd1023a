/*
 * Shows the stickers won so far as a grid of places, and flies newly won ones into the book
 * button. OnEnable only sets a flag; the next Update takes the new letters from the options store,
 * clears them there and starts one timed flight for each. A flight that ends swells the button,
 * plays a sound and redraws the places if the book is open. Open builds the grid once, then reads
 * the store again each time. Pictures are looked up through the book button's own sprite, and
 * OnDisable lets go of the places' sprites and the flights.
 */
#include "menu/StickerBook.h"

#include <algorithm>
#include <memory>

#include "animation/DoubleAnimation.h"
#include "animation/Storyboard.h"
#include "animation/Vector2Animation.h"
#include "app/Application.h"
#include "app/EntryPointBase.h"
#include "audio/MediaPlayerBase.h"
#include "audio/SoundNames.h"
#include "menu/OptionsProvider.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/display/Screen.h"
#include "platform/gui/Button.h"
#include "platform/gui/UIImage.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"  // a sprite's sheet
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "promotion/INativePlugin.h"

namespace tw {

TW_REGISTER_TYPE(StickerBook) {
    type.Field("BookButton", &StickerBook::BookButton);
    type.Field("CloseButton", &StickerBook::CloseButton);
    type.Field("Pages", &StickerBook::Pages);
    type.Field("Sheet", &StickerBook::Sheet);
    type.Field("Places", &StickerBook::Places);
    type.Field("Columns", &StickerBook::Columns);
    type.Field("PlaceSize", &StickerBook::PlaceSize);
    type.Field("Gap", &StickerBook::Gap);
    type.Field("FlySeconds", &StickerBook::FlySeconds);
    type.Field("FlyEvery", &StickerBook::FlyEvery);
}

// The place list is matched to a set by position, so a place's index is also its letter's index in
// `letters`.
const std::vector<StickerBook::Set>& StickerBook::Sets() {
    static const std::vector<Set> sets = {
        {OptionsProvider::CapitalsStickers, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}};
    return sets;
}

// The application's own store comes first and the entry point's is the fallback. The result can be
// null, so callers test it.
std::shared_ptr<OptionsProvider> StickerBook::Options() const {
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get()))
        if (app->AppOptions) return app->AppOptions;
    return std::dynamic_pointer_cast<OptionsProvider>(EntryPointBase::Options);
}

// Without an application or a native bridge, language and country stay empty and the key is asked
// for with empty strings.
std::string StickerBook::NameSound(char letter) {
    std::string language, country;
    if (auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get())) {
        if (auto bridge = app->GetNativePlugin()) {
            language = bridge->Language();
            country = bridge->Country();
        }
    }
    return std::string(SoundNames::VoiceOversAnimalNamesPath) +
           SoundNames::VoiceOverKey(std::string(1, letter), language, country);
}

// Looked up on each call and not kept, so a sheet that comes or goes with the button's picture is
// noticed. A missing button, image or sprite gives null.
const Asset* StickerBook::StickerSheet() const {
    const UIImage* image = BookButton ? BookButton->GetEntity()->GetComponent<UIImage>() : nullptr;
    const Sprite* book = image ? image->GetSprite() : nullptr;
    return book ? book->GetTexture() : nullptr;
}

Sprite* StickerBook::StickerSprite(char letter) const {
    const Asset* sheet = StickerSheet();
    if (!sheet) return nullptr;
    // The stickers are named after their animals (capitals), whose first letter is the
    // letter's; the sheet's own pictures have lower-case names.
    if (letter) {
        // The first part whose name starts with the letter wins, and case counts: 'B' never
        // matches a name starting with 'b'. Two names with the same capital would leave the later
        // one unused.
        for (Asset* part : sheet->GetSubAssets()) {
            if (part && !part->GetName().empty() && part->GetName()[0] == letter)
                return dynamic_cast<Sprite*>(part);
        }
    }
    // Reached for letter 0, which asks for the empty place, and for a letter that no name starts
    // with. The result is null if the sheet has no such sprite.
    return dynamic_cast<Sprite*>(sheet->GetSubAsset("empty"));
}

// The click handlers hold a Ref to the book and test it, since a button may outlive this
// component. The pages are closed here however the scene was saved.
void StickerBook::Start() {
    if (!BookButton) Log::Error("StickerBook: set BookButton to the book's button", this);
    Ref<StickerBook> self = this;
    if (BookButton) {
        BookButton->Click.Add(this, [self] {
            if (self) self->IsOpen() ? self->Close() : self->Open();
        });
    }
    if (CloseButton) {
        CloseButton->Click.Add(this, [self] {
            if (self) self->Close();
        });
    }
    if (Pages) Pages->SetActive(false);
}

void StickerBook::OnEnable() {
    // A frame later: the map is shown and hidden within one frame while it preloads.
    _flyPending = true;
}

void StickerBook::OnDisable() {
    // The map's pictures go with it: nothing here may keep the sheet, and the book shuts,
    // or the map would come back with a book of blank places.
    Close();
    // Hidden before the next Update, the map never reaches FlyNewStickers, so the store keeps its
    // new stickers for the next showing.
    _flyPending = false;
    for (Ref<Entity>& flight : _flights) {
        if (flight) Destroy(flight.Get());
    }
    _flights.clear();
    _flying = 0;
    // The place objects stay and only their sprites go; RefreshPlaces in the next Open fills them
    // again.
    for (Ref<UIImage>& place : _places) {
        if (place) place->SetSprite(nullptr);
    }
}

void StickerBook::Update() {
    // Fitted each frame while open, so a change of the screen's size is followed.
    if (IsOpen()) FitSheet();
    if (!_flyPending) return;
    _flyPending = false;
    FlyNewStickers();
}

// The tighter side decides the scale. A 1400 x 1000 sheet in a room of 1000 x 600 gives 0.7 for
// the width and 0.582 for the height, so 0.582 is used; a larger room stops at 1.
void StickerBook::FitSheet() {
    if (!Sheet || !Pages || !Pages->GetRectTransform()) return;
    const Vector2 room = Pages->GetRectTransform()->GetRect().Size();
    const Vector2 need = Sheet->GetSizeDelta();
    // Both sizes are divisors below.
    if (need.x <= 0 || need.y <= 0) return;
    // A small margin all round, never larger than designed.
    const float scale = std::min({1.0f, room.x * 0.98f / need.x, room.y * 0.97f / need.y});
    // Written only on a change, because this runs every frame while the book is open.
    if (Sheet->GetLocalScale().x != scale) Sheet->SetLocalScale({scale, scale, 1});
}

bool StickerBook::IsOpen() const {
    return Pages && Pages->ActiveSelf();
}

// The order matters: places must exist before they get sprites, and they get them before the pages
// are shown. FitSheet is called here too, so the sheet does not wait for the next Update to be
// scaled.
void StickerBook::Open() {
    if (!Pages) return;
    BuildPlaces();
    RefreshPlaces();
    Pages->SetActive(true);
    FitSheet();
}

void StickerBook::Close() {
    if (Pages) Pages->SetActive(false);
}

void StickerBook::BuildPlaces() {
    // A filled list means the grid exists, so opening again adds no second set. Without Places the
    // list stays empty and the book opens with no places.
    if (!_places.empty() || !Places) return;
    const std::string& letters = Sets().front().letters;
    // At least one column, as the count is a divisor below.
    const int columns = std::max(1, Columns);
    // Rounds up: 26 letters in 7 columns give (26 + 6) / 7 = 4 rows.
    const int rows = (static_cast<int>(letters.size()) + columns - 1) / columns;
    const Vector2 step = PlaceSize + Gap;
    for (size_t i = 0; i < letters.size(); ++i) {
        const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
        // The last row is centred when it is not full.
        const int inRow = std::min(columns, static_cast<int>(letters.size()) - row * columns);
        Entity* place =
            Entity::Create(std::string("Place ") + letters[i], Places->GetEntity(), true);
        RectTransform* rect = place->GetRectTransform();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta(PlaceSize);
        // Offsets are from the centre of Places, with row 0 at the top. With 7 columns and a step
        // of 270 x 220, 'A' is at (-810, 330); the last row holds 5 places, so 'V' starts it at
        // (-540, -330).
        rect->SetAnchoredPosition({(static_cast<float>(column) - (inRow - 1) / 2.0f) * step.x,
                                   ((rows - 1) / 2.0f - static_cast<float>(row)) * step.y});
        auto* image = place->AddComponent<UIImage>();
        image->preserveAspect = true;
        auto* button = place->AddComponent<Button>();
        Ref<StickerBook> self = this;
        // Copied into the handler, so each button keeps its own index after the loop moves on.
        const int index = static_cast<int>(i);
        button->Click.Add(this, [self, index] {
            if (self) self->TapPlace(index);
        });
        _places.push_back(image);
    }
}

void StickerBook::RefreshPlaces() {
    const auto options = Options();
    const Set& set = Sets().front();
    for (size_t i = 0; i < _places.size(); ++i) {
        const char letter = set.letters[i];
        // Without a store every place is drawn as empty.
        const bool won = options && options->HasSticker(set.name, letter);
        if (UIImage* image = _places[i].Get()) image->SetSprite(StickerSprite(won ? letter : 0));
    }
}

void StickerBook::Bounce() {
    if (!BookButton) return;
    // The book takes the sticker in: a short swell of its button (with the appearing
    // sound, in FlyNewStickers).
    Ref<Transform> button = BookButton->GetTransform();
    auto* board = BookButton->GetEntity()->AddComponent<Storyboard>();
    auto swell = std::make_shared<DoubleAnimation>();
    swell->From = 1.25f;
    // The swell ends at scale 1, so the button is taken to have a designed scale of 1.
    swell->To = 1.0f;
    swell->Duration = TimeSpan::FromSeconds(0.3);
    swell->Tick += [button](float v) {
        if (button) button->SetLocalScale({v, v, 1});
    };
    board->Children.push_back(swell);
    board->Begin();
}

// Null for an index out of range, which before the first Open means every index.
UIImage* StickerBook::Place(int index) const {
    return index >= 0 && index < PlaceCount() ? _places[static_cast<size_t>(index)].Get() : nullptr;
}

void StickerBook::TapPlace(int index) {
    const Set& set = Sets().front();
    // Checked against the set's letters and not the built places, so this also works before the
    // book has been opened.
    if (index < 0 || index >= static_cast<int>(set.letters.size())) return;
    const char letter = set.letters[static_cast<size_t>(index)];
    const auto options = Options();
    // The store is asked at the moment of the tap; a place not yet won stays silent.
    if (!options || !options->HasSticker(set.name, letter)) return;
    if (const auto& player = EntryPointBase::MediaPlayer) player->PlaySound(NameSound(letter));
}

void StickerBook::FlyNewStickers() {
    const auto options = Options();
    // These tests come before the new stickers are cleared. If the sheet is not loaded yet, they
    // stay in the store for a later call.
    if (!options || !BookButton || !StickerSheet()) return;
    const Set& set = Sets().front();
    const std::string fresh = options->NewStickers(set.name);
    if (fresh.empty()) return;
    // Cleared before the flights start, so a second call finds nothing to repeat, and a flight cut
    // short by OnDisable is not flown again.
    options->ClearNewStickers(set.name);
    // The target is read once; every flight of this batch ends where the button is now.
    const Vector3 target3 = BookButton->GetTransform()->GetPosition();
    const Vector2 from{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    const Vector2 to{target3.x, target3.y};
    Ref<StickerBook> self = this;
    for (size_t k = 0; k < fresh.size(); ++k) {
        Entity* flying = Entity::Create(std::string("Flying ") + fresh[k], GetEntity(), true);
        RectTransform* rect = flying->GetRectTransform();
        rect->SetSizeDelta(PlaceSize);
        rect->SetPosition({from.x, from.y, 0});
        auto* image = flying->AddComponent<UIImage>();
        image->SetSprite(StickerSprite(fresh[k]));
        image->preserveAspect = true;
        // A sticker in flight must not catch touches meant for what lies under it.
        image->raycastTarget = false;
        image->color = Color(1, 1, 1, 0);  // until its turn
        auto* board = flying->AddComponent<Storyboard>();
        // With the default times the third sticker (k = 2) starts after 1.2 s and lands at 2.1 s.
        // A flight lasts 0.9 s and the next starts after 0.6 s, so neighbours overlap by 0.3 s.
        const float delay = FlyEvery * static_cast<float>(k);
        Ref<RectTransform> r = rect;
        Ref<UIImage> picture = image;
        auto move = std::make_shared<Vector2Animation>();
        move->From = from;
        move->To = to;
        move->Duration = TimeSpan::FromSeconds(FlySeconds);
        // The delay goes in with a minus sign. Move and shrink need the same value, or the size
        // would run apart from the path.
        move->BeginTime = TimeSpan::FromSeconds(-delay);
        move->Tick += [r, picture](Vector2 v) {
            if (r) r->SetPosition({v.x, v.y, 0});
            // The first tick makes the picture visible; until then it is transparent in the middle
            // of the screen.
            if (picture) picture->color = Color::White();
        };
        auto shrink = std::make_shared<DoubleAnimation>();
        shrink->From = 1.6f;
        shrink->To = 0.35f;
        shrink->Duration = TimeSpan::FromSeconds(FlySeconds);
        shrink->BeginTime = TimeSpan::FromSeconds(-delay);
        shrink->Tick += [r](float v) {
            if (r) r->SetLocalScale({v, v, 1});
        };
        board->Children.push_back(move);
        board->Children.push_back(shrink);
        Ref<Entity> object = flying;
        // The flying object is destroyed even if the book is gone; the rest needs the book.
        board->Completed += [self, object](Storyboard*) {
            if (object) Destroy(object.Get());
            if (!self) return;
            std::erase(self->_flights, object);
            --self->_flying;
            self->Bounce();
            if (const auto& player = EntryPointBase::MediaPlayer)
                player->PlaySound(SoundNames::AppearingSound(1), false);
            if (self->IsOpen()) self->RefreshPlaces();
        };
        // Counted and listed before Begin, so Completed finds an entry to take off.
        ++_flying;
        _flights.push_back(flying);
        board->Begin();
    }
}

}  // namespace tw
