// The document setup dialog (DLOG 283) and its rules: typed sizes in the dialog's unit
// applied to the current page setup (gCurDocTemplate), sizes shown back in that unit, the
// preview rectangles and the construction-template menu item of a template type.
// The dialog's own items: popups of the saved setups, the units and the construction
// templates, the background swatch (the colour picker) and the screen eyedropper.
// Each kind's radio button has the kind's icon beside it.
#pragma once

#include "documents/records/DocTemplate.h"
#include "documents/records/PageSetupRecord.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/ToolboxTypes.h"

// The units the dialog shows sizes in (`measurementUnit`): the application's units
// (foundation/MeasurementUnits.h) plus one, with the screen unit in front.
enum SetupUnit : SInt16 {
    kSetupUnitScreen = 0,
    kSetupUnitInches = 1,
    kSetupUnitCentimeters = 2,
    kSetupUnitPicas = 3,
    kSetupUnitPoints = 4,
};

constexpr MenuID kConstructionTemplatesMenuID = 309;
constexpr MenuID kSetupUnitsMenuID = 370;

// Items of the size fields.
enum : SInt16 {
    kSetupWidthItem = 27,
    kSetupHeightItem = 28,
    kSetupDepthItem = 29,
};

// The dialog's unit while it is open.
extern SInt16 gSetupDialogUnit;

// Runs the dialog on the current document: true when OK ended it (the edited record is
// kept and stored into the document's control block); Cancel puts back the record it
// started from. A second request while it is open, or for a hidden document window,
// beeps and answers false.
Boolean DocumentSetupDialog();
// The icon of document kind 1-8 (kind 1 for any other value), from the application's
// pictures; null when it is missing. The caller releases it.
CGImageRef CopyDocKindIconImage(UInt8 kind);
// The icon's picture file name.
const char* DocKindIconName(UInt8 kind);
// Switches the edited setup to document kind 1-8 and its default saved setup.
void SelectDocKindInSetupDialog(UInt8 kind);
// Applies item `item` of the saved-setups menu (299) to the edited setup and redraws the
// dialog, unless it is the item last applied; nothing for another menu.
void ChooseSavedSetupItem(SInt16 menuID, SInt16 item);
// RefreshSetupDialog and SavedSetupsPopupTracked (the popup's setups are previewed by
// DrawDocumentKindPreview) are declared in documents/records/PageSetupRecord.h.

// A typed value in `unit` as hundredths of a point, rounded; 0 for an unknown unit.
SInt32 SetupValueToHundredths(double value, SInt16 unit);
// The unit's name (STR# 256) into `name`.
void GetSetupUnitName(SInt16 unit, StringPtr name);

// Applies the text typed into size field `item` (in gSetupDialogUnit) to the current page
// setup: widths and heights above 60 points, depths (fold-up kinds only) above 10 points.
// The page is then kept within its largest size. True when a value was applied.
Boolean ApplySetupSizeText(SInt16 item, ConstStr255Param text);

namespace lv {
// The decimal number at the start of a typed text ("12.5cm" is 12.5); 0 for none.
double parse_setup_number(ConstStr255Param text);
// Hundredths of `unit` of a length in points (integer divisions: 72 points an inch, 28 a
// centimetre, 12 a pica), at least 1.00.
SInt32 setup_shown_hundredths(SInt32 points, SInt16 unit);
// The same for a fold-up length in inches; `atLeastOne` false shows a length under 1.00
// as it is.
SInt32 setup_shown_hundredths_of_inches(Float32 inches, SInt16 unit, bool atLeastOne = true);
// The text of a shown length: "8.50".
void format_setup_hundredths(SInt32 hundredths, StringPtr text);
// The texts of the three size fields for the current page setup: width, height and the
// depth of a fold-up kind, otherwise " -- NA -- ".
void setup_size_field_texts(SInt16 unit, Str255 width, Str255 height, Str255 depth);
// The size label under the preview: "8.50  X  11.00 Inches".
void setup_size_label(SInt16 unit, StringPtr label);
// Gives a fold-up setup the width, height and depth it lacks (0, negative or not a
// number), which would otherwise turn the document into a one-page one: the box the
// visualizer makes of a page, a fifth of the page's height high and deep and the rest of
// half its width wide, each at least an inch. Sides it has are kept.
void fill_missing_fold_up_sizes(DocTemplate& setup);
// The template type shown by the construction-template popup: types other than 0, 1,
// 12, 13 and 100-106 show as 0.
SInt32 setup_valid_template_type(SInt32 templateType);
// Item of MENU 309 of a template type.
SInt16 template_menu_item(SInt32 templateType);
// The preview rectangles inside `frame` (the preview item): the page (`overallBounds`,
// or -4, -4, 580, 724 when empty) at 72 dpi, centred, or scaled to fit when it comes
// within 18 pixels of the frame either way; the artwork (`businessBounds`) mapped into it.
void setup_preview_rects(const Rect& frame, const DocTemplate& setup, Rect* page, Rect* artwork);
// Whether a setup accepted in the dialog changes the document it started from: its kind,
// sizes, saved setup, background or marks. The template's derived lengths are not
// compared; they follow from the sizes.
bool setup_changes_document(const DocTemplate& before, const DocTemplate& after);
void reset_setup_dialog_globals();
}
