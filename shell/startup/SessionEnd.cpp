#include "shell/startup/SessionEnd.h"

#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Processes.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/SessionManager.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/DocumentSaving.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/menus/WindowCommands.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "shell/window/WindowUpdates.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr SInt16 kRecoverDialogID = 2210;

// Lock-free, so the signal handler may set it.
std::atomic<bool> g_sessionEnd = false;

// The manager was asked for the user's attention at this time; a manager that never
// grants it does not hold the logout for ever.
constexpr auto kInteractionWait = std::chrono::seconds(10);
bool g_awaitingInteraction = false;
std::chrono::steady_clock::time_point g_interactionAsked;

extern "C" void on_session_end_signal(int) { g_sessionEnd = true; }

// The name the kept package gets: the document's own, made unique in the folder.
std::string free_package_path(const std::string& folder, const std::string& name)
{
    std::string base = name.empty() ? std::string("Untitled") : name;
    if (base.size() > 5 && base.compare(base.size() - 5, 5, kPackageExtension) == 0)
        base.resize(base.size() - 5);
    for (int n = 1;; ++n) {
        const std::string candidate
            = folder + "/" + base + (n > 1 ? " " + std::to_string(n) : std::string()) + kPackageExtension;
        if (!lv::path_exists(candidate))
            return candidate;
    }
}

// Whether any open document has changes to save; the current document stays current.
bool any_document_changed()
{
    WindowControlBlock* const current = gCurDocControlBlock;
    bool changed = false;
    for (auto& entry : gWindowTable) {
        WindowControlBlock* block = &entry;
        if (!block->wWindow.ref || block->wWindowKind != kDocumentWindowKind)
            continue;
        MakeDocumentCurrent(block, false);
        changed = changed || DocumentNeedsSaving();
    }
    if (current && current->wWindow.ref)
        MakeDocumentCurrent(current, false);
    return changed;
}

// Nobody can be asked: what is changed is kept for the next start, and the save is over.
void keep_and_answer()
{
    g_awaitingInteraction = false;
    lv::keep_changed_documents_for_recovery();
    lv::session_save_done(true);
}

std::vector<std::string> kept_packages()
{
    std::vector<std::string> found;
    for (const lv::FolderItem& item : lv::folder_items(lv::recovery_folder())) {
        if (lv::extension_of(item.path) == kPackageExtension && item.kind == lv::ItemKind::Folder)
            found.push_back(item.path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}

void lv::install_session_end_handlers()
{
    lv::handle_process_signal(lv::ProcessSignal::Terminate, on_session_end_signal);
    lv::handle_process_signal(lv::ProcessSignal::HangUp, on_session_end_signal);
    // A question or alert on the screen when the signal comes ends as its Cancel would:
    // the event loop then keeps the work and quits, and a start-up alert ends the program.
    lv::set_session_ending_test(&lv::session_end_requested);
}

bool lv::session_end_requested() { return g_sessionEnd != 0; }

void lv::request_session_end() { g_sessionEnd = 1; }

std::string lv::recovery_folder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base = state && state[0] == '/' ? std::string(state) : std::string();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/state";
    }
    return base + "/lettrovane/Recovered";
}

int lv::keep_changed_documents_for_recovery()
{
    int kept = 0;
    const std::string folder = recovery_folder();
    for (auto& entry : gWindowTable) {
        WindowControlBlock* block = &entry;
        if (!block->wWindow.ref || block->wWindowKind != kDocumentWindowKind)
            continue;
        MakeDocumentCurrent(block, false);
        if (!DocumentNeedsSaving())
            continue;
        (void)lv::create_folders(folder); // a folder that cannot be made fails the save below
        (void)lv::restrict_to_owner(folder);
        const std::string name = disk_name_from_mac(pstring_view(block->wDocumentWindow.wDocumentName));
        const std::string destination = free_package_path(folder, name);
        const OSErr err = SaveDocumentPackage(block, destination);
        if (err) {
            std::fprintf(stderr, "Lettrovane: %s could not be kept for the next start (error %d).\n", name.c_str(),
                int(err));
            continue;
        }
        ++kept;
    }
    return kept;
}

int lv::offer_recovered_documents()
{
    const std::vector<std::string> packages = kept_packages();
    if (packages.empty())
        return 0;
    Str255 count, where;
    set_pstring(count, std::to_string(packages.size()));
    set_pstring(where, recovery_folder());
    ParamText(count, where, nullptr, nullptr);
    if (!RunConfirmDialog(kRecoverDialogID))
        return 0;
    int opened = 0;
    for (const std::string& package : packages) {
        if (open_document_in_new_window(package) != noErr)
            continue;
        // The document has no file of its own any more: it is changed, and Save asks
        // where it goes.
        (void)lv::remove_path_tree(package);
        gFileIsDirty = 1;
        if (gCurDocControlBlock) {
            SaveDocStateToControlBlock(gCurDocControlBlock);
            SetWindowTitleWithZoom(gCurDocControlBlock);
        }
        ++opened;
    }
    return opened;
}

void lv::reset_session_end()
{
    g_sessionEnd = 0;
    g_awaitingInteraction = false;
    disconnect_session_manager();
}
const lv::RegisterReset g_reset_session_end("session end", 370, lv::reset_session_end);

bool lv::start_session_management(const std::string& program) { return connect_session_manager(program); }

void lv::answer_session_manager()
{
    SessionSaveRequest request;
    for (SessionEvent event; (event = next_session_event(&request)) != SessionEvent::None;) {
        switch (event) {
        case SessionEvent::SaveYourself:
            // Only the end of the session is a reason to save the user's documents; a
            // checkpoint of the session leaves them as they are.
            if (!request.shutdown || !request.global || !any_document_changed()) {
                session_save_done(true);
            } else if (request.mayInteract && request_session_interaction()) {
                g_awaitingInteraction = true;
                g_interactionAsked = std::chrono::steady_clock::now();
            } else {
                keep_and_answer();
            }
            break;
        case SessionEvent::InteractionGranted: {
            if (!g_awaitingInteraction) {
                // Granted after the wait was given up: the documents were kept already.
                session_interaction_done(false);
                break;
            }
            g_awaitingInteraction = false;
            // The Save question of each changed document, as at Quit; Cancel keeps the
            // document open and calls the logout off.
            const bool cancelled = !CloseAllDocuments();
            session_interaction_done(cancelled);
            session_save_done(true);
            break;
        }
        case SessionEvent::Die:
            // What is still changed (the logout went on without an answer) is kept.
            g_awaitingInteraction = false;
            request_session_end();
            break;
        case SessionEvent::SaveComplete:
        case SessionEvent::ShutdownCancelled:
            g_awaitingInteraction = false;
            break;
        case SessionEvent::None:
            break;
        }
    }
    if (g_awaitingInteraction && std::chrono::steady_clock::now() - g_interactionAsked > kInteractionWait)
        keep_and_answer();
}
