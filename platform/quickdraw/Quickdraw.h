// QuickDraw stand-in: graphics ports on pixel buffers, banded regions, shape drawing with
// QuickDraw's integer rules, transfer modes, patterns, CopyBits and colour tables.
//
// Geometry rules the program relies on:
//   - rectangles are half-open: the bottom and right edges lie outside;
//   - coordinates lie on the lattice between pixels; the pen hangs below and to the right
//     of the point it is at, so a 1×1 line from a to b covers both end pixels;
//   - FrameRect, FrameOval, FrameRoundRect and FrameArc draw inside their rectangle, the
//     pen's width wide;
//   - a pixel belongs to an oval when its centre lies inside or on the ellipse inscribed in
//     the oval's rectangle; round-rect corners are quarters of such an oval;
//   - arc angles are whole degrees from 12 o'clock, clockwise, measured relative to the
//     rectangle (45° points at its bottom-right corner); a pixel belongs to a wedge when
//     the angle of its centre lies in [start, start + arc);
//   - 8×8 patterns are aligned to the top-left pixel of the port's pixel map, so SetOrigin
//     does not move them on the pixels;
//   - CopyBits scaling is point-sampled: destination column x takes source column
//     srcLeft + (x − dstLeft) × srcWidth / dstWidth, rounded down.
//
// Pixels: 1, 2, 4 and 8 bits index a colour table (the leftmost pixel in the high bits of
// a byte); 16 bits are x1r5g5b5 in a native u16; 32 bits are one native uint32_t
// 0xAARRGGBB. Drawing writes alpha 0xFF; a srcCopy between 32-bit maps copies alpha.
// New worlds are zero-filled; their row bytes are width × depth / 8 rounded up to 16.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/MacErrors.h"
#include "platform/core/Memory.h"
#include "platform/quickdraw/QDTextStyle.h"

#include <vector>

// ---- Records ---------------------------------------------------------------------

struct Pattern {
    UInt8 pat[8];
};
using ConstPatternParam = const Pattern*;

struct ColorSpec {
    SInt16 value;
    RGBColor rgb;
};

#pragma pack(push, 2)
struct ColorTable {
    SInt32 ctSeed;
    UInt16 ctFlags;
    SInt16 ctSize; // number of entries minus one
    ColorSpec ctTable[1];
};
#pragma pack(pop)
using CTabPtr = ColorTable*;
using CTabHandle = TypedHandle<ColorTable>;

// A region: the 10-byte header, then (for a region that is not a single rectangle) its
// rectangles as four SInt16 each (top, left, bottom, right), in bands from the top and
// left to right within a band. GetHandleSize of a rectangular or empty region is 10.
#pragma pack(push, 2)
struct MacRegion {
    UInt16 rgnSize;
    Rect rgnBBox;
};
#pragma pack(pop)
static_assert(sizeof(MacRegion) == 10);
using RgnHandle = TypedHandle<MacRegion>;

// The flag bit of rowBytes that marks a PixMap (as 0x8000 did in the 16-bit field).
// Row bytes are 30 bits wide: read them with GetPixRowBytes.
constexpr UInt32 kPixMapRowBytesFlag = 0x80000000u;
constexpr UInt32 kRowBytesMask = 0x3FFFFFFFu;

// A 1-bit bitmap: a set bit is black. A PixMap starts with the same three fields.
struct BitMap {
    Ptr baseAddr;
    UInt32 rowBytes;
    Rect bounds;
};

struct PixMap {
    Ptr baseAddr;
    UInt32 rowBytes; // kPixMapRowBytesFlag | row bytes
    Rect bounds;     // local coordinates of the top-left pixel and the extent
    SInt16 pmVersion;
    SInt16 packType;
    SInt32 packSize;
    Fixed hRes;
    Fixed vRes;
    SInt16 pixelType; // 0 indexed, 16 direct
    SInt16 pixelSize;
    SInt16 cmpCount;
    SInt16 cmpSize;
    OSType pixelFormat;
    CTabHandle pmTable;
    UInt32 pmExt;
};
using PixMapPtr = PixMap*;
using PixMapHandle = TypedHandle<PixMap>;

// A pixel pattern: type 0 an 8×8 1-bit pattern, type 1 a colour pattern (patMap, patData).
struct PixPat {
    SInt16 patType;
    PixMapHandle patMap;
    Handle patData;
    Handle patXData;
    SInt16 patXValid;
    Handle patXMap;
    Pattern pat1Data;
};
using PixPatHandle = TypedHandle<PixPat>;

struct PenState {
    Point pnLoc;
    Point pnSize;
    SInt16 pnMode;
    Pattern pnPat;
};

#pragma pack(push, 2)
struct MacPolygon {
    SInt16 polySize;
    Rect polyBBox;
    Point polyPoints[1];
};
#pragma pack(pop)
using PolyHandle = TypedHandle<MacPolygon>;

// A picture handle holds the stored picture bytes (big-endian PICT data); read its frame
// with QDGetPictureBounds.
struct Picture {
    SInt16 picSize;
    Rect picFrame;
};
using PicHandle = TypedHandle<Picture>;

using ColorSearchProcPtr = Boolean (*)(RGBColor* rgb, long* position);
using ColorComplementProcPtr = Boolean (*)(RGBColor* rgb);

struct GDevice;
using GDPtr = GDevice*;
using GDHandle = GDevice*; // devices live as long as the program; a plain pointer serves

struct GDevice {
    SInt16 gdType; // 0 indexed (clut), 2 direct
    PixMapHandle gdPMap;
    Rect gdRect;
    SInt32 gdFlags;
    GDHandle gdNextGD;
    Handle gdITable;
    SInt16 gdResPref;
    SInt32 gdRefCon;
};

enum : SInt16 { clutType = 0, fixedType = 1, directType = 2 };
// TestDeviceAttribute attributes.
enum : SInt16 { gdDevType = 0, screenDevice = 13, mainScreen = 11, screenActive = 15, noDriver = 14 };

enum GrafVerb : SInt8 { kQDGrafVerbFrame = 0, kQDGrafVerbPaint = 1, kQDGrafVerbErase = 2, kQDGrafVerbInvert = 3, kQDGrafVerbFill = 4 };
constexpr GrafVerb frame = kQDGrafVerbFrame;
constexpr GrafVerb paint = kQDGrafVerbPaint;
constexpr GrafVerb erase = kQDGrafVerbErase;
constexpr GrafVerb invert = kQDGrafVerbInvert;
constexpr GrafVerb fill = kQDGrafVerbFill;

struct CGrafPort;
using GrafPtr = CGrafPort*;
using CGrafPtr = CGrafPort*;
using GWorldPtr = CGrafPort*;

// Bottleneck procedures. Drawing calls dispatch through the port's table when one is set;
// the Std* routines are the defaults (they draw, and record into an open picture).
struct CQDProcs {
    void (*textProc)(short byteCount, const void* textBuf, Point numer, Point denom);
    void (*lineProc)(Point newPt);
    void (*rectProc)(GrafVerb verb, const Rect* r);
    void (*rRectProc)(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight);
    void (*ovalProc)(GrafVerb verb, const Rect* r);
    void (*arcProc)(GrafVerb verb, const Rect* r, short startAngle, short arcAngle);
    void (*polyProc)(GrafVerb verb, PolyHandle poly);
    void (*rgnProc)(GrafVerb verb, RgnHandle rgn);
    void (*bitsProc)(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode, RgnHandle maskRgn);
    void (*commentProc)(short kind, short dataSize, Handle dataHandle);
    short (*txMeasProc)(short byteCount, const void* textAddr, Point* numer, Point* denom, void* info);
    void (*getPicProc)(void* dataPtr, short byteCount);
    void (*putPicProc)(const void* dataPtr, short byteCount);
    void (*opcodeProc)(const Rect* fromRect, const Rect* toRect, UInt16 opcode, SInt16 version);
    void* newProc1;
    void* glyphsProc;
    void* printerStatusProc;
    void* newProc4;
    void* newProc5;
    void* newProc6;
};
using CQDProcsPtr = CQDProcs*;
using QDProcsPtr = CQDProcs*;

// ---- Constants -------------------------------------------------------------------

enum : SInt16 {
    srcCopy = 0,
    srcOr = 1,
    srcXor = 2,
    srcBic = 3,
    notSrcCopy = 4,
    notSrcOr = 5,
    notSrcXor = 6,
    notSrcBic = 7,
    patCopy = 8,
    patOr = 9,
    patXor = 10,
    patBic = 11,
    notPatCopy = 12,
    notPatOr = 13,
    notPatXor = 14,
    notPatBic = 15,
    blend = 32,
    addPin = 33,
    addOver = 34,
    subPin = 35,
    transparent = 36,
    addMax = 37,
    adMax = 37,
    subOver = 38,
    adMin = 39,
    grayishTextOr = 49,
    hilite = 50,
    hilitetransfermode = 50,
    ditherCopy = 64,
};

// Classic colour constants of ForeColor and BackColor.
enum : SInt32 {
    whiteColor = 30,
    blackColor = 33,
    yellowColor = 69,
    magentaColor = 137,
    redColor = 205,
    cyanColor = 273,
    greenColor = 341,
    blueColor = 409,
};


// QDRegionToRects messages and directions.
enum : UInt16 { kQDRegionToRectsMsgInit = 1, kQDRegionToRectsMsgParse = 2, kQDRegionToRectsMsgTerminate = 3 };
enum : SInt32 {
    kQDParseRegionFromTop = 1 << 0,
    kQDParseRegionFromBottom = 1 << 1,
    kQDParseRegionFromLeft = 1 << 2,
    kQDParseRegionFromRight = 1 << 3,
    kQDParseRegionFromTopLeft = kQDParseRegionFromTop | kQDParseRegionFromLeft,
    kQDParseRegionFromBottomRight = kQDParseRegionFromBottom | kQDParseRegionFromRight,
};
using RegionToRectsProcPtr = OSStatus (*)(UInt16 message, RgnHandle rgn, const Rect* rect, void* refCon);
using RegionToRectsUPP = RegionToRectsProcPtr;
inline RegionToRectsUPP NewRegionToRectsUPP(RegionToRectsProcPtr p) { return p; }
inline void DisposeRegionToRectsUPP(RegionToRectsUPP) { }

// The QuickDraw globals' patterns.
struct QDGlobals {
    Pattern white;
    Pattern black;
    Pattern gray;
    Pattern ltGray;
    Pattern dkGray;
};
const Pattern* GetQDGlobalsWhite(Pattern* pat);
const Pattern* GetQDGlobalsBlack(Pattern* pat);
const Pattern* GetQDGlobalsGray(Pattern* pat);
const Pattern* GetQDGlobalsLightGray(Pattern* pat);
const Pattern* GetQDGlobalsDarkGray(Pattern* pat);

// ---- Errors ----------------------------------------------------------------------

// The last QuickDraw error: memFullErr when a region, world or picture could not be
// allocated, rgnTooBigErr, paramErr; noErr after a successful call.
OSErr QDError();

// ---- Points and rectangles (16-bit; results keep the low 16 bits) -------------------

void SetPt(Point* pt, short h, short v);
Boolean EqualPt(Point a, Point b);
void AddPt(Point src, Point* dst);
void SubPt(Point src, Point* dst);
void SetRect(Rect* r, short left, short top, short right, short bottom);
void OffsetRect(Rect* r, short dh, short dv);
void InsetRect(Rect* r, short dh, short dv);
// The intersection; false (and an empty result) when they do not overlap.
Boolean SectRect(const Rect* a, const Rect* b, Rect* dst);
void UnionRect(const Rect* a, const Rect* b, Rect* dst);
Boolean EqualRect(const Rect* a, const Rect* b);
Boolean EmptyRect(const Rect* r);
// The bottom and right edges are outside.
Boolean PtInRect(Point pt, const Rect* r);
void Pt2Rect(Point a, Point b, Rect* dst);
void PtToAngle(const Rect* r, Point pt, short* angle);
// Maps by truncating integer arithmetic; an empty source rectangle maps to the
// destination's top-left instead of dividing by zero.
void MapPt(Point* pt, const Rect* srcRect, const Rect* dstRect);
void MapRect(Rect* r, const Rect* srcRect, const Rect* dstRect);
void MapRgn(RgnHandle rgn, const Rect* srcRect, const Rect* dstRect);
void MapPoly(PolyHandle poly, const Rect* srcRect, const Rect* dstRect);

// ---- Ports -----------------------------------------------------------------------

void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
Boolean QDSwapPort(CGrafPtr inNewPort, CGrafPtr* outOldPort);
// A port over a 1×1 32-bit buffer (the program draws into it only through worlds).
CGrafPtr CreateNewPort();
void DisposePort(CGrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* rect);
void SetPortBounds(CGrafPtr port, const Rect* rect);
PixMapHandle GetPortPixMap(CGrafPtr port);
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn);
void SetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn);
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle clipRgn);
void SetPortClipRegion(CGrafPtr port, RgnHandle clipRgn);
CQDProcsPtr GetPortGrafProcs(CGrafPtr port);
void SetPortGrafProcs(CGrafPtr port, CQDProcsPtr procs);
void SetStdCProcs(CQDProcs* procs);
Point* GetPortPenLocation(CGrafPtr port, Point* pt);
Point* GetPortPenSize(CGrafPtr port, Point* pt);
SInt32 GetPortPenMode(CGrafPtr port);
void SetPortPenMode(CGrafPtr port, SInt32 mode);
RGBColor* GetPortForeColor(CGrafPtr port, RGBColor* c);
RGBColor* GetPortBackColor(CGrafPtr port, RGBColor* c);
short GetPortTextFont(CGrafPtr port);
short GetPortTextSize(CGrafPtr port);
Style GetPortTextFace(CGrafPtr port);
short GetPortTextMode(CGrafPtr port);
Fixed GetPortSpExtra(CGrafPtr port);
short GetPortChExtra(CGrafPtr port);
short GetPortFracHPenLocation(CGrafPtr port);
void SetPortFracHPenLocation(CGrafPtr port, short pnLocHFrac);
Boolean IsPortOffscreen(CGrafPtr port);
Boolean IsPortPictureBeingDefined(CGrafPtr port);
Boolean IsPortRegionBeingDefined(CGrafPtr port);
void QDFlushPortBuffer(CGrafPtr port, RgnHandle region);

// Origin and coordinates. SetOrigin moves the port rectangle, the pixel map's bounds and
// the visible region; the clip region keeps its local coordinates.
void SetOrigin(short h, short v);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);
Point* QDLocalToGlobalPoint(CGrafPtr port, Point* pt);
Point* QDGlobalToLocalPoint(CGrafPtr port, Point* pt);

void GetClip(RgnHandle rgn);
void SetClip(RgnHandle rgn);
void ClipRect(const Rect* r);

// ---- Colours ---------------------------------------------------------------------

void RGBForeColor(const RGBColor* c);
void RGBBackColor(const RGBColor* c);
void GetForeColor(RGBColor* c);
void GetBackColor(RGBColor* c);
void ForeColor(long color);
void BackColor(long color);
void OpColor(const RGBColor* c);
void GetPortOpColor(CGrafPtr port, RGBColor* c);
void HiliteColor(const RGBColor* c);
void PmForeColor(short index);
void PmBackColor(short index);

// ---- Pen and text state ----------------------------------------------------------

void GetPenState(PenState* pnState);
void SetPenState(const PenState* pnState);
void PenNormal();
void PenSize(short width, short height);
void PenMode(short mode);
void PenPat(const Pattern* pat);
void PenPixPat(PixPatHandle pp);
void BackPat(const Pattern* pat);
void BackPixPat(PixPatHandle pp);
void HidePen();
void ShowPen();
void GetPen(Point* pt);
void MoveTo(short h, short v);
void Move(short dh, short dv);

// The port's text settings (the glyph drawing lives in the font layer).
void TextFont(short font);
void TextFace(StyleParameter face);
void TextMode(short mode);
void TextSize(short size);
void SpaceExtra(Fixed extra);
void CharExtra(Fixed extra);

// ---- Drawing ---------------------------------------------------------------------

void LineTo(short h, short v);
void Line(short dh, short dv);

void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, const Pattern* pat);
void FillCRect(const Rect* r, PixPatHandle pp);

void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FillOval(const Rect* r, const Pattern* pat);
void FillCOval(const Rect* r, PixPatHandle pp);

void FrameRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void PaintRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void EraseRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void InvertRoundRect(const Rect* r, short ovalWidth, short ovalHeight);
void FillRoundRect(const Rect* r, short ovalWidth, short ovalHeight, const Pattern* pat);

void FrameArc(const Rect* r, short startAngle, short arcAngle);
void PaintArc(const Rect* r, short startAngle, short arcAngle);
void EraseArc(const Rect* r, short startAngle, short arcAngle);
void InvertArc(const Rect* r, short startAngle, short arcAngle);
void FillArc(const Rect* r, short startAngle, short arcAngle, const Pattern* pat);

PolyHandle OpenPoly();
void ClosePoly();
void KillPoly(PolyHandle poly);
void OffsetPoly(PolyHandle poly, short dh, short dv);
void FramePoly(PolyHandle poly);
void PaintPoly(PolyHandle poly);
void ErasePoly(PolyHandle poly);
void InvertPoly(PolyHandle poly);
void FillPoly(PolyHandle poly, const Pattern* pat);

void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);
void FillCRgn(RgnHandle rgn, PixPatHandle pp);

void GetCPixel(short h, short v, RGBColor* c);
void SetCPixel(short h, short v, const RGBColor* c);
Boolean GetPixel(short h, short v);

// The default bottlenecks.
void StdRect(GrafVerb verb, const Rect* r);
void StdRRect(GrafVerb verb, const Rect* r, short ovalWidth, short ovalHeight);
void StdOval(GrafVerb verb, const Rect* r);
void StdArc(GrafVerb verb, const Rect* r, short startAngle, short arcAngle);
void StdPoly(GrafVerb verb, PolyHandle poly);
void StdRgn(GrafVerb verb, RgnHandle rgn);
void StdLine(Point newPt);
void StdBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode, RgnHandle maskRgn);
void StdComment(short kind, short dataSize, Handle dataHandle);
void StdText(short count, const void* textAddr, Point numer, Point denom);
void StdGetPic(void* dataPtr, short byteCount);
void StdPutPic(const void* dataPtr, short byteCount);

// ---- Regions ---------------------------------------------------------------------

RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, short left, short top, short right, short bottom);
void RectRgn(RgnHandle rgn, const Rect* r);
// Starts recording the outlines of FrameRect, FrameOval, FrameRoundRect, FrameArc,
// FramePoly, FrameRgn and LineTo into a region (drawing is suspended meanwhile).
// CloseRgn makes the region the parity fill of everything recorded.
void OpenRgn();
void CloseRgn(RgnHandle dstRgn);
void OffsetRgn(RgnHandle rgn, short dh, short dv);
// Positive values shrink the region, negative values grow it (each axis separately).
void InsetRgn(RgnHandle rgn, short dh, short dv);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Boolean RectInRgn(const Rect* r, RgnHandle rgn);
Boolean EqualRgn(RgnHandle a, RgnHandle b);
Boolean EmptyRgn(RgnHandle rgn);
Boolean PtInRgn(Point pt, RgnHandle rgn);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
Boolean IsRegionRectangular(RgnHandle rgn);
// A region of the set bits (1-bit bitmap) or non-white pixels (deeper pixel map).
OSErr BitMapToRegion(RgnHandle rgn, const BitMap* bits);
// Calls proc once with Init, once per rectangle (Parse) in the given band order, and
// once with Terminate; stops early when the procedure returns an error.
OSStatus QDRegionToRects(RgnHandle rgn, SInt32 dir, RegionToRectsUPP proc, void* refCon);

// ---- CopyBits --------------------------------------------------------------------

// Copies srcRect of srcBits into dstRect of dstBits (each in its map's local coordinates),
// point-sampling when the sizes differ, converting depth, colourising with the port's
// fore and back colours and applying the transfer mode. The result is clipped to maskRgn
// (destination coordinates, null: none) and, when dstBits is the current port's pixel map,
// to the port's clip and visible regions. Overlapping copies within one map behave as if
// the source were copied first. ditherCopy is srcCopy, except that a reducing copy gives
// each destination pixel the mean colour of the source pixels it covers (1-bit art
// reduced into a 4-bit grey world becomes coverage).
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, short mode,
    RgnHandle maskRgn);
// Copies where the 1-bit mask is set (a deeper mask weighs each channel by its darkness).
void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
    const Rect* maskRect, const Rect* dstRect);
// As CopyBits, with each pixel weighted by the mask: black applies the source fully, white
// keeps the destination, grey levels blend per channel.
void CopyDeepMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
    const Rect* maskRect, const Rect* dstRect, short mode, RgnHandle maskRgn);
void ScrollRect(const Rect* r, short dh, short dv, RgnHandle updateRgn);

// ---- Colour tables, devices and colour matching ------------------------------------

// Standard tables: 1, 2, 4, 8 (colour) and 33, 34, 36, 40 (grey). The grey tables run
// from white at index 0 to black at the last index.
CTabHandle GetCTable(short ctID);
void DisposeCTable(CTabHandle ct);
CTabHandle NewColorTable(int count); // count entries, cleared
long Color2Index(const RGBColor* rgb);
void Index2Color(long index, RGBColor* rgb);
void InvertColor(RGBColor* rgb);
Boolean RealColor(const RGBColor* rgb);
void GetSubTable(CTabHandle myColors, short iTabRes, CTabHandle targetTbl);
void MakeITable(CTabHandle cTabH, Handle iTabH, short res);
long GetCTSeed();
void CTabChanged(CTabHandle ctab);
void AddSearch(ColorSearchProcPtr searchProc);
void DelSearch(ColorSearchProcPtr searchProc);
void AddComp(ColorComplementProcPtr compProc);
void DelComp(ColorComplementProcPtr compProc);
void SetEntries(short start, short count, const ColorSpec* aTable);

GDHandle GetGDevice();
void SetGDevice(GDHandle gd);
GDHandle GetMainDevice();
GDHandle GetDeviceList();
GDHandle GetNextDevice(GDHandle gd);
// The screen device sharing the largest area with the rectangle (the first on a tie);
// the main device when none does.
GDHandle GetMaxDevice(const Rect* globalRect);
Boolean TestDeviceAttribute(GDHandle gd, short attribute);
PixMapHandle GetGDevPixMap(GDHandle gd);

// ---- Pixel maps and patterns -----------------------------------------------------

PixMapHandle NewPixMap();
void DisposePixMap(PixMapHandle pm);
void CopyPixMap(PixMapHandle src, PixMapHandle dst);
PixPatHandle NewPixPat();
void DisposePixPat(PixPatHandle pp);
void MakeRGBPat(PixPatHandle pp, const RGBColor* rgb);
// Resource lookups: 'ppat', 'PAT ', 'PAT#' through the Resource Manager.
PixPatHandle GetPixPat(short patID);
using PatHandle = TypedHandle<Pattern>;
PatHandle GetPattern(short patID);
// Pattern `index` (1-based) of the 'PAT#' list patListID; unchanged when absent.
void GetIndPattern(Pattern* thePattern, short patternListID, short index);
// A pixel pattern from the bytes of a 'ppat' resource (stored order); null with
// QDError paramErr when the data is malformed.
PixPatHandle NewPixPatFromBytes(const void* data, long size);

// ---- Pictures --------------------------------------------------------------------

// Starts recording into a new picture of the given frame (version 2, 72 dpi); drawing
// into the port is suspended until ClosePicture.
PicHandle OpenPicture(const Rect* picFrame);
struct OpenCPicParams {
    Rect srcRect;
    Fixed hRes;
    Fixed vRes;
    SInt16 version;
    SInt16 reserved1;
    SInt32 reserved2;
};
PicHandle OpenCPicture(const OpenCPicParams* params);
void ClosePicture();
void KillPicture(PicHandle pic);
// The 'PICT' resource picID through the Resource Manager (null when absent).
PicHandle GetPicture(short picID);
// Plays the picture, its frame mapped onto dstRect. Damaged data stops the playback;
// QDError then reports noMemForPictPlaybackErr or pictureDataErr.
void DrawPicture(PicHandle pic, const Rect* dstRect);
void PicComment(short kind, short dataSize, Handle dataHandle);
Rect* QDGetPictureBounds(PicHandle pic, Rect* outRect);
// Reads the "PICT" file format (a 512-byte header, then the picture) into a new handle.
OSErr ReadPictFile(const char* path, PicHandle* outPic);
OSErr WritePictFile(const char* path, PicHandle pic);

namespace lv {
// The byte size of the region in QuickDraw's stored region format (as pictures hold it);
// callers compare it with region size limits.
long encoded_region_size(RgnHandle rgn);
}

namespace lv {
// The picture player's entry points over a byte span (the bytes of a picture handle, from
// its size word on). play_picture_bytes draws into the current port; check_picture_bytes
// only parses. Both return noErr, or pictureDataErr for damaged or truncated data.
[[nodiscard]] OSErr play_picture_bytes(const UInt8* data, std::size_t size, const Rect* dstRect);
[[nodiscard]] OSErr check_picture_bytes(const UInt8* data, std::size_t size);
}

namespace lv {
// The screens the devices stand for, in global coordinates, the main screen first (at
// most eight; an empty list gives the one 1920 x 1200 screen of a run without a display).
// The window layer sets them from the display.
void set_screen_devices(const std::vector<Rect>& screens);
// What QDFlushPortBuffer does for a port: the window layer puts a window's port on the
// screen as it stands (null: nothing, as for offscreen worlds and runs without windows).
using PortFlushHandler = void (*)(CGrafPtr port);
void set_port_flush_handler(PortFlushHandler handler);
}
