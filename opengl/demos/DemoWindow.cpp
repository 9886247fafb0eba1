// The demonstration window: a GL context drawing into the window's frame memory, painted
// by its pane, and a timer that lives exactly as long as the window.
#include "opengl/demos/DemoWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "opengl/DistortPreview.h"
#include "opengl/demos/SheetDemos.h"
#include "palettes/PaletteServices.h"
#include "platform/gl/OpenGL.h"
#include "platform/toolbox/HIView.h"

#include <vector>

DemoWindowState gDemoWindow;

namespace {

constexpr int kSide = 512;
constexpr double kFrameInterval = 1.0 / 30;

void reset_demo_window()
{
    // The context goes with the GL views' reset; the timer is removed here.
    if (gDemoWindow.timer)
        RemoveEventLoopTimer(gDemoWindow.timer);
    gDemoWindow = DemoWindowState {};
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

void paint()
{
    GLViewWindowRec* record = GetGLViewWindowRec(gDemoWindow.window);
    if (!record || record->frame.empty())
        return;
    GWorldPtr world = nullptr;
    Rect r = { 0, 0, SInt16(record->frameHeight), SInt16(record->frameWidth) };
    if (NewGWorldFromPtr(&world, 32, &r, nullptr, nullptr, 0, Ptr(record->frame.data()), record->frameWidth * 4) != noErr
        || !world)
        return;
    StSaveGWorld saved(GetWindowPort(gDemoWindow.window));
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(GetWindowPort(gDemoWindow.window)), &r, &r,
        srcCopy, nullptr);
    DisposeGWorld(world);
}

OSStatus pane_handler(EventHandlerCallRef, EventRef, void*)
{
    paint();
    return noErr;
}

OSStatus close_handler(EventHandlerCallRef, EventRef, void*)
{
    CloseBulgeDemonstration();
    return noErr;
}

void timer_proc(EventLoopTimerRef, void*) { DrawBulgeDemonstrationFrame(); }

}

void DrawBulgeDemonstrationFrame()
{
    DemoWindowState& d = gDemoWindow;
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
    DemoWindowState& d = gDemoWindow;
    if (d.window) {
        SelectWindow(d.window);
        return;
    }
    // To the right of the floating palettes, clear of the toolbar.
    const Rect bounds = { 160, 660, SInt16(160 + kSide), SInt16(660 + kSide) };
    if (CreateNewWindow(kDocumentWindowClass,
            kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds, &d.window)
            != noErr
        || !d.window) {
        d.window = nullptr;
        return;
    }
    SetWindowTitleWithCFString(d.window, CFSTR("Bulge Demonstration"));
    d.pane = MakeWorkshopPane(d.window, nullptr, { 0, 0, SInt16(kSide), SInt16(kSide) });
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    if (d.pane)
        InstallControlEventHandler(d.pane, NewEventHandlerUPP(pane_handler), 1, &kDraw, nullptr, nullptr);
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    InstallWindowEventHandler(d.window, NewEventHandlerUPP(close_handler), 1, &kClose, nullptr, nullptr);
    ShowWindow(d.window);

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
    DemoWindowState& d = gDemoWindow;
    if (d.timer)
        RemoveEventLoopTimer(d.timer);
    d.timer = nullptr;
    if (d.context) {
        if (aglSetCurrentContext(d.context) && gSheetDemos.texture)
            glDeleteTextures(1, &gSheetDemos.texture);
        gSheetDemos.texture = 0;
        if (GLViewWindowRec* record = GetGLViewWindowRec(d.window))
            record->aglContext = nullptr;
        aglSetCurrentContext(nullptr);
        lv::gl_forget_offscreen_memory(d.context);
        aglDestroyContext(d.context);
        d.context = nullptr;
    }
    gSheetDemos.animate = false;
    const WindowRef window = d.window;
    d = DemoWindowState {};
    if (window)
        DisposeWindow(window);
}
