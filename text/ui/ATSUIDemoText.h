// The text of the text engine's demonstration windows: one record per window holding
// its UTF-16 text, style runs and layout, broken into lines at the window's width, with
// the size buttons and the turning of a click into a text offset that the windows use.
#pragma once

#include "platform/core/Memory.h"
#include "platform/fonts/ATSUnicode.h"

#include <vector>

enum : SInt32 {
    kDemoParagraphsWindow = 4,
    kDemoHighlightingWindow = 5,
    kDemoHitTestingWindow = 6,
    kDemoClipboardTestingWindow = 7,
    kDemoFontMenuWindow = 8,
    kDemoClipboardWindow = 100,
};

// The selection of the highlighting and hit-testing windows.
struct DemoSelection {
    UniCharArrayOffset start = 0;
    UniCharCount length = 30;
    Point lastClick { -50, -50 };
    UInt32 lastClickTime = 0;
};

struct DemoWindowRecord {
    SInt32 kind = kDemoParagraphsWindow;
    DemoSelection selection;
    std::vector<UniChar> text;
    SInt32 length = -1; // -1 until a text is set
    Fixed originH = 10 << 16;
    Fixed originV = 20 << 16;
    Fixed ascent = 0;  // the largest of the lines
    Fixed descent = 0; // the largest of the lines
    Fixed lineHeight = 0;
    SInt32 lineCount = 1;
    std::vector<UniCharArrayOffset> lineEnds; // one per line, the last the text end
    std::vector<UniCharCount> runLengths;
    std::vector<ATSUStyle> runStyles; // owned; a style may serve several runs
    ATSUTextLayout layout = nullptr;
    // The font menu window's popup menu (its submenus follow its ID), and its item map.
    SInt16 fontMenuID = 0;
    SInt16 fontSubmenuCount = 0;
    Handle fontMenuMap = nullptr;
};

// Gives the record its text and runs (the styles pass to the record) and a layout of
// them. The record's previous text, runs and layout are released first.
OSStatus SetDemoWindowText(DemoWindowRecord& record, const std::vector<UniChar>& text,
    const std::vector<UniCharCount>& runLengths, const std::vector<ATSUStyle>& runStyles);
// Releases the layout, each distinct run style once, and the text.
void DisposeDemoWindowText(DemoWindowRecord& record);

// Breaks the text into lines at `windowWidth` minus 20 points: the line ends, the largest
// ascent and descent of the lines and the line height (ascent + descent + 2 points).
OSStatus BreakDemoWindowLines(DemoWindowRecord& record, Fixed windowWidth);

// The "Bigger" and "Smaller" buttons: every run's size changes by `step` points, kept
// within 4 and 24 points; the text is broken again.
OSStatus ChangeDemoTextSize(DemoWindowRecord& record, SInt16 step, Fixed windowWidth);

// One line's part of the highlighted range: its text range and the line's top and bottom
// (window coordinates, Fixed).
struct DemoLineRange {
    UniCharArrayOffset start;
    UniCharCount length;
    Fixed top;
    Fixed bottom;
};
// The highlighted range cut at the line ends, one entry per line it touches; a caret (an
// empty range) is one empty entry on its line.
std::vector<DemoLineRange> DemoHighlightRanges(const DemoWindowRecord& record);

// The buttons of the highlighting window, each keeping the range within the text.
enum DemoSelectionMove {
    kDemoHighlightNext30, // the 30 characters after the range (from the start again at the end)
    kDemoNextWord,        // the word after the range's start
    kDemoPreviousWord,    // the word before the range's start
    kDemoHome,            // back to the text's start, the length kept
    kDemoLonger,          // "++": one character more
    kDemoShorter,         // "--": one character fewer
};
void MoveDemoSelection(DemoWindowRecord& record, DemoSelectionMove move);

// The arrow keys: the caret (an empty selection, at the selection's start) moves one
// cluster forward or back, never into a cluster and never past either end of the text.
OSStatus MoveDemoCaret(DemoWindowRecord& record, Boolean forward);

// The text offset of a click (window coordinates): 0 left of the text, the text end below
// the last line, else the caret offset nearest the click on the line it hits.
UniCharArrayOffset DemoOffsetOfClick(const DemoWindowRecord& record, Point click);

// A click of the hit-testing window at `when` (ticks): the caret goes to the click's
// offset; a second click within 5 pixels and `doubleClickTicks` of the one before selects
// the word there. Dragging (`extend`) extends the range from its start to the offset.
void ClickDemoText(DemoWindowRecord& record, Point click, UInt32 when, UInt32 doubleClickTicks, Boolean extend);

// The demonstrations' C-string helpers, each bounded by the destination's size in bytes
// (terminator included): what does not fit is cut, and the result is always terminated.
// Each answers the length of the destination's text.
std::size_t DemoCStringLength(const char* text);
std::size_t DemoCopyCString(char* destination, std::size_t room, const char* source);
std::size_t DemoConcatCString(char* destination, std::size_t room, const char* source);
