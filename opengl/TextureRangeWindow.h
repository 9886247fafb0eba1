// The texture-range window: the hidden window (kind 50) that holds the texture-range view
// and so the GL context and texture slots of the distort-image preview. It is made once,
// hidden, when the first GL view or the Developer menu wants it (never at start-up, where
// a GL context would cost every launch its time), and kept; closing it only hides it. The Developer menu shows it, with a
// grid of the fill library's pictures: the picture chosen goes into texture slot 0 and
// the view shows it through the current envelope, with the tile settings' scale and turn.
#pragma once

#include "opengl/TextureRangeView.h"
#include "views/framework/TWindow.h"

constexpr SInt16 kTextureRangeWindowKind = 50;

class TextureRangeWindow : public TWindow {
public:
    TextureRangeWindow();
    ~TextureRangeWindow() override;
    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
};

struct TextureRangeWindowState {
    TextureRangeWindow* window = nullptr;
    WindowRef windowRef = nullptr;
    ControlRef gridPane = nullptr;
    ControlRef rotationText = nullptr;
    HIViewRef view = nullptr;
    GWorldPtr gridWorld = nullptr;
    bool gridDrawn = false;
    // The choice: 256 + cell for a picture cell, the pattern's number (2 …) for a pattern
    // cell, -1 for none.
    SInt32 selection = -1;
    ControlRef tileSliders[3] = {};
    // The two tabs under the grids (swatches, the list test), the list test's pane with its
    // list and three buttons, the image well, and the rotation arrows.
    ControlRef tabs[2] = {};
    SInt32 tab = 0;
    ControlRef listPane = nullptr;
    HIViewRef listView = nullptr;
    UInt32 listLines = 0; // the count the list last took
    ControlRef listButtons[3] = {};
    ControlRef imageWell = nullptr;
    ControlRef rotationArrows = nullptr;
};
extern TextureRangeWindowState gTextureRangeWindowState;
inline WindowRef& gTextureRangeWindow = gTextureRangeWindowState.windowRef;

// The window, made (hidden) on the first call; later calls answer the same one. Nil when
// it cannot be made.
WindowRef NewTextureRangeWindow();
// The picture grid: 8 columns × 4 rows of 36-point cells, cell i showing library picture
// i − 5 (cells 0 to 4 empty). The cell at a point of the window, -1 outside.
constexpr int kTextureRangeGridColumns = 8;
constexpr int kTextureRangeGridRows = 4;
constexpr int kTextureRangeGridCell = 36;
SInt32 TextureRangeGridCellAt(Point where);
// Puts the cell's picture into slot 0 and redraws the view.
void ChooseTextureRangeGridCell(SInt32 cell);
// The pattern grid below it: 8 rows × 24 columns of 12-point cells, the cell of row r and
// column c showing pattern 2 + 24·r + c of the pattern table, while that is below 194.
constexpr int kTextureRangePatternRows = 8;
constexpr int kTextureRangePatternColumns = 24;
constexpr int kTextureRangePatternCell = 12;
constexpr SInt32 kTextureRangePatternLimit = 194;
// The pattern at a point of the window, -1 outside the pattern grid or past its last.
SInt32 TextureRangePatternAt(Point where);
// Marks the pattern chosen.
void ChooseTextureRangePattern(SInt32 pattern);
// The tile sliders under the grids: tiles across (1–40), tiles down (1–40) and the tile
// scale in percent (10–800), set live while a thumb moves; the view redraws with them.
enum class TextureRangeTileSlider { across, down, scale };
constexpr int kTextureRangeTileSliderCount = 3;
SInt32 TextureRangeTileSettingValue(TextureRangeTileSlider slider);
// Clamped to the slider's range.
void SetTextureRangeTileSetting(TextureRangeTileSlider slider, SInt32 value);
// The rotation readout: the turn in whole degrees and a degree sign.
std::string TextureRangeRotationText(float degrees);
// The rotation arrows: one degree up or down from `value` (0…359), wrapping round.
SInt32 TextureRangeRotationStep(SInt32 value, bool up);
// Sets the turn from the arrows: the tile setting, the readout and the view follow.
void SetTextureRangeRotation(SInt32 degrees);
// Whether the turn's arrows and readout belong on screen: only for a fill of type 2 or 4
// (the blends that have a direction) on the workshop's current page, and only while
// neither popup (fill type, colour) has a tab other than its first chosen.
bool TextureRangeRotationControlsWanted();
// Shows or hides the arrows and the readout by that rule.
void ShowTextureRangeRotationControls();
// The tabs: 0 shows the grids, 1 the list-view test.
void SelectTextureRangeTab(SInt32 tab);
// The list-view test's buttons: the list's line count (10, 100 or 1000).
void SetTextureRangeListLines(UInt32 lines);
UInt32 TextureRangeListLines();
