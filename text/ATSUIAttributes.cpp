/*
 * Wraps the ATSUI attribute calls, which take parallel arrays of tags, sizes and value pointers,
 * in typed functions for styles, layouts and single lines. The one-value setters funnel into three
 * private helpers, while faces, ascent/descent pairs and whole styles build their arrays locally
 * and go out in one call. Getters turn the "not set" status into success, and line getters ask the
 * layout next. Above these sit the style builders, which resolve a QuickDraw family, a theme font
 * or a font name to an ATSUI font and then write font, size, face and, where wanted, colour
 * together. ATSUI status codes are passed back to the caller, who owns any style created here.
 */
#include "text/ATSUIAttributes.h"
#include "platform/toolbox/Appearance.h"

#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/Fonts.h"

#include <cstring>

namespace {

// Wraps one value as a one-entry tag, size and value list. The size must match what ATSUI expects
// for the tag, since nothing here compares the two.
OSStatus set_one(ATSUStyle style, ATSUAttributeTag tag, ByteCount size, const void* value)
{
    // The value array's type is a non-const pointer although setting only reads through it, hence
    // the cast.
    ATSUAttributeValuePtr values[] = { const_cast<void*>(value) };
    return ATSUSetAttributes(style, 1, &tag, &size, values);
}

OSStatus control_one(ATSUTextLayout layout, ATSUAttributeTag tag, ByteCount size, const void* value)
{
    ATSUAttributeValuePtr values[] = { const_cast<void*>(value) };
    return ATSUSetLayoutControls(layout, 1, &tag, &size, values);
}

// As control_one, but for the line that starts at lineStart, so the layout's own control stays as
// it was.
OSStatus line_one(ATSUTextLayout layout, UniCharArrayOffset lineStart, ATSUAttributeTag tag, ByteCount size,
    const void* value)
{
    ATSUAttributeValuePtr values[] = { const_cast<void*>(value) };
    return ATSUSetLineControls(layout, lineStart, 1, &tag, &size, values);
}

// Only kATSUNotSetErr is turned into noErr; real failures such as a bad style or layout still
// reach the caller.
OSStatus not_set_is_success(OSStatus status) { return status == kATSUNotSetErr ? OSStatus(noErr) : status; }

// Runs parallel to kFaceBits: entry i of both arrays names the same face, so they must be
// reordered or extended together, along with the 5s in the loops and array sizes.
constexpr ATSUAttributeTag kFaceTags[5] = { kATSUQDBoldfaceTag, kATSUQDItalicTag, kATSUQDUnderlineTag,
    kATSUQDCondensedTag, kATSUQDExtendedTag };
// QuickDraw's outline and shadow bits are absent, so the loops over this table drop them.
constexpr Style kFaceBits[5] = { bold, italic, underline, condense, extend };

}

// The typed setters pass the address of their own by-value parameter, which is valid only until
// they return. The byte count has to agree with the parameter's type: 1 for Boolean, 2 for SInt16,
// 4 for the long, Fixed, Fract and font ID forms.
OSStatus SetStyleBooleanAttribute(ATSUStyle style, Boolean value, ATSUAttributeTag tag)
{
    return set_one(style, tag, 1, &value);
}
OSStatus SetStyleLongAttribute(ATSUStyle style, SInt32 value, ATSUAttributeTag tag)
{
    return set_one(style, tag, 4, &value);
}
OSStatus SetStyleFixedAttribute(ATSUStyle style, Fixed value, ATSUAttributeTag tag)
{
    return set_one(style, tag, 4, &value);
}
OSStatus SetStyleFontAttribute(ATSUStyle style, ATSUFontID value, ATSUAttributeTag tag)
{
    return set_one(style, tag, 4, &value);
}
OSStatus SetStyleFractAttribute(ATSUStyle style, Fract value, ATSUAttributeTag tag)
{
    return set_one(style, tag, 4, &value);
}
OSStatus SetStyleShortAttribute(ATSUStyle style, SInt16 value, ATSUAttributeTag tag)
{
    return set_one(style, tag, 2, &value);
}

// Writes false as well as true, so faces missing from the argument are switched off rather than
// left alone. With face = bold | underline (1 + 4 = 5) the flags become true, false, true, false,
// false.
OSStatus SetStyleQDFace(ATSUStyle style, Style face)
{
    Boolean flags[5];
    ByteCount sizes[5];
    ATSUAttributeValuePtr values[5];
    for (int i = 0; i < 5; ++i) {
        flags[i] = (face & kFaceBits[i]) != 0;
        sizes[i] = 1;
        values[i] = &flags[i];
    }
    return ATSUSetAttributes(style, 5, kFaceTags, sizes, values);
}

OSStatus SetStyleColor(ATSUStyle style, const RGBColor* color)
{
    return set_one(style, kATSUColorTag, sizeof(RGBColor), color);
}
OSStatus SetStyleBaselineClass(ATSUStyle style, UInt32 baselineClass)
{
    return set_one(style, kATSUBaselineClassTag, 4, &baselineClass);
}
// The size is fixed at 80, so the caller's buffer must hold that many bytes.
OSStatus SetStylePriorityJustOverride(ATSUStyle style, const void* overrides80)
{
    return set_one(style, kATSUPriorityJustOverrideTag, 80, overrides80);
}

OSStatus SetLayoutBooleanControl(ATSUTextLayout layout, Boolean value, ATSUAttributeTag tag)
{
    return control_one(layout, tag, 1, &value);
}
OSStatus SetLayoutFixedControl(ATSUTextLayout layout, Fixed value, ATSUAttributeTag tag)
{
    return control_one(layout, tag, 4, &value);
}
OSStatus SetLayoutFractControl(ATSUTextLayout layout, Fract value, ATSUAttributeTag tag)
{
    return control_one(layout, tag, 4, &value);
}
OSStatus SetLayoutLongControl(ATSUTextLayout layout, SInt32 value, ATSUAttributeTag tag)
{
    return control_one(layout, tag, 4, &value);
}
OSStatus SetLayoutShortControl(ATSUTextLayout layout, SInt16 value, ATSUAttributeTag tag)
{
    return control_one(layout, tag, 2, &value);
}
// 128 bytes are 32 Fixed values of 4 bytes. The array parameter is really a pointer, so the
// compiler won't catch a shorter array.
OSStatus SetLayoutBaselineValues(ATSUTextLayout layout, const Fixed baselines[32])
{
    return control_one(layout, kATSULineBaselineValuesTag, 128, baselines);
}
OSStatus SetLayoutOptions(ATSUTextLayout layout, UInt32 options)
{
    return control_one(layout, kATSULineLayoutOptionsTag, 4, &options);
}
// Sets both values in one call; tags, sizes and values correspond by index.
OSStatus SetLayoutAscentDescent(ATSUTextLayout layout, Fixed ascent, Fixed descent)
{
    const ATSUAttributeTag tags[2] = { kATSULineAscentTag, kATSULineDescentTag };
    const ByteCount sizes[2] = { 4, 4 };
    ATSUAttributeValuePtr values[2] = { &ascent, &descent };
    return ATSUSetLayoutControls(layout, 2, tags, sizes, values);
}
OSStatus SetLineFixedControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, Fixed value, ATSUAttributeTag tag)
{
    return line_one(layout, lineStart, tag, 4, &value);
}
OSStatus SetLineLongControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, SInt32 value, ATSUAttributeTag tag)
{
    return line_one(layout, lineStart, tag, 4, &value);
}
OSStatus SetLineBaselineValues(ATSUTextLayout layout, UniCharArrayOffset lineStart, const Fixed baselines[32])
{
    return line_one(layout, lineStart, kATSULineBaselineValuesTag, 128, baselines);
}
OSStatus SetLineOptions(ATSUTextLayout layout, UniCharArrayOffset lineStart, UInt32 options)
{
    return line_one(layout, lineStart, kATSULineLayoutOptionsTag, 4, &options);
}
OSStatus SetLineAscentDescent(ATSUTextLayout layout, UniCharArrayOffset lineStart, Fixed ascent, Fixed descent)
{
    const ATSUAttributeTag tags[2] = { kATSULineAscentTag, kATSULineDescentTag };
    const ByteCount sizes[2] = { 4, 4 };
    ATSUAttributeValuePtr values[2] = { &ascent, &descent };
    return ATSUSetLineControls(layout, lineStart, 2, tags, sizes, values);
}

OSStatus GetStyleAttribute(ATSUStyle style, ATSUAttributeTag tag, ByteCount size, void* value)
{
    return not_set_is_success(ATSUGetAttribute(style, tag, size, value, nullptr));
}

// Reads the attributes one at a time. *face is written only after all five reads succeed, so an
// error leaves the caller's value unchanged; a null face merely checks that they can be read.
OSStatus GetStyleQDFace(ATSUStyle style, Style* face)
{
    Style result = 0;
    for (int i = 0; i < 5; ++i) {
        Boolean on = false;
        OSStatus err = GetStyleAttribute(style, kFaceTags[i], 1, &on);
        if (err != noErr)
            return err;
        if (on)
            result |= kFaceBits[i];
    }
    if (face)
        *face = result;
    return noErr;
}

OSStatus GetLayoutControl(ATSUTextLayout layout, ATSUAttributeTag tag, ByteCount size, void* value)
{
    return not_set_is_success(ATSUGetLayoutControl(layout, tag, size, value, nullptr));
}

// Only "not set" on the line leads to the layout; another line error is returned at once. If the
// layout has no setting either, GetLayoutControl reports success.
OSStatus GetLineOrLayoutControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, ATSUAttributeTag tag,
    ByteCount size, void* value)
{
    OSStatus err = ATSUGetLineControl(layout, lineStart, tag, size, value, nullptr);
    if (err == kATSUNotSetErr)
        return GetLayoutControl(layout, tag, size, value);
    return err;
}

OSStatus GetLayoutAscentDescent(ATSUTextLayout layout, Fixed* ascent, Fixed* descent)
{
    OSStatus err = GetLayoutControl(layout, kATSULineAscentTag, 4, ascent);
    return err != noErr ? err : GetLayoutControl(layout, kATSULineDescentTag, 4, descent);
}

// Ascent and descent fall back separately, so a line with only its own ascent takes the descent
// from the layout. If the second read fails, *ascent has already been written.
OSStatus GetLineAscentDescent(ATSUTextLayout layout, UniCharArrayOffset lineStart, Fixed* ascent, Fixed* descent)
{
    OSStatus err = GetLineOrLayoutControl(layout, lineStart, kATSULineAscentTag, 4, ascent);
    return err != noErr ? err : GetLineOrLayoutControl(layout, lineStart, kATSULineDescentTag, 4, descent);
}

// On failure *remainingFace is left unwritten. When remainingFace is given, font must not be null,
// because it is read back here.
OSStatus GetATSUIFontForFOND(short family, Style face, ATSUFontID* font, Style* remainingFace)
{
    OSStatus err = ATSUFONDtoFontID(family, face, font);
    if (err == noErr && remainingFace) {
        // The font ID carries the face's bold and italic; the rest stays for attributes.
        short f;
        // Starts at 0 so that, if the reverse lookup writes nothing, the whole face is left for
        // attributes. Otherwise bold | underline (5) with a font that is itself bold (1) leaves
        // underline (4).
        Style intrinsic = 0;
        ATSUFontIDtoFOND(*font, &f, &intrinsic);
        *remainingFace = Style(face & ~intrinsic);
    }
    return err;
}

// Reads the port's text settings, resolves the font, then writes eight attributes in one call. The
// font lookup comes before the clearing, so a family without a font leaves the style untouched.
OSStatus SetStyleFromPort(ATSUStyle style, CGrafPtr port, Boolean clearFirst)
{
    if (!style)
        return paramErr;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    if (port)
        SetPort(port);
    else
        port = saved;
    short family = GetPortTextFont(port);
    short size = GetPortTextSize(port);
    Style face = GetPortTextFace(port);
    RGBColor color {};
    GetPortForeColor(port, &color);
    if (port != saved)
        SetPort(saved);

    ATSUFontID font;
    Style remaining = 0;
    OSStatus err = GetATSUIFontForFOND(family, face, &font, &remaining);
    if (err != noErr)
        return err;
    if (clearFirst)
        ATSUClearStyle(style);
    // QuickDraw uses size 0 for the default size, taken here as 12 points. Fixed keeps the whole
    // number in the upper 16 bits, so 12 becomes 0x000C0000.
    Fixed fixedSize = Fixed((size ? size : 12) << 16);
    Boolean flags[5];
    // Three fixed entries come first; the loop fills slots 3 to 7 with the faces. Only the bits
    // the font doesn't carry are set, so a bold font isn't emboldened twice.
    ATSUAttributeTag tags[8] = { kATSUFontTag, kATSUSizeTag, kATSUColorTag };
    ByteCount sizes[8] = { 4, 4, sizeof(RGBColor) };
    ATSUAttributeValuePtr values[8] = { &font, &fixedSize, &color };
    for (int i = 0; i < 5; ++i) {
        flags[i] = (remaining & kFaceBits[i]) != 0;
        tags[3 + i] = kFaceTags[i];
        sizes[3 + i] = 1;
        values[3 + i] = &flags[i];
    }
    return ATSUSetAttributes(style, 8, tags, sizes, values);
}

namespace {

// A new style for a font family: font, size, horizontal characters, the five face
// attributes, and the colour when one is given.
OSStatus new_style_for_family(ConstStr255Param familyName, SInt16 size, Style face, const RGBColor* color,
    ATSUStyle* style)
{
    // This is the family's plain font, so the whole requested face goes in as attributes, unlike
    // SetStyleFromPort, which subtracts what the font carries.
    ATSUFontID font = GetATSUIFontIDOfName(familyName);
    if (font == kATSUInvalidFontID)
        return kATSUInvalidFontErr;
    ATSUStyle made = nullptr;
    OSStatus err = ATSUCreateStyle(&made);
    if (err != noErr)
        return err;
    Fixed fixedSize = Fixed(SInt32(size) << 16);
    UInt16 vertical = 0;
    RGBColor c = color ? *color : RGBColor {};
    Boolean flags[5];
    ATSUAttributeTag tags[9] = { kATSUFontTag, kATSUSizeTag, kATSUVerticalCharacterTag };
    ByteCount sizes[9] = { 4, 4, 2 };
    ATSUAttributeValuePtr values[9] = { &font, &fixedSize, &vertical };
    // count is the next free slot. It ends at 8 without a colour and 9 with one, which is the
    // arrays' full size.
    ItemCount count = 3;
    if (color) {
        tags[count] = kATSUColorTag;
        sizes[count] = sizeof(RGBColor);
        values[count++] = &c;
    }
    for (int i = 0; i < 5; ++i, ++count) {
        flags[i] = (face & kFaceBits[i]) != 0;
        tags[count] = kFaceTags[i];
        sizes[count] = 1;
        values[count] = &flags[i];
    }
    err = ATSUSetAttributes(made, count, tags, sizes, values);
    // The new style is still owned here, so it is disposed of on failure; *style is assigned only
    // once the attributes are in.
    if (err != noErr) {
        ATSUDisposeStyle(made);
        return err;
    }
    *style = made;
    return noErr;
}

}

// A null name, an unknown family and a failed font lookup all give kATSUInvalidFontID, so callers
// need just one test.
ATSUFontID GetATSUIFontIDOfName(ConstStr255Param familyName)
{
    const FMFontFamily family = familyName ? FMGetFontFamilyFromName(familyName) : kInvalidFontFamily;
    ATSUFontID font = kATSUInvalidFontID;
    if (family == kInvalidFontFamily || ATSUFONDtoFontID(family, 0, &font) != noErr)
        return kATSUInvalidFontID;
    return font;
}

OSStatus NewStyleFromFontName(ConstStr255Param fontName, SInt16 size, Style face, const RGBColor* color,
    ATSUStyle* style)
{
    if (!style || !fontName)
        return paramErr;
    *style = nullptr;
    // Passing black explicitly makes the colour a set attribute of the style;
    // NewStyleFromThemeFont passes null and leaves it unset.
    RGBColor black {};
    return new_style_for_family(fontName, size, face, color ? color : &black, style);
}

OSStatus NewStyleFromThemeFont(ThemeFontID themeFont, ATSUStyle* style)
{
    if (!style)
        return paramErr;
    *style = nullptr;
    Str255 name;
    SInt16 size = 0;
    Style face = normal;
    OSStatus err = GetThemeFont(themeFont, -1 /* the system script */, name, &size, &face);
    if (err != noErr)
        return err;
    return new_style_for_family(name, size, face, nullptr, style);
}
