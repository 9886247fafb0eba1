// The tool palette: the floating window of twenty tool buttons (two columns of ten) with
// a help area above them, through which the user chooses the canvas tool and the shape
// variant. Holding a button opens its menu or option popup. Also the dispatcher of
// content clicks in the program's floating windows.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "model/PaletteNotices.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HelpTags.h"
#include "platform/toolbox/MacWindows.h"

constexpr SInt16 kToolButtonWidth = 29;
constexpr SInt16 kToolButtonHeight = 24;
constexpr SInt16 kToolPaletteWidth = 65;
constexpr SInt16 kToolPaletteHeight = 298;
// Pictures of the application's resource file: the whole palette normal and highlighted,
// the five path-tool icons and the shape icons (29-pixel cells), normal and highlighted.
enum : SInt16 {
    kToolPalettePicture = 520,
    kToolPaletteHiPicture = 521,
    kPathToolStripPicture = 522,
    kPathToolStripHiPicture = 523,
    kShapeStripPicture = 540,
    kShapeStripHiPicture = 541,
};

// What the tool palette keeps between clicks: the variants its buttons stand for, whether it
// takes clicks, and the last click in a floating window. One record with one reset; the
// program's names are references to its fields.
struct ToolPaletteState {
    // Which of the five path tools the pen button stands for: 0 pen (24), 1 tool 26, 2 tool
    // 28, 3 tool 44, 4 tool 31. Back to 0 whenever a document is read.
    UInt32 currentPathToolVariant = 0;
    // The oval button's choice of its popup: 0 the whole oval, 1-4 the half ovals (standing
    // on the bottom edge, hanging from the top, against the right side, against the left),
    // which the shape tool's creation drag makes.
    UInt32 ovalChoice = 0;
    // The shape preset SelectLibraryStyleForTool copies into the working slot.
    SInt16 toolDefaultDistortionIndex = 32;
    SInt16 toolDistortionIndex = 0;
    SInt16 toolContainerIndex = 0;
    // 1 when the rotate-container tool was chosen, 0 for the rotate tool.
    UInt8 rotateContainerMode = 0;
    // The palette takes clicks only while this is set.
    UInt8 paletteClicksEnabled = 1;
    // The Option key was down at the last floating-window click.
    UInt8 floatingClickOptionDown = 0;
    // The last content click in a floating window other than the palette, window-local.
    Point lastFloatingClickPoint {};
    // The glyph tool's font-menu choice: 0 while the glyph tool makes the preset's glyph in
    // the preset's font (choosing the glyph tool clears it). A creation drag keeps and gives
    // it back with the rest of the glyph tool's state.
    UInt32 toolPaletteAuxSetting = 0;
};
extern ToolPaletteState gToolPaletteState;

inline UInt32& gCurrentPathToolVariant = gToolPaletteState.currentPathToolVariant;
inline SInt16& gToolDefaultDistortionIndex = gToolPaletteState.toolDefaultDistortionIndex;
inline SInt16& gToolDistortionIndex = gToolPaletteState.toolDistortionIndex;
inline SInt16& gToolContainerIndex = gToolPaletteState.toolContainerIndex;
inline UInt8& gRotateContainerMode = gToolPaletteState.rotateContainerMode;
inline UInt8& gPaletteClicksEnabled = gToolPaletteState.paletteClicksEnabled;
inline UInt8& gFloatingClickOptionDown = gToolPaletteState.floatingClickOptionDown;
inline Point& gLastFloatingClickPoint = gToolPaletteState.lastFloatingClickPoint;
inline UInt32& gToolPaletteAuxSetting = gToolPaletteState.toolPaletteAuxSetting;

// The button of a tool and shape variant, in palette coordinates. Tool -1 gives the help
// area; tools without a button give the mover's.
Rect GetToolButtonRect(SInt32 tool, SInt32 variant);
// True when the point lies in a button: its rectangle, column (0-1) and row (0-9).
Boolean HitTestToolPalette(Point where, Rect* button, SInt16* column, SInt16* row);
// The help key of the button or help area under the point; null elsewhere.
const char* ToolPaletteHelpKey(Point where);
// The words of a help key (the key itself when it has none).
const char* ToolPaletteHelpText(const char* key);
// The palette's help tags: the words of the button (or help area) under the pointer.
OSStatus ToolPaletteHelpContent(WindowRef window, Point globalMouse, HMContentRequest request,
    HMContentProvidedType* provided, HMHelpContentRec* content);

void DrawToolPaletteInRect(const Rect* r);
void RedrawToolPalette();

// The palette's click: with byCode false the button under `where` (palette coordinates)
// is pressed; with byCode true the button at column and row (a row outside 0-9 only
// brings gCurrentTool in line and redraws).
void HandleToolPaletteClick(Point where, Boolean byCode, SInt16 column, SInt16 row, Boolean optionDown);
// A content click in one of the program's floating windows, dispatched by window kind.
// `where` is the click in global coordinates.
void HandleFloatingWindowClick(WindowRef window, Point where, EventModifiers modifiers);

namespace lv {
void reset_tool_palette_globals();
}
