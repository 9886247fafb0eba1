/*
 * Answers the three state series dialogs from one stored choice without showing anything; each
 * call is counted, and with no answer set it returns false and leaves the caller's choice
 * untouched.
 */
#include "export/SeriesDialogs.h"

namespace {

bool s_confirm = false;
SeriesDialogChoice s_answer;
unsigned s_count = 0;

Boolean run(SeriesDialogChoice* choice)
{
    ++s_count;
    if (!s_confirm)
        return false;
    *choice = s_answer;
    return true;
}

}

Boolean RunButtonStatesDialog(ObjectRecHandle, SeriesDialogChoice* choice) { return run(choice); }
Boolean RunAnimationFramesDialog(ObjectRecHandle, SeriesDialogChoice* choice) { return run(choice); }
Boolean RunTargetSeriesDialog(ObjectRecHandle, SeriesDialogChoice* choice) { return run(choice); }

namespace lv {
void set_series_dialog_answer(const SeriesDialogChoice* choice)
{
    // The answer serves later calls until it is replaced.
    s_confirm = choice != nullptr;
    s_answer = choice ? *choice : SeriesDialogChoice {};
}
unsigned series_dialog_count() { return s_count; }
}
