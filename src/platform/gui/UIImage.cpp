/*
 * Draws a sprite, or a plain coloured rectangle without one, as a single quad, a quad cut to a
 * fill amount, or a grid of nine parts with borders, and answers hits by the sprite's alpha.
 * Drawing and hit testing start from the same active sprite and the same aspect fitting, so a
 * change to the fitting moves both the picture and the area that can be hit. Sizes in sprite
 * pixels become canvas units through one ratio, which serves both the native size and the sliced
 * borders. Nothing is cached between calls.
 */
#include "platform/gui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/display/DrawList.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/render/Texture.h"
#include "platform/scene/Entity.h"
#include "platform/scene/RectTransform.h"

namespace tw {

TW_REGISTER_ENUM(ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})
TW_REGISTER_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1})

TW_REGISTER_TYPE(UIImage) {
    type.Field("sprite", &UIImage::sprite)
        .Field("type", &UIImage::type)
        .Field("preserveAspect", &UIImage::preserveAspect)
        .Field("sliceBorder", &UIImage::sliceBorder)
        .Field("fillCenter", &UIImage::fillCenter)
        .Field("pixelsPerUnitMultiplier", &UIImage::pixelsPerUnitMultiplier)
        .Field("fillMethod", &UIImage::fillMethod)
        .Field("fillOrigin", &UIImage::fillOrigin)
        .Field("fillAmount", &UIImage::fillAmount)
        .Field("alphaHitTestMinimumThreshold", &UIImage::alphaHitTestMinimumThreshold);
}

namespace {

// `r` narrowed to the sprite's proportions, placed by the pivot.
Rect Fit(Rect r, const Sprite* s, Vector2 pivot) {
    // Without a sprite, or with an empty size on either side, there are no proportions to keep,
    // and the early returns also avoid dividing by zero.
    if (!s) return r;
    const Vector2 size = s->GetRect().Size();
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = size.x / size.y;
    // Too wide for the sprite: keep the height and cut the width. A 200 x 100 rectangle with a
    // square sprite becomes 100 wide, and a pivot of 0.5 moves its left edge by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Emit(DrawList& list, const Texture* texture, const Matrix4x4& m, Rect local, Rect uv,
          Color color) {
    if (local.width <= 0 || local.height <= 0) return;
    // Corners run bottom-left, top-left, top-right, bottom-right. The sliced path in Draw builds
    // its own corners in this same order, so change both together.
    const Vector3 corners[4] = {
        m.MultiplyPoint({local.XMin(), local.YMin(), 0}),
        m.MultiplyPoint({local.XMin(), local.YMax(), 0}),
        m.MultiplyPoint({local.XMax(), local.YMax(), 0}),
        m.MultiplyPoint({local.XMax(), local.YMin(), 0}),
    };
    list.AddQuad(texture, corners, uv, color);
}

// The drawn part for Filled images: cut along the fill direction.
void Cut(Rect& local, Rect& uv, FillMethod method, int origin, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // One axis of the rectangle and of its uv: start and length.
    auto cut = [&](float& start, float& length, float& uvStart, float& uvLength) {
        // The rectangle and its uv lose the same fraction, so the picture is uncovered rather than
        // squashed. With origin 1, length 200 and amount 0.25, 50 units stay and the start moves
        // by 150; any other origin keeps the start side.
        const float keep = length * amount, keepUV = uvLength * amount;
        if (origin == 1) {
            start += length - keep;
            uvStart += uvLength - keepUV;
        }
        length = keep;
        uvLength = keepUV;
    };
    if (method == FillMethod::Horizontal) {
        cut(local.x, local.width, uv.x, uv.width);
    } else {
        cut(local.y, local.height, uv.y, uv.height);
    }
}

}  // namespace

Sprite* UIImage::ActiveSprite() const {
    if (Sprite* s = overrideSprite_.Get()) return s;
    return sprite.Get();
}

// Sprite pixels per canvas unit: a sprite at 200 pixels per unit under a reference of 100 gives 2,
// so 64 pixels cover 32 units. The nearest scaler going up from this entity wins, and 100 stands
// in when there is none.
float UIImage::PixelsPerUnit() const {
    const Sprite* s = ActiveSprite();
    const float spritePpu = s ? s->GetPixelsPerUnit() : 100.0f;
    float reference = 100.0f;
    // The scaler of the canvas above (sliced images ask every frame: no dynamic casts).
    for (const Entity* e = GetEntity(); e; e = e->GetParent()) {
        const Component* scaler = nullptr;
        for (size_t i = 1; i < e->ComponentCount() && !scaler; ++i) {
            const Component* c = e->GetComponentAt(i);
            // Compares the exact type, so a class derived from CanvasScaler would not be found;
            // the match is what makes the static_cast below valid.
            if (c && &c->GetType() == &CanvasScaler::StaticType()) scaler = c;
        }
        if (scaler) {
            reference = static_cast<const CanvasScaler*>(scaler)->referencePixelsPerUnit;
            break;
        }
    }
    // A multiplier of zero or less counts as 1, and a reference of zero or less drops out of the
    // division.
    const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    return reference > 0 ? spritePpu / reference * multiplier : spritePpu * multiplier;
}

Vector2 UIImage::PreferredSize() const {
    const Sprite* s = ActiveSprite();
    if (!s) return {};
    return s->GetRect().Size() / PixelsPerUnit();
}

void UIImage::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    // Without a sprite PreferredSize is zero, which would collapse the rectangle, so the size is
    // left alone.
    if (!rect || !ActiveSprite()) return;
    const Vector2 size = PreferredSize();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void UIImage::Draw(DrawList& list) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    const Color c = DrawColor();
    if (c.a <= 0) return;
    const Sprite* s = ActiveSprite();
    const Texture* texture = s ? s->GetTexture() : nullptr;
    // A sprite with no texture draws nothing, while no sprite at all goes on with a null texture
    // and the full uv square.
    if (s && !texture) return;
    const Rect r = rect->GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Matrix4x4 m = rect->LocalToWorldMatrix();
    Rect uv = s ? s->GetUV() : Rect(0, 0, 1, 1);
    const Vector2 pivot = rect->GetPivot();

    switch (type) {
        case ImageType::Simple:
            Emit(list, texture, m, preserveAspect ? Fit(r, s, pivot) : r, uv, c);
            return;
        case ImageType::Filled: {
            Rect local = preserveAspect ? Fit(r, s, pivot) : r;
            Cut(local, uv, fillMethod, fillOrigin, fillAmount);
            Emit(list, texture, m, local, uv, c);
            return;
        }
        case ImageType::Sliced:
            break;
    }

    // Borders are left, bottom, right, top in sprite pixels. With no sprite or no border above
    // zero there is nothing to slice, and one stretched quad does.
    const Vector4 b = sliceBorder;
    if (!s || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
        Emit(list, texture, m, r, uv, c);
        return;
    }
    const float ppu = PixelsPerUnit();
    float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
    // Borders wider than the rectangle shrink together and keep their ratio: 30 and 10 in a width
    // of 20 become 15 and 5. Their uv is not shrunk, so the border art is squashed, not cropped.
    if (left + right > r.width) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float tw = static_cast<float>(texture->GetWidth()),
                th = static_cast<float>(texture->GetHeight());
    const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    float us[4] = {uv.XMin(), uv.XMin() + b.x / tw, uv.XMax() - b.z / tw, uv.XMax()};
    float vs[4] = {uv.YMin(), uv.YMin() + b.y / th, uv.YMax() - b.w / th, uv.YMax()};
    // Borders that meet leave no middle row or column of the sprite: stretch the one
    // texel where they meet instead (a band of no size samples nothing useful).
    if (us[2] - us[1] < 1.0f / tw) {
        const float mid = (us[1] + us[2]) * 0.5f;
        us[1] = mid - 0.5f / tw;
        us[2] = mid + 0.5f / tw;
    }
    if (vs[2] - vs[1] < 1.0f / th) {
        const float mid = (vs[1] + vs[2]) * 0.5f;
        vs[1] = mid - 0.5f / th;
        vs[2] = mid + 0.5f / th;
    }
    // Unturned, the grid lines go to whole screen pixels: the nine parts then meet
    // exactly, with no seam where the renderer rounds each part on its own.
    const bool aligned = std::abs(m.m[0][1]) < 1e-5f && std::abs(m.m[1][0]) < 1e-5f &&
                         m.m[0][0] > 0 && m.m[1][1] > 0;
    // Uses only scale and translation, so these values hold only when `aligned` is true; the
    // turned case goes through Emit and the full matrix.
    float sx[4], sy[4];
    for (int i = 0; i < 4; ++i) {
        sx[i] = std::round(m.m[0][0] * xs[i] + m.m[3][0]);
        sy[i] = std::round(m.m[1][1] * ys[i] + m.m[3][1]);
    }
    const float z = m.m[3][2];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect uvPart = Rect::MinMax(us[col], vs[row], us[col + 1], vs[row + 1]);
            if (!aligned) {
                Emit(list, texture, m, Rect::MinMax(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                     uvPart, c);
                continue;
            }
            // Rounding can close a thin band: edges at 10.2 and 10.4 both land on 10, and the part
            // is skipped.
            if (sx[col + 1] <= sx[col] || sy[row + 1] <= sy[row]) continue;
            const Vector3 corners[4] = {{sx[col], sy[row], z},
                                        {sx[col], sy[row + 1], z},
                                        {sx[col + 1], sy[row + 1], z},
                                        {sx[col + 1], sy[row], z}};
            list.AddQuad(texture, corners, uvPart, c);
        }
    }
}

// The rectangle test comes first because it is cheaper and because passing it proves there is a
// rect transform, which the code below uses unchecked.
bool UIImage::HitTest(Vector2 screenPoint) const {
    if (!UIGraphic::HitTest(screenPoint)) return false;
    const Sprite* s = ActiveSprite();
    const Texture* texture = s ? s->GetTexture() : nullptr;
    // With no threshold or no texture to read, the whole rectangle counts, including the margins
    // that preserveAspect leaves empty.
    if (alphaHitTestMinimumThreshold <= 0 || !texture) return true;
    const RectTransform* rect = GetRectTransform();
    // The screen point is given the rectangle's own depth before it is taken into local space, the
    // space GetRect is in.
    const Vector3 local = rect->WorldToLocalMatrix().MultiplyPoint(
        {screenPoint.x, screenPoint.y, rect->GetPosition().z});
    // Sliced images are read as if stretched; Simple and Filled exactly.
    Rect area = rect->GetRect();
    if (preserveAspect && type != ImageType::Sliced) area = Fit(area, s, rect->GetPivot());
    if (area.width <= 0 || area.height <= 0 || !area.Contains({local.x, local.y})) return false;
    const Rect px = s->GetRect();
    const float u = (local.x - area.x) / area.width, v = (local.y - area.y) / area.height;
    const int x = static_cast<int>(std::floor(px.x + u * px.width));
    const int y = static_cast<int>(std::floor(px.y + v * px.height));
    // Keeps the pixel inside the sprite's own part of the texture. For a sprite from 64 to 96, a
    // point right on the far edge gives 96, which belongs to a neighbour, and is read as 95.
    const int cx = std::clamp(x, static_cast<int>(px.XMin()), static_cast<int>(px.XMax()) - 1);
    const int cy = std::clamp(y, static_cast<int>(px.YMin()), static_cast<int>(px.YMax()) - 1);
    // Compares the texture's own alpha; the colour, tint and canvas group alpha play no part, so a
    // faded image is hit just as before.
    return texture->GetPixel(cx, cy).a >= alphaHitTestMinimumThreshold;
}

}  // namespace tw
