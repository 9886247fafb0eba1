/*
 * Plays a picture through replaced QuickDraw procedures: first a scan that draws nothing and
 * numbers the opcodes, then replays that number them again and pass on the drawing opcodes whose
 * number lies in the current band. A band ends where another drawing opcode follows a run of bit
 * transfers. Scan and replay share one static ScanState, so a replay must be given the picture
 * last scanned. Because a band is just a range of numbers, the recording set and the band set have
 * to count alike; a change to one needs the matching change in the other.
 */
#include "postscript/PictureScan.h"

#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <array>

namespace {

constexpr SInt16 kPostScriptBeginComment = 190;

struct ScanState {
    std::array<UInt8, kScanMaxOpcodes> kinds {};
    std::array<SInt32, kScanMaxBands> bandStarts {};
    SInt32 bandCount = 0;
    SInt32 scanCounter = 0;
    SInt32 replayCounter = 0;
    SInt32 bandFirst = 0;
    // First 0 and last -1 make an empty range, so before a scan no drawing opcode is forwarded.
    SInt32 bandLast = -1;
    SInt32 bandIndex = 0;
    SInt32 lastForwarded = -1;
    bool drawsSomething = false;
    bool inBitsRun = false;
    bool carriesPostScript = false;
    bool postScriptBegun = false;
    // Set while the standard text procedure runs, so that measures and comments it sends back
    // through the port are not counted: the scan does not call that procedure and so never
    // numbered them.
    bool inText = false;
    CQDProcs saved {};
    // Both rectangles start at nearly the full range of QuickDraw coordinates;
    // set_band_replay_rects narrows them.
    Rect replayClip { -32767, -32767, 32767, 32767 };
    Rect visible { -32767, -32767, 32767, 32767 };
};

ScanState& state()
{
    static ScanState s;
    return s;
}

void record_kind(SInt32 index, UInt8 kind)
{
    // An index past the buffer is dropped while the callers' counters run on, so band positions
    // stay right in a picture longer than the buffer.
    if (index >= 0 && std::size_t(index) < kScanMaxOpcodes)
        state().kinds[std::size_t(index)] = kind;
}

// ---- The recording set: draws nothing, notes every opcode. -------------------------

// A drawing opcode that is no bit transfer ends a run of bit transfers: that ends a band.
void record_drawing(UInt8 kind)
{
    ScanState& s = state();
    record_kind(s.scanCounter, kind);
    if (s.inBitsRun) {
        if (std::size_t(s.bandCount) < kScanMaxBands)
            s.bandStarts[std::size_t(s.bandCount++)] = s.scanCounter;
        s.inBitsRun = false;
    }
    s.drawsSomething = true;
    ++s.scanCounter;
}

void scan_text(short, const void*, Point, Point) { record_drawing(kScanText); }
void scan_line(Point) { record_drawing(kScanLine); }
void scan_rect(GrafVerb, const Rect*) { record_drawing(kScanRect); }
void scan_rrect(GrafVerb, const Rect*, short, short) { record_drawing(kScanRRect); }
void scan_oval(GrafVerb, const Rect*) { record_drawing(kScanOval); }
void scan_arc(GrafVerb, const Rect*, short, short) { record_drawing(kScanArc); }
void scan_poly(GrafVerb, PolyHandle) { record_drawing(kScanPoly); }
void scan_rgn(GrafVerb, RgnHandle) { record_drawing(kScanRgn); }
short scan_text_measure(short, const void*, Point*, Point*, void*)
{
    record_drawing(kScanTextMeasure);
    // Nothing is measured: the caller gets a fixed width of 10, and the points and the info are
    // left unwritten.
    return 10;
}
void scan_bits(const BitMap*, const Rect*, const Rect*, short, RgnHandle)
{
    // The run is only marked here; the next drawing opcode or the end of the scan closes it.
    ScanState& s = state();
    record_kind(s.scanCounter++, kScanBits);
    s.inBitsRun = true;
    s.drawsSomething = true;
}
void scan_comment(short kind, short, Handle)
{
    // A comment takes a number, as it does in the replay, but neither closes a run of transfers
    // nor counts as drawing.
    ScanState& s = state();
    record_kind(s.scanCounter++, kScanComment);
    if (kind == kPostScriptBeginComment)
        s.carriesPostScript = true;
}

// ---- The band set: forwards the opcodes of the current band only. -------------------

// Counts the opcode and answers whether it lies in the band (then it is the last forwarded).
bool in_band(UInt8 kind)
{
    ScanState& s = state();
    // The counter moves on for opcodes outside the band as well, which is why the band procedures
    // call this before any other test. With a band of 2 to 3, opcodes 0, 1 and 4 answer false.
    const SInt32 index = s.replayCounter++;
    record_kind(index, kind);
    if (index < s.bandFirst || index > s.bandLast)
        return false;
    s.lastForwarded = index;
    return true;
}

// Called before each forwarded drawing call, since the picture may have set the port's clip in the
// meantime.
void clip_to_band() { ClipRect(&state().replayClip); }

void band_line(Point p)
{
    if (in_band(kScanLine) && state().saved.lineProc) {
        clip_to_band();
        state().saved.lineProc(p);
    }
}
void band_rect(GrafVerb verb, const Rect* r)
{
    if (in_band(kScanRect) && state().saved.rectProc) {
        clip_to_band();
        state().saved.rectProc(verb, r);
    }
}
void band_rrect(GrafVerb verb, const Rect* r, short ow, short oh)
{
    if (in_band(kScanRRect) && state().saved.rRectProc) {
        clip_to_band();
        state().saved.rRectProc(verb, r, ow, oh);
    }
}
void band_oval(GrafVerb verb, const Rect* r)
{
    if (in_band(kScanOval) && state().saved.ovalProc) {
        clip_to_band();
        state().saved.ovalProc(verb, r);
    }
}
void band_arc(GrafVerb verb, const Rect* r, short start, short arc)
{
    if (in_band(kScanArc) && state().saved.arcProc) {
        clip_to_band();
        state().saved.arcProc(verb, r, start, arc);
    }
}
void band_poly(GrafVerb verb, PolyHandle poly)
{
    if (in_band(kScanPoly) && state().saved.polyProc) {
        clip_to_band();
        state().saved.polyProc(verb, poly);
    }
}
void band_rgn(GrafVerb verb, RgnHandle rgn)
{
    if (in_band(kScanRgn) && state().saved.rgnProc) {
        clip_to_band();
        state().saved.rgnProc(verb, rgn);
    }
}
// Text before the PostScriptBegin of a picture that carries PostScript is the
// QuickDraw stand-in of that PostScript: it is not drawn.
void band_text(short count, const void* text, Point numer, Point denom)
{
    ScanState& s = state();
    if (!in_band(kScanText) || !s.saved.textProc)
        return;
    if (s.carriesPostScript && !s.postScriptBegun)
        return;
    clip_to_band();
    s.inText = true;
    s.saved.textProc(count, text, numer, denom);
    s.inText = false;
}
short band_text_measure(short count, const void* text, Point* numer, Point* denom, void* info)
{
    ScanState& s = state();
    // Measures are passed on whatever the band, because the caller needs the width; only those
    // outside a text call take a number.
    if (!s.inText) {
        record_kind(s.replayCounter, kScanTextMeasure);
        ++s.replayCounter;
    }
    return s.saved.txMeasProc ? s.saved.txMeasProc(count, text, numer, denom, info) : 10;
}
void band_comment(short kind, short size, Handle data)
{
    ScanState& s = state();
    if (!s.inText) {
        record_kind(s.replayCounter++, kScanComment);
        if (kind == kPostScriptBeginComment)
            s.postScriptBegun = true;
    }
    // Comments reach the standard procedure whatever the band, so the same comment is sent again
    // in each replay.
    if (s.saved.commentProc)
        s.saved.commentProc(kind, size, data);
}
// A transfer is cut to the visible rectangle; the destination shrinks in proportion.
void band_bits(const BitMap* bits, const Rect* src, const Rect* dst, short mode, RgnHandle mask)
{
    ScanState& s = state();
    if (!in_band(kScanBits) || !s.saved.bitsProc || !src || !dst)
        return;
    Rect cut {};
    // The visible rectangle is in source coordinates. A transfer wholly outside it is skipped,
    // though in_band has already counted it.
    if (!SectRect(src, &s.visible, &cut))
        return;
    // At least 1, because the mapping below divides by these.
    const SInt32 sw = std::max(1, src->right - src->left), sh = std::max(1, src->bottom - src->top);
    const SInt32 dw = dst->right - dst->left, dh = dst->bottom - dst->top;
    auto map_h = [&](SInt32 x) { return SInt16(dst->left + (x - src->left) * dw / sw); };
    // A source 0 to 100 high, shown at 200 to 400 and cut at 50, ends at 200 + 50 * 200 / 100 =
    // 300.
    auto map_v = [&](SInt32 y) { return SInt16(dst->top + (y - src->top) * dh / sh); };
    Rect source = cut;
    Rect target { map_v(cut.top), map_h(cut.left), map_v(cut.bottom), map_h(cut.right) };
    // A source that starts left of or above the origin keeps its own edges there.
    if (src->left < 0) {
        source.left = src->left;
        target.left = dst->left;
    }
    if (src->top < 0) {
        source.top = src->top;
        target.top = dst->top;
    }
    clip_to_band();
    s.saved.bitsProc(bits, &source, &target, mode, mask);
}

CQDProcs recording_set(const CQDProcs& standard)
{
    // Starts from a copy, so a procedure not replaced here stays the standard one.
    CQDProcs p = standard;
    p.textProc = scan_text;
    p.lineProc = scan_line;
    p.rectProc = scan_rect;
    p.rRectProc = scan_rrect;
    p.ovalProc = scan_oval;
    p.arcProc = scan_arc;
    p.polyProc = scan_poly;
    p.rgnProc = scan_rgn;
    p.bitsProc = scan_bits;
    p.commentProc = scan_comment;
    p.txMeasProc = scan_text_measure;
    return p;
}

void install_band_set(CQDProcs& p)
{
    // Has to replace the same procedures as recording_set, or the two counts drift apart and the
    // bands fall on the wrong opcodes.
    p.textProc = band_text;
    p.lineProc = band_line;
    p.rectProc = band_rect;
    p.rRectProc = band_rrect;
    p.ovalProc = band_oval;
    p.arcProc = band_arc;
    p.polyProc = band_poly;
    p.rgnProc = band_rgn;
    p.bitsProc = band_bits;
    p.commentProc = band_comment;
    p.txMeasProc = band_text_measure;
}

// The band that follows band n: from its start to the opcode before the next one.
void select_band(SInt32 n)
{
    ScanState& s = state();
    const SInt32 total = s.scanCounter;
    s.bandFirst = n == 0 ? 0 : (n - 1 < s.bandCount ? s.bandStarts[std::size_t(n - 1)] : total);
    const SInt32 next = n < s.bandCount ? s.bandStarts[std::size_t(n)] : total;
    s.bandLast = next - 1 < 1 ? total - 1 : next - 1;
    s.bandIndex = n;
}

}

SInt32 ScanPictureOpcodes(PicHandle picture)
{
    ScanState& s = state();
    Rect bounds {};
    if (!picture || !*picture || !QDGetPictureBounds(picture, &bounds) || EmptyRect(&bounds))
        return 0;
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return 0;
    SetStdCProcs(&s.saved);
    CQDProcs recording = recording_set(s.saved);
    CQDProcsPtr previous = GetPortGrafProcs(port);
    SetPortGrafProcs(port, &recording);
    s.inBitsRun = false;
    s.scanCounter = 0;
    s.bandCount = 0;
    DrawPicture(picture, &bounds);
    // A picture that ends in bit transfers has no later opcode to close the run, so its end is
    // stored here as the total.
    if (s.inBitsRun && std::size_t(s.bandCount) < kScanMaxBands)
        s.bandStarts[std::size_t(s.bandCount++)] = s.scanCounter;
    s.inBitsRun = false;
    // The port holds a pointer to the local `recording`, so the former set must go back before the
    // return.
    SetPortGrafProcs(port, previous);
    select_band(0);
    return s.scanCounter;
}

Boolean ScanPicture(PicHandle picture)
{
    ScanState& s = state();
    // ScanPictureOpcodes resets only its counts; the buffers and the two flags it adds to are
    // cleared here.
    s.kinds.fill(0);
    s.bandStarts.fill(0);
    s.drawsSomething = false;
    s.carriesPostScript = false;
    // The scan draws nothing, but playing a picture sets the port's clip: it runs in a
    // scratch world so the caller's port is left as it was.
    GWorldPtr world = nullptr;
    Rect one { 0, 0, 1, 1 };
    // Without a scratch world the answer is false, the same as for a picture that draws nothing.
    if (NewGWorld(&world, 32, &one, nullptr, nullptr, 0) != noErr || !world)
        return false;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    ScanPictureOpcodes(picture);
    // The caller's port comes back before the world is disposed of, so the current port is not a
    // disposed one.
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return s.drawsSomething;
}

void InstallBandBottlenecks()
{
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return;
    // Static, because the port keeps the pointer after this returns.
    static CQDProcs band;
    // `saved` must already hold the standard set, from a scan or a replay: the band procedures
    // forward through it.
    band = state().saved;
    install_band_set(band);
    SetPortGrafProcs(port, &band);
}

void ReplayPictureBand(PicHandle picture, const Rect* rect)
{
    ScanState& s = state();
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (!picture || !*picture || !rect || !port)
        return;
    SetStdCProcs(&s.saved);
    CQDProcsPtr previous = GetPortGrafProcs(port);
    InstallBandBottlenecks();
    // The picture is played from its start for each band, so the count and the flags begin afresh.
    s.replayCounter = 0;
    s.postScriptBegun = false;
    s.inText = false;
    DrawPicture(picture, rect);
    // Repeated calls walk through the bands; past the last one the range is empty and no drawing
    // is forwarded.
    select_band(s.bandIndex + 1);
    SetPortGrafProcs(port, previous);
}

lv::PictureScanResult lv::last_picture_scan()
{
    const ScanState& s = state();
    return { s.scanCounter, s.bandCount, s.drawsSomething, s.carriesPostScript };
}

UInt8 lv::scanned_opcode_kind(SInt32 index)
{
    return index >= 0 && std::size_t(index) < kScanMaxOpcodes ? state().kinds[std::size_t(index)] : 255;
}

SInt32 lv::scanned_band_end(SInt32 index)
{
    // The stored value is the number just after the run of transfers; -1 means there is no such
    // band end.
    return index >= 0 && index < state().bandCount ? state().bandStarts[std::size_t(index)] : -1;
}

void lv::set_band_replay_rects(const Rect& clip, const Rect& visible)
{
    state().replayClip = clip;
    state().visible = visible;
}

// Also widens the replay rectangles again, which a new scan does not do.
void lv::reset_picture_scan() { state() = ScanState {}; }
