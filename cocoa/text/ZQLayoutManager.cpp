/*
 * Draws styled text in layered passes, adjusts line heights as lines are set, and measures the box
 * of laid-out text. A style travels as the raw bytes of a StyleRecord in a character attribute:
 * one method writes it there, and the drawing passes copy it back into the current style before
 * each run. Drawing methods communicate through globals, so a pass sets the part number and the
 * styled flag before it calls the base class, and showPackedGlyphs reads the flag. The typesetter
 * likewise works on the object named by the globals and leaves each line's extra room in two
 * others.
 */
#include "cocoa/text/ZQLayoutManager.h"

#include "cocoa/text/ZQController.h"
#include "cocoa/text/ZQTextContainer.h"
#include "foundation/geometry/BezierPathAdditions.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/cf/CFString.h"
#include "platform/core/FixMath.h"
#include "platform/fonts/ATSFonts.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleSettingsRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const char* const LettrovaneStyleAttribute = "LettrovaneStyleAttribute";
const char* const TopAnnotationAttribute = "TopAnnotationAttribute";
const char* const BottomAnnotationAttribute = "BottomAnnotationAttribute";
const char* const RightAnnotationAttribute = "RightAnnotationAttribute";
const char* const ToneAttribute = "ToneAttribute";
const char* const ZQLineTightnessAttribute = "ZQLineTightnessAttribute";
const char* const LettrovaneStringPboardType = "LettrovaneString";

// While this is 1, showPackedGlyphs renders outlines with the current style; at 0 it leaves the
// glyphs to the base class.
UInt8 gStyledGlyphDrawing = 0;
float gLineTightnessExtra = 0;
float gTopAnnotationExtra = 0;
SInt32 gChosenLibraryStyleIndex = 0;

namespace {

// Makes the style stored in the attribute current; false when it holds no whole record.
bool make_style_current(const std::string& bytes)
{
    // The bytes are a plain memory image of the record, so a change in the size of StyleRecord
    // makes text styled earlier count as unstyled here.
    if (bytes.size() != sizeof(StyleRecord))
        return false;
    StyleRecord record;
    // Copying into a local record avoids reading the string's buffer through a StyleRecord
    // pointer, for which it may not be aligned.
    std::memcpy(&record, bytes.data(), sizeof record);
    MakeStyleRecordCurrent(&record);
    return true;
}

}

void ZQLayoutManager::drawGlyphsForGlyphRange(NSRange glyphs, NSPoint origin) { drawStyledPasses(glyphs, origin, false); }

void ZQLayoutManager::drawGlyphsForFusedGlyphRange(NSRange glyphs, NSPoint origin) { drawStyledPasses(glyphs, origin, true); }

// Each pass visits every styled run before the next pass starts, so an outer part of one letter
// cannot cover a lower-numbered part of its neighbour. The current style is replaced at each run,
// which is why it is set again in every pass.
void ZQLayoutManager::drawStyledPasses(NSRange glyphs, NSPoint origin, bool fused)
{
    NSTextStorage* storage = textStorage();
    if (!storage)
        return;
    gStyleDrawingEnabled = 1;
    const NSRange chars = characterRangeForGlyphRange(glyphs);
    const UInt32 end = std::min(chars.end(), storage->length());
    auto style_of = [&](UInt32 i, NSRange* effective) -> const std::string* {
        const auto& p = storage->attributesAtIndex(i, effective).program;
        auto style = p.find(LettrovaneStyleAttribute);
        return style == p.end() ? nullptr : &style->second;
    };
    // The plain glyphs lie above the styled parts of the outer passes and below the main
    // fills; fused text has them below everything.
    const SInt32 plainPass = fused ? 5 : 0;
    for (SInt32 pass = 5; pass >= 0; --pass) {
        gStyleDrawingPart = pass;
        if (pass == plainPass) {
            // Passes 5 to 1 may have left the flag raised, and the plain glyphs would then be
            // drawn as styled outlines. In the fused order this is the first pass, before this
            // call has raised it.
            if (!fused)
                gStyledGlyphDrawing = 0;
            NSLayoutManager::drawGlyphsForGlyphRange(glyphs, origin);
        }
        for (UInt32 i = chars.location; i < end;) {
            NSRange effective;
            const std::string* style = style_of(i, &effective);
            if (!style || !make_style_current(*style)) {
                ++i;
                continue;
            }
            // At least one character is consumed even if the effective range ends at or before i,
            // so the walk always advances.
            UInt32 runEnd = std::max(effective.end(), i + 1);
            // Fused letters are one shape: a run goes on over every styled character,
            // drawn with the style of its first.
            while (fused && runEnd < end && style_of(runEnd, &effective))
                runEnd = std::max(effective.end(), runEnd + 1);
            runEnd = fused ? std::min(runEnd, end) : runEnd;
            gStyledGlyphDrawing = 1;
            const NSRange g = glyphRangeForCharacterRange({ i, runEnd - i });
            // Only the glyphs asked for.
            const UInt32 from = std::max(g.location, glyphs.location), to = std::min(g.end(), glyphs.end());
            if (to > from)
                NSLayoutManager::drawGlyphsForGlyphRange({ from, to - from }, origin);
            i = runEnd;
        }
    }
    // The flag outlives this call, so it is lowered for later drawing that reaches
    // showPackedGlyphs by another way.
    gStyledGlyphDrawing = 0;
}

void ZQLayoutManager::showPackedGlyphs(const UInt32* glyphs, const NSPoint* positions, std::size_t count, NSRange range,
    const NSFont& font, const NSColor& color)
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx)
        return;
    // Whatever the style rendering changes in the context is undone by the restore below, so one
    // batch of glyphs does not affect the next.
    ctx->saveGraphicsState();
    if (gStyledGlyphDrawing) {
        NSBezierPath path = pathForPackedGlyphs(glyphs, positions, count, font, ctx->isFlipped());
        path.setLineJoinStyle(NSRoundLineJoinStyle);
        renderWithZQStyleGlobals(path, ctx->graphicsPort());
    } else {
        NSLayoutManager::showPackedGlyphs(glyphs, positions, count, range, font, color);
    }
    ctx->restoreGraphicsState();
}

void ZQLayoutManager::setZQStyleOnRange(NSRange range)
{
    NSTextStorage* storage = textStorage();
    if (!storage || range.length == 0)
        return;
    // The text receives its own copy of the library entry, so a later change to the library leaves
    // this range as it is. An empty range or a manager without storage changes nothing.
    StyleRecord style;
    CopyStyleLibraryEntry(gChosenLibraryStyleIndex, &style);
    const std::string bytes(reinterpret_cast<const char*>(&style), sizeof style);
    // Bracketing the change lets the storage treat it as one edit when it notifies its layout
    // managers.
    storage->beginEditing();
    storage->modifyAttributes(range, [&](TextAttributes& a) { a.program[LettrovaneStyleAttribute] = bytes; });
    storage->endEditing();
}

// Looks the font up by its PostScript name, then tries the family name in the same lookup, which
// helps only where the two coincide. The answer is 0 for a font without a face or when both
// searches fail.
UInt32 ZQLayoutManager::nsFontToATSFont(const NSFont& font)
{
    if (!font.face)
        return 0;
    CFStringRef name = CFStringCreateWithCString(nullptr, font.fontName().c_str(), kCFStringEncodingUTF8);
    ATSFontRef ref = ATSFontFindFromPostScriptName(name, 0);
    CFRelease(name);
    if (ref)
        return ref;
    name = CFStringCreateWithCString(nullptr, font.familyName().c_str(), kCFStringEncodingUTF8);
    ref = ATSFontFindFromPostScriptName(name, 0);
    CFRelease(name);
    return ref;
}

namespace {

// The text object whose lines are being set: the target object when it is text; for a
// grouped container panel the contained text before it; for a group start the one after.
ObjectRecHandle typeset_object()
{
    // A container text takes precedence over the current object; the neighbour lookups below apply
    // to whichever was chosen.
    ObjectRecHandle h = gContainerTextObject ? gContainerTextObject : gCurObjectHandle;
    if (!h || !*h)
        return nullptr;
    if (IsTextObject(h))
        return h;
    if (IsGroupedContainerPanel(h) && IsContainedPureTypeText((*h)->PrevObjectRecH))
        return (*h)->PrevObjectRecH;
    if (lv::kind_of(h) == kGroupBeginMarker && IsContainedPureTypeText((*h)->NextObjectRecH))
        return (*h)->NextObjectRecH;
    return nullptr;
}

}

void ZQATSTypesetter::willSetLineFragmentRect(NSLayoutManager& manager, NSRect* rect, NSRange glyphRange, NSRect* used,
    float* baselineOffset)
{
    // Each line starts without a top annotation's room; one that has an annotation gets it.
    gTopAnnotationExtra = 0;
    const ObjectRecHandle object = typeset_object();

    if (!object)
        return;
    ZQController* controller = ZQController::sharedZQController();
    NSLayoutManager* expected = controller && controller->textEditorIsOpening && !controller->textEditingWindowIsVisible()
        ? ZQController::sharedZQTextEditBasedLayoutManager()
        : ZQController::sharedZQDrawingLayoutManager();
    // The globals describe one object only, so lines set by any manager other than the expected
    // one keep their rectangles.
    if (&manager != expected || !manager.textStorage())
        return;
    NSTextStorage& storage = *manager.textStorage();
    const NSRange chars = manager.characterRangeForGlyphRange(glyphRange);
    for (UInt32 i = chars.location; i < chars.end() && i < storage.length(); ++i) {
        const TextAttributes& a = storage.attributesAtIndex(i);
        const NSFont font = a.font && a.font->face ? *a.font : NSFont::named("Helvetica", 12).value_or(NSFont {});
        // The descender is negative below the baseline, so subtracting it adds its depth. An
        // ascender of 10 and a descender of -3 give a height of 13, and a quarter of that rounded
        // down makes q 3.
        const double boxHeight = font.ascender() - font.descender();
        const float q = std::floor(float(boxHeight * 0.25));
        // The tightness counts ten-thousandths of the point size: 500 at 12 points adds 0.6 to the
        // line.
        gLineTightnessExtra = float(font.pointSize * (*object)->adjustedLineTightness / 10000.0);
        if (a.program.count(TopAnnotationAttribute) && q > gTopAnnotationExtra)
            gTopAnnotationExtra = q;
        if (a.program.count(BottomAnnotationAttribute) && q > gLineTightnessExtra)
            gLineTightnessExtra = q;
    }
    // Both extras make the line taller, but only the top one moves the baseline down; the other
    // therefore opens up below the text.
    rect->size.height += gTopAnnotationExtra + gLineTightnessExtra;
    used->size.height += gTopAnnotationExtra + gLineTightnessExtra;
    *baselineOffset += gTopAnnotationExtra;
}

void ZQATSTypesetter::getLineFragmentRect(NSLayoutManager& manager, UInt32 startGlyph, NSRect proposed,
    float* lineSpacing, float* paragraphSpacingBefore, float*)
{
    // Spacing is worked out only for a contained text; for other objects the caller's values stay
    // untouched.
    const ObjectRecHandle object = gContainerTextObject ? gContainerTextObject : gCurObjectHandle;
    if (!IsContainedPureTypeText(object))
        return;
    *lineSpacing = lineSpacingAfterGlyphAtIndex(manager, startGlyph, proposed);
    *paragraphSpacingBefore = paragraphSpacingBeforeGlyphAtIndex(manager, startGlyph, proposed);
}

SInt32 ZQATSTypesetter::actionForControlCharacterAtIndex(NSLayoutManager& manager, UInt32 charIndex)
{
    NSTextStorage* s = manager.textStorage();
    // Character 11, the vertical tab, breaks the line without ending the paragraph. Other control
    // characters keep the base class's action.
    if (s && charIndex < s->length() && s->string()[charIndex] == 11)
        return NSTypesetterLineBreakAction;
    return NSTypesetter::actionForControlCharacterAtIndex(manager, charIndex);
}

// Collects the glyph range of each line and a box from the first line's cap top to the last
// baseline. The limit decides which lines start, not where they end: with lines of ten glyphs and
// a limit of 15, two whole lines are collected.
LaidOutTextBox LayOutTextBox(NSLayoutManager& lm, NSTextContainer* container, UInt32 glyphLimit)
{
    LaidOutTextBox out;
    if (!container)
        return out;
    const NSRange laid = lm.glyphRangeForTextContainer(container);
    const NSRect U = lm.usedRectForTextContainer(container);
    const UInt32 n = std::min(laid.length, glyphLimit);
    NSRect firstRect {}, lastRect {};
    NSPoint firstLoc {}, lastLoc {};
    for (UInt32 g = 0; g < n;) {
        NSRange r;
        const NSRect rect = lm.lineFragmentRectForGlyphAtIndex(g, &r);
        // An empty line range would leave g where it is and loop forever.
        if (r.length == 0)
            break;
        if (out.lines.empty()) {
            firstRect = rect;
            firstLoc = lm.locationForGlyphAtIndex(0);
        }
        lastRect = rect;
        lastLoc = lm.locationForGlyphAtIndex(r.location);
        out.lines.push_back(r);
        g = r.end();
    }
    const NSTextStorage* text = lm.textStorage();
    const UInt32 length = text ? text->length() : 0;
    // Without lines or text the result has no lines and an untouched box, so callers can test the
    // lines alone.
    if (out.lines.empty() || length == 0) {
        out.lines.clear();
        return out;
    }
    // From the top of the first line down to its cap height.
    double capOffset = 0;
    // With the first baseline 12 below the line's top and a cap height of 9, the offset is 3. It
    // stays 0 when the first glyph has no font or character.
    if (lm.isValidGlyphIndex(0) && lm.characterIndexForGlyphAtIndex(0) < length)
        if (const NSFont* f = lm.fontForGlyphAtIndex(0))
            capOffset = firstLoc.y - f->capTop();
    // The span of the first and last lines is cut to the container's used rectangle, which keeps
    // unused line width out of the box.
    const float x0 = std::max(U.origin.x, std::min(firstRect.origin.x, lastRect.origin.x));
    const float y0 = std::max(U.origin.y, std::min(firstRect.origin.y, lastRect.origin.y));
    const float x1 = std::min(U.origin.x + U.size.width,
        std::max(firstRect.origin.x + firstRect.size.width, lastRect.origin.x + lastRect.size.width));
    const float y1 = std::min(U.origin.y + U.size.height,
        std::max(firstRect.origin.y + firstRect.size.height, lastRect.origin.y + lastRect.size.height));
    // The same steps in Fixed as the outlines take them, so both agree to the last bit.
    const Fixed top = X2Fix(y0);
    const Fixed bottom = top + X2Fix(std::max(0.f, y1 - y0)) - X2Fix(lastRect.size.height - lastLoc.y);
    const Fixed capTop = top + X2Fix(capOffset);
    const Fixed left = X2Fix(x0);
    const Fixed right = left + X2Fix(std::max(0.f, x1 - x0));
    out.box = { { float(Fix2X(left)), float(Fix2X(capTop)) },
        { float(Fix2X(right - left)), float(Fix2X(bottom - capTop)) } };
    return out;
}
