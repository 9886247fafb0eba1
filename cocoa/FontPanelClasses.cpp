/*
 * Hands the class's modal answer, false, to the shared font panel.
 */
#include "cocoa/FontPanelClasses.h"

#include "platform/toolbox/FontChooser.h"

void ZQFontPanel::installAsSharedFontPanelClass() { lv::set_font_panel_works_when_modal(worksWhenModal()); }
