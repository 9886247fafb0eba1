#include "visualizer/ZQVisualizer.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/WindowControlBlock.h"
#include "palettes/PaletteServices.h"
#include "platform/gl/OpenGL.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Sound.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTickInterval = 1.0 / 30;

void tear_down_visualizer() { ZQVisualizer::sharedZQVisualizer()->tearDown(); }

// A floating window of its own: gone before the shell closes its windows (50), and its
// GL context before the shared GL state.
const lv::RegisterReset g_reset_visualizer("3D visualizer", 48, tear_down_visualizer);

void tick(EventLoopTimerRef, void*) { ZQVisualizer::sharedZQVisualizer()->renderTick(); }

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

OSStatus snapshot_event(EventHandlerCallRef, EventRef, void*)
{
    ZQVisualizer::sharedZQVisualizer()->snapshotCommand();
    return noErr;
}

struct PanelEntry {
    const char* label; // null for a check box, which carries its own title
    const char* title;
    VisualizerControl control;
    Rect labelRect, widgetRect;
};

// The panel below the view: camera and floor on the first row, the document label's
// rectangle on the next two, the backdrop's hue and the artwork's mix at the right.
constexpr SInt16 kRow1 = ZQVisualizer::kViewHeight + 10, kRow2 = kRow1 + 30, kRow3 = kRow2 + 30, kRow4 = kRow3 + 30;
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
};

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

ZQVisualizer::ZQVisualizer() = default;

// At the program's end the windows and the GL display go with the process: nothing of
// theirs is called this late (a reset or hiding the window has already let them go).
ZQVisualizer::~ZQVisualizer() = default;

void ZQVisualizer::tearDown()
{
    stop_timer();
    if (m_view)
        m_view->releaseGL();
    m_view.reset();
    if (m_window)
        DisposeWindow(m_window);
    m_window = nullptr;
    m_pane = nullptr;
    m_widgets.clear();
    m_modelName = nullptr;
    m_controls = VisualizerControls {};
    m_curDocWindowBlock = nullptr;
    m_docChangeCount = 0;
    m_loading = false;
    m_dirtyFrame = true;
}

WindowRef ZQVisualizer::makeWindow()
{
    if (m_window)
        return m_window;
    // Below the toolbar, clear of its buttons.
    Rect bounds = { 130, 200, SInt16(130 + kViewHeight + kPanelHeight), SInt16(200 + kViewWidth) };
    if (CreateNewWindow(kFloatingWindowClass,
            kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds, &m_window)
            != noErr
        || !m_window) {
        m_window = nullptr;
        return nullptr;
    }
    SetWindowTitleWithCFString(m_window, CFSTR("Visualizer"));
    m_view = std::make_unique<OpenGLView>();
    m_pane = MakeWorkshopPane(m_window, nullptr, { 0, 0, kViewHeight, kViewWidth });
    static const EventTypeSpec kPaneEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick } };
    if (m_pane)
        InstallControlEventHandler(m_pane, NewEventHandlerUPP(pane_event), 2, kPaneEvents, nullptr, nullptr);
    static const EventTypeSpec kWindowEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassWindow, kEventWindowShown }, { kEventClassWindow, kEventWindowHidden } };
    InstallWindowEventHandler(m_window, NewEventHandlerUPP(window_event), 3, kWindowEvents, nullptr, nullptr);
    make_panel();
    if (gCurDocControlBlock)
        setVisualizerFromDocWindowControlBlock(gCurDocControlBlock);
    showControls();
    return m_window;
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
            (void)CreateSliderControl(m_window, &e.widgetRect, range.minimum, range.minimum, range.maximum,
                kControlSliderDoesNotPoint, 0, true, nullptr, &widget);
        } else {
            CFStringRef text = CFStringCreateWithCString(nullptr, e.title, kCFStringEncodingUTF8);
            (void)CreateCheckBoxControl(m_window, &e.widgetRect, text, 0, true, &widget);
            if (text)
                CFRelease(text);
        }
        if (!widget)
            continue;
        SetControlReference(widget, SInt32(e.control));
        InstallControlEventHandler(widget, NewEventHandlerUPP(widget_event), 2, kChanges, widget, nullptr);
        m_widgets.push_back({ widget, e.control });
    }
    const Rect name = { kRow4, 260, SInt16(kRow4 + 18), 470 };
    (void)CreateStaticTextControl(m_window, &name, CFSTR(""), nullptr, &m_modelName); // without it the slider still works
    ControlRef snapshot = nullptr;
    const Rect r = { kRow1, 520, SInt16(kRow1 + 20), 630 };
    if (CreatePushButtonControl(m_window, &r, CFSTR("Snapshot…"), &snapshot) == noErr && snapshot) {
        static const EventTypeSpec kHit[] = { { kEventClassControl, kEventControlHit } };
        InstallControlEventHandler(snapshot, NewEventHandlerUPP(snapshot_event), 1, kHit, nullptr, nullptr);
    }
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
    for (const PanelWidget& w : m_widgets)
        SetControl32BitValue(w.widget, VisualizerControlValue(m_controls, w.control));
    show_model_row();
    m_loading = loading;
}

void ZQVisualizer::controlChanged(VisualizerControl control, int value)
{
    if (m_loading)
        return;
    ApplyVisualizerControl(&m_controls, control, value);
    if (control == VisualizerControl::modelRow)
        show_model_row();
    syncCurrentExhibitWithUI();
    redraw();
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

bool ZQVisualizer::isShown() const { return m_window && IsWindowVisible(m_window); }

void ZQVisualizer::windowVisibilityChanged()
{
    if (isShown()) {
        m_dirtyFrame = true;
        start_timer();
        redraw();
        return;
    }
    stop_timer();
    // A hidden visualizer holds no GL memory; the next showing makes it again.
    if (m_view)
        m_view->releaseGL();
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
    const VisualizerControls& c = m_controls;
    StandardRender& e = *v.mainExhibit();
    v.zoom = ZoomFromZoomSlider(c.zoomSlider);
    v.pitch = c.pitch;
    v.angle = c.angle;
    v.backdropInSnapshots = c.backdropInSnapshots;
    v.floorReflection = c.floorStartOpacity > 0;
    if (e.modelIndex != c.modelIndex || e.meshContourIndex != c.modelSubIndex)
        e.setSelectedModel(c.modelIndex, c.modelSubIndex);
    e.modelVisible = c.modelVisible;
    e.docLabelVisible = c.docLabelVisible;
    e.docLabel = LabelFractionsFromSliders(c.docLabel);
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
    m_dirtyFrame = true;
}

void ZQVisualizer::setVisualizerFromDocWindowControlBlock(WindowControlBlock* block)
{
    if (m_loading || !block || block != gCurDocControlBlock)
        return;
    m_loading = true;
    LoadVisualizerControls(block->wDocumentWindow.wVisualizerSettings, &m_controls);
    // The package documents show their own model: the fold-up box and the bag. The
    // document's own kind is never rewritten here (the visualizer only follows it).
    const UInt8 kind = gCurDocTemplate.docSetupDocKind;
    if (kind == 6)
        m_controls.modelIndex = 2, m_controls.modelSubIndex = 0;
    else if (kind == 5)
        m_controls.modelIndex = 3, m_controls.modelSubIndex = gCurDocTemplate.foldUpDescription.templateType == 13 ? 1 : 0;
    // A camera never turned reads as the defaults' zero angles: show the package from the
    // front right and a little above, so its depth shows.
    if (m_controls.pitch == 0 && m_controls.angle == 0)
        m_controls.pitch = 15, m_controls.angle = -30;
    m_curDocWindowBlock = block;
    m_docChangeCount = block->wChangeCount;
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
    if (block == m_curDocWindowBlock && (!block || block->wChangeCount == m_docChangeCount))
        return false;
    if (block != m_curDocWindowBlock) {
        m_curDocWindowBlock = nullptr;
        if (block)
            setVisualizerFromDocWindowControlBlock(block);
        m_curDocWindowBlock = block;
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
    if (m_controls.spinModel && m_controls.spinSpeed != 0) {
        m_controls.angle = std::fmod(m_controls.angle + m_controls.spinSpeed * 2, 360.0f);
        syncCurrentExhibitWithUI();
    }
    if (m_dirtyFrame)
        redraw();
}

void ZQVisualizer::redraw()
{
    if (!m_view || !m_window)
        return;
    m_dirtyFrame = false;
    if (!m_view->renderFrame(kViewWidth, kViewHeight))
        return;
    paint_frame(m_window, *m_view);
    if (m_pane)
        HIViewSetNeedsDisplay(m_pane, true);
}

void ZQVisualizer::beginTurn(int x, int y)
{
    m_ball.setOrientation(m_controls.pitch, m_controls.angle, 0);
    m_ball.mouseDown(float(x), float(kViewHeight - y)); // the ball's y runs upwards
}

void ZQVisualizer::turnTo(int x, int y)
{
    if (!m_ball.mouseDragged(float(x), float(kViewHeight - y)))
        return;
    // The camera keeps two of the ball's angles (about x and y), each within a half turn
    // either way.
    auto signed_angle = [](float a) { return a > 180 ? a - 360 : a; };
    m_controls.pitch = signed_angle(m_ball.xRotation());
    m_controls.angle = signed_angle(m_ball.yRotation());
    syncCurrentExhibitWithUI();
    redraw();
}

void ZQVisualizer::endTurn()
{
    m_ball.mouseUp();
    // The turned camera is the document's own from now on.
    setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

OSErr ZQVisualizer::saveSnapshot(const char* path)
{
    if (!m_view || !path)
        return paramErr;
    return m_view->takeSnapshotToImageFile(path, kViewWidth, kViewHeight);
}
