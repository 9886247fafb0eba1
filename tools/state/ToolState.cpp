/*
 * Puts an object's custom path back from an undo record, and copies the current shape and text
 * settings into one save area and out again.
 */
#include "tools/state/ToolState.h"
#include "model/Undo.h"
#include "model/CurrentObject.h"
#include "styles/CurrentStyle.h"

void RestorePathEditFromUndo(TypedHandle<ObjectRec> h, const UndoRecord* record)
{
    // Tests the handle and then the pointer it holds before reading the object; an object without
    // a custom path is left as it is.
    if (h && *h && (*h)->customPathHandle)
        RestorePathObjectFromUndo(h, record);
}

namespace {
struct SavedObjectSettings {
    SInt32 panelShapeKind;
    UInt8 buildFromTop;
    SInt16 startAngle, sweep, depth;
    StyleRecord style;
};
// A single slot, so saves do not nest: a second save overwrites the first.
SavedObjectSettings g_savedSettings;
}

void SaveCurrentObjectSettings()
{
    g_savedSettings = { gCurPanelShapeKind, gBuildFromTop, gCircleStartAngle, gCircleSweep, gCircleDepthPercent,
        gCurrentStyle };
}

void RestoreCurrentObjectSettings()
{
    gCurPanelShapeKind = g_savedSettings.panelShapeKind;
    gBuildFromTop = g_savedSettings.buildFromTop;
    gCircleStartAngle = g_savedSettings.startAngle;
    gCircleSweep = g_savedSettings.sweep;
    gCircleDepthPercent = g_savedSettings.depth;
    gCurrentStyle = g_savedSettings.style;
}
