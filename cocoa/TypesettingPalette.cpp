/*
 * Runs the floating typesetting palette, which shows the text settings of an object and writes
 * changes back to it. A slider move is clamped and stored in one static record, then applied from
 * there: its field is updated, the object, its text storage or the open editor's text is changed,
 * and the text is redrawn. Loading from an object uses the same functions with the loading flag
 * set, so that the text storage is not rewritten. The record outlives the window, so values can be
 * read and set without one; control references are dropped once the window is found dead.
 */
#include "cocoa/TypesettingPalette.h"

#include "cocoa/ColorPanelBridge.h"
#include "cocoa/FillSeriesControls.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingScales.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/text/DistortionSettings.h"
#include "cocoa/text/ZQController.h"
#include "cocoa/text/ZQTextContainer.h"
#include "cocoa/text/ZQTextStorage.h"
#include "foundation/MenuCommandCalls.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRecords.h"
#include "model/SelectionQueries.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "palettes/popups/PopupPlacement.h"
#include "panels/PanelServices.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacRoman.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPanel.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"
#include "render/ObjectRendering.h"
#include "shell/window/MenuTables.h"
#include "views/LiveOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace ts = lv::typesetting;
using lv::TypesettingControl;

namespace {

// The enumerator after the last control serves as the count, so a control's number indexes the
// rows, sliders, fields and values alike. A new control needs its row in kRows at the same
// position, and a place in build_window's row list.
constexpr std::size_t kSliderCount = std::size_t(TypesettingControl::count);

struct SliderRow {
    const char* label;
    ts::SliderRange range;
    float initial;
};

// In row order; the caps and alignment rows sit between them.
constexpr std::array<SliderRow, kSliderCount> kRows { {
    { "Letter spacing", ts::kLetterSpacingRange, 0 },
    { "Width", ts::kWidthExpansionRange, 0 },
    { "Leading", ts::kLeadingRange, 0 },
    { "Para. spacing", ts::kParagraphSpacingRange, ts::kParagraphSpacingRange.maximum },
    { "Small caps %", ts::kSmallCapsRange, 78 },
    { "Line padding", ts::kLinePaddingRange, 5 },
    { "Top margin", ts::kTopMarginRange, ts::kTopMarginRange.maximum - 5 },
    { "Tightness", ts::kLineTightnessRange, 0 },
    // One past each end of the series ranges, where a value is shown but not stored.
    { "Series length", { 1, 16 }, 15 },
    { "Series start", { 0, 16 }, 1 },
    { "Series offset", { 0, 16 }, 0 },
    { "Shape level", { 0, 100 }, 0 },
    { "Shape start", { 0, 100 }, 0 },
} };

// One group of radio buttons on a grid row. A null title means the column has no button, which is
// how a group gets by with two columns.
struct ChoiceRow {
    const char* label;
    SInt32 row;
    std::array<const char*, 3> titles;
};
constexpr std::size_t kChoiceCount = std::size_t(lv::TypesettingChoice::count);
// The order has to follow the TypesettingChoice enumeration, because show_choices and control_hit
// turn the position in this table straight into a choice.
constexpr std::array<ChoiceRow, kChoiceCount> kChoices { {
    { "Fill series", 10, { "None", "Colours", "Images" } },
    { "Series unit", 11, { "Letter", "Word", "Line" } },
    { "Overlap", 18, { "Fused", "Back", "Front" } },
    { "Fill", 19, { "Letter", "Overall", nullptr } },
    { "Hyphens", 20, { "None", "Some", "Full" } },
} };
constexpr SInt32 kWellRow = 21;
constexpr SInt32 kImageWellRow = 22;
constexpr SInt32 kRowCount = 23;
constexpr std::size_t kWellCount = 15;
// Fifteen wells set 18 apart from 104 end at 104 + 14 * 18 + 16 = 372, which just fits the
// window's width of 380.
constexpr SInt16 kWellSize = 16, kWellStep = 18;

constexpr SInt16 kWindowWidth = 380;
constexpr SInt16 kRowHeight = 26;
constexpr SInt16 kLabelLeft = 10, kSliderLeft = 104, kSliderRight = 224, kFieldLeft = 230, kFieldRight = 268;
constexpr SInt16 kButtonLeft = 272, kButtonRight = 322;
// The preview wells of the fill-series kind and the letter shape, right of the rows they
// belong to; each spans two rows.
constexpr SInt16 kPreviewLeft = 328, kPreviewRight = 376;
constexpr SInt32 kKindPreviewRow = 10, kShapePreviewRow = 16;
// Preview pictures: the fill-series kind menu's item n shows picture n + 2, the letter
// shape menu's item n picture n + 9.
constexpr SInt32 kKindPictureOffset = 2, kShapePictureOffset = 9;
// Letter shapes are chosen by sending the Text menu's own command: index 0 is item 20 and the last
// index, 8, is item 28.
constexpr SInt16 kTextMenuID = 144, kFirstLetterShapeItem = 20;
constexpr SInt32 kLetterShapeCount = 9;

// The palette: its window and controls, its slider values (kept here so the palette
// answers the same whether or not its window exists) and the fields' texts.
struct Palette {
    WindowRef window = nullptr;
    // Placed for its first showing: later it shows where the user left it.
    bool placed = false;
    std::array<ControlRef, kSliderCount> sliders {};
    std::array<ControlRef, kSliderCount> fields {};
    std::array<float, kSliderCount> values {};
    // Kept beside the controls so that a field's text can be asked for before the window is built,
    // and so that a new window starts with the right texts.
    std::array<std::string, kSliderCount> fieldTexts {};
    std::array<ControlRef, 3> caps {};
    std::array<ControlRef, 4> alignment {};
    ControlRef resetLetterSpacing = nullptr;
    ControlRef resetWidth = nullptr;
    ControlRef resetContainer = nullptr;
    ControlRef resetSeries = nullptr;
    ControlRef resetShapeLevel = nullptr;
    ControlRef resetShapeStart = nullptr;
    ControlRef repeat = nullptr;
    std::array<std::array<ControlRef, 3>, kChoiceCount> choices {};
    // The fill-series colour wells: the colours they show and the one the colour panel
    // edits (-1 for none).
    std::array<ControlRef, kWellCount> wells {};
    std::array<RGBColor, kWellCount> wellColors {};
    SInt32 activeWell = -1;
    // The preview wells of the kind and letter-shape menus.
    ControlRef kindDisplay = nullptr;
    ControlRef shapeDisplay = nullptr;
    SInt32 capsColumn = 0;
    SInt32 alignmentColumn = 0;
    float lineTightness = 0; // points
    // Set by both resets and cleared as soon as an object is shown, even one that is not text.
    bool empty = true;
    // Counts the calls of reset_palette_state; the reset of the whole program leaves the number as
    // it was.
    unsigned resets = 0;
    bool loading = false; // loading from an object changes no text

    // The values start from the table, so a caller that asks before any object was loaded gets 78
    // for the small caps height or 5 for the line padding, not 0.
    Palette()
    {
        for (std::size_t i = 0; i < kSliderCount; ++i)
            values[i] = kRows[i].initial;
    }
};

// The record is built on first use, so it is ready for calls that come while other static objects
// are still being set up.
Palette& palette()
{
    static Palette p;
    return p;
}

std::size_t index(TypesettingControl c) { return std::size_t(c); }

// Whole numbers are written without decimals, and so are values within 0.005 of one: 2.5 gives
// "2.50", 2.996 gives "3" and -0.003 gives "0" instead of "-0.00".
std::string number_text(double v)
{
    char buffer[32];
    if (std::fabs(v - std::round(v)) < 0.005)
        std::snprintf(buffer, sizeof buffer, "%d", int(std::lround(v)));
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// The text is recorded before the control is looked at, so the palette's answer is right even when
// there is no window or the field could not be made.
void show_field(TypesettingControl c, const std::string& text)
{
    Palette& p = palette();
    p.fieldTexts[index(c)] = text;
    ControlRef field = p.fields[index(c)];
    if (!field)
        return;
    if (CFStringRef s = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8)) {
        SetControlData(field, 0, kControlStaticTextCFStringTag, sizeof s, &s);
        CFRelease(s);
    }
    Draw1Control(field);
}

// Stores and shows a value but changes no text; apply_slider does that afterwards from the stored
// value. The stored number keeps its fraction while the control gets the nearest whole number, so
// 3.4 is kept as 3.4 and shown at 3. The control is set only when its position differs.
void show_slider(TypesettingControl c, float value)
{
    Palette& p = palette();
    const SliderRow& row = kRows[index(c)];
    value = std::clamp(value, row.range.minimum, row.range.maximum);
    p.values[index(c)] = value;
    if (ControlRef slider = p.sliders[index(c)]; slider && GetControl32BitValue(slider) != SInt32(std::lround(value)))
        SetControl32BitValue(slider, SInt32(std::lround(value)));
}

// Works for groups of three or four buttons. Null entries are passed over, and a column that
// matches no button switches the whole group off.
void show_radio(const auto& buttons, SInt32 column)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            SetControl32BitValue(buttons[i], SInt32(i) == column ? 1 : 0);
}

// Reads the column back from the series settings instead of keeping a second copy. Kinds 1 to 3
// are colours by letter, word or line and fall in column 1; higher kinds are images and fall in
// column 2, so kind 5 shows as "Images" with the unit in its own group.
SInt32 choice_column(lv::TypesettingChoice choice)
{
    const FillSeriesControls& f = lv::fill_series_controls();
    switch (choice) {
    case lv::TypesettingChoice::series: return f.kind == 0 ? 0 : f.kind <= 3 ? 1 : 2;
    case lv::TypesettingChoice::unit: return f.unitRow;
    case lv::TypesettingChoice::overlap: return f.overlapColumn;
    case lv::TypesettingChoice::fillBy: return f.fillByColumn;
    case lv::TypesettingChoice::hyphenation: return f.hyphenation;
    case lv::TypesettingChoice::count: break;
    }
    return 0;
}

void show_choices()
{
    Palette& p = palette();
    show_radio(p.caps, p.capsColumn);
    show_radio(p.alignment, p.alignmentColumn);
    for (std::size_t g = 0; g < kChoiceCount; ++g)
        show_radio(p.choices[g], choice_column(lv::TypesettingChoice(g)));
    if (p.repeat)
        SetControl32BitValue(p.repeat, lv::fill_series_controls().repeat ? 1 : 0);
}

// ---- targets ----

ObjectRecHandle selected_plain_text()
{
    // Answers null both when the query fails and when it succeeds without an object, so callers
    // have a single test to make.
    ObjectRecHandle h = nullptr;
    if (!GetFirstSelectedPlainText(&h) || !h)
        return nullptr;
    return h;
}

// The text whose container settings the palette changes: the active text, or the text
// that flows in the active container panel or group.
ObjectRecHandle container_target()
{
    ObjectRecHandle cur = gCurObjectHandle;
    if (!cur || !*cur)
        return nullptr;
    if (IsTextObject(cur))
        return cur;
    if (IsGroupedContainerPanel(cur)) {
        ObjectRecHandle before = lv::prev_of(cur);
        return before && *before && IsContainedPureTypeText(before) ? before : nullptr;
    }
    if (IsTextContainerGroup(cur)) {
        ObjectRecHandle after = lv::next_of(cur);
        return after && *after && IsContainedPureTypeText(after) ? after : nullptr;
    }
    return nullptr;
}

// The text the caps controls change: the first selected text.
ObjectRecHandle caps_target()
{
    // The text that the active object stands for comes first; only without one does the first
    // selected plain text take its place.
    ObjectRecHandle target = nullptr;
    if (gCurObjectHandle && GetSelectedTextTarget(gCurObjectHandle, &target) && target)
        return target;
    return selected_plain_text();
}

// The text is laid out and drawn again from its settings.
void force_text_update(ObjectRecHandle changed)
{
    // During loading the settings come from the object itself, so laying out and drawing again
    // would be wasted work for each of the sliders.
    if (palette().loading)
        return;
    if (ZQController* c = ZQController::sharedZQController())
        c->forceTextUpdate();
    // Callers that changed a particular object pass it in; null means that the first selected
    // plain text is the one to redraw.
    ObjectRecHandle h = changed ? changed : selected_plain_text();
    if (h && *h)
        lv::redraw_changed_text(h);
}

// While the editor is open the palette edits what the user selected there: characters
// over the selection (the typing attributes at a caret), paragraphs over every paragraph
// the selection touches. Answers false while the editor is closed.
bool change_editor_text(bool paragraphs, const std::function<void(TextAttributes&)>& change)
{
    if (!IsCocoaTextEditorVisible())
        return false;
    ZQTextStorage* storage = lv::cocoa_text_editor_text();
    ZQTextView* view = lv::cocoa_text_view();
    // Still answers true: the editor is open and owns the edit, so the caller must not go on and
    // change the object's stored text instead.
    if (!storage || !view)
        return true;
    NSRange range = lv::cocoa_text_editor_selection();
    const std::u16string& text = storage->string();
    const UInt32 length = storage->length();
    // The location is clamped first, because the room left for the length is worked out from it;
    // in the other order the unsigned subtraction could wrap round.
    range.location = std::min<UInt32>(range.location, length);
    range.length = std::min<UInt32>(range.length, length - range.location);
    if (paragraphs) {
        auto is_break = [&](UInt32 i) { return text[i] == u'\n' || text[i] == u'\r' || text[i] == 0x2029; };
        // Widens the range to whole paragraphs. In "ab\ncd\nef" a caret at 4 moves the start back
        // to 3 and the end on to 5, and taking in the break makes the range 3 to 6.
        UInt32 start = range.location, end = range.location + range.length;
        while (start > 0 && !is_break(start - 1))
            --start;
        while (end < length && !is_break(end))
            ++end;
        if (end < length)
            ++end; // the paragraph's own break keeps its style
        range = { start, end - start };
    }
    // With nothing to cover, the change goes into the typing attributes, so it holds for what is
    // typed next. For paragraphs this happens only in an empty last paragraph, since elsewhere the
    // range has at least the break in it.
    if (range.length == 0) {
        TextAttributes typing = view->typingAttributes();
        change(typing);
        view->setTypingAttributes(typing);
    } else {
        storage->beginEditing();
        // The change edits the attributes already there and does not replace them, so other
        // settings in the range are kept.
        storage->modifyAttributes(range, change);
        storage->endEditing();
    }
    RedrawCocoaTextEditor();
    return true;
}

// A character attribute over the whole text of the selected text (removed for nullopt).
void change_character_attribute(void (*set)(TextAttributes&, std::optional<double>), std::optional<double> value)
{
    // The editor gets the first chance; only when it is closed does the edit go to the object's
    // stored text.
    if (change_editor_text(false, [&](TextAttributes& a) { set(a, value); }))
        return;
    ObjectRecHandle h = selected_plain_text();
    ZQTextStorage* storage = h ? lv::text_storage((*h)->nsTextStorage) : nullptr;
    if (!storage || storage->length() == 0)
        return;
    storage->beginEditing();
    storage->modifyAttributes({ 0, storage->length() }, [&](TextAttributes& a) { set(a, value); });
    storage->endEditing();
}

// A paragraph setting over the whole text of the selected text; a style that ends equal
// to the default one is removed.
void change_paragraph(void (*set)(NSParagraphStyle&, double), double value)
{
    auto change = [&](TextAttributes& a) {
        // A text without a paragraph style starts from the default one, so setting a single member
        // leaves the rest at their defaults. Setting that member back to its default then removes
        // the style again.
        NSParagraphStyle style = a.paragraphStyle.value_or(NSParagraphStyle {});
        set(style, value);
        if (style == NSParagraphStyle {})
            a.paragraphStyle.reset();
        else
            a.paragraphStyle = style;
    };
    if (change_editor_text(true, change))
        return;
    ObjectRecHandle h = container_target();
    // The text behind the active container is preferred, but only if it has a text storage;
    // otherwise the first selected plain text is changed.
    if (!h || !lv::text_storage((*h)->nsTextStorage))
        h = selected_plain_text();
    ZQTextStorage* storage = h ? lv::text_storage((*h)->nsTextStorage) : nullptr;
    if (!storage || storage->length() == 0)
        return;
    storage->beginEditing();
    storage->modifyAttributes({ 0, storage->length() }, change);
    storage->endEditing();
}

// ---- actions ----

void apply_slider(TypesettingControl c)
{
    Palette& p = palette();
    // The value was clamped and stored by show_slider, which has to run first. In each case the
    // field is updated even while loading, whereas objects and text are touched only when not
    // loading.
    const float v = p.values[index(c)];
    switch (c) {
    case TypesettingControl::letterSpacing: {
        // The field shows the kern that results, not the slider's position. A kern of 0 is passed
        // on as nullopt, which removes the attribute instead of storing a zero.
        const double kern = ts::kern_from_slider(v);
        show_field(c, number_text(kern));
        if (!p.loading)
            change_character_attribute([](TextAttributes& a, std::optional<double> x) { a.kern = x; },
                kern != 0 ? std::optional<double>(kern) : std::nullopt);
        force_text_update(nullptr);
        break;
    }
    case TypesettingControl::widthExpansion: {
        // Unlike letter spacing, the field shows the rounded slider position and not the
        // expansion, which is what goes into the text.
        const double e = ts::expansion_from_slider(v);
        show_field(c, number_text(std::round(v)));
        if (!p.loading)
            change_character_attribute([](TextAttributes& a, std::optional<double> x) { a.expansion = x; },
                e != 0 ? std::optional<double>(e) : std::nullopt);
        force_text_update(nullptr);
        break;
    }
    case TypesettingControl::leading: {
        const double leading = ts::leading_from_slider(v);
        show_field(c, number_text(leading));
        if (!p.loading)
            change_paragraph([](NSParagraphStyle& s, double x) { s.lineSpacing = x; }, leading);
        force_text_update(nullptr);
        break;
    }
    case TypesettingControl::paragraphSpacing: {
        // The spacing is cut to a whole number before it is shown and stored, so field and text
        // agree.
        const double spacing = double(SInt32(ts::paragraph_spacing_from_slider(v)));
        show_field(c, number_text(spacing));
        if (!p.loading)
            change_paragraph([](NSParagraphStyle& s, double x) { s.paragraphSpacing = x; }, spacing);
        force_text_update(nullptr);
        break;
    }
    case TypesettingControl::smallCapsHeight: {
        // The conversion cuts the fraction off, so 78.9 is stored and shown as 78.
        const SInt16 percent = SInt16(v);
        show_field(c, number_text(percent));
        ObjectRecHandle target = p.loading ? nullptr : caps_target();
        if (target)
            (*target)->zqExtraInfo.smallCapsHeightPerCent = percent;
        force_text_update(target);
        break;
    }
    case TypesettingControl::linePadding: {
        const SInt32 padding = SInt32(v);
        show_field(c, number_text(padding));
        // The global is set even while loading, which is how it comes to match the object just
        // loaded; only the object's own field is left alone then.
        gContainerLinePadding = v;
        ObjectRecHandle target = p.loading ? nullptr : container_target();
        if (target)
            (*target)->lineFragmentPadding = UInt8(std::clamp(padding, 0, 255));
        force_text_update(target);
        break;
    }
    case TypesettingControl::topMargin: {
        const SInt32 margin = ts::top_margin_from_slider(v);
        ObjectRecHandle target = p.loading ? nullptr : container_target();
        // The margin is held to 0 to 0x7FF, which is 2047, before it is written to the object.
        if (target)
            (*target)->set_topMarginInContainer(UInt16(std::clamp(margin, 0, 0x7FF)));
        // The field and the text system show the margin now in force.
        gContainerTopMargin = margin;
        show_field(c, number_text(margin));
        force_text_update(target);
        break;
    }
    case TypesettingControl::lineTightness: {
        const float t = ts::tightness_from_slider(v);
        show_field(c, number_text(t));
        // Three forms of the tightness are in use: the field shows t, the palette keeps it in
        // points for container_line_tightness, and the object holds the stored form.
        p.lineTightness = ts::tightness_in_points(t);
        ObjectRecHandle target = p.loading ? nullptr : container_target();
        if (target)
            (*target)->adjustedLineTightness = ts::stored_tightness(t);
        force_text_update(target);
        break;
    }
    case TypesettingControl::fillSeriesLength:
    case TypesettingControl::fillSeriesStart:
    case TypesettingControl::fillSeriesOffset: {
        const SInt32 n = SInt32(v);
        show_field(c, number_text(n));
        if (p.loading)
            break;
        // The setters answer whether the number was taken. A value from one of the extra positions
        // at the ends of the range stays on show, but causes no redraw.
        const bool stored = c == TypesettingControl::fillSeriesLength ? lv::set_fill_series_length(n)
            : c == TypesettingControl::fillSeriesStart                 ? lv::set_fill_series_start(n)
                                                                       : lv::set_fill_series_offset(n);
        if (stored)
            force_text_update(nullptr);
        break;
    }
    case TypesettingControl::letterShapeLevel:
    case TypesettingControl::letterShapeStart: {
        const SInt32 n = SInt32(v);
        show_field(c, number_text(n));
        if (p.loading)
            break;
        // The text is redrawn only when the setter reports a change, so a drag that stays on one
        // whole number costs nothing.
        const bool changed = c == TypesettingControl::letterShapeLevel ? lv::set_letter_shape_level(n)
                                                                       : lv::set_letter_shape_start(n);
        if (changed)
            force_text_update(nullptr);
        break;
    }
    case TypesettingControl::count: break;
    }
}

// ---- the window ----

Rect row_rect(SInt32 row, SInt16 left, SInt16 right)
{
    // Rows are 26 apart and 20 high: row 3 runs from 10 + 3 * 26 = 88 to 108, which leaves a gap
    // of 6 before the next.
    const SInt16 top = SInt16(10 + row * kRowHeight);
    return Rect { top, left, SInt16(top + 20), right };
}

ControlRef make_text(SInt32 row, SInt16 left, SInt16 right, const char* text)
{
    ControlRef control = nullptr;
    Rect r = row_rect(row, left, right);
    // Static text is set 3 lower than the row's top, to stand level with the control beside it.
    r.top = SInt16(r.top + 3);
    CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    (void)CreateStaticTextControl(palette().window, &r, s, nullptr, &control); // a missing label is only missing
    if (s)
        CFRelease(s);
    return control;
}

ControlRef make_button(SInt32 row, SInt16 left, SInt16 right, const char* title, bool radio);

// ---- the fill-series colour wells ----

void redraw_wells()
{
    for (ControlRef well : palette().wells)
        if (well)
            (void)HIViewSetNeedsDisplay(well, true);
}

// A well shows its colour; the one the colour panel edits has a heavier frame.
OSStatus well_event(EventHandlerCallRef, EventRef event, void* data)
{
    // The handler's data is the well's number itself stored in the pointer, not an address, so
    // there is nothing to free.
    const auto i = std::size_t(reinterpret_cast<std::uintptr_t>(data));
    Palette& p = palette();
    // The well's entry is filled only after make_well returns and emptied when the window is found
    // dead, so an event outside that time is left to the toolbox.
    if (i >= kWellCount || !p.wells[i])
        return eventNotHandledErr;
    // The handler is installed for two kinds only, so whatever is not a draw is a click.
    if (GetEventKind(event) != kEventControlDraw) {
        lv::typesetting_color_well_clicked(SInt32(i));
        return noErr;
    }
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    HIRect frame {};
    (void)HIViewGetBounds(p.wells[i], &frame); // a view always has bounds
    const CGRect bounds = CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    const RGBColor& c = p.wellColors[i];
    CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0);
    CGContextFillRect(context, bounds);
    const bool active = SInt32(i) == p.activeWell;
    const CGFloat edge = active ? 0.0 : 0.45;
    CGContextSetRGBStrokeColor(context, edge, edge, edge, 1.0);
    // The frame is inset by half its width, 1.0 for a line of 2 and 0.5 for a line of 1, so the
    // stroke lies wholly inside the well and is not cut off.
    CGContextStrokeRectWithWidth(context, CGRectInset(bounds, active ? 1.0 : 0.5, active ? 1.0 : 0.5), active ? 2.0 : 1.0);
    return noErr;
}

ControlRef make_well(std::size_t i)
{
    // Well 0 stands at 104 and well 3 at 104 + 3 * 18 = 158, leaving 2 between neighbours of width
    // 16.
    const SInt16 left = SInt16(kSliderLeft + SInt16(i) * kWellStep);
    Rect r = row_rect(kWellRow, left, SInt16(left + kWellSize));
    r.top = SInt16(r.top + 2);
    r.bottom = SInt16(r.top + kWellSize);
    ControlRef well = nullptr;
    if (CreateUserPaneControl(palette().window, &r, 0, &well) != noErr || !well)
        return nullptr;
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick } };
    (void)InstallControlEventHandler(well, well_event, 2, kEvents, reinterpret_cast<void*>(std::uintptr_t(i)),
        nullptr); // without it the well is only a blank
    return well;
}

// The colours a text's series shows: its own, or the fallback colours a text without
// series colours is drawn with.
void load_well_colors(ObjectRecHandle h)
{
    Palette& p = palette();
    TextObjectData* t = lv::text_data(h);
    if (!t)
        return;
    // The fallback colours are asked for with a copy of the style set to colours by letter, so the
    // text's own style stays as it is.
    StyleRecord style = t->style;
    style.fillSeriesType = 1;
    // Each well is filled from one of three sources: grey for an image series in use, the text's
    // own swatches once it has a series count, and the fallback colours otherwise. All fifteen are
    // set, also beyond the series' length.
    for (std::size_t i = 0; i < kWellCount; ++i) {
        // An image series keeps no colours: its colour wells stand empty, in light grey.
        if (t->style.useFillSeriesSpec() && t->style.fillSeriesType >= 4 && t->style.fillSeriesType <= 6)
            p.wellColors[i] = { 0xD800, 0xD800, 0xD800 };
        else if (t->fillSeriesCount() > 0)
            p.wellColors[i] = t->fillSeriesSwatches[i].rgb;
        else
            (void)FillSeriesColorForIndex(&style, SInt16(i), &p.wellColors[i]); // always answers a colour
    }
    redraw_wells();
}

// ---- the preview wells ----

// The kind menu's item of the series in effect (1 for none), and the letter shape menu's.
SInt32 kind_menu_item()
{
    const FillSeriesControls& f = lv::fill_series_controls();
    // Item 1 stands for no series, so kind 3 is item 4 and kind 6 is item 7. A series that is
    // switched off or has a kind outside 1 to 6 counts as none.
    return f.useFillSeries && f.kind >= 1 && f.kind <= 6 ? f.kind + 1 : 1;
}

// The settings can hold 0 when no shape was chosen; the menu's items start at 1, so that becomes
// item 1.
SInt32 shape_menu_item() { return std::max<SInt32>(1, gDistortionSettings.menuItem); }

// The wells show the kind and the letter shape in effect.
void show_previews()
{
    Palette& p = palette();
    // Kind 5 is item 6 and so picture 8, while letter shape item 1 is picture 10. Wells that were
    // not made are skipped.
    if (p.kindDisplay)
        lv::set_preview_well_index(p.kindDisplay, kind_menu_item() + kKindPictureOffset, false);
    if (p.shapeDisplay)
        lv::set_preview_well_index(p.shapeDisplay, shape_menu_item() + kShapePictureOffset, false);
}

// Pops `menu` up beside the well, the item in effect level with its top, so that the well
// stays in view while it follows the pointer; answers the item chosen, 0 for none.
SInt16 pop_up_beside(ControlRef well, MenuRef menu, SInt16 current)
{
    WindowRef window = well ? GetControlOwner(well) : nullptr;
    HIRect frame{};
    // Without a window, a menu or a frame there is no place to open the menu, and the answer is
    // the same as for a menu left without a choice.
    if (!window || !menu || HIViewGetFrame(well, &frame) != noErr)
        return 0;
    Rect content{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The well's frame is relative to the window's content, while the menu wants screen
    // coordinates, so the content's corner is added; the 4 leaves a small gap beside the well.
    const long chosen = PopUpMenuSelect(menu, SInt16(content.top + SInt16(frame.origin.y)),
                                        SInt16(content.left + SInt16(frame.origin.x + frame.size.width) + 4), current);
    // The result carries the menu's ID in its high half and the item in its low half. It is 0 when
    // nothing was chosen, so the ID does not match and 0 is returned.
    return (chosen >> 16) == GetMenuID(menu) ? SInt16(chosen & 0xFFFF) : 0;
}

void kind_display_pressed(ControlRef well)
{
    const SInt16 item = pop_up_beside(well, gFillSeriesMenu, SInt16(kind_menu_item()));
    // The menu counts from 1 and the kinds from 0, so item 1 means no series.
    if (item > 0)
        lv::typesetting_fill_series_kind_chosen(item - 1);
    show_previews(); // a menu left without a choice shows the kind in effect again
}

void shape_display_pressed(ControlRef well)
{
    const SInt16 item = pop_up_beside(well, gLetterShapeMenu, SInt16(shape_menu_item()));
    if (item > 0)
        lv::typesetting_letter_shape_chosen(item - 1);
    show_previews();
}

Rect preview_rect(SInt32 row)
{
    Rect r = row_rect(row, kPreviewLeft, kPreviewRight);
    // The well reaches to the foot of the following row: from 270 for row 10 to 270 + 26 + 20 =
    // 316, where row 11 ends.
    r.bottom = SInt16(r.top + kRowHeight + 20);
    return r;
}

// The series settings changed: the wells, the rows and the previews show them, and the
// text is drawn with them. Images by letter, word or line show the series' images.
void series_changed()
{
    // The wells are loaded anew because a change between colours and images alters what they stand
    // for. Without a selected text they keep their contents, but the rows and previews are still
    // brought up to date.
    if (ObjectRecHandle text = selected_plain_text()) {
        load_well_colors(text);
        lv::load_image_wells(text);
    }
    show_choices();
    show_previews();
    force_text_update(nullptr);
}

// The text a series colour goes to: the selected text the active object stands for,
// else the first selected text.
ObjectRecHandle series_target(ObjectRecHandle object)
{
    ObjectRecHandle target = nullptr;
    if (object && *object && GetSelectedTextTarget(object, &target) && target && *target)
        return target;
    return nullptr;
}

OSStatus control_hit(EventHandlerCallRef, EventRef, void* data)
{
    ControlRef control = static_cast<ControlRef>(data);
    Palette& p = palette();
    // The control that was hit is found by comparing references, and the work is handed to the
    // same public functions that other callers use, so a click and a call take one path.
    for (std::size_t i = 0; i < kSliderCount; ++i)
        if (control == p.sliders[i]) {
            lv::typesetting_slider_moved(TypesettingControl(i), float(GetControl32BitValue(control)));
            return noErr;
        }
    for (std::size_t i = 0; i < p.caps.size(); ++i)
        if (control == p.caps[i]) {
            lv::typesetting_caps_column_chosen(SInt32(i));
            return noErr;
        }
    for (std::size_t i = 0; i < p.alignment.size(); ++i)
        if (control == p.alignment[i]) {
            lv::typesetting_alignment_column_chosen(SInt32(i));
            return noErr;
        }
    // The position in the two arrays gives both the choice and its column. Columns without a
    // button hold null and cannot match a control that was hit.
    for (std::size_t g = 0; g < kChoiceCount; ++g)
        for (std::size_t i = 0; i < p.choices[g].size(); ++i)
            if (control == p.choices[g][i]) {
                lv::typesetting_choice_made(lv::TypesettingChoice(g), SInt32(i));
                return noErr;
            }
    // The check box toggles by itself, so its value is already the new one when it is read here.
    if (control == p.repeat)
        lv::typesetting_repeat_changed(GetControl32BitValue(control) != 0);
    else if (control == p.resetSeries)
        lv::typesetting_reset_fill_series();
    else if (control == p.resetShapeLevel)
        lv::typesetting_reset_letter_shape_level();
    else if (control == p.resetShapeStart)
        lv::typesetting_reset_letter_shape_start();
    else if (control == p.resetLetterSpacing)
        lv::typesetting_reset_letter_spacing();
    else if (control == p.resetWidth)
        lv::typesetting_reset_width_expansion();
    else if (control == p.resetContainer)
        lv::typesetting_reset_container_settings();
    else
        return eventNotHandledErr;
    return noErr;
}

void listen(ControlRef control)
{
    // The control is passed as its own handler data, so control_hit knows it without asking the
    // event.
    static const EventTypeSpec kChanges[] = { { kEventClassControl, kEventControlHit } };
    (void)InstallControlEventHandler(control, control_hit, 1, kChanges, control, nullptr); // else it does nothing
}

// The slider reports each value it passes while dragged, so the page follows the drag.
void slider_live(ControlRef control, ControlPartCode)
{
    Palette& p = palette();
    // A position equal to the rounded stored value is skipped: a stored 3.4 is not overwritten by
    // 3 when the slider has not really moved, and standing still during a drag sets off no new
    // layout.
    for (std::size_t i = 0; i < kSliderCount; ++i)
        if (control == p.sliders[i] && SInt32(std::lround(p.values[i])) != GetControl32BitValue(control))
            lv::typesetting_slider_moved(TypesettingControl(i), float(GetControl32BitValue(control)));
    // A slider tracked through a slider cell keeps the page's live overlay open while it
    // is dragged: the page is drawn into it again after each step.
    if (LiveOverlayOpen())
        RedrawLiveOverlay();
}

ControlRef make_button(SInt32 row, SInt16 left, SInt16 right, const char* title, bool radio)
{
    ControlRef control = nullptr;
    const Rect r = row_rect(row, left, right);
    CFStringRef s = CFStringCreateWithCString(nullptr, title, kCFStringEncodingUTF8);
    // Radio buttons are made without automatic toggling, because show_radio sets the whole group
    // after the choice has been handled.
    const OSStatus made = radio ? CreateRadioButtonControl(palette().window, &r, s, 0, false, &control)
                                : CreatePushButtonControl(palette().window, &r, s, &control);
    if (s)
        CFRelease(s);
    if (made != noErr)
        return nullptr;
    listen(control);
    return control;
}

void build_window()
{
    Palette& p = palette();
    // The height is 20 for the edges plus 23 * 26 for the rows, 618 in all.
    const Rect bounds { 80, 40, SInt16(80 + 20 + kRowCount * kRowHeight), SInt16(40 + kWindowWidth) };
    if (CreateNewWindow(kFloatingWindowClass,
            kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowStandardHandlerAttribute, &bounds,
            &p.window)
        != noErr) {
        // The reference is set back to null so that later calls see no window; the values still
        // work without one, and the next request tries again.
        p.window = nullptr;
        return;
    }
    (void)SetWindowTitleWithCFString(p.window, CFSTR("Typesetting")); // the title is only a label
    // Gives the grid row of each slider in the order of the enumeration. The rows left out, 4, 6,
    // 10 to 12 and 18 to 22, hold the caps, alignment, series, choice and well rows.
    const std::array<SInt32, kSliderCount> rowOf { 0, 1, 2, 3, 5, 7, 8, 9, 13, 14, 15, 16, 17 };
    for (std::size_t i = 0; i < kSliderCount; ++i) {
        const SInt32 row = rowOf[i];
        make_text(row, kLabelLeft, kSliderLeft - 4, kRows[i].label);
        const Rect r = row_rect(row, kSliderLeft, kSliderRight);
        ControlRef slider = nullptr;
        // The slider opens at the value kept in the record, so an object loaded before the window
        // existed is shown properly.
        if (CreateSliderControl(p.window, &r, SInt32(std::lround(p.values[i])), SInt32(kRows[i].range.minimum),
                SInt32(kRows[i].range.maximum), kControlSliderDoesNotPoint, 0, true, slider_live, &slider)
                == noErr
            && slider) {
            // The live action reports positions during a drag, while the hit event reports the one
            // it ends on, so both are needed.
            listen(slider);
            p.sliders[i] = slider;
            // The letter-shape level is the palette's effect slider: its drags show live.
            if (TypesettingControl(i) == TypesettingControl::letterShapeLevel)
                (void)ZQNSSliderCell::attach(slider);
        }
        // The field takes the recorded text at once; make_typesetting_palette fills the fields
        // again after the window is built.
        p.fields[i] = make_text(row, kFieldLeft, kFieldRight, p.fieldTexts[i].c_str());
    }
    p.resetLetterSpacing = make_button(0, kButtonLeft, kButtonRight, "Reset", false);
    p.resetWidth = make_button(1, kButtonLeft, kButtonRight, "Reset", false);
    // This one button stands on the line padding row but resets the three container rows, 7 to 9,
    // together.
    p.resetContainer = make_button(7, kButtonLeft, kButtonRight, "Reset", false);
    p.resetSeries = make_button(12, kButtonLeft, kButtonRight, "Reset", false);
    p.resetShapeLevel = make_button(16, kButtonLeft, kButtonRight, "Reset", false);
    p.resetShapeStart = make_button(17, kButtonLeft, kButtonRight, "Reset", false);
    {
        const Rect r = row_rect(12, kSliderLeft, kSliderLeft + 120);
        // The check box is made to toggle itself, unlike the radio buttons; a failed call leaves
        // null, which show_choices skips.
        if (CreateCheckBoxControl(p.window, &r, CFSTR("Repeat"), 0, true, &p.repeat) == noErr && p.repeat)
            listen(p.repeat);
        else
            p.repeat = nullptr;
    }
    // The buttons are 70 wide and 72 apart, so the third ends at 104 + 2 * 72 + 70 = 318, clear of
    // the preview wells at 328.
    for (std::size_t g = 0; g < kChoiceCount; ++g) {
        make_text(kChoices[g].row, kLabelLeft, kSliderLeft - 4, kChoices[g].label);
        for (std::size_t i = 0; i < kChoices[g].titles.size(); ++i)
            if (kChoices[g].titles[i])
                p.choices[g][i] = make_button(kChoices[g].row, SInt16(kSliderLeft + i * 72),
                    SInt16(kSliderLeft + i * 72 + 70), kChoices[g].titles[i], true);
    }
    make_text(4, kLabelLeft, kSliderLeft - 4, "Caps");
    static constexpr const char* kCaps[] = { "Normal", "Small", "All" };
    for (std::size_t i = 0; i < p.caps.size(); ++i)
        p.caps[i] = make_button(4, SInt16(kSliderLeft + i * 72), SInt16(kSliderLeft + i * 72 + 70), kCaps[i], true);
    p.kindDisplay = lv::make_preview_well(p.window, preview_rect(kKindPreviewRow),
                                          kind_menu_item() + kKindPictureOffset, kind_display_pressed);
    p.shapeDisplay = lv::make_preview_well(p.window, preview_rect(kShapePreviewRow),
                                           shape_menu_item() + kShapePictureOffset, shape_display_pressed);
    make_text(kWellRow, kLabelLeft, kSliderLeft - 4, "Series colours");
    for (std::size_t i = 0; i < kWellCount; ++i)
        p.wells[i] = make_well(i);
    make_text(kImageWellRow, kLabelLeft, kSliderLeft - 4, "Series images");
    {
        // The image wells take the same size and step as the colour wells above them, so that each
        // image stands under the colour of the same number.
        Rect r = row_rect(kImageWellRow, kSliderLeft, SInt16(kSliderLeft + kWellCount * kWellStep));
        r.top = SInt16(r.top + 2);
        r.bottom = SInt16(r.top + kWellSize);
        (void)lv::make_image_well_row(p.window, r, kWellSize, kWellStep); // without it the row is only a blank
    }
    make_text(6, kLabelLeft, kSliderLeft - 4, "Alignment");
    static constexpr const char* kAlign[] = { "Left", "Centre", "Justify", "Right" };
    // Four buttons need a closer step: the last runs from 104 + 3 * 68 = 308 to 374, which is free
    // because no preview well stands on this row.
    for (std::size_t i = 0; i < p.alignment.size(); ++i)
        p.alignment[i] = make_button(6, SInt16(kSliderLeft + i * 68), SInt16(kSliderLeft + i * 68 + 66), kAlign[i], true);
    // The radio buttons are all made switched off, so the choices in effect have to be shown once
    // they exist.
    show_choices();
}

void fill_fields()
{
    Palette& p = palette();
    // The earlier state of the flag is put back at the end, because load_from calls this while it
    // is loading itself and must stay so.
    const bool was = p.loading;
    p.loading = true;
    // Applying each value under the flag rewrites the fields, the container globals and the
    // tightness in points, but no text.
    for (std::size_t i = 0; i < kSliderCount; ++i)
        apply_slider(TypesettingControl(i));
    p.loading = was;
}

// A window the toolbox disposed of (its reset closes every window) takes its controls
// with it.
void forget_dead_window()
{
    Palette& p = palette();
    if (p.window && IsValidWindowPtr(p.window))
        return;
    // The controls went with the window, so their references must not be used again. The values,
    // field texts and well colours stay, and a window built later takes them up.
    p.window = nullptr;
    p.sliders = {};
    p.fields = {};
    p.caps = {};
    p.alignment = {};
    p.resetLetterSpacing = p.resetWidth = p.resetContainer = nullptr;
    p.resetSeries = p.resetShapeLevel = p.resetShapeStart = p.repeat = nullptr;
    p.choices = {};
    p.wells = {};
    p.kindDisplay = p.shapeDisplay = nullptr;
}

// ---- loading from an object ----

bool uniform(const ZQTextStorage& storage, std::optional<double> TextAttributes::*member)
{
    // The text must not be empty, since the first character's attribute is what the others are
    // compared with.
    const std::optional<double> first = storage.attributesAtIndex(0).*member;
    bool same = true;
    // An attribute that is missing and one that is set to 0 count as different, because the
    // optional values themselves are compared.
    storage.attributedString().enumerateRuns([&](NSRange, const TextAttributes& a) { same = same && a.*member == first; });
    return same;
}

void load_from(ObjectRecHandle h)
{
    Palette& p = palette();
    // This comes before any slider is shown, so that no value is sent to a control of a window
    // already disposed of.
    forget_dead_window();
    p.loading = true;
    gContainerTextObject = h;
    ZQTextStorage* storage = lv::text_storage((*h)->nsTextStorage);
    float letter = 0, width = 0;
    // Character and paragraph settings are read from the first character, so there has to be one.
    if (storage && storage->length()) {
        const TextAttributes& a = storage->attributesAtIndex(0);
        // A value that holds over the whole text is shown on the slider's scale; one over
        // part of it is shown as the first run holds it.
        if (a.kern && *a.kern != 0)
            letter = uniform(*storage, &TextAttributes::kern) ? ts::slider_from_kern(*a.kern) : float(*a.kern);
        // A width over the whole text goes through the slider's scale, while one that varies is
        // shown as the plain number of the first character.
        if (a.expansion && *a.expansion != 0)
            width = uniform(*storage, &TextAttributes::expansion) ? ts::slider_from_expansion(*a.expansion)
                                                                  : float(*a.expansion);
        const NSParagraphStyle style = a.paragraphStyle.value_or(NSParagraphStyle {});
        show_slider(TypesettingControl::leading, ts::slider_from_leading(style.lineSpacing));
        show_slider(TypesettingControl::paragraphSpacing, ts::slider_from_paragraph_spacing(style.paragraphSpacing));
        p.alignmentColumn = ts::column_for_alignment(style.alignment);
    }
    // The fraction is cut towards zero, so 2.7 and -2.7 are shown as 2 and -2. A text without the
    // attribute shows 0.
    show_slider(TypesettingControl::letterSpacing, float(SInt32(letter)));
    show_slider(TypesettingControl::widthExpansion, float(SInt32(width)));
    show_slider(TypesettingControl::lineTightness, ts::slider_from_stored_tightness((*h)->adjustedLineTightness));
    show_slider(TypesettingControl::linePadding, float((*h)->lineFragmentPadding));
    show_slider(TypesettingControl::topMargin, ts::slider_from_top_margin(SInt32((*h)->topMarginInContainer())));
    // Small caps are asked about first, so they decide the column if both flags are set.
    p.capsColumn = (*h)->smallCaps() ? 1 : (*h)->allCaps() ? 2 : 0;
    // The height shown is also written back to the object, so for this one field loading can
    // change the record.
    const SInt16 shown = ts::shown_small_caps_height((*h)->zqExtraInfo.smallCapsHeightPerCent);
    (*h)->zqExtraInfo.smallCapsHeightPerCent = shown;
    show_slider(TypesettingControl::smallCapsHeight, shown);
    // The series settings have to be loaded before the lines below read the length, start and
    // offset from them.
    lv::load_fill_series_controls(h);
    load_well_colors(h);
    lv::load_image_wells(h);
    const FillSeriesControls& f = lv::fill_series_controls();
    show_slider(TypesettingControl::fillSeriesLength, f.length);
    show_slider(TypesettingControl::fillSeriesStart, f.start);
    show_slider(TypesettingControl::fillSeriesOffset, f.offset);
    show_slider(TypesettingControl::letterShapeLevel, gDistortionSettings.level);
    show_slider(TypesettingControl::letterShapeStart, gDistortionSettings.offset);
    show_choices();
    show_previews();
    // The values are all in place by now, so one pass brings the fields and the globals into line
    // with them.
    fill_fields();
    p.loading = false;
}

void reset_palette_state()
{
    // Only the state is marked here; the controls and values stay until the next object is loaded.
    Palette& p = palette();
    p.empty = true;
    ++p.resets;
}

void reset_program_palette()
{
    Palette& p = palette();
    forget_dead_window();
    const unsigned resets = p.resets;
    // The window is hidden and not disposed of, so its controls can be set to their initial values
    // below and used again.
    if (p.window)
        HideWindow(p.window);
    // Showing a slider changes no text, so the loading flag is needed only for the fill_fields
    // call further down.
    for (std::size_t i = 0; i < kSliderCount; ++i)
        show_slider(TypesettingControl(i), kRows[i].initial);
    p.capsColumn = p.alignmentColumn = 0;
    p.lineTightness = 0;
    p.activeWell = -1;
    p.wellColors = {};
    p.empty = true;
    p.resets = resets;
    p.loading = true;
    fill_fields();
    p.loading = false;
}

} // namespace

SInt32 SyncTypesettingPaletteToObject(ObjectRecHandle text)
{
    if (!text || !*text)
        return 0;
    // The palette counts as showing something for any valid object, but only a text object's
    // settings are loaded; for others the values stay as they were.
    palette().empty = false;
    if (IsTextObject(text))
        load_from(text);
    return 0;
}

namespace lv {

WindowRef make_typesetting_palette()
{
    Palette& p = palette();
    forget_dead_window();
    // A living window is handed out again, so asking twice makes only one palette.
    if (p.window)
        return p.window;
    build_window();
    // The new fields get their texts from the values kept in the record, without any text being
    // changed.
    fill_fields();
    return p.window;
}

WindowRef typesetting_palette_window()
{
    Palette& p = palette();
    // Checks the window without clearing the record, so asking has no side effects; the functions
    // that use the controls do the clearing.
    return p.window && IsValidWindowPtr(p.window) ? p.window : nullptr;
}

void place_typesetting_palette_for_first_showing()
{
    Palette& p = palette();
    WindowRef window = typesetting_palette_window();
    // The mark survives the window, so a palette that has to be built again is not moved a second
    // time. Without a window the mark stays unset for a later call.
    if (p.placed || !window)
        return;
    p.placed = true;
    MoveWindowBelowDocumentBars(window);
}

void typesetting_slider_moved(TypesettingControl control, float value)
{
    if (control >= TypesettingControl::count)
        return;
    // The order matters: showing clamps and stores the value, and applying reads the stored one. A
    // value of 150 for a slider that ends at 100 is therefore applied as 100.
    show_slider(control, value);
    apply_slider(control);
}

float typesetting_slider_value(TypesettingControl control)
{
    return control < TypesettingControl::count ? palette().values[index(control)] : 0.0f;
}

std::string typesetting_field_text(TypesettingControl control)
{
    return control < TypesettingControl::count ? palette().fieldTexts[index(control)] : std::string();
}

// The resets go through the normal slider path, so the field, the text and the drawing follow just
// as they would after a drag.
void typesetting_reset_letter_spacing() { typesetting_slider_moved(TypesettingControl::letterSpacing, 0); }
void typesetting_reset_width_expansion() { typesetting_slider_moved(TypesettingControl::widthExpansion, 0); }

void typesetting_reset_container_settings()
{
    // These are the values the rows start with. Each call updates the text by itself.
    typesetting_slider_moved(TypesettingControl::linePadding, 5.0f);
    typesetting_slider_moved(TypesettingControl::topMargin, float(SInt32(ts::kTopMarginRange.maximum - 5.0f)));
    typesetting_slider_moved(TypesettingControl::lineTightness, 0);
}

void typesetting_caps_column_chosen(SInt32 column)
{
    Palette& p = palette();
    // The column is kept within the group, so one of the three buttons is always on afterwards.
    p.capsColumn = std::clamp(column, 0, 2);
    show_radio(p.caps, p.capsColumn);
    ObjectRecHandle target = caps_target();
    if (target) {
        (*target)->set_allCaps(column == 2);
        (*target)->set_smallCaps(column == 1);
    }
    force_text_update(target);
}

void typesetting_alignment_column_chosen(SInt32 column)
{
    Palette& p = palette();
    p.alignmentColumn = std::clamp(column, 0, 3);
    show_radio(p.alignment, p.alignmentColumn);
    // The setter's type is shared with the spacing settings, so the alignment travels as a double
    // and is turned back into a whole number here.
    change_paragraph([](NSParagraphStyle& s, double x) { s.alignment = SInt32(x); },
        ts::alignment_for_column(p.alignmentColumn));
    force_text_update(nullptr);
}

void typesetting_reset_fill_series()
{
    lv::reset_fill_series_numbers();
    Palette& p = palette();
    // The series numbers were already reset, so the sliders are moved under the flag only to show
    // them. The text is then laid out once at the end instead of three times.
    p.loading = true;
    typesetting_slider_moved(TypesettingControl::fillSeriesLength, 15);
    typesetting_slider_moved(TypesettingControl::fillSeriesStart, 1);
    typesetting_slider_moved(TypesettingControl::fillSeriesOffset, 0);
    p.loading = false;
    force_text_update(nullptr);
}

// The reset goes to 70, not to the 0 the row starts with.
void typesetting_reset_letter_shape_level() { typesetting_slider_moved(TypesettingControl::letterShapeLevel, 70); }
void typesetting_reset_letter_shape_start() { typesetting_slider_moved(TypesettingControl::letterShapeStart, 70); }

void typesetting_choice_made(TypesettingChoice choice, SInt32 column)
{
    const FillSeriesControls& f = lv::fill_series_controls();
    switch (choice) {
    // The unit row is added to the first kind of the group, 1 for colours and 4 for images: images
    // with the unit "Word", row 1, give kind 5.
    case TypesettingChoice::series:
        (void)lv::choose_fill_series_kind(column <= 0 ? 0 : column == 1 ? 1 + f.unitRow : 4 + f.unitRow);
        break;
    case TypesettingChoice::unit: lv::fill_series_unit_chosen(column); break;
    case TypesettingChoice::overlap: lv::overlap_column_chosen(column); break;
    case TypesettingChoice::fillBy: lv::fill_by_column_chosen(column); break;
    case TypesettingChoice::hyphenation: lv::hyphenation_chosen(column); break;
    case TypesettingChoice::count: return;
    }
    series_changed();
}

void typesetting_fill_series_kind_chosen(SInt32 index)
{
    // The index is the kind itself, 0 for none. A refused kind only puts the preview back, with no
    // reloading or drawing.
    if (lv::choose_fill_series_kind(index))
        series_changed();
    else
        show_previews(); // beeped; the kind in effect stays
}

void typesetting_letter_shape_chosen(SInt32 index)
{
    // The index is added to a menu item number, so one outside 0 to 8 would name a different
    // command of that menu.
    if (index < 0 || index >= kLetterShapeCount)
        return;
    // As the Text menu's letter shapes choose it, for every selected text.
    lv::handle_menu_command(SInt32(kTextMenuID) << 16 | (kFirstLetterShapeItem + index));
    force_text_update(nullptr);
    show_previews();
}

ControlRef typesetting_kind_display() { return palette().kindDisplay; }
ControlRef typesetting_shape_display() { return palette().shapeDisplay; }

SInt32 typesetting_choice(TypesettingChoice choice) { return choice_column(choice); }

void typesetting_repeat_changed(bool repeat)
{
    lv::fill_series_repeat_changed(repeat);
    // The settings may hold something else than was asked for, so the check box is set from them
    // again.
    show_choices();
    force_text_update(nullptr);
}

SInt32 typesetting_caps_column() { return palette().capsColumn; }
SInt32 typesetting_alignment_column() { return palette().alignmentColumn; }
float container_line_tightness() { return palette().lineTightness; }

void typesetting_color_well_clicked(SInt32 well)
{
    Palette& p = palette();
    if (well < 0 || well >= SInt32(kWellCount))
        return;
    // The well becomes active before the panel is given its colour, so that a change the panel
    // reports finds the right well.
    p.activeWell = well;
    redraw_wells();
    // The panel edits this well until another well, or a workshop colour, is chosen.
    SetColorPanelTarget(kColorPanelTargetStyle);
    NSColorPanel& panel = NSColorPanel::sharedColorPanel();
    panel.setChangeHandler(ChangeColorViaNotification);
    // A well holds an RGB colour without opacity, so the panel offers none.
    panel.setShowsAlpha(false);
    panel.setColor(p.wellColors[std::size_t(well)], 1.0f);
    panel.makeKeyAndOrderFront();
}

void typesetting_deactivate_color_well()
{
    palette().activeWell = -1;
    redraw_wells();
}

SInt32 typesetting_active_color_well() { return palette().activeWell; }

RGBColor typesetting_color_well_color(SInt32 well)
{
    // A number outside the wells answers black, so callers need no check of their own.
    return well >= 0 && well < SInt32(kWellCount) ? palette().wellColors[std::size_t(well)] : RGBColor { 0, 0, 0 };
}

bool typesetting_palette_is_empty() { return palette().empty; }
unsigned typesetting_palette_reset_count() { return palette().resets; }

} // namespace lv

static void ShowPaletteObject() { palette().empty = false; }

// These objects hand the palette's functions over while the program starts, so code that must not
// depend on the palette can still reach it.
const lv::InstallUpwardCall g_install_reset_palette(lv::reset_typesetting_palette, reset_palette_state);
const lv::InstallUpwardCall g_install_palette_object_shown(lv::typesetting_palette_object_shown, ShowPaletteObject);
const lv::RegisterReset g_reset_typesetting_palette("typesetting palette", 530, reset_program_palette);

Boolean fillSeriesColorWellIsActive(SInt32* index)
{
    const SInt32 well = palette().activeWell;
    if (well < 0)
        return false;
    // The index is optional and is written only when a well is active; otherwise the caller's
    // variable is left alone.
    if (index)
        *index = well;
    return true;
}

Boolean colorChangeIsForFillSeries(SInt32* index)
{
    // A hidden palette does not claim the colour panel's changes, even though its active well is
    // remembered.
    WindowRef w = lv::typesetting_palette_window();
    if (!w || !IsWindowVisible(w))
        return false;
    // The wells stand for colours unless the series is one of images.
    if (choice_column(lv::TypesettingChoice::series) == 2)
        return false;
    return fillSeriesColorWellIsActive(index);
}

Boolean applyFillSeriesColorChange(ObjectRecHandle object, const RGBColor* color, float, SInt32 index)
{
    ObjectRecHandle target = series_target(object);
    TextObjectData* t = target ? lv::text_data(target) : nullptr;
    if (!t || !color)
        return false;
    if (!t->style.useFillSeriesSpec()) {
        // The series is switched on by letter; a text that never had series colours takes
        // the fallback colours it was drawn with, so only the chosen one changes.
        (void)lv::choose_fill_series_kind(1);
        // The data is fetched again after the kind was changed, so the pointer from before that
        // call is not relied on.
        t = lv::text_data(target);
        if (!t)
            return false;
    }
    if (index >= 0 && index < SInt32(kWellCount)) {
        if (t->fillSeriesCount() == 0) {
            Palette& p = palette();
            gContainerTextObject = target;
            // This must come before the count is set: with a count of 0 it loads the fallback
            // colours, while with a count it would read the swatches that are only now being
            // filled.
            load_well_colors(target);
            for (std::size_t i = 0; i < kWellCount; ++i)
                t->fillSeriesSwatches[i].rgb = p.wellColors[i];
            // A text that had no series colours shows the whole series (the length's
            // default) unless the palette holds a length of its own.
            const SInt16 length = lv::fill_series_controls().length;
            // A length of 6 is kept, while 0, 1 and 16 become 15.
            const SInt16 count = length >= 2 && length <= 15 ? length : 15;
            t->setFillSeriesCount(unsigned(count));
            lv::fill_series_controls().length = count;
            // The length slider shows the series' new length without storing it again.
            const bool was = p.loading;
            p.loading = true;
            lv::typesetting_slider_moved(TypesettingControl::fillSeriesLength, count);
            p.loading = was;
        }
        // The object and the palette's copy are both given the colour, so the well matches the
        // text without being loaded again.
        t->fillSeriesSwatches[index].rgb = *color;
        palette().wellColors[std::size_t(index)] = *color;
        redraw_wells();
    }
    if (ZQController* c = ZQController::sharedZQController())
        c->forceTextUpdate();
    lv::redraw_changed_text(target);
    show_choices();
    return true;
}

SInt32 ShowCocoaMenuItemPreview(MenuRef menu, SInt16 item)
{
    Palette& p = palette();
    // An item of 0 means that the pointer is on no item; the preview then stays as it is.
    if (item <= 0 || !menu || !p.window)
        return 0;
    // The menus are told apart by their titles, as the popups' menus carry them.
    Str255 title{};
    GetMenuTitle(menu, title);
    auto titled = [&title](MenuRef other) {
        if (!other)
            return false;
        Str255 t{};
        GetMenuTitle(other, t);
        // The last two arguments make the comparison ignore case and accents.
        return bool(EqualString(title, t, false, false));
    };
    // Only the preview follows the pointer; the settings change when an item is chosen.
    if (titled(gFillSeriesMenu)) {
        // Item 6 of the series menu shows picture 8. The pictures are counted as in show_previews,
        // so the preview does not jump when the item is then chosen.
        if (p.kindDisplay)
            lv::set_preview_well_index(p.kindDisplay, item + kKindPictureOffset, true);
    } else if (titled(gLetterShapeMenu)) {
        if (p.shapeDisplay)
            lv::set_preview_well_index(p.shapeDisplay, item + kShapePictureOffset, true);
    }
    return 0;
}
