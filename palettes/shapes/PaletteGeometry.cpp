/*
 * Converts between integer QuickDraw rectangles and points and floating-point Quartz ones, and
 * draws the small fixed decorations of the palettes. Most helpers stand alone and work on the
 * current port or on the context they are given. The two public swatch functions share
 * draw_swatches and differ in where the colours come from and which port receives them. The
 * drawing helpers leave colours in differing states: the engraved line puts the fore colour back,
 * while the state rectangle and the swatches end on black. The colour-capable flag is stored state
 * and changes when UpdateColorCapableFlag is called.
 */
#include "palettes/shapes/PaletteGeometry.h"

#include "foundation/QDStateSavers.h"
#include "paths/NodeListWalk.h"
#include "platform/core/SafeMath.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Palettes.h"
#include "render/feedback/HandleFeedback.h"
#include "styles/ColorPalettes.h"

UInt8 gColorCapable = 1; // colour output starts on, on a deep screen

void RectToCGRect(const Rect* r, CGRect* out)
{
    *out = CGRectMake(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CGRectToRect(const CGRect* r, Rect* out)
{
    // The far edges build on the already truncated near ones, so the size does not depend on the
    // fraction of the origin. With y 10.6 and height 20.6, top is 10 and bottom is trunc(30.6) =
    // 30, where adding the untruncated y would give 31.
    out->top = lv::saturating_trunc<SInt16>(r->origin.y);
    out->left = lv::saturating_trunc<SInt16>(r->origin.x);
    out->bottom = lv::saturating_trunc<SInt16>(double(out->top) + r->size.height);
    out->right = lv::saturating_trunc<SInt16>(double(out->left) + r->size.width);
}

void CGPointToPoint(const CGPoint* p, Point* out)
{
    out->h = lv::saturating_trunc<SInt16>(p->x);
    out->v = lv::saturating_trunc<SInt16>(p->y);
}

void PointToCGPoint(const Point* p, CGPoint* out)
{
    out->x = p->h;
    out->y = p->v;
}

void MapPointListBetweenRects(const Rect* source, const Rect* destination)
{
    if (!source || !destination)
        return;
    // Each node's point is mapped in place, so running this twice with the same rectangles maps
    // the points twice.
    lv::for_each_node<lv::IntegerNodeList>([&](SInt32, QDOutlineNode* n) {
        lv::map_node_point<lv::IntegerNodeList>(n, [&](Point* p) { MapPt(p, source, destination); });
    });
}

void CopyPortRect(const Rect* source, const Rect* destination, CGrafPtr destinationPort, CGrafPtr sourcePort)
{
    if (!destinationPort || !sourcePort)
        return;
    // The source rectangle is in the source port's coordinates and the destination in the other
    // port's. CopyBits scales the image when their sizes differ.
    CopyBits(GetPortBitMapForCopyBits(sourcePort), GetPortBitMapForCopyBits(destinationPort), source, destination,
        srcCopy, nullptr);
}

void DrawPictureResource(const Rect* r, SInt16 id)
{
    PicHandle picture = GetPicture(id);
    if (!picture)
        return;
    DrawPicture(picture, r);
    ReleaseResource(Handle(picture));
}

void DrawEngravedLine(SInt16 startH, SInt16 startV, SInt16 endH, SInt16 endV)
{
    RGBColor saved;
    GetForeColor(&saved);
    const RGBColor light { 0xCCCC, 0xCCCC, 0xCCCC }, dark { 0x8888, 0x8888, 0x8888 };
    // Equal h values select the vertical groove: at h 50 the light line lies on column 49 and the
    // dark one on 50. In the other branch both ends use startV, so endV has no effect there.
    if (startH == endH) {
        RGBForeColor(&light);
        MoveTo(SInt16(endH - 1), startV);
        LineTo(SInt16(endH - 1), endV);
        RGBForeColor(&dark);
        MoveTo(endH, startV);
        LineTo(endH, endV);
    } else {
        RGBForeColor(&light);
        MoveTo(startH, SInt16(startV - 1));
        LineTo(endH, SInt16(startV - 1));
        RGBForeColor(&dark);
        MoveTo(startH, startV);
        LineTo(endH, startV);
    }
    RGBForeColor(&saved);
}

void DrawTabUnderlines(CGContextRef context, const Rect* a, const Rect* b, Boolean aSelected)
{
    if (!context)
        return;
    auto underline = [&](const Rect* r) {
        // The half pixel centres the one-pixel stroke on the row just below the tab, which keeps
        // it from being smeared over two rows.
        CGContextMoveToPoint(context, r->left, r->bottom + 0.5);
        CGContextAddLineToPoint(context, r->right - 1, r->bottom + 0.5);
        CGContextStrokePath(context);
    };
    CGContextSetLineWidth(context, 1);
    CGContextSetGrayStrokeColor(context, 0.922, 1);
    underline(a);
    underline(b);
    // The selected tab's line must come last, since it covers the light one already drawn at the
    // same place.
    CGContextSetGrayStrokeColor(context, 0.1, 1);
    underline(aSelected ? a : b);
}

void PaintStateRect(const Rect* r, const SInt16* state)
{
    RgnHandle saved = NewRgn();
    // ClipRect replaces the port's whole clip region, so the old one is kept here and set again
    // after painting. A null state counts as 0 and paints grey.
    GetClip(saved);
    ClipRect(r);
    const SInt16 s = state ? *state : 0;
    const RGBColor colour = s == 2 ? RGBColor { 0xFFFF, 0xFFFF, 0xFFFF }
        : s == 1                   ? RGBColor { 0, 0, 0 }
                                   : RGBColor { 0xDDDD, 0xDDDD, 0xDDDD };
    RGBForeColor(&colour);
    PaintRect(r);
    SetClip(saved);
    DisposeRgn(saved);
    ForeColor(blackColor);
}

bool lv::hirect_contains(const HIRect& r, const HIPoint& p)
{
    // Because the far edges are excluded, two areas that share an edge never both claim a point on
    // it.
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

OSStatus lv::answer_hit_part(EventRef event, const HIPoint& where, const HIRect& area, ControlPartCode part)
{
    if (!hirect_contains(area, where))
        return eventNotHandledErr;
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    return noErr;
}

namespace {

// The grid of swatches; `palette` null takes the screen table's colours.
void draw_swatches(const Rect* r, Boolean noFrame, PaletteHandle palette)
{
    // A palette with fewer than 256 entries leaves the remaining cells untouched, so whatever was
    // there before shows through.
    const short entries = palette ? GetPaletteSize(palette) : 256;
    for (short row = 0; row < 16; ++row) {
        for (short column = 0; column < 16; ++column) {
            const short entry = short(row * 16 + column);
            if (entry >= entries)
                continue;
            RGBColor c {};
            if (palette)
                GetEntryColor(palette, entry, &c);
            else
                Index2Color(entry, &c);
            RGBForeColor(&c);
            // Entry 17 is row 1, column 1, so its swatch starts 11 pixels right of the rectangle's
            // left edge and 47 below its top.
            const SInt16 left = SInt16(r->left + 2 + column * 9), top = SInt16(r->top + 38 + row * 9);
            const Rect swatch { top, left, SInt16(top + 8), SInt16(left + 8) };
            PaintRect(&swatch);
        }
    }
    ForeColor(blackColor);
    BackColor(whiteColor);
    if (!noFrame) {
        const Rect frame { r->top, r->left, SInt16(r->bottom - 1), SInt16(r->right - 1) };
        FrameRectWithShadow(&frame);
    }
}

}

void DrawPaletteSwatchGrid(const Rect* r, Boolean noFrame)
{
    if (r)
        draw_swatches(r, noFrame, nullptr);
}

void DrawPaletteGridIntoGWorld(const Rect* r, GWorldPtr world)
{
    if (!r || !world)
        return;
    StSaveGWorld saved(world);
    EraseRect(r);
    // Our screens are direct colour, so the world cannot take a palette of its own: the
    // document palette's colours are drawn from it directly.
    draw_swatches(r, false, gDocumentPalette);
}

void UpdateColorCapableFlag()
{
    GDHandle device = GetMainDevice();
    // Each level of the device's handles is checked before it is followed. Without a device or
    // pixel map the depth counts as 0, which turns the flag off.
    const SInt16 devicePixels = device && device->gdPMap && *device->gdPMap ? (*device->gdPMap)->pixelSize : 0;
    gColorCapable = UInt8(gColorOutputEnabled && gScreenDepth > 1 && devicePixels > 1);
}

void RebuildInverseTable() { MakeITable(nullptr, nullptr, 5); }
