// The screen colour table that gives table colour numbers their meaning, the palettes
// built from everything a document uses, and the calls through which all drawing sets
// its foreground and background colours.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "platform/quickdraw/Palettes.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "styles/ColorUsage.h"

extern SInt16 gScreenColorTableID;    // 'clut' last asked for
extern PaletteHandle gTablePalette;   // the screen table as a palette for windows
extern PaletteHandle gDocumentPalette;
// The colour drawing switch: colour drawing is on for the current output (1 at start).
extern UInt8 gColorOutputEnabled;
// Its name where the painting code tests it.
inline UInt8& gColorDrawingEnabled = gColorOutputEnabled;
// The main screen's depth as UpdateScreenDepth last read it: the default depth of the
// worlds the renderers make.
extern SInt16 gScreenDepth;
extern UInt8 gPartPaletteDrawing;     // palette-index drawing mode (never switched on)
extern PaletteHandle gPartPalette;    // its 43-entry part palette
extern SInt32 gPaletteColorPart;      // the style colour being drawn, 0-14

#pragma pack(push, 2)
struct BlendPair {
    RGBColor low;  // the one with the smaller red
    RGBColor high;
    SInt32 distance;
    SInt16 steps;  // intermediate steps to put in the palette
};
struct BlendPairList {
    SInt16 count;
    BlendPair pairs[1];
};
#pragma pack(pop)
using BlendPairListHandle = TypedHandle<BlendPairList>;

// ---- Screen colour table ---------------------------------------------------------
// Loads 'clut' id as the screen table (false, changing nothing but the recorded id, when
// it is missing).
Boolean LoadColorTable(SInt16 id, Boolean disposeOld, WindowRef window);
// The position in the screen table of the entry nearest to rgb (the exact one when there is
// one), whatever the screen's depth: the number a style stores is it plus 8. -1 without a
// table.
SInt16 ScreenColorTableIndex(const RGBColor* rgb);
// Reads the main screen's depth into gScreenDepth; answers 8, the screen table's id.
SInt16 UpdateScreenDepth();
void SetWindowPaletteFromTable(CTabHandle table, WindowRef window);
void SetAndActivatePalette(WindowRef window, PaletteHandle palette);
// A document's colour table enters the screen table: each used document colour keeps its
// matched screen entry where it can and takes the highest free entry otherwise; the
// styles' table slots are renumbered to match.
void MergeDocumentColorTable(CTabHandle documentTable, CTabHandle screenTable, Boolean onlyDirty);
void RenumberStyleTableColors(CTabHandle documentTable, StyleRecord* style);
void RenumberLibraryTableColors(CTabHandle documentTable, Boolean withLeading);
void RenumberObjectTableColors(CTabHandle documentTable, Boolean onlyDirty);
void MarkObjectsWithChangedTableColors(CTabHandle oldTable, CTabHandle newTable);

// ---- Palettes from the colour list -----------------------------------------------
void AddColorListToPalette(PaletteHandle palette, short usage, SInt16* next, Boolean onlyInUse);
void NewPaletteFromColorList(PaletteHandle* palette);
void SyncPalettesToColorList();
// Replaces *palette by one of every colour the document uses: list colours in use, tinted
// colours, used table colours, up to 15 steps of every fill blend, picture colours.
void BuildDocumentPalette(PaletteHandle* palette);
void BuildLibraryPalette(PaletteHandle* palette, Boolean withLeading);
BlendPairListHandle NewBlendPairList();
// The main and shadow fill blend pairs of a style (resolved on a copy: the style itself
// is left as it is).
void CollectStyleBlendPairs(BlendPairListHandle list, const StyleRecord* style);
void CollectObjectBlendPairs(BlendPairListHandle list);
void CollectLibraryBlendPairs(BlendPairListHandle list, Boolean withLeading);
// Adds the pair unless an equal one is there; true when added.
Boolean AddUniqueBlendPair(BlendPairListHandle list, const RGBColor* low, const RGBColor* high);
void SetForeColorThroughPalette(WindowRef window, PaletteHandle palette, short index, const RGBColor* rgb);

// ---- Output colours ----------------------------------------------------------------
void SetForeColorForOutput(const RGBColor* rgb);
void SetBackColorForOutput(const RGBColor* rgb);
long ColorToOutputIndex(const RGBColor* rgb);
void GetIndexedRGB(RGBColor* rgb, long index);
void BeginPartPaletteDrawing(PaletteHandle palette);
void EndPartPaletteDrawing();
// The part palette entry for gPaletteColorPart and a colour (-1: none, draw the RGB).
SInt16 PartPaletteEntryForColor(const RGBColor* rgb);
// The 43 part colours of the current style settings into `palette` (resized to 43).
void AnimatePartPalette(PaletteHandle palette);

// Colour number of a classic QuickDraw colour constant: 205 gives 5, 69 gives 7, 137
// gives 2, 341 gives 3, 409 gives 6, 273 gives 4, anything else 1.
SInt16 ClassicColorToColorNumber(SInt16 qdColor);

namespace lv {
// Colour drawing on a 32-bit screen: the switches as the program starts.
void reset_colour_switches();
}
