/*
 * Moves a fill series between three places: the library resource, a text object's style and swatch
 * cache, and the current settings. Loading goes from resource to text, and rebuilding goes from
 * text to a fresh record. Both leave their record in gCurrentFillSeries, which
 * SyncFillSeriesControls then copies into the settings, so it has to run after them. Colours come
 * from the palette table or the document colour list, depending on a flag for each swatch.
 */
#include "styles/FillSeriesStyles.h"

#include "foundation/ResetRegistry.h"
#include "model/ObjectRecords.h"
#include "platform/files/Resources.h"
#include "foundation/files/LibraryFiles.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/DocumentColorList.h"
#include "styles/FillSeriesSettings.h"

#include <algorithm>

Handle gCurrentFillSeries;

namespace {

// The result points into an unlocked handle, so it must be fetched again after any call that can
// move memory.
TextObjectData* text_record(Handle content)
{
    if (!content || !*content || GetHandleSize(content) < Size(sizeof(TextObjectData)))
        return nullptr;
    return reinterpret_cast<TextObjectData*>(*content);
}

void replace_current_series(Handle series)
{
    if (gCurrentFillSeries && gCurrentFillSeries != series)
        DisposeHandle(gCurrentFillSeries);
    gCurrentFillSeries = series;
}

bool palette_colour(SInt16 index, RGBColor* rgb)
{
    if (!gPaletteColorTable || !*gPaletteColorTable)
        return false;
    const ColorTable& table = **gPaletteColorTable;
    // The index wraps modulo 256: 257 reads entry 1 and -1 reads entry 255. ctSize is the last
    // valid index, not a count, and room also stops a table that claims more entries than its
    // handle holds. On failure rgb is left untouched.
    const int wanted = index & 0xFF;
    const Size room = (GetHandleSize(gPaletteColorTable) - Size(offsetof(ColorTable, ctTable))) / Size(sizeof(ColorSpec));
    if (wanted > table.ctSize || wanted >= room)
        return false;
    *rgb = table.ctTable[wanted].rgb;
    return true;
}

bool colour_series(SInt16 type) { return type >= 1 && type <= 3; }

} // namespace

Boolean ApplyFillSeriesToStyle(Handle content, SInt16 seriesType)
{
    TextObjectData* text = text_record(content);
    if (!text)
        return false;
    StyleRecord& style = text->style;
    style.set_useFillSeriesSpec(1);
    style.mainFillTextureType.set_fillKind(1);
    style.fillSeriesType = UInt16(seriesType);
    // These defaults last only if no series is found; a successful load replaces them with the
    // record's own placement and repeat flag. The result is true either way.
    style.set_fillSeriesOffset(0);
    style.set_fillSeriesStartPos(0);
    style.set_fillSeriesRepeat(1);
    LoadFillSeriesIntoText(content);
    return true;
}

void LoadFillSeriesIntoText(Handle content)
{
    TextObjectData* text = text_record(content);
    if (!text)
        return;
    const ResFileRefNum saved = CurResFile();
    // Get1Resource searches only the current resource file, so the library is made current first,
    // and the saved file is put back on both the failing and the successful path.
    if (gLibraryRefNum6 > 0)
        UseResFile(gLibraryRefNum6);
    replace_current_series(nullptr);
    Handle series = Get1Resource(FOUR_CHAR_CODE("filS"), SInt16(text->style.fillSeriesType));
    // A record too short for its 15 swatches is no series (the library is outside input).
    if (!series || GetHandleSize(series) < Size(sizeof(FillSeriesRecord))) {
        if (series)
            ReleaseResource(series);
        UseResFile(saved);
        return;
    }
    // Detaching makes this an ordinary handle, which replace_current_series can later free with
    // DisposeHandle and which outlives the library file being closed.
    DetachResource(series);
    gCurrentFillSeries = series;
    UseResFile(saved);

    const FillSeriesRecord& record = *reinterpret_cast<const FillSeriesRecord*>(*series);
    // Fetched again because the resource calls may have moved the content record.
    text = text_record(content);
    StyleRecord& style = text->style;
    text->setFillSeriesCount(UInt16(record.swatchCount) & 0x0F);
    // Offset 3 and start 5 are packed as 3 * 1024 + 5 = 3077; the shift gives back 3 and the mask
    // 5.
    style.set_fillSeriesOffset(record.placement >> 10);
    style.set_fillSeriesStartPos(record.placement & 0x03FF);
    style.set_fillSeriesRepeat(record.flags6 >> 15);
    const bool colours = colour_series(SInt16(style.fillSeriesType));
    for (int i = 0; i < kFillSeriesSwatches; ++i) {
        const FillSeriesEntry& entry = record.entries[i];
        // Swatch 0 uses bit 14 and swatch 14 uses bit 0, so bit 15 of textFlags is never touched.
        const UInt16 bit = UInt16(0x4000 >> i);
        const bool flag = colours ? (entry.flags & kFillSeriesColorListFlag) : (entry.flags & kFillSeriesAppImageFlag);
        // The cache keeps one byte a swatch, so an image ID of 300 is stored as 44.
        text->fillSeriesEntry(i) = colours ? entry.index : UInt8(entry.imageID & 0xFF);
        text->textFlags = flag ? UInt16(text->textFlags | bit) : UInt16(text->textFlags & ~bit);
        RGBColor rgb;
        if (colours && palette_colour(entry.index, &rgb))
            text->fillSeriesSwatches[i].rgb = rgb;
    }
}

void RebuildFillSeriesFromText(Handle content)
{
    replace_current_series(nullptr);
    TextObjectData* text = text_record(content);
    if (!text)
        return;
    // Cleared memory matters: fields not set below stay 0, as does the colour of a swatch that the
    // palette cannot supply.
    Handle series = NewHandleClear(Size(sizeof(FillSeriesRecord)));
    if (!series)
        return;
    gCurrentFillSeries = series;
    text = text_record(content);
    FillSeriesRecord& record = *reinterpret_cast<FillSeriesRecord*>(*series);
    const StyleRecord& style = text->style;
    record.seriesType = SInt16(style.fillSeriesType);
    record.placement = UInt16((style.fillSeriesOffset() << 10) | (style.fillSeriesStartPos() & 0x03FF));
    record.flags6 = UInt16(style.fillSeriesRepeat() << 15);
    record.swatchCount = SInt16(text->fillSeriesCount());
    const bool colours = colour_series(record.seriesType);
    for (int i = 0; i < kFillSeriesSwatches; ++i) {
        FillSeriesEntry& entry = record.entries[i];
        const bool flag = (text->textFlags & (0x4000 >> i)) != 0;
        const UInt8 value = text->fillSeriesEntry(i);
        if (colours) {
            entry.index = value;
            entry.flags = flag ? kFillSeriesColorListFlag : 0;
            RGBColor rgb {};
            if (flag)
                GetColorListRGB(&rgb, value);
            // The flag is tested first so that a colour from the document list is not overwritten
            // by the palette entry of the same number.
            if (flag || palette_colour(value, &rgb)) {
                entry.rgb[0] = rgb.red;
                entry.rgb[1] = rgb.green;
                entry.rgb[2] = rgb.blue;
            }
        } else {
            entry.imageID = value;
            entry.flags = flag ? kFillSeriesAppImageFlag : 0;
        }
    }
}

void SyncFillSeriesControls()
{
    const FillSeriesRecord* record = gCurrentFillSeries && *gCurrentFillSeries
            && GetHandleSize(gCurrentFillSeries) >= Size(sizeof(FillSeriesRecord))
        ? reinterpret_cast<const FillSeriesRecord*>(*gCurrentFillSeries)
        : nullptr;
    if (record)
        gCurrentStyleSettings.fillSeriesType = record->seriesType;
    const SInt16 type = gCurrentStyleSettings.fillSeriesType;
    // Types below 1 give item 1, type 1 gives 2, types 2 to 6 give 3 to 7, and larger types fall
    // back to 2.
    gFillSeriesMenuItem = type < 1 ? 1 : (type >= 2 && type <= 6) ? SInt16(type + 1) : 2;
    if (record) {
        gFillSeriesSwatchCount = record->swatchCount;
        gCurrentStyleSettings.fillSeriesOffset = SInt16(record->placement >> 10);
        gCurrentStyleSettings.fillSeriesStartPos = SInt16(record->placement & 0x03FF);
        gCurrentStyleSettings.fillSeriesRepeat = UInt8(record->flags6 >> 15);
    }
    gFillSeriesSwatchPosition = 0;
    // The limit is exclusive: with a largest start of 10, a start of 9 stays and 10 becomes 0.
    if (gCurrentStyleSettings.fillSeriesStartPos >= gFillSeriesLargestStartPos)
        gCurrentStyleSettings.fillSeriesStartPos = 0;
}

void RefreshFillSeriesSwatchColor(RGBColor* rgb, SInt16 index, Boolean fromColorList)
{
    if (!rgb)
        return;
    if (fromColorList) {
        const SInt16 count = ColorListCount(gColorList);
        if (count > 0) {
            // With three entries an index of 7 reads entry 2; an empty list gives black instead.
            const ColorListRecord& entry = (*gColorList)->entries[std::clamp<SInt16>(index, 0, SInt16(count - 1))];
            ColorListRecordToRGB(&entry, rgb);
        } else {
            *rgb = {};
        }
        gCurrentSwatchColor = *rgb;
        return;
    }
    RGBColor colour;
    if (palette_colour(index, &colour))
        *rgb = colour;
    // When the palette has no such entry, the colour the caller passed in becomes the current
    // swatch colour.
    gCurrentSwatchColor = *rgb;
}

void NoOpDocumentReadHook() { }

void lv::reset_fill_series()
{
    replace_current_series(nullptr);
}
const lv::RegisterReset g_reset_fill_series_styles("fill series styles", 420, lv::reset_fill_series);
