// The clipboard of the text engine's demonstration windows: "Copy" in the clipboard-testing
// window puts the selected text on the clipboard in four flavours, and the clipboard
// window reads it back, the Unicode form with its style runs first.
#pragma once

#include "platform/core/Memory.h"
#include "text/ui/ATSUIDemoText.h"

#include <vector>

enum : FourCharCode {
    kDemoUnicodeTextFlavor = FOUR_CHAR_CODE("utxt"),
    kDemoUnicodeStyleFlavor = FOUR_CHAR_CODE("ustl"),
    kDemoPlainTextFlavor = FOUR_CHAR_CODE("TEXT"),
    kDemoTextStyleFlavor = FOUR_CHAR_CODE("styl"),
};

// 'utxt' (the selected UTF-16 units), 'ustl' (their style runs, each font by its name of
// name code 3), 'TEXT' (Mac Roman) and 'styl' (its style table). An empty selection beeps
// and leaves the clipboard as it was.
OSStatus CopyDemoSelection(const DemoWindowRecord& record);

// The text the clipboard holds: 'utxt' with its 'ustl' runs when there, else 'TEXT' with
// 'styl' converted to UTF-16 and a style stream; "Nothing in Clipboard!" (and an empty
// stream) when it holds neither. `styleStream` may be null.
OSStatus ReadDemoClipboard(std::vector<UniChar>* text, Handle styleStream);

// The four panes of the clipboard window, each showing one form of what it holds.
enum DemoClipboardPane {
    kDemoPanePlainText,   // "TEXT": the Mac Roman text in the application font at 9 points
    kDemoPaneStyledText,  // "TEXT + styl": the same text in the runs of its style table
    kDemoPaneUnicode,     // "utxt": the Unicode text in the application font at 9 points
    kDemoPaneStyledUnicode, // "utxt + ustl": the Unicode text in its style runs
};
constexpr int kDemoClipboardPaneCount = 4;
// The pane's title, as the clipboard window frames it.
const char* DemoClipboardPaneTitle(DemoClipboardPane pane);

// The text and runs a pane shows, set into `record` (which owns the new styles); a pane
// whose flavour the clipboard lacks shows "Nothing in Clipboard!".
OSStatus SetDemoClipboardPaneText(DemoWindowRecord& record, DemoClipboardPane pane);
