// The controller's diagnostic actions, from Help > Text Diagnostics: they log the state
// of the editor's text system to the standard error, set the overlap mode of the first
// selected text, and step a counter that makes the front text document take its print
// setup again.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>

class ZQTextView;

// Sets the text overlap mode of the first selected text object to `tag` (0 fused, 1 back
// to front, 2 front to back), then beeps.
void doTest(SInt16 tag);
// Advances the test counter (1, 2, 3, then 1 again); then, with an editor document in
// front, that document takes its print setup again. Answers the counter.
SInt32 ChangeTextObjectTest();
// The counter's value (1 at start); a document taking its print setup advances it too.
SInt32 TextObjectTestCounter();
void AdvanceTextObjectTestCounter();
// Logs "string = " and the string, then two rule lines.
void iterateAttributesForString(std::u16string_view string);
// With `log` non-zero: logs the editor's text view, its layout manager, the container,
// the line fragments (briefly and in full) and the text storage.
void logCocoaTextStuff(SInt32 log);
// With the shared controller made, logs the call id.
void logTextDetails(SInt32 callID);

// What logCocoaTextStuff writes for a text view (tests).
std::string DescribeTextViewForLog(ZQTextView& view);
// The text view the diagnostics look at: the editor's on the page while it is open, else
// the front text document's; none without either.
ZQTextView* DiagnosticTextView();
