/*
 * Small entry points that switch the workshop to its main page, reset its tabs and refresh the
 * source checks of the current element. They work on the shared page and element globals.
 */
#include "palettes/workshop/WorkshopPages.h"

#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"

void RefreshCurrentShaderCheck()
{
    if (gWorkshopPage != 0 || gWorkshopElement > 2)
        return;
    switch (gWorkshopElement) {
    case 0: RefreshFillSourceChecks(); break;
    case 1: RefreshInlineSourceChecks(); break;
    default: RefreshOutlineSourceChecks(); break;
    }
}

void SelectMainWorkshopPage()
{
    // The request is set first because ShowWorkshopPage is passed only the window. Without a
    // window, the current page number is set directly.
    gRequestedWorkshopPage = 0;
    if (gStyleWorkshopWindow)
        ShowWorkshopPage(gStyleWorkshopWindow->GetWindowRef());
    else
        gWorkshopPage = 0;
}

void ResetWorkshopTabs()
{
    SetWorkshopValue(gShadowElementTabs, 1);
    SetWorkshopValue(gEffectTabs, 1);
}

WindowRef GetStyleWorkshopWindowRef() { return gStyleWorkshopWindow ? gStyleWorkshopWindow->GetWindowRef() : nullptr; }
