// The colour list editor: the document colour list with swatches, where colours are
// named, recoloured, added, copied, pasted and deleted and switched between the RGB, CMY
// and CMYK models; on OK the style colour slots follow the positions that changed. Also
// the pieces of the colour-and-tint chooser.
#pragma once

#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Lists.h"
#include "styles/ColorListRecord.h"

#include <string>

constexpr SInt16 kColorListEditorID = 299;
constexpr SInt16 kColorChooserID = 289;
constexpr SInt16 kColorModelMenuID = 151;
constexpr SInt16 kColorListFullAlert = 382;
constexpr SInt16 kColorNotDeletableAlert = 392;
constexpr SInt16 kMaxEditorColors = 100;

// A colour handed to the editor to be offered for pasting when it opens.
extern Boolean gHaveColorToAdd;
extern RGBColor gColorToAdd;

// Runs the editor; 1 after OK, 0 after Cancel (the list as it was).
SInt16 ShowColorListEditor();
// A one-column list in `rect` less 15 pixels for the scroll bar, rows 14 high; one row
// selectable at a time with `onlyOne`.
OSErr CreateColorListControl(ListHandle* list, WindowRef window, const Rect* rect, Boolean editorStyle, Boolean onlyOne);
// Appends a row whose cell holds the list position.
void AddColorListRow(ListHandle list, SInt16 position);
// The record's name when no list entry has it, else the name numbered on ("Red #2",
// "Red #3", "Sky#10"), at most 27 characters.
void MakeUniqueColorName(Str255 name, const ColorListRecord* record);
// The grey pattern (0-63) standing for the colour at `percent` on one-bit screens.
SInt16 GrayPatternIndexForRGB(const RGBColor* rgb, SInt16 percent);
// The selected entry's model from popup value `oldModelValue` to `newModelValue` (1 RGB,
// 2 CMY, 3 CMYK), its components converted.
void ConvertSelectedColorModel(SInt16 oldModelValue, SInt16 newModelValue);
// The editor's commands on the selected entry.
void NewColorCommand();
void PasteColorCommand();
void DeleteColorCommand();
void PickColorWithPicker();

// The chooser: a tint within 1-100 (any other value is 100).
SInt16 ClampChooserTint(SInt32 tint);

namespace lv {
// The record's components converted between models (0 RGB, 1 CMY, 2 CMYK).
void convert_color_model(ColorListRecord& record, UInt16 newModel);
// "HTML:  #RRGGBB" of an RGB colour.
std::string web_color_readout(const RGBColor& rgb);
// A percent field's number as a component, and a component as the field shows it.
UInt16 percent_to_component(SInt32 percent);
SInt32 component_to_percent(UInt16 value);
}
