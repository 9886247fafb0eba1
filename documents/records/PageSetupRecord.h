// The document kind and page setup of the current document (gCurDocTemplate): loading
// and writing its 'docX' resource, switching the kind, the page limit, the cycle of
// layout marks and the menu of saved setups ('docZ' resources of the application).
#pragma once

#include "documents/records/DocTemplate.h"
#include "foundation/UpwardCall.h"
#include "platform/toolbox/ToolboxTypes.h"

constexpr ResID kDocTemplateResourceID = 257;
constexpr MenuID kSavedSetupsMenuID = 299;
// The largest page, in points, either way (120 inches).
constexpr SInt16 kMaximumPageExtent = 8640;

// Saved-setups menu item of each kind's default setup (index kind - 1).
extern SInt16 gDocKindDefaultMenuItems[8];

// Fills gCurDocTemplate from the current resource file ('docX' 257, else the older
// 'docC' 257) or, with `useDefault`, from the application's own 'docX' 257, and repairs
// what it cannot trust. Always true.
Boolean LoadDocTemplate(Boolean useDefault);
// Writes gCurDocTemplate as 'docX' 257 of the current resource file and then removes the
// older forms; 0 or the error (shown, except for -108).
OSErr WriteDocTemplateResource();
// Switches the document kind (1-8) with its template type and visualizer model; false
// for any other value.
Boolean SetDocKind(UInt8 kind);
// With `advance`, moves the layout marks to the next state; without, only normalises it.
void CycleLayoutDisplay(Boolean advance);
// Makes the page follow the fold-up template (or the template the page).
void FitPageToTemplateBounds();
// Keeps the page within kMaximumPageExtent each way.
void ClampPageToMaximumSize();
// Appends the application's saved setups to the saved-setups menu.
void BuildSavedSetupsMenu();
// Makes saved-setups item `item` the current setup.
void ApplySavedSetup(SInt16 item, Boolean redraw);

// The open document setup dialog as the setup code reaches it, filled by the dialog when
// it is linked into the program. Shows the current sizes and redraws the preview of the
// open dialog (nothing without one).
void RefreshSetupDialog();
// True while the open dialog's saved-setups popup is shown: the setup under the pointer
// is then previewed until the popup closes (false without a dialog).
Boolean SavedSetupsPopupTracked();

namespace lv {
extern UpwardCall<void()> refresh_setup_dialog;
extern UpwardCall<Boolean()> saved_setups_popup_tracked;

// The built-in page setup used when the application's resources hold none: a one-page
// US letter document.
DocTemplate builtin_doc_template();
void reset_page_setup_globals();
}
