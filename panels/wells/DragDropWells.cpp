/*
 * Runs a window with two image wells: one takes dropped images and lets its own be dragged out,
 * the other shows the same image shifted and clipped. A single static record holds the window, its
 * panes and the wells, and the event handlers work on it. A drop passes through the receive
 * handler into the first well, is copied to the second, and then changes the title and redraws the
 * panes. A press on the first pane is tracked until it ends or turns into an outgoing drag. The
 * wells outlive a closed window, so reopening it shows the last image again.
 */
#include "panels/wells/DragDropWells.h"
#include "panels/PanelServices.h"
#include "panels/wells/ImageWell.h"
#include "panels/wells/WellImages.h"

#include "foundation/ResetRegistry.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <cmath>
#include <cstdio>
#include <memory>

ZQDragDropImageView::~ZQDragDropImageView() { CGImageRelease(m_image); }

UInt32 ZQDragDropImageView::draggingEntered(bool carriesImage)
{
    m_highlight = carriesImage;
    return carriesImage ? 1 : 0;
}

void ZQDragDropImageView::draggingExited() { m_highlight = false; }

void ZQDragDropImageView::setImage(CGImageRef image)
{
    // The new image is retained before the old one is released, so setting the image already held
    // cannot destroy it. The caller keeps its own reference.
    if (image)
        CGImageRetain(image);
    CGImageRelease(m_image);
    m_image = image;
}

bool ZQDragDropImageView::performDrop(bool fromSelf, const std::vector<std::string>& paths,
                                      const std::vector<std::uint8_t>& data)
{
    // Cleared before any return, so the highlight goes away whether or not the drop is accepted.
    m_highlight = false;
    // The well's own image came back: the drop counts as accepted, and image and title stay as
    // they are.
    if (fromSelf)
        return true;
    if (paths.empty() && data.empty())
        return false;
    // File paths win over raw bytes, and only the first path is used.
    CGImageRef image =
        !paths.empty() ? lv::well_image_from_file(paths.front(), kShownSide) : lv::well_image_from_bytes(data);
    if (image) {
        setImage(image);
        // setImage took its own reference, so the one received from the loader is given back here.
        CGImageRelease(image);
    } else {
        // On a failed read the previous image stays, but the title below still changes and the
        // drop is reported as accepted.
        lv::log_well_failure("Reading the dropped image", paths.empty() ? std::string(kNoName) : paths.front(),
                             codecBadDataErr);
    }
    m_title = paths.empty() ? std::string(kNoName) : lv::file_url_string(paths.front());
    return true;
}

void ZQDragDropImageView::draw(CGContextRef context, CGRect bounds) const
{
    if (!context)
        return;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds);
    lv::draw_well_image(context, bounds, m_image);
    CGContextSetRGBStrokeColor(context, 0.45, 0.45, 0.45, 1);
    // Strokes are centred on their path; the half-unit inset puts the 1-unit frame wholly inside
    // the bounds.
    CGContextStrokeRectWithWidth(context, CGRectInset(bounds, 0.5, 0.5), 1.0);
    if (m_highlight) {
        CGContextSetRGBStrokeColor(context, 0.5, 0.5, 0.5, 1);
        // Drawn on the bounds themselves, so half of the 5 units, 2.5, falls inside and the rest
        // outside.
        CGContextStrokeRectWithWidth(context, bounds, 5.0);
    }
    CGContextRestoreGState(context);
}

std::vector<std::uint8_t> ZQDragDropImageView::tiffData() const { return lv::well_tiff_data(m_image); }

std::vector<std::uint8_t> ZQDragDropImageView::pdfData(CGSize bounds) const
{
    if (!m_image)
        return {};
    // The PDF is produced by the same drawing as the screen and so includes the white ground and
    // the frame, while the TIFF is made from the image alone.
    return lv::well_pdf_data(bounds, [this](CGContextRef pdf, CGRect box) { draw(pdf, box); });
}

CustomImageWell::~CustomImageWell() { CGImageRelease(m_image); }

void CustomImageWell::setImage(CGImageRef image)
{
    // Retain first, as in the other well. Each well holds its own reference, so both can share one
    // image and be destroyed in any order.
    if (image)
        CGImageRetain(image);
    CGImageRelease(m_image);
    m_image = image;
}

void CustomImageWell::draw(CGContextRef context, CGRect bounds) const
{
    if (!context)
        return;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds);
    // This inner state confines the clip and the shift to the image; the frame below is drawn
    // unshifted.
    CGContextSaveGState(context);
    // The clip is set before the shift and so stays on the well's bounds. With bounds from 0 to
    // 230 the image's area runs from -100 to 130: its left 100 units are cut off and white remains
    // on the right.
    CGContextClipToRect(context, bounds);
    CGContextTranslateCTM(context, -100, 0);
    lv::draw_well_image(context, bounds, m_image);
    CGContextRestoreGState(context);
    CGContextSetRGBStrokeColor(context, 0.45, 0.45, 0.45, 1);
    CGContextStrokeRectWithWidth(context, CGRectInset(bounds, 0.5, 0.5), 1.0);
    CGContextRestoreGState(context);
}

std::string lv::file_url_string(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
            || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

// ---- the window ----

namespace {

// Rect lists top, left, bottom, right: the window is 240 high and 520 wide. The well bounds are
// relative to its content area, each 200 high and 230 wide.
constexpr Rect kWindowBounds{ 120, 460, 120 + 240, 460 + 520 };
constexpr Rect kDropWellBounds{ 20, 20, 220, 250 };
constexpr Rect kCustomWellBounds{ 20, 270, 220, 500 };

// Pane and window references are null while there is no window, and the code using them checks for
// that. The wells are owned here, apart from the panes that show them.
struct ImageWellsWindow {
    WindowRef window = nullptr;
    ControlRef dropPane = nullptr;
    ControlRef customPane = nullptr;
    std::unique_ptr<ZQDragDropImageView> dropWell;
    std::unique_ptr<CustomImageWell> customWell;
    bool draggingOut = false; // a drag of the well's image is under way
};

ImageWellsWindow& wells_window()
{
    static ImageWellsWindow w;
    return w;
}

void redraw()
{
    ImageWellsWindow& w = wells_window();
    if (w.dropPane)
        (void)HIViewSetNeedsDisplay(w.dropPane, true);
    if (w.customPane)
        (void)HIViewSetNeedsDisplay(w.customPane, true);
}

void set_title(const std::string& title)
{
    ImageWellsWindow& w = wells_window();
    if (!w.window || title.empty())
        return;
    // No string is made from text that is not valid UTF-8; the window then keeps its title.
    if (CFStringRef s = CFStringCreateWithCString(nullptr, title.c_str(), kCFStringEncodingUTF8)) {
        (void)SetWindowTitleWithCFString(w.window, s); // the title is only a label
        CFRelease(s);
    }
}

// Hands the well's image to the desktop as TIFF and PDF while the button is held; back
// over this window it is the well's own drag.
void drag_out()
{
    ImageWellsWindow& w = wells_window();
    if (!w.dropWell || !w.dropWell->image() || !lv::desktop_takes_drags())
        return;
    HIRect bounds{};
    (void)HIViewGetBounds(w.dropPane, &bounds);
    const CGSize size = CGSizeMake(bounds.size.width, bounds.size.height);
    ZQDragDropImageView* well = w.dropWell.get();
    lv::DesktopDragOffer offer;
    offer.types = { "image/tiff", "application/pdf" };
    // The bytes are made when a type is asked for. The callback holds a plain pointer to the well,
    // so the well must live as long as the offer is in use.
    offer.data = [well, size](const std::string& type) -> std::string {
        const std::vector<std::uint8_t> bytes = type == "image/tiff" ? well->tiffData()
            : type == "application/pdf"                              ? well->pdfData(size)
                                                                     : std::vector<std::uint8_t>{};
        return std::string(bytes.begin(), bytes.end());
    };
    WindowRef own = nullptr;
    Point at{};
    // Set just around the hand-over: a drop reaching receive_drop meanwhile is passed on as the
    // well's own and does not replace the image.
    w.draggingOut = true;
    const bool dropped = lv::hand_drag_to_desktop(offer, &own, &at);
    w.draggingOut = false;
    if (dropped && own == w.window)
        (void)w.dropWell->performDrop(true, {}, {});
}

void track_press()
{
    ImageWellsWindow& w = wells_window();
    Point start{};
    GetGlobalMouse(&start);
    for (;;) {
        Point where{};
        MouseTrackingResult result = 0;
        if (TrackMouseLocation(GetWindowPort(w.window), &where, &result) != noErr || result == kMouseTrackingMouseUp
            || result == kMouseTrackingUserCancelled)
            return;
        Point now{};
        GetGlobalMouse(&now);
        // The horizontal and vertical distances are added and must exceed 3, so a slightly shaky
        // click starts no drag: a move of 2 and 1 is still a click, 2 and 2 is a drag.
        if (result == kMouseTrackingMouseDragged && std::abs(now.h - start.h) + std::abs(now.v - start.v) > 3) {
            drag_out();
            return;
        }
    }
}

OSStatus pane_event(EventHandlerCallRef, EventRef event, void* data)
{
    ImageWellsWindow& w = wells_window();
    // The pane was given as user data when the handler was installed, which lets one handler serve
    // both panes.
    auto pane = static_cast<ControlRef>(data);
    if (GetEventClass(event) == kEventClassHIObject) {
        if (GetEventKind(event) == kEventHIObjectDestruct) {
            // The reference is dropped when the control dies, so later redraws do not touch it.
            // Returning "not handled" lets the normal destruction go on.
            if (pane == w.dropPane)
                w.dropPane = nullptr;
            if (pane == w.customPane)
                w.customPane = nullptr;
        }
        return eventNotHandledErr;
    }
    // A click on the second pane is consumed without effect, as only the first well can be dragged
    // from.
    if (GetEventKind(event) == kEventControlClick) {
        if (pane == w.dropPane)
            track_press();
        return noErr;
    }
    // Of the installed events only drawing is left at this point.
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect b{};
    (void)HIViewGetBounds(pane, &b); // a view always has bounds
    const CGRect bounds = CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height);
    if (pane == w.dropPane && w.dropWell)
        w.dropWell->draw(context, bounds);
    else if (pane == w.customPane && w.customWell)
        w.customWell->draw(context, bounds);
    return noErr;
}

OSErr receive_drop(WindowRef window, void*, DragRef drag)
{
    ImageWellsWindow& w = wells_window();
    if (!w.dropWell || window != w.window || !w.dropPane)
        return dragNotAcceptedErr;
    Point mouse{}, global{};
    if (GetDragMouse(drag, &mouse, &global) != noErr)
        return dragNotAcceptedErr;
    Rect content{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // Converts the global mouse position to the content area's coordinates, those of the well
    // bounds. With the content at top 120, left 460, a mouse at v 200, h 560 becomes 80, 100,
    // which lies in the drop well.
    const Point local{ SInt16(mouse.v - content.top), SInt16(mouse.h - content.left) };
    if (!PtInRect(local, &kDropWellBounds))
        return dragNotAcceptedErr;
    std::vector<std::string> paths;
    std::vector<std::uint8_t> data;
    lv::read_image_drag(drag, &paths, &data);
    (void)w.dropWell->draggingEntered(!paths.empty() || !data.empty());
    // The redraw is needed on refusal too, since performDrop has just changed the highlight.
    if (!w.dropWell->performDrop(w.draggingOut, paths, data)) {
        redraw();
        return dragNotAcceptedErr;
    }
    // The other well shows the same image in its own way.
    if (w.customWell)
        w.customWell->setImage(w.dropWell->image());
    set_title(w.dropWell->title());
    redraw();
    return noErr;
}

ControlRef make_pane(WindowRef window, const Rect& bounds)
{
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &bounds, 0, &pane) != noErr || !pane)
        return nullptr;
    // The count passed at installation must match this table. The destruct event is needed to
    // clear the stored pane references.
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
                                             { kEventClassControl, kEventControlClick },
                                             { kEventClassHIObject, kEventHIObjectDestruct } };
    (void)InstallControlEventHandler(pane, pane_event, 3, kEvents, pane, nullptr); // else the pane is only a blank
    return pane;
}

// A window can be destroyed outside this code, for example by its close box. Call this before
// using the stored window; it clears the dead references but keeps the wells.
void forget_dead_window()
{
    ImageWellsWindow& w = wells_window();
    if (w.window && !IsValidWindowPtr(w.window)) {
        w.window = nullptr;
        w.dropPane = w.customPane = nullptr;
    }
}

void reset_image_wells_window()
{
    ImageWellsWindow& w = wells_window();
    // Must come first, so that a window already gone is not disposed of twice.
    forget_dead_window();
    if (w.window)
        DisposeWindow(w.window);
    // Replacing the record destroys the wells, whose destructors release their images. It follows
    // the disposal, during which the panes' destruct events still use the record.
    w = ImageWellsWindow{};
}
const lv::RegisterReset g_reset_image_wells_window("image wells window", 20, reset_image_wells_window);

}

WindowRef lv::open_image_wells_window()
{
    ImageWellsWindow& w = wells_window();
    forget_dead_window();
    // An existing window is only brought to the front. After a failed creation the reference stays
    // null, so the next call tries again.
    if (!w.window) {
        Rect bounds = kWindowBounds;
        if (CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute, &bounds,
                            &w.window)
            != noErr) {
            w.window = nullptr;
            return nullptr;
        }
        (void)SetWindowTitleWithCFString(w.window, CFSTR("Image Wells")); // the title is only a label
        // Wells left from an earlier window are reused with their images.
        if (!w.dropWell)
            w.dropWell = std::make_unique<ZQDragDropImageView>();
        if (!w.customWell)
            w.customWell = std::make_unique<CustomImageWell>();
        w.dropPane = make_pane(w.window, kDropWellBounds);
        w.customPane = make_pane(w.window, kCustomWellBounds);
        (void)InstallReceiveHandler(receive_drop, w.window, nullptr); // without it the well takes nothing
    }
    ShowWindow(w.window);
    SelectWindow(w.window);
    return w.window;
}

WindowRef lv::image_wells_window()
{
    forget_dead_window();
    return wells_window().window;
}

// Null until a window has first been opened and again after a reset. The record keeps ownership,
// so the pointer must not be deleted or held across a reset.
ZQDragDropImageView* lv::image_wells_drop_well() { return wells_window().dropWell.get(); }
CustomImageWell* lv::image_wells_custom_well() { return wells_window().customWell.get(); }
