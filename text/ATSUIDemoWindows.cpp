/*
 * Runs a demo window that shows styled paragraphs above two buttons that change the text size.
 * Opening it builds a heap record with the text, layout and run styles, stores the pointer in the
 * window's reference constant, and installs handlers that receive the window as their data.
 * Drawing, commands and closing all find the record again through GetDemoWindowRecord, which
 * relies on the window kind and reference constant set at opening. Drawing breaks the lines anew
 * at the current width, then draws them through a Quartz context lent to the layout for that one
 * pass. Closing releases the record and then the window.
 */
#include "text/ATSUIDemoWindows.h"

#include "foundation/QDStateSavers.h"
#include "platform/cf/CFString.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/Fonts.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "text/ATSUIAttributes.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr SInt16 kButtonBand = 40; // the buttons' band at the foot of the window

constexpr std::u16string_view kParagraphsText
    = u"Hello World! This is a much longer text so that we can apply some styles! The text engine lays "
      u"out each paragraph in runs of styled text and breaks it into lines at the width of the window, "
      u"twenty points in from its right edge.\n"
      u"Each line is drawn one line height below the one before it; the line height is the largest "
      u"ascent and descent of the lines, with two points between them. The buttons below change the "
      u"size of every run.";

// The port's width as a Fixed: 500 points give 500 << 16, or 32768000.
Fixed text_width(WindowRef window)
{
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    return Fixed(bounds.right - bounds.left) << 16;
}

// The text pane draws the window's text whenever the window shows it.
OSStatus draw_text_pane(EventHandlerCallRef, EventRef, void* data)
{
    DrawDemoWindowText(static_cast<WindowRef>(data));
    return noErr;
}

// Returning noErr ends the handling of an event, while eventNotHandledErr passes it on to the
// standard window handler.
OSStatus demo_window_event(EventHandlerCallRef, EventRef event, void* data)
{
    WindowRef window = static_cast<WindowRef>(data);
    if (GetEventClass(event) == kEventClassWindow && GetEventKind(event) == kEventWindowClose) {
        // The window is gone after this call, so it must not be used again; noErr also keeps the
        // standard handler from closing it a second time.
        CloseDemoWindow(window);
        return noErr;
    }
    if (GetEventClass(event) == kEventClassCommand && GetEventKind(event) == kEventCommandProcess) {
        HICommand command {};
        if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command)
                == noErr
            && HandleDemoWindowCommand(window, command.commandID))
            return noErr;
    }
    return eventNotHandledErr;
}

}

// Returns null if the window or its text can't be made. Missing buttons or a missing text pane are
// tolerated, and the window still opens.
WindowRef OpenParagraphsDemoWindow()
{
    const Rect content { 60, 60, 420, 560 };
    WindowRef window = nullptr;
    if (CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute, &content,
            &window)
        != noErr)
        return nullptr;
    Str255 title;
    CopyCStringToPascal("Paragraphs", title);
    SetWTitle(window, title);
    // GetDemoWindowRecord rejects windows of another kind, so without this the drawing, commands
    // and closing would all do nothing.
    SetWindowKind(window, kDemoWindowKind);

    auto* record = new DemoWindowRecord;
    record->kind = kDemoParagraphsWindow;
    Str255 chicago;
    CopyCStringToPascal("Chicago", chicago);
    ATSUStyle style = nullptr;
    const std::vector<UniChar> text(kParagraphsText.begin(), kParagraphsText.end());
    // The text is given as a single run covering its full length, with one style. The record isn't
    // attached to the window yet, so a failure has to free style, record and window by hand.
    if (NewStyleFromFontName(chicago, 12, 0, nullptr, &style) != noErr
        || SetDemoWindowText(*record, text, { UniCharCount(text.size()) }, { style }) != noErr) {
        if (style && record->runStyles.empty())
            (void)ATSUDisposeStyle(style); // never handed to the record
        DisposeDemoWindowText(*record);
        delete record;
        DisposeWindow(window);
        return nullptr;
    }
    // From here on the window leads to the record, and CloseDemoWindow is what frees both. This
    // has to precede the first draw.
    SetWRefCon(window, SRefCon(record));

    const SInt16 height = content.bottom - content.top;
    const struct {
        CFStringRef title;
        UInt32 command;
        SInt16 left;
    } buttons[] = { { CFSTR("Bigger"), kDemoBiggerCommand, 10 }, { CFSTR("Smaller"), kDemoSmallerCommand, 100 } };
    for (const auto& b : buttons) {
        // With a content height of 360 the buttons run from 330 to 350, inside the band that
        // starts at 320. Bigger spans 10 to 90 and Smaller 100 to 180.
        const Rect frame { SInt16(height - kButtonBand + 10), b.left, SInt16(height - 10), SInt16(b.left + 80) };
        ControlRef button = nullptr;
        // The command ID is what turns a click into the kEventCommandProcess event handled in
        // demo_window_event.
        if (CreatePushButtonControl(window, &frame, b.title, &button) == noErr)
            SetControlCommandID(button, b.command);
    }
    // The pane stops where the button band begins, so its drawing area and the buttons don't
    // overlap.
    const Rect textArea { 0, 0, SInt16(height - kButtonBand), SInt16(content.right - content.left) };
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &textArea, 0, &pane) == noErr && pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(pane, draw_text_pane, 1, &draw, window, nullptr); // drawn on opening anyway
    }
    static const EventTypeSpec kEvents[]
        = { { kEventClassWindow, kEventWindowClose }, { kEventClassCommand, kEventCommandProcess } };
    InstallWindowEventHandler(window, NewEventHandlerUPP(demo_window_event), 2, kEvents, window, nullptr);
    (void)BreakDemoWindowLines(*record, text_width(window)); // a failed break draws one line
    ShowWindow(window);
    DrawDemoWindowText(window);
    return window;
}

// Gives null for a null, disposed or foreign window, so callers can pass any window. The kind is
// tested before the reference constant is read, because another window's constant could hold
// something else entirely.
DemoWindowRecord* GetDemoWindowRecord(WindowRef window)
{
    if (!window || !IsValidWindowPtr(window) || GetWindowKind(window) != kDemoWindowKind)
        return nullptr;
    return reinterpret_cast<DemoWindowRecord*>(GetWRefCon(window));
}

void DrawDemoWindowText(WindowRef window)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record || !record->layout)
        return;
    // Breaking again on every draw keeps the lines in step with the window's present width; if it
    // fails, nothing is erased and the old picture stays.
    if (BreakDemoWindowLines(*record, text_width(window)) != noErr)
        return;
    CGrafPtr port = GetWindowPort(window);
    StSaveGWorld saved(port);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    Rect textArea = bounds;
    // The max keeps the rectangle from turning inside out when the window is shorter than the
    // band.
    textArea.bottom = SInt16(std::max<int>(bounds.top, bounds.bottom - kButtonBand));
    // Erasing is QuickDraw drawing, so it is done before the Quartz context is opened on the same
    // port.
    EraseRect(&textArea);
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) != noErr)
        return;
    // Clipped to the text area; Quartz's y runs up from the port's bottom.
    const double height = bounds.bottom - bounds.top;
    CGContextSaveGState(context);
    // The band is at the bottom, where Quartz's y is 0, so the clip starts at y = 40. In a port of
    // 500 by 360 it is 500 wide and 320 high.
    CGContextClipToRect(context, CGRectMake(0, kButtonBand, bounds.right - bounds.left, height - kButtonBand));
    ATSUAttributeTag tag = kATSUCGContextTag;
    ByteCount size = sizeof context;
    ATSUAttributeValuePtr value = &context;
    if (ATSUSetLayoutControls(record->layout, 1, &tag, &size, &value) == noErr) {
        UniCharArrayOffset start = 0;
        // Baselines are counted downwards from the top and flipped only when drawing: one 20
        // points down in a 360-point port is drawn at y = 340.
        Fixed baseline = record->originV;
        for (UniCharArrayOffset end : record->lineEnds) {
            // A paragraph's break ends its line without a glyph of its own.
            UniCharArrayOffset drawn = end;
            // A line "abc\n" from 0 to 4 is drawn with length 3, and a line holding only a break
            // with length 0. Stopping at start keeps the length from going negative.
            while (drawn > start && (record->text[drawn - 1] == '\n' || record->text[drawn - 1] == '\r'))
                --drawn;
            (void)ATSUDrawText(record->layout, start, drawn - start, record->originH, X2Fix(height) - baseline);
            baseline += record->lineHeight;
            // The next line starts at end, not at drawn, so the skipped break characters aren't
            // picked up again.
            start = end;
        }
        CGContextRef none = nullptr;
        // Tag and size are reused with a null context, so the layout doesn't keep a pointer to a
        // context that ends just below.
        value = &none;
        (void)ATSUSetLayoutControls(record->layout, 1, &tag, &size, &value); // the context goes with this call
    }
    CGContextRestoreGState(context);
    QDEndCGContext(port, &context);
    QDFlushPortBuffer(port, nullptr);
}

// Returns true only for the two size commands on a demo window, so other commands travel on to the
// next handler. The result stays true even if the size change fails.
Boolean HandleDemoWindowCommand(WindowRef window, UInt32 command)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record || (command != kDemoBiggerCommand && command != kDemoSmallerCommand))
        return false;
    (void)ChangeDemoTextSize(*record, command == kDemoBiggerCommand ? kDemoSizeStep : SInt16(-kDemoSizeStep),
        text_width(window)); // a style refusing its size keeps the old one
    // The whole port is marked for redrawing because a new text size can move every line; the
    // drawing itself follows with the update.
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    InvalWindowRect(window, &bounds);
    return true;
}

void CloseDemoWindow(WindowRef window)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record)
        return;
    // Cleared first, so that a handler running while the window is being disposed of finds no
    // record instead of a freed one.
    SetWRefCon(window, 0);
    DisposeDemoWindowText(*record);
    delete record;
    DisposeWindow(window);
}
