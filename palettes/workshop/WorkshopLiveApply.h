// Pushing a workshop edit into the active object at once: its style takes the current
// settings, its render caches are rebuilt and the document window redraws. The first
// edit of a run of edits on one object is one step of undo, and every edit marks the
// document changed; only a selected object is ever edited.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "platform/core/MacTypes.h"

// Writes the tile editing copy back into its tile record and the current settings into
// the active object's style; its caches are rebuilt.
void ApplyTileSettingsToActiveObject(Boolean redraw);
// Re-renders the active object with the current settings (the flags ask for the main
// and shadow basic renders).
void LiveApplyWorkshopToActiveObject(Boolean mainRender, Boolean shadowRender);
// Makes photo `photo` of the album shown the image of the active object's element being
// edited, when the object is selected; an edit of the run like the others.
void ImportAlbumPhotoToActiveObject(SInt32 photo);
// The next live edit starts a new step of undo (a new object or style was loaded).
void EndWorkshopEditRun();

namespace lv {
void reset_workshop_live_apply();
}
