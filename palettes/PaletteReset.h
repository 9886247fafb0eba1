// The reset of the palettes' program-wide state that has no record of its own, run within
// the shell's reset; the palettes with a record register their own resets.
#pragma once

namespace lv {
void reset_palette_globals();
}
