// The line of an edit text field: where its characters stand, for the painter (caret,
// selection) and for a click (the offset under the pointer) alike.
#pragma once

#include "platform/toolbox/Toolbox_p.h"

#include <cstddef>
#include <string>

class QFont;

namespace lv {

// The characters start this far inside the field's frame, and stop as far before its end.
inline constexpr float kEditTextInset = 3;

// The fields' font: the face every standard control is painted in.
QFont edit_text_font();

// The width of the first `count` UTF-16 units of `text` in the fields' font.
float edit_text_advance(const std::u16string& text, std::size_t count);

// The offset (a boundary between characters, never inside a surrogate pair) nearest to
// `x`, in the field's own coordinates, on its line as it is scrolled.
std::size_t edit_text_offset_at(ControlRef field, float x);

// Scrolls the field's line so that its caret end shows inside the frame, and no further
// than the text needs; answers the x of the line's start in the field's coordinates.
float edit_text_scroll_to_caret(ControlRef field);

}
