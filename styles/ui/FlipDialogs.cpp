/*
 * Runs the two modal flip dialogs and turns the chosen bits into a call that flips the active
 * object. run_flip_dialog loads the pictures, makes the offscreen world, opens the dialog and
 * loops on ModalDialog. flip_filter steps the choice on Tab or on a click in the frames, while the
 * check boxes set it bit by bit; both ways end in s_open.choice, from which the preview is drawn.
 * s_open and the first two entries of gDialogItemRects describe the running dialog, so only one
 * can be up at a time.
 */
#include "styles/ui/FlipDialogs.h"

#include "foundation/ResetRegistry.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/strings/KeyboardAndStringUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/ObjectTransforms.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Sound.h"
#include "styles/StyledOutlines.h"

#include <algorithm>
#include <vector>

GWorldPtr gDialogOffscreenWorld = nullptr;
std::array<Rect, 18> gDialogItemRects {};
SInt16 flipChoice = 1;
UInt8 gCircleFlipKeepBounds = 0;

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kFirstChoice = 4,
};

// What tells the two flip dialogs apart.
struct FlipDialogKind {
    SInt16 id;
    bool circle;
    DialogItemIndex firstUserItem;    // the option frame; the preview follows it
    DialogItemIndex frameTitles[2];   // the titles set into the two frames
    std::vector<SInt16> pictures;     // by choice − 1 (0 where a choice has none)
};

// Choices index the list at choice − 1, so the 0 in fourth place belongs to choice 4, which
// neither the boxes nor the stepping can produce.
const FlipDialogKind kFlip { kFlipDialogID, false, 10, { 7, 8 }, { 311, 312, 313, 0, 314, 315, 316 } };
const FlipDialogKind kCircleFlip { kCircleFlipDialogID, true, 11, { 6, 7 }, { 319, 320, 318 } };

// State of the running dialog. The kind is null between dialogs, so the helpers that read it may
// run only after run_flip_dialog has set it.
struct OpenDialog {
    DialogRef dialog = nullptr;
    const FlipDialogKind* kind = nullptr;
    // First filled in loading order, then replaced by one entry per choice, with null where a
    // choice has no picture.
    std::vector<PicHandle> pictures;
    SInt16 choice = 1;
};
OpenDialog s_open;

const Rect& preview_rect() { return gDialogItemRects[1]; }

// A choice outside the list, or one whose id is 0, falls back to the first picture: in the flip
// dialog choice 4 gives index 0 and choice 5 gives index 4.
PicHandle picture_for(SInt16 choice)
{
    const auto& ids = s_open.kind->pictures;
    size_t at = choice >= 1 && size_t(choice) <= ids.size() && ids[size_t(choice - 1)] ? size_t(choice - 1) : 0;
    return s_open.pictures[at];
}

// Draws offscreen and then copies the finished picture to the port that was current on entry, so
// that the erase is not seen on screen.
void draw_preview()
{
    PicHandle picture = picture_for(s_open.choice);
    if (!picture || !gDialogOffscreenWorld)
        return;
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    // Puts the picture's corner 16 right of and 17 below the preview's corner. With the preview's
    // left at 200 and the picture's at 10, the offset is 206 and the left edge lands at 216.
    OffsetRect(&frame, SInt16(preview_rect().left + 16 - frame.left), SInt16(preview_rect().top + 17 - frame.top));
    CGrafPtr port;
    // The screen port has to be fetched before the block below makes the offscreen world current.
    GetGWorld(&port, nullptr);
    {
        StSaveGWorld saved(gDialogOffscreenWorld);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&frame);
        DrawPicture(picture, &frame);
    }
    CopyBits(GetPortBitMapForCopyBits(gDialogOffscreenWorld), GetPortBitMapForCopyBits(port), &frame, &frame, srcCopy,
        nullptr);
}

// The user-item drawing: the option frame, and the preview frame with the preview.
OSStatus draw_user_item(EventHandlerCallRef, EventRef, void* index)
{
    if (!s_open.dialog)
        return noErr;
    // The handler's user data is the frame number itself, 0 or 1, cast to a pointer at
    // installation.
    const size_t i = reinterpret_cast<size_t>(index);
    FrameDialogItem(s_open.dialog, &gDialogItemRects[i], s_open.kind->frameTitles[i]);
    if (i == 1)
        draw_preview();
    return noErr;
}

// Only marks the preview item as needing display; the picture appears when the draw event reaches
// draw_user_item.
void redraw_preview()
{
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(s_open.dialog, DialogItemIndex(s_open.kind->firstUserItem + 1), &pane) == noErr && pane)
        HIViewSetNeedsDisplay(pane, true);
}

// Sets each box from its bit of the choice: 5 is binary 101, so items 4 and 6 go on and item 5
// goes off. The circle dialog has two boxes, as its item 6 is a frame title.
void show_choice()
{
    const DialogItemIndex boxes = s_open.kind->circle ? 2 : 3;
    for (DialogItemIndex i = 0; i < boxes; ++i)
        SetDialogControlValue(s_open.dialog, DialogItemIndex(kFirstChoice + i), (s_open.choice >> i) & 1);
    redraw_preview();
}

// A check box of the flip pair: on and off in turn, and the other of the pair turned on
// when this one goes off, so that the flip always does something.
void toggle_choice_box(DialogItemIndex item)
{
    ToggleDialogCheckBox(s_open.dialog, item);
    // Item 6 is outside the pair and may go off freely. With only item 4 on, a click on it turns 4
    // off and 5 on, so the choice goes from 1 to 2.
    if (item <= kFirstChoice + 1 && !GetDialogCheckBox(s_open.dialog, item))
        SetDialogControlValue(s_open.dialog, DialogItemIndex(item == kFirstChoice ? kFirstChoice + 1 : kFirstChoice), 1);
    // Rebuilt from the boxes, since the step above may have changed two of them.
    SInt16 choice = 0;
    for (DialogItemIndex i = 0; i < (s_open.kind->circle ? 2 : 3); ++i)
        choice = SInt16(choice | (GetDialogCheckBox(s_open.dialog, DialogItemIndex(kFirstChoice + i)) ? 1 << i : 0));
    s_open.choice = choice;
    redraw_preview();
}

// The two radios show the two values of one flag, so exactly one of them is on.
void show_keep_bounds()
{
    SetDialogControlValue(s_open.dialog, 9, gCircleFlipKeepBounds == 0);
    SetDialogControlValue(s_open.dialog, 10, gCircleFlipKeepBounds != 0);
}

// The content bounds are read anew for each event, so the result stays right after the window has
// moved.
Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_open.dialog), kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// Only Return and Enter are answered here, as a hit on OK. After a step of the choice the event
// still goes on to ModalDialog, because the result is false.
Boolean flip_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    // Option reverses the direction of a step, whether the event carries it or the key is down
    // now.
    const bool backward = (event->modifiers & optionKey) || IsOptionKeyDown();
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        if (c == '\t') {
            s_open.choice = lv::step_flip_choice(s_open.choice, !backward, s_open.kind->circle);
            show_choice();
        }
        return false;
    }
    if (event->what == mouseDown) {
        const Point local = local_point(event->where);
        if (PtInRect(local, &gDialogItemRects[0]) || PtInRect(local, &gDialogItemRects[1])) {
            // A click on a control inside the frames must not step the choice as well. The circle
            // dialog tests items 4 to 10, which takes in its titles and radios; the flip dialog
            // tests only its boxes, 4 to 6.
            const bool onControl = [&] {
                for (DialogItemIndex i = kFirstChoice; i <= (s_open.kind->circle ? 10 : 6); ++i) {
                    Rect r {};
                    GetDialogItemRectByNumber(s_open.dialog, i, &r);
                    if (PtInRect(local, &r))
                        return true;
                }
                return false;
            }();
            if (!onControl) {
                s_open.choice = lv::step_flip_choice(s_open.choice, !backward, s_open.kind->circle);
                show_choice();
            }
        }
    }
    return false;
}

// Gives true only after OK, and only then writes the caller's choice.
Boolean run_flip_dialog(const FlipDialogKind& kind, SInt16* choice)
{
    s_open = OpenDialog {};
    s_open.kind = &kind;
    for (SInt16 id : kind.pictures) {
        if (!id)
            continue;
        PicHandle p = GetPicture(id);
        // One missing picture stops the dialog before anything is shown, and those loaded earlier
        // are given back.
        if (!p) {
            for (PicHandle loaded : s_open.pictures)
                ReleaseResource(Handle(loaded));
            return false;
        }
        // Keeps the memory manager from emptying the handle while the preview may still draw from
        // it.
        HNoPurge(Handle(p));
        s_open.pictures.push_back(p);
    }
    // Choice i's picture sits at the position of its id among the non-zero ones.
    std::vector<PicHandle> byChoice;
    // This index moves on only for non-zero ids: in the flip dialog picture 314 is loaded fourth
    // but belongs at index 4, after the null of choice 4.
    size_t next = 0;
    for (SInt16 id : kind.pictures)
        byChoice.push_back(id ? s_open.pictures[next++] : nullptr);
    auto release = [&] {
        for (PicHandle p : byChoice)
            if (p) {
                HPurge(Handle(p));
                ReleaseResource(Handle(p));
            }
    };
    const Rect worldRect = { 0, 0, 490, 480 };
    if (NewGWorld(&gDialogOffscreenWorld, 32, &worldRect, nullptr, nullptr, 0) != noErr) {
        // draw_preview and ResetPortColors test this pointer, so it has to be null whenever there
        // is no world.
        gDialogOffscreenWorld = nullptr;
        SysBeep(1);
        release();
        return false;
    }
    s_open.pictures = byChoice;
    StSaveGWorld saved;
    s_open.dialog = GetNewDialog(kind.id, nullptr, WindowRef(-1));
    bool ok = false;
    if (s_open.dialog) {
        InitCursor();
        CGrafPtr port = GetWindowPort(GetDialogWindow(s_open.dialog));
        ResetPortColors(port);
        SetPort(port);
        // The rectangles are stored before the window is shown, since both drawing and hit testing
        // read them.
        for (size_t i = 0; i < 2; ++i) {
            const DialogItemIndex item = DialogItemIndex(kind.firstUserItem + i);
            GetDialogItemRectByNumber(s_open.dialog, item, &gDialogItemRects[i]);
            // The frames lie behind the controls they enclose, so that clicks reach those.
            ControlRef pane = nullptr;
            if (GetDialogItemAsControl(s_open.dialog, item, &pane) != noErr || !pane)
                continue;
            HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
            const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
            InstallControlEventHandler(pane, draw_user_item, 1, &draw, reinterpret_cast<void*>(i), nullptr);
        }
        // Each run starts from choice 1, whatever the caller's variable holds.
        s_open.choice = 1;
        show_choice();
        if (kind.circle)
            show_keep_bounds();
        ShowWindow(GetDialogWindow(s_open.dialog));
        DrawDialog(s_open.dialog);

        DialogItemIndex hit = 0;
        do {
            hit = 0;
            ModalDialog(flip_filter, &hit);
            if (hit >= kFirstChoice && hit < kFirstChoice + (kind.circle ? 2 : 3)) {
                toggle_choice_box(hit);
            } else if (kind.circle && (hit == 9 || hit == 10)) {
                gCircleFlipKeepBounds = gCircleFlipKeepBounds ? 0 : 1;
                show_keep_bounds();
            }
            // A script that runs dry answers no item: that closes as Cancel does.
        } while (hit != kOK && hit != kCancel && hit != kNoItem);
        ok = hit == kOK;
        if (ok && choice)
            *choice = s_open.choice;
        DisposeDialog(s_open.dialog);
    }
    // Also reached when the dialog could not be made, so the world and the pictures are freed on
    // that path too.
    DisposeGWorld(gDialogOffscreenWorld);
    gDialogOffscreenWorld = nullptr;
    release();
    s_open = OpenDialog {};
    return ok;
}

} // namespace

namespace lv {

// Leaves out 4, which has neither box of the flip pair on: 3 forward gives 5 and 5 back gives 3.
// The ends join, so 7 forward gives 1, and in the circle dialog 1 back gives 3.
SInt16 step_flip_choice(SInt16 choice, bool forward, bool circle)
{
    const SInt16 last = circle ? 3 : 7;
    SInt16 next = SInt16(forward ? (choice >= last ? 1 : choice + 1) : (choice <= 1 ? last : choice - 1));
    if (!circle && next == 4)
        next = forward ? 5 : 3;
    return next;
}

void reset_option_dialog_globals()
{
    flipChoice = 1;
    gCircleFlipKeepBounds = 0;
    gDialogItemRects = {};
}
const lv::RegisterReset g_reset_option_dialogs("option dialogs", 250, reset_option_dialog_globals);

} // namespace lv

// Draws one line that starts right of the title, runs clockwise and stops left of it, so that the
// text stands in a gap in the top edge. A title at left 20 that is 50 wide leaves the gap from 17
// to 73. The width is measured with the current port's font, which must therefore be the title's.
void FrameDialogItem(DialogRef dialog, const Rect* frame, DialogItemIndex titleItem)
{
    Rect title {};
    GetDialogItemRectByNumber(dialog, titleItem, &title);
    Str255 text;
    GetDialogItemTextByNumber(dialog, titleItem, text);
    const Rect& r = *frame;
    const SInt16 top = SInt16(r.top + 2), right = SInt16(r.right - 1), bottom = SInt16(r.bottom - 1);
    const SInt16 gapFrom = SInt16(title.left - 3), gapTo = SInt16(title.left + TextWidth(text, 1, text[0]) + 3);
    PenNormal();
    MoveTo(gapTo, top);
    LineTo(right, top);
    LineTo(right, bottom);
    LineTo(r.left, bottom);
    LineTo(r.left, top);
    LineTo(gapFrom, top);
}

// A null port is skipped, so dialogs that have no offscreen world can call this as well.
void ResetPortColors(CGrafPtr port)
{
    StSaveGWorld saved;
    for (CGrafPtr p : { port, CGrafPtr(gDialogOffscreenWorld) }) {
        if (!p)
            continue;
        SetGWorld(p, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
    }
}

Boolean RunFlipDialog(SInt16* choice) { return run_flip_dialog(kFlip, choice); }

Boolean RunCircleFlipDialog(SInt16* choice) { return run_flip_dialog(kCircleFlip, choice); }

// The bits are passed in item order: choice 6, binary 110, gives 0, 1, 1. Choice 4 is refused
// because it flips in neither direction of the pair.
void FlipObjectCommand()
{
    flipChoice = 1;
    if (!RunFlipDialog(&flipChoice) || flipChoice < 1 || flipChoice > 7 || flipChoice == 4)
        return;
    FlipActiveObject(flipChoice & 1, (flipChoice >> 1) & 1, (flipChoice >> 2) & 1);
}

// With two boxes the full range is 1 to 3; choice 3 passes 1 and 1, together with the flag the
// radios have set.
void FlipCircleObjectCommand()
{
    flipChoice = 1;
    if (!RunCircleFlipDialog(&flipChoice) || flipChoice < 1 || flipChoice > 3)
        return;
    FlipCircleObject(flipChoice & 1, (flipChoice >> 1) & 1, gCircleFlipKeepBounds);
}
