/*
 * Draws a toolbar item's picture or icon and turns a press on it into an action. CreateIconView
 * passes a pointer to the setup record through the creation event, and Initialize copies from it
 * the fields that drawing and tracking use later. Track then chooses by those fields: a menu pops
 * up and its choice is carried out, a plain button sends its command at once, and a view that
 * tracks until release leaves the command to ControlHit. SendCommand wraps the view's command ID
 * in a toolbar event aimed at the item.
 */
#include "views/IconView.h"

#include "cocoa/CocoaServices.h"
#include "model/SelectionQueries.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/window/MenuTables.h"
#include "foundation/MenuCommandCalls.h"
#include "views/framework/ControlSupport.h"

namespace {

bool g_registered = false;
ToolbarClientActions g_actions;

CFStringRef class_id() { return CFSTR("com.brellansoftware.TIconView"); }

}

// The whole struct is copied, so a call replaces all three callbacks, and one left null in the new
// set is unset again.
void SetToolbarClientActions(const ToolbarClientActions& actions) { g_actions = actions; }
const ToolbarClientActions& GetToolbarClientActions() { return g_actions; }

TIconView::TIconView(HIViewRef view)
    : TView(view)
{
    ChangeAutoInvalidateFlags(kAutoInvalidateOnHilite, 0);
}

TIconView::~TIconView()
{
    if (timer)
        RemoveEventLoopTimer(timer);
}

OSStatus TIconView::Register() { return register_tview_once(&g_registered, class_id(), Construct); }

OSStatus TIconView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TIconView(view);
    return noErr;
}

ControlKind TIconView::GetKind() { return { FOUR_CHAR_CODE("TtdV"), FOUR_CHAR_CODE("TtdV") }; }

OSStatus TIconView::Initialize(TCarbonEvent& initEvent)
{
    OSStatus err = TView::Initialize(initEvent);
    if (err)
        return err;
    IconViewSetup* setup = nullptr;
    // The parameter holds the address of the record, not the record itself, hence the size of a
    // pointer. The record must stay valid until creation returns; afterwards the view no longer
    // needs it, but the icon, menu and image are kept as plain references and must outlive the
    // view's use of them.
    err = initEvent.GetParameter(kEventParamHIObjectInstance, typeVoidPtr, sizeof setup, &setup);
    if (err)
        return err;
    if (!setup)
        return paramErr;
    iconRef = setup->icon;
    menu = setup->menu;
    image = setup->image;
    target = setup->target;
    tracksUntilRelease = setup->tracksUntilRelease;
    // The command ID is stored on the control rather than in a field; SendCommand reads it back
    // from there.
    return SetControlCommandID(GetViewRef(), setup->command);
}

// Sends the command for views that track until release; the others have already acted inside
// Track. Answering eventNotHandledErr lets the hit travel on to further handlers.
OSStatus TIconView::ControlHit(ControlPartCode, UInt32)
{
    if (tracksUntilRelease)
        SendCommand();
    return eventNotHandledErr;
}

void TIconView::Draw(RgnHandle, CGContextRef context) { DrawContent(context); }

OSStatus TIconView::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    // Structure and content are both the full bounds. For another part the region is left as the
    // caller passed it, still with noErr.
    if (part == kControlStructureMetaPart || part == kControlContentMetaPart) {
        const Rect r = truncated_rect(Bounds());
        RectRgn(outRegion, &r);
    }
    return noErr;
}

ControlPartCode TIconView::HitTest(const HIPoint&) { return kControlButtonPart; }

// Equal minimum and maximum keep the toolbar from stretching or shrinking the view.
OSStatus TIconView::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    *outMinimum = { 32, 32 };
    *outMaximum = { 32, 32 };
    return noErr;
}

void TIconView::SendCommand()
{
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemPerformAction, GetCurrentEventTime(),
            kEventAttributeNone, &event)
        != noErr)
        return;
    HICommand command {};
    // The event goes out only when the command ID could be read and attached and there is a
    // target; otherwise it is dropped silently. It is released in either case, since it was
    // created here.
    if (GetControlCommandID(GetViewRef(), &command.commandID) == noErr
        && SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command) == noErr
        && target)
        SendEventToEventTarget(event, HIObjectGetEventTarget(target));
    ReleaseEvent(event);
}

void TIconView::DrawContent(CGContextRef context)
{
    const HIRect b = Bounds();
    if (image)
        draw_image_upright(context, CGRectMake(0, 0, b.size.width, b.size.height), image);
    if (iconRef) {
        // The icon gets a square as high as the view, centred across it: a view 48 wide and 32
        // high starts the icon 8 from the left. It is drawn after the image, so it lies on top
        // when both are set.
        const HIRect square = HIRectMake(b.origin.x + (b.size.width - b.size.height) * 0.5f, b.origin.y,
            b.size.height, b.size.height);
        PlotIconInRect(this, context, &square, iconRef, kTransformNone);
    }
}

OSStatus TIconView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    RgnHandle region = NewRgn();
    OSStatus err = GetRegion(kControlContentMetaPart, region);
    if (err) {
        DisposeRgn(region);
        return err;
    }
    // The press arrives in view coordinates; the region is the view's bounds.
    HIPoint where {};
    err = event.GetHIPointParameter(kEventParamMouseLocation, &where);
    if (err) {
        DisposeRgn(region);
        return err;
    }
    // A QuickDraw Point takes the vertical coordinate first, so y comes before x.
    const Point local { SInt16(where.y), SInt16(where.x) };
    if (PtInRgn(local, region)) {
        pressed = true;
        Invalidate();
        if (menu) {
            const Point at = ViewBottomLeftOnScreen(GetViewRef());
            const long chosen = PopUpMenuSelect(menu, at.v, at.h, 5);
            // The low 16 bits of the menu result are the item number, counted from 1, and 0 means
            // nothing was chosen. Both grids below subtract 1 to get an index from 0, so item 3 is
            // entry 2.
            const SInt16 item = SInt16(chosen & 0xFFFF);
            if (item > 0) {
                if (menu == gDistortionsGridMenu) {
                    // Cell n is entry n - 1 of the shape table: the Shape menu's item for
                    // that entry makes the change, with its undo and redraw.
                    if (CheckSingleStyledSelection(SInt16(item - 1)))
                        HandleMenuCommand((SInt32(kShapeMenuID) << 16) | SInt32(item - 1 + kFirstShapeEntryItem));
                } else if (menu == gContainersGridMenu) {
                    OpenCocoaEditorForPanelObject(SInt16(item - 1));
                }
            }
        } else if (!tracksUntilRelease) {
            SendCommand();
        } else {
            // The command goes out from ControlHit, wherever the button comes up.
            MouseTrackingResult result = kMouseTrackingMouseDragged;
            Point at {};
            // Stays here until the button comes up or tracking is cancelled. A tracking error also
            // ends the loop and becomes the method's result.
            while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled) {
                err = TrackMouseLocation(GetWindowPort(GetOwner()), &at, &result);
                if (err)
                    break;
            }
        }
    }
    pressed = false;
    *outPart = kControlButtonPart;
    DisposeRgn(region);
    return err;
}

OSStatus CreateIconView(HIViewRef* outView, const HIRect* frame, WindowRef window, IconViewSetup* setup)
{
    *outView = nullptr;
    EventRef init = TView::CreateInitializationEvent();
    // The class must be registered before HIObjectCreate can find it by its ID, so this comes
    // first.
    TIconView::Register();
    SetEventParameter(init, kEventParamHIObjectInstance, typeVoidPtr, sizeof setup, &setup);
    const OSStatus err = HIObjectCreate(class_id(), init, outView);
    ReleaseEvent(init);
    if (err == noErr) {
        // Without a window the view is left without a parent, for the caller to place. With one it
        // is embedded before the frame is set, so the frame counts in the root's coordinates.
        if (window) {
            ControlRef root = nullptr;
            GetRootControl(window, &root);
            HIViewAddSubview(root, *outView);
        }
        HIViewSetFrame(*outView, frame);
    }
    return err;
}

void PlotIconInRect(TView*, CGContextRef context, const HIRect* rect, IconRef icon, IconTransformType transform)
{
    CGContextSaveGState(context);
    // Mirrors the drawing about the rectangle's own middle, so the icon is turned over but stays
    // in place. With top 10 and height 32 the shift is 52, and y becomes 52 - y: 10 and 42 change
    // places.
    CGContextTranslateCTM(context, 0, rect->origin.y + (rect->origin.y + rect->size.height));
    CGContextScaleCTM(context, 1, -1);
    const CGRect r = CGRectMake(rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
    PlotIconRefInContext(context, &r, kAlignNone, transform, nullptr, kPlotIconRefNormalFlags, icon);
    CGContextRestoreGState(context);
}

Point ViewBottomLeftOnScreen(HIViewRef view)
{
    WindowRef window = GetControlOwner(view);
    HIRect r;
    HIViewGetBounds(view, &r);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    // Converts the bounds to the content view's coordinates, to which the content area's global
    // corner is then added. A view whose bottom left is 8 across and 32 down, in a window with
    // content at left 50 and top 100, gives v 132 and h 58.
    HIViewConvertRect(&r, view, content);
    Rect bounds {};
    GetWindowBounds(window, kWindowContentRgn, &bounds);
    return Point { SInt16(bounds.top + SInt16(r.origin.y + r.size.height)), SInt16(bounds.left + SInt16(r.origin.x)) };
}
