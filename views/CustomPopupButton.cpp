/*
 * Runs the workshop's swatch buttons, whose behaviour depends on a role kept in a map beside the
 * view. Events enter through CustomPopupButtonEventHandler, which passes drawing, clicks, tracking
 * and disposal to the local functions through a table of callbacks. Clicks and held presses act
 * only if the role's page is the workshop page on show. They work through shared globals, such as
 * the popup's selection, the colour index and the current popup button, which must be set before a
 * popup reads them.
 */
#include "views/CustomPopupButton.h"

#include "foundation/ui/BusyCursor.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/core/Time.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "styles/WorkshopSelection.h"
#include "views/framework/ControlSupport.h"
#include "views/SliderPopups.h"
#include "views/framework/TWindow.h"

#include <cmath>
#include <map>

HIObjectClassRef gCustomPopupButtonClass = nullptr;

namespace {

// The press re-follows the fill-type popup this often while the button is held still.
constexpr double kHoldInterval = 0.111;
constexpr OSType kColorPanelCommand = FOUR_CHAR_CODE("SHCP");

// Roles are held outside the view's record. Entries are added by SetCustomPopupButtonRole and
// removed when the view is disposed of.
std::map<HIViewRef, CustomPopupButtonRole> g_roles;

// One description serves creation, registration and the factory, so they agree on the class ID,
// the record size and the handled events.
const PlainViewClass kClass { CFSTR("com.brellansoftware.lettrovane.HICustomPopupButton"), nullptr,
    sizeof(CustomPopupButtonData), CustomPopupButtonFactoryHandler, CustomPopupButtonEventHandler, kButtonViewEvents,
    UInt32(std::size(kButtonViewEvents)), &gCustomPopupButtonClass, nullptr };

// Answers a copy, and a default role for a button that has none. It uses find because indexing the
// map would insert an entry for each button asked about.
CustomPopupButtonRole role_of(HIViewRef button)
{
    const auto it = g_roles.find(button);
    return it == g_roles.end() ? CustomPopupButtonRole {} : it->second;
}

// Fill-kind buttons qualify regardless of the flag; a shader button needs it set.
bool opens_fill_type_popup(const CustomPopupButtonRole& role)
{
    return role.kind == kSwatchFillKind || (role.kind == kSwatchShader && role.opensFillTypePopup);
}

bool visible(WindowRef w) { return w && IsWindowVisible(w); }

// The button's face: a bevelled well (lighter for the fill buttons, which show a picture
// of the fill kind over it), then the element's fill preview inside it.
void draw_button(HIViewRef view, CGContextRef context)
{
    const CustomPopupButtonRole role = role_of(view);
    Rect r = truncated_rect(view_bounds(view));
    const bool fill = role.kind == kSwatchFillKind || role.kind == kSwatchShader;
    const bool pressed = GetControlHilite(view) != 0;
    const CGRect face = CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
    CGContextSetGrayFillColor(context, pressed ? 0.62 : (fill ? 0.93 : 0.86), 1);
    CGContextFillRect(context, face);
    CGContextSetGrayStrokeColor(context, 0.4, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(face, 0.5, 0.5));
    // A translucent white line up the left side and along the top gives the raised edge. It lies
    // 1.5 points in, just inside the grey outline.
    CGContextSetGrayStrokeColor(context, 1, 0.8);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, face.origin.x + 1.5, face.origin.y + face.size.height - 1.5);
    CGContextAddLineToPoint(context, face.origin.x + 1.5, face.origin.y + 1.5);
    CGContextAddLineToPoint(context, face.origin.x + face.size.width - 1.5, face.origin.y + 1.5);
    CGContextStrokePath(context);
    // The insets leave a wider margin on the fill buttons. On a 40 by 30 button the preview is 20
    // by 14 for a fill or shader button and 32 by 22 for a colour button. A fill-kind button whose
    // fill needs no preview stops here with only its face drawn.
    if (role.kind == kSwatchFillKind) {
        if (!CurrentFillNeedsPreview())
            return;
        InsetRect(&r, 10, 8);
    } else if (role.kind == kSwatchShader) {
        InsetRect(&r, 10, 8);
    } else {
        InsetRect(&r, 4, 4);
    }
    DrawFillPreview(view, &r, context);
}

// The colour popup state of a fore or back button on its page.
void prepare_colour(const CustomPopupButtonRole& role, bool setCurrent, HIViewRef button)
{
    const bool fore = role.kind == kSwatchForeColor;
    SInt16 index;
    // Page 2 takes the effect's own colour indexes; the other pages share those of the current
    // element.
    if (role.page == 2)
        index = fore ? GetCurrentEffectForeColorIndex() : GetCurrentEffectBackColorIndex();
    else
        index = fore ? GetCurrentForeColorIndex() : GetCurrentBackColorIndex();
    PrepareColorPopupState(index, fore);
    // Only page 0 records the button, and only for a click. A followed press passes false, so
    // dragging doesn't change which button counts as the popup's owner.
    if (setCurrent && role.page == 0)
        gCurrentPopupButton = button;
}

OSStatus click(HIViewRef button)
{
    // Both states are read before the popups are hidden. Afterwards they would always be false,
    // and a second press could not be told from a first.
    const bool colourWasOpen = visible(gColorPopupWindow);
    const bool fillWasOpen = visible(gFillTypePopupWindow);
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    const CustomPopupButtonRole role = role_of(button);
    // Only the buttons of the page on show react.
    if (role.page != SInt32(gWorkshopPage))
        return eventNotHandledErr;
    // On page 2 no button opens the fill-type popup. Every path returns eventNotHandledErr, so the
    // event remains available to further handling after the popup work is done.
    if (role.page != 2 && opens_fill_type_popup(role)) {
        // A second press on an open fill-type popup only closes it.
        if (!fillWasOpen) {
            ShowOrTrackFillTypePopup(GetCurrentElementSetting());
            gCurrentPopupButton = button;
        }
    } else if (role.kind == kSwatchForeColor || role.kind == kSwatchBackColor) {
        // Pressing the button that owns the open colour popup leaves it closed. Pressing a
        // different button prepares the popup state for that one.
        if (!(colourWasOpen && gCurrentPopupButton == button))
            prepare_colour(role, true, button);
    }
    return eventNotHandledErr;
}

// Follows a held or dragged press: the page's element is switched on, then the fill-type
// popup is followed or the colour state prepared.
void follow_press(HIViewRef button)
{
    const CustomPopupButtonRole role = role_of(button);
    if (role.page != SInt32(gWorkshopPage))
        return;
    switch (gWorkshopPage) {
    case 0:
    case 1:
        if (gWorkshopPage == 0)
            EnsureMainElementEnabled();
        else
            EnsureShadowElementEnabled();
        // Only the fill-kind button is followed here. A shader button with opensFillTypePopup
        // opens the popup by click but doesn't track it while held.
        if (role.kind == kSwatchFillKind)
            ShowOrTrackFillTypePopup(GetCurrentElementSetting());
        else if (role.kind == kSwatchForeColor || role.kind == kSwatchBackColor)
            prepare_colour(role, false, button);
        break;
    case 2:
        if (role.kind == kSwatchForeColor || role.kind == kSwatchBackColor) {
            // The effect options are built before prepare_colour asks for the effect's colour
            // index.
            EnsureEffectOptionsBuilt(1);
            prepare_colour(role, false, button);
        }
        break;
    }
}

// Finishes a press that ended off the button. Without an open fill-type popup there is nothing to
// do; otherwise the release point decides whether a kind is committed.
void release_elsewhere(Point global)
{
    if (!visible(gFillTypePopupWindow))
        return;
    Rect content {};
    GetWindowBounds(gFillTypePopupWindow, kWindowContentRgn, &content);
    // Turns the screen point into the popup's content coordinates, in which the grid rectangle is
    // given. With the content at top 200 and left 200, a release at v 260, h 230 becomes v 60, h
    // 30.
    const Point local { SInt16(global.v - content.top), SInt16(global.h - content.left) };
    if (FillTypePopupGridHidden()) {
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        return;
    }
    // A release outside the visible grid commits nothing and leaves the popup open.
    if (!PtInRect(local, &gFillTypePopupGridRect))
        return;
    // Only the low 16 bits of the selection are the kind: 0x00010003 gives 3.
    // TrackFillTypePopupAtMouse uses the same half.
    const SInt16 kind = SInt16(gFillTypePopupSelection & 0xFFFF);
    // Each element has its own commit function. Any other element number commits nothing, but the
    // popup still closes and the preview is redrawn.
    switch (gWorkshopElement) {
    case 0:
        CommitFillTypeForElement0(0, kind);
        break;
    case 1:
        CommitFillTypeForElement1(0, kind);
        break;
    case 2:
        CommitFillTypeForElement2(0, kind);
        break;
    }
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    RedrawWorkshopPreview(true);
}

OSStatus track(HIViewRef button, EventRef event)
{
    // If the mouse is already up there is nothing to follow, and no command is sent.
    if (!StillDown())
        return eventNotHandledErr;
    HIPoint where {};
    OSStatus err = GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (err) {
        gBusyCursorEnabled = 1;
        return err;
    }
    Point global {};
    // A press held still follows the popup as a drag does.
    const bool in = follow_button_press(button, where, kHoldInterval,
        [](void* data, MouseTrackingResult, HIPoint) { follow_press(static_cast<HIViewRef>(data)); }, button, &global);
    // The release point decides: over the button it asks for the colour panel, elsewhere it goes
    // to the popup grid. The redraw event and the clearing of the hilite follow in both cases.
    if (in)
        SendCommandEvent(kColorPanelCommand, nullptr);
    else
        release_elsewhere(global);
    SendControlRedrawEvent(1);
    HiliteControl(button, kControlNoPart);
    return answer_release_part(event, in);
}

}

HIViewRef CreateCustomPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent)
{
    return create_button_view(kClass, bounds, commandID, parent);
}

CFStringRef RegisterCustomPopupButtonClass() { return register_plain_view_class(kClass); }

OSStatus CustomPopupButtonFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    return plain_view_factory(kClass, event);
}

// Replaces any earlier role of the button.
void SetCustomPopupButtonRole(HIViewRef button, const CustomPopupButtonRole& role) { g_roles[button] = role; }

OSStatus CustomPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    static const ButtonBehaviour kBehaviour {
        [](void* record, CGContextRef context) { draw_button(static_cast<CustomPopupButtonData*>(record)->view, context); },
        [](void* record, EventRef) { return click(static_cast<CustomPopupButtonData*>(record)->view); },
        [](void* record, EventRef event) { return track(static_cast<CustomPopupButtonData*>(record)->view, event); },
        [](void* record) {
            HIViewRef view = static_cast<CustomPopupButtonData*>(record)->view;
            // A later view could get the same address and would then inherit this role. The
            // current popup button is cleared for the same reason, so that it never points to a
            // disposed view.
            g_roles.erase(view);
            if (gCurrentPopupButton == view)
                gCurrentPopupButton = nullptr;
        },
    };
    return button_view_event(kBehaviour, userData, callRef, event);
}

void ShowFillTypePopupWindow()
{
    if (!gFillTypePopup)
        return;
    // While the group moves and layers together, moving one window would take the others along.
    // Both attributes are removed for the move and the showing, then restored.
    if (gPopupWindowGroup)
        ChangeWindowGroupAttributes(gPopupWindowGroup, 0, kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether);
    gFillTypePopup->MoveTo(200, 200);
    gPopupMenuOwnerWindow = gFillTypePopup->GetWindowRef();
    gFillTypePopup->Show();
    if (gPopupWindowGroup)
        ChangeWindowGroupAttributes(gPopupWindowGroup, kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether, 0);
    // The opening time is kept in ticks, about 60 to the second.
    gPopupOpenTicks = TickCount();
}

void TrackFillTypePopupAtMouse()
{
    // GetMouse answers in the coordinates of the current port, so the popup's port must be set
    // first. It isn't restored here; ShowOrTrackFillTypePopup does that for its own calls.
    SetPort(GetWindowPort(gFillTypePopupWindow));
    Point mouse {};
    GetMouse(&mouse);
    TrackFillTypePopupClick(mouse, SInt16(gFillTypePopupSelection & 0xFFFF), false);
}

SInt32 ShowOrTrackFillTypePopup(SInt32 selection)
{
    // Stored before tracking, because TrackFillTypePopupAtMouse reads the selection from this
    // global.
    gFillTypePopupSelection = selection;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    if (visible(gFillTypePopupWindow))
        TrackFillTypePopupAtMouse();
    else
        ShowFillTypePopupWindow();
    SetPort(saved);
    return gFillTypePopupSelection;
}

SInt16 PrepareColorPopupState(SInt16 colorIndex, Boolean fore)
{
    gPopupColorIsFore = fore;
    // With a tint the index becomes -1 and the tint is kept; without one the tint is reset to 100.
    // Index 5 thus stays 5 for an untinted colour and turns into -1 for a tinted one.
    if (fore ? gForeColorHasTint : gBackColorHasTint)
        colorIndex = -1;
    else if (fore)
        gForeColorTint = 100;
    else
        gBackColorTint = 100;
    gPopupColorIndex = colorIndex;
    return colorIndex;
}

namespace lv {

// Forgets the roles but leaves the views alone; until they are given new ones, the buttons act as
// having none.
void reset_custom_popup_buttons() { g_roles.clear(); }

}
