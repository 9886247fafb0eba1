/*
 * Runs two pairs of test windows, held in gSurfaceTests.pairs: the plain pair at index 0 and the
 * ZQ pair, which applies the tile settings, at index 1. The create functions make a window and
 * then its context, draw one frame and start a repeating timer. On each tick draw_frame renders
 * the source first, then the target, whose spinning cube is textured from the source's drawable.
 * Rendering ends in the frame memory of the window's GLViewWindowRec, and the pane's draw handler
 * copies that to the screen. Closing either window sends the whole pair through dispose_pair.
 */
#include "opengl/SurfaceTestWindows.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "opengl/DistortPreview.h"
#include "opengl/PictureTextures.h"
#include "palettes/PaletteServices.h"
#include "platform/files/Resources.h"
#include "platform/gl/OpenGL.h"
#include "platform/toolbox/HIView.h"
#include "styles/WorkshopSelection.h"

#include <cstring>

SurfaceTestState gSurfaceTests;

namespace {

// The last four corners repeat the first four at z = -1, so corner i + 4 lies straight behind
// corner i.
constexpr float kCorners[8][3] = { { 1, 1, 1 }, { 1, -1, 1 }, { -1, -1, 1 }, { -1, 1, 1 }, { 1, 1, -1 }, { 1, -1, -1 },
    { -1, -1, -1 }, { -1, 1, -1 } };
// Corners run counterclockwise seen from outside the cube. The target context culls back faces
// with GL_CCW as the front, so a row in the opposite order would make that face vanish.
constexpr int kFaces[6][4] = { { 3, 2, 1, 0 }, { 2, 3, 7, 6 }, { 0, 1, 5, 4 }, { 3, 0, 4, 7 }, { 1, 2, 6, 5 },
    { 4, 5, 6, 7 } };
// Entry k belongs to the k-th corner of a face. On the front face, corner 3 (top left) gets (0, 0)
// and corner 2 (bottom left) gets (0, 1), so the second coordinate grows downwards.
constexpr float kTexCoords[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
constexpr short kSourcePictureID = 11116;
// Frames are drawn at 30 a second: the cube turns smoothly and a software renderer keeps up.
constexpr double kFrameInterval = 1.0 / 30;

// The timer goes first so that no frame is drawn into a half-closed pair. For a pair that is not
// open this only resets the fields.
void dispose_pair(SurfaceTestPair& p)
{
    if (p.timer)
        RemoveEventLoopTimer(p.timer);
    p.timer = nullptr;
    // Target before source, because the target's texture comes from the source's drawable.
    for (WindowRef* window : { &p.target, &p.source }) {
        if (!*window)
            continue;
        if (GLViewWindowRec* record = GetGLViewWindowRec(*window); record && record->aglContext) {
            // A context should not be current while it is destroyed.
            if (aglGetCurrentContext() == record->aglContext)
                aglSetCurrentContext(nullptr);
            lv::gl_forget_offscreen_memory(record->aglContext);
            aglDestroyContext(record->aglContext);
            record->aglContext = nullptr;
        }
        // The pair forgets the window before disposal, so pair_of no longer finds it if anything
        // runs during DisposeWindow.
        const WindowRef w = *window;
        *window = nullptr;
        DisposeWindow(w);
    }
    // The reset returns angles and speeds to their starting values; only the kind of pair is
    // carried over.
    const bool zq = p.zq;
    p = SurfaceTestPair {};
    p.zq = zq;
}

void reset_surface_tests()
{
    // The contexts go with the GL views' reset; only the timers and windows are left.
    for (SurfaceTestPair& p : gSurfaceTests.pairs) {
        // The timer holds a pointer into gSurfaceTests, and its reference is lost when the state
        // is replaced below, so it must be removed now.
        if (p.timer)
            RemoveEventLoopTimer(p.timer);
        p.timer = nullptr;
    }
    gSurfaceTests = SurfaceTestState {};
}

const lv::RegisterReset g_reset_surface_tests("surface test windows", 873, reset_surface_tests);

// The window's frame painted into its port.
void paint(WindowRef window)
{
    // A window without a record, or with no frame memory yet, is left unpainted.
    GLViewWindowRec* record = GetGLViewWindowRec(window);
    if (!record || record->frame.empty())
        return;
    GWorldPtr world = nullptr;
    Rect r = { 0, 0, SInt16(record->frameHeight), SInt16(record->frameWidth) };
    // The GWorld is laid over the frame's own pixels, at 4 bytes a pixel: a frame 256 wide has
    // rows of 1024 bytes. The frame must therefore stay in place until DisposeGWorld.
    if (NewGWorldFromPtr(&world, 32, &r, nullptr, nullptr, 0, Ptr(record->frame.data()), record->frameWidth * 4)
            != noErr
        || !world)
        return;
    StSaveGWorld saved(GetWindowPort(window));
    // CopyBits tints its result with the port's colours; black on white copies the pixels
    // unchanged.
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(GetWindowPort(window)), &r, &r, srcCopy, nullptr);
    DisposeGWorld(world);
}

OSStatus pane_handler(EventHandlerCallRef, EventRef, void* window)
{
    paint(static_cast<WindowRef>(window));
    return noErr;
}

// Returning noErr marks the close as handled, so the standard window handler does not dispose of
// the window a second time.
OSStatus window_handler(EventHandlerCallRef, EventRef, void* pair)
{
    // Either window's close ends the pair (both windows and their contexts).
    auto* p = static_cast<SurfaceTestPair*>(pair);
    dispose_pair(*p);
    return noErr;
}

// The source is drawn first so that the cube shows this tick's picture, not the previous one.
// Either window may be missing.
void draw_frame(SurfaceTestPair& p)
{
    if (p.sourceContext && p.source)
        (p.zq ? DrawZQSurfaceTest : DrawSurfaceTest)(p.source, p.sourceContext);
    if (p.target)
        (p.zq ? DrawZQSurfaceTest : DrawSurfaceTest)(p.target, p.targetContext);
    ++p.frames;
    // Nothing has reached the screen yet; marking the pane brings a draw event, and pane_handler
    // then paints the new frame.
    for (ControlRef pane : { p.sourcePane, p.targetPane })
        if (pane)
            HIViewSetNeedsDisplay(pane, true);
}

void timer_proc(EventLoopTimerRef, void* pair) { draw_frame(*static_cast<SurfaceTestPair*>(pair)); }

// Gives null if the window cannot be made. The close handler keeps the address of the pair, so the
// pair must outlive the window, as the entries of gSurfaceTests do; the draw handler gets the
// window itself.
WindowRef make_window(SurfaceTestPair& p, const Rect& bounds, CFStringRef title, ControlRef* pane)
{
    WindowRef window = nullptr;
    if (CreateNewWindow(kDocumentWindowClass,
            kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds, &window)
            != noErr
        || !window)
        return nullptr;
    SetWindowTitleWithCFString(window, title);
    *pane = MakeWorkshopPane(window, nullptr, { 0, 0, SInt16(bounds.bottom - bounds.top), SInt16(bounds.right - bounds.left) });
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    if (*pane)
        InstallControlEventHandler(*pane, NewEventHandlerUPP(pane_handler), 1, &kDraw, window, nullptr);
    static const EventTypeSpec kClose = { kEventClassWindow, kEventWindowClose };
    InstallWindowEventHandler(window, NewEventHandlerUPP(window_handler), 1, &kClose, &p, nullptr);
    ShowWindow(window);
    return window;
}

// Each axis speeds up or slows down until it passes 2 degrees a frame, is held at that limit, and
// then accelerates the other way. The first axis starts at 0.5 and gains 0.003 a frame, so it
// takes about 500 frames, some 17 seconds, to turn round.
void step_rotation(SurfaceTestPair& p)
{
    for (int i = 0; i < 3; ++i) {
        p.velocity[i] += p.acceleration[i];
        if (p.velocity[i] > 2 || p.velocity[i] < -2) {
            p.velocity[i] = p.velocity[i] > 0 ? 2.0f : -2.0f;
            p.acceleration[i] = -p.acceleration[i];
        }
        p.angle[i] += p.velocity[i];
        // Two full turns are taken off, which leaves the orientation unchanged: 361 becomes -359.
        // The angle thus stays between -360 and 360.
        while (p.angle[i] > 360)
            p.angle[i] -= 720;
        while (p.angle[i] < -360)
            p.angle[i] += 720;
    }
}

// The null test matters because a closed pair holds null windows, which a null argument would
// otherwise match.
SurfaceTestPair* pair_of(WindowRef window)
{
    for (SurfaceTestPair& p : gSurfaceTests.pairs)
        if (window && (p.source == window || p.target == window))
            return &p;
    return nullptr;
}

// The rotation advances before the context is checked, so it moves on even when nothing can be
// drawn.
void draw_target(SurfaceTestPair& p, AGLContext context)
{
    step_rotation(p);
    if (!context || !aglSetCurrentContext(context))
        return;
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The cube reaches 2 units from its centre along each axis, about 3.5 at a corner. At distance
    // 8 it spans depths of roughly 4.5 to 11.5, inside the 3 to 20 range set in
    // CreateTestWindowContext.
    glTranslatef(0, 0, -8);
    glRotatef(p.angle[0], 1, 0, 0);
    glRotatef(p.angle[1], 0, 1, 0);
    glRotatef(p.angle[2], 0, 0, 1);
    if (p.sourceContext) {
        glEnable(GL_TEXTURE_2D);
        aglSurfaceTexture(context, GL_TEXTURE_2D, GL_RGBA8, p.sourceContext);
        // GL's default minifying filter expects mipmaps, and a texture without them would not be
        // applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL_REPLACE shows the source's colours as they are, whatever the current colour.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor3f(1, 1, 1);
    } else {
        // Without a source context the cube is plain red, with texturing off.
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.8f, 0.1f, 0.1f);
    }
    gSurfaceTests.wireframe = true;
    DrawTexturedCube(2.0f, 256, 256);
    glDisable(GL_TEXTURE_2D);
    aglSwapBuffers(context);
}

}

// The caller gets null on failure, after the error has been reported. Success also stores the
// context in the window's GLViewWindowRec, which is where dispose_pair finds it to destroy it.
AGLContext CreateTestWindowContext(Boolean perspective, WindowRef window, AGLContext share)
{
    const GLint attributes[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_ACCELERATED, AGL_NO_RECOVERY, AGL_DEPTH_SIZE, 16,
        AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    if (!format) {
        ReportError("Could not find valid pixel format");
        return nullptr;
    }
    AGLContext context = aglCreateContext(format, share);
    // The format is needed only to create the context, so it is released before the result is
    // checked and neither path leaks it.
    aglDestroyPixelFormat(format);
    if (!context) {
        ReportError("Could not create context");
        return nullptr;
    }
    Rect bounds {};
    GetWindowBounds(window, kWindowContentRgn, &bounds);
    // The height is a divisor in the aspect ratio below, so an empty content area must not give 0.
    const int width = bounds.right - bounds.left, height = std::max(1, bounds.bottom - bounds.top);
    GLViewWindowRec* record = NewGLViewWindowRec(window);
    record->aglContext = context;
    if (!AttachGLViewFrame(record, width, height) || !aglSetCurrentContext(context)) {
        ReportAGLError();
        aglDestroyContext(context);
        // Cleared so that dispose_pair does not destroy the same context again.
        record->aglContext = nullptr;
        return nullptr;
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Without perspective the projection stays the identity, and the source draws straight in
    // coordinates from -1 to 1.
    if (perspective)
        gluPerspective(45, double(width) / height, 3, 20);
    glMatrixMode(GL_MODELVIEW);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    gSurfaceTests.rectangleTextures = extensions && std::strstr(extensions, "GL_EXT_texture_rectangle");
    if (perspective) {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
    glClearColor(0.2f, 0.2f, 0.4f, 1);
    glPointSize(3);
    ReportGLError();
    return context;
}

// The scale is half an edge: 2 gives a cube from -2 to 2. Faces and edges have separate switches
// in gSurfaceTests, and with both off nothing is drawn.
void DrawTexturedCube(float scale, float textureWidth, float textureHeight)
{
    // Surface textures here are 2D, their coordinates 0 to 1.
    const float sw = gSurfaceTests.rectangleTextures ? textureWidth : 1, sh = gSurfaceTests.rectangleTextures ? textureHeight : 1;
    if (gSurfaceTests.solid) {
        glBegin(GL_QUADS);
        for (const auto& face : kFaces)
            for (int k = 0; k < 4; ++k) {
                glTexCoord2f(kTexCoords[k][0] * sw, kTexCoords[k][1] * sh);
                const float* c = kCorners[face[k]];
                glVertex3f(c[0] * scale, c[1] * scale, c[2] * scale);
            }
        glEnd();
    }
    // Leaves texturing off and the colour cyan, so a caller has to set both again before its next
    // textured drawing, as draw_target does every frame.
    if (gSurfaceTests.wireframe) {
        glDisable(GL_TEXTURE_2D);
        glColor3f(0, 1, 1);
        for (const auto& face : kFaces) {
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < 4; ++k) {
                const float* c = kCorners[face[k]];
                glVertex3f(c[0] * scale, c[1] * scale, c[2] * scale);
            }
            glEnd();
        }
    }
}

// A window that belongs to neither pair draws nothing. The target's window goes to draw_target;
// the source draws the distort preview.
void DrawSurfaceTest(WindowRef window, AGLContext context)
{
    SurfaceTestPair* p = pair_of(window);
    if (!p)
        return;
    if (window == p->target) {
        draw_target(*p, context);
        return;
    }
    if (!context || !aglSetCurrentContext(context))
        return;
    glClearColor(0.2f, 0.2f, 0.4f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With culling off the preview shows whichever way its polygons wind.
    glDisable(GL_CULL_FACE);
    DrawDistortedTexture(context, false, false);
    glEnable(GL_CULL_FACE);
    aglSwapBuffers(context);
}

// Differs from DrawSurfaceTest in the source window, where a texture matrix applies the scale and
// rotation of gTileEditingCopy to the preview.
void DrawZQSurfaceTest(WindowRef window, AGLContext context)
{
    SurfaceTestPair* p = pair_of(window);
    if (!p)
        return;
    if (window == p->target) {
        draw_target(*p, context);
        return;
    }
    if (!context || !aglSetCurrentContext(context))
        return;
    glClearColor(0.2f, 0.2f, 0.4f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    // Kept across the drawing and put back afterwards, so this test leaves the edited tile setting
    // as it found it.
    const UInt32 tiling = gTileEditingCopy.tilingMethod;
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // The percentage is inverted because it scales coordinates, not the picture: a tileScale of
    // 200 gives 0.5, so half the texture fills the same area and looks twice as large. Zero or
    // less falls back to 1, avoiding a division by zero.
    const float scale = gTileEditingCopy.tileScale > 0 ? 100.0f / gTileEditingCopy.tileScale : 1.0f;
    glScalef(scale, scale, 1);
    // Coordinates turn the opposite way to the picture: an angle of 90 becomes 270, the same as
    // -90.
    glRotatef(360.0f - gTileEditingCopy.tileRotationAngle, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawDistortedTexture(context, false, false);
    glEnable(GL_CULL_FACE);
    // glPopMatrix works on the stack of the current mode, so texture mode must be selected again
    // to match the push above.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    gTileEditingCopy.tilingMethod = tiling;
    aglSwapBuffers(context);
}

// If either window is open the running pair is left alone, and the new share context is ignored.
void CreateSurfaceTestWindows(AGLContext share)
{
    SurfaceTestPair& p = gSurfaceTests.pairs[0];
    if (p.source || p.target)
        return;
    p.zq = false;
    // Rect order is top, left, bottom, right, so the content is 256 by 256. The target starts 50
    // pixels to its right, at 406, and is 640 by 480.
    const Rect sourceBounds = { 100, 100, 356, 356 };
    p.source = make_window(p, sourceBounds, CFSTR("Source Surface"), &p.sourcePane);
    if (p.source)
        p.sourceContext = CreateTestWindowContext(false, p.source, share);
    const Rect targetBounds = { 100, SInt16(sourceBounds.right + 50), 580, SInt16(sourceBounds.right + 50 + 640) };
    p.target = make_window(p, targetBounds, CFSTR("Target"), &p.targetPane);
    if (p.target)
        p.targetContext = CreateTestWindowContext(true, p.target, share);
    // Drawn at once so that the panes have a picture before the timer's first tick.
    draw_frame(p);
    InstallEventLoopTimer(GetCurrentEventLoop(), 0, kFrameInterval, timer_proc, &p, &p.timer);
}

// If the pair is already open the out parameters are not written, so the caller should set them
// beforehand.
void CreateZQSurfaceTestWindows(const Rect* sourceBounds, AGLContext* outSource, const Rect* targetBounds,
    AGLContext* outTarget)
{
    SurfaceTestPair& p = gSurfaceTests.pairs[1];
    if (p.source || p.target)
        return;
    p.zq = true;
    if (outSource && sourceBounds) {
        p.source = make_window(p, *sourceBounds, CFSTR("ZQ Source Surface"), &p.sourcePane);
        if (p.source && (p.sourceContext = CreateTestWindowContext(false, p.source, gSharedAGLContext))) {
            // CreateTestWindowContext leaves the new context current, so the texture is made and
            // bound there. It repeats because the tile scale can push coordinates past 1.
            glGenTextures(1, &gSurfaceTests.zqTexture);
            glBindTexture(GL_TEXTURE_2D, gSurfaceTests.zqTexture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // If the picture is missing, the texture is left without an image from here. Otherwise
            // the resource is released once it has been uploaded.
            if (PicHandle picture = GetPicture(kSourcePictureID)) {
                UploadPictureTexture(picture);
                ReleaseResource(Handle(picture));
            }
        }
        *outSource = p.sourceContext;
    }
    // Does not depend on the source: a target opened alone shows the red cube.
    if (outTarget && targetBounds) {
        p.target = make_window(p, *targetBounds, CFSTR("Target"), &p.targetPane);
        if (p.target)
            p.targetContext = CreateTestWindowContext(true, p.target, gSharedAGLContext);
        *outTarget = p.targetContext;
    }
    draw_frame(p);
    InstallEventLoopTimer(GetCurrentEventLoop(), 0, kFrameInterval, timer_proc, &p, &p.timer);
}

// Takes the same path as the close box, so it does no harm after the user has already closed the
// pair.
void DisposeSurfaceTestWindows() { dispose_pair(gSurfaceTests.pairs[0]); }

void DisposeZQSurfaceTestWindows() { dispose_pair(gSurfaceTests.pairs[1]); }
