/*
 * Runs one window that shows the effect stack's picture beside a panel of controls made from the
 * filters' inputs. The window's parts sit in the single state() object. A control's handler finds
 * its Row, turns the control's setting into a filter value and writes it through the view inside a
 * named undo group; afterwards the picture is redrawn and, unless the user is typing, sync_rows
 * sets the controls from the filters. The syncing flag keeps those settings from returning as
 * edits. Rows refer to layers by index, so the panel is rebuilt when a filter is added or removed.
 */
#include "panels/coreimage/EffectWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ui/LoneWindow.h"
#include "panels/coreimage/ParameterRows.h"
#include "panels/wells/FlowLayout.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "shell/pageview/PageViewLayout.h"
#include "views/ShaderFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The sample picture the window opens on, and the room beside it for the panel.
constexpr SInt16 kPictureWidth = 480, kPictureHeight = 360;
constexpr SInt16 kPanelWidth = 320, kPanelGap = 10;
constexpr SInt16 kRowHeight = 22, kHeaderHeight = 20;
// Sliders count from 0 to this number whatever range they stand for; slider_position and
// slider_value convert between the two.
constexpr SInt32 kSliderSteps = 1000;
constexpr MenuID kFilterMenuID = 2417;
constexpr double kPi = 3.14159265358979323846;

// The filters the Add Filter popup offers: those that work on the picture below them, then
// the transitions, which go from that picture to a second one the window gives them.
const std::array<const char*, 19> kOfferedFilters { "CITwirlDistortion", "CIZoomBlur", "CIGaussianBlur", "CIGloom",
    "CIHueAdjust", "CIColorControls", "CIExposureAdjust", "CIGammaAdjust", "CISepiaTone", "CIColorMonochrome",
    "CICrop", "CIAffineTransform", "CICopyMachineTransition", "CIDissolveTransition", "CIFlashTransition",
    "CIModTransition", "CIPageCurlTransition", "CIRippleTransition", "CISwipeTransition" };

// One row of the panel: the controls that edit one filter input.
struct Row {
    // Index of the filter's layer in the stack, valid until the layers change.
    int layer = 0;
    std::string key;
    lv::ParameterRowKind kind = lv::ParameterRowKind::none;
    // Chooses how the readout formats the value and how a typed number is turned back into one.
    int dataType = 0;
    // The values at the two ends of the slider.
    double lo = 0, hi = 1;
    // The value last shown or set, by which a repeated one is recognised. It starts as NaN, which
    // equals nothing, so the first value gets through.
    double lastValue = std::nan("");
    ControlRef slider = nullptr, readout = nullptr, checkBox = nullptr;
    // A transform's scale, angle, stretch and skew rows.
    std::array<ControlRef, 4> sliders {}, readouts {};
    // Scale, angle, stretch and skew as real values, not the logarithms that two of the sliders
    // stand for.
    std::array<double, 4> lastParts { 1, 0, 1, 0 };
    // An offset's, vector's or colour's component fields.
    std::array<ControlRef, 4> fields {};
};

// The view holds references to the stack and the undo list, so it is declared after them and
// destroyed before them.
struct EffectWindowState {
    lv::EffectStack stack;
    lv::EffectUndo undo;
    std::unique_ptr<lv::CoreImageView> view;
    // Where the picture lies in the window's content, in window coordinates; the panel starts to
    // the right of it.
    Rect viewArea {};
    std::vector<Row> rows;
    // The controls to dispose of at a rebuild. The rows refer to the same controls but do not own
    // them.
    std::vector<ControlRef> panelControls; // rebuilt with the stack's layers
    // Not null while a delayed redraw is waiting.
    EventLoopTimerRef showingTimer = nullptr;
    ControlRef addPopup = nullptr, removeButton = nullptr, undoButton = nullptr, redoButton = nullptr;
    MenuRef filterMenu = nullptr;
    bool syncing = false; // rows being set from the values: their actions change nothing
};

EffectWindowState& state()
{
    static EffectWindowState s;
    return s;
}

// The window is gone: its showing timer, its filter menu (after the popup that named it),
// its controls, its view, and the stack and undo steps it edited.
void forget_window_parts()
{
    EffectWindowState& s = state();
    // A timer left running would fire after the window's parts are gone.
    if (s.showingTimer)
        (void)RemoveEventLoopTimer(s.showingTimer); // a timer that is gone needs no removing
    s.showingTimer = nullptr;
    if (s.filterMenu) {
        DeleteMenu(kFilterMenuID);
        DisposeMenu(s.filterMenu);
    }
    s.filterMenu = nullptr;
    s.addPopup = s.removeButton = s.undoButton = s.redoButton = nullptr;
    // The lists are just emptied: the controls went with their window, so they are not disposed of
    // here.
    s.panelControls.clear();
    s.rows.clear();
    // The undo steps hold the addresses of the view and of the stack's filters, so the three go
    // together. No step is run on the way.
    s.view.reset();
    s.undo.removeAllActions();
    s.stack.clear();
}

constinit lv::LoneWindow g_window{ forget_window_parts };

// The caller owns the string and must release it. It can be null, for instance for text that is
// not valid UTF-8.
CFStringRef cf(const std::string& text)
{
    return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// Failure of any kind gives an empty string, which parse_number refuses.
std::string text_of(ControlRef control)
{
    CFStringRef s = nullptr;
    if (!control || GetControlData(control, 0, kControlEditTextCFStringTag, sizeof s, &s, nullptr) != noErr || !s)
        return {};
    char buffer[256] = {};
    (void)CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8); // a longer text is no number
    // The control hands out a string that the caller has to release.
    CFRelease(s);
    return buffer;
}

// A null control is let through, since a row's control is null when it could not be made.
void set_text(ControlRef control, const std::string& text)
{
    if (!control)
        return;
    if (CFStringRef s = cf(text)) {
        SetControlData(control, 0, kControlEditTextCFStringTag, sizeof s, &s);
        CFRelease(s);
    }
    HIViewSetNeedsDisplay(control, true);
}

// A number typed into a field; false for text that is not one.
bool parse_number(const std::string& text, double& value)
{
    // strtod stops at the first character that does not fit, so "12abc" counts as 12. Empty text,
    // "nan" and "inf" are refused, and so is "1e999", which overflows to infinity. `value` is
    // written even when the answer is false.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value);
}

double number_of(const CIFilter& f, const std::string& key) { return f.number(key); }

// A colour comes back as red, green, blue and alpha, so that colour rows can share the field code
// of vectors; apply_component turns the four back into a colour.
std::vector<double> vector_of(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    if (std::holds_alternative<std::vector<double>>(v))
        return std::get<std::vector<double>>(v);
    if (std::holds_alternative<CIColor>(v)) {
        const CIColor c = std::get<CIColor>(v);
        return { c.red, c.green, c.blue, c.alpha };
    }
    return {};
}

// An input without a transform gives a default CIAffine.
CIAffine transform_of(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<CIAffine>(v) ? std::get<CIAffine>(v) : CIAffine {};
}

// ---- drawing the picture -----------------------------------------------------------------

void draw_marker(double x, double y, const std::string& label, bool withLabel)
{
    const auto mark = [&](SInt16 h, SInt16 v) {
        MoveTo(SInt16(h - 8), v);
        LineTo(SInt16(h + 8), v);
        MoveTo(h, SInt16(v - 8));
        LineTo(h, SInt16(v + 8));
        // QuickDraw leaves out a rectangle's bottom and right edges, so -4 to +5 gives a circle 9
        // pixels wide with the point in its middle. The arms reach 8 pixels to each side.
        const Rect circle { SInt16(v - 4), SInt16(h - 4), SInt16(v + 5), SInt16(h + 5) };
        FrameOval(&circle);
    };
    // stackToView answers the middle of a pixel, such as 16.5; the floor gives that pixel's own
    // number, 16.
    const SInt16 h = SInt16(std::floor(x)), v = SInt16(std::floor(y));
    // Black one pixel right and down, then white on the point: seen on any picture.
    ForeColor(blackColor);
    mark(SInt16(h + 1), SInt16(v + 1));
    ForeColor(whiteColor);
    mark(h, v);
    if (!withLabel)
        return;
    // DrawString takes a Pascal string: the length in the first byte, then the characters. A label
    // over 255 bytes is cut.
    Str255 text {};
    text[0] = UInt8(std::min<std::size_t>(label.size(), 255));
    std::copy_n(label.begin(), text[0], text + 1);
    ForeColor(blackColor);
    MoveTo(SInt16(h + 6), SInt16(v - 3));
    DrawString(text);
    ForeColor(whiteColor);
    MoveTo(SInt16(h + 5), SInt16(v - 4));
    DrawString(text);
    ForeColor(blackColor);
}

// The picture and its markers are put together offscreen and copied to the window in one go, so
// the half-drawn state is not seen. Without a window or a view there is nothing to do, which lets
// callers call it at any time.
void draw_picture()
{
    EffectWindowState& s = state();
    if (!g_window.window() || !s.view)
        return;
    CGrafPtr windowPort = GetWindowPort(g_window.window());
    const Rect area = s.viewArea;
    // The same size as the view area but starting at 0, 0, so the view's coordinates are the
    // offscreen pixels.
    const Rect local { 0, 0, SInt16(area.bottom - area.top), SInt16(area.right - area.left) };
    StSaveGWorld saved;
    GWorldPtr world = nullptr;
    // When the offscreen world cannot be made, the window keeps what it shows.
    if (NewGWorld(&world, 32, &local, nullptr, nullptr, 0) != noErr || !world)
        return;
    SetGWorld(world, nullptr);
    ForeColor(blackColor);
    // This black is what remains when the view has no picture, as when an image layer misses its
    // file.
    PaintRect(&local);
    PixMapHandle pm = GetGWorldPixMap(world);
    const int w = local.right, h = local.bottom;
    if (const CIImageRef picture = s.view->coreImageResult({ 0, 0, double(w), double(h) }))
        CIContext::drawIntoARGB32(picture, { 0, 0, double(w), double(h) },
            reinterpret_cast<std::uint32_t*>(GetPixBaseAddr(pm)), w, h, std::size_t(GetPixRowBytes(pm)), 0, 0);
    TextFont(kFontIDHelvetica);
    TextSize(11);
    for (const lv::EffectControlPoint& p : s.view->controlPoints()) {
        // The markers go on after the picture, at the places where the view's zoom and offset put
        // their points.
        double vx, vy;
        s.view->stackToView(p.x, p.y, vx, vy);
        // Labels step aside while a point is dragged.
        draw_marker(vx, vy, p.label, !s.view->movingNow());
    }
    // The window's port must be current again before the copy, and the offscreen world must no
    // longer be current when it is disposed of.
    SetGWorld(windowPort, nullptr);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(windowPort), &local, &area, srcCopy, nullptr);
    DisposeGWorld(world);
    // The window's drawing is buffered; the flush brings it to the screen without waiting for the
    // event loop, which matters during a drag.
    QDFlushPortBuffer(windowPort, nullptr);
}

// ---- the panel's rows --------------------------------------------------------------------

SInt32 slider_position(const Row& r, double value)
{
    // Written as "not greater" so that a NaN bound is caught along with an empty or reversed
    // range.
    if (!(r.hi > r.lo))
        return 0;
    // The value's share of the range, held between 0 and 1, in thousandths. In a range from -2 to
    // 2 the value 1 lies at 0.75, which is position 750; the value 5 stops at 1000.
    return SInt32(std::lround(std::clamp((value - r.lo) / (r.hi - r.lo), 0.0, 1.0) * kSliderSteps));
}

// The reverse of slider_position: 750 in a range from -2 to 2 gives 1. A slider can set just the
// thousand and one values that its positions stand for.
double slider_value(const Row& r, SInt32 position) { return r.lo + (r.hi - r.lo) * position / double(kSliderSteps); }

void show_undo_names()
{
    EffectWindowState& s = state();
    // Named after the change, shortened with "..." to the button (about 6.5 points a letter).
    const auto name = [](const char* verb, const std::string& action) {
        // An action without a name leaves the bare verb.
        const std::string full = action.empty() ? std::string(verb) : std::string(verb) + " " + action;
        return lv::EllipsizeField(148, [](const std::string& t) { return 6.5 * double(t.size()); }, full);
    };
    if (s.undoButton) {
        if (CFStringRef t = cf(name("Undo", s.undo.undoActionName()))) {
            (void)SetControlTitleWithCFString(s.undoButton, t); // the title is only a label
            CFRelease(t);
        }
        // The button can be pressed just while there is a group to run.
        s.undo.canUndo() ? ActivateControl(s.undoButton) : DeactivateControl(s.undoButton);
    }
    if (s.redoButton) {
        if (CFStringRef t = cf(name("Redo", s.undo.redoActionName()))) {
            (void)SetControlTitleWithCFString(s.redoButton, t); // the title is only a label
            CFRelease(t);
        }
        s.undo.canRedo() ? ActivateControl(s.redoButton) : DeactivateControl(s.redoButton);
    }
}

// Every row shows its input's current value (after a drag, an undo or a redo).
void sync_rows()
{
    EffectWindowState& s = state();
    // Setting a control may call its action; with this flag up, slider_moved and field_changed
    // return at once, so showing a value does not become a new change.
    s.syncing = true;
    for (Row& r : s.rows) {
        const CIFilter* f = s.stack.filterAtIndex(r.layer);
        if (!f)
            continue;
        switch (r.kind) {
        case lv::ParameterRowKind::slider: {
            const double v = number_of(*f, r.key);
            // Remembered so that a slider or readout giving this same value back makes no undo
            // step.
            r.lastValue = v;
            // The slider stops at its ends, while the readout beside it shows the true value even
            // outside the range.
            if (r.slider)
                SetControl32BitValue(r.slider, slider_position(r, v));
            set_text(r.readout, lv::FormatReadout(v, r.dataType));
            break;
        }
        case lv::ParameterRowKind::checkBox:
            if (r.checkBox)
                SetControl32BitValue(r.checkBox, number_of(*f, r.key) != 0 ? 1 : 0);
            break;
        case lv::ParameterRowKind::transform: {
            const lv::TransformRows t = lv::DecomposeTransform(transform_of(*f, r.key));
            r.lastParts = { t.scale, t.angle, t.stretch, t.skew };
            // Scale and stretch are placed by their logarithm, so that halving and doubling take
            // equal room. A scale of 10 has logarithm 1 and stands at position 750 of the range -2
            // to 2. The floor of 1e-9 keeps the logarithm from meeting zero or a negative number.
            const std::array<double, 4> shown { std::log10(std::max(t.scale, 1e-9)), t.angle,
                std::log10(std::max(t.stretch, 1e-9)), t.skew };
            // These ranges must stay the same as those in slider_moved, or a slider would jump to
            // another value when it is touched.
            const std::array<std::pair<double, double>, 4> ranges { { { -2, 2 }, { 0, 2 * kPi }, { -2, 2 }, { -10, 10 } } };
            for (std::size_t i = 0; i < 4; ++i) {
                // A throwaway row that just carries the range to slider_position.
                Row part;
                part.lo = ranges[i].first;
                part.hi = ranges[i].second;
                if (r.sliders[i])
                    SetControl32BitValue(r.sliders[i], slider_position(part, shown[i]));
                // The readouts take the real parts, not the logarithms. The angle alone has data
                // type 1.
                set_text(r.readouts[i], lv::FormatReadout(r.lastParts[i], i == 1 ? 1 : 0));
            }
            break;
        }
        case lv::ParameterRowKind::offset:
        case lv::ParameterRowKind::vector:
        case lv::ParameterRowKind::colorWell: {
            const auto v = vector_of(*f, r.key);
            // A field beyond the end of the vector is left as it is, and a missing field is passed
            // over.
            for (std::size_t i = 0; i < r.fields.size(); ++i)
                if (r.fields[i] && i < v.size()) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%1.3f", v[i]);
                    set_text(r.fields[i], text);
                }
            break;
        }
        default: break;
        }
    }
    s.syncing = false;
    show_undo_names();
}

// After any change of a value: the picture and the rows show it.
void changed()
{
    // Both halves are needed here: the view's own callback redraws the picture but leaves the rows
    // alone.
    draw_picture();
    sync_rows();
}

// Makes one undo group out of one change. A value equal to the last one is dropped first, so a
// repeated report from a control adds no step.
void apply_number(Row& r, double value)
{
    EffectWindowState& s = state();
    CIFilter* f = s.stack.filterAtIndex(r.layer);
    if (!f || value == r.lastValue)
        return;
    r.lastValue = value;
    // setFilter would make a group of its own; the outer group is there so that the name is set
    // while the group is still being built. A slider dragged through several values makes a group
    // for each of them.
    s.undo.beginGrouping();
    s.view->setFilter(f, value, r.key);
    s.view->setActionNameForFilter(*f, r.key);
    s.undo.endGrouping();
}

// `part` is 0 to 3, for scale, angle, stretch and skew. The other three parts come from lastParts,
// which sync_rows filled, so the transform is put together again with one part changed.
void apply_transform(Row& r, std::size_t part, double value)
{
    EffectWindowState& s = state();
    CIFilter* f = s.stack.filterAtIndex(r.layer);
    if (!f || value == r.lastParts[part])
        return;
    // Stored before the transform is composed, which reads all four parts from here.
    r.lastParts[part] = value;
    const lv::TransformRows t { r.lastParts[0], r.lastParts[1], r.lastParts[2], r.lastParts[3] };
    s.undo.beginGrouping();
    s.view->setFilter(f, lv::ComposeTransform(t, transform_of(*f, r.key)), r.key);
    s.view->setActionNameForFilter(*f, r.key);
    s.undo.endGrouping();
}

void apply_component(Row& r, std::size_t component, double value)
{
    EffectWindowState& s = state();
    CIFilter* f = s.stack.filterAtIndex(r.layer);
    if (!f)
        return;
    auto v = vector_of(*f, r.key);
    // Fields past the end of the vector do nothing, and typing that leaves the number as it was
    // adds no undo step.
    if (component >= v.size() || v[component] == value)
        return;
    v[component] = value;
    s.undo.beginGrouping();
    // The input has to get back the type it holds: a colour input takes a CIColor, with alpha 1 if
    // there is no fourth component, and the other kinds take a plain vector.
    if (r.kind == lv::ParameterRowKind::colorWell)
        s.view->setFilter(f, CIColor { float(v[0]), float(v[1]), float(v[2]), float(v.size() > 3 ? v[3] : 1) }, r.key);
    else
        s.view->setFilter(f, v, r.key);
    s.view->setActionNameForFilter(*f, r.key);
    s.undo.endGrouping();
}

// Which row and which of its controls a control is.
bool find_control(ControlRef c, Row*& row, int& part)
{
    // The control must not be null: a row's unused slots are null and would match it.
    for (Row& r : state().rows) {
        if (c == r.slider || c == r.readout || c == r.checkBox) {
            row = &r;
            part = c == r.readout ? 1 : 0;
            return true;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (c == r.sliders[i] || c == r.readouts[i] || c == r.fields[i]) {
                row = &r;
                // Sliders are 0 to 3, readouts 10 to 13 and component fields 20 to 23, so a
                // transform's angle readout is 11. A plain slider's readout was given 1 above,
                // which a transform uses for its angle slider; callers therefore look at the row's
                // kind as well.
                part = int(i) + (c == r.readouts[i] ? 10 : c == r.fields[i] ? 20 : 0);
                return true;
            }
        }
    }
    return false;
}

// Reads the slider's position, turns it into a value and hands it to the row's setter. It is
// reached both while the slider is being dragged and through control_hit.
void slider_moved(ControlRef c)
{
    EffectWindowState& s = state();
    Row* r = nullptr;
    int part = 0;
    if (s.syncing || !find_control(c, r, part))
        return;
    const SInt32 position = GetControl32BitValue(c);
    if (r->kind == lv::ParameterRowKind::slider) {
        apply_number(*r, slider_value(*r, position));
    } else if (r->kind == lv::ParameterRowKind::transform && part < 4) {
        const std::array<std::pair<double, double>, 4> ranges { { { -2, 2 }, { 0, 2 * kPi }, { -2, 2 }, { -10, 10 } } };
        // The position becomes a place in the part's range. For scale, position 500 gives 0 and so
        // the value 1, and position 750 gives 1 and so the value 10.
        const double shown = ranges[std::size_t(part)].first
            + (ranges[std::size_t(part)].second - ranges[std::size_t(part)].first) * position / double(kSliderSteps);
        // Scale and stretch sliders move in powers of ten.
        apply_transform(*r, std::size_t(part), part == 0 || part == 2 ? std::pow(10.0, shown) : shown);
    }
    // The readouts and the picture follow the slider while it moves.
    changed();
}

// The slider calls this while it is tracked. The release comes once more through control_hit, and
// an equal value is then dropped by the setter.
void slider_live(ControlRef c, ControlPartCode) { slider_moved(c); }

// A readout's number taken (Return), or a component field's at every keystroke.
void field_changed(ControlRef c, bool accepted)
{
    EffectWindowState& s = state();
    Row* r = nullptr;
    int part = 0;
    if (s.syncing || !find_control(c, r, part))
        return;
    // Half-typed text such as "-" is no number yet, so the value stays until the next key.
    double typed = 0;
    if (!parse_number(text_of(c), typed))
        return;
    // Readouts wait for Return, but component fields, in the last branch, act on every key whether
    // it was accepted or not.
    if (r->kind == lv::ParameterRowKind::slider && part == 1 && accepted) {
        apply_number(*r, lv::ReadoutToValue(typed, r->dataType));
    } else if (r->kind == lv::ParameterRowKind::transform && part >= 10 && accepted) {
        // The readouts start at 10, so part 11 is the angle, which is typed in degrees and kept in
        // radians: 90 becomes about 1.571. Scale and stretch are typed as real factors, not as
        // logarithms.
        apply_transform(*r, std::size_t(part - 10), part == 11 ? typed * kPi / 180 : typed);
    } else if (part >= 20) {
        apply_component(*r, std::size_t(part - 20), typed);
    } else {
        return;
    }
    // sync_rows is not called here, because it would rewrite the field under the user's hands: a
    // typed "1" would turn into "1.000" before the next digit.
    draw_picture();
    show_undo_names();
}

// Sees the key before the field does. Return and Enter take the number; other keys go on to the
// field first and are then read back from it.
OSStatus field_key(EventHandlerCallRef call, EventRef event, void* data)
{
    // The first call asks for the size alone, so that a character is read just when there is one;
    // otherwise `ch` stays 0.
    UInt32 size = 0;
    (void)GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr);
    UniChar ch = 0;
    if (size >= sizeof ch)
        (void)GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, sizeof ch, nullptr, &ch);
    auto* control = static_cast<ControlRef>(data);
    // 13 is Return and 3 is Enter. They are answered here and not passed on, so they do not end up
    // in the field's text.
    if (ch == 13 || ch == 3) {
        field_changed(control, true);
        return noErr;
    }
    // The field must take the key before its text is read, or the value would lag one key behind.
    const OSStatus typed = CallNextEventHandler(call, event);
    field_changed(control, false);
    return typed;
}

OSStatus control_hit(EventHandlerCallRef, EventRef, void* data)
{
    EffectWindowState& s = state();
    auto* c = static_cast<ControlRef>(data);
    // The undo and redo buttons belong to no row, so they are told apart before the search. Their
    // steps write through the view, and changed() then brings the rows up to date.
    if (c == s.undoButton) {
        s.undo.undo();
        changed();
        return noErr;
    }
    if (c == s.redoButton) {
        s.undo.redo();
        changed();
        return noErr;
    }
    Row* r = nullptr;
    int part = 0;
    if (!find_control(c, r, part))
        return eventNotHandledErr;
    // The check box toggles itself before the hit arrives, so its value is already the new one.
    if (r->kind == lv::ParameterRowKind::checkBox) {
        apply_number(*r, GetControl32BitValue(c) ? 1.0 : 0.0);
        changed();
    } else if (c == r->slider || (r->kind == lv::ParameterRowKind::transform && part < 4)) {
        slider_moved(c);
    }
    return noErr;
}

// The control itself is passed as the handler's data, which is how one handler can serve many
// controls.
void listen(ControlRef c)
{
    static const EventTypeSpec kHit[] = { { kEventClassControl, kEventControlHit } };
    (void)InstallControlEventHandler(c, control_hit, 1, kHit, c, nullptr); // else the control does nothing
}

void listen_to_typing(ControlRef c)
{
    static const EventTypeSpec kTyping[] = { { kEventClassTextInput, kEventTextInputUnicodeForKeyEvent } };
    (void)InstallControlEventHandler(c, field_key, 1, kTyping, c, nullptr); // else typing only shows
}

// The control is entered in panelControls so that the next rebuild disposes of it; make_field and
// make_slider do the same.
ControlRef make_label(WindowRef window, const Rect& r, const std::string& text)
{
    ControlRef c = nullptr;
    CFStringRef t = cf(text);
    if (CreateStaticTextControl(window, &r, t, nullptr, &c) != noErr)
        c = nullptr;
    if (t)
        CFRelease(t);
    if (c)
        state().panelControls.push_back(c);
    return c;
}

// Null when the control cannot be made. The row is kept all the same, and the code that sets its
// controls passes over the empty place.
ControlRef make_field(WindowRef window, const Rect& r)
{
    ControlRef c = nullptr;
    if (CreateEditUnicodeTextControl(window, &r, CFSTR(""), false, nullptr, &c) != noErr)
        return nullptr;
    listen_to_typing(c);
    state().panelControls.push_back(c);
    return c;
}

// Live tracking is on with slider_live as the action, so values change during the drag and not
// just at the release.
ControlRef make_slider(WindowRef window, const Rect& r)
{
    ControlRef c = nullptr;
    if (CreateSliderControl(window, &r, 0, 0, kSliderSteps, kControlSliderDoesNotPoint, 0, true, slider_live, &c)
        != noErr)
        return nullptr;
    listen(c);
    state().panelControls.push_back(c);
    return c;
}

// `left` is measured from the panel's edge: with the picture 480 wide and a gap of 10, a left of
// 64 becomes window x 554. A Rect is written top, left, bottom, right.
Rect panel_rect(SInt16 top, SInt16 left, SInt16 width, SInt16 height)
{
    const SInt16 x = SInt16(state().viewArea.right + kPanelGap + left);
    return { top, x, SInt16(top + height), SInt16(x + width) };
}

// The rows of one input, from `top`; answers the height they take.
SInt16 build_rows(WindowRef window, int layer, const CIAttribute& a, SInt16 top)
{
    EffectWindowState& s = state();
    Row r;
    r.layer = layer;
    r.key = a.key;
    r.kind = lv::RowKindForAttribute(a);
    const SInt16 W = kPanelWidth;
    const std::string label = lv::LabelForAttribute(a);
    // Labels that do not fit their field end in "..." (about 6 points a character).
    const auto fitted = [](double width, const std::string& text) {
        return lv::EllipsizeField(width, [](const std::string& t) { return 6.0 * double(t.size()); }, text);
    };
    switch (r.kind) {
    case lv::ParameterRowKind::slider: {
        r.dataType = lv::DataTypeForAttributeType(a.type);
        // The slider's own range is used when it is not empty. Otherwise each end is taken from
        // the input's minimum and maximum if finite, and falls back to 0 or 1.
        r.lo = a.sliderMax > a.sliderMin ? a.sliderMin : std::isfinite(a.minimum) ? a.minimum : 0;
        r.hi = a.sliderMax > a.sliderMin ? a.sliderMax : std::isfinite(a.maximum) ? a.maximum : 1;
        make_label(window, panel_rect(top, 0, 60, 16), fitted(60, label));
        // In the panel's 320 points the label takes 0 to 60, the slider 64 to 269 and the readout
        // 273 to 316.
        r.slider = make_slider(window, panel_rect(top, 64, SInt16(W - 115), 16));
        r.readout = make_field(window, panel_rect(top, SInt16(W - 47), 43, 16));
        s.rows.push_back(r);
        return kRowHeight;
    }
    case lv::ParameterRowKind::checkBox: {
        ControlRef c = nullptr;
        const Rect box = panel_rect(top, 76, 155, 16);
        CFStringRef t = cf(label);
        if (CreateCheckBoxControl(window, &box, t, 0, true, &c) == noErr && c) {
            listen(c);
            s.panelControls.push_back(c);
            r.checkBox = c;
        }
        if (t)
            CFRelease(t);
        // Pushed as a copy after the controls are filled in, since `r` is local to this call.
        s.rows.push_back(r);
        return kRowHeight;
    }
    case lv::ParameterRowKind::transform: {
        // The order is that of lastParts and of the part numbers in find_control; the three have
        // to change together.
        static constexpr const char* kNames[] = { "Scale", "Angle", "Stretch", "Skew" };
        for (std::size_t i = 0; i < 4; ++i) {
            const SInt16 y = SInt16(top + i * 18);
            make_label(window, panel_rect(y, 0, 75, 16), kNames[i]);
            r.sliders[i] = make_slider(window, panel_rect(y, 80, SInt16(W - 133), 16));
            r.readouts[i] = make_field(window, panel_rect(y, SInt16(W - 48), 43, 16));
        }
        s.rows.push_back(r);
        // Four lines of 18 and a gap of 4, 76 in all.
        return SInt16(4 * 18 + 4);
    }
    case lv::ParameterRowKind::offset:
    case lv::ParameterRowKind::vector:
    case lv::ParameterRowKind::colorWell: {
        make_label(window, panel_rect(top, 0, 75, 16), fitted(75, label));
        // With a width of 320, q is (315 - 95) / 4 = 55. The fields then start at 80, 140, 200 and
        // 260, and the last one ends at 315.
        const double q = (std::trunc(W - 5.0) - 95) * 0.25;
        // Vectors and colours get four fields whatever their length; the ones past a shorter
        // vector stay blank and change nothing.
        const std::size_t count = r.kind == lv::ParameterRowKind::offset ? 2 : 4;
        for (std::size_t i = 0; i < count; ++i) {
            const SInt16 x = SInt16(std::floor(80 + double(i) * (q + 5)));
            r.fields[i] = make_field(window, panel_rect(top, x, SInt16(std::floor(q)), 16));
        }
        s.rows.push_back(r);
        return kRowHeight;
    }
    // An input of another kind gets no row and takes no height.
    default: return 0;
    }
}

// A showing's paint, or the repaint of a rebuilt panel, fills the window with its
// background after the picture was drawn: the picture is drawn again once the main loop
// has run it.
void showing_timer(EventLoopTimerRef timer, void*)
{
    EffectWindowState& s = state();
    (void)RemoveEventLoopTimer(timer); // once
    // Cleared so that redraw_soon can set a new timer later on.
    s.showingTimer = nullptr;
    draw_picture();
}

void redraw_soon()
{
    EffectWindowState& s = state();
    // One waiting timer serves any number of requests. It would repeat every 0.3 seconds, but
    // showing_timer removes it the first time it runs.
    if (!s.showingTimer)
        (void)InstallEventLoopTimer(GetCurrentEventLoop(), 0.3, 0.3, showing_timer, nullptr, &s.showingTimer); // else it shows at the next change
}

// Throws the old controls away and lays out new ones, filter by filter. The window is passed in
// because build_window calls this before it has handed the window to g_window.
void rebuild_panel(WindowRef window)
{
    EffectWindowState& s = state();
    for (ControlRef c : s.panelControls)
        DisposeControl(c);
    s.panelControls.clear();
    // The rows go with the controls, so that none is left pointing at a disposed one.
    s.rows.clear();
    // The rows start below the band of buttons, which ends at 62.
    SInt16 top = 66;
    for (int i = 0; i < s.stack.layerCount(); ++i) {
        const CIFilter* f = s.stack.filterAtIndex(i);
        // Image layers have no inputs to edit; they are moved by their marker in the picture.
        if (!f)
            continue;
        // The header is the filter's name. Its image input gets no row below, since the stack sets
        // that input itself at each composition.
        make_label(window, panel_rect(top, 0, kPanelWidth, 16), f->attributes().displayName);
        top = SInt16(top + kHeaderHeight);
        for (const CIAttribute& a : f->attributes().inputs)
            if (a.key != "inputImage")
                top = SInt16(top + build_rows(window, i, a, top));
        top = SInt16(top + 6);
    }
    // The window grows to hold the rows.
    Rect bounds {};
    GetWindowBounds(window, kWindowContentRgn, &bounds);
    // At least the height of the picture. The window grows when the rows need more and is not made
    // smaller when they need less.
    const SInt16 needed = std::max<SInt16>(SInt16(s.viewArea.bottom), SInt16(top + 10));
    if (bounds.bottom - bounds.top < needed) {
        bounds.bottom = SInt16(bounds.top + needed);
        (void)SetWindowBounds(window, kWindowContentRgn, &bounds); // a window that stays small clips the last rows
    }
    // The new controls are empty until the filters' values are put into them.
    sync_rows();
    HIViewSetNeedsDisplay(HIViewGetRoot(window), true);
    redraw_soon();
}

OSStatus filter_chosen(EventHandlerCallRef, EventRef, void*)
{
    EffectWindowState& s = state();
    // Setting the popup back to item 1 below changes its value and may call this handler again;
    // the flag stops that second call.
    if (s.syncing || !s.addPopup)
        return noErr;
    const SInt32 item = GetControl32BitValue(s.addPopup);
    // Item 1 is the popup's title and adds nothing, so item n takes the name at n - 2.
    if (item >= 2 && std::size_t(item - 2) < kOfferedFilters.size())
        (void)lv::add_effect_window_filter(kOfferedFilters[std::size_t(item - 2)]);
    s.syncing = true;
    SetControl32BitValue(s.addPopup, 1);
    (void)SetControlTitleWithCFString(s.addPopup, CFSTR("Add Filter")); // the popup shows its title again
    s.syncing = false;
    return noErr;
}

// A press on the popup opens its menu at the popup; a filter chosen there is added.
OSStatus add_popup_click(EventHandlerCallRef, EventRef, void*)
{
    EffectWindowState& s = state();
    if (!s.addPopup || !s.filterMenu)
        return eventNotHandledErr;
    // PopUpMenuSelect wants screen coordinates, so the popup's place in the window is added to the
    // corner of the window's content.
    Rect content {}, at {};
    GetWindowBounds(g_window.window(), kWindowContentRgn, &content);
    GetControlBounds(s.addPopup, &at);
    const long chosen = PopUpMenuSelect(s.filterMenu, SInt16(content.top + at.top), SInt16(content.left + at.left), 1);
    // The low word of the answer is the item and the high word the menu. It is 0 when the user
    // chose nothing, and then no filter is added.
    const SInt32 item = SInt32(chosen & 0xFFFF);
    if (item >= 2 && std::size_t(item - 2) < kOfferedFilters.size())
        (void)lv::add_effect_window_filter(kOfferedFilters[std::size_t(item - 2)]);
    return noErr;
}

OSStatus remove_pressed(EventHandlerCallRef, EventRef, void*)
{
    EffectWindowState& s = state();
    // The base picture and its first layers stay; the last filter goes. Its undo steps
    // would name a filter that is gone, so the undo list starts again.
    const int last = s.stack.layerCount() - 1;
    // When the last layer is an image, nothing is removed.
    if (last > 0 && s.stack.filterAtIndex(last)) {
        s.stack.removeLayer(last);
        // This has to follow the removal at once, before a control or button can run a step that
        // points at the destroyed filter.
        s.undo.removeAllActions();
        rebuild_panel(g_window.window());
        draw_picture();
    }
    return noErr;
}

// ---- the window ---------------------------------------------------------------------------

void track_picture(Point local)
{
    EffectWindowState& s = state();
    // The view counts from the corner of its area, so that corner is taken off the press and off
    // every later point.
    const double x0 = s.viewArea.left, y0 = s.viewArea.top;
    s.view->mouseDown(local.h - x0, local.v - y0);
    CGrafPtr port = GetWindowPort(g_window.window());
    // The loop runs inside the press until the button is released. An error or a cancelled
    // tracking leaves it the same way, so mouseUp is reached and closes the undo group that
    // mouseDown opened.
    for (;;) {
        Point where {};
        MouseTrackingResult result = 0;
        if (TrackMouseLocation(port, &where, &result) != noErr || result == kMouseTrackingMouseUp
            || result == kMouseTrackingUserCancelled)
            break;
        if (result == kMouseTrackingMouseDragged) {
            s.view->mouseDragged(where.h - x0, where.v - y0);
            sync_rows(); // the point's row follows the drag
        }
    }
    s.view->mouseUp();
    changed(); // the labels return, and Undo names the drag
}

OSStatus window_event(EventHandlerCallRef call, EventRef event, void*)
{
    EffectWindowState& s = state();
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassWindow && kind == kEventWindowDrawContent) {
        // The standard drawing comes first because it paints the window's background, which would
        // cover the picture.
        const OSStatus base = CallNextEventHandler(call, event);
        draw_picture();
        return base;
    }
    if (cls == kEventClassMouse && kind == kEventMouseDown) {
        HIPoint where {};
        // The event's location is in screen coordinates; it is brought into the window's content
        // by taking off the corner of the content region.
        if (GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where)
            != noErr)
            return eventNotHandledErr;
        Rect content {};
        GetWindowBounds(g_window.window(), kWindowContentRgn, &content);
        const Point local { SInt16(std::lround(where.y) - content.top), SInt16(std::lround(where.x) - content.left) };
        if (!PtInRect(local, &s.viewArea))
            return eventNotHandledErr; // the panel's controls take it
        track_picture(local);
        return noErr;
    }
    return eventNotHandledErr;
}

// Makes a checkerboard the size of the picture. The default colours and width are those of the
// base image; the transitions ask for other ones as their target.
CIImageRef sample_picture(CIColor first = { 0.96f, 0.86f, 0.55f, 1 }, CIColor second = { 0.2f, 0.32f, 0.62f, 1 },
    double width = 40)
{
    auto board = CIFilter::filterWithName("CICheckerboardGenerator");
    if (!board)
        return nullptr;
    (void)board->setValue("inputColor0", first); // known keys of the generator
    (void)board->setValue("inputColor1", second);
    (void)board->setValue("inputWidth", width);
    (void)board->setValue("inputCenter", std::vector<double> { 0, 0 });
    // The generator's board has no edges. The crop gives it a finite extent, which the stack needs
    // because it cuts its result to the base image.
    auto crop = CIFilter::filterWithName("CICrop");
    (void)crop->setValue("inputImage", board->outputImage());
    (void)crop->setValue("inputRectangle", std::vector<double> { 0, 0, double(kPictureWidth), double(kPictureHeight) });
    return crop->outputImage();
}

void build_sample_stack()
{
    EffectWindowState& s = state();
    s.stack.clear();
    s.stack.setBaseImage(sample_picture(), "Checkerboard");
    // A gold ball from the shaders, when they are installed, as a picture to move about.
    const std::string ball = lv::shader_file_name(7);
    // A file that cannot be read adds no layer at all; an image layer without its picture would
    // make the view show nothing.
    if (CIImageRef image = CIImage::imageWithContentsOfFile(lv::shader_folder() + "/" + ball))
        s.stack.addImage(image, ball, 40, 40);
    // A quarter turn around the middle of the picture, (240, 180), so that the window opens with a
    // visible effect. These values are set directly and leave no undo step.
    if (CIFilter* twirl = s.stack.addFilter("CITwirlDistortion")) {
        (void)twirl->setValue("inputCenter", std::vector<double> { kPictureWidth / 2.0, kPictureHeight / 2.0 });
        (void)twirl->setValue("inputRadius", 150.0);
        (void)twirl->setValue("inputAngle", kPi / 2);
    }
}

// The panel's buttons flow in cells of the panel's width: two to a row at its usual width.
void place_buttons()
{
    EffectWindowState& s = state();
    constexpr SInt16 kBandTop = 6, kBandHeight = 56;
    lv::FlowLayoutSizing sizing;
    sizing.minWidth = 150;
    sizing.minHeight = 20;
    sizing.padding = 4;
    // The order here is the order of the cells. A button that could not be made is passed over but
    // keeps its cell.
    const std::array<ControlRef, 4> buttons { s.addPopup, s.removeButton, s.undoButton, s.redoButton };
    const lv::FlowLayoutResult flow
        = lv::LayoutFlow(sizing, kPanelWidth, kBandHeight, int(buttons.size()), false, kBandHeight);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            continue;
        // A cell 20 high at the foot of the band has y 0 and gets the top 6 + 56 - 0 - 20 = 42.
        const lv::FlowFrame& f = flow.frames[i];
        // The layout's y grows upwards from the band's foot.
        const SInt16 top = SInt16(kBandTop + std::lround(kBandHeight - f.y - f.height));
        Rect r = panel_rect(top, SInt16(std::lround(f.x)), SInt16(std::lround(f.width)), SInt16(f.height));
        SetControlBounds(buttons[i], &r);
        f.hidden ? HideControl(buttons[i]) : ShowControl(buttons[i]);
    }
}

WindowRef build_window()
{
    EffectWindowState& s = state();
    SInt32 h = 0, v = 0;
    GetPageViewScrollOrigin(&h, &v);
    // Beside the page view's scrolled origin, as the page shows it.
    const SInt16 left = SInt16(std::clamp<SInt32>(h + 40, 20, 400)), top = SInt16(std::clamp<SInt32>(v + 120, 160, 300));
    // With the page at its origin the window's corner is at left 40 and top 160, since 0 + 120 is
    // raised to the lower limit. The content is 480 + 10 + 320 + 10 = 820 wide and 360 high.
    const Rect bounds { top, left, SInt16(top + kPictureHeight), SInt16(left + kPictureWidth + kPanelGap + kPanelWidth + 10) };
    const WindowRef window = lv::LoneWindow::make(
        kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute, bounds, "Image Effects");
    if (!window)
        return nullptr;
    // A Rect holds top, left, bottom, right, hence the height before the width.
    s.viewArea = { 0, 0, kPictureHeight, kPictureWidth };
    s.view = std::make_unique<lv::CoreImageView>(s.stack, s.undo);
    // Called on each step of a drag and on each value written. It redraws the picture alone; the
    // rows are synced by the code that made the change.
    s.view->changed = [] { draw_picture(); };
    static const EventTypeSpec kEvents[] = { { kEventClassWindow, kEventWindowDrawContent },
                                             { kEventClassMouse, kEventMouseDown } };
    (void)InstallWindowEventHandler(window, window_event, 2, kEvents, nullptr, nullptr); // else it shows nothing

    // The filter menu: its title, then the filters by name.
    Str255 title {};
    // The length byte of a Pascal string; it has to match the ten characters copied after it.
    title[0] = 10;
    std::copy_n("Add Filter", 10, title + 1);
    s.filterMenu = NewMenu(kFilterMenuID, title);
    if (s.filterMenu) {
        (void)AppendMenuItemTextWithCFString(s.filterMenu, CFSTR("Add Filter"), 0, 0, nullptr); // the popup's title
        for (const char* name : kOfferedFilters)
            if (auto f = CIFilter::filterWithName(name))
                if (CFStringRef t = cf(f->attributes().displayName)) {
                    (void)AppendMenuItemTextWithCFString(s.filterMenu, t, 0, 0, nullptr); // a missing item is only missing
                    CFRelease(t);
                }
        // Puts the menu in the menu list without showing it in the menu bar, so that the popup
        // control can find it by its ID.
        InsertMenu(s.filterMenu, kInsertHierarchicalMenu);
        // Empty for now: place_buttons gives this control and the push buttons their places once
        // they are made.
        const Rect popup {};
        if (CreatePopupButtonControl(window, &popup, nullptr, kFilterMenuID, false, -1, 0, 0, &s.addPopup) == noErr
            && s.addPopup) {
            SetControl32BitMinimum(s.addPopup, 1);
            SetControl32BitMaximum(s.addPopup, CountMenuItems(s.filterMenu));
            SetControl32BitValue(s.addPopup, 1);
            (void)SetControlTitleWithCFString(s.addPopup, CFSTR("Add Filter")); // what the popup shows
            static const EventTypeSpec kChosen { kEventClassControl, kEventControlValueFieldChanged };
            (void)InstallControlEventHandler(s.addPopup, filter_chosen, 1, &kChosen, nullptr, nullptr); // else no choice
            static const EventTypeSpec kClick { kEventClassControl, kEventControlClick };
            (void)InstallControlEventHandler(s.addPopup, add_popup_click, 1, &kClick, nullptr, nullptr); // else no menu
        }
    }
    const Rect none {};
    if (CreatePushButtonControl(window, &none, CFSTR("Remove Filter"), &s.removeButton) == noErr && s.removeButton) {
        static const EventTypeSpec kHit { kEventClassControl, kEventControlHit };
        (void)InstallControlEventHandler(s.removeButton, remove_pressed, 1, &kHit, nullptr, nullptr); // else it does nothing
    }
    // Undo and Redo share control_hit with the rows, which knows them by comparing the control
    // with these two members.
    if (CreatePushButtonControl(window, &none, CFSTR("Undo"), &s.undoButton) == noErr && s.undoButton)
        listen(s.undoButton);
    if (CreatePushButtonControl(window, &none, CFSTR("Redo"), &s.redoButton) == noErr && s.redoButton)
        listen(s.redoButton);
    // The order matters: the buttons have to exist before they are placed, and the sample stack
    // has to be filled before the panel is made from its filters.
    place_buttons();
    build_sample_stack();
    rebuild_panel(window);
    return window;
}

} // namespace

// The window is built by build_window when there is none yet. The picture is drawn at once and
// again a moment later, after the window's own first paint.
void OpenEffectWindow()
{
    if (!g_window.show(build_window))
        return;
    draw_picture();
    redraw_soon();
}

namespace lv {

// The pointers lead into the window's state and are good while the window is open; without a
// window they come back in an empty struct.
EffectWindowParts effect_window_parts()
{
    EffectWindowState& s = state();
    if (!g_window.window())
        return {};
    return { &s.stack, &s.undo, s.view.get(), g_window.window(), s.viewArea };
}

// Puts a filter on top of the stack with starting values that show an effect. Adding it is no undo
// step, and neither are the values set here, since they go straight to the filter and not through
// the view. Existing steps stay good, as the layers below keep their indexes.
bool add_effect_window_filter(const std::string& name)
{
    EffectWindowState& s = state();
    if (!g_window.window())
        return false;
    CIFilter* f = s.stack.addFilter(name);
    if (!f)
        return false;
    // A filter with a centre starts on the middle of the picture.
    for (const CIAttribute& a : f->attributes().inputs)
        if (a.type == "CIAttributeTypePosition" && a.key == "inputCenter")
            (void)f->setValue(a.key, std::vector<double> { kPictureWidth / 2.0, kPictureHeight / 2.0 });
    // Gives {60, 40, 360, 280}: a margin of 60 at the sides and 40 above and below, so the four
    // corners can be reached with the mouse.
    if (name == "CICrop")
        (void)f->setValue("inputRectangle", std::vector<double> { 60, 40, kPictureWidth - 120.0, kPictureHeight - 80.0 });
    // A translation by nothing leaves the picture where it is and gives the input a transform
    // whose origin can be dragged.
    if (name == "CIAffineTransform")
        (void)f->setValue("inputTransform", CIAffine::translation(0, 0));
    // A transition goes to a finer board of other colours over the whole picture, shown
    // half way; its Time row moves it.
    for (const CIAttribute& a : f->attributes().inputs) {
        // The target is cropped to the same 480 by 360 as the base, so both pictures cover the
        // same area.
        if (a.key == "inputTargetImage")
            (void)f->setValue(a.key, sample_picture({ 0.85f, 0.25f, 0.3f, 1 }, { 0.98f, 0.98f, 0.95f, 1 }, 20));
        if (a.key == "inputExtent")
            (void)f->setValue(a.key, std::vector<double> { 0, 0, double(kPictureWidth), double(kPictureHeight) });
        if (a.key == "inputTime")
            (void)f->setValue(a.key, 0.5);
    }
    // The new filter's rows need the values set above, so the panel is rebuilt last.
    rebuild_panel(g_window.window());
    draw_picture();
    return true;
}
}
