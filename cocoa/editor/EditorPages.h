// A text document laid out in pages ("Wrap to Page"): the window shows a scroll view of
// the pages of its paper, the text view lies over them, and the text flows through one
// text container per page. A page is added when text is left over for the last one and
// the pages behind the one where the text ends are taken away, as the layout finds them.
#pragma once

#include "cocoa/LayoutCanvasView.h"
#include "platform/appkit/LayoutManager.h"
#include "platform/toolbox/MacWindows.h"

#include <memory>
#include <vector>

class ZQTextView;

namespace lv::editor {

class DocumentPages : public NSLayoutManagerDelegate {
public:
    // Lays the text view's text out in pages of `paper` in the window (the view is moved
    // into the pages' scroll view). Null when the views cannot be made.
    static std::unique_ptr<DocumentPages> make(WindowRef window, ZQTextView* view, const CanvasPrintInfo& paper);
    // Puts the text view back in the window's content with its own one container.
    ~DocumentPages() override;
    DocumentPages(const DocumentPages&) = delete;
    DocumentPages& operator=(const DocumentPages&) = delete;

    void layoutManagerDidCompleteLayoutForTextContainer(NSLayoutManager& manager, NSTextContainer* container,
        bool atEnd) override;

    // A page more (its container at the end of the layout manager's), and the last one
    // less (never the first).
    void addPage();
    void removePage();
    UInt32 numberOfPages() const { return UInt32(m_containers.size()); }
    // Whether text is left over after the last page when it holds text itself (the bound
    // on pages reached). A last page left empty by a line too tall for any page is not
    // followed by another.
    bool textOverflows() const { return m_overflows; }
    void setPrintInfo(const CanvasPrintInfo& paper);
    // The scroll view takes the window's whole content.
    void fitToWindow();
    LayoutCanvasView* canvas() const { return m_canvas; }
    HIViewRef scrollView() const { return m_scrollView; }

    // No document grows beyond this many pages.
    static constexpr UInt32 kMaxPages = 10000;

private:
    DocumentPages(WindowRef window, ZQTextView* view);
    std::unique_ptr<NSTextContainer> new_container() const;

    WindowRef m_window;
    ZQTextView* m_view;
    HIViewRef m_scrollView = nullptr;
    LayoutCanvasView* m_canvas = nullptr;
    std::vector<std::unique_ptr<NSTextContainer>> m_containers;
    bool m_overflows = false;
};

}
