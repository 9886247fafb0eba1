// The system colour picker: a modal dialog that asks for a colour.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

// True when the user chose a colour (outColor set); false when cancelled. `where` (-1, -1)
// places the dialog where the system likes.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

namespace lv {
// Answers the next pickers without a dialog (tests): chosen or cancelled, and the colour.
void set_color_picker_answer(bool chosen, RGBColor color);
void clear_color_picker_answer();
// The prompt the last picker showed.
std::string last_color_picker_prompt();
}
