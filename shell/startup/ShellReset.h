// The one reset of the application shell's program-wide state: the windows of the table
// are disposed and the table emptied, and the event loop, zoom, rulers, screens and
// start-up go back to their initial state.
#pragma once

namespace lv {
void reset_shell_globals();
}
