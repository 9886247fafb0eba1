// The fill-series and letter-shape settings of the selected text as the typesetting
// palette edits them: the series kind (none, colours or images by letter, word or line),
// its length, start and offset, whether it repeats; the letter shape's level and start;
// how letters overlap; and hyphenation. Each change goes into the selected text at once;
// loading a text fills the settings from it.
#pragma once

#include "model/ModelTypes.h"
#include "platform/core/MacTypes.h"

// The current fill-series settings the palette shows (the letter-shape ones are
// gDistortionSettings).
struct FillSeriesControls {
    SInt16 kind = 0;     // 0 none; 1-3 colours by letter, word, line; 4-6 images by the same
    SInt16 menuItem = 1; // the kind's item in the fill-series kind menu
    UInt8 repeat = 0;
    SInt16 length = 15;  // 2-15
    SInt16 start = 1;    // 1-15
    SInt16 offset = 0;   // 0-15
    UInt8 useFillSeries = 0;
    SInt32 unitRow = 0;     // letter, word, line
    SInt32 overlapColumn = 2; // fused, back to front, front to back
    SInt32 fillByColumn = 0;  // by letter, overall
    SInt32 hyphenation = 0;
};

namespace lv {

FillSeriesControls& fill_series_controls();

// The kind menu's item `index` (0-6) for the selected text; a larger index beeps and
// changes nothing. Answers whether the kind was taken.
bool choose_fill_series_kind(SInt32 index);
// The letter/word/line row or the repeat box changed.
void fill_series_unit_chosen(SInt32 row);
void fill_series_repeat_changed(bool repeat);
// The series sliders: a value in range is stored into the selected text (and answers
// true); one outside is only shown.
bool set_fill_series_length(SInt32 value);
bool set_fill_series_start(SInt32 value);
bool set_fill_series_offset(SInt32 value);
// Length 15, start 1, offset 0.
void reset_fill_series_numbers();
// The letter shape's level and start index for the selected text; answers whether the
// stored value changed. The resets set 70.
bool set_letter_shape_level(SInt32 value);
bool set_letter_shape_start(SInt32 value);
// Overlap column (fused, back to front, front to back) and the fill-by matrix's column
// (by letter, overall); each moves the other.
void overlap_column_chosen(SInt32 column);
void fill_by_column_chosen(SInt32 column);
void hyphenation_chosen(SInt32 column);
// Fills the settings from a text object (nothing for another kind).
void load_fill_series_controls(ObjectRecHandle text);

// Has a text whose attributes changed rendered again (its caches remade) and its window
// drawn; nothing for null.
void redraw_changed_text(ObjectRecHandle h);

} // namespace lv
