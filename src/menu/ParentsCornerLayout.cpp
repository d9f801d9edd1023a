/*
 * Refits two panels whenever the screen size or the canvas scale changes, always calculating from
 * the designed geometry captured on the first call. Text size is judged in canvas units: if any
 * text falls below the minimum, the settings panel is scaled as a whole while the progress panel
 * gets larger fonts and a new width. If all texts are large enough, the designed values are
 * written back, so a layout can go both ways.
 */
#include "menu/ParentsCornerLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gui/UIText.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"
#include "ui/Stretch.h"

namespace tw {

// The lookup runs once and its outcome is kept, failure included, so later calls neither search
// nor warn again. The rects and texts are held as raw pointers and must outlive this object's use.
bool ParentsCornerLayout::Remember(Entity* page) {
    if (_remembered) return !_missing;
    _remembered = true;
    Entity* settings = page->FindChild("SettingsPanel");
    Entity* progress = page->FindChild("ProgressPanel");
    _settings.rect = settings ? settings->GetRectTransform() : nullptr;
    _progress.rect = progress ? progress->GetRectTransform() : nullptr;
    if (!_settings.rect || !_progress.rect || !page->GetRectTransform()) {
        _missing = true;
        Log::Warning(
            "ParentsCornerLayout: the page needs a SettingsPanel and a ProgressPanel "
            "(rect transforms) on a canvas; the designed layout is kept.");
        return false;
    }
    // These values must be read before Fit first changes the panels; otherwise each refit would
    // build on the previous one.
    for (Designed* d : {&_settings, &_progress}) {
        d->size = d->rect->GetSizeDelta();
        d->position = d->rect->GetAnchoredPosition();
    }
    for (UIText* text : progress->GetComponentsInChildren<UIText>(true))
        _progressFonts.emplace_back(text, text->fontSize);
    return true;
}

void ParentsCornerLayout::Fit(Entity* page) {
    if (!page || !Remember(page)) return;
    // Keyed on the canvas's scale too: it may follow the screen a frame late.
    const Vector2 screen = Stretch::ScreenSize();
    const float scale = page->GetTransform()->GetLossyScale().y;
    // Returning before the size is recorded lets the next call try again.
    if (scale <= 0) return;  // the canvas is not laid out yet
    if (screen.x == _fittedFor.x && screen.y == _fittedFor.y && scale == _fittedScale) return;
    _fittedFor = screen;
    _fittedScale = scale;

    // The settings rows exist from the page's first frame; their texts set its growth.
    const float minUnits = MinTextPixels / scale;
    int smallest = 0;
    for (UIText* text : _settings.rect->GetEntity()->GetComponentsInChildren<UIText>(true))
        if (!text->text.empty())
            smallest = smallest ? std::min(smallest, text->fontSize) : text->fontSize;
    bool small = smallest > 0 && float(smallest) < minUnits;
    for (const auto& [text, size] : _progressFonts)
        small = small || float(size) < minUnits;

    const Rect canvas = page->GetRectTransform()->GetRect();
    // With a smallest text of 16 and a need of 24 units, the panel grows by 1.5. If only the
    // progress texts are too small, it stays at 1.
    const float grow = small && smallest > 0 ? std::max(1.0f, minUnits / float(smallest)) : 1.0f;
    const int font = int(std::ceil(minUnits));
    for (const auto& [text, size] : _progressFonts)
        text->fontSize = small ? std::max(size, font) : size;
    if (!small) {
        for (Designed* d : {&_settings, &_progress}) {
            d->rect->SetSizeDelta(d->size);
            d->rect->SetAnchoredPosition(d->position);
            d->rect->SetLocalScale({1, 1, 1});
        }
        return;
    }
    // Down to the strip, from the designed top (a negative offset from the canvas's top).
    const float height = std::max(_settings.size.y * grow,
                                  canvas.height * (1 - LetterStripReserve) + _settings.position.y);
    // The settings x is treated as that panel's left edge and the progress x as its right edge:
    // -500 and 500 with widths 400 and 560 leave a gap of 40.
    const float gap =
        _progress.position.x - _settings.position.x - _settings.size.x - _progress.size.x;
    const float settingsWidth = _settings.size.x * grow;
    const float progressWidth =
        std::max(_progress.size.x, canvas.width - 2 * SideMargin - settingsWidth - gap);
    const float total = settingsWidth + gap + progressWidth;
    _settings.rect->SetLocalScale({grow, grow, 1});
    // The local scale multiplies the height again, so it is divided out here: 630 at a growth of
    // 1.5 is set as 420 and drawn as 630.
    _settings.rect->SetSizeDelta({_settings.size.x, height / grow});
    _settings.rect->SetAnchoredPosition({-total / 2, _settings.position.y});
    _progress.rect->SetSizeDelta({progressWidth, height});
    _progress.rect->SetAnchoredPosition({total / 2, _progress.position.y});
}

}  // namespace tw
