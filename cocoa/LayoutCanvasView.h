// The view behind the editor's text view: the current document's page and objects at the
// page's zoom and scroll position, everything but the selection dimmed, and the text area
// framed with handles. A click outside the text area ends editing with the text written
// back; a press on the frame around it resizes a free text's editing box.
//
// In a text document's window laid out in pages it is instead the scroll view's content:
// the paper of each page (in the document's background colour) one below the other with
// a gap between them, the text area of each framed, and the text view over it showing
// the text that flows from page to page.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/appkit/AttributedString.h"
#include "platform/cf/NSValues.h"
#include "views/framework/TView.h"

#include <functional>
#include <vector>

class ZQTextView;
class NSLayoutManager;
class NSTextContainer;

// The paper the canvas lays its pages out on and the margins of each page, in points.
struct CanvasPrintInfo {
    float paperWidth = 612, paperHeight = 792;
    float leftMargin = 72, rightMargin = 72, topMargin = 72, bottomMargin = 72;
    bool operator==(const CanvasPrintInfo&) const = default;
};

class LayoutCanvasView : public TView {
public:
    // Makes the canvas at the back of the window's content view (registering the class
    // once); it draws around `textView`.
    static OSStatus Create(WindowRef window, ZQTextView* textView, LayoutCanvasView** outView);
    // Makes the canvas of a document's pages as the scroll view's content; `textView` is
    // moved onto it and shows the pages' text.
    static OSStatus CreateForPages(HIViewRef scrollView, ZQTextView* textView, LayoutCanvasView** outView);
    ~LayoutCanvasView() override;

    ControlKind GetKind() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    OSStatus BoundsChanged(UInt32 attributes, const HIRect& previousBounds, const HIRect& currentBounds,
        RgnHandle invalidRegion) override;

    // Pages, shown at the text view's zoom: the size of all of them with the gaps between
    // and the point of them shown at the canvas's top left (kept within them), both in
    // pixels at the zoom, and where page n's text container lies in points before
    // scrolling (the pages are centred when the canvas is wider).
    bool showsPages() const { return m_pagesRole; }
    HISize imageSize() const;
    HIPoint scrollOrigin() const { return m_scrollOrigin; }
    void scrollTo(HIPoint origin);
    // The text view's zoom changed: the pages, their scroll extents and position follow.
    void zoomChanged() { pages_changed(); }
    // Scrolls the least that shows the rectangle (pages' points) from top to bottom, and
    // the scroll bars follow.
    void scrollRectToVisible(const NSRect& rect);
    NSPoint textOriginForPage(UInt32 page) const;
    // The canvas covers the window's whole content area.
    void fitToWindow();

    // Pages: one under the editor's text, a page more for each text container the text
    // flows into. Page n lies below page n - 1 with a separator between them.
    const CanvasPrintInfo& printInfo() const { return m_printInfo; }
    void setPrintInfo(const CanvasPrintInfo& info);
    UInt32 numberOfPages() const { return m_numPages; }
    // A new count redraws the canvas and, when it grew, the strip of the new pages.
    void setNumberOfPages(UInt32 pages);
    static constexpr float pageSeparatorHeight() { return 5; }
    // Page n's paper in the canvas's coordinates (a document's pages: in points, before
    // scrolling and zoom).
    HIRect pageRectForPageNumber(UInt32 page) const;
    // The text area of a page: the paper within its margins, widened by the line fragment
    // padding on both sides so that the padding stays inside the margins.
    NSSize documentSizeInPage() const;
    // Printing: the pages there are, and the text view's frame for every page.
    bool knowsPageRange(NSRange* range) const;
    HIRect rectForPage(UInt32 page) const;
    // Where the text view lies: the editor's text area; {2222, 2222, 555, 555} when the
    // editor has no container region yet.
    HIRect editorFrameForTextObject(ObjectRecHandle text) const;
    // The line fragment padding of a new text container (measured once).
    static float defaultLineFragmentPadding();

private:
    explicit LayoutCanvasView(HIViewRef view);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    // The text view's frame grown by the frame strokes' width: where a press resizes.
    HIRect resize_band() const;
    void track_resize(HIPoint start, int directionH, int directionV);
    void draw_pages(CGContextRef context);
    void fill_paper_background(CGContextRef context, const CGRect& paper) const;
    // The pages changed size or number: the text view and the scroll bars follow.
    void pages_changed();
    float centring() const;
    // Pixels a page's point takes on screen (1 but for a document's pages), and a
    // rectangle of the pages' points on screen before scrolling.
    float zoom() const;
    HIRect on_screen(const HIRect& r) const;
    static OSStatus scroll_event(EventHandlerCallRef call, EventRef event, void* data);

    ZQTextView* m_textView = nullptr;
    CanvasPrintInfo m_printInfo;
    UInt32 m_numPages = 0;
    bool m_pagesRole = false;
    HIPoint m_scrollOrigin {};
    EventHandlerRef m_scrollHandler = nullptr;
};

// After a layout pass over `container` (null: over the manager's text as a whole):
// when layout ended in that container, the pages of the containers behind it are
// removed (`removePage` once for each); otherwise, when the container is the manager's
// last one or none is given and text is left over for the last container, the text
// overflows. Answers whether the text overflows its containers.
bool CompleteEditorLayout(NSLayoutManager& manager, const std::vector<NSTextContainer*>& containers,
    NSTextContainer* container, bool atEnd, const std::function<void()>& removePage);
