/*
 * Opens and runs a set of demonstration windows that lay out styled text and draw it with Quartz
 * over QuickDraw highlights. A window's reference constant holds its heap-allocated
 * DemoWindowRecord, which the event handlers, drawing and commands fetch through
 * GetDemoWindowRecord. Events arrive with the window as their data, change the record's styles or
 * selection, and then either redraw at once or invalidate the window. DrawDemoWindowText breaks
 * the lines anew on each draw, except in the clipboard window, whose panes are read from the
 * clipboard instead. CloseDemoWindow undoes it all in a fixed order: features window, window, font
 * menu, text, record.
 */
#include "text/ui/ATSUIDemoWindows.h"

#include "foundation/QDStateSavers.h"
#include "platform/cf/CFString.h"
#include "platform/core/FixMath.h"
#include "platform/core/Gestalt.h"
#include "platform/core/Time.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/Fonts.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Sound.h"
#include "platform/fonts/QuickDrawText.h"
#include "text/ATSUIAttributes.h"
#include "text/ui/ATSUIDemoClipboard.h"
#include "text/ui/ATSUIDemoFontFeatures.h"
#include "text/ATSUITextBoxes.h"
#include "text/FontInstances.h"
#include "text/ui/FontMenuMap.h"

#include <algorithm>
#include <string_view>

namespace {

// Text drawing stops above this band, so the controls in it are not erased. Controls sit 10 pixels
// inside it at top and bottom, which leaves them 20 pixels high.
constexpr SInt16 kButtonBand = 40; // the buttons' band at the foot of the window

constexpr std::u16string_view kParagraphsText
    = u"Hello World! This is a much longer text so that we can apply some styles! The text engine lays "
      u"out each paragraph in runs of styled text and breaks it into lines at the width of the window, "
      u"twenty points in from its right edge.\n"
      u"Each line is drawn one line height below the one before it; the line height is the largest "
      u"ascent and descent of the lines, with two points between them. The buttons below change the "
      u"size of every run.";

// The run lengths in five_runs count UTF-16 units of this text, so a change of wording here shifts
// where the fonts and sizes change.
constexpr std::u16string_view kHighlightingText
    = u"Highlighting follows the selection through runs of different fonts and sizes. The buttons below move "
      u"the highlighted range thirty characters on, to the next or the previous word, or back home, and make it "
      u"one character longer or shorter. The text engine measures each line's part of the range and paints "
      u"behind it, line by line, so that a range crossing a line end is shown on both lines. The runs of "
      u"the text change font and size along the way, and the highlight keeps to the characters it covers "
      u"whatever their face, its height that of the whole line. The paragraph then runs on a little "
      u"longer, so that there is room enough to move the highlight through all of it.";

// The text pane draws the window's text whenever the window shows it.
OSStatus draw_text_pane(EventHandlerCallRef, EventRef, void* data);
// A press in the text of the hit testing and clipboard testing windows.
OSStatus text_pane_click(EventHandlerCallRef, EventRef event, void* data);

// The width is a Fixed with 16 fraction bits: a window 500 pixels wide gives 500 << 16, which is
// 500.0.
Fixed text_width(WindowRef window)
{
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    return Fixed(bounds.right - bounds.left) << 16;
}

OSStatus draw_text_pane(EventHandlerCallRef, EventRef, void* data)
{
    DrawDemoWindowText(static_cast<WindowRef>(data));
    return noErr;
}

// Shared by all the demonstration windows. Whatever is not handled returns eventNotHandledErr, so
// that the event goes on to the standard window handler.
OSStatus demo_window_event(EventHandlerCallRef, EventRef event, void* data)
{
    WindowRef window = static_cast<WindowRef>(data);
    // Returning noErr keeps the standard handler from closing the window a second time after
    // CloseDemoWindow has disposed of it and its record.
    if (GetEventClass(event) == kEventClassWindow && GetEventKind(event) == kEventWindowClose) {
        CloseDemoWindow(window);
        return noErr;
    }
    // Repeats count as presses, so a held arrow key keeps the caret moving.
    if (GetEventClass(event) == kEventClassKeyboard
        && (GetEventKind(event) == kEventRawKeyDown || GetEventKind(event) == kEventRawKeyRepeat)) {
        UInt32 code = 0;
        if (GetEventParameter(event, kEventParamKeyCode, typeUInt32, nullptr, sizeof code, nullptr, &code) == noErr
            && HandleDemoWindowKey(window, UInt16(code)))
            return noErr;
        return eventNotHandledErr;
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

namespace {

// One stretch of the sample text in a single style. Runs are laid end to end in the order listed,
// so a run's start is the sum of the lengths before it, counted in UTF-16 units.
struct DemoRun {
    UniCharCount length; // kATSUToTextEnd: the rest
    const char* font;
    SInt16 size;
    Style face;
};

// The command becomes the control's command ID, and a press comes back through demo_window_event
// as a command event with that ID.
struct DemoButton {
    CFStringRef title;
    UInt32 command;
};

// A closable document window of the demonstration kind with its title; none when it
// cannot be made.
WindowRef new_demo_window(const char* titleText, const Rect& content)
{
    // The window kind set below is what makes GetDemoWindowRecord accept the window; the caller
    // still has to store a record in its reference constant.
    WindowRef window = nullptr;
    if (CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute, &content,
            &window)
        != noErr)
        return nullptr;
    Str255 title;
    CopyCStringToPascal(titleText, title);
    SetWTitle(window, title);
    SetWindowKind(window, kDemoWindowKind);
    return window;
}

// Builds a text window in the order its parts depend on each other: window, record with its text
// and styles, controls, handlers, line breaks, then the first drawing. Failure to make the window
// or its text returns null with everything released; a control that cannot be made is left out and
// the window opens without it.
WindowRef open_demo_window(const char* titleText, SInt32 kind, std::u16string_view sample,
    const std::vector<DemoRun>& runs, const std::vector<DemoButton>& buttons)
{
    const Rect content { 60, 60, 420, 560 };
    WindowRef window = new_demo_window(titleText, content);
    if (!window)
        return nullptr;

    auto* record = new DemoWindowRecord;
    record->kind = kind;
    const std::vector<UniChar> text(sample.begin(), sample.end());
    std::vector<UniCharCount> lengths;
    std::vector<ATSUStyle> styles;
    bool ok = true;
    UniCharCount covered = 0;
    for (const DemoRun& run : runs) {
        Str255 font;
        CopyCStringToPascal(run.font, font);
        ATSUStyle style = nullptr;
        if (NewStyleFromFontName(font, run.size, run.face, nullptr, &style) != noErr) {
            ok = false;
            break;
        }
        // Lengths are clamped to what is left of the text, so the runs never reach past its end.
        // With the first four of five_runs taken, covered is 243 + 36 + 143 + 43 = 465, and the
        // last run gets the text's size less 465.
        const UniCharCount length
            = run.length == kATSUToTextEnd ? UniCharCount(text.size()) - covered : std::min<UniCharCount>(run.length, UniCharCount(text.size()) - covered);
        covered += length;
        lengths.push_back(length);
        styles.push_back(style);
    }
    // The record is not yet attached to the window, so CloseDemoWindow could not find it and the
    // parts are released by hand. Styles are disposed of here only while the record's runStyles is
    // empty; otherwise they are left to DisposeDemoWindowText, as a second disposal would hit
    // freed styles.
    if (!ok || SetDemoWindowText(*record, text, lengths, styles) != noErr) {
        if (record->runStyles.empty())
            for (ATSUStyle style : styles)
                (void)ATSUDisposeStyle(style); // never handed to the record
        DisposeDemoWindowText(*record);
        delete record;
        DisposeWindow(window);
        return nullptr;
    }
    // From here the window owns the record. The handlers installed below reach it only through
    // this reference constant, so it has to be set before they can run.
    SetWRefCon(window, SRefCon(record));

    const SInt16 height = content.bottom - content.top;
    SInt16 left = 10;
    for (const DemoButton& b : buttons) {
        // The window is 360 high, so buttons span 330 to 350. Each is 74 wide and starts 80 after
        // the last: the first runs from 10 to 84, and the sixth from 410 to 484, still inside the
        // 500 pixel width.
        const Rect frame { SInt16(height - kButtonBand + 10), left, SInt16(height - 10), SInt16(left + 74) };
        ControlRef button = nullptr;
        if (CreatePushButtonControl(window, &frame, b.title, &button) == noErr)
            SetControlCommandID(button, b.command);
        left = SInt16(left + 80);
    }
    const Rect textArea { 0, 0, SInt16(height - kButtonBand), SInt16(content.right - content.left) };
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &textArea, 0, &pane) == noErr && pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(pane, draw_text_pane, 1, &draw, window, nullptr); // drawn on opening anyway
        // These are the same two kinds that HandleDemoWindowClick accepts; a further clickable
        // kind has to be added in both places.
        if (kind == kDemoHitTestingWindow || kind == kDemoClipboardTestingWindow) {
            const EventTypeSpec click { kEventClassControl, kEventControlClick };
            (void)InstallControlEventHandler(pane, text_pane_click, 1, &click, window, nullptr); // else clicks do nothing
        }
    }
    // The count passed to InstallWindowEventHandler below has to match the entries in this table.
    static const EventTypeSpec kEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassCommand, kEventCommandProcess }, { kEventClassKeyboard, kEventRawKeyDown },
        { kEventClassKeyboard, kEventRawKeyRepeat } };
    InstallWindowEventHandler(window, NewEventHandlerUPP(demo_window_event), 4, kEvents, window, nullptr);
    (void)BreakDemoWindowLines(*record, text_width(window)); // a failed break draws one line
    ShowWindow(window);
    DrawDemoWindowText(window);
    return window;
}

// The left and right of a highlighted part of a line, from the line's start.
void part_extent(const DemoWindowRecord& record, const DemoLineRange& part, Fixed* left, Fixed* right)
{
    *left = *right = 0;
    (void)ATSUOffsetToPosition(record.layout, part.start, left); // an offset inside the text always has one
    // An offset at a line end is ambiguous: it closes one line and opens the next, and its
    // position is taken as the start of the next. Such an end is therefore measured from the start
    // of its own line instead.
    const UniCharArrayOffset end = part.start + part.length;
    const bool lineEnd = std::find(record.lineEnds.begin(), record.lineEnds.end(), end) != record.lineEnds.end();
    if (!lineEnd) {
        (void)ATSUOffsetToPosition(record.layout, end, right);
        return;
    }
    // A line's end is the next line's start: its extent is the line's own width.
    UniCharArrayOffset lineStart = 0;
    // With line ends 80 and 150, a part ending at 150 leaves lineStart at 80 and measures 80 to
    // 150; one ending at 80 stops at once with lineStart 0 and measures 0 to 80.
    for (UniCharArrayOffset e : record.lineEnds) {
        if (e == end)
            break;
        lineStart = e;
    }
    ATSUTextMeasurement after = 0;
    (void)ATSUMeasureText(record.layout, lineStart, end - lineStart, nullptr, &after, nullptr, nullptr);
    *right = after;
}

}

WindowRef OpenParagraphsDemoWindow()
{
    return open_demo_window("Paragraphs", kDemoParagraphsWindow, kParagraphsText, { { kATSUToTextEnd, "Chicago", 12, 0 } },
        { { CFSTR("Bigger"), kDemoBiggerCommand }, { CFSTR("Smaller"), kDemoSmallerCommand } });
}

namespace {

// The runs of the highlighting and clipboard testing windows.
const std::vector<DemoRun>& five_runs()
{
    // Built once and shared by the highlighting, hit testing and clipboard testing windows. The
    // last entry takes whatever text the first four leave.
    static const std::vector<DemoRun> runs { { 243, "Times", 16, 0 }, { 36, "Helvetica", 20, underline },
        { 143, "Times", 16, 0 }, { 43, "Courier", 20, Style(italic | underline) }, { kATSUToTextEnd, "Times", 16, 0 } };
    return runs;
}

// Decides whether DrawDemoWindowText paints a highlight; the paragraphs and font menu windows draw
// plain text.
bool shows_selection(const DemoWindowRecord& record)
{
    return record.kind == kDemoHighlightingWindow || record.kind == kDemoClipboardTestingWindow
        || record.kind == kDemoHitTestingWindow;
}

// A press in the text: the caret goes there, and the selection follows the mouse while
// the button stays down.
OSStatus text_pane_click(EventHandlerCallRef, EventRef event, void* data)
{
    WindowRef window = static_cast<WindowRef>(data);
    Point where {};
    if (GetEventParameter(event, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr, &where) != noErr)
        return eventNotHandledErr;
    // GlobalToLocal and GetMouse both work in the current port's coordinates, so the window's port
    // has to be in place before either is called.
    StSaveGWorld saved(GetWindowPort(window));
    GlobalToLocal(&where);
    if (!HandleDemoWindowClick(window, where, TickCount(), false))
        return eventNotHandledErr;
    // The loop holds on to the event until the button is released. The press itself passes false
    // for extend and sets the caret; each later position passes true and stretches the selection
    // from there.
    while (StillDown()) {
        Point now {};
        GetMouse(&now);
        (void)HandleDemoWindowClick(window, now, TickCount(), true); // the same window throughout
    }
    return noErr;
}

// Lets OpenDemoClipboardWindow keep to a single clipboard window and lets "Copy" refresh it if it
// is open. Windows of other kinds give no record and are passed over.
WindowRef find_clipboard_window()
{
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
        if (const DemoWindowRecord* record = GetDemoWindowRecord(w); record && record->kind == kDemoClipboardWindow)
            return w;
    return nullptr;
}

// Each pane framed with its title above the clipboard's text in that form.
void draw_clipboard_panes(WindowRef window)
{
    CGrafPtr port = GetWindowPort(window);
    StSaveGWorld saved(port);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    EraseRect(&bounds);
    // The Quartz context is begun only at the first pane whose text can be read, shared by the
    // panes after it, and ended once below the loop. If no pane can be read, none is begun.
    CGContextRef context = nullptr;
    for (int pane = 0; pane < kDemoClipboardPaneCount; ++pane) {
        const Rect frame = DemoClipboardPaneFrame(window, pane);
        FrameRect(&frame);
        Str255 title;
        CopyCStringToPascal(DemoClipboardPaneTitle(DemoClipboardPane(pane)), title);
        TextFont(applFont);
        TextSize(9);
        MoveTo(SInt16(frame.left + 4), SInt16(frame.top - 4));
        DrawString(title);
        DemoWindowRecord text;
        text.kind = kDemoClipboardWindow;
        if (SetDemoClipboardPaneText(text, DemoClipboardPane(pane)) != noErr)
            continue; // an unreadable pane stays empty
        if (context || QDBeginCGContext(port, &context) == noErr) {
            ATSUAttributeTag tag = kATSUCGContextTag;
            ByteCount size = sizeof context;
            ATSUAttributeValuePtr value = &context;
            Rect inner = frame;
            InsetRect(&inner, 4, 4);
            CGContextSaveGState(context);
            // Quartz measures y from the port's bottom, so the rectangle's lower edge is
            // bounds.bottom - inner.bottom. In a port 360 high, the first pane's inner box runs
            // from 24 to 171 down the window, which gives a clip with y 189 and height 147.
            CGContextClipToRect(context, CGRectMake(inner.left - bounds.left, bounds.bottom - inner.bottom,
                inner.right - inner.left, inner.bottom - inner.top));
            if (ATSUSetLayoutControls(text.layout, 1, &tag, &size, &value) == noErr)
                (void)DrawLayoutInBox(text.layout, &inner); // a pane that cannot be laid out stays empty
            // Takes this pane's clip off again; without it the next pane would be clipped to the
            // intersection of both boxes and show nothing.
            CGContextRestoreGState(context);
        }
        DisposeDemoWindowText(text);
    }
    if (context)
        QDEndCGContext(port, &context);
    QDFlushPortBuffer(port, nullptr);
}

}

WindowRef OpenHighlightingDemoWindow()
{
    return open_demo_window("Hilighting, Carets & Cursor movements", kDemoHighlightingWindow, kHighlightingText,
        five_runs(),
        { { CFSTR("Hilight next 30"), kDemoNext30Command }, { CFSTR("Next word"), kDemoNextWordCommand },
            { CFSTR("Previous word"), kDemoPreviousWordCommand }, { CFSTR("Home"), kDemoHomeCommand },
            { CFSTR("++"), kDemoLongerCommand }, { CFSTR("--"), kDemoShorterCommand } });
}

WindowRef OpenHitTestingDemoWindow()
{
    // open_demo_window has already drawn the text with each line's own height, so it is drawn
    // again once the common ascent and descent are set. The descent is what remains of the line
    // height: a line height of 24 with an ascent of 18 gives 6.
    WindowRef window = open_demo_window("Hit Testing", kDemoHitTestingWindow, kHighlightingText, five_runs(), {});
    if (DemoWindowRecord* record = window ? GetDemoWindowRecord(window) : nullptr) {
        // Every line as high as the highest, so that a click's line is found by its height.
        (void)SetLayoutAscentDescent(record->layout, record->ascent, record->lineHeight - record->ascent); // else lines keep their own
        DrawDemoWindowText(window);
    }
    return window;
}

WindowRef OpenClipboardTestingDemoWindow()
{
    return open_demo_window("Clipboard Testing", kDemoClipboardTestingWindow, kHighlightingText, five_runs(),
        { { CFSTR("Show Clipboard"), kDemoShowClipboardCommand }, { CFSTR("Copy"), kDemoCopyCommand } });
}

// Returns false for windows without click handling, which text_pane_click turns into an unhandled
// event.
Boolean HandleDemoWindowClick(WindowRef window, Point local, UInt32 when, Boolean extend)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record || (record->kind != kDemoHitTestingWindow && record->kind != kDemoClipboardTestingWindow))
        return false;
    ClickDemoText(*record, local, when, GetDblTime(), extend);
    // Drawn directly rather than invalidated, because the tracking loop in text_pane_click does
    // not return to the event loop until the button is up, and the selection has to follow the
    // mouse meanwhile.
    DrawDemoWindowText(window);
    return true;
}

WindowRef OpenDemoClipboardWindow()
{
    // An open clipboard window is reused and redrawn, so a second call shows the current clipboard
    // without making another window.
    if (WindowRef open = find_clipboard_window()) {
        SelectWindow(open);
        draw_clipboard_panes(open);
        return open;
    }
    WindowRef window = new_demo_window("Clipboard", Rect { 80, 600, 440, 1100 });
    if (!window)
        return nullptr;
    // This record carries only its kind. The panes' text is loaded into temporary records while
    // drawing, and the kind alone sends DrawDemoWindowText to draw_clipboard_panes.
    auto* record = new DemoWindowRecord;
    record->kind = kDemoClipboardWindow;
    SetWRefCon(window, SRefCon(record));
    Rect all;
    GetWindowPortBounds(window, &all);
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &all, 0, &pane) == noErr && pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(pane, draw_text_pane, 1, &draw, window, nullptr); // drawn on opening anyway
    }
    static const EventTypeSpec kEvents[] = { { kEventClassWindow, kEventWindowClose } };
    InstallWindowEventHandler(window, NewEventHandlerUPP(demo_window_event), 1, kEvents, window, nullptr);
    ShowWindow(window);
    draw_clipboard_panes(window);
    return window;
}

namespace {

// The popup reports the top-level item chosen; a submenu's choices come through
// HandleDemoFontMenuChoice with the submenu's ID.
OSStatus font_popup_changed(EventHandlerCallRef, EventRef, void* data)
{
    WindowRef window = static_cast<WindowRef>(data);
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    ControlRef popup = nullptr;
    if (!record)
        return eventNotHandledErr;
    // The same signature and number are given to the popup in OpenFontMenuDemoWindow; the two have
    // to agree or choices are not found.
    const ControlID id { FOUR_CHAR_CODE("font"), 0 };
    if (GetControlByID(window, &id, &popup) != noErr || !popup)
        return eventNotHandledErr;
    return HandleDemoFontMenuChoice(window, MenuID(record->fontMenuID), MenuItemIndex(GetControlValue(popup)))
        ? OSStatus(noErr)
        : OSStatus(eventNotHandledErr);
}

}

WindowRef OpenFontMenuDemoWindow()
{
    // Chosen before the window is opened, so that running out of menu IDs leaves nothing to undo.
    const MenuID menuID = FindUnusedDemoMenuID();
    if (menuID == 0)
        return nullptr;
    WindowRef window = open_demo_window("Font Menu", kDemoFontMenuWindow, kParagraphsText,
        { { kATSUToTextEnd, "Chicago", 24, 0 } }, {});
    if (!window)
        return nullptr;
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    Str255 title;
    CopyCStringToPascal("Fonts", title);
    MenuRef menu = NewMenu(menuID, title);
    // The record's fontMenuID is still 0 here, so closing the window does not look for a menu to
    // delete.
    if (!menu) {
        CloseDemoWindow(window);
        return nullptr;
    }
    // Puts the menu in the menu list without showing it in the menu bar. The popup finds it there
    // by ID, and so does RemoveDemoFontMenu through GetMenuHandle.
    InsertMenu(menu, kInsertHierarchicalMenu);
    record->fontMenuID = menuID;
    Handle map = nullptr;
    SInt16 submenus = 0;
    const OSStatus built = BuildATSUIFontMenu(menu, MenuID(menuID + 1), &submenus, &map);
    // Stored before the result is checked, so that after a failed build CloseDemoWindow also
    // removes the submenus and map reported so far.
    record->fontSubmenuCount = submenus;
    record->fontMenuMap = map;
    if (built != noErr) {
        CloseDemoWindow(window);
        return nullptr;
    }
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    const Rect frame { SInt16(bounds.bottom - kButtonBand + 10), 10, SInt16(bounds.bottom - 10), 250 };
    ControlRef popup = nullptr;
    if (CreatePopupButtonControl(window, &frame, CFSTR("Fonts"), menuID, false, -1, 0, 0, &popup) == noErr && popup) {
        const ControlID id { FOUR_CHAR_CODE("font"), 0 };
        (void)SetControlID(popup, &id); // found by this ID when the popup reports a choice
        // The popup's value is the chosen item's number, so its range has to reach the last item
        // for each top-level item to be selectable.
        SetControlMaximum(popup, SInt16(CountMenuItems(menu)));
        const EventTypeSpec changed { kEventClassControl, kEventControlValueFieldChanged };
        (void)InstallControlEventHandler(popup, font_popup_changed, 1, &changed, window, nullptr); // choices then do nothing
    }
    (void)ShowDemoFontFeaturesWindow(window); // the text stays usable without it
    return window;
}

MenuID FindUnusedDemoMenuID()
{
    // Steps of 100 leave room for submenus, which are numbered from the ID after the menu's own:
    // with 20000 in use the result is 20100 and its submenus start at 20101. Only the multiples of
    // 100 themselves are tested.
    for (SInt32 id = 20000; id <= 32700; id += 100)
        if (!GetMenuHandle(MenuID(id)))
            return MenuID(id);
    return 0;
}

Boolean HandleDemoFontMenuChoice(WindowRef window, MenuID menuID, MenuItemIndex item)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record || record->kind != kDemoFontMenuWindow || record->runStyles.empty() || !record->fontMenuMap)
        return false;
    SInt16 instance = kFontDefaultInstance;
    // Looked up before the style is touched, so an item without a font leaves the text as it was.
    // Only the first run's style changes, which covers the whole text because this window is
    // opened with a single run.
    const ATSUFontID font = LookUpFontMenuItem(menuID, SInt16(item), record->fontMenuMap, &instance);
    if (font == 0)
        return false;
    // A new font starts from its own feature defaults.
    (void)ATSUClearFontFeatures(record->runStyles.front(), kATSUClearAll, nullptr, nullptr); // a live style clears
    if (ApplyFontInstance(record->runStyles.front(), font, instance) != noErr)
        return false;
    // Comes after the style change, since a different font alters the glyph widths that the line
    // breaks depend on.
    RebreakDemoWindowText(window);
    if (GetDemoFontFeaturesWindow())
        (void)ShowDemoFontFeaturesWindow(window); // refilled for the new font; none shown is no failure
    return true;
}

void RebreakDemoWindowText(WindowRef window)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record || !record->layout)
        return;
    (void)BreakDemoWindowLines(*record, text_width(window)); // a failed break draws one line
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    InvalWindowRect(window, &bounds);
}

// A failing Gestalt call counts as no Aqua layout.
Boolean DemoMenuBarHasAquaLayout()
{
    SInt32 attributes = 0;
    return Gestalt(gestaltMenuMgrAttr, &attributes) == noErr && (attributes & gestaltMenuMgrAquaLayoutMask) != 0;
}

void RemoveDemoFontMenu(DemoWindowRecord& record)
{
    if (record.fontMenuID != 0) {
        // Index 0 is the font menu itself and the rest are its submenus, on consecutive IDs: a
        // menu 20000 with 3 submenus removes 20000 to 20003. IDs without a menu are skipped, which
        // covers a build that stopped part way.
        for (SInt32 i = 0; i <= record.fontSubmenuCount; ++i) {
            const MenuID id = MenuID(record.fontMenuID + i);
            // The handle is fetched first, because once DeleteMenu has taken the menu off the list
            // its ID no longer leads to it.
            if (MenuRef m = GetMenuHandle(id)) {
                DeleteMenu(id);
                DisposeMenu(m);
            }
        }
    }
    if (record.fontMenuMap)
        (void)DisposeMenuMap(record.fontMenuMap); // nothing to report when closing
    // Cleared so that a second call finds nothing to dispose of.
    record.fontMenuID = 0;
    record.fontSubmenuCount = 0;
    record.fontMenuMap = nullptr;
}

Rect DemoClipboardPaneFrame(WindowRef window, int pane)
{
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    // Two by two, each with a title line above its frame.
    const SInt16 width = SInt16((bounds.right - bounds.left - 30) / 2);
    // The 50 pixels are two title lines of 20 and a bottom margin of 10, as the 30 above are three
    // gaps of 10. In a window 500 by 360 each pane is 235 by 155, and pane 3 (right column, lower
    // row) runs from 255 to 490 across and from 195 to 350 down.
    const SInt16 height = SInt16((bounds.bottom - bounds.top - 50) / 2);
    const SInt16 left = SInt16(bounds.left + 10 + (pane % 2) * (width + 10));
    const SInt16 top = SInt16(bounds.top + 20 + (pane / 2) * (height + 20));
    return Rect { top, left, SInt16(top + height), SInt16(left + width) };
}

DemoWindowRecord* GetDemoWindowRecord(WindowRef window)
{
    // The order matters: the pointer is tested before its kind is read, and the kind before the
    // reference constant is cast. Another kind of window may keep something else in its reference
    // constant, which would then be read as a record.
    if (!window || !IsValidWindowPtr(window) || GetWindowKind(window) != kDemoWindowKind)
        return nullptr;
    return reinterpret_cast<DemoWindowRecord*>(GetWRefCon(window));
}

void DrawDemoWindowText(WindowRef window)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (record && record->kind == kDemoClipboardWindow) {
        draw_clipboard_panes(window);
        return;
    }
    if (!record || !record->layout)
        return;
    // Broken again on each draw, so the line ends match the window's present width and the
    // record's present styles before the highlight and the lines are taken from them.
    if (BreakDemoWindowLines(*record, text_width(window)) != noErr)
        return;
    CGrafPtr port = GetWindowPort(window);
    StSaveGWorld saved(port);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    Rect textArea = bounds;
    textArea.bottom = SInt16(std::max<int>(bounds.top, bounds.bottom - kButtonBand));
    EraseRect(&textArea);
    // The highlight is painted before the text, so the glyphs land on top of it. One rectangle is
    // painted for each line the selection touches.
    if (shows_selection(*record)) {
        const RGBColor highlight { 0xB4B4, 0xD5D5, 0xFEFE };
        RGBForeColor(&highlight);
        for (const DemoLineRange& part : DemoHighlightRanges(*record)) {
            Fixed left = 0, right = 0;
            part_extent(*record, part, &left, &right);
            // 1 << 16 is 1.0 in Fixed. An empty selection with left and right both at 100.0
            // becomes a bar from 100.0 to 101.0, where PaintRect would otherwise paint nothing.
            right = std::max(right, left + (1 << 16)); // a caret is one pixel wide
            const Rect r { SInt16(FixRound(part.top)), SInt16(FixRound(record->originH + left)),
                SInt16(FixRound(part.bottom)), SInt16(FixRound(record->originH + right)) };
            PaintRect(&r);
        }
        // Puts the port's pen colour back, so that later QuickDraw drawing does not come out in
        // the highlight colour.
        ForeColor(blackColor);
    }
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) != noErr)
        return;
    // Clipped to the text area; Quartz's y runs up from the port's bottom.
    const double height = bounds.bottom - bounds.top;
    // The clip starts at y = kButtonBand because the band lies at Quartz's bottom edge. A window
    // 500 by 360 clips to 320 pixels of height above the band, so long text cannot run over the
    // buttons.
    CGContextSaveGState(context);
    CGContextClipToRect(context, CGRectMake(0, kButtonBand, bounds.right - bounds.left, height - kButtonBand));
    ATSUAttributeTag tag = kATSUCGContextTag;
    ByteCount size = sizeof context;
    ATSUAttributeValuePtr value = &context;
    if (ATSUSetLayoutControls(record->layout, 1, &tag, &size, &value) == noErr) {
        UniCharArrayOffset start = 0;
        // The baseline is counted down from the top and turned over for each line: in a window 360
        // high, a baseline at 30 is drawn at y 330, and with a line height of 20 the next one at
        // 310.
        Fixed baseline = record->originV;
        for (UniCharArrayOffset end : record->lineEnds) {
            // A paragraph's break ends its line without a glyph of its own.
            UniCharArrayOffset drawn = end;
            while (drawn > start && (record->text[drawn - 1] == '\n' || record->text[drawn - 1] == '\r'))
                --drawn;
            (void)ATSUDrawText(record->layout, start, drawn - start, record->originH, X2Fix(height) - baseline);
            // Moves on even when the line held nothing but its break, so an empty paragraph still
            // takes up a line. The next line starts at end, not at drawn, which skips the break
            // characters.
            baseline += record->lineHeight;
            start = end;
        }
        CGContextRef none = nullptr;
        value = &none;
        (void)ATSUSetLayoutControls(record->layout, 1, &tag, &size, &value); // the context goes with this call
    }
    CGContextRestoreGState(context);
    QDEndCGContext(port, &context);
    QDFlushPortBuffer(port, nullptr);
}

Boolean HandleDemoWindowCommand(WindowRef window, UInt32 command)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record)
        return false;
    // Pairs each button command with its selection move. The loop below also tests the window's
    // kind, so these commands count as unhandled in other windows.
    static const struct {
        UInt32 command;
        DemoSelectionMove move;
    } kMoves[] = { { kDemoNext30Command, kDemoHighlightNext30 }, { kDemoNextWordCommand, kDemoNextWord },
        { kDemoPreviousWordCommand, kDemoPreviousWord }, { kDemoHomeCommand, kDemoHome },
        { kDemoLongerCommand, kDemoLonger }, { kDemoShorterCommand, kDemoShorter } };
    bool handled = false;
    for (const auto& m : kMoves)
        if (m.command == command && record->kind == kDemoHighlightingWindow) {
            MoveDemoSelection(*record, m.move);
            handled = true;
        }
    if (command == kDemoShowClipboardCommand && record->kind == kDemoClipboardTestingWindow)
        return OpenDemoClipboardWindow() != nullptr;
    // Counts as handled whether or not the copy succeeds. The testing window's own text does not
    // change, so it returns before the invalidation below and only an open clipboard window is
    // redrawn.
    if (command == kDemoCopyCommand && record->kind == kDemoClipboardTestingWindow) {
        // An empty selection beeps and leaves the clipboard as it was.
        if (CopyDemoSelection(*record) != noErr)
            SysBeep(1);
        else if (WindowRef clipboard = find_clipboard_window())
            draw_clipboard_panes(clipboard);
        return true;
    }
    if (command == kDemoBiggerCommand || command == kDemoSmallerCommand) {
        (void)ChangeDemoTextSize(*record, command == kDemoBiggerCommand ? kDemoSizeStep : SInt16(-kDemoSizeStep),
            text_width(window)); // a style refusing its size keeps the old one
        handled = true;
    }
    if (!handled)
        return false;
    // Reached after a selection move or a size change; the window is redrawn at the next update
    // rather than here.
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    InvalWindowRect(window, &bounds);
    return true;
}

Boolean HandleDemoWindowKey(WindowRef window, UInt16 keyCode)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    // Keys other than the two arrows are refused, so that the event stays available to other
    // handlers.
    if (!record || record->kind != kDemoHighlightingWindow || (keyCode != kVK_LeftArrow && keyCode != kVK_RightArrow))
        return false;
    if (MoveDemoCaret(*record, keyCode == kVK_RightArrow) != noErr)
        return false;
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
    if (record->kind == kDemoFontMenuWindow)
        CloseDemoFontFeaturesWindow(); // its controls change this window's styles
    // Detaches the record first, so that a handler called while the window is being disposed of
    // finds none and leaves it alone.
    SetWRefCon(window, 0);
    DisposeWindow(window); // its popup names the font menu, so the window goes first
    RemoveDemoFontMenu(*record);
    // The text and its styles are released only after the features window and the window itself
    // are gone, as both refer to them; the record that holds them goes last.
    DisposeDemoWindowText(*record);
    delete record;
}

// Works from the line ends of the latest break and does not break the text itself, so it needs a
// window whose lines have already been broken.
void DrawDemoTextRotations(WindowRef window)
{
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    if (!record || !record->layout || record->lineEnds.empty())
        return;
    CGrafPtr port = GetWindowPort(window);
    StSaveGWorld saved(port);
    Rect bounds;
    GetWindowPortBounds(window, &bounds);
    EraseRect(&bounds);
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) != noErr)
        return;
    ATSUAttributeTag tags[2] = { kATSUCGContextTag, kATSULineRotationTag };
    ByteCount sizes[2] = { sizeof context, sizeof(Fixed) };
    Fixed rotation = 0;
    ATSUAttributeValuePtr values[2] = { &context, &rotation };
    const Fixed height = Long2Fix(bounds.bottom - bounds.top);
    UniCharArrayOffset end = record->lineEnds.front();
    // Trailing breaks and spaces are cut, so only the visible part of the first line is turned: a
    // line ending in a space and a newline loses two characters.
    while (end > 0 && (record->text[end - 1] == '\n' || record->text[end - 1] == '\r' || record->text[end - 1] == ' '))
        --end;
    for (int step = 0; step < 19; ++step) {
        // The values array points at this variable, so a new angle only has to be stored before
        // the controls are set again. Steps 0 to 18 give 0, -5 and so on to -90 degrees.
        rotation = Long2Fix(-5 * step);
        if (ATSUSetLayoutControls(record->layout, 2, tags, sizes, values) != noErr)
            break;
        (void)ATSUDrawText(record->layout, 0, end, record->originH, height - record->originV); // a line that cannot be drawn leaves its place empty
    }
    CGContextRef none = nullptr;
    // The layout is the window's own and keeps its controls, so the rotation goes back to 0;
    // otherwise the next DrawDemoWindowText would draw its lines at the last angle. A break out of
    // the loop also passes through here.
    rotation = 0;
    values[0] = &none;
    (void)ATSUSetLayoutControls(record->layout, 2, tags, sizes, values); // the context goes with this call
    QDEndCGContext(port, &context);
    QDFlushPortBuffer(port, nullptr);
}
