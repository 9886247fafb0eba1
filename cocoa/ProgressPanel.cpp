/*
 * Shows a progress panel, feeds it the fraction of steps done, and runs a self-test of both.
 * ZQXProgress owns the panel, which exists only from the first showProgress; ZQXProgressAction
 * counts steps and passes its fraction on to the ZQXProgress it points to. The test's pause and
 * hook sit in one shared setting that the reset registry can restore.
 */
#include "cocoa/ProgressPanel.h"

#include "foundation/ResetRegistry.h"
#include "platform/toolbox/ProgressPanel.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

struct ProgressTestSettings {
    double pause = 0.3;
    std::function<void(int)> hook;
};
ProgressTestSettings g_test;

// Waits between two steps, the panel drawing and taking clicks meanwhile.
void pause_between_steps(ZQXProgress& progress)
{
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::duration<double>(g_test.pause);
    // The exit test follows the drawing, so the panel is drawn once even with a pause of 0. The
    // short sleep bounds how late a cancel click is noticed.
    do {
        progress.displayIfNeeded();
        if (progress.cancelled() || clock::now() >= until)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (true);
}

} // namespace

ZQXProgress::ZQXProgress() = default;

ZQXProgress::~ZQXProgress()
{
    if (m_panel)
        m_panel->close();
}

void ZQXProgress::showProgress()
{
    if (!m_panel)
        m_panel = std::make_unique<NSProgressPanel>();
    m_panel->makeKeyAndOrderFront();
}

void ZQXProgress::setTitle(const std::string& title)
{
    if (m_panel)
        m_panel->setTitle(title);
}

void ZQXProgress::setProgress(double value)
{
    // The value is printed even without a panel, and flushed so that it appears at once when the
    // output is piped.
    std::printf("progress: %f\n", value);
    std::fflush(stdout);
    if (m_panel) {
        m_panel->setDoubleValue(value);
        m_panel->displayIfNeeded();
    }
}

void ZQXProgress::setActivity(const std::string& text)
{
    if (m_panel)
        m_panel->setActivity(text);
}

void ZQXProgress::displayIfNeeded()
{
    if (m_panel)
        m_panel->displayIfNeeded();
}

bool ZQXProgress::cancelled() const { return m_panel && m_panel->cancelRequested(); }

void ZQXProgressAction::setActivity(const std::string& text)
{
    if (progPanel)
        progPanel->setActivity(text);
}

double ZQXProgressAction::fractionDone() const
{
    // A count of no steps shows nothing done rather than dividing by zero.
    return totalProgressSteps > 0 ? double(progressSteps) / double(totalProgressSteps) : 0.0;
}

void ZQXProgressAction::advanceProgress()
{
    // The fraction is shown before the count goes up, so the panel displays the step now
    // beginning: at 1 of 10 it shows 0.1 and leaves the count at 2.
    showProgress();
    ++progressSteps;
}

void ZQXProgressAction::showProgress()
{
    if (progPanel)
        progPanel->setProgress(fractionDone());
}

int RunProgressTest()
{
    ZQXProgress progress;
    // This has to come before the title and activity are set, since both are dropped while there
    // is no panel.
    progress.showProgress();
    progress.setTitle("Progress Title Test");
    ZQXProgressAction action(&progress, 10);
    action.setActivity("Progress Activity Test");
    action.progressSteps = 1;
    int shown = 0;
    // Starting at 1 with a total of 10, the panel shows 0.1 up to 1.0 and the result is 10. A
    // cancel during the pause after the third step gives 3.
    while (action.progressSteps <= action.totalProgressSteps) {
        action.advanceProgress();
        ++shown;
        if (g_test.hook)
            g_test.hook(shown);
        pause_between_steps(progress);
        if (progress.cancelled())
            break;
    }
    return shown;
}

// Zero, negative values and NaN all fail the comparison and become no pause.
void lv::set_progress_test_pause(double seconds) { g_test.pause = seconds > 0 ? seconds : 0; }
void lv::set_progress_test_step_hook(std::function<void(int)> hook) { g_test.hook = std::move(hook); }
void lv::reset_progress_panel() { g_test = ProgressTestSettings {}; }

const lv::RegisterReset g_reset_progress_panel("progress panel", 530, lv::reset_progress_panel);
