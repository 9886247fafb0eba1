// Sending open-documents and quit events to the program itself, and launching other
// programs with documents. Events to the program go on its own Apple-event queue and are
// handled after the current event; other programs are started with an argument vector
// (xdg-open for "open with the viewer"), never through a shell.
#pragma once

#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Processes.h"

#include <string>
#include <vector>

constexpr ProcessSerialNumber kCurrentProcessPSN { 0, kCurrentProcess };

// An 'odoc' event to the program for the files, in array order (none: an empty list).
OSErr SendOpenDocumentsEvent(const ProcessSerialNumber* target, const FSSpec* fileSpecs, SInt16 count);
OSErr SendOpenDocumentToSelf(const FSSpec* fileSpec);
OSErr SendQuitToSelf();
// Starts the program at the application's path with the documents as its arguments, and
// goes on running.
OSErr LaunchApplicationWithDocuments(const FSSpec* application, const FSSpec* documents, SInt16 count);
OSErr LaunchApplicationWithDocument(const FSSpec* application, const FSSpec* document);
// Opens the document with the desktop's viewer (xdg-open).
OSStatus OpenWithWebViewer(const FSSpec* document);
// Item `index` of a file list as an FSSpec.
OSErr GetFSSpecFromDesc(FSSpec* fileSpec, const AEDescList* list, long index);

namespace lv {
// Starts the program with this argument vector (argv[0] is looked up on the PATH),
// without waiting for it; 0 or the error.
OSErr spawn_program(const std::vector<std::string>& argv);
// The program and arguments the last spawn_program started, for tests (which set
// LV_NO_SPAWN to record instead of starting).
const std::vector<std::string>& last_spawned_program();
}
