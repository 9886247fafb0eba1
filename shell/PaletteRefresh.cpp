#include "shell/PaletteRefresh.h"

#include "palettes/PaletteServices.h"

namespace {
unsigned g_refreshes;
}

void RefreshAllPalettes()
{
    ++g_refreshes;
    SendControlRedrawEvent(1); // the object palette's list
}

namespace lv {
unsigned palette_refresh_count() { return g_refreshes; }
}
