// Keeping the floating palettes, the toolbar popups and the Cocoa floaters in step with
// the active object and the current style settings: the refresh after the active object
// or the document changed, the closing of one open popup window at a time, the palette
// that belongs to the selected panel, and the panel kind of the selected panels.
#pragma once

#include "model/ModelTypes.h"
#include "model/PaletteNotices.h"
#include "platform/toolbox/MacWindows.h"
#include "styles/StyleLibrary.h"

// The panel kind value of the active panel (its panelShapeKind), which the colour
// palettes show and ApplyColorToTextObjects sets.
extern SInt16 gCurrentPanelKind;

// Hides the first visible popup window (in the fixed order: opacity toolbar popup,
// spectrum, colour blend, colour slider, opacity palette, styles popup) that is not
// keep, and stores it in *outHidden. True when that window is clicked, so that a click
// on the button of an open popup closes it and does not open it again.
Boolean HideFloatingPaletteWindow(WindowRef clicked, WindowRef keep, WindowRef* outHidden);
// The colour palette that belongs to the selected panel or, while tool 32 is in effect,
// to that tool's variant; nil when none does.
WindowRef GetActiveObjectToolCursor();
// Makes kindValue the current panel kind and gives it to every selected panel; without
// a valid panel selection (showAlerts: say why) nothing changes.
void ApplyColorToTextObjects(SInt16 kindValue, Boolean showAlerts);
// The refresh after a panel kind or font change of one selected object.
void RefreshChangedSelectedObject(ObjectRecHandle obj);
// Called by the tool tracking and palette code at fixed points; does nothing.
void NoOpPaletteHook();

namespace lv {
// Times the palettes were refreshed, for tests.
unsigned palette_refresh_count();
void reset_palette_refresh();
}
