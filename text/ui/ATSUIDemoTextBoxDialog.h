// The text engine's text box demonstration (dialog 1256; nothing in the program opens
// it): a sample text in the current text font at 48 points drawn flush left, centred or
// flush right, justified by a slider and set horizontally or vertically.
#pragma once

#include "platform/core/FixMath.h"
#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kDemoTextBoxDialogID = 1256;
enum : DialogItemIndex {
    kTextBoxFlushLeft = 1,
    kTextBoxFlushCentre = 2,
    kTextBoxFlushRight = 3,
    kTextBoxPreview = 4,
    kTextBoxJustification = 5, // 0 to 10000, in ten thousandths
    kTextBoxHorizontal = 6,
    kTextBoxVertical = 7,
    kTextBoxDone = 8,
};

// What the dialog's controls choose, as DrawUniTextInBox takes it.
struct DemoTextBoxSettings {
    SInt16 flush;        // -2 start (left), 1 centre, -1 end (right)
    Fract justification; // the slider's value over 10000
    SInt16 orientation;  // 0 horizontal, 1 vertical
};
DemoTextBoxSettings DemoTextBoxSettingsOf(DialogRef dialog);

// Erases the preview item and draws the sample text in it as the controls say.
void DrawDemoTextBoxPreview(DialogRef dialog);

// Runs the dialog until "Done", the preview following every choice; the settings chosen
// last (flush left, no justification, horizontal when the dialog cannot be made).
DemoTextBoxSettings RunDemoTextBoxDialog();
