/*
 * Lays text out in font pixels and draws it as textured quads, with an optional caret. Drawing,
 * measuring and caret queries first go through UpdateLayout, which turns the rectangle into font
 * pixels and lets MakeLayout reuse or rebuild layout_. The glyphs in layout_ belong with atlas_,
 * and scale_ converts the layout's pixels back to canvas units, so these three and key_ must
 * change together.
 */
#include "platform/gui/UIText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/display/DrawList.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/scene/RectTransform.h"
#include "platform/text/GlyphAtlas.h"

namespace tw {

TW_REGISTER_TYPE(UIText) {
    type.Field("text", &UIText::text)
        .Field("font", &UIText::font)
        .Field("fontSize", &UIText::fontSize)
        .Field("alignment", &UIText::alignment)
        .Field("horizontalOverflow", &UIText::horizontalOverflow)
        .Field("verticalOverflow", &UIText::verticalOverflow)
        .Field("lineSpacing", &UIText::lineSpacing);
}

namespace {

// True when the x and y axes are neither rotated nor mirrored and are scaled alike; translation
// and depth are not looked at. Scales of 1.00005 and 1 pass, 1.001 and 1 do not.
bool AxisAligned(const Matrix4x4& m) {
    const float sx = m.m[0][0], sy = m.m[1][1];
    return std::abs(m.m[0][1]) < 1e-5f && std::abs(m.m[1][0]) < 1e-5f && sx > 0 && sy > 0 &&
           std::abs(sx - sy) <= 1e-4f * sy;
}

}  // namespace

Font* UIText::ActiveFont() const {
    if (Font* f = font.Get()) return f;
    return Font::Default();
}

// With a key, the layout is kept if nothing it depends on has changed, and the members describing
// it are updated on a rebuild. With a null key it builds into `out` without touching that kept
// state.
bool UIText::MakeLayout(float pixelScale, TextLayoutSettings settings, TextLayout& out, Key* key) {
    Font* f = ActiveFont();
    // NaN passes the comparison with 0, so the finite test is needed before rounding to an
    // integer.
    if (!f || fontSize <= 0 || pixelScale <= 0 || !std::isfinite(pixelScale)) return false;
    // Size 14 at scale 1.5 gives 21 pixels; at 1.33 it gives 18.62, rounded to 19.
    const long rounded = std::lround(static_cast<float>(fontSize) * pixelScale);
    const int px = static_cast<int>(std::clamp<long>(rounded, 1, Font::MaxPixelSize));
    GlyphAtlas* atlas = f->GetAtlas(px);
    if (!atlas) return false;
    if (key) {
        Key fresh{text, f, f->Revision(), px, settings};
        // The key alone is not enough: a replacement atlas could sit at the old address, and the
        // kept glyph pointers would then refer to the dropped one. The serial tells the two apart.
        if (fresh == *key && atlas == atlas_ && atlas->Serial() == atlasSerial_) return true;
        *key = std::move(fresh);
        atlas_ = atlas;
        atlasSerial_ = atlas->Serial();
        scale_ = pixelScale;
    }
    out.Build(DecodeUtf8(text), *atlas, settings);
    return true;
}

bool UIText::UpdateLayout() {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    const float s = PixelScale();
    const Rect r = rect->GetRect();
    TextLayoutSettings settings{std::max(0.0f, r.width * s),
                                std::max(0.0f, r.height * s),
                                alignment,
                                horizontalOverflow,
                                verticalOverflow,
                                lineSpacing};
    if (!MakeLayout(s, settings, layout_, &key_)) {
        // With no atlas remembered, the next successful call cannot match and must rebuild.
        atlas_ = nullptr;
        key_ = {};
        return false;
    }
    return true;
}

// UpdateLayout runs first to refresh key_ and scale_. The unwrapped text then goes into a
// temporary layout, so the wrapped one stays ready for drawing.
float UIText::GetPreferredWidth() {
    if (!UpdateLayout()) return 0;
    TextLayoutSettings settings = key_.settings;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout unwrapped;
    if (!MakeLayout(scale_, settings, unwrapped, nullptr)) return 0;
    return static_cast<float>(unwrapped.width) / scale_;
}

float UIText::GetPreferredHeight() {
    if (!UpdateLayout()) return 0;
    return static_cast<float>(layout_.height) / scale_;
}

void UIText::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    const float w = GetPreferredWidth();
    // The width must be set before the height is measured, because the height depends on where
    // lines wrap in the new width. Rounding up, 81.3 to 82 say, keeps the rectangle from being
    // narrower than its longest line.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::ceil(w));
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::ceil(GetPreferredHeight()));
}

void UIText::ShowCaret(int index, Color caretColor, float width) {
    caretIndex_ = std::max(index, 0);
    caretColor_ = caretColor;
    caretWidth_ = width;
}

int UIText::CharacterIndexAt(Vector2 screenPoint) {
    RectTransform* rect = GetRectTransform();
    if (!rect || !UpdateLayout()) return 0;
    const Vector3 local = rect->WorldToLocalMatrix().MultiplyPoint(
        {screenPoint.x, screenPoint.y, rect->GetPosition().z});
    const Rect r = rect->GetRect();
    // Measured from the rectangle's x and y corner, then scaled: 10 canvas units at scale 1.5 are
    // 15 font pixels.
    return layout_.IndexAt({(local.x - r.x) * scale_, (local.y - r.y) * scale_});
}

Vector2 UIText::CaretLocalPosition(int index) {
    RectTransform* rect = GetRectTransform();
    if (!rect || !UpdateLayout() || layout_.carets.empty()) return {};
    const auto i =
        static_cast<size_t>(std::clamp(index, 0, static_cast<int>(layout_.carets.size()) - 1));
    const Rect r = rect->GetRect();
    return {r.x + static_cast<float>(layout_.carets[i].x) / scale_,
            r.y + static_cast<float>(layout_.carets[i].baseline) / scale_};
}

void UIText::Draw(DrawList& list) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    const Color c = DrawColor();
    if (c.a <= 0) return;
    if (!UpdateLayout()) return;
    const Matrix4x4 m = rect->LocalToWorldMatrix();
    const Rect r = rect->GetRect();
    const float k = 1.0f / scale_;
    const bool aligned = AxisAligned(m);
    // Axis-aligned text snaps to whole screen pixels: glyph pixels land on screen pixels.
    const Vector3 origin = m.MultiplyPoint({r.x, r.y, 0});
    const float ox = std::round(origin.x), oy = std::round(origin.y);
    // Takes a box in font pixels from the rectangle's corner. Aligned text adds it straight to the
    // rounded origin, one font pixel per screen pixel; otherwise k turns it into canvas units and
    // the matrix places each corner, without snapping.
    auto place = [&](float x0, float y0, float x1, float y1, Vector3 corners[4]) {
        if (aligned) {
            corners[0] = {ox + x0, oy + y0, origin.z};
            corners[1] = {ox + x0, oy + y1, origin.z};
            corners[2] = {ox + x1, oy + y1, origin.z};
            corners[3] = {ox + x1, oy + y0, origin.z};
        } else {
            corners[0] = m.MultiplyPoint({r.x + x0 * k, r.y + y0 * k, 0});
            corners[1] = m.MultiplyPoint({r.x + x0 * k, r.y + y1 * k, 0});
            corners[2] = m.MultiplyPoint({r.x + x1 * k, r.y + y1 * k, 0});
            corners[3] = m.MultiplyPoint({r.x + x1 * k, r.y + y0 * k, 0});
        }
    };
    Vector3 corners[4];
    for (const TextLayout::Glyph& g : layout_.glyphs) {
        const AtlasGlyph& a = *g.glyph;
        const Texture* texture = atlas_->PageTexture(a.page);
        if (!texture) continue;
        const auto x0 = static_cast<float>(g.x), y0 = static_cast<float>(g.y);
        place(x0, y0, x0 + static_cast<float>(a.width), y0 + static_cast<float>(a.height), corners);
        list.AddQuad(texture, corners, atlas_->UV(a), c);
    }
    if (caretIndex_ >= 0 && !layout_.carets.empty()) {
        // An index past the end uses the last caret stop, so a caret survives the text getting
        // shorter.
        const auto i = std::min(static_cast<size_t>(caretIndex_), layout_.carets.size() - 1);
        const TextLayout::Caret& caret = layout_.carets[i];
        const auto x = static_cast<float>(caret.x), base = static_cast<float>(caret.baseline);
        place(x, base + static_cast<float>(layout_.descent), x + caretWidth_,
              base + static_cast<float>(layout_.ascent), corners);
        Color cc = caretColor_;
        // The caret has its own colour and does not pass through DrawColor, so the group's fading
        // is applied by hand.
        cc.a *= CanvasGroup::GroupAlpha(GetEntity());
        list.AddQuad(nullptr, corners, {0, 0, 1, 1}, cc);
    }
}

}  // namespace tw
