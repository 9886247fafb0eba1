/*
 * Builds a floating window of controls for the typographic features and variation axes of one
 * font, and applies their changes to the first run's style in a font menu window. Showing the
 * window stores that target and lays out its controls, recording each with the setting it stands
 * for. A control event then finds its record, changes the style and has the target's lines broken
 * again. The target and the two control lists are shared by these steps, so the target must be set
 * before the window is filled, and the lists must match the controls that exist.
 */
#include "text/ui/ATSUIDemoFontFeatures.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ui/LoneWindow.h"
#include "platform/cf/CFString.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "text/FontNameRecords.h"
#include "text/ui/ATSUIDemoWindows.h"

#include <algorithm>
#include <string>

namespace {

// In top, left, bottom, right order: 420 high and 620 wide. Columns start at 10, 210 and 410, so
// three fit across.
constexpr Rect kFeaturesWindowBounds { 150, 110, 570, 730 };
constexpr SInt16 kRowHeight = 20;
constexpr SInt16 kColumnWidth = 200;
constexpr SInt16 kMargin = 10;

// The window's parts while it is open.
WindowRef s_target = nullptr; // the font menu window whose text the controls change
// The link from a control back to its feature or axis; a control that is not listed here is
// refused by the change handler.
std::vector<DemoFeatureControl> s_controls;
std::vector<ControlRef> s_decorations; // separators and axis names

// The window is gone, and its controls with it.
void forget_window_parts()
{
    // Only the references are dropped. The controls went with their window, so disposing of them
    // here would free them twice; clear_controls is for a window that stays open.
    s_target = nullptr;
    s_controls.clear();
    s_decorations.clear();
}

constinit lv::LoneWindow g_window{ forget_window_parts };

// A name of the font by its name code, the font's best (an English Macintosh name
// first); the code's number when the font has no such name.
CFStringRef font_name_string(ATSUFontID font, FontNameCode code)
{
    // These four go in as the preferred kind of name and come back describing the one found; the
    // platform then decides how the bytes are decoded. The caller must release the string
    // returned, which may be null.
    FontPlatformCode platform = kFontMacintoshPlatform;
    FontScriptCode script = kFontRomanScript;
    FontLanguageCode language = kFontEnglishLanguage;
    ItemCount index = 0;
    char bytes[256];
    ByteCount length = 0;
    if (FindBestFontName(font, code, &platform, &script, &language, &index, sizeof bytes, bytes, &length) != noErr)
        return CFStringCreateWithCString(nullptr, ("Name " + std::to_string(code)).c_str(), kCFStringEncodingMacRoman);
    // Keeps the decoding below inside the buffer whatever length is reported; a longer name is cut
    // to 256 bytes.
    length = std::min<ByteCount>(length, sizeof bytes);
    if (platform == kFontMacintoshPlatform)
        return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes), CFIndex(length),
            kCFStringEncodingMacRoman, false);
    // The Unicode and Windows platforms keep UTF-16, high byte first.
    std::vector<UniChar> chars;
    // The bytes 0x00 0x41 become 0x0041, the letter A, and an odd last byte is ignored. Without
    // the UInt8 casts, a low byte such as 0xE9 would be sign-extended where char is signed and
    // would overwrite the high byte.
    for (ByteCount i = 0; i + 1 < length; i += 2)
        chars.push_back(UniChar((UInt8(bytes[i]) << 8) | UInt8(bytes[i + 1])));
    return CFStringCreateWithCharacters(nullptr, chars.data(), CFIndex(chars.size()));
}

OSStatus draw_separator(EventHandlerCallRef, EventRef, void* data)
{
    Rect r;
    GetControlBounds(static_cast<ControlRef>(data), &r);
    StSaveGWorld saved(GetWindowPort(g_window.window()));
    const RGBColor grey { 0x9999, 0x9999, 0x9999 };
    RGBForeColor(&grey);
    MoveTo(r.left, SInt16((r.top + r.bottom) / 2));
    // The pen draws to the right of its coordinates, so ending at right - 1 keeps the line inside
    // the control.
    LineTo(SInt16(r.right - 1), SInt16((r.top + r.bottom) / 2));
    // The foreground colour belongs to the port, so it is set back to black for whatever draws
    // there next.
    ForeColor(blackColor);
    return noErr;
}

OSStatus control_changed(EventHandlerCallRef, EventRef, void* data)
{
    // The not-handled result lets the event go on to the control's other handlers.
    return HandleDemoFontFeatureControl(static_cast<ControlRef>(data)) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
}

void listen(ControlRef control)
{
    // A hit reports the user's click; the value event also covers changes made otherwise, so one
    // action may reach the handler more than once. Repeating it just sets the same value again.
    static const EventTypeSpec kChanges[] = { { kEventClassControl, kEventControlHit },
        { kEventClassControl, kEventControlValueFieldChanged } };
    (void)InstallControlEventHandler(control, control_changed, 2, kChanges, control, nullptr); // else it does nothing
}

void clear_controls()
{
    // The controls are disposed of while the lists still name them; the lists are emptied
    // afterwards so that no disposed control can be looked up.
    for (const DemoFeatureControl& c : s_controls)
        DisposeControl(c.control);
    for (ControlRef c : s_decorations)
        DisposeControl(c);
    s_controls.clear();
    s_decorations.clear();
}

// Lays the controls out in columns from the top left, a new column when one is full.
class ControlPlacer {
public:
    Rect next(SInt16 height = kRowHeight)
    {
        // The usable bottom is 570 - 150 - 10 = 410. Rows of 20 starting at 10 fill it exactly,
        // giving 20 rows before the next one moves to a new column.
        const SInt16 bottom = kFeaturesWindowBounds.bottom - kFeaturesWindowBounds.top - kMargin;
        if (m_top + height > bottom) {
            m_top = kMargin;
            m_left = SInt16(m_left + kColumnWidth);
        }
        const Rect r { m_top, m_left, SInt16(m_top + height), SInt16(m_left + kColumnWidth - kMargin) };
        m_top = SInt16(m_top + height);
        return r;
    }

private:
    SInt16 m_top = kMargin;
    SInt16 m_left = kMargin;
};

void add_separator(WindowRef window, ControlPlacer& place)
{
    const Rect r = place.next(8);
    ControlRef line = nullptr;
    if (CreateUserPaneControl(window, &r, 0, &line) == noErr && line) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(line, draw_separator, 1, &draw, line, nullptr); // an undrawn line only
        s_decorations.push_back(line);
    }
}

// Whether the style has the selector on: its own setting, else the font's default.
bool selector_is_on(ATSUStyle style, ATSUFontFeatureType type, ATSUFontFeatureSelector selector, bool exclusive,
    bool onByDefault)
{
    // The first call passes no arrays and only asks for the number of settings, which sizes the
    // arrays for the second.
    ItemCount count = 0;
    (void)ATSUGetAllFontFeatures(style, 0, nullptr, nullptr, &count); // a style always answers
    std::vector<ATSUFontFeatureType> types(count);
    std::vector<ATSUFontFeatureSelector> selectors(count);
    (void)ATSUGetAllFontFeatures(style, count, types.data(), selectors.data(), &count);
    for (ItemCount i = 0; i < count; ++i)
        if (types[i] == type)
            return exclusive ? selectors[i] == selector : selectors[i] == kATSUFeatureOnSelector;
    return onByDefault;
}

void add_feature_controls(WindowRef window, ControlPlacer& place, ATSUFontID font, ATSUStyle style)
{
    ItemCount typeCount = 0;
    if (ATSUCountFontFeatureTypes(font, &typeCount) != noErr)
        return;
    // Feature types beyond the limit get no controls.
    typeCount = std::min(typeCount, kDemoMaxFeatureTypes);
    std::vector<ATSUFontFeatureType> types(typeCount);
    (void)ATSUGetFontFeatureTypes(font, typeCount, types.data(), &typeCount); // counted just before
    for (ItemCount t = 0; t < typeCount; ++t) {
        ATSUFontFeatureSelector selectors[kDemoMaxFeatureSelectors];
        Boolean onByDefault[kDemoMaxFeatureSelectors];
        ItemCount count = 0;
        Boolean exclusive = false;
        if (ATSUGetFontFeatureSelectors(font, types[t], kDemoMaxFeatureSelectors, selectors, onByDefault, &count,
                &exclusive)
            != noErr)
            continue;
        // The arrays hold kDemoMaxFeatureSelectors entries, so the loop must not follow a larger
        // reported count.
        count = std::min(count, kDemoMaxFeatureSelectors);
        if (t > 0)
            add_separator(window, place);
        for (ItemCount s = 0; s < count; ++s) {
            FontNameCode code = 0;
            // A selector without a name is passed over before a rectangle is taken, so it leaves
            // no gap in the column.
            if (ATSUGetFontFeatureNameCode(font, types[t], selectors[s], &code) != noErr)
                continue;
            CFStringRef title = font_name_string(font, code);
            const Rect r = place.next();
            const SInt32 value = selector_is_on(style, types[t], selectors[s], exclusive, onByDefault[s]) ? 1 : 0;
            ControlRef control = nullptr;
            const OSStatus made = exclusive ? CreateRadioButtonControl(window, &r, title, value, true, &control)
                                            : CreateCheckBoxControl(window, &r, title, value, true, &control);
            // The title is released whether or not the control was made; it can be null when the
            // string could not be created.
            if (title)
                CFRelease(title);
            if (made != noErr || !control)
                continue;
            listen(control);
            s_controls.push_back({ control, false, types[t], selectors[s], exclusive, 0 });
        }
    }
}

void add_variation_controls(WindowRef window, ControlPlacer& place, ATSUFontID font, ATSUStyle style)
{
    ItemCount axes = 0;
    if (ATSUCountFontVariations(font, &axes) != noErr)
        return;
    for (ItemCount i = 0; i < axes; ++i) {
        ATSUFontVariationAxis axis = 0;
        // The value starts as the font's default for the axis and is replaced below if the style
        // has its own setting.
        ATSUFontVariationValue minimum = 0, maximum = 0, value = 0;
        FontNameCode code = 0;
        if (ATSUGetIndFontVariation(font, i, &axis, &minimum, &maximum, &value) != noErr
            || ATSUGetFontVariationNameCode(font, axis, &code) != noErr)
            continue;
        ItemCount set = 0;
        (void)ATSUGetAllFontVariations(style, 0, nullptr, nullptr, &set); // a style always answers
        std::vector<ATSUFontVariationAxis> setAxes(set);
        std::vector<ATSUFontVariationValue> setValues(set);
        (void)ATSUGetAllFontVariations(style, set, setAxes.data(), setValues.data(), &set);
        for (ItemCount k = 0; k < set; ++k)
            if (setAxes[k] == axis)
                value = setValues[k];
        CFStringRef name = font_name_string(font, code);
        // An axis takes two rows, its name first and the slider beneath.
        Rect r = place.next();
        ControlRef label = nullptr;
        if (CreateStaticTextControl(window, &r, name, nullptr, &label) == noErr && label)
            s_decorations.push_back(label);
        if (name)
            CFRelease(name);
        r = place.next();
        ControlRef slider = nullptr;
        // Sliders count in whole units of the axis.
        if (CreateSliderControl(window, &r, FixRound(value), FixRound(minimum), FixRound(maximum),
                                kControlSliderDoesNotPoint, 0, true, nullptr, &slider)
                == noErr
            && slider) {
            listen(slider);
            s_controls.push_back({ slider, true, 0, 0, false, axis });
        }
    }
}

ATSUStyle first_run_style(WindowRef fontWindow)
{
    DemoWindowRecord* record = GetDemoWindowRecord(fontWindow);
    if (!record || record->kind != kDemoFontMenuWindow || record->runStyles.empty())
        return nullptr;
    // Fetched from the record on each use rather than stored, because the record owns its styles
    // and its runs can be replaced while this window is open.
    return record->runStyles.front();
}

// The style and font of the font menu window's first run; false for any other window.
bool first_run_font(WindowRef fontWindow, ATSUStyle& style, ATSUFontID& font)
{
    style = first_run_style(fontWindow);
    font = kATSUInvalidFontID;
    // Only an invalid style is refused. A style with no font set answers with a not-set error and
    // the default font, and that is good enough to list features for.
    return style && ATSUGetAttribute(style, kATSUFontTag, sizeof font, &font, nullptr) != kATSUInvalidStyleErr;
}

// The window's controls made afresh for the target's font.
void fill_window(WindowRef window)
{
    // The old controls go first, so a target without a usable font leaves the window empty rather
    // than showing another font's settings.
    clear_controls();
    ATSUStyle style = nullptr;
    ATSUFontID font = kATSUInvalidFontID;
    if (!first_run_font(s_target, style, font))
        return;
    // Both functions share one placer, so the axes continue below the last feature.
    ControlPlacer place;
    add_feature_controls(window, place, font, style);
    add_variation_controls(window, place, font, style);
}

WindowRef build_window()
{
    const WindowRef window = lv::LoneWindow::make(
        kFloatingWindowClass, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowStandardHandlerAttribute,
        kFeaturesWindowBounds, "Font Features");
    // Relies on s_target, which ShowDemoFontFeaturesWindow sets before the window is built.
    if (window)
        fill_window(window);
    return window;
}
}

WindowRef ShowDemoFontFeaturesWindow(WindowRef fontWindow)
{
    ATSUStyle style = nullptr;
    ATSUFontID font = kATSUInvalidFontID;
    // Checked before any state changes, so an unsuitable window leaves an open features window and
    // its target alone.
    if (!first_run_font(fontWindow, style, font))
        return nullptr;
    // An open window is filled afresh for this window's font; a new one is made filled.
    const WindowRef open = GetDemoFontFeaturesWindow();
    // This has to come before the target is set: forgetting the old window also sets s_target to
    // null, and the new window would then be built without controls.
    if (!open)
        CloseDemoFontFeaturesWindow(); // forgets one disposed of elsewhere
    s_target = fontWindow;
    if (open)
        fill_window(open);
    const WindowRef window = g_window.show(build_window);
    if (!window)
        return nullptr;
    Rect all;
    GetWindowPortBounds(window, &all);
    InvalWindowRect(window, &all);
    return window;
}

WindowRef GetDemoFontFeaturesWindow()
{
    const WindowRef window = g_window.window();
    // The stored pointer can outlive a window disposed of elsewhere, so it is checked before being
    // handed out.
    return window && IsValidWindowPtr(window) ? window : nullptr;
}

// A reference to the live list, which changes whenever the window is filled again or closed;
// callers should not keep iterators into it.
const std::vector<DemoFeatureControl>& DemoFontFeatureControls() { return s_controls; }

Boolean HandleDemoFontFeatureControl(ControlRef control)
{
    auto it = std::find_if(s_controls.begin(), s_controls.end(),
        [control](const DemoFeatureControl& c) { return c.control == control; });
    // An unlisted control gives a null style, so past the test below the iterator is known to be
    // valid.
    ATSUStyle style = it == s_controls.end() ? nullptr : first_run_style(s_target);
    if (!style)
        return false;
    const bool on = GetControlValue(control) != 0;
    if (it->isAxis) {
        // The slider's whole units go back to Fixed: 3 becomes 0x00030000.
        const ATSUFontVariationValue value = Long2Fix(GetControlValue(control));
        if (ATSUSetVariations(style, 1, &it->axis, &value) != noErr)
            return false;
    } else if (it->exclusive) {
        // Clearing the siblings below can bring their value events back here. They arrive with
        // value 0 and stop at this test, so they cannot undo the selector just chosen.
        if (!on)
            return false; // a radio button is turned off only by choosing a sibling
        if (ATSUSetFontFeatures(style, 1, &it->type, &it->selector) != noErr)
            return false;
        // Siblings are the other controls of the same feature type. They are cleared only after
        // the style has accepted the new selector, so a refusal leaves them as they were.
        for (const DemoFeatureControl& c : s_controls)
            if (!c.isAxis && c.type == it->type && c.control != control)
                SetControlValue(c.control, 0);
    } else {
        const ATSUFontFeatureSelector selector = on ? kATSUFeatureOnSelector : kATSUFeatureOffSelector;
        if (ATSUSetFontFeatures(style, 1, &it->type, &selector) != noErr)
            return false;
    }
    // Features and axes can change glyph widths, so the old line breaks may no longer fit. Reached
    // only when the style was changed.
    RebreakDemoWindowText(s_target);
    return true;
}

void CloseDemoFontFeaturesWindow() { g_window.close(); }
