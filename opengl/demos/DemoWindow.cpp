// The demonstration window: a GL context drawing into the window's frame memory, painted
// by its pane, and a timer that lives exactly as long as the window.
#include "opengl/demos/DemoWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "opengl/DistortPreview.h"
#include "opengl/demos/ModelViewer.h"
#include "opengl/demos/SheetDemos.h"
#include "opengl/models/PackagingModel.h"
#include "palettes/PaletteServices.h"
#include "platform/gl/OpenGL.h"
#include "platform/toolbox/HIView.h"

#include <cmath>
#include <vector>

DemoWindows gDemoWindows;

namespace {

constexpr int kSide = 512;
constexpr double kFrameInterval = 1.0 / 30;

void reset_demo_window()
{
    // The contexts go with the GL views' reset; the timers are removed here.
    for (DemoWindowState* d : { &gDemoWindows.bulge, &gDemoWindows.viewer })
        if (d->timer)
            RemoveEventLoopTimer(d->timer);
    gDemoWindows = DemoWindows {};
}

const lv::RegisterReset g_reset_demo_window("demonstration window", 875, reset_demo_window);

// A checker whose red grows along s and green along t, so the grid's turns show.
GLuint make_texture()
{
    constexpr int kTexture = 64;
    std::vector<std::uint8_t> texels(std::size_t(kTexture) * kTexture * 3);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x) {
            std::uint8_t* p = &texels[(std::size_t(y) * kTexture + std::size_t(x)) * 3];
            const int shade = ((x / 8) + (y / 8)) % 2 ? 140 : 255;
            p[0] = std::uint8_t(shade * (64 + x * 3) / 255);
            p[1] = std::uint8_t(shade * (64 + y * 3) / 255);
            p[2] = std::uint8_t(shade * 80 / 255);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTexture, kTexture, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return name;
}

void paint(const DemoWindowState& d)
{
    GLViewWindowRec* record = GetGLViewWindowRec(d.window);
    if (!record || record->frame.empty())
        return;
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
    DisposeGWorld(world);
}

OSStatus pane_handler(EventHandlerCallRef, EventRef, void* state)
{
    paint(*static_cast<const DemoWindowState*>(state));
    return noErr;
}

OSStatus close_handler(EventHandlerCallRef, EventRef, void*)
{
    CloseBulgeDemonstration();
    return noErr;
}

void timer_proc(EventLoopTimerRef, void*) { DrawBulgeDemonstrationFrame(); }

OSStatus viewer_handler(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventClass(event) == kEventClassWindow) {
        CloseModelViewerDemonstration();
        return noErr;
    }
    char key = 0;
    if (GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof key, nullptr, &key) != noErr)
        return eventNotHandledErr;
    ModelViewerKey(static_cast<unsigned char>(key));
    return noErr;
}

// A window of the demonstration's side with a pane that paints its frame, and a context
// drawing into that frame; false (nothing left open) when either cannot be had.
bool open_window(DemoWindowState& d, const Rect& bounds, CFStringRef title, EventHandlerUPP handler,
    const EventTypeSpec* events, ItemCount eventCount)
{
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
    if (d.pane)
        InstallControlEventHandler(d.pane, NewEventHandlerUPP(pane_handler), 1, &kDraw, &d, nullptr);
    InstallWindowEventHandler(d.window, handler, eventCount, events, nullptr, nullptr);
    ShowWindow(d.window);
    SelectWindow(d.window);
    const GLint attributes[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 16, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    d.context = format ? aglCreateContext(format, gSharedAGLContext) : nullptr;
    if (format)
        aglDestroyPixelFormat(format);
    GLViewWindowRec* record = d.context ? NewGLViewWindowRec(d.window) : nullptr;
    if (record) {
        record->aglContext = d.context;
        if (!AttachGLViewFrame(record, kSide, kSide) || !aglSetCurrentContext(d.context)) {
            record->aglContext = nullptr;
            aglDestroyContext(d.context);
            d.context = nullptr;
        }
    }
    return true;
}

void close_window(DemoWindowState& d)
{
    if (d.timer)
        RemoveEventLoopTimer(d.timer);
    d.timer = nullptr;
    if (d.context) {
        if (GLViewWindowRec* record = GetGLViewWindowRec(d.window))
            record->aglContext = nullptr;
        aglSetCurrentContext(nullptr);
        lv::gl_forget_offscreen_memory(d.context);
        aglDestroyContext(d.context);
        d.context = nullptr;
    }
    const WindowRef window = d.window;
    d = DemoWindowState {};
    if (window)
        DisposeWindow(window);
}

}

void DrawBulgeDemonstrationFrame()
{
    DemoWindowState& d = gDemoWindows.bulge;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    glViewport(0, 0, kSide, kSide);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    bulge_display();
    aglSwapBuffers(d.context);
    ++d.frames;
    if (d.pane)
        HIViewSetNeedsDisplay(d.pane, true);
}

void OpenBulgeDemonstration()
{
    DemoWindowState& d = gDemoWindows.bulge;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    // To the right of the floating palettes, clear of the toolbar.
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    if (!open_window(d, bounds, CFSTR("Bulge Demonstration"), NewEventHandlerUPP(close_handler), &kClose, 1))
        return;
    if (d.context) {
        gSheetDemos.texture = make_texture();
        gSheetDemos.animate = true;
        gSheetDemos.polygonMode = 0;
        bulge_set_radius(1.8f);
    }
    DrawBulgeDemonstrationFrame();
    InstallEventLoopTimer(GetCurrentEventLoop(), kFrameInterval, kFrameInterval, timer_proc, nullptr, &d.timer);
}

void CloseBulgeDemonstration()
{
    DemoWindowState& d = gDemoWindows.bulge;
    if (d.context && aglSetCurrentContext(d.context) && gSheetDemos.texture)
        glDeleteTextures(1, &gSheetDemos.texture);
    gSheetDemos.texture = 0;
    gSheetDemos.animate = false;
    close_window(d);
}

void DrawModelViewerFrame()
{
    DemoWindowState& d = gDemoWindows.viewer;
    if (!d.context || !aglSetCurrentContext(d.context))
        return;
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 1, 20, 1000);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.16f, 0.18f, 0.22f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    // One dim light from the upper left, fixed in eye space: the models' own colours are
    // bright, and a full light would wash every face to white.
    glPushMatrix();
    glLoadIdentity();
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
    const float radius = 0.5f * std::sqrt((maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY) + (maxZ - minZ) * (maxZ - minZ));
    const float scale = radius > 0 ? 48.0f / radius : 1.0f;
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
    static const EventTypeSpec kEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassKeyboard, kEventRawKeyDown }, { kEventClassKeyboard, kEventRawKeyRepeat } };
    if (!open_window(d, bounds, CFSTR("Model Viewer"), NewEventHandlerUPP(viewer_handler), kEvents, 3))
        return;
    // The main loop reads keys as classic events and hands a window's own key handler only
    // the keys of a window whose focus is on a view: without it the keys typed here would
    // go to the document behind (a digit or a letter doing nothing, an arrow nudging its
    // selection) and never turn the model. The focus is a pane of its own, empty and
    // behind the picture, so the painting pane keeps no focus state of its own.
    const Rect corner = { 0, 0, 1, 1 };
    ControlRef keys = nullptr;
    if (CreateUserPaneControl(d.window, &corner, 0, &keys) == noErr && keys)
        SetKeyboardFocus(d.window, keys, kControlFocusNextPart);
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
