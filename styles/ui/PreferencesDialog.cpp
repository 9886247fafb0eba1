/*
 * Edits part of the preferences record in a modal dialog, working directly on gPreferencesRecord.
 * show_record fills the controls from the record; the popups and the two text sizes are written
 * back at once, while the check box and the radio groups wait for store_groups on Apply or OK.
 * RunPreferencesDialog therefore copies the record first, puts the fields written early back on
 * Cancel, and writes the file on OK. The filter opens the menus itself and uses up the clicks it
 * has handled. s_open gives the helpers the dialog and its menus.
 */
#include "styles/ui/PreferencesDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "shell/prefs/PreferencesFile.h"
#include "foundation/PreferencesRecord.h"
#include "styles/ui/DialogItemDrawing.h"
#include "styles/ui/FlipDialogs.h"
#include "styles/ui/FontSizeEntryDialog.h"
#include "styles/ResolutionAndPreferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kApply = 3,
    kOptionBox = 4,
    kResolution = 5,
    kQuality = 6,
    kSmoothing = 7,
    kGridFirst = 8,
    kGuidesFirst = 11,
    kPasteboardShown = 14,
    kPasteboardHidden = 15,
    kSwallow = 16, // a click the filter has handled is answered as a hit on this static text
    kPanelFirst = 25,
    kPanelLast = 30,
    kFirstSizePopup = 31,
    kCustomSizePopup = 32,
};

// In the size menus item 20 carries the custom size as its text, and item 21 opens the number
// entry.
constexpr MenuItemIndex kCustomSizeItem = 20;
constexpr MenuItemIndex kAskSizeItem = 21;
constexpr SInt16 kSizeEntryDialogID = 259;
// The radio groups' values: offset 34 bits 5-6 and bits 7-9.
constexpr UInt16 kGridValues[3] = { 0, 0x20, 0x40 };
// In the order of items 11 to 13. Bit 9 is in the group's mask but in none of the values, so
// storing a choice clears it.
constexpr UInt16 kGuideValues[3] = { 0x80, 0x100, 0 };

// Menu 0 serves the first size and menu 1 the custom size. The own flags mark those made for this
// dialog, which must be disposed with it.
struct PreferencesState {
    DialogRef dialog = nullptr;
    MenuRef sizes[2] = {};
    bool ownSizes[2] = {};
    MenuRef popups[3] = {}; // the menus of items 5, 6 and 7
};

// In the order of items 5 to 7, so that an item's distance from kResolution finds its menu.
constexpr SInt16 kPopupMenuIDs[3] = { 321, 322, 323 };
PreferencesState s_open;

// The offset counts bytes. Copying reads the word in native byte order and needs no alignment of
// the record.
UInt16 word_at(std::size_t offset)
{
    UInt16 w;
    std::memcpy(&w, gPreferencesRecord + offset, 2);
    return w;
}

void set_word_at(std::size_t offset, UInt16 w) { std::memcpy(gPreferencesRecord + offset, &w, 2); }

// Fields that share a word cannot disturb each other: bits outside the mask keep their value, and
// bits of the new value outside it are dropped. The word 0x2041 with mask 0x60 and value 0x20
// becomes 0x2021.
void set_bits(std::size_t offset, UInt16 mask, UInt16 value)
{
    set_word_at(offset, UInt16((word_at(offset) & ~mask) | (value & mask)));
}

// Valid for items 25 to 32 only, whose rectangles are stored at 0 to 7 when the dialog opens.
const Rect& item_rect(DialogItemIndex item) { return gDialogItemRects[size_t(item - kPanelFirst)]; }

void pick_radio(DialogItemIndex first, int count, DialogItemIndex on)
{
    for (int i = 0; i < count; ++i)
        SetDialogControlValue(s_open.dialog, DialogItemIndex(first + i), first + i == on);
}

// A group with no radio on counts as its first one, so the result can always index the value
// tables.
int radio_index(DialogItemIndex first, int count)
{
    for (int i = 0; i < count; ++i)
        if (GetDialogCheckBox(s_open.dialog, DialogItemIndex(first + i)))
            return i;
    return 0;
}

// Menu items count from 1, so that is the answer when the control cannot be found.
SInt16 popup_value(DialogItemIndex item)
{
    ControlRef c = nullptr;
    return GetDialogItemAsControl(s_open.dialog, item, &c) == noErr && c ? SInt16(GetControl32BitValue(c)) : 1;
}

void redraw(DialogItemIndex item)
{
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(s_open.dialog, item, &pane) == noErr && pane)
        HIViewSetNeedsDisplay(pane, true);
}

// Worked out from byte 0 each time, so the popup's face follows the record without a second copy
// of the choice.
MenuItemIndex first_size_item() { return MenuItemIndex(FontSizeToMenuItem(SInt16(gPreferencesRecord[0]))); }

// The well runs from the top left of item 25 to the bottom right of item 30. Grooves under items
// 25 and 27 and at the right of item 25 divide it into three rows and two columns.
void draw_panel()
{
    Rect panel { item_rect(kPanelFirst).top, item_rect(kPanelFirst).left, item_rect(kPanelLast).bottom,
        item_rect(kPanelLast).right };
    DrawSunkenWell(panel, false);
    const Rect& a = item_rect(kPanelFirst);
    const Rect& c = item_rect(kPanelFirst + 2);
    DrawDialogGroove(SInt16(panel.left + 1), SInt16(a.bottom - 1), SInt16(panel.right - 2), SInt16(a.bottom - 1));
    DrawDialogGroove(SInt16(panel.left + 1), SInt16(c.bottom - 1), SInt16(panel.right - 2), SInt16(c.bottom - 1));
    DrawDialogGroove(SInt16(a.right - 1), SInt16(panel.top + 1), SInt16(a.right - 1), SInt16(panel.bottom - 2));
}

OSStatus draw_user_item(EventHandlerCallRef, EventRef, void* data)
{
    if (!s_open.dialog)
        return noErr;
    const auto item = DialogItemIndex(reinterpret_cast<std::intptr_t>(data));
    // Item 25 paints the whole panel, so the draw events of items 26 to 30 add nothing.
    if (item == kPanelFirst)
        draw_panel();
    else if (item == kFirstSizePopup)
        DrawPopupFace(item_rect(item), s_open.sizes[0], first_size_item());
    else if (item == kCustomSizePopup)
        DrawPopupFace(item_rect(item), s_open.sizes[1], kCustomSizeItem);
    return noErr;
}

// PopUpMenuSelect takes global coordinates, top before left. LocalToGlobal converts from the
// current port, which must therefore be the dialog's.
long pop_up(DialogItemIndex item, MenuRef menu, MenuItemIndex at)
{
    const Rect& r = item_rect(item);
    Point corner { r.top, r.left };
    LocalToGlobal(&corner);
    return PopUpMenuSelect(menu, corner.v, corner.h, SInt16(at));
}

void track_size_popup(DialogItemIndex item)
{
    const bool custom = item == kCustomSizePopup;
    MenuRef menu = s_open.sizes[custom ? 1 : 0];
    if (!menu)
        return;
    const long chosen = pop_up(item, menu, custom ? kCustomSizeItem : first_size_item());
    // The low word of the answer is the item number; the whole is 0 when nothing was picked.
    const auto choice = MenuItemIndex(chosen & 0xFFFF);
    if (!chosen || !choice)
        return;
    if (!custom) {
        // The size is kept in one byte, hence the limit: 300 would otherwise be stored as 44.
        gPreferencesRecord[0] = UInt8(std::clamp<SInt16>(MenuItemToFontSize(SInt16(choice), true), 1, 255));
    } else if (choice == kAskSizeItem) {
        // Cancel in the entry dialog returns the size that was passed in.
        const SInt16 size = RunFontSizeEntryDialog(kSizeEntryDialogID, SInt16(gPreferencesRecord[1]));
        gPreferencesRecord[1] = UInt8(std::clamp<SInt16>(size, 1, 255));
    } else if (choice != kCustomSizeItem) {
        // Item 20 stands for the custom size already in the record, so picking it stores nothing.
        gPreferencesRecord[1] = UInt8(std::clamp<SInt16>(MenuItemToFontSize(SInt16(choice), true), 1, 255));
    }
    LabelCustomSizeMenuItem();
    // A menu made for this dialog is separate from gSecondSizeMenu, so its item 20 needs the new
    // number as well.
    if (menu != gSecondSizeMenu && custom) {
        Str255 text;
        text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%u", unsigned(gPreferencesRecord[1])));
        SetMenuItemText(menu, kCustomSizeItem, text);
    }
    redraw(item);
}

Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_open.dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

void store_popup(DialogItemIndex item);

// Answering true with kSwallow ends the ModalDialog call with an item the main loop ignores.
// Otherwise the control under the mouse would go on to handle the same press.
Boolean preferences_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        return false;
    }
    if (event->what != mouseDown)
        return false;
    const Point local = local_point(event->where);
    // A popup whose menu did not load is passed over, which leaves the click to the control
    // itself.
    for (DialogItemIndex item : { kResolution, kQuality, kSmoothing }) {
        Rect r {};
        GetDialogItemRectByNumber(s_open.dialog, item, &r);
        MenuRef menu = s_open.popups[item - kResolution];
        if (!menu || !PtInRect(local, &r))
            continue;
        Point corner { r.top, r.left };
        LocalToGlobal(&corner);
        const long chosen = PopUpMenuSelect(menu, corner.v, corner.h, popup_value(item));
        if (chosen && (chosen & 0xFFFF)) {
            SetDialogControlValue(s_open.dialog, item, SInt16(chosen & 0xFFFF));
            // Written at once; Cancel puts it back.
            store_popup(item);
        }
        *itemHit = kSwallow;
        return true;
    }
    for (DialogItemIndex item : { kFirstSizePopup, kCustomSizePopup }) {
        if (PtInRect(local, &item_rect(item))) {
            track_size_popup(item);
            *itemHit = kSwallow;
            return true;
        }
    }
    const Rect& last = item_rect(kPanelLast);
    // The last cell of the panel is a large target for the two pasteboard radios. Between 100 and
    // 140, a click at 119 picks the first and one at 120 the second; the record changes only when
    // the groups are stored.
    if (PtInRect(local, &last)) {
        Rect box {};
        for (DialogItemIndex i : { kPasteboardShown, kPasteboardHidden }) {
            GetDialogItemRectByNumber(s_open.dialog, i, &box);
            if (PtInRect(local, &box))
                return false; // the radio itself takes the click
        }
        pick_radio(kPasteboardShown, 2, local.v < (last.top + last.bottom) / 2 ? kPasteboardShown : kPasteboardHidden);
        *itemHit = kSwallow;
        return true;
    }
    return false;
}

// The check box, the radio groups and the sizes into the record.
void store_groups()
{
    // The groups go into words 10 and 34, which the popups do not use, so storing them leaves the
    // popups' fields alone.
    set_bits(10, 0x2000, GetDialogCheckBox(s_open.dialog, kOptionBox) ? 0x2000 : 0);
    set_bits(10, 0x8000, radio_index(kPasteboardShown, 2) == 0 ? 0x8000 : 0);
    set_bits(34, 0x60, kGridValues[radio_index(kGridFirst, 3)]);
    set_bits(34, 0x380, kGuideValues[radio_index(kGuidesFirst, 3)]);
}

// A popup button shows the text of its current item as its title.
void show_popup_title(DialogItemIndex item)
{
    // The control's value has to be set before this runs, because the title is looked up from it.
    MenuRef menu = s_open.popups[item - kResolution];
    if (!menu)
        return;
    Str255 text;
    GetMenuItemText(menu, MenuItemIndex(popup_value(item)), text);
    SetDialogControlTitle(s_open.dialog, item, text);
}

void store_popup(DialogItemIndex item)
{
    show_popup_title(item);
    // Resolution takes bits 5 to 15 of word 36: 300 is stored as 9600, and show_record shifts it
    // back to 300. Quality takes bits 2 to 4 of word 18, so item 3 becomes 0x0C, and smoothing is
    // bit 1 beside it, set for item 1.
    const SInt16 value = popup_value(item);
    if (item == kResolution)
        set_bits(36, 0xFFE0, UInt16(MenuItemToResolution(value) << 5));
    else if (item == kQuality)
        set_bits(18, 0x1C, UInt16((value & 7) << 2));
    else if (item == kSmoothing)
        set_bits(18, 0x2, value == 1 ? 0x2 : 0);
}

void show_record()
{
    SetDialogControlValue(s_open.dialog, kOptionBox, (word_at(10) & 0x2000) != 0);
    pick_radio(kPasteboardShown, 2, (word_at(10) & 0x8000) ? kPasteboardShown : kPasteboardHidden);
    const UInt16 w34 = word_at(34);
    // These stand when the bits match no radio: 0x60 in the grid bits shows the first grid radio,
    // and a set bit 9 shows the third guides radio.
    int grid = 0, guides = 2;
    for (int i = 0; i < 3; ++i) {
        if ((w34 & 0x60) == kGridValues[i])
            grid = i;
        if ((w34 & 0x380) == kGuideValues[i])
            guides = i;
    }
    pick_radio(kGridFirst, 3, DialogItemIndex(kGridFirst + grid));
    pick_radio(kGuidesFirst, 3, DialogItemIndex(kGuidesFirst + guides));
    SetDialogControlValue(s_open.dialog, kResolution, ResolutionToMenuItem(word_at(36) >> 5));
    // A stored quality of 0 has no menu item, so it shows as item 1.
    SetDialogControlValue(s_open.dialog, kQuality, SInt16(std::max(1, (word_at(18) >> 2) & 7)));
    SetDialogControlValue(s_open.dialog, kSmoothing, (word_at(18) & 0x2) ? 1 : 2);
    for (DialogItemIndex item : { kResolution, kQuality, kSmoothing })
        show_popup_title(item);
}

} // namespace

Boolean RunPreferencesDialog()
{
    s_open = PreferencesState {};
    StSaveGWorld saved;
    s_open.dialog = GetNewDialog(kPreferencesDialogID, nullptr, WindowRef(-1));
    if (!s_open.dialog)
        return false;
    // The record as it was, for the fields the dialog changes at once.
    UInt8 before[kPreferencesRecordBytes];
    // Copied before the controls can write to the record, since Cancel needs the values from
    // before the first change.
    std::memcpy(before, gPreferencesRecord, sizeof before);
    WindowRef window = GetDialogWindow(s_open.dialog);
    InitCursor();
    CGrafPtr port = GetWindowPort(window);
    ResetPortColors(port);
    // The popup code converts its corners from the current port, so this has to stay set while the
    // dialog runs.
    SetPort(port);
    for (int i = 0; i < 3; ++i)
        s_open.popups[i] = GetMenu(kPopupMenuIDs[i]);
    // The custom popup shares gSecondSizeMenu when there is one; an empty place gets a menu of its
    // own below.
    s_open.sizes[1] = gSecondSizeMenu;
    for (int i = 0; i < 2; ++i) {
        if (!s_open.sizes[i]) {
            s_open.sizes[i] = GetMenu(kTextSizesMenuID);
            s_open.ownSizes[i] = s_open.sizes[i] != nullptr;
        }
    }
    // A menu fresh from its resource does not carry the current custom size yet.
    if (s_open.ownSizes[1]) {
        Str255 text;
        text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%u", unsigned(gPreferencesRecord[1])));
        SetMenuItemText(s_open.sizes[1], kCustomSizeItem, text);
    }
    // The item number travels as the handler's data. The panel cells go behind the controls that
    // lie on them, so that those receive the clicks; items 31 and 32 keep their place.
    for (DialogItemIndex item = kPanelFirst; item <= kCustomSizePopup; ++item) {
        GetDialogItemRectByNumber(s_open.dialog, item, &gDialogItemRects[size_t(item - kPanelFirst)]);
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(s_open.dialog, item, &pane) != noErr || !pane)
            continue;
        if (item <= kPanelLast)
            HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_user_item, 1, &draw, reinterpret_cast<void*>(std::intptr_t(item)), nullptr);
    }
    SetDialogDefaultItem(s_open.dialog, kOK);
    show_record();
    ShowWindow(window);
    DrawDialog(s_open.dialog);

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(preferences_filter, &hit);
        if (hit == kOptionBox)
            ToggleDialogCheckBox(s_open.dialog, hit);
        else if (hit >= kGridFirst && hit < kGridFirst + 3)
            pick_radio(kGridFirst, 3, hit);
        else if (hit >= kGuidesFirst && hit < kGuidesFirst + 3)
            pick_radio(kGuidesFirst, 3, hit);
        else if (hit == kPasteboardShown || hit == kPasteboardHidden)
            pick_radio(kPasteboardShown, 2, hit);
        else if (hit == kResolution || hit == kQuality || hit == kSmoothing)
            store_popup(hit);
        else if (hit == kApply)
            store_groups();
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    const bool ok = hit == kOK;
    if (ok) {
        store_groups();
        // The file is written with the record; a failure has shown its own alert.
        (void)OpenPreferencesFile(PreferenceParts::writing(true, false, false, false));
    } else {
        // Puts back what the popups wrote at once. Words 10 and 34 are not among these fields,
        // since only store_groups writes them here.
        gPreferencesRecord[0] = before[0];
        gPreferencesRecord[1] = before[1];
        std::memcpy(&gPreferencesRecord[36], &before[36], 2);
        UInt16 w18;
        std::memcpy(&w18, before + 18, 2);
        // The mask joins quality (0x1C) and smoothing (0x2); the other bits of word 18 keep their
        // present value.
        set_bits(18, 0x1E, w18);
        LabelCustomSizeMenuItem();
    }
    // A shared gSecondSizeMenu has no own flag and so outlives the dialog.
    for (int i = 0; i < 2; ++i)
        if (s_open.ownSizes[i])
            DisposeMenu(s_open.sizes[i]);
    for (MenuRef m : s_open.popups)
        if (m)
            DisposeMenu(m);
    DisposeDialog(s_open.dialog);
    // With the dialog cleared, draw_user_item returns without touching the menus just disposed.
    s_open = PreferencesState {};
    return ok;
}
