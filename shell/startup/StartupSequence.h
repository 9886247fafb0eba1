// The program's start-up: the byte-order flippers of the program's resource types, the
// survey of the machine, the cursors and screens, the application handlers, and the first
// document window, shown with its page.
#pragma once

#include "platform/core/MacTypes.h"

// The alerts of the requirement checks and of the style library's working copy; each
// ends the program once dismissed.
constexpr SInt16 kSystemTooOldAlert = 407;
constexpr SInt16 kNoMediaSupportAlert = 478;
constexpr SInt16 kScreenDepthAlert = 393;
constexpr SInt16 kLibraryCopyAlert = 488;

// Runs the start-up steps once; later calls do nothing.
void RunStartupSequence();

namespace lv {
// The first requirement the machine fails, as the alert that tells it (0: all pass): a
// system older than 10.4.2, no media support, a main screen of 2 to 7 bits.
SInt16 startup_requirement_alert(UInt16 systemVersionBCD, bool mediaPresent, SInt16 screenDepth);
// Start-up may run again (tests that start the program more than once).
void reset_startup_sequence();
// Files named on the command line open in windows of their own: start-up still makes its
// untitled document, but hidden, for their open event to close (true), instead of
// showing it (false, the default).
void keep_first_document_hidden(bool hidden);
// With that preference, asks the event loop to run Document Setup at its next idle pass,
// on the current document. Start-up asks when it shows its untitled document; with files
// named it asks only if none of them opened and an untitled document is shown instead.
void request_startup_document_setup();

// How a start-up status line reaches the splash: into the splash's port whether or not the
// splash is shown yet, or only while it is visible.
enum class StatusDrawing { splashPort, splashVisible };
// Shows one status line ("Opening Libraries...") in the splash's status line, in the left
// column and the default font; without a splash nothing is drawn, and the current port
// is kept.
void show_startup_status(const char* text, StatusDrawing how);
}
