#include "shell/events/AppleEventHandlers.h"

#include "documents/DocumentPackage.h"
#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "foundation/AlertRequests.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/files/FileSystem.h"
#include "platform/toolbox/InstanceSocket.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/DocumentSaving.h"
#include "shell/events/MailEvent.h"
#include "shell/menus/MenuCommands.h"
#include "shell/startup/QuitApplication.h"
#include "shell/startup/StartupSequence.h"
#include "shell/menus/WindowCommands.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

UInt8 gAppleEventsAvailable;
UInt8 gCreatedByAppleEventClient;

namespace {

lv::OpenEventOutcome g_outcome;
// The untitled document start-up made, kept hidden because files were named on the
// command line: their open event takes its place.
WindowControlBlock* g_standIn = nullptr;

// Closes the hidden start-up document before the named files open; true when it did. It
// has never been shown, so it holds nothing to ask about.
bool close_stand_in()
{
    WindowControlBlock* block = g_standIn;
    g_standIn = nullptr;
    if (!IsControlBlockInUse(block) || block != gCurDocControlBlock || block->wWindowKind != kDocumentWindowKind
        || IsWindowVisible(WindowOfBlock(block)))
        return false;
    CloseFrontDocument();
    return !IsControlBlockInUse(block);
}

OSErr open_application(const AppleEvent*, AppleEvent*, SRefCon) { return noErr; }

std::string absolute(const char* path)
{
    if (std::string resolved = lv::resolved_path(path); !resolved.empty())
        return resolved;
    if (path[0] == '/')
        return path;
    const std::string cwd = lv::current_folder();
    return !cwd.empty() ? cwd + "/" + path : std::string(path);
}

// A document already open comes to the front (unless it opens as a template); an import goes into the current document;
// anything else opens in a new window, which goes again when the open failed.
OSErr open_item(FSSpec* fileSpec, FSRef* ref, const std::string& path)
{
    if (gImportingMeshContour) {
        // A contour for the 3D views replaces the document's contour objects, but only
        // once it has come in: a failed import leaves the user's contour where it was.
        // The mode lasts while contour requests wait (a drag along the model slider asks
        // for several): it ends when the queue is empty, in open_or_print.
        if (!gCurDocControlBlock || gCurDocControlBlock->wWindowKind != kDocumentWindowKind)
            return paramErr;
        std::vector<ObjectRecHandle> previous;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if ((*h)->meshContourSource() && !(*h)->deleted())
                previous.push_back(h);
        gImportIntoCurrentDocument = 1;
        OSErr err = OpenDocumentFile(fileSpec, ref, false, false, false);
        gImportIntoCurrentDocument = 0;
        if (!err)
            for (ObjectRecHandle h : previous)
                (*h)->set_deleted(1);
        InvalidateWindowContent(gFrontDocumentWindow);
        return err;
    }
    if (gImportFlag) {
        gImportIntoCurrentDocument = 1;
        OSErr err = OpenDocumentFile(fileSpec, ref, false, false, false);
        gImportIntoCurrentDocument = 0;
        InvalidateWindowContent(gFrontDocumentWindow);
        return err;
    }
    // A template opens as a fresh copy even when the file itself is open in a window.
    if (!gOpenAsTemplateFlag && FindOpenDocumentWindow(path))
        return noErr;
    NewDocument(false);
    WindowControlBlock* made = gCurDocControlBlock;
    if (!IsControlBlockInUse(made))
        return memFullErr;
    OSErr err = OpenDocumentFile(fileSpec, ref, false, false, false);
    if (err) {
        // The new window holds nothing yet: closing it asks nothing and loses nothing.
        gFileIsDirty = 0;
        SaveDocStateToControlBlock(made);
        CloseFrontDocument();
        return err;
    }
    // The window was laid out for the blank page it was made with: it shows the page the
    // file brought (an image's own size) as a new window shows its page.
    FitViewToDocumentSetup(made);
    SetWindowTitleWithZoom(made);
    InvalidateWindowContent(made->wWindow);
    return noErr;
}

// "The file could not be read. It is damaged, or not of a kind Lettrovane reads."
constexpr SInt16 kFileNotReadAlert = 399;

// Opens each file of the event in order; a file that cannot be read or opened is reported
// and the rest still open. Printing prints only what this event opened.
OSErr open_or_print(const AppleEvent* event, bool print)
{
    g_outcome = {};
    AEInteractWithUser(-2, nullptr, nullptr);
    AEDescList list {};
    OSErr err = AEGetParamDesc(event, keyDirectObject, typeAEList, &list);
    if (err)
        return err;
    const bool replacedStandIn = close_stand_in();
    long count = 0;
    AECountItems(&list, &count);
    bool allPrinted = print;
    for (long i = 1; i <= count; ++i) {
        FSRef ref {};
        FSSpec fileSpec {};
        OSErr itemErr = AEGetNthPtr(&list, i, typeFSRef, nullptr, nullptr, &ref, sizeof ref, nullptr);
        if (!itemErr)
            itemErr = AEGetNthPtr(&list, i, typeFSS, nullptr, nullptr, &fileSpec, sizeof fileSpec, nullptr);
        UInt8 path[4096] {};
        if (!itemErr) {
            FSRefMakePath(&ref, path, sizeof path);
        } else {
            // A file that is not there has no reference: its name is the path it came as.
            Size length = 0;
            if (AEGetNthPtr(&list, i, typeFileURL, nullptr, nullptr, path, sizeof path - 1, &length) == noErr)
                path[std::min<Size>(length, sizeof path - 1)] = 0;
        }
        std::string name = reinterpret_cast<const char*>(path);
        // The text editor's own documents open in the editor, and print from there.
        const bool editorFile = !itemErr && !gImportFlag && IsEditorDocumentFile(name);
        Boolean editorPrinted = false;
        const unsigned alertsBefore = lv::alerts_noted();
        if (!itemErr)
            itemErr = editorFile ? OpenEditorDocumentFile(name, print, &editorPrinted) : open_item(&fileSpec, &ref, name);
        if (itemErr) {
            allPrinted = false;
            g_outcome.failed.push_back(name);
            // The reader tells a damaged file, and the importer a picture it cannot read;
            // a file that failed before either saw it (a package without its contents, a
            // link, a folder) is told here, so that the user's Open never does nothing.
            // Shown after the event, as the reader's and the importer's notes are.
            if (!editorFile && itemErr != userCanceledErr && lv::alerts_noted() == alertsBefore) {
                const SInt16 own = lv::alert_for_os_error(itemErr);
                ShowAlertDelayed(own != 0 && own != kGenericErrorDialog ? own : kFileNotReadAlert, 0);
            }
            // A file the user stopped (a placed file's Cancel) is no failure to report.
            if (itemErr != userCanceledErr)
                std::fprintf(stderr, "Lettrovane: %s could not be opened (error %d).\n", name.c_str(), int(itemErr));
            if (!err)
                err = itemErr;
            continue;
        }
        g_outcome.opened.push_back(name);
        if (editorFile) {
            if (print && !editorPrinted)
                allPrinted = false;
            continue;
        }
        // Only a document this event opened is printed, never one that was in front when
        // an open failed; an untitled window (an import) has no file to print.
        if (print && !(DocumentFilesExist(gCurDocControlBlock) && PrintFrontDocument(true) == noErr))
            allPrinted = false;
    }
    g_outcome.printed = allPrinted && !g_outcome.opened.empty();
    AEDisposeDesc(&list);
    // None of the named files opened: the program shows what a start naming nothing does.
    if (replacedStandIn && g_outcome.opened.empty()) {
        NewDocument(false);
        lv::request_startup_document_setup();
    }
    // The mode was for this event alone: a document opened later from the desktop opens
    // as a document, not into whatever was current when the media library imported.
    gImportFlag = 0;
    gOpenAsTemplateFlag = 0;
    if (lv::pending_apple_events() == 0)
        gImportingMeshContour = 0;
    return err;
}

}

void InstallAppleEventHandlers()
{
    gAppleEventsAvailable = 1;
    OSErr err = AEInstallEventHandler(kCoreEventClass, kAEOpenApplication, open_application, 0, false);
    if (!err)
        err = AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, HandleOpenDocumentsAppleEvent, 0, false);
    if (!err)
        err = AEInstallEventHandler(kCoreEventClass, kAEPrintDocuments, HandlePrintDocumentsAppleEvent, 0, false);
    if (!err)
        err = AEInstallEventHandler(kCoreEventClass, kAEQuitApplication, HandleQuitAppleEvent, 0, false);
    // The mail event comes only from the program itself.
    if (!err)
        AEInstallEventHandler(kASAppleScriptSuite, kASSubroutineEvent, HandleSendEmailMessageEvent, 0, false);
    // Other programs reach these three only: creating, saving and closing by event from
    // outside would let any process write the user's documents where it likes.
    lv::start_instance_server();
}

void HandleHighLevelEvent(EventRecord event) { AEProcessAppleEvent(&event); }

OSErr HandleOpenDocumentsAppleEvent(const AppleEvent* event, AppleEvent*, SRefCon)
{
    open_or_print(event, false);
    return noErr;
}

OSErr HandlePrintDocumentsAppleEvent(const AppleEvent* event, AppleEvent*, SRefCon)
{
    open_or_print(event, true);
    return noErr;
}

OSErr HandleQuitAppleEvent(const AppleEvent*, AppleEvent* reply, SRefCon)
{
    // No movie or composition frame is drawn while quitting (nor after: the program ends).
    SuspendCompositionRendering();
    OSErr err = QuitApplication();
    if (err == userCanceledErr) {
        SInt32 number = userCanceledErr;
        AEPutParamPtr(reply, keyErrorNumber, typeSInt32, &number, sizeof number);
        AEPutParamPtr(reply, keyErrorString, typeChar, "User canceled", 13);
        ResumeCompositionRendering();
        return userCanceledErr;
    }
    gQuitRequested = 1;
    return noErr;
}

SInt16 NotifyAppleEventClientOfSave() { return gCreatedByAppleEventClient ? 1 : 0; }

Boolean ConfirmQuitWithAppleEventClient() { return true; }

// No program creates documents in this one by event on Linux: there is no client.
OSErr SendResultEventToClient(Boolean) { return errAEEventNotHandled; }

void DisposeAppEventPointer(Ptr pointer)
{
    if (pointer)
        DisposePtr(pointer);
}

lv::CommandLine lv::read_command_line(int count, const char* const* arguments)
{
    CommandLine line;
    bool options = true;
    for (int i = 0; i < count; ++i) {
        const char* a = arguments[i];
        if (options && std::strcmp(a, "--") == 0)
            options = false;
        else if (options && std::strcmp(a, "--version") == 0)
            line.version = true;
        else if (options && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0))
            line.help = true;
        else if (options && std::strcmp(a, "--print") == 0)
            line.request = lv::InstanceRequest::Print;
        else if (options && std::strcmp(a, "--quit") == 0)
            line.request = lv::InstanceRequest::Quit;
        else if (options && a[0] == '-' && a[1] != '\0') {
            if (line.error.empty())
                line.error = std::string("unknown option '") + a + "' (a file whose name starts with '-' goes after '--')";
        } else
            line.files.push_back(a);
    }
    return line;
}

const char* lv::command_line_usage()
{
    return "usage: lettrovane [--print | --quit] [--] [FILE...]\n"
           "       lettrovane --version | --help\n"
           "       lettrovane --render-model ENTRY|NAME|FILE.3ds OUT.png\n"
           "Opens the files, in the program already running on this desktop when there is one.\n"
           "  --print   print the files instead of opening them\n"
           "  --quit    ask the running program to quit\n"
           "  --        end of options: every later argument is a file\n"
           "  --render-model  draw a packaging model (list entry 0-10, teapot, klein,\n"
           "                  torus, page, box, bag, contour, or a 3DS file) into a PNG\n";
}

void lv::post_command_line_documents(int count, const char* const* arguments)
{
    const CommandLine line = read_command_line(count, arguments);
    std::vector<std::string> files;
    for (const std::string& f : line.files)
        files.push_back(absolute(f.c_str()));
    // --print asks the first start for what it asks a running program: print the files.
    if (files.empty())
        return;
    // The untitled document start-up kept hidden makes way for the named files.
    if (IsControlBlockInUse(gCurDocControlBlock) && !IsWindowVisible(WindowOfBlock(gCurDocControlBlock)))
        g_standIn = gCurDocControlBlock;
    lv::post_apple_event(kCoreEventClass, line.request == lv::InstanceRequest::Print ? kAEPrintDocuments : kAEOpenDocuments,
            std::move(files));
}

lv::InstanceAnswer lv::hand_over_to_running_program(int count, const char* const* arguments)
{
    const CommandLine line = read_command_line(count, arguments);
    const lv::InstanceRequest request = line.request;
    std::vector<std::string> files;
    for (const std::string& f : line.files)
        files.push_back(absolute(f.c_str()));
    if (request == lv::InstanceRequest::Quit)
        files.clear();
    else if (files.empty())
        return lv::InstanceAnswer::NoProgram;
    return lv::send_to_running_instance(request, files);
}

OSErr lv::open_document_in_new_window(const std::string& path)
{
    FSRef ref {};
    FSSpec fileSpec {};
    OSErr err = lv::ref_from_path(path, &ref);
    if (!err)
        err = lv::spec_from_path(path, &fileSpec);
    return err ? err : open_item(&fileSpec, &ref, path);
}

const lv::OpenEventOutcome& lv::last_open_event_outcome() { return g_outcome; }

void lv::reset_apple_event_handlers()
{
    lv::stop_instance_server();
    lv::reset_apple_events();
    g_outcome = {};
    g_standIn = nullptr;
    gAppleEventsAvailable = 0;
    gCreatedByAppleEventClient = 0;
    gQuitRequested = 0;
}
const lv::RegisterReset g_reset_apple_event_handlers("apple event handlers", 360, lv::reset_apple_event_handlers);
