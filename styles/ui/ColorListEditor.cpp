/*
 * Runs the modal editor for the document's colour list. Commands and controls change gColorList at
 * once, through the entry gCurColorListIndex selects, while ShowColorListEditor holds a copy of
 * the whole list from before. The event filter handles keys and clicks, either working on the
 * entry itself or answering an item for the dialog loop to act on. OK remaps the colours in use
 * and writes the preferences if the list differs from the copy; Cancel puts the copy back. The
 * dialog, its row list and its clipboard live in s_ed for one showing.
 */
#include "styles/ui/ColorListEditor.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "model/ObjectList.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Scrap.h"
#include "shell/prefs/PreferencesFile.h"
#include "styles/ColorUsage.h"
#include "styles/ui/DialogItemDrawing.h"
#include "styles/DocumentColorList.h"
#include "styles/ui/FlipDialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Set together with gColorToAdd to offer a colour to the next showing of the editor, which puts it
// on its clipboard and clears this flag.
Boolean gHaveColorToAdd = false;
RGBColor gColorToAdd {};

namespace {

// Arithmetic relies on these numbers: the items from kList to kPercentSigns index the rectangle
// table, the percent field of component i is kFirstPercent + i, and its bar is kFirstBar + i.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kPicker = 3,
    kNew = 4,
    kDelete = 5,
    kCopy = 6,
    kPaste = 7,
    kNameField = 8,
    kFirstPercent = 9,
    kLastPercent = 12,
    kSwallow = 13, // a refused key is answered as a hit on this static text
    kList = 19,
    kSwatch = 20,
    kFirstBar = 22,
    kFourthBar = 25,
    kModelPopup = 26,
    kLetters = 27,
    kPercentSigns = 28,
};

// Shared by the row list's cell size, the drawing of the rows and the conversion of a click to a
// row.
constexpr SInt16 kRowHeight = 14;
constexpr SInt16 kNewColorMessage = 101;
constexpr SInt16 kPickerPrompt = 4;
constexpr size_t kMaxName = 27;
// A paste into the name field is refused when the name would grow past this.
constexpr size_t kMaxPastedName = 26;

// Cleared when the editor opens and again when it closes, so a copied colour does not outlast the
// dialog.
struct EditorState {
    DialogRef dialog = nullptr;
    ListHandle list = nullptr;
    // One more than the model number stored in a record, which starts at 0.
    SInt16 model = 1; // the popup's value: 1 RGB, 2 CMY, 3 CMYK
    MenuRef models = nullptr;
    ColorListRecord clipboard {};
    bool haveClipboard = false;
    UInt32 lastClickTicks = 0;
    // Starts at -1, which no valid row equals, so a first click on a row cannot count as the
    // second of a pair.
    SInt16 lastClickRow = -1;
};
EditorState s_ed;

// A reference into the handle's block. The block can move when the list is resized, so take it
// afresh after entries are added or removed.
ColorList& list() { return **gColorList; }
SInt16 count() { return ColorListCount(gColorList); }
// The index is held within the list, so the -1 that stands during a deletion reads entry 0. The
// list must have at least one entry.
ColorListRecord& selected() { return list().entries[std::clamp<SInt16>(gCurColorListIndex, 0, SInt16(count() - 1))]; }

// Valid for the items from kList to kPercentSigns, once the editor has filled the table on
// opening.
const Rect& item_rect(DialogItemIndex item) { return gDialogItemRects[size_t(item - kList)]; }

// Asks for a redraw and does not draw; the painting happens in the item's draw handler.
void redraw(DialogItemIndex item)
{
    ControlRef pane = nullptr;
    if (s_ed.dialog && GetDialogItemAsControl(s_ed.dialog, item, &pane) == noErr && pane)
        HIViewSetNeedsDisplay(pane, true);
}

void redraw_colour_items()
{
    for (DialogItemIndex item = kList; item <= kPercentSigns; ++item)
        redraw(item);
}

void set_pstring(Str255 out, const char* text)
{
    out[0] = UInt8(std::min<size_t>(std::strlen(text), 255));
    std::memcpy(out + 1, text, out[0]);
}

// Names are cut to 27 characters, and the length byte is set to match.
void set_name(ColorListRecord& r, ConstStr255Param name)
{
    r.colorName[0] = UInt8(std::min<size_t>(name[0], kMaxName));
    std::memcpy(r.colorName + 1, name + 1, r.colorName[0]);
}

bool name_taken(ConstStr255Param name) { return FindColorByName(name, gColorList) >= 0; }

SInt16 component_count() { return s_ed.model == 3 ? 4 : 3; }

void SetPercentField(DialogItemIndex item, UInt16 value)
{
    Str255 text;
    text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%d", int(lv::component_to_percent(value))));
    SetDialogItemTextByNumber(s_ed.dialog, item, text);
}

void ShowSelectedColorName()
{
    Str255 name;
    name[0] = std::min<UInt8>(selected().colorName[0], kMaxName);
    std::memcpy(name + 1, selected().colorName + 1, name[0]);
    SetDialogItemTextByNumber(s_ed.dialog, kNameField, name);
}

// Brings the fields in line with the selected entry. The fourth percent field is shown for CMYK
// alone, as the other models have three components.
void DrawEditorColorFields()
{
    if (!s_ed.dialog || count() == 0)
        return;
    ShowSelectedColorName();
    for (int i = 0; i < 4; ++i) {
        const DialogItemIndex field = DialogItemIndex(kFirstPercent + i);
        if (i < component_count()) {
            ShowDialogItem(s_ed.dialog, field);
            SetPercentField(field, selected().components[i]);
        } else {
            HideDialogItem(s_ed.dialog, field);
        }
    }
    redraw_colour_items();
}

// The pure colour of component `i` in the current model.
RGBColor bar_colour(int i)
{
    static const RGBColor rgb[3] = { { 0xFFFF, 0, 0 }, { 0, 0xC000, 0 }, { 0, 0, 0xFFFF } };
    // Serves both CMY and CMYK; the fourth colour, black, is reached in CMYK.
    static const RGBColor cmy[4] = { { 0, 0xFFFF, 0xFFFF }, { 0xFFFF, 0, 0xFFFF }, { 0xFFFF, 0xFFFF, 0 }, { 0, 0, 0 } };
    return s_ed.model == 1 ? rgb[std::clamp(i, 0, 2)] : cmy[std::clamp(i, 0, 3)];
}

// Draws a small triangle pointing up at the value's place, four rows that widen from 1 to 7
// pixels. Scaling by the width less one keeps the tip on the bar: on a bar 101 wide, 32768 falls
// 50 from the left.
void DrawBarMarker(const Rect& bar, UInt16 value)
{
    const SInt16 h = SInt16(bar.left + SInt32(value) * (bar.right - bar.left - 1) / 65535);
    for (SInt16 i = 0; i < 4; ++i) {
        MoveTo(SInt16(h - i), SInt16(bar.bottom + 1 + i));
        LineTo(SInt16(h + i), SInt16(bar.bottom + 1 + i));
    }
}

void DrawComponentBar(int i)
{
    Rect r = item_rect(DialogItemIndex(kFirstBar + i));
    Rect below = r;
    // The marker hangs below the bar, so six more rows are erased to remove the one at the old
    // value.
    below.bottom = SInt16(below.bottom + 6);
    EraseRect(&below);
    const UInt16 value = selected().components[i];
    Rect filled = r;
    filled.right = SInt16(r.left + SInt32(value) * (r.right - r.left) / 65535);
    const RGBColor c = bar_colour(i);
    RGBForeColor(&c);
    PaintRect(&filled);
    ForeColor(blackColor);
    FrameRect(&r);
    DrawBarMarker(r, value);
}

// The fourth bar's place serves two purposes: the black bar for CMYK, and the web colour readout
// for the other models.
void DrawHTMLOrBlackField()
{
    const Rect& r = item_rect(kFourthBar);
    if (s_ed.model == 3) {
        DrawComponentBar(3);
        return;
    }
    Rect area = r;
    area.bottom = SInt16(area.bottom + 6);
    EraseRect(&area);
    RGBColor rgb;
    GetColorListRGB(&rgb, gCurColorListIndex);
    Str255 text;
    set_pstring(text, lv::web_color_readout(rgb).c_str());
    TextFont(0);
    TextFace(0);
    TextSize(11);
    MoveTo(r.left, SInt16(r.bottom - 1));
    DrawString(text);
}

// Paints a row from the colour list by its position; the position also picks the band colour of
// unselected rows, which alternates.
void DrawColorListRow(const Rect& cell, SInt16 position, bool isSelected)
{
    Rect r = cell;
    InsetRect(&r, 1, 1);
    const RGBColor back = isSelected ? RGBColor { 0x3D2F, 0x8080, 0xFFFF }
        : position % 2 == 0          ? RGBColor { 0xEDD3, 0xF3F3, 0xFEFE }
                                     : RGBColor { 0xFFFF, 0xFFFF, 0xFFFF };
    RGBForeColor(&back);
    PaintRect(&r);
    RGBColor colour;
    GetColorListRGB(&colour, position);
    Rect swatch { SInt16(cell.top + 1), SInt16(cell.left + 4), SInt16(cell.top + 13), SInt16(cell.left + 34) };
    RGBForeColor(&colour);
    PaintRect(&swatch);
    ForeColor(blackColor);
    FrameRect(&swatch);
    Str255 name;
    GetColorListName(position, name);
    const RGBColor text = isSelected ? RGBColor { 0xFFFF, 0xFFFF, 0xFFFF } : RGBColor { 0, 0, 0 };
    RGBForeColor(&text);
    TextFont(0);
    TextFace(0);
    TextSize(11);
    MoveTo(SInt16(cell.left + 50), SInt16(cell.top + 11));
    DrawString(name);
    ForeColor(blackColor);
}

// The row list supplies the scroll position, and the rows themselves are painted here from the
// colour list.
void draw_list()
{
    const Rect& frame = item_rect(kList);
    EraseRect(&frame);
    FrameRect(&frame);
    if (!s_ed.list)
        return;
    ListBounds visible {};
    GetListVisibleCells(s_ed.list, &visible);
    for (SInt16 row = visible.top; row < visible.bottom && row < count(); ++row) {
        const SInt16 top = SInt16(frame.top + 1 + (row - visible.top) * kRowHeight);
        // A row that would not fit whole is left out: a frame 100 high holds seven rows, the last
        // from 85 to 99.
        if (top + kRowHeight > frame.bottom)
            break;
        // The strip of 16 at the right is left for the scroll bar.
        Rect cell { top, SInt16(frame.left + 1), SInt16(top + kRowHeight), SInt16(frame.right - 16) };
        DrawColorListRow(cell, row, row == gCurColorListIndex);
    }
}

void DrawEditorUserItem(DialogItemIndex item)
{
    if (count() == 0)
        return;
    const Rect& r = item_rect(item);
    switch (item) {
    case kList:
        draw_list();
        break;
    case kSwatch: {
        RGBColor c;
        GetColorListRGB(&c, gCurColorListIndex);
        RGBForeColor(&c);
        PaintRect(&r);
        ForeColor(blackColor);
        FrameRect(&r);
        break;
    }
    case kSwatch + 1:
        DrawDialogGroove(r.left, r.top, SInt16(r.right - 1), r.top);
        break;
    case kModelPopup:
        DrawPopupFace(r, s_ed.models, MenuItemIndex(s_ed.model));
        break;
    case kLetters:
    case kPercentSigns: {
        // The dialog's own background shows behind the letters.
        static const char* rgb = "RGB";
        static const char* cmyk = "CMYK";
        TextFont(0);
        TextFace(Style(bold));
        TextSize(12);
        for (int i = 0; i < component_count(); ++i) {
            MoveTo(SInt16(r.left + 2), SInt16(r.top + 14 + 24 * i));
            if (item == kLetters) {
                const RGBColor c = bar_colour(i);
                RGBForeColor(&c);
                DrawChar((s_ed.model == 1 ? rgb : cmyk)[i]);
                ForeColor(blackColor);
            } else {
                DrawChar('%');
            }
        }
        TextFace(0);
        break;
    }
    case kFourthBar:
        DrawHTMLOrBlackField();
        break;
    default:
        // Reached for the first three bars; the fourth has its own case above.
        DrawComponentBar(item - kFirstBar);
        break;
    }
}

OSStatus draw_user_item(EventHandlerCallRef, EventRef, void* data)
{
    // The item number was given to the handler as its data pointer when it was installed.
    if (s_ed.dialog)
        DrawEditorUserItem(DialogItemIndex(reinterpret_cast<std::intptr_t>(data)));
    return noErr;
}

// The one place where the selection moves: it updates the row list, the index and the model and
// then refills the fields. A row outside the list is ignored.
void select_row(SInt16 row)
{
    if (row < 0 || row >= count())
        return;
    if (s_ed.list) {
        Cell old { SInt16(std::max<SInt16>(gCurColorListIndex, 0)), 0 };
        LSetSelect(false, old, s_ed.list);
        LSetSelect(true, Cell { row, 0 }, s_ed.list);
        ListBounds visible {};
        GetListVisibleCells(s_ed.list, &visible);
        // Scrolls no further than needed. With rows 0 to 6 visible, bottom is 7, so choosing row 9
        // scrolls by 9 - 7 + 1 = 3.
        if (row < visible.top)
            LScroll(0, SInt16(row - visible.top), s_ed.list);
        else if (row >= visible.bottom)
            LScroll(0, SInt16(row - visible.bottom + 1), s_ed.list);
    }
    // Must be set before the next line, because selected() reads the entry through it.
    gCurColorListIndex = row;
    s_ed.model = SInt16(selected().colorModel() + 1);
    DrawEditorColorFields();
}

// The cells store positions, and an insertion or a deletion shifts the positions after it, so the
// rows are made anew rather than patched.
void rebuild_rows()
{
    if (!s_ed.list)
        return;
    ListBounds bounds {};
    GetListDataBounds(s_ed.list, &bounds);
    if (bounds.bottom > 0)
        LDelRow(bounds.bottom, 0, s_ed.list);
    for (SInt16 i = 0; i < count(); ++i)
        AddColorListRow(s_ed.list, i);
}

void alert(SInt16 id) { (void)StopAlert(id, nullptr); } // only OK: the answer changes nothing

// Inserts the record after position `after` (at the end when after is the last).
bool insert_after(SInt16 after, const ColorListRecord& record)
{
    // Appending first lets the list grow by one; the new last entry is then moved to its place.
    if (AppendColorListEntry(gColorList, &record) != noErr)
        return false;
    const SInt16 n = count();
    const SInt16 at = SInt16(std::clamp<SInt16>(after + 1, 0, SInt16(n - 1)));
    ColorListRecord moved = list().entries[n - 1];
    // With five entries after the append and `after` = 1, the new entry goes to 2, and the old
    // entries 2 and 3 move to 3 and 4. The last one was copied above because this move overwrites
    // it.
    std::memmove(&list().entries[at + 1], &list().entries[at], size_t(n - 1 - at) * sizeof(ColorListRecord));
    list().entries[at] = moved;
    return true;
}

// To be called before the record joins the list, or its own name would be found there and count as
// taken.
void new_name(ColorListRecord& r)
{
    GetMessageString(kNewColorMessage);
    set_name(r, gMessageString);
    Str255 unique;
    MakeUniqueColorName(unique, &r);
    set_name(r, unique);
}

// Follows the mouse until the button is released, writing the component straight into the selected
// entry. The count of rounds bounds the loop in case no release is reported.
void TrackComponentBar(int bar)
{
    const Rect& r = item_rect(DialogItemIndex(kFirstBar + bar));
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_ed.dialog));
    for (int guard = 0; guard < 1000000; ++guard) {
        Point now {};
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &now, &result) != noErr)
            break;
        // A drag past either end holds the value at 0 or 65535.
        const SInt32 h = std::clamp<SInt32>(now.h, r.left, r.right);
        // On a bar 200 wide, 50 from the left gives 50 * 65535 / 200 = 16383. The max avoids
        // dividing by 0 on an empty rectangle.
        const UInt16 value = UInt16((h - r.left) * 65535 / std::max(1, r.right - r.left));
        // Redrawn on a change alone, so a resting mouse causes no repainting.
        if (value != selected().components[bar]) {
            selected().components[bar] = value;
            SetPercentField(DialogItemIndex(kFirstPercent + bar), value);
            redraw_colour_items();
        }
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
}

void track_model_popup()
{
    if (!s_ed.models)
        return;
    const Rect& r = item_rect(kModelPopup);
    Point corner { r.top, r.left };
    // The menu is placed in screen coordinates, while the item's rectangle is in the window's.
    LocalToGlobal(&corner);
    const long chosen = PopUpMenuSelect(s_ed.models, corner.v, corner.h, s_ed.model);
    // The low word of the answer is the chosen item; a result of 0 means the menu was left without
    // a choice.
    const SInt16 item = SInt16(chosen & 0xFFFF);
    if (chosen && item >= 1 && item <= 3 && item != s_ed.model)
        ConvertSelectedColorModel(s_ed.model, item);
}

// Answers the name or percent field that has the keyboard, and 0 when the focus is elsewhere or
// there is none.
DialogItemIndex focused_field()
{
    ControlRef focus = nullptr;
    if (GetKeyboardFocus(GetDialogWindow(s_ed.dialog), &focus) != noErr || !focus)
        return 0;
    for (DialogItemIndex i = kNameField; i <= kLastPercent; ++i) {
        ControlRef c = nullptr;
        if (GetDialogItemAsControl(s_ed.dialog, i, &c) == noErr && c == focus)
            return i;
    }
    return 0;
}

Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_ed.dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// Tests the bars of the current model, so the web colour readout in the fourth place does not
// react to a drag.
int bar_under(Point p)
{
    for (int i = 0; i < component_count(); ++i)
        if (PtInRect(p, &item_rect(DialogItemIndex(kFirstBar + i))))
            return i;
    return -1;
}

// The clipboard's text as Mac Roman characters, line breaks and other control
// characters left out: a colour name is one line.
std::string scrap_text()
{
    ScrapRef scrap = nullptr;
    if (GetCurrentScrap(&scrap) != noErr)
        return {};
    auto flavor = [&](ScrapFlavorType type) {
        Size size = 0;
        if (GetScrapFlavorSize(scrap, type, &size) != noErr || size <= 0)
            return std::string();
        std::string bytes(size_t(size), '\0');
        if (GetScrapFlavorData(scrap, type, &size, bytes.data()) != noErr)
            return std::string();
        // The read reports the size it delivered, which may be less than the size asked for.
        bytes.resize(size_t(size));
        return bytes;
    };
    // Mac Roman text is preferred, as it needs no conversion; UTF-8 is the second choice.
    std::string text = flavor(FOUR_CHAR_CODE("TEXT"));
    if (text.empty())
        text = lv::utf8_to_mac_roman(flavor(FOUR_CHAR_CODE("utf8")));
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return UInt8(c) < 32 || c == 127; }), text.end());
    return text;
}

void put_scrap_text(const Str255 text)
{
    const std::string roman(reinterpret_cast<const char*>(text + 1), text[0]);
    const std::string utf8 = lv::mac_roman_to_utf8(roman);
    ScrapRef scrap = nullptr;
    // The scrap is fetched after the clearing, because clearing starts a new one and an older
    // reference would no longer serve.
    if (ClearCurrentScrap() != noErr || GetCurrentScrap(&scrap) != noErr)
        return;
    // A clipboard that takes only one of the two still holds the name.
    (void)PutScrapFlavor(scrap, FOUR_CHAR_CODE("utf8"), kScrapFlavorMaskNone, Size(utf8.size()), utf8.data());
    (void)PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), kScrapFlavorMaskNone, Size(roman.size()), roman.data());
}

// Command keys in the name field. The field takes its whole text at once (a click
// selects all of it), so Command-X cuts the whole name, even a full one, and Command-V
// adds the clipboard's text unless the name would grow past kMaxPastedName. Other Command
// keys pass. True when the key was handled here.
bool name_field_command(char key, Str255 text, DialogItemIndex* itemHit)
{
    if (key == 'x' || key == 'X') {
        put_scrap_text(text);
        text[0] = 0;
    } else if (key == 'v' || key == 'V') {
        const std::string pasted = scrap_text();
        // A paste is taken whole or refused: a name of 20 characters takes 6 more, but with 7
        // nothing is added. The limit also keeps the copy below well within the string.
        if (size_t(text[0]) + pasted.size() > kMaxPastedName) {
            *itemHit = kSwallow;
            return true;
        }
        std::memcpy(text + 1 + text[0], pasted.data(), pasted.size());
        text[0] = UInt8(text[0] + pasted.size());
    } else {
        return false;
    }
    SetDialogItemTextByNumber(s_ed.dialog, kNameField, text);
    *itemHit = kNameField;
    return true;
}

// Answering true ends the event here with itemHit as the result, and false passes it on to the
// dialog. Clicks dealt with here are turned into null events first, so the dialog does not act on
// them again.
Boolean EditorDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    const Point local = local_point(event->where);
    if (bar_under(local) >= 0)
        (void)SetThemeCursor(kThemeResizeLeftRightCursor); // theme cursors always exist
    else
        InitCursor();
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        // Return and Enter (character 3) both answer OK.
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        const DialogItemIndex field = focused_field();
        const bool command = event->modifiers & cmdKey;
        if (field == kNameField && command) {
            Str255 text;
            GetDialogItemTextByNumber(s_ed.dialog, field, text);
            return name_field_command(c, text, itemHit);
        }
        // Keys outside the fields, tabs and the remaining Command combinations go on to the
        // dialog's usual handling.
        if (!field || c == '\t' || command) {
            // Tab from the third percent field skips the fourth unless the colour is CMYK.
            if (c == '\t' && field == kLastPercent - 1 && s_ed.model != 3) {
                SelectDialogItemText(s_ed.dialog, kNameField, 0, 32767);
                *itemHit = kSwallow;
                return true;
            }
            return false;
        }
        Str255 text;
        GetDialogItemTextByNumber(s_ed.dialog, field, text);
        const bool digit = c >= '0' && c <= '9';
        // Backspace is taken in each of these fields. The name also takes printable characters up
        // to its limit, where the unsigned test lets the upper half of Mac Roman through, and the
        // percent fields take digits.
        const bool takes = c == 8 || (field == kNameField ? (UInt8(c) >= 32 && text[0] < kMaxName) : digit);
        if (takes) {
            // The key is put into the field here, and the field answered as hit, so that
            // the loop takes what was typed after every key.
            if (c == 8) {
                if (text[0])
                    --text[0];
            } else if (text[0] < 255) {
                text[++text[0]] = UInt8(c);
            }
            SetDialogItemTextByNumber(s_ed.dialog, field, text);
            *itemHit = field;
            return true;
        }
        *itemHit = kSwallow;
        return true;
    }
    if (event->what != mouseDown)
        return false;
    for (DialogItemIndex field = kNameField; field <= kLastPercent; ++field) {
        Rect r {};
        GetDialogItemRectByNumber(s_ed.dialog, field, &r);
        if (PtInRect(local, &r)) {
            // The click puts the typing into that field.
            SelectDialogItemText(s_ed.dialog, field, 0, 32767);
            return false;
        }
    }
    if (PtInRect(local, &item_rect(kList))) {
        ListBounds visible {};
        if (s_ed.list)
            GetListVisibleCells(s_ed.list, &visible);
        // The 1 is the frame line: a click 30 below the frame's top gives (30 - 1) / 14 = 2, the
        // third visible row.
        const SInt16 row = SInt16(visible.top + (local.v - item_rect(kList).top - 1) / kRowHeight);
        // A double click needs the same row twice within the system's double-click time.
        const bool twice = row == s_ed.lastClickRow && event->when - s_ed.lastClickTicks <= GetDblTime();
        s_ed.lastClickRow = row;
        s_ed.lastClickTicks = event->when;
        if (row >= 0 && row < count()) {
            select_row(row);
            if (twice)
                PickColorWithPicker();
        }
        event->what = nullEvent;
        return false;
    }
    if (PtInRect(local, &item_rect(kModelPopup))) {
        track_model_popup();
        event->what = nullEvent;
        return false;
    }
    if (const int bar = bar_under(local); bar >= 0) {
        TrackComponentBar(bar);
        event->what = nullEvent;
    }
    return false;
}

// After a key reached a field: the name or the component follows what was typed.
void take_typed_field(DialogItemIndex field)
{
    Str255 text;
    GetDialogItemTextByNumber(s_ed.dialog, field, text);
    if (field == kNameField) {
        // The entry follows the field after each accepted key, so the name in the list changes
        // while it is typed.
        set_name(selected(), text);
        redraw(kList);
        return;
    }
    // Other characters are skipped, and the cap keeps a long run of digits from overflowing before
    // the value is held to 100.
    SInt32 v = 0;
    for (UInt8 i = 1; i <= text[0]; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            v = std::min<SInt32>(v * 10 + (text[i] - '0'), 100000);
    const int i = field - kFirstPercent;
    selected().components[i] = lv::percent_to_component(v);
    // An emptied field stays empty, though the component becomes 0, so that a new number can be
    // typed. Otherwise the value is written back as taken: 250 turns into 100.
    if (text[0] > 0)
        SetPercentField(field, selected().components[i]);
    redraw_colour_items();
}

} // namespace

namespace lv {

// Cuts off the fraction: 50 percent gives 32767.
UInt16 percent_to_component(SInt32 percent) { return UInt16(std::clamp<SInt32>(percent, 0, 100) * 65535 / 100); }

// Rounds to the nearest percent, which makes up for the cut in percent_to_component: 32767 reads
// as 50 again, and whole percents from 0 to 100 survive the round trip.
SInt32 component_to_percent(UInt16 value) { return (SInt32(value) * 100 + 32767) / 65535; }

// Each component is scaled to 0..255 with the fraction cut off: 0xC000 gives 191, written BF.
std::string web_color_readout(const RGBColor& rgb)
{
    char text[32];
    std::snprintf(text, sizeof text, "HTML:  #%02lX%02lX%02lX", static_cast<unsigned long>(rgb.red * 255UL / 65535),
        static_cast<unsigned long>(rgb.green * 255UL / 65535), static_cast<unsigned long>(rgb.blue * 255UL / 65535));
    return text;
}

// RGB and CMY are complements of each other. Leaving CMYK adds the black to the three inks, and
// entering it sets black to 0 without drawing any out of them, so a trip away from CMYK and back
// does not restore the black.
void convert_color_model(ColorListRecord& r, UInt16 newModel)
{
    const UInt16 old = r.colorModel();
    if (old == newModel || newModel > kColorModelCMYK)
        return;
    UInt16* c = r.components;
    // Ink plus black stops at full: 10000 with 60000 of black gives 65535, not a wrapped sum.
    auto plus_black = [&](int i) { return UInt16(std::min<UInt32>(UInt32(c[i]) + c[3], 65535)); };
    // Worked out in a separate array, so the old components stay readable until the new ones are
    // complete.
    UInt16 out[4] = { c[0], c[1], c[2], c[3] };
    if (newModel == kColorModelCMY) {
        for (int i = 0; i < 3; ++i)
            out[i] = old == kColorModelRGB ? UInt16(65535 - c[i]) : plus_black(i);
        out[3] = 0;
    } else if (newModel == kColorModelCMYK) {
        for (int i = 0; i < 3; ++i)
            out[i] = old == kColorModelRGB ? UInt16(65535 - c[i]) : c[i];
        out[3] = 0;
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = UInt16(65535 - (old == kColorModelCMYK ? plus_black(i) : c[i]));
        out[3] = 0;
    }
    std::copy(out, out + 4, c);
    r.set_colorModel(newModel);
}

} // namespace lv

// A free name is returned as it is, cut to 27 characters. A taken one gets a number: "Sky" becomes
// "Sky #2", and a taken "Sky #2" is counted on to "Sky #3".
void MakeUniqueColorName(Str255 name, const ColorListRecord* record)
{
    name[0] = std::min<UInt8>(record->colorName[0], kMaxName);
    std::memcpy(name + 1, record->colorName + 1, name[0]);
    if (!gColorList || !name_taken(name))
        return;
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    const size_t sign = text.find('#');
    std::string base = text;
    long n = 0;
    bool numbered = false;
    // A # at the very start or end has no base or no number and is treated as part of the name.
    if (sign != std::string::npos && sign > 0 && sign + 1 < text.size()) {
        char* end = nullptr;
        n = std::strtol(text.c_str() + sign + 1, &end, 10);
        // Set when strtol read a number after the sign; for "A#b" it did not, so the whole text is
        // kept and " #2" added.
        numbered = end != text.c_str() + sign + 1;
        base = text.substr(0, sign);
    }
    const long first = numbered ? n + 1 : 2;
    // The search is bounded; if none of the thousand candidates is free, the name stays as it came
    // in.
    for (long k = first; k < first + 1000; ++k) {
        const std::string candidate = numbered ? base + "#" + std::to_string(k) : text + " #" + std::to_string(k);
        Str255 p;
        p[0] = UInt8(std::min(candidate.size(), kMaxName));
        std::memcpy(p + 1, candidate.data(), p[0]);
        if (!name_taken(p)) {
            std::memcpy(name, p, size_t(p[0]) + 1);
            return;
        }
    }
}

// Weighs the darkness of red, green and blue by 30, 59 and 11 and scales it to 0..63. Black gives
// 63, or 31 at 50 percent, and white gives 0.
SInt16 GrayPatternIndexForRGB(const RGBColor* rgb, SInt16 percent)
{
    const UInt32 darkness = ((65535u - rgb->red) * 30 + (65535u - rgb->green) * 59 + (65535u - rgb->blue) * 11) / 100;
    const UInt64 scaled = std::min<UInt64>(UInt64(darkness) * 63, 65535ull * 63) / 65535;
    return SInt16(scaled * UInt64(std::clamp<SInt16>(percent, 0, 100)) / 100);
}

OSErr CreateColorListControl(ListHandle* out, WindowRef window, const Rect* rect, Boolean, Boolean)
{
    Rect view = *rect;
    // Leaves room for the vertical scroll bar, which the List Manager puts outside the view
    // rectangle.
    view.right = SInt16(view.right - 15);
    // One column and no rows yet; the rows are added one by one afterwards.
    const ListBounds data { 0, 0, 0, 1 };
    *out = LNew(&view, &data, Point { kRowHeight, SInt16(view.right - view.left) }, 0, window, false, false, false, true);
    return *out ? noErr : memFullErr;
}

void AddColorListRow(ListHandle list, SInt16 position)
{
    // A row number past the end makes the List Manager append, and it answers the row actually
    // used.
    const SInt16 row = LAddRow(1, 32767, list);
    LSetCell(&position, sizeof position, Cell { row, 0 }, list);
}

void ConvertSelectedColorModel(SInt16 oldModelValue, SInt16 newModelValue)
{
    if (count() == 0 || newModelValue < 1 || newModelValue > 3 || oldModelValue == newModelValue)
        return;
    // The popup counts models from 1 and the record from 0.
    lv::convert_color_model(selected(), UInt16(newModelValue - 1));
    s_ed.model = newModelValue;
    if (s_ed.dialog) {
        DrawEditorColorFields();
        SelectDialogItemText(s_ed.dialog, kNameField, 0, 32767);
    }
}

void NewColorCommand()
{
    if (count() >= kMaxEditorColors) {
        alert(kColorListFullAlert);
        return;
    }
    ColorListRecord r {};
    const UInt16 model = count() ? selected().colorModel() : UInt16(kColorModelRGB);
    r.set_colorModel(model);
    // Full cyan, magenta and yellow make black, which zeroed components already are in RGB, so a
    // new colour starts black in each model.
    if (model != kColorModelRGB)
        r.components[0] = r.components[1] = r.components[2] = 65535;
    new_name(r);
    if (AppendColorListEntry(gColorList, &r) != noErr)
        return;
    rebuild_rows();
    select_row(SInt16(count() - 1));
    if (s_ed.dialog)
        SelectDialogItemText(s_ed.dialog, kNameField, 0, 32767);
}

void PasteColorCommand()
{
    if (!s_ed.haveClipboard)
        return;
    if (count() >= kMaxEditorColors) {
        alert(kColorListFullAlert);
        return;
    }
    ColorListRecord r = s_ed.clipboard;
    // The copy may come from an entry in use, but the new entry is not used by anything yet, and
    // the mark would block its deletion.
    r.set_inUse(0);
    Str255 unique;
    MakeUniqueColorName(unique, &r);
    set_name(r, unique);
    if (!insert_after(gCurColorListIndex, r))
        return;
    rebuild_rows();
    // The index still points at the entry pasted after, so the new one is the next.
    select_row(SInt16(std::min<SInt16>(gCurColorListIndex + 1, SInt16(count() - 1))));
}

void DeleteColorCommand()
{
    // The last remaining colour and colours in use cannot be deleted.
    if (count() <= 1 || selected().inUse()) {
        alert(kColorNotDeletableAlert);
        return;
    }
    // Taken before the entry goes, so Paste can bring a deleted colour back.
    s_ed.clipboard = selected();
    s_ed.haveClipboard = true;
    if (s_ed.dialog)
        EnableDialogControl(s_ed.dialog, kPaste);
    const SInt16 at = gCurColorListIndex;
    DeleteColorListEntry(at);
    rebuild_rows();
    // The old index may now lie past the end; with -1, select_row clears row 0 instead of a row
    // that no longer exists.
    gCurColorListIndex = -1;
    // Selects the entry above the deleted one, or the new first entry when the first was deleted.
    select_row(SInt16(std::max(at - 1, 0)));
}

void PickColorWithPicker()
{
    if (count() == 0)
        return;
    // The picker works in RGB, so the entry is converted first, and it stays RGB even if the
    // picker is cancelled.
    ConvertSelectedColorModel(s_ed.model, 1);
    RGBColor in;
    ColorListRecordToRGB(&selected(), &in);
    RGBColor out = in;
    GetMessageString(kPickerPrompt);
    if (GetColor(Point { -1, -1 }, gMessageString, &in, &out)) {
        selected().components[0] = out.red;
        selected().components[1] = out.green;
        selected().components[2] = out.blue;
    }
    DrawEditorColorFields();
}

// Anything outside 1..100 becomes 100 rather than the nearer bound, so 0 also means full tint.
SInt16 ClampChooserTint(SInt32 tint) { return SInt16(tint >= 1 && tint <= 100 ? tint : 100); }

SInt16 ShowColorListEditor()
{
    if (!gColorList || count() == 0)
        return 0;
    Handle copy = Handle(gColorList);
    // HandToHand replaces the handle in `copy` with a duplicate; gColorList itself keeps the
    // original.
    if (HandToHand(&copy) != noErr)
        return 0;
    const ColorListHandle saved(copy);
    // Saved before the next line corrects it, so Cancel returns the index exactly as it was.
    const SInt16 savedIndex = gCurColorListIndex;
    gCurColorListIndex = std::clamp<SInt16>(gCurColorListIndex, 0, SInt16(count() - 1));
    StSaveGWorld savedWorld;
    s_ed = EditorState {};
    s_ed.dialog = GetNewDialog(kColorListEditorID, nullptr, WindowRef(-1));
    if (!s_ed.dialog) {
        DisposeHandle(copy);
        return 0;
    }
    WindowRef window = GetDialogWindow(s_ed.dialog);
    CGrafPtr port = GetWindowPort(window);
    ResetPortColors(port);
    SetPort(port);
    // The rectangles must be in the table before the row list is created and before anything
    // draws, since both read them through item_rect.
    for (DialogItemIndex item = kList; item <= kPercentSigns; ++item) {
        GetDialogItemRectByNumber(s_ed.dialog, item, &gDialogItemRects[size_t(item - kList)]);
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(s_ed.dialog, item, &pane) != noErr || !pane)
            continue;
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_user_item, 1, &draw, reinterpret_cast<void*>(std::intptr_t(item)), nullptr);
    }
    if (gHaveColorToAdd && !s_ed.haveClipboard) {
        ColorListRecord r {};
        r.components[0] = gColorToAdd.red;
        r.components[1] = gColorToAdd.green;
        r.components[2] = gColorToAdd.blue;
        new_name(r);
        s_ed.clipboard = r;
        s_ed.haveClipboard = true;
    }
    gHaveColorToAdd = false;
    SetDialogControlEnabled(s_ed.dialog, kPaste, s_ed.haveClipboard);
    (void)CreateColorListControl(&s_ed.list, window, &item_rect(kList), true, true); // no list: drawn without one
    rebuild_rows();
    // Usage is marked before the loop starts, because DeleteColorCommand relies on the marks to
    // refuse colours in use.
    MarkColorListUsage(nullptr, false);
    MarkLibraryColorUsage(true, nullptr);
    s_ed.models = GetMenu(kColorModelMenuID);
    select_row(gCurColorListIndex);
    ShowWindow(window);
    DrawDialog(s_ed.dialog);

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(EditorDialogFilter, &hit);
        switch (hit) {
        case kPicker:
            PickColorWithPicker();
            break;
        case kNew:
            NewColorCommand();
            break;
        case kDelete:
            DeleteColorCommand();
            break;
        case kCopy:
            s_ed.clipboard = selected();
            s_ed.haveClipboard = true;
            EnableDialogControl(s_ed.dialog, kPaste);
            break;
        case kPaste:
            PasteColorCommand();
            break;
        default:
            if (hit >= kNameField && hit <= kLastPercent)
                take_typed_field(hit);
            break;
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    const bool ok = hit == kOK;
    if (ok) {
        // Sizes are compared first, so the byte comparison runs over blocks of equal length.
        const bool changed = GetHandleSize(Handle(gColorList)) != GetHandleSize(copy)
            || std::memcmp(*Handle(gColorList), *copy, size_t(GetHandleSize(copy))) != 0;
        if (changed) {
            // Needs the old list beside the new one, so the copy is disposed of further down.
            RemapColorSlotsAfterListEdit(saved, gColorList);
            InvalidateDocumentWindow(0);
            // The list is kept in the preferences too; a failure has shown its alert.
            (void)OpenPreferencesFile(PreferenceParts::writing(false, true, false, false));
        }
    } else {
        const Size size = GetHandleSize(copy);
        // The old contents go back into the same handle, so other holders of gColorList keep a
        // valid one.
        SetHandleSize(Handle(gColorList), size);
        if (MemError() == noErr)
            std::memcpy(*Handle(gColorList), *copy, size_t(size));
        gCurColorListIndex = savedIndex;
    }
    DisposeHandle(copy);
    // Disposed of before the dialog, in whose window the row list was created.
    if (s_ed.list)
        LDispose(s_ed.list);
    if (s_ed.models)
        DisposeMenu(s_ed.models);
    DisposeDialog(s_ed.dialog);
    s_ed = EditorState {};
    return ok ? 1 : 0;
}
