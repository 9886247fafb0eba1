// Menu enabling: before a menu opens and after every command the menus are brought in
// line with the front window, the current document, the selection and the tool.
#pragma once

#include "foundation/MenuCommandCalls.h"
#include "platform/toolbox/Menus.h"
#include "shell/window/ToolPaletteWindow.h"

// Set while the Shaper tool edits an envelope.
extern UInt8 gShaperEditing;

// The three values the per-menu adjusters take.
struct MenuSelectionState {
    SInt32 selectedCount;
    SInt32 liveCount;
    SInt16 selectionMode; // 0 nothing suitable, 1 one straight text or panel, 2 one circle, 3 several
};

void AdjustFileMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode);
void AdjustEditMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode);
void AdjustObjectMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode);
void AdjustShapeOptionsMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode);
void AdjustViewMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode);
void AdjustTextEffectsMenu(SInt32 selectedCount, SInt32 liveCount, SInt16 selectionMode);
void UpdateUndoMenuItem(Boolean available);
void UpdateGuideMenuItems();
void AdjustFontMenu(SInt32 selectedCount);
void CheckPopupMenuItem4();
void SetUndoMenuItemText(Boolean flag);
void RefreshUndoMenuItem();
void SetDocumentMenusEnabled(Boolean enable);
void RefreshMenusAfterFontChange();
// True when the current document can undo (or redo) its last operation.
Boolean IsUndoAvailable();

namespace lv {
// The three values from the current object list, with the group test of AdjustMenus.
MenuSelectionState menu_selection_state(bool testGroup);
void reset_menu_enabling();
}
