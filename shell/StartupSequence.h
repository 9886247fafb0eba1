// The program's start-up: the byte-order flippers of the program's resource types, the
// survey of the machine, the cursors and screens, the application handlers, and the first
// document window, shown with its page.
#pragma once

// Runs the start-up steps once; later calls do nothing.
void RunStartupSequence();

namespace lv {
// Start-up may run again (tests that start the program more than once).
void reset_startup_sequence();
}
