// The Cocoa layer's progress panel: a panel with a title, an activity line and a bar from
// 0 to 1 (ZQXProgress), and the stepping object that advances it one step of a known
// number at a time (ZQXProgressAction). An operation that shows it asks, between steps,
// whether the user cancelled, and stops when so.
#pragma once

#include "platform/core/MacTypes.h"

#include <functional>
#include <memory>
#include <string>

class NSProgressPanel;

class ZQXProgress {
public:
    ZQXProgress();
    ~ZQXProgress(); // closes the panel
    ZQXProgress(const ZQXProgress&) = delete;
    ZQXProgress& operator=(const ZQXProgress&) = delete;

    // Makes the panel on first use and brings it to the front.
    void showProgress();
    void setTitle(const std::string& title);
    // Writes "progress: <value>" to the standard output and shows the value on the bar.
    void setProgress(double value);
    void setActivity(const std::string& text);
    // Lets the panel draw and take the user's click.
    void displayIfNeeded();
    bool cancelled() const;
    // The panel (null until shown).
    NSProgressPanel* progressPanel() const { return m_panel.get(); }

private:
    std::unique_ptr<NSProgressPanel> m_panel;
};

class ZQXProgressAction {
public:
    // Drives `panel` (not owned) through `totalSteps` steps.
    ZQXProgressAction(ZQXProgress* panel, int totalSteps) : progPanel(panel), totalProgressSteps(totalSteps) { }

    void setActivity(const std::string& text);
    // Shows the share done, then counts one more step done.
    void advanceProgress();
    // Shows the share done.
    void showProgress();
    double fractionDone() const;

    ZQXProgress* progPanel;
    int progressSteps = 0;
    int totalProgressSteps;
};

// The progress panel's own check, from the Help menu: the panel titled "Progress Title
// Test" with the activity "Progress Activity Test", stepped from 0.1 to 1.0 in tenths a
// moment apart. Cancel stops it at the step it reached. Answers the steps shown.
int RunProgressTest();

namespace lv {
// The pause between the test's steps (seconds; tests take 0), and a hook run after each
// step with the number of steps shown, where a test acts for the user.
void set_progress_test_pause(double seconds);
void set_progress_test_step_hook(std::function<void(int)> hook);
void reset_progress_panel();
}
