// The window system's events handed to Qt, for code that waits outside the event loop.
#pragma once

namespace lv {

// Lets Qt deliver pending window-system events, waiting up to maxWait seconds for one
// (0: only those pending, below 0: as long as it takes); another program's request for
// the clipboard this program owns is answered here. A no-op without a Qt application.
void host_process_events(double maxWait);

}
