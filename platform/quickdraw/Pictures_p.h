// Picture recording and playback internals.
#pragma once

#include "platform/quickdraw/QDInternal_p.h"

#include <cstddef>
#include <span>
#include <vector>

namespace lv {

// Records the drawing of one port as PICT version 2 opcodes. Bytes go out through the
// port's putPicProc (StdPutPic appends them to the picture handle).
class PictureRecorder {
public:
    PictureRecorder(CGrafPort* port, PicHandle pic, const Rect& frame, Fixed hRes, Fixed vRes);
    void op_rect(GrafVerb verb, const Rect& r);
    void op_rrect(GrafVerb verb, const Rect& r, int ow, int oh);
    void op_oval(GrafVerb verb, const Rect& r);
    void op_arc(GrafVerb verb, const Rect& r, int start, int arc);
    void op_poly(GrafVerb verb, PolyHandle poly);
    void op_rgn(GrafVerb verb, RgnHandle rgn);
    void op_line(Point from, Point to);
    void op_bits(const BitMap* bits, const Rect& srcRect, const Rect& dstRect, int mode, RgnHandle maskRgn);
    void op_comment(short kind, short size, Handle data);
    void op_text(short count, const void* text);
    // Writes the end opcode and the picture size; false when memory ran out.
    bool finish();
    PicHandle picture() const { return m_pic; }
    bool failed() const { return m_failed; }
    void append_to_handle(const void* data, long size);

private:
    void put(const void* data, long size);
    void put8(UInt8 v) { put(&v, 1); }
    void put16(UInt16 v);
    void put32(UInt32 v);
    void put_rect(const Rect& r);
    void put_rgn(RgnHandle rgn);
    void put_pattern(const Pattern& p) { put(p.pat, 8); }
    void op(UInt16 opcode) { put16(opcode); }
    // Writes the plain or the colour pattern opcode when the port's pattern differs from
    // the one last written (lastPix: the colour pattern's opcode data, empty for none).
    void sync_pattern(UInt16 plainOp, UInt16 pixOp, const Pattern& pat, PixPatHandle pix, Pattern& lastPat,
        std::vector<UInt8>& lastPix);
    void sync_pen();
    void sync_fill(GrafVerb verb);
    void sync_colors();
    void sync_clip();
    void sync_text();
    void verb_op(UInt16 base, GrafVerb verb);

    CGrafPort* m_port;
    PicHandle m_pic;
    Rect m_frame;
    long m_written = 0;
    bool m_failed = false;
    // Last state written.
    Point m_pnSize { 1, 1 };
    SInt16 m_pnMode = patCopy;
    Pattern m_pnPat { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } };
    Pattern m_bkPat {};
    Pattern m_fillPat { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } };
    std::vector<UInt8> m_pnPixPat, m_bkPixPat, m_fillPixPat;
    RGBColor m_fg { 0, 0, 0 }, m_bg { 65535, 65535, 65535 }, m_op { 0, 0, 0 };
    std::vector<UInt8> m_clipBytes;
    SInt16 m_txFont = 0, m_txSize = 0, m_txMode = srcOr;
    Style m_txFace = 0;
    Point m_ovSize { 0, 0 };
    Point m_textLoc { 0, 0 };
};

// PackBits: the classic run-length scheme of PICT rows (unpacking is lv::unpack_bits).
std::vector<UInt8> pack_bits(const UInt8* src, std::size_t n);
std::vector<UInt8> pack_words(const UInt8* src, std::size_t words);

// Plays picture bytes (starting at picSize) into the current port, mapping the frame onto
// dstRect. Returns noErr, or pictureDataErr for damaged data (playback stops there).
OSErr play_picture(std::span<const UInt8> data, const Rect& dstRect);
// Checks picture bytes without drawing (every length and count), as the fuzz entry.
OSErr validate_picture(std::span<const UInt8> data);

}
