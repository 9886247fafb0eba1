// The demonstration window: a GL context drawing into the window's frame memory, painted
// by its pane, and a timer that lives exactly as long as the window.
#include "opengl/demos/DemoWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "opengl/DistortPreview.h"
#include "opengl/demos/FoldingDemos.h"
#include "opengl/demos/LightingTutor.h"
#include "opengl/demos/ModelViewer.h"
#include "opengl/demos/RippleGrid.h"
#include "opengl/demos/ShadowRoom.h"
#include "opengl/demos/SheetDemos.h"
#include "opengl/models/PackagingModel.h"
#include "opengl/utility/GLUtilities.h"
#include "palettes/PaletteServices.h"
#include "platform/core/Time.h"
#include "platform/fonts/Fonts.h"
#include "platform/gl/OpenGLDemos.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

// Runs seven small OpenGL scenes, each in a window with its own record in gDemoWindows.
// open_window builds the window, its pane and a context that renders into frame memory; a frame
// routine draws, swaps and marks the pane, whose handler copies that memory to the screen. The
// bulge and folding scenes are redrawn by a timer while open; the sheet, ripples, room and tutor
// start one on a press, and the model viewer redraws on a key. Scene data held in other globals is
// set up after open_window, with the context current, and GL objects are deleted before
// close_window destroys that context.
DemoWindows gDemoWindows;

namespace {

// The window, the frame memory and the viewport all have this side, so one pixel of the pane is
// one pixel of the frame and pointer positions need no scaling, except in the tutor.
constexpr int kSide = 512;
// In seconds, which gives about 30 frames a second.
constexpr double kFrameInterval = 1.0 / 30;

void reset_demo_window()
{
    // The contexts go with the GL views' reset; the timers are removed here.
    for (DemoWindowState* d : { &gDemoWindows.bulge, &gDemoWindows.viewer, &gDemoWindows.sheet, &gDemoWindows.ripples,
                                &gDemoWindows.room, &gDemoWindows.tutor, &gDemoWindows.folding })
        if (d->timer)
            RemoveEventLoopTimer(d->timer);
    // The timers are removed first because the records hold the references needed to do so.
    gDemoWindows = DemoWindows {};
}

const lv::RegisterReset g_reset_demo_window("demonstration window", 875, reset_demo_window);

// A checker whose red grows along s and green along t, so the grid's turns show; a tint
// other than 0 turns its colours, so that textures of one scene tell apart.
std::vector<std::uint8_t> checker_texels(int tint);

// Needs a current context, which open_window leaves behind when it succeeds; the texture name
// belongs to that context.
GLuint make_texture(int tint = 0)
{
    constexpr int kTexture = 64;
    const std::vector<std::uint8_t> texels = checker_texels(tint);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The texels are packed three bytes each without padding between rows. The value goes back to
    // 4, GL's default, after the upload so that later uploads find what they expect.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // There are no mipmap levels here, and GL's default minifying filter wants them: without this
    // line the texture would count as incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTexture, kTexture, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return name;
}

std::vector<std::uint8_t> checker_texels(int tint)
{
    // The same side as in make_texture, and the 64 by 64 that start_folding_scene passes on with
    // these texels; the three have to change together.
    constexpr int kTexture = 64;
    std::vector<std::uint8_t> texels(std::size_t(kTexture) * kTexture * 3);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x) {
            std::uint8_t* p = &texels[(std::size_t(y) * kTexture + std::size_t(x)) * 3];
            // Squares of 8 texels: at (0, 0) the sum is 0 and the shade 255, at (8, 0) it is 1 and
            // the shade 140, at (8, 8) it is 2 and the shade 255 again.
            const int shade = ((x / 8) + (y / 8)) % 2 ? 140 : 255;
            // The ramps stay within a byte: at x = 63 the factor is 64 + 189 = 253, so a light
            // square has red 253 and a dark one 138. Blue is flat, 80 or 43.
            const std::uint8_t c[3] = { std::uint8_t(shade * (64 + x * 3) / 255),
                                        std::uint8_t(shade * (64 + y * 3) / 255), std::uint8_t(shade * 80 / 255) };
            // The tint rotates the channels: with 1, red takes the green ramp, green the flat
            // value and blue the red ramp.
            for (int k = 0; k < 3; ++k)
                p[k] = c[(k + tint) % 3];
        }
    return texels;
}

void paint(const DemoWindowState& d)
{
    GLViewWindowRec* record = GetGLViewWindowRec(d.window);
    // Without a context there is no record or no frame, and the window may be shown before either
    // exists; the pane then paints nothing.
    if (!record || record->frame.empty())
        return;
    // Wraps the frame memory in a world without copying it, so that CopyBits can read it: 32 bits
    // a pixel, rows of width times 4 bytes.
    GWorldPtr world = nullptr;
    Rect r = { 0, 0, SInt16(record->frameHeight), SInt16(record->frameWidth) };
    if (NewGWorldFromPtr(&world, 32, &r, nullptr, nullptr, 0, Ptr(record->frame.data()), record->frameWidth * 4) != noErr
        || !world)
        return;
    StSaveGWorld saved(GetWindowPort(d.window));
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(GetWindowPort(d.window)), &r, &r, srcCopy,
        nullptr);
    // Frees the wrapper alone; the pixels belong to the record's frame, which the next frame is
    // drawn into.
    DisposeGWorld(world);
}

OSStatus pane_handler(EventHandlerCallRef, EventRef, void* state)
{
    // The pointer was given when the handler was installed and stays valid because the records are
    // members of the global gDemoWindows.
    paint(*static_cast<const DemoWindowState*>(state));
    return noErr;
}

using DemoStep = void (*)();
using DemoPress = void (*)(Point);

// The window's close box ends the demonstration whose closing routine the handler carries.
OSStatus close_handler(EventHandlerCallRef, EventRef, void* close)
{
    // The routine was passed as a plain pointer and is cast back to its own type. Answering noErr
    // afterwards keeps the standard window handler from disposing of the window a second time.
    reinterpret_cast<DemoStep>(close)();
    return noErr;
}

// Timers carry their frame routine the same way, so one callback serves all the scenes.
void timer_proc(EventLoopTimerRef, void* frame) { reinterpret_cast<DemoStep>(frame)(); }

// A press in a demonstration's pane goes to its press routine in window coordinates: the
// pointer stands where the press was made when its event is handled.
struct PressTarget {
    // Handlers keep a pointer to the target, so targets are namespace-scope constants and not
    // locals of the opening routine.
    DemoWindowState* demo;
    DemoPress press;
};

OSStatus press_handler(EventHandlerCallRef, EventRef, void* data)
{
    const auto* target = static_cast<const PressTarget*>(data);
    if (!target->demo->window)
        return eventNotHandledErr;
    // Makes the window's port current first, as GetMouse answers in the current port's
    // coordinates.
    StSaveGWorld saved(GetWindowPort(target->demo->window));
    Point local{};
    GetMouse(&local);
    target->press(local);
    return noErr;
}

// A window that takes keys: its close box and its keys go to the routines of its record.
struct KeyTarget {
    // One handler serves both kinds of event, so the two routines travel together; the target must
    // outlive the window, which is why the callers make theirs static.
    DemoStep close;
    void (*key)(unsigned char);
};

OSStatus key_window_handler(EventHandlerCallRef, EventRef event, void* data)
{
    const auto* target = static_cast<const KeyTarget*>(data);
    // The close box is the one window event in kKeyWindowEvents, so the class is enough to tell it
    // from a key.
    if (GetEventClass(event) == kEventClassWindow) {
        target->close();
        return noErr;
    }
    char key = 0;
    if (GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof key, nullptr, &key) != noErr)
        return eventNotHandledErr;
    // The cast keeps characters above 127 positive. The key counts as handled even when the
    // routine has no use for it, so it does not go on to another window.
    target->key(static_cast<unsigned char>(key));
    return noErr;
}

// Key repeats are included so that a held key goes on working. The callers pass the count 3 as a
// number, which has to follow a change to this list.
const EventTypeSpec kKeyWindowEvents[] = { { kEventClassWindow, kEventWindowClose },
                                           { kEventClassKeyboard, kEventRawKeyDown },
                                           { kEventClassKeyboard, kEventRawKeyRepeat } };

// The main loop reads keys as classic events and hands a window's own key handler only the
// keys of a window whose focus is on a view: without it the keys typed here would go to the
// document behind (a digit or a letter doing nothing, an arrow nudging its selection). The
// focus is a pane of its own, empty and behind the picture, so the painting pane keeps no
// focus state of its own.
void take_keys(WindowRef window)
{
    const Rect corner = { 0, 0, 1, 1 };
    ControlRef keys = nullptr;
    if (CreateUserPaneControl(window, &corner, 0, &keys) == noErr && keys)
        SetKeyboardFocus(window, keys, kControlFocusNextPart);
}

// A drag's frames: the timer lives while the button that started the drag stays down.
void start_drag_timer(DemoWindowState& d, DemoStep step)
{
    // Shared by the room and the tutor; their frame routines read it to know that the pointer is
    // to be followed.
    gDemoWindows.dragging = true;
    // A timer already running is kept: a second one would overwrite the reference, and the first
    // could no longer be removed.
    if (!d.timer)
        InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, timer_proc,
                              reinterpret_cast<void*>(step), &d.timer);
}

void end_drag(DemoWindowState& d)
{
    gDemoWindows.dragging = false;
    if (d.timer)
        RemoveEventLoopTimer(d.timer);
    // Cleared so that the next press installs a new timer; the frame routine calls this from
    // inside the timer's own callback.
    d.timer = nullptr;
}

// Where the pointer is in the window, or false once the button is up.
bool held_pointer(const DemoWindowState& d, Point* local)
{
    // Asks for the button's present state, not for an event, so a release outside the window is
    // noticed too. On false the caller's point is left as it was.
    if (!Button())
        return false;
    StSaveGWorld saved(GetWindowPort(d.window));
    GetMouse(local);
    return true;
}

// A window of the demonstration's side with a pane that paints its frame, and a context
// drawing into that frame; false (nothing left open) when either cannot be had.
bool open_window(DemoWindowState& d, const Rect& bounds, CFStringRef title, EventHandlerUPP handler,
                 const EventTypeSpec* events, ItemCount eventCount, void* handlerData = nullptr,
                 const PressTarget* press = nullptr, bool stencil = false)
{
    // A failure here is the one case that returns false, and the record's window is reset to null
    // so that a later opening tries again.
    if (CreateNewWindow(kDocumentWindowClass,
            kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds, &d.window)
            != noErr
        || !d.window) {
        d.window = nullptr;
        return false;
    }
    SetWindowTitleWithCFString(d.window, title);
    d.pane = MakeWorkshopPane(d.window, nullptr, { 0, 0, SInt16(kSide), SInt16(kSide) });
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    static const EventTypeSpec kClick = { kEventClassControl, kEventControlClick };
    if (d.pane) {
        // The record's address goes to the handler, so d has to be a record that stays in place,
        // as those in gDemoWindows do.
        InstallControlEventHandler(d.pane, NewEventHandlerUPP(pane_handler), 1, &kDraw, &d, nullptr);
        if (press)
            InstallControlEventHandler(d.pane, NewEventHandlerUPP(press_handler), 1, &kClick,
                                       const_cast<PressTarget*>(press), nullptr);
    }
    InstallWindowEventHandler(d.window, handler, eventCount, events, handlerData, nullptr);
    ShowWindow(d.window);
    SelectWindow(d.window);
    // Both lists are pairs or single flags ended by AGL_NONE. The stencil list is for the room,
    // whose frame routine clears a stencil buffer on each frame.
    const GLint attributes[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 16, AGL_NONE };
    const GLint withStencil[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 24, AGL_STENCIL_SIZE, 8, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, stencil ? withStencil : attributes);
    // The context shares its objects with gSharedAGLContext. The pixel format is needed just for
    // creating it and is destroyed straight after.
    d.context = format ? aglCreateContext(format, gSharedAGLContext) : nullptr;
    if (format)
        aglDestroyPixelFormat(format);
    GLViewWindowRec* record = d.context ? NewGLViewWindowRec(d.window) : nullptr;
    if (record) {
        record->aglContext = d.context;
        // On success the context is left current, and the openers' GL set-up relies on that. On
        // failure the record lets go of the context before it is destroyed, so no reference to it
        // remains.
        if (!AttachGLViewFrame(record, kSide, kSide) || !aglSetCurrentContext(d.context)) {
            record->aglContext = nullptr;
            aglDestroyContext(d.context);
            d.context = nullptr;
        }
    }
    // True means that the window stands, not that GL works: without a context d.context is null,
    // which the callers test before their set-up and the frame routines before drawing.
    return true;
}

void close_window(DemoWindowState& d)
{
    // The timer goes first, so that no frame is asked for while the parts below are taken away.
    if (d.timer)
        RemoveEventLoopTimer(d.timer);
    d.timer = nullptr;
    // A texture can be deleted only with a context that knows it current, so this comes before the
    // context is destroyed. Scenes that never made a texture have 0 here.
    if (d.texture && d.context && aglSetCurrentContext(d.context))
        glDeleteTextures(1, &d.texture);
    d.texture = 0;
    if (d.context) {
        // Looked up through the window, so it has to happen while d.window still exists.
        if (GLViewWindowRec* record = GetGLViewWindowRec(d.window))
            record->aglContext = nullptr;
        // The context is taken out of use and its off-screen memory forgotten before the
        // destruction, so nothing goes on pointing to it.
        aglSetCurrentContext(nullptr);
        lv::gl_forget_offscreen_memory(d.context);
        aglDestroyContext(d.context);
        d.context = nullptr;
    }
    // The record is emptied before the window is disposed of, so anything called during the
    // disposal finds no window, context or timer. A record with no window passes through without
    // effect.
    const WindowRef window = d.window;
    d = DemoWindowState {};
    if (window)
        DisposeWindow(window);
}

}

void DrawBulgeDemonstrationFrame()
{
    DemoWindowState& d = gDemoWindows.bulge;
    // Several scenes may be open at once, each with its own context, so each frame routine makes
    // its own current before any GL call.
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    glViewport(0, 0, kSide, kSide);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The rubber sheet reads the same field, so each of the two sets it on every frame; with both
    // windows open, each still draws with its own texture.
    gSheetDemos.texture = d.texture;
    bulge_display();
    aglSwapBuffers(d.context);
    ++d.frames;
    // Nothing is painted yet: the pane is marked, and pane_handler copies the frame when the
    // window is next updated.
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void OpenBulgeDemonstration()
{
    DemoWindowState& d = gDemoWindows.bulge;
    // There is one record, so one window, for each scene: opening it again brings that window
    // forward and leaves the scene as it stands.
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    // To the right of the floating palettes, clear of the toolbar.
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    if (!open_window(d, bounds, CFSTR("Bulge Demonstration"), NewEventHandlerUPP(close_handler), &kClose, 1,
                     reinterpret_cast<void*>(&CloseBulgeDemonstration)))
        return;
    if (d.context) {
        d.texture = make_texture();
        gSheetDemos.animate = true;
        gSheetDemos.polygonMode = 0;
        bulge_set_radius(1.8f);
    }
    // The first picture is drawn directly, since the timer first fires one interval later.
    DrawBulgeDemonstrationFrame();
    InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, timer_proc,
                          reinterpret_cast<void*>(&DrawBulgeDemonstrationFrame), &d.timer);
}

void CloseBulgeDemonstration()
{
    // close_window deletes the texture behind this name, so the shared field must not keep it.
    gSheetDemos.texture = 0;
    gSheetDemos.animate = false;
    close_window(gDemoWindows.bulge);
}

// ---- Rubber sheet ----

namespace {

// The sheet's units are the window's pixels with y upwards, as its projection has them.
Point sheet_point(Point local) { return Point{ SInt16(kSide - 1 - local.v), local.h }; }

const PressTarget kSheetPress = { &gDemoWindows.sheet, &RubberSheetPress };

}

void DrawRubberSheetFrame()
{
    DemoWindowState& d = gDemoWindows.sheet;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    // The sheet follows the pointer while the button that took hold of it stays down; once
    // it is let go the sheet relaxes back to flat.
    if (gDemoWindows.pulling) {
        // The button is asked on each frame, so the pull ends at the first frame after the
        // release, wherever the pointer is by then.
        if (Button()) {
            StSaveGWorld saved(GetWindowPort(d.window));
            Point local{};
            GetMouse(&local);
            gDemoWindows.pointer = sheet_point(local);
        } else {
            gDemoWindows.pulling = false;
            rubber_grab(0, 0, 0);
        }
    }
    // Runs whether or not the sheet is held: after the release these steps are what bring it back
    // to rest.
    rubber_step(gDemoWindows.pointer.h, gDemoWindows.pointer.v);
    // Let go and come to rest, the sheet needs no more frames until the next press.
    if (!gDemoWindows.pulling && d.timer) {
        // The largest speed of any vertex along any axis decides. While the sheet is held this is
        // skipped, as a pointer at rest may move again at any moment.
        float fastest = 0;
        for (const RubberVertex& v : gSheetDemos.vertices)
            fastest = std::max({ fastest, std::fabs(v.vx), std::fabs(v.vy), std::fabs(v.vz) });
        if (fastest < 0.02f) {
            RemoveEventLoopTimer(d.timer);
            // Null lets RubberSheetPress see that a new timer is needed. The rest of this call
            // still draws the last frame.
            d.timer = nullptr;
        }
    }
    glViewport(0, 0, kSide, kSide);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glClearColor(0.16f, 0.18f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gSheetDemos.texture = d.texture;
    rubber_display();
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void RubberSheetPress(Point local)
{
    if (!gDemoWindows.sheet.context)
        return;
    const Point p = sheet_point(local);
    // Stored before the timer's first frame, so that the sheet is pulled from the point of the
    // press. A press at 200 across and 100 down becomes 200, 411, as 511 - 100 = 411.
    gDemoWindows.pointer = p;
    gDemoWindows.pulling = true;
    rubber_grab(p.h, p.v, 1);
    DemoWindowState& d = gDemoWindows.sheet;
    // The timer may still be running while the sheet relaxes from an earlier pull; it then serves
    // the new one too.
    if (!d.timer)
        InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, timer_proc,
                              reinterpret_cast<void*>(&DrawRubberSheetFrame), &d.timer);
}

void OpenRubberSheetDemonstration()
{
    DemoWindowState& d = gDemoWindows.sheet;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    if (!open_window(d, bounds, CFSTR("Rubber Sheet Demonstration"), NewEventHandlerUPP(close_handler), &kClose, 1,
                     reinterpret_cast<void*>(&CloseRubberSheetDemonstration), &kSheetPress))
        return;
    if (d.context) {
        d.texture = make_texture();
        rubber_init(kSide, kSide);
        gDemoWindows.pulling = false;
        rubber_grab(0, 0, 0);
    }
    // One frame shows the sheet at rest. No timer is started here; RubberSheetPress does that.
    DrawRubberSheetFrame();
}

void CloseRubberSheetDemonstration()
{
    gDemoWindows.pulling = false;
    rubber_grab(0, 0, 0);
    gSheetDemos.texture = 0;
    close_window(gDemoWindows.sheet);
}

// ---- Ripples ----

void DrawRippleFrame()
{
    DemoWindowState& d = gDemoWindows.ripples;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    // The ripples are advanced before the drawing, so the frame and the test for the end below see
    // the same step.
    RippleUpdate();
    glViewport(0, 0, kSide, kSide);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RippleDraw(d.texture);
    // With every ripple run out the grid stays as it is until the next click.
    const RippleState& ripples = CurrentRipples();
    // A slot has run out when its step reaches maxStep; one slot still short of it keeps the
    // timer. The last state has been drawn by now, so stopping leaves a finished picture.
    if (d.timer && std::all_of(std::begin(ripples.slots), std::end(ripples.slots), [](const RippleSlot& slot) {
            return slot.step >= slot.maxStep;
        })) {
        RemoveEventLoopTimer(d.timer);
        d.timer = nullptr;
    }
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

namespace {
const PressTarget kRipplePress = { &gDemoWindows.ripples, &RipplePress };
}

void RipplePress(Point local)
{
    if (!gDemoWindows.ripples.context)
        return;
    const Point p = sheet_point(local);
    // The point has y upwards, as sheet_point gives it, and RippleInit was given the window's side
    // for both directions.
    RippleAdd(p.h, p.v, 1);
    DemoWindowState& d = gDemoWindows.ripples;
    if (!d.timer)
        InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, timer_proc,
                              reinterpret_cast<void*>(&DrawRippleFrame), &d.timer);
}

void OpenRippleDemonstration()
{
    DemoWindowState& d = gDemoWindows.ripples;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    if (!open_window(d, bounds, CFSTR("Ripple Demonstration"), NewEventHandlerUPP(close_handler), &kClose, 1,
                     reinterpret_cast<void*>(&CloseRippleDemonstration), &kRipplePress))
        return;
    if (d.context) {
        d.texture = make_texture();
        RippleInit(kSide, kSide);
    }
    // Draws the still grid once; the first press starts the timer.
    DrawRippleFrame();
}

void CloseRippleDemonstration() { close_window(gDemoWindows.ripples); }

void DrawModelViewerFrame()
{
    DemoWindowState& d = gDemoWindows.viewer;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // At 200 units a view of 30 degrees reaches about 53 units above and below the axis, so a
    // model of radius 48 just fits. It lies between about 152 and 248 away, well inside the planes
    // at 20 and 1000.
    gluPerspective(30, 1, 20, 1000);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.16f, 0.18f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The glScalef below scales the normals as well; without this the brightness would change with
    // the size of the model.
    glEnable(GL_NORMALIZE);
    // One dim light from the upper left, fixed in eye space: the models' own colours are
    // bright, and a full light would wash every face to white.
    glPushMatrix();
    // GL turns a light's position by the modelview matrix of the moment. With the identity in
    // place the turns made by keys do not move the light, and the pop brings the view back.
    glLoadIdentity();
    // The last component of 0 makes this a direction and not a place, so the light falls alike on
    // the whole model.
    const float position[4] = { -0.5f, 0.8f, 1.0f, 0.0f };
    const float light[4] = { 0.5f, 0.5f, 0.5f, 1 };
    const float ambient[4] = { 0.05f, 0.05f, 0.05f, 1 };
    const float dark[4] = { 0, 0, 0, 1 };
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light);
    glPopMatrix();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dark);
    glMaterialf(GL_FRONT, GL_SHININESS, 40);
    // The view stands 200 units back (ResetModelView): the model is sized to a radius of
    // 48 there, whatever its own units.
    float minY = 0, minX = 0, maxY = 0, maxX = 0, minZ = 0, maxZ = 0;
    GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
    // Half the diagonal of the bounding box: a box of 20 by 20 by 10 has a diagonal of 30 and a
    // radius of 15, so the scale is 48 / 15 = 3.2.
    const float radius = 0.5f * std::sqrt((maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY) + (maxZ - minZ) * (maxZ - minZ));
    // An empty model has a radius of 0; the scale of 1 avoids dividing by it.
    const float scale = radius > 0 ? 48.0f / radius : 1.0f;
    // The view is kept in the modelview matrix from one frame to the next, so the scale is undone
    // after the drawing; otherwise it would multiply up with each frame.
    glPushMatrix();
    glScalef(scale, scale, scale);
    model_viewer_display(1);
    glPopMatrix();
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void ModelViewerKey(unsigned char key)
{
    if (!gDemoWindows.viewer.context || !aglSetCurrentContext(gDemoWindows.viewer.context))
        return;
    // Without a timer, a key answered Done is what brings a new frame. After Close the record is
    // empty, so the routine returns without touching it.
    switch (model_viewer_keyboard(key, 0, 0)) {
    case ModelViewerAnswer::Close:
        CloseModelViewerDemonstration();
        return;
    case ModelViewerAnswer::Done:
        DrawModelViewerFrame();
        return;
    default:
        return;
    }
}

void OpenModelViewerDemonstration()
{
    DemoWindowState& d = gDemoWindows.viewer;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const KeyTarget kTarget = { &CloseModelViewerDemonstration, &ModelViewerKey };
    if (!open_window(d, bounds, CFSTR("Model Viewer"), NewEventHandlerUPP(key_window_handler), kKeyWindowEvents, 3,
                     const_cast<KeyTarget*>(&kTarget)))
        return;
    take_keys(d.window);
    if (d.context) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The first bundled model; a failed load leaves an empty model and an empty view.
        (void)LoadPackagingModel(0, 1);
        SetModelRotateStep(10);
    }
    DrawModelViewerFrame();
}

void CloseModelViewerDemonstration() { close_window(gDemoWindows.viewer); }

// ---- Shadowed room ----

void DrawShadowRoomFrame()
{
    DemoWindowState& d = gDemoWindows.room;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    // A timer's frame moves the scene first and draws it afterwards, so the picture shows the
    // latest pointer. Once the button is up, end_drag stops the timer and this last frame is still
    // drawn.
    if (gDemoWindows.dragging) {
        Point local{};
        if (held_pointer(d, &local))
            shadow_motion(local.h, local.v);
        else
            end_drag(d);
    }
    shadow_reshape(kSide, kSide);
    // The light stands in the room's own space, below the camera.
    glLightfv(GL_LIGHT0, GL_POSITION, gShadowRoom.light);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    // The stencil buffer is cleared with the others, so that marks left by the last frame do not
    // carry over into this one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    redraw_shadowed();
    gShadowRoom.redisplay = false;
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void ShadowRoomPress(Point local)
{
    DemoWindowState& d = gDemoWindows.room;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    // The first two arguments follow GLUT's mouse callback: button 0 is the left one and state 0
    // is pressed. Shift is read at the time of the press and holds for that call.
    shadow_mouse(0, 0, local.h, local.v, (GetCurrentKeyModifiers() & shiftKey) != 0);
    DrawShadowRoomFrame();
    start_drag_timer(d, &DrawShadowRoomFrame);
}

namespace {
const PressTarget kRoomPress = { &gDemoWindows.room, &ShadowRoomPress };
}

void OpenShadowRoomDemonstration()
{
    DemoWindowState& d = gDemoWindows.room;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    if (!open_window(d, bounds, CFSTR("Shadowed Room"), NewEventHandlerUPP(close_handler), &kClose, 1,
                     reinterpret_cast<void*>(&CloseShadowRoomDemonstration), &kRoomPress, true))
        return;
    if (d.context) {
        d.texture = make_texture();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Called with the new context current and the modelview matrix at the identity; the first
        // frame below draws from what it sets up.
        shadow_init();
        shadow_reshape(kSide, kSide);
    }
    DrawShadowRoomFrame();
}

void CloseShadowRoomDemonstration()
{
    DemoWindowState& d = gDemoWindows.room;
    gDemoWindows.dragging = false;
    // The room's own GL objects are freed while their context still exists; close_window destroys
    // it next.
    if (d.context && aglSetCurrentContext(d.context))
        shadow_free();
    close_window(d);
}

// ---- Lighting tutor ----

void DrawLightingTutorFrame()
{
    DemoWindowState& d = gDemoWindows.tutor;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    if (gDemoWindows.dragging) {
        Point local{};
        if (held_pointer(d, &local)) {
            // From window pixels to the page's 540 units: 256 becomes 270 and 511 becomes 538. The
            // product is formed before the division, as the fraction would be lost the other way
            // round.
            tutor_motion(local.h * 540 / kSide, local.v * 540 / kSide);
        } else {
            // The release ends the selection, as the page's mouse callback has it.
            tutor_mouse(0, 1, local.h, gTutor.lastY);
            end_drag(d);
        }
    }
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Window pixels, y downwards, as the tutor places its text; its hint line stands at
    // y 525, so the page is a little larger than the window and drawn to fit.
    constexpr double kTutorPage = 540;
    // Giving 540 as the bottom and 0 as the top turns the y axis downwards, to match the pointer's
    // coordinates.
    glOrtho(0, kTutorPage, kTutorPage, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    tutor_display();
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void LightingTutorPress(Point local)
{
    DemoWindowState& d = gDemoWindows.tutor;
    if (!d.context)
        return;
    // The press in the page's units (the page is drawn scaled to the window).
    const Point page = { SInt16(local.v * 540 / kSide), SInt16(local.h * 540 / kSide) };
    // State 0 is a press; the frame routine sends state 1 when the button is let go.
    tutor_mouse(0, 0, page.h, page.v);
    DrawLightingTutorFrame();
    // A drag starts only if the press left something selected; a press elsewhere costs one redraw
    // and no timer.
    if (gTutor.selection)
        start_drag_timer(d, &DrawLightingTutorFrame);
}

void LightingTutorKey(unsigned char key)
{
    if (!gDemoWindows.tutor.context)
        return;
    switch (tutor_keyboard(key, 0, 0)) {
    // Closing empties the record, so the routine returns at once and draws nothing more.
    case TutorAnswer::Close:
        CloseLightingTutor();
        return;
    case TutorAnswer::Done:
        DrawLightingTutorFrame();
        return;
    default:
        return;
    }
}

namespace {
const PressTarget kTutorPress = { &gDemoWindows.tutor, &LightingTutorPress };
}

void OpenLightingTutor()
{
    DemoWindowState& d = gDemoWindows.tutor;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const KeyTarget kTarget = { &CloseLightingTutor, &LightingTutorKey };
    if (!open_window(d, bounds, CFSTR("Lighting Tutor"), NewEventHandlerUPP(key_window_handler), kKeyWindowEvents, 3,
                     const_cast<KeyTarget*>(&kTarget), &kTutorPress))
        return;
    take_keys(d.window);
    if (d.context) {
        // A Pascal string written by hand: octal 011 is 9, the number of letters that follow.
        // GetFNum turns the name into the family number that both lists are built from.
        static const unsigned char helvetica[] = "\011Helvetica";
        SInt16 family = 0;
        GetFNum(helvetica, &family);
        gTutor.font18 = BuildBitmapFontLists(d.context, family, normal, 18);
        gTutor.font12 = BuildBitmapFontLists(d.context, family, normal, 12);
        // The tutor opens on this page each time, whichever one was showing when it was last
        // closed.
        gTutor.page = TutorPage::Spot;
    }
    DrawLightingTutorFrame();
}

void CloseLightingTutor()
{
    DemoWindowState& d = gDemoWindows.tutor;
    gDemoWindows.dragging = false;
    if (d.context && aglSetCurrentContext(d.context)) {
        // The lists are deleted with the tutor's context current and before close_window destroys
        // it.
        DeleteBitmapFontLists(gTutor.font18);
        DeleteBitmapFontLists(gTutor.font12);
    }
    // Cleared whether or not a context was there, so that no list number outlives the window.
    gTutor.font18 = gTutor.font12 = gTutor.font = 0;
    close_window(d);
}

// ---- Folding demonstrations ----

namespace {

void folding_projection(SInt32 scene)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Scene 4 is flat: the unit square with a margin of 0.1 on each side. The others use a
    // perspective with planes to suit their units: scenes 1 and 3 stand 2000 and 1300 away, inside
    // 100 to 5000, and scenes 2 and 5 stand 5.5 and 3.5 away, inside 0.5 to 50.
    if (scene == 4)
        glOrtho(-0.1, 1.1, -0.1, 1.1, -1, 1);
    else
        gluPerspective(40, 1, scene == 1 || scene == 3 ? 100 : 0.5, scene == 1 || scene == 3 ? 5000 : 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    switch (scene) {
    case 1:
        // The call made last acts on the vertices first, so the model is turned about its own
        // origin and then pushed away; the other order would swing it around the eye.
        glTranslatef(0, 0, -2000);
        glRotatef(20, 1, 0, 0);
        break;
    case 2:
        glTranslatef(0, 0.2f, -5.5f);
        glRotatef(-25, 0, 1, 0);
        break;
    case 3:
        glTranslatef(0, 0, -1300);
        glRotatef(-30, 1, 0, 0);
        break;
    case 5:
        glTranslatef(0, 0, -3.5f);
        break;
    default:
        break;
    }
}

// Each scene's own set-up when it is shown.
void start_folding_scene(SInt32 scene)
{
    FoldingDemoState& s = gFoldingDemos;
    gDemoWindows.foldingScene = scene;
    // The scenes share one context, and state set for one stays on for the next, so the common
    // settings are put back before the chosen scene adds its own.
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0.16f, 0.18f, 0.22f, 1);
    glDisable(GL_LIGHTING);
    switch (scene) {
    case 2:
        build_bag_lists();
        break;
    case 3:
        init_flag_wave();
        break;
    case 4: {
        // The tiles show our checker, spread to RGBA.
        const std::vector<std::uint8_t> rgb = checker_texels(0);
        // Filled with 255 so that the alpha bytes, which the loop does not write, are opaque. 64
        // by 64 texels grow from 12288 bytes to 16384.
        std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4, 255);
        for (std::size_t i = 0; i < rgb.size() / 3; ++i)
            std::copy_n(&rgb[i * 3], 3, &rgba[i * 4]);
        init_texture_tiles(rgba, 64, 64);
        break;
    }
    case 5: {
        // Taken on each showing, so choosing the scene again sets its start time anew.
        s.startTicks = TickCount();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float position[4] = { 1, 1, 2, 0 };
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        break;
    }
    default:
        break;
    }
}

}

void DrawFoldingFrame()
{
    DemoWindowState& d = gDemoWindows.folding;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    const SInt32 scene = gDemoWindows.foldingScene;
    glViewport(0, 0, kSide, kSide);
    // Both matrices are built afresh for each frame, so whatever a scene's drawing does to them
    // does not add up.
    folding_projection(scene);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (scene) {
    case 1:
        draw_folding_case();
        break;
    case 2:
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, gFoldingDemos.textures[1]);
        draw_folding_bag();
        glDisable(GL_TEXTURE_2D);
        break;
    case 3:
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, gFoldingDemos.textures[0]);
        DrawFlagWaveScene();
        glDisable(GL_TEXTURE_2D);
        break;
    case 4:
        draw_texture_tiles();
        break;
    case 5:
        glBindTexture(GL_TEXTURE_2D, gFoldingDemos.textures[2]);
        env_display();
        break;
    default:
        break;
    }
    // Switches texturing off whichever scene was drawn, so the next frame starts without it; scene
    // 1 does not enable it here.
    glDisable(GL_TEXTURE_2D);
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void FoldingKey(unsigned char key)
{
    DemoWindowState& d = gDemoWindows.folding;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    // 27 is the Escape character. The record is empty after the closing, so nothing below may run.
    if (key == 27) {
        CloseFoldingDemonstrations();
        return;
    }
    if (key >= '1' && key <= '5') {
        // '3' - '0' is 3: the digit typed is the scene's number, and choosing the current scene
        // sets it up again.
        start_folding_scene(key - '0');
    } else if (key == 'p') {
        build_case_lists(gFoldingDemos.fivePanels == 1 ? 0 : 1);
        gFoldingDemos.caseMotion = FoldAnimation{ 0, gFoldingDemos.fivePanels == 1 ? -150.0f : 0.0f };
        // With the lists rebuilt for the other case, the wait and the direction go back to 0 along
        // with the motion, so the folding begins anew.
        gFoldingDemos.wait = 0;
        gFoldingDemos.direction = 0;
    } else {
        // Other keys change nothing, so no frame is drawn for them.
        return;
    }
    DrawFoldingFrame();
}

void OpenFoldingDemonstrations()
{
    DemoWindowState& d = gDemoWindows.folding;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const KeyTarget kTarget = { &CloseFoldingDemonstrations, &FoldingKey };
    if (!open_window(d, bounds, CFSTR("Folding Demonstrations"), NewEventHandlerUPP(key_window_handler),
                     kKeyWindowEvents, 3, const_cast<KeyTarget*>(&kTarget)))
        return;
    take_keys(d.window);
    if (d.context) {
        // The remainder gives the six textures the tints 0, 1, 2, 0, 1, 2, so the three that
        // DrawFoldingFrame binds all differ.
        for (int i = 0; i < 6; ++i)
            gFoldingDemos.textures[i] = make_texture(i % 3);
        // The case's lists are built before scene 1 is started, because start_folding_scene has no
        // set-up for them.
        build_case_lists(1);
        start_folding_scene(1);
    }
    DrawFoldingFrame();
    InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, timer_proc,
                          reinterpret_cast<void*>(&DrawFoldingFrame), &d.timer);
}

void CloseFoldingDemonstrations()
{
    DemoWindowState& d = gDemoWindows.folding;
    if (d.context && aglSetCurrentContext(d.context)) {
        // The lists and the six textures belong to this scene and not to the record's texture
        // field, which stays 0 here, so close_window would not delete them.
        free_folding_lists();
        glDeleteTextures(6, gFoldingDemos.textures);
    }
    // Cleared even when the context could not be made current, so that no old names are bound
    // after the next opening.
    for (GLuint& t : gFoldingDemos.textures)
        t = 0;
    close_window(d);
}
