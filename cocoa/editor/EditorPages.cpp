/*
 * Flows one text view's text through a chain of page-sized containers shown in a scroll view. make
 * builds the scroll view, the canvas and the first container, then becomes the layout manager's
 * delegate; from there each completed layout calls back and pages are added or removed to fit.
 * m_containers owns the containers while the layout manager refers to them by pointer, so both
 * lists and the canvas's page count must change together. The destructor undoes the arrangement,
 * so the window and the text view must outlive the object.
 */
#include "cocoa/editor/EditorPages.h"

#include "cocoa/ZQTextView.h"
#include "platform/toolbox/HIView.h"

namespace lv::editor {

DocumentPages::DocumentPages(WindowRef window, ZQTextView* view)
    : m_window(window)
    , m_view(view)
{
}

std::unique_ptr<DocumentPages> DocumentPages::make(WindowRef window, ZQTextView* view, const CanvasPrintInfo& paper)
{
    if (!window || !view)
        return nullptr;
    // Held by the smart pointer from here on, so each early return below also runs the destructor.
    std::unique_ptr<DocumentPages> pages(new DocumentPages(window, view));
    if (HIScrollViewCreate(kHIScrollViewOptionsVertScroll | kHIScrollViewOptionsHorizScroll, &pages->m_scrollView) != noErr)
        return nullptr;
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    HIViewAddSubview(content, pages->m_scrollView);
    HIViewSetVisible(pages->m_scrollView, true);
    pages->fitToWindow();
    if (LayoutCanvasView::CreateForPages(pages->m_scrollView, view, &pages->m_canvas) != noErr) {
        // The text view stays where it was: the scroll view goes alone.
        DisposeControl(pages->m_scrollView);
        // Null tells the destructor that the text view was not moved and that there is nothing
        // left to dispose of.
        pages->m_scrollView = nullptr;
        return nullptr;
    }
    // The paper must be set before new_container, which takes its size from the canvas.
    pages->m_canvas->setPrintInfo(paper);
    // The first page takes the place of the view's own container; the layout adds the
    // pages the text needs.
    NSLayoutManager& manager = view->layoutManager();
    pages->m_containers.push_back(pages->new_container());
    manager.setTextContainer(pages->m_containers.back().get());
    pages->m_canvas->setNumberOfPages(1);
    // The delegate must be in place before the layout, since its callback is what adds the second
    // and later pages.
    manager.setDelegate(pages.get());
    manager.ensureLayout();
    LayoutCanvasView* canvas = pages->m_canvas;
    // The handler keeps a bare pointer to the canvas, so the destructor clears it before the
    // scroll view is disposed of.
    view->setRevealHandler([canvas](NSRect r) { canvas->scrollRectToVisible(r); });
    view->Invalidate();
    return pages;
}

DocumentPages::~DocumentPages()
{
    NSLayoutManager& manager = m_view->layoutManager();
    // Another delegate may have been set since; that one is left alone.
    if (manager.delegate() == this)
        manager.setDelegate(nullptr);
    m_view->setRevealHandler(nullptr);
    m_view->setPageOrigins({});
    m_view->setScrollOrigin({ 0, 0 });
    // The view's own container replaces the pages' ones.
    m_view->setShapedContainer(false);
    if (m_scrollView) {
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(m_window), kHIViewWindowContentID, &content);
        // The text view must leave the scroll view first, because DisposeControl takes embedded
        // views with it.
        HIViewRemoveFromSuperview(m_view->GetViewRef());
        if (content)
            HIViewAddSubview(content, m_view->GetViewRef());
        HIViewSetVisible(m_view->GetViewRef(), true);
        DisposeControl(m_scrollView);
    }
}

std::unique_ptr<NSTextContainer> DocumentPages::new_container() const
{
    const NSSize size = m_canvas ? m_canvas->documentSizeInPage() : NSSize { 100, 100 };
    auto container = std::make_unique<NSTextContainer>(size);
    container->setLineFragmentPadding(LayoutCanvasView::defaultLineFragmentPadding());
    return container;
}

void DocumentPages::addPage()
{
    // Stored before the manager gets the pointer, so the container has an owner from the start.
    m_containers.push_back(new_container());
    m_view->layoutManager().addTextContainer(m_containers.back().get());
    m_canvas->setNumberOfPages(numberOfPages());
}

void DocumentPages::removePage()
{
    if (m_containers.size() <= 1)
        return;
    // The manager lets go of the container before pop_back destroys it.
    m_view->layoutManager().removeTextContainer(m_containers.back().get());
    m_containers.pop_back();
    m_canvas->setNumberOfPages(numberOfPages());
}

void DocumentPages::layoutManagerDidCompleteLayoutForTextContainer(NSLayoutManager& manager,
    NSTextContainer* container, bool atEnd)
{
    // A copy, so removePage can shorten the manager's own list while this one is in use.
    const std::vector<NSTextContainer*> containers = manager.textContainers();
    m_overflows = CompleteEditorLayout(manager, containers, container, atEnd, [this] { removePage(); });
    // Text left over for the last page goes on on a new one; the text is laid out again
    // into it when the manager is next asked.
    if (m_overflows && numberOfPages() < kMaxPages)
        addPage();
}

void DocumentPages::setPrintInfo(const CanvasPrintInfo& paper)
{
    if (paper == m_canvas->printInfo())
        return;
    m_canvas->setPrintInfo(paper);
    // Read after the canvas has the new paper; the containers are resized in place, so the
    // manager's pointers to them stay valid.
    const NSSize size = m_canvas->documentSizeInPage();
    for (auto& c : m_containers)
        c->setContainerSize(size);
    // Every page's lines change with the paper.
    m_view->layoutManager().invalidateLayout();
    m_view->layoutManager().ensureLayout();
    m_view->Invalidate();
}

void DocumentPages::fitToWindow()
{
    Rect bounds {};
    GetWindowBounds(m_window, kWindowContentRgn, &bounds);
    // The frame starts at 0, 0 because it is relative to the content view: bounds from 100 to 740
    // give a width of 640.
    const HIRect frame = HIRectMake(0, 0, float(bounds.right - bounds.left), float(bounds.bottom - bounds.top));
    HIViewSetFrame(m_scrollView, &frame);
}

}
