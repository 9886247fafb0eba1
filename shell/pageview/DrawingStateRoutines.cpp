#include "shell/pageview/DrawingStateRoutines.h"

#include "foundation/ResetRegistry.h"
#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "foundation/files/LibraryFiles.h"
#include "foundation/geometry/FixedAngles.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "foundation/files/ResourceReplacing.h"
#include "foundation/strings/ThemeText.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectListUtilities.h"
#include "palettes/PaletteServices.h"
#include "paths/PathServices.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacRoman.h"
#include "platform/core/SafeMath.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"
#include "foundation/MenuCommandCalls.h"
#include "paths/ObjectShapeServices.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleLibrary.h"
#include "foundation/PreferencesRecord.h"
#include "paths/ShapePresets.h"
#include "foundation/strings/TextScriptConversion.h"
#include "styles/StyleRecord.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "documents/records/RecordServices.h"

DrawingStateRecord gDrawingStateRecord;

namespace {

struct SizeItem {
    SInt16 size, item;
};
constexpr SizeItem kSizeItems[] = { { 9, 5 }, { 10, 6 }, { 11, 7 }, { 12, 8 }, { 13, 9 }, { 14, 10 }, { 18, 11 },
    { 24, 12 }, { 36, 13 }, { 48, 14 }, { 72, 16 }, { 96, 17 }, { 144, 18 }, { 288, 19 } };
constexpr SInt16 kOtherSizeItem = 20;

// Items the size menus read back as sizes (11, 13, 144 and 288 have items but are not
// read back).
constexpr SizeItem kItemSizes[] = { { 9, 5 }, { 10, 6 }, { 12, 8 }, { 14, 10 }, { 18, 11 }, { 24, 12 }, { 36, 13 },
    { 48, 14 }, { 72, 16 }, { 96, 17 } };

// Sizes whose items the size popups mark: the others are marked as "Other".
constexpr SizeItem kMarkedSizes[] = { { 9, 5 }, { 10, 6 }, { 12, 8 }, { 14, 10 }, { 18, 11 }, { 24, 12 },
    { 36, 13 }, { 48, 14 }, { 72, 16 }, { 96, 17 } };

// Ring thickness in hundredths of a percent of the outer radius.
constexpr SInt16 kThinnestRing = 400, kThickestRing = 9000;
// Captions are written in the theme's mini system font.
constexpr ThemeFontID kThemeMiniSystemFont = 109;
constexpr SInt16 kCaptionWidth = 136, kCaptionBand = 12;

// Width of a caption in the mini system font; style names are UTF-8.
SInt16 text_width(const UInt8* text, CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingMacRoman)
        return GetThemeTextWidth(text, kThemeMiniSystemFont);
    CFStringRef string = CFStringCreateWithBytes(nullptr, text + 1, text[0], encoding, false);
    if (!string)
        return 0;
    Point box {};
    SInt16 baseline = 0;
    (void)GetThemeTextDimensions(string, kThemeMiniSystemFont, kThemeStateActive, false, &box, &baseline); // unmeasured is 0 wide
    CFRelease(string);
    return box.h;
}

SInt16 ring_thickness(SInt32 ring, SInt32 outer)
{
    const SInt64 t = lv::safe_div<SInt64>(SInt64(ring) * 10000, outer, kThickestRing);
    return SInt16(std::clamp<SInt64>(t, kThinnestRing, kThickestRing));
}

// The caption text centred on a white band at the bottom of r, its baseline 2 above it.
void draw_caption(const Rect& r, const UInt8* text, CFStringEncoding encoding = kCFStringEncodingMacRoman)
{
    const SInt16 width = text_width(text, encoding);
    const Rect band { SInt16(r.bottom - kCaptionBand), r.left, r.bottom, r.right };
    RGBColor fore;
    GetForeColor(&fore);
    const RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBForeColor(&white);
    PaintRect(&band);
    RGBForeColor(&fore);
    MoveTo(SInt16(r.left + (r.right - r.left - width) / 2), SInt16(r.bottom - 2));
    (void)DrawThemeTextAtPen(text, kThemeMiniSystemFont, encoding); // a caption that fails to draw leaves the band
}

// Entry `index` of a library block; null outside its entries.
StyleRecord* library_entry(Handle library, SInt32 index)
{
    if (!library || !*library || index < 0 || index >= StyleLibraryCount(library))
        return nullptr;
    const Size at = kStyleLibraryFirstEntry + Size(index) * Size(sizeof(StyleRecord));
    if (at + Size(sizeof(StyleRecord)) > GetHandleSize(library))
        return nullptr;
    return reinterpret_cast<StyleRecord*>(*library + at);
}

// The style without what only records its thumbnails: their ids, size words and kind,
// and the font and panel shape they were made with.
StyleRecord without_thumbnail_notes(const StyleRecord& style)
{
    StyleRecord s = style;
    s.textThumbnailResID = s.panelThumbnailResID = 0;
    s.textThumbnailSizeField = s.panelThumbnailSizeField = 0;
    s.set_textThumbnailPreferred(0);
    s.sampleFontID = 0;
    s.set_samplePanelType(0);
    return s;
}

// Whether entry `index`'s thumbnail of the kind was made from the style as it is now, with
// the current font (text) or panel shape (panel): the parallel entry keeps the style as it
// was when the thumbnail was made.
bool thumbnail_is_current(SInt16 index, bool asText)
{
    const StyleRecord* working = library_entry(gStyleLibrary, index);
    const StyleRecord* parallel = library_entry(gParallelStyleLibrary, index);
    if (!working || !parallel)
        return false;
    if (asText ? parallel->textThumbnailResID == 0 || parallel->sampleFontID != UInt16(gCurTextFont)
               : parallel->panelThumbnailResID == 0 || parallel->samplePanelType() != (gCurPanelShapeVariant & 0x1Fu))
        return false;
    const StyleRecord a = without_thumbnail_notes(*working), b = without_thumbnail_notes(*parallel);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The picture `id` of library `file`, drawn into `frame` by `place`; false when missing.
template <typename Place>
Boolean draw_library_picture(SInt16 file, ResID id, const Rect* r, SInt16 n, Place place)
{
    gLastLibraryPicture = n;
    PicHandle pic = nullptr;
    if (file != -1) {
        const SInt16 saved = CurResFile();
        UseResFile(file);
        pic = PicHandle(Get1Resource(FOUR_CHAR_CODE("PICT"), id));
        UseResFile(saved);
    }
    if (!pic || !*pic) {
        DrawMissingPicture(r);
        return false;
    }
    Rect stored;
    QDGetPictureBounds(pic, &stored); // the stored frame is big-endian
    Rect frame = place(stored);
    DrawPicture(pic, &frame);
    ReleaseResource(Handle(pic));
    return true;
}

}

void SaveCurrentGWorld() { GetGWorld(&gDrawingStateRecord.savedPort, &gDrawingStateRecord.savedDevice); }

void RestoreSavedGWorld()
{
    if (gDrawingStateRecord.savedPort)
        SetGWorld(gDrawingStateRecord.savedPort, gDrawingStateRecord.savedDevice);
}

void ClipToPortBounds(GWorldPtr world)
{
    GetGWorld(&gDrawingStateRecord.savedPort, &gDrawingStateRecord.savedDevice);
    SetGWorld(world, nullptr);
    SetOrigin(0, 0);
    Rect bounds;
    GetPortBounds(world, &bounds);
    ClipRect(&bounds);
    RestoreSavedGWorld();
}

SInt16 FontSizeToMenuItem(SInt16 size)
{
    for (const SizeItem& s : kSizeItems)
        if (s.size == size)
            return s.item;
    return kOtherSizeItem;
}

SInt16 MenuItemToFontSize(SInt16 item, Boolean fromPreferences)
{
    for (const SizeItem& s : kItemSizes)
        if (s.item == item)
            return s.size;
    if (item == kOtherSizeItem)
        return fromPreferences ? SInt16(gPreferencesRecord[1]) : gOtherFontSize;
    return gDefaultFontSize;
}

void DrawMissingPicture(const Rect* r)
{
    FrameRect(r);
    MoveTo(r->left, r->top);
    LineTo(SInt16(r->right - 1), SInt16(r->bottom - 1));
    MoveTo(SInt16(r->right - 1), r->top);
    LineTo(r->left, SInt16(r->bottom - 1));
}

Boolean DrawLibraryPicture(const Rect* r, SInt16 n)
{
    return draw_library_picture(gLibraryRefNum5, ResID(2000 + n), r, n, [r](Rect) { return *r; });
}

Boolean DrawLibraryIllustration(const Rect* r, SInt16 n)
{
    return draw_library_picture(gLibraryRefNum6, ResID(3000 + n), r, n, [r](Rect frame) {
        const SInt16 width = SInt16(frame.right - frame.left), height = SInt16(frame.bottom - frame.top);
        const SInt16 left = SInt16(r->left + (r->right - r->left - width) / 2);
        const SInt16 top = SInt16(r->top + (r->bottom - r->top - height) / 2);
        return Rect { top, left, SInt16(top + height), SInt16(left + width) };
    });
}

void SetThemeDialogBackground()
{
    // The desktop's dialogs are a light neutral grey.
    const RGBColor dialog { 0xECEC, 0xECEC, 0xECEC };
    RGBBackColor(&dialog);
}

void MarkFontSizeMenuItem(ControlRef view, SInt16 size)
{
    MenuRef menu = nullptr;
    if (GetControlData(view, kControlMenuPart, kControlPopupButtonMenuRefTag, sizeof menu, &menu, nullptr) == noErr
        && menu)
        UncheckAllMenuItems(menu);
    SInt16 item = kOtherSizeItem;
    for (const SizeItem& s : kMarkedSizes)
        if (s.size == size)
            item = s.item;
    SetControlValue(view, item);
}

void DrawMenuItemLabel(Rect r, SInt16 item)
{
    if (gPreviewChoiceItem && item + 1 == gPreviewChoiceItem) {
        DrawPreviewCaption(r, true);
        return;
    }
    TextFace(normal);
    Str255 text {};
    if (gPreviewLabelMenu)
        GetMenuItemText(gPreviewLabelMenu, SInt16(item + 1), text);
    // Measured in the font it is drawn in, so a cut caption never spills over the band.
    lv::cut_text_to_width(text, kCaptionWidth, [](const UInt8* t) { return GetThemeTextWidth(t, kThemeMiniSystemFont); });
    draw_caption(r, text);
}

void DrawPreviewCaption(Rect r, Boolean which)
{
    GetMessageString(which ? 53 : 54);
    draw_caption(r, gMessageString);
}

void DrawStyleLibraryEntryName(Rect cell, SInt16 index, SInt16 width)
{
    if (index < 0) {
        DrawPreviewCaption(cell, false);
        return;
    }
    StSaveClip clip(cell);
    StyleRecord entry;
    if (!CopyStyleLibraryEntry(index, &entry))
        return;
    Str255 name {};
    name[0] = std::min<UInt8>(entry.styleName[0], 31);
    std::copy(entry.styleName + 1, entry.styleName + 1 + name[0], name + 1);
    // The name is UTF-8: it is cut between characters and ends with an ellipsis.
    if (text_width(name, kCFStringEncodingUTF8) > width) {
        const UInt8 ellipsis[] = { 0xE2, 0x80, 0xA6 };
        while (name[0] > 0) {
            do
                --name[0];
            while (name[0] > 0 && (name[name[0] + 1] & 0xC0) == 0x80);
            Str255 cut {};
            cut[0] = UInt8(name[0] + 3);
            std::copy(name + 1, name + 1 + name[0], cut + 1);
            std::copy(ellipsis, ellipsis + 3, cut + 1 + name[0]);
            if (text_width(cut, kCFStringEncodingUTF8) <= width || name[0] == 0) {
                std::copy(cut, cut + cut[0] + 1, name);
                break;
            }
        }
    }
    draw_caption(cell, name, kCFStringEncodingUTF8);
}

Boolean DrawStyleLibraryThumbnail(const Rect* r, SInt16 index, Boolean validate, Boolean regenerate, Boolean asText,
    Boolean tryOtherKind)
{
    gLastLibraryPicture = index;
    if (regenerate)
        return false;
    StyleRecord entry;
    if (gStyleLibraryRefNum == -1 || !CopyStyleLibraryEntry(index, &entry)) {
        DrawMissingPicture(r);
        return false;
    }
    if (validate && !thumbnail_is_current(index, asText))
        return false;
    StSaveResFile savedFile(gStyleLibraryRefNum);
    auto load = [](SInt32 id) { return id ? PicHandle(Get1Resource(FOUR_CHAR_CODE("PICT"), ResID(id))) : nullptr; };
    const SInt32 id = GetLibraryStyleThumbnailID(index, asText);
    if (PicHandle pic = load(id)) {
        // A panel picture replaced behind the entry's back no longer matches its size word.
        const bool panel = id == entry.panelThumbnailResID && id != entry.textThumbnailResID;
        if (panel && SInt16(UInt16((*Handle(pic))[0] << 8 | UInt8((*Handle(pic))[1]))) != entry.panelThumbnailSizeField) {
            ReleaseResource(Handle(pic));
            return false;
        }
        DrawPicture(pic, r);
        ReleaseResource(Handle(pic));
        return true;
    }
    if (tryOtherKind)
        if (PicHandle other = load(asText ? entry.panelThumbnailResID : entry.textThumbnailResID)) {
            DrawPicture(other, r);
            ReleaseResource(Handle(other));
            return true;
        }
    DrawMissingPicture(r);
    return false;
}

namespace {

constexpr ResID kFirstTextThumbnail = 27000, kFirstPanelThumbnail = 28000;

bool previews_as_text(ObjectRecHandle h) { return h && *h && IsTextKind(lv::kind_of(h)) && !gStylePreviewsAsPanels; }

// The object takes the library entry's style and index, and the current font.
void give_entry_style(ObjectRecHandle h, StyleRecord* entry, SInt16 index)
{
    PanelObjectData* d = lv::styled_prefix(h);
    if (!d || !entry)
        return;
    StyleRecord copy = *entry;
    ConvertStyleRecordToCurrent(&d->style, &copy);
    d->styleIndex = index;
    if (TextObjectData* t = lv::text_data(h); t && t->teHandle)
        lv::set_text_record_font(TEHandle(t->teHandle), gCurTextFont, gCurTextFace);
}

}

OSErr CaptureStyleThumbnail(Rect r)
{
    if (!gStyleBrowserWorld || gStyleLibraryRefNum == -1)
        return noErr;
    const bool asText = previews_as_text(gCurObjectHandle);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    PicHandle picture = OpenPicture(&r);
    if (!picture)
        return MemError() != noErr ? MemError() : OSErr(memFullErr);
    CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(port), &r, &r, ditherCopy, nullptr);
    ClosePicture();
    const SInt16 index = gCurStyleLibraryIndex;
    StSaveResFile savedFile(gStyleLibraryRefNum);
    RemoveStyleThumbnailPicts(index, asText, !asText);
    const ResID id = FindUnusedResourceID(gStyleLibraryRefNum, asText ? kFirstTextThumbnail : kFirstPanelThumbnail,
        FOUR_CHAR_CODE("PICT"));
    const SInt16 sizeWord = SInt16(UInt16(UInt8((*Handle(picture))[0]) << 8 | UInt8((*Handle(picture))[1])));
    if (OSErr err = ReplaceResource(Handle(picture), id, FOUR_CHAR_CODE("PICT"), false, nullptr)) {
        KillPicture(picture);
        return err;
    }
    // The picture now belongs to the file.
    PanelObjectData* d = gCurObjectHandle && *gCurObjectHandle ? lv::styled_prefix(gCurObjectHandle) : nullptr;
    for (StyleRecord* style : { d ? &d->style : nullptr, library_entry(gStyleLibrary, index),
             library_entry(gParallelStyleLibrary, index) }) {
        if (!style)
            continue;
        style->set_textThumbnailPreferred(asText ? 1 : 0);
        (asText ? style->textThumbnailResID : style->panelThumbnailResID) = id;
        (asText ? style->textThumbnailSizeField : style->panelThumbnailSizeField) = sizeWord;
    }
    return SaveStyleLibraryResources();
}

void DrawObjectsWithQuartz(CGrafPtr port, const Rect* clip, SInt16 filter, Boolean background)
{
    if (!port || !clip || !gTopObjectHandle)
        return;
    StSaveGWorld savedWorld(port);
    StSaveClip savedClip;
    Rect bounds;
    GetPortBounds(port, &bounds);
    // Objects are laid out from the clip rectangle's top-left: it becomes (0, 0).
    const bool moveOrigin = bounds.left == 0 && bounds.top == 0;
    Rect area = *clip;
    if (moveOrigin) {
        SetOrigin(SInt16(-clip->left), SInt16(-clip->top));
        OffsetRect(&area, SInt16(-clip->left), SInt16(-clip->top));
    }
    ClipRect(&area);
    if (background) {
        StSaveColorsAndPen colors;
        ForeColor(whiteColor);
        PaintRect(&area);
    }
    const ObjectRecHandle active = gCurObjectHandle;
    auto draw = [&](ObjectRecHandle h) {
        if (!h || !*h || !IsStyledKind(lv::kind_of(h)) || (*h)->hidden() || (*h)->deleted())
            return;
        // An object that cannot be rendered leaves its place as it was; the others still draw.
        (void)DrawStyledObject(h, port, nullptr, 0, 0, 1, 1, 1, (*h)->needsCacheReMade(), (*h)->needsShadowCacheReMade(),
            0, 0, 0, 0, 0, nullptr);
    };
    if (filter == kOnlyCurrentObject)
        draw(active);
    else
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            draw(h);
    // Drawing makes each object active in turn; the caller's comes back.
    if (active && *active && gCurObjectHandle != active)
        SetActiveObject(active);
    if (moveOrigin)
        SetOrigin(0, 0);
}

SInt16 RenderStyleLibraryCell(Boolean drawName, const Rect* cell, Boolean nameInCell, SInt32 options)
{
    (void)options; // the outline flag of the drawing options has no object field to go to here
    const ObjectRecHandle sample = gStyleBrowserSampleObject;
    if (!cell || !sample || !*sample || !lv::styled_prefix(sample))
        return 0;
    {
        StSaveClip savedClip(*cell);
        SetupPageZoomFactors(cell);
        const bool single = sample != gTopObjectHandle;
        if (single)
            SetSingleObjectContext(sample, true, false);
        const SInt16 index = gCurStyleLibraryIndex;
        const bool asText = previews_as_text(sample);
        const Boolean drawn = DrawStyleLibraryThumbnail(cell, index, true, false, asText, false);
        StyleRecord* working = library_entry(gStyleLibrary, index);
        StyleRecord* parallel = library_entry(gParallelStyleLibrary, index);
        if (!drawn && gCurObjectHandle && working) {
            if (parallel)
                *parallel = *working;
            give_entry_style(gCurObjectHandle, working, index);
            // The sample's caches hold the style it showed last.
            MarkObjectChanged(gCurObjectHandle, false);
            if (parallel) {
                if (asText)
                    parallel->sampleFontID = UInt16(gCurTextFont);
                else
                    parallel->set_samplePanelType(gCurPanelShapeVariant & 0x1F);
            }
            CGrafPtr port = nullptr;
            GDHandle device = nullptr;
            GetGWorld(&port, &device);
            {
                StSaveColorsAndPen colors;
                ForeColor(whiteColor);
                PaintRect(cell);
            }
            // A style that cannot be rendered leaves the white cell, and that is stored.
            DrawObjectsWithQuartz(port, cell, kOnlyCurrentObject, false);
            (void)CaptureStyleThumbnail(*cell); // an unstored thumbnail is rendered again next time
        } else if (drawn && gCurObjectHandle && working) {
            give_entry_style(gCurObjectHandle, working, index);
            (*gCurObjectHandle)->set_needsCacheReMade(1);
        }
        if (single)
            SetSingleObjectContext(sample, false, false);
    }
    ForeColor(blackColor);
    BackColor(whiteColor);
    SetThemeDialogBackground();
    if (drawName) {
        TextFont(4);
        TextSize(9);
        Rect nameCell = *cell;
        if (nameInCell)
            nameCell.bottom = SInt16(nameCell.bottom + 4);
        DrawStyleLibraryEntryName(nameCell, gCurStyleLibraryIndex,
            nameInCell ? SInt16(cell->right - cell->left - 2) : kCaptionWidth);
        TextFont(0);
        TextSize(12);
    }
    return 0;
}

void FitCircleToTextBounds(DistortionRec* circle, const MyFixedRect* textBounds)
{
    // A zero arc would need an endless radius: a degree is the least the ring runs over.
    const double arc = std::max<SInt16>(circle->topPt1.h, 1);
    const double inner = Fix2X(textBounds->right - textBounds->left) / arc * 180.0 / M_PI;
    const double outer = Fix2X(textBounds->bottom - textBounds->top) + inner;
    const SInt32 outerWhole = lv::saturating_trunc<SInt32>(outer);
    circle->topPt2.v = ring_thickness(lv::saturating_trunc<SInt32>(outer - inner), outerWhole);
    const SInt32 side = lv::saturating_trunc<SInt32>(2 * outer);
    circle->boundsR.right = SInt16(std::clamp<SInt32>(circle->boundsR.left + side, INT16_MIN, INT16_MAX));
    circle->boundsR.bottom = SInt16(std::clamp<SInt32>(circle->boundsR.top + side, INT16_MIN, INT16_MAX));
}

void FixedScaleRect(DistortionRec* circle, const MyFixedRect* textBounds)
{
    const UInt64 outer = UInt64(std::max(0, (circle->boundsR.right - circle->boundsR.left) / 2));
    const UInt64 w = UInt64(std::max<long>(0, Fix2Long(textBounds->right - textBounds->left)));
    const UInt64 h = UInt64(std::max<long>(0, Fix2Long(textBounds->bottom - textBounds->top)));
    const UInt64 arc = UInt64(std::max<SInt16>(circle->topPt1.h, 1));
    const UInt64 inner = lv::safe_div<UInt64>(w * outer * 18000, 314 * arc * h + w * 18000, 0);
    circle->topPt2.v = ring_thickness(SInt32(outer - std::min(inner, outer)), SInt32(outer));
}

namespace {

// Whole degrees of the vector (dh, dv) on screen (clockwise from the positive h axis).
SInt32 vector_degrees(SInt32 dh, SInt32 dv)
{
    return Fix2Long(Fixed(SInt64(FixATan2(dh, dv)) * 3754936 / 65536));
}

}

void AlignDistortionToPreview(DistortionRec* d, Boolean keepAngle)
{
    if (!gRefitShapeFlag || !d)
        return;
    Rect& refit = gRefitShapeRect;
    const SInt32 height = std::abs(refit.bottom - refit.top), width = std::abs(refit.right - refit.left);
    const bool straight = !d->curveTop && !d->curveBottom && AreLinesParallel(d->topPt1, d->topPt2, d->botPt1, d->botPt2);
    SInt32 angle = 0;
    bool rotate = false;
    if (!keepAngle) {
        if (straight) {
            angle = vector_degrees(d->botPt2.h - d->botPt1.h, d->botPt2.v - d->botPt1.v);
            rotate = d->botPt2.v != d->botPt1.v;
        } else {
            angle = vector_degrees(d->topPt1.h - d->botPt1.h, d->topPt1.v - d->botPt1.v) + 90;
            rotate = d->topPt1.h != d->botPt1.h;
        }
    }
    const Point pivot = d->botPt1;
    if (rotate)
        RotateDistortionRec(d, pivot, -angle);
    Rect bounds;
    GetDistortionRecBounds(d, &bounds);
    SInt32 keep;
    if (straight) {
        keep = std::abs(d->topPt1.v - d->botPt1.v);
        const SInt32 across = ((d->topPt2.h - d->topPt1.h) + (d->botPt2.h - d->botPt1.h)) / 2;
        bounds.right = SInt16(std::clamp<SInt32>(bounds.left + across, INT16_MIN, INT16_MAX));
    } else {
        keep = std::min(PointDistance(d->topPt1.h, d->botPt1.h, d->topPt1.v, d->botPt1.v),
            PointDistance(d->topPt2.h, d->botPt2.h, d->topPt2.v, d->botPt2.v));
    }
    keep = std::max<SInt32>(keep, 1);
    // An empty refit rectangle has no proportion to take: the shape keeps its own.
    const SInt32 newWidth = height ? keep * width / height : bounds.right - bounds.left;
    const Rect target { bounds.top, bounds.left, bounds.bottom,
        SInt16(std::clamp<SInt32>(bounds.left + newWidth, INT16_MIN, INT16_MAX)) };
    MapDistortion(d, bounds, target);
    if (rotate)
        RotateDistortionRec(d, pivot, angle);
    GetDistortionRecBounds(d, &d->boundsR);
    const SInt32 height2 = d->boundsR.bottom - d->boundsR.top, width2 = d->boundsR.right - d->boundsR.left;
    const SInt32 top = refit.top, left = refit.left - 2;
    refit.top = SInt16(top);
    refit.left = SInt16(left);
    refit.bottom = SInt16(std::clamp<SInt32>(top + height * height2 / keep, INT16_MIN, INT16_MAX));
    refit.right = SInt16(std::clamp<SInt32>(left + height * width2 / keep, INT16_MIN, INT16_MAX));
}

void RenderTextObjectPreview(ObjectRecHandle object, SInt16 size)
{
    TextObjectData* text = object && *object ? lv::text_data(object) : nullptr;
    const UInt16 kind = text ? (*object)->type() : 0;
    if (kind != kTextObject && kind != kCircleTextObject)
        return;
    StSaveGWorld savedWorld;
    StSaveTextState savedText;
    (*object)->set_needsPictMade(1);
    (*object)->set_needsCacheReMade(1);
    (*object)->set_needsShadowCacheReMade(1);
    gCurTextSize = size;
    // A box `size` high in the proportion of the laid-out text; an empty text counts as
    // twice as wide as high.
    MyFixedRect box { 0, 0, Long2Fix(size), Long2Fix(2 * SInt32(size)) };
    MyFixedRect laidOut { 0, 0, 0, 0 };
    GetCocoaTextFixedBounds(object, &laidOut);
    const double textWidth = Fix2X(laidOut.right - laidOut.left), textHeight = Fix2X(laidOut.bottom - laidOut.top);
    if (textWidth > 0 && textHeight > 0)
        box.right = X2Fix(std::min(double(size) * textWidth / textHeight, 16000.0));
    const Point at { (*object)->rect.top, (*object)->rect.left };
    MapFixedRectToViewAt(&gRefitShapeRect, &box, at);
    gRefitShapeFlag = 1;
    MyFixedRect mapped;
    RectToFixedRect(&gRefitShapeRect, &mapped);
    const bool circlePreset = IsCircleShapePreset(gCurShapeIndex);
    HLock((*object)->dataHandle);
    text = lv::text_data(object);
    if (circlePreset && kind == kCircleTextObject) {
        text->shape = gShapeDefaults[gCurShapeIndex];
        FitCircleToTextBounds(&text->shape, &mapped);
        text->docShape.topPt2.v = text->shape.topPt2.v;
    }
    if (kind == kTextObject) {
        if (!circlePreset && IsPlainRectDistortion(&text->shape) && gCurShapeIndex >= 0
            && gCurShapeIndex < kShapePresetCount)
            text->shape = gShapeDefaults[gCurShapeIndex];
        AlignDistortionToPreview(&text->shape, false);
    }
    HUnlock((*object)->dataHandle);
    // The refit moves the active text's envelope into the rectangle; another object keeps
    // its envelope as prepared.
    if (object == gCurObjectHandle)
        ApplyShapePresetToText(0, 1);
    else
        gRefitShapeFlag = 0;
}

SInt16 lv::page_zoom_percent(const Rect* renderRect) { return SInt16((renderRect->bottom - renderRect->top) * 100 / 120); }

void SetupPageZoomFactors(const Rect* renderRect)
{
    const SInt16 percent = lv::page_zoom_percent(renderRect);
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.lineWidthPercent = s.scaleLinesWithObject ? percent : 100;
    s.shadowOffsetPercent = s.scaleShadowWithObject ? percent : 100;
    ScaleCurrentStyleWidths();
}

void lv::reset_drawing_state_routines() { gDrawingStateRecord = DrawingStateRecord {}; }

// After the shell's reset, within which it used to run.
const lv::RegisterReset g_reset_drawing_state_routines("drawing state routines", 59, lv::reset_drawing_state_routines);

StringList MergeStringLists(StringList a, StringList b)
{
    StringList merged = NewStringList();
    if (!merged)
        return nullptr;
    const SInt16 countA = CountStringListItems(a), countB = CountStringListItems(b);
    SInt16 i = 1, j = 1;
    Str255 x {}, y {}, last {};
    bool any = false;
    while (i <= countA || j <= countB) {
        if (i <= countA)
            GetStringListItem(a, i, x);
        if (j <= countB)
            GetStringListItem(b, j, y);
        const SInt16 order = i > countA ? 1 : j > countB ? -1 : RelString(x, y, false, true);
        const UInt8* next = order <= 0 ? x : y;
        if (order <= 0)
            ++i;
        if (order >= 0)
            ++j;
        if (any && RelString(next, last, false, true) == 0)
            continue;
        AppendStringListItem(merged, next);
        if (MemError() != noErr) {
            DisposeStringList(merged);
            return nullptr;
        }
        BlockMoveData(next, last, Size(next[0]) + 1);
        any = true;
    }
    return merged;
}
