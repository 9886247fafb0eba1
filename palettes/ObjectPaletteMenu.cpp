/*
 * Routes choices from the object menu to the code that carries them out, and sets its check marks.
 * Most items are translated into edit commands or into items of the other menus; only the render
 * level, the live-update bit and the die-cut flag are changed directly here. The live-update bit
 * sits in the in-memory preferences record, which both the handler and the check-mark pass read
 * through the same helper, so they agree.
 */
#include "palettes/ObjectPaletteMenu.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "palettes/WorkshopLiveApply.h"
#include "palettes/WorkshopPages.h"
#include "render/RenderLevel.h"
#include "shell/EditCommands.h"
#include "shell/MenuBar.h"
#include "shell/MenuCommands.h"
#include "shell/PreferencesRecord.h"
#include "shell/WindowTable.h"
#include "tools/RotateAngleDialog.h"

#include <cstring>

namespace {

// Bit 10 of the preferences' flag word: the workshop applies its edits as they are made.
constexpr std::size_t kFlagWordOffset = 18;
constexpr UInt16 kLiveUpdatesBit = 0x0400;

// Packs the menu into the high 16 bits and the item into the low 16, so menu 166 item 7 gives
// 10878983. The UInt16 cast keeps a negative item from spreading its sign bits over the menu half.
void menu_command(MenuID menu, SInt16 item) { HandleMenuCommand(SInt32(menu) << 16 | UInt16(item)); }

UInt16 flag_word()
{
    // Copied bytewise, so the word's offset in the record need not suit UInt16 alignment.
    UInt16 word;
    std::memcpy(&word, gPreferencesRecord + kFlagWordOffset, 2);
    return word;
}

// The one selected styled object becomes a die-cut line, or stops being one.
void toggle_die_cut()
{
    Boolean others = false;
    ObjectRecHandle h = nullptr;
    if (CountSelectedStyledObjectsWithOthers(&others) != 1 || !GetFirstSelectedStyledObject(&h) || !h || !*h)
        return;
    (*h)->set_isDieCutObject((*h)->isDieCutObject() ? 0 : 1);
    BumpDocumentChangeCount();
}

}

void HandleObjectPaletteMenu(MenuID menu, SInt16 item, WindowRef)
{
    if (menu != kObjectPaletteMenuID || item < 1 || item > 52)
        return;
    switch (item) {
    case 1: ToggleStyleWorkshopWindow(false); break;
    case 2:
    case 3:
    case 4:
    case 5:
        if (gCurObjectHandle && *gCurObjectHandle) {
            // The item is one above its level: item 2 sets level 1, item 5 sets level 4.
            SetObjectRenderLevel(gCurObjectHandle, SInt16(item - 1));
            RedrawWorkshopPreview(false);
        }
        break;
    case 7: {
        // XOR flips this one bit and leaves the word's other flags as they were.
        const UInt16 word = UInt16(flag_word() ^ kLiveUpdatesBit);
        std::memcpy(gPreferencesRecord + kFlagWordOffset, &word, 2);
        break;
    }
    case 9: HandleEditCommand(13); break;
    case 10: menu_command(kTextEffectsMenuID, 4); break;
    case 11: menu_command(kObjectMenuID, 21); break;
    case 12: menu_command(kObjectMenuID, 24); break;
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
        // Item 26 gives 180 degrees with flag 1, item 27 gives 90 with flag 1, item 28 gives 90
        // with flag 0.
        gRotateAngle = item == 26 ? 180 : 90;
        gRotateDirectionFlag = item == 28 ? 0 : 1;
        menu_command(kObjectMenuID, 19);
        break;
    case 30:
    case 31:
    case 32:
    case 33: menu_command(kObjectMenuID, SInt16(item - 25)); break;
    case 35: menu_command(kShapeMenuID, 1); break;
    case 38:
    case 39:
    case 40:
    case 41:
    // The offset of 37 is shared by the three groups below: 38-42 become 1-5, 44-45 become 7-8,
    // and 47-48 become 10-11.
    case 42: menu_command(kShapeOptionsMenuID, SInt16(item - 37)); break;
    case 44:
    case 45: menu_command(kShapeOptionsMenuID, SInt16(item - 37)); break;
    case 47:
    case 48: menu_command(kShapeOptionsMenuID, SInt16(item - 37)); break;
    case 50: toggle_die_cut(); break;
    default: break;
    }
}

void AdjustObjectPaletteMenu(MenuRef menu)
{
    if (!menu)
        return;
    SInt16 level = 0;
    if (gCurObjectHandle && *gCurObjectHandle)
        level = SInt16((*gCurObjectHandle)->overSampleRate());
    // Without a current object the level stays 0, and item 1 lies outside the loop, so all four
    // levels end up unchecked.
    for (SInt16 item = kFirstRenderLevelItem; item <= kLastRenderLevelItem; ++item)
        CheckMenuItem(menu, MenuItemIndex(item), item == level + 1);
    CheckMenuItem(menu, 7, (flag_word() & kLiveUpdatesBit) != 0);
}
