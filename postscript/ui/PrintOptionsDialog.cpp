/*
 * Runs the print options dialog directly on the global print options and tile layout, which are
 * copied first and put back when the opened dialog ends in any way but Print, save for the
 * resolution choice. Clicks on the drawn items are caught in the event filter, which tests them
 * against rectangles cached at opening; ordinary controls are answered in the modal loop. Changes
 * of paper, scale or style lead to a layout pass that counts the tiles again and then refreshes
 * the controls and drawn items. The chosen printer decides the papers, and the paper in turn the
 * layout.
 */
#include "postscript/ui/PrintOptionsDialog.h"

#include "foundation/ResetRegistry.h"
#include "cocoa/CocoaServices.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/MeasurementUnits.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/print/PrintQueues.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PrintJob.h"
#include "postscript/PrintLayout.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "model/WindowTable.h"
#include "styles/ui/FlipDialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <strings.h>
#include <string>
#include <vector>

namespace {

enum : DialogItemIndex {
    kPrint = 1,
    kCancel = 2,
    kUnused3 = 3,
    kSystemDialog = 4,
    kTemplateAlignment = 5,
    kOption6Box = 6,
    kMirrorBox = 7,
    kCopiesField = 8,
    kCopiesArrows = 9,
    kScaleField = 10,
    kScaleArrows = 11,
    kScaleSlider = 12,
    kCentreHBox = 13,
    kCentreVBox = 14,
    kOption15Box = 15,
    // The radios and the three pictures each run fit, crop, tile in consecutive numbers, since the
    // style passed to SetPrintStyle is found by subtracting the first of them.
    kFitRadio = 16,
    kCropRadio = 17,
    kTileRadio = 18,
    kPreview = 29,
    kPrinterPopup = 30,
    kPaperPopup = 31,
    kFitPicture = 32,
    kCropPicture = 33,
    kTilePicture = 34,
    kSmallerPicture = 35,
    kLargerPicture = 36,
    kStylePopup = 37,
    kArtworkSize = 38,
    kPaperSize = 39,
    kPackageSize = 40,
    kExpertButton = 41,
    kMarksButton = 42,
    kResolutionPopup = 43,
    kContentPopup = 44,
    kTileHint = 45,
    kFirstRule = 46,
    kSecondRule = 47,
    // The drawn items must stay one unbroken run: s.rects is indexed by the item less
    // kFirstDrawnItem, so 29 is entry 0 and 47 is entry 18.
    kFirstDrawnItem = kPreview,
    kLastDrawnItem = kSecondRule,
};

// Only some of this is cleared when the dialog closes; the printer, media, paper size and sheet
// keep their last values until they are set again.
struct DialogState {
    DialogRef dialog = nullptr;
    PrintJobOptions* job = nullptr;
    std::array<Rect, kLastDrawnItem - kFirstDrawnItem + 1> rects {};
    std::vector<lv::PrinterDestination> printers;
    std::vector<lv::PrinterMedia> papers;
    std::string printer;
    std::string media;
    // In points; 612 x 792 is 8.5 x 11 inches.
    double paperWidth = 612, paperHeight = 792;
    GWorldPtr documentImage = nullptr;
    // The sheet area in the dialog's coordinates, set each time the preview is drawn and read back
    // to find the tile under a click.
    Rect sheet {};
    // Set by the event filter and read by the modal loop after ModalDialog returns, as is
    // `recompute`.
    bool cancel = false;
    bool recompute = false;
};

DialogState s;

// Valid only for items 29 to 47; an ordinary control's number would index outside the array.
const Rect& item_rect(DialogItemIndex item) { return s.rects[size_t(item - kFirstDrawnItem)]; }

MenuRef popup_menu(DialogItemIndex item)
{
    switch (item) {
    case kPrinterPopup: return GetMenuHandle(kPrinterPopupMenuID);
    case kPaperPopup: return GetMenuHandle(kPaperPopupMenuID);
    case kStylePopup: return GetMenuHandle(kPrintStyleMenuID);
    case kExpertButton: return GetMenuHandle(kExpertOptionsMenuID);
    case kMarksButton: return GetMenuHandle(kPrintMarksMenuID);
    case kResolutionPopup: return GetMenuHandle(kOutputResolutionMenuID);
    case kContentPopup: return GetMenuHandle(kPrintContentMenuID);
    default: return nullptr;
    }
}

// The menu item shown as current. The two button menus have none and answer 0, as they are drawn
// with a fixed title instead.
SInt16 popup_value(DialogItemIndex item)
{
    switch (item) {
    case kPrinterPopup: return SInt16(gPrintOptions.printerItem);
    case kPaperPopup: return SInt16(gPrintOptions.paperItem);
    case kStylePopup: return SInt16(gPrintTileLayout.printStyle);
    case kResolutionPopup: return SInt16(gOutputResolutionFactor);
    case kContentPopup: return SInt16(gPrintOptions.contentSetting);
    default: return 0;
    }
}

// Walks the whole range of menu numbers, so the ends must stay the lowest and highest used. A menu
// already in the list is not loaded twice, and a number without a menu is passed over.
void load_menus()
{
    for (MenuID id = kPrinterPopupMenuID; id <= kPrintContentMenuID; ++id)
        if (!GetMenuHandle(id))
            if (MenuRef menu = GetMenu(id))
                InsertMenu(menu, -1);
}

void draw_text_at(SInt16 h, SInt16 v, const std::string& text, SInt16 size)
{
    TextFont(0);
    TextSize(size);
    TextFace(0);
    Str255 p;
    lv::set_pstring(p, text);
    MoveTo(h, v);
    DrawString(p);
}

// Hundredths of a point as hundredths of the current unit with two decimals.
std::string unit_text(double points)
{
    // The value travels as a whole number of hundredths: 612 points is 61200, which in inches is
    // 850 and reads 8.50. A negative length shows as zero.
    SInt32 value = SInt32(points * 100);
    PointsToUnits(&value);
    Str255 digits;
    lv::set_pstring(digits, std::to_string(std::max<SInt32>(value, 0)), 250);
    FormatHundredths(digits);
    return lv::pstring_to_std(digits);
}

// Lengths in points joined by "  X  ", then the unit's name.
std::string size_text(std::initializer_list<double> lengths)
{
    Str255 unit;
    GetUnitName(unit, 0);
    std::string text;
    for (double length : lengths)
        text += (text.empty() ? "" : "  X  ") + unit_text(length);
    return text + " " + lv::pstring_to_std(unit);
}

// The folded package's width, height and depth at the print scale; empty for a document
// without a construction template.
std::string package_size_text(double scale)
{
    const ConstructionDescription& d = gCurDocTemplate.foldUpDescription;
    // Written as a negated test so that a size that is not a number is refused along with zero and
    // negative ones.
    if (!(d.foldUpWidth > 0 && d.foldUpHeight > 0))
        return {};
    // The template's sizes are in inches, so a width of 4 at half scale is 4 * 36 = 144 points.
    const double points = 72 * scale;
    return "Package: "
        + size_text({ d.foldUpWidth * points, d.foldUpHeight * points, std::max(0.0f, d.foldUpDepth) * points });
}

// Given a title, draws a button with that fixed caption; without one, the text of the menu's
// current item. A value outside the menu leaves the box without text.
void draw_popup(DialogItemIndex item, const char* buttonTitle)
{
    Rect r = item_rect(item);
    RGBColor face { 0xF4F4, 0xF4F4, 0xF4F4 }, edge { 0x9999, 0x9999, 0x9999 }, black { 0, 0, 0 };
    RGBForeColor(&face);
    PaintRect(&r);
    RGBForeColor(&edge);
    FrameRect(&r);
    RGBForeColor(&black);
    Str255 text {};
    if (buttonTitle) {
        lv::set_pstring(text, buttonTitle);
    } else if (MenuRef menu = popup_menu(item)) {
        const SInt16 value = popup_value(item);
        if (value >= 1 && value <= CountMenuItems(menu))
            GetMenuItemText(menu, MenuItemIndex(value), text);
    }
    draw_text_at(SInt16(r.left + 8), SInt16(r.bottom - 5), lv::pstring_to_std(text), buttonTitle ? 11 : 12);
    // The popup's arrow.
    const SInt16 x = SInt16(r.right - 14), y = SInt16((r.top + r.bottom) / 2 - 2);
    // Four rows, each a pixel shorter at both ends, make the triangle: 7 pixels wide at the top
    // and 1 at the bottom.
    for (SInt16 i = 0; i < 4; ++i) {
        MoveTo(SInt16(x - 3 + i), SInt16(y + i));
        LineTo(SInt16(x + 3 - i), SInt16(y + i));
    }
}

// The pictures of the three styles: fit shows the artwork filling the sheet, crop the
// artwork cut by the sheet, tile the artwork over a grid of sheets.
void draw_style_picture(DialogItemIndex item)
{
    Rect r = item_rect(item);
    RGBColor paper { 0xFFFF, 0xFFFF, 0xFFFF }, art { 0x5555, 0x8888, 0xCCCC }, black { 0, 0, 0 };
    Rect sheet = r;
    InsetRect(&sheet, 8, 2);
    RGBForeColor(&paper);
    PaintRect(&sheet);
    RGBForeColor(&art);
    Rect a = sheet;
    if (item == kFitPicture)
        InsetRect(&a, 3, 8);
    else if (item == kCropPicture)
        a = Rect { SInt16(sheet.top + 6), SInt16(sheet.left - 6), SInt16(sheet.bottom + 6), SInt16(sheet.right + 6) };
    else
        InsetRect(&a, 4, 4);
    // The crop artwork reaches past the sheet at the left, right and bottom; the intersection cuts
    // it there.
    SectRect(&a, &sheet, &a);
    PaintRect(&a);
    RGBForeColor(&black);
    FrameRect(&sheet);
    // The grid is drawn after the artwork, which would otherwise cover it.
    if (item == kTilePicture) {
        MoveTo(SInt16((sheet.left + sheet.right) / 2), sheet.top);
        LineTo(SInt16((sheet.left + sheet.right) / 2), SInt16(sheet.bottom - 1));
        MoveTo(sheet.left, SInt16((sheet.top + sheet.bottom) / 2));
        LineTo(SInt16(sheet.right - 1), SInt16((sheet.top + sheet.bottom) / 2));
    }
}

// The sheets the artwork covers (or the one sheet), fitted into the preview item, and the
// artwork on them at the print scale.
void preview_geometry(Rect* sheet, Rect* art)
{
    const PrintTileLayout& t = gPrintTileLayout;
    const double docW = gPageRect.right - gPageRect.left, docH = gPageRect.bottom - gPageRect.top;
    const double artW = docW * gPrintOptions.scalePercent / 100.0, artH = docH * gPrintOptions.scalePercent / 100.0;
    // The area shown is the scaled artwork with its margin on both sides. The floor of 1 keeps the
    // division below from meeting zero when there is no page.
    const double coverW = std::max(1.0, artW + 2 * t.centringMarginH), coverH = std::max(1.0, artH + 2 * t.centringMarginV);
    Rect box = item_rect(kPreview);
    InsetRect(&box, 12, 12);
    // The smaller ratio makes both sides fit: a cover of 612 x 792 in a box of 200 x 198 gives
    // 0.25, so the sheet becomes 153 x 198.
    const double f = std::min((box.right - box.left) / coverW, (box.bottom - box.top) / coverH);
    const SInt16 w = SInt16(coverW * f), h = SInt16(coverH * f);
    sheet->left = SInt16((box.left + box.right - w) / 2);
    sheet->top = SInt16((box.top + box.bottom - h) / 2);
    sheet->right = SInt16(sheet->left + w);
    sheet->bottom = SInt16(sheet->top + h);
    // Without centring in a direction the artwork starts at the sheet's edge, and the space of
    // both margins falls at its right or below it.
    const double offH = gPrintOptions.centreH ? t.centringMarginH : 0, offV = gPrintOptions.centreV ? t.centringMarginV : 0;
    art->left = SInt16(sheet->left + offH * f);
    art->top = SInt16(sheet->top + offV * f);
    art->right = SInt16(art->left + artW * f);
    art->bottom = SInt16(art->top + artH * f);
}

// The document's picture in the artwork rectangle, mirrored when the print is.
void draw_artwork(const Rect& art)
{
    if (s.documentImage) {
        Rect from {};
        GetPortBounds(s.documentImage, &from);
        CGrafPtr port = GetWindowPort(GetDialogWindow(s.dialog));
        // CopyBits tints the image with the port's colours, so they must be black and white here.
        ForeColor(blackColor);
        BackColor(whiteColor);
        if (gPrintOptions.mirror) {
            // Column by column from the right, so that the preview reads as the paper will.
            const SInt16 width = SInt16(art.right - art.left);
            for (SInt16 x = 0; x < width; ++x) {
                // For a picture 400 wide shown 100 wide, column 0 reads source column 396 and
                // column 99 reads column 0.
                const SInt16 sx = SInt16(from.left + (from.right - from.left) * (width - 1 - x) / std::max<SInt16>(width, 1));
                const Rect src { from.top, sx, from.bottom, SInt16(sx + 1) };
                const Rect dst { art.top, SInt16(art.left + x), art.bottom, SInt16(art.left + x + 1) };
                CopyBits(GetPortBitMapForCopyBits(s.documentImage), GetPortBitMapForCopyBits(port), &src, &dst, srcCopy,
                    nullptr);
            }
        } else {
            CopyBits(GetPortBitMapForCopyBits(s.documentImage), GetPortBitMapForCopyBits(port), &from, &art, srcCopy,
                nullptr);
        }
    } else {
        // Without a rendered image, a pale block still shows the artwork's place and size.
        RGBColor pale { 0xDDDD, 0xE6E6, 0xF2F2 };
        RGBForeColor(&pale);
        PaintRect(&art);
    }
    RGBColor edge { 0x6666, 0x6666, 0x6666 };
    RGBForeColor(&edge);
    FrameRect(&art);
}

// Paints from back to front: background, shadow, sheet, artwork, left-out tiles, grid and frame.
// Each layer relies on being drawn over the earlier ones.
void draw_preview()
{
    const PrintTileLayout& t = gPrintTileLayout;
    Rect area = item_rect(kPreview);
    RGBColor back { 0xE8E8, 0xE8E8, 0xE8E8 }, shadow { 0x9999, 0x9999, 0x9999 }, white { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBForeColor(&back);
    PaintRect(&area);
    Rect art {};
    // The sheet is kept in the shared state because click_preview needs the rectangle as last
    // drawn.
    preview_geometry(&s.sheet, &art);
    Rect drop = s.sheet;
    OffsetRect(&drop, 3, 3);
    RGBForeColor(&shadow);
    PaintRect(&drop);
    RGBForeColor(&white);
    PaintRect(&s.sheet);
    {
        // The artwork can be larger than the sheet, so it is clipped to it; the clip ends with
        // this block, before the tiles and grid are drawn.
        StSaveClip clip(s.sheet);
        draw_artwork(art);
    }
    // Tiles left out are greyed and crossed; the grid lines between the sheets.
    const SInt32 across = std::clamp<SInt32>(t.tilesAcross, 1, kMaxTileSpan);
    const SInt32 down = std::clamp<SInt32>(t.tilesDown, 1, kMaxTileSpan);
    // Cells keep fractional sizes and are truncated only where drawn, so rounding does not add up:
    // 200 pixels over 3 tiles start at 0, 66 and 133. The clamps above keep the divisors at 1 or
    // more.
    const double cw = double(s.sheet.right - s.sheet.left) / across, ch = double(s.sheet.bottom - s.sheet.top) / down;
    RGBColor grey { 0x8080, 0x8080, 0x8080 }, red { 0xFFFF, 0x4444, 0x4444 };
    for (SInt32 i = 0; i < across && t.tileCount > 1; ++i)
        for (SInt32 j = 0; j < down; ++j) {
            if (IsTileEnabled(i, j))
                continue;
            Rect cell { SInt16(s.sheet.top + j * ch), SInt16(s.sheet.left + i * cw), SInt16(s.sheet.top + (j + 1) * ch),
                SInt16(s.sheet.left + (i + 1) * cw) };
            RGBForeColor(&grey);
            Pattern gray;
            FillRect(&cell, GetQDGlobalsGray(&gray));
            // A quarter is taken off each side, so in a cell 80 wide the cross is 40 wide.
            InsetRect(&cell, SInt16((cell.right - cell.left) / 4), SInt16((cell.bottom - cell.top) / 4));
            RGBForeColor(&red);
            PenSize(4, 4);
            MoveTo(cell.left, cell.top);
            // The pen hangs down and to the right of its point, so the ends stop 4 pixels short to
            // stay within the cell.
            LineTo(SInt16(cell.right - 4), SInt16(cell.bottom - 4));
            MoveTo(SInt16(cell.right - 4), cell.top);
            LineTo(cell.left, SInt16(cell.bottom - 4));
            PenNormal();
        }
    for (SInt32 i = 1; i < across; ++i) {
        // The grey line is 3 pixels wide and starts one before the boundary, and the white line
        // runs along its middle. A boundary at 66.67 from a sheet at 0 gives grey on 65 to 67 and
        // white on 66.
        const SInt16 x = SInt16(s.sheet.left + i * cw - 1);
        RGBForeColor(&grey);
        PenSize(3, 1);
        MoveTo(x, s.sheet.top);
        LineTo(x, SInt16(s.sheet.bottom - 1));
        PenNormal();
        RGBForeColor(&white);
        MoveTo(SInt16(x + 1), s.sheet.top);
        LineTo(SInt16(x + 1), SInt16(s.sheet.bottom - 1));
    }
    for (SInt32 j = 1; j < down; ++j) {
        const SInt16 y = SInt16(s.sheet.top + j * ch - 1);
        RGBForeColor(&grey);
        PenSize(1, 3);
        MoveTo(s.sheet.left, y);
        LineTo(SInt16(s.sheet.right - 1), y);
        PenNormal();
        RGBForeColor(&white);
        MoveTo(s.sheet.left, SInt16(y + 1));
        LineTo(SInt16(s.sheet.right - 1), SInt16(y + 1));
    }
    ForeColor(blackColor);
    FrameRect(&s.sheet);
}

// Drawing is clipped to the item's rectangle, so long text or artwork cannot spill over its
// neighbours.
void draw_item(DialogItemIndex item)
{
    Rect r = item_rect(item);
    StSaveClip clip(r);
    switch (item) {
    case kPreview:
        draw_preview();
        break;
    case kPrinterPopup: case kPaperPopup: case kStylePopup: case kResolutionPopup: case kContentPopup:
        draw_popup(item, nullptr);
        break;
    case kExpertButton:
        draw_popup(item, "Expert Options");
        break;
    case kMarksButton:
        draw_popup(item, "Print Marks");
        break;
    case kFitPicture: case kCropPicture: case kTilePicture:
        draw_style_picture(item);
        break;
    case kSmallerPicture: case kLargerPicture: {
        const SInt16 side = item == kSmallerPicture ? 6 : 14;
        Rect box { SInt16((r.top + r.bottom - side) / 2), SInt16((r.left + r.right - side) / 2), 0, 0 };
        box.bottom = SInt16(box.top + side);
        box.right = SInt16(box.left + side);
        ForeColor(blackColor);
        FrameRect(&box);
        break;
    }
    case kArtworkSize: case kPaperSize: case kPackageSize: case kTileHint: {
        ForeColor(blackColor);
        // The artwork and package sizes are given at the print scale, while the paper's size is
        // not scaled.
        const double scale = gPrintOptions.scalePercent / 100.0;
        std::string text;
        if (item == kArtworkSize)
            text = "Artwork: " + size_text({ (gPageRect.right - gPageRect.left) * scale, (gPageRect.bottom - gPageRect.top) * scale });
        else if (item == kPaperSize)
            text = "Paper: " + size_text({ s.paperWidth, s.paperHeight });
        else if (item == kPackageSize)
            text = package_size_text(scale);
        else if (item == kTileHint && gPrintTileLayout.tileCount > 1)
            text = " ---- Click Segments To Disable Printing ---- ";
        if (item == kTileHint || item == kPackageSize)
            draw_text_at(r.left, SInt16(r.bottom - 3), text, 10);
        else
            draw_text_at(r.left, SInt16(r.bottom - 3), text, 12);
        break;
    }
    case kFirstRule: case kSecondRule: {
        RGBColor dark { 0x9999, 0x9999, 0x9999 }, light { 0xFFFF, 0xFFFF, 0xFFFF };
        RGBForeColor(&dark);
        MoveTo(r.left, SInt16(r.top - 1));
        LineTo(r.right, SInt16(r.top - 1));
        RGBForeColor(&light);
        MoveTo(r.left, r.top);
        LineTo(r.right, r.top);
        ForeColor(blackColor);
        break;
    }
    default:
        break;
    }
}

// `data` is the item number carried in the pointer, as open_dialog installed it. Answering noErr
// tells the event system that the drawing is done.
OSStatus draw_item_event(EventHandlerCallRef, EventRef, void* data)
{
    if (s.dialog)
        draw_item(DialogItemIndex(reinterpret_cast<intptr_t>(data)));
    return noErr;
}

void set_number_field(DialogItemIndex item, SInt32 value)
{
    Str255 text;
    lv::set_pstring(text, std::to_string(value));
    SetDialogItemTextByNumber(s.dialog, item, text);
}

void set_control(DialogItemIndex item, SInt32 value)
{
    ControlRef control = nullptr;
    if (GetDialogItemAsControl(s.dialog, item, &control) == noErr && control)
        SetControl32BitValue(control, value);
}

// A missing control reads as 0, so callers have to bring the value into their own range.
SInt32 control_value(DialogItemIndex item)
{
    ControlRef control = nullptr;
    if (GetDialogItemAsControl(s.dialog, item, &control) == noErr && control)
        return GetControl32BitValue(control);
    return 0;
}

// Only marks the item for redrawing; the drawing itself comes later through the control's draw
// event.
void invalidate(DialogItemIndex item) { InvalDialogItem(s.dialog, item); }

// The layout of the chosen paper, scale and style; the tiles are counted again.
void RecomputePrintLayout()
{
    PrintTileLayout& t = gPrintTileLayout;
    t.scalePercent = gPrintOptions.scalePercent;
    // A 16.16 fixed number: 50 percent becomes 0.5, which is 0x8000.
    t.printScale = X2Fix(t.scalePercent / 100.0);
    t.contentSetting = SInt16(gPrintOptions.contentSetting);
    t.mirror = gPrintOptions.mirror;
    t.centre = gPrintOptions.centreH || gPrintOptions.centreV;
    // The sides run top, left, bottom, right, so the height comes before the width. The whole
    // paper serves as page and as paper, with no printer margins taken off.
    t.adjustedPageRect = { 0, 0, s.paperHeight, s.paperWidth };
    t.adjustedPaperRect = t.adjustedPageRect;
    const double docW = gPageRect.right - gPageRect.left, docH = gPageRect.bottom - gPageRect.top;
    if (ComputePrintLayout(docW * t.scalePercent / 100.0, docH * t.scalePercent / 100.0) != noErr) {
        // Too many sheets for the grid: the artwork is shown on one sheet, cut by it.
        t.singlePage = 1;
        (void)ComputePrintLayout(docW * t.scalePercent / 100.0, docH * t.scalePercent / 100.0);
        // The flag is held only for the second attempt, because scale_to later reads it to choose
        // between crop and tile.
        t.singlePage = 0;
    }
    // Several sheets cannot be shown as crop or as a style that is not tiled, so the style gives
    // way to the count and becomes tile.
    if (t.tileCount > 1 && (t.printStyle == kPrintStyleCrop || !IsTiledPrintStyle(t.printStyle)))
        t.printStyle = kPrintStyleTile;
    s.recompute = false;
}

// Pushes the global options into the controls, never the other way. The slider and the scale
// arrows hold a slider position rather than a percentage, which scale_to turns back. The drawn
// items are all marked, since a new layout can alter their text, popups or preview.
void refresh_controls()
{
    const PrintTileLayout& t = gPrintTileLayout;
    set_number_field(kScaleField, gPrintOptions.scalePercent);
    set_control(kScaleSlider, PercentToScaleSlider(gPrintOptions.scalePercent));
    set_control(kScaleArrows, PercentToScaleSlider(gPrintOptions.scalePercent));
    set_number_field(kCopiesField, gPrintOptions.copies);
    set_control(kCopiesArrows, gPrintOptions.copies);
    SetDialogControlValue(s.dialog, kOption6Box, gPrintOptions.option6);
    SetDialogControlValue(s.dialog, kMirrorBox, gPrintOptions.mirror);
    SetDialogControlValue(s.dialog, kCentreHBox, gPrintOptions.centreH);
    SetDialogControlValue(s.dialog, kCentreVBox, gPrintOptions.centreV);
    SetDialogControlValue(s.dialog, kOption15Box, gPrintOptions.option15);
    SetDialogControlValue(s.dialog, kFitRadio, t.printStyle == kPrintStyleFit);
    SetDialogControlValue(s.dialog, kCropRadio, t.printStyle == kPrintStyleCrop);
    SetDialogControlValue(s.dialog, kTileRadio, t.printStyle == kPrintStyleTile);
    for (DialogItemIndex item = kFirstDrawnItem; item <= kLastDrawnItem; ++item)
        invalidate(item);
}

// The layout has to come first, as it may change the print style that the radios and the style
// popup then show.
void relayout()
{
    RecomputePrintLayout();
    refresh_controls();
}

// Makes paper item `item` of the paper menu current: one of the printer's papers, or a
// custom paper after them.
void SelectPaper(MenuItemIndex item)
{
    if (item >= 1 && item <= s.papers.size()) {
        s.paperWidth = s.papers[item - 1].width;
        s.paperHeight = s.papers[item - 1].height;
        s.media = s.papers[item - 1].name;
    } else if (MenuRef menu = GetMenuHandle(kPaperPopupMenuID)) {
        CustomPaperInfo info {};
        // An item with no paper information returns before anything is stored, so the previous
        // paper and its item stay current.
        if (GetCustomPaperInfo(menu, item, &info) != noErr)
            return;
        s.paperWidth = info.width;
        s.paperHeight = info.height;
        // A custom paper has no media name; only its width and height describe it to the job.
        s.media.clear();
    }
    gPrintOptions.paperItem = item;
    relayout();
}

// The job's paper (the page setup's) among the printer's; else the printer's default
// paper, never merely its first (printers list their smallest envelope first).
MenuItemIndex FindPaperMenuItem(const std::string& media)
{
    for (size_t i = 0; i < s.papers.size(); ++i)
        if (strcasecmp(s.papers[i].name.c_str(), media.c_str()) == 0)
            return MenuItemIndex(i + 1);
    for (size_t i = 0; i < s.papers.size(); ++i)
        if (s.papers[i].isDefault)
            return MenuItemIndex(i + 1);
    // Also reached with no papers at all, in which case SelectPaper looks for item 1 among the
    // custom papers.
    return 1;
}

// s.papers must be replaced before the menu is filled and searched. s.media still holds the
// previous paper's name, so a paper that both printers have stays chosen. The call ends in a full
// relayout through SelectPaper.
void choose_printer(const std::string& printer)
{
    s.printer = printer;
    s.papers = lv::g_print_dialog_papers(printer);
    if (MenuRef menu = GetMenuHandle(kPaperPopupMenuID))
        FillPaperSizePopupMenu(menu, s.papers, lv::custom_paper_list_path());
    SelectPaper(FindPaperMenuItem(s.media));
}

// Subtracts the content area's corner: with the content at left 300 and top 100, a click at h 350,
// v 220 becomes h 50, v 120.
Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s.dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// PopUpMenuSelect wants screen coordinates, hence the content corner is added. Its result holds
// the menu number in the high word and the item in the low word; only the item is answered, and 0
// means no choice or no menu.
SInt16 pop_up(DialogItemIndex item, SInt16 value)
{
    MenuRef menu = popup_menu(item);
    if (!menu)
        return 0;
    const Rect& r = item_rect(item);
    Rect content {};
    GetWindowBounds(GetDialogWindow(s.dialog), kWindowContentRgn, &content);
    const long choice = PopUpMenuSelect(menu, SInt16(content.top + r.top), SInt16(content.left + r.left), SInt16(value));
    return SInt16(choice & 0xFFFF);
}

// Click on the preview: the tile under the mouse switches, and a drag gives every tile
// it passes over that tile's new value.
void click_preview(Point start)
{
    SInt32 column = 0, row = 0;
    if (gPrintTileLayout.tileCount <= 1 || !FindTileInPreview(s.sheet, start, &column, &row))
        return;
    // The new value is fixed by the first tile, so tiles passed over again during the drag do not
    // flip back.
    const UInt8 value = IsTileEnabled(column, row) ? 0 : 1;
    SetTileEnabled(column, row, value);
    Rect hit { start.v, start.h, start.v, start.h };
    while (StillDown()) {
        Point now {};
        GetMouse(&now);
        // Keeps the point inside the sheet while the mouse wanders outside it; the right and
        // bottom edges are exclusive, so a sheet ending at 220 allows at most 219.
        now.h = std::clamp<SInt16>(now.h, s.sheet.left, SInt16(s.sheet.right - 1));
        now.v = std::clamp<SInt16>(now.v, s.sheet.top, SInt16(s.sheet.bottom - 1));
        hit.right = now.h;
        hit.bottom = now.v;
        SetTilesInRect(s.sheet, value, hit);
    }
    // The preview is marked for redrawing once, after the button is released.
    invalidate(kPreview);
}

// Answering true ends ModalDialog with the item in `itemHit`; false leaves the event to the
// dialog's ordinary handling. Coordinates are turned local before the drawn items are tested, and
// a click outside them goes on to the standard controls.
Boolean PrintOptionsDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        // Character 3 is the Enter key of the keypad, which confirms as Return does.
        if (c == '\r' || c == 3) {
            *itemHit = kPrint;
            return true;
        }
        // The key itself still goes to the dialog to move between fields; the flag makes the loop
        // lay out again once ModalDialog returns.
        if (c == '\t')
            s.recompute = true;
        return false;
    }
    // An activate event without the active flag means the window is losing its place in front, and
    // that cancels the dialog.
    if (event->what == activateEvt && !(event->modifiers & activeFlag)) {
        s.cancel = true;
        *itemHit = kCancel;
        return true;
    }
    if (event->what != mouseDown)
        return false;
    const Point p = local_point(event->where);
    static constexpr DialogItemIndex kOrder[] = { kPreview, kPrinterPopup, kPaperPopup, kStylePopup, kExpertButton,
        kMarksButton, kContentPopup, kResolutionPopup, kFitPicture, kCropPicture, kTilePicture };
    for (DialogItemIndex item : kOrder) {
        if (!PtInRect(p, &item_rect(item)))
            continue;
        switch (item) {
        case kPreview:
            click_preview(p);
            return false;
        case kPrinterPopup:
            // The choice is checked against the list because it is used as an index, one lower
            // than the menu item.
            if (const SInt16 choice = pop_up(item, popup_value(item)); choice >= 1 && size_t(choice) <= s.printers.size()) {
                gPrintOptions.printerItem = UInt16(choice);
                choose_printer(s.printers[size_t(choice - 1)].name);
            }
            break;
        case kPaperPopup:
            if (const SInt16 choice = pop_up(item, popup_value(item)); choice > 0)
                SelectPaper(MenuItemIndex(choice));
            break;
        case kStylePopup:
            if (const SInt16 choice = pop_up(item, popup_value(item)); choice > 0) {
                gPrintTileLayout.printStyle = UInt16(choice);
                // The style is stored before this call, which takes no argument, and relayout
                // comes last because it reads the scale from the options.
                ApplyPrintStyleScale();
                relayout();
            }
            break;
        case kExpertButton:
            UpdateExpertOptionsMenuChecks();
            // A dismissed menu gives 0, which matches no option. The floor keeps a negative value
            // from turning into a large item number in the unsigned type.
            ChooseExpertOptionsItem(MenuItemIndex(std::max<SInt16>(pop_up(item, 1), 0)));
            break;
        case kMarksButton:
            UpdatePrintMarksMenuChecks();
            ChoosePrintMarksItem(MenuItemIndex(std::max<SInt16>(pop_up(item, 1), 0)));
            break;
        case kContentPopup:
            if (const SInt16 choice = pop_up(item, popup_value(item)); choice > 0)
                gPrintOptions.contentSetting = UInt16(choice);
            break;
        case kResolutionPopup:
            // Both variables take the choice: the popup is drawn from gOutputResolutionFactor, and
            // resolutionChoice is carried over even when the other options are put back.
            if (const SInt16 choice = pop_up(item, popup_value(item)); choice > 0)
                gPrintOptions.resolutionChoice = gOutputResolutionFactor = UInt16(choice);
            break;
        default:
            // Only the three pictures get here, and their numbers 32, 33 and 34 become styles 1, 2
            // and 3.
            if (SetPrintStyle(SInt16(item - kFitPicture + 1)))
                relayout();
            break;
        }
        // The item is redrawn even when the menu was dismissed. The loop has no case for these
        // items, so their work is already finished here.
        invalidate(item);
        *itemHit = item;
        return true;
    }
    return false;
}

// Takes a slider position, not a percentage; both the slider and the arrows report in that
// measure.
void scale_to(SInt32 position)
{
    const SInt32 percent = ScaleSliderToPercent(position);
    // A new scale changes how the artwork falls on the sheets, so tiles switched off for the old
    // grid are switched on again.
    if (percent != gPrintOptions.scalePercent)
        EnableAllTiles();
    gPrintOptions.scalePercent = percent;
    // The menu's fixed scales run in steps of 50: 100 is style 1, 150 is style 2 and 500 is style
    // 9. A scale such as 120 becomes crop when singlePage is set and tile otherwise.
    PrintTileLayout& t = gPrintTileLayout;
    // The style follows the scale: a fixed scale of the menu, else tile or crop.
    if (percent >= 100 && percent <= 500 && percent % 50 == 0)
        t.printStyle = UInt16(1 + (percent - 100) / 50);
    else
        t.printStyle = t.singlePage ? kPrintStyleCrop : kPrintStyleTile;
    relayout();
}

// relayout marks only the drawn items, from kPreview on, so the check box itself has to be marked
// separately.
void toggle(DialogItemIndex item, UInt8* value)
{
    *value = *value ? 0 : 1;
    relayout();
    invalidate(item);
}

bool open_dialog()
{
    s.dialog = GetNewDialog(kPrintOptionsDialogID, nullptr, WindowRef(-1));
    if (!s.dialog)
        return false;
    SetDialogDefaultItem(s.dialog, kPrint);
    SetDialogCancelItem(s.dialog, kCancel);
    CGrafPtr port = GetWindowPort(GetDialogWindow(s.dialog));
    ResetPortColors(port);
    SetPort(port);
    for (DialogItemIndex item = kFirstDrawnItem; item <= kLastDrawnItem; ++item) {
        // The rectangle is stored before the control is looked up, so clicks can be tested even on
        // an item that has no control to draw it.
        GetDialogItemRectByNumber(s.dialog, item, &s.rects[size_t(item - kFirstDrawnItem)]);
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(s.dialog, item, &pane) != noErr || !pane)
            continue;
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_item_event, 1, &draw, reinterpret_cast<void*>(intptr_t(item)), nullptr);
    }
    DisableDialogControl(s.dialog, kUnused3);
    return true;
}

// Copes with a dialog that never opened, since each resource is tested first. The image belongs to
// this state and is disposed here, while the job belongs to the caller and is only forgotten.
void close_dialog()
{
    if (s.documentImage)
        DisposeGWorld(s.documentImage);
    if (s.dialog)
        DisposeDialog(s.dialog);
    const DialogState empty;
    s.dialog = nullptr;
    s.documentImage = nullptr;
    s.printers = empty.printers;
    s.papers = empty.papers;
    s.job = nullptr;
}

} // namespace


// The two lists are reached through replaceable functions; this points them back to the ones that
// ask the real printers.
void lv::reset_print_options_dialog()
{
    g_print_dialog_printers = printer_destinations;
    g_print_dialog_papers = printer_media;
}
const lv::RegisterReset g_reset_print_options_dialog("print options dialog", 171, lv::reset_print_options_dialog);

// Opens the menu over the item with the control's value as the current choice, and makes the
// control show the new one. Answers 0 without changing the control when there is no menu or
// control, or when nothing valid is chosen.
SInt16 PopUpDialogPopupMenu(DialogRef dialog, DialogItemIndex item, MenuRef menu)
{
    ControlRef control = nullptr;
    if (!menu || GetDialogItemAsControl(dialog, item, &control) != noErr || !control)
        return 0;
    Rect r {}, content {};
    GetDialogItemRectByNumber(dialog, item, &r);
    GetWindowBounds(GetDialogWindow(dialog), kWindowContentRgn, &content);
    const long choice = PopUpMenuSelect(menu, SInt16(content.top + r.top), SInt16(content.left + r.left),
        SInt16(GetControl32BitValue(control)));
    const SInt16 chosen = SInt16(choice & 0xFFFF);
    // The high word must name this menu: 0x00C80003 is item 3 of menu 200. A dismissed menu gives
    // 0 there and is refused.
    if ((choice >> 16) != GetMenuID(menu) || chosen < 1 || chosen > CountMenuItems(menu))
        return 0;
    SetDialogPopupMenu(dialog, item, menu, chosen);
    return chosen;
}

void UpdatePrintMarksMenuChecks()
{
    MenuRef menu = GetMenuHandle(kPrintMarksMenuID);
    if (!menu)
        return;
    // Clearing every check first lets the lines below set only those that apply, with no trace of
    // an earlier choice.
    for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i)
        CheckMenuItem(menu, i, false);
    CheckMenuItem(menu, 1, true);
    CheckMenuItem(menu, 6, true);
    CheckMenuItem(menu, 7, true);
    CheckMenuItem(menu, 3, gCropMarks != 0);
    CheckMenuItem(menu, 4, gRegistrationMarks != 0);
    // Items 9 to 16 and 18 to 21 are two groups with one choice each. A stored value outside its
    // group, such as 0, falls back to the group's first item and is saved that way.
    if (gPrintOptions.marksChoiceA < 9 || gPrintOptions.marksChoiceA > 16)
        gPrintOptions.marksChoiceA = 9;
    if (gPrintOptions.marksChoiceB < 18 || gPrintOptions.marksChoiceB > 21)
        gPrintOptions.marksChoiceB = 18;
    CheckMenuItem(menu, gPrintOptions.marksChoiceA, true);
    CheckMenuItem(menu, gPrintOptions.marksChoiceB, true);
}

void UpdateExpertOptionsMenuChecks()
{
    if (MenuRef menu = GetMenuHandle(kExpertOptionsMenuID))
        CheckMenuItem(menu, kColourSeparationsItem, gPrintOptions.separations != 0);
}

void ChooseExpertOptionsItem(MenuItemIndex item)
{
    if (item == kColourSeparationsItem)
        gPrintOptions.separations = gPrintOptions.separations ? 0 : 1;
}

// Items 3 and 4 switch on and off, while the two ranges each replace one choice. Other items,
// including 0 from a dismissed menu, change nothing.
void ChoosePrintMarksItem(MenuItemIndex item)
{
    if (item == 3)
        gCropMarks = gCropMarks ? 0 : 1;
    else if (item == 4)
        gRegistrationMarks = gRegistrationMarks ? 0 : 1;
    else if (item >= 9 && item <= 16)
        gPrintOptions.marksChoiceA = item;
    else if (item >= 18 && item <= 21)
        gPrintOptions.marksChoiceB = item;
}

// Fills in `job` only when the answer is Print; with the other answers the caller's job is as it
// was. The dialog works on gPrintOptions and gPrintTileLayout throughout, so the drawing and
// layout code sees each change at once.
SInt16 RunPrintOptionsDialog(PrintJobOptions* job)
{
    if (!job)
        return kPrintOptionsCancelled;
    load_menus();
    s.job = job;
    s.media = job->media;
    s.printers = lv::g_print_dialog_printers();
    MenuRef printerMenu = GetMenuHandle(kPrinterPopupMenuID);
    if (s.printers.empty() || !printerMenu) {
        s.job = nullptr;
        return kPrintOptionsCancelled;
    }
    MenuItemIndex current = 0;
    // The job's own printer comes first, then the one marked default, then the first listed, which
    // exists because an empty list has already returned.
    const std::string wanted = !job->printer.empty() ? job->printer
        : std::find_if(s.printers.begin(), s.printers.end(), [](const auto& p) { return p.isDefault; }) != s.printers.end()
        ? std::find_if(s.printers.begin(), s.printers.end(), [](const auto& p) { return p.isDefault; })->name
        : s.printers.front().name;
    FillPrinterPopupMenu(printerMenu, s.printers, wanted, &current);
    gPrintOptions.printerItem = current ? current : 1;

    // Copied before the job's values are put in, so that leaving the dialog without printing can
    // bring back the former options.
    const PrintTileLayout savedLayout = gPrintTileLayout;
    const PrintOptionsRec savedOptions = gPrintOptions;
    gPrintOptions.copies = 1;
    gPrintOptions.scalePercent = ClampPrintScale(job->scalePercent);
    gPrintOptions.centreH = gPrintOptions.centreV = job->centre ? 1 : 0;
    ApplyPrintStyleScale();
    // At full size the dialog starts with crop, which also sets singlePage on the next line;
    // starting with another style leaves it 0.
    if (gPrintOptions.scalePercent == 100)
        gPrintTileLayout.printStyle = kPrintStyleCrop;
    gPrintTileLayout.singlePage = gPrintTileLayout.printStyle == kPrintStyleCrop ? 1 : 0;

    StSaveGWorld savedWorld;
    if (!open_dialog()) {
        close_dialog();
        return kPrintOptionsCancelled;
    }
    InitCursor();
    // The state outlives a run, so flags left from the last one would close or recompute this
    // dialog at once.
    s.cancel = s.recompute = false;
    SInt32 scale = 100;
    GWorldPtr mask = nullptr;
    {
        // The preview shows the page as it prints, at full size whatever the window's zoom.
        const lv::FullSizeDocument fullSize;
        // Failure is not fatal: with no image, draw_artwork paints a plain block. Only the image
        // is wanted, so the mask is disposed right after.
        if (!RenderDocumentToPort(&s.documentImage, &mask, &scale, true, 32, false, true))
            s.documentImage = nullptr;
    }
    if (mask)
        DisposeGWorld(mask);
    // Makes the dialog's port current again, whichever one the rendering left.
    SetPort(GetWindowPort(GetDialogWindow(s.dialog)));
    EnableAllTiles();
    // Loads the papers and computes the first layout, so the controls hold their values before the
    // window is shown.
    choose_printer(s.printers[size_t(gPrintOptions.printerItem - 1)].name);

    WindowRef parent = WindowOfBlock(gCurDocControlBlock);
    // Shown as a sheet on the document's window where possible, else as a window of its own; a
    // null parent afterwards records that there is no sheet to hide.
    if (!parent || ShowSheetWindow(GetDialogWindow(s.dialog), parent) != noErr) {
        parent = nullptr;
        ShowWindow(GetDialogWindow(s.dialog));
    }
    DrawDialog(s.dialog);

    DialogItemIndex hit = 0;
    SInt16 result = kPrintOptionsCancelled;
    for (;;) {
        hit = 0;
        ModalDialog(PrintOptionsDialogFilter, &hit);
        // The flag outranks whatever item ModalDialog reported. A pending layout is done next,
        // before a Print is acted on.
        if (s.cancel)
            hit = kCancel;
        if (s.recompute)
            relayout();
        if (hit == kPrint) {
            // Brings the tile layout in line with the final options, as it stays in
            // gPrintTileLayout for the printing.
            RecomputePrintLayout();
            result = kPrintOptionsPrint;
            break;
        }
        if (hit == kCancel || hit == kNoItem)
            break;
        // These two buttons leave with an answer of their own, for the caller to act on; they take
        // the same path as Cancel below, so the edits are put back.
        if (hit == kSystemDialog || hit == kTemplateAlignment) {
            result = hit == kSystemDialog ? kPrintOptionsSystemDialog : kPrintOptionsTemplateAlignment;
            break;
        }
        switch (hit) {
        case kOption6Box: toggle(hit, &gPrintOptions.option6); break;
        case kMirrorBox: toggle(hit, &gPrintOptions.mirror); break;
        case kCentreHBox: toggle(hit, &gPrintOptions.centreH); break;
        case kCentreVBox: toggle(hit, &gPrintOptions.centreV); break;
        case kOption15Box: toggle(hit, &gPrintOptions.option15); break;
        case kFitRadio: case kCropRadio: case kTileRadio:
            if (SetPrintStyle(SInt16(hit - kFitRadio + 1)))
                relayout();
            break;
        case kCopiesArrows:
            // Holds the count between 1 and 999, and turns the 0 of a missing control into one
            // copy.
            gPrintOptions.copies = std::clamp<SInt32>(control_value(kCopiesArrows), 1, 999);
            set_number_field(kCopiesField, gPrintOptions.copies);
            break;
        case kScaleArrows:
            scale_to(control_value(kScaleArrows));
            break;
        case kScaleSlider:
            scale_to(control_value(kScaleSlider));
            break;
        default:
            break;
        }
    }

    if (parent)
        HideSheetWindow(GetDialogWindow(s.dialog));
    if (result == kPrintOptionsPrint) {
        job->printer = s.printer;
        job->copies = gPrintOptions.copies;
        job->scalePercent = gPrintOptions.scalePercent;
        job->centre = gPrintOptions.centreH || gPrintOptions.centreV;
        job->paperWidth = s.paperWidth;
        job->paperHeight = s.paperHeight;
        job->media = s.media;
        job->separations = gPrintOptions.separations != 0;
    } else {
        gPrintTileLayout = savedLayout;
        // Read before the whole record is overwritten, since the assignment would lose the new
        // choice.
        const UInt16 resolution = gPrintOptions.resolutionChoice;
        gPrintOptions = savedOptions;
        // The resolution and the marks are settings of the program, kept whatever the
        // dialog's answer.
        gPrintOptions.resolutionChoice = resolution;
    }
    close_dialog();
    // Comes after the dialog is disposed, because until then the current port was the dialog's
    // own.
    savedWorld.Restore();
    return result;
}
