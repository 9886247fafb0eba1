/*
 * Picks the shape palette for the current shape variant or, with another tool, for the selected
 * panel, both reduced to a popup number where -1 means none.
 */
#include "shell/window/ToolPopupWindow.h"

#include "foundation/ToolSelection.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "palettes/PaletteServices.h"

namespace {

SInt16 popup_for_variant(SInt32 variant)
{
    switch (variant) {
    case 0: case 1: return kShapePopupPolygonal;
    case 3: case 4: return kShapePopupCircle;
    case 5: return kShapePopupShape3;
    case 6: case 7: return kShapePopupShape5;
    default: return -1; // variant 2 and the glyphs have no palette
    }
}

SInt16 popup_for_panel(const PanelObjectData& panel)
{
    // The circle flag is tested first, so it overrides whatever panelShapeKind holds.
    if (panel.shape.IsCircleRec)
        return kShapePopupCircle;
    switch (panel.panelShapeKind) {
    case 1: case 11: case 12: case 13: return kShapePopupPolygonal;
    case 3: return kShapePopupShape3;
    case 5: return kShapePopupShape5;
    default: return -1;
    }
}

}

WindowRef GetCurrentToolPopupWindow()
{
    SInt16 popup = -1;
    // The shape tool never falls back to the selection: variant 2 gives -1 and so null, even with
    // a circle panel selected.
    if (gCurrentTool == kShapeTool) {
        popup = popup_for_variant(gCurrentShapeVariant);
    } else {
        ObjectRecHandle selected = nullptr;
        if (GetFirstSelectedStyledObject(&selected) && selected) {
            if (const PanelObjectData* panel = lv::panel_data(selected))
                popup = popup_for_panel(*panel);
        }
    }
    return popup < 0 ? nullptr : GetShapePopupWindow(popup);
}
