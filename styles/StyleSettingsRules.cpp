/*
 * Unpacks a style record into the global gCurrentStyleSettings and packs those settings back into
 * a record, with range and consistency rules applied in both directions. The two directions share
 * small accessors that address the record's fields by part number, so both loop over the parts in
 * the same kPart order. The shadow offset lives in the settings in two forms, horizontal/vertical
 * and angle/distance, and a pair of converters derives one from the other. Order matters
 * throughout: flags are settled before the values that depend on them, and repairs come before the
 * copies that should carry them.
 */
#include "styles/StyleSettingsRules.h"

#include "paths/PolygonShape.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"
#include "styles/ColorSlots.h"
#include "styles/ColorPalettes.h"
#include "styles/CurrentStyle.h"
#include "styles/StyleRecordRepair.h"
#include "styles/WorkshopSelection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void LoadPartTileInfoForEditing(SInt32 remember)
{
    // Elements in workshop order (fill, pin stripe, outline) on the main and shadow pages.
    static const int kPartOfElement[2][3] = {
        { kPartMainFill, kPartMainPinStripe, kPartMainOutline },
        { kPartShadowFill, kPartShadowPinStripe, kPartShadowOutline },
    };
    int part = kPartMainFill;
    if (gWorkshopPage == 0 || gWorkshopPage == 1) {
        // On the two mapped pages an element past the table's three columns leaves the tile editor
        // untouched, and the check also keeps the lookup inside the table.
        if (gWorkshopElement > 2)
            return;
        // The workshop order differs from the kPart order, where the outline precedes the pin
        // stripe, so the element number cannot be added to a base part. Page 1, element 2 gives
        // kPartShadowOutline, which is 4, not 5.
        part = kPartOfElement[gWorkshopPage][gWorkshopElement];
    }
    LoadTileInfoForEditing(&gCurrentStyleSettings.parts[part].tile, true, remember != 0);
}

// Works on the setting in place and acts only when spikeWackyPercent is non-zero. An odd count
// goes up by one, 7 to 8 and 99 to 100, while an odd count above 100 goes down, so rounding never
// carries a count of 100 or less past the limit.
void MakeSpikeCountEven()
{
    UInt8& n = gCurrentStyleSettings.numOfSpikes;
    if (gCurrentStyleSettings.spikeWackyPercent == 0 || n % 2 == 0)
        return;
    n = n < 100 ? UInt8(n + 1) : UInt8(n - 1);
}

// Applies the same ranges as ClampSpikeCount but leaves an odd spike count odd, even with a
// non-zero spikeWackyPercent.
void ClampShapeCounts()
{
    gCurrentStyleSettings.numOfSpikes = std::clamp<UInt8>(gCurrentStyleSettings.numOfSpikes, 3, 100);
    gCurrentStyleSettings.spikePerCent = std::clamp<UInt8>(gCurrentStyleSettings.spikePerCent, 1, 99);
    gCurrentStyleSettings.numOfSides = std::clamp<UInt8>(gCurrentStyleSettings.numOfSides, 3, 18);
}

// The range is applied before the count is made even. The other way round, a count of 1 would
// become 2, then be raised to 3 and end up odd; in this order it becomes 3, then 4.
void ClampSpikeCount()
{
    gCurrentStyleSettings.numOfSpikes = std::clamp<UInt8>(gCurrentStyleSettings.numOfSpikes, 3, 100);
    MakeSpikeCountEven();
    gCurrentStyleSettings.spikePerCent = std::clamp<UInt8>(gCurrentStyleSettings.spikePerCent, 1, 99);
    gCurrentStyleSettings.numOfSides = std::clamp<UInt8>(gCurrentStyleSettings.numOfSides, 3, 18);
}

// The value is limited while still 32 bits wide, so a large one cannot wrap on the way into the
// 16-bit result: 65536 gives 99, where narrowing first would turn it into 0 and then 1.
void ClampPercent1To99(SInt16* out, SInt32 value)
{
    *out = SInt16(std::clamp<SInt32>(value, 1, 99));
}

// ---- Making a record current and storing it back --------------------------------------
//
// The record is outside input (documents, libraries). Values the drawing code could not
// survive (gloss widths, shader fields, tile fields, an in/out mode of 3, tile counts
// above 60) are repaired in the record as well, because other code reads the stored
// record directly. Normalisations of valid values (the stroke flags, the duplicate
// thumbnail id, the shadow stroke width, the image-fill fill type, the derived shadow
// in/out mode, classic colour slots turned into colorSpec slots) go only into the settings:
// viewing a document does not rewrite it; the next store writes them.

namespace {

// The fill type that draws: a fill series stands in for the chosen type while it is on.
SInt16 effective_main_fill_type(const CurrentStyleSettings& s)
{
    // Series types are numbered from 6 upward among the fill types, so fillSeriesType 2 draws as
    // type 8. With the series off, the chosen type passes through unchanged.
    return s.useFillSeriesSpec ? SInt16(s.fillSeriesType + 6) : s.mainFillType;
}

// This and the similar accessors return the address of the main fill's field, and callers index on
// from there. That relies on the record holding the six parts' fields one after another in kPart
// order; moving or inserting a field there breaks every loop that uses them.
SInt16* part_values(StyleRecord* r) { return &r->mainFill; }
SInt16* thicknesses(StyleRecord* r) { return &r->mainFillThickness; }
FillInfo* fill_infos(StyleRecord* r) { return &r->mainFillTextureType; }
// The image ids are 32-bit fields at 2-byte alignment: copied, never read through an
// SInt32 pointer.
SInt32 image_of(const StyleRecord* r, int p)
{
    // The offset is counted in bytes, four to a part: part 2 takes bytes 8 to 11 from the main
    // fill's image id.
    SInt32 v;
    std::memcpy(&v, reinterpret_cast<const UInt8*>(&r->mainFillImage) + 4 * p, 4);
    return v;
}

void set_image(StyleRecord* r, int p, SInt32 v)
{
    std::memcpy(reinterpret_cast<UInt8*>(&r->mainFillImage) + 4 * p, &v, 4);
}
OpacityInfo* opacities(StyleRecord* r) { return &r->mainFillOpacityInfo; }
NoiseInfo* noises(StyleRecord* r) { return &r->mainFillNoiseInfo; }
TileInfo* tiles(StyleRecord* r) { return &r->mainFillTileInfo; }

SInt16* fuzziness(StyleRecord* r, int part)
{
    // The addresses are listed one by one in kPart order, so these fields need not be adjacent in
    // the record. Returning a pointer lets the load and the store use the same table.
    SInt16* f[kStylePartCount] = { &r->mainFillFuzziness, &r->mainOutlineFuzziness, &r->mainPinStripeFuzziness,
        &r->ShadowFillFuzziness, &r->ShadowOutlineFuzziness, &r->ShadowPinStripeFuzziness };
    return f[part];
}

// Distances are 16.16 fixed point. The accepted range runs from 1.375 to 12.0, both ends included;
// anything outside, negative values too, becomes 3.0 rather than the nearest bound.
Fixed valid_light_distance(Fixed d)
{
    return d < 0x16000 || d > 0xC0000 ? 0x30000 : d;
}

}

void ConvertShadowOffsetToPolar()
{
    double h = gCurrentStyleSettings.shadowHorOffset, v = gCurrentStyleSettings.shadowVertOffset;
    // Angle 0 points toward negative vertical offsets and grows toward positive horizontal ones:
    // offset (10, 0) gives 90 and (0, 10) gives 180. A zero offset gives angle 180 with distance
    // 0.
    double angle = std::atan2(h, v) * -57.2957795 + 180.0;
    while (angle < 0)
        angle += 360.0;
    gCurrentStyleSettings.shadowOffsetAngle = float(angle);
    gCurrentStyleSettings.shadowOffsetDistance = float(std::sqrt(h * h + v * v));
}

void ConvertShadowPolarToOffset()
{
    // Wrapped before the half turn is added: past 1e16 adding 180 changes nothing.
    const double a = lv::wrap_period(lv::wrap_period(gCurrentStyleSettings.shadowOffsetAngle, 360.0) + 180.0, 360.0);
    // Adding the half turn and negating the sine undo the convention of
    // ConvertShadowOffsetToPolar: angle 90 with distance 10 becomes 270, whose sine is -1, giving
    // a horizontal offset of 10 and a vertical one of 0. The results are whole numbers, so
    // fractions of the polar form do not survive a trip through them.
    double r = a * 0.017453292;
    double d = gCurrentStyleSettings.shadowOffsetDistance;
    gCurrentStyleSettings.shadowHorOffset = lv::saturating_round<SInt16>(-d * std::sin(r));
    gCurrentStyleSettings.shadowVertOffset = lv::saturating_round<SInt16>(d * std::cos(r));
}

void MakeStyleRecordCurrent(StyleRecord* r)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    for (int p = 0; p < kStylePartCount; ++p)
        s.parts[p].partValue = part_values(r)[p];
    s.scaleShadowWithObject = UInt8(r->ScaleShadowSwitch());
    s.scaleLinesWithObject = UInt8(r->ScaleLinesSwitch());

    // A reference into the record, not a copy, so the effect flags read through it further down
    // are those left after ValidateGlossInfo has run on the record.
    const ExtraStyleInfo& x = r->extraStyleInfo;
    s.fillIsStroke = UInt8(x.fillIsStroke());
    s.outlineIsStroke = UInt8(x.outlineIsStroke());
    s.inlineStrokeType = SInt32(x.inlineStrokeType());
    s.shadowFillIsStroke = UInt8(x.shadowFillIsStroke());
    s.shadowOutlineIsStroke = UInt8(x.shadowOutlineIsStroke());
    s.shadowInlineStrokeType = SInt32(x.shadowInlineStrokeType());
    // A stroked fill whose part value is 0 counts as stroked only if the outline is stroked as
    // well with inline stroke type 1. The shadow follows the same rule with its own fields.
    if (s.fillIsStroke && s.parts[kPartMainFill].partValue == 0 && !(s.outlineIsStroke && s.inlineStrokeType == 1))
        s.fillIsStroke = 0;
    if (s.shadowFillIsStroke && s.parts[kPartShadowFill].partValue == 0
        && !(s.shadowOutlineIsStroke && s.shadowInlineStrokeType == 1))
        s.shadowFillIsStroke = 0;

    for (int p = 0; p < kStylePartCount; ++p)
        s.parts[p].thickness = thicknesses(r)[p];
    // Depends on the shadow flag as settled just above. A stored thickness of -2 becomes 1 in the
    // settings, while the record keeps its -2.
    if (s.shadowFillIsStroke && s.parts[kPartShadowFill].thickness <= 0)
        s.parts[kPartShadowFill].thickness = 1;

    // Records up to 2003 carry the shadow offset as whole numbers and later ones as angle and
    // distance, so the missing form is derived here. The store writes only the polar pair, which
    // makes this conversion the way an older record's offset reaches its new form.
    if (r->styleVersion <= 2003) {
        s.shadowHorOffset = r->nowUnusedShadowHorOffset;
        s.shadowVertOffset = r->nowUnusedShadowVertOffset;
        ConvertShadowOffsetToPolar();
    } else {
        // A NaN or an infinity would spread through the sine and cosine, so it is replaced by 0
        // before the conversion.
        s.shadowOffsetAngle = std::isfinite(r->shadowOffsetAngle) ? r->shadowOffsetAngle : 0.0f;
        s.shadowOffsetDistance = std::isfinite(r->shadowOffsetDistance) ? r->shadowOffsetDistance : 0.0f;
        ConvertShadowPolarToOffset();
    }

    s.shadowScale = r->ShadowScale;
    s.shadowDensity = r->ShadowDensity;
    s.shadowOn = UInt8(r->shadowOnOffSwitch());
    s.castShadow = UInt8(r->castShadow());
    s.flipContour = UInt8(r->flipContour());
    // The two halves are joined into one 16.16 number before the range check: 3 and 0x8000 make
    // 0x38000, or 3.5.
    s.lightDistance = valid_light_distance(Fixed(r->auxInfo.lightDistanceIntPart() * 65536 + r->auxInfo.lightDistanceFracPart()));
    s.perspectiveBalance = UInt16(r->auxInfo.perspectiveBalance());
    s.castShadowAzimuth = r->castShadowAzimuth;
    s.castShadowElevation = r->castShadowElevation;
    // A cast shadow with both angles zero takes a default direction of 225 and 60 in 16.16, with
    // its companion values. This has to follow the offset conversion above, which would otherwise
    // overwrite the zeroed offsets.
    if (s.castShadowAzimuth == 0 && s.castShadowElevation == 0 && s.castShadow) {
        s.castShadowAzimuth = 225 << 16;
        s.castShadowElevation = 60 << 16;
        s.flipContour = 0;
        s.perspectiveBalance = 100;
        s.shadowHorOffset = s.shadowVertOffset = 0;
    }

    for (int p = 0; p < kStylePartCount; ++p)
        s.parts[p].fillInfo = fill_infos(r)[p];
    s.mainFillType = SInt16(r->mainFillType());
    s.useFillSeriesSpec = UInt8(r->useFillSeriesSpec());
    // Fill kind 2 on the main fill overrides both the stored type and the series. It has to be
    // settled before the effective type is derived, which then comes out as 1.
    if (s.parts[kPartMainFill].fillInfo.fillKind() == 2) {
        s.mainFillType = 1;
        s.useFillSeriesSpec = 0;
    }
    s.fillSeriesType = SInt16(r->fillSeriesType);
    s.fillSeriesOffset = s.paletteFillSeriesOffset = SInt16(r->fillSeriesOffset());
    s.fillSeriesStartPos = s.paletteFillSeriesStartPos = SInt16(r->fillSeriesStartPos());
    s.fillSeriesRepeat = UInt8(r->fillSeriesRepeat());
    s.mainFillTypeEffective = effective_main_fill_type(s);

    s.shadowFillType = SInt16(r->ShadowFillType());
    s.threeDKind = SInt16(r->auxInfo.threeDKind());
    if (r->mainInOut() == 3)
        r->set_mainInOut(2);
    s.mainInOut = SInt16(r->mainInOut());
    s.shadowInOut = SInt16(r->shadowInOut());
    // For shadow fill types above 4 the stored mode is ignored and the 3-D kind decides: kinds 2
    // and 5 give 2, kinds 3 and 6 give 3, and others give 1.
    if (s.shadowFillType > 4)
        s.shadowInOut = (s.threeDKind == 2 || s.threeDKind == 5) ? 2 : (s.threeDKind == 3 || s.threeDKind == 6) ? 3 : 1;
    s.mainTaper = SInt16(r->mainTaper());
    s.shadowTaper = SInt16(r->shadowTaper());
    s.mainFillDirection = SInt16(r->mainFillDirection);
    s.shadowFillDirection = SInt16(r->ShadowFillDirection);
    s.lineJoinType = r->lineJoinType;
    s.miterLimit = r->miterLimit;
    s.customized = UInt8(r->customized());
    s.backgroundFillIndex = SInt16(r->backgroundFillIndex());

    // Validated in the record first and copied afterwards, so record and settings hold the same
    // repaired values. The shader fields below follow the same order.
    ValidateGlossInfo(&r->extraStyleInfo);
    s.extraStyleInfo = r->extraStyleInfo;
    s.doEmboss = UInt8(x.doEmboss());
    s.doBevel = UInt8(x.doBevel());
    s.doTexture = UInt8(x.doTexture());
    s.doGloss = UInt8(x.doGloss());

    for (int p = 0; p < kStylePartCount; ++p)
        s.parts[p].imageID = image_of(r, p);
    ValidateShaderFillInfo(&r->shaderFillInfo);
    s.shaderFillInfo = r->shaderFillInfo;
    for (int p = 0; p < kStylePartCount; ++p) {
        s.parts[p].opacity = opacities(r)[p];
        s.parts[p].noise = noises(r)[p];
    }
    // An excessive tile count on the main fill hands the whole record to InitStyleRecordExtension
    // instead of correcting one field. It comes before the tiles are validated and copied, so the
    // settings receive what that call leaves.
    if (r->mainFillTileInfo.numHorTiles > 60)
        InitStyleRecordExtension(r);
    for (int p = 0; p < 3; ++p)
        ValidateTileInfo(&tiles(r)[p]);
    for (int p = 0; p < kStylePartCount; ++p)
        s.parts[p].tile = tiles(r)[p];
    s.imageSrcReferenceRect = r->imageSrcReferenceRect;
    s.cropSrcReferenceRect = r->cropSrcReferenceRect;
    // Drawing changes the current settings, so the tile editor reloads the part it shows.
    LoadPartTileInfoForEditing(1);
    for (int p = 0; p < kStylePartCount; ++p)
        s.parts[p].fuzziness = *fuzziness(r, p);

    // With keepShapeSettings on, the spikes, sides, tweens and sharpness already in the settings
    // stay in force, and the record's own are ignored.
    if (!s.keepShapeSettings) {
        s.numOfSpikes = r->numOfSpikes;
        s.spikePerCent = r->spikePerCent;
        s.numOfSides = UInt8(r->numOfSides());
        s.polygonTweenIndex = SInt16(r->designerExtraData.polygonTweenIndex());
        s.polygonRotation = SInt16(r->designerExtraData.polygonRotation());
        ComputePolygonTween(s.polygonTweenIndex, Long2Fix(s.polygonRotation));
        s.starTweenIndex = SInt16(r->starTweenData.tweenIndex());
        s.spikeWackyPercent = r->starTweenData.spikeWackyPercent;
        s.innerPointiness = r->starTweenData.innerPointiness;
        s.outerPointiness = UInt8(r->starTweenData.outerPointiness());
        // Pointiness is a percentage and sharpness its 16.16 fraction: 50 gives 0x8000.
        s.starInnerSharpness = FixRatio(s.innerPointiness, 100);
        s.starOuterSharpness = FixRatio(s.outerPointiness, 100);
        SetStarTween(s.starTweenIndex);
        // Runs after spikeWackyPercent has been loaded, because the even-count rule depends on it:
        // a record with 7 spikes and a non-zero percentage gives 8.
        ClampSpikeCount();
    }
    LoadStyleColorSlots(r);
    LoadStyleRecordSettings(r);
}

namespace {
// Without the program's screen table, an indexed device's own table is the screen's.
bool current_device_is_indexed()
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    // No port or no pixel map counts as not indexed, so the caller then skips the device lookup.
    PixMapHandle pm = port ? GetPortPixMap(port) : nullptr;
    return pm && GetPixDepth(pm) <= 8;
}
}

// Writes to the settings as well as to the record: values corrected on the way out, such as the
// light distance, miter limit and spike count, are corrected in gCurrentStyleSettings too, so the
// two agree afterwards.
void StoreCurrentStyleInRecord(StyleRecord* r)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    r->styleVersion = kCurrentStyleVersion;
    // When both ids are equal the text thumbnail keeps its id and the panel's is cleared.
    if (r->panelThumbnailResID == r->textThumbnailResID)
        r->panelThumbnailResID = 0;
    for (int p = 0; p < kStylePartCount; ++p)
        part_values(r)[p] = s.parts[p].partValue;
    r->set_fillSeriesOffset(unsigned(s.paletteFillSeriesOffset));
    r->set_fillSeriesStartPos(unsigned(s.paletteFillSeriesStartPos));
    r->set_fillSeriesRepeat(s.fillSeriesRepeat);

    bool colour = UseColorDrawing();
    // Each part owns two neighbouring slots, foreground on the even number and background on the
    // odd one: slot 7 is the background of part 3, the shadow fill.
    for (int slot = 0; slot < 12; ++slot) {
        CurrentStylePart& part = s.parts[slot / 2];
        const CurrentColorSlot& c = slot % 2 == 0 ? part.fore : part.back;
        ColorInfo& info = r->slotColorInfo(slot);
        // A spot colour keeps its own index and skips the table search. Its tint is limited and
        // written only here; for other colours the record's tint stays as it was.
        if (c.isSpot) {
            info.set_spotColor(1);
            r->slotColorIndex(slot) = c.colorIndex;
            info.set_tint(ClampTint(c.tint));
        } else {
            info.set_spotColor(0);
            // Indexes 0-7 are the classic colours; the screen's table follows from 8, and a
            // colour is looked up in that table itself, not in the current port's device:
            // a 16- or 32-bit device has no table and answers a pixel value.
            SInt16 entry = colour ? ScreenColorTableIndex(&c.rgb) : SInt16(-1);
            if (colour && entry < 0 && current_device_is_indexed())
                entry = ColorToIndexWithError(&c.rgb);
            // Zero is a valid table entry and is stored as 8, so the test must accept it. Only a
            // negative entry falls through to the classic colours.
            if (entry >= 0) {
                r->slotColorIndex(slot) = SInt16(entry + 8);
            } else {
                UInt8 swapped = 0;
                // Without colour drawing the slot's own classic colour is used, with no matching
                // by RGB. The swapped result is needed only for the call and is not kept.
                const SInt32 qd = colour ? NearestClassicQDColor(&swapped, &c.rgb, slot % 2 == 0) : c.qdColor;
                r->slotColorIndex(slot) = SInt16(ClassicColorToColorNumber(SInt16(qd)));
            }
        }
        info.set_isSpecColor(c.isSpec);
        info.set_colorSpecType(c.specType);
        r->slotColorSpec(slot) = c.colorSpec;
    }
    // Overprint belongs to the part, not the slot, and is kept in the foreground's colour info:
    // part 4 uses slot 8.
    for (int p = 0; p < kStylePartCount; ++p)
        r->slotColorInfo(p * 2).set_overPrint(s.parts[p].overPrint);

    for (int p = 0; p < kStylePartCount; ++p)
        thicknesses(r)[p] = s.parts[p].thickness;
    r->set_ScaleShadowSwitch(s.scaleShadowWithObject);
    r->set_ScaleLinesSwitch(s.scaleLinesWithObject);
    // Only the polar form is stored. Code that edits the horizontal or vertical offset has to call
    // ConvertShadowOffsetToPolar before storing, or the edit is lost.
    r->shadowOffsetAngle = s.shadowOffsetAngle;
    r->shadowOffsetDistance = s.shadowOffsetDistance;

    r->ShadowScale = s.shadowScale;
    r->ShadowDensity = s.shadowDensity;
    // The workshop and the fill popups change the fill type and the fill series, never the
    // type that draws: it is derived again here, or their choice would never be stored.
    s.mainFillTypeEffective = effective_main_fill_type(s);
    // While a series is on, its type goes into the record's fill type in place of the chosen one:
    // fillSeriesType 2 passes 8 here.
    r->set_mainFillType(unsigned(s.mainFillTypeEffective));
    r->set_ShadowFillType(unsigned(s.shadowFillType));
    r->auxInfo.set_threeDKind(unsigned(s.threeDKind));
    r->set_shadowOnOffSwitch(s.shadowOn);
    r->set_castShadow(s.castShadow);
    r->set_flipContour(s.flipContour);
    r->auxInfo.set_perspectiveBalance(s.perspectiveBalance);
    r->castShadowAzimuth = s.castShadowAzimuth;
    r->castShadowElevation = s.castShadowElevation;

    // Checked before the split, so the whole part lies between 1 and 12 and the shift never sees a
    // negative number. 0x38000 is stored as 3 and 0x8000.
    s.lightDistance = valid_light_distance(s.lightDistance);
    r->auxInfo.set_lightDistanceIntPart(unsigned(s.lightDistance >> 16));
    r->auxInfo.set_lightDistanceFracPart(unsigned(s.lightDistance & 0xFFFF));

    if (s.mainInOut > 2)
        s.mainInOut = 2;
    r->set_mainInOut(unsigned(s.mainInOut));
    r->set_shadowInOut(unsigned(s.shadowInOut));
    r->set_mainTaper(unsigned(s.mainTaper));
    r->set_shadowTaper(unsigned(s.shadowTaper));
    r->mainFillDirection = s.mainFillDirection;
    r->ShadowFillDirection = s.shadowFillDirection;

    if (s.lineJoinType > 2)
        s.lineJoinType = 0;
    s.miterLimit = std::clamp<SInt16>(s.miterLimit, 100, 2865);
    r->lineJoinType = s.lineJoinType;
    r->miterLimit = s.miterLimit;

    r->set_customized(s.customized);
    r->set_useFillSeriesSpec(s.useFillSeriesSpec);
    r->fillSeriesType = UInt16(s.fillSeriesType);
    r->set_fillSeriesOffset(unsigned(s.fillSeriesOffset));
    r->set_fillSeriesStartPos(unsigned(s.fillSeriesStartPos));
    r->set_backgroundFillIndex(unsigned(s.backgroundFillIndex));

    ValidateGlossInfo(&s.extraStyleInfo);
    r->extraStyleInfo = s.extraStyleInfo;
    // The flags are set after the whole structure has been copied. Set earlier, they would be
    // overwritten by the older bits inside s.extraStyleInfo; this way the separate settings win.
    ExtraStyleInfo& x = r->extraStyleInfo;
    x.set_doEmboss(s.doEmboss);
    x.set_doBevel(s.doBevel);
    x.set_doTexture(s.doTexture);
    x.set_doGloss(s.doGloss);
    x.set_fillIsStroke(s.fillIsStroke);
    x.set_outlineIsStroke(s.outlineIsStroke);
    x.set_shadowFillIsStroke(s.shadowFillIsStroke);
    x.set_shadowOutlineIsStroke(s.shadowOutlineIsStroke);
    x.set_inlineStrokeType(unsigned(s.inlineStrokeType));
    x.set_shadowInlineStrokeType(unsigned(s.shadowInlineStrokeType));

    for (int p = 0; p < kStylePartCount; ++p) {
        fill_infos(r)[p] = s.parts[p].fillInfo;
        set_image(r, p, s.parts[p].imageID);
    }

    // Applied again because the settings may have changed since the load. The shape values are
    // stored whatever keepShapeSettings says, so a shape kept from an earlier style is written
    // into this record.
    ClampSpikeCount();
    r->numOfSpikes = s.numOfSpikes;
    r->spikePerCent = s.spikePerCent;
    r->set_numOfSides(s.numOfSides);
    r->designerExtraData.set_polygonTweenIndex(unsigned(s.polygonTweenIndex));
    r->designerExtraData.set_polygonRotation(unsigned(s.polygonRotation));
    r->starTweenData.set_tweenIndex(unsigned(s.starTweenIndex));
    r->starTweenData.spikeWackyPercent = s.spikeWackyPercent;
    r->starTweenData.innerPointiness = s.innerPointiness;
    r->starTweenData.set_outerPointiness(s.outerPointiness);

    // Here the settings are validated and then copied, the reverse of the load, which validates
    // the record.
    ValidateShaderFillInfo(&s.shaderFillInfo);
    r->shaderFillInfo = s.shaderFillInfo;
    for (int p = 0; p < kStylePartCount; ++p) {
        opacities(r)[p] = s.parts[p].opacity;
        noises(r)[p] = s.parts[p].noise;
    }
    for (int p = 0; p < 3; ++p)
        ValidateTileInfo(&s.parts[p].tile);
    for (int p = 0; p < kStylePartCount; ++p)
        tiles(r)[p] = s.parts[p].tile;
    r->imageSrcReferenceRect = s.imageSrcReferenceRect;
    r->cropSrcReferenceRect = s.cropSrcReferenceRect;
    for (int p = 0; p < kStylePartCount; ++p)
        *fuzziness(r, p) = s.parts[p].fuzziness;
    // Comes last, once the record holds all its new values, and matches the final call of the
    // load.
    LoadStyleRecordSettings(r);
}
