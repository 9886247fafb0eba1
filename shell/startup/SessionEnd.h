// The end of the desktop session, and what the next start does about it.
//
// At logout the desktop's session manager asks first: when it lets the program ask the
// user, each changed document gets the Save question as at Quit (Cancel calls the logout
// off); when it does not, the changed documents are kept as below.
//
// When the session ends (logout, shutdown) or the program is told to stop (SIGTERM,
// SIGHUP), there is no one left to answer the save question: every document with unsaved
// changes is saved as a package of its own in the recovery folder, and the program quits.
// The next start offers to open them again; an opened one is a changed document that has
// no file yet, so Save asks where it goes.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

namespace lv {
// SIGTERM and SIGHUP ask the event loop to end the session instead of ending the program
// at once.
void install_session_end_handlers();
// True once the session was asked to end; the main loop then keeps the documents and quits.
bool session_end_requested();
void request_session_end(); // what the signal handler does (tests)
// Saves every changed document into the recovery folder; answers how many were kept.
// The documents are left saved there, so closing them asks nothing.
int keep_changed_documents_for_recovery();
// "$XDG_STATE_HOME/lettrovane/Recovered" (~/.local/state/... without it).
std::string recovery_folder();
// At start: when documents were kept, asks whether to open them; opened ones leave the
// folder. Answers how many were opened.
int offer_recovered_documents();
void reset_session_end();
// Speaks to the desktop's session manager when there is one (at start-up, once the windows
// stand); false when there is none.
bool start_session_management(const std::string& program);
// Answers what the session manager asked since the last pass of the main loop: saves,
// asks the user when allowed, and asks the loop to end when the manager says so.
void answer_session_manager();
}
