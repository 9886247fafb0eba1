// Font features and variations of the ATSUI calls: what a font offers, as feature types
// with selectors, and the settings a style applies when its text is laid out.
//
// A font's features are the OpenType features of its GSUB and GPOS tables. A feature a
// user turns on or off is a type of its own (its OpenType tag) that is not exclusive,
// with one selector, kATSUFeatureOnSelector (kATSUFeatureOffSelector turns it off).
// Features of which one at most makes sense at a time form an exclusive type of their
// own (figure case, figure spacing, vertical position, fractions): selector 0 is the
// font's normal forms, each further selector one of the features, numbered the same in
// every font; a font offers the type with those of its selectors that it has. Features
// the shaper applies itself to set the script right (composition, localised forms, mark
// positioning, required ligatures, joining forms of the scripts that join) are not
// offered.
//
// Names: a font's own label of a feature (stylistic sets, character variants) is its
// 'name' table record; every other feature and type name has a name code from
// kATSUFirstFeatureNameCode up, which ATSUFindFontName answers as a Macintosh Roman
// English record of the font (ATSUCountFontNames and ATSUGetIndFontName do not list
// them).
#pragma once

#include "platform/fonts/ATSUnicode.h"

using ATSUFontFeatureType = UInt32;
using ATSUFontFeatureSelector = UInt16;
using ATSUFontVariationAxis = UInt32;
using ATSUFontVariationValue = Fixed;

inline constexpr ATSUFontFeatureSelector kATSUFeatureOnSelector = 0;
inline constexpr ATSUFontFeatureSelector kATSUFeatureOffSelector = 1;
// The selector that names a feature type itself in ATSUGetFontFeatureNameCode.
inline constexpr ATSUFontFeatureSelector kATSUNoSelector = 0xFFFF;
// The count that clears every feature or variation of a style.
inline constexpr ItemCount kATSUClearAll = ~ItemCount(0);

// The exclusive types.
enum : ATSUFontFeatureType {
    kATSUNumberCaseType = FOUR_CHAR_CODE("NCas"),       // old-style, lining figures
    kATSUNumberSpacingType = FOUR_CHAR_CODE("NSpc"),    // proportional, tabular figures
    kATSUVerticalPositionType = FOUR_CHAR_CODE("VPos"), // superscripts, subscripts, ordinals, inferiors
    kATSUFractionsType = FOUR_CHAR_CODE("Frac"),        // diagonal, vertical fractions
};

enum : OSStatus {
    kATSUInvalidFontFeatureErr = -8802,
    kATSUTooManyFeaturesErr = -8803,
};

// The feature types a font offers, its types in table order then the exclusive ones.
// kATSUInvalidFontErr for a font not in the font list.
OSStatus ATSUCountFontFeatureTypes(ATSUFontID font, ItemCount* count);
OSStatus ATSUGetFontFeatureTypes(ATSUFontID font, ItemCount maxTypes, ATSUFontFeatureType types[],
    ItemCount* actualTypes);
// The selectors of a type, whether each is on by default, and whether the type is
// exclusive. kATSUInvalidFontFeatureErr for a type the font does not offer.
OSStatus ATSUCountFontFeatureSelectors(ATSUFontID font, ATSUFontFeatureType type, ItemCount* count);
OSStatus ATSUGetFontFeatureSelectors(ATSUFontID font, ATSUFontFeatureType type, ItemCount maxSelectors,
    ATSUFontFeatureSelector selectors[], Boolean selectorIsOnByDefault[], ItemCount* actualSelectors,
    Boolean* isMutuallyExclusive);
// The name code of a type (selector kATSUNoSelector) or of one of its selectors.
OSStatus ATSUGetFontFeatureNameCode(ATSUFontID font, ATSUFontFeatureType type, ATSUFontFeatureSelector selector,
    FontNameCode* code);

// Sets the style's selector of each type (a type has one selector at a time), applied
// when text in the style is laid out. kATSUInvalidFontFeatureErr for a selector that
// no type has (the style unchanged).
OSStatus ATSUSetFontFeatures(ATSUStyle style, ItemCount count, const ATSUFontFeatureType types[],
    const ATSUFontFeatureSelector selectors[]);
// The style's settings in the order they were first set; *actual is how many it has.
OSStatus ATSUGetAllFontFeatures(ATSUStyle style, ItemCount maxCount, ATSUFontFeatureType types[],
    ATSUFontFeatureSelector selectors[], ItemCount* actual);
// Removes the style's settings of the given types (the selectors are not compared), or
// all of them with count kATSUClearAll: the font's defaults apply again.
OSStatus ATSUClearFontFeatures(ATSUStyle style, ItemCount count, const ATSUFontFeatureType types[],
    const ATSUFontFeatureSelector selectors[]);

// The variation axes of a font (none for a static design): the axis tag, its range and
// its default value.
OSStatus ATSUCountFontVariations(ATSUFontID font, ItemCount* count);
OSStatus ATSUGetIndFontVariation(ATSUFontID font, ItemCount index, ATSUFontVariationAxis* axis,
    ATSUFontVariationValue* minimum, ATSUFontVariationValue* maximum, ATSUFontVariationValue* defaultValue);
OSStatus ATSUGetFontVariationNameCode(ATSUFontID font, ATSUFontVariationAxis axis, FontNameCode* code);
// The named instances of a variable font ('fvar'; none for a static design): the name
// code of an instance's style name (a record of the font's 'name' table) and its value of
// each axis, in the order of ATSUGetIndFontVariation. kATSUInvalidFontErr for a font not
// in the list; paramErr for an index past the font's instances or a null argument. At
// most maxCount axes are copied; *actualCount (optional) is the number of axes.
OSStatus ATSUCountFontInstances(ATSUFontID font, ItemCount* count);
OSStatus ATSUGetFontInstanceNameCode(ATSUFontID font, ItemCount index, FontNameCode* code);
OSStatus ATSUGetFontInstance(ATSUFontID font, ItemCount index, ItemCount maxCount, ATSUFontVariationAxis axes[],
    ATSUFontVariationValue values[], ItemCount* actualCount);
// The style's variation values, applied wherever its text is laid out, measured or
// drawn: a value outside its axis counts as the nearest end, and an axis the font lacks
// changes nothing.
OSStatus ATSUSetVariations(ATSUStyle style, ItemCount count, const ATSUFontVariationAxis axes[],
    const ATSUFontVariationValue values[]);
OSStatus ATSUGetAllFontVariations(ATSUStyle style, ItemCount maxCount, ATSUFontVariationAxis axes[],
    ATSUFontVariationValue values[], ItemCount* actual);
OSStatus ATSUClearFontVariations(ATSUStyle style, ItemCount count, const ATSUFontVariationAxis axes[]);
