// The desktop's session manager, as the program speaks to it (X session management over
// ICE, through libSM). At logout the manager asks every program to save ("save yourself"),
// may let one ask its user first, and finally tells it to end. The program reads what the
// manager asked, in order, from its own event loop; nothing here runs a question itself.
#pragma once

#include <string>

namespace lv {

enum class SessionEvent {
    None,
    SaveYourself,       // save now; the request says whether the session ends
    InteractionGranted, // the program may ask its user now (after request_session_interaction)
    SaveComplete,       // every program has saved; the session goes on
    ShutdownCancelled,  // the logout was called off
    Die,                // end now
};

struct SessionSaveRequest {
    bool shutdown = false;    // the session ends after this save
    bool global = false;      // the user's data is to be saved, not only the program's state
    bool mayInteract = false; // the program may ask the user (after asking the manager)
};

// Takes the session manager's address (SESSION_MANAGER) out of the environment, so that
// the windowing library does not speak to the manager in the program's stead and the
// programs the program runs do not inherit it. Called once, before the windows start.
void take_session_manager_address();
// Connects to the session manager whose address was taken (or is in the environment);
// false when the desktop has none or it refused. `program` is the command that starts the
// program again in the next session.
bool connect_session_manager(const std::string& program);
bool session_manager_connected();
// What the manager asked since the last call, one at a time, in order; None when nothing
// waits. Reads the manager's messages without blocking. `request` is filled for
// SaveYourself.
SessionEvent next_session_event(SessionSaveRequest* request);
// Asks the manager for the user's attention during a save; false when it cannot be asked.
// InteractionGranted follows when the manager grants it.
bool request_session_interaction();
// The user has answered; `cancelShutdown` asks the manager to call off the logout.
void session_interaction_done(bool cancelShutdown);
// The save asked by the last SaveYourself is over.
void session_save_done(bool success);
void disconnect_session_manager();

// The program's test of whether its session is ending (a signal asked it to go). While it
// answers true, every modal dialog, alert and question ends as its Cancel would (a dialog
// without one, as its item 2 or its one button) instead of waiting for an answer no one
// will give, so that the program can keep its work and quit. None is set at first.
void set_session_ending_test(bool (*ending)());
bool session_is_ending();

}
