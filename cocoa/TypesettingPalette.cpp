#include "cocoa/TypesettingPalette.h"

namespace {
bool g_empty = true;
unsigned g_resets;
}

void ResetTypesettingPalette()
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
void set_typesetting_palette_object_shown() { g_empty = false; }
unsigned typesetting_palette_reset_count() { return g_resets; }
}
