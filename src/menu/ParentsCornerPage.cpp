/*
 * Builds the grown-ups' page once in Start: the switches, the strip of letters and the progress
 * bar, then fills in the stored progress. Switch changes go straight to the media player or the
 * options store, while starting again first asks through a popup. ShowProgress is the one place
 * where the marks, the bar and the summary are refreshed, so it must follow both the building of
 * those parts and a reset. Update keeps the strip's input and the panel layout in step with the
 * popups and the screen.
 */
#include "menu/ParentsCornerPage.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/EntryPointBase.h"
#include "audio/MediaPlayer.h"
#include "menu/OptionsProvider.h"
#include "navigation/SettingsHelper.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gui/UIText.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"
#include "ui/PluralRule.h"
#include "ui/ProgressBar.h"
#include "ui/ProgressItemBase.h"
#include "ui/ProgressSegmentBase.h"
#include "ui/SettingsButtonSimple.h"
#include "ui/SettingsCheckbox.h"
#include "ui/SettingsTitle.h"
#include "ui/StripItemBase.h"
#include "ui/StripManager.h"
#include "ui/TextPopUpBase.h"
#include "ui/UIButtonSimple.h"
#include "util/EntityExtendetMethods.h"

namespace tw {

// Binds each field to a name for the type system; a renamed string here would no longer match data
// saved under the old name.
TW_REGISTER_TYPE(ParentsCornerPage) {
    type.Field("Settings", &ParentsCornerPage::Settings);
    type.Field("Strip", &ParentsCornerPage::Strip);
    type.Field("LetterItemTemplate", &ParentsCornerPage::LetterItemTemplate);
    type.Field("Letters", &ParentsCornerPage::Letters);
    type.Field("Progress", &ParentsCornerPage::Progress);
    type.Field("Summary", &ParentsCornerPage::Summary);
    type.Field("SoundTitle", &ParentsCornerPage::SoundTitle);
    type.Field("MusicLabel", &ParentsCornerPage::MusicLabel);
    type.Field("SoundsLabel", &ParentsCornerPage::SoundsLabel);
    type.Field("TracingTitle", &ParentsCornerPage::TracingTitle);
    type.Field("EasyTracingLabel", &ParentsCornerPage::EasyTracingLabel);
    type.Field("StartAgainLabel", &ParentsCornerPage::StartAgainLabel);
    type.Field("StartAgainTitle", &ParentsCornerPage::StartAgainTitle);
    type.Field("StartAgainMessage", &ParentsCornerPage::StartAgainMessage);
    type.Field("CancelLabel", &ParentsCornerPage::CancelLabel);
    type.Field("StartAgainOkLabel", &ParentsCornerPage::StartAgainOkLabel);
    type.Field("SummaryFormat", &ParentsCornerPage::SummaryFormat);
    type.Field("SummaryFormatOne", &ParentsCornerPage::SummaryFormatOne);
    type.Field("SummaryPluralRule", &ParentsCornerPage::SummaryPluralRule);
}

namespace {

constexpr int kLetters = OptionsProvider::LettersCount;

// Gives null both when no player exists and when it is of another type; the callers then write to
// the options themselves.
std::shared_ptr<MediaPlayer> Player() {
    return std::dynamic_pointer_cast<MediaPlayer>(EntryPointBase::MediaPlayer);
}

SettingsTitle* AddTitle(SettingsHelper& settings, const std::string& text) {
    SettingsTitle* title = settings.AddControl<SettingsTitle>();
    if (title) title->SetLabel(text);
    return title;
}

}  // namespace

OptionsProvider* ParentsCornerPage::Options() {
    return dynamic_cast<OptionsProvider*>(EntryPointBase::Options.get());
}

// Chooses the singular or plural format for the count and fills in its placeholders: "{done} of
// {all}" with 3 completed gives "3 of 26". A rule that does not parse falls back to the default
// one, so a text is still produced.
std::string ParentsCornerPage::SummaryText(int completed) const {
    std::optional<PluralRule> rule = PluralRule::Parse(SummaryPluralRule);
    if (!rule) {
        Log::Warning("ParentsCornerPage: SummaryPluralRule '" + SummaryPluralRule +
                         "' is no plural rule (\"one: 1\"); the English rule is used.",
                     this);
        rule = PluralRule();
    }
    std::string text = rule->Pick(completed, SummaryFormatOne, SummaryFormat);
    for (const auto& [key, value] : {std::pair<std::string, int>{"{done}", completed},
                                     std::pair<std::string, int>{"{all}", kLetters}}) {
        // The search resumes at the place just replaced. It cannot loop on its own output, because
        // digits never contain a placeholder.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, key.size(), std::to_string(value));
    }
    return text;
}

// The bar must be drawn before HideStartStar, which moves the stars and segments that drawing
// makes, and ShowProgress comes last because it marks the strip items built here. A missing
// options store costs only the switches; the letters and the bar still appear, with nothing
// completed.
void ParentsCornerPage::Start() {
    if (!Options()) {
        Log::Error(
            "ParentsCornerPage: no options store (start the app from its application scene); "
            "the switches are not shown.",
            this);
    } else {
        BuildSettings();
    }
    BuildStrip();
    if (Progress) {
        Progress->ItemsCount = kLetters;
        Progress->DrawProgressItems();
        HideStartStar();
    }
    ShowProgress(false);
}

void ParentsCornerPage::Update() {
    PageBase::Update();
    // The letters read the fingers themselves; an open popup must not scroll them.
    if (StripManager* strip = Strip.Get()) strip->IsManipulationsEnabled = !HasPopUps();
    _layout.Fit(GetEntity());
}

// Controls are added in the order they are to be listed. AddControl may give null, so each control
// is set up only if it was made, and one failure does not stop the rest.
void ParentsCornerPage::BuildSettings() {
    SettingsHelper* settings = Settings.Get();
    if (!settings) {
        Log::Error("ParentsCornerPage: Settings is not set; the switches are not shown.", this);
        return;
    }
    OptionsProvider* options = Options();
    AddTitle(*settings, SoundTitle);
    if ((MusicSwitch = settings->AddControl<SettingsCheckbox>())) {
        MusicSwitch->SetLabel(MusicLabel);
        MusicSwitch->InitValue(options->PlayBackgroundMusic());
        // The handler is attached after the initial value is set, so filling the switch from the
        // store cannot run SetMusic. The other switches keep the same order.
        MusicSwitch->OnChange.Add(this, [this](bool on) { SetMusic(on); });
    }
    if ((SoundsSwitch = settings->AddControl<SettingsCheckbox>())) {
        SoundsSwitch->SetLabel(SoundsLabel);
        SoundsSwitch->InitValue(options->PlaySounds());
        SoundsSwitch->OnChange.Add(this, [this](bool on) { SetSounds(on); });
    }
    AddTitle(*settings, TracingTitle);
    if ((EasyTracingSwitch = settings->AddControl<SettingsCheckbox>())) {
        EasyTracingSwitch->SetLabel(EasyTracingLabel);
        EasyTracingSwitch->InitValue(options->EasyTracing());
        // The store is looked up again at each change instead of capturing the pointer used while
        // building.
        EasyTracingSwitch->OnChange.Add(this, [](bool on) {
            if (OptionsProvider* o = Options()) o->SetEasyTracing(on);
        });
    }
    if ((StartAgainButton = settings->AddControl<SettingsButtonSimple>())) {
        if (StartAgainButton->Label) StartAgainButton->Label->text = StartAgainLabel;
        if (UIButtonSimple* button = StartAgainButton->UiButtonSimple.Get())
            button->Click.Add(this, [this](Object*) { AskStartAgain(); });
    }
}

// The switch says "on" but the player takes "muted", hence the negation. Only one branch runs,
// since the player also stores the option; the direct write is for when there is no player.
// SetSounds works the same way.
void ParentsCornerPage::SetMusic(bool on) {
    if (auto player = Player())
        player->SetIsMusicMuted(!on);  // stores PlayBackgroundMusic too
    else if (OptionsProvider* o = Options())
        o->SetPlayBackgroundMusic(on);
}

void ParentsCornerPage::SetSounds(bool on) {
    if (auto player = Player())
        player->SetIsMuted(!on);  // stores PlaySounds too
    else if (OptionsProvider* o = Options())
        o->SetPlaySounds(on);
}

// Makes one item per letter from the template and hands it to the strip, which is redrawn once
// after the last one. Items are added from A to Z, and ShowProgress relies on that order when it
// marks the first ones as completed.
void ParentsCornerPage::BuildStrip() {
    StripManager* strip = Strip.Get();
    if (!strip || !strip->Strip || !LetterItemTemplate) {
        Log::Error(
            "ParentsCornerPage: Strip or LetterItemTemplate is not set; the letters are not shown.",
            this);
        return;
    }
    for (int i = 0; i < kLetters; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        Entity* item =
            EntityExtendetMethods::AddChild(strip->Strip.Get(), LetterItemTemplate.Get());
        auto* stripItem = item ? item->GetComponent<StripItemBase>() : nullptr;
        if (!stripItem) {
            Log::Error("ParentsCornerPage: LetterItemTemplate has no StripItemBase.", this);
            // A template without the needed component would fail for every letter, so the unusable
            // copy is removed and the loop ends at the first one.
            if (item) EntityExtendetMethods::Destroy(item);
            return;
        }
        item->SetName(letter);
        Entity* picture = item->FindChild("Letter");
        auto* renderer = picture ? picture->GetComponent<SpriteRenderer>() : nullptr;
        // The picture is looked up by the letter's own name, "A" to "Z". If the sprite or its
        // renderer is absent, the item keeps the template's picture.
        auto* sprite = Letters ? dynamic_cast<Sprite*>(Letters->GetSubAsset(letter)) : nullptr;
        if (renderer && sprite) renderer->sprite = sprite;
        strip->AddNewItem(stripItem);
    }
    strip->Redraw();
}

void ParentsCornerPage::HideStartStar() {
    // The bar's first star is always lit (it stands for the start); here each star is a
    // letter done, so it is left out and the other 26 close up round the middle.
    const auto& stars = Progress->Stars();
    const auto& segments = Progress->Segments();
    if (stars.size() < 2 || segments.empty() || !stars[0] || !stars[1] || !segments[0]) return;
    // Half the spacing between two stars recentres the row once the first is gone. With stars at
    // 0, 40 and 80 the shift is 20: the remaining two move from 40 and 80 to 20 and 60, whose
    // middle is again 40.
    const float shift = (stars[1]->GetTransform()->GetLocalPosition().x -
                         stars[0]->GetTransform()->GetLocalPosition().x) /
                        2;
    stars[0]->GetEntity()->SetActive(false);
    segments[0]->GetEntity()->SetActive(false);
    // Only x changes. The hidden star and segment are moved along with the others, which has no
    // visible effect.
    auto move = [shift](Transform* t) {
        Vector3 p = t->GetLocalPosition();
        p.x -= shift;
        t->SetLocalPosition(p);
    };
    for (const auto& star : stars)
        if (star) move(star->GetTransform());
    for (const auto& segment : segments)
        if (segment) move(segment->GetTransform());
}

// Reads the count afresh from the store on each call, so it can be repeated after any change. The
// count is clamped to 0 to 26, which keeps an out-of-range stored value from reaching the bar and
// the summary.
void ParentsCornerPage::ShowProgress(bool animate) {
    const OptionsProvider* options = Options();
    const int completed = options ? std::clamp(options->OpenLevels(), 0, kLetters) : 0;
    if (StripManager* strip = Strip.Get()) {
        int i = 0;
        for (const Ref<StripItemBase>& item : strip->Items) {
            if (!item) continue;
            // The index advances only for items that exist, so gaps in the list do not shift the
            // marks. With 3 completed, items 0 to 2 show theirs and the rest hide it.
            if (Entity* mark = item->GetEntity()->FindChild("Mark")) mark->SetActive(i < completed);
            ++i;
        }
    }
    if (Progress) Progress->FillProgress(completed, animate);
    if (Summary) Summary->text = SummaryText(completed);
}

// Returns the popup without waiting for an answer, or null if none could be made. Nothing is reset
// until the result arrives, and any result other than Ok leaves the progress as it is.
TextPopUpBase* ParentsCornerPage::AskStartAgain() {
    TextPopUpBase* popup = CreatePopUp();
    if (!popup) return nullptr;
    popup->SetTitle(StartAgainTitle);
    popup->SetMessage(StartAgainMessage);
    popup->SetButtonsCount(2, false);
    popup->SetCancelButtonLable(CancelLabel);
    popup->SetOkButtonLable(StartAgainOkLabel);
    popup->ResultEvent.Add(this, [this](PopUpResult result) {
        if (result != PopUpResult::Ok) return;
        if (OptionsProvider* o = Options()) o->ResetProgress();
        // The reset changes only the store, so the page has to be refreshed here to stop showing
        // the old marks, stars and summary.
        ShowProgress(false);
    });
    return popup;
}

}  // namespace tw
