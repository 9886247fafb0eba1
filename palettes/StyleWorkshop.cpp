#include "palettes/StyleWorkshop.h"

SInt16 gWorkshopPage;
SInt16 gWorkshopElement;

namespace {
unsigned s_refreshes = 0;
}

void RefreshWorkshopFillTypeButtons() { ++s_refreshes; }

unsigned lv::workshop_button_refresh_count() { return s_refreshes; }
