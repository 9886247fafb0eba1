#include "visualizer/ZQVisualizer.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/WindowControlBlock.h"
#include "palettes/PaletteServices.h"
#include "palettes/popups/PopupPlacement.h"
#include "panels/TrackBallAccessibility.h"
#include "platform/gl/OpenGL.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Sound.h"
#include "tools/OverlayWindow.h"
#include "visualizer/MediaAssignment.h"
#include "visualizer/MediaPackage.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/VisualizerToolbar.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kTickInterval = 1.0 / 30;

void tear_down_visualizer() { ZQVisualizer::sharedZQVisualizer()->tearDown(); }

// A floating window of its own: gone before the shell closes its windows (50), and its
// GL context before the shared GL state.
const lv::RegisterReset g_reset_visualizer("3D visualizer", 48, tear_down_visualizer);

void tick(EventLoopTimerRef, void*) { ZQVisualizer::sharedZQVisualizer()->renderTick(); }

// Set when a media source changed on its own or a label's picture or source was chosen;
// the next tick clears it and redraws the document when its labels changed.
UInt8 g_someMediaSourceHasBeenChanged = 0;
// The labels the document was last redrawn for by a tick.
std::uint64_t g_pageLabelsKey = 0;
const lv::RegisterReset g_reset_media_changed("visualizer media changed", 60, [] {
    g_someMediaSourceHasBeenChanged = 0;
    g_pageLabelsKey = 0;
});

// The frame painted into the window: the view's words as a world over them.
void paint_frame(WindowRef window, const OpenGLView& view)
{
    if (view.frameWords().empty())
        return;
    const int w = view.frameWidth(), h = view.frameHeight();
    GWorldPtr frame = nullptr;
    Rect r = { 0, 0, SInt16(h), SInt16(w) };
    if (NewGWorldFromPtr(&frame, 32, &r, nullptr, nullptr, 0,
            Ptr(const_cast<std::uint32_t*>(view.frameWords().data())), w * 4) != noErr || !frame)
        return;
    {
        StSaveGWorld saved(GetWindowPort(window));
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(frame), GetPortBitMapForCopyBits(GetWindowPort(window)), &r, &r, srcCopy, nullptr);
    }
    DisposeGWorld(frame);
}

// Dragging in the view turns the model: across about y, up and down about x.
void track_turn(WindowRef window)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    StSaveGWorld saved(GetWindowPort(window));
    Point start {};
    GetMouse(&start);
    v->beginTurn(start.h, start.v);
    for (;;) {
        Point where {};
        MouseTrackingResult result = 0;
        if (TrackMouseLocation(GetWindowPort(window), &where, &result) != noErr || result == kMouseTrackingMouseUp
            || result == kMouseTrackingUserCancelled)
            break;
        if (result == kMouseTrackingMouseDragged)
            v->turnTo(where.h, where.v);
    }
    v->endTurn();
}

OSStatus pane_event(EventHandlerCallRef, EventRef event, void*)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    if (!v->window() || !v->openGLView())
        return noErr;
    if (GetEventKind(event) == kEventControlClick) {
        track_turn(v->window());
        return noErr;
    }
    paint_frame(v->window(), *v->openGLView());
    return noErr;
}

OSStatus widget_event(EventHandlerCallRef, EventRef, void* data)
{
    auto* widget = static_cast<ControlRef>(data);
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    const auto control = VisualizerControl(GetControlReference(widget));
    v->controlChanged(control, SInt32(GetControl32BitValue(widget)));
    return noErr;
}

// The veil over the controls while no document is open: the window's own grey, mostly
// opaque, so that what lies under it reads as out of use.
OSStatus veil_event(EventHandlerCallRef, EventRef event, void* data)
{
    auto* veil = static_cast<ControlRef>(data);
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect frame {};
    (void)HIViewGetBounds(veil, &frame); // a view always has bounds
    CGContextSetRGBFillColor(context, 0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 0.7);
    CGContextFillRect(context, CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height));
    // The panel's veil carries the note on a band of its own, clear of the rows under it.
    if (frame.size.height == ZQVisualizer::kPanelHeight) {
        CGContextSetRGBFillColor(context, 0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 1.0);
        CGContextFillRect(context, CGRectMake(frame.origin.x, frame.origin.y + frame.size.height / 2 - 14, ZQVisualizer::kViewWidth, 28));
    }
    return noErr;
}

OSStatus snapshot_event(EventHandlerCallRef, EventRef, void*)
{
    ZQVisualizer::sharedZQVisualizer()->snapshotCommand();
    return noErr;
}

OSStatus orb_reset_event(EventHandlerCallRef, EventRef, void*)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    ResetVisualizerOrbControls(&v->controls());
    v->syncCurrentExhibitWithUI();
    v->showControls();
    v->redraw();
    v->setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
    return noErr;
}

struct PanelEntry {
    const char* label; // null for a check box, which carries its own title
    const char* title; // "popup" beside a label: a popup menu of the control's items
    VisualizerControl control;
    Rect labelRect, widgetRect;
};

// The panel below the view: camera and floor on the first row, the document label's
// rectangle on the next two, the backdrop's hue and the artwork's mix at the right.
constexpr SInt16 kRow1 = ZQVisualizer::kViewHeight + 10, kRow2 = kRow1 + 30, kRow3 = kRow2 + 30, kRow4 = kRow3 + 30;
// The label row: which label, its picture, shown, opacity; then its place and size.
constexpr SInt16 kRow5 = kRow4 + 30, kRow6 = kRow5 + 30;
constexpr SInt16 kSide = ZQVisualizer::kViewWidth + kVisualizerToolbarWidth;
const PanelEntry kPanel[] = {
    { "Zoom", nullptr, VisualizerControl::zoom, { kRow1, 10, kRow1 + 18, 90 }, { kRow1, 90, kRow1 + 20, 250 } },
    { nullptr, "Spin", VisualizerControl::spinModel, {}, { kRow1, 270, kRow1 + 18, 340 } },
    { nullptr, "Floor reflection", VisualizerControl::floorReflection, {}, { kRow1, 350, kRow1 + 18, 500 } },
    { "Label width", nullptr, VisualizerControl::docLabelHSize, { kRow2, 10, kRow2 + 18, 90 }, { kRow2, 90, kRow2 + 20, 250 } },
    { "Across", nullptr, VisualizerControl::docLabelHPosition, { kRow2, 270, kRow2 + 18, 330 }, { kRow2, 330, kRow2 + 20, 470 } },
    { "Label height", nullptr, VisualizerControl::docLabelVSize, { kRow3, 10, kRow3 + 18, 90 }, { kRow3, 90, kRow3 + 20, 250 } },
    { "Up", nullptr, VisualizerControl::docLabelVPosition, { kRow3, 270, kRow3 + 18, 330 }, { kRow3, 330, kRow3 + 20, 470 } },
    { "Hue", nullptr, VisualizerControl::backdropHue, { kRow2, 490, kRow2 + 18, 530 }, { kRow2, 530, kRow2 + 20, 630 } },
    { "Mix", nullptr, VisualizerControl::mixRatio, { kRow3, 490, kRow3 + 18, 530 }, { kRow3, 530, kRow3 + 20, 630 } },
    { "Model", nullptr, VisualizerControl::modelRow, { kRow4, 10, kRow4 + 18, 90 }, { kRow4, 90, kRow4 + 20, 250 } },
    { "Labels", "popup", VisualizerControl::labelEdited, { kRow5, 10, kRow5 + 18, 90 }, { kRow5, 90, kRow5 + 20, 190 } },
    { "Picture", "popup", VisualizerControl::labelImageRow, { kRow5, 200, kRow5 + 18, 250 }, { kRow5, 250, kRow5 + 20, 400 } },
    { nullptr, "Shown", VisualizerControl::labelVisible, {}, { kRow5, 410, kRow5 + 18, 480 } },
    { "Opacity", nullptr, VisualizerControl::labelOpacity, { kRow5, 490, kRow5 + 18, 545 }, { kRow5, 545, kRow5 + 20, 630 } },
    { "Width", nullptr, VisualizerControl::labelHSize, { kRow6, 10, kRow6 + 18, 52 }, { kRow6, 52, kRow6 + 20, 125 } },
    { "Across", nullptr, VisualizerControl::labelHPosition, { kRow6, 130, kRow6 + 18, 175 }, { kRow6, 175, kRow6 + 20, 250 } },
    { "Height", nullptr, VisualizerControl::labelVSize, { kRow6, 255, kRow6 + 18, 300 }, { kRow6, 300, kRow6 + 20, 375 } },
    { "Up", nullptr, VisualizerControl::labelVPosition, { kRow6, 380, kRow6 + 18, 405 }, { kRow6, 405, kRow6 + 20, 480 } },
    { "", "popup", VisualizerControl::labelPlace, { kRow6, 485, kRow6 + 18, 490 }, { kRow6, 490, kRow6 + 20, 630 } },
    // Beside the toolbar: the backdrop's two sources, the reflection and the orbiting
    // model's surface, each a list with its check boxes below it; then the mirror and
    // freeze of the label the label row edits, and the artwork's mirror.
#define LV_SIDE_ROW(i) SInt16(10 + 26 * (i))
#define LV_SIDE(i, from, to) { LV_SIDE_ROW(i), SInt16(kSide + (from)), SInt16(LV_SIDE_ROW(i) + 20), SInt16(kSide + (to)) }
    { "Backdrop A", "popup", VisualizerControl::backdropARow, LV_SIDE(0, 8, 84), LV_SIDE(0, 84, 232) },
    { nullptr, "Mirror", VisualizerControl::backdropAMirror, {}, LV_SIDE(1, 84, 156) },
    { nullptr, "Freeze", VisualizerControl::backdropAFreeze, {}, LV_SIDE(1, 160, 232) },
    { "", "popup", VisualizerControl::backdropAProjection, LV_SIDE(1, 4, 6), LV_SIDE(1, 6, 82) },
    { "Backdrop B", "popup", VisualizerControl::backdropBRow, LV_SIDE(2, 8, 84), LV_SIDE(2, 84, 232) },
    { "", "popup", VisualizerControl::backdropBProjection, LV_SIDE(3, 4, 6), LV_SIDE(3, 6, 82) },
    { nullptr, "Mirror", VisualizerControl::backdropBMirror, {}, LV_SIDE(3, 84, 156) },
    { nullptr, "Freeze", VisualizerControl::backdropBFreeze, {}, LV_SIDE(3, 160, 232) },
    { nullptr, "Base colour", VisualizerControl::backdropBaseColor, {}, LV_SIDE(4, 8, 110) },
    { nullptr, "In snapshots", VisualizerControl::backdropInSnapshots, {}, LV_SIDE(4, 116, 232) },
    { "Reflection", "popup", VisualizerControl::reflectionRow, LV_SIDE(6, 8, 84), LV_SIDE(6, 84, 232) },
    { nullptr, "Shown", VisualizerControl::reflectionVisible, {}, LV_SIDE(7, 8, 80) },
    { nullptr, "Mirror", VisualizerControl::reflectionMirror, {}, LV_SIDE(7, 84, 156) },
    { nullptr, "Freeze", VisualizerControl::reflectionFreeze, {}, LV_SIDE(7, 160, 232) },
    { "Orb surface", "popup", VisualizerControl::orbSurfaceRow, LV_SIDE(9, 8, 84), LV_SIDE(9, 84, 232) },
    { nullptr, "Media", VisualizerControl::orbSurfaceMedia, {}, LV_SIDE(10, 8, 80) },
    { nullptr, "Mirror", VisualizerControl::orbMirror, {}, LV_SIDE(10, 84, 156) },
    { nullptr, "Freeze", VisualizerControl::orbFreeze, {}, LV_SIDE(10, 160, 232) },
    { nullptr, "Mirror label", VisualizerControl::labelMirror, {}, LV_SIDE(12, 8, 116) },
    { nullptr, "Freeze label", VisualizerControl::labelFreeze, {}, LV_SIDE(12, 120, 232) },
    { nullptr, "Mirror artwork", VisualizerControl::docLabelMirror, {}, LV_SIDE(13, 8, 140) },
    { nullptr, "Orbiter", VisualizerControl::orbShown, {}, LV_SIDE(15, 8, 80) },
    { nullptr, "Spin", VisualizerControl::orbSpin, {}, LV_SIDE(15, 84, 156) },
    { nullptr, "Label", VisualizerControl::orbLabel, {}, LV_SIDE(15, 160, 232) },
    { "Speed", nullptr, VisualizerControl::orbSpinSpeed, LV_SIDE(16, 8, 84), LV_SIDE(16, 84, 232) },
    { "Size", nullptr, VisualizerControl::orbSize, LV_SIDE(17, 8, 84), LV_SIDE(17, 84, 232) },
    { "Label", nullptr, VisualizerControl::orbLabelOpacity, LV_SIDE(18, 8, 84), LV_SIDE(18, 84, 232) },
    { "Opacity", nullptr, VisualizerControl::orbOpacity, LV_SIDE(19, 8, 84), LV_SIDE(19, 84, 232) },
    { "Mix", nullptr, VisualizerControl::orbMix, LV_SIDE(20, 8, 84), LV_SIDE(20, 84, 232) },
    { "Reflection", nullptr, VisualizerControl::orbReflection, LV_SIDE(21, 8, 84), LV_SIDE(21, 84, 232) },
#undef LV_SIDE
#undef LV_SIDE_ROW
};

// A popup shows its chosen item as its title.
void show_popup_title(ControlRef popup, MenuRef menu)
{
    CFStringRef title = nullptr;
    if (menu && CopyMenuItemTextAsCFString(menu, MenuItemIndex(GetControl32BitValue(popup)), &title) == noErr && title) {
        SetControlTitleWithCFString(popup, title);
        CFRelease(title);
    }
}

MenuRef popup_menu(ControlRef popup)
{
    MenuRef menu = nullptr;
    if (GetControlData(popup, kControlEntireControl, kControlPopupButtonMenuRefTag, sizeof menu, &menu, nullptr) != noErr)
        return nullptr;
    return menu;
}

// A menu of the titles, for a popup of the window (which does not own it).
MenuRef make_popup_menu(ControlRef popup, const std::vector<std::string>& titles)
{
    MenuRef menu = nullptr;
    if (CreateNewMenu(0, 0, &menu) != noErr || !menu)
        return nullptr;
    for (const std::string& t : titles) {
        CFStringRef text = CFStringCreateWithCString(nullptr, t.c_str(), kCFStringEncodingUTF8);
        if (text) {
            (void)AppendMenuItemTextWithCFString(menu, text, 0, 0, nullptr);
            CFRelease(text);
        }
    }
    SetControlData(popup, kControlEntireControl, kControlPopupButtonMenuRefTag, sizeof menu, &menu);
    SetControl32BitMinimum(popup, 1);
    SetControl32BitMaximum(popup, SInt32(titles.size()));
    return menu;
}

// A press on a popup opens its menu at the chosen item (checked); the answer is the item
// chosen, 0 when none was.
SInt32 run_popup(ControlRef popup)
{
    MenuRef menu = popup_menu(popup);
    WindowRef window = GetControlOwner(popup);
    if (!menu || !window)
        return 0;
    Rect content {}, at {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    GetControlBounds(popup, &at);
    const SInt32 current = GetControl32BitValue(popup);
    for (UInt16 i = 1; i <= CountMenuItems(menu); ++i)
        CheckMenuItem(menu, i, false);
    if (current >= 1)
        CheckMenuItem(menu, MenuItemIndex(current), true);
    const long chosen = PopUpMenuSelect(menu, SInt16(content.top + at.top), SInt16(content.left + at.left),
        SInt16(std::max<SInt32>(current, 1)));
    return SInt32(chosen & 0xFFFF);
}

OSStatus popup_event(EventHandlerCallRef, EventRef, void* data)
{
    auto* popup = static_cast<ControlRef>(data);
    const SInt32 item = run_popup(popup);
    if (item >= 1)
        ZQVisualizer::sharedZQVisualizer()->controlChanged(VisualizerControl(GetControlReference(popup)), item);
    return noErr;
}

OSStatus commands_event(EventHandlerCallRef, EventRef, void* data)
{
    auto* popup = static_cast<ControlRef>(data);
    // Commands carry their own check marks: the menu opens as they stand.
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    MenuRef menu = popup_menu(popup);
    WindowRef window = GetControlOwner(popup);
    if (!menu || !window)
        return noErr;
    Rect content {}, at {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    GetControlBounds(popup, &at);
    const long chosen = PopUpMenuSelect(menu, SInt16(content.top + at.top), SInt16(content.left + at.left), 1);
    if ((chosen & 0xFFFF) >= 1)
        v->commandChosen(SInt32(chosen & 0xFFFF));
    return noErr;
}

OSStatus window_event(EventHandlerCallRef, EventRef event, void*)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    switch (GetEventKind(event)) {
    case kEventWindowClose:
        // Closing hides the floater; it is shown again from the toolbar.
        HideWindow(v->window());
        v->windowVisibilityChanged();
        return noErr;
    case kEventWindowShown:
    case kEventWindowHidden:
        v->windowVisibilityChanged();
        return eventNotHandledErr;
    case kEventRawKeyDown:
    case kEventRawKeyRepeat: {
        UInt32 code = 0, modifiers = 0;
        if (GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof code, nullptr, &code) != noErr)
            return eventNotHandledErr;
        (void)GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
        char typed = 0;
        (void)GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof typed, nullptr, &typed);
        // Tab (a shifted one, or the back-tab character, goes back).
        enum : UInt32 { kKeyTab = 0x30 };
        if (code == kKeyTab || typed == 9 || typed == 25)
            return v->tabFocus(typed == 25 || (modifiers & shiftKey) != 0) ? OSStatus(noErr)
                                                                           : OSStatus(eventNotHandledErr);
        return v->turnByKey(code, (modifiers & optionKey) != 0) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    }
    default:
        return eventNotHandledErr;
    }
}

}

ZQVisualizer* ZQVisualizer::sharedZQVisualizer()
{
    static ZQVisualizer visualizer;
    return &visualizer;
}

void ZQVisualizer::setSomeMediaSourceHasBeenChanged() { g_someMediaSourceHasBeenChanged = 1; }
bool ZQVisualizer::someMediaSourceHasBeenChanged() { return g_someMediaSourceHasBeenChanged != 0; }
void ZQVisualizer::clearSomeMediaSourceHasBeenChanged() { g_someMediaSourceHasBeenChanged = 0; }

ZQVisualizer::ZQVisualizer() = default;

// At the program's end the windows and the GL display go with the process: nothing of
// theirs is called this late (a reset or hiding the window has already let them go).
ZQVisualizer::~ZQVisualizer() = default;

void ZQVisualizer::tearDown()
{
    stop_timer();
    (void)StopVisualizerExport();
    if (m_view)
        m_view->releaseGL();
    m_view.reset();
    if (m_window)
        DisposeWindow(m_window);
    m_window = nullptr;
    m_pane = nullptr;
    // A window made again starts with the keyboard on the ball.
    m_ball.setFocusedPortion(0);
    m_widgets.clear();
    m_modelName = nullptr;
    m_colourWells = {};
    m_colourWell = -1;
    m_backdropBalls = {};
    m_veils = {};
    m_viewHeight = kViewHeight;
    m_commands = nullptr;
    m_controlsPane.clear();
    m_modesPane.clear();
    m_modesLeft = 0;
    m_controlsMenu = nullptr;
    m_controlsOpen = true;
    m_exhibitsOpen = false;
    for (MenuRef menu : m_menus)
        DisposeMenu(menu);
    m_menus.clear();
    m_controls = VisualizerControls {};
    m_curDocWindowBlock = nullptr;
    m_docChangeCount = 0;
    m_docKind = 0;
    m_loading = false;
    m_dirtyFrame = true;
}

WindowRef ZQVisualizer::makeWindow()
{
    if (m_window)
        return m_window;
    // Below the toolbar, clear of its buttons; layout_panes sizes it to the panes shown.
    Rect bounds = { 130, 130, SInt16(130 + kViewHeight + kPanelHeight),
        SInt16(130 + kViewWidth + kVisualizerToolbarWidth + kSideWidth) };
    if (CreateNewWindow(kFloatingWindowClass,
            kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds, &m_window)
            != noErr
        || !m_window) {
        m_window = nullptr;
        return nullptr;
    }
    SetWindowTitleWithCFString(m_window, CFSTR("Visualizer"));
    m_view = std::make_unique<OpenGLView>();
    m_view->mediaControls = &m_controls;
    m_pane = MakeWorkshopPane(m_window, nullptr, { 0, 0, kViewHeight, kViewWidth });
    static const EventTypeSpec kPaneEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick } };
    if (m_pane) {
        InstallControlEventHandler(m_pane, NewEventHandlerUPP(pane_event), 2, kPaneEvents, nullptr, nullptr);
        make_trackball_accessible();
    }
    static const EventTypeSpec kWindowEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassWindow, kEventWindowShown }, { kEventClassWindow, kEventWindowHidden },
        { kEventClassKeyboard, kEventRawKeyDown }, { kEventClassKeyboard, kEventRawKeyRepeat } };
    InstallWindowEventHandler(m_window, NewEventHandlerUPP(window_event), 5, kWindowEvents, nullptr, nullptr);
    make_panel();
    // Everything below the view and beside the toolbar is the controls' panes.
    ControlRef root = nullptr;
    if (GetRootControl(m_window, &root) == noErr && root)
        for (HIViewRef v = HIViewGetFirstSubview(root); v; v = HIViewGetNextView(v)) {
            Rect r {};
            GetControlBounds(v, &r);
            if (r.top >= kViewHeight || r.left >= kViewWidth + kVisualizerToolbarWidth)
                m_controlsPane.push_back(v);
        }
    m_controlsMenu = MakeVisualizerToolbar(m_window, kViewWidth);
    make_render_modes();
    if (gCurDocControlBlock)
        setVisualizerFromDocWindowControlBlock(gCurDocControlBlock);
    else {
        // Nothing to load: the view shows the model the controls name, from the front
        // right as an untouched document's camera shows it.
        if (m_controls.pitch == 0 && m_controls.angle == 0)
            m_controls.pitch = 15, m_controls.angle = -30;
        syncCurrentExhibitWithUI();
    }
    showControls();
    place_window();
    make_veils();
    show_document_enabling();
    layout_panes();
    return m_window;
}

void ZQVisualizer::show_document_enabling()
{
    if (!m_window)
        return;
    // With no document open the event loop hands the visualizer's window no presses, and
    // the settings they would change have no document to be kept in: rather than look live
    // and do nothing, every control is disabled and veiled, with a word of why, until a
    // document is open. The view itself keeps showing the scene.
    const bool live = gCurDocControlBlock != nullptr;
    ControlRef root = nullptr;
    if (GetRootControl(m_window, &root) == noErr && root)
        for (HIViewRef v = HIViewGetFirstSubview(root); v; v = HIViewGetNextView(v))
            if (v != m_pane && std::find(m_veils.begin(), m_veils.end(), v) == m_veils.end()
                && bool(IsControlEnabled(v)) != live)
                (void)(live ? EnableControl(v) : DisableControl(v)); // a control that cannot change keeps its state
    for (ControlRef veil : m_veils)
        if (veil)
            SetControlVisibility(veil, !live, true);
}

void ZQVisualizer::place_window()
{
    // Below the document's title bar and menu bar, as the browsers and palettes open.
    MoveWindowBelowDocumentBars(m_window);
    Rect structure {}, content {}, area {};
    if (GetWindowBounds(m_window, kWindowStructureRgn, &structure) != noErr
        || GetWindowBounds(m_window, kWindowContentRgn, &content) != noErr
        || GetAvailableWindowPositioningBounds(nullptr, &area) != noErr)
        return;
    // The highest it may stand: below the document's bars or, with no document, below the
    // menu bar's own small window at the top left of the free space under the toolbar (a
    // title bar, as much again and the bar).
    Rect highest = structure;
    OffsetRect(&highest, 0, SInt16(area.top - structure.top));
    SInt16 floor = std::max(area.top, BelowDocumentBars(highest).top);
    if (!gCurDocControlBlock)
        floor = std::max<SInt16>(floor, SInt16(area.top + 3 * GetMBarHeight() + 8));
    // A window reaching past the bottom of the screen would be pushed up over the bars: it
    // moves up as far as they allow, and the view gives up what is still missing, down to
    // where the panes beside it still fit.
    SInt16 top = std::max(structure.top, floor);
    const SInt16 height = SInt16(structure.bottom - structure.top);
    if (top + height > area.bottom)
        top = std::max<SInt16>(floor, SInt16(area.bottom - height));
    if (top != structure.top && MoveWindowStructure(m_window, structure.left, top) == noErr)
        OffsetRect(&structure, 0, SInt16(top - structure.top));
    const SInt32 missing = SInt32(structure.bottom) - area.bottom;
    if (missing <= 0)
        return;
    SInt16 sideBottom = 0;
    std::vector<ControlRef> panel;
    ControlRef root = nullptr;
    if (GetRootControl(m_window, &root) == noErr && root)
        for (HIViewRef v = HIViewGetFirstSubview(root); v; v = HIViewGetNextView(v)) {
            Rect r {};
            GetControlBounds(v, &r);
            if (v != m_pane && r.top >= kViewHeight && r.left < kViewWidth + kVisualizerToolbarWidth)
                panel.push_back(v);
            else if (v != m_pane)
                sideBottom = std::max(sideBottom, r.bottom);
        }
    const SInt32 spare = SInt32(kViewHeight) + kPanelHeight - (sideBottom + 6);
    const SInt16 lowered = SInt16(std::clamp<SInt32>(missing, 0, std::max<SInt32>(0, spare)));
    if (!lowered)
        return;
    m_viewHeight = SInt16(kViewHeight - lowered);
    if (m_pane) {
        const Rect r = { 0, 0, m_viewHeight, kViewWidth };
        SetControlBounds(m_pane, &r);
    }
    for (ControlRef c : panel) {
        Rect r {};
        GetControlBounds(c, &r);
        MoveControl(c, r.left, SInt16(r.top - lowered));
    }
}

void ZQVisualizer::make_veils()
{
    // Over everything but the view: the panel below it, and the toolbar and panes beside it
    // (wider than any layout, the window clips them). The note lies on the panel's veil.
    const SInt16 right = SInt16(kViewWidth + kVisualizerToolbarWidth + kSideWidth + kModesWidth);
    const Rect areas[2] = { { m_viewHeight, 0, SInt16(m_viewHeight + kPanelHeight), right },
        { 0, kViewWidth, m_viewHeight, right } };
    static const EventTypeSpec kDraw[] = { { kEventClassControl, kEventControlDraw } };
    for (std::size_t i = 0; i < 2; ++i) {
        ControlRef veil = nullptr;
        if (CreateUserPaneControl(m_window, &areas[i], 0, &veil) != noErr || !veil)
            continue; // without it the controls are disabled all the same
        (void)InstallControlEventHandler(veil, NewEventHandlerUPP(veil_event), 1, kDraw, veil, nullptr);
        m_veils[i] = veil;
    }
    const Rect note = { SInt16(m_viewHeight + kPanelHeight / 2 - 7), 152, SInt16(m_viewHeight + kPanelHeight / 2 + 13), 520 };
    ControlRef text = nullptr;
    if (CreateStaticTextControl(m_window, &note, CFSTR("No document is open: open or make one to see it in 3D."),
            nullptr, &text) == noErr && text)
        m_veils[2] = text;
}

// The view is the trackball: assistive programs read and set its angles as the camera's.
void ZQVisualizer::make_trackball_accessible()
{
    auto update = [this] { m_ball.setOrientation(m_controls.pitch, m_controls.angle, 0); };
    auto action = [this] {
        // The camera keeps the angles about x and y.
        take_camera_from_ball();
        syncCurrentExhibitWithUI();
        redraw();
        setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
    };
    auto focusChanged = [this] {
        if (m_pane)
            HIViewSetNeedsDisplay(m_pane, true);
    };
    SetControlAccessibility(m_pane, std::make_unique<TrackBallAccessibility>(m_pane, m_ball, update, action, focusChanged));
}

void ZQVisualizer::take_camera_from_ball()
{
    // Each angle within a half turn either way.
    auto signed_angle = [](float a) { return a > 180 ? a - 360 : a; };
    m_controls.pitch = signed_angle(m_ball.xRotation());
    m_controls.angle = signed_angle(m_ball.yRotation());
}

void ZQVisualizer::make_panel()
{
    static const EventTypeSpec kChanges[] = { { kEventClassControl, kEventControlHit },
        { kEventClassControl, kEventControlValueFieldChanged } };
    for (const PanelEntry& e : kPanel) {
        ControlRef widget = nullptr;
        const VisualizerControlRange range = VisualizerControlRangeOf(e.control);
        if (e.label) {
            ControlRef label = nullptr;
            CFStringRef text = CFStringCreateWithCString(nullptr, e.label, kCFStringEncodingUTF8);
            (void)CreateStaticTextControl(m_window, &e.labelRect, text, nullptr, &label); // a missing label hides no control
            if (text)
                CFRelease(text);
            if (e.title) {
                if (CreatePopupButtonControl(m_window, &e.widgetRect, CFSTR(""), -12345, false, 0, 0, 0, &widget) == noErr
                    && widget) {
                    std::vector<std::string> titles;
                    for (int i = range.minimum; i <= range.maximum; ++i)
                        titles.emplace_back(VisualizerControlItemTitle(e.control, i));
                    if (MenuRef menu = make_popup_menu(widget, titles))
                        m_menus.push_back(menu);
                }
            } else {
                (void)CreateSliderControl(m_window, &e.widgetRect, range.minimum, range.minimum, range.maximum,
                    kControlSliderDoesNotPoint, 0, true, nullptr, &widget);
            }
        } else {
            CFStringRef text = CFStringCreateWithCString(nullptr, e.title, kCFStringEncodingUTF8);
            (void)CreateCheckBoxControl(m_window, &e.widgetRect, text, 0, true, &widget);
            if (text)
                CFRelease(text);
        }
        if (!widget)
            continue;
        SetControlReference(widget, SInt32(e.control));
        // A popup opens its menu on a press and reports the item chosen.
        static const EventTypeSpec kClick[] = { { kEventClassControl, kEventControlClick } };
        if (e.label && e.title)
            InstallControlEventHandler(widget, NewEventHandlerUPP(popup_event), 1, kClick, widget, nullptr);
        else
            InstallControlEventHandler(widget, NewEventHandlerUPP(widget_event), 2, kChanges, widget, nullptr);
        m_widgets.push_back({ widget, e.control });
    }
    const Rect name = { kRow4, 260, SInt16(kRow4 + 18), 470 };
    (void)CreateStaticTextControl(m_window, &name, CFSTR(""), nullptr, &m_modelName); // without it the slider still works
    make_commands_popup();
    ControlRef snapshot = nullptr;
    const Rect r = { kRow1, 520, SInt16(kRow1 + 20), 630 };
    if (CreatePushButtonControl(m_window, &r, CFSTR("Snapshot…"), &snapshot) == noErr && snapshot) {
        static const EventTypeSpec kHit[] = { { kEventClassControl, kEventControlHit } };
        InstallControlEventHandler(snapshot, NewEventHandlerUPP(snapshot_event), 1, kHit, nullptr, nullptr);
    }
    // The orbiting model's reset, below its sliders.
    ControlRef reset = nullptr;
    const Rect resetRect = { SInt16(10 + 26 * 22), SInt16(kSide + 84), SInt16(10 + 26 * 22 + 20), SInt16(kSide + 232) };
    if (CreatePushButtonControl(m_window, &resetRect, CFSTR("Reset Orbiter"), &reset) == noErr && reset) {
        static const EventTypeSpec kHit[] = { { kEventClassControl, kEventControlHit } };
        InstallControlEventHandler(reset, NewEventHandlerUPP(orb_reset_event), 1, kHit, nullptr, nullptr);
    }
    make_colour_wells(SInt16(10 + 26 * 23), SInt16(kSide + 8));
    make_backdrop_balls(SInt16(kSide + 240));
}

// The Commands menu, at the right of the model row.
void ZQVisualizer::make_commands_popup()
{
    const Rect r = { kRow4, 490, SInt16(kRow4 + 20), 630 };
    if (CreatePopupButtonControl(m_window, &r, CFSTR("Commands"), -12345, false, 0, 0, 0, &m_commands) != noErr || !m_commands) {
        m_commands = nullptr;
        return;
    }
    int count = 0;
    const VisualizerCommandItem* items = VisualizerCommandItems(&count);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.emplace_back(items[i].title);
    if (MenuRef menu = make_popup_menu(m_commands, titles))
        m_menus.push_back(menu);
    SetControlTitleWithCFString(m_commands, CFSTR("Commands"));
    static const EventTypeSpec kClick[] = { { kEventClassControl, kEventControlClick } };
    InstallControlEventHandler(m_commands, NewEventHandlerUPP(commands_event), 1, kClick, m_commands, nullptr);
}

// The Commands menu's check marks follow the controls.
void ZQVisualizer::show_command_marks()
{
    MenuRef menu = m_commands ? popup_menu(m_commands) : nullptr;
    if (!menu)
        return;
    int count = 0;
    const VisualizerCommandItem* items = VisualizerCommandItems(&count);
    const int shown = m_view ? m_view->demonstration() : -1;
    for (int i = 0; i < count; ++i) {
        const VisualizerCommand c = items[i].command;
        const bool checked = c == VisualizerCommand::package || c == VisualizerCommand::shaderDemonstration
            ? items[i].demonstration == shown
            : VisualizerCommandChecked(m_controls, c);
        CheckMenuItem(menu, MenuItemIndex(i + 1), checked);
    }
    MarkVisualizerControlsMenu(m_controlsMenu, m_controlsOpen, m_exhibitsOpen, m_controls);
    show_render_modes();
}

// The model's name beside its slider.
void ZQVisualizer::show_model_row()
{
    if (!m_modelName)
        return;
    CFStringRef title = CFStringCreateWithCString(nullptr, VisualizerModelRowTitle(VisualizerRowOfModel(m_controls.modelIndex, m_controls.modelSubIndex)),
        kCFStringEncodingUTF8);
    if (!title)
        return;
    SetControlData(m_modelName, kControlEntireControl, kControlStaticTextCFStringTag, sizeof title, &title);
    CFRelease(title);
    HIViewSetNeedsDisplay(m_modelName, true);
}

void ZQVisualizer::snapshotCommand()
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return;
    options.windowTitle = CFSTR("Save Snapshot");
    options.saveFileName = CFSTR("Visualizer Snapshot.png");
    NavDialogRef dialog = nullptr;
    if (NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("PNGf"), FOUR_CHAR_CODE("ZQLR"), nullptr, nullptr, &dialog) != noErr)
        return;
    // No frames are drawn behind the dialog: the tick waits until it is answered.
    stop_timer();
    NavReplyRecord reply;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        if (reply.validRecord && reply.saveFileName) {
            const std::vector<std::string> folders = lv::file_list_paths(reply.selection);
            char name[1024] = {};
            (void)CFStringGetCString(reply.saveFileName, name, sizeof name, kCFStringEncodingUTF8); // a long name is cut
            // A failed write leaves any old file as it was.
            if (folders.empty() || !name[0] || saveSnapshot((folders.front() + "/" + name).c_str()) != noErr)
                SysBeep(1);
        }
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    if (isShown())
        start_timer();
}

void ZQVisualizer::showControls()
{
    // Setting a widget's value reports a change: the controls already hold it.
    const bool loading = m_loading;
    m_loading = true;
    for (const PanelWidget& w : m_widgets) {
        SetControl32BitValue(w.widget, VisualizerControlValue(m_controls, w.control));
        if (MenuRef menu = popup_menu(w.widget))
            show_popup_title(w.widget, menu);
    }
    show_model_row();
    show_command_marks();
    show_colour_wells();
    for (ControlRef ball : m_backdropBalls)
        if (ball)
            HIViewSetNeedsDisplay(ball, true);
    m_loading = loading;
}

void ZQVisualizer::controlChanged(VisualizerControl control, int value)
{
    if (m_loading)
        return;
    ApplyVisualizerControl(&m_controls, control, value);
    if (control == VisualizerControl::modelRow)
        show_model_row();
    if (control == VisualizerControl::labelImageRow)
        chooseLabelImage(m_controls.editedLabel, m_controls.labelImageRow[std::size_t(m_controls.editedLabel)]);
    if (control == VisualizerControl::labelMirror)
        show_stock_label(m_controls.editedLabel);
    switch (control) {
    case VisualizerControl::backdropARow: chooseSurrounding(VisualizerSurrounding::backdropA, value - 1); break;
    case VisualizerControl::backdropBRow: chooseSurrounding(VisualizerSurrounding::backdropB, value - 1); break;
    case VisualizerControl::reflectionRow: chooseSurrounding(VisualizerSurrounding::reflection, value - 1); break;
    case VisualizerControl::orbSurfaceRow: chooseSurrounding(VisualizerSurrounding::orbSurface, value - 1); break;
    default: break;
    }
    syncCurrentExhibitWithUI();
    // Popups show their new item; another label shows its own values, and a label placed
    // on a template region shows the sliders that took the place over.
    if (control >= VisualizerControl::labelEdited)
        showControls();
    redraw();
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

bool ZQVisualizer::isShown() const { return m_window && IsWindowVisible(m_window); }

void ZQVisualizer::windowVisibilityChanged()
{
    if (isShown()) {
        // Documents may have been opened or closed while it was hidden.
        show_document_enabling();
        m_dirtyFrame = true;
        start_timer();
        redraw();
        return;
    }
    stop_timer();
    // A hidden visualizer records nothing: a running export is completed.
    (void)StopVisualizerExport();
    // A hidden visualizer holds no GL memory; the next showing makes it again.
    if (m_view)
        m_view->releaseGL();
}

void ZQVisualizer::pauseTicks(bool paused)
{
    if (paused)
        stop_timer();
    else if (isShown())
        start_timer();
}

void ZQVisualizer::start_timer()
{
    if (!m_timer)
        InstallEventLoopTimer(GetCurrentEventLoop(), kTickInterval, kTickInterval, tick, nullptr, &m_timer);
}

void ZQVisualizer::stop_timer()
{
    if (m_timer)
        RemoveEventLoopTimer(m_timer);
    m_timer = nullptr;
}

void ZQVisualizer::syncCurrentExhibitWithUI()
{
    if (!m_view)
        return;
    OpenGLView& v = *m_view;
    VisualizerControls& c = m_controls;
    StandardRender& e = *v.mainExhibit();
    for (std::size_t i = 0; i < 6; ++i) {
        // A label placed on a region of the template: the sliders take that place over.
        (void)SettleLabelSizeBasis(&c.labels[i], &c.labelSizeBasis[i]);
        e.labelRects[i] = LabelRectForSizeBasis(c.labels[i], c.labelSizeBasis[i]);
        e.labelOpacity[i] = c.labelVisible[i] ? float(c.labelOpacity[i]) / 100 : 0.0f;
    }
    e.wireFrame = c.wireFrame;
    v.orbVisible = c.orbVisible;
    v.angleOrb = c.angleOrb;
    v.orbScale = float(c.orbScale) / 100;
    StandardRender& o = *v.orbExhibit();
    if (o.modelIndex != c.orbIndex || o.meshContourIndex != c.orbSubIndex)
        o.setSelectedModel(c.orbIndex, c.orbSubIndex);
    o.docLabelVisible = c.orbLabelVisible;
    o.docLabelOpacity = float(c.orbLabelOpacity) / 100;
    o.mixRatio = float(c.orbMixRatio) / 100;
    o.modelOpacity = float(c.orbOpacity) / 100;
    o.shininess = float(c.orbReflection) / 100;
    o.modelColor = c.orbColor;
    o.wireFrame = c.wireFrame;
    v.zoom = ZoomFromZoomSlider(c.zoomSlider);
    v.pitch = c.pitch;
    v.angle = c.angle;
    v.backdropInSnapshots = c.backdropInSnapshots;
    v.floorReflection = c.floorStartOpacity > 0;
    if (e.modelIndex != c.modelIndex || e.meshContourIndex != c.modelSubIndex)
        e.setSelectedModel(c.modelIndex, c.modelSubIndex);
    e.modelVisible = c.modelVisible;
    e.docLabelVisible = c.docLabelVisible;
    (void)SettleLabelSizeBasis(&c.docLabel, &c.docLabelSizeBasis);
    e.docLabel = LabelRectForSizeBasis(c.docLabel, c.docLabelSizeBasis);
    e.docLabelOpacity = float(c.docLabelOpacity) / 100;
    e.mixRatio = float(c.mixRatio) / 100;
    e.shininess = float(c.reflection) / 100;
    e.modelOpacity = float(c.modelOpacity) / 100;
    e.surfaceOpacity = float(c.surfaceOpacity) / 100;
    e.modelScale = float(c.modelScale) / 100;
    e.modelHPosition = c.modelHPosition / 100;
    e.modelVPosition = c.modelVPosition / 100;
    e.floorReflectionGap = float(c.floorGap) / 100;
    e.floorReflectionStartOpacity = float(c.floorStartOpacity);
    e.floorReflectionDecay = float(c.floorDecay);
    e.modelColor = c.modelColor;
    v.backDrop()->baseColor = c.backdropColor;
    v.backDrop()->hueAngle = float(c.backdropHue);
    apply_source_flags();
    m_dirtyFrame = true;
}

void ZQVisualizer::setVisualizerFromDocWindowControlBlock(WindowControlBlock* block)
{
    if (m_loading || !block || block != gCurDocControlBlock)
        return;
    m_loading = true;
    LoadVisualizerControls(block->wDocumentWindow.wVisualizerSettings, &m_controls);
    // The package documents show their own model: the fold-up box, the bag and the bottle. The
    // document's own kind is never rewritten here (the visualizer only follows it).
    const UInt8 kind = gCurDocTemplate.docSetupDocKind;
    if (kind == 6)
        m_controls.modelIndex = 2, m_controls.modelSubIndex = 0;
    else if (kind == 5)
        m_controls.modelIndex = 3, m_controls.modelSubIndex = gCurDocTemplate.foldUpDescription.templateType == 13 ? 1 : 0;
    else if (kind == 7)
        m_controls.modelIndex = 9; // the water bottle: its label on the turned contour
    // A camera never turned reads as the defaults' zero angles: show the package from the
    // front right and a little above, so its depth shows.
    if (m_controls.pitch == 0 && m_controls.angle == 0)
        m_controls.pitch = 15, m_controls.angle = -30;
    // The stock label pictures come back with their rows; the others are the media's.
    for (int i = 0; i < 6; ++i)
        show_stock_label(i);
    m_curDocWindowBlock = block;
    m_docChangeCount = block->wChangeCount;
    RestoreMediaFromDocument(block, &SharedVisualizerMedia(), nullptr);
    restore_surroundings();
    m_docKind = kind;
    syncCurrentExhibitWithUI();
    showControls();
    if (m_view)
        m_view->setDocTextureNeedsRemaking();
    m_loading = false;
}

void ZQVisualizer::setDocWindowControlBlockFromVisualizer(WindowControlBlock* block)
{
    if (!block || block != m_curDocWindowBlock || block != gCurDocControlBlock)
        return;
    StoreVisualizerControls(m_controls, &block->wDocumentWindow.wVisualizerSettings);
}

bool ZQVisualizer::docTextureNeedsToBeRemade()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (block == m_curDocWindowBlock && (!block || block->wChangeCount == m_docChangeCount)
        && (!block || gCurDocTemplate.docSetupDocKind == m_docKind))
        return false;
    // Another document, or this one made another kind of package (Document Setup): the
    // visualizer loads it again and shows the package's own model.
    if (block != m_curDocWindowBlock || gCurDocTemplate.docSetupDocKind != m_docKind) {
        const bool opened = !m_curDocWindowBlock || !block;
        m_curDocWindowBlock = nullptr;
        if (block)
            setVisualizerFromDocWindowControlBlock(block);
        m_curDocWindowBlock = block;
        if (opened)
            show_document_enabling();
    }
    m_docChangeCount = block ? block->wChangeCount : 0;
    return true;
}

void ZQVisualizer::renderTick()
{
    if (!isShown()) {
        windowVisibilityChanged();
        return;
    }
    if (docTextureNeedsToBeRemade()) {
        if (m_view)
            m_view->setDocTextureNeedsRemaking();
        m_dirtyFrame = true;
    }
    bool moved = false;
    if (m_controls.spinModel && m_controls.spinSpeed != 0) {
        m_controls.angle = std::fmod(m_controls.angle + m_controls.spinSpeed * 2, 360.0f);
        moved = true;
    }
    // The orbiting model circles the main one only while it is shown and set spinning.
    if (m_controls.orbVisible && m_controls.spinOrb && m_controls.orbSpinSpeed != 0) {
        m_controls.angleOrb = std::fmod(m_controls.angleOrb + m_controls.orbSpinSpeed * 8, 360.0f);
        moved = true;
    }
    if (moved)
        syncCurrentExhibitWithUI();
    // Movies and the camera move on by the clock, only while the window is shown.
    if (SharedVisualizerMedia().feed(VisualizerMedia::clock()))
        m_dirtyFrame = true;
    const bool exporting = VisualizerExportRunning();
    if (m_dirtyFrame || exporting)
        redraw();
    if (exporting && m_view)
        VisualizerExportFrame(*m_view);
    // The document's template shows the labels' pictures: a change asks for the document
    // when what the labels show there changed (a picture chosen or taken away, a media
    // source's frame in place of the last one drawn).
    if (g_someMediaSourceHasBeenChanged) {
        // A label source that has not handed its first picture over (a camera opening)
        // keeps the change for the tick that has it.
        if (!SharedVisualizerMedia().labelFramesDue())
            clearSomeMediaSourceHasBeenChanged();
        const std::uint64_t key = VisualizerImageKey();
        if (key != g_pageLabelsKey && gCurDocControlBlock) {
            g_pageLabelsKey = key;
            RedrawDocumentWindowAndOverlay(gCurDocControlBlock);
        }
    }
}

void ZQVisualizer::redraw()
{
    if (!m_view || !m_window)
        return;
    m_dirtyFrame = false;
    if (!m_view->renderFrame(kViewWidth, m_viewHeight))
        return;
    paint_frame(m_window, *m_view);
    if (m_pane)
        HIViewSetNeedsDisplay(m_pane, true);
}

void ZQVisualizer::beginTurn(int x, int y)
{
    m_turnX = x;
    m_turnY = y;
}

void ZQVisualizer::turnTo(int x, int y)
{
    const int dx = x - m_turnX, dy = y - m_turnY;
    if (dx == 0 && dy == 0)
        return;
    m_turnX = x;
    m_turnY = y;
    turn_camera(float(dx), float(dy));
}

void ZQVisualizer::turn_camera(float angle, float pitch)
{
    // The camera's own two angles move, each within a half turn either way. A ball rolled
    // about the viewer's axes would need a third angle, which the camera does not keep:
    // dropping it tipped the model over as it was turned round.
    auto wrapped = [](float a) {
        a = std::fmod(a, 360.0f);
        return a > 180 ? a - 360 : (a <= -180 ? a + 360 : a);
    };
    m_ball.setOrientation(m_controls.pitch, m_controls.angle, 0);
    const TrackBallAngles before = m_ball.orientation();
    m_controls.angle = wrapped(m_controls.angle + angle);
    m_controls.pitch = wrapped(m_controls.pitch + pitch);
    m_ball.setOrientation(m_controls.pitch, m_controls.angle, 0);
    PostTrackBallValueChanges(m_pane, before, m_ball.orientation());
    syncCurrentExhibitWithUI();
    redraw();
}

bool ZQVisualizer::turnByKey(UInt32 keyCode, bool option)
{
    enum : UInt32 { kKeyLeft = 123, kKeyRight = 124, kKeyDown = 125, kKeyUp = 126 };
    TrackBall::Arrow arrow;
    switch (keyCode) {
    case kKeyLeft: arrow = TrackBall::Arrow::left; break;
    case kKeyRight: arrow = TrackBall::Arrow::right; break;
    case kKeyDown: arrow = TrackBall::Arrow::down; break;
    case kKeyUp: arrow = TrackBall::Arrow::up; break;
    default: return false;
    }
    if (!option) {
        // Across about the upright axis, up and down about x, as a drag turns it.
        constexpr float kStep = 180.0f / 48;
        turn_camera(arrow == TrackBall::Arrow::left ? -kStep : arrow == TrackBall::Arrow::right ? kStep : 0,
            arrow == TrackBall::Arrow::up ? -kStep : arrow == TrackBall::Arrow::down ? kStep : 0);
        setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
        return true;
    }
    m_ball.setOrientation(m_controls.pitch, m_controls.angle, 0);
    const TrackBallAngles before = m_ball.orientation();
    if (!m_ball.keyDown(arrow, option))
        return true;
    PostTrackBallValueChanges(m_pane, before, m_ball.orientation());
    take_camera_from_ball();
    syncCurrentExhibitWithUI();
    redraw();
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
    return true;
}

bool ZQVisualizer::tabFocus(bool back)
{
    if (!m_ball.tabKey(back))
        return false;
    const int portion = m_ball.focusedPortion();
    PostAccessibilityFocusChanged(m_pane, portion ? TrackBallAccessibility::kFirstAngleField + portion - 1 : -1);
    if (m_pane)
        HIViewSetNeedsDisplay(m_pane, true);
    return true;
}

void ZQVisualizer::endTurn()
{
    // The turned camera is the document's own from now on.
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

OSErr ZQVisualizer::saveSnapshot(const char* path)
{
    if (!m_view || !path)
        return paramErr;
    return m_view->takeSnapshotToImageFile(path, kViewWidth, m_viewHeight);
}
