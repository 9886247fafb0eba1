// The visualizer's column of icon popup buttons beside its view: the controls, the packaging
// model families, the media sources and the snapshot with the frame export. A click on an
// icon does the button's main thing (the family's first model, a snapshot); holding the
// button opens its menu of variants. The frame export runs from here: while a movie or
// DV export is on, every frame the render loop draws is added to it.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "visualizer/FrameExport.h"

#include <string>
#include <vector>

class OpenGLView;

// The width of the two columns of buttons beside the view.
constexpr SInt16 kVisualizerToolbarWidth = 96;

// One menu item of a toolbar popup: its title ("-" a separator) and tag.
struct VisualizerPopupItem {
    const char* title;
    int tag;
};
struct VisualizerPopupDefinition {
    const char* identifier; // the toolbar item's identifier
    int clickCode;          // handed to the controller's selectModel before the action
    std::vector<VisualizerPopupItem> items;
};
// The buttons in their order, left to right.
const std::vector<VisualizerPopupDefinition>& VisualizerPopupDefinitions();
// The model (index, sub-index) a model family's button or item selects; false for a tag
// that is no model.
bool VisualizerModelForPopup(const char* identifier, int tag, SInt16* model, SInt16* subIndex);
// The icon of a toolbar item or model (a 32 × 32 picture drawn by us); the caller releases it.
struct CGImage;
CGImage* CreateVisualizerToolbarIcon(const char* identifier);

// Builds the columns in the window at `left`; answers the controls button's menu, whose
// check marks the window keeps (MarkVisualizerControlsMenu).
MenuRef MakeVisualizerToolbar(WindowRef window, SInt16 left);
struct VisualizerControls;
// The controls menu's marks: the panes shown, wireframe, and which way the model spins.
void MarkVisualizerControlsMenu(MenuRef menu, bool controlsOpen, bool renderModesOpen, const VisualizerControls& controls);
// A button's plain click and a chosen menu item, as the buttons send them.
void VisualizerPopupClicked(const char* identifier);
void VisualizerPopupChose(const char* identifier, int tag);
// The command code the last clicked icon handed over (its click code).
SInt32 VisualizerModelSelectionIndex();

// ---- frame export ----
enum class VisualizerExportMode { none = 20, movie = 21, dvNTSC = 22, dvPAL = 23 };
// Starts an export to the path (false, and no export, when it cannot start).
bool StartVisualizerExport(VisualizerExportMode mode, const std::string& path, int width, int height, ExportCodec codec,
    OSErr* error = nullptr);
// Ends the running export: the movie is completed and put in place (noErr without one).
OSErr StopVisualizerExport();
bool VisualizerExportRunning();
// The render loop drew a frame: it joins the export. A failing frame ends the export.
void VisualizerExportFrame(const OpenGLView& view);
// The codec the movie export uses (chosen in the snapshot button's menu).
ExportCodec VisualizerExportCodec();
