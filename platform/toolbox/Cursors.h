// Cursor stand-in: black-and-white cursors from 'CURS' resources, colour cursors from
// 'crsr' resources, theme cursors, and the cursor shown over the program's windows.
// 'CURS' and 'acur' data are flipped to native order when they are read (every field is
// a 16-bit word); 'crsr' data is read in stored order.
#pragma once

#include "platform/core/Memory.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <span>

using Bits16 = UInt16[16];

#pragma pack(push, 2)
struct Cursor {
    Bits16 data;  // row by row, the leftmost pixel in the most significant bit
    Bits16 mask;
    Point hotSpot;
};
#pragma pack(pop)
static_assert(sizeof(Cursor) == 68);
using CursPtr = Cursor*;
using CursHandle = TypedHandle<Cursor>;

using ThemeCursor = UInt32;
enum : ThemeCursor {
    kThemeArrowCursor = 0,
    kThemeCopyArrowCursor = 1,
    kThemeAliasArrowCursor = 2,
    kThemeContextualMenuArrowCursor = 3,
    kThemeIBeamCursor = 4,
    kThemeCrossCursor = 5,
    kThemePlusCursor = 6,
    kThemeWatchCursor = 7,
    kThemeClosedHandCursor = 8,
    kThemeOpenHandCursor = 9,
    kThemePointingHandCursor = 10,
    kThemeCountingUpHandCursor = 11,
    kThemeCountingDownHandCursor = 12,
    kThemeCountingUpAndDownHandCursor = 13,
    kThemeSpinningCursor = 14,
    kThemeResizeLeftCursor = 15,
    kThemeResizeRightCursor = 16,
    kThemeResizeLeftRightCursor = 17,
    kThemeNotAllowedCursor = 18,
};

// The system watch cursor's resource number.
constexpr SInt16 watchCursor = 4;

void InitCursor();
void SetCursor(const Cursor* crsr);
// The 'CURS' resource (a resource handle, native order); null when missing.
CursHandle GetCursor(short cursorID);
OSStatus SetThemeCursor(ThemeCursor inCursor);
void HideCursor();
void ShowCursor();
void ObscureCursor();

// Colour cursors from 'crsr' resources. In memory the record keeps the stored header's
// fields in native order; crsrData holds the cursor's 16 x 16 pixels decoded to native
// 0xAARRGGBB words (alpha 0 where the mask is clear) and crsrMap is not used (0).
#pragma pack(push, 2)
struct CCrsr {
    SInt16 crsrType;  // 0x8001 for a colour cursor
    Handle crsrMap;
    Handle crsrData;
    Handle crsrXData;
    SInt16 crsrXValid;
    Handle crsrXHandle;
    Bits16 crsr1Data;  // the black-and-white form
    Bits16 crsrMask;
    Point crsrHotSpot;
    SInt32 crsrXTable;
    SInt32 crsrID;
};
#pragma pack(pop)
static_assert(sizeof(CCrsr) == 96);
using CCrsrPtr = CCrsr*;
using CCrsrHandle = TypedHandle<CCrsr>;
// Null when the resource is missing or damaged (callers then fall back to the 'CURS').
CCrsrHandle GetCCursor(short crsrID);
void SetCCursor(CCrsrHandle cCrsr);
void DisposeCCursor(CCrsrHandle cCrsr);

namespace lv {
// What the program last asked to show, for tests and the windows.
struct ShownCursor {
    enum class Kind { Arrow, Theme, Bitmap, Colour } kind = Kind::Arrow;
    ThemeCursor theme = kThemeArrowCursor;
    Cursor bits {};  // a colour cursor's black-and-white form and hot spot too
    UInt32 colour[256] {};  // a colour cursor's pixels, 0xAARRGGBB row by row
    int hideLevel = 0;
};
const ShownCursor& shown_cursor();
// Installs the 'CURS' and 'acur' byte-order flippers (done on first use of a cursor call).
void install_cursor_flippers();

// A stored 'crsr' decoded: the black-and-white form, hot spot and 16 x 16 pixels
// (0xAARRGGBB, transparent where the mask is clear). Pixel maps of 1, 2, 4 or 8 bits
// with a colour table, or 32-bit direct pixels; false for anything damaged.
struct ColourCursorSource {
    UInt16 data[16];
    UInt16 mask[16];
    Point hotSpot;
    UInt32 pixels[256];
};
bool parse_colour_cursor(std::span<const UInt8> bytes, ColourCursorSource& out);
}
