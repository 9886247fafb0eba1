// Graphics ports: the current port, origin, clip and visible regions, colours, pen and
// text state, and the bottleneck table.
#include "platform/quickdraw/QDInternal_p.h"

#include <cstring>

namespace lv {

namespace {
    // Null until SetPort is given a port. The setters below that act on the current port test it
    // and do nothing without one.
    CGrafPort* g_port = nullptr;
    // Holds the last code given to set_qd_error; reading it through QDError does not clear it.
    OSErr g_qdError = noErr;

    const Pattern kBlack = { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } };
    const Pattern kWhite = { { 0, 0, 0, 0, 0, 0, 0, 0 } };
    const Pattern kGray = { { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 } };
    const Pattern kLtGray = { { 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22 } };
    const Pattern kDkGray = { { 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD } };
}

CGrafPort* current_port() { return g_port; }
void set_qd_error(OSErr err) { g_qdError = err; }

// Sets up the drawing state of a new port over a pixel map.
void init_port_state(CGrafPort* p)
{
    p->magic = kPortMagic;
    // A port kept for reuse (GWorlds.cpp) comes with its regions; they are set afresh.
    if (!p->visRgn)
        p->visRgn = NewRgn();
    if (!p->clipRgn)
        p->clipRgn = NewRgn();
    // portRect must already be set when this runs, since the visible region is taken from it.
    RectRgn(p->visRgn, &p->portRect);
    // The widest region 16-bit coordinates allow, so a new port's clip does not narrow its visible
    // area.
    SetRectRgn(p->clipRgn, -32768, -32768, 32767, 32767);
    p->rgbFgColor = { 0, 0, 0 };
    p->rgbBkColor = { 65535, 65535, 65535 };
    p->rgbOpColor = { 0, 0, 0 };
    p->rgbHiliteColor = { 0, 0, 65535 };
    p->pnLoc = { 0, 0 };
    p->pnSize = { 1, 1 };
    p->pnMode = patCopy;
    p->pnPat = kBlack;
    p->bkPat = kWhite;
    p->pnVis = 0;
    p->txFont = 0;
    p->txFace = 0;
    p->txMode = srcOr;
    p->txSize = 0;
}

// Undoes only what init_port_state made: the two regions and the magic mark. The pixel map and its
// pixels are not released here.
void dispose_port_state(CGrafPort* p)
{
    DisposeRgn(p->visRgn);
    DisposeRgn(p->clipRgn);
    p->magic = 0;
}

}

using namespace lv;

OSErr QDError() { return g_qdError; }

// Copies the pattern into the caller's storage and returns that same pointer, so the call can
// stand directly as an argument.
const Pattern* GetQDGlobalsWhite(Pattern* pat) { *pat = kWhite; return pat; }
const Pattern* GetQDGlobalsBlack(Pattern* pat) { *pat = kBlack; return pat; }
const Pattern* GetQDGlobalsGray(Pattern* pat) { *pat = kGray; return pat; }
const Pattern* GetQDGlobalsLightGray(Pattern* pat) { *pat = kLtGray; return pat; }
const Pattern* GetQDGlobalsDarkGray(Pattern* pat) { *pat = kDkGray; return pat; }

void GetPort(GrafPtr* port) { *port = g_port; }

void SetPort(GrafPtr port)
{
    g_port = port;
    // The device follows the port because rgb_to_value consults the current device's search
    // procedures. A port without a device leaves the current one in place.
    if (port && port->device)
        SetGDevice(port->device);
}

// The result tells whether the port changed. SetPort runs even when it did not, which makes the
// port's device current again.
Boolean QDSwapPort(CGrafPtr inNewPort, CGrafPtr* outOldPort)
{
    CGrafPtr old = g_port;
    if (outOldPort)
        *outOldPort = old;
    SetPort(inNewPort);
    return old != inNewPort;
}

// A port is made as a 1 × 1 offscreen world of 32 bits, which supplies its pixel map and state.
CGrafPtr CreateNewPort()
{
    GWorldPtr world = nullptr;
    Rect r = { 0, 0, 1, 1 };
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr)
        return nullptr;
    // Clearing the flag makes IsPortOffscreen answer false for this port.
    world->isGWorld = false;
    return world;
}

void DisposePort(CGrafPtr port)
{
    // Ports from CreateNewPort are worlds underneath, so they are disposed of the same way.
    if (port)
        DisposeGWorld(port);
}

Rect* GetPortBounds(CGrafPtr port, Rect* rect)
{
    *rect = port ? port->portRect : Rect { 0, 0, 0, 0 };
    return rect;
}

// Changes portRect alone. The pixel map's bounds and the visible region stay put, unlike in
// SetOrigin.
void SetPortBounds(CGrafPtr port, const Rect* rect)
{
    if (port)
        port->portRect = *rect;
}

PixMapHandle GetPortPixMap(CGrafPtr port) { return port ? port->portPixMap : nullptr; }

// Returns the port's own map, not a copy, so it is good only while the port keeps that map.
// view_of recognises it as a PixMap by the rowBytes flag.
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port)
{
    return port && port->portPixMap ? reinterpret_cast<const BitMap*>(*port->portPixMap) : nullptr;
}

// Copies into the caller's region and returns the same handle; with a null port that region is
// left unchanged.
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn)
{
    if (port)
        CopyRgn(port->visRgn, visRgn);
    return visRgn;
}

// The port keeps a copy, so the caller still owns visRgn and may change or dispose of it
// afterwards.
void SetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn)
{
    if (port && visRgn)
        CopyRgn(visRgn, port->visRgn);
}

RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle clipRgn)
{
    if (port)
        CopyRgn(port->clipRgn, clipRgn);
    return clipRgn;
}

void SetPortClipRegion(CGrafPtr port, RgnHandle clipRgn)
{
    if (port && clipRgn)
        CopyRgn(clipRgn, port->clipRgn);
}

CQDProcsPtr GetPortGrafProcs(CGrafPtr port) { return port ? port->grafProcs : nullptr; }
// Only the pointer is stored, so the table must last as long as the port uses it.
void SetPortGrafProcs(CGrafPtr port, CQDProcsPtr procs)
{
    if (port)
        port->grafProcs = procs;
}

void SetStdCProcs(CQDProcs* p)
{
    // Entries not assigned below are left null rather than holding whatever was in the caller's
    // memory.
    std::memset(p, 0, sizeof(*p));
    p->textProc = StdText;
    p->lineProc = StdLine;
    p->rectProc = StdRect;
    p->rRectProc = StdRRect;
    p->ovalProc = StdOval;
    p->arcProc = StdArc;
    p->polyProc = StdPoly;
    p->rgnProc = StdRgn;
    p->bitsProc = StdBits;
    p->commentProc = StdComment;
    p->getPicProc = StdGetPic;
    p->putPicProc = StdPutPic;
}

Point* GetPortPenLocation(CGrafPtr port, Point* pt)
{
    *pt = port ? port->pnLoc : Point { 0, 0 };
    return pt;
}
Point* GetPortPenSize(CGrafPtr port, Point* pt)
{
    *pt = port ? port->pnSize : Point { 0, 0 };
    return pt;
}
SInt32 GetPortPenMode(CGrafPtr port) { return port ? port->pnMode : SInt32(patCopy); }
void SetPortPenMode(CGrafPtr port, SInt32 mode)
{
    if (port)
        port->pnMode = SInt16(mode);
}
RGBColor* GetPortForeColor(CGrafPtr port, RGBColor* c)
{
    *c = port ? port->rgbFgColor : RGBColor { 0, 0, 0 };
    return c;
}
RGBColor* GetPortBackColor(CGrafPtr port, RGBColor* c)
{
    *c = port ? port->rgbBkColor : RGBColor { 65535, 65535, 65535 };
    return c;
}
short GetPortTextFont(CGrafPtr port) { return port ? port->txFont : 0; }
short GetPortTextSize(CGrafPtr port) { return port ? port->txSize : 0; }
Style GetPortTextFace(CGrafPtr port) { return port ? port->txFace : 0; }
short GetPortTextMode(CGrafPtr port) { return port ? port->txMode : short(srcOr); }
Fixed GetPortSpExtra(CGrafPtr port) { return port ? port->spExtra : 0; }
// Gives the whole part of a 16.16 value, rounded down: 1.5 returns 1 and −0.5 returns −1.
short GetPortChExtra(CGrafPtr port) { return port ? short(port->chExtra >> 16) : 0; }
short GetPortFracHPenLocation(CGrafPtr port) { return port ? port->pnLocHFrac : 0; }
void SetPortFracHPenLocation(CGrafPtr port, short f)
{
    if (port)
        port->pnLocHFrac = f;
}
Boolean IsPortOffscreen(CGrafPtr port) { return port && port->isGWorld; }
// The recorder pointer doubles as the flag: it is non-null while a picture is being recorded.
Boolean IsPortPictureBeingDefined(CGrafPtr port) { return port && port->picSave; }
Boolean IsPortRegionBeingDefined(CGrafPtr port) { return port && port->rgnSave; }
namespace {
// One handler serves all ports; while it is null, QDFlushPortBuffer does nothing.
lv::PortFlushHandler g_portFlush = nullptr;
}

void lv::set_port_flush_handler(PortFlushHandler handler) { g_portFlush = handler; }

// The whole port goes to the screen: a window's image is put up in one piece.
void QDFlushPortBuffer(CGrafPtr port, RgnHandle)
{
    if (port && g_portFlush)
        g_portFlush(port);
}

// Renames the port's coordinates so that its top-left corner becomes (h, v); no pixels move.
void SetOrigin(short h, short v)
{
    CGrafPort* p = g_port;
    if (!p)
        return;
    short dh = short(h - p->portRect.left), dv = short(v - p->portRect.top);
    if (!dh && !dv)
        return;
    // The port rectangle, map bounds and visible region shift together, so each still covers the
    // same pixels. The clip region is not shifted: it keeps its local numbers and so falls on
    // other pixels after the change.
    OffsetRect(&p->portRect, dh, dv);
    OffsetRect(&(*p->portPixMap)->bounds, dh, dv);
    OffsetRgn(p->visRgn, dh, dv);
}

// Global coordinates are the pixel map's: the top-left pixel is at 0, 0.
void LocalToGlobal(Point* pt) { QDLocalToGlobalPoint(g_port, pt); }
void GlobalToLocal(Point* pt) { QDGlobalToLocalPoint(g_port, pt); }
// Subtracts the map's origin: with bounds.left at 10, local h 12 is pixel column 2. A null port
// leaves the point as it was, and QDGlobalToLocalPoint is the exact reverse.
Point* QDLocalToGlobalPoint(CGrafPtr port, Point* pt)
{
    if (port) {
        const Rect& b = (*port->portPixMap)->bounds;
        pt->h = SInt16(pt->h - b.left);
        pt->v = SInt16(pt->v - b.top);
    }
    return pt;
}
Point* QDGlobalToLocalPoint(CGrafPtr port, Point* pt)
{
    if (port) {
        const Rect& b = (*port->portPixMap)->bounds;
        pt->h = SInt16(pt->h + b.left);
        pt->v = SInt16(pt->v + b.top);
    }
    return pt;
}

void GetClip(RgnHandle rgn)
{
    if (g_port)
        CopyRgn(g_port->clipRgn, rgn);
}
void SetClip(RgnHandle rgn)
{
    if (g_port && rgn)
        CopyRgn(rgn, g_port->clipRgn);
}
// Replaces the contents of the port's own clip region, so the handle stays the same.
void ClipRect(const Rect* r)
{
    if (g_port)
        RectRgn(g_port->clipRgn, r);
}

// ---- Colours ---------------------------------------------------------------------

void RGBForeColor(const RGBColor* c)
{
    if (g_port)
        g_port->rgbFgColor = *c;
}
void RGBBackColor(const RGBColor* c)
{
    if (g_port)
        g_port->rgbBkColor = *c;
}
void GetForeColor(RGBColor* c) { GetPortForeColor(g_port, c); }
void GetBackColor(RGBColor* c) { GetPortBackColor(g_port, c); }

namespace {
// Turns an old-style colour constant into RGB. Values without a case, blackColor among them, give
// black.
RGBColor classic_color(long color)
{
    switch (color) {
    case whiteColor:
        return { 65535, 65535, 65535 };
    case yellowColor:
        return { 0xFC00, 0xF37D, 0x052F };
    case magentaColor:
        return { 0xF2D7, 0x0856, 0x84EC };
    case redColor:
        return { 0xDD6B, 0x08C2, 0x06A2 };
    case cyanColor:
        return { 0x0241, 0xAB54, 0xEAFF };
    case greenColor:
        return { 0x0000, 0x8000, 0x11B0 };
    case blueColor:
        return { 0x0000, 0x0000, 0xD400 };
    default:
        return { 0, 0, 0 };
    }
}
}

void ForeColor(long color)
{
    RGBColor c = classic_color(color);
    RGBForeColor(&c);
}
void BackColor(long color)
{
    RGBColor c = classic_color(color);
    RGBBackColor(&c);
}
// mode_context hands this colour to combine_pixel, where it is the per-channel weight for blend
// and the limit for addPin and subPin.
void OpColor(const RGBColor* c)
{
    if (g_port)
        g_port->rgbOpColor = *c;
}
void GetPortOpColor(CGrafPtr port, RGBColor* c) { *c = port ? port->rgbOpColor : RGBColor { 0, 0, 0 }; }
// The colour that the hilite mode exchanges with the background.
void HiliteColor(const RGBColor* c)
{
    if (g_port)
        g_port->rgbHiliteColor = *c;
}
void PmForeColor(short index)
{
    RGBColor c;
    // The index is resolved now and the port stores plain RGB, so a later change to the table does
    // not alter the port's colour.
    Index2Color(index, &c);
    RGBForeColor(&c);
}
void PmBackColor(short index)
{
    RGBColor c;
    Index2Color(index, &c);
    RGBBackColor(&c);
}

// ---- Pen and text ----------------------------------------------------------------

void GetPenState(PenState* s)
{
    if (!g_port)
        return;
    *s = { g_port->pnLoc, g_port->pnSize, g_port->pnMode, g_port->pnPat };
}
// Restores the four fields GetPenState saves. A colour pattern set with PenPixPat is not among
// them and stays as it is.
void SetPenState(const PenState* s)
{
    if (!g_port)
        return;
    g_port->pnLoc = s->pnLoc;
    g_port->pnSize = s->pnSize;
    g_port->pnMode = s->pnMode;
    g_port->pnPat = s->pnPat;
}
// Resets size, mode and pattern, but leaves the pen's location and its hide count alone.
void PenNormal()
{
    if (!g_port)
        return;
    g_port->pnSize = { 1, 1 };
    g_port->pnMode = patCopy;
    g_port->pnPat = kBlack;
    g_port->pnPixPat = nullptr;
}
void PenSize(short width, short height)
{
    // Point holds the vertical part first, so height comes before width here.
    if (g_port)
        g_port->pnSize = { height, width };
}
void PenMode(short mode)
{
    if (g_port)
        g_port->pnMode = mode;
}
void PenPat(const Pattern* pat)
{
    if (g_port) {
        g_port->pnPat = *pat;
        // Dropping the colour pattern lets the plain one just set take effect. BackPat does the
        // same for the background.
        g_port->pnPixPat = nullptr;
    }
}
// Only the handle is kept, so the pattern must stay alive while it is set; pnPat is left unchanged
// beneath it.
void PenPixPat(PixPatHandle pp)
{
    if (g_port)
        g_port->pnPixPat = pp;
}
void BackPat(const Pattern* pat)
{
    if (g_port) {
        g_port->bkPat = *pat;
        g_port->bkPixPat = nullptr;
    }
}
void BackPixPat(PixPatHandle pp)
{
    if (g_port)
        g_port->bkPixPat = pp;
}
// A count rather than a flag, so calls nest: two HidePen calls need two ShowPen calls to get back
// to the start.
void HidePen()
{
    if (g_port)
        --g_port->pnVis;
}
void ShowPen()
{
    if (g_port)
        ++g_port->pnVis;
}
void GetPen(Point* pt) { GetPortPenLocation(g_port, pt); }
void MoveTo(short h, short v)
{
    if (g_port) {
        g_port->pnLoc = { v, h };
        // While a polygon is being recorded, the first move gives its starting vertex. Once there
        // is a vertex, further moves shift the pen without adding one.
        if (g_port->polySave && g_port->polySave->vertices.empty())
            g_port->polySave->vertices.push_back({ v, h });
    }
}
void Move(short dh, short dv)
{
    // Going through MoveTo lets a relative move start a polygon too. The sums are cut to 16 bits.
    if (g_port)
        MoveTo(short(g_port->pnLoc.h + dh), short(g_port->pnLoc.v + dv));
}

void TextFont(short font)
{
    if (g_port)
        g_port->txFont = font;
}
void TextFace(StyleParameter face)
{
    if (g_port)
        g_port->txFace = face;
}
void TextMode(short mode)
{
    if (g_port)
        g_port->txMode = mode;
}
void TextSize(short size)
{
    if (g_port)
        g_port->txSize = size;
}
void SpaceExtra(Fixed extra)
{
    if (g_port)
        g_port->spExtra = extra;
}
void CharExtra(Fixed extra)
{
    if (g_port)
        g_port->chExtra = extra;
}
