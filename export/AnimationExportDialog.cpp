/*
 * Shows the animation settings with a live preview of one frame and, when run for export, writes
 * the animated GIF on OK. RunAnimationExportDialog gathers the frame times, then loops over item
 * hits: each hit changes a global setting or the shown frame, and the controls are then set again
 * from those globals. The drawing callbacks reach the open dialog through s_dialog, which must be
 * set before they are installed and cleared before the dialog goes. Slice mode is put back on
 * every way out, while the other settings stay as the user left them, even after Cancel.
 */
#include "export/AnimationExportDialog.h"

#include "export/AnimationTimeline.h"
#include "export/GifExportSettings.h"
#include "export/WebExport.h"
#include "foundation/DialogAndControlUtilities.h"
#include "foundation/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/WorldPixels.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "render/DocumentRendering.h"
#include "render/PageGeometry.h"
#include "render/RectInterpolation.h"
#include "render/RectUtilities.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kPreviewItem = 4,
    kColourCountPopup = 9,
    kTransparencyBox = 14,
    kDitherBox = 15,
    kSliceModeRadio = 19,
    kWholeDocumentRadio = 20,
    kFirstPictureRadio = 21,
    kSecondPictureRadio = 22,
    kArtworkRadio = 24,
    kWholePageRadio = 25,
    kFrameSlider = 27,
    kReadoutItem = 28,
};

constexpr SInt16 kFrameOfMessage = 242;
constexpr SInt16 kOfMessage = 52;

struct AnimationDialog {
    DialogRef dialog = nullptr;
    // Start times in hundredths of a second; when there are two or more, the last one only closes
    // the final frame.
    std::vector<SInt32> times;
    SInt32 frame = 0; // shown, 0-based
    GWorldPtr image = nullptr;
    Rect preview {};
    Rect readout {};
};

// Points at a local of RunAnimationExportDialog, so it is valid only while that call runs. Being
// set also marks the dialog as open.
AnimationDialog* s_dialog = nullptr;

// Five times bound 4 frames. An empty list or a single time still counts as 1, which keeps the
// slider's range and the clamp on the frame valid.
SInt32 frame_count() { return std::max<SInt32>(1, SInt32(s_dialog->times.size()) - 1); }

// The page with every animation in its state at the frame's start.
void render_frame()
{
    if (s_dialog->image)
        DisposeGWorld(s_dialog->image);
    // Cleared before rendering, so that a failed render can't leave a pointer to the world just
    // disposed of.
    s_dialog->image = nullptr;
    lv::SeriesStatesGuard states(true);
    if (!s_dialog->times.empty())
        states.show_states_at(s_dialog->times[std::size_t(std::min<SInt32>(s_dialog->frame, SInt32(s_dialog->times.size()) - 1))]);
    const Rect page {0, 0, gPageSize.v, gPageSize.h};
    SInt32 scale = 100;
    // A frame that cannot be rendered leaves the preview empty; the export still runs.
    (void)RenderDocumentForImageExport(&s_dialog->image, nullptr, &page, &scale, true, 32, true, false);
    // Shown on white, as the page is.
    lv::flatten_world_on_white(s_dialog->image);
}

void draw_preview(CGrafPtr port)
{
    Rect r = s_dialog->preview;
    const RGBColor white {0xFFFF, 0xFFFF, 0xFFFF}, grey {0x8888, 0x8888, 0x8888};
    RGBBackColor(&white);
    EraseRect(&r);
    if (s_dialog->image) {
        Rect src {};
        GetPortBounds(s_dialog->image, &src);
        Rect dst = src;
        Rect inner = r;
        InsetRect(&inner, 2, 2);
        // The frame is scaled only when it is larger than the space in either direction; a smaller
        // one is centred at its own size.
        if (dst.right - dst.left > inner.right - inner.left || dst.bottom - dst.top > inner.bottom - inner.top)
            FitRectProportionallyInRect(&dst, &inner);
        CenterRectOnRect(&dst, &inner);
        CopyBits(GetPortBitMapForCopyBits(s_dialog->image), GetPortBitMapForCopyBits(port), &src, &dst, ditherCopy,
            nullptr);
    }
    RGBForeColor(&grey);
    FrameRect(&r);
}

void draw_readout()
{
    // The index is in range because the frame is at most the frame count less 1: with five times
    // it is at most 3.
    const SInt32 t = s_dialog->times.empty() ? 0 : s_dialog->times[std::size_t(s_dialog->frame)];
    Str255 text {};
    lv::set_pstring(text, lv::animation_frame_readout(t, s_dialog->frame + 1, frame_count()));
    const RGBColor background {0xECEC, 0xECEC, 0xECEC}, ink {0x3333, 0x3333, 0x3333};
    RGBBackColor(&background);
    Rect r = s_dialog->readout;
    EraseRect(&r);
    TextFont(3);
    TextSize(9);
    RGBForeColor(&ink);
    // Centred by the measured width: in a readout 200 wide, a text of 120 starts 40 from the left.
    // The font and size are set before this, as the measurement depends on them.
    MoveTo(short(r.left + (r.right - r.left - StringWidth(text)) / 2), short(r.bottom - 3));
    DrawString(text);
}

OSStatus draw_handler(EventHandlerCallRef, EventRef, void* data)
{
    // A draw event that comes after s_dialog was cleared is ignored.
    if (!s_dialog)
        return noErr;
    StSaveGWorld saved;
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_dialog->dialog));
    SetPort(port);
    // The user data carries the item's number in the pointer itself; it is never dereferenced.
    if (DialogItemIndex(reinterpret_cast<intptr_t>(data)) == kPreviewItem)
        draw_preview(port);
    else
        draw_readout();
    return noErr;
}

void install_drawing(DialogItemIndex item, Rect* rect)
{
    GetDialogItemRectByNumber(s_dialog->dialog, item, rect);
    InstallDialogItemDrawing(s_dialog->dialog, item, draw_handler);
}

void show_settings()
{
    // Both radios of a pair are derived from the same global, so exactly one is on. A click
    // therefore only has to change the global.
    DialogRef d = s_dialog->dialog;
    SetDialogControlValue(d, kTransparencyBox, gGifShapeTransparency ? 1 : 0);
    SetDialogControlValue(d, kDitherBox, gGifDither ? 1 : 0);
    SetDialogControlValue(d, kSliceModeRadio, gSliceAnimationMode ? 1 : 0);
    SetDialogControlValue(d, kWholeDocumentRadio, gSliceAnimationMode ? 0 : 1);
    SetDialogControlValue(d, kFirstPictureRadio, gAnimationPictureChoice ? 0 : 1);
    SetDialogControlValue(d, kSecondPictureRadio, gAnimationPictureChoice ? 1 : 0);
    SetDialogControlValue(d, kArtworkRadio, gWholePageAnimation ? 0 : 1);
    SetDialogControlValue(d, kWholePageRadio, gWholePageAnimation ? 1 : 0);
}

Boolean animation_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    return ReturnOrEnterConfirms(event, itemHit);
}

}

OSErr RunAnimationExportDialog(const FSSpec* fsSpec, Boolean forExport)
{
    // A second call while the dialog is open returns noErr without showing or exporting anything.
    if (s_dialog)
        return noErr;
    // Export forces slice mode before the times are gathered and keeps it until the file is
    // written; each return below restores the saved value.
    const UInt8 savedSliceMode = gSliceAnimationMode;
    if (forExport)
        gSliceAnimationMode = 1;
    AnimationDialog state;
    if (!lv::animation_times(state.times)) {
        gSliceAnimationMode = savedSliceMode;
        return noErr;
    }
    // The colour settings start afresh at each opening, so the count of 256 agrees with the
    // popup's first item.
    gGifReduceToThousands = 0;
    gGifColorCount = 256;
    gGifColorCountItem = 1;
    gGifColorTableChoice = 1;
    gGifPaletteSource = 1;

    // The colour-count popup's menu is listed while the dialog is open.
    MenuRef colours = GetMenu(kGifColourCountMenuID);
    if (colours)
        InsertMenu(colours, kInsertHierarchicalMenu);
    StSaveGWorld savedWorld;
    state.dialog = GetNewDialog(kAnimationExportDialogID, nullptr, WindowRef(-1));
    if (!state.dialog) {
        // The menu is already in the menu list, so this way out has to take it off and dispose of
        // it too.
        if (colours) {
            DeleteMenu(kGifColourCountMenuID);
            DisposeMenu(colours);
        }
        gSliceAnimationMode = savedSliceMode;
        return memFullErr;
    }
    s_dialog = &state;
    install_drawing(kPreviewItem, &state.preview);
    install_drawing(kReadoutItem, &state.readout);
    SetPort(GetWindowPort(GetDialogWindow(state.dialog)));
    ControlRef slider = nullptr;
    if (GetDialogItemAsControl(state.dialog, kFrameSlider, &slider) == noErr && slider) {
        SetControl32BitMaximum(slider, frame_count());
        // The slider counts from 1 and state.frame from 0, so value 1 matches the initial frame 0.
        SetControl32BitValue(slider, 1);
    }
    SetDialogPopupMenu(state.dialog, kColourCountPopup, colours, gGifColorCountItem);
    // For export the animation is always sliced; the other choice is not offered.
    SetDialogControlEnabled(state.dialog, kWholeDocumentRadio, !forExport);
    show_settings();
    render_frame();
    ShowWindow(GetDialogWindow(state.dialog));
    DrawDialog(state.dialog);

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(animation_filter, &hit);
        switch (hit) {
        case kTransparencyBox: gGifShapeTransparency = !gGifShapeTransparency; break;
        case kDitherBox: gGifDither = !gGifDither; break;
        case kSliceModeRadio:
        case kWholeDocumentRadio:
            if (!forExport)
                gSliceAnimationMode = hit == kSliceModeRadio;
            break;
        case kFirstPictureRadio:
        case kSecondPictureRadio: gAnimationPictureChoice = hit == kSecondPictureRadio; break;
        case kArtworkRadio:
        case kWholePageRadio: gWholePageAnimation = hit == kWholePageRadio; break;
        case kColourCountPopup:
            // An item of 0 or less means no choice, and the earlier count is kept.
            if (const SInt16 item = SyncDialogPopupTitle(state.dialog, kColourCountPopup, colours); item > 0) {
                gGifColorCountItem = item;
                gGifColorCount = GifColorCountForItem(item);
                gGifColorTableChoice = 1;
            }
            break;
        case kFrameSlider:
            if (slider) {
                // With 4 frames, slider value 4 gives frame 3, shown as 4 in the readout. The
                // clamp keeps any other value within the list of times.
                state.frame = std::clamp<SInt32>(GetControl32BitValue(slider) - 1, 0, frame_count() - 1);
                render_frame();
                InvalDialogItem(state.dialog, kPreviewItem);
                InvalDialogItem(state.dialog, kReadoutItem);
            }
            break;
        default: break;
        }
        // The slider has already marked the two items it affects, so dragging it doesn't redraw
        // the whole dialog.
        if (hit != kFrameSlider && hit != kNoItem) {
            show_settings();
            DrawDialog(state.dialog);
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    if (state.image)
        DisposeGWorld(state.image);
    // Cleared before the dialog is disposed of, so that draw_handler can't use the image released
    // above.
    s_dialog = nullptr;
    DisposeDialog(state.dialog);
    if (colours) {
        DeleteMenu(kGifColourCountMenuID);
        DisposeMenu(colours);
    }
    InitCursor();
    OSErr err = noErr;
    // The export starts only after the dialog is gone. A missing file is reported only on OK;
    // Cancel, or OK without export, returns noErr.
    if (hit == kOK && forExport)
        err = fsSpec ? ExportAnimatedGifDocument(fsSpec) : paramErr;
    gSliceAnimationMode = savedSliceMode;
    return err;
}

std::string lv::animation_frame_readout(SInt32 hundredths, SInt32 frame, SInt32 frameCount)
{
    // 372530 hundredths are 3725 seconds and 30 hundredths, which reads "1:02:05:30".
    const SInt32 seconds = hundredths / 100;
    char time[48];
    std::snprintf(time, sizeof time, "%d:%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
        int(seconds % 60), int(hundredths % 100));
    GetMessageString(kFrameOfMessage);
    // Both messages arrive in the shared gMessageString, so the first is copied into the text
    // before the second call replaces it.
    std::string text = std::string(time) + "   " + lv::pstring_to_std(gMessageString) + std::to_string(frame);
    GetMessageString(kOfMessage);
    return text + lv::pstring_to_std(gMessageString) + std::to_string(frameCount);
}
