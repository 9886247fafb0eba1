// Scanning a picture through recording bottlenecks: the kind of every opcode it draws,
// whether it draws anything at all, whether it carries embedded PostScript, and where
// its runs of bit transfers end (its bands). A band replay draws such a picture again
// band by band, forwarding only the opcodes of the current band.
//
// Pictures scanned come from outside (the clipboard, dropped files): the kinds buffer
// and the band list are bounded, and opcodes or bands past them are counted but not kept.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>

// Opcode kinds as recorded.
enum : UInt8 {
    kScanText = 0,
    kScanLine = 1,
    kScanRect = 2,
    kScanRRect = 3,
    kScanOval = 4,
    kScanArc = 5,
    kScanPoly = 6,
    kScanRgn = 7,
    kScanBits = 8,
    kScanComment = 9,
    kScanTextMeasure = 10,
};

constexpr std::size_t kScanMaxOpcodes = 6000;
constexpr std::size_t kScanMaxBands = 100;

// Whether the picture draws anything (comments alone draw nothing).
Boolean ScanPicture(PicHandle picture);
// Plays the picture into the current port with the recording set installed and
// answers the number of opcodes seen.
SInt32 ScanPictureOpcodes(PicHandle picture);
// Draws the next band of the last scanned picture into `rect` of the current port.
void ReplayPictureBand(PicHandle picture, const Rect* rect);
// Puts the band set into the current port's procedures.
void InstallBandBottlenecks();

namespace lv {
// What the last scan found, for tests and for the replay.
struct PictureScanResult {
    SInt32 opcodeCount = 0;
    SInt32 bandCount = 0;
    bool drawsSomething = false;
    bool carriesPostScript = false;
};
PictureScanResult last_picture_scan();
// The kind recorded for opcode `index` (255 past the buffer), and band end `index`.
UInt8 scanned_opcode_kind(SInt32 index);
SInt32 scanned_band_end(SInt32 index);
// Sets the replay's clip and visible rectangles (the band set cuts to them).
void set_band_replay_rects(const Rect& clip, const Rect& visible);
// Back to nothing scanned.
void reset_picture_scan();
}
