// The ATSUI outline test (View > Developer > ATSUI Test): "Hello World!" drawn three times
// in a chosen font and size, once as laid-out text, once as the glyphs' cubic outlines
// and once as their quadratic outlines (red), through QuickDraw or through a Quartz
// context, with switches that count the outline pieces and print the counts to standard
// output. The window's own menu strip carries the Font (a family menu with face
// submenus), Size, Options and Debug commands; closing the window ends the test and
// frees all it made.
#pragma once

#include "model/WindowControlBlock.h"
#include "platform/fonts/ATSUGlyphPaths.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/MenuCommandMarks.h"

#include <vector>

// What the outline callbacks are handed for one glyph.
struct OutlineCallbackData {
    float originX;
    float originY;
    float height;  // of the port, to turn y downwards into Quartz's upward y
    UInt8 newPath; // the next piece starts a path (Quartz mode)
    float currentX;
    float currentY;
};

// One glyph of a line: its ID and its place from the line origin (y down).
struct GlyphRecord {
    UInt16 glyphID;
    float x;
    float y;
};

// The command menus (IDs below 128) and the font menu with its submenus (128 and up).
enum : MenuID {
    kTestFileMenuID = 119,
    kTestSizeMenuID = 120,
    kTestOptionsMenuID = 121,
    kTestDebugMenuID = 122,
    kTestFontMenuID = 128,
};

struct ATSUITestState {
    ControlRef strip = nullptr; // the menu titles
    ControlRef pane = nullptr;  // shows `world`
    GWorldPtr world = nullptr;  // what DrawTestWindow last drew for the window
    ATSUStyle style = nullptr;
    ATSUTextLayout layout = nullptr;
    ATSUFontID font = kATSUInvalidFontID;
    Fixed size = 0;
    CGContextRef context = nullptr; // of the drawing in progress (Quartz mode)
    MenuCommand sizeCommand = FOUR_CHAR_CODE("Z048");
    UInt8 useCoreGraphics = 1;
    UInt8 flushSegments = 0;
    UInt8 skipZeroLengthLines = 1;
    UInt8 countSegments = 0;
    UInt8 countKinds = 0;
    UInt8 reportCurveType = 0;
    UInt8 directLayoutAccess = 1;
    UInt8 newerQuickDraw = 1;
    SInt32 quadSegments = 0, quadLines = 0, quadCurves = 0;
    SInt32 cubicSegments = 0, cubicMoves = 0, cubicLines = 0, cubicCurves = 0;
    // The menus.
    MenuRef fileMenu = nullptr, sizeMenu = nullptr, optionsMenu = nullptr, debugMenu = nullptr;
    MenuID fontMenuID = 0;
    MenuRef fontMenu = nullptr;
    MenuRef checkedMenu = nullptr; // where the check mark is
    SInt16 checkedItem = -1;
    UInt32 fontSubmenuCount = 0;
    std::vector<SInt16> fontSubmenuItems; // font menu items that have a submenu
    // The 'cmap' lookup: the Macintosh subtable of the current script, inside `cmapTable`.
    std::vector<UInt8> cmapTable;
    const UInt8* cmapSubtable = nullptr;
    UInt16 highestSubHeaderIndex = 0;
    // Printing: the session, the page format (in `printing`), the print settings' page
    // range, and the format Page Setup last accepted, flattened.
    UInt32 printSession = 0;
    ZQPrintingData printing{};
    bool haveSettings = false;
    UInt32 firstPage = 1, lastPage = 0xFFFFFFFF;
    Handle flatPageFormat = nullptr;
};
extern ATSUITestState gATSUITest;

// The text "Hello World!" as the test lays it out.
inline constexpr UniChar kTestText[12] = { 'H', 'e', 'l', 'l', 'o', ' ', 'W', 'o', 'r', 'l', 'd', '!' };

// Opens the window (or brings it to the front) in "Geneva" 48, and draws it.
OSStatus StartATSUITest();
// Makes the window with its menus and printing session, or brings the open one to the front.
OSStatus CreateTestWindow();
// The test's window while it is open; its close box and the reset between tests end the
// test, and the text objects, the menus, the printing and the drawing world go with it.
WindowRef ATSUITestWindow();
// Runs the Gestalt checks that set newerQuickDraw and directLayoutAccess.
void CheckTestSystemFeatures();
// The handler of menu commands (kEventCommandProcess) on the test window.
OSStatus HandleTestCommand(EventRef event);
OSStatus HandleTestWindowBoundsChanged(EventRef event);
// Draws into the window (its drawing world, then shown) when a window is given, else
// into the port given.
void DrawTestWindow(WindowRef window, CGrafPtr port);

void CreateTestText();
void DisposeTestText();
void SetTestFont(ATSUFontID font);
void SetTestFontSize(Fixed size);
void ApplyTestStyleAttributes();

// The line's glyphs with their places; the caller frees *records with std::free.
OSStatus GetLineGlyphRecords(ATSUTextLayout layout, UniCharArrayOffset lineStart, UniCharCount lineLength,
    ItemCount* count, GlyphRecord** records);
void DrawCubicOutlines(ATSUTextLayout layout, ATSUStyle style, UniCharArrayOffset lineStart,
    UniCharCount lineLength, Fixed x, Fixed y, CGContextRef context, float height);
void DrawQuadraticOutlines(float height, ATSUTextLayout layout, ATSUStyle style, UniCharArrayOffset lineStart,
    UniCharCount lineLength, Fixed x, Fixed y, CGContextRef context);

OSStatus QuadNewPathCallback(void* callBackDataPtr);
OSStatus QuadLineCallback(const Float32Point* pt1, const Float32Point* pt2, void* callBackDataPtr);
OSStatus QuadCurveCallback(const Float32Point* pt1, const Float32Point* controlPt, const Float32Point* pt2,
    void* callBackDataPtr);
OSStatus QuadClosePathCallback(void* callBackDataPtr);
OSStatus CubicMoveToCallback(const Float32Point* pt, void* callBackDataPtr);
OSStatus CubicLineToCallback(const Float32Point* pt, void* callBackDataPtr);
OSStatus CubicCurveToCallback(const Float32Point* pt1, const Float32Point* pt2, const Float32Point* pt3,
    void* callBackDataPtr);
OSStatus CubicClosePathCallback(void* callBackDataPtr);

// Finds the font's Macintosh 'cmap' subtable for the current font script; the read's
// status (0 when the table could not be read whole).
OSStatus FindMacCmapSubtable(ATSUFontID font);
// The same over the bytes of a 'cmap' table: the offset of the subtable found (0 for
// none, or for one that does not lie whole inside the table) and, for a format 2
// subtable, its highest sub-header index.
UInt32 FindMacCmapSubtableIn(const std::vector<UInt8>& table, SInt32 script, UInt16* highestSubHeaderIndex);

// Printing the window's drawing: a session and the default page format, made with the
// window; Page Setup and Print; one page drawn as the window draws, titled "ATSUITestApp".
// Without a printer (or by choice) the page goes into a PDF file the user names.
constexpr OSStatus kPMCancel = 128;
void InitPrinting();
void SaveFlattenedPageFormat(UInt32 pageFormat);
// A new page format from the one saved; kPMInvalidPageFormat (-30870) without one.
OSStatus RestoreFlattenedPageFormat(UInt32* pageFormat);
void ProbeAdjustedPageRect(UInt32 pageFormat, Boolean* probed);
OSStatus DoPageSetupDialog();
// Asks where the page goes (the printer, or a PDF file); kPMCancel when the user cancels.
OSStatus DoPrintDialog();
// Prints page 1 (never more); a failed job is told to the user and answered.
OSStatus PrintTestPages();
// The session, the formats and the saved format given back.
void DisposeTestPrinting();

// The menus of the window: the printing commands, the size, option and debug commands, and the font menu.
void CreateTestCommandMenus();
OSStatus CreateTestFontMenu(MenuID menuID);
void CollectFontSubmenuItems();
SInt16 FindFontSubmenuParentItem(MenuRef submenu);
ATSUFontID SelectFontFromMenu(MenuRef menu, SInt16 item);
UInt8 CheckFontMenuItem(ATSUFontID font);
void DisposeTestMenus();
