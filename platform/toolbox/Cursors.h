// Cursor stand-in: black-and-white cursors from 'CURS' resources, theme cursors, and the
// cursor shown over the program's windows. 'CURS' and 'acur' data are flipped to native
// order when they are read (every field is a 16-bit word).
#pragma once

#include "platform/core/Memory.h"
#include "platform/toolbox/ToolboxTypes.h"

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

// Colour cursors ('crsr'): FIXME: not drawn yet; GetCCursor finds none, so callers fall
// back to the black-and-white cursor of the same number.
struct CCrsr;
using CCrsrHandle = TypedHandle<CCrsr>;
CCrsrHandle GetCCursor(short crsrID);
void SetCCursor(CCrsrHandle cCrsr);
void DisposeCCursor(CCrsrHandle cCrsr);

namespace lv {
// What the program last asked to show, for tests and the windows.
struct ShownCursor {
    enum class Kind { Arrow, Theme, Bitmap } kind = Kind::Arrow;
    ThemeCursor theme = kThemeArrowCursor;
    Cursor bits {};
    int hideLevel = 0;
};
const ShownCursor& shown_cursor();
// Installs the 'CURS' and 'acur' byte-order flippers (done on first use of a cursor call).
void install_cursor_flippers();
}
