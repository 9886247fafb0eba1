/*
 * Puts up a modal dialog for text spacing, alignment and letter overlap, with live previews it
 * draws itself. RunTextFormatDialog fills the file-wide state, hooks a draw handler to each user
 * item, then loops on ModalDialog, whose filter handles cursors, preview drags, the popup and the
 * sliders. Spacing changes meet in set_spacing, which updates the slider, the readout and the
 * caller's variable, then marks the preview for redrawing. Drawing happens later, when the draw
 * event reaches draw_user_item, and reads whatever the state holds by then. The state points into
 * the caller's variables, so it is valid only while that call runs, and only one such dialog can
 * be open at a time.
 */
#include "styles/ui/TextFormatDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "postscript/PostScriptNumbers.h"
#include "styles/ui/DialogItemDrawing.h"
#include "styles/ui/FlipDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Numbers of the items in the dialog resource. The user items from kOverlapWell to kLastUserItem
// must stay one unbroken run, because item_rect turns an item into an index by subtracting
// kOverlapWell.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kSwallow = 3,
    kFrontOn = 13,
    kFrontOff = 14,
    kFuseOn = 15,
    kFuseOff = 16,
    kOverlapWell = 19,
    kAlignmentPopup = 20,
    kLinePreview = 26,
    kPictureWell = 27,
    kPicture = 28,
    kLastUserItem = 28,
};

// The three spacings share one index everywhere: it picks the readout, slider, well, preview,
// range and stored value, so the arrays below must keep this order.
constexpr int kLetters = 0, kWords = 1, kLines = 2;
constexpr DialogItemIndex kReadout[3] = { 30, 33, 36 };
constexpr DialogItemIndex kSlider[3] = { 31, 34, 37 };
constexpr DialogItemIndex kWell[3] = { 21, 22, 23 };
constexpr DialogItemIndex kPreview[3] = { 24, 25, 26 };
// Limits in hundredths, applied to sliders, drags and starting values alike. They must fit an
// SInt16, since set_spacing narrows the value for the slider.
constexpr SInt32 kLow[3] = { -25, -100, -75 };
constexpr SInt32 kHigh[3] = { 175, 300, 200 };
constexpr SInt16 kPreviewSize = 32;
constexpr SInt16 kPictureIDs[3] = { 350, 351, 352 };
constexpr SInt16 kNoPreviewRoomAlert = 421;

// Everything the callbacks need, since the filter, the draw handler and the slider action are
// plain functions. A null `dialog` means that none is open, and set_spacing and draw_user_item
// then do nothing.
struct TextFormatState {
    DialogRef dialog = nullptr;
    bool multiLine = false;
    // The caller's own variables, not copies: a write here is seen outside the dialog at once.
    SInt32* values[3] = {};
    PicHandle pictures[3] = {};
    MenuRef alignment = nullptr;
    // A menu item counted from 1: 1 is left, 2 centre, 3 right.
    SInt16 alignmentItem = 1;
};
TextFormatState s_open;

// Works only for items 19 to 28, and only after RunTextFormatDialog has filled the table. Item 19
// is entry 0 and item 28 entry 9.
const Rect& item_rect(DialogItemIndex item) { return gDialogItemRects[size_t(item - kOverlapWell)]; }

bool radio_on(DialogItemIndex item) { return GetDialogCheckBox(s_open.dialog, item); }

void set_radio_pair(DialogItemIndex on, DialogItemIndex off)
{
    SetDialogControlValue(s_open.dialog, on, 1);
    SetDialogControlValue(s_open.dialog, off, 0);
}

// Subtracts the corner of the window's content, so the result does not depend on which port is
// current.
Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_open.dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// Changes the text settings of the current port and leaves them so. The srcOr mode adds ink
// without erasing, so letters pushed together by a negative gap do not wipe each other out.
void use_preview_font()
{
    TextFont(gCurTextFont);
    TextFace(Style(gActivationSettings.curTextFace));
    TextSize(kPreviewSize);
    TextMode(srcOr);
}

void draw_string_at(SInt16 h, SInt16 v, const char* text)
{
    Str255 p;
    // The length byte of a Pascal string holds 255 at most, so longer text is cut.
    p[0] = UInt8(std::min<size_t>(std::strlen(text), 255));
    std::memcpy(p + 1, text, p[0]);
    MoveTo(h, v);
    DrawString(p);
}

// Centres the three letters together with their two gaps. With letters 20 pixels wide and a gap of
// 8 the row is 76 wide, so in a rectangle of 100 it starts 12 from the left. A negative gap
// narrows the row and makes the letters overlap.
void draw_letters(const Rect& r)
{
    use_preview_font();
    const int gap = lv::letter_preview_gap(*s_open.values[kLetters]);
    const char letters[] = "ABC";
    int width = 2 * gap;
    for (char c : { 'A', 'B', 'C' })
        width += CharWidth(c);
    int h = r.left + (r.right - r.left - width) / 2;
    for (int i = 0; i < 3; ++i) {
        MoveTo(SInt16(h), SInt16(r.top + kPreviewSize));
        DrawChar(letters[i]);
        h += CharWidth(letters[i]) + gap;
    }
}

void draw_words(const Rect& r)
{
    use_preview_font();
    Str255 first, second;
    lv::set_pstring(first, "Type");
    lv::set_pstring(second, "Face");
    // The space is measured after use_preview_font, so the gap belongs to the same font and size
    // as the words.
    const int gap = lv::word_preview_gap(*s_open.values[kWords], CharWidth(' '));
    const int width = StringWidth(first) + gap + StringWidth(second);
    const int h = r.left + (r.right - r.left - width) / 2;
    MoveTo(SInt16(h), SInt16(r.top + kPreviewSize));
    DrawString(first);
    MoveTo(SInt16(h + StringWidth(first) + gap), SInt16(r.top + kPreviewSize));
    DrawString(second);
}

void draw_lines(const Rect& r)
{
    TextFont(0);
    TextFace(0);
    TextSize(12);
    TextMode(srcOr);
    FontInfo info {};
    GetFontInfo(&info);
    const int lineHeight = info.ascent + info.descent;
    // The extra space is a percentage of ascent plus descent. For a line height of 15, a spacing
    // of 100 adds 15 pixels, and -75 takes 11 away, which leaves the baselines 4 apart.
    const int extra = lineHeight * *s_open.values[kLines] / 100;
    // Reaches from the top of the first line to the baseline of the second; this is the height
    // that gets centred.
    const int block = extra + info.ascent + lineHeight;
    const int top = r.top + (r.bottom - r.top - block) / 2;
    draw_string_at(SInt16(r.left + 8), SInt16(top + info.ascent), "Line one");
    draw_string_at(SInt16(r.left + 8), SInt16(top + info.ascent + lineHeight + extra), "Line two");
}

void draw_overlap_picture(const Rect& r)
{
    // Fusion outranks the front-to-back choice: picture 0 shows whenever the letters are fused,
    // and 1 or 2 tells which letter is in front otherwise.
    const int which = radio_on(kFuseOn) ? 0 : radio_on(kFrontOn) ? 1 : 2;
    PicHandle p = s_open.pictures[which];
    if (!p)
        return;
    Rect frame;
    QDGetPictureBounds(p, &frame);
    // The frame is moved to the item's corner but keeps its size, so the picture is not scaled.
    OffsetRect(&frame, SInt16(r.left - frame.left), SInt16(r.top - frame.top));
    EraseRect(&r);
    DrawPicture(p, &frame);
}

// Draws one user item into the current port.
void draw_item(DialogItemIndex item)
{
    const Rect& r = item_rect(item);
    StSaveClip clip(r);
    switch (item) {
    case kOverlapWell:
    case kPictureWell:
        DrawSunkenWell(r, item == kPictureWell);
        break;
    case kAlignmentPopup:
        DrawPopupFace(r, s_open.alignment, MenuItemIndex(s_open.alignmentItem));
        break;
    case kPicture:
        draw_overlap_picture(r);
        break;
    default:
        // Wells and previews come in threes, so one loop serves both; an item that is neither
        // draws nothing.
        for (int k = 0; k < 3; ++k) {
            if (item == kWell[k])
                DrawSunkenWell(r, k != kLines);
            if (item != kPreview[k])
                continue;
            if (k != kLines)
                EraseRect(&r);
            if (k == kLetters)
                draw_letters(r);
            else if (k == kWords)
                draw_words(r);
            else
                draw_lines(r);
            // Greying is laid over the finished text, so it has to come after draw_lines. It
            // covers the well less 8 pixels on each side, and PenNormal then keeps the pattern and
            // mode out of later drawing.
            if (k == kLines && !s_open.multiLine) {
                Rect grey = item_rect(kWell[kLines]);
                InsetRect(&grey, 8, 8);
                Pattern pat;
                PenPat(GetQDGlobalsGray(&pat));
                PenMode(patOr);
                PaintRect(&grey);
                PenNormal();
            }
        }
        break;
    }
}

// The item drawn through the offscreen world when there is one, then copied in.
void paint_item(DialogItemIndex item)
{
    CGrafPtr port;
    GetGWorld(&port, nullptr);
    if (!gDialogOffscreenWorld) {
        draw_item(item);
        return;
    }
    Rect r = item_rect(item);
    {
        // The inner block ends before CopyBits, so that the previous port is current again when
        // the finished image is copied into it.
        StSaveGWorld saved(gDialogOffscreenWorld);
        // Erasing fills with the port's back colour, so both colours are set before anything is
        // drawn in the world.
        ForeColor(blackColor);
        BackColor(whiteColor);
        draw_item(item);
    }
    CopyBits(GetPortBitMapForCopyBits(gDialogOffscreenWorld), GetPortBitMapForCopyBits(port), &r, &r, srcCopy, nullptr);
}

// The item number travels in the handler's user data pointer, so one handler serves all the user
// items. Returning noErr tells the event manager that the drawing is done.
OSStatus draw_user_item(EventHandlerCallRef, EventRef, void* item)
{
    if (s_open.dialog)
        paint_item(DialogItemIndex(reinterpret_cast<std::intptr_t>(item)));
    return noErr;
}

// Only marks the item as needing display; the pixels change when its draw event arrives. An item
// without a control is passed over.
void redraw(DialogItemIndex item)
{
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(s_open.dialog, item, &pane) == noErr && pane)
        HIViewSetNeedsDisplay(pane, true);
}

void show_readout(int which, SInt32 value)
{
    Str255 text;
    // The digits go in after the length byte, and the count snprintf returns becomes the length. A
    // value of 125 gives length 3 and the text 125, which FormatHundredthsAsDecimal then rewrites
    // in place.
    text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%d", int(value)));
    FormatHundredthsAsDecimal(text);
    SetDialogItemTextByNumber(s_open.dialog, kReadout[which], text);
}

// The common path for drags, sliders and the public setters. The value is held to its range first,
// so slider, readout and stored value always agree. Both the preview and the well behind it are
// marked for redrawing.
void set_spacing(int which, SInt32 value)
{
    if (!s_open.dialog)
        return;
    value = std::clamp(value, kLow[which], kHigh[which]);
    SetDialogControlValue(s_open.dialog, kSlider[which], SInt16(value));
    show_readout(which, value);
    *s_open.values[which] = value;
    redraw(kPreview[which]);
    redraw(kWell[which]);
}

int slider_index(ControlRef control)
{
    for (int k = 0; k < 3; ++k) {
        ControlRef c = nullptr;
        if (GetDialogItemAsControl(s_open.dialog, kSlider[k], &c) == noErr && c == control)
            return k;
    }
    return -1;
}

// TrackControl calls this again and again while the mouse is down in a slider. An arrow moves the
// value by one hundredth and stops at the control's limits; other parts pass on the control's
// present value, which keeps the preview in step.
void slider_arrow_action(ControlRef control, ControlPartCode part)
{
    const int which = slider_index(control);
    if (which < 0)
        return;
    SInt32 value = GetControl32BitValue(control);
    if (part == kControlUpButtonPart && value + 1 <= GetControl32BitMaximum(control))
        ++value;
    else if (part == kControlDownButtonPart && value - 1 >= GetControl32BitMinimum(control))
        --value;
    set_spacing(which, value);
}

int space_width()
{
    StSaveGWorld saved;
    use_preview_font();
    // Never less than 1, because the drag arithmetic divides by this width.
    return std::max<int>(1, CharWidth(' '));
}

// Follows the mouse from a click in a preview until the button is released.
void drag_spacing(int which, Point start)
{
    const Rect& well = item_rect(kWell[which]);
    const bool vertical = which == kLines;
    // The click, not the later movement, decides which side of the centre the drag belongs to, so
    // crossing the centre does not reverse its direction.
    const bool before = vertical ? start.v < (well.top + well.bottom) / 2 : start.h < (well.left + well.right) / 2;
    // Each step is worked out from the value at the click and the whole distance since, so
    // rounding errors do not add up during a drag.
    const SInt32 from = *s_open.values[which];
    const int space = which == kWords ? space_width() : kPreviewSize;
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_open.dialog));
    // The value last passed to set_spacing. With a space of 32, a change of 1 makes 0.32 pixels
    // and is held back, while a change of 2 makes 0.64, rounds to 1 and is drawn. The ends of the
    // range are exempt, so they can always be reached.
    SInt32 shown = from;
    for (int guard = 0; guard < 1000000; ++guard) {
        Point now = start;
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &now, &result) != noErr)
            break;
        const int pixels = vertical ? now.v - start.v : now.h - start.h;
        const SInt32 value = lv::dragged_spacing(which, from, pixels, before, space);
        // Only a change the preview can show is drawn.
        if (std::lround((value - shown) * space / 100.0) != 0 || (value != shown && (value == kLow[which] || value == kHigh[which])))
            shown = value, set_spacing(which, value);
        // Tested after the value is updated, so the position at release still counts. A cancelled
        // drag keeps the spacing it had reached.
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
    if (*s_open.values[which] != shown)
        set_spacing(which, shown);
}

// The radio buttons alone hold this choice while the dialog is up; the caller's flag is read from
// them on OK.
void set_front_to_back(bool on)
{
    if (radio_on(on ? kFrontOn : kFrontOff))
        return;
    set_radio_pair(on ? kFrontOn : kFrontOff, on ? kFrontOff : kFrontOn);
    redraw(kPicture);
}

void set_fusion(bool on)
{
    // The global changes at once, and leaving the dialog by Cancel does not put it back.
    gFusionSetting = on ? 1 : 0;
    set_radio_pair(on ? kFuseOn : kFuseOff, on ? kFuseOff : kFuseOn);
    redraw(kPicture);
}

void track_alignment_popup()
{
    if (!s_open.alignment)
        return;
    for (MenuItemIndex i = 1; i <= 3; ++i)
        CheckMenuItem(s_open.alignment, i, i == s_open.alignmentItem);
    const Rect& r = item_rect(kAlignmentPopup);
    Point corner { r.top, r.left };
    // Converts through the current port, so the dialog's port must be current; RunTextFormatDialog
    // sets it before the loop.
    LocalToGlobal(&corner);
    const long chosen = PopUpMenuSelect(s_open.alignment, corner.v, corner.h, s_open.alignmentItem);
    // PopUpMenuSelect returns the menu ID in the high word and the item in the low word, and zero
    // when nothing was chosen.
    const SInt16 item = SInt16(chosen & 0xFFFF);
    if (chosen && item >= 1 && item <= 3 && item != s_open.alignmentItem) {
        s_open.alignmentItem = item;
        redraw(kAlignmentPopup);
    }
}

bool inside(Point p, DialogItemIndex item) { return PtInRect(p, &item_rect(item)); }

// Sees each event before ModalDialog does. True ends that ModalDialog call with the item in
// `itemHit`; false lets it carry on with the event. Popup, preview and picture clicks are dealt
// with here and still return false, as they need no answer from the main loop.
Boolean text_format_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    const Point local = local_point(event->where);
    static CursHandle across = GetCursor(kHorizontalDragCursorID);
    static CursHandle upDown = GetCursor(kVerticalDragCursorID);
    if ((inside(local, kPreview[kLetters]) || inside(local, kPreview[kWords])) && across)
        SetCursor(*across);
    else if (s_open.multiLine && inside(local, kLinePreview) && upDown)
        SetCursor(*upDown);
    else
        InitCursor();
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        // Return and Enter (character 3) both count as OK.
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        return false;
    }
    if (event->what != mouseDown)
        return false;
    if (inside(local, kAlignmentPopup)) {
        track_alignment_popup();
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (inside(local, kPreview[k]) && (k != kLines || s_open.multiLine)) {
            drag_spacing(k, local);
            return false;
        }
    }
    // The radios lie inside this well, and a click on one is left to ModalDialog. Elsewhere in the
    // well the upper half chooses front on and the lower half front off.
    if (inside(local, kOverlapWell)) {
        Rect box {};
        GetDialogItemRectByNumber(s_open.dialog, kFrontOn, &box);
        const Rect& r = item_rect(kOverlapWell);
        const bool onRadio = [&] {
            for (DialogItemIndex i : { kFrontOn, kFrontOff }) {
                GetDialogItemRectByNumber(s_open.dialog, i, &box);
                if (PtInRect(local, &box))
                    return true;
            }
            return false;
        }();
        if (!onRadio)
            set_front_to_back(local.v < (r.top + r.bottom) / 2);
        return false;
    }
    if (inside(local, kPicture)) {
        set_fusion(!gFusionSetting);
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        Rect r {};
        GetDialogItemRectByNumber(s_open.dialog, kSlider[k], &r);
        ControlRef c = nullptr;
        if (PtInRect(local, &r) && GetDialogItemAsControl(s_open.dialog, kSlider[k], &c) == noErr && c) {
            TrackControl(c, local, slider_arrow_action);
            // Takes the control's final value once tracking ends, so a move the action routine did
            // not report still reaches the readout and the stored value.
            set_spacing(k, GetControl32BitValue(c));
            // The click is taken: it is answered as a hit on a static text.
            *itemHit = kSwallow;
            return true;
        }
    }
    return false;
}

// Copes with a partly filled array, so it also serves when loading stops halfway. HPurge undoes
// the HNoPurge from loading, and the cleared entries make a second call harmless.
void release_pictures()
{
    for (PicHandle& p : s_open.pictures) {
        if (p) {
            HPurge(Handle(p));
            ReleaseResource(Handle(p));
        }
        p = nullptr;
    }
}

} // namespace

namespace lv {

SInt32 dragged_spacing(int which, SInt32 start, int pixels, bool beforeCentre, int spaceWidth)
{
    const int k = std::clamp(which, 0, 2);
    // Chosen so that a letter or word gap follows the mouse pixel for pixel. Letters: 10 pixels
    // make 31.25, rounded to 31; before the centre that is -31, which from a start of 0 is held to
    // -25. Words with a space 8 wide: 12.5 a pixel, so 10 pixels make 125.
    const double ratio = 100.0 / (k == kWords ? std::max(spaceWidth, 1) : kPreviewSize);
    SInt32 delta = SInt32(std::lround(pixels * ratio));
    if (beforeCentre)
        delta = -delta;
    return std::clamp<SInt32>(start + delta, kLow[k], kHigh[k]);
}

// A spacing of 100 is a gap of 32 pixels, and -25 is an overlap of 8. Fractions are dropped
// towards zero, so 10 gives 3.
int letter_preview_gap(SInt32 letterSpacing) { return int(SInt64(letterSpacing) * kPreviewSize / 100); }

int word_preview_gap(SInt32 wordSpacing, int spaceWidth)
{
    // The spacing is added to the normal space, so 0 leaves the plain space width. For a space of
    // 8 and a spacing of 50 the extra is (400 + 50) / 100 = 4, a gap of 12.
    return spaceWidth + int((SInt64(spaceWidth) * wordSpacing + 50) / 100);
}

} // namespace lv

// With no dialog open these three do nothing, as set_spacing returns before it touches a value.
void SetLetterSpacingValue(SInt32 value) { set_spacing(kLetters, value); }
void SetWordSpacingValue(SInt32 value) { set_spacing(kWords, value); }
void SetLineSpacingValue(SInt32 value) { set_spacing(kLines, value); }

Boolean RunTextFormatDialog(UInt8* frontToBack, SInt16* justification, SInt32* letterSpacing, SInt32* wordSpacing,
    SInt32* lineSpacing, Boolean multiLine, Boolean useOffscreen, WindowRef parent)
{
    if (!frontToBack || !justification || !letterSpacing || !wordSpacing || !lineSpacing)
        return false;
    s_open = TextFormatState {};
    // All three pictures are needed: if one is missing, the dialog is not shown and the caller's
    // values are untouched. HNoPurge keeps them in memory for as long as the draw code holds their
    // handles.
    for (int i = 0; i < 3; ++i) {
        s_open.pictures[i] = GetPicture(kPictureIDs[i]);
        if (!s_open.pictures[i]) {
            release_pictures();
            return false;
        }
        HNoPurge(Handle(s_open.pictures[i]));
    }
    if (useOffscreen) {
        // Top, left, bottom, right: 490 high and 480 wide from the origin. The world uses the
        // dialog's local coordinates, so an item has the same rectangle in both and user items
        // must lie within this area.
        const Rect worldRect = { 0, 0, 490, 480 };
        if (NewGWorld(&gDialogOffscreenWorld, 32, &worldRect, nullptr, nullptr, 0) != noErr) {
            gDialogOffscreenWorld = nullptr;
            release_pictures();
            (void)StopAlert(kNoPreviewRoomAlert, nullptr); // the alert is the whole answer
            return false;
        }
    }
    // Brings the caller's port back on every return from here on.
    StSaveGWorld saved;
    s_open.dialog = GetNewDialog(parent ? kTextFormatSheetID : kTextFormatDialogID, nullptr, WindowRef(-1));
    if (!s_open.dialog) {
        if (gDialogOffscreenWorld)
            DisposeGWorld(gDialogOffscreenWorld);
        gDialogOffscreenWorld = nullptr;
        release_pictures();
        return false;
    }
    WindowRef window = GetDialogWindow(s_open.dialog);
    if (parent) {
        // Over the parent window: centred across it, just below its title bar.
        Rect p {}, d {};
        GetWindowBounds(parent, kWindowContentRgn, &p);
        GetWindowBounds(window, kWindowContentRgn, &d);
        // Centres the dialog on the parent's middle: a parent from 100 to 700 and a dialog 400
        // wide give (800 - 400) / 2 = 200.
        MoveWindow(window, SInt16((p.left + p.right - (d.right - d.left)) / 2), p.top, false);
    }
    InitCursor();
    CGrafPtr port = GetWindowPort(window);
    ResetPortColors(port);
    SetPort(port);
    s_open.multiLine = multiLine;
    s_open.values[kLetters] = letterSpacing;
    s_open.values[kWords] = wordSpacing;
    s_open.values[kLines] = lineSpacing;
    // Copied before the values are clamped below, so Cancel gives back exactly what the caller
    // passed, even if it was out of range.
    const SInt32 saved3[3] = { *letterSpacing, *wordSpacing, *lineSpacing };
    for (DialogItemIndex item = kOverlapWell; item <= kLastUserItem; ++item) {
        // The rectangles must be stored before the window is shown, since drawing, hit testing and
        // the popup all read them through item_rect.
        GetDialogItemRectByNumber(s_open.dialog, item, &gDialogItemRects[size_t(item - kOverlapWell)]);
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(s_open.dialog, item, &pane) != noErr || !pane)
            continue;
        // The wells lie behind the radios and previews they hold, so that clicks reach those.
        if (item == kOverlapWell || item == kPictureWell || (item >= kWell[0] && item <= kWell[2]))
            HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_user_item, 1, &draw, reinterpret_cast<void*>(std::intptr_t(item)), nullptr);
    }
    // Clamps the caller's variables themselves, so that slider, readout and preview start from the
    // same value. No redraw is asked for, as the window has not been shown yet.
    for (int k = 0; k < 3; ++k) {
        *s_open.values[k] = std::clamp(*s_open.values[k], kLow[k], kHigh[k]);
        SetDialogControlValue(s_open.dialog, kSlider[k], SInt16(*s_open.values[k]));
        show_readout(k, *s_open.values[k]);
    }
    s_open.alignment = GetMenu(kAlignmentMenuID);
    // Any value other than 1 or -1 shows as left, and OK then writes 0 for it.
    s_open.alignmentItem = *justification == 1 ? 2 : *justification == -1 ? 3 : 1;
    set_radio_pair(*frontToBack ? kFrontOn : kFrontOff, *frontToBack ? kFrontOff : kFrontOn);
    set_radio_pair(gFusionSetting ? kFuseOn : kFuseOff, gFusionSetting ? kFuseOff : kFuseOn);
    ShowWindow(window);
    DrawDialog(s_open.dialog);

    DialogItemIndex hit = 0;
    do {
        // Cleared on each pass so that an old hit cannot be acted on again. The kSwallow answer
        // from a slider click matches no case and simply goes round the loop.
        hit = 0;
        ModalDialog(text_format_filter, &hit);
        if (hit == kFrontOn || hit == kFrontOff)
            set_front_to_back(hit == kFrontOn);
        else if ((hit == kFuseOn || hit == kFuseOff) && !radio_on(hit))
            set_fusion(hit == kFuseOn);
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    const bool ok = hit == kOK;
    // The radios must be read before DisposeDialog. The spacings are already in the caller's
    // variables, so OK writes only the flag and the justification.
    if (ok) {
        *frontToBack = radio_on(kFrontOn) ? 1 : 0;
        *justification = s_open.alignmentItem == 3 ? -1 : s_open.alignmentItem == 2 ? 1 : 0;
    } else {
        *letterSpacing = saved3[0];
        *wordSpacing = saved3[1];
        *lineSpacing = saved3[2];
    }
    if (gDialogOffscreenWorld)
        DisposeGWorld(gDialogOffscreenWorld);
    // Cleared because paint_item takes a non-null world as one it may draw in.
    gDialogOffscreenWorld = nullptr;
    release_pictures();
    if (s_open.alignment)
        DisposeMenu(s_open.alignment);
    if (parent)
        SelectWindow(parent);
    DisposeDialog(s_open.dialog);
    // Drops the pointers into the caller's variables, which may not outlive this call, and turns
    // the public setters back into calls without effect.
    s_open = TextFormatState {};
    InitCursor();
    return ok;
}
