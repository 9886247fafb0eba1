// The style workshop's pages as the workshop core reaches them: reloading a page from the
// current settings, switching to the main page and the window that shows them.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/toolbox/MacWindows.h"

// Reload the controls of the main, shadow and effects page from the current settings;
// each does nothing while its page is not the current one or not built.
void RefreshMainPageFromSettings();
void RefreshShadowPage();
void RefreshEffectsPage();
// Sets the current main-page element's shader check box from the current settings.
void RefreshCurrentShaderCheck();
// Chooses the main page in the page selector and switches to it (gWorkshopPage = 0),
// closing the workshop's drawers.
void SelectMainWorkshopPage();
// Sets the shadow page's element tabs and the effects page's effect tabs to their first tab.
void ResetWorkshopTabs();
// The workshop window; null until it is made.
WindowRef GetStyleWorkshopWindowRef();
// Makes the workshop window (hidden) when there is none; answers its WindowRef, or null.
WindowRef CreateStyleWorkshopWindow();
