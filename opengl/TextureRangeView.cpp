/*
 * Shows the distort preview inside a colour swatch and keeps the GL context behind it.
 * CreateTextureRangeView makes the control, then a context for the window's record, then the
 * texture slots. From then on a redraw renders the preview, swaps it into the record's frame
 * memory and paints that memory into the view through Quartz. The timer draws nothing itself but
 * marks the view for redrawing. Draw and the timer find the record through gTextureRangeGLWindow,
 * so it must be set before a preview can appear and cleared when the window goes.
 */
#include "opengl/TextureRangeView.h"

#include "foundation/ResetRegistry.h"
#include "opengl/utility/GLUtilities.h"
#include "platform/files/Bundle.h"
#include "platform/fonts/Fonts.h"
#include "platform/gl/OpenGL.h"
#include "platform/media/RasterFiles.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "views/framework/ControlSupport.h"

#include <cstdio>
#include <cstring>

TextureRangeViewState gTextureRangeView;

namespace {

CFStringRef class_id() { return CFSTR("com.brellansoftware.lettrovane.TextureRangeView"); }
constexpr ResType kColorTag = FOUR_CHAR_CODE("thrd");
constexpr EventParamName kColorParam = FOUR_CHAR_CODE("tVew");

void reset_texture_range_view()
{
    // The timer goes before the state is replaced: the assignment below drops the reference needed
    // to remove it, and it would go on firing.
    if (gTextureRangeView.timer)
        RemoveEventLoopTimer(gTextureRangeView.timer);
    gTextureRangeView = TextureRangeViewState {};
}

const lv::RegisterReset g_reset_texture_range_view("texture-range view", 878, reset_texture_range_view);

// A start image of the bundle ("0.jpg" to "2.jpg") scaled into the slot's 512 × 512
// pixels; the slot keeps its cleared pixels when there is none or it cannot be read.
void load_start_image(int slot)
{
    char name[8];
    std::snprintf(name, sizeof name, "%d", slot);
    const std::string path = lv::bundle_resource_path(name, "jpg");
    if (path.empty() || !gTextureSlots.worlds[slot])
        return;
    lv::RasterImage image;
    if (lv::read_raster_file(path, image) != noErr || image.width == 0 || image.height == 0)
        return;
    PixMapHandle pm = GetGWorldPixMap(gTextureSlots.worlds[slot]);
    UInt8* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    // Rows are reached by the world's own row length, which may be more than 512 × 4 bytes.
    const long rowBytes = GetPixRowBytes(pm);
    for (int y = 0; y < kTextureSlotSide; ++y) {
        auto* row = reinterpret_cast<UInt32*>(base + y * rowBytes);
        // Nearest pixel, no smoothing: with a 1024-high image, row 511 reads source row 1022; with
        // a 256-high one, row 255. As y stays below the side, sy stays below the image's height.
        const size_t sy = size_t(y) * image.height / kTextureSlotSide;
        // Columns are picked in the same way, and the alpha byte is forced to 255 whatever the
        // file held.
        for (int x = 0; x < kTextureSlotSide; ++x)
            row[x] = image.pixels[sy * image.width + size_t(x) * image.width / kTextureSlotSide] | 0xFF000000u;
    }
}

}

OSStatus HITextureRange_2_View::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new HITextureRange_2_View(view);
    return noErr;
}

ResType HITextureRange_2_View::ColorTag() const { return kColorTag; }

EventParamName HITextureRange_2_View::ColorParam() const { return kColorParam; }

// The cache lives in the view state rather than in the object, so the reset empties it with the
// rest.
ColorDragCache& HITextureRange_2_View::DragCache() { return gTextureRangeView.dragCache; }

// Wraps the record's frame in an image without copying it and draws it scaled to the bounds.
// Nothing is drawn while the record has no frame memory.
void PaintGLViewFrame(const GLViewWindowRec* record, CGContextRef context, const HIRect& bounds)
{
    if (!record || !context || record->frame.empty())
        return;
    const size_t w = size_t(record->frameWidth), h = size_t(record->frameHeight);
    // The provider only points at the frame and has no release callback: the memory stays the
    // record's and must not be resized until the image is released below.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, record->frame.data(), w * h * 4, nullptr);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // The frame's alpha is whatever the clear left (the preview clears to alpha 0): only
    // its colour is shown.
    CGImageRef image = CGImageCreate(w, h, 8, 32, w * 4, space, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Host,
        provider, nullptr, false, kCGRenderingIntentDefault);
    // The image holds its own references to the colour space and provider, so these are let go at
    // once, also when no image was made.
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    if (!image)
        return;
    CGContextSaveGState(context);
    // Upright in the view's flipped coordinates.
    CGContextTranslateCTM(context, bounds.origin.x, bounds.origin.y + bounds.size.height);
    // With the origin moved to the bottom edge and y turned over, a point at height y lands at
    // bottom - y: in a well from 5 to 251, the image's top (246) lands on 5.
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, bounds.size.width, bounds.size.height), image);
    CGContextRestoreGState(context);
    CGImageRelease(image);
}

void HITextureRange_2_View::Draw(RgnHandle, CGContextRef context)
{
    // The swatch comes first because the GL frame is painted over its well. Without a context the
    // swatch is all that shows.
    DrawSwatch(context, false);
    GLViewWindowRec* record = GetGLViewWindowRec(gTextureRangeGLWindow);
    if (record && record->aglContext && aglSetCurrentContext(record->aglContext)) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Slot 0's picture, also as the first pass of the recursive tilings (slot 1 holds
        // the last read-back).
        const SInt32 savedName = gTextureSlots.distortTextureName;
        // Set for this one render and put back after it, so the preview does not change which
        // texture the other users of the slots work with.
        gTextureSlots.distortTextureName = 1;
        RenderDistortPreview(record->aglContext, gSharedAGLContext, false);
        gTextureSlots.distortTextureName = savedName;
        // The swap is what puts the finished frame into the record's memory, so it has to come
        // before PaintGLViewFrame reads it.
        aglSwapBuffers(record->aglContext);
        ++gTextureRangeView.renders;
        // The GL drawable covers the swatch's well.
        const HIRect bounds = Bounds();
        PaintGLViewFrame(record, context,
            HIRectMake(bounds.origin.x + 5, bounds.origin.y + 5, bounds.size.width - 10, bounds.size.height - 10));
    }
    if (dragHilite) {
        // Drawn last, over everything. The 2-wide line is centred 3 in from the edge and so covers
        // 2 to 4, just outside the GL frame that starts at 5.
        CGContextSetRGBStrokeColor(context, 0.239, 0.502, 1.0, 1);
        CGContextSetLineWidth(context, 2);
        const HIRect bounds = Bounds();
        CGContextStrokeRect(context,
            CGRectMake(bounds.origin.x + 3, bounds.origin.y + 3, bounds.size.width - 6, bounds.size.height - 6));
    }
}

// Returns the record in every case, so callers must test its aglContext before making GL calls. A
// failure to make the context or to attach its memory ends the set-up with "No context" as the
// info text.
GLViewWindowRec* SetUpGLViewContext(WindowRef window, const HIRect& frame, const float clearColor[3])
{
    GLViewWindowRec* record = NewGLViewWindowRec(window);
    GLWindowSetupRec& setup = record->setup;
    // A second view in the same window takes the record over: the first view's context
    // and pixel format go with it (the root context stays, as every other shares it).
    if (record->aglContext && record->aglContext != gSharedAGLContext)
        DestroyGLContext(&record->aglContext, &setup);
    setup.acceleratedOnly = false;
    setup.requiredVRAM = 0;
    setup.requiredTextureRAM = 0;
    setup.pixelFormat = nullptr;
    setup.checkAllDevices = GetOSXSystemVersion() >= 0x1000;
    const GLint attributes[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_ACCELERATED, AGL_NO_RECOVERY, AGL_DEPTH_SIZE, 16,
        AGL_NONE };
    // The whole array is copied into the record, its closing AGL_NONE included, which ends the
    // list for AGL.
    std::memcpy(setup.attributes, attributes, sizeof attributes);
    // The first context is built with no context to share with; later ones get the root kept at
    // the end of this function.
    BuildGLonDrawable(window, &record->aglContext, &setup, gSharedAGLContext);
    if (!record->aglContext) {
        DestroyGLContext(&record->aglContext, &setup);
        std::snprintf(record->info, sizeof record->info, "No context");
        return record;
    }
    // The drawable is the view's own rectangle: memory of its size, which the view paints.
    const int w = int(frame.size.width), h = int(frame.size.height);
    aglSetCurrentContext(record->aglContext);
    ReportAGLError();
    if (!AttachGLViewFrame(record, w, h)) {
        DestroyGLContext(&record->aglContext, &setup);
        std::snprintf(record->info, sizeof record->info, "No context");
        return record;
    }
    aglSetCurrentContext(record->aglContext);
    aglUpdateContext(record->aglContext);
    ReportAGLError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], 1);
    // Cleared and swapped once here, so that a paint before the first render shows the clear
    // colour.
    glClear(GL_COLOR_BUFFER_BIT);
    aglSwapBuffers(record->aglContext);
    ReportGLError();
    glViewport(0, 0, w, h);
    std::snprintf(record->info, sizeof record->info, "%ld x %ld", long(w), long(h));
    // A Pascal string: the leading byte 6 is the length of the name.
    static const unsigned char monaco[] = "\006Monaco";
    SInt16 family = 0;
    GetFNum(monaco, &family);
    record->fontList = BuildBitmapFontLists(record->aglContext, family, normal, 9);
    aglUpdateContext(record->aglContext);
    // Only a context that came through the whole set-up becomes the root the others share textures
    // and lists with.
    if (!gSharedAGLContext)
        gSharedAGLContext = record->aglContext;
    return record;
}

// The frame and outView are read without a test and must not be null. The window may be null: the
// view and the slots' worlds are then made, but no context.
OSStatus CreateTextureRangeView(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView)
{
    OSStatus err = ColorSwatch::CreateOfClass(class_id(), &gTextureRangeView.registered, HITextureRange_2_View::Construct,
        kColorParam, window, frame, color, outView);
    if (err)
        return err;
    gTextureRangeView.view = *outView;
    GLViewWindowRec* record = nullptr;
    if (window) {
        // Set before the context is built, as Draw and the timer look the record up by this
        // window.
        gTextureRangeGLWindow = window;
        const float clear[3] = { 0.95f, 0.15f, 0.15f };
        record = SetUpGLViewContext(window, *frame, clear);
    }
    gTextureRangeViewFrame = *frame;
    // Without a context no GL call is made: the slots' worlds are still made (cleared), so
    // pictures can be drawn into them, and their textures wait for a context.
    if (record && record->aglContext && aglSetCurrentContext(record->aglContext)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glClearColor(1, 1, 1, 1);
        glColor4f(1, 1, 1, 1);
    }
    InitTextureSlots(true, false);
    for (int slot = 0; slot < kTextureSlotCount; ++slot)
        load_start_image(slot);
    // The slots are gone through again once the start images are in their worlds, this time with a
    // context for their textures.
    if (record && record->aglContext && aglSetCurrentContext(record->aglContext))
        InitTextureSlots(true, true);
    return noErr;
}

void StartTextureRangeTimer()
{
    // The test keeps a second call from installing a second timer. The first firing comes at once,
    // the next ones 1.04 s apart.
    if (!gTextureRangeView.timer)
        InstallEventLoopTimer(GetCurrentEventLoop(), 0, 1.04, TextureRangeTimerProc, nullptr, &gTextureRangeView.timer);
}

void TextureRangeTimerProc(EventLoopTimerRef, void*)
{
    // While the window is hidden or gone the timer keeps running but asks for no redraw.
    if (!gTextureRangeGLWindow || !IsWindowVisible(gTextureRangeGLWindow))
        return;
    GLViewWindowRec* record = GetGLViewWindowRec(gTextureRangeGLWindow);
    if (!record || !record->aglContext || !gTextureRangeView.view)
        return;
    // The view renders and paints the preview as it redraws.
    HIViewSetNeedsDisplay(gTextureRangeView.view, true);
}
