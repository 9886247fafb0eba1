// The shape palettes of the panel tool: the rounded-corner palette for panel shapes 1 and
// 11-13, the polygon palette (shape 3), the star palette (shape 5) and the arc palette for
// circle panels. A palette counts as visible while its window is shown.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

Boolean IsShapePopupVisible(SInt16 popup);
// A selected live panel whose shape fits the first visible shape popup of the panel tool.
Boolean PanelMatchesVisibleShapePopup(ObjectRecHandle h);
// Shows or hides the palette's window; a palette whose window is not made yet only
// remembers the state.
void SetShapePopupVisible(SInt16 popup, Boolean visible);
// Opens a palette beside `anchor` (global coordinates): the other popups close, the first
// selected styled object becomes active (its shape settings are loaded), the palette is
// brought up to date and shown in front. The window is made on first use.
void ShowShapePopup(SInt16 popup, const Rect& anchor);
// The panel shape chooser's click on segment `part` (1 corners, 2 polygon, 3 arcs, 4 stars).
void ChoosePanelShapePalette(HIViewRef view, ControlPartCode part);
// A shape palette's window was hidden, however it closed (its close box, a key, another
// palette opening, the selection leaving its family): the toolbar's chooser lets go of
// its segment when that segment stands for this palette.
void ReleasePanelShapeButton(WindowRef hidden);
// After the selection or the document changed: each shown palette shows the settings of
// the one panel of its family, or hides when there is not exactly one.
void RefreshShapePalettes(Boolean invalidate);
// Hides every open shape palette.
void HideShapePopups();
// Gives the panel palette's shape chooser these palettes (its segments open them).
void InstallPanelShapeChooser();

namespace lv {
void reset_shape_popups();
}
