#pragma once
// The parents' corner: a page for grown-ups, reached through a hold-to-unlock button,
// built from the settings controls, the strip and the progress bar:
//   - music and sounds switches: the media player's mute switches, which store the same
//     "PlayBackgroundMusic" and "PlaySounds" options the menu reads;
//   - an easy-tracing switch ("EasyTracing"; the game page applies it to its pen, see
//     EasyTracing.h);
//   - "Start again from A" behind a confirmation popup: only the child's progress
//     (OptionsProvider::ResetProgress) is cleared;
//   - a note that nothing leaves the device (a text of the scene);
//   - the 26 letters on a strip (LetterItemTemplate copies under Strip), the completed
//     ones marked with their Mark child, and a progress bar of 26 steps filled to the
//     letters completed; both follow a reset at once.
// Everything is read from and written to the options store when it changes.
//
// Scene set-up: Settings (a SettingsHelper with the control templates), Strip (a
// StripManager whose Strip has no items yet), LetterItemTemplate (a StripItem with
// children "Letter" (a SpriteRenderer) and "Mark"), Letters (the sheet with sprites
// "A" .. "Z"), Progress (a ProgressBar), Summary (a UIText for "n of 26 letters").
// Missing parts are logged and left out; the rest of the page works.
//
// Words: the rows, the confirmation and the summary take their words from the fields
// below (English by default), so ComponentLockalizers on the page can write them per
// interface language before the first frame builds the rows. SummaryFormat's "{done}"
// and "{all}" stand for the letters completed and the letters in all; SummaryFormatOne
// is its singular form, used for the counts SummaryPluralRule (a PluralRule, "one: 1"
// or French "one: 0 1") names.

#include <string>

#include "menu/ParentsCornerLayout.h"
#include "navigation/PageBase.h"
#include "platform/core/Ref.h"

namespace tw {

class OptionsProvider;
class ProgressBar;
class SettingsButtonSimple;
class SettingsCheckbox;
class SettingsHelper;
class StripManager;
class TextPopUpBase;
class Texture;
class UIText;

class ParentsCornerPage : public PageBase {
    TW_OBJECT(ParentsCornerPage, PageBase)
public:
    ParentsCornerPage() = default;

    // Designer-set.
    Ref<SettingsHelper> Settings;
    Ref<StripManager> Strip;
    Ref<Entity> LetterItemTemplate;
    Ref<Texture> Letters;
    Ref<ProgressBar> Progress;
    Ref<UIText> Summary;
    std::string SoundTitle = "Sound";
    std::string MusicLabel = "Music";
    std::string SoundsLabel = "Sounds";
    std::string TracingTitle = "Tracing";
    std::string EasyTracingLabel = "Easy tracing";
    std::string StartAgainLabel = "Start again from A";
    std::string StartAgainTitle = "Start again?";
    std::string StartAgainMessage =
        "All letters but A will be locked again. Sound and tracing settings stay as they are.";
    std::string CancelLabel = "Cancel";
    std::string StartAgainOkLabel = "Start again";
    std::string SummaryFormat = "{done} of {all} letters completed";
    std::string SummaryFormatOne = "{done} of {all} letters completed";
    std::string SummaryPluralRule = "one: 1";

    // The rows, once made (first frame).
    Ref<SettingsCheckbox> MusicSwitch;
    Ref<SettingsCheckbox> SoundsSwitch;
    Ref<SettingsCheckbox> EasyTracingSwitch;
    Ref<SettingsButtonSimple> StartAgainButton;

    // Opens the "start again from A" confirmation (none when the popup cannot be made).
    TextPopUpBase* AskStartAgain();
    // The strip's marks, the bar and the summary from the stored progress.
    void ShowProgress(bool animate);

    // SummaryFormat or SummaryFormatOne, as the plural rule picks for `completed`, with the
    // numbers put in. A rule that does not parse is logged and read as "one: 1".
    std::string SummaryText(int completed) const;

protected:
    void Start() override;
    void Update() override;

private:
    void BuildSettings();
    void BuildStrip();
    void HideStartStar();
    void SetMusic(bool on);
    void SetSounds(bool on);
    static OptionsProvider* Options();

    ParentsCornerLayout _layout;
};

}  // namespace tw
