/*
 * Runs the modal dialog that previews a document's animation, measures the GIF it would make and,
 * for an export, writes that GIF after OK. One AnimationDialog on the stack of
 * RunAnimationExportDialog holds the dialog's state, and s_dialog points to it so that drawing
 * handlers and timer callbacks can reach it. The slider and the preview movie's time both lead to
 * show_frame, which renders the page in the states of that frame. The settings live in globals; a
 * change of transparency, dither or colour count runs BuildGifPreview again, which exports to a
 * temporary file and reads back its size and colours.
 */
#include "export/ui/AnimationExportDialog.h"
#include "export/ui/AnimationPreviewMovie.h"

#include "export/AnimationTimeline.h"
#include "export/ui/ExportDialogItems.h"
#include "export/GifReader.h"
#include "export/GifExportSettings.h"
#include "export/WebExport.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/WorldPixels.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/fonts/TextUtilities.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "render/RectInterpolation.h"
#include "render/RectUtilities.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <vector>

namespace {

// The numbers must match the items of the dialog kAnimationExportDialogID. They also index
// AnimationDialog::rects, so a higher number than kReadoutItem needs a larger array.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kPreviewItem = 4,
    kPaletteItem = 5,
    kColourCountPopup = 9,
    kDownloadItem = 12,
    kFileSizeItem = 13,
    kTransparencyBox = 14,
    kDitherBox = 15,
    kSliceModeRadio = 19,
    kWholeDocumentRadio = 20,
    kFirstPictureRadio = 21,
    kSecondPictureRadio = 22,
    kArtworkRadio = 24,
    kWholePageRadio = 25,
    kSizesItem = 26,
    kFrameSlider = 27,
    kReadoutItem = 28,
};

constexpr SInt16 kFrameOfMessage = 242;
constexpr SInt16 kOfMessage = 52;
constexpr SInt16 kFileSizeMessage = 208;
constexpr SInt16 kDownloadMessage = 209;
constexpr SInt16 kModemMessage = 210;
constexpr SInt16 kNoPreviewMessage = 216;
constexpr SInt16 kSecondsMessage = 259;
constexpr SInt16 kBuildingPaletteMessage = 327;
constexpr SInt16 kMeasuringMessage = 328;
// The download time is told for a modem's 3600 bytes a second.
constexpr SInt32 kModemBytesPerSecond = 3600;
constexpr SInt16 kSwatchSize = 8;

// What the GIF preview has got to.
enum class GifPreview { None, BuildingPalette, Measuring, Ready };

// preview and readout refer into the object's own rects. A copy would keep referring to the
// original's rectangles, so the one instance stays where it was made.
struct AnimationDialog {
    DialogRef dialog = nullptr;
    WindowControlBlock* document = nullptr; // the document the dialog was opened for
    // Hundredths of a second: the start of each frame, then the end of the last one. {0, 10, 30}
    // means two frames, lasting 10 and 20 hundredths.
    std::vector<SInt32> times;
    SInt32 frame = 0; // shown, 0-based
    GWorldPtr image = nullptr;
    // Indexed by item number, so slot 0 is unused.
    std::array<Rect, kReadoutItem + 1> rects {};
    GifPreview gif = GifPreview::None;
    std::vector<RGBColor> palette; // the colours of the GIF as last measured
    Rect& preview = rects[kPreviewItem];
    Rect& readout = rects[kReadoutItem];
    PreviewMovieController* movie = nullptr; // plays the frames; null when it could not be made
    EventLoopTimerRef idleTimer = nullptr;
};

// Set from the creation of the dialog until just before its disposal. It also marks that a dialog
// is open; most helpers below read it without a check and may run only in that time.
AnimationDialog* s_dialog = nullptr;

// The dialog shows and writes the document it was opened for: another document window that
// the window system gives the focus while the dialog runs becomes current, and the
// dialog's document is made current again before anything of it is read.
void keep_dialog_document()
{
    if (s_dialog && s_dialog->document && gCurDocControlBlock != s_dialog->document)
        MakeDocumentCurrent(s_dialog->document, false);
}

// One less than the number of times, because the last entry is an end and not a start. Empty or
// single-entry times still count as one frame, which keeps the slider's range and the clamps
// valid.
SInt32 frame_count() { return std::max<SInt32>(1, SInt32(s_dialog->times.size()) - 1); }

// The page with every animation in its state at the frame's start.
void render_frame()
{
    keep_dialog_document();
    if (s_dialog->image)
        DisposeGWorld(s_dialog->image);
    // Cleared before the render, so that a render that fails cannot leave a pointer to the
    // disposed world for the next draw or dispose.
    s_dialog->image = nullptr;
    // Lives to the end of the function, so the states chosen for this frame are the ones the
    // render below sees.
    lv::SeriesStatesGuard states(true);
    if (!s_dialog->times.empty())
        states.show_states_at(s_dialog->times[std::size_t(std::min<SInt32>(s_dialog->frame, SInt32(s_dialog->times.size()) - 1))]);
    // A Rect lists top, left, bottom, right, hence the vertical size before the horizontal one.
    const Rect page {0, 0, gPageSize.v, gPageSize.h};
    SInt32 scale = 100;
    // A frame that cannot be rendered leaves the preview empty; the export still runs.
    (void)RenderDocumentForImageExport(&s_dialog->image, nullptr, &page, &scale, true, 32, true, false);
    // Shown on white, as the page is.
    lv::flatten_world_on_white(s_dialog->image);
}

// Shows frame k: the slider's position, the page of that frame and its readout.
void show_frame(SInt32 k)
{
    s_dialog->frame = k;
    ControlRef slider = nullptr;
    // The slider counts from 1 and the frames from 0. The movie also comes through here, so the
    // slider follows the playback.
    if (GetDialogItemAsControl(s_dialog->dialog, kFrameSlider, &slider) == noErr && slider)
        SetControl32BitValue(slider, k + 1);
    render_frame();
    // Rendering changes just the off-screen image; the two items have to be invalidated to be
    // drawn again.
    InvalDialogItem(s_dialog->dialog, kPreviewItem);
    InvalDialogItem(s_dialog->dialog, kReadoutItem);
}

// The preview movie's time at the start of frame k.
SInt64 frame_start_units(SInt32 k)
{
    const auto& t = s_dialog->times;
    if (t.empty() || k <= 0)
        return 0;
    // The movie's time begins at 0 with the first entry, so times[0] is taken off before
    // hundredths become movie units. For times {50, 60, 90} frame 1 starts 10 hundredths into the
    // movie. AnimationFrameAtTime does the reverse.
    return (SInt64(t[std::size_t(std::min<SInt32>(k, SInt32(t.size()) - 1))]) - t[0]) * (kPreviewMovieTimeScale / 100);
}

}

void DrawAnimationPreview(CGrafPtr port)
{
    Rect r = s_dialog->preview;
    const RGBColor white {0xFFFF, 0xFFFF, 0xFFFF}, grey {0x8888, 0x8888, 0x8888};
    RGBBackColor(&white);
    EraseRect(&r);
    // The frame line is drawn after the picture, so a picture that fills the item does not cover
    // it.
    lv::draw_world_fitted(s_dialog->image, r, port);
    RGBForeColor(&grey);
    FrameRect(&r);
}

namespace {

void draw_readout()
{
    // The frame's start is shown, not its end. The frame number goes out counted from 1, as on the
    // slider.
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
    // Half of the width the text leaves free goes to its left; the baseline sits 3 pixels above
    // the bottom of the item.
    MoveTo(short(r.left + (r.right - r.left - StringWidth(text)) / 2), short(r.bottom - 3));
    DrawString(text);
}

std::string message_text(SInt16 item)
{
    // GetMessageString leaves its answer in the shared gMessageString, so the text is copied out
    // before another call replaces it.
    GetMessageString(item);
    return lv::pstring_to_std(gMessageString);
}

// A line of text in the dialog's small font, at the rectangle's left or centred in it.
void draw_text(const Rect& r, const std::string& text, bool centred)
{
    Str255 s {};
    lv::set_pstring(s, text);
    const RGBColor background {0xECEC, 0xECEC, 0xECEC}, black {0, 0, 0};
    RGBBackColor(&background);
    // Erasing comes first even for an empty text, which is how an outdated readout is wiped.
    EraseRect(&r);
    TextFont(3);
    TextSize(9);
    RGBForeColor(&black);
    const short left = centred ? short(r.left + (r.right - r.left - StringWidth(s)) / 2) : short(r.left + 2);
    MoveTo(left, short(r.bottom - 3));
    DrawString(s);
}

// The palette of the GIF as swatches, or while there is none what is happening.
void draw_palette()
{
    Rect r = s_dialog->rects[kPaletteItem];
    const RGBColor background {0xECEC, 0xECEC, 0xECEC}, grey {0x8888, 0x8888, 0x8888};
    RGBBackColor(&background);
    EraseRect(&r);
    if (s_dialog->gif != GifPreview::Ready) {
        const SInt16 message = s_dialog->gif == GifPreview::BuildingPalette ? kBuildingPaletteMessage
            : s_dialog->gif == GifPreview::Measuring                      ? kMeasuringMessage
                                                                           : kNoPreviewMessage;
        Rect line = r;
        line.top = SInt16((r.top + r.bottom) / 2 - 16);
        line.bottom = SInt16(line.top + 14);
        InsetRect(&line, 2, 0);
        draw_text(line, message_text(message), true);
    } else {
        Rect inner = r;
        InsetRect(&inner, 2, 2);
        // Swatches fill row by row. With an inner width of 100 there are 12 columns, so colour 13
        // lands in row 1, column 1. The minimum of one column prevents a division by zero in a
        // very narrow item.
        const SInt32 columns = std::max<SInt32>(1, (inner.right - inner.left) / kSwatchSize);
        for (std::size_t i = 0; i < s_dialog->palette.size(); ++i) {
            const SInt32 row = SInt32(i) / columns, column = SInt32(i) % columns;
            Rect swatch {SInt16(inner.top + row * kSwatchSize), SInt16(inner.left + column * kSwatchSize), 0, 0};
            swatch.bottom = SInt16(swatch.top + kSwatchSize);
            swatch.right = SInt16(swatch.left + kSwatchSize);
            // Colours that no longer fit as whole swatches are left out; later ones would lie
            // lower still or in the same row.
            if (swatch.bottom > inner.bottom)
                break;
            RGBForeColor(&s_dialog->palette[i]);
            PaintRect(&swatch);
        }
    }
    RGBForeColor(&grey);
    FrameRect(&r);
    InsetRect(&r, 1, 1);
    FrameRect(&r);
}

// The artwork's and the page's sizes beside their choices.
void draw_sizes()
{
    const Rect r = s_dialog->rects[kSizesItem];
    const SInt16 middle = SInt16((r.top + r.bottom) / 2);
    // Measured anew at each draw, after DrawAnimationDialogItem has made the dialog's document
    // current.
    const Rect art = lv::animation_artwork_bounds();
    draw_text(Rect {r.top, r.left, middle, r.right},
        lv::animation_size_text(art.right - art.left, art.bottom - art.top), false);
    draw_text(Rect {middle, r.left, r.bottom, r.right}, lv::animation_size_text(gPageSize.h, gPageSize.v), false);
}

}

void DrawAnimationDialogItem(DialogItemIndex item, CGrafPtr port)
{
    keep_dialog_document();
    switch (item) {
    case kPreviewItem: DrawAnimationPreview(port); break;
    case kReadoutItem: draw_readout(); break;
    case kPaletteItem: draw_palette(); break;
    case kSizesItem: draw_sizes(); break;
    case kFileSizeItem:
    case kDownloadItem: {
        // gGifLastFileSize still holds the previous measurement while a new one runs, so until the
        // preview is ready an empty text takes its place.
        const bool ready = s_dialog->gif == GifPreview::Ready;
        draw_text(s_dialog->rects[item],
            ready ? lv::gif_size_readout(item == kFileSizeItem, gGifLastFileSize) : std::string(), false);
        break;
    }
    default: break;
    }
}

namespace {

OSStatus draw_handler(EventHandlerCallRef, EventRef, void* data)
{
    // s_dialog is cleared before the window goes away, so a draw event arriving during the
    // disposal ends here with noErr.
    return s_dialog ? lv::draw_dialog_item(s_dialog->dialog, data, DrawAnimationDialogItem) : OSStatus(noErr);
}

void install_drawing(DialogItemIndex item)
{
    lv::install_user_item_drawing(s_dialog->dialog, item, item, s_dialog->rects.data(), draw_handler);
}

void show_gif_state(GifPreview state)
{
    s_dialog->gif = state;
    for (DialogItemIndex item : {kPaletteItem, kFileSizeItem, kDownloadItem})
        InvalDialogItem(s_dialog->dialog, item);
    // Drawn at once instead of waiting for the event loop: the caller goes on with a long export,
    // and its progress message would otherwise not show until that was over.
    DrawDialog(s_dialog->dialog);
}

}

// Exports the whole animation with the current settings to a temporary file, because the true size
// and colours are known only once a GIF is written. Three states are shown on the way: building,
// measuring, then ready or none. The file is removed again whether the export succeeded or not.
void BuildGifPreview()
{
    keep_dialog_document();
    show_gif_state(GifPreview::BuildingPalette);
    std::string path = lv::join_path(lv::temporary_directory(), "GIFf-tmp-XXXXXX");
    // The template's X characters are replaced in path by the name of the file made. Without a
    // file there is nothing to measure, and the items fall back to the no-preview message.
    if (lv::make_unique_file(&path) != 0) {
        show_gif_state(GifPreview::None);
        return;
    }
    show_gif_state(GifPreview::Measuring);
    FSSpec target {};
    OSErr err = lv::spec_from_path(path, &target);
    if (err == noErr)
        err = ExportAnimatedGifDocument(&target);
    // Emptied after a failed export too, so colours of an earlier GIF do not pass for those of
    // this one.
    s_dialog->palette.clear();
    if (err == noErr) {
        std::uint64_t size = 0;
        // The size is kept in a signed 32-bit global, so a larger one is held at INT32_MAX; a size
        // that cannot be read gets the same value.
        gGifLastFileSize = lv::regular_file_size(path, &size) ? SInt32(std::min<std::uint64_t>(size, INT32_MAX)) : INT32_MAX;
        CTabHandle table = NewColorTable(256);
        // ctSize is the index of the last colour, not their number, hence the <= in the loop.
        if (table && OpenGifFile(&target, table) == 0)
            for (SInt16 i = 0; i <= (*table)->ctSize; ++i)
                s_dialog->palette.push_back((*table)->ctTable[i].rgb);
        CloseGifFile();
        if (table)
            DisposeCTable(table);
        // The file's table is padded to a power of two with black: show the colours only.
        std::vector<RGBColor>& colours = s_dialog->palette;
        // Drops a black at the end only while another stands before it, so one black remains in
        // case the picture uses it: red, blue, black, black, black becomes red, blue, black.
        auto black = [](const RGBColor& c) { return c.red == 0 && c.green == 0 && c.blue == 0; };
        while (colours.size() > 1 && black(colours.back()) && black(colours[colours.size() - 2]))
            colours.pop_back();
    }
    (void)lv::remove_path(path);
    show_gif_state(err == noErr ? GifPreview::Ready : GifPreview::None);
}

namespace {

// Copies the globals into the controls. Both radio buttons of a pair are set, since the Dialog
// Manager does not switch off the partner of a clicked one.
void show_settings()
{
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

}

Boolean AnimationDialogFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    return ReturnOrEnterConfirms(event, itemHit);
}


// Opens the dialog, runs it until OK or Cancel and, with forExport, writes the GIF to fsSpec after
// OK. Without forExport it is a preview and returns noErr whichever button closes it. The slice
// mode is put back on the way out, while the other settings stay as the user left them.
OSErr RunAnimationExportDialog(const FSSpec* fsSpec, Boolean forExport)
{
    // One dialog at a time: an export asked for while it is open writes nothing, and says so.
    if (s_dialog)
        return forExport ? OSErr(paramErr) : OSErr(noErr);
    // Saved before forExport changes it. Each later return has to restore it, along with a time
    // format made here.
    const UInt8 savedSliceMode = gSliceAnimationMode;
    if (forExport)
        gSliceAnimationMode = 1;
    AnimationDialog state;
    state.document = gCurDocControlBlock;
    // Start-up normally made the readout's time format; one made here goes with the dialog.
    const bool ownTimeFormat = !gTimeFormatIntl;
    PrepareTimeFormat();
    if (!lv::animation_times(state.times)) {
        if (ownTimeFormat)
            lv::reset_time_format();
        gSliceAnimationMode = savedSliceMode;
        // No timeline could be made: an export has nothing to write, and says so.
        return forExport ? OSErr(memFullErr) : OSErr(noErr);
    }
    // Each opening starts from 256 colours, the popup's first item, whatever was chosen the last
    // time.
    gGifReduceToThousands = 0;
    gGifColorCount = 256;
    gGifColorCountItem = 1;
    gGifColorTableChoice = 1;
    gGifPaletteSource = 1;

    // The colour-count popup's menu is listed while the dialog is open.
    MenuRef colours = GetMenu(kGifColourCountMenuID);
    // A popup menu has to be in the menu list to be found; the hierarchical position keeps it out
    // of the menu bar.
    if (colours)
        InsertMenu(colours, kInsertHierarchicalMenu);
    StSaveGWorld savedWorld;
    state.dialog = GetNewDialog(kAnimationExportDialogID, nullptr, WindowRef(-1));
    if (!state.dialog) {
        // Undoes the steps above in reverse: the menu leaves the list before it is disposed, as
        // the list would otherwise hold a dead menu.
        if (colours) {
            DeleteMenu(kGifColourCountMenuID);
            DisposeMenu(colours);
        }
        if (ownTimeFormat)
            lv::reset_time_format();
        gSliceAnimationMode = savedSliceMode;
        return memFullErr;
    }
    // Set before the drawing is installed and the first frame rendered, since those helpers work
    // through s_dialog.
    s_dialog = &state;
    for (DialogItemIndex item : {kPreviewItem, kPaletteItem, kDownloadItem, kFileSizeItem, kSizesItem, kReadoutItem})
        install_drawing(item);
    SetPort(GetWindowPort(GetDialogWindow(state.dialog)));
    ControlRef slider = nullptr;
    if (GetDialogItemAsControl(state.dialog, kFrameSlider, &slider) == noErr && slider) {
        SetControl32BitMaximum(slider, frame_count());
        SetControl32BitValue(slider, 1);
    }
    // The movie that plays the frames lives as long as the dialog; without it the slider
    // still steps through them.
    if (BuildAnimationTimeline(false)) {
        (void)CreatePreviewMovie(&state.movie, frame_count(), state.dialog);
        // The timeline serves only to make the movie; later steps use state.times.
        DisposeAnimationTimeline();
    }
    // Fires at once and then ten times a second. It gets &state, which IdlePreviewController
    // compares with s_dialog before it uses it.
    if (state.movie)
        InstallEventLoopTimer(GetCurrentEventLoop(), 0, kEventDurationSecond / 10, IdlePreviewController, &state,
            &state.idleTimer);
    SetDialogPopupMenu(state.dialog, kColourCountPopup, colours, gGifColorCountItem);
    // For export the animation is always sliced; the other choice is not offered.
    SetDialogControlEnabled(state.dialog, kWholeDocumentRadio, !forExport);
    show_settings();
    render_frame();
    ShowWindow(GetDialogWindow(state.dialog));
    DrawDialog(state.dialog);
    // Run after the window is shown, so that the progress messages can be seen.
    BuildGifPreview();

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(AnimationDialogFilter, &hit);
        switch (hit) {
        case kTransparencyBox:
            gGifShapeTransparency = !gGifShapeTransparency;
            BuildGifPreview();
            break;
        case kDitherBox:
            gGifDither = !gGifDither;
            BuildGifPreview();
            break;
        case kSliceModeRadio:
        case kWholeDocumentRadio:
            // In an export a click changes nothing here, and show_settings below sets the radio
            // buttons back to the slice mode.
            if (!forExport)
                gSliceAnimationMode = hit == kSliceModeRadio;
            break;
        case kFirstPictureRadio:
        case kSecondPictureRadio: gAnimationPictureChoice = hit == kSecondPictureRadio; break;
        case kArtworkRadio:
        case kWholePageRadio: gWholePageAnimation = hit == kWholePageRadio; break;
        case kColourCountPopup:
            // An answer of 0 or less means no item was chosen, and the old count stays. The item
            // number is kept as well as the count, because the popup shows the one and the GIF
            // needs the other.
            if (const SInt16 item = SyncDialogPopupTitle(state.dialog, kColourCountPopup, colours); item > 0) {
                gGifColorCountItem = item;
                gGifColorCount = GifColorCountForItem(item);
                gGifColorTableChoice = 1;
                BuildGifPreview();
            }
            break;
        case kFrameSlider:
            if (slider) {
                // The slider's 1-based value becomes a frame index and is held inside the range,
                // whatever the control reports.
                show_frame(std::clamp<SInt32>(GetControl32BitValue(slider) - 1, 0, frame_count() - 1));
                // The movie goes on from the frame the user chose.
                if (state.movie)
                    state.movie->time = state.movie->lastShown = frame_start_units(state.frame);
            }
            break;
        default: break;
        }
        // The slider has already invalidated the two items it changes, so the controls are not set
        // and redrawn for each of its steps.
        if (hit != kFrameSlider && hit != kNoItem) {
            show_settings();
            DrawDialog(state.dialog);
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    // The timer goes before the movie it drives, and both go before the dialog they draw in. state
    // is on the stack, so a timer left installed would fire with a dead pointer.
    if (state.idleTimer)
        RemoveEventLoopTimer(state.idleTimer);
    DisposePreviewMovie(state.movie);
    if (state.image)
        DisposeGWorld(state.image);
    s_dialog = nullptr;
    DisposeDialog(state.dialog);
    if (colours) {
        DeleteMenu(kGifColourCountMenuID);
        DisposeMenu(colours);
    }
    InitCursor();
    if (ownTimeFormat)
        lv::reset_time_format();
    // The export below writes the current document, and another window may have become current
    // meanwhile. keep_dialog_document cannot do this here, as s_dialog is already null.
    if (state.document && gCurDocControlBlock != state.document)
        MakeDocumentCurrent(state.document, false);
    // An export the user cancelled (or closed) says so, so that nobody takes it for written.
    OSErr err = forExport ? OSErr(userCanceledErr) : OSErr(noErr);
    // Written after the dialog is gone but while the slice mode set for the export still holds; it
    // is restored on the line after.
    if (hit == kOK && forExport)
        err = fsSpec ? ExportAnimatedGifDocument(fsSpec) : OSErr(paramErr);
    gSliceAnimationMode = savedSliceMode;
    return err;
}

SInt32 AnimationFrameAtTime(const std::vector<SInt32>& times, SInt64 units)
{
    if (times.size() < 2)
        return 0;
    // Movie units become hundredths again and are counted from the first entry.
    const SInt64 at = SInt64(times[0]) + units / (kPreviewMovieTimeScale / 100);
    // The last frame whose start is not after the time.
    const auto next = std::upper_bound(times.begin(), times.end() - 1, at);
    // The search leaves out the last entry, an end. With times {0, 10, 30}, hundredth 10 finds two
    // starts not after it and gives frame 1; hundredth 99 gives frame 1 too. A time before the
    // first start gives frame 0.
    return std::max<SInt32>(0, SInt32(next - times.begin()) - 1);
}

void ShowAnimationFrameAtTime(void* dialog, SInt64 units)
{
    // A call for a dialog that has closed, or for another one, is ignored.
    if (!s_dialog || !dialog || dialog != s_dialog->dialog)
        return;
    const SInt32 k = std::min(AnimationFrameAtTime(s_dialog->times, units), frame_count() - 1);
    // Movie time moves on more often than the frame changes; rendering the page again for the same
    // frame would be wasted work.
    if (k != s_dialog->frame)
        show_frame(k);
}

void IdlePreviewController(EventLoopTimerRef, void* userData)
{
    // Nothing plays until the window is visible, which leaves frame 0 in place while the dialog is
    // being set up.
    if (!s_dialog || userData != s_dialog || !s_dialog->movie || !IsWindowVisible(GetDialogWindow(s_dialog->dialog)))
        return;
    MCIdle(s_dialog->movie);
    MCIdle(s_dialog->movie);
}

// The largest state count among objects whose series is of kind 2 or 3; other kinds are passed
// over. The answer is 1 when there is none.
SInt16 MaxSeriesStateCount()
{
    SInt16 most = 1;
    for (ObjectRecHandle h = gTopObjectHandle && *gTopObjectHandle ? gTopObjectHandle : nullptr; h; h = lv::next_of(h)) {
        if (!HasAlternateStates(h))
            continue;
        const unsigned kind = (*(*h)->alternateStatesH)->imageSeriesType();
        if (kind == 2 || kind == 3)
            most = std::max<SInt16>(most, SInt16((*(*h)->alternateStatesH)->stateCount()));
    }
    return most;
}

void TrimPStringSpaces(StringPtr text)
{
    if (!text)
        return;
    // A Pascal string: byte 0 is the length and the text starts at byte 1. A text of 7 bytes with
    // two spaces before "1:05" and one after gets length 6 and first 3, so 4 bytes are kept. A
    // text of spaces alone ends with length 0, first 1 and nothing kept.
    UInt8 length = text[0];
    while (length > 0 && text[length] == ' ')
        --length;
    UInt8 first = 1;
    while (first <= length && text[first] == ' ')
        ++first;
    const UInt8 kept = UInt8(length - first + 1);
    // The two ranges may overlap, which memmove allows and memcpy does not.
    std::memmove(text + 1, text + first, kept);
    text[0] = kept;
}

// The union of the bounds, over their states, of the objects that have alternate states, whatever
// the kind of series. With no such object, or only empty bounds, the whole page is the answer.
Rect lv::animation_artwork_bounds()
{
    Rect bounds {};
    bool any = false;
    for (ObjectRecHandle h = gTopObjectHandle && *gTopObjectHandle ? gTopObjectHandle : nullptr; h; h = lv::next_of(h)) {
        if (!HasAlternateStates(h))
            continue;
        Rect r {};
        UnionAlternateStateBounds(h, &r);
        if (EmptyRect(&r))
            continue;
        // The first bounds are taken as they are, so the zero rectangle that bounds starts with
        // does not enter the union.
        if (any)
            UnionRect(&bounds, &r, &bounds);
        else
            bounds = r;
        any = true;
    }
    return any ? bounds : Rect {0, 0, gPageSize.v, gPageSize.h};
}

std::string lv::animation_size_text(SInt32 width, SInt32 height)
{
    return std::to_string(width) + " w X " + std::to_string(height) + " h";
}

std::string lv::gif_size_readout(bool fileSize, SInt32 bytes)
{
    // The download time is in whole seconds, rounded down: 123456 bytes at 3600 a second give 34.
    if (!fileSize)
        return message_text(kDownloadMessage) + message_text(kModemMessage) + std::to_string(bytes / kModemBytesPerSecond)
            + message_text(kSecondsMessage);
    // Kilobytes with two decimals, as hundredths of the size in tens of bytes.
    const SInt32 tens = bytes / 10;
    char digits[32];
    // A kilobyte is 1000 bytes here. 123456 bytes are 12345 tens, shown as "123.45 K"; the last
    // digit is cut off, not rounded.
    std::snprintf(digits, sizeof digits, "%d.%02d", int(tens / 100), int(tens % 100));
    return message_text(kFileSizeMessage) + digits + " K";
}

// Shared by the time readouts. Null until PrepareTimeFormat has succeeded, and null again after
// reset_time_format.
Handle gTimeFormatIntl = nullptr;

void PrepareTimeFormat()
{
    if (gTimeFormatIntl)
        return;
    Handle intl = GetIntlResource(0);
    if (!intl)
        return;
    auto* r = reinterpret_cast<Intl0Rec*>(*intl);
    // Hours run from 0, so a time near zero does not read as 12 o'clock. This cycle adds a morning
    // or evening text, which is made of spaces here and trimmed off in animation_time_readout.
    r->timeCycle = kTimeCycleZero;
    r->hoursLeadingZero = 0;
    lv::set_pstring(r->mornStr, "    ", 15);
    lv::set_pstring(r->eveStr, "    ", 15);
    gTimeFormatIntl = intl;
}

void lv::reset_time_format()
{
    if (gTimeFormatIntl)
        DisposeHandle(gTimeFormatIntl);
    // Nulled so that a second reset does nothing and PrepareTimeFormat can make a new format.
    gTimeFormatIntl = nullptr;
}
const lv::RegisterReset g_reset_time_format("time format", 480, lv::reset_time_format);

std::string lv::animation_time_readout(SInt32 hundredths)
{
    hundredths = std::max<SInt32>(hundredths, 0);
    Str255 time {};
    // TimeString takes whole seconds and formats them like a time of day; the hundredths are added
    // by hand. With colons as separators, 1234 hundredths become "0:00:12" and then ":34".
    TimeString(UInt32(hundredths / 100), true, time, gTimeFormatIntl);
    TrimPStringSpaces(time);
    char rest[8];
    std::snprintf(rest, sizeof rest, ":%02d", int(hundredths % 100));
    return lv::pstring_to_std(time) + rest;
}

std::string lv::animation_frame_readout(SInt32 hundredths, SInt32 frame, SInt32 frameCount)
{
    // The two messages are fetched one after the other, each used before the next call overwrites
    // gMessageString.
    GetMessageString(kFrameOfMessage);
    std::string text = animation_time_readout(hundredths) + "   " + lv::pstring_to_std(gMessageString) + std::to_string(frame);
    GetMessageString(kOfMessage);
    return text + lv::pstring_to_std(gMessageString) + std::to_string(frameCount);
}
