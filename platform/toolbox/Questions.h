// A question with buttons of its own, as the text editor asks it before saving or
// closing ("Are you sure you want to overwrite the document?" with "Save with new
// name", "Cancel" and "Overwrite"): a modal message box over the window, its first
// button the default one. Tests answer it ahead; a real one is on screen.
#pragma once

#include "platform/toolbox/MacWindows.h"

#include <string>
#include <vector>

namespace lv {

// The index of the button chosen, or -1 when the box was closed without one (as Escape
// does when no button is "Cancel"; with one, Escape chooses it).
int ask_question(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
    WindowRef parent = nullptr);

namespace question {
// The answer the next question gets without being shown (a button index or -1).
void answer_next(int button);
std::size_t pending_answers();
// What the last question showed.
struct Shown {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    bool onScreen = false;
};
const Shown& last_shown();
unsigned questions_asked();
void reset();
}

}
