/*
 * Runs a floating palette whose two popups choose a horizontal and a vertical alignment, with a
 * live preview of the result. A popup command only marks the preview for redrawing, while the
 * Apply command reads the popups and aligns the current document's selection. The preview works on
 * a private sample list: each draw makes that list current, aligns it, draws it, reverts it and
 * hands the document's list back, in that order. Window, controls and sample are shared globals,
 * created together and reset together.
 */
#include "tools/AlignPalette.h"

#include "documents/DocumentServices.h"
#include "documents/ObjectPresets.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ScopedChange.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "palettes/PaletteServices.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "tools/state/AlignObjects.h"

WindowRef gAlignPaletteWindow = nullptr;
ObjectRecHandle gAlignSampleObject = nullptr;

namespace {

constexpr UInt32 kHorizontalCommand = FOUR_CHAR_CODE("ALGH");
constexpr UInt32 kVerticalCommand = FOUR_CHAR_CODE("ALGV");
// Rect fields run top, left, bottom, right, so the content is 280 wide and 226 high.
constexpr Rect kContent { 0, 0, 226, 280 };

ControlRef s_horizontal = nullptr;
ControlRef s_vertical = nullptr;
ControlRef s_preview = nullptr;

// Without a popup the first item counts as chosen, so the codes can be asked for before the
// palette exists.
SInt32 popup_item(ControlRef popup) { return popup ? GetControl32BitValue(popup) : 1; }

// The sample list is read from the program's own resources into a list of its own: the
// bracket makes an empty list current, the paste adds the sample's objects to it, and the
// document's list comes back untouched.
void load_sample()
{
    if (gAlignSampleObject)
        return;
    StSaveGWorld savedWorld;
    if (gAlignPaletteWindow)
        SetGWorld(GetWindowPort(gAlignPaletteWindow), nullptr);
    SetSingleObjectContext(nullptr, true, false);
    (void)LoadObjectListResource(lv::application_resource_file(), kObjectListType, kAlignSampleListID, false); // always 1
    // The head of the list has to be taken before the closing call below, after which
    // gTopObjectHandle is the document's again.
    gAlignSampleObject = gTopObjectHandle;
    SetSingleObjectContext(nullptr, false, false);
}

void dispose_sample()
{
    for (ObjectRecHandle h = gAlignSampleObject; h && *h;) {
        // The link is read first because the record is gone after the disposal.
        ObjectRecHandle next = (*h)->NextObjectRecH;
        DisposeObject(h);
        h = next;
    }
    gAlignSampleObject = nullptr;
}

OSStatus preview_event(EventHandlerCallRef, EventRef, void*)
{
    DrawAlignPreview();
    return noErr;
}

// Only marks the view; the drawing happens later through preview_event. Does nothing until the
// palette is built.
void redraw_preview()
{
    if (s_preview)
        HIViewSetNeedsDisplay(s_preview, true);
}

OSStatus palette_event(EventHandlerCallRef, EventRef event, void*)
{
    // The close event is the only window-class event registered, so the class alone identifies it.
    if (GetEventClass(event) == kEventClassWindow) {
        // Closing the palette only hides it: it keeps its choices for the next time.
        HideWindow(gAlignPaletteWindow);
        // Reporting the event as handled keeps the standard handler from disposing of the window,
        // to which the globals still point.
        return noErr;
    }
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command)
        != noErr)
        return eventNotHandledErr;
    switch (command.commandID) {
    case kAlignApplyCommand: ApplyAlignPalette(); return noErr;
    case kHorizontalCommand:
    case kVerticalCommand:
        // The popup shows its choice, the preview what it does; Apply uses it.
        redraw_preview();
        return noErr;
    // Other commands are passed on to the next handler.
    default: return eventNotHandledErr;
    }
}

ControlRef make_apply_button(WindowRef window, HIViewRef pane)
{
    const Rect frame { 194, 194, 214, 270 };
    ControlRef button = nullptr;
    if (CreatePushButtonControl(window, &frame, CFSTR("Apply"), &button) != noErr || !button)
        return nullptr;
    SetControlCommandID(button, kAlignApplyCommand);
    if (pane) {
        // The button is created in the window's own view hierarchy and then moved into the pane.
        // The pane covers the whole content from 0, 0, so the frame stays valid.
        HIViewRemoveFromSuperview(button);
        HIViewAddSubview(pane, button);
    }
    return button;
}

}

// Does nothing when the palette exists, so callers may call it before each use. The window is left
// hidden.
OSStatus CreateAlignPalette()
{
    if (gAlignPaletteWindow)
        return noErr;
    Rect bounds = kContent;
    // Moves the rectangle right by 180 and down by 110, giving top 110, left 180, bottom 336,
    // right 460.
    OffsetRect(&bounds, 180, 110); // beside the tool palette
    WindowRef window = nullptr;
    OSStatus err = CreateNewWindow(kFloatingWindowClass,
        kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute, &bounds, &window);
    // A missing window without an error code is reported as memFullErr, so that noErr always means
    // a palette exists.
    if (err != noErr || !window)
        return err != noErr ? err : memFullErr;
    // Set before the sample is loaded, because load_sample uses this window's port.
    gAlignPaletteWindow = window;
    SetWindowTitleWithCFString(window, CFSTR("Align and Distribute"));
    // The palette does not take the focus from the document it aligns.
    (void)ChangeWindowAttributes(window, kWindowNoActivatesAttribute, kWindowHideOnSuspendAttribute); // a window that keeps them still works
    HIViewRef pane = MakeWorkshopPane(window, nullptr, kContent);
    MakeWorkshopText(window, pane, { 14, 12, 30, 84 }, "Horizontal:");
    s_horizontal = MakeWorkshopPopup(window, pane, { 12, 86, 32, 248 }, kAlignHorizontalMenuID, kHorizontalCommand, 1);
    MakeWorkshopText(window, pane, { 52, 12, 68, 84 }, "Vertical:");
    s_vertical = MakeWorkshopPopup(window, pane, { 50, 86, 70, 248 }, kAlignVerticalMenuID, kVerticalCommand, 1);
    s_preview = MakeWorkshopPane(window, pane, kAlignPreviewFrame);
    InstallWorkshopDrawHandler(s_preview, preview_event, nullptr);
    make_apply_button(window, pane);
    load_sample();
    static const EventTypeSpec kEvents[] = { { kEventClassCommand, kEventCommandProcess },
        { kEventClassWindow, kEventWindowClose } };
    // The count passed here must match the number of entries in kEvents.
    err = InstallWindowEventHandler(window, palette_event, 2, kEvents, nullptr, nullptr);
    return err;
}

void ShowAlignPalette()
{
    if (CreateAlignPalette() != noErr || !gAlignPaletteWindow)
        return;
    ShowWindow(gAlignPaletteWindow);
    BringToFront(gAlignPaletteWindow);
}

// Menu items start at 1 and the two code ranges follow each other: horizontal item 1 is code 0,
// vertical item 1 is code 8 and vertical item 10 is code 17.
SInt32 AlignPaletteHorizontalCode() { return popup_item(s_horizontal) - 1; }
SInt32 AlignPaletteVerticalCode() { return popup_item(s_vertical) + 7; }

void SetAlignPaletteItems(SInt32 horizontalItem, SInt32 verticalItem)
{
    SetWorkshopValue(s_horizontal, horizontalItem);
    SetWorkshopValue(s_vertical, verticalItem);
    redraw_preview();
}

void DrawAlignPreview()
{
    WindowRef window = gAlignPaletteWindow;
    if (!window)
        return;
    StSaveGWorld savedWorld;
    SetGWorld(GetWindowPort(window), nullptr);
    Rect frame = kAlignPreviewFrame;
    {
        StSaveColorsAndPen savedColors;
        RGBColor grey { 0x8000, 0x8000, 0x8000 };
        RGBForeColor(&grey);
        FrameRect(&frame);
    }
    // The sample goes inside the one-pixel grey border, so erasing it leaves the border standing.
    InsetRect(&frame, 1, 1);
    if (!gAlignSampleObject) {
        EraseRect(&frame);
        return;
    }
    // The sample is aligned, drawn and put back inside its own list: the document's list,
    // undo and active object are not touched, and the sample never keeps a move.
    lv::ScopedChange zoom(gZoomPercent, 100);
    SetSingleObjectContext(gAlignSampleObject, true, false);
    AlignSampleObjects(AlignPaletteHorizontalCode(), AlignPaletteVerticalCode());
    DrawSampleObjects(window, &frame, true, false);
    // Must come before the list is handed back, since the moves to undo belong to the sample list.
    RevertLastAlignment(true, false);
    SetSingleObjectContext(gAlignSampleObject, false, false);
}

// Works on whichever list is current, so a caller with a list of its own has to make it current
// first.
void DrawSampleObjects(WindowRef window, const Rect* rect, Boolean erase, Boolean oval)
{
    if (!window || !rect || lv::list_is_empty())
        return;
    StSaveGWorld savedWorld;
    SetGWorld(GetWindowPort(window), nullptr);
    CGrafPtr port = GetWindowPort(window);
    Rect bounds {};
    GetPortBounds(port, &bounds);
    StSaveClip savedClip;
    // Shifts the port's coordinates so that 0, 0 falls on the rectangle's corner. For the
    // preview's inner frame at left 11, top 83, in a port whose bounds start at 0, 0, the origin
    // becomes -11, -83 and the local rectangle is 258 wide and 98 high.
    SetOrigin(SInt16(bounds.left - rect->left), SInt16(bounds.top - rect->top));
    Rect local { 0, 0, SInt16(rect->bottom - rect->top), SInt16(rect->right - rect->left) };
    ClipRect(&local);
    if (oval) {
        Rect inside = local;
        InsetRect(&inside, 2, 2);
        RgnHandle ring = NewRgn();
        // If no region can be made, the clip stays the plain rectangle.
        if (ring) {
            OpenRgn();
            FrameOval(&inside);
            CloseRgn(ring);
            SetClip(ring);
            DisposeRgn(ring);
        }
    }
    if (erase) {
        StSaveColorsAndPen savedColors;
        ForeColor(whiteColor);
        PaintRect(&local);
    }
    ObjectRecHandle active = gCurObjectHandle;
    ObjectRecHandle last = gTopObjectHandle;
    // Finds the tail of the list, because drawing runs from the last object to the first and the
    // top object has to land over the others.
    while (lv::next_of(last))
        last = lv::next_of(last);
    for (ObjectRecHandle h = last; h; h = lv::prev_of(h)) {
        if (!IsStyledKind(lv::kind_of(h)) || (*h)->hidden() || (*h)->deleted())
            continue;
        // A sample that cannot be drawn leaves its place white; the others still draw.
        (void)DrawStyledObject(h, port, nullptr, 0, 0, 1, 1, 1, (*h)->needsCacheReMade(),
            (*h)->needsShadowCacheReMade(), 0, 0, 0, 0, 0, nullptr);
    }
    // Drawing makes each object active in turn; the caller's comes back.
    gCurObjectHandle = active;
    if (active && *active)
        SetActiveObject(active);
    // Puts the port's origin back before savedClip goes out of scope.
    SetOrigin(bounds.left, bounds.top);
}

void ApplyAlignPalette()
{
    // With no current document there is nothing to align, and Apply does nothing.
    WindowControlBlock* block = gCurDocControlBlock;
    WindowRef document = block ? WindowOfBlock(block) : nullptr;
    if (!document)
        return;
    AlignSelectedObjects(false, AlignPaletteHorizontalCode(), AlignPaletteVerticalCode());
    InvalidateWindowContent(document);
}

void lv::reset_align_palette()
{
    if (gAlignPaletteWindow)
        DisposeWindow(gAlignPaletteWindow);
    gAlignPaletteWindow = nullptr;
    // The controls go away with their window, so these pointers must be cleared with it. The next
    // CreateAlignPalette then builds everything afresh, sample included.
    s_horizontal = s_vertical = s_preview = nullptr;
    dispose_sample();
}
