/*
 * Shows the current element's fill as a textured square and lets the mouse turn it. Creating the
 * view sets up a GL context for the popup's window, and UpdateContext then places or hides its
 * drawable. A draw puts a library picture or a rendered fill into texture slot 0, draws it under
 * the rotation kept in the window's record and hands the frame to the view. A drag changes only
 * that rotation and asks for a redraw. Drawing, turning and placing each look the record up first
 * and do nothing without it.
 */
#include "opengl/OpenGLPreviewView.h"

#include "foundation/Keyboard.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "opengl/utility/Trackball.h"
#include "palettes/PaletteServices.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/popups/PopupDrawers.h"
#include "platform/gl/OpenGL.h"
#include "platform/quartz/CGContext.h"
#include "render/LibraryPictures.h"
#include "views/framework/ControlSupport.h"

#include <cstdio>
#include <cstring>

GLPreviewState gGLPreview;

namespace {

CFStringRef class_id() { return CFSTR("com.brellansoftware.lettrovane.OpenGLPreviewView"); }
constexpr ResType kColorTag = FOUR_CHAR_CODE("opgl");
constexpr EventParamName kColorParam = FOUR_CHAR_CODE("sClr");

// Assigned in place, so gGLPreviewWindow, a reference to the window field, stays bound and turns
// null with it. bufferRectRaised is true again, so the next placement counts as the first.
void reset_gl_preview() { gGLPreview = GLPreviewState {}; }

const lv::RegisterReset g_reset_gl_preview("GL preview", 876, reset_gl_preview);

// glGetError needs a current context, hence the first test. One call takes and clears one error
// flag, so the label tells only that the error arose at or before this point.
void checkpoint(const char* label)
{
    if (!aglGetCurrentContext())
        return;
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    // A report in the log; never a stop.
    std::fprintf(stderr, "GL Error: %s (%s)\n", reinterpret_cast<const char*>(gluErrorString(error)), label);
}

// The current element's fill, as the workshop's buttons draw it, into slot 0.
void draw_rendered_fill_into_slot()
{
    SInt32 imageID = 0;
    ControlRef button = GetCurrentElementImage(&imageID);
    GWorldPtr world = nullptr;
    Rect bounds = { 0, 0, kGLPreviewSide, kGLPreviewSide };
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return;
    {
        StSaveGWorld saved(world);
        EraseRect(&bounds);
    }
    PixMapHandle pm = GetGWorldPixMap(world);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // The bitmap context lies over the world's own pixels, so the fill is painted straight into
    // the world. The row bytes must come from the pixmap, as its rows may be padded beyond 128 × 4
    // bytes.
    CGContextRef bitmap = CGBitmapContextCreate(GetPixBaseAddr(pm), kGLPreviewSide, kGLPreviewSide, 8,
        size_t(GetPixRowBytes(pm)), space, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    // Without a bitmap context the slot keeps the pixels it had; the world is disposed of either
    // way.
    if (bitmap) {
        // The bitmap's origin is at the bottom: flipped, the preview draws as in a view.
        CGContextTranslateCTM(bitmap, 0, kGLPreviewSide);
        // Together the two steps turn y into 128 - y: a point at y 0 lands on 128, the bitmap's
        // upper edge.
        CGContextScaleCTM(bitmap, 1, -1);
        DrawFillPreview(button, &bounds, bitmap);
        CGContextRelease(bitmap);
        CopyPortIntoTextureSlot(0, world, &bounds, false);
    }
    DisposeGWorld(world);
}

}

// Picks by range of the setting: 259 gives fill picture 0 and 285 gives 26, while 2000 and up are
// image numbers themselves. On false the outputs are left untouched, so only a true result makes
// them usable.
bool GLPreviewPictureFor(SInt16 setting, SInt32 imageValue, SInt32* number, SInt32* selector)
{
    if (setting >= 258 && setting <= 285) {
        *number = setting - 259;
        *selector = 0;
        return true;
    }
    if (setting >= 286 && setting <= 1999) {
        // Image values count downwards from -28: -28 gives picture 0 and -30 gives 2. A value
        // above -28 would come out negative and is held at 0.
        const SInt16 n = SInt16(-28 - imageValue);
        *number = n < 0 ? 0 : n;
        *selector = 1;
        return true;
    }
    if (setting >= 2000 && setting <= 32765) {
        *number = setting;
        *selector = 1;
        return true;
    }
    return false;
}

OSStatus HIOpenGLView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new HIOpenGLView(view);
    return noErr;
}

ResType HIOpenGLView::ColorTag() const { return kColorTag; }

ColorDragCache& HIOpenGLView::DragCache() { return gGLPreview.dragCache; }

OSStatus HIOpenGLView::ControlHit(ControlPartCode, UInt32) { return Invalidate(); }

void HIOpenGLView::Draw(RgnHandle, CGContextRef context)
{
    GLViewWindowRec* record = GetGLViewWindowRec(gGLPreviewWindow);
    // The slots are the texture-range view's, made at start-up; without them there is
    // nothing to draw with.
    if (!gTextureSlots.worlds[0] || !record || !record->aglContext || !aglSetCurrentContext(record->aglContext))
        return;
    gTextureSlots.distortTextureName = 1;
    SInt32 imageID = 0;
    GetCurrentElementImage(&imageID);
    SInt32 number = 0, selector = 0;
    if (GLPreviewPictureFor(GetCurrentElementSetting(), imageID, &number, &selector)) {
        // A picture that cannot be had leaves the slot's pixels; its texture is remade.
        PicHandle picture = GetLibraryPicture(number, false, selector != 0, nullptr, nullptr, nullptr);
        DrawPictureIntoTextureSlot(0, picture);
        ReleaseLibraryPicture(picture);
        gGLPreview.lastPicture = number;
        gGLPreview.lastSelector = selector;
    } else {
        draw_rendered_fill_into_slot();
        gGLPreview.lastPicture = -1;
        gGLPreview.lastSelector = -1;
    }
    // Made current again, so that the GL calls below don't depend on which context the slot's
    // filling left behind.
    aglSetCurrentContext(record->aglContext);
    BindTextureSlot(0);
    SetTextureWrapFromMirror();
    glPolygonMode(GL_FRONT_AND_BACK, lv::gl_wire_mesh_held() ? GL_LINE : GL_FILL);
    // The trackball's turn, in a projection deep enough for the turned square.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    // The turn goes into the projection, so the modelview matrix stays the identity for
    // RenderDistortPreview. A corner at (1, 1) can swing to a depth of about 1.41, which the range
    // of 2 either way does not clip.
    glMultMatrixf(record->rotation);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    RenderDistortPreview(record->aglContext, gSharedAGLContext, false);
    aglSetCurrentContext(record->aglContext);
    aglSwapBuffers(record->aglContext);
    // Both matrices end as the identity with modelview selected, so the turn does not linger in
    // the context's state.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    ++gGLPreview.renders;
    PaintGLViewFrame(record, context, Bounds());
}

// Plays a whole drag through the trackball: set up, press at `from`, move to `to`, read the
// matrix, release. Starting afresh each time makes the matrix hold this step alone; the sum of the
// steps lives in the record's rotation.
void TurnGLPreview(Point from, Point to)
{
    GLViewWindowRec* record = GetGLViewWindowRec(gGLPreviewWindow);
    if (!record)
        return;
    TrackballInit(1);
    TrackballReshape(kGLPreviewSide, kGLPreviewSide);
    TrackballMouse(1, 0, from.h, from.v);
    TrackballMotion(to.h, to.v);
    // The drag's step composed onto the turn the preview already has.
    float step[16];
    lv::advance_trackball_transform(step);
    float turned[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // The matrices are column-major, as GL takes them, and this is step × rotation: the
            // new step acts after the old turn, about the view's axes and not the turned square's.
            // The result needs its own array, because the old rotation is read until the last
            // element is done.
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += step[k * 4 + r] * record->rotation[c * 4 + k];
            turned[c * 4 + r] = sum;
        }
    std::memcpy(record->rotation, turned, sizeof turned);
    TrackballMouse(1, 1, to.h, to.v);
    if (gGLPreview.view)
        HIViewSetNeedsDisplay(gGLPreview.view, true);
}

// Follows the mouse until it is released, turning by the distance between one sample and the next.
// The first sample has nothing before it and only sets the starting point; a sample at the same
// place turns nothing.
OSStatus HIOpenGLView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    *outPart = kControlNoPart;
    if (IsKeyDown(0x3A)) // Option: the colour drag of a swatch
        return ColorSwatch::Track(event, outPart);
    WindowRef window = GetOwner();
    HIRect frame;
    HIViewGetFrame(GetViewRef(), &frame);
    HIPoint origin = { 0, 0 };
    HIViewConvertPoint(&origin, GetViewRef(), nullptr);
    Point last {};
    bool first = true;
    TrackPopupMouse(window, 0.02, [&](Point where) {
        const Point local = { SInt16(where.v - origin.y), SInt16(where.h - origin.x) };
        if (!first && (local.h != last.h || local.v != last.v))
            TurnGLPreview(last, local);
        last = local;
        first = false;
        // Drawn at once: the turn follows the mouse.
        HIViewRender(GetViewRef());
    });
    return noErr;
}

// Hiding keeps the context and gives its drawable a size of 0 × 0, so showing the pane again needs
// only another call.
void HIOpenGLView::UpdateContext(Boolean hidden)
{
    if (!gFillTypePopup)
        return;
    GLViewWindowRec* record = GetGLViewWindowRec(gGLPreviewWindow);
    if (!record || !record->aglContext || !aglSetCurrentContext(record->aglContext))
        return;
    // The order is left, bottom, width, height, with the origin at the window's lower left corner
    // as AGL counts it, so the raised 313 lies above 301.
    GLint rect[4] = { 20, gGLPreview.bufferRectRaised ? 313 : 301, hidden ? 0 : kGLPreviewSide,
        hidden ? 0 : kGLPreviewSide };
    // Cleared only here, past the early returns: a call that finds no popup or context does not
    // use up the first placement.
    gGLPreview.bufferRectRaised = false;
    aglSetInteger(record->aglContext, AGL_BUFFER_RECT, rect);
    ReportAGLError();
    aglEnable(record->aglContext, AGL_BUFFER_RECT);
    ReportAGLError();
    // The context takes up the new rectangle with this call, and the viewport then follows the
    // same size.
    aglUpdateContext(record->aglContext);
    glViewport(0, 0, rect[2], rect[3]);
}

OSStatus CreateGLPreviewView(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView)
{
    OSStatus err = ColorSwatch::CreateOfClass(class_id(), &gGLPreview.registered, HIOpenGLView::Construct, kColorParam,
        window, frame, color, outView);
    if (err)
        return err;
    // Kept before the window test, so a view made without a window is known here too, though it
    // gets no context.
    gGLPreview.view = *outView;
    if (!window)
        return noErr;
    gGLPreviewWindow = window;
    const float clear[3] = { 0.65f, 0.15f, 0.15f };
    GLViewWindowRec* record = SetUpGLViewContext(window, *frame, clear);
    // A missing context is not an error of the view's: it exists all the same, and its Draw
    // returns early.
    if (!record->aglContext)
        return noErr;
    aglSetCurrentContext(record->aglContext);
    SetTextureWrapFromMirror();
    checkpoint("SetUpSubWindowGL(3)");
    TrackballInit(1);
    checkpoint("SetUpSubWindowGL(4)");
    TrackballReshape(SInt32(frame->size.width), SInt32(frame->size.height));
    checkpoint("SetUpSubWindowGL(5)");
    return noErr;
}

namespace {

void update_context(Boolean hidden) { HIOpenGLView::UpdateContext(hidden); }

// These objects put the two functions behind the lv hooks during static initialisation, so callers
// reach the preview without including this code.
const lv::InstallUpwardCall g_install_create_preview(lv::create_gl_preview_view, CreateGLPreviewView);
const lv::InstallUpwardCall g_install_update_preview(lv::update_gl_preview_context, update_context);

}
