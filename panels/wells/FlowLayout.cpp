/*
 * Works out where equal cells go in a view, and remembers the last view size so that an unchanged
 * one costs nothing. LayoutFlow counts columns and rows with CountFlowSteps, turns the leftover
 * width into a cell width or left margin, then places the cells row by row. ZQFlowLayout keeps the
 * result, and forceLayout makes its next layout call compute again.
 */
#include "panels/wells/FlowLayout.h"

#include <algorithm>
#include <cmath>

namespace lv {

// The loop runs one step past the limit, so the last step is taken off unless it was the only one.
// Step 110 with limit 330 passes 110, 220, 330 and 440 and gives 3; with limit 50 it still gives
// 1.
int CountFlowSteps(double step, double limit)
{
    if (limit < 0 || step < 1)
        return 0;
    int count = 0;
    double s = 0;
    do {
        ++count;
        s = std::trunc(s + step);
    } while (s <= limit);
    return count > 1 ? count - 1 : count;
}

FlowLayoutResult LayoutFlow(const FlowLayoutSizing& sizing, double W, double H, int n, bool inScrollView,
    double contentHeight)
{
    FlowLayoutResult out;
    n = std::max(0, n);
    out.frames.resize(std::size_t(n));
    const double P = sizing.padding;
    const double availW = std::trunc(W - 2 * P), availH = std::trunc(H - 2 * P);
    const double cw = sizing.oneColumn ? availW : std::min(sizing.minWidth, availW), ch = sizing.minHeight;
    const int cols = CountFlowSteps(cw + P, availW + P), rows = CountFlowSteps(P + ch, availH + P);
    out.columns = cols;
    out.rows = rows;
    out.frameHeight = contentHeight;
    if (cols == 0 || n == 0 || (!inScrollView && rows == 0)) {
        for (FlowFrame& f : out.frames)
            f.hidden = true;
        return out;
    }
    const int k = std::min(cols, n);
    // Fewer cells than columns share the whole leftover. Truncated counting can make extra
    // negative: step 110.5 fits 3 times in 330, extra is -1.5, and stretched cells shrink by 0.5
    // while room stays 0.
    const double extra = (availW + P) - k * (cw + P), share = extra / k, room = std::max(extra, 0.0);
    double w = cw, g = P;
    switch (sizing.spring & 3) {
    case 0: w = cw + share; break;
    case 1: g = P + room; break;
    case 2: break;
    case 3: g = P + room * 0.5; break;
    }
    const double t = double(sizing.padding / 2);
    const int rowLimit = inScrollView ? (n + cols - 1) / cols : rows;
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const int r = i / cols, c = i % cols;
        FlowFrame& f = out.frames[std::size_t(i)];
        if (r >= rowLimit) {
            f.hidden = true;
            continue;
        }
        // With H 300, padding 10 and height 100, rows start at y 195 and 85.
        f = { g + c * (P + w), H - t - (r + 1) * ch - r * P, w, ch, false };
        used = r + 1;
    }
    if (inScrollView) {
        const double needed = used * (ch + P);
        out.frameHeight = std::max(needed, contentHeight);
    }
    return out;
}

bool ZQFlowLayout::setSizing(const FlowLayoutSizing& sizing)
{
    if (sizing == m_sizing)
        return false;
    m_sizing = sizing;
    forceLayout();
    return true;
}

const FlowLayoutResult* ZQFlowLayout::layout(double width, double height, bool inScrollView, double contentHeight)
{
    if (width == m_lastWidth && height == m_lastHeight)
        return nullptr;
    m_lastWidth = width;
    m_lastHeight = height;
    m_result = LayoutFlow(m_sizing, width, height, m_numElements, inScrollView, contentHeight);
    // Points into the object, so the next computed layout overwrites it.
    return &m_result;
}

}
