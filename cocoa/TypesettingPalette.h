// The typesetting palette (the controller's text attributes floater): letter spacing,
// width expansion, leading, paragraph spacing, caps, alignment and the container settings
// of the selected text. It is loaded from a text object when the program shows it one, and
// each control changes the selected text at once and redraws it.
#pragma once

#include "cocoa/text/EditorCalls.h"
#include "model/ModelTypes.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

#include <string>

// Loads the palette from a text object (nothing for nil or a non-text object); answers 0.
SInt32 SyncTypesettingPaletteToObject(ObjectRecHandle text);

// The colour panel's questions to the fill-series wells. The active well (its index);
// whether a colour change is for it (the palette shown, its series not one of images, a
// well active); and the change itself into the selected text `object` stands for: the
// series is switched on when it was off, and series colour `index` takes the colour
// (the alpha is not used). False when `object` stands for no selected text.
Boolean fillSeriesColorWellIsActive(SInt32* index);
Boolean colorChangeIsForFillSeries(SInt32* index);
Boolean applyFillSeriesColorChange(ObjectRecHandle object, const RGBColor* color, float alpha, SInt32 index);

// The pointer rests on item `item` of a menu: when it is the fill-series kind or the
// letter shape menu, the palette's preview well of it shows that item. Answers 0.
SInt32 ShowCocoaMenuItemPreview(MenuRef menu, SInt16 item);

namespace lv {

// The palette's controls, by what they set.
enum class TypesettingControl {
    letterSpacing,
    widthExpansion,
    leading,
    paragraphSpacing,
    smallCapsHeight,
    linePadding,
    topMargin,
    lineTightness,
    fillSeriesLength,
    fillSeriesStart,
    fillSeriesOffset,
    letterShapeLevel,
    letterShapeStart,
    count
};

// Makes the palette's window (hidden) once; answers it.
WindowRef make_typesetting_palette();
WindowRef typesetting_palette_window();
// Before the palette first shows: it moves below the current document window's title and
// menu bars, and right of the tool palette, so that neither is covered. Afterwards it
// shows where the user left it.
void place_typesetting_palette_for_first_showing();

// What a user does in the palette, as the controls' actions run it: a slider moved to a
// value (clamped to its range), a reset button, a caps column (0 normal, 1 small capitals,
// 2 all capitals) or an alignment column (left, centre, justified, right).
void typesetting_slider_moved(TypesettingControl control, float value);
float typesetting_slider_value(TypesettingControl control);
// The value the control's field shows.
std::string typesetting_field_text(TypesettingControl control);
void typesetting_reset_letter_spacing();
void typesetting_reset_width_expansion();
void typesetting_reset_container_settings();
void typesetting_reset_fill_series();
void typesetting_reset_letter_shape_level();
void typesetting_reset_letter_shape_start();
void typesetting_caps_column_chosen(SInt32 column);
// The fill-series rows: series none, colours or images; letter, word or line; repeat;
// letter overlap (fused, back to front, front to back); fill by letter or overall;
// hyphenation none, some or full.
enum class TypesettingChoice { series, unit, overlap, fillBy, hyphenation, count };
void typesetting_choice_made(TypesettingChoice choice, SInt32 column);
// The fill-series kind menu's item `index` + 1 (0 none, 1-3 colours, 4-6 images by
// letter, word or line; a larger index beeps) and the letter shape menu's (0 none, 1-8
// the shapes), for the selected text.
void typesetting_fill_series_kind_chosen(SInt32 index);
void typesetting_letter_shape_chosen(SInt32 index);
// The preview wells of the kind and the letter shape: each shows the picture of the
// choice in effect, or of the item under the pointer while its menu is open; a press pops
// the menu up over it.
ControlRef typesetting_kind_display();
ControlRef typesetting_shape_display();
SInt32 typesetting_choice(TypesettingChoice choice);
void typesetting_repeat_changed(bool repeat);
void typesetting_alignment_column_chosen(SInt32 column);
SInt32 typesetting_caps_column();
SInt32 typesetting_alignment_column();

// The fill-series colour wells: a click makes well 0-14 the one the colour panel edits
// and shows the panel with its colour. Choosing a workshop colour deactivates it.
void typesetting_color_well_clicked(SInt32 well);
void typesetting_deactivate_color_well();
SInt32 typesetting_active_color_well();
RGBColor typesetting_color_well_color(SInt32 well);

// The working line tightness of container text, in points.
float container_line_tightness();

// Whether the palette shows no active object (cleared when it is shown an object), and
// how many times it was reset, for tests.
bool typesetting_palette_is_empty();
unsigned typesetting_palette_reset_count();
} // namespace lv
