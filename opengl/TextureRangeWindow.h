// The texture-range window: the hidden window (kind 50) that holds the texture-range view
// and so the GL context and texture slots of the distort-image renderer. It is made once
// at start-up and kept; closing it only hides it. The Developer menu shows it, with a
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
    // The chosen cell: 256 + cell for a picture cell, -1 for none.
    SInt32 selection = -1;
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
// The rotation readout: the turn in whole degrees and a degree sign.
std::string TextureRangeRotationText(float degrees);
