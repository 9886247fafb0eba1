/*
 * Runs the toolbar's opacity popup, from building its window to changing the selected objects. A
 * press in the slider pane goes from PaneHandler to TrackOpacitySlider, which turns each pointer
 * position into a step with OpacityValueAtX, shows it with SetOpacitySliderValue and writes it to
 * the document with ApplyOpacityToSelection. RefreshOpacityPopup goes the other way, from the
 * current object to the slider. All of them share gOpacityPopup, whose layout the constructor must
 * load before anything is drawn or hit-tested.
 */
#include "palettes/popups/OpacityPopup.h"

#include "foundation/ResetRegistry.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "palettes/popups/PopupDrawers.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/WindowCloseWidget.h"
#include "palettes/popups/PopupPlacement.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "platform/cf/CFString.h"
#include "platform/core/Time.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Sound.h"
#include "views/IconView.h"
#include "views/toolbar/ToolbarWindow.h"
#include "render/ObjectRendering.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

OpacityPopupState gOpacityPopup;

namespace {

// The six steps a per cent are also written out as / 6 in OpacityPercentForValue and * 6 in
// RefreshOpacityPopup, so the three must change together.
constexpr UInt16 kSteps = 600;
constexpr double kTrackWait = 4.001;

SInt16 width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 height(const Rect& r) { return SInt16(r.bottom - r.top); }

// Both rectangles are in window coordinates, while a pane draws from its own origin: a track at
// left 30 in a pane at left 20 is drawn from x 10.
CGRect cg_in(const Rect& r, ControlRef pane)
{
    const Rect at = WorkshopViewRectInWindow(pane);
    return CGRectMake(r.left - at.left, r.top - at.top, width(r), height(r));
}

void draw_slider(CGContextRef context)
{
    if (!context)
        return;
    const Rect track = gOpacityPopupLayout[1];
    const CGRect t = cg_in(track, gOpacityPopup.slider);
    // A white-to-black ramp under the track says which way is opaque.
    for (int i = 0; i < 60; ++i) {
        CGContextSetGrayFillColor(context, 1 - i / 60.0, 1);
        // Each of the 60 strips is one unit wider than its share, so neighbours overlap and no
        // seam shows between them.
        CGContextFillRect(context, CGRectMake(t.origin.x + t.size.width * i / 60, t.origin.y + 4, t.size.width / 60 + 1, t.size.height - 8));
    }
    CGContextSetGrayStrokeColor(context, 0.4, 1);
    CGContextStrokeRect(context, CGRectInset(CGRectMake(t.origin.x, t.origin.y + 4, t.size.width, t.size.height - 8), 0.5, 0.5));
    // The thumb is centred on the value: at 450 of 600 on a track 600 wide it stands 450 from the
    // left and covers 444 to 456. At either end it reaches 6 beyond the track.
    const float x = t.origin.x + t.size.width * gOpacitySliderValue / kSteps;
    const CGRect thumb = CGRectMake(x - 6, t.origin.y, 12, t.size.height);
    CGContextSetRGBFillColor(context, 0.55, 0.7, 0.95, 0.85);
    CGContextFillRect(context, thumb);
    CGContextSetRGBStrokeColor(context, 0.1, 0.25, 0.6, 1);
    CGContextStrokeRect(context, CGRectInset(thumb, 0.5, 0.5));
}

void draw_sample(CGContextRef context)
{
    if (!context)
        return;
    HIRect hb {};
    HIViewGetBounds(gOpacityPopup.sample, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    // A checker board behind the sample shows what shines through.
    for (int y = 0; y * 6 < b.size.height; ++y)
        for (int x = 0; x * 6 < b.size.width; ++x) {
            CGContextSetGrayFillColor(context, (x + y) % 2 ? 0.75 : 1, 1);
            CGContextFillRect(context, CGRectMake(x * 6, y * 6, 6, 6));
        }
    // Painted after the board, so the squares show through in proportion to the alpha. The inset
    // of 3 leaves a rim of bare board for comparison.
    CGContextSetRGBFillColor(context, 0.8, 0.1, 0.1, gOpacityAlpha);
    CGContextFillRect(context, CGRectInset(b, 3, 3));
    CGContextSetGrayStrokeColor(context, 0.4, 1);
    CGContextStrokeRect(context, CGRectInset(b, 0.5, 0.5));
}

// Serves both panes. The user data is the control itself, as InstallPopupControlHandler passes it,
// and whatever is not the slider is drawn as the sample.
OSStatus PaneHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* control = static_cast<ControlRef>(userData);
    const UInt32 kind = GetEventKind(event);
    if (kind == kEventControlDraw) {
        CGContextRef context = WorkshopDrawContext(event);
        if (control == gOpacityPopup.slider)
            draw_slider(context);
        else
            draw_sample(context);
        return noErr;
    }
    if (kind == kEventControlClick && control == gOpacityPopup.slider) {
        const Point local = WorkshopClickPoint(control, event);
        const Rect at = WorkshopViewRectInWindow(control);
        // The click comes in pane coordinates, but the track's rectangle is in window coordinates,
        // so the pane's origin is added back. The call returns only when the drag is over.
        TrackOpacitySlider({ SInt16(local.v + at.top), SInt16(local.h + at.left) });
        return noErr;
    }
    return eventNotHandledErr;
}

void install(ControlRef control) { InstallPopupControlHandler(control, PaneHandler); }

void redraw()
{
    // Either control may still be null: the constructor sets the first value before the slider
    // pane exists.
    for (ControlRef c : { gOpacityPopup.slider, gOpacityPopup.sample })
        if (c)
            HIViewSetNeedsDisplay(c, true);
}

void invalidate_document()
{
    if (!gCurDocControlBlock)
        return;
    if (WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref))
        InvalidateWindowContent(window);
}

}

ToolBarOpacityPopup::ToolBarOpacityPopup()
    : TWindow(kFloatingWindowClass, kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute,
          [] {
              // Static, because the base class gets a pointer to it after the lambda has returned.
              static const Rect initial = { 320, 320, 738, 630 };
              return &initial;
          }())
{
    // Without a window the constructor stops here, and MakePopupOnce then sees the null reference,
    // deletes the object and stores nothing.
    WindowRef window = GetWindowRef();
    if (!window)
        return;
    gPopupWindows.opacityToolbarPopup = window;
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    EnsurePopupWindowGroup();
    SetWindowGroup(window, gPopupWindowGroup);
    // Must come before the controls are made, since they and the window's size are taken from
    // these rectangles.
    LoadWorkshopLayout(670, gOpacityPopupLayout, 5, kLayoutAsStored);
    const Rect content = gOpacityPopupLayout[4];
    if (width(content) > 0 && height(content) > 18)
        SizeWindow(window, width(content), SInt16(height(content) - 18), false);
    SetTitle(CFSTR("Opacity"));
    gOpacityPopup.sample = MakeWorkshopPane(window, nullptr, gOpacityPopupLayout[3]);
    install(gOpacityPopup.sample);
    const Rect label = gOpacityPopupLayout[0];
    gOpacityPopup.label = MakeWorkshopText(window, nullptr, { SInt16(label.bottom - 15), label.left, label.bottom, label.right }, "");
    // Needs the label already made so that its first text is set: 450 / 6 gives 75 %.
    SetOpacitySliderValue(450);
    gOpacityPopup.slider = MakeWorkshopPane(window, nullptr, gOpacityPopupLayout[2]);
    const ControlID id = { FOUR_CHAR_CODE("slid"), 5 };
    if (gOpacityPopup.slider)
        SetControlID(gOpacityPopup.slider, &id);
    install(gOpacityPopup.slider);
    CreateCustomWindowWidget(window);
}

// Clears the shared references so that SetOpacitySliderValue and the popup set no longer reach
// controls and a window that are going away.
ToolBarOpacityPopup::~ToolBarOpacityPopup()
{
    gPopupWindows.opacityToolbarPopup = nullptr;
    gOpacityPopup.slider = gOpacityPopup.sample = gOpacityPopup.label = nullptr;
}

Boolean ToolBarOpacityPopup::UpdateCommandStatus(const HICommand& command)
{
    return EnablePopupGrowCommand(command);
}

Boolean ToolBarOpacityPopup::HandleCommand(const HICommand& command)
{
    return HandlePopupBeepCommands(command);
}

OSStatus ToolBarOpacityPopup::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    // The close box only hides the window. Passing the event on would let the standard handler
    // dispose of it, while gOpacityPopup.window still refers to it for the next toggle.
    if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowClose) {
        Hide();
        return noErr;
    }
    return TWindow::HandleEvent(callRef, event);
}

void ToolBarOpacityPopup::ShowBelowRect(const HIRect& anchor)
{
    Rect structure {};
    GetWindowBounds(GetWindowRef(), kWindowStructureRgn, &structure);
    // Half the popup's width is taken from the item's middle: an item at 400, 40 wide, and a popup
    // 310 wide give 400 + 20 - 155 = 265.
    const SInt16 x = SInt16(std::trunc(anchor.origin.x + anchor.size.width * 0.5 - (structure.right - structure.left) / 2));
    const SInt16 y = SInt16(std::trunc(anchor.origin.y + anchor.size.height));
    // The toolbar gives its item in the document window's coordinates; without a document
    // the rectangle is taken as global.
    WindowRef window = GetWindowRef();
    WindowRef parent = gCurDocControlBlock ? WindowOfBlock(gCurDocControlBlock) : nullptr;
    if (!parent || PlaceWindow(window, parent, kWindowAtParentTopLeftOffset, x, y) != noErr)
        (void)MoveWindowStructure(window, x, y); // a window that cannot move is shown where it is
    // Hung below its item it may land on the menu bar or the tool palette, which must stay
    // reachable.
    MoveWindowBelowDocumentBars(window);
    // Forced, because the window is not visible yet and an unforced refresh would return without
    // taking up the current object's opacity.
    RefreshOpacityPopup(true);
    TWindow::Show();
}

WindowRef GetOpacityPopupWindow()
{
    return MakePopupOnce(gOpacityPopup.window);
}

void ToggleOpacityPopup(const HIRect& anchor)
{
    if (!GetOpacityPopupWindow())
        return;
    if (gOpacityPopup.window->IsVisible()) {
        gOpacityPopup.window->Hide();
    } else {
        // Clears away other popups before this one opens. This one is hidden at this point, so the
        // call does not touch it.
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        gOpacityPopup.window->ShowBelowRect(anchor);
        BringToFront(gOpacityPopup.window->GetWindowRef());
    }
    gOpacityPopupLastToggle = TickCount();
}

// Whole per cents, rounded down: 599 gives 99 and only 600 gives 100.
SInt16 OpacityPercentForValue(SInt32 value) { return SInt16(std::clamp<SInt32>(value / 6, 0, 100)); }

void SetOpacitySliderValue(UInt16 value)
{
    gOpacitySliderValue = std::min<UInt16>(value, kSteps);
    // The alpha follows the whole per cent, not the step: 453 gives 75 and so 0.75, while the
    // thumb still stands at 453.
    gOpacityAlpha = OpacityPercentForValue(gOpacitySliderValue) / 100.0f;
    if (gOpacityPopup.label) {
        GetMessageString(407);
        char text[300];
        // The message is a Pascal string, so its length byte limits the copy. At most 255
        // characters, three digits and the sign fit in the 300 bytes. Rounding keeps a float
        // product just under a whole number from showing one per cent too few.
        std::snprintf(text, sizeof text, "%.*s%d %%", int(gMessageString[0]), reinterpret_cast<const char*>(gMessageString + 1),
            int(std::lround(gOpacityAlpha * 100)));
        CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingMacRoman);
        SetControlData(gOpacityPopup.label, 0, kControlStaticTextCFStringTag, sizeof s, &s);
        CFRelease(s);
        HIViewSetNeedsDisplay(gOpacityPopup.label, true);
    }
    redraw();
}

void RefreshOpacityPopup(Boolean force)
{
    // Without a current object the slider keeps its last value.
    if (!gOpacityPopup.window || !gCurObjectHandle || !*gCurObjectHandle)
        return;
    if (!force && !gOpacityPopup.window->IsVisible())
        return;
    // An object at 75 puts the slider at 450. The product is clamped as a 32-bit number before it
    // is narrowed to UInt16.
    SetOpacitySliderValue(UInt16(std::clamp<SInt32>(SInt32((*gCurObjectHandle)->opacity()) * 6, 0, kSteps)));
    if (force)
        InvalidateWindowContent(gOpacityPopup.window->GetWindowRef());
}

UInt16 OpacityValueAtX(SInt32 x, UInt16 current)
{
    const Rect track = gOpacityPopupLayout[1];
    const SInt32 span = track.right - track.left;
    // A missing layout leaves the track without width: the value stays.
    if (span <= 0)
        return current;
    // A pointer dragged past either end counts as that end. On a track 200 wide, 50 from the left
    // gives 50 * 600 / 200 = 150, or 25 per cent.
    const SInt32 clamped = std::clamp<SInt32>(x, track.left, track.right);
    return UInt16(std::min<SInt32>((clamped - track.left) * kSteps / span, kSteps));
}

// Walks the objects from the last one back and changes those that are styled, active and not yet
// at this percentage. The undo snapshot waits for the first real change, so a drag that alters
// nothing prepares none. It relies on TrackOpacitySlider to clear undoPrepared around each drag.
void ApplyOpacityToSelection(SInt16 percent)
{
    percent = std::clamp<SInt16>(percent, 0, 100);
    bool changed = false;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        if (!IsStyledObject(h) || !(*h)->active() || (*h)->opacity() == unsigned(percent))
            continue;
        if (!gOpacityPopup.undoPrepared) {
            // Must run before set_opacity, so that the snapshot still holds the old opacities.
            PrepareUndo(kUndoSnapshot, 0, 0, 0);
            gOpacityPopup.undoPrepared = true;
        }
        (*h)->set_opacity(unsigned(percent));
        MarkObjectChanged(h, false);
        changed = true;
    }
    if (!changed)
        return;
    // Counted once a call, however many objects changed.
    BumpDocumentChangeCount();
    gFileIsDirty = 1;
    invalidate_document();
}

void TrackOpacitySlider(Point start)
{
    gOpacityPopup.undoPrepared = false;
    auto follow = [](Point p) {
        const UInt16 value = OpacityValueAtX(p.h, gOpacitySliderValue);
        // The pointer can be reported again without having moved to another step; nothing is
        // redrawn or applied then.
        if (value == gOpacitySliderValue)
            return;
        SetOpacitySliderValue(value);
        ApplyOpacityToSelection(SInt16(SInt32(value) * 100 / kSteps));
    };
    // The press itself is applied first, because TrackPopupMouse does nothing when the button is
    // already up; a quick click would otherwise be lost.
    follow(start);
    TrackPopupMouse(gOpacityPopup.window ? gOpacityPopup.window->GetWindowRef() : nullptr, kTrackWait, follow);
    gOpacityPopup.undoPrepared = false;
}

void lv::reset_opacity_popup()
{
    // The window takes its controls with it.
    delete gOpacityPopup.window;
    // Assigned in place after the delete, whose destructor still writes to this record. The
    // header's references stay bound to the same fields.
    gOpacityPopup = OpacityPopupState {};
}

// After the shell's reset, at the end of which the palettes' state was always cleared.
const lv::RegisterReset g_reset_opacity_popup("opacity popup", 55, lv::reset_opacity_popup);

void BindOpacityPopupToolbarItem()
{
    // The present actions are read first and only one is replaced, so those set by others survive.
    ToolbarClientActions actions = GetToolbarClientActions();
    actions.toggleOpacityPopup = [](const HIRect* item) {
        HIRect anchor {};
        if (ToolbarButtonBoundsOnScreen(item, &anchor))
            ToggleOpacityPopup(anchor);
    };
    SetToolbarClientActions(actions);
}
