// What the floating shape palettes (rounded corners, arcs, stars) share: a window built
// from an item list, a strip of key shapes with a marker at the current tween index, a
// large preview of the current shape, strip tracking and the live preview of the edited
// panel. Each palette describes itself in a ShapePaletteFrame and supplies its tween.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// Rectangle roles every palette shares (0-based layout entries).
enum : int {
    kShapePaletteTitleRect = 0,
    kShapePaletteStripRect = 1,
    kShapePaletteWellRect = 2,
};
constexpr int kMaxShapePaletteRects = 21;
// The palettes' kinds in the window table.
constexpr SInt16 kCornerPaletteWindowKind = 23;
constexpr SInt16 kStarPaletteWindowKind = 25;
constexpr SInt16 kArcPaletteWindowKind = 26;
constexpr SInt16 kPolygonPaletteWindowKind = 27;

constexpr int kMaxShapePaletteSliders = 5;

// The window and controls a shape palette makes when it is first shown: its sliders with
// their value texts and labels, and a check box (the corner palette has no slider: one
// value text and label, and the S-curve check). Each palette's record holds one.
struct ShapePaletteControls {
    WindowRef window = nullptr;
    ControlRef sliders[kMaxShapePaletteSliders] = {};
    ControlRef texts[kMaxShapePaletteSliders] = {};
    ControlRef labels[kMaxShapePaletteSliders] = {};
    ControlRef check = nullptr;
};

struct ShapePaletteFrame {
    // Fixed description.
    SInt16 listID;
    int rectCount;
    SInt16 titleMessage;
    SInt16 windowKind;
    int cells;          // key shapes along the strip
    SInt32 range;       // the index at the strip's right end
    int previewClip;    // layout entries of the large preview
    int previewShape;
    // Runs the tween for an index, setting the current shape settings.
    void (*tween)(SInt32 index);
    // The palette's current tween index.
    SInt32 (*currentIndex)();
    // Builds the current shape's outline in the working path, laid into `shape`; canonical
    // asks for the strip's form (arcs centred on angle 0).
    void (*buildShape)(const Rect& shape, bool canonical);
    // The rectangle a key shape is built in for a cell of the strip.
    Rect (*cellShape)(const ShapePaletteFrame& frame, const Rect& cell);
    // The strip moved to a new index while the button is down.
    void (*indexChanged)(SInt32 index);
    // The strip was released at `index` after starting at `entry` (may be null).
    void (*released)(SInt32 entry, SInt32 index);

    // Made by the builder.
    Rect rects[kMaxShapePaletteRects];
    WindowRef window;
    ControlRef pane;
    ControlRef title;
};

// Loads the layout, makes the hidden floating window with its background pane and title,
// and records it as one of the floating palettes (`slot`). The palette's controls are
// made afterwards in the window by the palette.
OSStatus BuildShapePaletteWindow(ShapePaletteFrame& frame, int slot, EventHandlerUPP paneHandler);
// Disposes of the window (the controls go with it) and forgets the layout.
void DisposeShapePaletteWindow(ShapePaletteFrame& frame);
// The layout entry in window coordinates (all entries are stored so).
inline const Rect& ShapePaletteRect(const ShapePaletteFrame& frame, int entry) { return frame.rects[entry]; }

// Draws the strip (key shapes, separators, marker) and the large preview into the pane's
// context.
void DrawShapePaletteStrip(ShapePaletteFrame& frame, CGContextRef context);
// Redraws the pane (and so the strip and preview).
void InvalidateShapePalette(const ShapePaletteFrame& frame);

// The tween index at window point h: the span runs from the middle of the first cell to
// the middle of the last, and points beyond it are held at its ends (0 .. range).
SInt32 ShapeStripIndexAt(const ShapePaletteFrame& frame, SInt16 h);
// Tracks the mouse from a press in the strip well at `where` (window coordinates); each
// new index goes to indexChanged, the release to released.
void TrackShapeStrip(ShapePaletteFrame& frame, Point where);
// The palette pane's draw and click handling: the strip is drawn over the pane and a
// press in the well is tracked. Answers eventNotHandledErr for everything else.
OSStatus HandleShapePaletteEvent(ShapePaletteFrame& frame, EventRef event);

// Three bevelled lines (raised or sunk) from (h0, v0) to (h1, v1): a vertical line as
// lines at h−1, h, h+1; a horizontal one as lines at v−1, v, v+1.
void DrawEtchedLine(CGContextRef context, SInt16 h0, SInt16 v0, SInt16 h1, SInt16 v1, bool raised);
// The highlighted cell at the strip's current index with the working path drawn in it.
void DrawTweenMarkerCell(CGContextRef context, const Rect& cell, bool fill, bool stroke);
// The working path filled and/or stroked in the context, clipped to `clip`.
void DrawShapePaletteOutline(CGContextRef context, const Rect& clip, bool fill, bool stroke, bool dark);

// Builds an outline of shape kind `kind` laid into `shape` in the working path; a circle
// record takes the current arc settings.
void BuildShapePreviewOutline(const Rect& shape, SInt32 kind, bool circle);

// The palette's cursor for a global mouse point: the strip cursor over the well, the arrow
// elsewhere.
void AdjustShapePaletteCursor(const ShapePaletteFrame& frame, Point globalMouse);
// Hides the palette when the selection no longer holds exactly one panel of its family.
// Answers whether the palette stays shown with a matching panel.
bool RefreshShapePaletteVisibility(ShapePaletteFrame& frame, SInt32 familyCount, bool invalidate);

// The live preview: the active panel redrawn in the document window when a shape palette
// edits it (nothing without a document or a matching selected panel).
void DrawLiveShapePreview();
// Set while a palette slider's live action runs; outline building reads it.
extern UInt8 gLiveSliderTracking;

// Writes of a palette into the selected panel: undo is prepared once for each gesture,
// the panel is rebuilt and redrawn and the document is marked changed.
void BeginShapePaletteEdit();
void EndShapePaletteEdit();
void PrepareShapePaletteUndo();

// The active object is a selected panel of the family the predicate tests.
bool LiveEditTargetsPanel(Boolean (*family)(ObjectRecHandle));
// After a palette wrote its settings into the active panel: the panel is rebuilt and
// redrawn and the document counts as changed.
void FinishShapePaletteWrite();

// Controls and commands of the palettes.
ControlRef MakeShapePaletteLabel(WindowRef window, HIViewRef pane, const Rect& frame, SInt16 message);
// gMessageString as a C string (valid until the next call).
const char* ShapePaletteText();
// The command of a command event; 0 for other events.
UInt32 ShapePaletteCommand(EventRef event);
void InstallShapePaletteCommandHandler(WindowRef window, EventHandlerUPP handler);

namespace lv {
void reset_shape_palette_frame_state();
// How often a shape palette was refreshed (each of the four counts once a refresh).
unsigned shape_palette_refresh_count();
}
