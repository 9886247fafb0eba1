#include "panels/GridBrowserWindow.h"

#include "foundation/QDStateSavers.h"
#include "model/WindowTable.h"
#include "palettes/popups/PopupPlacement.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

constexpr double kWheelStep = 40.0;
// A press moves this far before it drags; while dragging outside the grid it scrolls a
// step this often.
constexpr SInt16 kDragSlop = 5;
constexpr double kAutoscrollStep = 0.2;
// The keys that grow and shrink the items step by this factor, within these sizes.
constexpr double kSizeStep = 1.25, kSmallestSize = 24.0, kLargestSize = 240.0;
constexpr SInt16 kHeaderHeight = 22;
// Seconds after a showing when the cells are drawn again over the showing's paint.
constexpr double kShowingDelay = 0.25;

enum : UInt32 { kKeyHome = 115, kKeyEnd = 119, kKeyLeft = 123, kKeyRight = 124, kKeyDown = 125, kKeyUp = 126 };

const EventTypeSpec kEvents[] = {
    { kEventClassWindow, kEventWindowClose },
    { kEventClassWindow, kEventWindowDrawContent },
    { kEventClassWindow, kEventWindowBoundsChanged },
    { kEventClassWindow, kEventWindowShown },
    { kEventClassWindow, kEventWindowActivated },
    { kEventClassMouse, kEventMouseDown },
    { kEventClassMouse, kEventMouseWheelMoved },
    { kEventClassKeyboard, kEventRawKeyDown },
    { kEventClassKeyboard, kEventRawKeyRepeat },
};

Rect to_rect(const lv::GridRect& r, double scroll, SInt16 top)
{
    return { SInt16(top + std::lround(r.y - scroll)), SInt16(std::lround(r.x)),
        SInt16(top + std::lround(r.y + r.height - scroll)), SInt16(std::lround(r.x + r.width)) };
}

}

GridBrowserWindow::GridBrowserWindow(Client& client, CFStringRef title, const Rect& content, double itemSize)
    : TWindow(kFloatingWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute,
          &content)
    , m_client(client)
    , m_grid(itemSize)
{
    if (!GetWindowRef())
        return;
    SetTitle(title);
    (void)RegisterForEvents(UInt32(std::size(kEvents)), kEvents); // without them the window only draws nothing
}

GridBrowserWindow::~GridBrowserWindow()
{
    if (m_showingTimer)
        (void)RemoveEventLoopTimer(m_showingTimer); // a timer that is gone needs no removing
}

// A showing's paint fills the port with the window's background after the cells were
// drawn: they are drawn again after it, on the main loop.
void GridBrowserWindow::redrawAfterShowing()
{
    if (m_showingTimer)
        (void)SetEventLoopTimerNextFireTime(m_showingTimer, kShowingDelay); // it fires on its own time otherwise
    else
        (void)InstallEventLoopTimer(GetCurrentEventLoop(), kShowingDelay, kShowingDelay, showingTimer, this,
            &m_showingTimer); // without the timer the cells show at the next change
}

void GridBrowserWindow::showingTimer(EventLoopTimerRef, void* window)
{
    auto* self = static_cast<GridBrowserWindow*>(window);
    if (self->m_showingTimer) {
        (void)RemoveEventLoopTimer(self->m_showingTimer); // once
        self->m_showingTimer = nullptr;
    }
    self->redraw();
}

void GridBrowserWindow::placeForFirstShowing()
{
    WindowRef window = GetWindowRef();
    if (m_placed || !window)
        return;
    m_placed = true;
    MoveWindowBelowDocumentBars(window);
}

// The close box hides the browser: it is made once and shown again from its menu. The
// keyboard it had goes back to the document.
void GridBrowserWindow::Close()
{
    if (GetUserFocusWindow() == GetWindowRef())
        (void)SetUserFocusWindow(nullptr); // null is always accepted
    Hide();
}

Rect GridBrowserWindow::gridArea() const
{
    Rect r {};
    GetWindowPortBounds(GetWindowRef(), &r);
    if (!m_client.headerText().empty())
        r.top = SInt16(std::min<SInt32>(r.bottom, r.top + kHeaderHeight));
    r.bottom = SInt16(std::max<SInt32>(r.top, r.bottom - m_client.footerHeight()));
    r.right = SInt16(std::max<SInt32>(r.left, r.right - std::max<SInt16>(0, m_client.sideWidth())));
    return r;
}

Rect GridBrowserWindow::sideArea() const
{
    Rect r {};
    GetWindowPortBounds(GetWindowRef(), &r);
    const Rect grid = gridArea();
    r.top = grid.top;
    r.bottom = grid.bottom;
    r.left = grid.right;
    return r;
}

void GridBrowserWindow::layout()
{
    const Rect r = gridArea();
    m_grid.layout(m_client.itemCount(), r.right - r.left, r.bottom - r.top);
    const double most = std::max(0.0, m_grid.height() - (r.bottom - r.top));
    m_scroll = std::clamp(m_scroll, 0.0, most);
}

void GridBrowserWindow::setItemSize(double size)
{
    const double oldHeight = m_grid.height();
    m_grid.set_item_size(size);
    layout();
    m_scroll = m_grid.proportional_scroll(m_scroll, oldHeight);
    layout();
    redraw();
}

void GridBrowserWindow::scrollIntoView(UInt32 index)
{
    layout();
    const Rect r = gridArea();
    const lv::GridRect cell = m_grid.cell_rect(index);
    const double height = r.bottom - r.top;
    if (cell.y < m_scroll)
        m_scroll = cell.y;
    else if (cell.y + cell.height > m_scroll + height)
        m_scroll = cell.y + cell.height - height;
    layout();
    redraw();
}

// Drawn at once after a change, besides the update events' drawing. A paint the window
// system still owes the window (its first showing fills the port with the background)
// is let happen first, so that it does not cover the cells.
void GridBrowserWindow::redraw()
{
    WindowRef window = GetWindowRef();
    if (!window || !IsWindowVisible(window))
        return;
    (void)HIWindowFlush(window); // nothing owed: nothing to wait for
    DrawContent();
}

void GridBrowserWindow::DrawContent()
{
    CGrafPtr window = GetWindowPort(GetWindowRef());
    if (!window)
        return;
    layout();
    StSaveGWorld savedWorld;
    Rect whole {};
    GetWindowPortBounds(GetWindowRef(), &whole);
    // The cells are drawn offscreen and copied in one piece: the window never shows a
    // half-drawn grid, and Quartz drawing of a cell does not go to the window's port.
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &whole, nullptr, nullptr, 0) != noErr)
        world = nullptr;
    CGrafPtr port = world ? world : window;
    SetGWorld(port, nullptr);
    StSaveClip savedClip;
    const Rect area = gridArea();
    const std::string header = m_client.headerText();
    if (!header.empty()) {
        Rect band = whole;
        band.bottom = area.top;
        RGBColor grey { 0xE8E8, 0xE8E8, 0xE8E8 };
        RGBForeColor(&grey);
        PaintRect(&band);
        ForeColor(blackColor);
        // The band's text is UTF-8 (a style's or a font's name).
        CFStringRef text = CFStringCreateWithCString(nullptr, header.c_str(), kCFStringEncodingUTF8);
        const Rect box { SInt16(band.top + 4), SInt16(band.left + 8), SInt16(band.bottom - 2), SInt16(band.right - 4) };
        if (text) {
            // A text that cannot be drawn leaves the band empty.
            (void)DrawThemeTextBox(text, kThemeCurrentPortFont, kThemeStateActive, false, &box, teFlushLeft, nullptr);
            CFRelease(text);
        }
        ::MoveTo(band.left, SInt16(band.bottom - 1));
        LineTo(band.right, SInt16(band.bottom - 1));
    }
    const Rect side = sideArea();
    if (side.right > side.left) {
        ClipRect(&side);
        m_client.drawSide(side);
        SetGWorld(port, nullptr);
        ForeColor(blackColor);
        ::MoveTo(side.left, side.top);
        LineTo(side.left, side.bottom);
    }
    ClipRect(&area);
    ForeColor(whiteColor);
    PaintRect(&area);
    ForeColor(blackColor);
    std::int32_t first = 0, last = -1;
    m_grid.range_in({ 0, m_scroll, double(area.right - area.left), double(area.bottom - area.top) }, &first, &last);
    m_client.beginDrawing();
    const SInt32 selected = m_client.selectedItem();
    for (std::int32_t i = first; i <= last; ++i) {
        const Rect cell = to_rect(m_grid.cell_rect(UInt32(i)), m_scroll, area.top);
        SetGWorld(port, nullptr); // a cell's drawing may have drawn in worlds of its own
        m_client.drawItem(UInt32(i), cell);
        SetGWorld(port, nullptr);
        if (i == selected) {
            RGBColor cyan { 0, 0xFFFF, 0xFFFF };
            RGBForeColor(&cyan);
            PenSize(3, 3);
            Rect frame { SInt16(cell.top + 1), SInt16(cell.left + 1), SInt16(cell.bottom - 2), SInt16(cell.right - 1) };
            FrameRect(&frame);
            PenSize(1, 1);
            ForeColor(blackColor);
        }
    }
    m_client.endDrawing();
    if (world) {
        SetGWorld(window, nullptr);
        ClipRect(&whole);
        // The footer is the client's controls', drawn by the window: only the bands above it
        // are copied.
        Rect drawn = whole;
        drawn.bottom = area.bottom;
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(window), &drawn, &drawn, srcCopy, nullptr);
        DisposeGWorld(world);
    }
    QDFlushPortBuffer(window, nullptr);
}

OSStatus GridBrowserWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    switch (event.GetClass()) {
    case kEventClassMouse:
        if (event.GetKind() == kEventMouseDown)
            return mouseDown(event);
        if (event.GetKind() == kEventMouseWheelMoved) {
            SInt32 delta = 0;
            (void)event.GetParameter(kEventParamMouseWheelDelta, typeSInt32, sizeof delta, &delta); // none scrolls none
            m_scroll -= delta * kWheelStep;
            layout();
            redraw();
            return noErr;
        }
        break;
    case kEventClassKeyboard: return keyDown(event);
    case kEventClassWindow:
        if (event.GetKind() == kEventWindowBoundsChanged || event.GetKind() == kEventWindowShown
            || event.GetKind() == kEventWindowActivated) {
            (void)CallNextEventHandler(callRef, event); // the base handling first, then the cells over it
            layout();
            // Drawn on the main loop, not here: a window moved while it is shown would
            // otherwise be painted from inside the move, and the paint may move it again.
            redrawAfterShowing();
            return noErr;
        }
        break;
    default: break;
    }
    return TWindow::HandleEvent(callRef, event);
}

OSStatus GridBrowserWindow::mouseDown(TCarbonEvent& event)
{
    // A click in the browser gives it the keyboard, so that its arrow keys move the
    // selection (a floating window is never made active by the window list).
    (void)SetUserFocusWindow(GetWindowRef()); // the window is valid while it has events
    HIPoint where {};
    if (event.GetParameter(kEventParamMouseLocation, typeHIPoint, sizeof where, &where) != noErr)
        return eventNotHandledErr;
    UInt32 clicks = 1;
    (void)event.GetParameter(kEventParamClickCount, typeUInt32, sizeof clicks, &clicks); // one click without it
    Rect content {};
    GetWindowBounds(GetWindowRef(), kWindowContentRgn, &content);
    const Point local { SInt16(std::lround(where.y) - content.top), SInt16(std::lround(where.x) - content.left) };
    layout();
    const Rect area = gridArea();
    if (local.v < area.top) {
        m_client.headerClicked(local);
        return noErr;
    }
    if (local.v >= area.bottom)
        return eventNotHandledErr; // the footer's controls take it
    if (local.h >= area.right) {
        m_client.sideClicked(local);
        redraw();
        return noErr;
    }
    const std::int32_t i = m_grid.index_at(local.h - area.left, local.v - area.top + m_scroll);
    if (i < 0)
        return noErr;
    if (clicks >= 2 && !m_client.doubleClickChooses()) {
        // The first click chose the item; the second only tells the delegate, if any.
        if (m_delegate)
            m_delegate->doubleClickOnItem(UInt32(i));
        return noErr;
    }
    m_client.chooseItem(UInt32(i), clicks);
    if (clicks < 2)
        trackDrag(local);
    // A choice may pick a tool, which gives the keyboard to the document: the browser
    // keeps it, as the click was in the browser.
    if (IsWindowVisible(GetWindowRef()))
        (void)SetUserFocusWindow(GetWindowRef()); // a shown window is valid
    redraw();
    return noErr;
}

void GridBrowserWindow::trackDrag(Point down)
{
    CGrafPtr port = GetWindowPort(GetWindowRef());
    if (!port || !IsWindowVisible(GetWindowRef()))
        return;
    Point current = down;
    bool dragging = false;
    for (;;) {
        Point where = current;
        MouseTrackingResult result = 0;
        // The time-out is the auto-scroll's step while the mouse rests outside the grid.
        if (TrackMouseLocationWithOptions(port, 0, kAutoscrollStep, &where, nullptr, &result) != noErr
            || result == kMouseTrackingUserCancelled)
            return;
        if (result != kMouseTrackingTimedOut)
            current = where;
        else if (!Button())
            result = kMouseTrackingMouseUp; // released where no tracking saw it
        if (!dragging && std::abs(current.h - down.h) < kDragSlop && std::abs(current.v - down.v) < kDragSlop) {
            if (result == kMouseTrackingMouseUp)
                return;
            continue;
        }
        dragging = true;
        layout();
        const Rect area = gridArea();
        // Above or below the grid it scrolls towards the mouse.
        const double before = m_scroll;
        if (current.v < area.top)
            m_scroll -= std::min<double>(area.top - current.v, kWheelStep);
        else if (current.v >= area.bottom)
            m_scroll += std::min<double>(current.v - area.bottom + 1, kWheelStep);
        layout();
        if (m_scroll != before)
            redraw();
        if (result == kMouseTrackingMouseUp) {
            // The release point held to the grid picks the item.
            const double x = std::clamp<double>(current.h - area.left, 0, std::max(0, area.right - area.left - 1));
            const double y = std::clamp<double>(current.v - area.top, 0, std::max(0, area.bottom - area.top - 1));
            const std::int32_t i = m_grid.index_at(x, y + m_scroll);
            if (i >= 0 && i != m_client.selectedItem())
                m_client.chooseItem(UInt32(i), 1);
            return;
        }
    }
}

OSStatus GridBrowserWindow::keyDown(TCarbonEvent& event)
{
    UInt32 code = 0;
    if (event.GetParameter(kEventParamKeyCode, typeUInt32, sizeof code, &code) != noErr)
        return eventNotHandledErr;
    ControlRef focus = nullptr;
    if (GetKeyboardFocus(GetWindowRef(), &focus) == noErr && focus)
        return eventNotHandledErr; // typing into a field of the footer
    char ch = 0;
    (void)event.GetParameter(kEventParamKeyMacCharCodes, typeChar, sizeof ch, &ch); // arrows carry none
    if (ch == '+' || ch == '=' || ch == '-') {
        const double size = m_grid.item_size() * (ch == '-' ? 1.0 / kSizeStep : kSizeStep);
        setItemSize(std::clamp(size, kSmallestSize, kLargestSize));
        return noErr;
    }
    UInt32 modifiers = 0;
    (void)event.GetParameter(kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers); // none: plain keys
    const bool command = (modifiers & cmdKey) != 0;
    if (command && (code == kKeyUp || code == kKeyDown)) {
        if (!m_client.commandArrowsScroll())
            return noErr;
        code = code == kKeyUp ? kKeyHome : kKeyEnd;
    }
    // Home and End scroll to the grid's top and to its last item; the selection stays.
    if (code == kKeyHome || code == kKeyEnd) {
        if (m_client.itemCount() == 0) {
            SysBeep(1);
            return noErr;
        }
        if (code == kKeyHome) {
            m_scroll = 0;
            layout();
            redraw();
        } else {
            scrollIntoView(m_client.itemCount() - 1);
        }
        return noErr;
    }
    using Move = lv::LibraryGrid::Move;
    Move move {};
    switch (code) {
    case kKeyLeft: move = Move::Left; break;
    case kKeyRight: move = Move::Right; break;
    case kKeyUp: move = Move::Up; break;
    case kKeyDown: move = Move::Down; break;
    default: return eventNotHandledErr;
    }
    layout();
    const std::int32_t next = m_grid.moved(m_client.selectedItem(), move);
    if (next < 0) {
        SysBeep(1);
        return noErr;
    }
    m_client.chooseItem(UInt32(next), 1);
    scrollIntoView(UInt32(next));
    return noErr;
}
