// Small pieces the program's dialogs share: dimming an area, clearing a radio group, the
// double-click time test, the start-up of the dialogs' action routines, and the
// measurement unit dialog of the View menu.
#pragma once

#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kMeasurementUnitDialogID = 274;

// Every item from first to last (inclusive) gets control value 0; nothing when first is
// greater than last.
void ClearRadioGroup(DialogRef dialog, DialogItemIndex first, DialogItemIndex last);
// The dialogs' click-loop and control-action routines are plain functions here; 1.
SInt16 InitDialogActionProcs();
// True when `second` lies within the double-click time after `first` (ticks, compared as
// unsigned 32-bit numbers, so across a wrap of the tick counter too).
Boolean IsWithinDoubleClickTime(UInt32 first, UInt32 second);
// View menu item 13: inches, centimetres, picas or points for the rulers and the dialogs.
// On OK the unit goes into the preferences, the current document's template and the
// rulers of every document window.
void RunMeasurementUnitDialog();
