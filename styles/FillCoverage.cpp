#include "styles/FillCoverage.h"

#include "foundation/ParallelBands.h"
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "render/RenderServices.h"
#include "styles/MaskReduction.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Sample lines a pixel row, and x units (of 24.8 fixed point) a pixel.
constexpr int kRows = 15;
constexpr int kCols = 256;

struct Point256 {
    std::int32_t x, y; // 1/256 pixel, y down, rows of the whole world
    bool operator==(const Point256&) const = default;
};

// One edge of a part's polygon, oriented downwards (dir −1 when it was drawn upwards).
struct Line {
    Point256 p1, p2;
    int dir;
};

// An edge's sample lines: ytop … ybot − 1 of the whole world.
struct Span {
    int ytop, ybot, line;
};

struct Part {
    std::vector<Line> lines;
    std::vector<Span> spans; // of the lines that cross a sample line, by ytop and then line
    std::int32_t top = INT32_MAX, bottom = INT32_MIN; // of its edges
    int xmin = 0, xmax = 0; // the pixel columns it is drawn in
};

// Round half to even of v / 2^shift, as a double's conversion to 24.8 rounds.
std::int32_t round_even_shift(std::int64_t v, int shift)
{
    const std::int64_t d = std::int64_t(1) << shift;
    std::int64_t q = v >> shift, r = v & (d - 1);
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return std::int32_t(q);
}

// Builds a part's polygon as the general renderer's path does: a line to the current
// point is dropped (but the first of a subpath), a line continuing the last one in the
// same direction replaces it, a close adds the line back to the start and drops it
// again, and every subpath closes for the fill.
class PolygonBuilder {
public:
    explicit PolygonBuilder(Part& part)
        : m_part(part)
    {
    }
    void move_to(Point256 p)
    {
        finish();
        m_points.assign(1, p);
        m_lastIsLine = false;
    }
    void line_to(Point256 p)
    {
        if (m_points.empty())
            return;
        if (m_lastIsLine && p == m_points.back())
            return;
        if (m_lastIsLine) {
            const Point256 a = m_points[m_points.size() - 2], b = m_points.back();
            if (a == b) {
                m_points.pop_back();
            } else {
                const std::int64_t pdx = b.x - a.x, pdy = b.y - a.y, sdx = p.x - b.x, sdy = p.y - b.y;
                const bool backwards = ((pdx ^ sdx) | (pdy ^ sdy)) < 0;
                if (pdy * sdx == sdy * pdx && !backwards)
                    m_points.pop_back();
            }
        }
        m_points.push_back(p);
        m_lastIsLine = true;
    }
    void close()
    {
        if (m_points.empty())
            return;
        line_to(m_points.front());
        if (m_lastIsLine)
            m_points.pop_back();
        m_lastIsLine = m_points.size() > 1;
        finish();
        m_points.clear();
    }
    void finish()
    {
        const std::size_t n = m_points.size();
        if (n > 1) {
            for (std::size_t i = 0; i + 1 < n; ++i)
                add_edge(m_points[i], m_points[i + 1]);
            add_edge(m_points[n - 1], m_points[0]);
        }
        m_points.clear();
    }
    void reserve(std::size_t points)
    {
        m_part.lines.reserve(m_part.lines.size() + points);
        m_points.reserve(points);
    }
    bool rectilinear = true;
    bool outside = false; // an edge reaches past the world's left or right

    std::int32_t maxX = 0;

private:
    void add_edge(Point256 a, Point256 b)
    {
        if (a.x != b.x && a.y != b.y)
            rectilinear = false;
        if (std::min(a.x, b.x) < 0 || std::max(a.x, b.x) > maxX)
            outside = true;
        if (a.y == b.y)
            return;
        int dir = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            dir = -1;
        }
        m_part.lines.push_back({ a, b, dir });
        m_part.top = std::min(m_part.top, a.y);
        m_part.bottom = std::max(m_part.bottom, b.y);
    }
    Part& m_part;
    std::vector<Point256> m_points;
    bool m_lastIsLine = false;
};

struct QuoRem {
    std::int64_t quo, rem;
};

struct Edge {
    int ytop, ybot, dir; // sample lines ytop … ybot − 1
    bool crossesTop; // of the band: it starts above the band's first sample line
    std::int64_t cell;
    // dxdy is kept with its remainder in 0 … dy − 1, so that a step carries only upwards;
    // halfStep is half of the step as the truncating division halves it, the way a full
    // row goes back from its first sample line to its top.
    QuoRem x, dxdy, dxdyFull, halfStep;
    std::int64_t dy; // 1 for a vertical edge, whose steps are 0
    // A full row's width in the units of `x`'s remainder, and the share of the row's
    // height (in sample lines) that one cell's width of it takes: the same for every row.
    std::int64_t rowDx;
    QuoRem cellHeight;
    // What x holds above the crossing itself, dy − ⌊dy / 2⌋ of its remainder (0 for a
    // vertical edge), so that x.quo is the crossing rounded half up to a cell: the cell
    // is the quotient, with no comparison at each step.
    std::int64_t bias;
    int line; // of the edge in its part, which settles ties of ytop
};

void normalize(QuoRem& q, std::int64_t dy)
{
    if (q.rem < 0) {
        --q.quo;
        q.rem += dy;
    } else if (q.rem >= dy) {
        ++q.quo;
        q.rem -= dy;
    }
}

void set_cell(Edge& e) { e.cell = e.x.quo; }

void step(Edge& e, const QuoRem& by)
{
    e.x.quo += by.quo;
    e.x.rem += by.rem;
    normalize(e.x, e.dy);
    set_cell(e);
}

int grid_y(std::int32_t y) { return int((std::int64_t(y) * kRows + 128) >> 8); }

// The sample lines of each of a part's lines, in the order the converter meets them.
// Sorted by pixel row in one counting pass (in line order within a row), then by sample
// line within each row, which holds few.
void order_spans(Part& part, int rows)
{
    std::vector<Span> spans;
    spans.reserve(part.lines.size());
    std::vector<int> start(std::size_t(rows) + 2, 0);
    auto row_of = [rows](int ytop) { return std::clamp(ytop < 0 ? -1 : ytop / kRows, -1, rows) + 1; };
    for (std::size_t i = 0; i < part.lines.size(); ++i) {
        const int ytop = grid_y(part.lines[i].p1.y), ybot = grid_y(part.lines[i].p2.y);
        if (ybot > ytop) {
            spans.push_back({ ytop, ybot, int(i) });
            ++start[std::size_t(row_of(ytop))];
        }
    }
    int at = 0;
    for (int& n : start)
        at += std::exchange(n, at);
    part.spans.resize(spans.size());
    for (const Span& span : spans)
        part.spans[std::size_t(start[std::size_t(row_of(span.ytop))]++)] = span;
    // Each bucket now ends where the next begins; a row holds few spans, while rows past
    // either side of the world share a bucket that may hold many.
    auto sample_line_order = [](const Span& a, const Span& b) { return a.ytop != b.ytop ? a.ytop < b.ytop : a.line < b.line; };
    for (std::size_t b = 0, from = 0; b < start.size(); from = std::size_t(start[b++]))
        if (std::size_t(start[b]) > from + 1)
            std::sort(part.spans.begin() + long(from), part.spans.begin() + start[b], sample_line_order);
}

// The coverage cells of one pixel row: covered height and uncovered area per pixel, in
// 2 × 256 × 15 parts of a pixel, and a bit for each pixel touched, so that the sweep finds
// them in order without sorting.
class Cells {
public:
    // The storage stays with the thread, all clear between rows: a pass allocates nothing
    // once its first row is done. The cell of a part's right column end (at most `width`)
    // is a sink for what lies right of the part, which covers nothing drawn.
    explicit Cells(int width)
        : m_width(width)
    {
        const std::size_t n = std::size_t(width) + 1;
        m_words = (n + 63) / 64;
        if (cellStore.size() < n) {
            cellStore.assign(n, Cell {});
            touchedStore.assign(m_words, 0);
        }
        // Thread-local storage is looked up once, not at every touch.
        m_view = { cellStore.data(), touchedStore.data() };
    }
    // The columns a part is drawn in: a row's cells left of them count only towards the
    // cover carried into the first, and cells right of them are dropped, so that a full
    // row's edge measured from the row's top cannot reach past the part's extent.
    void set_columns(int xmin, int xmax)
    {
        m_xmin = xmin;
        m_xmax = xmax;
    }
    // A cell that may lie outside the part's columns (a full row's edge measured from the
    // row's top, beside a vertex inside the row).
    __attribute__((always_inline)) void add(std::int64_t ix, int height, int area)
    {
        if (ix < m_xmin) {
            m_leftCover += height;
            return;
        }
        m_view.add(std::size_t(std::min<std::int64_t>(ix, m_xmax)), height, area);
    }
    struct Cell {
        int height = 0, area = 0;
    };
    // The cells as a loop keeps them in registers, and a bit for each pixel touched. The
    // sweep reads every word of those bits: it writes all of the row's bytes anyway, 64 for
    // each word, while a second bit a touch (a word of words) kept each touch waiting on the
    // one before it, the touches of a sample line falling mostly in one word.
    struct View {
        Cell* cells;
        std::uint64_t* touched;
        // A cell of 0 … width.
        __attribute__((always_inline)) void add(std::size_t i, int height, int area) const
        {
            touched[i >> 6] |= std::uint64_t(1) << (i & 63);
            cells[i].height += height;
            cells[i].area += area;
        }
    };
    View view() const { return m_view; }
    // Writes the row's coverage as brightness (255 empty), as an opaque fill composited
    // over what `row` holds or, when `fresh`, over white without reading it: every byte of
    // the row is written once. Clears the cells.
    void blit(UInt8* row, bool fresh) { fresh ? sweep<true>(row) : sweep<false>(row); }
    // Clears the cells of a row that is not drawn.
    void discard()
    {
        for (std::size_t word = 0; word < m_words; ++word)
            for (std::uint64_t bits = std::exchange(m_view.touched[word], 0); bits; bits &= bits - 1)
                m_view.cells[word * 64 + std::size_t(__builtin_ctzll(bits))] = Cell {};
        m_leftCover = 0;
    }

private:
    template <bool fresh> void sweep(UInt8* row);
    static thread_local std::vector<Cell> cellStore;
    static thread_local std::vector<std::uint64_t> touchedStore;
    View m_view;
    int m_width;
    std::size_t m_words;
    int m_xmin = 0, m_xmax = 0;
    int m_leftCover = 0;
};

thread_local std::vector<Cells::Cell> Cells::cellStore;
thread_local std::vector<std::uint64_t> Cells::touchedStore;

UInt8 area_to_alpha(int c) { return UInt8((c + (c << 4) + 256) >> 9); }

// Coverage a over brightness b: the covered share moves towards full as an opaque fill
// over it, rounded in one step as the general renderer's blend of a partly covered span
// rounds it (with 0x7F), so that overlapping parts meet as they do there.
void put(UInt8* row, int from, int to, UInt8 a)
{
    if (a == 0 || from >= to)
        return;
    if (a == 255) {
        std::memset(row + from, 0, std::size_t(to - from));
        return;
    }
    const unsigned keep = 255u - a, add = 255u * a + 0x7F;
    for (int x = from; x < to; ++x) {
        const unsigned t = (255u - row[x]) * keep + add;
        row[x] = UInt8(255 - ((t + (t >> 8)) >> 8));
    }
}

// Coverage a over white.
void put_fresh(UInt8* row, int from, int to, UInt8 a)
{
    if (to - from == 1)
        row[from] = UInt8(255 - a);
    else if (from < to)
        std::memset(row + from, 255 - a, std::size_t(to - from));
}

template <bool fresh> void Cells::sweep(UInt8* row)
{
    auto fill = [](UInt8* r, int from, int to, UInt8 a) { fresh ? put_fresh(r, from, to, a) : put(r, from, to, a); };
    // Outside the part's columns nothing is drawn; with no cover carried in or out that is
    // what the sweep writes there anyway, in the same run as the row's own empty ends.
    int cover = m_leftCover * 2 * kCols;
    int prev = 0;
    if (cover) {
        fill(row, 0, m_xmin, 0);
        prev = m_xmin;
    }
    for (std::size_t word = 0; word < m_words; ++word) {
        std::uint64_t bits = m_view.touched[word];
        if (!bits)
            continue;
        m_view.touched[word] = 0;
        for (; bits; bits &= bits - 1) {
            const int x = int(word * 64) + __builtin_ctzll(bits);
            Cell& c = m_view.cells[std::size_t(x)];
            if (x < m_xmax) {
                fill(row, prev, x, area_to_alpha(cover));
                cover += c.height * 2 * kCols;
                fill(row, x, x + 1, area_to_alpha(cover - c.area));
                prev = x + 1;
            }
            c = Cell {};
        }
    }
    if (cover) {
        fill(row, prev, m_xmax, area_to_alpha(cover));
        prev = m_xmax;
    }
    fill(row, prev, m_width, 0);
    m_leftCover = 0;
}

// One part's edges over rows first … end − 1 of the world, scan converted row by row.
class Converter {
public:
    Converter(const Part& part, int first, int end, Cells& cells)
        : m_cells(cells)
        , m_edges(edgeStore)
        , m_active(activeStore)
        , m_first(first)
    {
        cells.set_columns(part.xmin, part.xmax);
        m_ymax = std::min(end, int((std::int64_t(part.bottom) + 255) >> 8));
        start(part, std::max(first, int(part.top >> 8)));
        // Edges crossing a band's top in one cell lie in the order the general renderer's
        // rows above gave them, which no rule recovers: the rows from the part's top are
        // then stepped through as it steps them, and drawn from the band's first on. Such
        // ties are rare, and every other order is the cells' own.
        if (first > 0 && ties_among_active())
            start(part, std::max(0, int(part.top >> 8)));
    }
    // Rows up to `written` − 1 are written; the rest are written white as the rows are
    // reached, or with the part's coverage over white, so that each byte of a band is
    // written once where no other part overlaps.
    void run(const lv::MaskPixels& out, int w, int& written)
    {
        std::size_t next = m_next;
        for (int i = m_ymin; i < m_ymax;) {
            int j = i + 1;
            // New edges of the row: their heights count, and when every one starts on the
            // row's first sample line the row may still be measured whole.
            int lastSub = -1;
            for (std::size_t k = next; k < m_edges.size() && m_edges[k].ytop < (i + 1) * kRows; ++k) {
                m_minBot = std::min(m_minBot, m_edges[k].ybot);
                lastSub = m_edges[k].ytop - i * kRows;
            }
            bool full = false;
            if (lastSub <= 0) {
                insert_starting(i * kRows, next);
                if (m_active.empty()) {
                    m_minBot = INT_MAX;
                    j = next < m_edges.size() ? std::min(m_ymax, m_edges[next].ytop / kRows) : m_ymax;
                    i = std::max(j, i + 1);
                    continue;
                }
                full = can_do_full_row(i * kRows);
            }
            if (full) {
                full_row(i * kRows);
            } else {
                for (int sub = 0; sub < kRows; ++sub) {
                    const int y = i * kRows + sub;
                    insert_starting(y, next);
                    sub_row(y);
                }
            }
            if (i < m_first) {
                m_cells.discard();
                i = j;
                continue;
            }
            const bool fresh = written <= i;
            for (; written < i; ++written)
                std::memset(out.row(written), 0xFF, std::size_t(w));
            m_cells.blit(out.row(i), fresh);
            written = std::max(written, i + 1);
            i = j;
        }
    }

private:
    // The edges of rows `from` … m_ymax − 1, those starting there or above it taken up.
    __attribute__((always_inline)) void start(const Part& part, int from)
    {
        m_edges.clear();
        m_active.clear();
        m_next = 0;
        m_minBot = INT_MIN;
        m_ymin = from;
        const int ymin = m_ymin * kRows, ymax = m_ymax * kRows;
        for (const Span& span : part.spans) {
            if (span.ytop >= ymax)
                break;
            if (span.ybot > ymin)
                add_edge(part.lines[std::size_t(span.line)], span);
        }
        // Edges cut at the first row start together: among them the part's order counts.
        auto cut = std::find_if(m_edges.begin(), m_edges.end(), [ymin](const Edge& e) { return e.ytop > ymin; });
        // Below the world's top, a band's edges that cross its top were active before it in
        // the general renderer, which drew the rows above first: they are taken as active
        // already, in the part's order, each after the cells it ties, and only those
        // starting on the band's first sample line are merged in as edges starting together.
        const bool band = from > 0;
        std::sort(m_edges.begin(), cut, [band](const Edge& a, const Edge& b) {
            return band && a.crossesTop != b.crossesTop ? a.crossesTop : a.line < b.line;
        });
        for (; band && m_next < m_edges.size() && m_edges[m_next].crossesTop; ++m_next)
            insert_one(&m_edges[m_next]);
    }
    void add_edge(const Line& l, const Span& span)
    {
        const int ytop = std::max(span.ytop, m_ymin * kRows), ybot = std::min(span.ybot, m_ymax * kRows);
        Edge e {};
        e.line = span.line;
        e.ytop = ytop;
        e.ybot = ybot;
        e.dir = l.dir;
        e.crossesTop = span.ytop < ytop;
        if (l.p1.x == l.p2.x) {
            e.cell = e.x.quo = l.p1.x;
            e.dy = 1;
            m_edges.push_back(e);
            return;
        }
        const std::int64_t ex = std::int64_t(l.p2.x) - l.p1.x;
        const std::int64_t ey = (std::int64_t(l.p2.y) - l.p1.y) * kRows * 2;
        e.dxdy = { ex * (2 << 8) / ey, ex * (2 << 8) % ey };
        e.halfStep = { e.dxdy.quo / 2, e.dxdy.rem / 2 };
        normalize(e.dxdy, ey);
        std::int64_t t = (std::int64_t(2) * ytop + 1) << 8;
        t -= std::int64_t(l.p1.y) * kRows * 2;
        t *= ex;
        e.x = { t / ey + l.p1.x, t % ey };
        normalize(e.x, ey);
        if (ybot - ytop >= kRows) {
            t = ex * (2 * kRows << 8);
            e.dxdyFull = { t / ey, t % ey };
            e.rowDx = t < 0 ? -t : t;
            const std::int64_t cell = std::int64_t(kRows) * kCols * ey;
            e.cellHeight = { cell / e.rowDx, cell % e.rowDx };
        }
        e.dy = ey;
        e.bias = ey - ey / 2;
        e.x.rem += e.bias;
        normalize(e.x, ey);
        set_cell(e);
        m_edges.push_back(e);
    }
    // Adds the edges that start on sample line `y`, from m_edges[next] on, in the general
    // renderer's order: they are sorted among themselves and then merged into the active
    // edges by its merge, which is not stable. Where cells tie, the order settles whether a
    // row may be measured whole, and so the row's bytes.
    __attribute__((always_inline)) void insert_starting(int y, std::size_t& next)
    {
        if (next >= m_edges.size() || m_edges[next].ytop != y)
            return;
        const bool pair = next + 1 < m_edges.size() && m_edges[next + 1].ytop == y;
        if (!pair) {
            insert_one(&m_edges[next++]);
        } else if (next + 2 < m_edges.size() && m_edges[next + 2].ytop == y) {
            insert_together(y, next);
        } else {
            insert_pair(&m_edges[next], &m_edges[next + 1]);
            next += 2;
        }
    }
    // Two edges starting together, the common case (a vertex with both its edges below it,
    // or the two sides of a symmetric shape): the merge puts the first after the cells it
    // ties, and the second straight after it when it does not lie past the next cell.
    __attribute__((noinline)) void insert_pair(Edge* p, Edge* q)
    {
        if (q->cell < p->cell)
            std::swap(p, q);
        auto later = [](std::int64_t c, const Edge* a) { return c < a->cell; };
        const auto at = std::upper_bound(m_active.begin(), m_active.end(), p->cell, later);
        const auto qAt = at == m_active.end() || q->cell <= (*at)->cell
            ? at
            : std::upper_bound(at, m_active.end(), q->cell, later);
        const std::ptrdiff_t pi = at - m_active.begin(), qi = qAt - m_active.begin();
        m_active.insert(m_active.begin() + qi, q);
        m_active.insert(m_active.begin() + pi, p);
    }
    // One edge goes after the cells it ties, as the merge puts it.
    __attribute__((noinline)) void insert_one(Edge* e)
    {
        auto at = std::upper_bound(
            m_active.begin(), m_active.end(), e->cell, [](std::int64_t c, const Edge* a) { return c < a->cell; });
        m_active.insert(at, e);
    }
    __attribute__((noinline)) void insert_together(int y, std::size_t& next)
    {
        std::size_t end = next + 2;
        while (end < m_edges.size() && m_edges[end].ytop == y)
            ++end;
        std::vector<Edge*>& batch = batchStore;
        batch.clear();
        for (std::size_t k = next; k < end; ++k)
            batch.push_back(&m_edges[k]);
        next = end;
        std::size_t from = 0;
        const std::vector<Edge*> sorted = sort_run(batch, from, UINT_MAX);
        merge_runs(m_active, sorted, mergeStore);
        m_active.swap(mergeStore);
    }
    // The general renderer's merge of two runs sorted by cell: while it takes from one run
    // it takes every cell up to the other's next, ties included, so that a tie goes to the
    // run it is taking from.
    static void merge_runs(const std::vector<Edge*>& a, const std::vector<Edge*>& b, std::vector<Edge*>& out)
    {
        out.clear();
        std::size_t i = 0, j = 0;
        bool fromA = !a.empty() && !b.empty() && a[0]->cell <= b[0]->cell;
        while (i < a.size() && j < b.size()) {
            if (fromA) {
                for (const std::int64_t x = b[j]->cell; i < a.size() && a[i]->cell <= x;)
                    out.push_back(a[i++]);
            } else {
                for (const std::int64_t x = a[i]->cell; j < b.size() && b[j]->cell <= x;)
                    out.push_back(b[j++]);
            }
            fromA = !fromA;
        }
        out.insert(out.end(), a.begin() + long(i), a.end());
        out.insert(out.end(), b.begin() + long(j), b.end());
    }
    // Its sort of the edges starting together, taken in the part's order: a pair, then runs
    // of one, two, four … taken in turn and merged in.
    static std::vector<Edge*> sort_run(const std::vector<Edge*>& items, std::size_t& pos, unsigned level)
    {
        Edge* first = items[pos++];
        if (pos == items.size())
            return { first };
        Edge* second = items[pos++];
        std::vector<Edge*> head = first->cell <= second->cell ? std::vector<Edge*> { first, second }
                                                              : std::vector<Edge*> { second, first };
        std::vector<Edge*> merged;
        for (unsigned i = 0; i < level && pos < items.size(); ++i) {
            const std::vector<Edge*> other = sort_run(items, pos, i);
            merge_runs(head, other, merged);
            head.swap(merged);
        }
        return head;
    }
    // Whether two active edges share a cell and go on apart: edges of one line keep one
    // cell, and their order changes nothing.
    bool ties_among_active() const
    {
        for (std::size_t k = 1; k < m_active.size(); ++k) {
            const Edge& a = *m_active[k - 1];
            const Edge& b = *m_active[k];
            if (a.cell == b.cell
                && (a.x.rem != b.x.rem || a.dxdy.quo != b.dxdy.quo || a.dxdy.rem != b.dxdy.rem || a.dy != b.dy))
                return true;
        }
        return false;
    }
    void sort_active()
    {
        for (std::size_t k = 1; k < m_active.size(); ++k) {
            Edge* e = m_active[k];
            std::size_t p = k;
            while (p > 0 && e->cell < m_active[p - 1]->cell) {
                m_active[p] = m_active[p - 1];
                --p;
            }
            m_active[p] = e;
        }
    }
    // Drops the edges that end before sample line `line`.
    void drop_finished(int line)
    {
        std::erase_if(m_active, [line](const Edge* e) { return e->ybot <= line; });
    }
    // One sample line: each edge adds where the winding turns non-zero (+1) or back to zero
    // (−1), the pieces of the spans of the covered runs; then every edge steps to the next
    // line.
    void sub_row(int y)
    {
        const std::size_t n = m_active.size();
        std::int64_t prev = INT64_MIN;
        int winding = 0;
        bool finished = false, unordered = false;
        Edge* const* active = m_active.data();
        const Cells::View cells = m_cells.view();
        for (std::size_t k = 0; k < n; ++k) {
            Edge& e = *active[k];
            const std::int64_t x = e.cell;
            const int was = winding != 0;
            winding += e.dir;
            const int turn = int(winding != 0) - was;
            if (turn)
                cells.add(std::size_t(x >> 8), turn, turn * 2 * int(x & 255));
            if (e.ybot != y + 1) {
                // Without branches: the carry is as likely as not.
                std::int64_t rem = e.x.rem + e.dxdy.rem;
                const bool carry = rem >= e.dy;
                rem -= carry ? e.dy : 0;
                e.x.quo += e.dxdy.quo + carry;
                e.x.rem = rem;
                e.cell = e.x.quo;
                unordered |= e.cell < prev;
                prev = std::max(prev, e.cell);
            } else {
                finished = true;
            }
        }
        if (finished)
            drop_finished(y + 1);
        if (unordered)
            sort_active();
    }
    // Whether the row from sample line `top` on may be measured whole.
    bool can_do_full_row(int top)
    {
        if (m_minBot <= top) {
            int bot = INT_MAX;
            for (const Edge* e : m_active)
                bot = std::min(bot, e->ybot);
            m_minBot = bot;
        }
        if (m_minBot - top < kRows)
            return false;
        std::int64_t prev = INT64_MIN;
        for (const Edge* e : m_active) {
            std::int64_t cell = e->cell;
            if (e->dy) {
                QuoRem x { e->x.quo + e->dxdyFull.quo, e->x.rem + e->dxdyFull.rem };
                normalize(x, e->dy);
                cell = x.quo;
            }
            if (cell < prev)
                return false;
            prev = cell;
        }
        return true;
    }
    void full_row(int top)
    {
        const std::size_t n = m_active.size();
        std::size_t k = 0;
        while (k < n) {
            Edge& left = *m_active[k];
            int winding = left.dir;
            std::size_t r = k + 1;
            for (; r < n; ++r) {
                Edge& right = *m_active[r];
                winding += right.dir;
                const std::int64_t nextCell = r + 1 < n ? m_active[r + 1]->cell : INT64_MAX;
                if (winding == 0 && nextCell != right.cell)
                    break;
                step(right, right.dxdyFull);
            }
            render_edge(left, 1);
            if (r < n)
                render_edge(*m_active[r], -1);
            k = r + 1;
        }
        drop_finished(top + kRows);
    }
    // The exact area a full row of an edge leaves to its right, cell by cell.
    void render_edge(Edge& e, int sign)
    {
        QuoRem x1 = e.x;
        step(e, e.dxdyFull);
        QuoRem x2 = e.x;
        // The crossings themselves, from the first sample line's centre back to the row's
        // top.
        if (e.dy) {
            x1.rem -= e.bias;
            normalize(x1, e.dy);
            x2.rem -= e.bias;
            normalize(x2, e.dy);
            x1.quo -= e.halfStep.quo;
            x1.rem -= e.halfStep.rem;
            normalize(x1, e.dy);
            x2.quo -= e.halfStep.quo;
            x2.rem -= e.halfStep.rem;
            normalize(x2, e.dy);
        }
        std::int64_t ix1 = x1.quo >> 8, ix2 = x2.quo >> 8;
        int fx1 = int(x1.quo & 255), fx2 = int(x2.quo & 255);
        if (ix1 == ix2) {
            m_cells.add(ix1, sign * kRows, sign * (fx1 + fx2) * kRows);
            return;
        }
        if (ix2 < ix1) {
            std::swap(ix1, ix2);
            std::swap(fx1, fx2);
            std::swap(x1, x2);
        }
        const std::int64_t dx = e.rowDx;
        std::int64_t t = (ix1 + 1) * kCols * e.dy;
        t -= x1.quo * e.dy + x1.rem;
        t *= kRows;
        QuoRem y { t / dx, t % dx };
        m_cells.add(ix1, sign * int(y.quo), sign * int(y.quo) * (kCols + fx1));
        std::int64_t yLast = y.quo;
        if (ix1 + 1 < ix2) {
            const QuoRem full = e.cellHeight;
            for (std::int64_t ix = ix1 + 1; ix != ix2; ++ix) {
                y.quo += full.quo;
                y.rem += full.rem;
                if (y.rem >= dx) {
                    ++y.quo;
                    y.rem -= dx;
                }
                m_cells.add(ix, sign * int(y.quo - yLast), sign * int(y.quo - yLast) * kCols);
                yLast = y.quo;
            }
        }
        m_cells.add(ix2, sign * int(kRows - yLast), sign * int(kRows - yLast) * fx2);
    }

    static thread_local std::vector<Edge> edgeStore;
    static thread_local std::vector<Edge*> activeStore, batchStore, mergeStore;
    Cells& m_cells;
    std::vector<Edge>& m_edges;
    std::vector<Edge*>& m_active;
    int m_first; // the band's first row: rows above it are stepped through, not drawn
    int m_ymin = 0, m_ymax;
    std::size_t m_next = 0; // the first of m_edges not yet active
    // No active edge ends before this sample line: at most the least of their ybot.
    int m_minBot = INT_MIN;
};

thread_local std::vector<Edge> Converter::edgeStore;
thread_local std::vector<Edge*> Converter::activeStore;
thread_local std::vector<Edge*> Converter::batchStore;
thread_local std::vector<Edge*> Converter::mergeStore;

// The columns the general renderer draws a part in: its polygon's extent across, of the
// edges cut to the world's rows (where an edge is cut, at the cut), whole pixels out.
void set_columns(Part& part, int w, int h)
{
    const std::int32_t bottom = h * 256;
    std::int32_t left = INT32_MAX, right = INT32_MIN;
    auto at = [](const Line& l, std::int32_t y) {
        if (y == l.p1.y)
            return l.p1.x;
        if (y == l.p2.y)
            return l.p2.x;
        return std::int32_t(l.p1.x + std::int64_t(y - l.p1.y) * (l.p2.x - l.p1.x) / (l.p2.y - l.p1.y));
    };
    for (const Line& l : part.lines) {
        if (l.p2.y <= 0 || l.p1.y >= bottom)
            continue;
        for (const std::int32_t x : { at(l, std::max(l.p1.y, 0)), at(l, std::min(l.p2.y, bottom)) }) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    part.xmin = left > right ? 0 : std::clamp(left >> 8, 0, w);
    part.xmax = left > right ? 0 : std::clamp((right + 255) >> 8, part.xmin, w);
}

// One part's subpaths, closed as the path painter closes them: every subpath a later
// one follows, and the last when a close mark ends it.
bool build_part(Handle outline, SInt32 first, SInt32 last, const Rect& d, SInt32 divisor, PolygonBuilder& b)
{
    if (first >= last || first < 0)
        return false;
    SInt32 count = 0;
    const OutlinePointRecord* records = OutlineRecords(outline, &count);
    last = std::min(last, count - 1);
    if (first >= last)
        return false;
    b.reserve(std::size_t(last - first + 1));
    const OutlinePointRecord* head = records + first;
    constexpr UInt8 kMove = 1, kClose = 6;
    bool closed = head->kind() == kClose;
    if (head->kind() == kMove)
        for (SInt32 i = first + 1; i <= last; ++i) {
            const UInt8 kind = records[i].kind();
            if (kind == kMove)
                break;
            if (kind == kClose) {
                closed = true;
                break;
            }
        }
    const int shift = 8 + (divisor == 4 ? 2 : divisor == 2 ? 1 : 0);
    auto to256 = [&](const MyFixedPoint& p) {
        return Point256 { round_even_shift(std::int64_t(p.h) - std::int64_t(d.left) * 65536, shift),
            round_even_shift(std::int64_t(p.v) - std::int64_t(d.top) * 65536, shift) };
    };
    bool open = false;
    for (SInt32 i = first; i <= last; ++i) {
        const OutlinePointRecord* p = records + i;
        if (p->kind() == kMove || !open) {
            if (open)
                b.close();
            b.move_to(to256(p->point));
            open = true;
            continue;
        }
        b.line_to(to256(p->point));
    }
    if (open && closed)
        b.close();
    b.finish();
    return true;
}

} // namespace

namespace lv {

bool fill_outline_brightness(Handle outline, GWorldPtr output, const Rect& d, SInt32 divisor)
{
    const MaskPixels out = mask_pixels(output);
    const int w = d.right - d.left, h = d.bottom - d.top;
    if (!outline || !out.base || out.depth != 8 || !EqualRect(&out.bounds, &d) || w <= 0 || h <= 0
        || out.rowBytes < w)
        return false;
    if (divisor != 1 && divisor != 2 && divisor != 4)
        return false;
    if (!gCurObjectHandle || (*gCurObjectHandle)->overSampleRate() < 2)
        return false;
    const std::vector<std::pair<SInt32, SInt32>> ranges = VisibleOutlinePartRanges(outline);
    std::vector<Part> parts(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        PolygonBuilder b(parts[i]);
        b.maxX = w * 256;
        build_part(outline, ranges[i].first, ranges[i].second, d, divisor, b);
        if (b.outside || (b.rectilinear && !parts[i].lines.empty()))
            return false;
        order_spans(parts[i], h);
        set_columns(parts[i], w, h);
    }
    const int minRows = mask_band_rows(w, h, out.rowBytes);
    for_each_band(h, minRows, 1, [&](int first, int end) {
        Cells cells(w);
        int written = first;
        for (const Part& part : parts) {
            if (part.lines.empty() || (part.bottom + 255) >> 8 <= first || part.top >> 8 >= end)
                continue;
            Converter c(part, first, end, cells);
            c.run(out, w, written);
        }
        for (; written < end; ++written)
            std::memset(out.row(written), 0xFF, std::size_t(w));
    });
    return true;
}

}
