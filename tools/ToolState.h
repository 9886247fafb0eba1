// The tool numbers of the canvas tools that the object model reads and saves.
//
// LV_STANDIN("tools") FIXME: the least the object model needs; the canvas tools complete them.
#pragma once

#include "platform/core/MacTypes.h"

enum : SInt32 {
    kHandTool = 1,
    kHeadlineTextTool = 8,
    kMoverTool = 9,
    kShaperTool = 10,
    kDirectSelectionTool = 21,
    kZoomLimitTool = 33,  // the magnifier that can go no further
    kZoomInTool = 34,
    kZoomOutTool = 35,
};

extern SInt32 gCurrentTool;
extern SInt32 gEffectiveTool;
// The point about which the rotate tools turn the selection.
extern Point gRotationCenter;

struct UndoRecord;
struct ObjectRec;
template<typename T> class TypedHandle;

// Restores the object's path edit from the record (the pen tool's undo).
void RestorePathEditFromUndo(TypedHandle<ObjectRec> h, const UndoRecord* record);

// Copies the current shape and text settings into a save area, and back.
void SaveCurrentObjectSettings();
void RestoreCurrentObjectSettings();
