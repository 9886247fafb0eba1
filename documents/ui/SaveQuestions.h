// The questions asked before a changed document is closed or reverted, run through the
// program's shared Navigation callback (NavigationDialogs.h).
#pragma once

#include "platform/toolbox/Navigation.h"

struct WindowControlBlock;

// Answers of the save question.
enum : SInt16 {
    kAskAnswerSave = 1,
    kAskAnswerDontSave = 2,  // also: discard the changes (Revert)
    kAskAnswerCancel = 3,
};

// Asks whether to save the document's changes (or, for Revert with `discard`, whether to
// throw them away) in a sheet on its window; `answer` receives kAskAnswerSave,
// kAskAnswerDontSave or kAskAnswerCancel. 0, or the Navigation error (the answer is
// then left as it was).
OSErr AskSaveOrDiscardChanges(NavAskSaveChangesAction action, WindowControlBlock* block, SInt16* answer,
    Boolean discard);
