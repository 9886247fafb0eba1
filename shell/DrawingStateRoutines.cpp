/*
 * Draws captions, library pictures and style thumbnails for menus and previews, and does the small
 * calculations behind them: font size items, ring geometry, zoom percentages and sorted list
 * merging. Pictures come from resource files that are made current just for the lookup, and a
 * picture that can't be found is normally replaced by a crossed frame. Captions all end in one
 * helper that paints a white band and writes on it in the mini system font. The saved graphics
 * world is one slot shared by the save, restore and clip routines, so these calls can't be nested.
 */
#include "shell/DrawingStateRoutines.h"

#include "documents/DocumentServices.h"
#include "foundation/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ThemeText.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacRoman.h"
#include "platform/core/SafeMath.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/MenuEnabling.h"
#include "shell/PreferencesRecord.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cmath>

SInt16 gOtherFontSize = 36;
SInt16 gDefaultFontSize = 24;
SInt16 gLastLibraryPicture = 0;
MenuRef gPreviewLabelMenu = nullptr;
SInt16 gPreviewChoiceItem = 0;

namespace {

// The port and device are only remembered here, not owned: a world disposed of between save and
// restore would leave this slot dangling.
CGrafPtr s_savedPort = nullptr;
GDHandle s_savedDevice = nullptr;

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
// Both are pixels: the widest menu label before it is cut, and the height of the white band under
// a picture.
constexpr SInt16 kCaptionWidth = 136, kCaptionBand = 12;

// Width of a caption in the mini system font; style names are UTF-8.
SInt16 text_width(const UInt8* text, CFStringEncoding encoding)
{
    if (encoding == kCFStringEncodingMacRoman)
        return GetThemeTextWidth(text, kThemeMiniSystemFont);
    // The text is a Pascal string, so its bytes start at text + 1 and text[0] is their count.
    // Bytes that don't form valid text in the encoding give no string, and the caption then counts
    // as 0 wide.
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
    // Widened to 64 bits because ring * 10000 overflows 32 bits once ring passes 214748. A ring of
    // 50 in an outer radius of 150 gives 3333, or 33.33 %; a ring of 2 in 100 gives 200 and is
    // raised to 400.
    const SInt64 t = lv::safe_div<SInt64>(SInt64(ring) * 10000, outer, kThickestRing);
    return SInt16(std::clamp<SInt64>(t, kThinnestRing, kThickestRing));
}

// The caption text centred on a white band at the bottom of r, its baseline 2 above it.
void draw_caption(const Rect& r, const UInt8* text, CFStringEncoding encoding = kCFStringEncodingMacRoman)
{
    const SInt16 width = text_width(text, encoding);
    const Rect band { SInt16(r.bottom - kCaptionBand), r.left, r.bottom, r.right };
    // PaintRect fills with the foreground colour, so the caller's colour is set aside for the
    // white band and put back before the text, which is therefore drawn in the caller's colour.
    RGBColor fore;
    GetForeColor(&fore);
    const RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBForeColor(&white);
    PaintRect(&band);
    RGBForeColor(&fore);
    // In a cell 136 wide, a caption of 100 starts 18 from the left edge. One wider than the cell
    // gets a negative offset and overhangs both sides, so callers cut long text first.
    MoveTo(SInt16(r.left + (r.right - r.left - width) / 2), SInt16(r.bottom - 2));
    (void)DrawThemeTextAtPen(text, kThemeMiniSystemFont, encoding); // a caption that fails to draw leaves the band
}

// The picture `id` of library `file`, drawn into `frame` by `place`; false when missing.
template <typename Place>
Boolean draw_library_picture(SInt16 file, ResID id, const Rect* r, SInt16 n, Place place)
{
    // Recorded before the lookup, so it names the picture last asked for even when that one was
    // missing.
    gLastLibraryPicture = n;
    PicHandle pic = nullptr;
    // A file number of -1 stands for a library that isn't open. Get1Resource searches the current
    // resource file alone, hence the switch to the library and back around it.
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
    // The caller's function turns the picture's own frame into the destination: one ignores it and
    // scales to the cell, the other keeps its size and centres it.
    Rect frame = place(stored);
    DrawPicture(pic, &frame);
    ReleaseResource(Handle(pic));
    return true;
}

}

void SaveCurrentGWorld() { GetGWorld(&s_savedPort, &s_savedDevice); }

void RestoreSavedGWorld()
{
    // Does nothing before the first save. The slot isn't emptied, so the same world can be
    // restored more than once.
    if (s_savedPort)
        SetGWorld(s_savedPort, s_savedDevice);
}

void ClipToPortBounds(GWorldPtr world)
{
    GetGWorld(&s_savedPort, &s_savedDevice);
    // SetOrigin and ClipRect act on the current port, so the world has to be current first. The
    // bounds are read after the origin moves, because the move changes their coordinates.
    SetGWorld(world, nullptr);
    SetOrigin(0, 0);
    Rect bounds;
    GetPortBounds(world, &bounds);
    ClipRect(&bounds);
    RestoreSavedGWorld();
}

SInt16 FontSizeToMenuItem(SInt16 size)
{
    // Only exact sizes match: 12 gives item 8, while 20 has no entry and gives the "Other" item.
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
    // The pen draws below and to the right of its position, so the far ends stop one short of
    // right and bottom to keep the diagonals inside the frame.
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
        // A picture 60 wide in a rectangle 100 wide starts 20 in; one 140 wide starts 20 before
        // the left edge and overhangs both sides, since nothing is scaled or clipped here.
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
    // Old check marks go first. A control that yields no menu skips this step but still gets its
    // value set below.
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
    // `item` counts from 0 and menu items from 1, hence the + 1 here and in the text lookup. A
    // gPreviewChoiceItem of 0 means that no item gets the special caption.
    if (gPreviewChoiceItem && item + 1 == gPreviewChoiceItem) {
        DrawPreviewCaption(r, true);
        return;
    }
    TextFace(normal);
    // Starts as an empty string, so without a label menu just the blank band is drawn.
    Str255 text {};
    if (gPreviewLabelMenu)
        GetMenuItemText(gPreviewLabelMenu, SInt16(item + 1), text);
    // Measured in the font it is drawn in, so a cut caption never spills over the band.
    lv::cut_text_to_width(text, kCaptionWidth, [](const UInt8* t) { return GetThemeTextWidth(t, kThemeMiniSystemFont); });
    draw_caption(r, text);
}

void DrawPreviewCaption(Rect r, Boolean which)
{
    // The message arrives in the global gMessageString, so it is drawn at once, before another
    // lookup can replace it.
    GetMessageString(which ? 53 : 54);
    draw_caption(r, gMessageString);
}

void DrawStyleLibraryEntryName(Rect cell, SInt16 index, SInt16 width)
{
    // A negative index stands for no library entry and gets the fixed caption instead of a name.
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
            // Drops one whole character. A byte of the form 10xxxxxx continues a character, so
            // shortening goes on until the first dropped byte begins one: removing a two-byte "é"
            // takes two steps.
            do
                --name[0];
            while (name[0] > 0 && (name[name[0] + 1] & 0xC0) == 0x80);
            Str255 cut {};
            cut[0] = UInt8(name[0] + 3);
            std::copy(name + 1, name + 1 + name[0], cut + 1);
            std::copy(ellipsis, ellipsis + 3, cut + 1 + name[0]);
            // An empty name is accepted as the bare ellipsis even if that is too wide, which ends
            // the loop. The 31-byte limit above leaves ample room for the three ellipsis bytes.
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
    // False doesn't say whether anything was drawn: this return and the failed validity checks
    // leave the cell untouched, while a missing entry or picture draws the crossed frame.
    if (regenerate)
        return false;
    StyleRecord entry;
    if (gStyleLibraryRefNum == -1 || !CopyStyleLibraryEntry(index, &entry)) {
        DrawMissingPicture(r);
        return false;
    }
    if (validate) {
        // FIXME: the font the text thumbnail was made with and the equality of the working
        // and parallel entries are not compared yet; a thumbnail of the entry's kind (and,
        // for panels, of the current panel shape) is taken as valid.
        if (asText ? entry.textThumbnailResID == 0
                   : entry.panelThumbnailResID == 0 || entry.samplePanelType() != gCurPanelShapeVariant)
            return false;
    }
    // The style library must be the current resource file for both the first lookup and the
    // fallback, as Get1Resource looks nowhere else.
    StSaveResFile savedFile(gStyleLibraryRefNum);
    auto load = [](SInt32 id) { return id ? PicHandle(Get1Resource(FOUR_CHAR_CODE("PICT"), ResID(id))) : nullptr; };
    const SInt32 id = GetLibraryStyleThumbnailID(index, asText);
    if (PicHandle pic = load(id)) {
        // A panel picture replaced behind the entry's back no longer matches its size word.
        const bool panel = id == entry.panelThumbnailResID && id != entry.textThumbnailResID;
        // A PICT begins with a big-endian 16-bit size, put together by hand so that the host's
        // byte order doesn't matter: bytes 0x0A and 0x2C give 2604.
        if (panel && SInt16(UInt16((*Handle(pic))[0] << 8 | UInt8((*Handle(pic))[1]))) != entry.panelThumbnailSizeField) {
            ReleaseResource(Handle(pic));
            return false;
        }
        DrawPicture(pic, r);
        ReleaseResource(Handle(pic));
        return true;
    }
    // The fallback to the entry's other thumbnail skips the size check and still reports success.
    if (tryOtherKind)
        if (PicHandle other = load(asText ? entry.panelThumbnailResID : entry.textThumbnailResID)) {
            DrawPicture(other, r);
            ReleaseResource(Handle(other));
            return true;
        }
    DrawMissingPicture(r);
    return false;
}

void FitCircleToTextBounds(DistortionRec* circle, const MyFixedRect* textBounds)
{
    // A zero arc would need an endless radius: a degree is the least the ring runs over.
    const double arc = std::max<SInt16>(circle->topPt1.h, 1);
    // The text's width becomes the arc length of the inner edge, so radius = width / degrees * 180
    // / pi. A text 314 wide and 50 high over 180 degrees gives an inner radius near 100, an outer
    // one near 150 and a box about 300 wide. The top left corner stays put.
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
    // Here the circle keeps its size and the ring is fitted to the text's proportions, with pi
    // taken as 314 / 100. For outer 150, width 314, height 50 and arc 180 this is 847800000 /
    // 8478000 = 100, leaving a ring of 50, stored as 3333.
    const UInt64 inner = lv::safe_div<UInt64>(w * outer * 18000, 314 * arc * h + w * 18000, 0);
    // The values are unsigned, so the inner radius is capped at the outer one to keep the
    // subtraction from wrapping.
    circle->topPt2.v = ring_thickness(SInt32(outer - std::min(inner, outer)), SInt32(outer));
}

// A height of 120 counts as 100 %, so 90 gives 75; fractions are dropped.
SInt16 lv::page_zoom_percent(const Rect* renderRect) { return SInt16((renderRect->bottom - renderRect->top) * 100 / 120); }

void SetupPageZoomFactors(const Rect* renderRect)
{
    const SInt16 percent = lv::page_zoom_percent(renderRect);
    CurrentStyleSettings& s = gCurrentStyleSettings;
    // Lines and shadows follow the zoom separately, each staying at 100 when its own scale setting
    // is off.
    s.lineWidthPercent = s.scaleLinesWithObject ? percent : 100;
    s.shadowOffsetPercent = s.scaleShadowWithObject ? percent : 100;
    ScaleCurrentStyleWidths();
}

void lv::reset_drawing_state_routines()
{
    // The globals return to their initial values, and with the saved port null RestoreSavedGWorld
    // does nothing until the next save.
    gPreviewLabelMenu = nullptr;
    gPreviewChoiceItem = 0;
    s_savedPort = nullptr;
    s_savedDevice = nullptr;
    gOtherFontSize = 36;
    gDefaultFontSize = 24;
    gLastLibraryPicture = 0;
}

StringList MergeStringLists(StringList a, StringList b)
{
    StringList merged = NewStringList();
    if (!merged)
        return nullptr;
    // An ordinary two-way merge over 1-based lists, which relies on both inputs being sorted
    // already. Neither input is disposed of; the caller owns the result.
    const SInt16 countA = CountStringListItems(a), countB = CountStringListItems(b);
    SInt16 i = 1, j = 1;
    Str255 x {}, y {}, last {};
    bool any = false;
    while (i <= countA || j <= countB) {
        if (i <= countA)
            GetStringListItem(a, i, x);
        if (j <= countB)
            GetStringListItem(b, j, y);
        // An exhausted list always loses the comparison. On a tie both indexes advance and the
        // spelling from `a` is kept: "Arial" against "arial" adds "Arial" once.
        const SInt16 order = i > countA ? 1 : j > countB ? -1 : RelString(x, y, false, true);
        const UInt8* next = order <= 0 ? x : y;
        if (order <= 0)
            ++i;
        if (order >= 0)
            ++j;
        // Catches repeats within one list too. `any` is needed because `last` starts empty and
        // would otherwise swallow an empty first string.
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
