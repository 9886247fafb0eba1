/*
 * Puts the scroll views' and direction dial's shared state back and turns gUseSystemControls on.
 */
#include "views/ViewGlobals.h"

#include "shell/SystemControls.h"
#include "views/DirectionDial.h"
#include "views/TScrollableView.h"

void lv::reset_view_globals()
{
    TScrollableView::ResetSharedState();
    reset_direction_dial_globals();
    gUseSystemControls = true;
}
