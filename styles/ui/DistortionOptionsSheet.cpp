/*
 * Runs a modal sheet that edits how characters, straight lines and image tiles are distorted. The
 * active object's settings are copied into the sheet globals, the event filter and the dialog loop
 * change those copies, and the controls and pictures are redrawn from them. The object and the
 * document's current settings are written after OK, behind an undo step, so Cancel leaves them as
 * they were. The filter handles keys and clicks in the large zones; the loop handles hits on the
 * edge and mapping radios.
 */
#include "styles/ui/DistortionOptionsSheet.h"

#include "foundation/ResetRegistry.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "platform/files/Bundle.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/window/ErrorAlerts.h"
#include "model/WindowTable.h"
#include "styles/ui/FlipDialogs.h"

#include <array>

// Modes 0 to 2 go with sheetDistortChars 1 and set the parallel and square flags to 0/0, 1/0 and
// 1/1. Mode 3 goes with sheetDistortChars 0 and leaves those two flags as they were.
UInt32 sheetDistortionMode = 0;
UInt8 sheetDistortChars = 1;
UInt8 sheetParallelCharacters = 0;
UInt8 sheetSquareShapeSides = 0;
UInt8 sheetBuildFromTop = 0;
UInt8 sheetCurveStraightLines = 0;
UInt8 sheetPrecisionMapping = 0;
UInt8 sheetDistortTiles = 0;
UInt8 sheetIsPanel = 0;

namespace {

// Item numbers of the dialog. Code adds a mode to kFirstModeRadio and kFirstModeZone, so radios 8
// to 11 and zones 23 to 26 must stay consecutive and in mode order; pictures 30 to 36 must
// likewise match the order of kPictureNames.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kFirstModeRadio = 8,
    kRectangularRadio = 11,
    kFromTopRadio = 12,
    kFromBottomRadio = 13,
    kCurveLinesBox = 14,
    kFastMappingRadio = 15,
    kPrecisionRadio = 16,
    kClippedRadio = 17,
    kDistortedRadio = 18,
    kFirstUserItem = 19,
    kModesFrame = 19,
    kRectangularFrame = 20,
    kCurveLinesFrame = 21,
    kFirstModeZone = 23,
    kCurveLinesZone = 27,
    kClippedZone = 28,
    kDistortedZone = 29,
    kFirstPicture = 30,
    kRectangularPicture = 33,
    kCurveLinesPicture = 34,
    kLastUserItem = 36,
};

constexpr UInt8 kPlainPanelKind = 9;
// The highlight value with which HiliteControl shows a control as disabled; 0 makes it active
// again.
constexpr ControlPartCode kInactive = 255;

// Set while the sheet is open and null otherwise. The helpers below use it unchecked, apart from
// draw_item, so they may be called during a run only.
DialogRef s_sheet = nullptr;

Rect item_rect(DialogItemIndex item)
{
    Rect r {};
    GetDialogItemRectByNumber(s_sheet, item, &r);
    return r;
}

void set_radio(DialogItemIndex item, bool on) { SetDialogControlValue(s_sheet, item, on ? 1 : 0); }

void set_hilite(DialogItemIndex item, ControlPartCode h)
{
    ControlRef c = nullptr;
    if (GetDialogItemAsControl(s_sheet, item, &c) == noErr && c)
        HiliteControl(c, h);
}

void invalidate(Rect r) { InvalWindowRect(GetDialogWindow(s_sheet), &r); }

// Leaves an 8 pixel margin, so the frame's own line is not repainted; extraBottom keeps a further
// strip at the bottom out of the update.
void invalidate_inside(DialogItemIndex frame, SInt16 extraBottom)
{
    Rect r = item_rect(frame);
    InsetRect(&r, 8, 8);
    r.bottom = SInt16(r.bottom - extraBottom);
    invalidate(r);
}

void set_mode_flags(UInt32 mode)
{
    if (mode > 2)
        return;
    sheetDistortChars = 1;
    sheetParallelCharacters = mode >= 1;
    sheetSquareShapeSides = mode == 2;
}

void show_precision_mapping()
{
    set_radio(kFastMappingRadio, !sheetPrecisionMapping);
    set_radio(kPrecisionRadio, sheetPrecisionMapping);
}

void show_tiles()
{
    set_radio(kClippedRadio, !sheetDistortTiles);
    set_radio(kDistortedRadio, sheetDistortTiles);
}

const char* const kPictureNames[] = { "Flexible.png", "Parallel.png", "SquaredUp.png", "RectangularTop.png",
    "CurveLinesYes.png", "ImageClip.png", "ImageDistort.png" };

void draw_picture(DialogItemIndex item)
{
    // Erasing first removes the previous picture when a setting changes, and leaves a blank area
    // if no image can be loaded.
    Rect r = item_rect(item);
    EraseRect(&r);
    CGImageRef image = LoadDistortionOptionImage(item - kFirstUserItem);
    if (!image)
        return;
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_sheet));
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) == noErr && context) {
        SyncCGContextOriginWithPort(context, port);
        Rect bounds {};
        GetPortBounds(port, &bounds);
        // Core Graphics counts upward from the bottom of the port, so the vertical position is
        // flipped: in a port 400 high, a rectangle whose bottom is 100 goes to y = 300.
        const CGRect to = CGRectMake(r.left - bounds.left, bounds.bottom - r.bottom, r.right - r.left, r.bottom - r.top);
        CGContextDrawImage(context, to, image);
        QDEndCGContext(port, &context);
    }
    CGImageRelease(image);
}

OSStatus draw_item(EventHandlerCallRef, EventRef, void* data)
{
    if (!s_sheet)
        return noErr;
    // The item number travels as the handler's user data. Items 19 to 22 draw a titled frame, 30
    // to 36 a picture, and the zones 23 to 29 draw nothing because they serve as hit areas.
    const auto item = DialogItemIndex(reinterpret_cast<intptr_t>(data));
    // The frames' titles: items 4, 6, 5 and 7 for frames 19, 20, 21 and 22.
    static constexpr DialogItemIndex kTitles[] = { 4, 6, 5, 7 };
    if (item < kFirstModeZone) {
        Rect r = item_rect(item);
        FrameDialogItem(s_sheet, &r, kTitles[item - kFirstUserItem]);
    } else if (item >= kFirstPicture) {
        draw_picture(item);
    }
    return noErr;
}

bool inside(Point p, DialogItemIndex item)
{
    const Rect r = item_rect(item);
    return PtInRect(p, &r);
}

Point local_point(Point global)
{
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_sheet), kWindowContentRgn, &content);
    // Point holds v before h. With the content's top left at v 100, h 50, a global point at v 130,
    // h 90 becomes v 30, h 40.
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

void choose_mode_zone(UInt32 mode)
{
    const UInt32 previous = sheetDistortionMode;
    if (mode == 3) {
        sheetDistortChars = 0;
        SetDistortionModeRadios(0, 0, 0, 1, true);
    } else {
        set_mode_flags(mode);
        // If the mode's radio is already on, the controls are left alone, which avoids needless
        // repainting. The curve lines frame needs a repaint only on leaving mode 3, where its
        // controls were disabled.
        if (!GetDialogCheckBox(s_sheet, DialogItemIndex(kFirstModeRadio + mode)))
            SetDistortionModeRadios(mode == 0, mode == 1, mode == 2, 0, previous == 3);
    }
    sheetDistortionMode = mode;
}

void toggle_curve_lines()
{
    // Precision mapping applies only with curved straight lines, so switching those off also falls
    // back to fast mapping.
    if (sheetPrecisionMapping && sheetCurveStraightLines) {
        sheetPrecisionMapping = 0;
        show_precision_mapping();
    }
    sheetCurveStraightLines = !sheetCurveStraightLines;
    // Must follow the flip, because it reads sheetCurveStraightLines to decide whether the mapping
    // radios are active.
    EnableCurveLineControls(0);
    set_radio(kCurveLinesBox, sheetCurveStraightLines);
    InvalDialogItem(s_sheet, kCurveLinesPicture);
}

void read_active_object()
{
    sheetIsPanel = gCurObjectHandle && *gCurObjectHandle && (*gCurObjectHandle)->type() == kPlainPanelKind;
    // Without styled data the function stops here, and the sheet keeps the values it already had;
    // sheetIsPanel has been refreshed by then.
    PanelObjectData* d = gCurDataHandle ? lv::styled_prefix(gCurObjectHandle) : nullptr;
    if (!d)
        return;
    const DistortionRec& s = d->shape;
    sheetDistortChars = s.distortChars;
    sheetBuildFromTop = s.buildFromTop;
    sheetPrecisionMapping = s.precisionMapping();
    sheetParallelCharacters = s.parallelCharacters();
    sheetSquareShapeSides = s.squareShapeSides();
    sheetCurveStraightLines = s.curveStraightLines();
    sheetDistortTiles = d->style.mainFillTileInfo.distortTiles();
}

void write_active_object()
{
    // Comes before the first change, so that undo can capture the old state.
    PrepareUndo(6, 0, 8, 0);
    PanelObjectData* d = gCurDataHandle ? lv::styled_prefix(gCurObjectHandle) : nullptr;
    // Links and mirrors are dropped when the shape goes from parallel or square to neither. The
    // test compares the old document globals with the new sheet values, so it must run before
    // those globals are overwritten below.
    if ((gParallelCharacters || gSquareShapeSides) && !sheetParallelCharacters && !sheetSquareShapeSides) {
        gLinkTopAndBot = gMirrorTopAndBot = gLinkLeftAndRight = gMirrorLeftAndRight = 0;
        if (d) {
            d->shape.set_linkTopAndBot(0);
            d->shape.set_mirrorTopAndBot(0);
            d->shape.set_linkLeftAndRight(0);
            d->shape.set_mirrorLeftAndRight(0);
        }
    }
    gSquareShapeSides = sheetSquareShapeSides;
    // Square sides imply parallel characters, so the second flag is forced to 1 whenever the first
    // is set.
    gParallelCharacters = sheetSquareShapeSides ? 1 : sheetParallelCharacters;
    gPrecisionMapping = sheetPrecisionMapping;
    gCurveStraightLines = sheetCurveStraightLines;
    if (d) {
        d->shape.distortChars = sheetDistortChars;
        d->shape.buildFromTop = sheetBuildFromTop;
        d->style.mainFillTileInfo.set_distortTiles(sheetDistortTiles);
    }
}

WindowRef document_window()
{
    return WindowOfBlock(gCurDocControlBlock);
}

} // namespace

namespace lv {

void reset_distortion_sheet_globals()
{
    sheetDistortionMode = 0;
    sheetDistortChars = 1;
    sheetParallelCharacters = sheetSquareShapeSides = sheetBuildFromTop = 0;
    sheetCurveStraightLines = sheetPrecisionMapping = sheetDistortTiles = sheetIsPanel = 0;
}
const lv::RegisterReset g_reset_distortion_sheet("distortion sheet", 290, reset_distortion_sheet_globals);

} // namespace lv

// Takes an item number less 19. Entry 11 falls through to the first name, and 12 to 17 pick names
// 1 to 6; entry 14, for example, is item 33 and shows the top or bottom picture by
// sheetBuildFromTop. The caller must release the image, and gets null if the folder or file is
// unavailable or decoding fails.
CGImageRef LoadDistortionOptionImage(SInt32 entry)
{
    const char* name = kPictureNames[0];
    if (entry >= 12 && entry <= 17) {
        name = kPictureNames[entry - 11];
        if (entry == kRectangularPicture - kFirstUserItem && !sheetBuildFromTop)
            name = "RectangularBottom.png";
        else if (entry == kCurveLinesPicture - kFirstUserItem && !sheetCurveStraightLines)
            name = "CurveLinesNo.png";
    }
    const std::string folder = lv::bundle_directory();
    if (folder.empty())
        return nullptr;
    CGDataProviderRef file = CGDataProviderCreateWithFilename((folder + "/" + name).c_str());
    if (!file)
        return nullptr;
    CGImageRef image = CGImageCreateWithPNGDataProvider(file, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(file);
    return image;
}

void EnableCurveLineControls(ControlPartCode highlight)
{
    set_hilite(kCurveLinesBox, highlight);
    // The mapping radios follow the given highlight only while curved lines are on; otherwise they
    // stay disabled.
    const ControlPartCode radios = sheetCurveStraightLines ? highlight : kInactive;
    set_hilite(kFastMappingRadio, radios);
    set_hilite(kPrecisionRadio, radios);
}

void SetDistortionModeRadios(SInt16 r8, SInt16 r9, SInt16 r10, SInt16 r11, Boolean redraw)
{
    const SInt16 values[] = { r8, r9, r10, r11 };
    for (DialogItemIndex i = 0; i < 4; ++i)
        SetDialogControlValue(s_sheet, DialogItemIndex(kFirstModeRadio + i), values[i]);
    // The edge radios work in mode 3 alone and the curve line controls in the other modes. In mode
    // 3 the rectangular frame is invalidated whatever `redraw` says.
    if (!r11) {
        set_hilite(kFromTopRadio, kInactive);
        set_hilite(kFromBottomRadio, kInactive);
        EnableCurveLineControls(0);
        if (redraw)
            invalidate_inside(kCurveLinesFrame, 26);
    } else {
        set_hilite(kFromTopRadio, 0);
        set_hilite(kFromBottomRadio, 0);
        EnableCurveLineControls(kInactive);
        invalidate_inside(kRectangularFrame, 0);
    }
}

void SetDistortionMode(UInt32 mode, Boolean redraw)
{
    set_mode_flags(mode);
    if (mode == 3)
        sheetDistortChars = 0;
    SetDistortionModeRadios(mode == 0, mode == 1, mode == 2, mode == 3, redraw);
}

void SetRectangularEdgeRadios(UInt8 value, Boolean redraw)
{
    sheetBuildFromTop = value;
    set_radio(kFromTopRadio, value);
    set_radio(kFromBottomRadio, !value);
    if (redraw)
        InvalDialogItem(s_sheet, kRectangularPicture);
}

Boolean DistortionOptionsFilter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what == keyDown || event->what == autoKey) {
        const char c = char(event->message & charCodeMask);
        if (c == '\r' || c == 3) {
            *itemHit = kOK;
            return true;
        }
        if (c == '\t') {
            const UInt32 modes = sheetIsPanel ? 3 : 4;
            // Adding modes - 1 steps back without going below zero in unsigned arithmetic: with 3
            // modes, 0 becomes (0 + 2) % 3 = 2. Panels have 3 modes here, so Tab skips the
            // rectangular one.
            sheetDistortionMode = (event->modifiers & optionKey) ? (sheetDistortionMode + modes - 1) % modes
                                                                   : (sheetDistortionMode + 1) % modes;
            SetDistortionMode(sheetDistortionMode, true);
        }
        return false;
    }
    if (event->what != mouseDown)
        return false;
    const Point p = local_point(event->where);
    for (UInt32 mode = 0; mode < 4; ++mode)
        if (inside(p, DialogItemIndex(kFirstModeZone + mode))) {
            choose_mode_zone(mode);
            // Returning false lets ModalDialog go on to process the same click after the state has
            // changed.
            return false;
        }
    if (inside(p, kCurveLinesZone)) {
        if (sheetDistortChars)
            toggle_curve_lines();
    } else if (inside(p, kClippedZone) || inside(p, kDistortedZone)) {
        sheetDistortTiles = inside(p, kDistortedZone);
        show_tiles();
    }
    return false;
}

Boolean RunDistortionOptionsSheet()
{
    const Rect worldRect = { 0, 0, 490, 480 };
    // Created before the dialog, so both later exits, a failed dialog and the normal end, must
    // dispose of it and clear the global.
    if (NewGWorld(&gDialogOffscreenWorld, 32, &worldRect, nullptr, nullptr, 0) != noErr) {
        gDialogOffscreenWorld = nullptr;
        ShowDelayedAlert(kNoOffscreenWorldAlertID, true);
        return false;
    }
    StSaveGWorld savedWorld;
    s_sheet = GetNewDialog(kDistortionOptionsDialogID, nullptr, WindowRef(-1));
    if (!s_sheet) {
        DisposeGWorld(gDialogOffscreenWorld);
        gDialogOffscreenWorld = nullptr;
        return false;
    }
    InitCursor();
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_sheet));
    ResetPortColors(port);
    SetPort(port);
    for (DialogItemIndex item = kFirstUserItem; item <= kLastUserItem; ++item) {
        GetDialogItemRectByNumber(s_sheet, item, &gDialogItemRects[size_t(item - kFirstUserItem)]);
        ControlRef pane = nullptr;
        if (GetDialogItemAsControl(s_sheet, item, &pane) != noErr || !pane)
            continue;
        // Frames, zones and pictures lie behind the controls, so that clicks reach those.
        HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_item, 1, &draw, reinterpret_cast<void*>(intptr_t(item)), nullptr);
    }

    read_active_object();
    SetRectangularEdgeRadios(sheetBuildFromTop, false);
    show_tiles();
    sheetPrecisionMapping = sheetPrecisionMapping ? 1 : 0;
    show_precision_mapping();

    WindowRef parent = document_window();
    if (!parent || ShowSheetWindow(GetDialogWindow(s_sheet), parent) != noErr) {
        // A null parent records that the dialog was opened as an ordinary window, so the end of
        // the run skips HideSheetWindow.
        parent = nullptr;
        ShowWindow(GetDialogWindow(s_sheet));
    }
    DrawDialog(s_sheet);

    // Square is tested before parallel because square sets both flags. A panel never starts in
    // mode 3, even when its characters are not distorted.
    sheetDistortionMode = !sheetDistortChars && !sheetIsPanel ? 3 : gSquareShapeSides ? 2 : gParallelCharacters ? 1 : 0;
    EnableCurveLineControls(0);
    set_radio(kCurveLinesBox, sheetCurveStraightLines);
    InvalDialogItem(s_sheet, kCurveLinesPicture);
    // Comes after the curve line setup, since mode 3 has to disable those controls again.
    SetDistortionMode(sheetDistortionMode, false);

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(DistortionOptionsFilter, &hit);
        if ((hit == kFromTopRadio || hit == kFromBottomRadio) && !sheetIsPanel) {
            SetRectangularEdgeRadios(!sheetBuildFromTop, true);
        } else if (hit == kFastMappingRadio && sheetPrecisionMapping) {
            sheetPrecisionMapping = 0;
            show_precision_mapping();
        } else if (hit == kPrecisionRadio && !sheetPrecisionMapping) {
            sheetPrecisionMapping = 1;
            show_precision_mapping();
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);

    DisposeGWorld(gDialogOffscreenWorld);
    gDialogOffscreenWorld = nullptr;
    if (parent)
        HideSheetWindow(GetDialogWindow(s_sheet));
    DisposeDialog(s_sheet);
    s_sheet = nullptr;
    savedWorld.Restore();
    if (hit != kOK)
        return false;
    // Runs once the sheet is gone and the earlier port is restored; it needs just the sheet
    // globals, not the dialog.
    write_active_object();
    return true;
}
