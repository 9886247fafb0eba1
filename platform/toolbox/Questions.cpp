/*
 * Asks the user a question in a modal box and answers the index of the button pressed, or -1 for
 * none. Answers queued beforehand are used first, in order, and then no box is made. Either way
 * the question is counted and recorded, so tests can inspect it afterwards.
 */
#include "platform/toolbox/Questions.h"

#include "platform/toolbox/SessionEnding_p.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace {
std::deque<int> g_answers;
lv::question::Shown g_shown;
unsigned g_asked = 0;
}

int lv::ask_question(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
    WindowRef parent)
{
    ++g_asked;
    g_shown = { title, message, buttons, false };
    if (!g_answers.empty()) {
        const int answer = g_answers.front();
        g_answers.pop_front();
        // With two buttons, 0 and 1 pass through; 2 or a negative number becomes -1, as if no
        // button was pressed.
        return answer >= 0 && answer < int(buttons.size()) ? answer : -1;
    }
    QWidget* owner = parent && IsValidWindowPtr(parent) ? static_cast<QWidget*>(parent->host) : nullptr;
    QMessageBox box(owner);
    box.setWindowTitle(QStringLiteral("Lettrovane"));
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(title));
    box.setInformativeText(QString::fromStdString(message));
    std::vector<QPushButton*> made;
    for (const std::string& b : buttons) {
        // The exact text "Cancel" decides both the role and which button the Escape key presses.
        const bool cancel = b == "Cancel";
        made.push_back(box.addButton(QString::fromStdString(b), cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        if (cancel)
            box.setEscapeButton(made.back());
    }
    if (!made.empty())
        box.setDefaultButton(made.front());
    lv::host_keep_above_all(&box);
    g_shown.onScreen = true;
    // If the session ends while the box waits, Cancel is clicked for the user, so the caller gets
    // that button's index. Without a Cancel button the box closes with nothing clicked, which
    // gives -1.
    lv::end_with_session(box, [&box, cancel = box.escapeButton()] {
        if (cancel)
            cancel->click();
        else
            box.done(-1);
    });
    box.exec();
    // The result of exec doesn't identify custom buttons, so the clicked one is looked up by its
    // position.
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return int(i);
    return -1;
}

void lv::question::answer_next(int button) { g_answers.push_back(button); }
std::size_t lv::question::pending_answers() { return g_answers.size(); }
const lv::question::Shown& lv::question::last_shown() { return g_shown; }
unsigned lv::question::questions_asked() { return g_asked; }
void lv::question::reset()
{
    g_answers.clear();
    g_shown = {};
    g_asked = 0;
}
