// The visualizer's composition parameter panel: a floating window of titled boxes, one
// per composition its slot renderers list, each row a port's name and its control.
#include "visualizer/CompositionParameters.h"

#include "foundation/ResetRegistry.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "visualizer/MediaAssignment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

// The renderers' composition lists, in the order their boxes are loaded: backdrop,
// reflection, label 1, orb surface, labels 4, 5, 6, 3 and 2, each offering the rain.
constexpr int kRendererCount = 9;
const char* const kRendererCompositions[kRendererCount] = { "Raindrops", "Raindrops", "Raindrops",
                                                            "Raindrops", "Raindrops", "Raindrops",
                                                            "Raindrops", "Raindrops", "Raindrops" };

// A number port's slider runs in thousandths of its range.
constexpr SInt32 kSliderSteps = 1000;
constexpr SInt16 kMargin = 10, kRowHeight = 20, kRowGap = 10, kLabelWidth = 110, kControlWidth = 160, kValueWidth = 56,
                 kTitleHeight = 18;
// Comes to 30 + 110 + 160 + 56 = 356. In a row the label starts at 20, the control runs from 130
// to 290 and the value text from 296 to 346.
constexpr SInt16 kPanelWidth = kMargin * 3 + kLabelWidth + kControlWidth + kValueWidth;

struct PanelControl {
    ControlRef widget = nullptr, valueText = nullptr;
    int box = 0, row = 0;
};

struct Panel {
    WindowRef window = nullptr;
    RenderParametersView view;
    // Every renderer's composition; those whose title a box already shows follow it.
    std::vector<std::unique_ptr<Composition>> compositions;
    // A control's event handler is given its index in this list, so entries must not be removed or
    // reordered while the window exists.
    std::vector<PanelControl> controls;
};

std::unique_ptr<Panel> g_panel;
// Set while the panel puts a value into a control: the change that causes is not the user's.
bool g_showing = false;
const lv::RegisterReset g_reset_panel("visualizer composition parameters", 47, [] { DisposeCompositionParametersPanel(); });

// Goes from the row to the port through the view's row list. It checks nothing: the panel must
// exist and both numbers be in range.
const CompositionPort& port_of(int box, int row)
{
    CompositionParametersView& v = g_panel->view.box(box);
    return v.renderer()->inputPorts()[std::size_t(v.rows()[std::size_t(row)])];
}

// Puts a composition's value into its control. Setting a control can raise the same event as a
// user's drag, and rounding would then alter the input: DropCount 12 in 2 to 40 lands on step 263,
// which reads back as 11.994. The flag held during the call makes the handler ignore that event,
// and the local object clears it on each way out.
void show_value(const PanelControl& c, double value)
{
    g_showing = true;
    struct Done {
        ~Done() { g_showing = false; }
    } done;
    const CompositionPort& p = port_of(c.box, c.row);
    if (p.type == CompositionPortType::boolean) {
        SetControl32BitValue(c.widget, value != 0 ? 1 : 0);
        // A check box shows its own state, so its value text stays empty.
        return;
    }
    const double span = p.maximum - p.minimum;
    // An index slider holds the index itself; a number slider holds thousandths of the range. A
    // range of no width would divide by zero, so it shows 0.
    SetControl32BitValue(c.widget,
                         p.type == CompositionPortType::index ? SInt32(std::lround(value))
                             : span > 0 ? SInt32(std::lround((value - p.minimum) / span * kSliderSteps))
                                        : 0);
    char text[32];
    std::snprintf(text, sizeof text, p.type == CompositionPortType::index ? "%.0f" : "%.2f", value);
    CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    if (s) {
        (void)SetControlData(c.valueText, 0, kControlStaticTextCFStringTag, sizeof s, &s);
        CFRelease(s);
    }
}

double control_value(const PanelControl& c)
{
    const CompositionPort& p = port_of(c.box, c.row);
    const double v = GetControl32BitValue(c.widget);
    if (p.type != CompositionPortType::number)
        return v;
    // The reverse of the scaling in show_value: step 500 of DropSize, 0.2 to 2, gives 1.1.
    return p.minimum + (p.maximum - p.minimum) * v / kSliderSteps;
}

// The value reaches the box's composition, the compositions of its title that follow it,
// and every composition of that name a slot shows; the defaults keep it.
void apply_change(int box, int row, double value)
{
    CompositionParametersView& v = g_panel->view.box(box);
    // What the composition made of the value, clamped or rounded, is passed on from here, so all
    // the followers agree with the box. A refused value comes back as the old one.
    const double taken = v.controlAction(row, value);
    const std::string key = port_of(box, row).name;
    const std::string name = v.renderer()->name();
    for (const std::unique_ptr<Composition>& c : g_panel->compositions)
        if (c->name() == name)
            (void)c->setValueForInputKey(key, taken);
    VisualizerMedia& media = SharedVisualizerMedia();
    // A slot may have no source, or one that is not a composition, so both are tested before the
    // name is compared.
    for (int slot = 0; slot < kMediaSlotCount; ++slot)
        if (MediaSource* s = media.source(MediaSlot(slot)); s && s->composition() && s->composition()->name() == name)
            (void)s->composition()->setValueForInputKey(key, taken);
    // Shows the value taken, not the one asked for, so a clamped input moves its control back.
    for (const PanelControl& c : g_panel->controls)
        if (c.box == box && c.row == row)
            show_value(c, taken);
    CFMutableDictionaryRef all = g_panel->view.parameters(true);
    if (all) {
        // This changes the preferences in memory at each step of a drag; closing the window writes
        // them out.
        CFPreferencesSetAppValue(CFSTR("settings"), all, kCFPreferencesCurrentApplication);
        CFRelease(all);
    }
}

// Serves both the hit and the value-changed event, so one action may arrive twice. That does no
// harm: the value shown rounds back to the same step, and the second pass sets the same number.
OSStatus control_event(EventHandlerCallRef, EventRef event, void* data)
{
    if (!g_panel || g_showing)
        return eventNotHandledErr;
    // The handler's data is an index packed into a pointer and must never be dereferenced. The
    // test that follows also covers an event that comes before its control is listed.
    const std::size_t i = std::size_t(reinterpret_cast<std::uintptr_t>(data));
    if (i >= g_panel->controls.size())
        return eventNotHandledErr;
    const PanelControl c = g_panel->controls[i];
    apply_change(c.box, c.row, control_value(c));
    (void)event;
    return noErr;
}

OSStatus window_event(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventKind(event) != kEventWindowClose || !g_panel)
        return eventNotHandledErr;
    // Closing hides the panel; the defaults are written then.
    HideWindow(g_panel->window);
    (void)CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication); // a failed write keeps the values for the next
    // Answering that the event is handled keeps the standard window handler from disposing the
    // window, so the pointer stays good for the next showing.
    return noErr;
}

ControlRef make_text(WindowRef w, const Rect& r, const std::string& text)
{
    ControlRef c = nullptr;
    CFStringRef s = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    (void)CreateStaticTextControl(w, &r, s, nullptr, &c); // a missing label hides no control
    if (s)
        CFRelease(s);
    return c;
}

// The starting values are placeholders; show_value sets the real one once the control is listed.
// Null is returned when creation fails.
ControlRef make_widget(WindowRef w, const Rect& r, const CompositionPort& p)
{
    ControlRef c = nullptr;
    if (p.type == CompositionPortType::boolean)
        (void)CreateCheckBoxControl(w, &r, CFSTR(""), 0, true, &c);
    else if (p.type == CompositionPortType::index)
        (void)CreateSliderControl(w, &r, SInt32(p.minimum), SInt32(p.minimum), SInt32(p.maximum),
                                  kControlSliderDoesNotPoint, 0, true, nullptr, &c);
    else
        (void)CreateSliderControl(w, &r, 0, 0, kSliderSteps, kControlSliderDoesNotPoint, 0, true, nullptr, &c);
    return c;
}

// One box: its title, then a row per port, 10 points apart. Answers the box's bottom.
SInt16 lay_out_box(int box, SInt16 top)
{
    WindowRef w = g_panel->window;
    (void)make_text(w, { top, kMargin, SInt16(top + kTitleHeight), SInt16(kPanelWidth - kMargin) },
                    g_panel->view.titleOf(box));
    // The first box starts at 10, so its title ends at 28 and its first row runs from 32 to 52,
    // the next from 62 to 82.
    top = SInt16(top + kTitleHeight + 4);
    static const EventTypeSpec kChanges[] = { { kEventClassControl, kEventControlHit },
                                              { kEventClassControl, kEventControlValueFieldChanged } };
    CompositionParametersView& v = g_panel->view.box(box);
    for (int row = 0; row < int(v.rows().size()); ++row) {
        const CompositionPort& p = port_of(box, row);
        const SInt16 left = kMargin * 2, bottom = SInt16(top + kRowHeight);
        (void)make_text(w, { top, left, bottom, SInt16(left + kLabelWidth) }, p.name);
        const SInt16 at = SInt16(left + kLabelWidth);
        PanelControl c;
        c.box = box;
        c.row = row;
        c.widget = make_widget(w, { top, at, bottom, SInt16(at + kControlWidth) }, p);
        c.valueText = make_text(w, { top, SInt16(at + kControlWidth + 6), bottom, SInt16(kPanelWidth - kMargin) }, "");
        // Without a widget the row keeps its label and its space but gets no entry, so the indexes
        // in the list stay without gaps.
        if (c.widget) {
            // The size before the push is the index this control is about to get, so nothing may
            // be added to the list between here and the push.
            InstallControlEventHandler(c.widget, NewEventHandlerUPP(control_event), 2, kChanges,
                                       reinterpret_cast<void*>(std::uintptr_t(g_panel->controls.size())), nullptr);
            g_panel->controls.push_back(c);
            // Comes after the push and through the guarded path, so the first showing is not taken
            // for a change by the user.
            show_value(c, v.renderer()->valueForInputKey(p.name));
        }
        top = SInt16(bottom + kRowGap);
    }
    return top;
}

// Loads one composition per renderer. The names are all the same, so the first that loads makes
// the box and the others only follow its values. One that fails is logged and skipped, and if all
// fail the panel has no boxes.
void load_compositions()
{
    for (const char* name : kRendererCompositions) {
        const std::string path = Composition::bundledCompositionPath(name);
        std::unique_ptr<Composition> c = path.empty() ? nullptr : Composition::compositionWithFile(path);
        if (!c) {
            std::fprintf(stderr, "Failed loading composition \"%s\"\n", name);
            continue;
        }
        bool shown = false;
        for (int b = 0; b < g_panel->view.boxCount(); ++b)
            shown = shown || g_panel->view.titleOf(b) == name;
        // A title already shown: this composition follows that box.
        if (!shown)
            (void)g_panel->view.addRenderer(c.get(), name);
        // Moving the pointer does not move the composition, so the address given to the view stays
        // valid.
        g_panel->compositions.push_back(std::move(c));
    }
    CFPropertyListRef stored = CFPreferencesCopyAppValue(CFSTR("settings"), kCFPreferencesCurrentApplication);
    if (stored && CFGetTypeID(stored) == CFDictionaryGetTypeID())
        g_panel->view.setParameters(CFDictionaryRef(stored));
    if (stored)
        CFRelease(stored);
    // The call above reached only the compositions that have a box. This gives the followers the
    // stored values too.
    for (const std::unique_ptr<Composition>& c : g_panel->compositions)
        ApplyStoredCompositionParameters(*c);
}

bool make_panel()
{
    // Set before anything is loaded or laid out, since the helpers reach the panel through this
    // global.
    g_panel = std::make_unique<Panel>();
    load_compositions();
    // A Rect is top, left, bottom, right, so the right edge is 820 + 356 = 1176. The height is
    // provisional until the boxes are laid out.
    Rect bounds = { 160, 820, 260, SInt16(820 + kPanelWidth) };
    if (CreateNewWindow(kFloatingWindowClass,
                        kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
                        &bounds, &g_panel->window)
            != noErr
        || !g_panel->window) {
        // Dropping the half-made panel lets the next request to show it try again from the start.
        g_panel.reset();
        return false;
    }
    SetWindowTitleWithCFString(g_panel->window, CFSTR("Composition Parameters"));
    static const EventTypeSpec kClose[] = { { kEventClassWindow, kEventWindowClose } };
    InstallWindowEventHandler(g_panel->window, NewEventHandlerUPP(window_event), 1, kClose, nullptr, nullptr);
    SInt16 top = kMargin;
    for (int b = 0; b < g_panel->view.boxCount(); ++b)
        top = lay_out_box(b, top);
    // With the one Raindrops box the last row leaves `top` at 92, giving a height of 102. With no
    // box it would be 20, so 60 is the least.
    SizeWindow(g_panel->window, kPanelWidth, SInt16(std::max<int>(top + kMargin, 60)), true);
    return true;
}

}

void ShowCompositionParametersPanel()
{
    // A panel that was closed is only hidden, so it is shown again with its controls as they were.
    if (!g_panel && !make_panel())
        return;
    ShowWindow(g_panel->window);
    SelectWindow(g_panel->window);
}

WindowRef CompositionParametersPanelWindow() { return g_panel ? g_panel->window : nullptr; }

void DisposeCompositionParametersPanel()
{
    // The window goes first, while the panel its handlers look into still exists. After the reset
    // the global is null, so a second call does nothing.
    if (g_panel && g_panel->window)
        DisposeWindow(g_panel->window);
    g_panel.reset();
}

RenderParametersView* CompositionParametersPanelView() { return g_panel ? &g_panel->view : nullptr; }

bool SetCompositionParameterFromPanel(int box, int row, double value)
{
    if (!g_panel || box < 0 || box >= g_panel->view.boxCount() || row < 0
        || row >= int(g_panel->view.box(box).rows().size()))
        return false;
    // Skips the widget, so the value is not cut to slider steps: 12 stays 12 here. True means the
    // row exists, even if the value was clamped or refused.
    apply_change(box, row, value);
    return true;
}
