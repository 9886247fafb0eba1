// QuickDraw internals shared by the stand-in's source files (not seen by program folders).
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/CopyBits_p.h"

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lv {
class PictureRecorder;
class OutlineRecorder;
}

struct CGrafPort {
    PixMapHandle portPixMap;
    Rect portRect;
    RgnHandle visRgn;
    RgnHandle clipRgn;
    RGBColor rgbFgColor;
    RGBColor rgbBkColor;
    RGBColor rgbOpColor;
    RGBColor rgbHiliteColor;
    Point pnLoc;
    Point pnSize;
    SInt16 pnMode;
    Pattern pnPat;
    PixPatHandle pnPixPat;
    Pattern bkPat;
    PixPatHandle bkPixPat;
    Pattern fillPat;
    PixPatHandle fillPixPat;
    SInt16 pnVis;
    SInt16 txFont;
    Style txFace;
    SInt16 txMode;
    SInt16 txSize;
    Fixed spExtra;
    Fixed chExtra;
    SInt16 pnLocHFrac;
    CQDProcsPtr grafProcs;
    GDHandle device;
    bool isGWorld;
    bool ownsPixels;
    // The owned pixels are a mapping of their own (lv::release_pixels), of this many bytes.
    std::size_t mappedPixelBytes;
    // The size of the owned pixels' block (0 for pixels the caller gave).
    std::size_t ownedPixelBytes;
    UInt32 magic;
    lv::PictureRecorder* picSave;
    lv::OutlineRecorder* rgnSave;
    lv::OutlineRecorder* polySave;
};

namespace lv {

constexpr UInt32 kPortMagic = 0x51445054; // 'QDPT'

CGrafPort* current_port();
void set_qd_error(OSErr err);

// ---- Regions over pixman -----------------------------------------------------------

class Region {
public:
    Region() { pixman_region32_init(&m_r); }
    explicit Region(const Rect& r);
    Region(int left, int top, int right, int bottom);
    Region(const Region& o)
    {
        pixman_region32_init(&m_r);
        pixman_region32_copy(&m_r, const_cast<pixman_region32_t*>(&o.m_r));
    }
    Region& operator=(const Region& o)
    {
        if (this != &o)
            pixman_region32_copy(&m_r, const_cast<pixman_region32_t*>(&o.m_r));
        return *this;
    }
    ~Region() { pixman_region32_fini(&m_r); }
    static Region from_handle(RgnHandle h);
    static Region from_boxes(const std::vector<pixman_box32_t>& boxes);
    // The same for boxes known to be non-empty.
    static Region from_nonempty_boxes(const std::vector<pixman_box32_t>& boxes);
    // Writes the region into the handle (clamped to 16-bit coordinates); false on memFullErr.
    bool store(RgnHandle h) const;

    bool empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&m_r)); }
    pixman_box32_t extents() const { return *pixman_region32_extents(const_cast<pixman_region32_t*>(&m_r)); }
    const pixman_box32_t* boxes(int* count) const { return pixman_region32_rectangles(const_cast<pixman_region32_t*>(&m_r), count); }
    bool contains(int x, int y) const { return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&m_r), x, y, nullptr); }
    void intersect(const Region& o) { pixman_region32_intersect(&m_r, &m_r, const_cast<pixman_region32_t*>(&o.m_r)); }
    void intersect_rect(int l, int t, int r, int b);
    void unite(const Region& o) { pixman_region32_union(&m_r, &m_r, const_cast<pixman_region32_t*>(&o.m_r)); }
    void subtract(const Region& o) { pixman_region32_subtract(&m_r, &m_r, const_cast<pixman_region32_t*>(&o.m_r)); }
    void translate(int dx, int dy) { pixman_region32_translate(&m_r, dx, dy); }
    pixman_region32_t* raw() { return &m_r; }

private:
    pixman_region32_t m_r;
};

// Builds regions from horizontal spans, one row at a time (spans never overlap).
class SpanBuilder {
public:
    void add(int y, int x0, int x1)
    {
        if (x1 > x0)
            m_boxes.push_back({ x0, y, x1, y + 1 });
    }
    void add_box(const pixman_box32_t& b)
    {
        if (b.x2 > b.x1 && b.y2 > b.y1)
            m_boxes.push_back(b);
    }
    Region build() const { return Region::from_nonempty_boxes(m_boxes); }
    // Disjoint boxes, row by row.
    const std::vector<pixman_box32_t>& boxes() const { return m_boxes; }

private:
    std::vector<pixman_box32_t> m_boxes;
};

// A box in local coordinates that limits scan conversion: a shape built within it holds
// exactly the pixels of the whole shape inside the box, at a cost that follows the box's
// rows rather than the shape's size.
using Box = pixman_box32_t;
constexpr Box kUnlimited = { -(1 << 30), -(1 << 30), 1 << 30, 1 << 30 };

// Parity fill of recorded outlines: each outline adds inversion points (x on row y).
class OutlineRecorder {
public:
    void add_point(int y, int x) { m_points.push_back({ y, x }); }
    void reserve(std::size_t points) { m_points.reserve(points); }
    // Only the rows within the limit are recorded, with x held to its columns (which keeps
    // every span's part inside the limit).
    void add_edge(int h0, int v0, int h1, int v1, const Box& limit = kUnlimited);
    void add_region(const Region& r);
    Region build() const { return spans().build(); }
    SpanBuilder spans() const;
    // Polygon recording keeps the vertices too.
    std::vector<Point> vertices;

private:
    struct Inv {
        int y, x;
    };
    std::vector<Inv> m_points;
};

// ---- Shapes as pixel sets ------------------------------------------------------------

SpanBuilder oval_spans(const Rect& r, const Box& limit = kUnlimited);
SpanBuilder round_rect_spans(const Rect& r, int ovalWidth, int ovalHeight, const Box& limit = kUnlimited);
SpanBuilder wedge_spans(const Rect& r, int startAngle, int arcAngle, const Box& limit = kUnlimited);
SpanBuilder line_spans(Point from, Point to, Point penSize, const Box& limit = kUnlimited);
SpanBuilder polygon_fill_spans(const std::vector<Point>& pts, const Box& limit = kUnlimited);
// The pixel x on row y where an edge between lattice points crosses the row's centre.
int edge_x_at_row(int h0, int v0, int h1, int v1, int y);

// ---- Pixel maps ------------------------------------------------------------------------

struct Rgb16 {
    UInt16 r, g, b;
};

// A pixel map or bitmap as the drawing code sees it.
struct PixView {
    UInt8* base = nullptr;
    long rowBytes = 0;
    int depth = 1;
    Rect bounds {};
    const ColorTable* table = nullptr; // null for a plain bitmap (0 white, 1 black) or direct pixels
    bool plainBitmap = false;
    int width() const { return bounds.right - bounds.left; }
    int height() const { return bounds.bottom - bounds.top; }
    UInt8* row(int ybuf) const { return base + long(ybuf) * rowBytes; }
};

PixView view_of(const BitMap* bits);
PixView view_of(PixMapHandle pm);

inline UInt32 read_value(const PixView& v, int xb, int yb)
{
    const UInt8* row = v.row(yb);
    switch (v.depth) {
    case 32:
        return reinterpret_cast<const UInt32*>(row)[xb];
    case 16:
        return reinterpret_cast<const UInt16*>(row)[xb];
    case 8:
        return row[xb];
    default: {
        int d = v.depth;
        int perByte = 8 / d;
        int shift = (perByte - 1 - xb % perByte) * d;
        return (row[xb / perByte] >> shift) & ((1u << d) - 1);
    }
    }
}

inline void write_value(const PixView& v, int xb, int yb, UInt32 value)
{
    UInt8* row = v.row(yb);
    switch (v.depth) {
    case 32:
        reinterpret_cast<UInt32*>(row)[xb] = value;
        break;
    case 16:
        reinterpret_cast<UInt16*>(row)[xb] = UInt16(value);
        break;
    case 8:
        row[xb] = UInt8(value);
        break;
    default: {
        int d = v.depth;
        int perByte = 8 / d;
        int shift = (perByte - 1 - xb % perByte) * d;
        UInt8 mask = UInt8(((1u << d) - 1) << shift);
        row[xb / perByte] = UInt8((row[xb / perByte] & ~mask) | ((value << shift) & mask));
    }
    }
}

inline UInt16 expand5(UInt32 v) { return UInt16((v << 11) | (v << 6) | (v << 1) | (v >> 4)); }

// Pixel value → colour (alpha of 32-bit pixels in *alpha when given).
Rgb16 value_to_rgb(const PixView& v, UInt32 value);
// Colour → pixel value for a map of this depth and table (search procedures of the
// current device applied). 32-bit values get alpha 0xFF.
UInt32 rgb_to_value(const PixView& v, Rgb16 c);
// Nearest entry of a colour table.
int nearest_index(const ColorTable* t, Rgb16 c);

inline UInt32 rgb_to_argb(Rgb16 c) { return 0xFF000000u | (UInt32(c.r >> 8) << 16) | (UInt32(c.g >> 8) << 8) | UInt32(c.b >> 8); }
inline Rgb16 argb_to_rgb(UInt32 p)
{
    return { UInt16(((p >> 16) & 0xFF) * 257), UInt16(((p >> 8) & 0xFF) * 257), UInt16((p & 0xFF) * 257) };
}
inline Rgb16 to_rgb16(const RGBColor& c) { return { c.red, c.green, c.blue }; }
inline RGBColor to_rgbcolor(Rgb16 c) { return { c.r, c.g, c.b }; }

inline UInt16 mix16(UInt32 a, UInt32 b, UInt32 w)
{
    return UInt16((a * (65535u - w) + b * w + 32767u) / 65535u);
}

// ---- Transfer modes ------------------------------------------------------------------

struct ModeContext {
    int mode = srcCopy;      // the mode with the pattern bit cleared (0-7) or an arithmetic mode
    bool colorize = false;   // fore/back colourising of the source
    bool invertSource = false;
    Rgb16 fore { 0, 0, 0 };
    Rgb16 back { 65535, 65535, 65535 };
    Rgb16 op { 0, 0, 0 };
    Rgb16 hilite { 0, 0, 65535 };
};

ModeContext mode_context(CGrafPort* port, int mode, bool colorizeSource);
// One pixel: source colour (and alpha), destination value → new destination value.
UInt32 combine_pixel(const ModeContext& m, Rgb16 src, UInt32 srcAlpha, bool srcHasAlpha, const PixView& dst, UInt32 dstValue);

// ---- Painting into the current port ---------------------------------------------------

struct PaintSource {
    enum Kind { Solid, Pattern8, PixPattern } kind = Solid;
    Rgb16 color {};
    Pattern pat {};
    PixPatHandle pixPat;
};

// The current port's drawable area (clip ∩ visible ∩ pixel map) in local coordinates.
Region port_clip(CGrafPort* port);
// Its extent: nothing outside it can be drawn, so shapes are built within it. When the
// area is that one rectangle, spans built within it need no further clipping.
struct DrawingArea {
    Box limit;
    bool rectangular;
};
DrawingArea drawing_area(CGrafPort* port);
// Fills the region (local coordinates) through the port's clip with the source and mode.
void paint_region(CGrafPort* port, const Region& rgn, const PaintSource& src, int mode);
void draw_verb(CGrafPort* port, GrafVerb verb, const Region& shape, const Pattern* fillPat = nullptr,
    PixPatHandle fillPixPat = nullptr);
// A shape built within the drawing area: painted from its spans when the area is one
// rectangle, else through the clip region.
void draw_verb(CGrafPort* port, GrafVerb verb, const SpanBuilder& shape, const DrawingArea& area);

// ---- Colour patterns ------------------------------------------------------------------

// The pixels of a colour pattern (type other than 0) whose map and data are there and
// large enough; false for an 8×8 pattern or a damaged one.
bool pixpat_view(PixPatHandle pp, PixView& out);
// Whether a colour pattern of this depth, size and row length can be made (depths 1 to 32,
// at most 4096 pixels a side, rows long enough for the width).
bool pixpat_layout_ok(int depth, int w, int h, long rowBytes);
// A colour pattern (type 1) of w × h pixels copied from `pixels` (rows of rowBytes, native
// byte order), with its 1-bit fallback and, for depths up to 8, its colour table. Null
// with QDError paramErr on a layout pixpat_layout_ok refuses, memFullErr without memory.
PixPatHandle new_pixel_pattern(const Pattern& pat1, int depth, int w, int h, long rowBytes, const UInt8* pixels,
    const std::vector<ColorSpec>& table);

// ---- Colour tables and devices ---------------------------------------------------------

CTabHandle standard_table(int depth);
GDHandle device_for_depth(int depth);
void new_table_seed(ColorTable* t);
const std::vector<ColorSearchProcPtr>& search_procs();

}
