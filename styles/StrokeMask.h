// The pen-based mask classes: the outline of one styled object stroked with a round pen
// into a supersampled 1-bit world and reduced into the caller's grey mask world.
//
// A mask object lives for one call: `new`, `Make` (which builds at once), `delete`. The
// worlds belong to the caller. Outline coordinates are at the supersampled scale of the
// target world; the output world has the target's top-left and 1 / supersample of its
// size, and is 4-bit (coverage in sixteenths) or 8-bit (brightness, 0 covered).
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

class CDrawObject;

// Stroke masks go through Quartz stroking while set (initially 1; nothing clears it).
extern UInt8 gStrokeMaskUsesQuartz;

class CStrokeMask {
public:
    CStrokeMask() = default;
    ~CStrokeMask();
    CStrokeMask(const CStrokeMask&) = delete;
    CStrokeMask& operator=(const CStrokeMask&) = delete;

    // Stores everything, clamps the factor into 1..4 and builds. `mode` and the spare
    // world are kept but not read. The merged-outline worlds (both or neither) must have
    // the target's bounds and row bytes.
    virtual void Make(SInt32 mode, SInt32 penSize, CDrawObject* drawObject, Handle outline, GWorldPtr targetWorld,
        GWorldPtr spareWorld, GWorldPtr subpathWorld, GWorldPtr unionWorld, GWorldPtr outputWorld, SInt32 supersample,
        UInt8 forceDitherReduction);
    // 0, or the error of a brush world that could not be made (memFullErr when its
    // pixels do not lock); the target and output are then left as they were.
    virtual OSErr BuildMask();
    // The Quartz stroke into `destination` of the output world; always 0.
    virtual OSErr BuildMaskWithQuartz(const Rect* destination);
    virtual Boolean LockBrushPixels();
    virtual void UnlockBrushPixels();
    // ORs the pen disc centred on (h, v) into the stamp target, clipped to its pixels.
    virtual void StampBrush(SInt16 h, SInt16 v);
    virtual void MoveBrushTo(SInt16 h, SInt16 v);
    // Stamps every point of the Bresenham line from the pen to (h, v), both ends included.
    virtual void LineBrushTo(SInt16 h, SInt16 v);

protected:
    // The brush and the strip of 32 shifted discs, locked; the worlds stay null on failure.
    OSErr make_brush_strip(bool spinCursor, OSErr lockFailure);
    OSErr build_with_brush(bool spinCursor, OSErr lockFailure);
    void stamp_node_range(SInt32 first, SInt32 last, bool spinCursor);
    // Calls stamp(h, v) at every point the brush stamps along nodes first … last of the
    // outline: a move's point, and every point of a line's Bresenham walk from the pen
    // (h, v), which is left at the last node.
    template <typename F>
    void walk_stamp_points(SInt32 first, SInt32 last, bool spinCursor, SInt16& h, SInt16& v, F stamp) const;
    // The whole outline stamped into the target and reduced into the output, as clearing
    // the target, stamp_node_range and ReduceMaskIntoOutput would, in bands of rows.
    void stamp_and_reduce_in_bands(bool spinCursor);
    void dispose_brush_worlds();
    // Fills m_discRows from the strip's first cell.
    void keep_disc_rows();
    // The pixels of the stamp target and of the strip, looked up again only when the
    // world changes: a stroke stamps tens of thousands of times.
    struct StampPixels {
        GWorldPtr world = nullptr;
        UInt8* base = nullptr;
        long rowBytes = 0;
        Rect bounds {};
    };
    const StampPixels& pixels_of(StampPixels& cache, GWorldPtr world);
    // StampBrush into `target` from `strip`, clipped also to target rows rowLo … rowHi − 1.
    void stamp_rows(const StampPixels& target, const StampPixels& strip, SInt16 h, SInt16 v, SInt32 rowLo,
        SInt32 rowHi) const;
    // Marks in blocks[o − rowLo / 4] (bit k: target bytes k << blockShift …) the bytes of
    // output row o that a stamp at (h, v), clipped to rows rowLo … rowHi − 1, can change.
    void mark_stamped_blocks(const StampPixels& target, SInt16 h, SInt16 v, SInt32 rowLo, SInt32 rowHi,
        int blockShift, std::vector<UInt64>& blocks) const;
    StampPixels m_targetPixels;
    StampPixels m_stripPixels;
    // The disc's rows as 64-bit big-endian words, its leftmost pixel in the top bit, for
    // pens that fit a word shifted by up to 7 (empty otherwise): a stamp away from the
    // target's sides ORs one word into each row at its pixel's byte.
    std::vector<UInt64> m_discRows;
    // Set by the bevel edge: in plain mode with the table reducer (factor 4 into a 4-bit
    // output, no dither) the target's bands are stamped in a scratch band of the thread
    // and the target is left as it was.
    bool m_targetIsScratch = false;

    CDrawObject* m_drawObject = nullptr;
    Handle outline;
    GWorldPtr targetWorld = nullptr;
    GWorldPtr spareWorld = nullptr;
    GWorldPtr subpathWorld = nullptr;
    GWorldPtr unionWorld = nullptr;
    GWorldPtr stampTarget = nullptr;
    GWorldPtr outputWorld = nullptr;
    SInt32 supersample = 1;
    GWorldPtr brushWorld = nullptr;
    Rect penRect {};
    SInt32 penSize = 0;
    GWorldPtr stripWorld = nullptr;
    Rect stripRect {};
    SInt32 cellWidth = 0;
    SInt32 mode = 1;
    UInt8 forceDitherReduction = 0;
    SInt16 penV = 0;
    SInt16 penH = 0;
};

// The thin edge line from which bevels are grown: the same stroke, always stamped with
// the brush (the renderer passes pen size 4). A null outline builds nothing.
class CBevelMask : public CStrokeMask {
public:
    ~CBevelMask();
    OSErr BuildMask() override;
};

// A 1-bit image grown by a round pen: every set source pixel at least half the pen inside
// the target's bounds stamps the disc into the target. No reduction follows.
class CExpandMask : public CStrokeMask {
public:
    ~CExpandMask();
    virtual void Make(SInt32 penSize, GWorldPtr sourceWorld, GWorldPtr targetWorld);
    OSErr BuildMask() override;

private:
    GWorldPtr m_sourceWorld = nullptr;
};
