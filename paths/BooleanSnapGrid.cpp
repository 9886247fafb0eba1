// The snap grid that merges points closer than epsilon, and the loose quadtree over the
// edges that finds the pairs close enough to interact.
#include "paths/BooleanInternals.h"

#include <algorithm>
#include <cmath>
#include <new>

// Keeps two spatial indexes over an arrangement. The grid holds one representative for each group
// of snapped points, and a later point within epsilon is moved onto it. The tree files edges by
// midpoint and length, so a query can skip whole regions that are too far away. run_pass queries
// the tree with one edge after another and hands close pairs to a callback. That callback may
// change the tree while it is being scanned, so treeEdits tells the scan when to start over.
struct QuadNode {
    QuadNode* child[4] = { nullptr, nullptr, nullptr, nullptr };
    BooleanEdge* items = nullptr;
    // Twice as wide and high as the square the node stands for, so that an edge filed by its
    // midpoint still fits when it sticks out of the square.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

namespace lv::boolean {

namespace {

BooleanEngine& E = gBooleanEngine;

// A cell's chain ends in the address of its own grid slot instead of null. A non-null cellNext
// therefore marks a representative, even the last in its chain. These addresses hold only while
// the grid vector is not resized.
bool is_cell_marker(const BooleanArrangement* arr, const void* p)
{
    auto* cells = arr->grid.data();
    return p >= static_cast<const void*>(cells) && p < static_cast<const void*>(cells + arr->grid.size());
}

SInt32 cell_index(const BooleanArrangement* arr, double x, double y)
{
    // Clamping puts points outside the bounds into the border cells, so the index stays inside the
    // grid.
    auto c = SInt32(std::clamp((x - arr->minX) * arr->cellScaleX, 0.0, double(arr->gridColumns - 1)));
    auto r = SInt32(std::clamp((y - arr->minY) * arr->cellScaleY, 0.0, double(arr->gridRows - 1)));
    return c + arr->gridColumns * r;
}

void clear_links(SnapPointRec* p)
{
    p->ringNext = nullptr;
    p->cellNext = nullptr;
}

// f must not unlink edges, because the next edge is read after both calls.
template<typename F>
void for_each_point(BooleanArrangement* arr, F f)
{
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        f(&e->end[0]);
        f(&e->end[1]);
    }
    if (arr->contours)
        for (BooleanContour& c : *arr->contours)
            for (BooleanVertex& v : c.vertices)
                f(&v);
}

} // namespace

// The points keep their links into the freed cells, so these must be cleared before the points are
// snapped again, as BuildSnapGrid does.
void release_grid(BooleanArrangement* arr)
{
    arr->grid.clear();
    arr->grid.shrink_to_fit();
    arr->gridColumns = arr->gridRows = arr->gridCells = 0;
}

SInt32 BuildSnapGrid(BooleanArrangement* arr)
{
    release_grid(arr);
    SInt32 points = 0, edges = 0;
    for_each_point(arr, [&](SnapPointRec* p) {
        clear_links(p);
        ++points;
    });
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next)
        ++edges;
    // Compares the stored counts with a fresh count, unless one of them is still zero. A mismatch
    // sets the status but does not stop the build.
    if (arr->endpointRefs && arr->edgeCount && (arr->endpointRefs != points || arr->edgeCount != edges))
        gPathGeometryError = kPathGeometryInconsistent;
    arr->endpointRefs = points;
    arr->edgeCount = edges;

    const double width = arr->maxX - arr->minX, height = arr->maxY - arr->minY;
    auto count_of = [](double q) { return q < 1 ? 1 : q > 16000 ? 16000 : SInt32(q); };
    // At most one column per epsilon of width keeps a cell at least epsilon wide, and halving only
    // widens it. This is why SnapPoint needs to search just the home cell and its direct
    // neighbours.
    SInt32 columns = count_of(width / E.epsilon), rows = count_of(height / E.epsilon);
    const SInt64 target = std::clamp<SInt64>(12 * SInt64(arr->endpointRefs), 32, 500000);
    // With 100 points the target is 1200 cells: a grid of 200 by 100 shrinks to 100 by 50, then 50
    // by 25, then 25 by 25, which is 625 cells.
    while (SInt64(columns) * rows > target) {
        if (columns > 1)
            columns /= 2;
        if (SInt64(columns) * rows <= target)
            break;
        if (rows > 1)
            rows /= 2;
    }
    try {
        arr->grid.assign(std::size_t(columns) * std::size_t(rows), nullptr);
    } catch (const std::bad_alloc&) {
        return fail(kPathGeometryNoMemory);
    }
    arr->gridColumns = columns;
    arr->gridRows = rows;
    arr->gridCells = columns * rows;
    // The added epsilon avoids a division by zero for a flat arrangement and keeps a point at maxX
    // inside the last column.
    arr->cellScaleX = columns / (width + E.epsilon);
    arr->cellScaleY = rows / (height + E.epsilon);

    for (BooleanEdge* e = arr->first(); e != arr->head();) {
        BooleanEdge* next = e->next;
        SInt32 a = SnapPoint(&e->end[0], arr);
        if (a < 0)
            return -1;
        SInt32 b = SnapPoint(&e->end[1], arr);
        if (b < 0)
            return -1;
        // An edge shorter than epsilon can collapse here: its first end becomes a representative
        // and its second end is moved onto it.
        if ((a || b) && is_degenerate(e) && RemoveBooleanEdge(e, arr) < 0)
            return -1;
        e = next;
    }
    // Contour vertices come after the edges, so a vertex moves onto an edge's point and not the
    // other way round.
    if (arr->contours)
        for (BooleanContour& c : *arr->contours)
            for (BooleanVertex& v : c.vertices)
                if (SnapPoint(&v, arr) < 0)
                    return -1;
    // Snapping may have moved the ends, so the bounds are computed only once all points are in
    // place.
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next)
        compute_edge_bounds(e);
    arr->flags |= kArrangementMoved;
    return 0;
}

// Answers 1 when p was moved, 0 when it kept its position and -1 on failure. Distances are
// measured to representatives only, so snapping does not creep along a row: with epsilon 1, points
// at 0, 0.8 and 1.5 snapped in that order end at 0, 0 and 1.5. The first representative in range
// wins, not the nearest.
SInt32 SnapPoint(SnapPointRec* p, BooleanArrangement* arr)
{
    if (arr->grid.empty() || p->cellNext || p->ringNext)
        return fail(kPathGeometryInconsistent);
    const SInt32 home = cell_index(arr, p->x, p->y);
    const SInt32 hc = home % arr->gridColumns, hr = home / arr->gridColumns;
    for (SInt32 dc = -1; dc <= 1; ++dc) {
        for (SInt32 dr = -1; dr <= 1; ++dr) {
            const SInt32 c = hc + dc, r = hr + dr;
            if (c < 0 || r < 0 || c >= arr->gridColumns || r >= arr->gridRows)
                continue;
            void* link = arr->grid[std::size_t(c + arr->gridColumns * r)];
            SInt32 guard = 0;
            while (link && !is_cell_marker(arr, link)) {
                auto* q = static_cast<SnapPointRec*>(link);
                if (q == p || ++guard > arr->endpointRefs + 1)
                    return fail(kPathGeometryInconsistent);
                if (dist2(p->x, p->y, q->x, q->y) <= E.epsilonSquared) {
                    // p joins the ring of points sharing this position. Its cellNext stays null,
                    // as only the representative is in the cell's chain.
                    p->ringNext = q->ringNext;
                    q->ringNext = p;
                    if (p->x == q->x && p->y == q->y)
                        return 0;
                    p->x = q->x;
                    p->y = q->y;
                    arr->flags |= kArrangementMoved;
                    return 1;
                }
                link = q->cellNext;
                if (!link)
                    return fail(kPathGeometryInconsistent);
            }
        }
    }
    // A new representative, last in its cell's chain.
    SnapPointRec** slot = &arr->grid[std::size_t(home)];
    void* marker = slot;
    if (!*slot) {
        *slot = p;
    } else {
        auto* q = *slot;
        while (!is_cell_marker(arr, q->cellNext)) {
            if (!q->cellNext)
                return fail(kPathGeometryInconsistent);
            q = static_cast<SnapPointRec*>(q->cellNext);
        }
        q->cellNext = p;
    }
    p->cellNext = marker;
    // A ring of one points to itself, so a null ringNext means the point is not in the grid.
    p->ringNext = p;
    return 0;
}

// Must run before p's coordinates change, since they are used to find its cell. A point that was
// not registered is accepted.
SInt32 remove_from_grid(SnapPointRec* p, BooleanArrangement* arr)
{
    if (!p->ringNext) {
        p->cellNext = nullptr;
        return 0;
    }
    if (arr->grid.empty())
        return fail(kPathGeometryInconsistent);
    // The ring is linked one way only, so the predecessor is found by going all the way round. For
    // a ring of one it is p itself.
    SnapPointRec* pred = p;
    SInt32 guard = 0;
    while (pred->ringNext != p) {
        pred = pred->ringNext;
        if (!pred || ++guard > arr->endpointRefs + 1)
            return fail(kPathGeometryInconsistent);
    }
    if (p->cellNext) {
        // p represents its position: the next member of its ring takes its place.
        SnapPointRec* successor = p->ringNext == p ? nullptr : p->ringNext;
        SnapPointRec** slot = &arr->grid[std::size_t(cell_index(arr, p->x, p->y))];
        // The successor has the same coordinates and so belongs in the same cell. Without one the
        // chain closes over p, and if p was alone the replacement is the marker and the slot
        // becomes null again.
        void* replacement = successor ? static_cast<void*>(successor) : p->cellNext;
        if (successor)
            successor->cellNext = p->cellNext;
        if (*slot == p) {
            *slot = is_cell_marker(arr, replacement) ? nullptr : static_cast<SnapPointRec*>(replacement);
        } else {
            SnapPointRec* q = *slot;
            guard = 0;
            while (q && q->cellNext != p) {
                if (is_cell_marker(arr, q->cellNext) || !q->cellNext || ++guard > arr->endpointRefs + 1)
                    return fail(kPathGeometryInconsistent);
                q = static_cast<SnapPointRec*>(q->cellNext);
            }
            if (!q)
                return fail(kPathGeometryInconsistent);
            q->cellNext = replacement;
        }
    }
    pred->ringNext = p->ringNext;
    clear_links(p);
    return 0;
}

// ---- Edge tree ---------------------------------------------------------------------------

namespace {

QuadNode* make_node(BooleanArrangement* arr, double ox, double oy, double s)
{
    auto* n = new (std::nothrow) QuadNode;
    if (!n)
        return nullptr;
    // The square runs from ox to ox + 2s, and a margin of s is added on each side.
    n->minX = ox - s;
    n->maxX = ox + 3 * s;
    n->minY = oy - s;
    n->maxY = oy + 3 * s;
    // treeNodes owns the nodes, so one that cannot be recorded there is deleted at once.
    try {
        arr->treeNodes.push_back(n);
    } catch (const std::bad_alloc&) {
        delete n;
        return nullptr;
    }
    return n;
}

bool overlaps(double aMinX, double aMinY, double aMaxX, double aMaxY, double bMinX, double bMinY, double bMaxX,
    double bMaxY)
{
    return aMinX <= bMaxX && bMinX <= aMaxX && aMinY <= bMaxY && bMinY <= aMaxY;
}

} // namespace

void release_tree(BooleanArrangement* arr)
{
    for (QuadNode* n : arr->treeNodes)
        delete n;
    arr->treeNodes.clear();
    arr->tree = nullptr;
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        e->treeNode = nullptr;
        e->treeNext = nullptr;
    }
}

SInt32 insert_in_tree(BooleanArrangement* arr, BooleanEdge* e)
{
    double ox = arr->treeOriginX, oy = arr->treeOriginY, s = arr->treeHalfSize;
    if (!arr->tree && !(arr->tree = make_node(arr, ox, oy, s)))
        return fail(kPathGeometryNoMemory);
    QuadNode* node = arr->tree;
    const double dx = e->end[1].x - e->end[0].x, dy = e->end[1].y - e->end[0].y;
    const double len2 = dx * dx + dy * dy;
    const double mx = (e->end[0].x + e->end[1].x) / 2, my = (e->end[0].y + e->end[1].y) / 2;
    // Goes down while the edge is shorter than s. After each step the length is below 2s, so the
    // edge reaches less than s from its midpoint and stays within the node's margin. With origin
    // 0, s = 8 and a small enough minimum, an edge from (10, 1) to (11, 1) stops at s = 1 in the
    // square starting at (10, 0), whose bounds are 9 to 13 by -1 to 3.
    while (!(s * s <= len2 || s <= arr->treeMinHalfSize)) {
        int q = 0;
        if (ox + s <= mx)
            q |= 1, ox += s;
        if (oy + s <= my)
            q |= 2, oy += s;
        s /= 2;
        if (!node->child[q] && !(node->child[q] = make_node(arr, ox, oy, s)))
            return fail(kPathGeometryNoMemory);
        node = node->child[q];
    }
    // Goes in at the front of the list, where a scan already under way would miss it; the edit
    // count below lets visit notice.
    e->treeNext = node->items;
    node->items = e;
    e->treeNode = node;
    ++arr->treeEdits;
    return 0;
}

SInt32 remove_from_tree(BooleanArrangement* arr, BooleanEdge* e)
{
    if (!e->treeNode) {
        if (e->treeNext)
            return fail(kPathGeometryInconsistent);
        return 0;
    }
    BooleanEdge** link = &e->treeNode->items;
    while (*link && *link != e)
        link = &(*link)->treeNext;
    if (!*link)
        return fail(kPathGeometryInconsistent);
    *link = e->treeNext;
    e->treeNext = nullptr;
    e->treeNode = nullptr;
    ++arr->treeEdits;
    return 0;
}

SInt32 BuildEdgeTree(BooleanArrangement* arr)
{
    release_tree(arr);
    arr->treeOriginX = arr->minX;
    arr->treeOriginY = arr->minY;
    // At least two epsilons wide, so half the size is not below epsilon even when all points
    // coincide.
    const double size = std::max({ arr->maxX - arr->minX, arr->maxY - arr->minY, 2 * E.epsilon });
    arr->treeHalfSize = size / 2;
    double minHalf = arr->treeHalfSize;
    // At most nine halvings, none going below epsilon: with epsilon 1 and size 100 the half size
    // goes 50, 25, 12.5, 6.25, 3.125, 1.5625 and stops.
    for (int i = 0; i < 9 && minHalf / 2 >= E.epsilon; ++i)
        minHalf /= 2;
    arr->treeMinHalfSize = minHalf;
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next)
        if (insert_in_tree(arr, e) < 0)
            return -1;
    return 0;
}

namespace {

struct Query {
    BooleanArrangement* arr;
    BooleanEdge* q;
    PairCallback callback;
    double minX, minY, maxX, maxY;
};

// Answers 0 to go on, 1 when the query edge has left the list and -1 on failure. A child's bounds
// lie inside its parent's, so skipping a node rightly skips everything below it.
SInt32 visit(Query& query, QuadNode* node)
{
    if (!overlaps(node->minX, node->minY, node->maxX, node->maxY, query.minX, query.minY, query.maxX, query.maxY))
        return 0;
    bool toChildren = false;
    while (!toChildren) {
        const SInt32 edits = query.arr->treeEdits;
        bool rescan = false;
        for (BooleanEdge* item = node->items; item; item = item->treeNext) {
            if (item == query.q
                || !overlaps(item->minX, item->minY, item->maxX, item->maxY, query.minX, query.minY, query.maxX,
                    query.maxY))
                continue;
            SInt32 r = query.callback(query.q, item, query.arr);
            if (r < 0)
                return -1;
            // Nothing is left to test once the callback has removed the query edge, so this ends
            // the whole query without an error.
            if (!query.q->inList)
                return 1;
            if (r > 0 || query.arr->treeEdits != edits) {
                // The callback split or merged edges: scan this node's list again, so that
                // no pair in it goes untested against the new geometry.
                rescan = true;
                break;
            }
        }
        toChildren = !rescan;
    }
    for (QuadNode* child : node->child) {
        if (!child)
            continue;
        SInt32 r = visit(query, child);
        // Passes both 1 and -1 up, so the remaining siblings are skipped too.
        if (r)
            return r;
    }
    return 0;
}

} // namespace

SInt32 QueryEdgeTree(BooleanArrangement* arr, BooleanEdge* q, PairCallback callback)
{
    if (!arr->tree)
        return 0;
    // Grown by epsilon so that edges which nearly touch are found as well. The box is fixed here
    // and does not follow q if the callback changes it.
    Query query { arr, q, callback, q->minX - E.epsilon, q->minY - E.epsilon, q->maxX + E.epsilon,
        q->maxY + E.epsilon };
    return visit(query, arr->tree);
}

SInt32 run_pass(BooleanArrangement* arr, PairCallback callback)
{
    E.passArrangement = arr;
    SInt32 result = 0;
    // The next edge is read back from the engine after the query, so a change made to E.queryNext
    // during the callbacks takes effect.
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = E.queryNext) {
        E.queryNext = e->next;
        E.queryEdge = e;
        if (QueryEdgeTree(arr, e, callback) < 0) {
            result = -1;
            break;
        }
    }
    // Runs after a failure too, so no pass state is left behind and released edges can be reused.
    E.passArrangement = nullptr;
    E.queryEdge = E.queryNext = nullptr;
    end_pass_reuse();
    return result;
}

} // namespace lv::boolean
