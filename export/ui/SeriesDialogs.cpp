/*
 * Runs the modal dialogs that edit an object's series of states: a strip of cells shared by target
 * series and animation frames, the button states with their links, and a small three-way choice.
 * The strip and button dialogs keep their state in a local struct reached through s_strip or
 * s_button, which the drawing handlers and event filters read; the pointer must be set before
 * drawing is installed and cleared before the struct dies. Strip edits stay in a working list
 * until OK commits them. A preset answer bypasses these two dialogs before a window is opened.
 */
#include "export/ui/SeriesDialogs.h"

#include "export/ButtonLinks.h"
#include "export/ui/ExportDialogItems.h"
#include "export/FrameTiming.h"
#include "export/SeriesWorkingList.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/ChoiceDialog.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/MeasurementUnits.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/WorldPixels.h"
#include "model/ActiveObject.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/StateSeriesEditing.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Icons.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "render/page/DocumentRendering.h"
#include "render/RectInterpolation.h"
#include "render/RectUtilities.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// A preset answer stands in for the user: with s_confirm false it means Cancel, and with s_confirm
// true s_answer is copied out.
bool s_answerInstalled = false;
bool s_confirm = false;
SeriesDialogChoice s_answer;
// Counts requests to the strip and button dialogs, answered by a preset or not and even with a
// null object; RunThreeChoiceDialog does not add to it.
unsigned s_count = 0;

// The installed test answer, when there is one.
std::optional<bool> installed_answer(SeriesDialogChoice* choice)
{
    ++s_count;
    if (!s_answerInstalled)
        return std::nullopt;
    // A preset Cancel leaves the caller's choice untouched, and a confirmed answer may meet a null
    // choice, which the strip dialogs allow.
    if (s_confirm && choice)
        *choice = s_answer;
    return s_confirm;
}

const RGBColor kSeriesHighlightColor {55535, 55535, 65535};
const RGBColor kWhite {0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack {0, 0, 0};
const RGBColor kGroove {0x8888, 0x8888, 0x8888};
// The dialogs' own background, which labels are drawn on.
const RGBColor kDialogBackground {0xECEC, 0xECEC, 0xECEC};
// The longest side of a thumbnail in pixels; MakeExportThumbnail scales larger renders down to it
// and leaves smaller ones at their size.
constexpr SInt16 kThumbnailSize = 96;

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kAddItem = 3,
    kDeleteItem = 4,
    kBeepItem = 5,
    kHeaderItem = 6,
    // Items come in runs with one item per cell, so an item less the first of its run is the cell:
    // caption item 9 is cell 2, and slider item 21 belongs with readout item 17.
    kFirstCaptionItem = 7,
    kFirstDurationLabelItem = 11,
    kFirstReadoutItem = 15,
    kFirstDurationSliderItem = 19,
    kFirstCellItem = 23,
    kStateSliderItem = 27,
    kLoopSliderItem = 28,
    kCaptionItem = 29,
    kLoopReadoutItem = 30,
    kOnceLabelItem = 31,
    kForeverLabelItem = 32,
    kPreviousItem = 33,
    kNextItem = 34,
    kLastStripItem = 34,
};

enum : SInt16 {
    kOfMessage = 52,
    kStateMessage = 242,
    kDurationMessage = 253,
    kOnceMessage = 254,
    kLoopGapMessage = 255,
    kForeverMessage = 256,
    kRepeatMessage = 257,
    kRepeatsMessage = 258,
    kSecondsMessage = 259,
};

// GetMessageString leaves its result in the shared gMessageString, which the next call overwrites;
// copying it out at once lets several messages be joined in one expression.
std::string message(SInt16 item)
{
    GetMessageString(item);
    return lv::pstring_to_std(gMessageString);
}

// srcOr paints the letters and leaves the pixels between them, so old text has to be erased before
// new text is drawn.
void set_text_style()
{
    TextFont(3);
    TextSize(9);
    TextMode(srcOr);
}

// The text centred in the rectangle, on the rectangle's background when one is given.
void draw_centred(const Rect& r, const std::string& text, const RGBColor* background)
{
    if (background) {
        RGBBackColor(background);
        EraseRect(&r);
        RGBBackColor(&kWhite);
    }
    Str255 s {};
    lv::set_pstring(s, text);
    set_text_style();
    RGBForeColor(&kBlack);
    const short width = StringWidth(s);
    // In a column from 0 to 100, text 40 wide starts at 30; the baseline sits 3 pixels above the
    // bottom. Text wider than the rectangle starts left of it and is not clipped here.
    MoveTo(short(r.left + (r.right - r.left - width) / 2), short(r.bottom - 3));
    DrawString(s);
}

// Null when the item has no control; callers then skip the item or read 0.
ControlRef item_control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef c = nullptr;
    return GetDialogItemAsControl(dialog, item, &c) == noErr ? c : nullptr;
}

// The fore colour goes back to black because CopyBits tints its picture with the port's colours:
// thumbnails need black on white, which is also why the back colour is returned to white after
// each coloured erase.
void frame_rect(const Rect& r)
{
    RGBForeColor(&kGroove);
    FrameRect(&r);
    RGBForeColor(&kBlack);
}

// ---------------------------------------------------------------------------------------
// The strip dialogs: target series and animation frames.

struct StripDialog {
    DialogRef dialog = nullptr;
    SeriesWorkingList list;
    bool animation = false;
    // Indexed by dialog item number; items below kHeaderItem are not filled in and stay empty.
    std::array<Rect, kLastStripItem + 1> rects {};
    // A slider position, not a number of loops; loop_readout_text converts it with
    // LoopCountFromSlider.
    SInt16 loop = kDefaultLoopingSlider;
};

// Non-null while a strip dialog is open. It points at a local of run_strip_dialog, which refuses
// to open a second dialog meanwhile.
StripDialog* s_strip = nullptr;

Rect strip_rect(DialogItemIndex item) { return s_strip->rects[std::size_t(item)]; }

SInt16 entry_count() { return SInt16(s_strip->list.entries.size()); }

// The header's segment k: from the midpoint before its cell to the midpoint after it.
Rect header_segment(int k)
{
    Rect h = strip_rect(kHeaderItem);
    Rect seg = h;
    // Neighbouring segments meet at the same x: with cell 0 ending at 110 and cell 1 starting at
    // 120, both use 115. A click at 115 belongs to the right-hand one, since PtInRect excludes the
    // right edge.
    if (k > 0)
        seg.left = SInt16((strip_rect(DialogItemIndex(kFirstCellItem + k - 1)).right
                              + strip_rect(DialogItemIndex(kFirstCellItem + k)).left)
            / 2);
    if (k < kStripCells - 1)
        seg.right = SInt16((strip_rect(DialogItemIndex(kFirstCellItem + k)).right
                               + strip_rect(DialogItemIndex(kFirstCellItem + k + 1)).left)
            / 2);
    return seg;
}

void draw_header()
{
    for (int k = 0; k < kStripCells; ++k) {
        Rect seg = header_segment(k);
        // An empty cell holds a negative index and is never highlighted, even if the selection
        // itself is negative.
        const bool selected = s_strip->list.cells[k] >= 0 && s_strip->list.cells[k] == s_strip->list.selected;
        RGBBackColor(selected ? &kSeriesHighlightColor : &kWhite);
        EraseRect(&seg);
        if (k > 0) {
            RGBForeColor(&kGroove);
            MoveTo(seg.left, seg.top);
            LineTo(seg.left, SInt16(seg.bottom - 1));
        }
    }
    RGBBackColor(&kWhite);
    frame_rect(strip_rect(kHeaderItem));
}

// The thumbnail a cell shows: its source's (a pending copy shows the state it copies).
GWorldPtr entry_thumbnail(SInt16 e)
{
    const auto& entries = s_strip->list.entries;
    const SeriesStateEntry& entry = entries[std::size_t(e)];
    if (entry.pendingCopy) {
        const SInt16 source = entry.sourceIndex;
        // The source must itself be a finished state: a copy of a pending copy, or a source index
        // out of range, falls back to the first entry's thumbnail.
        if (source >= 0 && source < entry_count() && !entries[std::size_t(source)].pendingCopy)
            return entries[std::size_t(source)].preview;
        return entries.empty() ? nullptr : entries[0].preview;
    }
    return entry.preview;
}

void draw_cell(int k, CGrafPtr port)
{
    const SInt16 e = s_strip->list.cells[k];
    Rect r = strip_rect(DialogItemIndex(kFirstCellItem + k));
    RGBBackColor(&kWhite);
    EraseRect(&r);
    if (e >= 0 && e < entry_count())
        lv::draw_world_fitted(entry_thumbnail(e), r, port);
    frame_rect(r);
}

std::string position_text(SInt16 index, SInt16 count)
{
    // Indices count from 0 and the text from 1: index 1 of 4 gives 2, the message, then 4.
    return std::to_string(index + 1) + message(kOfMessage) + std::to_string(count);
}

}

// Turns an item number into its drawing by range, with the cell taken from the offset in the
// range. It reads s_strip without a check, so it must run while the dialog is open;
// draw_strip_handler makes sure of that.
void DrawTargetSeriesItem(DialogItemIndex item, CGrafPtr port)
{
    const auto& list = s_strip->list;
    const SInt16 count = entry_count();
    if (item == kHeaderItem) {
        draw_header();
    } else if (item >= kFirstCaptionItem && item < kFirstCaptionItem + kStripCells) {
        const int k = item - kFirstCaptionItem;
        const Rect r = strip_rect(item);
        // A cell without an entry still gets its background drawn, which wipes the caption it had
        // before.
        draw_centred(r, list.cells[k] >= 0 ? position_text(list.cells[k], count) : std::string(), &kDialogBackground);
    } else if (item >= kFirstCellItem && item < kFirstCellItem + kStripCells) {
        draw_cell(item - kFirstCellItem, port);
    } else if (item == kCaptionItem) {
        draw_centred(strip_rect(item), message(kStateMessage) + position_text(list.selected, count), &kDialogBackground);
    } else if (!s_strip->animation) {
        // The items tested after this point are drawn for animation frames; the target series
        // dialog leaves them undrawn.
        return;
    } else if (item >= kFirstDurationLabelItem && item < kFirstDurationLabelItem + kStripCells) {
        const bool shown = list.cells[item - kFirstDurationLabelItem] >= 0;
        draw_centred(strip_rect(item), shown ? message(kDurationMessage) : std::string(), &kDialogBackground);
    } else if (item >= kFirstReadoutItem && item < kFirstReadoutItem + kStripCells) {
        const int k = item - kFirstReadoutItem;
        const SInt16 e = list.cells[k];
        // An empty cell's readout takes the dialog's background so that it disappears; a filled
        // one is white, or highlighted when its entry is selected.
        if (e < 0)
            draw_centred(strip_rect(item), std::string(), &kDialogBackground);
        else
            draw_centred(strip_rect(item), lv::duration_readout_text(SInt16(list.entries[std::size_t(e)].duration)),
                e == list.selected ? &kSeriesHighlightColor : &kWhite);
    } else if (item == kLoopReadoutItem) {
        draw_centred(strip_rect(item), lv::loop_readout_text(s_strip->loop), &kDialogBackground);
    } else if (item == kOnceLabelItem || item == kForeverLabelItem) {
        draw_centred(strip_rect(item), message(item == kOnceLabelItem ? kOnceMessage : kForeverMessage),
            &kDialogBackground);
    }
}

namespace {

OSStatus draw_strip_handler(EventHandlerCallRef, EventRef, void* data)
{
    // A draw that arrives with no strip dialog open is answered as done without drawing.
    return s_strip ? lv::draw_dialog_item(s_strip->dialog, data, DrawTargetSeriesItem) : OSStatus(noErr);
}

void set_control_value(DialogItemIndex item, SInt32 value)
{
    if (ControlRef c = item_control(s_strip->dialog, item))
        SetControl32BitValue(c, value);
}

// A missing control reads as 0, which the state slider turns into entry -1 and select_entry
// ignores.
SInt32 control_value(DialogItemIndex item)
{
    ControlRef c = item_control(s_strip->dialog, item);
    return c ? GetControl32BitValue(c) : 0;
}

// The state slider, the duration sliders and every drawn item follow the list.
void refresh_strip()
{
    const auto& list = s_strip->list;
    if (ControlRef c = item_control(s_strip->dialog, kStateSliderItem)) {
        // The maximum goes first, as the control would pin a value above the old maximum. Slider
        // positions count from 1, so entry 2 is position 3, and the maximum never falls below 1.
        SetControl32BitMaximum(c, std::max<SInt32>(1, entry_count()));
        SetControl32BitValue(c, list.selected + 1);
    }
    if (s_strip->animation)
        for (int k = 0; k < kStripCells; ++k) {
            const DialogItemIndex slider = DialogItemIndex(kFirstDurationSliderItem + k);
            ControlRef c = item_control(s_strip->dialog, slider);
            if (!c)
                continue;
            const SInt16 e = list.cells[k];
            // Sliders of empty cells are hidden; cell 0 always shows one.
            SetControlVisibility(c, e >= 0 || k == 0, true);
            if (e >= 0)
                SetControl32BitValue(c, std::max<SInt32>(1, list.entries[std::size_t(e)].duration));
        }
    // Invalidates the whole run of items, then draws at once instead of waiting for the next
    // update event.
    for (DialogItemIndex item = kHeaderItem; item <= kLastStripItem; ++item)
        InvalDialogItem(s_strip->dialog, item);
    DrawDialog(s_strip->dialog);
}

// The slot of the entry's state in the series the document holds now; -1 for a state the
// series does not hold yet (a pending copy shows its source).
SInt32 series_slot_of(SInt16 e)
{
    const auto& entries = s_strip->list.entries;
    ObjectRecHandle state = entries[std::size_t(e)].stateObject;
    ObjectRecHandle shown = ResolveListObject(s_strip->list.target);
    TypedHandle<AlternateStateRec> series = shown ? GetAlternateStates(shown) : TypedHandle<AlternateStateRec>();
    if (!series || !*series)
        return -1;
    // The count is limited by what the handle really holds, at 4 bytes a state: a count of 5 with
    // 12 bytes after the header gives 3 slots, so the loop cannot read past the block.
    const SInt32 slots = std::min<SInt32>((*series)->stateCount(),
        SInt32((GetHandleSize(series) - Size(kAlternateStateRecHeaderSize)) / 4));
    for (SInt32 i = 0; i < slots; ++i)
        if ((*series)->states[i] == state)
            return i;
    return -1;
}

// The document shows the selected entry's state (the target series dialog follows the
// selection live).
void show_selected_state()
{
    // For a state not yet in the document the slot is -1, and the document keeps showing what it
    // showed.
    const SInt32 slot = series_slot_of(s_strip->list.selected);
    if (slot >= 0)
        ShowAlternateState(ResolveListObject(s_strip->list.target), UInt32(slot), true);
}

void select_entry(SInt16 e, bool followInDocument)
{
    // Callers pass unchecked values such as selected - 1 or an empty cell's index; values out of
    // range and the current selection end here without a redraw.
    if (e < 0 || e >= entry_count() || e == s_strip->list.selected)
        return;
    // The list is changed first, because show_selected_state and refresh_strip read the selection
    // from it.
    SelectSeriesEntry(&s_strip->list, e);
    if (followInDocument)
        show_selected_state();
    refresh_strip();
}

Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_strip->dialog), kWindowContentRgn, &content);
    // Item rectangles are relative to the window's content, mouse events to the screen: with the
    // content at top 100, left 200, a click at v 130, h 250 becomes v 30, h 50.
    return Point {SInt16(global.v - content.top), SInt16(global.h - content.left)};
}

}

Boolean TargetSeriesDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (ReturnOrEnterConfirms(event, itemHit))
        return true;
    if (event->what != mouseDown)
        return false;
    const Point p = local_point(event->where);
    const Rect header = strip_rect(kHeaderItem);
    if (!PtInRect(p, &header))
        return false;
    for (int k = 0; k < kStripCells; ++k) {
        const Rect seg = header_segment(k);
        if (PtInRect(p, &seg) && (k == 0 || s_strip->list.cells[k] >= 0)) {
            // In the target series dialog the document follows the click; with animation frames
            // only the strip changes.
            select_entry(s_strip->list.cells[k], !s_strip->animation);
            break;
        }
    }
    return true;
}

namespace {

// Runs the target series (kind 3) or animation frames (kind 2) dialog.
Boolean run_strip_dialog(ObjectRecHandle& h, SeriesDialogChoice* choice, unsigned kind)
{
    // Comes before the checks, so a preset answer needs neither a valid object nor a window.
    if (const auto answer = installed_answer(choice))
        return *answer;
    // s_strip serves one dialog at a time; a second one opened from within the first would draw
    // and take clicks for the wrong state.
    if (!h || !*h || s_strip)
        return false;
    const bool animation = kind == 2;
    StSaveGWorld savedWorld;
    // A behind window of -1 puts the dialog in front of the others.
    DialogRef dialog = GetNewDialog(animation ? kAnimationFramesDialogID : kTargetSeriesDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return false;
    StripDialog state;
    state.dialog = dialog;
    state.animation = animation;
    s_strip = &state;
    if (!HasAlternateStates(h))
        (*h)->set_durationSliderVal(kDefaultDurationSlider);
    TypedHandle<AlternateStateRec> series = GetAlternateStates(ResolveListObject(h));
    // A stored value of 0 counts as unset and takes the default.
    state.loop = series && *series && (*series)->loopingSliderVal ? SInt16((*series)->loopingSliderVal)
                                                                   : kDefaultLoopingSlider;
    lv::install_user_item_drawing(dialog, kHeaderItem, kLastStripItem, state.rects.data(), draw_strip_handler);
    SetPort(GetWindowPort(GetDialogWindow(dialog)));
    // The list and its thumbnails are built before the window is shown, so the first drawing finds
    // the cells filled.
    BuildSeriesWorkingList(&state.list, h, MakeExportThumbnail);
    if (animation)
        set_control_value(kLoopSliderItem, state.loop);
    ShowWindow(GetDialogWindow(dialog));
    refresh_strip();

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(TargetSeriesDialogFilter, &hit);
        switch (hit) {
        case kAddItem:
            if (AddSeriesStateCopy(&state.list))
                refresh_strip();
            break;
        case kDeleteItem:
            if (DeleteTargetSeriesEntry(&state.list)) {
                // Deleting can move the selection, so the document is brought to the entry now
                // selected before the strip is redrawn.
                if (!animation)
                    show_selected_state();
                refresh_strip();
            }
            break;
        case kBeepItem:
            SysBeep(1);
            break;
        case kPreviousItem:
            select_entry(SInt16(state.list.selected - 1), false);
            break;
        case kNextItem:
            select_entry(SInt16(state.list.selected + 1), false);
            break;
        case kStateSliderItem:
            select_entry(SInt16(control_value(kStateSliderItem) - 1), !animation);
            // select_entry returns early for an unchanged or invalid entry and then refreshes
            // nothing, so the slider is put back on the selected entry here.
            set_control_value(kStateSliderItem, state.list.selected + 1);
            break;
        case kLoopSliderItem:
            // The position is kept in state until OK, so Cancel loses it; the readout is the one
            // item that depends on it.
            state.loop = SInt16(std::clamp<SInt32>(control_value(kLoopSliderItem), 1, kDefaultLoopingSlider));
            InvalDialogItem(dialog, kLoopReadoutItem);
            DrawDialog(dialog);
            break;
        default:
            if (animation && hit >= kFirstDurationSliderItem && hit < kFirstDurationSliderItem + kStripCells) {
                // The slider's cell leads to the entry: slider item 20 is cell 1, whose entry gets
                // the value limited to 1 to 80, and readout item 16 is redrawn. Cell 0's slider
                // can be visible without an entry and then changes nothing.
                const SInt16 e = state.list.cells[hit - kFirstDurationSliderItem];
                if (e >= 0) {
                    state.list.entries[std::size_t(e)].duration = UInt16(std::clamp<SInt32>(control_value(hit), 1, 80));
                    InvalDialogItem(dialog, DialogItemIndex(kFirstReadoutItem + hit - kFirstDurationSliderItem));
                    DrawDialog(dialog);
                }
            }
            break;
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    bool confirmed = hit == kOK;
    if (confirmed) {
        const OSErr err = CommitSeriesWorkingList(&state.list, kind);
        // A commit that fails is reported as not confirmed, and neither h nor choice is changed.
        confirmed = err == noErr;
        if (confirmed) {
            // The caller goes on with the list's target, which need not be the object it passed
            // in.
            h = state.list.target;
            if (animation) {
                TypedHandle<AlternateStateRec> fresh = GetAlternateStates(h);
                if (fresh && *fresh) {
                    (*fresh)->loopingSliderVal = UInt8(state.loop);
                    // The loop position is kept in the record and in each entry's state object as
                    // well, there limited to 7 bits.
                    for (const SeriesStateEntry& e : state.list.entries)
                        (*e.stateObject)->set_loopingSliderVal(UInt32(state.loop) & 0x7F);
                }
            }
            if (choice) {
                *choice = SeriesDialogChoice {};
                choice->show = UInt32(std::max<SInt16>(0, state.list.selected));
            }
        }
    } else {
        // The document shows again the state it showed when the dialog opened.
        state.list.selected = -1;
        // With the selection at -1, select_entry does not take its already-selected exit, so the
        // document is switched back even if the user ended on the initial entry.
        select_entry(state.list.initialSelected, true);
    }
    DisposeSeriesWorkingList(&state.list);
    // Cleared before DisposeDialog, so a draw event during disposal finds null instead of the list
    // just disposed.
    s_strip = nullptr;
    DisposeDialog(dialog);
    InitCursor();
    return confirmed;
}

// ---------------------------------------------------------------------------------------
// The button states dialog.

enum : DialogItemIndex {
    kButtonHeaderItem = 4,
    kButtonTitleItem = 5,
    // The boxes, popups and previews belong to states 1 to 3, so the first item of each run stands
    // for state 1; the four thumbnails from item 13 start with state 0.
    kFirstStateBox = 6,
    kFirstLinkPopup = 9,
    kFourthBox = 12,
    kFirstButtonThumbnail = 13,
    kFirstLinkPreview = 17,
    kLastButtonItem = 19,
};

constexpr SInt16 kButtonTitleMessage = 247;
constexpr SInt16 kButtonCaptionMessage = 286;
constexpr SInt16 kButtonStateIcon = 1160;
constexpr SInt16 kNoLinkMessage = 11;
constexpr SInt16 kTargetMessage = 252;
constexpr SInt16 kLinkStateMessage = 274;
// The link menu: items 1-5 are the actions (1 no link), then per target series a
// separator and an item for each of its states.
constexpr SInt16 kLinkActionItems = 5;
// Item 6 is the first series' separator, so its states start at 7.
constexpr SInt16 kFirstTargetItem = 7;
constexpr SInt16 kOutlineStyle = 8;

// One target series in the link menu, for the life of the dialog.
struct TargetMenuEntry {
    ObjectRecHandle seriesObject = nullptr;
    TypedHandle<AlternateStateRec> seriesRecord;
    UInt16 targetGroupID = 0;
    // Both ends are included: a menu item belongs to the series when it lies from firstItem to
    // lastItem.
    SInt16 firstItem = 0;
    SInt16 lastItem = 0;
    SInt16 firstCacheSlot = 0;
};

// Arrays of four are indexed by state 0 to 3; arrays of three hold links and are indexed by state
// less 1, so action[0] belongs to state 1.
struct ButtonDialog {
    DialogRef dialog = nullptr;
    ObjectRecHandle object = nullptr;
    std::array<GWorldPtr, 4> thumbnails {};
    std::array<bool, 4> pending {};  // switched on in the dialog: made as a copy on OK
    std::array<bool, 4> existed {};  // the state existed when the dialog opened
    std::array<bool, 4> on {};       // the state boxes (slot 0 always on)
    std::array<Rect, kLastButtonItem + 1> rects {};
    SInt16 selected = 0;
    MenuRef linkMenu = nullptr;
    std::vector<TargetMenuEntry> targets;
    std::vector<GWorldPtr> targetThumbnails; // one slot per state item, made on first use
    std::array<SInt16, 3> action {1, 1, 1};  // the link menu's action item of states 1-3
    // Holds menu item numbers, not state numbers; 0 marks a link whose target was not found in the
    // menu.
    std::array<SInt16, 3> targetItem {kFirstTargetItem, kFirstTargetItem, kFirstTargetItem};
    ButtonLinkEntry entry;                    // as read at open
};

// Follows the same rule as s_strip: it points at a local of ButtonStatesDialog while that runs,
// and keeps a second one from opening.
ButtonDialog* s_button = nullptr;

// Null for action items, separators, 0 and numbers past the last state item.
const TargetMenuEntry* target_of_item(SInt16 item)
{
    for (const TargetMenuEntry& t : s_button->targets)
        if (item >= t.firstItem && item <= t.lastItem)
            return &t;
    return nullptr;
}

void append_menu_item(MenuRef menu, const std::string& text)
{
    Str255 p {};
    lv::set_pstring(p, text);
    AppendMenu(menu, p);
}

// The link menu rebuilt for the document: the actions, then every target series' states.
// A target series without a number gets one.
void build_link_menu(ButtonDialog* d)
{
    MenuRef menu = d->linkMenu;
    // Items beyond the five actions go first, so rebuilding does not list a series twice.
    while (CountMenuItems(menu) > kLinkActionItems)
        DeleteMenuItem(menu, CountMenuItems(menu));
    SInt16 series = 0, slots = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
        if (!IsDrawableKind((*o)->type()) || !HasAlternateStates(o))
            continue;
        TypedHandle<AlternateStateRec> r = (*o)->alternateStatesH;
        if ((*r)->imageSeriesType() != 3)
            continue;
        // Links name a series by this number, and write_button_links stores 0 for a missing
        // target, so a series left at 0 could not be told from none.
        if ((*r)->targetGroupID == 0)
            (*r)->targetGroupID = UInt8(FindFreeImageSeriesGroupID());
        ++series;
        append_menu_item(menu, "(-");
        TargetMenuEntry t;
        t.seriesObject = o;
        t.seriesRecord = r;
        t.targetGroupID = (*r)->targetGroupID;
        // Taken after the separator is appended: a first series of 3 states has separator 6, items
        // 7 to 9 and cache slots 0 to 2; the next has separator 10 and starts at item 11, slot 3.
        t.firstItem = SInt16(CountMenuItems(menu) + 1);
        t.firstCacheSlot = slots;
        for (SInt32 k = 0; k < (*r)->stateCount(); ++k) {
            if (!(*r)->states[k])
                continue;
            Str255 text {};
            lv::set_pstring(text, message(kTargetMessage) + " " + std::to_string(series) + "  " + message(kLinkStateMessage)
                    + " " + std::to_string(k + 1) + " ");
            // Appended plain, then named: the text is not read for menu metacharacters.
            append_menu_item(menu, "x");
            SetMenuItemText(menu, CountMenuItems(menu), text);
            ++slots;
        }
        t.lastItem = SInt16(CountMenuItems(menu));
        // A series that gave no items has lastItem one below firstItem and is left out.
        if (t.lastItem >= t.firstItem)
            d->targets.push_back(t);
    }
    for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i)
        SetItemStyle(menu, i, kOutlineStyle);
    // One empty slot per state item; DrawLinkedStatePreview fills a slot when it first needs the
    // picture.
    d->targetThumbnails.assign(std::size_t(slots), nullptr);
}

// What the popup of state k shows: its action (the preview below shows the target).
std::string link_popup_title(std::size_t k)
{
    Str255 action {};
    GetMenuItemText(s_button->linkMenu, MenuItemIndex(s_button->action[k]), action);
    return lv::pstring_to_std(action);
}

// The codes of the button's entry become the popups' actions and target items.
void read_button_links(ButtonDialog* d)
{
    const SInt32 t = ButtonLinkEntryNumber(d->object);
    // When the entry cannot be read, the links start from a default one.
    if (!ReadButtonLinkEntry(t, &d->entry))
        d->entry = {};
    for (std::size_t k = 0; k < 3; ++k) {
        const ButtonLinkCode code = DecodeButtonLinkCode(d->entry.codes[k]);
        // Action codes count from 0 and menu items from 1, so code 2 becomes item 3;
        // write_button_links takes the 1 off again.
        d->action[k] = SInt16(code.action + 1);
        d->targetItem[k] = kFirstTargetItem;
        if (code.action == kLinkNone)
            continue;
        // Stays 0 unless a series with the code's number has room for its state: with items 11 to
        // 13, state 2 gives item 13, while state 3 would be 14 and is not taken.
        d->targetItem[k] = 0;
        for (const TargetMenuEntry& e : d->targets)
            if (e.targetGroupID == code.targetGroupID && e.firstItem + code.targetState <= e.lastItem)
                d->targetItem[k] = SInt16(e.firstItem + code.targetState);
    }
}

// The popups' links written into the button's entry, and the entry's number into the
// button's series (every button series of a group). A button without links and without
// an entry gets none.
void write_button_links(ButtonDialog* d)
{
    SInt32 t = ButtonLinkEntryNumber(d->object);
    // Starts from the entry read at opening, so whatever the dialog does not edit in it is carried
    // over.
    ButtonLinkEntry entry = d->entry;
    bool any = false;
    for (std::size_t k = 0; k < 3; ++k) {
        ButtonLinkCode code = DecodeButtonLinkCode(entry.codes[k]);
        code.action = UInt8(std::clamp<SInt16>(SInt16(d->action[k] - 1), 0, 4));
        if (code.action != kLinkNone) {
            const TargetMenuEntry* target = target_of_item(d->targetItem[k]);
            code.targetGroupID = target ? UInt8(target->targetGroupID) : 0;
            // The state is stored as the item's distance from the series' first item, the reverse
            // of read_button_links: item 12 in a series starting at 11 gives 1.
            code.targetState = target ? UInt8(d->targetItem[k] - target->firstItem) : 0;
            any = true;
        }
        entry.codes[k] = EncodeButtonLinkCode(code);
    }
    // A new entry is taken only when there is a link to keep. An existing entry is written even
    // when its links are now off, as that is how they are removed.
    if (t == 0 && any)
        t = AllocateButtonLinkEntry();
    if (t == 0)
        return; // every entry in use: the links cannot be kept
    entry.flags |= 0x8000;
    (void)WriteButtonLinkEntry(t, entry); // t came from the list, so it is there
    ObjectRecHandle h = d->object;
    if ((*h)->type() == kGroupBeginMarker) {
        // The group ends at the end marker with the begin marker's own level; end markers of
        // another level are passed over, so buttons in nested groups are reached too.
        const unsigned level = (*h)->groupingLevel();
        for (ObjectRecHandle o = lv::next_of(h); o && *o; o = lv::next_of(o)) {
            if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == level)
                break;
            // Type 1 is a button series; other series within the group keep their numbers.
            if (HasAlternateStates(o) && (*(*o)->alternateStatesH)->imageSeriesType() == 1)
                (*(*o)->alternateStatesH)->targetGroupID = UInt8(t);
        }
    } else if (HasAlternateStates(h)) {
        (*(*h)->alternateStatesH)->targetGroupID = UInt8(t);
    }
}

// The thumbnail of the target state a link names, or nothing to show ("No link") when the
// link is off; false when the item lies in no series.
bool DrawLinkedStatePreview(const Rect& r, SInt16 item, bool fit, bool off, CGrafPtr port)
{
    // Covers the 0 of an unmatched target as well as a link that is off, since 0 is below
    // kFirstTargetItem.
    if (off || item < kFirstTargetItem) {
        draw_centred(r, message(kNoLinkMessage), &kWhite);
        return true;
    }
    const TargetMenuEntry* t = target_of_item(item);
    if (!t || !t->seriesRecord || !*t->seriesRecord)
        return false;
    const std::size_t slot = std::size_t(t->firstCacheSlot + (item - t->firstItem));
    if (slot >= s_button->targetThumbnails.size())
        return false;
    // Making the picture means showing the target state in the document for a moment, so the index
    // shown before is read first and restored afterwards. A slot left null by a failed render is
    // tried again at the next draw.
    if (!s_button->targetThumbnails[slot]) {
        ObjectRecHandle shown = ResolveListObject(t->seriesObject);
        SInt32 count = 0, before = 0;
        GetAlternateStateIndex(shown, &count, &before);
        ShowAlternateState(shown, UInt32(item - t->firstItem), false);
        // The object is resolved anew after each switch, as the handle taken before may no longer
        // be the state on show.
        s_button->targetThumbnails[slot] = MakeExportThumbnail(ResolveListObject(t->seriesObject));
        ShowAlternateState(ResolveListObject(t->seriesObject), UInt32(before), false);
    }
    GWorldPtr thumbnail = s_button->targetThumbnails[slot];
    if (!thumbnail) {
        draw_centred(r, message(kNoLinkMessage), &kWhite);
        return true;
    }
    (void)fit; // the previews are always fitted, keeping the proportions
    lv::draw_world_fitted(thumbnail, r, port);
    return true;
}

Rect button_segment(int k)
{
    Rect h = s_button->rects[kButtonHeaderItem];
    Rect seg = h;
    auto thumb = [](int i) { return s_button->rects[std::size_t(kFirstButtonThumbnail + i)]; };
    // The same midpoint rule as in header_segment, measured between the thumbnails.
    if (k > 0)
        seg.left = SInt16((thumb(k - 1).right + thumb(k).left) / 2);
    if (k < 3)
        seg.right = SInt16((thumb(k).right + thumb(k + 1).left) / 2);
    return seg;
}

// Under the thumbnail of state k (1-3): the arrow icon's 16 x 16 box centred on the
// column, 5 to 21 pixels below the thumbnails, and the caption's box across the column,
// 22 to 33 pixels below.
Rect button_icon_rect(int k)
{
    const Rect column = s_button->rects[std::size_t(kFirstButtonThumbnail + k)];
    // State 1's thumbnail gives the bottom for the three columns, so the icons share one row.
    const SInt16 below = s_button->rects[kFirstButtonThumbnail + 1].bottom;
    // A column from 100 to 196 has its centre at 148, so the 16-pixel box starts at 140.
    const SInt16 left = SInt16((column.left + column.right) / 2 - 8);
    return Rect {SInt16(below + 5), left, SInt16(below + 21), SInt16(left + 16)};
}

Rect button_caption_rect(int k)
{
    const Rect column = s_button->rects[std::size_t(kFirstButtonThumbnail + k)];
    const SInt16 below = s_button->rects[kFirstButtonThumbnail + 1].bottom;
    return Rect {SInt16(below + 22), column.left, SInt16(below + 33), column.right};
}

}

// Draws one item by its number, as DrawTargetSeriesItem does for the strip, and like it relies on
// the dialog being open. The popups are boxes drawn here, not controls: ButtonStatesDialogFilter
// takes the clicks on them.
void DrawButtonStatesItem(DialogItemIndex item, CGrafPtr port)
{
    if (item == kButtonHeaderItem) {
        for (int k = 0; k < 4; ++k) {
            Rect seg = button_segment(k);
            RGBBackColor(k == s_button->selected ? &kSeriesHighlightColor : &kWhite);
            EraseRect(&seg);
            GetMessageString(SInt16(260 + k));
            // No background is passed, since the segment has just been erased in its own colour,
            // and the heading goes on top of that.
            draw_centred(seg, lv::pstring_to_std(gMessageString), nullptr);
            if (k > 0) {
                // The groove between two states.
                RGBForeColor(&kGroove);
                MoveTo(seg.left, seg.top);
                LineTo(seg.left, SInt16(seg.bottom - 1));
                RGBForeColor(&kBlack);
            }
        }
        RGBBackColor(&kWhite);
        frame_rect(s_button->rects[kButtonHeaderItem]);
        // Each of states 1-3 leads down to its box: an arrow and the caption.
        for (int k = 1; k <= 3; ++k) {
            Rect icon = button_icon_rect(k);
            RGBBackColor(&kDialogBackground);
            EraseRect(&icon);
            RGBBackColor(&kWhite);
            (void)PlotIconID(&icon, kAlignNone, kTransformNone, kButtonStateIcon); // no icon: the caption alone
            draw_centred(button_caption_rect(k), message(kButtonCaptionMessage), &kDialogBackground);
        }
    } else if (item == kButtonTitleItem) {
        draw_centred(s_button->rects[item], message(kButtonTitleMessage), &kDialogBackground);
    } else if (item >= kFirstButtonThumbnail && item < kFirstButtonThumbnail + 4) {
        const int k = item - kFirstButtonThumbnail;
        Rect r = s_button->rects[item];
        RGBBackColor(&kWhite);
        EraseRect(&r);
        // A state that is off leaves its cell white, even if the document still has it and a
        // thumbnail exists.
        if (k == 0 || s_button->on[std::size_t(k)]) {
            // A state still to be made shows state 0, which it will copy.
            GWorldPtr t = s_button->pending[std::size_t(k)] ? s_button->thumbnails[0] : s_button->thumbnails[std::size_t(k)];
            lv::draw_world_fitted(t, r, port);
        }
        frame_rect(r);
    } else if (item >= kFirstLinkPopup && item < kFirstLinkPopup + 3 && s_button->linkMenu) {
        Rect r = s_button->rects[item];
        draw_centred(r, link_popup_title(std::size_t(item - kFirstLinkPopup)), &kWhite);
        frame_rect(r);
    } else if (item >= kFirstLinkPreview && item < kFirstLinkPreview + 3) {
        const std::size_t k = std::size_t(item - kFirstLinkPreview);
        Rect r = s_button->rects[item];
        RGBBackColor(&kWhite);
        EraseRect(&r);
        // Link k belongs to state k + 1; the preview is off when that state's box is off or its
        // action is item 1, no link.
        const bool off = !s_button->on[k + 1] || s_button->action[k] < 2;
        if (!DrawLinkedStatePreview(r, s_button->targetItem[k], true, off, port)) {
            // A link whose target lies in no series: the frame crossed out.
            ForeColor(blackColor);
            MoveTo(r.left, r.top);
            LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
            MoveTo(r.left, SInt16(r.bottom - 1));
            LineTo(SInt16(r.right - 1), r.top);
        }
        frame_rect(r);
    }
}

namespace {

OSStatus draw_button_handler(EventHandlerCallRef, EventRef, void* data)
{
    return s_button ? lv::draw_dialog_item(s_button->dialog, data, DrawButtonStatesItem) : OSStatus(noErr);
}

void redraw_button_dialog()
{
    // One box affects its thumbnail, its link preview and possibly the header, so the whole range
    // is redrawn after a change.
    for (DialogItemIndex item = kButtonHeaderItem; item <= kLastButtonItem; ++item)
        InvalDialogItem(s_button->dialog, item);
    DrawDialog(s_button->dialog);
}

// The link menu popped up over popup k at its action: an action item becomes the action;
// a target state becomes the target, and a link that had no action shows it while the
// button is in the state.
void track_link_popup(std::size_t k, SInt16 top, SInt16 left)
{
    // PopUpMenuSelect returns the menu's ID in the high word and the item in the low word, which
    // the mask keeps; 0 means that nothing was chosen. The current action's item is placed over
    // the popup.
    const SInt16 chosen = SInt16(PopUpMenuSelect(s_button->linkMenu, top, left, s_button->action[k]) & 0xFFFF);
    if (chosen >= 1 && chosen <= kLinkActionItems) {
        s_button->action[k] = chosen;
    } else if (chosen > kLinkActionItems) {
        // Choosing a target for a link that was off turns it on; a link with another action keeps
        // that action.
        if (s_button->action[k] == 1)
            s_button->action[k] = kLinkShowWhileActive + 1;
        s_button->targetItem[k] = chosen;
    }
    if (chosen)
        redraw_button_dialog();
}

}

Boolean ButtonStatesDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (ReturnOrEnterConfirms(event, itemHit))
        return true;
    if (event->what != mouseDown)
        return false;
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_button->dialog), kWindowContentRgn, &content);
    const Point p {SInt16(event->where.v - content.top), SInt16(event->where.h - content.left)};
    for (std::size_t k = 0; k < 3 && s_button->linkMenu; ++k) {
        const Rect r = s_button->rects[std::size_t(kFirstLinkPopup) + k];
        if (PtInRect(p, &r)) {
            // The menu needs screen coordinates, so the content's origin is added back to the
            // item's corner.
            track_link_popup(k, SInt16(content.top + r.top), SInt16(content.left + r.left));
            // Handled here; the item answered keeps the dialog open.
            *itemHit = DialogItemIndex(kFirstLinkPopup + k);
            return true;
        }
    }
    const Rect header = s_button->rects[kButtonHeaderItem];
    if (!PtInRect(p, &header))
        return false;
    for (int k = 0; k < 4; ++k) {
        const Rect seg = button_segment(k);
        // A state that is switched off cannot be selected, so a click on its segment changes
        // nothing.
        if (PtInRect(p, &seg) && k != s_button->selected && s_button->on[std::size_t(k)]) {
            s_button->selected = SInt16(k);
            redraw_button_dialog();
        }
    }
    // A click in the header is handled here: answering its item keeps the dialog open.
    *itemHit = kButtonHeaderItem;
    return true;
}

namespace {

// The group's members that are button series.
std::vector<ObjectRecHandle> group_buttons(ObjectRecHandle begin)
{
    std::vector<ObjectRecHandle> members;
    // The same walk as in write_button_links, so the buttons whose pictures are shown are the ones
    // that receive the links.
    const unsigned level = (*begin)->groupingLevel();
    for (ObjectRecHandle o = lv::next_of(begin); o && *o; o = lv::next_of(o)) {
        if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == level)
            break;
        if (HasAlternateStates(o) && (*GetAlternateStates(o))->imageSeriesType() == 1)
            members.push_back(o);
    }
    return members;
}

// Which of the states 0-3 exist, and their thumbnails; the document shows afterwards
// what it showed before.
void read_button_states(ButtonDialog* d)
{
    ObjectRecHandle h = d->object;
    if ((*h)->type() == kGroupBeginMarker) {
        const std::vector<ObjectRecHandle> members = group_buttons(h);
        // Members may be showing different states, so one index is kept per member for the restore
        // below.
        std::vector<SInt32> shownBefore;
        for (ObjectRecHandle m : members) {
            SInt32 count = 0, index = 0;
            GetAlternateStateIndex(m, &count, &index);
            shownBefore.push_back(index);
        }
        for (int k = 0; k < 4; ++k) {
            // State 0 counts as present in any case; states 1 to 3 count when at least one member
            // has them, even if others do not.
            bool any = k == 0;
            for (ObjectRecHandle m : members) {
                TypedHandle<AlternateStateRec> r = GetAlternateStates(ResolveListObject(m));
                if (r && *r && SInt32(k) < (*r)->stateCount() && (*r)->states[k])
                    any = true;
            }
            if (!any)
                continue;
            d->existed[std::size_t(k)] = true;
            // A group without button series has nothing to switch, and its picture is made as it
            // stands.
            if (k > 0 || !members.empty())
                SwitchGroupButtonStates(h, UInt32(k));
            d->thumbnails[std::size_t(k)] = MakeExportThumbnail(h);
        }
        for (std::size_t i = 0; i < members.size(); ++i)
            SwitchToAlternateState(ResolveListObject(members[i]), UInt32(shownBefore[i]), false);
    } else if (HasAlternateStates(h)) {
        ObjectRecHandle shown = ResolveListObject(h);
        SInt32 count = 0, index = 0;
        GetAlternateStateIndex(shown, &count, &index);
        // The dialog opens on the state the document shows, with an index past 3 taken as 3. A
        // group does not set this and opens on state 0.
        d->selected = SInt16(std::clamp<SInt32>(index, 0, 3));
        TypedHandle<AlternateStateRec> r = GetAlternateStates(shown);
        for (int k = 0; k < 4 && r && *r; ++k) {
            if (SInt32(k) >= (*r)->stateCount() || !(*r)->states[k])
                continue;
            d->existed[std::size_t(k)] = true;
            ShowAlternateState(ResolveListObject(h), UInt32(k), false);
            d->thumbnails[std::size_t(k)] = MakeExportThumbnail(ResolveListObject(h));
        }
        ShowAlternateState(ResolveListObject(h), UInt32(index), false);
    } else {
        // An object without a series counts as its own state 0, so the other three boxes start
        // off.
        d->existed[0] = true;
        d->thumbnails[0] = MakeExportThumbnail(h);
    }
    d->on = d->existed;
    // State 0 has no box, so it stays on for the life of the dialog and is what the selection can
    // fall back to.
    d->on[0] = true;
}

}

static Boolean ButtonStatesDialog(ObjectRecHandle h, SeriesDialogChoice* choice)
{
    if (const auto answer = installed_answer(choice))
        return *answer;
    // Unlike the strip dialogs this one needs choice, since the states to add and remove are
    // handed back through it.
    if (!h || !*h || !choice || s_button)
        return false;
    StSaveGWorld savedWorld;
    DialogRef dialog = GetNewDialog(kButtonStatesDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return false;
    ButtonDialog state;
    state.dialog = dialog;
    state.object = h;
    s_button = &state;
    lv::install_user_item_drawing(dialog, kButtonHeaderItem, kLastButtonItem, state.rects.data(), draw_button_handler);
    SetPort(GetWindowPort(GetDialogWindow(dialog)));
    // The link menu is listed while the dialog is open.
    state.linkMenu = GetMenu(kButtonLinkMenuID);
    if (state.linkMenu) {
        // PopUpMenuSelect needs the menu in the menu list; inserted as a hierarchical menu, it
        // does not appear in the menu bar.
        InsertMenu(state.linkMenu, kInsertHierarchicalMenu);
        build_link_menu(&state);
    }
    // Must follow build_link_menu, because the stored codes are matched against the targets it
    // listed.
    read_button_links(&state);
    read_button_states(&state);
    for (int k = 1; k <= 3; ++k)
        SetDialogControlValue(dialog, DialogItemIndex(kFirstStateBox + k - 1), state.on[std::size_t(k)] ? 1 : 0);
    // The fourth box starts like the box of state 2; nothing reads it.
    SetDialogControlValue(dialog, kFourthBox, state.on[2] ? 1 : 0);
    ShowWindow(GetDialogWindow(dialog));
    redraw_button_dialog();

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(ButtonStatesDialogFilter, &hit);
        if (hit >= kFirstStateBox && hit < kFirstStateBox + 3) {
            // Box item 6 is state 1, so item 8 gives 3.
            const std::size_t k = std::size_t(hit - kFirstStateBox + 1);
            state.on[k] = !state.on[k];
            SetDialogControlValue(dialog, hit, state.on[k] ? 1 : 0);
            if (state.on[k]) {
                // A state that existed at opening is not pending when switched off and on again;
                // its own thumbnail is still held and is shown again.
                if (!state.existed[k])
                    state.pending[k] = true;
                state.selected = SInt16(k);
            } else {
                state.pending[k] = false;
                // The selection may not rest on a state that is off, so it returns to state 0.
                if (state.selected == SInt16(k))
                    state.selected = 0;
            }
            redraw_button_dialog();
        } else if (hit == kFourthBox) {
            ToggleDialogCheckBox(dialog, kFourthBox);
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    const bool confirmed = hit == kOK;
    if (confirmed) {
        *choice = SeriesDialogChoice {};
        choice->show = UInt32(state.selected);
        for (std::size_t k = 1; k <= 3; ++k) {
            // What is reported is the difference from the opening: a new state switched on and off
            // again gives neither add nor remove, while one that existed and is now off gives
            // remove.
            choice->add[k] = state.on[k] && !state.existed[k];
            choice->remove[k] = !state.on[k] && state.existed[k];
        }
        // An object that becomes a button gets its states here, so that its series can
        // carry the links now; the caller finds them made. A group's members get theirs
        // from the caller.
        if ((*h)->type() != kGroupBeginMarker)
            for (UInt32 k = 1; k <= 3; ++k)
                if (choice->add[k])
                    (void)AddAlternateState(ResolveListObject(h), 1, k); // a state it cannot copy stays off
        // Without the link menu no link was shown or chosen: the entry stays as it was.
        if (state.linkMenu)
            write_button_links(&state);
    }
    // A pending state borrows state 0's picture while drawing but its own slot stays null, so no
    // world is disposed twice.
    for (GWorldPtr t : state.thumbnails)
        if (t)
            DisposeGWorld(t);
    for (GWorldPtr t : state.targetThumbnails)
        if (t)
            DisposeGWorld(t);
    if (state.linkMenu) {
        // The menu leaves the menu list before it is disposed, so that the list does not hold a
        // menu that is gone.
        DeleteMenu(kButtonLinkMenuID);
        DisposeMenu(state.linkMenu);
    }
    s_button = nullptr;
    DisposeDialog(dialog);
    InitCursor();
    return confirmed;
}

static Boolean AnimationFramesDialog(ObjectRecHandle& h, SeriesDialogChoice* choice)
{
    return run_strip_dialog(h, choice, 2);
}

static Boolean TargetSeriesDialog(ObjectRecHandle& h, SeriesDialogChoice* choice)
{
    return run_strip_dialog(h, choice, 3);
}

// Asks for one of three choices and writes it, as 1 to 3, on confirmation. The flag is read but
// not changed: it picks the first selection, 1 when set and 2 when clear, and which of two further
// controls is active.
Boolean RunThreeChoiceDialog(UInt8* flag, SInt32* choice)
{
    enum : DialogItemIndex { kFirstRadio = 5, kBeepControl = 8, kSettingControl = 9, kFrameItem = 10 };
    if (!flag || !choice)
        return false;
    ChoiceDialog dialog(kThreeChoiceDialogID, kFrameItem);
    if (!dialog.is_open())
        return false;
    SInt32 picked = *flag ? 1 : 2;
    auto show = [&] {
        for (SInt32 i = 1; i <= 3; ++i)
            dialog.set_value(DialogItemIndex(kFirstRadio + i - 1), picked == i);
    };
    show();
    // With the flag set, the beep control is active and the setting control is not; with it clear,
    // the reverse. Picking another radio button does not change this.
    dialog.set_active(kSettingControl, *flag == 0);
    dialog.set_active(kBeepControl, *flag != 0);
    const bool confirmed = dialog.run([&](DialogItemIndex hit) {
        if (hit >= kFirstRadio && hit < kFirstRadio + 3) {
            picked = hit - kFirstRadio + 1;
            show();
        } else if (hit == kBeepControl) {
            SysBeep(1);
        }
    });
    if (confirmed)
        *choice = picked;
    return confirmed;
}

// Renders an object or a whole group into a new world that the receiver must dispose of; an empty
// handle gives null. The strip dialog passes it to BuildSeriesWorkingList, while the button dialog
// calls it directly and disposes of the results on closing.
GWorldPtr MakeExportThumbnail(ObjectRecHandle state)
{
    if (!state || !*state)
        return nullptr;
    GWorldPtr world = nullptr, mask = nullptr;
    SInt32 scale = 100;
    bool made = false;
    // A group is rendered by the area its members cover, states included; an empty area gives no
    // thumbnail.
    if ((*state)->type() == kGroupBeginMarker) {
        Rect bounds {};
        GetObjectBoundsWithStates(state, &bounds);
        made = !EmptyRect(&bounds)
            && RenderDocumentForImageExport(&world, nullptr, &bounds, &scale, true, 32, false, false);
    } else {
        made = RenderDocumentToCGContext(&world, &mask, &scale, state, 32, false, true, true);
    }
    // The mask comes with the single-object render and is not used for the thumbnail.
    if (mask)
        DisposeGWorld(mask);
    if (!made || !world)
        return world;
    Rect src {};
    GetPortBounds(world, &src);
    Rect dst {0, 0, SInt16(src.bottom - src.top), SInt16(src.right - src.left)};
    const Rect box {0, 0, kThumbnailSize, kThumbnailSize};
    // A 200 by 100 render becomes 96 by 48, moved back to an origin of 0, 0 for the new world's
    // bounds; one of 80 by 60 is copied at its size.
    if (dst.right > kThumbnailSize || dst.bottom > kThumbnailSize) {
        FitRectProportionallyInRect(&dst, &box);
        OffsetRect(&dst, SInt16(-dst.left), SInt16(-dst.top));
    }
    GWorldPtr thumb = nullptr;
    // A very thin render can shrink to no width or height; then no world is made and the result is
    // null.
    if (dst.right > 0 && dst.bottom > 0 && NewGWorld(&thumb, 32, &dst, nullptr, nullptr, 0) == noErr && thumb) {
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(thumb), &src, &dst, srcCopy, nullptr);
        // The render is transparent around the artwork: the thumbnail shows it on white,
        // as the cells are.
        lv::flatten_world_on_white(thumb);
    }
    DisposeGWorld(world);
    return thumb;
}

std::string lv::duration_readout_text(SInt16 position)
{
    Str255 digits {};
    // The duration is turned into digits first, because FormatHundredths edits the string in
    // place; the seconds message is then added.
    lv::set_pstring(digits, std::to_string(DurationFromSlider(position)));
    FormatHundredths(digits);
    return lv::pstring_to_std(digits) + message(kSecondsMessage);
}

std::string lv::loop_readout_text(SInt16 position)
{
    // The count includes the first run, so the text gives one less: a count of 2 reads as 1 repeat
    // and 4 as 3 repeats. The gap message follows the once and forever texts but precedes the
    // numbered ones.
    const SInt16 n = LoopCountFromSlider(position);
    // Positions from 100 up read as forever, whatever count they convert to.
    if (position >= 100 || n == kLoopForever)
        return message(kForeverMessage) + message(kLoopGapMessage);
    if (n <= 1)
        return message(kOnceMessage) + message(kLoopGapMessage);
    if (n == 2)
        return message(kLoopGapMessage) + "1" + message(kRepeatMessage);
    return message(kLoopGapMessage) + std::to_string(n - 1) + message(kRepeatsMessage);
}

namespace lv {
void set_series_dialog_answer(const SeriesDialogChoice* choice)
{
    // A null choice presets Cancel, which differs from having no preset: after
    // reset_series_dialogs the real dialogs run again.
    s_answerInstalled = true;
    s_confirm = choice != nullptr;
    s_answer = choice ? *choice : SeriesDialogChoice {};
}
unsigned series_dialog_count() { return s_count; }
// Drops the preset answer and the pointers to open dialogs without disposing of anything; s_count
// keeps its total.
void reset_series_dialogs()
{
    s_answerInstalled = false;
    s_confirm = false;
    s_answer = {};
    s_strip = nullptr;
    s_button = nullptr;
}
const lv::RegisterReset g_reset_series_dialogs("series dialogs", 470, reset_series_dialogs);
}

// The dialog functions are static to this unit; these objects connect them to the lv::run_ entry
// points when the program's statics are constructed.
const lv::InstallUpwardCall g_install_button_states_dialog(lv::run_button_states_dialog, ButtonStatesDialog);
const lv::InstallUpwardCall g_install_animation_frames_dialog(lv::run_animation_frames_dialog, AnimationFramesDialog);
const lv::InstallUpwardCall g_install_target_series_dialog(lv::run_target_series_dialog, TargetSeriesDialog);
