/*
 * Draws and tracks three round dials that set an angle in whole degrees, for tile rotation, shadow
 * direction and sphere-map rotation. A press runs the shared Track, which turns mouse points into
 * angles and hands them to the class's Step. Step stores the angle in the control and in the
 * shared style state, then applies it to the active object and redraws the page. Draw reads the
 * angle back from the control's value. The tile and sphere dials also show the current fill from a
 * static preview: creating the view makes it, and the render function must run afterwards to fill
 * it.
 */
#include "views/RotationDials.h"

#include "foundation/ui/BusyCursor.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Cursors.h"
#include "shell/pageview/ScalingScroller.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleAngleRotation.h"
#include "styles/WorkshopSelection.h"
#include "tools/OverlayWindow.h"
#include "views/CastShadowOverlay.h"
#include "views/framework/ControlSupport.h"
#include "views/LiveOverlay.h"
#include "views/QuartzRotation.h"
#include "views/ThemeButtons.h"

#include <algorithm>
#include <cmath>

// The previews below own these two images and replace them; the Draw methods just read them and
// test for null first.
CGImageRef gTileRotationImage = nullptr;
CGImageRef gSphereMapRotationImage = nullptr;
float gSphereMapRotationAngle = 0;

namespace {

// Pi / 180, from degrees to radians.
constexpr float kDegree = 0.017453292f;
// Seconds to wait for the mouse before a press held still runs another step.
constexpr double kRestRedraw = 4.001;

// One flag for each class, handed to register_tview_once by its Register.
bool g_tileRegistered = false, g_shadowRegistered = false, g_sphereRegistered = false;

// An offscreen copy of the current fill of the dial's size; its image is made again after
// each render.
struct DialPreview {
    // The context draws straight into the pixels of this world, so the two are made and released
    // together.
    GWorldPtr world = nullptr;
    CGContextRef context = nullptr;
    // Points to one of the global images, so releasing the preview also clears what the dial
    // draws.
    CGImageRef* image = nullptr;

    void release()
    {
        // The context goes before the world, whose pixel memory it uses. The pointers are cleared
        // afterwards, so a second release does nothing.
        if (context)
            CGContextRelease(context);
        if (world)
            DisposeGWorld(world);
        if (image && *image)
            CGImageRelease(*image);
        context = nullptr;
        world = nullptr;
        if (image)
            *image = nullptr;
    }

    // A cleared preview of the size; a second creation replaces the first.
    void make(SInt16 width, SInt16 height)
    {
        release();
        const Rect r { 0, 0, height, width };
        // After a failure the image stays null, as release has just cleared it, and render returns
        // at once.
        if (width <= 0 || height <= 0 || NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr) {
            world = nullptr;
            return;
        }
        PixMapHandle pm = GetGWorldPixMap(world);
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        context = CGBitmapContextCreate(GetPixBaseAddr(pm), size_t(width), size_t(height), 8, size_t(GetPixRowBytes(pm)),
            space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
        if (context) {
            CGContextClearRect(context, CGRectMake(0, 0, width, height));
            *image = CGBitmapContextCreateImage(context);
        }
    }

    // Draws the current fill into the world, makes it opaque and swaps in a new image. It does
    // nothing before a successful make.
    void render()
    {
        if (!world || !context)
            return;
        Rect bounds {};
        GetPortBounds(world, &bounds);
        {
            StSaveGWorld saved;
            SetGWorld(world, nullptr);
            SInt32 imageID = 0;
            DrawFillPreview(GetCurrentElementImage(&imageID), &bounds, context);
        }
        // Every pixel opaque, as the preview shows the fill without its mask.
        PixMapHandle pm = GetGWorldPixMap(world);
        // Alpha is the top byte of each 32-bit pixel in host order, so the mask sets it to 255 and
        // leaves the colour alone. Rows are stepped by the row bytes, which can be more than width
        // times 4.
        auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        for (SInt16 y = 0; y < bounds.bottom; ++y) {
            auto* row = reinterpret_cast<UInt32*>(base + long(y) * GetPixRowBytes(pm));
            for (SInt16 x = 0; x < bounds.right; ++x)
                row[x] |= 0xFF000000u;
        }
        // An image is a snapshot of the bitmap, so it is taken after the pixels are changed and
        // the former one is released first.
        if (*image)
            CGImageRelease(*image);
        *image = CGBitmapContextCreateImage(context);
    }
};

// There is one preview for each class, not for each view: creating a second tile dial replaces the
// preview of the first.
DialPreview s_tilePreview { nullptr, nullptr, &gTileRotationImage };
DialPreview s_spherePreview { nullptr, nullptr, &gSphereMapRotationImage };

// The construction of each dial class.
template <typename Dial>
OSStatus construct_dial(HIViewRef view, TView** outInstance)
{
    *outInstance = new Dial(view);
    return noErr;
}

// True when the current document is a document window whose scroller data can be found; Track
// follows the mouse only then.
bool document_shows_page()
{
    WindowControlBlock* block = gCurDocControlBlock;
    return block && block->wWindowKind == kDocumentWindowKind
        && ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
}

// The eight-point star of the sphere-map dial, 40 percent deep, in the bounds inset by 5.
CGMutablePathRef make_star(const CGRect& bounds)
{
    const CGRect r = CGRectInset(bounds, 5, 5);
    const CGPoint c { CGRectGetMidX(r), CGRectGetMidY(r) };
    // The inner points lie at 0.6 of the outer radius: an outer radius of 50 gives 30.
    const float outer = float(std::min(r.size.width, r.size.height) / 2), inner = outer * 0.6f;
    CGMutablePathRef path = CGPathCreateMutable();
    // Sixteen corners lie 22.5 degrees apart, the even ones outside and the odd ones inside.
    // Corner 0 is at the top and corner 4, at 90 degrees, is at the right.
    for (int i = 0; i < 16; ++i) {
        const float a = float(i) * 3.1415927f / 8;
        const float radius = i % 2 == 0 ? outer : inner;
        const CGFloat x = c.x + radius * std::sin(a), y = c.y - radius * std::cos(a);
        if (i == 0)
            CGPathMoveToPoint(path, nullptr, x, y);
        else
            CGPathAddLineToPoint(path, nullptr, x, y);
    }
    CGPathCloseSubpath(path);
    // The caller owns the path and must release it.
    return path;
}

// Creates the view and gives it the range 0 to 359, one value for each whole degree. An error, or
// a null view, goes back before the range is set.
OSStatus create_rotation_dial(CFStringRef classID, OSStatus (*registration)(), const HIRect* frame, WindowRef window,
    HIViewRef* outView)
{
    const OSStatus err = create_tview(classID, registration, frame, window, outView);
    if (err || !*outView)
        return err;
    SetControl32BitMinimum(*outView, 0);
    SetControl32BitMaximum(*outView, 359);
    return noErr;
}

CFStringRef tile_class() { return CFSTR("com.brellansoftware.TileRotationView"); }
CFStringRef shadow_class() { return CFSTR("com.brellansoftware.ShadowOffsetAngleView"); }
CFStringRef sphere_class() { return CFSTR("com.brellansoftware.SphereMapRotationView"); }

}

void DrawBevelRingFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey)
{
    CGContextSetGrayFillColor(context, fillGrey, 1);
    CGContextSetGrayStrokeColor(context, outlineGrey, 1);
    // A small dial gets no ring, though the two colours above are already set in the context.
    if (dial_circle(view, 1.5f).radius < 15)
        return;
    static const float kGreys[7] = { 0.476f, 0.518f, 0.667f, 0.757f, 0.827f, 0.907f, 0.957f };
    CGContextSetLineWidth(context, 1);
    // Seven one-unit circles shade the ring, from the darkest grey with argument 7 to the lightest
    // with argument 1.
    for (int i = 0; i < 7; ++i) {
        const DialCircle c = dial_circle(view, float(7 - i));
        CGContextSetGrayStrokeColor(context, kGreys[i], 1);
        CGContextBeginPath(context);
        CGContextAddArc(context, c.centre.x, c.centre.y, c.radius, 0, 6.2831855f, 1);
        CGContextStrokePath(context);
    }
}

// The knob sits on the same circle, dial_circle with 7, that the tile dial uses for its pointer.
// Zero degrees is straight above the centre and the angle grows clockwise, so 90 puts it at the
// right.
void DrawDialKnob(HIViewRef view, CGContextRef context, float degrees, bool pressed)
{
    const DialCircle c = dial_circle(view, 7);
    const CGPoint k = RotateCGPointAboutCenter({ c.centre.x, c.centre.y - c.radius }, c.centre, degrees * kDegree);
    // Truncating puts the button on whole units: a knob centre at 50.5 gives the edges 43 and 59,
    // a face 16 wide.
    const float left = std::trunc(float(k.x) - 7), top = std::trunc(float(k.y) - 7);
    const float right = std::trunc(float(k.x) + 9), bottom = std::trunc(float(k.y) + 9);
    DrawThemeButtonFace(context, CGRectMake(left, top, right - left, bottom - top), kThemeLookSmallRadioButton, pressed,
        pressed);
}

// ---- The family -------------------------------------------------------------------

TRotationDial::TRotationDial(HIViewRef view)
    : TDialView(view)
{
}

ControlKind TRotationDial::GetKind() { return { FOUR_CHAR_CODE("TilV"), FOUR_CHAR_CODE("TilV") }; }

OSStatus TRotationDial::HiliteChanged(ControlPartCode, ControlPartCode currentPart, RgnHandle)
{
    // Any hilited part counts as pressed, and the next draw of the knob shows it.
    pressed = currentPart > 0;
    return noErr;
}

OSStatus TRotationDial::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    // Calls the TView version directly and so passes over the one of TDialView.
    return TView::GetSizeConstraints(outMinimum, outMaximum);
}

// Runs the whole drag before it returns. The result is eventNotHandledErr on every path; what the
// press did is told through outPart, which is set once the region and the mouse point could be
// read, even if the point lies outside the region.
OSStatus TRotationDial::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    // One overlay drag at a time, with the canvas tools' tracking too.
    if (gOverlayTrackingActive)
        return eventNotHandledErr;
    RgnHandle region = NewRgn();
    Point where {};
    HIPoint start {};
    bool answered = false;
    if (GetRegion(kControlContentMetaPart, region) == noErr && event.GetPointParameter(kEventParamMouseLocation, &where) == noErr) {
        answered = true;
        if (PtInRgn(where, region)
            && GetEventParameter(event.GetEventRef(), kEventParamMouseLocation, typeHIPoint, nullptr, sizeof start, nullptr,
                   &start) == noErr) {
            // Set before the redraw is asked for, so that the knob is drawn pressed.
            pressed = true;
            Invalidate();
            gBusyCursorEnabled = 0;
            // A button already released, or a document without a page, skips the loop, and the
            // angle stays as it was.
            if (StillDown() && document_shows_page()) {
                SetThemeCursor(kThemeCrossCursor);
                // DrawsLive is asked first, so a dial that does not draw live never begins an
                // overlay. The result is kept because EndLiveOverlay must match a successful
                // begin.
                const bool live = DrawsLive() && BeginLiveOverlay();
                // A Point holds the vertical coordinate first, hence y before x.
                gTrackingPoint = { SInt16(std::trunc(start.y)), SInt16(std::trunc(start.x)) };
                CGrafPtr port = GetWindowPort(GetOwner());
                for (;;) {
                    MouseTrackingResult result = 0;
                    UInt32 modifiers = 0;
                    if (TrackMouseLocationWithOptions(port, 0, kRestRedraw, &where, &modifiers, &result) != noErr
                        || result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
                        break;
                    // A timeout runs the step as well as a drag does, so a press held still
                    // applies its angle again. Other results, such as a change of modifier keys,
                    // just wait on.
                    if (result != kMouseTrackingMouseDragged && result != kMouseTrackingTimedOut)
                        continue;
                    HIPoint p { float(where.h), float(where.v) };
                    // The tracked point is in window coordinates, while the dial's angle is
                    // measured in those of the view.
                    HIViewConvertPoint(&p, nullptr, GetViewRef());
                    Step(DialAngleForPoint(GetViewRef(), p));
                }
                if (live)
                    EndLiveOverlay();
                SetThemeCursor(kThemeArrowCursor);
            }
        }
    }
    if (answered)
        *outPart = kControlButtonPart;
    // Reached on every path past the first check, so the region is always disposed of and the busy
    // cursor turned back on.
    DisposeRgn(region);
    pressed = false;
    gBusyCursorEnabled = 1;
    return eventNotHandledErr;
}

// ---- Tile rotation ----------------------------------------------------------------

OSStatus TileRotationView::Register() { return register_tview_once(&g_tileRegistered, tile_class(), Construct); }

OSStatus TileRotationView::Construct(HIViewRef view, TView** outInstance) { return construct_dial<TileRotationView>(view, outInstance); }

// The angle has to be in the editing copy before it is applied, and applied before the overlay is
// redrawn, or the page would show the previous step.
void TileRotationView::Step(SInt16 angle)
{
    SetControl32BitValue(GetViewRef(), angle);
    HIViewSetNeedsDisplay(GetViewRef(), true);
    gTileEditingCopy.tileRotationAngle = float(angle);
    ApplyTileSettingsToActiveObject(1, true);
    RedrawLiveOverlay();
}

void TileRotationView::Draw(RgnHandle, CGContextRef context)
{
    HIViewRef view = GetViewRef();
    DrawBevelRingFace(view, context, 0.2f, 0.9f);
    const float degrees = float(GetControl32BitValue(view));
    const DialCircle c = dial_circle(view, 7);
    // The pointer is built for 0 degrees, its tip 10 inside the top of the circle and its base 10
    // wide at the bottom, and then all three corners are turned together.
    CGPoint a { c.centre.x, c.centre.y - c.radius + 10 }, b { c.centre.x - 5, c.centre.y + c.radius - 10 },
        d { c.centre.x + 5, c.centre.y + c.radius - 10 };
    RotateThreePointsAboutCenter(&a, &b, &d, &c.centre, degrees * kDegree);
    CGMutablePathRef pointer = CGPathCreateMutable();
    AddTriangleToPath(pointer, &a, &b, &d);
    // The shadow and the fill use the same path, the shadow first so that the fill lies over it.
    StrokePathShadow(context, pointer, 3, 0.52f);
    FillPathRGB(context, pointer, 1, 0.6078431f, 0.18431373f, 0.06666667f);
    CGPathRelease(pointer);
    if (!gTileRotationImage)
        return;
    const HIRect bounds = view_bounds(view);
    // Inset by 18 on each side, the picture leaves the ring free. It is drawn after the pointer
    // and covers the part beneath it.
    const CGRect picture = CGRectInset(CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height), 18, 18);
    CGContextSaveGState(context);
    // The last transform acts on the picture first: its centre moves to the origin, it is turned
    // there, and it moves back.
    CGContextTranslateCTM(context, bounds.size.width / 2, bounds.size.height / 2);
    CGContextRotateCTM(context, degrees * kDegree);
    CGContextTranslateCTM(context, -bounds.size.width / 2, -bounds.size.height / 2);
    draw_image_upright(context, picture, gTileRotationImage);
    CGContextRestoreGState(context);
    DrawDialKnob(view, context, degrees, pressed);
}

OSStatus CreateTileRotationView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    const OSStatus err = create_rotation_dial(tile_class(), TileRotationView::Register, frame, window, outView);
    // The preview takes the size of the frame and starts out cleared; RenderTileRotationImage puts
    // the fill in it.
    if (err == noErr)
        s_tilePreview.make(SInt16(frame->size.width), SInt16(frame->size.height));
    return err;
}

void RenderTileRotationImage() { s_tilePreview.render(); }

// ---- Shadow offset and angle ------------------------------------------------------

OSStatus ShadowOffsetAngleView::Register() { return register_tview_once(&g_shadowRegistered, shadow_class(), Construct); }

OSStatus ShadowOffsetAngleView::Construct(HIViewRef view, TView** outInstance) { return construct_dial<ShadowOffsetAngleView>(view, outInstance); }

bool ShadowOffsetAngleView::DrawsLive() { return gCastShadowHotUpdates; }

// Without Hot Updates, steps that keep the same whole degree update just the control, so the style
// is not applied again for nothing. With them each step is applied and the page redrawn.
void ShadowOffsetAngleView::Step(SInt16 angle)
{
    SetControl32BitValue(GetViewRef(), angle);
    HIViewSetNeedsDisplay(GetViewRef(), true);
    // The stored angle may have a fraction, so it is rounded first: 44.6 counts as 45 and is no
    // change for a step to 45.
    const bool changed = std::lround(gCurrentStyleSettings.shadowOffsetAngle) != angle;
    if (changed) {
        gCurrentStyleSettings.shadowOffsetAngle = float(angle);
        UpdateCastShadowValueText();
        MakeStyleAngleRotation();
    }
    // Applying stores the settings into the active object; with Hot Updates the page shows it.
    if (changed || gCastShadowHotUpdates)
        ApplyTileSettingsToActiveObject(1, true);
    if (gCastShadowHotUpdates)
        RedrawLiveOverlay();
}

// The face: a sample square with its shadow cast in the dial's direction, inside the ring.
void ShadowOffsetAngleView::Draw(RgnHandle, CGContextRef context)
{
    HIViewRef view = GetViewRef();
    const float degrees = float(GetControl32BitValue(view));
    const DialCircle c = dial_circle(view, 1.5f);
    // The limit also keeps the clamp below valid, whose upper bound must not be under 3: a radius
    // of 12 gives 3.6.
    if (c.radius >= 12) {
        const float side = c.radius * 0.7f;
        // The sample shows the real offset distance within limits: with a radius of 40, a distance
        // of 30 is drawn as 12 and a distance of 1 as 3.
        const float distance = std::clamp(gCurrentStyleSettings.shadowOffsetDistance, 3.0f, c.radius * 0.3f);
        const CGRect sample = CGRectMake(c.centre.x - side / 2, c.centre.y - side / 2, side, side);
        // Zero degrees casts the shadow straight up, since y grows downwards, and 90 degrees casts
        // it to the right.
        const float dx = distance * std::sin(degrees * kDegree), dy = -distance * std::cos(degrees * kDegree);
        CGContextSetRGBFillColor(context, 0, 0, 0, 0.35);
        // The shadow is filled before the square, which then covers all but the part that sticks
        // out.
        CGContextFillRect(context, CGRectOffset(sample, dx, dy));
        CGContextSetRGBFillColor(context, 0.3, 0.55, 0.9, 1);
        CGContextFillRect(context, sample);
        CGContextSetGrayStrokeColor(context, 0.2f, 1);
        CGContextSetLineWidth(context, 1);
        CGContextStrokeRect(context, CGRectInset(sample, 0.5, 0.5));
    }
    DrawBevelRingFace(view, context, 0.2f, 0.9f);
    DrawDialKnob(view, context, degrees, pressed);
}

OSStatus CreateShadowOffsetAngleView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    return create_rotation_dial(shadow_class(), ShadowOffsetAngleView::Register, frame, window, outView);
}

// ---- Sphere-map rotation ----------------------------------------------------------

OSStatus SphereMapRotationView::Register() { return register_tview_once(&g_sphereRegistered, sphere_class(), Construct); }

OSStatus SphereMapRotationView::Construct(HIViewRef view, TView** outInstance) { return construct_dial<SphereMapRotationView>(view, outInstance); }

void SphereMapRotationView::Step(SInt16 angle)
{
    SetControl32BitValue(GetViewRef(), angle);
    HIViewSetNeedsDisplay(GetViewRef(), true);
    gSphereMapRotationAngle = float(angle);
    // The shader's rotation is set before the settings are applied, so that the object receives
    // the new angle and the overlay then shows it.
    SetCurrentShaderRotation(angle);
    ApplyTileSettingsToActiveObject(1, true);
    RedrawLiveOverlay();
}

// The star filled with the current fill turned by the angle and shaded as a raised
// material, with its drop shadow, inside the ring.
void SphereMapRotationView::Draw(RgnHandle, CGContextRef context)
{
    HIViewRef view = GetViewRef();
    DrawBevelRingFace(view, context, 0.2f, 0.9f);
    const float degrees = float(GetControl32BitValue(view));
    if (!gSphereMapRotationImage)
        return;
    const HIRect b = view_bounds(view);
    const CGRect bounds = CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height);
    CGMutablePathRef star = make_star(bounds);
    CGContextSaveGState(context);
    CGContextClipToRect(context, bounds);
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.45);
    // An inner state holds the shift of 4 right and 4 down, so the star below is drawn unshifted.
    // The shadow comes before the star clip, which would cut off its visible edge.
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, 4, 4);
    CGContextBeginPath(context);
    CGContextAddPath(context, star);
    CGContextEOFillPath(context);
    CGContextRestoreGState(context);
    CGContextBeginPath(context);
    CGContextAddPath(context, star);
    // The clip is set before the rotation, so the star stays upright while the fill turns inside
    // it.
    CGContextEOClip(context);
    CGContextTranslateCTM(context, b.size.width / 2, b.size.height / 2);
    CGContextRotateCTM(context, degrees * kDegree);
    CGContextTranslateCTM(context, -b.size.width / 2, -b.size.height / 2);
    draw_image_upright(context, bounds, gSphereMapRotationImage);
    CGContextRestoreGState(context);
    // The material's light from the upper left.
    CGContextSaveGState(context);
    CGContextBeginPath(context);
    CGContextAddPath(context, star);
    CGContextEOClip(context);
    const DialCircle c = dial_circle(view, 7);
    // Twelve white discs of 5 percent shrink around one point up and left of the centre. They
    // overlap, so the light builds up to about 46 percent in the middle, as 1 - 0.95^12 is 0.46.
    for (int i = 0; i < 12; ++i) {
        const float t = float(i) / 12;
        CGContextSetRGBFillColor(context, 1, 1, 1, 0.05);
        const float r = c.radius * (1 - t);
        CGContextFillEllipseInRect(context, CGRectMake(c.centre.x - c.radius * 0.35f - r / 2, c.centre.y - c.radius * 0.35f - r / 2, r, r));
    }
    CGContextRestoreGState(context);
    CGPathRelease(star);
    // Drawn last and outside the star's clip, so the knob lies whole on top.
    DrawDialKnob(view, context, degrees, pressed);
}

OSStatus CreateSphereMapRotationView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    const OSStatus err = create_rotation_dial(sphere_class(), SphereMapRotationView::Register, frame, window, outView);
    // As with the tile dial, the picture is blank until RenderSphereMapRotationImage has run.
    if (err == noErr)
        s_spherePreview.make(SInt16(frame->size.width), SInt16(frame->size.height));
    return err;
}

void RenderSphereMapRotationImage() { s_spherePreview.render(); }

namespace lv {

void reset_rotation_dials()
{
    // Releasing also sets the global images to null. The dials then draw no picture, and rendering
    // does nothing until a view is created again.
    s_tilePreview.release();
    s_spherePreview.release();
    gSphereMapRotationAngle = 0;
}

}
