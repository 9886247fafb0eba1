/*
 * Runs a borderless window in which a two-sided card turns from one face to the other with a
 * chosen transition effect. One static record holds the controls, the transition and the face on
 * show, and the event handlers, the painting and the lv entry points reach it through state(). A
 * play request hands both faces to the transition, whose frames reach the window through Stage,
 * and the finished callback then commits the new face. A repaint during a turn copies the last
 * frame kept; otherwise the current face is drawn afresh. When the window goes, the record returns
 * to its starting values, ready for the next one.
 */
#include "cocoa/FancyTransitionWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ui/LoneWindow.h"
#include "palettes/PaletteServices.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

WindowRef gFancyTransitionWindowRef = nullptr;

namespace {

constexpr SInt16 kWindowWidth = 420, kWindowHeight = 346;
// Rects read top, left, bottom, right, so the stage is 406 - 14 = 392 wide and 284 - 14 = 270
// high. The card faces and the copy into the window take their size from it.
constexpr Rect kStage = { 14, 14, 284, 406 };
constexpr Rect kPopupRect = { 294, 14, 314, 154 };
constexpr Rect kSlowRect = { 294, 162, 314, 270 };
constexpr Rect kPlayRect = { 294, 276, 314, 336 };
constexpr Rect kCloseRect = { 294, 342, 314, 406 };
constexpr MenuID kEffectMenuID = 2418;
constexpr double kSlowMotionSeconds = 5.0;

// ---- the card's two faces ------------------------------------------------------------------

// A face drawn with QuickDraw into the capture words.
class CardFace : public lv::TransitionView {
public:
    explicit CardFace(int side)
        : m_side(side)
    {
    }
    CIRect frame() const override { return { 0, 0, double(kStage.right - kStage.left), double(kStage.bottom - kStage.top) }; }
    void cacheDisplay(std::uint32_t* words, int width, int height, std::size_t rowBytes) const override;

private:
    int m_side;
};

void draw_title(const char* text, SInt16 size, SInt16 centreX, SInt16 baseline)
{
    // Str255 keeps its length in byte 0, hence the cap at 255 and the text starting at s + 1:
    // "Front" is stored as 5 followed by its letters.
    Str255 s {};
    s[0] = UInt8(std::min<std::size_t>(std::strlen(text), 255));
    std::copy_n(text, s[0], s + 1);
    TextFont(kFontIDHelvetica);
    TextSize(size);
    TextFace(bold);
    // StringWidth measures in the port's current font, size and face, so those must be set before
    // this line. Half the width to the left of centreX centres the text.
    MoveTo(SInt16(centreX - StringWidth(s) / 2), baseline);
    DrawString(s);
    TextFace(normal);
}

// Wraps the caller's words in an offscreen world, so QuickDraw writes straight into them and
// nothing is copied back. If the world can't be made the words stay as they came, which in
// draw_face means plain slate.
void CardFace::cacheDisplay(std::uint32_t* words, int width, int height, std::size_t rowBytes) const
{
    const Rect r { 0, 0, SInt16(height), SInt16(width) };
    GWorldPtr world = nullptr;
    if (NewGWorldFromPtr(&world, 32, &r, nullptr, nullptr, 0, Ptr(words), long(rowBytes)) != noErr || !world)
        return;
    StSaveGWorld saved;
    SetGWorld(world, nullptr);
    const SInt16 cx = SInt16(width / 2);
    if (m_side == 0) {
        // The front: a warm card with a red seal and its name.
        const RGBColor paper { 0xFA00, 0xEC00, 0xC400 }, seal { 0xC800, 0x2800, 0x2C00 };
        RGBForeColor(&paper);
        PaintRect(&r);
        RGBForeColor(&seal);
        const Rect ring { 40, SInt16(cx - 70), 180, SInt16(cx + 70) };
        PaintOval(&ring);
        ForeColor(whiteColor);
        draw_title("L", 96, cx, 146);
        RGBForeColor(&seal);
        draw_title("Front", 28, cx, 236);
    } else {
        // The back: a deep blue card with light stripes and its name.
        const RGBColor ink { 0x1800, 0x3000, 0x7800 }, stripe { 0x5C00, 0x9C00, 0xE800 };
        RGBForeColor(&ink);
        PaintRect(&r);
        RGBForeColor(&stripe);
        // At the stage's height of 270 the stripes start at 20, 56 and so on up to 236: seven in
        // all, each 12 high with 24 of the blue between them.
        for (SInt16 y = 20; y < height; y += 36) {
            const Rect band { y, 0, SInt16(y + 12), SInt16(width) };
            PaintRect(&band);
        }
        ForeColor(whiteColor);
        const Rect plate { 90, SInt16(cx - 110), 170, SInt16(cx + 110) };
        PaintRect(&plate);
        RGBForeColor(&ink);
        draw_title("Back", 40, cx, 146);
    }
    ForeColor(blackColor);
    DisposeGWorld(world);
    // The card is opaque whatever the drawing left in the alpha byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y) * (rowBytes / 4) + std::size_t(x)] |= 0xFF000000u;
}

// ---- the window's state --------------------------------------------------------------------

struct FancyTransitionState;
FancyTransitionState& state();

// The stage draws the transition's frames, and the card's face between runs.
class Stage : public lv::TransitionDelegate {
public:
    CIRect bounds() const override { return { 0, 0, double(kStage.right - kStage.left), double(kStage.bottom - kStage.top) }; }
    // rowBytes is a stride in bytes and rowBytes / 4 the same in words. Just the first width words
    // of a row are filled, so padding at a row's end is left alone.
    void drawBackground(const CIRect&, std::uint32_t* words, int width, int height, std::size_t rowBytes) override
    {
        // The window's slate grey behind the card.
        for (int y = 0; y < height; ++y)
            std::fill_n(words + std::size_t(y) * (rowBytes / 4), width, 0xFF3A3F48u);
    }
    void display() override;
    void drawImage(const CIImageRef& image, const CIRect& into) override;
};

struct FancyTransitionState {
    Stage stage;
    std::unique_ptr<lv::Transition> transition;
    std::array<CardFace, 2> faces { CardFace(0), CardFace(1) };
    // Index into faces: 0 is the front, 1 the back. It changes when a turn has finished, so during
    // a turn it still names the side the card started from.
    int face = 0;
    int pendingFace = 0;
    std::uint32_t lastFrames = 0; // frames of the last turn, shown under the controls
    ControlRef background = nullptr; // the pane that paints the window: its slate and the card
    std::vector<std::uint32_t> lastFrame; // the frame on the stage while a transition plays
    ControlRef popup = nullptr, slow = nullptr, play = nullptr, close = nullptr;
    MenuRef effectMenu = nullptr;
    // Counted from 0, while the popup's value and menu items count from 1; hence the + 1 and - 1
    // wherever the two meet.
    int style = lv::Transition::kPageCurl;
    Point initialLocation { -1, -1 }; // v < 0: no drag under way
};

FancyTransitionState& state()
{
    // Built at the first call and kept until the program ends, so addresses into it, such as the
    // button slots given to the handlers, stay valid from one window to the next.
    static FancyTransitionState s;
    return s;
}

// The window is gone: its turn ends, its effect menu goes after the popup that named it,
// and the next window starts afresh.
void forget_window_parts()
{
    FancyTransitionState& s = state();
    s.transition.reset(); // ends a run and its timer
    if (s.effectMenu) {
        // The menu leaves the menu list before it is disposed of, or the list would still refer to
        // a freed menu. The next window can then insert a new one under the same ID.
        DeleteMenu(kEffectMenuID);
        DisposeMenu(s.effectMenu);
    }
    s.effectMenu = nullptr;
    s.popup = s.slow = s.play = s.close = s.background = nullptr;
    s.lastFrame.clear();
    s.face = s.pendingFace = 0;
    s.lastFrames = 0;
    s.style = lv::Transition::kPageCurl;
    s.initialLocation = { -1, -1 };
    gFancyTransitionWindowRef = nullptr;
}

// constinit insists on constant initialization, so code that runs during static initialization
// can't meet this object before it is set up.
constinit lv::LoneWindow g_window{ forget_window_parts };

// Copies a picture of the stage's size into the window at the stage.
void show_on_stage(const std::uint32_t* words, std::size_t rowBytes)
{
    if (!g_window.window())
        return;
    // The size comes from kStage and not from the caller, so words must hold 270 rows of rowBytes
    // each, with at least 392 pixels in a row.
    const Rect local { 0, 0, SInt16(kStage.bottom - kStage.top), SInt16(kStage.right - kStage.left) };
    GWorldPtr world = nullptr;
    // The const_cast only satisfies the call's signature: this world is the source of a copy, and
    // nothing is drawn into it.
    if (NewGWorldFromPtr(&world, 32, &local, nullptr, nullptr, 0, Ptr(const_cast<std::uint32_t*>(words)), long(rowBytes))
            != noErr
        || !world)
        return;
    CGrafPtr port = GetWindowPort(g_window.window());
    StSaveGWorld saved(port);
    // CopyBits tints what it copies with the port's fore and back colours. Black on white leaves
    // the picture's colours as they are.
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &local, &kStage, srcCopy, nullptr);
    DisposeGWorld(world);
    // Sends the buffered drawing to the screen now, so a frame doesn't wait for the event loop to
    // flush the window.
    QDFlushPortBuffer(port, nullptr);
}

// Draws only while a turn is running; at rest the card is painted by draw_face.
void Stage::display()
{
    FancyTransitionState& s = state();
    if (s.transition && s.transition->isAnimating())
        s.transition->draw(bounds());
}

void Stage::drawImage(const CIImageRef& image, const CIRect& into)
{
    const int w = int(into.width), h = int(into.height);
    std::vector<std::uint32_t>& words = state().lastFrame;
    // Each frame starts from solid slate, so no trace of the previous one shows where the image is
    // transparent. The buffer stays in the state because paint_window needs it to repaint in the
    // middle of a turn.
    words.assign(std::size_t(w) * std::size_t(h), 0xFF3A3F48u);
    CIContext::drawIntoARGB32(image, into, words.data(), w, h, std::size_t(w) * 4, 0, 0);
    show_on_stage(words.data(), std::size_t(w) * 4);
}

void draw_face()
{
    FancyTransitionState& s = state();
    const int w = kStage.right - kStage.left, h = kStage.bottom - kStage.top;
    std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(h), 0);
    s.stage.drawBackground({}, words.data(), w, h, std::size_t(w) * 4);
    s.faces[std::size_t(s.face)].cacheDisplay(words.data(), w, h, std::size_t(w) * 4);
    show_on_stage(words.data(), std::size_t(w) * 4);
}

void transition_finished(void*)
{
    FancyTransitionState& s = state();
    // The new face must be committed before draw_face below, which picks the card by s.face;
    // otherwise the card would jump back to the side it started from.
    s.face = s.pendingFace;
    s.lastFrames = s.transition ? s.transition->frames() : 0;
    // The pane is redrawn as well because the frame count lies outside the stage, which is all
    // that draw_face covers.
    if (s.background)
        HIViewSetNeedsDisplay(s.background, true);
    draw_face();
}

void paint_window()
{
    FancyTransitionState& s = state();
    CGrafPtr port = GetWindowPort(g_window.window());
    StSaveGWorld saved(port);
    const Rect all { 0, 0, kWindowHeight, kWindowWidth };
    const RGBColor slate { 0x3A00, 0x3F00, 0x4800 }, edge { 0x7000, 0x7800, 0x8800 };
    RGBForeColor(&slate);
    PaintRect(&all);
    // The controls stand on a light band, where their titles read.
    const RGBColor band { 0xE400, 0xE400, 0xE800 };
    const Rect controls { SInt16(kStage.bottom + 4), 4, SInt16(kWindowHeight - 4), SInt16(kWindowWidth - 4) };
    RGBForeColor(&band);
    PaintRect(&controls);
    // Zero means no turn has finished since the window was made, and then the line is left out.
    if (s.lastFrames) {
        // How smoothly the last turn played.
        const std::string text = "Last turn: " + std::to_string(s.lastFrames) + " frames";
        Str255 p {};
        p[0] = UInt8(std::min<std::size_t>(text.size(), 255));
        std::copy_n(text.begin(), p[0], p + 1);
        ForeColor(blackColor);
        TextFont(kFontIDHelvetica);
        TextSize(10);
        // The baseline is 346 - 9 = 337, below the controls, which end at 314, and inside the
        // light band, which ends at 342.
        MoveTo(kPopupRect.left, SInt16(kWindowHeight - 9));
        DrawString(p);
    }
    RGBForeColor(&edge);
    PenSize(2, 2);
    FrameRect(&all);
    PenNormal();
    ForeColor(blackColor);
    const std::size_t stageWords = std::size_t(kStage.right - kStage.left) * std::size_t(kStage.bottom - kStage.top);
    // The size check covers a turn that has not yet delivered a frame, when lastFrame may be
    // empty. show_on_stage reads a whole stage, 392 * 270 = 105840 words, so a shorter buffer
    // would be read past its end; the face is drawn instead.
    if (s.transition && s.transition->isAnimating() && s.lastFrame.size() == stageWords)
        show_on_stage(s.lastFrame.data(), std::size_t(kStage.right - kStage.left) * 4);
    else
        draw_face();
}

OSStatus background_draw(EventHandlerCallRef, EventRef, void*)
{
    paint_window();
    return noErr;
}

// ---- events -------------------------------------------------------------------------------

bool in_control(Point local)
{
    // The gaps between the controls count as background: a click at v 300, h 158 falls between the
    // popup, which ends at 154, and the checkbox, which starts at 162, so it drags the window.
    for (const Rect* r : { &kPopupRect, &kSlowRect, &kPlayRect, &kCloseRect })
        if (PtInRect(local, r))
            return true;
    return false;
}

SInt16 main_screen_top()
{
    if (GDHandle gd = GetMainDevice())
        return gd->gdRect.top;
    return 0;
}

// The window follows the mouse until the button comes up.
void drag_window(Point local)
{
    FancyTransitionState& s = state();
    Rect content {};
    GetWindowBounds(g_window.window(), kWindowContentRgn, &content);
    // The drag starts: the mouse's offset from the window's origin.
    s.initialLocation = local;
    CGrafPtr port = GetWindowPort(g_window.window());
    for (;;) {
        Point where {};
        MouseTrackingResult result = 0;
        // An error ends the drag just as releasing the button does. A cancelled drag leaves the
        // window where it last moved to.
        if (TrackMouseLocation(port, &where, &result) != noErr || result == kMouseTrackingMouseUp
            || result == kMouseTrackingUserCancelled)
            break;
        if (result != kMouseTrackingMouseDragged)
            continue;
        // The mouse is reported relative to the window, which this loop itself moves, so the
        // bounds are read again before each conversion to global coordinates. With stale bounds
        // the window would lag or jump.
        GetWindowBounds(g_window.window(), kWindowContentRgn, &content);
        const Point mouse { SInt16(content.top + where.v), SInt16(content.left + where.h) };
        const Point origin = lv::FancyTransitionDragOrigin(mouse, s.initialLocation, main_screen_top());
        // Skips moves that change nothing, for instance while the mouse goes on rising and the
        // window is already held at the top of the screen.
        if (origin.h != content.left || origin.v != content.top)
            MoveWindow(g_window.window(), origin.h, origin.v, false);
    }
    s.initialLocation = { -1, -1 };
}

OSStatus window_event(EventHandlerCallRef, EventRef event, void*)
{
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassMouse && kind == kEventMouseDown) {
        HIPoint where {};
        if (GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where)
            != noErr)
            return eventNotHandledErr;
        Rect content {};
        GetWindowBounds(g_window.window(), kWindowContentRgn, &content);
        // The event gives a global position, and the content's corner is taken off to make it
        // local. With the content at top 180, left 360, a click at y 195.4, x 400.6 becomes v 15,
        // h 41.
        const Point local { SInt16(std::lround(where.y) - content.top), SInt16(std::lround(where.x) - content.left) };
        if (in_control(local))
            return eventNotHandledErr; // the controls take it
        // Returning noErr keeps this click from the standard handler, so the window has to be
        // brought forward here.
        SelectWindow(g_window.window());
        drag_window(local);
        return noErr;
    }
    return eventNotHandledErr;
}

OSStatus popup_click(EventHandlerCallRef, EventRef, void*)
{
    FancyTransitionState& s = state();
    if (!s.popup || !s.effectMenu)
        return eventNotHandledErr;
    Rect content {};
    GetWindowBounds(g_window.window(), kWindowContentRgn, &content);
    // PopUpMenuSelect wants global coordinates and the item to place at that point, so the menu
    // opens with the current effect over the popup.
    const long chosen = PopUpMenuSelect(s.effectMenu, SInt16(content.top + kPopupRect.top),
        SInt16(content.left + kPopupRect.left), SInt16(s.style + 1));
    // The low word of the result is the item number, and it is 0 when the menu was dismissed
    // without a choice. The range test then leaves the style as it was; item 3 would set style 2.
    const SInt32 item = SInt32(chosen & 0xFFFF);
    if (item >= 1 && item <= lv::Transition::kStyleCount) {
        s.style = item - 1;
        SetControl32BitValue(s.popup, item);
        if (CFStringRef t = CFStringCreateWithCString(nullptr, lv::Transition::styleName(s.style), kCFStringEncodingUTF8)) {
            (void)SetControlTitleWithCFString(s.popup, t); // the title is only a label
            CFRelease(t);
        }
    }
    return noErr;
}

// The handler's data is the address of the button's slot in the state, as passed by listen, so one
// handler serves both buttons by comparing addresses.
OSStatus button_hit(EventHandlerCallRef, EventRef, void* which)
{
    FancyTransitionState& s = state();
    if (which == &s.play)
        (void)lv::play_fancy_transition(s.style, s.slow && GetControl32BitValue(s.slow) != 0);
    else if (which == &s.close)
        lv::close_fancy_transition_window();
    return noErr;
}

void listen(ControlRef control, ControlRef* slot)
{
    static const EventTypeSpec kHit { kEventClassControl, kEventControlHit };
    if (control)
        (void)InstallControlEventHandler(control, button_hit, 1, &kHit, slot, nullptr); // else it does nothing
}

WindowRef build_window()
{
    FancyTransitionState& s = state();
    // Borderless: the window has no frame, and moves by its background.
    WindowRef window = lv::LoneWindow::make(
        kPlainWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute | kWindowNoShadowAttribute,
        Rect{ 180, 360, SInt16(180 + kWindowHeight), SInt16(360 + kWindowWidth) }, "View Transition");
    if (!window)
        return nullptr;
    static const EventTypeSpec kMouseDown{ kEventClassMouse, kEventMouseDown };
    (void)InstallWindowEventHandler(window, window_event, 1, &kMouseDown, nullptr, nullptr); // else it cannot be moved
    s.background = MakeWorkshopPane(window, nullptr, { 0, 0, kWindowHeight, kWindowWidth });
    if (s.background) {
        static const EventTypeSpec kDraw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(s.background, background_draw, 1, &kDraw, nullptr, nullptr); // else blank
    }

    Str255 title {};
    title[0] = 6;
    std::copy_n("Effect", 6, title + 1);
    s.effectMenu = NewMenu(kEffectMenuID, title);
    if (s.effectMenu) {
        // Items go in by style number, which is what lets popup_click take item - 1 as the style.
        for (int i = 0; i < lv::Transition::kStyleCount; ++i)
            if (CFStringRef t = CFStringCreateWithCString(nullptr, lv::Transition::styleName(i), kCFStringEncodingUTF8)) {
                (void)AppendMenuItemTextWithCFString(s.effectMenu, t, 0, 0, nullptr); // a missing item is only missing
                CFRelease(t);
            }
        // A popup finds its menu by ID in the menu list, so the menu must be inserted before the
        // control is created. Inserted as hierarchical, it doesn't appear in the menu bar.
        InsertMenu(s.effectMenu, kInsertHierarchicalMenu);
        if (CreatePopupButtonControl(window, &kPopupRect, nullptr, kEffectMenuID, false, -1, 0, 0, &s.popup) == noErr
            && s.popup) {
            SetControl32BitMinimum(s.popup, 1);
            SetControl32BitMaximum(s.popup, lv::Transition::kStyleCount);
            SetControl32BitValue(s.popup, s.style + 1);
            if (CFStringRef t = CFStringCreateWithCString(nullptr, lv::Transition::styleName(s.style), kCFStringEncodingUTF8)) {
                (void)SetControlTitleWithCFString(s.popup, t);
                CFRelease(t);
            }
            static const EventTypeSpec kClick { kEventClassControl, kEventControlClick };
            (void)InstallControlEventHandler(s.popup, popup_click, 1, &kClick, nullptr, nullptr); // else no menu
        }
    }
    // Without the checkbox the window still works: button_hit reads a null slow as normal speed.
    if (CreateCheckBoxControl(window, &kSlowRect, CFSTR("Slow Motion"), 0, true, &s.slow) != noErr)
        s.slow = nullptr;
    if (CreatePushButtonControl(window, &kPlayRect, CFSTR("Play"), &s.play) == noErr)
        listen(s.play, &s.play);
    if (CreatePushButtonControl(window, &kCloseRect, CFSTR("Close"), &s.close) == noErr)
        listen(s.close, &s.close);
    // The page curl and the ripple light their edges with a soft ramp.
    auto ramp = CIFilter::filterWithName("CIConstantColorGenerator");
    // Stays an empty image when the filter is not available, and the transition is built with it
    // all the same.
    CIImageRef shading;
    if (ramp) {
        (void)ramp->setValue("inputColor", CIColor { 1, 1, 1, 0.6f });
        shading = ramp->outputImage();
    }
    // The transition is given the stage's address. The stage is declared before it in the same
    // static record, so it outlives the transition even at program exit.
    s.transition = std::make_unique<lv::Transition>(&s.stage, shading);
    s.transition->finished = transition_finished;
    gFancyTransitionWindowRef = window;
    return window;
}

}

WindowRef CreateCocoaFancyTransitionWindow()
{
    const WindowRef window = g_window.show(build_window);
    if (!window)
        return nullptr;
    // Painted at once as well as from the pane's draw event, so the window has its content before
    // the event loop next runs.
    paint_window();
    QDFlushPortBuffer(GetWindowPort(window), nullptr);
    return window;
}

namespace lv {

// Subtracts where the window was first gripped from the global mouse position. Gripped at v 10, h
// 50 with the mouse now at v 190, h 415, the origin is v 180, h 365. With the mouse at v 5 the top
// would be -5, and a screen top of 0 raises it to 0. Sideways and downwards there is no limit.
Point FancyTransitionDragOrigin(Point mouse, Point initialLocation, SInt16 screenTop)
{
    Point origin { SInt16(mouse.v - initialLocation.v), SInt16(mouse.h - initialLocation.h) };
    // The top may not rise above the screen's, where it could no longer be caught.
    origin.v = std::max(origin.v, screenTop);
    return origin;
}

FancyTransitionParts fancy_transition_parts()
{
    FancyTransitionState& s = state();
    if (!g_window.window())
        return {};
    // The transition is lent, not given: it is destroyed when the window goes, so a caller must
    // not keep the pointer beyond that. During a turn the face is still the starting one.
    return { g_window.window(), s.transition.get(), s.face, kStage };
}

bool play_fancy_transition(int style, bool slowMotion)
{
    FancyTransitionState& s = state();
    // A turn under way is never interrupted: the request is refused, and the running turn keeps
    // its style, speed and target face.
    if (!g_window.window() || !s.transition || s.transition->isAnimating())
        return false;
    const int other = 1 - s.face;
    // Towards the back the card turns one way, towards the front the other.
    s.transition->setStyle(style, other == 1 ? 1.0f : -1.0f);
    s.transition->setDuration(slowMotion ? kSlowMotionSeconds : 0.5);
    s.transition->setInitialView(s.faces[std::size_t(s.face)]);
    s.transition->setFinalView(s.faces[std::size_t(other)]);
    // Set before start() because transition_finished copies it into face when the turn ends.
    s.pendingFace = other;
    if (!s.transition->start()) {
        // This is the transition's own reset, not the unique_ptr's, so the object remains for
        // another try. face was not touched, so the card still shows the side it had.
        s.transition->reset();
        return false;
    }
    return true;
}

void close_fancy_transition_window() { g_window.close(); }
}
