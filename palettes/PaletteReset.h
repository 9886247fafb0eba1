// The one reset of the palettes' program-wide state (tests; start-up).
#pragma once

namespace lv {
void reset_palette_globals();
}
