// What earlier folders may call in panels/. A folder earlier in the subsystem order
// includes this header, never the inner headers.
#pragma once

#include "panels/GlyphBrowser.h"
#include "panels/GlyphGridMenu.h"
#include "panels/MediaBrowser.h"
#include "panels/StyleBrowser.h"
#include "panels/controls/SliderCell.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "model/ModelTypes.h"

#include <string>

// ---- GlyphToolState.h ----

// The current glyph-tool preset (0 to 30) and the glyph the glyph tool makes.
extern UInt32 gGlyphToolPresetIndex;
extern UInt16 gGlyphToolGlyph;
// gGlyphToolSize, or 85 points while it is 0.
UInt16 GlyphToolSizeSetting();
// Keeps the preset, the glyph, the font menu item, the palette's glyph font choice
// (gToolPaletteAuxSetting) and the shared glyph-path font, so that
// a creation drag can change them for its own use.
void SaveGlyphToolState();
// Puts back what SaveGlyphToolState kept, the shared glyph-path font included.
void RestoreGlyphToolState();
// With usePreset the shared glyph-path font becomes the current preset's font and the
// tool's glyph the preset's glyph (`glyph` is not used); otherwise the font of the font
// menu item gGlyphFontMenuItem at 100 points, and the glyph `glyph`.
void SelectGlyphPathFont(Boolean usePreset, UInt16 glyph);
// Whether a shared glyph-path font has been chosen.
Boolean HasGlyphPathFont();
// The outline of gGlyphToolGlyph in the shared glyph-path font, y down from its origin,
// into the path node list. Without a shared font (or a glyph the font has no outline for)
// the node list is left as it was. Returns 0.
SInt32 MakeGlyphPathWithSharedFont();
namespace lv {
// The glyph tool's state back to the program's start.
void reset_glyph_tool_state();
}

// ---- GlyphPresetDrawing.h ----

// Fills the outline of the current glyph in the shared glyph-path font (darker grey),
// scaled and centred into rect inset by inset on each side, keeping the context's state.
// With setFont the font and glyph are chosen first: the current preset's with
// usePreset, else the font menu item's font and `glyph`. Without a shared font, or for
// a glyph without an outline, nothing is drawn. The working path is left holding the
// drawn outline.
void DrawGlyphPresetIntoCGContext(const HIRect* rect, UInt32 glyph, UInt32 reserved, CGContextRef context,
    SInt16 inset, Boolean setFont, Boolean fromPreset);

// ---- EffectWindow.h ----

// Opens the effect window (made on first use, with its sample stack) and brings it to the
// front.
void OpenEffectWindow();

// ---- coreimage/CIDemoWindows.h ----

// Opens the Core Image demonstration window (request 'CIT1'); without a window nothing
// happens.
void CreateCICarbonWindow();

// ---- ImageDocWindow.h ----

// Asks for a picture file and opens it as an image document; nothing when the user cancels.
void OpenImageDocument();

// ---- wells/ImageWellRow.cpp ----

class ZQImageView;
class ZQImageMatrix;
namespace lv {
// The fifteen image wells of a text's image fill series as one row of an image matrix in
// `window` (at `bounds`, window-local; cells `cellSize` square, `cellStep` apart).
ControlRef make_image_well_row(WindowRef window, const Rect& bounds, SInt16 cellSize, SInt16 cellStep);
// Shows the images of the text's series (none for another object or no image series)
// and makes the text the wells' target.
void load_image_wells(ObjectRecHandle text);
// A file chosen (or dropped) for cell 0-14: copied into the document and made the cell's
// image; without a document only shown.
void image_well_file_chosen(SInt32 cell, const std::string& path);
// The wells and their matrix (tests, scenarios); null outside 0-14 or before the row.
ZQImageView* image_well(SInt32 cell);
ZQImageMatrix* image_well_matrix();
// Tests answer the file chooser a click on a cell opens.
void set_image_well_file_chooser(std::string (*choose)());
}

// ---- wells/PreviewWells.cpp ----

namespace lv {
// A well in `window` at `bounds` (window-local) that shows preview picture `index` of the
// fill library; a press on it runs `pressed` with the well (null: nothing).
ControlRef make_preview_well(WindowRef window, const Rect& bounds, SInt32 index, void (*pressed)(ControlRef));
// Shows preview picture `index`; with `now` drawn at once, before the event ends.
void set_preview_well_index(ControlRef well, SInt32 index, bool now);
// The picture the well shows (0 for no preview well).
SInt32 preview_well_index(ControlRef well);
}
