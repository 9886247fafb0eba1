#include "palettes/workshop/WorkshopLiveApply.h"


#include "cocoa/CocoaServices.h"
#include "foundation/ui/BusyCursor.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "platform/toolbox/Events.h"
#include "render/cache/LockedWorlds.h"
#include "render/ObjectRendering.h"
#include "render/page/WindowPort.h"
#include "views/CastShadowDrawer.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "styles/ColorSlots.h"
#include "styles/StyleSettingsRules.h"

namespace {
// The object the current run of live edits belongs to; null when the next edit starts
// a new run (and a new step of undo).
ObjectRecHandle s_editRunObject = nullptr;

bool active_selected_styled()
{
    ObjectRecHandle h = gCurObjectHandle;
    return h && *h && (*h)->active() && IsStyledKind((*h)->type()) && lv::styled_prefix(h);
}

// Undo and change accounting of one live edit.
void note_edit(ObjectRecHandle h)
{
    if (s_editRunObject != h) {
        // Taking the snapshot may load other objects' styles into the current settings:
        // the edit being applied is kept aside meanwhile.
        const CurrentStyleSettings edited = gCurrentStyleSettings;
        PrepareUndo(kUndoSnapshot, 0, 0, 0);
        gCurrentStyleSettings = edited;
        s_editRunObject = h;
    }
    BumpDocumentChangeCount();
    gFileIsDirty = 1;
}

// Writes the current settings into the object's style, with the tile copy first when asked.
void store_settings(ObjectRecHandle h, bool withTile)
{
    StSaveGWorld saved;
    Handle data = (*h)->dataHandle;
    const SInt8 state = HGetState(data);
    HLock(data);
    const bool offscreen = UseColorDrawing() && gScreenDepth > 1;
    if (offscreen)
        SetCustomOffscreenPort();
    if (withTile)
        StoreTileInfoFromEditing(gEditedTileInfoPtr, true);
    StoreCurrentStyleInRecord(&lv::styled_prefix(h)->style);
    if (offscreen)
        RestoreSavedPortAndDevice();
    HSetState(data, state);
}

void invalidate_document()
{
    if (!gCurDocControlBlock)
        return;
    if (WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref)) {
        Rect bounds;
        GetWindowPortBounds(window, &bounds);
        (void)InvalWindowRect(window, &bounds); // the content view below redraws it all anyway
        InvalidateWindowContent(window);
    }
}
}

void ApplyTileSettingsToActiveObject(Boolean redraw)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !IsDrawableObject(h) || !active_selected_styled())
        return;
    note_edit(h);
    store_settings(h, true);
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
    (*h)->set_needsMainBasicRender(0);
    (*h)->set_needsShadowBasicRender(0);
    RedrawWorkshopPreview(false);
    if (redraw)
        SendControlRedrawEvent(true);
}

void LiveApplyWorkshopToActiveObject(Boolean mainRender, Boolean shadowRender)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!active_selected_styled())
        return;
    note_edit(h);
    store_settings(h, false);
    if (!IsDrawableObject(h))
        return;
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
    (*h)->set_needsMainBasicRender(mainRender ? 1 : 0);
    (*h)->set_needsShadowBasicRender(shadowRender ? 1 : 0);
    MarkObjectChanged(h, true);
    SetObjectsDirty(true, false);
    invalidate_document();
}

void RedrawWorkshopPreview(Boolean)
{
    const UInt8 busy = gBusyCursorEnabled;
    if (StillDown())
        gBusyCursorEnabled = 0;
    // The workshop's swatch buttons and element tabs show the edited colours and fills.
    if (gStyleWorkshopWindow)
        if (WindowRef window = gStyleWorkshopWindow->GetWindowRef(); window && IsWindowVisible(window))
            InvalidateWindowContent(window);
    if (active_selected_styled()) {
        LiveApplyWorkshopToActiveObject(true, true);
        SendControlRedrawEvent(true);
        MarkCastShadowPreview(false);
    }
    gBusyCursorEnabled = busy;
}

void ImportAlbumPhotoToActiveObject(SInt32 photo)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!active_selected_styled())
        return;
    note_edit(h);
    // The import reloads the object's style into the current settings, so the next store
    // keeps the catalogue image instead of the album number.
    ImportIPhotoImageRecord(photo, h);
}

void EndWorkshopEditRun() { s_editRunObject = nullptr; }

void lv::reset_workshop_live_apply() { s_editRunObject = nullptr; }
