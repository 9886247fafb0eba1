/*
 * Builds two demonstration windows whose pictures are computed by chained image filters into
 * 32-bit words and then copied to the window through a GWorld. The gamma window goes from slider
 * action to set_ci_carbon_gamma_power to DrawCICarbonScene, which caches what the slider does not
 * change. The bevel window is driven by a timer: each tick advances the twirl, rebuilds the
 * picture and draws it, while the mouse handler only moves points. Each window's state sits in a
 * function-local static, and the forget function handed to its LoneWindow clears the pointers that
 * belong to the window.
 */
#include "panels/coreimage/CIDemoWindows.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/LoneWindow.h"
#include "palettes/PaletteServices.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/QuartzText.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "render/QuartzPrimitives.h"
#include "views/ShaderFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The picture's area only: build_carbon_window adds a strip below it for the slider.
constexpr SInt16 kCarbonViewWidth = 640, kCarbonViewHeight = 480;
constexpr SInt16 kBevelWidth = 600, kBevelHeight = 440;
// Serves both as the timer's period and as the time step each tick adds, so the two stay in
// agreement.
constexpr double kBevelInterval = 1.0 / 30;

// ---- drawing into words through Quartz ------------------------------------------------------

// A Quartz bitmap context over world words of w × h, y up as Quartz draws.
struct WordsContext {
    std::vector<std::uint32_t> words;
    CGContextRef context = nullptr;
    int width = 0, height = 0;

    WordsContext(int w, int h)
        : words(std::size_t(w) * std::size_t(h), 0)
        , width(w)
        , height(h)
    {
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        // Alpha first in host byte order makes each word read as 0xAARRGGBB whatever the machine's
        // endianness, with the colours premultiplied by alpha.
        context = CGBitmapContextCreate(words.data(), std::size_t(w), std::size_t(h), 8, std::size_t(w) * 4, space,
            CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
    }
    // The destructor's body runs before the members are destroyed, so the context is released
    // while its pixels still exist.
    ~WordsContext()
    {
        if (context)
            CGContextRelease(context);
    }
    // A copy would release the same context twice, and its context would still draw into the first
    // object's words.
    WordsContext(const WordsContext&) = delete;
    WordsContext& operator=(const WordsContext&) = delete;
    CIImageRef image() const
    {
        return CIImage::imageWithARGB32Words(words.data(), width, height, std::size_t(width) * 4);
    }
};

// A white polyline with round caps through the points, in a layer of w × h.
CIImageRef stroked_polyline(const CGPoint* points, std::size_t count, int w, int h, double lineWidth, bool flip)
{
    WordsContext layer(w, h);
    if (!layer.context)
        return nullptr;
    if (flip) {
        // Top-down, as the view is drawn.
        CGContextTranslateCTM(layer.context, 0, h);
        CGContextScaleCTM(layer.context, 1, -1);
    }
    CGContextSetRGBStrokeColor(layer.context, 1, 1, 1, 1);
    CGContextSetLineCap(layer.context, kCGLineCapRound);
    CGContextSetLineWidth(layer.context, lineWidth);
    CGContextAddLines(layer.context, points, count);
    CGContextStrokePath(layer.context);
    return layer.image();
}

// Returns null when the filter is not available, so callers test the result before use. The
// defaults give a value to the inputs a caller does not set.
std::unique_ptr<CIFilter> filter(const char* name)
{
    std::unique_ptr<CIFilter> f = CIFilter::filterWithName(name);
    if (f)
        f->setDefaults();
    return f;
}

// Without the filter, or without an image, the input comes back uncropped rather than being lost.
CIImageRef crop(const CIImageRef& image, const CIRect& r)
{
    auto c = filter("CICrop");
    if (!c || !image)
        return image;
    (void)c->setValue("inputImage", image);
    (void)c->setValue("inputRectangle", std::vector<double> { r.x, r.y, r.width, r.height });
    return c->outputImage();
}

// Our height field and material are opaque over their whole extent: a flat, empty area
// takes height 0 and the light's centre colour. Shown over other pictures, the empty area
// must let them through: `image` keeps its colour where `heights` rise and fades out with
// them (fully there from a third of the height up).
CIImageRef clear_where_flat(const CIImageRef& image, const CIImageRef& heights)
{
    if (!image || !heights)
        return image;
    // Nothing is computed here: the function runs when the image is rendered, tile by tile. It
    // captures both images by value, so their shared references keep them alive until then.
    return std::make_shared<CIImage>(heights->extent(), [image, heights](CITile& out) {
        image->renderInto(out.rect, out);
        CIPlane h;
        heights->renderPlane(out.rect, h);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // A height of 0.1 gives a factor of 0.3; from one third upwards the clamp holds it
                // at 1.
                const float a = std::clamp(h.row(y)[x] * 3.f, 0.f, 1.f);
                float* p = out.at(x, y);
                // Colour and alpha are scaled alike, so a premultiplied pixel stays premultiplied
                // and a faded one adds no stray light to what lies under it.
                for (int c = 0; c < 4; ++c)
                    p[c] *= a;
            }
    });
}

// ---- the Core Image window's scene -----------------------------------------------------------

struct CICarbonState {
    ControlRef view = nullptr, slider = nullptr; // the window's, while it is open
    SInt32 gammaPower = lv::kCICarbonGammaInitial;
    CIImageRef textImage, textureImage; // made once, kept for the run
    // For the view's size: the texture's pixels and the layer drawn over them.
    int layerWidth = 0, layerHeight = 0;
    std::shared_ptr<const CITile> texturePixels;
    std::vector<std::uint32_t> overlay;
    unsigned draws = 0;
};

CICarbonState& carbon()
{
    static CICarbonState s;
    return s;
}

// Only the control pointers go. The cached pictures stay for the next opening, and with view null
// a gamma change is stored without touching a closed window's control.
void forget_carbon_controls() { carbon().view = carbon().slider = nullptr; }

constinit lv::LoneWindow g_carbon_window{ forget_carbon_controls };

CIImageRef make_text_image()
{
    constexpr int kWidth = 350, kHeight = 370;
    WordsContext layer(kWidth, kHeight);
    if (!layer.context)
        return nullptr;
    CGContextSetRGBFillColor(layer.context, 0, 0, 0, 1);
    CGContextSelectFont(layer.context, "Times-Roman", 60, kCGEncodingMacRoman);
    CGContextSetTextMatrix(layer.context, CGAffineTransformIdentity);
    // The black title goes down first, so the cyan oval at 0.75 alpha covers it and lets it show
    // through darkened. Drawn in the other order, it would lie on top.
    CGContextShowTextAtPoint(layer.context, 0, 0, "CARBON", 6);
    CGContextSetAlpha(layer.context, 0.75);
    const CGRect all = CGRectMake(0, 0, kWidth, kHeight);
    CGContextSetRGBFillColor(layer.context, 0, 1, 1, 1);
    FillCGOval(layer.context, all);
    CGContextSetRGBStrokeColor(layer.context, 1, 1, 0, 1);
    CGContextSetLineWidth(layer.context, 8);
    StrokeCGOval(layer.context, all);
    return layer.image();
}

// Chains noise, a grey tint, a height field and a sepia tone. Each filter has its inputs set
// before its output is handed to the next, and one missing filter means no texture at all.
CIImageRef make_texture_image()
{
    auto random = filter("CIRandomGenerator");
    auto mono = filter("CIColorMonochrome");
    auto height = filter("CIHeightFieldFromMask");
    auto sepia = filter("CISepiaTone");
    if (!random || !mono || !height || !sepia)
        return nullptr;
    (void)mono->setValue("inputImage", random->outputImage());
    (void)mono->setValue("inputColor", CIColor { 0.9f, 0.9f, 0.9f, 1 });
    (void)height->setValue("inputImage", mono->outputImage());
    (void)height->setValue("inputRadius", 9.0);
    (void)sepia->setValue("inputImage", height->outputImage());
    (void)sepia->setValue("inputIntensity", 1.0);
    return sepia->outputImage();
}

// Composites `image` (its `from` part) into the words with from's top left at (x, y).
void draw_at(const CIImageRef& image, const CIRect& from, std::uint32_t* words, int w, int h, std::size_t rowBytes,
    double x, double y)
{
    if (image)
        CIContext::drawIntoARGB32(image, from, words, w, h, rowBytes, int(std::lround(x)), int(std::lround(y)));
}

// The title's glow, the stroked ribbon and its raised, twirled copy over a clear layer of
// w × h, top-down.
void draw_overlay(std::uint32_t* words, int width, int height)
{
    CICarbonState& s = carbon();
    const double W = width, H = height;
    const std::size_t rowBytes = std::size_t(width) * 4;
    if (auto gloom = filter("CIGloom"); gloom && s.textImage) {
        (void)gloom->setValue("inputImage", s.textImage);
        (void)gloom->setValue("inputIntensity", 0.5);
        (void)gloom->setValue("inputRadius", 75.0);
        // The title's own extent sets the part drawn, so the glow is cut at that box and the box
        // stays centred. In a 640 × 480 view the 350 × 370 title starts at (145, 55).
        const CIRect extent = s.textImage->extent();
        draw_at(gloom->outputImage(), extent, words, width, height, rowBytes, (W - extent.width) / 2,
            (H - extent.height) / 2);
    }
    // The fourth point is 0.7 of the first plus 0.3 of the third, so the ribbon is a triangle that
    // stops short of closing. At 640 × 480 the points are (320, 380), (150, 100), (490, 100) and
    // (371, 296), with y counted down from the top.
    const CGPoint points[4] = { { W / 2, H - 100 }, { 150, 100 }, { W - 150, 100 },
        { 0.7 * W / 2 + 0.3 * (W - 150), 0.7 * (H - 100) + 0.3 * 100 } };
    const CIImageRef line = stroked_polyline(points, 4, width, height, 10, true);
    draw_at(line, { 0, 0, W, H }, words, width, height, rowBytes, 0, 0);
    auto field = filter("CIHeightFieldFromMask");
    auto twirl = filter("CITwirlDistortion");
    if (field && twirl && line) {
        (void)field->setValue("inputImage", line);
        (void)field->setValue("inputRadius", 15.0);
        (void)twirl->setValue("inputImage", field->outputImage());
        (void)twirl->setValue("inputCenter", std::vector<double> { W / 2, H / 2 });
        (void)twirl->setValue("inputRadius", 300.0);
        (void)twirl->setValue("inputAngle", 0.0);
        const CIImageRef raised = twirl->outputImage();
        draw_at(clear_where_flat(raised, raised), { 0, 0, W, H }, words, width, height, rowBytes, 0, 0);
    }
}

// ---- the Core Image window ---------------------------------------------------------------------

void render_carbon_view()
{
    CICarbonState& s = carbon();
    if (!g_carbon_window.window() || !s.view)
        return;
    Rect bounds {};
    GetControlBounds(s.view, &bounds);
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (w <= 0 || h <= 0)
        return;
    std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(h), 0);
    lv::DrawCICarbonScene(words.data(), w, h, std::size_t(w) * 4);
    const Rect local { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    // The world draws on the vector's memory and makes no copy, so `words` must stay in place
    // until DisposeGWorld.
    if (NewGWorldFromPtr(&world, 32, &local, nullptr, nullptr, 0, Ptr(words.data()), w * 4) != noErr || !world)
        return;
    CGrafPtr port = GetWindowPort(g_carbon_window.window());
    StSaveGWorld saved(port);
    // CopyBits tints its source with the port's colours; black on white leaves the pixels
    // unchanged.
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &local, &bounds, srcCopy, nullptr);
    DisposeGWorld(world);
    // Drawing outside an update stays in the window's back buffer until it is flushed, and during
    // a drag the slider's steps would not show in time.
    QDFlushPortBuffer(port, nullptr);
    ++s.draws;
}

OSStatus carbon_view_draw(EventHandlerCallRef, EventRef, void*)
{
    render_carbon_view();
    return noErr;
}

void gamma_slider_action(ControlRef control, ControlPartCode)
{
    lv::set_ci_carbon_gamma_power(GetControl32BitValue(control));
}

// ---- the bevel view's window --------------------------------------------------------------------

// The bevel window's parts while it is open.
struct BevelState {
    ControlRef pane = nullptr;
    std::unique_ptr<lv::CIBevelView> view;
    EventLoopTimerRef timer = nullptr;
};

BevelState& bevel()
{
    static BevelState s;
    return s;
}

// The twirl's wobble ends with the window.
void forget_bevel_parts()
{
    BevelState& s = bevel();
    if (s.timer)
        (void)RemoveEventLoopTimer(s.timer); // a timer already gone needs no removing
    s = BevelState{};
}

constinit lv::LoneWindow g_bevel_window{ forget_bevel_parts };

void render_bevel()
{
    // A draw event can arrive while the window is still being built, before the view exists;
    // nothing is painted then.
    BevelState& s = bevel();
    if (!g_bevel_window.window() || !s.view || !s.pane)
        return;
    Rect bounds {};
    GetControlBounds(s.pane, &bounds);
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // The picture over black, as the effect views show theirs.
    std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(h), 0xFF000000u);
    draw_at(s.view->image(), { 0, 0, double(w), double(h) }, words.data(), w, h, std::size_t(w) * 4, 0, 0);
    const Rect local { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    if (NewGWorldFromPtr(&world, 32, &local, nullptr, nullptr, 0, Ptr(words.data()), w * 4) != noErr || !world)
        return;
    CGrafPtr port = GetWindowPort(g_bevel_window.window());
    StSaveGWorld saved(port);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &local, &bounds, srcCopy, nullptr);
    DisposeGWorld(world);
    QDFlushPortBuffer(port, nullptr);
}

void bevel_tick(EventLoopTimerRef, void*)
{
    BevelState& s = bevel();
    if (!s.view)
        return;
    // Adds the nominal period, not the time really passed, so late ticks slow the wobble instead
    // of making it jump.
    s.view->changeTwirlAngle(kBevelInterval);
    render_bevel();
}

// Only draw and click are registered for this handler, so whatever is not a draw is a press. The
// press is followed to its end before the function returns.
OSStatus bevel_pane_event(EventHandlerCallRef, EventRef event, void*)
{
    BevelState& s = bevel();
    if (GetEventKind(event) == kEventControlDraw) {
        render_bevel();
        return noErr;
    }
    if (!s.view || !s.pane)
        return eventNotHandledErr;
    Rect bounds {};
    GetControlBounds(s.pane, &bounds);
    // In a pane 440 high with its top at 0, a mouse at v 100 becomes y 340, the height of the
    // ribbon's first point.
    const auto to_view = [&](Point p, double& x, double& y) {
        // The view counts y upwards from its foot.
        x = p.h - bounds.left;
        y = (bounds.bottom - bounds.top) - (p.v - bounds.top);
    };
    Point where {};
    GetMouse(&where);
    double x = 0, y = 0;
    to_view(where, x, y);
    s.view->mouseDown(x, y);
    CGrafPtr port = GetWindowPort(g_bevel_window.window());
    // Nothing is drawn in this loop. Timers still fire while TrackMouseLocation waits, so
    // bevel_tick shows the moved point. An error ends the drag just as a release does, and other
    // results simply wait again.
    for (;;) {
        MouseTrackingResult result = 0;
        if (TrackMouseLocation(port, &where, &result) != noErr || result == kMouseTrackingMouseUp
            || result == kMouseTrackingUserCancelled)
            break;
        if (result == kMouseTrackingMouseDragged) {
            to_view(where, x, y);
            s.view->mouseDragged(x, y);
        }
    }
    return noErr;
}

CIImageRef light_ball()
{
    return CIImage::imageWithContentsOfFile(lv::shader_folder() + "/lightball.tiff");
}

// What the Core Image window keeps for the run (its windows are lone windows, closed by
// their own reset).
void reset_ci_demo_windows()
{
    CICarbonState& s = carbon();
    s.textImage.reset();
    s.textureImage.reset();
    s.texturePixels.reset();
    s.overlay.clear();
    // Must go with the clearing of the overlay: with the old size kept, the next DrawCICarbonScene
    // would skip the rebuild and read a full layer from an empty vector.
    s.layerWidth = s.layerHeight = 0;
    s.gammaPower = lv::kCICarbonGammaInitial;
    s.draws = 0;
}

const lv::RegisterReset g_reset_ci_demo_windows("image filter demonstrations", 47, reset_ci_demo_windows);

}

namespace {

WindowRef build_carbon_window()
{
    CICarbonState& s = carbon();
    // Rect runs top, left, bottom, right. The 44 added below the 480-high view hold the slider,
    // whose frame spans 492 to 512 and leaves 12 free on either side.
    const Rect bounds { 150, 240, SInt16(150 + kCarbonViewHeight + 44), SInt16(240 + kCarbonViewWidth) };
    WindowRef window = lv::LoneWindow::make(
        kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
        bounds, "CICarbonWindow");
    if (!window)
        return nullptr; // no window: nothing to show, and nothing said
    s.view = MakeWorkshopPane(window, nullptr, { 0, 0, kCarbonViewHeight, kCarbonViewWidth });
    if (!s.view) {
        // The window has not been returned yet, so it is disposed of here. A failed slider is
        // treated more mildly: the window opens without one, at the stored gamma.
        DisposeWindow(window);
        return nullptr;
    }
    const ControlID viewID { FOUR_CHAR_CODE("ciHV"), 128 };
    (void)SetControlID(s.view, &viewID); // the view is found by it
    static const EventTypeSpec kDraw { kEventClassControl, kEventControlDraw };
    (void)InstallControlEventHandler(s.view, carbon_view_draw, 1, &kDraw, nullptr, nullptr); // else it stays blank
    const Rect sliderFrame { SInt16(kCarbonViewHeight + 12), 20, SInt16(kCarbonViewHeight + 32),
        SInt16(kCarbonViewWidth - 20) };
    // Live tracking is on, so the action runs throughout the drag and not just at its end. The
    // zero asks for no tick marks.
    if (CreateSliderControl(window, &sliderFrame, s.gammaPower, lv::kCICarbonGammaMinimum, lv::kCICarbonGammaMaximum,
                            kControlSliderDoesNotPoint, 0, true, NewControlActionUPP(gamma_slider_action), &s.slider)
            == noErr
        && s.slider) {
        const ControlID sliderID { FOUR_CHAR_CODE("gSLD"), 128 };
        (void)SetControlID(s.slider, &sliderID);
        ShowControl(s.slider);
    }
    return window;
}

WindowRef build_bevel_window()
{
    BevelState& s = bevel();
    const Rect bounds { 170, 300, SInt16(170 + kBevelHeight), SInt16(300 + kBevelWidth) };
    WindowRef window = lv::LoneWindow::make(
        kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
        bounds, "Bevel View");
    if (!window)
        return nullptr;
    s.pane = MakeWorkshopPane(window, nullptr, { 0, 0, kBevelHeight, kBevelWidth });
    if (s.pane) {
        static const EventTypeSpec kPaneEvents[] = { { kEventClassControl, kEventControlDraw },
            { kEventClassControl, kEventControlClick } };
        (void)InstallControlEventHandler(s.pane, bevel_pane_event, 2, kPaneEvents, nullptr, nullptr);
    }
    s.view = std::make_unique<lv::CIBevelView>(kBevelWidth, kBevelHeight, light_ball());
    // Builds the picture now, so the first draw has something to show before the first tick.
    s.view->updateImage();
    // The twirl's wobble: a timer that lives exactly as long as the window.
    if (InstallEventLoopTimer(GetCurrentEventLoop(), kBevelInterval, kBevelInterval, bevel_tick, nullptr, &s.timer)
        != noErr)
        s.timer = nullptr;
    return window;
}

}

void CreateCICarbonWindow()
{
    // render_carbon_view returns at once while the LoneWindow has no window, so the first picture
    // is asked for after show and not inside the builder.
    if (g_carbon_window.show(build_carbon_window))
        render_carbon_view();
}

void OpenBevelViewWindow()
{
    if (g_bevel_window.show(build_bevel_window))
        render_bevel();
}

namespace lv {

SInt32 ci_carbon_gamma_power() { return carbon().gammaPower; }

// Stores the value as given; the slider's own limits of 10 and 300 keep it between powers 0.1 and
// 3.0. With no view open, the value waits for the next opening.
void set_ci_carbon_gamma_power(SInt32 hundredths)
{
    CICarbonState& s = carbon();
    s.gammaPower = hundredths;
    if (s.view)
        HIViewSetNeedsDisplay(s.view, true);
    render_carbon_view(); // at once, while the thumb moves
}

void DrawCICarbonScene(std::uint32_t* words, int width, int height, std::size_t rowBytes)
{
    CICarbonState& s = carbon();
    const double W = width, H = height;
    // Tested on every call, so a picture that could not be made is tried again the next time.
    if (!s.textImage)
        s.textImage = make_text_image();
    if (!s.textureImage)
        s.textureImage = make_texture_image();
    // What does not follow the slider is drawn once for the view's size: the texture's
    // pixels, and the glowing title and the ribbon over a clear layer. The slider's live
    // redraws then only adjust the gamma and lay the layer over it.
    if (s.layerWidth != width || s.layerHeight != height) {
        // The new size is recorded and both cached parts are rebuilt in the same step; the drawing
        // further down relies on the overlay holding exactly width × height words.
        s.layerWidth = width;
        s.layerHeight = height;
        s.texturePixels = s.textureImage
            ? std::make_shared<CITile>(s.textureImage->render({ 0, 0, W, H }))
            : nullptr;
        s.overlay.assign(std::size_t(width) * std::size_t(height), 0);
        draw_overlay(s.overlay.data(), width, height);
    }
    // Opaque black first.
    for (int y = 0; y < height; ++y)
        std::fill_n(words + std::size_t(y) * (rowBytes / 4), width, 0xFF000000u);
    if (auto gamma = filter("CIGammaAdjust"); gamma && s.texturePixels) {
        // The image's function holds its own reference to the tile, so the pixels stay valid even
        // if the cache is replaced or reset while the image is in use.
        const std::shared_ptr<const CITile> pixels = s.texturePixels;
        (void)gamma->setValue("inputImage",
            std::make_shared<CIImage>(pixels->rect, [pixels](CITile& out) {
                for (int y = 0; y < out.height; ++y)
                    for (int x = 0; x < out.width; ++x)
                        pixels->sample(int(out.rect.x) + x, int(out.rect.y) + y, out.at(x, y));
            }));
        (void)gamma->setValue("inputPower", double(s.gammaPower) / 100.0);
        // The power is an exponent: at the initial 75 it is 0.75 and a channel of 0.5 becomes
        // about 0.59, while at 300 it becomes 0.125. Without texture or filter the black ground
        // stays.
        draw_at(gamma->outputImage(), { 0, 0, W, H }, words, width, height, rowBytes, 0, 0);
    }
    // Goes on last and outside the gamma filter, so the slider leaves the title and the ribbon
    // unchanged.
    draw_at(CIImage::imageWithARGB32Words(s.overlay.data(), width, height, std::size_t(width) * 4), { 0, 0, W, H },
        words, width, height, rowBytes, 0, 0);
}

// Returns null if the image or either filter is missing. Angles are in radians: 2.094 is about a
// third of the colour circle. The final crop holds the result to the given rectangle, whatever
// extent the twirl produces.
CIImageRef TwirlAndHueShift(const CIImageRef& image, double width, double height)
{
    auto twirl = filter("CITwirlDistortion");
    auto hue = filter("CIHueAdjust");
    if (!twirl || !hue || !image)
        return nullptr;
    (void)twirl->setValue("inputImage", image);
    (void)twirl->setValue("inputCenter", std::vector<double> { width / 2, height / 2 });
    (void)twirl->setValue("inputRadius", 300.0);
    (void)twirl->setValue("inputAngle", 3.0);
    (void)hue->setValue("inputImage", twirl->outputImage());
    (void)hue->setValue("inputAngle", 2.094);
    return crop(hue->outputImage(), { 0, 0, width, height });
}

// ---- the bevel view ------------------------------------------------------------------------------

CIBevelView::CIBevelView(double width, double height, CIImageRef shadingImage)
    : m_width(width)
    , m_height(height)
{
    const double w = width, h = height;
    // The same open triangle as in draw_overlay, here with y upwards; the 30 is 0.3 × 100. For 600
    // × 440 the points are (300, 340), (150, 100), (450, 100) and (345, 268).
    m_points = { Point2 { w / 2, h - 100 }, Point2 { 150, 100 }, Point2 { w - 150, 100 },
        Point2 { 0.7 * w / 2 + 0.3 * (w - 150), 0.7 * (h - 100) + 30 } };
    // The three filters are kept for the view's lifetime with their fixed inputs, so a rebuild
    // sets only the images and the angle.
    m_heightFieldFilter = filter("CIHeightFieldFromMask");
    if (m_heightFieldFilter)
        (void)m_heightFieldFilter->setValue("inputRadius", 15.0);
    m_twirlFilter = filter("CITwirlDistortion");
    if (m_twirlFilter) {
        // The view's y runs upwards; the picture's rows run down, about the same centre.
        (void)m_twirlFilter->setValue("inputCenter", std::vector<double> { w / 2, h / 2 });
        (void)m_twirlFilter->setValue("inputRadius", 300.0);
        (void)m_twirlFilter->setValue("inputAngle", 0.0);
    }
    m_shadedFilter = filter("CIShadedMaterial");
    if (m_shadedFilter) {
        if (shadingImage)
            (void)m_shadedFilter->setValue("inputShadingImage", std::move(shadingImage));
        (void)m_shadedFilter->setValue("inputScale", 20.0);
    }
}

double CIBevelView::twirlAngle() const { return m_twirlFilter ? m_twirlFilter->number("inputAngle") : 0; }

void CIBevelView::changeTwirlAngle(double interval)
{
    m_angleTime += interval;
    // The angle swings between -0.2 and 0.2 radians, once round in 2π / 5, about 1.26 seconds or
    // 38 ticks. The first tick, at 1/30 second, gives about -0.033.
    if (m_twirlFilter)
        (void)m_twirlFilter->setValue("inputAngle", std::sin(m_angleTime * 5) * -0.2);
    updateImage();
}

// Runs line, height field, lit material, fade of the flat parts, twirl and crop, in that order. A
// missing height or material filter, line or light leaves no picture; a missing twirl only leaves
// the ribbon unturned.
void CIBevelView::updateImage()
{
    // The stroke is kept between ticks and redrawn only after mouseDragged has dropped it. It
    // needs no flip, because the points already count y upwards as Quartz does.
    if (!m_lineImage) {
        CGPoint points[4];
        for (std::size_t i = 0; i < 4; ++i)
            points[i] = { m_points[i].x, m_points[i].y };
        m_lineImage = stroked_polyline(points, 4, int(m_width), int(m_height), 30, false);
    }
    if (!m_heightFieldFilter || !m_shadedFilter || !m_lineImage) {
        m_image = nullptr;
        return;
    }
    (void)m_heightFieldFilter->setValue("inputImage", m_lineImage);
    const CIImageRef heights = m_heightFieldFilter->outputImage();
    (void)m_shadedFilter->setValue("inputImage", heights);
    // Without its light the material has no picture.
    CIImageRef lit = m_shadedFilter->image("inputShadingImage") ? clear_where_flat(m_shadedFilter->outputImage(), heights)
                                                                : nullptr;
    // The twirl the timer turns ends the chain, so its wobble shows.
    if (lit && m_twirlFilter) {
        (void)m_twirlFilter->setValue("inputImage", lit);
        lit = m_twirlFilter->outputImage();
    }
    // The twirl can carry pixels past the edges, so the result is cut back to the view.
    m_image = lit ? crop(lit, { 0, 0, m_width, m_height }) : nullptr;
}

void CIBevelView::mouseDown(double x, double y)
{
    // Squared distances are compared, so 10000 stands for 100 × 100 and no root is needed. With
    // the points of a 600 × 440 view, a press at (320, 330) scores 500 for the first and 4469 for
    // the fourth, so the first is taken.
    double best = 10000; // within 100 points
    for (unsigned i = 0; i < m_points.size(); ++i) {
        const double dx = m_points[i].x - x, dy = m_points[i].y - y;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            // Set only from the loop's index, so it stays a valid index for mouseDragged. A press
            // with no point in reach leaves the earlier choice, and that point is the one that
            // moves.
            m_currentPoint = i;
        }
    }
    mouseDragged(x, y);
}

void CIBevelView::mouseDragged(double x, double y)
{
    m_points[m_currentPoint] = { x, y };
    // Dropping the line is what makes updateImage stroke it again; image() goes on returning the
    // old picture until then.
    m_lineImage = nullptr; // drawn again at the next tick
}

// The pointer is borrowed: the bevel window's state owns the view, and the pointer is no longer
// valid once forget_bevel_parts has run.
CIBevelView* bevel_view() { return bevel().view.get(); }
WindowRef bevel_view_window() { return g_bevel_window.window(); }
WindowRef ci_carbon_window() { return g_carbon_window.window(); }

void close_bevel_view_window() { g_bevel_window.close(); }

void close_ci_carbon_window() { g_carbon_window.close(); }
}
