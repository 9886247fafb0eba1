#include "cocoa/TypesettingPalette.h"

namespace {
bool g_empty = true;
unsigned g_resets;
}

static void ResetPaletteState()
{
    g_empty = true;
    ++g_resets;
}

SInt32 SyncTypesettingPaletteToObject(ObjectRecHandle text)
{
    if (text)
        g_empty = false;
    return 0;
}

namespace lv {
bool typesetting_palette_is_empty() { return g_empty; }
unsigned typesetting_palette_reset_count() { return g_resets; }
}

static void ShowPaletteObject() { g_empty = false; }

const lv::InstallUpwardCall g_install_reset_palette(lv::reset_typesetting_palette, ResetPaletteState);
const lv::InstallUpwardCall g_install_palette_object_shown(lv::typesetting_palette_object_shown, ShowPaletteObject);
