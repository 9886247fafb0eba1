// The Apple events the program answers: open, print and quit from the desktop and from a
// second start of the program, and the program's own events to itself.
#pragma once

#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/InstanceSocket.h"

extern UInt8 gAppleEventsAvailable;
extern UInt8 gCreatedByAppleEventClient;

// Installs the handlers (start-up). Also starts listening for a second start of the
// program unless another one listens already.
void InstallAppleEventHandlers();
// A high-level event from the main loop: the front queued Apple event is handled.
void HandleHighLevelEvent(EventRecord event);
OSErr HandleOpenDocumentsAppleEvent(const AppleEvent* event, AppleEvent* reply, SRefCon refcon);
OSErr HandlePrintDocumentsAppleEvent(const AppleEvent* event, AppleEvent* reply, SRefCon refcon);
OSErr HandleQuitAppleEvent(const AppleEvent* event, AppleEvent* reply, SRefCon refcon);
// After a document was written: 1 when a client program is waiting for the answer
// (never on Linux, where no program creates documents in ours), else 0.
SInt16 NotifyAppleEventClientOfSave();
Boolean ConfirmQuitWithAppleEventClient();
OSErr SendResultEventToClient(Boolean flag);
void DisposeAppEventPointer(Ptr pointer);

namespace lv {
// What the command line asks: options first ("--version", "--help", "--print", "--quit"),
// then files; "--" ends the options, so a file whose name starts with "-" can follow it.
// An unknown option is an error (its text in `error`), never a file name dropped in silence.
struct CommandLine {
    bool version = false, help = false;
    lv::InstanceRequest request = lv::InstanceRequest::Open;
    std::vector<std::string> files; // as given; made absolute where they are used
    std::string error;
};
CommandLine read_command_line(int count, const char* const* arguments);
// The usage text that --help and a bad command line print.
const char* command_line_usage();
// Opens the document at `path` in a new window, as an open event does (a document already
// open comes to the front).
OSErr open_document_in_new_window(const std::string& path);
// Files named on the command line arrive as one open-documents event, or one print-
// documents event with --print. An untitled document that start-up kept hidden for them
// (see lv::keep_first_document_hidden) is closed when that event comes; it is shown
// instead, as a new untitled document, when none of the files opens.
void post_command_line_documents(int count, const char* const* arguments);
// A second start of the program: hands the files (or a print or quit request) to the
// running program of this desktop login. Taken: this start ends with status 0;
// NoProgram: this start is the program; NoAnswer: a program runs but did not take them
// (this start reports it and ends, rather than run a second copy beside it).
lv::InstanceAnswer hand_over_to_running_program(int count, const char* const* arguments);
// The files the last open or print event opened, and those it could not (tests); printed:
// a print event opened and printed every one of its files.
struct OpenEventOutcome {
    std::vector<std::string> opened, failed;
    bool printed;
};
const OpenEventOutcome& last_open_event_outcome();
void reset_apple_event_handlers();
}
