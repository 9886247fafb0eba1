// One-attribute setters and getters of Unicode text styles, layouts and lines, and a
// style made from a QuickDraw port, a theme font or a font name.
//
// Setters take (object, value, tag); line setters (layout, line start, value, tag).
// Getters count "not set" as success (the value is then the default), and a line getter
// falls back to the layout's control before it gives up.
#pragma once

#include "platform/toolbox/Appearance.h"

#include "platform/fonts/ATSUnicode.h"
#include "platform/quickdraw/Quickdraw.h"

OSStatus SetStyleBooleanAttribute(ATSUStyle style, Boolean value, ATSUAttributeTag tag);
OSStatus SetStyleLongAttribute(ATSUStyle style, SInt32 value, ATSUAttributeTag tag);
OSStatus SetStyleFixedAttribute(ATSUStyle style, Fixed value, ATSUAttributeTag tag);
OSStatus SetStyleFontAttribute(ATSUStyle style, ATSUFontID value, ATSUAttributeTag tag);
OSStatus SetStyleFractAttribute(ATSUStyle style, Fract value, ATSUAttributeTag tag);
OSStatus SetStyleShortAttribute(ATSUStyle style, SInt16 value, ATSUAttributeTag tag);
// Bold, italic, underline, condensed and extended from QuickDraw face bits, in one call.
OSStatus SetStyleQDFace(ATSUStyle style, Style face);
OSStatus SetStyleColor(ATSUStyle style, const RGBColor* color);
OSStatus SetStyleBaselineClass(ATSUStyle style, UInt32 baselineClass);
// Four 20-byte priority overrides.
OSStatus SetStylePriorityJustOverride(ATSUStyle style, const void* overrides80);

OSStatus SetLayoutBooleanControl(ATSUTextLayout layout, Boolean value, ATSUAttributeTag tag);
OSStatus SetLayoutFixedControl(ATSUTextLayout layout, Fixed value, ATSUAttributeTag tag);
OSStatus SetLayoutFractControl(ATSUTextLayout layout, Fract value, ATSUAttributeTag tag);
OSStatus SetLayoutLongControl(ATSUTextLayout layout, SInt32 value, ATSUAttributeTag tag);
OSStatus SetLayoutShortControl(ATSUTextLayout layout, SInt16 value, ATSUAttributeTag tag);
// 32 Fixed baseline deltas.
OSStatus SetLayoutBaselineValues(ATSUTextLayout layout, const Fixed baselines[32]);
OSStatus SetLayoutOptions(ATSUTextLayout layout, UInt32 options);
OSStatus SetLayoutAscentDescent(ATSUTextLayout layout, Fixed ascent, Fixed descent);
OSStatus SetLineFixedControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, Fixed value, ATSUAttributeTag tag);
OSStatus SetLineLongControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, SInt32 value, ATSUAttributeTag tag);
OSStatus SetLineBaselineValues(ATSUTextLayout layout, UniCharArrayOffset lineStart, const Fixed baselines[32]);
OSStatus SetLineOptions(ATSUTextLayout layout, UniCharArrayOffset lineStart, UInt32 options);
OSStatus SetLineAscentDescent(ATSUTextLayout layout, UniCharArrayOffset lineStart, Fixed ascent, Fixed descent);

OSStatus GetStyleAttribute(ATSUStyle style, ATSUAttributeTag tag, ByteCount size, void* value);
// The face bits whose Boolean attributes are true.
OSStatus GetStyleQDFace(ATSUStyle style, Style* face);
OSStatus GetLayoutControl(ATSUTextLayout layout, ATSUAttributeTag tag, ByteCount size, void* value);
OSStatus GetLineOrLayoutControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, ATSUAttributeTag tag,
    ByteCount size, void* value);
OSStatus GetLayoutAscentDescent(ATSUTextLayout layout, Fixed* ascent, Fixed* descent);
OSStatus GetLineAscentDescent(ATSUTextLayout layout, UniCharArrayOffset lineStart, Fixed* ascent, Fixed* descent);

// The ATSUI font of a family with a QuickDraw face, and the face bits that font does
// not already carry (to be set as attributes).
OSStatus GetATSUIFontForFOND(short family, Style face, ATSUFontID* font, Style* remainingFace);
// Font, size, the five face attributes and colour from the port (null: the current
// port), optionally clearing the style first.
OSStatus SetStyleFromPort(ATSUStyle style, CGrafPtr port, Boolean clearFirst);
// The ATSUI font of a family name's plain face; kATSUInvalidFontID (0) when no font has
// the name.
ATSUFontID GetATSUIFontIDOfName(ConstStr255Param familyName);
// A new style for a font name, size in points, face bits and colour (null: black);
// *style is null on failure.
OSStatus NewStyleFromFontName(ConstStr255Param fontName, SInt16 size, Style face, const RGBColor* color,
    ATSUStyle* style);
// A new style for a theme font of the system script: font, size, horizontal characters
// and the theme's face; no colour.
OSStatus NewStyleFromThemeFont(ThemeFontID themeFont, ATSUStyle* style);
