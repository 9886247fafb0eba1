// One reset for the path engine's program-wide state: the working node list's counters
// and pen, the shape-outline requests and settings, the arc and star settings and the
// glyph-outline switches go back to their start-up values.
#pragma once

namespace lv {
// Keeps the node arrays allocated (or not) as they are; an allocated list is emptied.
void reset_path_engine_globals();
}
