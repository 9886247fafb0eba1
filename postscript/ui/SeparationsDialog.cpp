/*
 * Runs a modal dialog for choosing which colour plates to print and for editing the halftone
 * screen of an ink, with live previews of the composite and the four process plates. State for the
 * open dialog sits in one file-level record, which the drawing callbacks, click handling and
 * slider actions share. Opening loads the screens from the preferences record, builds the rows,
 * then renders the page once; the plates are separated again from that render when they are drawn.
 * OK copies the switches to the print globals and saves the screens, after which the chosen plates
 * can be listed. Texts pass through one shared message buffer, so they must be used before the
 * next lookup.
 */
#include "postscript/ui/SeparationsDialog.h"

#include "foundation/ResetRegistry.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ui/WindowAndScreenUtilities.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "postscript/PostScriptImages.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/SeparationSettings.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "render/RectInterpolation.h"
#include "render/RectUtilities.h"
#include "shell/window/DialogFields.h"
#include "shell/prefs/PreferencesFile.h"
#include "foundation/PreferencesRecord.h"
#include "shell/window/DialogPlacement.h"
#include "styles/ColorListRecord.h"
#include "styles/ColorUsage.h"
#include "styles/DocumentColorList.h"
#include "views/DialogFrames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>


namespace {

// These numbers must match the item order in the dialog resource. The run from kPlateList to
// kPlatePreviews must also stay unbroken, because loops step through it and the cached rectangles
// are indexed by distance from kPlateList.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kTintedBox = 5,
    kDefaultScreens = 6,
    kConvertBox = 7,
    kRegistrationBox = 8,
    kBleedBox = 9,
    kOption10Box = 10,
    kOption11Box = 11,
    kPlateList = 12,
    kBlackValue = 13,
    kBlackSlider = 14,
    kUndercolorValue = 15,
    kUndercolorSlider = 16,
    kCompositePreview = 17,
    kPlatePreviews = 18,
};

// Item numbers of the small dialog that edits a single screen; they are separate from the list
// above, so both start at 1.
enum : DialogItemIndex {
    kScreenOK = 1,
    kScreenCancel = 2,
    kAngleField = 8,
    kFrequencyField = 9,
    kShapePopup = 10,
    kScreenTitle = 11,
    kScreenFrame = 12,
};

constexpr SInt16 kRowHeight = 18;
constexpr SInt16 kHeaderBand = 18;
constexpr SInt16 kInkListScrollBarWidth = 15;
constexpr SInt16 kProcessRows = 5;

// Preferences record offsets of the screens (big-endian words in the stored record,
// host order in memory).
constexpr std::size_t kProcessShapes = 0x26;
constexpr std::size_t kOtherShapes = 0x28;
// Four consecutive words, one per process ink: 0x2a, 0x2c, 0x2e and 0x30. The composite's word
// follows directly, so there is no room for a fifth here.
constexpr std::size_t kProcessAngles = 0x2a;
constexpr std::size_t kCompositeAngle = 0x32;
constexpr std::size_t kSixthAngle = 0x34;
constexpr std::size_t kProcessFrequencies = 0x36;
constexpr std::size_t kCompositeFrequency = 0x3e;
constexpr std::size_t kSixthFrequency = 0x40;
constexpr std::size_t kBlackGenerationPercent = 0x48;

// Accepted screens: a whole turn of angles and 1 to 600 lines per inch.
constexpr UInt16 kMaxAngle = 35999;
constexpr UInt16 kMinFrequency = 100;
constexpr UInt16 kMaxFrequency = 60000;

// Indexed by list row minus one, since row 0 is the composite and has no ink colour of its own.
const RGBColor kInkColors[4] = { { 0, 0xFFFF, 0xFFFF }, { 0xFFFF, 0, 0xFFFF }, { 0xFFFF, 0xFFFF, 0 }, { 0, 0, 0 } };
// Indexed by list row: the composite's message comes first, then cyan, magenta, yellow and black.
// The preview captions use the same numbers directly.
constexpr SInt16 kInkMessages[kProcessRows] = { 203, 199, 200, 201, 202 };

// Copies the bytes instead of casting the pointer, so the offset needs no particular alignment.
UInt16 pref_word(std::size_t offset)
{
    UInt16 w = 0;
    std::memcpy(&w, gPreferencesRecord + offset, 2);
    return w;
}

void set_pref_word(std::size_t offset, UInt16 w) { std::memcpy(gPreferencesRecord + offset, &w, 2); }

// The arithmetic in the last branch relies on the process screens being numbered consecutively
// from kCyanScreen. A third ink, for example, lands at 0x2a + 2 * 2 = 0x2e.
std::size_t angle_offset(SInt16 screen)
{
    return screen == kCompositeScreen ? kCompositeAngle
        : screen == kSixthScreen      ? kSixthAngle
                                      : kProcessAngles + std::size_t(screen - kCyanScreen) * 2;
}

std::size_t frequency_offset(SInt16 screen)
{
    return screen == kCompositeScreen ? kCompositeFrequency
        : screen == kSixthScreen      ? kSixthFrequency
                                      : kProcessFrequencies + std::size_t(screen - kCyanScreen) * 2;
}

// Where a screen's 3-bit dot shape lies: the word and the shift.
std::pair<std::size_t, int> shape_field(SInt16 screen)
{
    // The process shapes share one word, three bits each, with black lowest. A cyan shape of 2 is
    // therefore held as 2 << 9, or 0x0400. The default case serves the sixth screen.
    switch (screen) {
    case kCyanScreen: return { kProcessShapes, 9 };
    case kMagentaScreen: return { kProcessShapes, 6 };
    case kYellowScreen: return { kProcessShapes, 3 };
    case kBlackScreen: return { kProcessShapes, 0 };
    case kCompositeScreen: return { kOtherShapes, 13 };
    default: return { kOtherShapes, 10 };
    }
}

// A line of the plate list. Its position in the vector gives its meaning: the first five are the
// composite and the process inks, and the rest are custom colours in colour list order.
struct Row {
    bool on = false;
    SInt16 colorIndex = -1; // the custom colour of a row past the process rows
};

// Everything that lives as long as the open dialog. The two worlds and the dialog are owned here
// and freed by release_dialog; the scroll bar belongs to the dialog's window and goes with it.
struct DialogState {
    DialogRef dialog = nullptr;
    std::array<Rect, kPlatePreviews - kPlateList + 1> rects {};
    std::vector<Row> rows;
    SInt16 topRow = 0;
    ControlRef scrollBar = nullptr;
    GWorldPtr composite = nullptr;
    GWorldPtr plate = nullptr;
    // Four bytes per pixel with no padding between rows, unlike the worlds, whose rows are stepped
    // by their own row bytes.
    std::vector<UInt8> cmyk;
    Rect compositeImage {};
    std::array<Rect, 4> plateAreas {};
    std::array<Rect, 4> plateImages {};
};

// There is one instance, so one such dialog can be open at a time. Callbacks and filters reach it
// directly.
DialogState s;

// Valid only for items from kPlateList to kPlatePreviews, and only after RunSeparationsDialog has
// cached their rectangles.
const Rect& item_rect(DialogItemIndex item) { return s.rects[std::size_t(item - kPlateList)]; }

// The list's rows below its header, less the scroll bar.
Rect list_view()
{
    Rect r = item_rect(kPlateList);
    r.top = SInt16(r.top + kHeaderBand);
    r.right = SInt16(r.right - kInkListScrollBarWidth);
    return r;
}

// Counts whole rows: a view 100 pixels high gives 100 / 18 = 5. The minimum of one keeps the
// scroll range and page size sensible in a very low view.
SInt16 visible_rows()
{
    const Rect v = list_view();
    return SInt16(std::max(1, (v.bottom - v.top) / kRowHeight));
}

// Works for scrolled rows too: with topRow 2, row 4 starts 36 pixels below the top of the view. A
// row above topRow gets a rectangle above the view, so drawing must be clipped.
Rect row_rect(SInt16 row)
{
    const Rect v = list_view();
    const SInt16 top = SInt16(v.top + (row - s.topRow) * kRowHeight);
    return Rect { top, v.left, SInt16(top + kRowHeight), v.right };
}

// Shared by drawing and click testing, so the box seen and the box that reacts cannot drift apart.
Rect check_cell(const Rect& r) { return Rect { SInt16(r.top + 2), SInt16(r.left + 6), SInt16(r.top + 14), SInt16(r.left + 20) }; }

bool is_custom_row(SInt16 row) { return row >= kProcessRows; }


// Puts the face back to plain afterwards, so an italic ink name does not affect later text; font
// and size stay as set here.
void draw_text(SInt16 h, SInt16 v, ConstStr255Param text, SInt16 size, Style face = 0)
{
    TextFont(0);
    TextSize(size);
    TextFace(face);
    MoveTo(h, v);
    DrawString(text);
    TextFace(0);
}

// A screen number in hundredths as short decimal text ("15", "133.45").
void hundredths_text(UInt16 value, Str255 text)
{
    // The buffer is rewritten in place: the plain digits "1500" get their decimal point first, and
    // only then can the trailing zeros go, leaving "15".
    lv::set_pstring(text, std::to_string(value));
    FormatHundredthsAsDecimal(text);
    TrimDecimalZeros(text);
}

// Leaves the name in gMessageString. Shapes 1 to 4 use messages 299 to 302; 0 and the unused
// values 5 to 7 fall back to 298.
void dot_shape_name(UInt8 shape)
{
    GetMessageString(shape >= 1 && shape <= 4 ? SInt16(298 + shape) : 298);
}


void draw_value_box(SInt16 left, SInt16 width, SInt16 baseline, ConstStr255Param text)
{
    const Rect box { SInt16(baseline - 12), left, SInt16(baseline + 4), SInt16(left + width) };
    // Clipping cuts an overlong value at its column edge, so it cannot run into the neighbouring
    // column.
    StSaveClip clip(box);
    draw_text(left, baseline, text, 10);
}

// One row of the plate list: its switch, the ink swatch, the ink name and the screen.
void SeparationsListDef(SInt16 row, const Rect& r)
{
    const Row& data = s.rows[std::size_t(row)];
    // While custom colours are converted to process inks they get no plate of their own, so such a
    // row shows a picture instead of a switch and a message instead of screen values.
    const bool converted = is_custom_row(row) && gConvertSpotToProcess;
    EraseRect(&r);
    const Rect box = check_cell(r);
    if (converted) {
        if (PicHandle pic = GetPicture(kConvertedToProcessPictureID)) {
            Rect frame {};
            QDGetPictureBounds(pic, &frame);
            // The picture's bounds may start anywhere, so they are moved to the origin before
            // being centred on the switch cell.
            OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
            CenterRectOnRect(&frame, &box);
            OffsetRect(&frame, 2, 0);
            DrawPicture(pic, &frame);
        }
    } else {
        ForeColor(whiteColor);
        PaintRect(&box);
        ForeColor(blackColor);
        FrameRect(&box);
        if (data.on) {
            // The pen hangs below and to the right of its position, which the end points allow
            // for. PenNormal afterwards keeps the swatch frame and the rules one pixel wide.
            PenSize(2, 2);
            MoveTo(SInt16(box.left + 2), SInt16(box.top + 5));
            LineTo(SInt16(box.left + 5), SInt16(box.bottom - 4));
            LineTo(SInt16(box.right - 3), SInt16(box.top + 2));
            PenNormal();
        }
    }
    // The composite row has no single ink, so it gets no swatch.
    if (row > 0) {
        Rect swatch { SInt16(r.top + 2), SInt16(r.left + 38), SInt16(r.bottom - 3), SInt16(r.left + 56) };
        RGBColor ink { 0, 0, 0 };
        if (!is_custom_row(row))
            ink = kInkColors[row - 1];
        else
            GetColorListRGB(&ink, data.colorIndex);
        RGBForeColor(&ink);
        PaintRect(&swatch);
        ForeColor(blackColor);
        FrameRect(&swatch);
    }
    GetInkName(row, data.colorIndex);
    {
        const Rect name { r.top, SInt16(r.left + 62), r.bottom, SInt16(r.left + 222) };
        StSaveClip clip(name);
        // Italic marks the four process inks; the composite and the custom colours stay plain.
        draw_text(SInt16(r.left + 66), SInt16(r.bottom - 5), gMessageString, 10, row >= 1 && row <= 4 ? italic : 0);
    }
    Rect values { r.top, SInt16(r.left + 225), r.bottom, SInt16(r.right - 2) };
    // Clears the value columns after the name is drawn, so the columns start from a blank
    // background.
    EraseRect(&values);
    const SInt16 baseline = SInt16(r.bottom - 5);
    if (converted) {
        GetMessageString(304);
        draw_value_box(SInt16(values.left + 3), SInt16(values.right - values.left - 3), baseline, gMessageString);
    } else {
        // The screen is fetched at drawing time, so an edit shows up as soon as the list is
        // invalidated.
        const HalftoneScreen screen = lv::ink_row_screen(row, data.colorIndex);
        Str255 text;
        hundredths_text(screen.angle, text);
        draw_value_box(SInt16(values.left + 3), 36, baseline, text);
        hundredths_text(screen.frequency, text);
        Str255 lpi;
        lv::set_pstring(lpi, " lpi");
        AppendPString(text, lpi);
        draw_value_box(SInt16(values.left + 58), 54, baseline, text);
        dot_shape_name(screen.dotShape);
        draw_value_box(SInt16(values.right - 70), 70, baseline, gMessageString);
    }
    const RGBColor rule { 0xCCCC, 0xCCCC, 0xCCCC };
    RGBForeColor(&rule);
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.left + 30), r.top);
    LineTo(SInt16(r.left + 30), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.right - 204), r.top);
    LineTo(SInt16(r.right - 204), SInt16(r.bottom - 1));
    ForeColor(blackColor);
}

void draw_plate_list()
{
    const Rect item = item_rect(kPlateList);
    DrawBevelFrame(item, false, false);
    Rect header { item.top, item.left, SInt16(item.top + kHeaderBand - 1), item.right };
    EraseRect(&header);
    static constexpr std::pair<SInt16, SInt16> kCaptions[] = { { 292, 2 }, { 293, 56 }, { 294, 228 }, { 295, 280 },
        { 296, 352 } };
    // Each pair is a message number and its horizontal offset from the list's left edge. The
    // offsets are fixed and must be kept in step with the columns drawn by SeparationsListDef.
    for (auto [message, offset] : kCaptions) {
        GetMessageString(message);
        draw_text(SInt16(item.left + offset), SInt16(header.bottom - 4), gMessageString, 10);
    }
    const Rect view = list_view();
    StSaveClip clip(view);
    EraseRect(&view);
    // One row beyond the whole ones covers a partly visible last line. With 12 rows, topRow 3 and
    // 5 visible, last is 9 and rows 3 to 8 are drawn; the clip trims the excess.
    const SInt16 last = std::min<SInt16>(SInt16(s.rows.size()), SInt16(s.topRow + visible_rows() + 1));
    for (SInt16 row = s.topRow; row < last; ++row)
        SeparationsListDef(row, row_rect(row));
    ForeColor(blackColor);
    FrameRect(&item);
}

// Copies into the current port, so the caller must set that first. The whole world is scaled to
// the target rectangle when their sizes differ.
void copy_world(GWorldPtr world, const Rect& to)
{
    Rect from {};
    GetPortBounds(world, &from);
    GrafPtr port = nullptr;
    GetPort(&port);
    // CopyBits colours its result with the port's foreground and background, so these must be
    // black and white for the pixels to arrive unchanged.
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &from, &to, srcCopy, nullptr);
}

// The composite world's pixels as C, M, Y, K bytes with the current black generation.
void separate_composite()
{
    // Recomputed on each pass, because the slider actions change its two inputs and merely
    // invalidate the preview.
    gUndercolorFactor = ComputeUndercolorFactor(gBlackGeneration, gUndercolorAdjust);
    PixMapHandle pm = GetGWorldPixMap(s.composite);
    Rect bounds {};
    GetPortBounds(s.composite, &bounds);
    const SInt32 w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    s.cmyk.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (SInt32 y = 0; y < h; ++y) {
        // Rows are found through the row bytes, which may exceed width times four. Reading them as
        // packed would skew the image.
        const auto* src = reinterpret_cast<const UInt32*>(base + y * rowBytes);
        for (SInt32 x = 0; x < w; ++x) {
            // A pixel is one 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in 0
            // to 7; the top byte is ignored here.
            const UInt32 p = src[x];
            lv::rgb_to_cmyk_pixel(UInt8(p >> 16), UInt8(p >> 8), UInt8(p), gUndercolorFactor, gBlackGeneration,
                &s.cmyk[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]);
        }
    }
}

// One plate as the paper would show it: the ink's coverage as grey, or in the ink's own
// colour while the plates are shown tinted.
void fill_plate_world(int plate)
{
    // Needs separate_composite to have run first. The plate world has the composite's bounds, so
    // the same x and y index fits the packed CMYK bytes.
    PixMapHandle pm = GetGWorldPixMap(s.plate);
    Rect bounds {};
    GetPortBounds(s.plate, &bounds);
    const SInt32 w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    for (SInt32 y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<UInt32*>(base + y * rowBytes);
        for (SInt32 x = 0; x < w; ++x) {
            // Coverage is inverted into brightness: no ink gives 255, white paper, and full ink
            // gives 0.
            const UInt32 v = 255u - s.cmyk[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(plate)];
            UInt32 r = v, g = v, b = v;
            if (gShowPlatesTinted) {
                // Only the channel the ink absorbs keeps v. Full cyan coverage gives v = 0, so red
                // is 0 with green and blue at 255, which is cyan. Black has no branch and stays
                // grey.
                if (plate == 0)
                    g = b = 255;
                else if (plate == 1)
                    r = b = 255;
                else if (plate == 2)
                    r = g = 255;
            }
            dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

// The caption goes in the band above the area, so the area passed in must already start
// kHeaderBand below the item's top.
void draw_caption(const Rect& area, SInt16 message)
{
    Rect band { SInt16(area.top - kHeaderBand), area.left, SInt16(area.top - 2), area.right };
    EraseRect(&band);
    GetMessageString(message);
    draw_text(SInt16(area.left + 2), SInt16(area.top - 5), gMessageString, 10);
}

void frame_smaller_image(const Rect& area, const Rect& image)
{
    // An image that fills its area in both directions needs no outline. The outline is drawn one
    // pixel outside the image so that it covers none of its pixels.
    if (image.right - image.left >= area.right - area.left && image.bottom - image.top >= area.bottom - area.top)
        return;
    const RGBColor rule { 0xAAAA, 0xAAAA, 0xAAAA };
    RGBForeColor(&rule);
    Rect frame = image;
    InsetRect(&frame, -1, -1);
    FrameRect(&frame);
    ForeColor(blackColor);
}

void draw_preview_item(DialogItemIndex item)
{
    CGrafPtr port = GetWindowPort(GetDialogWindow(s.dialog));
    if (item == kCompositePreview) {
        Rect area = item_rect(item);
        DrawBevelFrame(area, false, false);
        area.top = SInt16(area.top + kHeaderBand);
        draw_caption(area, 203);
        EraseRect(&area);
        // Asks for the composite alone, which avoids separating the whole page when just this item
        // needs redrawing.
        DrawSeparationPreviews(port, true, false);
        frame_smaller_image(area, s.compositeImage);
        return;
    }
    const Rect all = item_rect(item);
    DrawBevelFrame(all, false, false);
    for (int k = 0; k < 4; ++k) {
        draw_caption(s.plateAreas[std::size_t(k)], SInt16(199 + k));
        EraseRect(&s.plateAreas[std::size_t(k)]);
    }
    DrawSeparationPreviews(port, false, true);
    const RGBColor rule { 0xAAAA, 0xAAAA, 0xAAAA };
    RGBForeColor(&rule);
    // The rules run in the two-pixel gaps that layout_previews leaves between neighbouring plate
    // areas, so the first area needs none.
    for (int k = 1; k < 4; ++k) {
        const SInt16 x = SInt16(s.plateAreas[std::size_t(k)].left - 1);
        MoveTo(x, all.top);
        LineTo(x, SInt16(all.bottom - 1));
    }
    ForeColor(blackColor);
    // The outlines come last, after all the images are in place.
    for (int k = 0; k < 4; ++k)
        frame_smaller_image(s.plateAreas[std::size_t(k)], s.plateImages[std::size_t(k)]);
}

void draw_slider_value(DialogItemIndex item, SInt32 value)
{
    Rect r = item_rect(item);
    EraseRect(&r);
    Str255 text;
    lv::set_pstring(text, std::to_string(value) + " %");
    draw_text(SInt16(r.left + 2), SInt16(r.bottom - 4), text, 9);
}

// Adding or subtracting a half before the cast rounds to the nearest percent. Without it, 0.29 *
// 100, which is slightly below 29 in floating point, would show as 28.
void DrawBlackGenerationValue() { draw_slider_value(kBlackValue, SInt32(gBlackGeneration * 100 + (gBlackGeneration < 0 ? -0.5 : 0.5))); }
void DrawUndercolorValue() { draw_slider_value(kUndercolorValue, SInt32(gUndercolorAdjust * 100 + (gUndercolorAdjust < 0 ? -0.5 : 0.5))); }

void DrawSeparationsUserItem(DialogItemIndex item)
{
    // Keeps an item's drawing inside its own rectangle, whatever part of it is being redrawn.
    StSaveClip clip(item_rect(item));
    switch (item) {
    case kPlateList: draw_plate_list(); break;
    case kBlackValue: DrawBlackGenerationValue(); break;
    case kUndercolorValue: DrawUndercolorValue(); break;
    case kCompositePreview: case kPlatePreviews: draw_preview_item(item); break;
    default: break;
    }
}

OSStatus draw_item_event(EventHandlerCallRef, EventRef, void* data)
{
    // The user data is the item number itself cast to a pointer, not an address. With no open
    // dialog there are no rectangles or rows to draw from, so the event is ignored.
    if (s.dialog)
        DrawSeparationsUserItem(DialogItemIndex(reinterpret_cast<intptr_t>(data)));
    return noErr;
}

// Gives 0 when the item has no control. RunScreenDialog relies on this: 0 lies outside its
// accepted popup values, so the old shape is kept.
SInt32 dialog_control_value(DialogRef dialog, DialogItemIndex item)
{
    ControlRef control = nullptr;
    if (GetDialogItemAsControl(dialog, item, &control) == noErr && control)
        return GetControl32BitValue(control);
    return 0;
}

void set_dialog_control(DialogRef dialog, DialogItemIndex item, SInt32 value)
{
    ControlRef control = nullptr;
    if (GetDialogItemAsControl(dialog, item, &control) == noErr && control)
        SetControl32BitValue(control, value);
}

SInt16 BlackGenerationSliderAction()
{
    // Slider positions 0 to 100 become fractions 0.0 to 1.0. The composite preview does not depend
    // on black generation, so only the number and the plates are invalidated.
    gBlackGeneration = std::clamp(dialog_control_value(s.dialog, kBlackSlider), 0, 100) / 100.0;
    InvalDialogItem(s.dialog, kBlackValue);
    InvalDialogItem(s.dialog, kPlatePreviews);
    return s.composite && s.plate ? 1 : 0;
}

SInt16 UndercolorSliderAction()
{
    // Positions -25 to 25 become -0.25 to 0.25.
    gUndercolorAdjust = std::clamp(dialog_control_value(s.dialog, kUndercolorSlider), -25, 25) / 100.0;
    InvalDialogItem(s.dialog, kUndercolorValue);
    InvalDialogItem(s.dialog, kPlatePreviews);
    return s.composite && s.plate ? 1 : 0;
}

void redraw_all()
{
    for (DialogItemIndex item = kPlateList; item <= kPlatePreviews; ++item)
        InvalDialogItem(s.dialog, item);
}

// Subtracts the content area's top left corner from the global point, giving coordinates
// comparable with the item rectangles. Point takes the vertical value first.
Point local_point(DialogRef dialog, Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// A click in the plate list: the row's switch follows a click released in its box; a
// click further right edits the row's screen.
void SeparationsListClickLoop(Point p)
{
    const Rect view = list_view();
    if (!PtInRect(p, &view))
        return;
    // With topRow 2, a click 40 pixels below the top of the view gives 2 + 40 / 18 = row 4. Blank
    // space under the last row yields an index past the end, which is refused next.
    const SInt16 row = SInt16(s.topRow + (p.v - view.top) / kRowHeight);
    if (row < 0 || row >= SInt16(s.rows.size()))
        return;
    // A converted colour has neither a switch nor a screen to edit, so its row ignores clicks.
    if (is_custom_row(row) && gConvertSpotToProcess)
        return;
    Row& data = s.rows[std::size_t(row)];
    const Rect r = row_rect(row);
    const Rect box = check_cell(r);
    if (PtInRect(p, &box)) {
        // Starts from the click itself, so a button already released by now still counts as a
        // release inside the box.
        Point now = p;
        while (StillDown())
            GetMouse(&now);
        if (PtInRect(now, &box))
            data.on = !data.on;
        InvalDialogItem(s.dialog, kPlateList);
        return;
    }
    // The strip around the switch does nothing, so a near miss does not open the screen dialog.
    if (p.h < r.left + 32)
        return;
    // Waits for the release, so the mouse is no longer down when the modal dialog opens.
    while (StillDown()) {
    }
    LoadInkScreenEdit(row, data.colorIndex);
    // The name is fetched right before the dialog opens because its title is built from
    // gMessageString, which another lookup would replace.
    GetInkName(row, data.colorIndex);
    if (RunScreenDialog(GetWindowPort(GetDialogWindow(s.dialog)))) {
        // The edit buffer is stored only after OK; a cancelled dialog leaves the ink's screen as
        // it was.
        StoreInkScreenEdit(row, data.colorIndex);
        SetPort(GetWindowPort(GetDialogWindow(s.dialog)));
        redraw_all();
    }
}

void scroll_list_to(SInt32 top)
{
    // The last position still fills the view: 12 rows with 5 visible allow topRow 0 to 7. When
    // everything fits, the only position is 0.
    const SInt16 most = SInt16(std::max<SInt32>(0, SInt32(s.rows.size()) - visible_rows()));
    s.topRow = SInt16(std::clamp<SInt32>(top, 0, most));
    if (s.scrollBar)
        SetControl32BitValue(s.scrollBar, s.topRow);
    InvalDialogItem(s.dialog, kPlateList);
}

// Returning true tells ModalDialog that the event is finished with. The item reported for list and
// scroll bar clicks matches no case in the dialog loop, since the work is already done here; other
// clicks get the standard handling.
Boolean SeparationsDialogFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit)
{
    if (ReturnOrEnterConfirms(event, itemHit))
        return true;
    if (event->what != mouseDown)
        return false;
    const Point p = local_point(dialog, event->where);
    if (s.scrollBar) {
        Rect bar {};
        GetControlBounds(s.scrollBar, &bar);
        if (PtInRect(p, &bar)) {
            HandleControlClick(s.scrollBar, p, event->modifiers, nullptr);
            // The control has changed its own value by now, so the list just follows it.
            scroll_list_to(GetControl32BitValue(s.scrollBar));
            *itemHit = kPlateList;
            return true;
        }
    }
    const Rect view = list_view();
    if (PtInRect(p, &view)) {
        SeparationsListClickLoop(p);
        *itemHit = kPlateList;
        return true;
    }
    return false;
}

// The rendered page centred at its own size in the composite area when it fits, else
// scaled into it; each plate shows it at the same size centred in its own area.
void layout_previews(const Rect& image)
{
    Rect area = item_rect(kCompositePreview);
    area.top = SInt16(area.top + kHeaderBand);
    Rect r { 0, 0, SInt16(image.bottom - image.top), SInt16(image.right - image.left) };
    // The comparison is strict, so an image exactly as large as the area takes the fitting branch.
    if (r.right < area.right - area.left && r.bottom < area.bottom - area.top)
        CenterRectOnRect(&r, &area);
    else
        FitRectProportionallyInRect(&r, &area);
    s.compositeImage = r;
    const Rect plates = item_rect(kPlatePreviews);
    const SInt16 width = SInt16(area.right - area.left);
    for (int k = 0; k < 4; ++k) {
        // Plate areas are as wide as the composite area with two pixels between them. For a width
        // of 150 they start 0, 152, 304 and 456 pixels from the item's left edge.
        Rect a { SInt16(plates.top + kHeaderBand), SInt16(plates.left + k * (width + 2)), plates.bottom,
            SInt16(plates.left + k * (width + 2) + width) };
        s.plateAreas[std::size_t(k)] = a;
        Rect img = r;
        CenterRectOnRect(&img, &a);
        s.plateImages[std::size_t(k)] = img;
    }
}

// A render that leaves the page transparent is shown on white paper.
void lay_on_paper(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    Rect bounds {};
    GetPortBounds(world, &bounds);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    for (SInt32 y = 0; y < bounds.bottom - bounds.top; ++y) {
        auto* row = reinterpret_cast<UInt32*>(base + y * rowBytes);
        for (SInt32 x = 0; x < bounds.right - bounds.left; ++x) {
            const UInt32 p = row[x], a = p >> 24;
            // Blends a colour with white in proportion to alpha, with 127 added for rounding.
            // Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127. Opaque pixels come out
            // unchanged and fully transparent ones become 255.
            auto over = [a](UInt32 c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            row[x] = 0xFF000000u | over((p >> 16) & 0xFF) << 16 | over((p >> 8) & 0xFF) << 8 | over(p & 0xFF);
        }
    }
}

// Needs the item rectangles cached beforehand, as layout_previews uses them. On failure the caller
// must call release_dialog, which also frees a composite already stored here.
bool make_previews()
{
    MarkObjectsForOutput(0, 0, 1);
    GWorldPtr world = nullptr, mask = nullptr;
    SInt32 scale = 100;
    if (!RenderDocumentToPort(&world, &mask, &scale, true, 32, false, true) || !world) {
        if (mask)
            DisposeGWorld(mask);
        return false;
    }
    Rect bounds {};
    GetPortBounds(world, &bounds);
    s.composite = world;
    if (mask)
        DisposeGWorld(mask);
    // Must come before any separation, which ignores alpha and would otherwise read the colour of
    // transparent pixels as ink.
    lay_on_paper(world);
    layout_previews(bounds);
    // The bounds are the composite's, so fill_plate_world can use one index for both. A single
    // world serves all four plates in turn.
    if (NewGWorld(&s.plate, 32, &bounds, nullptr, nullptr, 0) != noErr || !s.plate) {
        s.plate = nullptr;
        SysBeep(10);
        return false;
    }
    return true;
}

void release_dialog()
{
    if (s.composite)
        DisposeGWorld(s.composite);
    if (s.plate)
        DisposeGWorld(s.plate);
    if (s.dialog)
        DisposeDialog(s.dialog);
    // Clearing the record drops the freed pointers, so a second call does nothing and late drawing
    // events find no dialog.
    s = DialogState {};
}

void fill_rows(Boolean compositeDefault, Boolean platesDefault)
{
    s.rows.clear();
    // The process rows are always present and come first; store_results reads them by fixed index.
    for (SInt16 row = 0; row < kProcessRows; ++row)
        s.rows.push_back({ row == 0 ? compositeDefault != 0 : platesDefault != 0, -1 });
    if (!gColorList || !*gColorList)
        return;
    // Usage is refreshed before the flags are read, because it decides which colours get a row.
    MarkColorListUsage(nullptr, false);
    const SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        ColorListRecord& e = (*gColorList)->entries[i];
        // The kept flag starts as a copy of the usage flag; store_results later replaces it with
        // the user's choice.
        e.set_inUseKept(e.inUse() ? 1 : 0);
        if (e.inUse())
            s.rows.push_back({ platesDefault != 0, i });
    }
}

void store_results()
{
    gPrintCompositePlate = s.rows[0].on;
    gPrintCyanPlate = s.rows[1].on;
    gPrintMagentaPlate = s.rows[2].on;
    gPrintYellowPlate = s.rows[3].on;
    gPrintBlackPlate = s.rows[4].on;
    // Counts the process plates only; custom plates are reported through gPrintSpotSeparation.
    gPrintSeparations = gPrintCyanPlate || gPrintMagentaPlate || gPrintYellowPlate || gPrintBlackPlate;
    gPrintSpotSeparation = 0;
    if (!gConvertSpotToProcess && gColorList && *gColorList) {
        const SInt16 count = ColorListCount(gColorList);
        // Walks the colours in the order fill_rows used, so rows pair up by counting. If colours 0
        // and 2 are in use, they take rows 5 and 6 and colour 1 takes none. This holds as long as
        // the usage flags do not change while the dialog is open.
        std::size_t next = kProcessRows;
        for (SInt16 i = 0; i < count; ++i) {
            ColorListRecord& e = (*gColorList)->entries[i];
            bool on = false;
            if (e.inUse() && next < s.rows.size())
                on = s.rows[next++].on;
            e.set_inUseKept(on ? 1 : 0);
            if (on)
                gPrintSpotSeparation = 1;
        }
    }
    SaveScreenSettings();
}

// Reads "12", "12.5" or "133.45" as hundredths; false for anything else.
bool parse_hundredths(const std::string& text, UInt32* value)
{
    // "12.5" gives whole 12 and fraction 5; the single decimal is scaled to 50, so the result is
    // 1250. A comma works as the point, spaces are skipped, and a sign is refused.
    UInt32 whole = 0, fraction = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (point)
                return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point) {
                // Further decimals are dropped without rounding: "133.456" gives 13345.
                if (decimals < 2)
                    fraction = fraction * 10 + UInt32(c - '0');
                ++decimals;
            } else if (whole < 100000) {
                whole = whole * 10 + UInt32(c - '0');
            }
            ++digits;
        } else if (c != ' ') {
            return false;
        }
    }
    // Refuses empty text and a lone point. The caller's value is untouched on failure.
    if (!digits)
        return false;
    if (decimals == 1)
        fraction *= 10;
    *value = whole * 100 + fraction;
    return true;
}

// Set only while the screen dialog exists; its drawing callback does nothing when this is null.
DialogRef g_screenDialog = nullptr;

OSStatus draw_screen_item_event(EventHandlerCallRef, EventRef, void* data)
{
    if (!g_screenDialog)
        return noErr;
    const DialogItemIndex item = DialogItemIndex(reinterpret_cast<intptr_t>(data));
    Rect r {};
    GetDialogItemRectByNumber(g_screenDialog, item, &r);
    if (item == kScreenFrame) {
        DrawBevelFrame(r, false, false);
    } else if (item == kScreenTitle) {
        Str255 title;
        // The ink name is saved first because the next lookup overwrites the same buffer.
        CopyPString(gMessageString, title);
        GetMessageString(303);
        AppendPString(title, gMessageString);
        CopyPString(title, gMessageString);
        TextFont(0);
        TextSize(12);
        DrawThemeTextInBox(r.left, SInt16(r.bottom - 5), title, SInt16(r.right - r.left));
    }
    return noErr;
}

Boolean ScreenDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    return ReturnOrEnterConfirms(event, itemHit);
}

} // namespace

// Takes the product of both inputs off the black generation: 0.8 with an adjustment of 0.25 gives
// 0.8 - 0.2 = 0.6. A negative adjustment makes the product clamp to 0, so the factor then equals
// the black generation.
double ComputeUndercolorFactor(double blackGeneration, double adjust)
{
    const double p = std::clamp(blackGeneration * adjust, 0.0, 1.0);
    return std::clamp(blackGeneration - p, 0.0, 1.0);
}

// The result is left in gMessageString. Process rows ignore colorIndex; any other row is looked up
// by it, and a colour without a name gives an empty string.
void GetInkName(SInt16 row, SInt16 colorIndex)
{
    if (row >= 0 && row < kProcessRows) {
        GetMessageString(kInkMessages[row]);
        return;
    }
    if (!GetColorListName(colorIndex, gMessageString))
        gMessageString[0] = 0;
}

// Overwrites the screens and black generation in memory with the preferences record; the
// undercolor adjustment is not part of it. A stored percentage above 100 is read as 100.
void LoadScreenSettings()
{
    for (SInt16 i = 0; i < 6; ++i) {
        HalftoneScreen& screen = gInkScreens[i];
        screen.angle = pref_word(angle_offset(i));
        screen.frequency = pref_word(frequency_offset(i));
        const auto [word, shift] = shape_field(i);
        screen.dotShape = UInt8((pref_word(word) >> shift) & 7);
    }
    gBlackGeneration = std::min<UInt16>(pref_word(kBlackGenerationPercent), 100) / 100.0;
}

void SaveScreenSettings()
{
    for (SInt16 i = 0; i < 6; ++i) {
        const HalftoneScreen& screen = gInkScreens[i];
        set_pref_word(angle_offset(i), screen.angle);
        set_pref_word(frequency_offset(i), screen.frequency);
        const auto [word, shift] = shape_field(i);
        const UInt16 mask = UInt16(7u << shift);
        // Shapes share their words, so the other bits are read back and kept; writing the word
        // outright would wipe the neighbouring inks' shapes.
        set_pref_word(word, UInt16((pref_word(word) & ~mask) | ((screen.dotShape & 7u) << shift)));
    }
    set_pref_word(kBlackGenerationPercent, UInt16(std::clamp(gBlackGeneration, 0.0, 1.0) * 100));
}



SInt16 DrawSeparationPreviews(CGrafPtr port, Boolean composite, Boolean plates)
{
    // Both worlds are needed even for the composite alone; without them nothing is drawn and the
    // result is 0.
    if (!s.composite || !s.plate)
        return 0;
    StSaveGWorld saved;
    SetPort(port);
    if (composite)
        copy_world(s.composite, s.compositeImage);
    if (plates) {
        // One separation serves all four plates. Each is then filled and copied out before the
        // next, because they reuse the same world.
        separate_composite();
        for (int k = 0; k < 4; ++k) {
            fill_plate_world(k);
            copy_world(s.plate, s.plateImages[std::size_t(k)]);
        }
    }
    return 1;
}

// Edits gScreenEdit in place, so the caller must load it first and store it afterwards. True means
// OK was chosen; in all other cases gScreenEdit is unchanged.
Boolean RunScreenDialog(CGrafPtr parent)
{
    StSaveGWorld savedWorld;
    g_screenDialog = GetNewDialog(kScreenDialogID, nullptr, WindowRef(-1));
    if (!g_screenDialog)
        return false;
    DialogRef dialog = g_screenDialog;
    WindowRef window = GetDialogWindow(dialog);
    if (parent)
        if (WindowRef parentWindow = GetWindowFromPort(parent))
            (void)RepositionWindowByMethod(window, parentWindow, 8); // stays where its resource put it otherwise
    SetPort(GetWindowPort(window));
    InstallDialogItemDrawing(dialog, kScreenTitle, draw_screen_item_event);
    InstallDialogItemDrawing(dialog, kScreenFrame, draw_screen_item_event);
    Str255 text;
    hundredths_text(gScreenEdit.angle, text);
    SetDialogItemTextByNumber(dialog, kAngleField, text);
    hundredths_text(gScreenEdit.frequency, text);
    SetDialogItemTextByNumber(dialog, kFrequencyField, text);
    // Reuses the menu if it is already in the menu list, otherwise loads it. Inserting at -1 makes
    // it available as a popup without showing it in the menu bar.
    MenuRef menu = GetMenuHandle(kDotShapeMenuID);
    if (!menu)
        if ((menu = GetMenu(kDotShapeMenuID)))
            InsertMenu(menu, -1);
    if (menu)
        SetDialogPopupMenu(dialog, kShapePopup, menu, SInt16(std::min<UInt8>(gScreenEdit.dotShape, 4) + 1));
    SetDialogDefaultItem(dialog, kScreenOK);
    SetDialogCancelItem(dialog, kScreenCancel);
    ShowWindow(window);
    // The end position lies far past any angle text, so the whole field is selected and typing
    // replaces it.
    SelectDialogItemText(dialog, kAngleField, 0, 32767);
    DrawDialog(dialog);
    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(ScreenDialogFilter, &hit);
        if (hit == kShapePopup && menu)
            PopUpDialogPopupMenu(dialog, kShapePopup, menu);
    } while (hit != kScreenOK && hit != kScreenCancel);
    if (hit == kScreenOK) {
        UInt32 value = 0;
        GetDialogItemTextByNumber(dialog, kAngleField, text);
        // Text that cannot be parsed leaves the previous angle in place. Whole turns are removed,
        // so 370 degrees, 37000, becomes 1000, or 10 degrees.
        if (parse_hundredths(lv::pstring_to_std(text), &value))
            gScreenEdit.angle = UInt16(value % 36000);
        GetDialogItemTextByNumber(dialog, kFrequencyField, text);
        // Clamped before narrowing: the upper limit of 60000 fits 16 bits, whereas a large typed
        // number would wrap.
        if (parse_hundredths(lv::pstring_to_std(text), &value))
            gScreenEdit.frequency = UInt16(std::clamp<UInt32>(value, kMinFrequency, kMaxFrequency));
        const SInt32 shape = dialog_control_value(dialog, kShapePopup);
        if (shape >= 1 && shape <= 5)
            gScreenEdit.dotShape = UInt8(shape - 1);
    }
    DisposeDialog(dialog);
    g_screenDialog = nullptr;
    savedWorld.Restore();
    return hit == kScreenOK;
}

// Returns 1 for OK, and 0 for Cancel or when the dialog or its previews cannot be made. The two
// arguments set the initial switches of the composite and of all the other plates.
SInt16 RunSeparationsDialog(Boolean compositeDefault, Boolean platesDefault)
{
    StSaveGWorld savedWorld;
    s = DialogState {};
    s.dialog = GetNewDialog(kSeparationsDialogID, nullptr, WindowRef(-1));
    if (!s.dialog)
        return 0;
    CGrafPtr port = GetWindowPort(GetDialogWindow(s.dialog));
    CenterWindowOnScreen(port);
    SetPort(port);
    InitCursor();
    for (DialogItemIndex item = kPlateList; item <= kPlatePreviews; ++item) {
        GetDialogItemRectByNumber(s.dialog, item, &s.rects[std::size_t(item - kPlateList)]);
        // The sliders are controls that draw themselves; the other items in this range have no
        // appearance without the callback.
        if (item != kBlackSlider && item != kUndercolorSlider)
            InstallDialogItemDrawing(s.dialog, item, draw_item_event);
    }
    // Comes before the sliders are set, because it supplies the black generation that one of them
    // shows.
    LoadScreenSettings();
    set_dialog_control(s.dialog, kBlackSlider, SInt32(gBlackGeneration * 100));
    set_dialog_control(s.dialog, kUndercolorSlider, SInt32(gUndercolorAdjust * 100));
    SetDialogDefaultItem(s.dialog, kOK);
    SetDialogCancelItem(s.dialog, kCancel);
    SetDialogControlValue(s.dialog, kTintedBox, gShowPlatesTinted);
    SetDialogControlValue(s.dialog, kConvertBox, gConvertSpotToProcess);
    SetDialogControlValue(s.dialog, kRegistrationBox, gRegistrationMarks);
    SetDialogControlValue(s.dialog, kBleedBox, gPrintBleed);
    SetDialogControlValue(s.dialog, kOption10Box, gSeparationsOption10);
    SetDialogControlValue(s.dialog, kOption11Box, gSeparationsOption11);
    HideDialogItem(s.dialog, kOption10Box);
    HideDialogItem(s.dialog, kOption11Box);

    // The rows must exist before the scroll bar, whose range depends on their number.
    fill_rows(compositeDefault, platesDefault);
    const Rect item = item_rect(kPlateList);
    const Rect bar { SInt16(item.top + kHeaderBand), SInt16(item.right - kInkListScrollBarWidth), SInt16(item.bottom - 1),
        SInt16(item.right - 1) };
    const SInt32 most = std::max<SInt32>(0, SInt32(s.rows.size()) - visible_rows());
    if (CreateScrollBarControl(GetDialogWindow(s.dialog), &bar, 0, 0, most, visible_rows(), false, nullptr,
            &s.scrollBar) != noErr)
        s.scrollBar = nullptr;

    // The previews are made before the window is shown, as its first drawing already needs them.
    if (!make_previews()) {
        release_dialog();
        savedWorld.Restore();
        return 0;
    }
    ShowWindow(GetDialogWindow(s.dialog));
    DrawDialog(s.dialog);

    DialogItemIndex hit = 0;
    for (;;) {
        hit = 0;
        ModalDialog(SeparationsDialogFilter, &hit);
        if (hit == kOK || hit == kCancel)
            break;
        switch (hit) {
        case kTintedBox:
            gShowPlatesTinted = !gShowPlatesTinted;
            SetDialogControlValue(s.dialog, kTintedBox, gShowPlatesTinted);
            // Tinting affects the plates alone, so nothing else is redrawn.
            InvalDialogItem(s.dialog, kPlatePreviews);
            break;
        case kDefaultScreens:
            ApplyHalftoneDefaults();
            // Reads the record back so that the globals, the list and the slider follow it. The
            // undercolor slider stays put because loading does not touch its value.
            LoadScreenSettings();
            set_dialog_control(s.dialog, kBlackSlider, SInt32(gBlackGeneration * 100));
            redraw_all();
            break;
        case kConvertBox:
            gConvertSpotToProcess = !gConvertSpotToProcess;
            SetDialogControlValue(s.dialog, kConvertBox, gConvertSpotToProcess);
            redraw_all();
            break;
        case kRegistrationBox: case kBleedBox: case kOption10Box: case kOption11Box: {
            // The four boxes share one path through a pointer to their flag. The global changes at
            // the click, not at OK.
            UInt8* flag = hit == kRegistrationBox ? &gRegistrationMarks
                : hit == kBleedBox                ? &gPrintBleed
                : hit == kOption10Box             ? &gSeparationsOption10
                                                  : &gSeparationsOption11;
            *flag = !*flag;
            SetDialogControlValue(s.dialog, hit, *flag);
            break;
        }
        case kBlackSlider:
            BlackGenerationSliderAction();
            break;
        case kUndercolorSlider:
            UndercolorSliderAction();
            break;
        default:
            break;
        }
    }
    SInt16 result = 0;
    if (hit == kOK) {
        store_results();
        result = 1;
    } else {
        // Cancelling clears both separation flags, so code that tests them finds no separations
        // requested.
        gPrintSeparations = 0;
        gPrintSpotSeparation = 0;
    }
    release_dialog();
    savedWorld.Restore();
    return result;
}

// Lists the plates in a fixed order: composite, process inks, custom colours. It depends on the
// flags written by store_results, not on the dialog, which may already be closed.
std::vector<SeparationPlate> ChosenSeparationPlates()
{
    std::vector<SeparationPlate> plates;
    if (gPrintCompositePlate)
        plates.push_back({ kCompositePlateInk, -1, "Composite" });
    const UInt8 process[4] = { gPrintCyanPlate, gPrintMagentaPlate, gPrintYellowPlate, gPrintBlackPlate };
    for (SInt16 ink = 0; ink < 4; ++ink)
        if (process[ink]) {
            // Inks count from 0 but list rows from 1, as row 0 is the composite. The name is
            // copied into the plate at once, before the next lookup replaces the buffer.
            GetInkName(SInt16(ink + 1), -1);
            plates.push_back({ ink, -1, lv::pstring_to_std(gMessageString) });
        }
    // Converted custom colours print through the process plates, so they add none of their own.
    if (gConvertSpotToProcess || !gColorList || !*gColorList)
        return plates;
    const SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        if (!(*gColorList)->entries[i].inUseKept())
            continue;
        GetInkName(kProcessRows, i);
        // A custom plate has ink -1 and a real colour index; a process plate is the reverse.
        plates.push_back({ -1, i, lv::pstring_to_std(gMessageString) });
    }
    return plates;
}

void lv::reset_separations_dialog()
{
    // Frees whatever an open dialog still holds; with nothing held, the record is left alone.
    if (s.dialog || s.composite || s.plate)
        release_dialog();
    g_screenDialog = nullptr;
}
const lv::RegisterReset g_reset_separations_dialog("separations dialog", 173, lv::reset_separations_dialog);
