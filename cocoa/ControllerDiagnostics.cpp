/*
 * Writes the state of an editor text view to the standard error and keeps a small counter that
 * cycles through three values. The logging path picks a view, builds the whole description as one
 * string from its layout manager, container and storage, and only then prints it. The counter
 * lives in one shared state object that a registered reset function puts back to its start.
 */
#include "cocoa/ControllerDiagnostics.h"

#include "cocoa/TextEditorWindow.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/text/ZQController.h"
#include "foundation/ResetRegistry.h"
#include "model/SelectionQueries.h"
#include "platform/core/MacRoman.h"
#include "platform/toolbox/Sound.h"

#include <cstdio>
#include <sstream>

namespace {

// The test counter runs 1, 2, 3 and round again.
constexpr SInt32 kCounterFirst = 1, kCounterLast = 3;

struct DiagnosticsState {
    SInt32 counter = kCounterFirst;
};

// The state is built on the first call, so it can be used whatever order the static objects of
// other files are initialised in.
DiagnosticsState& state()
{
    static DiagnosticsState s;
    return s;
}

void reset_diagnostics() { state() = DiagnosticsState {}; }
const lv::RegisterReset g_reset("cocoa.controller-diagnostics", 503, reset_diagnostics);

// The line is passed as an argument and not as the format, so a percent sign in logged text prints
// as it stands.
void log_line(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

std::string rect_text(const NSRect& r)
{
    std::ostringstream out;
    out << "{{" << r.origin.x << ", " << r.origin.y << "}, {" << r.size.width << ", " << r.size.height << "}}";
    return out.str();
}

// Walks the glyphs one line fragment at a time: each lookup also yields the fragment's glyph
// range, whose end is where the next lookup starts. With no glyphs it writes nothing.
void describe_fragments(std::ostringstream& out, NSLayoutManager& manager, bool verbose)
{
    const UInt32 glyphs = manager.numberOfGlyphs();
    UInt32 index = 0, line = 0;
    while (index < glyphs) {
        NSRange range {};
        const NSRect rect = manager.lineFragmentRectForGlyphAtIndex(index, &range);
        // An empty range would leave the index where it is, so without this exit the loop could
        // repeat for ever.
        if (range.length == 0)
            break; // the rest was not laid out: it overflows the container
        out << "  line " << line << ": glyphs " << range.location << "+" << range.length << " rect " << rect_text(rect);
        if (verbose) {
            NSRange usedRange {};
            const NSRect used = manager.lineFragmentUsedRectForGlyphAtIndex(index, &usedRange);
            // Glyph and character counts can differ, for example with a ligature, so the character
            // range is asked for separately.
            const NSRange chars = manager.characterRangeForGlyphRange(range);
            out << " used " << rect_text(used) << " chars " << chars.location << "+" << chars.length;
        }
        out << "\n";
        // A fragment of 0+12 moves the index to 12; a following one of 12+5 moves it to 17.
        index = UInt32(range.location + range.length);
        ++line;
    }
}

}

void doTest(SInt16 tag)
{
    SetTextOverlapMode(tag);
    SysBeep(1);
}

void AdvanceTextObjectTestCounter()
{
    SInt32& c = state().counter;
    // 1 becomes 2, 2 becomes 3, and 3 or anything above goes back to 1.
    c = c >= kCounterLast ? kCounterFirst : c + 1;
}

SInt32 TextObjectTestCounter() { return state().counter; }

SInt32 ChangeTextObjectTest()
{
    AdvanceTextObjectTestCounter();
    // Copied before the document is told, because taking its print setup can advance the counter
    // again: from 1, this answers 2 even if the counter then stands at 3.
    const SInt32 counter = state().counter;
    if (WindowRef front = lv::editor::front_document_window())
        lv::editor::print_info_updated(front);
    return counter;
}

void iterateAttributesForString(std::u16string_view string)
{
    log_line("string = " + lv::utf16_to_utf8(string));
    log_line("----------");
    log_line("----------");
}

// A visible editor without a view falls through to the front document. The result can be null, so
// callers must check it.
ZQTextView* DiagnosticTextView()
{
    if (IsCocoaTextEditorVisible())
        if (ZQTextView* view = lv::cocoa_text_view())
            return view;
    return lv::editor::document_view(lv::editor::front_document_window());
}

std::string DescribeTextViewForLog(ZQTextView& view)
{
    std::ostringstream out;
    const HIRect frame = view.Frame();
    out << "text view: frame " << rect_text(NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height))
        << " scale " << view.scale() << " selection " << view.selectedRange().location << "+" << view.selectedRange().length
        << "\n";
    NSLayoutManager& manager = view.layoutManager();
    NSTextContainer* container = manager.firstTextContainer();
    out << "layout manager: " << manager.numberOfGlyphs() << " glyphs, " << manager.numberOfLineFragments()
        << " line fragments, hyphenation " << manager.hyphenationFactor() << "\n";
    if (container) {
        const NSRect used = manager.usedRectForTextContainer(container);
        out << "container: size " << container->containerSize().width << " x " << container->containerSize().height
            << " padding " << container->lineFragmentPadding() << (container->isSimpleRectangularTextContainer() ? " rectangle" : " shaped")
            << " used " << rect_text(used) << " glyphs " << manager.glyphRangeForTextContainer(container).length << "\n";
    } else {
        out << "container: none\n";
    }
    out << "line fragments:\n";
    describe_fragments(out, manager, false);
    out << "line fragments in full:\n";
    describe_fragments(out, manager, true);
    if (ZQTextStorage* text = view.textStorage())
        out << "text storage: " << text->length() << " characters: " << lv::utf16_to_utf8(text->string()) << "\n";
    else
        out << "text storage: none\n";
    return out.str();
}

void logCocoaTextStuff(SInt32 log)
{
    if (!log)
        return;
    ZQTextView* view = DiagnosticTextView();
    if (!view) {
        log_line("no editor text view");
        return;
    }
    // The description already ends in a newline, so it is written directly and not through
    // log_line, which would add another.
    std::fputs(DescribeTextViewForLog(*view).c_str(), stderr);
}

void logTextDetails(SInt32 callID)
{
    if (!ZQController::sharedZQController())
        return;
    log_line("/n");
    log_line("logTextDetails sharedZQController:callID: " + std::to_string(callID) + "  ");
}
