// The drawing calls: each goes through the port's bottleneck table; the Std* defaults
// record into an open picture or region and then draw (unless the pen is hidden).
#include "platform/quickdraw/Pictures_p.h"
#include "platform/quickdraw/QDTextSupport.h"

#include <cstdlib>
#include <cstring>

using namespace lv;

namespace {

CGrafPort* port_or_null() { return current_port(); }

// The ring the pen covers just inside r: the rect minus the same rect pulled in by the pen size on
// each side. For a 10 by 10 rect and a 1 by 1 pen the inner rect runs from 1 to 9 both ways, so
// 100 - 64 = 36 pixels stay.
Region frame_rect_region(const Rect& r, Point pen)
{
    Region outer(r);
    Rect inner = r;
    inner.left = SInt16(inner.left + pen.h);
    inner.right = SInt16(inner.right - pen.h);
    inner.top = SInt16(inner.top + pen.v);
    inner.bottom = SInt16(inner.bottom - pen.v);
    outer.subtract(Region(inner));
    return outer;
}

// The box of the hole that framing leaves in an oval, round rect or arc. Each side moves in by the
// pen's size, so a 20 by 10 box under a pen 2 wide and 1 high gives 16 by 8.
Rect inset_by_pen(const Rect& r, Point pen)
{
    Rect inner = r;
    inner.left = SInt16(inner.left + pen.h);
    inner.right = SInt16(inner.right - pen.h);
    inner.top = SInt16(inner.top + pen.v);
    inner.bottom = SInt16(inner.bottom - pen.v);
    return inner;
}

// HidePen and ShowPen count down and up in pnVis, so nested hides need as many shows before this
// is true again. The Std* calls test it only after recording: an open region or polygon hides the
// pen and must still collect what is framed.
bool drawing_visible(CGrafPort* p) { return p->pnVis >= 0; }

// A shape built within the port's drawing area; framing takes away the inner shape the pen
// leaves (both built by the given functions of the limit).
template <class Shape, class Inner>
void draw_outlined(CGrafPort* p, GrafVerb verb, Shape&& shape, Inner&& inner)
{
    DrawingArea area = drawing_area(p);
    // Verbs other than frame hand their spans straight to draw_verb and never call inner. Framing
    // subtracts one shape from another, so it has to build both as regions first.
    if (verb != kQDGrafVerbFrame) {
        draw_verb(p, verb, shape(area.limit), area);
        return;
    }
    Region frame = shape(area.limit).build();
    frame.subtract(inner(area.limit).build());
    draw_verb(p, verb, frame);
}

// Outlines that only define a region or polygon are not drawn, so a picture open at the
// same time does not record them either: playing it gives what was drawn.
bool recording_picture(CGrafPort* p) { return p->picSave && !p->rgnSave && !p->polySave; }

// A custom rectProc replaces StdRect whole, including the recording into pictures and regions, so
// it has to call StdRect itself if it wants those. Without a current port nothing happens. The
// other *_proc helpers work the same way.
void rect_proc(GrafVerb verb, const Rect* r)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (p->grafProcs && p->grafProcs->rectProc)
        p->grafProcs->rectProc(verb, r);
    else
        StdRect(verb, r);
}

void oval_proc(GrafVerb verb, const Rect* r)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (p->grafProcs && p->grafProcs->ovalProc)
        p->grafProcs->ovalProc(verb, r);
    else
        StdOval(verb, r);
}

void rrect_proc(GrafVerb verb, const Rect* r, short ow, short oh)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (p->grafProcs && p->grafProcs->rRectProc)
        p->grafProcs->rRectProc(verb, r, ow, oh);
    else
        StdRRect(verb, r, ow, oh);
}

void arc_proc(GrafVerb verb, const Rect* r, short start, short arc)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (p->grafProcs && p->grafProcs->arcProc)
        p->grafProcs->arcProc(verb, r, start, arc);
    else
        StdArc(verb, r, start, arc);
}

// A null polygon is dropped here, before a custom polyProc could see it. StdPoly checks again
// because it can also be called directly.
void poly_proc(GrafVerb verb, PolyHandle poly)
{
    CGrafPort* p = port_or_null();
    if (!p || !poly)
        return;
    if (p->grafProcs && p->grafProcs->polyProc)
        p->grafProcs->polyProc(verb, poly);
    else
        StdPoly(verb, poly);
}

void rgn_proc(GrafVerb verb, RgnHandle rgn)
{
    CGrafPort* p = port_or_null();
    if (!p || !rgn)
        return;
    if (p->grafProcs && p->grafProcs->rgnProc)
        p->grafProcs->rgnProc(verb, rgn);
    else
        StdRgn(verb, rgn);
}

// A bottleneck receives the verb but no pattern, so the Fill calls leave theirs in the port first.
// fillPixPat is written even when pp is null, so a FillRect after a FillCRect does not keep the
// earlier pixel pattern; fillPat keeps its old value when pat is null.
void set_fill(const Pattern* pat, PixPatHandle pp)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (pat)
        p->fillPat = *pat;
    p->fillPixPat = pp;
}

std::vector<Point> poly_points(PolyHandle poly)
{
    std::vector<Point> pts;
    if (!poly || !*poly)
        return pts;
    Size size = GetHandleSize(poly);
    // The first 10 bytes are polySize and polyBBox and each point takes 4, so 22 bytes hold 3
    // points. Taking the smaller of the block's real size and polySize keeps a polySize that is
    // too large from leading past the block. A polygon whose polySize is still 0 gives (0 - 10) /
    // 4 = -2, and the loop does not run.
    int n = int((std::min<Size>(size, (*poly)->polySize) - 10) / 4);
    for (int i = 0; i < n; ++i)
        pts.push_back((*poly)->polyPoints[i]);
    return pts;
}

// The polygon being recorded. There is one for the whole program, while polySave belongs to a
// port, so ClosePoly needs both and has to run with the same port current as OpenPoly.
PolyHandle g_openPoly = nullptr;
bool g_rgnOpen = false;

}

// ---- Bottlenecks ---------------------------------------------------------------------

void StdRect(GrafVerb verb, const Rect* r)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_rect(verb, *r);
    // Only framing adds to an open region, and it adds the whole rectangle, not the ring the pen
    // would paint.
    if (p->rgnSave && verb == kQDGrafVerbFrame)
        p->rgnSave->add_region(Region(*r));
    if (!drawing_visible(p))
        return;
    draw_verb(p, verb, verb == kQDGrafVerbFrame ? frame_rect_region(*r, p->pnSize) : Region(*r));
}

void StdOval(GrafVerb verb, const Rect* r)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_oval(verb, *r);
    // Built without a limit, because the region must hold the full outline and not just the part
    // inside the drawing area.
    if (p->rgnSave && verb == kQDGrafVerbFrame)
        p->rgnSave->add_region(oval_spans(*r).build());
    if (!drawing_visible(p))
        return;
    draw_outlined(p, verb, [&](const Box& limit) { return oval_spans(*r, limit); },
        [&](const Box& limit) { return oval_spans(inset_by_pen(*r, p->pnSize), limit); });
}

void StdRRect(GrafVerb verb, const Rect* r, short ow, short oh)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_rrect(verb, *r, ow, oh);
    if (p->rgnSave && verb == kQDGrafVerbFrame)
        p->rgnSave->add_region(round_rect_spans(*r, ow, oh).build());
    if (!drawing_visible(p))
        return;
    draw_outlined(p, verb, [&](const Box& limit) { return round_rect_spans(*r, ow, oh, limit); },
        [&](const Box& limit) {
            // The corner sizes are full widths and heights, so they lose the pen twice. With ow 16
            // and a pen 2 wide the inner corner is 12: the radius goes from 8 to 6, and the band
            // keeps the pen's width round the bend.
            return round_rect_spans(inset_by_pen(*r, p->pnSize), ow - 2 * p->pnSize.h, oh - 2 * p->pnSize.v, limit);
        });
}

// An arc goes into an open picture but adds nothing to an open region.
void StdArc(GrafVerb verb, const Rect* r, short start, short arc)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_arc(verb, *r, start, arc);
    if (!drawing_visible(p))
        return;
    // The hole is the whole inset oval and not a smaller wedge, so framing leaves just the band
    // along the curve, without lines along the two radii.
    draw_outlined(p, verb, [&](const Box& limit) { return wedge_spans(*r, start, arc, limit); },
        [&](const Box& limit) { return oval_spans(inset_by_pen(*r, p->pnSize), limit); });
}

void StdPoly(GrafVerb verb, PolyHandle poly)
{
    CGrafPort* p = port_or_null();
    if (!p || !poly)
        return;
    if (recording_picture(p))
        p->picSave->op_poly(verb, poly);
    std::vector<Point> pts = poly_points(poly);
    // Writing the test as i + 1 < size also covers an empty list, where size - 1 would wrap to a
    // huge unsigned value. Edges join neighbouring points only; none is added from the last point
    // back to the first.
    if (p->rgnSave && verb == kQDGrafVerbFrame)
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            p->rgnSave->add_edge(pts[i].h, pts[i].v, pts[i + 1].h, pts[i + 1].v);
    if (!drawing_visible(p) || pts.empty())
        return;
    DrawingArea area = drawing_area(p);
    if (verb == kQDGrafVerbFrame) {
        // The segments are united before drawing, so a pixel shared by two of them is drawn once.
        // Drawn one at a time, an inverting pen mode would flip the shared corners back.
        Region shape;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            shape.unite(line_spans(pts[i], pts[i + 1], p->pnSize, area.limit).build());
        draw_verb(p, verb, shape);
        return;
    }
    draw_verb(p, verb, polygon_fill_spans(pts, area.limit), area);
}

void StdRgn(GrafVerb verb, RgnHandle rgn)
{
    CGrafPort* p = port_or_null();
    if (!p || !rgn)
        return;
    if (recording_picture(p))
        p->picSave->op_rgn(verb, rgn);
    Region shape = Region::from_handle(rgn);
    // Added before the cuts below, so the open region receives the shape in full.
    if (p->rgnSave && verb == kQDGrafVerbFrame)
        p->rgnSave->add_region(shape);
    if (!drawing_visible(p))
        return;
    Box limit = drawing_area(p).limit;
    if (verb == kQDGrafVerbFrame) {
        // Only pixels within the pen's reach of the limit bear on the frame inside it.
        int mh = std::abs(int(p->pnSize.h)) + 1, mv = std::abs(int(p->pnSize.v)) + 1;
        // The margin keeps the cut itself from showing up as a frame. Cutting right at the limit
        // would make a new edge there, and the inset would leave a pen-wide strip along it. With a
        // 1 by 1 pen the cut lies 2 pixels outside, so its 1-pixel strip falls beyond the limit.
        shape.intersect_rect(limit.x1 - mh, limit.y1 - mv, limit.x2 + mh, limit.y2 + mv);
        RgnHandle inner = NewRgn();
        shape.store(inner);
        // InsetRgn works on a handle, so the shape goes through a temporary one. The inset copy is
        // the interior, and taking it away leaves the frame.
        InsetRgn(inner, p->pnSize.h, p->pnSize.v);
        shape.subtract(Region::from_handle(inner));
        DisposeRgn(inner);
    }
    // Takes the framing margin off again; for the other verbs this is the only cut.
    shape.intersect_rect(limit.x1, limit.y1, limit.x2, limit.y2);
    draw_verb(p, verb, shape);
}

// Draws from pnLoc to newPt without moving the pen; LineTo does that afterwards. An open region
// takes both ends as an edge, while an open polygon takes only the new end.
void StdLine(Point newPt)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_line(p->pnLoc, newPt);
    if (p->rgnSave)
        p->rgnSave->add_edge(p->pnLoc.h, p->pnLoc.v, newPt.h, newPt.v);
    if (p->polySave)
        p->polySave->vertices.push_back(newPt);
    if (!drawing_visible(p))
        return;
    DrawingArea area = drawing_area(p);
    draw_verb(p, kQDGrafVerbFrame, line_spans(p->pnLoc, newPt, p->pnSize, area.limit), area);
}

void StdBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode, RgnHandle maskRgn)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_bits(srcBits, *srcRect, *dstRect, mode, maskRgn);
    if (!drawing_visible(p))
        return;
    // The destination is the current port's own bits. There is no mask map here, so that pointer
    // is null and its rectangle is empty; only the mask region is passed on.
    CopyRequest req { srcBits, nullptr, GetPortBitMapForCopyBits(p), *srcRect, {}, *dstRect, mode, maskRgn };
    copy_bits(req);
}

// A comment is only ever recorded: with no picture open, or while a region or polygon is being
// collected, the call has no effect.
void StdComment(short kind, short dataSize, Handle dataHandle)
{
    CGrafPort* p = port_or_null();
    if (p && recording_picture(p))
        p->picSave->op_comment(kind, dataSize, dataHandle);
}

// The scale, numer over denom, reaches the renderer but is not handed to the picture. With no
// renderer set, the text is recorded and not drawn.
void StdText(short count, const void* textAddr, Point numer, Point denom)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    if (recording_picture(p))
        p->picSave->op_text(count, textAddr);
    if (drawing_visible(p) && text_renderer())
        text_renderer()(count, textAddr, numer, denom);
}

void StdPutPic(const void* dataPtr, short byteCount)
{
    CGrafPort* p = port_or_null();
    // Tests picSave alone and not recording_picture, so raw bytes reach the picture even while a
    // region or polygon is open.
    if (p && p->picSave)
        p->picSave->append_to_handle(dataPtr, byteCount);
}

// ---- Lines ---------------------------------------------------------------------------

void LineTo(short h, short v)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    Point pt { v, h };
    if (p->grafProcs && p->grafProcs->lineProc)
        p->grafProcs->lineProc(pt);
    else
        StdLine(pt);
    // Moved only after the bottleneck has run, because StdLine takes the start of the line from
    // pnLoc. The pen moves even when it is hidden or when a custom lineProc draws nothing.
    p->pnLoc = pt;
}

void Line(short dh, short dv)
{
    CGrafPort* p = port_or_null();
    if (p)
        LineTo(short(p->pnLoc.h + dh), short(p->pnLoc.v + dv));
}

// ---- Shapes --------------------------------------------------------------------------

void FrameRect(const Rect* r) { rect_proc(kQDGrafVerbFrame, r); }
void PaintRect(const Rect* r) { rect_proc(kQDGrafVerbPaint, r); }
void EraseRect(const Rect* r) { rect_proc(kQDGrafVerbErase, r); }
void InvertRect(const Rect* r) { rect_proc(kQDGrafVerbInvert, r); }
void FillRect(const Rect* r, const Pattern* pat)
{
    set_fill(pat, nullptr);
    rect_proc(kQDGrafVerbFill, r);
}
void FillCRect(const Rect* r, PixPatHandle pp)
{
    set_fill(nullptr, pp);
    rect_proc(kQDGrafVerbFill, r);
}

void FrameOval(const Rect* r) { oval_proc(kQDGrafVerbFrame, r); }
void PaintOval(const Rect* r) { oval_proc(kQDGrafVerbPaint, r); }
void EraseOval(const Rect* r) { oval_proc(kQDGrafVerbErase, r); }
void InvertOval(const Rect* r) { oval_proc(kQDGrafVerbInvert, r); }
void FillOval(const Rect* r, const Pattern* pat)
{
    set_fill(pat, nullptr);
    oval_proc(kQDGrafVerbFill, r);
}
void FillCOval(const Rect* r, PixPatHandle pp)
{
    set_fill(nullptr, pp);
    oval_proc(kQDGrafVerbFill, r);
}

void FrameRoundRect(const Rect* r, short ow, short oh) { rrect_proc(kQDGrafVerbFrame, r, ow, oh); }
void PaintRoundRect(const Rect* r, short ow, short oh) { rrect_proc(kQDGrafVerbPaint, r, ow, oh); }
void EraseRoundRect(const Rect* r, short ow, short oh) { rrect_proc(kQDGrafVerbErase, r, ow, oh); }
void InvertRoundRect(const Rect* r, short ow, short oh) { rrect_proc(kQDGrafVerbInvert, r, ow, oh); }
void FillRoundRect(const Rect* r, short ow, short oh, const Pattern* pat)
{
    set_fill(pat, nullptr);
    rrect_proc(kQDGrafVerbFill, r, ow, oh);
}

void FrameArc(const Rect* r, short s, short a) { arc_proc(kQDGrafVerbFrame, r, s, a); }
void PaintArc(const Rect* r, short s, short a) { arc_proc(kQDGrafVerbPaint, r, s, a); }
void EraseArc(const Rect* r, short s, short a) { arc_proc(kQDGrafVerbErase, r, s, a); }
void InvertArc(const Rect* r, short s, short a) { arc_proc(kQDGrafVerbInvert, r, s, a); }
void FillArc(const Rect* r, short s, short a, const Pattern* pat)
{
    set_fill(pat, nullptr);
    arc_proc(kQDGrafVerbFill, r, s, a);
}

void FrameRgn(RgnHandle rgn) { rgn_proc(kQDGrafVerbFrame, rgn); }
void PaintRgn(RgnHandle rgn) { rgn_proc(kQDGrafVerbPaint, rgn); }
void EraseRgn(RgnHandle rgn) { rgn_proc(kQDGrafVerbErase, rgn); }
void InvertRgn(RgnHandle rgn) { rgn_proc(kQDGrafVerbInvert, rgn); }
void FillRgn(RgnHandle rgn, const Pattern* pat)
{
    set_fill(pat, nullptr);
    rgn_proc(kQDGrafVerbFill, rgn);
}
void FillCRgn(RgnHandle rgn, PixPatHandle pp)
{
    set_fill(nullptr, pp);
    rgn_proc(kQDGrafVerbFill, rgn);
}

// ---- Polygons ------------------------------------------------------------------------

PolyHandle OpenPoly()
{
    CGrafPort* p = port_or_null();
    if (!p)
        return nullptr;
    // Ten bytes make a polygon with a size, a bounding box and no points. They stay zero until
    // ClosePoly fills them in.
    Handle h = NewHandleClear(10);
    if (!h) {
        set_qd_error(memFullErr);
        return nullptr;
    }
    delete p->polySave;
    p->polySave = new OutlineRecorder;
    g_openPoly = PolyHandle(h);
    // Reached only once the handle exists, so a failed OpenPoly leaves the pen as it was. The
    // ShowPen in ClosePoly is the counterpart.
    HidePen();
    return g_openPoly;
}

void ClosePoly()
{
    CGrafPort* p = port_or_null();
    if (!p || !p->polySave || !g_openPoly)
        return;
    // A reference into the recorder, so the recorder may be deleted only after the points have
    // been copied.
    const std::vector<Point>& pts = p->polySave->vertices;
    Size size = Size(10 + 4 * pts.size());
    SetHandleSize(g_openPoly, size);
    // If the handle cannot grow, the points are not stored, but the recording still ends and the
    // pen is still restored below.
    if (MemError() == noErr) {
        MacPolygon* poly = *g_openPoly;
        // The field has 16 bits, so the size is capped. poly_points then reads at most (32767 -
        // 10) / 4 = 8189 points, even if more were stored.
        poly->polySize = SInt16(std::min<Size>(size, 32767));
        Rect bb { 0, 0, 0, 0 };
        for (std::size_t i = 0; i < pts.size(); ++i) {
            poly->polyPoints[i] = pts[i];
            // The box starts at the first point. Started from zeros, a polygon reaching from 10 to
            // 20 would get a box from 0 to 20. With no points at all the box stays zero.
            if (i == 0)
                bb = { pts[i].v, pts[i].h, pts[i].v, pts[i].h };
            bb = { std::min(bb.top, pts[i].v), std::min(bb.left, pts[i].h), std::max(bb.bottom, pts[i].v), std::max(bb.right, pts[i].h) };
        }
        poly->polyBBox = bb;
    }
    delete p->polySave;
    p->polySave = nullptr;
    g_openPoly = nullptr;
    ShowPen();
}

void KillPoly(PolyHandle poly)
{
    if (poly)
        DisposeHandle(poly);
}

void OffsetPoly(PolyHandle poly, short dh, short dv)
{
    if (!poly || !*poly)
        return;
    // Going through poly_points also limits the writes below to points that fit in the handle. The
    // bounding box is shifted by the same amount and not worked out again.
    std::vector<Point> pts = poly_points(poly);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        (*poly)->polyPoints[i].h = SInt16(pts[i].h + dh);
        (*poly)->polyPoints[i].v = SInt16(pts[i].v + dv);
    }
    OffsetRect(&(*poly)->polyBBox, dh, dv);
}

// Maps each vertex on its own, and maps the bounding box as a rectangle instead of rebuilding it
// from the mapped points.
void MapPoly(PolyHandle poly, const Rect* srcRect, const Rect* dstRect)
{
    if (!poly || !*poly)
        return;
    std::vector<Point> pts = poly_points(poly);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Point q = pts[i];
        MapPt(&q, srcRect, dstRect);
        (*poly)->polyPoints[i] = q;
    }
    MapRect(&(*poly)->polyBBox, srcRect, dstRect);
}

void FramePoly(PolyHandle poly) { poly_proc(kQDGrafVerbFrame, poly); }
void PaintPoly(PolyHandle poly) { poly_proc(kQDGrafVerbPaint, poly); }
void ErasePoly(PolyHandle poly) { poly_proc(kQDGrafVerbErase, poly); }
void InvertPoly(PolyHandle poly) { poly_proc(kQDGrafVerbInvert, poly); }
void FillPoly(PolyHandle poly, const Pattern* pat)
{
    set_fill(pat, nullptr);
    poly_proc(kQDGrafVerbFill, poly);
}

// ---- Region recording ----------------------------------------------------------------

void OpenRgn()
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    delete p->rgnSave;
    p->rgnSave = new OutlineRecorder;
    g_rgnOpen = true;
    HidePen();
}

void CloseRgn(RgnHandle dstRgn)
{
    CGrafPort* p = port_or_null();
    if (!p || !p->rgnSave)
        return;
    // The region has to be built before its recorder is deleted. A null dstRgn discards the
    // result, but the recording still ends and the pen comes back.
    Region r = p->rgnSave->build();
    delete p->rgnSave;
    p->rgnSave = nullptr;
    g_rgnOpen = false;
    ShowPen();
    if (dstRgn)
        r.store(dstRgn);
}

// ---- Pixels --------------------------------------------------------------------------

void GetCPixel(short h, short v, RGBColor* c)
{
    CGrafPort* p = port_or_null();
    *c = { 0, 0, 0 };
    if (!p)
        return;
    PixView view = view_of(p->portPixMap);
    // Port coordinates become offsets into the pixel map: with bounds.left at -5, h = 0 is column
    // 5. A point outside the map leaves the colour black, and the clip is not consulted.
    int xb = h - view.bounds.left, yb = v - view.bounds.top;
    if (xb < 0 || yb < 0 || xb >= view.width() || yb >= view.height())
        return;
    *c = to_rgbcolor(value_to_rgb(view, read_value(view, xb, yb)));
}

void SetCPixel(short h, short v, const RGBColor* c)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    PixView view = view_of(p->portPixMap);
    // Per-pixel callers are common: test rectangular clip and visible regions directly.
    Point pt { v, h };
    Rect cb, vb;
    // When both regions are plain rectangles, the point must lie in each of them and in the pixel
    // map, which keeps the offsets used below in range. Otherwise the port's clip region is worked
    // out and asked.
    bool inside = IsRegionRectangular(p->clipRgn) && IsRegionRectangular(p->visRgn)
        ? PtInRect(pt, GetRegionBounds(p->clipRgn, &cb)) && PtInRect(pt, GetRegionBounds(p->visRgn, &vb)) && PtInRect(pt, &view.bounds)
        : port_clip(p).contains(h, v);
    if (!inside)
        return;
    write_value(view, h - view.bounds.left, v - view.bounds.top, rgb_to_value(view, to_rgb16(*c)));
}

// Every colour but full white counts as set, so a light grey gives true. Without a port, or
// outside the map, GetCPixel gives black and the answer is true as well.
Boolean GetPixel(short h, short v)
{
    RGBColor c;
    GetCPixel(h, v, &c);
    return !(c.red == 65535 && c.green == 65535 && c.blue == 65535);
}

void ScrollRect(const Rect* r, short dh, short dv, RgnHandle updateRgn)
{
    CGrafPort* p = port_or_null();
    if (!p)
        return;
    Rect dst = *r;
    OffsetRect(&dst, dh, dv);
    Rect moved;
    // moved is where pixels land inside r, and src is where they come from. Scrolling a rect from
    // 0 to 100 by dh = 10 gives dst 10 to 110, moved 10 to 100 and src 0 to 90, so 0 to 10 is
    // vacated.
    SectRect(&dst, r, &moved);
    Rect src = moved;
    OffsetRect(&src, short(-dh), short(-dv));
    if (!EmptyRect(&moved))
        CopyBits(GetPortBitMapForCopyBits(p), GetPortBitMapForCopyBits(p), &src, &moved, srcCopy, nullptr);
    // When the shift is larger than the rect, moved is empty and all of r counts as vacated. The
    // caller receives this area as it is, not cut to the port's clip.
    Region vacated(*r);
    vacated.subtract(Region(moved));
    draw_verb(p, kQDGrafVerbErase, vacated);
    if (updateRgn)
        vacated.store(updateRgn);
}

// Playback reads the picture's bytes directly; the getPic bottleneck has nothing to supply.
void StdGetPic(void* dataPtr, short byteCount)
{
    // Zeros give the caller's buffer a defined content. The count is tested because a negative one
    // would become a huge size_t.
    if (dataPtr && byteCount > 0)
        std::memset(dataPtr, 0, std::size_t(byteCount));
}
