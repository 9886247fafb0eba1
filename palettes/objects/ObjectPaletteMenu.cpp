/*
 * Carries out the commands of the object palette's popup menu and sets that menu's check marks and
 * enabled items. A chosen item number is turned into a direct change of the current or selected
 * object, or into a command of another menu, sent on through the common menu handler. The update
 * routine reads the current object, the selection and the link and mirror globals. Both sides rely
 * on the same fixed item numbers, so moving an item means changing the two together.
 */
#include "palettes/objects/ObjectPaletteMenu.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/ObjectAccess.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectNames.h"
#include "model/SelectionQueries.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/ToolPalette.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/core/PascalStrings.h"
#include "render/RenderLevel.h"
#include "foundation/MenuCommandCalls.h"
#include "shell/window/MenuTables.h"
#include "foundation/MenuCommandIDs.h"
#include "shell/prefs/PreferencesWindow.h"
#include "model/WindowTable.h"
#include "tools/RotateAngleDialog.h"
#include "visualizer/VisualizerServices.h"

namespace {

// Packs the menu ID into the high 16 bits and the item into the low 16. The UInt16 cast keeps a
// negative item from sign-extending over the menu ID.
void menu_command(MenuID menu, SInt16 item) { HandleMenuCommand(SInt32(menu) << 16 | UInt16(item)); }

// The one selected styled object becomes a die-cut line, or stops being one.
void toggle_die_cut()
{
    Boolean others = false;
    ObjectRecHandle h = nullptr;
    // With no styled object selected, or more than one, nothing is toggled and the document's
    // change count stays as it was.
    if (CountSelectedStyledObjectsWithOthers(&others) != 1 || !GetFirstSelectedStyledObject(&h) || !h || !*h)
        return;
    (*h)->set_isDieCutObject((*h)->isDieCutObject() ? 0 : 1);
    BumpDocumentChangeCount();
}

// The one selected path object becomes the contour of the 3D model, which the visualizer
// then shows as its model.
void make_mesh_contour()
{
    ObjectRecHandle h = nullptr;
    // All the conditions are tested before the first change, so a failed one leaves name, settings
    // and contour source untouched.
    if (CountSelectedPathObjects() != 1 || !GetFirstSelectedPathObject(&h) || !h || !*h || !gCurDocControlBlock)
        return;
    SetMeshContourSource(h);
    Str255 name {};
    CopyCStringToPascal("3D Model Contour", name);
    SetObjectName(h, name);
    // A reference into the document's own block, so the two assignments must come before that
    // block is handed to the visualizer.
    VisualizerSettings& settings = gCurDocControlBlock->wDocumentWindow.wVisualizerSettings;
    settings.modelCategory = kMeshContourModelCategory;
    settings.modelSubCategory = 0;
    SetVisualizerFromDocWindowControlBlock(gCurDocControlBlock);
    BumpDocumentChangeCount();
    SendControlRedrawEvent(true);
}

// Gives a pointer into the current object's data, not a copy, or null when there is no current
// object or it has no styled part.
DistortionRec* active_shape()
{
    PanelObjectData* d = gCurObjectHandle && *gCurObjectHandle ? lv::styled_prefix(gCurObjectHandle) : nullptr;
    return d ? &d->shape : nullptr;
}

}

void HandleObjectPaletteMenu(MenuID menu, SInt16 item, WindowRef window)
{
    // The style library popup's mini dot reaches here too: its menu runs the popup's
    // commands.
    if (menu == kStylesPopupMenuID) {
        if (item > 0)
            HandleStylesPopupMenu(MenuItemIndex(item));
        // Style library items end here even when the item is 0 or less; their numbers mean
        // something else in the switch below.
        return;
    }
    if (menu != kObjectPaletteMenuID || item < 1 || item > 52)
        return;
    switch (item) {
    case 1: ToggleStyleWorkshopWindow(false); break;
    case 2:
    case 3:
    case 4:
    case 5:
        if (gCurObjectHandle && *gCurObjectHandle) {
            // Items 2 to 5 stand for levels 1 to 4, so item 4 sets level 3.
            // UpdateObjectPaletteMenu uses the reverse, level + 1, to place the check mark.
            SetObjectRenderLevel(gCurObjectHandle, SInt16(item - 1));
            RedrawWorkshopPreview(false);
        }
        break;
    case 7: SetHotUpdatesWhileMouseTracking(!GetPreferenceFlag10()); break;
    case 9: HandleEditCommand(13); break;
    case 10: menu_command(kTextEffectsMenuID, 4); break;
    case 11: menu_command(kObjectMenuID, 21); break;
    case 12: menu_command(kObjectMenuID, 24); break;
    case 14:
        if (gCurObjectHandle && *gCurObjectHandle)
            (void)RenameObject(gCurObjectHandle, gObjectPaletteWindowRef ? gObjectPaletteWindowRef : window); // a sheet that fails changes nothing
        break;
    case 16: HandleEditCommand(11); break;
    case 17: HandleEditCommand(7); break;
    case 18: HandleEditCommand(10); break;
    case 20: HandleEditCommand(15); break;
    case 21: HandleEditCommand(16); break;
    case 23:
    case 24: menu_command(kObjectMenuID, 18); break;
    // Half and quarter turns go through the rotate command with its angle and direction set.
    case 26:
    case 27:
    case 28:
        // Item 26 gives 180 with flag 1, 27 gives 90 with flag 1, and 28 gives 90 with flag 0.
        gRotateAngle = item == 26 ? 180 : 90;
        gRotateDirectionFlag = item == 28 ? 0 : 1;
        menu_command(kObjectMenuID, 19);
        break;
    case 30:
    case 31:
    case 32:
    // Items 30 to 33 become object menu items 5 to 8.
    case 33: menu_command(kObjectMenuID, SInt16(item - 25)); break;
    case 35: menu_command(kShapeMenuID, 1); break;
    case 36: HandleToolPaletteClick({ 0, 0 }, true, 1, 7, false); break;
    case 38:
    case 39:
    case 40:
    case 41:
    // One offset of 37 serves this group and the two after it: 38 to 42 become 1 to 5, 44 and 45
    // become 7 and 8, 47 and 48 become 10 and 11.
    case 42: menu_command(kShapeOptionsMenuID, SInt16(item - 37)); break;
    case 44:
    case 45: menu_command(kShapeOptionsMenuID, SInt16(item - 37)); break;
    case 47:
    case 48: menu_command(kShapeOptionsMenuID, SInt16(item - 37)); break;
    case 50: toggle_die_cut(); break;
    case 52: make_mesh_contour(); break;
    default: break;
    }
}

void UpdateObjectPaletteMenu()
{
    MenuRef menu = gPopupMenus[kObjectPopupMenuSlot];
    if (!menu)
        return;
    auto enable = [menu](SInt16 item, bool on) {
        if (on)
            EnableMenuItem(menu, MenuItemIndex(item));
        else
            DisableMenuItem(menu, MenuItemIndex(item));
    };
    auto check = [menu](SInt16 item, bool on) { CheckMenuItem(menu, MenuItemIndex(item), on); };
    if (gCurObjectHandle && *gCurObjectHandle) {
        // Old marks are cleared first because the level step below only ever adds one; a level
        // outside 1 to 4 leaves items 2 to 5 all unchecked.
        for (SInt16 item = 1; item <= kLastObjectPaletteItem; ++item)
            check(item, false);
        const SInt16 level = SInt16((*gCurObjectHandle)->overSampleRate());
        if (level >= 1 && level <= 4)
            check(SInt16(level + 1), true);
        check(7, GetPreferenceFlag10());
        enable(38, true);
        // The top and bottom items need a shape that is not a circle; the left and right items
        // further down are enabled for either kind.
        if (const DistortionRec* shape = active_shape(); shape && !shape->IsCircleRec) {
            for (SInt16 item : { 39, 40, 44, 45 })
                enable(item, true);
            check(39, gLinkTopAndBot != 0);
            check(40, gMirrorTopAndBot != 0);
            check(44, shape->curveTop != 0);
            check(45, shape->curveBottom != 0);
            // A curve on either edge is enough. With curveTop set and double beziers off, item 47
            // is enabled but unchecked and item 48 is disabled.
            const bool curved = shape->curveTop || shape->curveBottom;
            enable(47, curved);
            enable(48, curved && shape->doubleBeziers());
            check(47, curved && shape->doubleBeziers());
            check(48, curved && shape->doubleBeziers() && shape->smoothCurveJoins());
        } else {
            for (SInt16 item : { 39, 40, 44, 45, 47, 48 })
                enable(item, false);
        }
        enable(41, true);
        enable(42, true);
        check(41, gLinkLeftAndRight != 0);
        check(42, gMirrorLeftAndRight != 0);
        // Item 38 is the "none of these" choice, checked only while all four link and mirror flags
        // are off.
        check(38, !gLinkTopAndBot && !gMirrorTopAndBot && !gLinkLeftAndRight && !gMirrorLeftAndRight);
    }
    // These last two items depend on the selection, not on the current object, so they are set
    // even when there is none.
    enable(52, CountSelectedPathObjects() == 1);
    Boolean others = false;
    enable(50, CountSelectedStyledObjectsWithOthers(&others) > 0);
}
