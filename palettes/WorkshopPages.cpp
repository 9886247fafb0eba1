#include "palettes/WorkshopPages.h"

#include "palettes/StyleWorkshop.h"

// FIXME: the workshop window and its pages are not built yet: there are no controls to
// reload, and switching to the main page only sets the selector.
void RefreshMainPageFromSettings() { RefreshWorkshopFillTypeButtons(); }
void RefreshShadowPage() { }
void RefreshEffectsPage() { }
void RefreshCurrentShaderCheck() { }
void SelectMainWorkshopPage() { gWorkshopPage = 0; }
void ResetWorkshopTabs() { }
WindowRef GetStyleWorkshopWindowRef() { return nullptr; }
