#include "palettes/ObjectPaletteMenu.h"

#include "model/CurrentObject.h"
#include "palettes/WorkshopLiveApply.h"
#include "palettes/WorkshopPages.h"
#include "render/RenderLevel.h"
#include "shell/EditCommands.h"
#include "shell/MenuBar.h"
#include "shell/MenuCommands.h"
#include "shell/PreferencesRecord.h"

#include <cstring>

namespace {

// Bit 10 of the preferences' flag word: the workshop applies its edits as they are made.
constexpr std::size_t kFlagWordOffset = 18;
constexpr UInt16 kLiveUpdatesBit = 0x0400;

void menu_command(MenuID menu, SInt16 item) { HandleMenuCommand(SInt32(menu) << 16 | UInt16(item)); }

UInt16 flag_word()
{
    UInt16 word;
    std::memcpy(&word, gPreferencesRecord + kFlagWordOffset, 2);
    return word;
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
            SetObjectRenderLevel(gCurObjectHandle, SInt16(item - 1));
            RedrawWorkshopPreview(false);
        }
        break;
    case 7: {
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
    for (SInt16 item = kFirstRenderLevelItem; item <= kLastRenderLevelItem; ++item)
        CheckMenuItem(menu, MenuItemIndex(item), item == level + 1);
    CheckMenuItem(menu, 7, (flag_word() & kLiveUpdatesBit) != 0);
}
