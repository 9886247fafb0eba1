// Unicode text styles and layouts (the ATSUI calls the program makes), over the font
// registry: HarfBuzz places the glyphs, FreeType gives their outlines.
//
// A style is a set of tagged attribute values; a layout is a UTF-16 text (the caller's
// buffer, which must outlive the layout) with style runs, layout controls and per-line
// controls. Lengths and offsets are in UTF-16 units. Measurements are Fixed points with
// y down (ascent positive above the baseline, descent positive below it).
//
// Attribute values are stored as given (native byte order); a getter of a value that was
// never set answers kATSUNotSetErr with the default value. Sizes must match the tag's
// value size, else kATSUInvalidAttributeSizeErr.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/quartz/CGContext.h"

#include <cstdint>

struct OpaqueATSUStyle;
struct OpaqueATSUTextLayout;
struct OpaqueATSULineRef;
using ATSUStyle = OpaqueATSUStyle*;
using ATSUTextLayout = OpaqueATSUTextLayout*;
// A line being laid out, as a layout operation override sees it.
using ATSULineRef = OpaqueATSULineRef*;
// The style settings a line's glyphs are drawn in are its runs' styles.
using ATSUStyleSettingRef = ATSUStyle;
using URefCon = std::uintptr_t;
using ATSUAttributeTag = UInt32;
using ATSUAttributeValuePtr = void*;
using ConstATSUAttributeValuePtr = const void*;
using UniCharArrayOffset = UInt32;
using UniCharArrayPtr = const UniChar*;
using ATSUTextMeasurement = Fixed;
using GlyphID = UInt16;

struct Float32Point {
    Float32 x;
    Float32 y;
};

inline constexpr UniCharArrayOffset kATSUFromTextBeginning = 0xFFFFFFFF;
inline constexpr UniCharCount kATSUToTextEnd = 0xFFFFFFFF;
// The coordinate pair that stands for the current pen location in ATSUDrawText.
inline constexpr ATSUTextMeasurement kATSUUseGrafPortPenLoc = ATSUTextMeasurement(0xFFFFFFFF);

enum : ATSUAttributeTag {
    // Layout and line controls.
    kATSULineWidthTag = 1,
    kATSULineRotationTag = 2,
    kATSULineDirectionTag = 3,
    kATSULineJustificationFactorTag = 4,
    kATSULineFlushFactorTag = 5,
    kATSULineBaselineValuesTag = 6,
    kATSULineLayoutOptionsTag = 7,
    kATSULineAscentTag = 8,
    kATSULineDescentTag = 9,
    kATSULayoutOperationOverrideTag = 15, // an ATSULayoutOperationOverrideSpecifier
    kATSULayoutRefConTag = 1000,          // a URefCon handed to the override
    kATSUCGContextTag = 32767,
    // Style attributes.
    kATSUQDBoldfaceTag = 256,
    kATSUQDItalicTag = 257,
    kATSUQDUnderlineTag = 258,
    kATSUQDCondensedTag = 259,
    kATSUQDExtendedTag = 260,
    kATSUFontTag = 261,
    kATSUSizeTag = 262,
    kATSUColorTag = 263,
    kATSUVerticalCharacterTag = 265,
    kATSUHangingInhibitFactorTag = 271,
    kATSUBaselineClassTag = 274,
    kATSUPriorityJustOverrideTag = 275,
    kATSUNoCaretAngleTag = 277,
};

enum : OSStatus {
    kATSUInvalidTextLayoutErr = -8790,
    kATSUInvalidStyleErr = -8791,
    kATSUInvalidTextRangeErr = -8792,
    kATSUFontsMatched = -8793,
    kATSUFontsNotMatched = -8794,
    kATSUInvalidAttributeValueErr = -8797,
    kATSUInvalidAttributeSizeErr = -8798,
    kATSUInvalidAttributeTagErr = -8799,
    kATSUNotSetErr = -8801,
    kATSULineBreakInWord = -8808,
};

// Layout options (kATSULineLayoutOptionsTag).
enum : UInt32 {
    kATSLineLastNoJustification = 0x00000020,
};

OSStatus ATSUCreateStyle(ATSUStyle* style);
OSStatus ATSUCreateAndCopyStyle(ATSUStyle source, ATSUStyle* style);
OSStatus ATSUDisposeStyle(ATSUStyle style);
OSStatus ATSUClearStyle(ATSUStyle style);
OSStatus ATSUSetAttributes(ATSUStyle style, ItemCount count, const ATSUAttributeTag tags[], const ByteCount sizes[],
    const ATSUAttributeValuePtr values[]);
OSStatus ATSUGetAttribute(ATSUStyle style, ATSUAttributeTag tag, ByteCount expectedSize, ATSUAttributeValuePtr value,
    ByteCount* actualSize);

OSStatus ATSUCreateTextLayoutWithTextPtr(UniCharArrayPtr text, UniCharArrayOffset offset, UniCharCount length,
    UniCharCount totalLength, ItemCount runCount, const UniCharCount runLengths[], const ATSUStyle styles[],
    ATSUTextLayout* layout);
// A copy sharing the text buffer, with the same runs, controls and soft breaks.
OSStatus ATSUCreateAndCopyTextLayout(ATSUTextLayout source, ATSUTextLayout* layout);
OSStatus ATSUDisposeTextLayout(ATSUTextLayout layout);
OSStatus ATSUGetTextLocation(ATSUTextLayout layout, const UniChar** text, UniCharArrayOffset* offset,
    UniCharCount* length, UniCharCount* totalLength);
// With transient matching on, measuring, breaking and drawing take each character the
// style's font has no glyph for from an installed font that has one.
OSStatus ATSUSetTransientFontMatching(ATSUTextLayout layout, Boolean on);
// Finds, from `start` over `length` (kATSUToTextEnd: to the end), the first stretch of
// characters that the styles' fonts cannot draw. noErr: none. kATSUFontsMatched: the
// stretch at *changedOffset, *changedLength can be drawn in *font (one font for the
// whole stretch, within one style run). kATSUFontsNotMatched: no installed font draws
// the stretch (*font is kATSUInvalidFontID).
OSStatus ATSUMatchFontsToText(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ATSUFontID* font, UniCharArrayOffset* changedOffset, UniCharCount* changedLength);
// The run containing `offset`: its style, start and length.
OSStatus ATSUGetRunStyle(ATSUTextLayout layout, UniCharArrayOffset offset, ATSUStyle* style,
    UniCharArrayOffset* runStart, UniCharCount* runLength);
OSStatus ATSUSetRunStyle(ATSUTextLayout layout, ATSUStyle style, UniCharArrayOffset start, UniCharCount length);

OSStatus ATSUSetLayoutControls(ATSUTextLayout layout, ItemCount count, const ATSUAttributeTag tags[],
    const ByteCount sizes[], const ATSUAttributeValuePtr values[]);
OSStatus ATSUGetLayoutControl(ATSUTextLayout layout, ATSUAttributeTag tag, ByteCount expectedSize,
    ATSUAttributeValuePtr value, ByteCount* actualSize);
OSStatus ATSUSetLineControls(ATSUTextLayout layout, UniCharArrayOffset lineStart, ItemCount count,
    const ATSUAttributeTag tags[], const ByteCount sizes[], const ATSUAttributeValuePtr values[]);
// kATSUNotSetErr when the line has no such control of its own.
OSStatus ATSUGetLineControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, ATSUAttributeTag tag,
    ByteCount expectedSize, ATSUAttributeValuePtr value, ByteCount* actualSize);

// Typographic extents of a range laid out as one line: `before` is how far the first
// glyph's image reaches back before the origin (0 or positive), `after` the advance,
// ascent and descent the largest of the runs' fonts.
OSStatus ATSUMeasureText(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ATSUTextMeasurement* before, ATSUTextMeasurement* after, ATSUTextMeasurement* ascent,
    ATSUTextMeasurement* descent);
// The bounds of the glyph images of a range drawn as one line with its origin at
// (x, y), in QuickDraw coordinates (y down), rounded outward to whole points; laid out
// (justified, flushed, turned by the line rotation) as ATSUDrawText draws it.
OSStatus ATSUMeasureTextImage(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ATSUTextMeasurement x, ATSUTextMeasurement y, Rect* bounds);
// The end of the line starting at `start` that fits `lineWidth` (0: the layout's line
// width control, then no limit): after the last space that fits, else inside the word
// (kATSULineBreakInWord), at least one character. With `useAsSoftBreak` it is recorded.
OSStatus ATSUBreakLine(ATSUTextLayout layout, UniCharArrayOffset start, ATSUTextMeasurement lineWidth,
    Boolean useAsSoftBreak, UniCharArrayOffset* breakOffset);
OSStatus ATSUSetSoftLineBreak(ATSUTextLayout layout, UniCharArrayOffset offset);
// The recorded soft breaks inside start..start+length, ascending.
OSStatus ATSUGetSoftLineBreaks(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ItemCount maxCount, UniCharArrayOffset breaks[], ItemCount* count);
OSStatus ATSUClearSoftLineBreaks(ATSUTextLayout layout);
// The caret position (Fixed points from the line start) before the character at `offset`.
OSStatus ATSUOffsetToPosition(ATSUTextLayout layout, UniCharArrayOffset offset, ATSUTextMeasurement* position);

// Caret movement through the layout's text one cluster at a time: a cluster is what the
// shaper draws as one unit (a base with its marks, a ligature, a surrogate pair), so the
// caret never stops inside one. The movement type is accepted for every kind and moves
// by cluster. At either end of the text the offset stays where it is.
using ATSUCursorMovementType = UInt16;
enum : ATSUCursorMovementType {
    kATSUByCharacter = 0,
    kATSUByTypographicCluster = 1,
    kATSUByWord = 2,
    kATSUByCharacterCluster = 3,
};
OSStatus ATSUNextCursorPosition(ATSUTextLayout layout, UniCharArrayOffset oldOffset,
    ATSUCursorMovementType movementType, UniCharArrayOffset* newOffset);
OSStatus ATSUPreviousCursorPosition(ATSUTextLayout layout, UniCharArrayOffset oldOffset,
    ATSUCursorMovementType movementType, UniCharArrayOffset* newOffset);

// Draws the range as one line with its origin at (x, y) in the layout's Quartz context
// (kATSUCGContextTag, y up) or, without one, in the current port (x, y in port pixels;
// kATSUUseGrafPortPenLoc for both means the pen).
//
// Within a line width (kATSULineWidthTag) the justification factor spreads the room the
// line leaves over its inner spaces (between its characters when it has none; trailing
// white space hangs past the width), except on the last line of the text or of a
// paragraph when kATSLineLastNoJustification is set; then the flush factor moves the
// line by its share of the room left. In a Quartz context the line turns about its
// origin by the line rotation (degrees, counterclockwise: -90 runs the line downward
// with the glyphs' tops to the right) and each style's colour fills its glyphs; with
// transient font matching on, characters a style's font lacks come from a font that
// has them. The port form draws QuickDraw text in the first run's font, moved by the
// flush only.
OSStatus ATSUDrawText(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, ATSUTextMeasurement x,
    ATSUTextMeasurement y);

// One glyph of the layout.
struct ATSUGlyphInfo {
    GlyphID glyphID;
    UInt16 reserved;
    UInt32 layoutFlags;
    UniCharArrayOffset charIndex;
    ATSUStyle style;
    Float32 deltaY;
    Float32 idealX;
    SInt16 screenX;
    SInt16 caretX;
};
struct ATSUGlyphInfoArray {
    ATSUTextLayout layout;
    ItemCount numGlyphs;
    ATSUGlyphInfo glyphs[1];
};
// Fills as many glyphs as *bufferSize bytes hold (the size needed comes back in it).
OSStatus ATSUGetGlyphInfo(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ByteCount* bufferSize, ATSUGlyphInfoArray* info);

// The layout records of a line (selector kATSUDirectDataLayoutRecordDataArray): one per
// glyph, then a closing record (glyph kATSDeletedGlyphcode) at the line's end.
struct ATSLayoutRecord {
    GlyphID glyphID;
    UInt32 flags;
    ByteCount originalOffset; // in bytes from the line start
    Fixed realPos;            // pen position of the glyph from the line origin
};
inline constexpr GlyphID kATSDeletedGlyphcode = 0xFFFF;
enum : UInt32 { kATSGlyphInfoIsWhiteSpace = 0x00040000 };

// The arrays of a line (direct access selectors).
using ATSUDirectDataSelector = UInt32;
enum : ATSUDirectDataSelector {
    kATSUDirectDataAdvanceDeltaFixedArray = 0,  // Fixed per record, added to its advance
    kATSUDirectDataBaselineDeltaFixedArray = 1, // Fixed per record, raising it off the baseline
    kATSUDirectDataStyleIndexUInt16Array = 3,   // UInt16 per record, into the style settings
    kATSUDirectDataStyleSettingATSUStyleSettingRefArray = 4,
    kATSUDirectDataLayoutRecordDataArray = 100,
};
// Of a text layout: the records of the line starting at `lineOffset`
// (kATSUFromTextBeginning: the first line), or the style settings of the layout's runs.
// A new array each call, released with ATSUDirectReleaseLayoutDataArrayPtr.
OSStatus ATSUDirectGetLayoutDataArrayPtrFromTextLayout(ATSUTextLayout layout, UniCharArrayOffset lineOffset,
    ATSUDirectDataSelector selector, void** array, ItemCount* count);
OSStatus ATSUDirectReleaseLayoutDataArrayPtr(void* array);

// Layout operation overrides. A layout's override (layout control
// kATSULayoutOperationOverrideTag) is called for each line it lays out with the
// operation it was installed for: justification (only for a line being justified: a
// line width and a justification factor set), or post-layout adjustment (after the line
// is justified and flushed). It reads and changes the line's arrays through the line
// reference, and answers through its status whether the operation is handled (the
// default justification is then left out) or ATSUI is to continue with its own.
//
// What the override leaves decides the line: after justification every glyph stands at
// its record's real position plus the advance deltas of the glyphs before it; after the
// post-layout adjustment at its record's real position, its advance delta widening only
// its own advance. A baseline delta raises its glyph; a record whose glyph became
// kATSDeletedGlyphcode draws nothing; a changed glyph is drawn in the style setting its
// style index names. An override that lays the same layout out again is not called
// again from within itself.
using ATSULayoutOperationSelector = UInt32;
enum : ATSULayoutOperationSelector {
    kATSULayoutOperationNone = 0,
    kATSULayoutOperationJustification = 1,
    kATSULayoutOperationPostLayoutAdjustment = 0x20,
};
using ATSULayoutOperationCallbackStatus = UInt32;
enum : ATSULayoutOperationCallbackStatus {
    kATSULayoutOperationCallbackStatusHandled = 0,
    kATSULayoutOperationCallbackStatusContinue = 1,
};
using ATSUDirectLayoutOperationOverrideUPP = OSStatus (*)(ATSULayoutOperationSelector operation, ATSULineRef line,
    URefCon refCon, void* operationParam, ATSULayoutOperationCallbackStatus* status);
struct ATSULayoutOperationOverrideSpecifier {
    ATSULayoutOperationSelector operationSelector;
    ATSUDirectLayoutOperationOverrideUPP overrideUPP;
};

// A line's own array of the selector. The advance and baseline deltas exist only when
// created (`create`: all zero at first); otherwise *array is none and *count 0. The
// arrays belong to the line and live while the override runs.
OSStatus ATSUDirectGetLayoutDataArrayPtrFromLineRef(ATSULineRef line, ATSUDirectDataSelector selector,
    Boolean create, void** array, ItemCount* count);
OSStatus ATSUDirectReleaseLayoutDataArrayPtr(ATSULineRef line, ATSUDirectDataSelector selector, void** array);
// Adds a style setting to the line's (or finds it there): its index for the style index array.
OSStatus ATSUDirectAddStyleSettingRef(ATSULineRef line, ATSUStyleSettingRef styleSetting, UInt16* index);

// Walks a glyph's outline at the style's size, in points from the glyph origin with y
// down, calling the four procedures in outline order. Quadratic pieces are raised to
// cubics. A procedure's non-zero status stops the walk and is returned in *callbackStatus.
using ATSCubicMoveToProcPtr = OSStatus (*)(const Float32Point* point, void* data);
using ATSCubicLineToProcPtr = OSStatus (*)(const Float32Point* point, void* data);
using ATSCubicCurveToProcPtr = OSStatus (*)(const Float32Point* c1, const Float32Point* c2, const Float32Point* end,
    void* data);
using ATSCubicClosePathProcPtr = OSStatus (*)(void* data);
OSStatus ATSUGlyphGetCubicPaths(ATSUStyle style, GlyphID glyph, ATSCubicMoveToProcPtr moveTo,
    ATSCubicLineToProcPtr lineTo, ATSCubicCurveToProcPtr curveTo, ATSCubicClosePathProcPtr closePath, void* data,
    OSStatus* callbackStatus);

