#include "cocoa/LayoutCanvasView.h"

#include "cocoa/EditorViewSupport.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/text/ZQTextContainer.h"
#include "platform/appkit/LayoutManager.h"
#include "cocoa/ZQTextView.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "platform/core/MacErrors.h"
#include "platform/toolbox/Events.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "render/page/PageBackground.h"

#include <algorithm>
#include <cmath>

namespace {

const CFStringRef kLayoutCanvasViewClassID = CFSTR("com.brellansoftware.lettrovane.LayoutCanvasView");

// Around the text area: how far a press still resizes it, and its handles' size.
constexpr float kResizeBand = 10;
constexpr CGFloat kHandleSize = 6;
// The editing box's limits in points.
constexpr SInt16 kMinBoxWidth = 8, kMaxBoxWidth = 4800;
constexpr SInt16 kMinBoxHeight = 24, kMaxBoxHeight = 2400;
// The canvas has one part: all of it.
constexpr ControlPartCode kCanvasPart = 1;
// The pages' colours: the desk around them, the paper (the margin colour) and the frame
// of each page's text area (the line colour).
constexpr CGFloat kDeskGrey = 0.62;
constexpr CGFloat kMarginColor[3] = { 1, 1, 1 };
constexpr CGFloat kLineColor[3] = { 0, 1, 1 };
// How far the scroll arrows move the pages.
constexpr float kPagesLineStep = 16;

ObjectRecHandle edited_text(ZQTextView* view)
{
    ObjectRecHandle h = view ? view->curContainerTextObject() : ObjectRecHandle();
    return h && *h && IsTextKind(lv::kind_of(h)) ? h : ObjectRecHandle();
}

// Texts set as pure type have no editing box to frame.
bool framed(ObjectRecHandle text) { return text && !(*text)->canBeRenderedWithPureType(); }

CGRect cg_rect(const HIRect& r) { return CGRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height); }

bool contains(const HIRect& r, HIPoint p)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width
        && p.y < r.origin.y + r.size.height;
}

HIRect grown(const HIRect& r, float by)
{
    return HIRectMake(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

void draw_handle(CGContextRef context, CGFloat x, CGFloat y)
{
    const CGRect box = CGRectMake(x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize, kHandleSize);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, box);
    CGContextSetRGBStrokeColor(context, 0.17, 0.17, 0.17, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(box, 0.5, 0.5));
}

// The document's objects into the window's port, placed as the page view places them.
void draw_objects(CGContextRef context, const ScalingScrollerData* data, const HIRect& bounds)
{
    const ObjectRecHandle containerText = gContainerTextObject;
    DrawAtEditorPageOffset(bounds, [&](CGrafPtr port) {
        // Image objects draw into the context as into the page view's, which starts at the
        // page view's frame in the document window.
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, data->pageViewBounds.left, data->pageViewBounds.top);
        DrawAllObjects(0, 0, port, nullptr, 0, false, false, nullptr, Point {}, 0, context);
        CGContextRestoreGState(context);
    });
    // Drawing lays out other texts: the edited text is the text system's text again.
    gContainerTextObject = containerText;
    if (containerText && *containerText)
        gContainerLinePadding = float((*containerText)->lineFragmentPadding);
}

}

OSStatus LayoutCanvasView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new LayoutCanvasView(view);
    return noErr;
}

LayoutCanvasView::LayoutCanvasView(HIViewRef view)
    : TView(view)
{
}

OSStatus LayoutCanvasView::Create(WindowRef window, ZQTextView* textView, LayoutCanvasView** outView)
{
    static bool registered = false;
    HIViewRef view = nullptr;
    if (OSStatus err = CreateEditorView(window, kLayoutCanvasViewClassID, Construct, &registered, &view))
        return err;
    // Behind every other view of the window: the text view draws over it.
    HIViewSetZOrder(view, kHIViewZOrderBelow, nullptr);
    *outView = static_cast<LayoutCanvasView*>(static_cast<TView*>(HIObjectDynamicCast(view, kLayoutCanvasViewClassID)));
    if (!*outView)
        return paramErr;
    (*outView)->m_textView = textView;
    (*outView)->fitToWindow();
    // The editor's text view lies on the first page.
    (*outView)->setNumberOfPages(1);
    return noErr;
}

LayoutCanvasView::~LayoutCanvasView()
{
    if (m_scrollHandler)
        RemoveEventHandler(m_scrollHandler);
}

OSStatus LayoutCanvasView::CreateForPages(HIViewRef scrollView, ZQTextView* textView, LayoutCanvasView** outView)
{
    static bool registered = false;
    *outView = nullptr;
    if (!registered) {
        const OSStatus err = TView::RegisterSubclass(kLayoutCanvasViewClassID, Construct);
        if (err && err != hiObjectClassExistsErr)
            return err;
        registered = true;
    }
    HIViewRef view = nullptr;
    if (OSStatus err = HIObjectCreate(kLayoutCanvasViewClassID, nullptr, &view))
        return err;
    auto* canvas = static_cast<LayoutCanvasView*>(static_cast<TView*>(HIObjectDynamicCast(view, kLayoutCanvasViewClassID)));
    if (!canvas) {
        DisposeControl(view);
        return paramErr;
    }
    canvas->m_pagesRole = true;
    canvas->m_textView = textView;
    canvas->m_numPages = 1;
    const EventTypeSpec events[] = { { kEventClassScrollable, kEventScrollableGetInfo },
        { kEventClassScrollable, kEventScrollableScrollTo } };
    InstallEventHandler(HIObjectGetEventTarget(view), scroll_event, 2, events, canvas, &canvas->m_scrollHandler);
    if (textView) {
        HIViewRemoveFromSuperview(textView->GetViewRef());
        HIViewAddSubview(view, textView->GetViewRef());
        HIViewSetVisible(textView->GetViewRef(), true);
    }
    // The scroll view gives its content its frame, which lays the pages out.
    HIViewAddSubview(scrollView, view);
    HIViewSetVisible(view, true);
    canvas->pages_changed();
    *outView = canvas;
    return noErr;
}

OSStatus LayoutCanvasView::scroll_event(EventHandlerCallRef, EventRef event, void* data)
{
    auto* self = static_cast<LayoutCanvasView*>(data);
    TCarbonEvent e(event);
    if (e.GetClass() != kEventClassScrollable)
        return eventNotHandledErr;
    if (e.GetKind() == kEventScrollableGetInfo) {
        e.SetHISizeParameter(kEventParamImageSize, self->imageSize());
        e.SetHISizeParameter(kEventParamViewSize, self->Bounds().size);
        e.SetHIPointParameter(kEventParamOrigin, self->m_scrollOrigin);
        e.SetHISizeParameter(kEventParamLineSize, HISize { kPagesLineStep, kPagesLineStep });
        return noErr;
    }
    if (e.GetKind() == kEventScrollableScrollTo) {
        HIPoint where {};
        if (e.GetHIPointParameter(kEventParamOrigin, &where) == noErr)
            self->scrollTo(where);
        return noErr;
    }
    return eventNotHandledErr;
}

float LayoutCanvasView::zoom() const
{
    const double scale = m_pagesRole && m_textView ? m_textView->scale() : 1.0;
    return scale > 0 && std::isfinite(scale) ? float(scale) : 1.0f;
}

HIRect LayoutCanvasView::on_screen(const HIRect& r) const
{
    const float z = zoom();
    return HIRectMake(r.origin.x * z, r.origin.y * z, r.size.width * z, r.size.height * z);
}

HISize LayoutCanvasView::imageSize() const
{
    const UInt32 pages = std::max<UInt32>(m_numPages, 1);
    const float z = zoom();
    return { m_printInfo.paperWidth * z,
        (float(pages) * m_printInfo.paperHeight + float(pages - 1) * pageSeparatorHeight()) * z };
}

float LayoutCanvasView::centring() const
{
    const HIRect b = const_cast<LayoutCanvasView*>(this)->Bounds();
    return std::floor(std::max(0.0f, (b.size.width - imageSize().width) / 2));
}

void LayoutCanvasView::scrollTo(HIPoint origin)
{
    const HIRect b = Bounds();
    const HISize image = imageSize();
    const float x = std::clamp(origin.x, 0.0f, std::max(0.0f, image.width - b.size.width));
    const float y = std::clamp(origin.y, 0.0f, std::max(0.0f, image.height - b.size.height));
    const bool moved = x != m_scrollOrigin.x || y != m_scrollOrigin.y;
    m_scrollOrigin = { std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0 };
    if (m_textView)
        m_textView->setScrollOrigin({ m_scrollOrigin.x - centring(), m_scrollOrigin.y });
    if (moved)
        Invalidate();
}

void LayoutCanvasView::scrollRectToVisible(const NSRect& rect)
{
    const float height = Bounds().size.height;
    // A little of the line before or after shows too.
    constexpr float kRoom = 8;
    // The rectangle where it lies on screen, before scrolling.
    const float top = rect.origin.y * zoom(), bottom = (rect.origin.y + rect.size.height) * zoom();
    HIPoint to = m_scrollOrigin;
    if (top - kRoom < to.y)
        to.y = top - kRoom;
    else if (bottom + kRoom > to.y + height)
        to.y = bottom + kRoom - height;
    if (to.y == m_scrollOrigin.y)
        return;
    scrollTo(to);
    TCarbonEvent changed(kEventClassScrollable, kEventScrollableInfoChanged);
    SendEventToEventTarget(changed, GetEventTarget());
}

NSPoint LayoutCanvasView::textOriginForPage(UInt32 page) const
{
    const HIRect paper = pageRectForPageNumber(page);
    return { paper.origin.x + m_printInfo.leftMargin - defaultLineFragmentPadding(), paper.origin.y + m_printInfo.topMargin };
}

void LayoutCanvasView::pages_changed()
{
    if (!m_pagesRole)
        return;
    if (m_textView) {
        const HIRect b = Bounds();
        if (m_textView->Frame().size.width != b.size.width || m_textView->Frame().size.height != b.size.height)
            m_textView->SetFrame(HIRectMake(0, 0, b.size.width, b.size.height));
        std::vector<NSPoint> origins;
        for (UInt32 n = 0; n < std::max<UInt32>(m_numPages, 1); ++n)
            origins.push_back(textOriginForPage(n));
        m_textView->setPageOrigins(std::move(origins));
    }
    // A shorter image keeps the view within it; the scroll bars show the new size.
    scrollTo(m_scrollOrigin);
    TCarbonEvent changed(kEventClassScrollable, kEventScrollableInfoChanged);
    SendEventToEventTarget(changed, GetEventTarget());
    Invalidate();
}

OSStatus LayoutCanvasView::BoundsChanged(UInt32 attributes, const HIRect& previousBounds, const HIRect& currentBounds,
    RgnHandle invalidRegion)
{
    pages_changed();
    return TView::BoundsChanged(attributes, previousBounds, currentBounds, invalidRegion);
}

// The document's background colour takes the whole sheet, margins included, as it does
// the whole view when the text is not in pages; a translucent one shows the paper's white.
void LayoutCanvasView::fill_paper_background(CGContextRef context, const CGRect& paper) const
{
    if (!m_textView)
        return;
    const NSColor& c = m_textView->backgroundColor();
    CGContextSetRGBFillColor(context, c.red, c.green, c.blue, c.alpha);
    CGContextFillRect(context, paper);
}

void LayoutCanvasView::draw_pages(CGContextRef context)
{
    const HIRect b = Bounds();
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, kDeskGrey, kDeskGrey, kDeskGrey + 0.03, 1);
    CGContextFillRect(context, cg_rect(b));
    CGContextTranslateCTM(context, centring() - m_scrollOrigin.x, -m_scrollOrigin.y);
    const CGRect clip = CGContextGetClipBoundingBox(context);
    const CanvasPrintInfo& p = m_printInfo;
    const float z = zoom();
    for (UInt32 n = 0; n < std::max<UInt32>(m_numPages, 1); ++n) {
        // Sheets and gaps at the zoom; the frame stays a pixel wide.
        const HIRect sheet = pageRectForPageNumber(n);
        const CGRect paper = cg_rect(on_screen(sheet));
        if (!CGRectIsNull(clip) && !CGRectIntersectsRect(clip, paper))
            continue;
        CGContextSetRGBFillColor(context, kMarginColor[0], kMarginColor[1], kMarginColor[2], 1);
        CGContextFillRect(context, paper);
        fill_paper_background(context, paper);
        // The text area's frame lies just outside it, so that it never covers a letter.
        const CGRect text = CGRectMake((sheet.origin.x + p.leftMargin) * z - 1, (sheet.origin.y + p.topMargin) * z - 1,
            (sheet.size.width - p.leftMargin - p.rightMargin) * z + 2,
            (sheet.size.height - p.topMargin - p.bottomMargin) * z + 2);
        CGContextSetRGBStrokeColor(context, kLineColor[0], kLineColor[1], kLineColor[2], 1);
        CGContextSetLineWidth(context, 1);
        CGContextStrokeRect(context, CGRectInset(text, -0.5, -0.5));
    }
    CGContextRestoreGState(context);
}

ControlKind LayoutCanvasView::GetKind() { return { FOUR_CHAR_CODE("ZQlc"), FOUR_CHAR_CODE("ZQlc") }; }

void LayoutCanvasView::fitToWindow()
{
    // In a document window the canvas lies over the page view only: the rulers and scroll
    // bars stay in sight. In the editor's own window it fills the content.
    WindowControlBlock* block = GetWindowControlBlock(GetOwner());
    const ScalingScrollerData* data = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    if (data && data->pageViewBounds.right > data->pageViewBounds.left
        && data->pageViewBounds.bottom > data->pageViewBounds.top) {
        const Rect& r = data->pageViewBounds;
        SetFrame(HIRectMake(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top)));
        return;
    }
    Rect content {};
    if (GetWindowBounds(GetOwner(), kWindowContentRgn, &content) != noErr)
        return;
    SetFrame(HIRectMake(0, 0, float(content.right - content.left), float(content.bottom - content.top)));
}

HIRect LayoutCanvasView::resize_band() const { return grown(m_textView->Frame(), kResizeBand); }

void LayoutCanvasView::Draw(RgnHandle, CGContextRef context)
{
    if (m_pagesRole) {
        draw_pages(context);
        return;
    }
    // Drawn in the coordinates of the window's content, as the text view is placed and the
    // page view draws: the canvas may start below the rulers.
    const HIRect bounds = Frame();
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, -bounds.origin.x, -bounds.origin.y);
    // The pasteboard colour of the page view under everything: the page stands out from
    // it as it does when no editor is open.
    CGContextSetRGBFillColor(context, 0.80, 0.80, 0.82, 1);
    CGContextFillRect(context, cg_rect(bounds));
    WindowControlBlock* block = gCurDocControlBlock;
    const ScalingScrollerData* data = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    if (!data) {
        CGContextRestoreGState(context);
        return;
    }
    const Point offset = GetCocoaTextEditorPageOffset();
    // The page and its objects where the document window shows them.
    const CGRect page = CGRectMake(CGFloat(gPageViewRect.left + offset.h) - CGFloat(0.5),
        CGFloat(gPageViewRect.top + offset.v) - CGFloat(0.5), CGFloat(gPageViewRect.right - gPageViewRect.left) + 1,
        CGFloat(gPageViewRect.bottom - gPageViewRect.top) + 1);
    DrawPageBackgroundCG(context, page);
    draw_objects(context, data, bounds);

    Rect selected {};
    if (CountSelectedObjects() > 0 && GetSelectedObjectsBounds(&selected) && !EmptyRect(&selected)) {
        const CGRect s = CGRectMake(selected.left + offset.h, selected.top + offset.v, selected.right - selected.left,
            selected.bottom - selected.top);
        // Everything but the selection is dimmed; the selection is tinted and ringed.
        CGContextBeginPath(context);
        CGContextAddRect(context, CGRectInset(cg_rect(bounds), -5000, -5000));
        CGContextAddRect(context, s);
        CGContextSetRGBFillColor(context, 0.17, 0.125, 0.225, 0.6);
        CGContextEOFillPath(context);
        CGContextSetRGBFillColor(context, 0, 0, 0.925, 0.22);
        CGContextFillRect(context, s);
        CGContextSetRGBStrokeColor(context, 0.35, 0.6, 1.0, 0.75);
        CGContextSetLineWidth(context, 3);
        CGContextStrokeRect(context, CGRectInset(s, -1.5, -1.5));
    }
    const ObjectRecHandle text = edited_text(m_textView);
    if (framed(text) && m_textView) {
        const CGRect f = CGRectInset(cg_rect(m_textView->Frame()), -3, -3);
        const struct {
            CGFloat r, g, b, width;
        } strokes[] = { { 0.17, 0.17, 0.17, 6 }, { 0.3, 1.0, 0.7, 4 }, { 0.7, 1.0, 0.8, 2 } };
        for (const auto& s : strokes) {
            CGContextSetRGBStrokeColor(context, s.r, s.g, s.b, 1);
            CGContextSetLineWidth(context, s.width);
            CGContextStrokeRect(context, f);
        }
        const CGFloat x0 = f.origin.x, x1 = f.origin.x + f.size.width / 2, x2 = f.origin.x + f.size.width;
        const CGFloat y0 = f.origin.y, y1 = f.origin.y + f.size.height / 2, y2 = f.origin.y + f.size.height;
        for (CGFloat x : { x0, x1, x2 })
            for (CGFloat y : { y0, y1, y2 })
                if (x != x1 || y != y1)
                    draw_handle(context, x, y);
    }
    CGContextRestoreGState(context);
}

ControlPartCode LayoutCanvasView::HitTest(const HIPoint& where)
{
    return contains(Bounds(), where) ? kCanvasPart : ControlPartCode(kControlNoPart);
}

// A press in the band around a framed text area resizes it; any other press on the
// canvas ends editing with the text written back.
OSStatus LayoutCanvasView::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    *outPart = kControlNoPart;
    if (m_pagesRole || !IsCocoaTextEditorVisible() || !m_textView)
        return noErr;
    HIPoint where {};
    event.GetHIPointParameter(kEventParamMouseLocation, &where);
    // The text view's frame is in the content's coordinates, as the canvas's own.
    const HIPoint at { where.x + Frame().origin.x, where.y + Frame().origin.y };
    const HIRect frame = m_textView->Frame();
    const ObjectRecHandle text = edited_text(m_textView);
    if (framed(text) && !m_textView->curContainerPanelObject() && contains(resize_band(), at)
        && !contains(frame, at)) {
        const int dh = at.x < frame.origin.x ? -1 : at.x >= frame.origin.x + frame.size.width ? 1 : 0;
        const int dv = at.y < frame.origin.y ? -1 : at.y >= frame.origin.y + frame.size.height ? 1 : 0;
        track_resize(where, dh, dv);
        *outPart = kCanvasPart;
        return noErr;
    }
    CloseCocoaTextEditor(1);
    return noErr;
}

// Each step grows the editing box by the mouse's movement on the sides pressed, the box
// kept within its limits; the editor follows the new box at once.
void LayoutCanvasView::track_resize(HIPoint start, int directionH, int directionV)
{
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(GetOwner()), kHIViewWindowContentID, &content);
    GrafPtr port = GetWindowPort(GetOwner());
    HIPoint last = start;
    // The box is in layout points: the mouse moves it by pixels over the view's scale.
    const double scaleH = m_textView->horizontalScale() > 0 ? m_textView->horizontalScale() : 1.0;
    const double scaleV = m_textView->verticalScale() > 0 ? m_textView->verticalScale() : 1.0;
    for (;;) {
        Point local {};
        MouseTrackingResult result = kMouseTrackingMouseUp;
        if (TrackMouseLocation(port, &local, &result) != noErr)
            break;
        HIPoint p { float(local.h), float(local.v) };
        HIViewConvertPoint(&p, content, GetViewRef());
        const ObjectRecHandle text = edited_text(m_textView);
        if (!text)
            break;
        const double dx = (p.x - last.x) * directionH / scaleH, dy = (p.y - last.y) * directionV / scaleV;
        last = p;
        if (dx != 0 || dy != 0) {
            Point& box = (*text)->editorSize;
            box.h = SInt16(std::clamp<double>(std::lround(box.h + dx), kMinBoxWidth, kMaxBoxWidth));
            box.v = SInt16(std::clamp<double>(std::lround(box.v + dy), kMinBoxHeight, kMaxBoxHeight));
            gEditorTextRect = { 0, 0, box.v, box.h };
            SyncEditorContainerToObject(text, nullptr, false);
            SyncCocoaTextEditor(1);
            Invalidate();
        }
        if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled)
            break;
    }
}

void LayoutCanvasView::setPrintInfo(const CanvasPrintInfo& info)
{
    if (info == m_printInfo)
        return;
    m_printInfo = info;
    pages_changed();
    Invalidate();
}

void LayoutCanvasView::setNumberOfPages(UInt32 pages)
{
    if (pages == m_numPages)
        return;
    // The pages below the editor's page are drawn where the canvas reaches; the canvas
    // itself keeps the page view's frame. A document's pages grow or shrink the canvas.
    m_numPages = pages;
    pages_changed();
    Invalidate();
}

HIRect LayoutCanvasView::pageRectForPageNumber(UInt32 page) const
{
    // A document's pages start at the top left of all of them.
    const HIRect frame = m_pagesRole ? HIRectMake(0, 0, 0, 0) : const_cast<LayoutCanvasView*>(this)->Frame();
    return HIRectMake(frame.origin.x, frame.origin.y + float(page) * (m_printInfo.paperHeight + pageSeparatorHeight()),
        m_printInfo.paperWidth, m_printInfo.paperHeight);
}

NSSize LayoutCanvasView::documentSizeInPage() const
{
    const CanvasPrintInfo& p = m_printInfo;
    return { p.paperWidth - p.leftMargin - p.rightMargin + 2 * defaultLineFragmentPadding(),
        p.paperHeight - p.topMargin - p.bottomMargin };
}

bool LayoutCanvasView::knowsPageRange(NSRange* range) const
{
    if (range)
        range->length = m_numPages;
    return true;
}

HIRect LayoutCanvasView::rectForPage(UInt32) const { return editorFrameForTextObject(ObjectRecHandle()); }

float LayoutCanvasView::defaultLineFragmentPadding()
{
    static const float padding = NSTextContainer(NSSize { 100, 100 }).lineFragmentPadding();
    return padding;
}

HIRect LayoutCanvasView::editorFrameForTextObject(ObjectRecHandle text) const
{
    RgnHandle region = gEditorContainerInfo.region;
    if (!region || EmptyRgn(region))
        return HIRectMake(2222, 2222, 555, 555);
    Rect bounds {};
    GetRegionBounds(region, &bounds);
    const float width = float(bounds.right - bounds.left), height = float(bounds.bottom - bounds.top);
    const Point offset = GetCocoaTextEditorPageOffset();
    if (ObjectRecHandle panel = ContainerInfoPanel(gEditorContainerInfo); panel && *panel) {
        const Rect r = (*panel)->rect;
        return HIRectMake(float(r.left + offset.h), float(r.top + offset.v), width, height);
    }
    if (text && *text) {
        // The text area centred on what the text draws.
        const Rect image = (*text)->totalImageRect;
        const float cx = (image.left + image.right) / 2.0f, cy = (image.top + image.bottom) / 2.0f;
        return HIRectMake(std::floor(cx - width / 2) + offset.h, std::floor(cy - height / 2) + offset.v, width, height);
    }
    // The text on page 0 inside its left and top margins, the line padding reaching into
    // the left one.
    const HIRect page = pageRectForPageNumber(0);
    return HIRectMake(page.origin.x + m_printInfo.leftMargin - defaultLineFragmentPadding(),
        page.origin.y + m_printInfo.topMargin, width, height);
}

bool CompleteEditorLayout(NSLayoutManager& manager, const std::vector<NSTextContainer*>& containers,
    NSTextContainer* container, bool atEnd, const std::function<void()>& removePage)
{
    if (container && atEnd) {
        const auto at = std::find(containers.begin(), containers.end(), container);
        if (at != containers.end())
            for (std::size_t behind = std::size_t(containers.end() - at) - 1; behind > 0; --behind)
                if (removePage)
                    removePage();
        return false;
    }
    if (containers.empty() || (container && container != containers.back()))
        return false;
    return manager.glyphRangeForTextContainer(containers.back()).length > 0;
}
