// The text engine's demonstration windows (nothing in the program opens them): the
// "Paragraphs" window, its sample text broken into lines at the window's width with
// "Bigger" and "Smaller" buttons that change the size of every run, the highlighting
// window, whose buttons move a highlighted range through five runs of three fonts, the
// clipboard testing and clipboard windows, and the font menu window.
#pragma once

#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "text/ui/ATSUIDemoText.h"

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
    kDemoShowClipboardCommand = FOUR_CHAR_CODE("shcb"),
    kDemoCopyCommand = FOUR_CHAR_CODE("copy"),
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
// Opens the "Hit Testing" window: the highlighting window's runs, every line as high as the
// highest, where a click places the caret, a double click selects a word and a drag
// extends the selection.
WindowRef OpenHitTestingDemoWindow();
// A click at `local` (window coordinates) at `when` (ticks) in the hit testing or the
// clipboard testing window, as ClickDemoText takes it; false for any other window.
Boolean HandleDemoWindowClick(WindowRef window, Point local, UInt32 when, Boolean extend);
// Opens the "Clipboard Testing" window: the highlighting window's runs and selection, with
// "Show Clipboard" (opens the clipboard window) and "Copy" (puts the selection on the
// clipboard in four flavours and shows the clipboard window again).
WindowRef OpenClipboardTestingDemoWindow();
// Opens the "Clipboard" window, or brings the open one to the front: four framed panes
// showing the clipboard as "TEXT", "TEXT + styl", "utxt" and "utxt + ustl", read afresh
// whenever it is drawn.
WindowRef OpenDemoClipboardWindow();
// The frame of a pane of the clipboard window, in its port.
Rect DemoClipboardPaneFrame(WindowRef window, int pane);
// Opens the "Font Menu" window: the paragraphs' sample text in Chicago 24 under a "Fonts"
// popup holding the font menu (families with several styles in submenus), with the
// floating font features window for its font.
WindowRef OpenFontMenuDemoWindow();
// The first menu ID from 20000 upward in steps of 100 that no menu has; 0 when none.
MenuID FindUnusedDemoMenuID();
// A choice of the font menu window's popup or one of its submenus: the item's font and
// instance go to the first run, whose features are cleared, the text is broken again and
// the features window shows the new font's. False for an item without a
// font or any other window.
Boolean HandleDemoFontMenuChoice(WindowRef window, MenuID menuID, MenuItemIndex item);
// Deletes and disposes of the record's font menu, its submenus and its map.
void RemoveDemoFontMenu(DemoWindowRecord& record);
// The record of a demonstration window; none for any other window.
DemoWindowRecord* GetDemoWindowRecord(WindowRef window);
// Breaks the text at the window's width again and has the window drawn again.
void RebreakDemoWindowText(WindowRef window);
// The rotation test: the first line of the window's text drawn 19 times about the
// text's origin, at line rotations 0 to -90 degrees in steps of -5 (the last one runs
// straight down). Nothing for a window without text.
void DrawDemoTextRotations(WindowRef window);
// Whether the menu bar is laid out as on Mac OS X (Quit in the application menu).
Boolean DemoMenuBarHasAquaLayout();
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
