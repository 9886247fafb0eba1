// The text engine's demonstration windows (nothing in the program opens them): the
// "Paragraphs" window, its sample text broken into lines at the window's width with
// "Bigger" and "Smaller" buttons that change the size of every run, and the highlighting
// window, whose buttons move a highlighted range through five runs of three fonts.
#pragma once

#include "platform/toolbox/MacWindows.h"
#include "text/ATSUIDemoText.h"

// The window kind of a demonstration window; its reference constant is its record.
constexpr SInt16 kDemoWindowKind = 8;
enum : UInt32 {
    kDemoBiggerCommand = FOUR_CHAR_CODE("bigr"),
    kDemoSmallerCommand = FOUR_CHAR_CODE("smlr"),
    kDemoNext30Command = FOUR_CHAR_CODE("nx30"),
    kDemoNextWordCommand = FOUR_CHAR_CODE("nxwd"),
    kDemoPreviousWordCommand = FOUR_CHAR_CODE("pvwd"),
    kDemoHomeCommand = FOUR_CHAR_CODE("home"),
    kDemoLongerCommand = FOUR_CHAR_CODE("lngr"),
    kDemoShorterCommand = FOUR_CHAR_CODE("shtr"),
};
// The size step of the "Bigger" and "Smaller" buttons, in points.
constexpr SInt16 kDemoSizeStep = 2;

// Opens the "Paragraphs" window with its sample text in "Chicago"; none when it cannot be
// made.
WindowRef OpenParagraphsDemoWindow();
// Opens the "Hilighting, Carets & Cursor movements" window: runs of 243, 36, 143 and 43
// characters and the rest in Times 16, Helvetica 20 underlined, Times, Courier 20 italic
// underlined and Times, the first 30 characters highlighted.
WindowRef OpenHighlightingDemoWindow();
// The record of a demonstration window; none for any other window.
DemoWindowRecord* GetDemoWindowRecord(WindowRef window);
// Breaks the text at the window's width again and draws it line by line.
void DrawDemoWindowText(WindowRef window);
// The buttons' commands (the selection moves only in the highlighting window); false for
// any other.
Boolean HandleDemoWindowCommand(WindowRef window, UInt32 command);
// The arrow keys of the highlighting window move the caret one cluster; false for any
// other key or window.
Boolean HandleDemoWindowKey(WindowRef window, UInt16 keyCode);
// Releases the record and disposes of the window.
void CloseDemoWindow(WindowRef window);
