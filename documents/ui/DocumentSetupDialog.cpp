#include "documents/ui/DocumentSetupDialog.h"

#include "documents/records/PageSetupRecord.h"
#include "foundation/ResetRegistry.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "visualizer/VisualizerServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

SInt16 gSetupDialogUnit = kSetupUnitInches;

namespace {

// Smallest sizes a typed value must exceed to be applied, in hundredths of a point.
constexpr SInt32 kMinimumSideHundredths = 6000;
constexpr SInt32 kMinimumDepthHundredths = 1000;

bool is_fold_up_kind(UInt8 kind) { return kind == kDocKindGiftBag || kind == kDocKindFoldUpBox; }

SInt32 width_of(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 height_of(const Rect& r) { return SInt32(r.bottom) - r.top; }

void set_pstring(StringPtr out, const char* text)
{
    const std::size_t n = std::min<std::size_t>(std::strlen(text), 255);
    out[0] = UInt8(n);
    std::memcpy(out + 1, text, n);
}

void append(StringPtr out, ConstStr255Param more)
{
    const unsigned n = std::min<unsigned>(more[0], 255u - out[0]);
    std::memcpy(out + 1 + out[0], more + 1, n);
    out[0] = UInt8(out[0] + n);
}

void append(StringPtr out, const char* text)
{
    Str255 s;
    set_pstring(s, text);
    append(out, s);
}

// Hundredths of `unit` of a length in hundredths of a point (integer divisions: 72 points
// an inch, 28 a centimetre, 12 a pica), at least `least`.
SInt32 shown_in_unit(SInt64 pointHundredths, SInt16 unit, SInt64 least = 100)
{
    switch (unit) {
    case kSetupUnitInches: pointHundredths /= 72; break;
    case kSetupUnitCentimeters: pointHundredths /= 28; break;
    case kSetupUnitPicas: pointHundredths /= 12; break;
    default: break;
    }
    return SInt32(std::clamp<SInt64>(pointHundredths, least, 2000000000));
}

} // namespace

SInt32 SetupValueToHundredths(double value, SInt16 unit)
{
    double v;
    switch (unit) {
    case kSetupUnitScreen:
    case kSetupUnitPoints: v = value * 100; break;
    case kSetupUnitInches: v = value * 7200; break;
    case kSetupUnitCentimeters: v = value * 7200 / 2.54; break;
    case kSetupUnitPicas: v = value * 1200; break;
    default: return 0;
    }
    // Far beyond any page; keeps the conversion defined for absurd input.
    if (!(v < 2.0e9) || !(v > -2.0e9))
        return v > 0 ? 2000000000 : 0;
    return SInt32(std::lround(v));
}

void GetSetupUnitName(SInt16 unit, StringPtr name)
{
    static const SInt16 items[] = { 467, 6, 8, 9, 10 };
    name[0] = 0;
    if (unit < 0 || unit > kSetupUnitPoints)
        return;
    GetMessageString(items[unit]);
    std::memcpy(name, gMessageString, gMessageString[0] + 1u);
}

namespace {

// Gives the box or bag a side typed in hundredths of a point, and the page its template.
// A side so long that the template would stay past the largest page even with every side
// halved (a digit typed too many) is refused as a too short one is: the page limit halves
// the box once to bring it in, and does not shrink the sides not typed to nothing to make
// room for it.
bool apply_fold_up_side(Float32 ConstructionDescription::*side, SInt32 hundredths)
{
    DocTemplate& t = gCurDocTemplate;
    const DocTemplate before = t;
    t.foldUpDescription.*side = Float32(hundredths / 7200.0);
    // A side still missing would make the box no box and drop the size just typed.
    lv::fill_missing_fold_up_sizes(t);
    ComputeFoldUpTemplateGeometry();
    const ConstructionDescription& c = t.foldUpDescription;
    constexpr double kLongestHalvable = 2.0 * kMaximumPageExtent / 72; // inches
    if (!(c.totalTemplateWidth <= kLongestHalvable && c.totalTemplateHeight <= kLongestHalvable)) {
        t = before;
        return false;
    }
    FitPageToTemplateBounds();
    return true;
}

}

Boolean ApplySetupSizeText(SInt16 item, ConstStr255Param text)
{
    DocTemplate& t = gCurDocTemplate;
    const SInt32 v = SetupValueToHundredths(lv::parse_setup_number(text), gSetupDialogUnit);
    const bool foldUp = is_fold_up_kind(t.docSetupDocKind);
    bool applied = false;
    switch (item) {
    case kSetupWidthItem:
    case kSetupHeightItem:
        if (v <= kMinimumSideHundredths)
            break;
        applied = true;
        if (foldUp) {
            applied = apply_fold_up_side(item == kSetupWidthItem ? &ConstructionDescription::foldUpWidth
                                                                  : &ConstructionDescription::foldUpHeight, v);
        } else {
            // The page edge is a 16-bit coordinate; the clamp below brings it within the
            // largest page.
            const SInt16 edge = SInt16(std::min<SInt32>(v / 100, 32000));
            if (item == kSetupWidthItem)
                t.overallBounds.right = t.businessBounds.right = edge;
            else
                t.overallBounds.bottom = t.businessBounds.bottom = edge;
        }
        break;
    case kSetupDepthItem:
        if (!foldUp || v <= kMinimumDepthHundredths)
            break;
        applied = apply_fold_up_side(&ConstructionDescription::foldUpDepth, v);
        break;
    default:
        return false;
    }
    ClampPageToMaximumSize();
    return applied;
}

namespace lv {

double parse_setup_number(ConstStr255Param text)
{
    double value = 0, scale = 0;
    for (unsigned i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
        if (value > 1e9)
            break;
    }
    return value;
}

SInt32 setup_shown_hundredths(SInt32 points, SInt16 unit)
{
    return shown_in_unit(SInt64(points) * 100, unit);
}

SInt32 setup_shown_hundredths_of_inches(Float32 inches, SInt16 unit, bool atLeastOne)
{
    const SInt64 least = atLeastOne ? 100 : 0;
    const double points = double(inches) * 72;
    if (!(points < 1.0e7))
        return shown_in_unit(SInt64(1000000000), unit, least);
    // Rounded, not truncated: a typed 3.1 inches is stored as 3.0999999 and shows as 3.10.
    return shown_in_unit(std::max<SInt64>(0, std::llround(points * 100)), unit, least);
}

void format_setup_hundredths(SInt32 hundredths, StringPtr text)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld.%02ld", long(hundredths / 100), long(hundredths % 100));
    set_pstring(text, buffer);
}

void setup_size_field_texts(SInt16 unit, Str255 width, Str255 height, Str255 depth)
{
    const DocTemplate& t = gCurDocTemplate;
    if (is_fold_up_kind(t.docSetupDocKind)) {
        const ConstructionDescription& c = t.foldUpDescription;
        format_setup_hundredths(setup_shown_hundredths_of_inches(c.foldUpWidth, unit), width);
        format_setup_hundredths(setup_shown_hundredths_of_inches(c.foldUpHeight, unit), height);
        // A box's depth under an inch (a card box 0.75 inch deep) reads as it is: the page
        // limit of 1.00 is for the width and height.
        format_setup_hundredths(setup_shown_hundredths_of_inches(c.foldUpDepth, unit, false), depth);
        return;
    }
    format_setup_hundredths(setup_shown_hundredths(width_of(t.overallBounds), unit), width);
    format_setup_hundredths(setup_shown_hundredths(height_of(t.overallBounds), unit), height);
    set_pstring(depth, " -- NA -- ");
}

void setup_size_label(SInt16 unit, StringPtr label)
{
    const Rect& page = gCurDocTemplate.overallBounds;
    Str255 part;
    format_setup_hundredths(setup_shown_hundredths(width_of(page), unit), label);
    append(label, "  X  ");
    format_setup_hundredths(setup_shown_hundredths(height_of(page), unit), part);
    append(label, part);
    append(label, " ");
    GetSetupUnitName(unit, part);
    append(label, part);
}

void fill_missing_fold_up_sizes(DocTemplate& setup)
{
    ConstructionDescription& c = setup.foldUpDescription;
    const auto missing = [](Float32 v) { return !(v > 0) || !std::isfinite(v); };
    if (!missing(c.foldUpWidth) && !missing(c.foldUpHeight) && !missing(c.foldUpDepth))
        return;
    Rect page = setup.overallBounds;
    if (EmptyRect(&page))
        page = lv::builtin_doc_template().overallBounds;
    constexpr Float32 kSmallestSide = 1; // inch
    const Float32 side = std::max(kSmallestSide, Float32(height_of(page)) / 72 / 5);
    if (missing(c.foldUpHeight))
        c.foldUpHeight = side;
    if (missing(c.foldUpDepth))
        c.foldUpDepth = side;
    if (missing(c.foldUpWidth))
        c.foldUpWidth = std::max(kSmallestSide, Float32(width_of(page)) / 72 * 0.5f - c.foldUpDepth);
}

SInt32 setup_valid_template_type(SInt32 templateType)
{
    if (templateType == 0 || templateType == 1 || templateType == 12 || templateType == 13
        || (templateType >= 100 && templateType <= 106))
        return templateType;
    return 0;
}

SInt16 template_menu_item(SInt32 templateType)
{
    // Item of types 1 to 16; groups of types are divided by separators.
    static const SInt16 items[17] = { 1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 17, 18, 20, 21, 22 };
    if (templateType >= 0 && templateType <= 16)
        return items[templateType];
    return 1;
}

void setup_preview_rects(const Rect& frame, const DocTemplate& setup, Rect* page, Rect* artwork)
{
    Rect source = setup.overallBounds;
    if (EmptyRect(&source))
        source = { -4, -4, 580, 724 };
    const SInt32 w = width_of(source), h = height_of(source);
    const SInt32 fw = width_of(frame), fh = height_of(frame);
    SInt32 pw = w, ph = h;
    if (!(w < fw - 18 && h < fh - 18)) {
        // Scaled to fit, keeping the page's proportions.
        const double scale = std::min(double(fw) / w, double(fh) / h);
        pw = std::max<SInt32>(1, SInt32(w * scale));
        ph = std::max<SInt32>(1, SInt32(h * scale));
    }
    page->left = SInt16(frame.left + (fw - pw) / 2);
    page->top = SInt16(frame.top + (fh - ph) / 2);
    page->right = SInt16(page->left + pw);
    page->bottom = SInt16(page->top + ph);
    *artwork = setup.businessBounds;
    MapRect(artwork, &source, page);
}

bool setup_changes_document(const DocTemplate& before, const DocTemplate& after)
{
    // The lengths the template derives from its sizes, and the unit the dialog last
    // showed, are the same document whatever they hold.
    const auto what_is_kept = [](DocTemplate t) {
        t.measurementUnit = 0;
        ConstructionDescription& c = t.foldUpDescription;
        c.closureFlapLengthRatioOfWidth = c.closureFlapLengthRatioOfDepth = 0;
        c.closureFlapSlitLengthRatioOfDepth = c.closureFlapTongueLengthRatioOfDepth = 0;
        c.sideGlueTabLengthRatioOfDepth = 0;
        c.actualClosureFlapTongueLength = c.actualTuckTabLength = c.actualGlueTabLength = 0;
        c.totalTemplateWidth = c.totalTemplateHeight = 0;
        c.templateBounds = {};
        c.bottomFlapLengthRatioOfDepth = 0;
        c.sideWingHorizontalLocRatioOfDepth = c.sideWingVerticalLocRatioOfDepth = 0;
        return t;
    };
    const DocTemplate a = what_is_kept(before), b = what_is_kept(after);
    return std::memcmp(&a, &b, sizeof a) != 0;
}

void reset_setup_dialog_globals() { gSetupDialogUnit = kSetupUnitInches; }
const lv::RegisterReset g_reset_document_setup_dialog("document setup dialog", 310, reset_setup_dialog_globals);

}
