// A grid of equal cells that flows with the width it is given: as many columns as fit,
// rows from the top down, the leftover width of a row stretched into the cells or used to
// push them right or centre them. Inside a scroll view every cell is placed and the view
// grows to hold them; outside one the cells that do not fit are hidden.
#pragma once

#include <vector>

namespace lv {

struct FlowLayoutSizing {
    double minWidth = 100, minHeight = 100;
    int padding = 10;
    // Bit 0 alone: cells pushed right; bit 1 alone: cells at the left; both: centred;
    // neither: the cells stretch across the row.
    int spring = 0;
    bool oneColumn = false;
    bool operator==(const FlowLayoutSizing&) const = default;
};

// A cell's frame in the view's own coordinates (y grows upwards).
struct FlowFrame {
    double x = 0, y = 0, width = 0, height = 0;
    bool hidden = false;
};

struct FlowLayoutResult {
    std::vector<FlowFrame> frames;
    int columns = 0, rows = 0;
    // Inside a scroll view: the height the view takes (at least the content height).
    double frameHeight = 0;
};

// How many steps of `step` fit within `limit`, counted the way the layout counts them
// (at least one for a limit not below 0). A step below one point fits none: a count by
// such steps would never end.
int CountFlowSteps(double step, double limit);

// Lays out `count` cells in a view of width × height.
FlowLayoutResult LayoutFlow(const FlowLayoutSizing& sizing, double width, double height, int count, bool inScrollView,
    double contentHeight);

// The view's state: its sizing, the element count (never below 0) and the size of its
// last layout, with which an unchanged size lays nothing out again.
class ZQFlowLayout {
public:
    // False when the sizing was the same (nothing is laid out again).
    bool setSizing(const FlowLayoutSizing& sizing);
    const FlowLayoutSizing& sizing() const { return m_sizing; }
    void addSubview() { ++m_numElements, forceLayout(); }
    void willRemoveSubview() { m_numElements = m_numElements > 0 ? m_numElements - 1 : 0, forceLayout(); }
    int numElements() const { return m_numElements; }
    void forceLayout() { m_lastWidth = m_lastHeight = 0; }
    // Null when the size is the one laid out last.
    const FlowLayoutResult* layout(double width, double height, bool inScrollView, double contentHeight);

private:
    FlowLayoutSizing m_sizing;
    int m_numElements = 0;
    double m_lastWidth = 0, m_lastHeight = 0;
    FlowLayoutResult m_result;
};

}
