// The system character palette ('chrp'): a floating table of characters, block by block,
// in the font the font panel shows. It never takes the keyboard: a character chosen in it
// (a double click, or Insert) is typed into the window that has the keyboard, as an input
// method's commit is, so that it reaches the text being edited whatever the window.
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

#include <string_view>

enum : UInt32 {
    kHICommandShowCharacterPalette = FOUR_CHAR_CODE("chrp"),
};

namespace lv {

// Shows the palette and brings it to the front (without a display, or while a script
// drives the input, only the state that it is shown is kept).
void show_character_palette();
void hide_character_palette();
bool character_palette_visible();
// Types the text into the window that has the keyboard, as a choice in the palette does.
void character_palette_choose(std::u16string_view text);
// The characters of the palette's block `name` that it lists (printable ones), in order;
// empty for a block it does not have.
std::u32string character_palette_block(std::string_view name);
void reset_character_palette();

}
