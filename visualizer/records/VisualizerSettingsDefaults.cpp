/*
 * Fills a visualizer settings record with starting values and pulls an existing record's values
 * back into range. The two halves are linked: the float checks build a default record on the stack
 * and take the label rectangles' fallbacks from it. Validation edits the record in place and
 * returns nothing, so a caller cannot tell whether a value was corrected. Its steps for indices,
 * percentages, floats and hue do not use each other's results. Three colour globals live beside
 * the record, and here only the block initializer writes them.
 */
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include "model/WindowControlBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

RGBColor gVisualizerBackdropColor { 65535, 65535, 65535 };
RGBColor gVisualizerModelColor { 65535, 65535, 65535 };
RGBColor gVisualizerOrbModelColor { 65535, 65535, 65535 };

namespace {
constexpr RGBColor kWhite { 65535, 65535, 65535 };

// Label rectangles (H size, V size, H position, V position) of labels 1-6.
constexpr VisualizerLabelRect kDefaultLabelRects[6] = {
    { 40, 40, 50, 50 },
    { 30, 30, 70, 70 },
    { 30, 30, 70, 70 },
    { 20, 20, 90, 90 },
    { 20, 20, 90, 90 },
    { 30, 30, 70, 70 },
};
}

void SetDefaultVisualizerSettings(VisualizerSettings* s)
{
    // Must come first, since it wipes the whole record. Fields not set below stay zero, among them
    // the image keys, the camera angles and the zoom; a zoom of 0 lies below 0.25, so
    // ValidateVisualizerZoom later turns it into 1.0.
    std::memset(s, 0, sizeof(*s));
    s->modelSize = 50;
    s->colorBlend = 92;
    s->labelShininess = 12;
    s->modelOpacity = 92;
    s->surfaceOpacity = 95;
    s->zqDocLabelImageOpacity = 100;
    for (UInt8& opacity : s->labelImageOpacity)
        opacity = 100;
    s->orbSize = 25;
    s->orbLableReflection = 25;
    s->orbColorBlend = 92;
    s->orbImageOpacity = 92;
    s->orbOpacity = 92;
    s->floorReflectionStartOpacity = 70;
    s->floorReflectionDecayRate = 30;
    s->floorReflectionVerticalSeparation = 0;
    s->zqDocLabelImage = { 100, 100, 0, 0 };
    for (int i = 0; i < 6; ++i)
        s->labelImage[i] = kDefaultLabelRects[i];
    s->modelSpinRate = -0.55f;
    s->orbSpinRate = 0.25f;
    s->backdropBlendRatio = 0.1f;
    // Labels 5 and 6 take 7 and 6, so the bases do not simply rise with the label number. None
    // exceeds kVisualizerMaxSizeBasis, so validation keeps them.
    s->set_label1SizeBasis(2);
    s->set_label2SizeBasis(3);
    s->set_label3SizeBasis(4);
    s->set_label4SizeBasis(5);
    s->set_label5SizeBasis(7);
    s->set_label6SizeBasis(6);
    s->set_docLabelSizeBasis(0);
    s->set_zqDocLabelVisible(1);
    s->set_showModel(1);
    s->backdropColor = kWhite;
    s->modelSurfaceColor = kWhite;
    s->orbSurfaceColor = kWhite;
}

void InitDefaultVisualizerSettings(WindowControlBlock* block)
{
    if (!block)
        return;
    SetDefaultVisualizerSettings(&block->wDocumentWindow.wVisualizerSettings);
    // SetDefaultVisualizerSettings touches only the record, so the globals are reset here;
    // otherwise they would keep the colours set earlier.
    gVisualizerBackdropColor = kWhite;
    gVisualizerModelColor = kWhite;
    gVisualizerOrbModelColor = kWhite;
}

void ValidateVisualizerZoom(VisualizerSettings* s)
{
    // The negated range test also catches a NaN.
    if (!(s->zoom >= 0.25f && s->zoom <= 5.0f))
        s->zoom = 1.0f;
}

namespace {

// Packed fields are read and written by value at their offsets: the record is packed to
// 2 bytes and a float may sit where no reference or pointer to it may point.
template<typename T, typename F>
void fix_at(VisualizerSettings* s, std::size_t offset, F fix)
{
    UInt8* at = reinterpret_cast<UInt8*>(s) + offset;
    T value;
    std::memcpy(&value, at, sizeof value);
    value = fix(value);
    std::memcpy(at, &value, sizeof value);
}

// Expects a local pointer named s. T must be the field's exact stored type, because fix_at copies
// sizeof(T) bytes and a wider type would overwrite the next field.
#define LV_FIX(T, field, fix) fix_at<T>(s, offsetof(VisualizerSettings, field), fix)

Float32 finite_in(Float32 v, Float32 low, Float32 high, Float32 fallback)
{
    // Tested before the clamp because std::clamp hands a NaN back unchanged and would turn an
    // infinity into a limit. With limits 0 and 100, 130 becomes 100, while NaN becomes the
    // fallback.
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, low, high);
}

// Angles keep their turn modulo a whole turn, so a spun camera stays where it was.
Float32 angle_in_turn(Float32 v)
{
    if (!std::isfinite(v))
        return 0;
    // fmod keeps the sign of its first argument, so the result lies strictly between -360 and 360:
    // 725 becomes 5 and -370 becomes -10.
    return Float32(std::fmod(double(v), 360.0));
}

UInt8 percent(UInt8 v) { return std::min<UInt8>(v, 100); }

void validate_label_rect(VisualizerSettings* s, std::size_t offset, const VisualizerLabelRect& fallback)
{
    // The order must match the four consecutive floats in the record, because the loop pairs f[i]
    // with the float at offset + 4 * i.
    const Float32 f[4] = { fallback.hSize, fallback.vSize, fallback.hPosition, fallback.vPosition };
    for (std::size_t i = 0; i < 4; ++i)
        fix_at<Float32>(s, offset + 4 * i, [&](Float32 v) { return finite_in(v, 0, 100, f[i]); });
}

// Checks only the low byte and keeps the flags in the high byte. 0x0309 has row 9, above 7, and
// becomes 0x0300; 0x0305 passes unchanged.
UInt16 with_radio_row(UInt16 word)
{
    return (word & 0x00FF) > kVisualizerMaxRadioRow ? UInt16(word & 0xFF00) : word;
}

void validate_size_bases(VisualizerSettings* s)
{
    // A basis past the list falls back to 0 instead of the nearest valid one. Access goes through
    // getters and setters, so fix_at cannot be used here.
    auto fix = [](UInt32 basis) { return basis > kVisualizerMaxSizeBasis ? 0u : basis; };
    s->set_label1SizeBasis(fix(s->label1SizeBasis()));
    s->set_label2SizeBasis(fix(s->label2SizeBasis()));
    s->set_label3SizeBasis(fix(s->label3SizeBasis()));
    s->set_label4SizeBasis(fix(s->label4SizeBasis()));
    s->set_label5SizeBasis(fix(s->label5SizeBasis()));
    s->set_label6SizeBasis(fix(s->label6SizeBasis()));
    s->set_docLabelSizeBasis(fix(s->docLabelSizeBasis()));
}

void validate_indices(VisualizerSettings* s)
{
    // Out-of-range indices are not clamped: 12 becomes 0, not 11, and so does -1. The subcategory
    // has one limit, whatever the category is.
    auto model = [](SInt16 v) { return v < 0 || v > kVisualizerMaxModelIndex ? SInt16(0) : v; };
    auto sub = [](SInt16 v) { return v < 0 || v > kVisualizerMaxSubIndex ? SInt16(0) : v; };
    LV_FIX(SInt16, modelCategory, model);
    LV_FIX(SInt16, modelSubCategory, sub);
    LV_FIX(SInt16, orbCategory, model);
    LV_FIX(SInt16, orbSubCategory, sub);
    // The ten image keys lie one after another from the start of the record.
    for (std::size_t i = 0; i < 10; ++i)
        fix_at<SInt32>(s, 4 * i, [](SInt32 v) { return v < 0 ? SInt32(0) : v; });
    // The flag words with a radio row in their low byte: 258 to 280.
    for (std::size_t at = offsetof(VisualizerSettings, word258); at <= offsetof(VisualizerSettings, word280); at += 2)
        fix_at<UInt16>(s, at, with_radio_row);
    if (s->backdrop_A_ProjectionIndex > kVisualizerMaxProjectionRow)
        s->backdrop_A_ProjectionIndex = 0;
    if (s->backdrop_B_ProjectionIndex > kVisualizerMaxProjectionRow)
        s->backdrop_B_ProjectionIndex = 0;
    validate_size_bases(s);
}

void validate_percentages(VisualizerSettings* s)
{
    // Plain pointers are fine for these fields, unlike the floats, since a single byte has no
    // alignment requirement.
    for (UInt8* p : { &s->modelSize, &s->colorBlend, &s->labelShininess, &s->modelOpacity, &s->surfaceOpacity,
             &s->zqDocLabelImageOpacity, &s->orbSize, &s->orbLableReflection, &s->orbColorBlend, &s->orbImageOpacity,
             &s->orbOpacity, &s->floorReflectionStartOpacity, &s->floorReflectionDecayRate })
        *p = percent(*p);
    for (UInt8& p : s->labelImageOpacity)
        p = percent(p);
    // This byte is signed, so it needs a lower limit as well.
    s->floorReflectionVerticalSeparation = std::clamp<SInt8>(s->floorReflectionVerticalSeparation, -100, 100);
}

void validate_floats(VisualizerSettings* s)
{
    // Holds the fallbacks for the label rectangles only; the rates and the blend ratio below
    // repeat their default values as literals, which must be kept in step with
    // SetDefaultVisualizerSettings.
    VisualizerSettings d;
    SetDefaultVisualizerSettings(&d);
    validate_label_rect(s, offsetof(VisualizerSettings, zqDocLabelImage), d.zqDocLabelImage);
    for (std::size_t i = 0; i < 6; ++i)
        validate_label_rect(s, offsetof(VisualizerSettings, labelImage) + i * sizeof(VisualizerLabelRect), d.labelImage[i]);
    LV_FIX(Float32, modelSpinRate, [&](Float32 v) { return finite_in(v, -10, 10, -0.55f); });
    LV_FIX(Float32, orbSpinRate, [&](Float32 v) { return finite_in(v, -10, 10, 0.25f); });
    LV_FIX(Float32, backdropBlendRatio, [&](Float32 v) { return finite_in(v, 0, 1, 0.1f); });
    ValidateVisualizerZoom(s);
    // pitch, angle and angleOrb, then the six trackball rotations, follow the zoom.
    for (std::size_t at = offsetof(VisualizerSettings, pitch); at < offsetof(VisualizerSettings, modelHPosition); at += 4)
        fix_at<Float32>(s, at, angle_in_turn);
    // Steps by 4 bytes and includes the last field, so the six rotations must stay adjacent floats
    // in the record.
    for (std::size_t at = offsetof(VisualizerSettings, backdrop_A_TrackBall_xRot);
         at <= offsetof(VisualizerSettings, backdrop_B_TrackBall_zRot); at += 4)
        fix_at<Float32>(s, at, angle_in_turn);
    LV_FIX(Float32, modelHPosition, [](Float32 v) { return finite_in(v, -100, 100, 0); });
    LV_FIX(Float32, modelVPosition, [](Float32 v) { return finite_in(v, -100, 100, 0); });
}

}

void ValidateVisualizerSettings(VisualizerSettings* s)
{
    if (!s)
        return;
    validate_indices(s);
    validate_percentages(s);
    validate_floats(s);
    // Whole turns are dropped, so 365 becomes 5 and 360 becomes 0.
    if (s->backdropHueAngle() >= 360)
        s->set_backdropHueAngle(s->backdropHueAngle() % 360);
}
