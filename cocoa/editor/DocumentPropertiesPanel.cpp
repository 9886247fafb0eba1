#include "cocoa/editor/DocumentPropertiesPanel.h"

#include "cocoa/ZQTextView.h"
#include "cocoa/editor/EditorDocument.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "foundation/ResetRegistry.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <array>

namespace {

constexpr std::size_t kRows = std::size(lv::editor::kPropertyKeys);
constexpr const char* kLabels[kRows] = { "Author", "Company", "Copyright", "Title", "Subject", "Keywords", "Comment" };
constexpr SInt16 kRowHeight = 28, kLabelWidth = 80, kFieldWidth = 260, kMargin = 12;

struct Panel {
    WindowRef window = nullptr;
    std::array<ControlRef, kRows> fields {};
    ControlRef apply = nullptr;
    std::array<std::string, kRows> texts {}; // what the fields hold, also without a window
};

Panel& panel()
{
    static Panel p;
    return p;
}

void forget_dead_window()
{
    Panel& p = panel();
    if (p.window && IsValidWindowPtr(p.window))
        return;
    p.window = nullptr;
    p.fields = {};
    p.apply = nullptr;
}

std::string field_text(std::size_t row)
{
    Panel& p = panel();
    ControlRef control = p.fields[row];
    if (!control)
        return p.texts[row];
    return lv::editor::control_text(control);
}

void show_field(std::size_t row, const std::string& text)
{
    Panel& p = panel();
    p.texts[row] = text;
    if (ControlRef control = p.fields[row]) {
        lv::editor::set_control_text(control, text);
        Draw1Control(control);
    }
}

// A click in a field gives the panel the keyboard, as a panel that becomes key does;
// the field then takes the focus by the standard handling.
OSStatus field_click(EventHandlerCallRef, EventRef, void*)
{
    if (panel().window)
        (void)SetUserFocusWindow(panel().window); // typing reaches the field only with the panel in focus
    return eventNotHandledErr;
}

OSStatus apply_hit(EventHandlerCallRef, EventRef, void*)
{
    (void)lv::editor::apply_document_properties();
    return noErr;
}

void reset_properties_panel()
{
    forget_dead_window();
    Panel& p = panel();
    p.texts = {};
}
const lv::RegisterReset g_reset_properties_panel("document properties panel", 532, reset_properties_panel);

}

namespace lv::editor {

WindowRef make_document_properties_panel()
{
    forget_dead_window();
    Panel& p = panel();
    if (p.window)
        return p.window;
    const SInt16 height = SInt16(kMargin * 2 + (kRows + 1) * kRowHeight);
    const SInt16 width = SInt16(kMargin * 3 + kLabelWidth + kFieldWidth);
    const Rect bounds { 120, 520, SInt16(120 + height), SInt16(520 + width) };
    if (CreateNewWindow(kFloatingWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute, &bounds,
            &p.window)
        != noErr) {
        p.window = nullptr;
        return nullptr;
    }
    (void)SetWindowTitleWithCFString(p.window, CFSTR("Document Properties")); // only a label
    for (std::size_t i = 0; i < kRows; ++i) {
        const SInt16 top = SInt16(kMargin + i * kRowHeight);
        Rect label { SInt16(top + 3), kMargin, SInt16(top + 21), SInt16(kMargin + kLabelWidth) };
        CFStringRef title = lv::cfstring_create_utf8(kLabels[i]);
        ControlRef text = nullptr;
        (void)CreateStaticTextControl(p.window, &label, title, nullptr, &text); // a missing label is only missing
        CFRelease(title);
        Rect field { top, SInt16(kMargin * 2 + kLabelWidth), SInt16(top + 22), SInt16(kMargin * 2 + kLabelWidth + kFieldWidth) };
        CFStringRef value = lv::cfstring_create_utf8(p.texts[i]);
        if (CreateEditUnicodeTextControl(p.window, &field, value, false, nullptr, &p.fields[i]) != noErr) {
            p.fields[i] = nullptr;
        } else {
            static const EventTypeSpec kClick[] = { { kEventClassControl, kEventControlClick } };
            (void)InstallControlEventHandler(p.fields[i], field_click, 1, kClick, nullptr, nullptr); // else a click only focuses
        }
        CFRelease(value);
    }
    const SInt16 top = SInt16(kMargin + kRows * kRowHeight + 4);
    Rect button { top, SInt16(width - kMargin - 80), SInt16(top + 22), SInt16(width - kMargin) };
    if (CreatePushButtonControl(p.window, &button, CFSTR("Apply"), &p.apply) == noErr && p.apply) {
        static const EventTypeSpec kHit[] = { { kEventClassControl, kEventControlHit } };
        (void)InstallControlEventHandler(p.apply, apply_hit, 1, kHit, nullptr, nullptr); // else it does nothing
    }
    return p.window;
}

void load_document_properties()
{
    forget_dead_window();
    EditorDocument* doc = front_document();
    for (std::size_t i = 0; i < kRows; ++i) {
        std::string value;
        if (doc) {
            const auto& props = doc->properties();
            if (auto it = props.find(kPropertyKeys[i]); it != props.end())
                value = it->second;
        }
        show_field(i, value);
    }
}

void focus_document_properties()
{
    Panel& p = panel();
    if (!p.window || !p.fields[0])
        return;
    (void)SetUserFocusWindow(p.window); // typing reaches the fields only with the panel in focus
    (void)SetKeyboardFocus(p.window, p.fields[0], kControlFocusNextPart);
}

void unfocus_document_properties()
{
    Panel& p = panel();
    if (p.window && GetUserFocusWindow() == p.window)
        (void)SetUserFocusWindow(nullptr); // the keyboard goes back to the front document
}

bool apply_document_properties()
{
    forget_dead_window();
    EditorDocument* doc = front_document();
    if (!doc)
        return false;
    // Each changed property is an undo step of the document's window; the panel shows
    // what an undo or redo puts back.
    ZQTextView* view = document_view(front_document_window());
    lv::UndoManager* undo = view ? &view->undoManager() : nullptr;
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::string value = field_text(i);
        panel().texts[i] = value;
        doc->set_property(kPropertyKeys[i], value, undo, [undo] {
            // Only an undone or redone change: while applying, the fields below this one
            // still hold what the user typed.
            if (undo && (undo->isUndoing() || undo->isRedoing()))
                load_document_properties();
        });
    }
    return true;
}

std::string document_property_field(std::size_t row) { return row < kRows ? field_text(row) : std::string(); }

void set_document_property_field(std::size_t row, const std::string& text)
{
    if (row < kRows)
        show_field(row, text);
}

}
