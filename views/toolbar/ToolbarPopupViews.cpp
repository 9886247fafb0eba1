/*
 * Draws the toolbar's popup buttons and turns a mouse press into a menu choice or a toolbar item
 * action. Create registers the view class and sends the IconViewSetup pointer along in the
 * initialization event, from which Initialize takes the menu, the command and, for two of the
 * members, the target item. The picture that Draw uses arrives separately through SetData. Track
 * chooses by menu and member what a press does, and PerformItemAction sends the event that
 * item_event answers for a glyph item. Each class also shares one counted frame image among its
 * views, so Initialize and the destructor must stay in balance.
 */
#include "views/toolbar/ToolbarPopupViews.h"

#include "foundation/ToolSelection.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "panels/PanelServices.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/Sound.h"
#include "shell/window/ToolPopupWindow.h"
#include "model/WindowTable.h"
#include "views/framework/ControlSupport.h"
#include "views/SegmentView.h"

#include <cstdlib>

CGImageRef GlyphPopupView::sFrameImage;
int GlyphPopupView::sViewCount;
CGImageRef ContainerPopupView::sFrameImage;
int ContainerPopupView::sViewCount;
CGImageRef TPopupView::sFrameImage;
int TPopupView::sViewCount;

namespace {

// One flag per class, passed to register_tview_once, so that Create may call Register every time.
bool g_glyphRegistered, g_containerRegistered, g_plainRegistered;

// Registration and creation both take the ID from this function, which keeps the two from drifting
// apart.
CFStringRef glyph_class_id() { return CFSTR("com.brellansoftware.lettrovane.GlyphPopupView"); }
CFStringRef container_class_id() { return CFSTR("com.brellansoftware.lettrovane.ContainerPopupView"); }
CFStringRef plain_class_id() { return CFSTR("com.brellansoftware.lettrovane.TPopupView"); }

// The member's class-wide frame image and view count.
struct ClassShare {
    CGImageRef* frameImage;
    int* viewCount;
};

// Returns pointers to the class's static members, so the base class can load, count and release
// them without knowing which subclass it serves. Plain leaves the switch and takes the final
// return.
ClassShare share_of(TToolbarPopupView::Member m)
{
    switch (m) {
    case TToolbarPopupView::Member::Glyph: return { &GlyphPopupView::sFrameImage, &GlyphPopupView::sViewCount };
    case TToolbarPopupView::Member::Container:
        return { &ContainerPopupView::sFrameImage, &ContainerPopupView::sViewCount };
    case TToolbarPopupView::Member::Plain: break;
    }
    return { &TPopupView::sFrameImage, &TPopupView::sViewCount };
}

// Shared body of the three Create functions. It registers the class before creating the object,
// and sizes the view only after a success. With a null window the view is not embedded anywhere,
// and the caller has to place it.
OSStatus create_member(CFStringRef classID, OSStatus (*registration)(), HIViewRef* outView, const HIRect* frame,
    WindowRef window, const IconViewSetup* setup)
{
    *outView = nullptr;
    EventRef init = TView::CreateInitializationEvent();
    registration();
    // The parameter carries the pointer, not a copy of the structure. Initialize reads it during
    // HIObjectCreate and copies what it needs, so the setup has to stay valid until then.
    SetEventParameter(init, kEventParamHIObjectInstance, typeVoidPtr, sizeof setup, &setup);
    const OSStatus err = HIObjectCreate(classID, init, outView);
    ReleaseEvent(init);
    if (err == noErr) {
        if (window) {
            ControlRef root = nullptr;
            GetRootControl(window, &root);
            HIViewAddSubview(root, *outView);
        }
        HIViewSetFrame(*outView, frame);
    }
    return err;
}

}

TToolbarPopupView::TToolbarPopupView(HIViewRef view, Member member)
    : TView(view)
    , m_member(member)
{
    ChangeAutoInvalidateFlags(kAutoInvalidateOnActivate | kAutoInvalidateOnHilite | kAutoInvalidateOnEnable, 0);
    // The maximum goes first because a control's value is held within its range. The value 1
    // equals the part that HitTest reports, and HiliteChanged relies on that match.
    SetControlMaximum(view, 1);
    SetControlValue(view, 1);
}

TToolbarPopupView::~TToolbarPopupView()
{
    ReleaseImages();
    // Only a view whose Initialize got as far as counting may count down; one that failed earlier
    // would upset the total. With two views, the first to go leaves 1 and the image stays; the
    // second reaches 0, releases it and clears the pointer, so a later view loads it again.
    if (m_counted) {
        const ClassShare share = share_of(m_member);
        if (--*share.viewCount == 0 && *share.frameImage) {
            CGImageRelease(*share.frameImage);
            *share.frameImage = nullptr;
        }
    }
}

// Drops the view's reference to each image and then the array itself. Pointer and count go back to
// zero together, so it can be called again or on a view that never had images.
void TToolbarPopupView::ReleaseImages()
{
    for (UInt8 i = 0; i < imageCount; ++i)
        CGImageRelease(images[i]);
    std::free(images);
    images = nullptr;
    imageCount = 0;
}

ControlKind TToolbarPopupView::GetKind() { return { FOUR_CHAR_CODE("TbpU"), FOUR_CHAR_CODE("TbpU") }; }

// Draw places its contents from the bounds, so a move or resize needs the whole view drawn again.
OSStatus TToolbarPopupView::BoundsChanged(UInt32, const HIRect&, const HIRect&, RgnHandle)
{
    return HIViewSetNeedsDisplay(GetViewRef(), true);
}

// Minimum and maximum are equal, which fixes the button at 46 by 32, the same size Draw uses for
// the frame.
OSStatus TToolbarPopupView::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    *outMinimum = { 46, 32 };
    *outMaximum = { 46, 32 };
    return noErr;
}

ControlPartCode TToolbarPopupView::HitTest(const HIPoint& where) { return rect_holds(Bounds(), where) ? 1 : 0; }

// The structure and content parts are both the full bounds. Other parts leave outRegion as it was
// and still answer noErr, so callers should pass in an empty region.
OSStatus TToolbarPopupView::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    if (part == kControlStructureMetaPart || part == kControlContentMetaPart) {
        const Rect r = truncated_rect(Bounds());
        RectRgn(outRegion, &r);
    }
    return noErr;
}

OSStatus TToolbarPopupView::Initialize(TCarbonEvent& initEvent)
{
    OSStatus err = TView::Initialize(initEvent);
    if (err)
        return err;
    // A missing or null setup is accepted; the menu, target and command are then not set here.
    const IconViewSetup* setup = nullptr;
    if (initEvent.GetParameter(kEventParamHIObjectInstance, typeVoidPtr, sizeof setup, &setup) == noErr && setup) {
        // A Plain view gets no target, so PerformItemAction does nothing for it.
        if (m_member != Member::Plain)
            target = setup->target;
        menu = setup->menu;
        err = SetControlCommandID(GetViewRef(), setup->command);
        if (err)
            return err;
    }
    const ClassShare share = share_of(m_member);
    // Only the first view of a class loads the image. A failure returns before the count goes up,
    // and m_counted stays false to tell the destructor so.
    if (!*share.frameImage) {
        if (lv::bundle_resource_path("ShadowedPopup", "png").empty())
            return paramErr;
        *share.frameImage = LoadBundlePNGImage("ShadowedPopup.png");
        if (!*share.frameImage)
            return memFullErr;
    }
    ++*share.viewCount;
    m_counted = true;
    return noErr;
}

// Replaces the view's images with the caller's set. Null data is accepted and changes nothing,
// while a count of 0 empties the set. The old images are released before the new ones are
// retained, so the caller must hold its own references during the call.
OSStatus TToolbarPopupView::SetData(OSType tag, ControlPartCode, Size size, const void* data)
{
    if (tag != FOUR_CHAR_CODE("svic"))
        return eventNotHandledErr;
    if (!data)
        return noErr;
    if (size != Size(sizeof(PopupViewImages)))
        return errDataSizeMismatch;
    const auto* given = static_cast<const PopupViewImages*>(data);
    ReleaseImages();
    if (given->count == 0)
        return noErr;
    images = static_cast<CGImageRef*>(std::calloc(given->count, sizeof(CGImageRef)));
    if (!images)
        return memFullErr;
    // Set only once the array exists, so after a failed allocation the count is still 0 and Draw
    // never indexes a null array.
    imageCount = given->count;
    for (UInt8 i = 0; i < imageCount; ++i)
        images[i] = CGImageRetain(given->images[i]);
    Invalidate();
    return noErr;
}

void TToolbarPopupView::Draw(RgnHandle, CGContextRef context)
{
    const HIRect b = Bounds();
    if (imageCount == 0)
        return;
    if (m_member == Member::Plain) {
        // Centres a 32-wide image across the view: at a width of 46 it starts (46 - 32) / 2 = 7
        // from the left edge.
        draw_image_upright(context, CGRectMake(b.origin.x + (b.size.width - 32) / 2, b.origin.y, 32, 32), images[0]);
        return;
    }
    const CGRect frame = CGRectMake(b.origin.x, b.origin.y, 46, 32);
    draw_image_upright(context, frame, images[0]);
    // Leaves room for the frame's border and shadow around the glyph. With the view at the origin,
    // 46 by 32 shrinks to left 3, top 3, right 43, bottom 29, and moving up by 1 gives top 2 and
    // bottom 28. A glyph of 0 draws the frame alone.
    Rect q = truncated_rect(frame);
    InsetRect(&q, 3, 3);
    OffsetRect(&q, 0, -1);
    const HIRect inner = lv::hirect_from_rect(q);
    if (gGlyphToolGlyph != 0)
        DrawGlyphPresetIntoCGContext(&inner, gGlyphToolGlyph, 0, context, 0, false, false);
}

// Sends the event straight to the toolbar item's own target, not through the view hierarchy, with
// the view's command in the direct object. If the command cannot be read or attached, nothing is
// sent, but the event is still released.
void TToolbarPopupView::PerformItemAction()
{
    if (!target)
        return;
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemPerformAction, GetCurrentEventTime(), 0, &event)
        != noErr)
        return;
    HICommand command {};
    if (GetControlCommandID(GetViewRef(), &command.commandID) == noErr
        && SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command) == noErr)
        SendEventToEventTarget(event, HIObjectGetEventTarget(target));
    ReleaseEvent(event);
}

// Handles a press from mouse down to its end. A menu takes precedence; without one, a Container
// acts on the press itself, while a Glyph waits for the release. The region is disposed of on both
// ways out.
OSStatus TToolbarPopupView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    RgnHandle region = NewRgn();
    OSStatus err = GetRegion(kControlContentMetaPart, region);
    HIPoint where {};
    if (err == noErr)
        err = event.GetHIPointParameter(kEventParamMouseLocation, &where);
    if (err) {
        DisposeRgn(region);
        return err;
    }
    // A Point holds the vertical value first, so y comes before x here.
    const Point local { SInt16(where.y), SInt16(where.x) };
    if (PtInRgn(local, region)) {
        Invalidate();
        if (menu) {
            const Point at = ViewBottomLeftOnScreen(GetViewRef());
            // The result holds the menu ID in its high word and the item number in its low word:
            // 0x00800003 means item 3 of menu 128, and 0 means no choice. Only the Plain member
            // stores the item number as its value.
            const long chosen = PopUpMenuSelect(menu, SInt16(at.v + 20), at.h, 1);
            if (m_member == Member::Plain)
                SetValue(SInt16(chosen & 0xFFFF));
        } else if (m_member == Member::Container) {
            PerformItemAction();
            UInt32 command = 0;
            GetControlCommandID(GetViewRef(), &command);
            if (command == FOUR_CHAR_CODE("Cpop"))
                SysBeep(1);
        } else {
            MouseTrackingResult result = kMouseTrackingMouseDragged;
            Point at {};
            // Waits for release or cancel without testing where the mouse is, so a Glyph acts even
            // when the button is let go outside the view. A cancel or a tracking error skips the
            // action.
            while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled) {
                err = TrackMouseLocation(GetWindowPort(GetOwner()), &at, &result);
                if (err)
                    break;
            }
            if (err == noErr && result == kMouseTrackingMouseUp && m_member == Member::Glyph)
                PerformItemAction();
        }
    }
    *outPart = kControlButtonPart;
    DisposeRgn(region);
    return err;
}

OSStatus TToolbarPopupView::ControlHit(ControlPartCode part, UInt32)
{
    if (m_member != Member::Plain) {
        SetValue(part);
        // Parts 1 to 8 become variants 0 to 7, and a part outside that range gives 8: part 3 gives
        // 2, part 10 gives 8.
        gCurrentShapeVariant = part >= 1 && part <= 8 ? part - 1 : 8;
    }
    InvalidateWindowContent(FrontNonFloatingWindow());
    return noErr;
}

OSStatus TToolbarPopupView::HiliteChanged(ControlPartCode, ControlPartCode, RgnHandle)
{
    const SInt16 value = SInt16(GetValue());
    // True when the highlighted part equals the control's value, as when the initial value of 1
    // meets a press on part 1. The reset to no highlight does not pass, because the value must be
    // above 0.
    if (value > 0 && value == GetHilite()) {
        SetActiveObject(gCurObjectHandle);
        WindowRef popup = GetCurrentToolPopupWindow();
        // The popup window is moved and shown only when HidePopupWindowsExcept returns false.
        if (popup && !HidePopupWindowsExcept(popup, nullptr, nullptr)) {
            Rect content {};
            WindowRef front = FrontNonFloatingWindow();
            if (front && GetWindowControlBlock(front))
                GetWindowBounds(front, kWindowContentRgn, &content);
            // Placed relative to the front window's content: with its corner at left 100, top 80,
            // the popup goes to (104, 60). It is moved before being shown, so it does not appear
            // at its old place first.
            MoveWindowStructure(popup, SInt16(content.left + 4), SInt16(content.top - 20));
            ShowWindow(popup);
            BringToFront(popup);
        }
    }
    Invalidate();
    return noErr;
}

GlyphPopupView::GlyphPopupView(HIViewRef view)
    : TToolbarPopupView(view, Member::Glyph)
{
}
ContainerPopupView::ContainerPopupView(HIViewRef view)
    : TToolbarPopupView(view, Member::Container)
{
}
TPopupView::TPopupView(HIViewRef view)
    : TToolbarPopupView(view, Member::Plain)
{
}

OSStatus GlyphPopupView::Register() { return register_tview_once(&g_glyphRegistered, glyph_class_id(), Construct); }
OSStatus ContainerPopupView::Register()
{
    return register_tview_once(&g_containerRegistered, container_class_id(), Construct);
}
OSStatus TPopupView::Register() { return register_tview_once(&g_plainRegistered, plain_class_id(), Construct); }

// The constructor is private, so this function, passed to register_tview_once, is the way a view
// object comes into being. The other two classes follow the same pattern.
OSStatus GlyphPopupView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new GlyphPopupView(view);
    return noErr;
}
OSStatus ContainerPopupView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new ContainerPopupView(view);
    return noErr;
}
OSStatus TPopupView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TPopupView(view);
    return noErr;
}

OSStatus GlyphPopupView::Create(HIViewRef* outView, const HIRect* frame, WindowRef window, const IconViewSetup* setup)
{
    return create_member(glyph_class_id(), Register, outView, frame, window, setup);
}
OSStatus ContainerPopupView::Create(HIViewRef* outView, const HIRect* frame, WindowRef window,
    const IconViewSetup* setup)
{
    return create_member(container_class_id(), Register, outView, frame, window, setup);
}
OSStatus TPopupView::Create(HIViewRef* outView, const HIRect* frame, WindowRef window, const IconViewSetup* setup)
{
    return create_member(plain_class_id(), Register, outView, frame, window, setup);
}
