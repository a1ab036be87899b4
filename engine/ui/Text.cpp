/*
 * Keeps two caches for a text on screen: the string read from its key, and the texture drawn from
 * that string. FollowKey refreshes the first when the localization's generation moves, and
 * AppendDraws refreshes the second when something the image depends on has changed, then adds one
 * quad placed in the rectangle. On a device that draws no pixels the block is only measured.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace rg {

// Relies on the enum's order, three columns to a row and rows from the top. MiddleRight is 5, so x
// is 0.5 * 2 = 1 and y is 1 - 0.5 * 1 = 0.5.
Vec2 AlignmentFractions(TextAlignment alignment) {
    const int i = static_cast<int>(alignment);
    return {0.5f * float(i % 3), 1.0f - 0.5f * float(i / 3)};
}

RG_REGISTER_COMPONENT(Text, "Text") {
    t.Field("text", &Text::text_);
    t.Field("key", &Text::key_);
    t.Field("fontSize", &Text::fontSize, 0.0f, Text::kMaxFontSize);
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Field("richText", &Text::richText);
    t.Field("alignment", &Text::alignment,
            {{"UpperLeft", TextAlignment::UpperLeft},
             {"UpperCenter", TextAlignment::UpperCenter},
             {"UpperRight", TextAlignment::UpperRight},
             {"MiddleLeft", TextAlignment::MiddleLeft},
             {"MiddleCenter", TextAlignment::MiddleCenter},
             {"MiddleRight", TextAlignment::MiddleRight},
             {"LowerLeft", TextAlignment::LowerLeft},
             {"LowerCenter", TextAlignment::LowerCenter},
             {"LowerRight", TextAlignment::LowerRight}});
}

Text::~Text() = default;

void Text::OnCreate() {
    // Forces the first lookup. The default of 0 equals the generation of a localization that was
    // never given a table, and the key would then not be read.
    keyGeneration_ = ~0u;
    FollowKey();
}

void Text::SetKey(std::string key) {
    key_ = std::move(key);
    // The generation alone does not show that the key changed, so without this the old key's text
    // would stay.
    keyGeneration_ = ~0u;
    FollowKey();
}

void Text::FollowKey() const {
    // Without a key the text stays as it is; setting an empty key therefore keeps the last text
    // shown.
    if (key_.empty()) {
        return;
    }
    const Localization& texts = Localization::Of(engine());
    if (texts.generation() != keyGeneration_) {
        text_ = texts.Get(key_);
        keyGeneration_ = texts.generation();
    }
}

void Text::OnDestroy() {
    ReleaseTexture();
}

void Text::ReleaseTexture() {
    if (texture_ && textureDevice_) {
        // The stored device pointer is only compared until it proves to be the one in use, since
        // that device may be gone. Otherwise the id is just forgotten.
        if (UiSystem* ui = engine().GetSystem<UiSystem>(); ui && &ui->device() == textureDevice_) {
            textureDevice_->DestroyTexture(texture_);
        }
    }
    texture_ = 0;
}

Vec2 Text::preferredSize(float scale) const {
    UiSystem* ui = engine().GetSystem<UiSystem>();
    if (!ui) {
        return {0, 0};
    }
    // Measured at the canvas's scale and divided back, as AppendDraws does, so both agree on the
    // size. The scale must not be zero.
    return ui->fonts().Measure(ParseRichText(text(), fontSize, richText), scale) / scale;
}

void Text::AppendDraws(UiSystem& ui, std::vector<SpriteDraw>& out) {
    const RectTransform* rt = rectTransform();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    // Has to come before the empty check, because text_ is read directly here and not through
    // text().
    FollowKey();
    if (!rt || !canvas || text_.empty()) {
        return;
    }
    const float scale = canvas->scaleFactor();
    RenderDevice& device = ui.device();
    Vec2 pixels;
    if (device.drawsPixels()) {
        // Lists what the image is made from; a new input to Rasterize needs a check here and a
        // stored copy below. Colour is absent because it goes with each draw.
        const bool stale = !texture_ || &device != textureDevice_ || drawnText_ != text_ ||
                           drawnSize_ != fontSize || drawnScale_ != scale ||
                           drawnRich_ != richText || drawnAlignment_ != alignment;
        if (stale) {
            ReleaseTexture();
            const PixelImage image = ui.fonts().Rasterize(ParseRichText(text_, fontSize, richText),
                                                          scale, AlignmentFractions(alignment).x);
            texture_ = device.CreateTexture(image.width, image.height, image.rgba.data());
            textureDevice_ = &device;
            texturePixels_ = {float(image.width), float(image.height)};
            drawnText_ = text_;
            drawnSize_ = fontSize;
            drawnScale_ = scale;
            drawnRich_ = richText;
            drawnAlignment_ = alignment;
        }
        pixels = texturePixels_;
    } else {
        pixels = ui.fonts().Measure(ParseRichText(text_, fontSize, richText), scale);
    }
    // Place the block (in canvas units) inside the rectangle by the alignment; it may overflow.
    const UiRect r = rt->rect();
    const Vec2 block = pixels / scale;
    const Vec2 f = AlignmentFractions(alignment);
    // Shares out the spare room by the fractions. A block 60 wide, centred in a rectangle 200 wide
    // starting at -100, begins at -100 + 140 * 0.5 = -30. One 300 wide begins at -150 and sticks
    // out 50 on each side.
    const Vec2 min = r.min + (r.size - block) * f;
    const Mat4 m = transform().localToWorld();
    auto at = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
    SpriteDraw d;
    // Counter-clockwise from the lower left, each corner taken through the object's transform so
    // the text turns and scales with it.
    d.corners = {at(min.x, min.y), at(min.x + block.x, min.y), at(min.x + block.x, min.y + block.y),
                 at(min.x, min.y + block.y)};
    d.size = pixels;
    d.color = drawColor();
    d.shape = SpriteShape::Texture;
    d.texture = texture_;
    if (d.color.a > 0.0f) {
        out.push_back(d);
    }
}

}  // namespace rg
