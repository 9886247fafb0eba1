// The program's start-up: what must be in place before the event loop runs and before any
// resource file is read or written.
#pragma once

// Runs the start-up steps once; later calls do nothing.
// FIXME: only the byte-order flippers so far; the system survey, folders, libraries,
// requirement checks, splash and windows follow in their order as the shell grows.
void RunStartupSequence();
