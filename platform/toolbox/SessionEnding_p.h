// The modal loops' side of the end of a session (SessionManager.h): a dialog run in a
// nested event loop ends as its Cancel would once the session is ending.
#pragma once

#include <functional>

class QDialog;

namespace lv {

// While `dialog` runs, calls `end` (which must end the dialog's loop, for instance by
// clicking its Cancel button) within a tenth of a second of the session's starting to end.
void end_with_session(QDialog& dialog, std::function<void()> end);

}
