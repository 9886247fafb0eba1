/*
 * Describes, field by field, the object, content, alternate-state and undo records, so that
 * generic code can convert them between memory and stored form. Each table entry gives a member's
 * width, count and kind, and nested records point to a layout of their own. The tables are built
 * at compile time and wrapped with a name and a record size at the end. Because one stretch of the
 * object record has two meanings, callers pick its layout by object kind through the two functions
 * at the bottom.
 */
#include "model/ObjectRecordLayouts.h"

#include "foundation/CommonRecordLayouts.h"
#include "model/ObjectKinds.h"
#include "model/UndoRecord.h"
#include "paths/PathServices.h"
#include "styles/StyleServices.h"

#include <array>

namespace lv {

namespace {

// Six 16-bit units and a 4-byte reference make 16 bytes, the same room as the four 32-bit values
// of the Fixed rectangle that shares this place in ObjectRec. The two views therefore swap
// differently but never shift the fields after them.
constexpr FieldSpec kZQObjAuxInfoFields[] = {
    LV_FIELD(ZQObjAuxInfo, staticWackyResID, 2, 1, Integer),
    LV_FIELD(ZQObjAuxInfo, animatedWackyResID, 2, 1, Integer),
    LV_FIELD(ZQObjAuxInfo, wackyLevelSetting, 2, 1, Integer),
    LV_FIELD(ZQObjAuxInfo, wackyOffsetSetting, 2, 1, Integer),
    LV_FIELD(ZQObjAuxInfo, smallCapsHeightPerCent, 2, 1, Integer),
    LV_FIELD(ZQObjAuxInfo, word10, 2, 1, BitWord),
    LV_REF(ZQObjAuxInfo, tempSavedHandle, false),
};

// Shared by both alternate-state tables. Describing the pair as one 16-bit unit would exchange the
// two values on a little-endian machine.
constexpr const char* kTargetGroupBytesNote
    = "targetGroupID and loopingSliderVal are single bytes (never swapped), so stored byte 2 is "
      "the target group and byte 3 the looping value in memory as on disk";

// The widths add up to 2 + 1 + 1 + 4 + 4 = 12 bytes, the 96 bits of the type's name. ObjectRec
// embeds this layout for its alternate-state view.
constexpr FieldSpec kTop96Fields[] = {
    LV_FIELD(AlternateStateRecTop96Bits, word0, 2, 1, BitWord),
    noted(LV_FIELD(AlternateStateRecTop96Bits, targetGroupID, 1, 1, Integer), kTargetGroupBytesNote),
    LV_FIELD(AlternateStateRecTop96Bits, loopingSliderVal, 1, 1, Integer),
    LV_FIELD(AlternateStateRecTop96Bits, numOfAlternateStates, 4, 1, Integer),
    LV_FIELD(AlternateStateRecTop96Bits, curAlternateStateIndex, 4, 1, Integer),
};

// The first five entries match kTop96Fields one for one, so a change to the shared start has to be
// made in both tables.
constexpr FieldSpec kAlternateStateRecHeaderFields[] = {
    LV_FIELD(AlternateStateRec, word0, 2, 1, BitWord),
    noted(LV_FIELD(AlternateStateRec, targetGroupID, 1, 1, Integer), kTargetGroupBytesNote),
    LV_FIELD(AlternateStateRec, loopingSliderVal, 1, 1, Integer),
    LV_FIELD(AlternateStateRec, numOfAlternateStates, 4, 1, Integer),
    LV_FIELD(AlternateStateRec, curAlternateStateIndex, 4, 1, Integer),
    LV_FIELD(AlternateStateRec, reserved12, 1, 1, Padding),
    LV_FIELD(AlternateStateRec, savedTargetGroupID, 1, 1, Integer),
    LV_FIELD(AlternateStateRec, savedStateIndex, 4, 1, Integer),
    LV_FIELD(AlternateStateRec, exportStateIndex, 4, 1, Integer),
};

#define O(member, width, count, kind) LV_FIELD(ObjectRec, member, width, count, kind)

// One table generator for the four views of the object record.
constexpr std::array<FieldSpec, 40> object_rec_fields(bool inFile, bool styled)
{
    // `inFile` changes three slots, dataHandle, customPathHandle and nsTextStorage, from
    // references to plain numbers; `styled` chooses the view of the 16 shared bytes. Either choice
    // yields one entry of the same width, so all four views have 40 entries. An entry too many
    // does not compile, and one too few leaves a zeroed last element whose offset is 0 instead of
    // 208, which the assertion after the function catches.
    return { {
        O(word0, 2, 1, BitWord),
        O(word2, 2, 1, BitWord),
        O(word4, 2, 1, BitWord),
        LV_SUB(ObjectRec, rect, Rect, 1, kRectLayout),
        LV_SUB(ObjectRec, actualRect, Rect, 1, kRectLayout),
        inFile ? noted(O(dataHandle, 4, 1, Integer), "kinds 6 and 11 store a 32-bit value of their data block here; never read back")
               : LV_REF(ObjectRec, dataHandle, false),
        O(word26, 2, 1, BitWord),
        LV_REF(ObjectRec, thePicHandle, false),
        O(magicNumber, 4, 1, Integer),
        LV_SUB(ObjectRec, editorSize, Point, 1, kPointLayout),
        LV_SUB(ObjectRec, totalImageRect, Rect, 1, kRectLayout),
        LV_REF(ObjectRec, PrevObjectRecH, false),
        LV_REF(ObjectRec, NextObjectRecH, false),
        noted(FieldSpec { "alternateStatesH", offsetof(ObjectRec, alternateStatesH), 4, 1, FieldKind::RefFlag, false },
            "a reader only tests it for zero: stored as 0 or 1, never as a handle value"),
        O(word60, 2, 1, BitWord),
        O(word62, 2, 1, BitWord),
        LV_REF(ObjectRec, objectCache, false),
        LV_REF(ObjectRec, shadowCache, false),
        LV_SUB(ObjectRec, curLastAlign, Point, 1, kPointLayout),
        LV_SUB(ObjectRec, actualLastAlign, Point, 1, kPointLayout),
        styled ? LV_SUB(ObjectRec, zqExtraInfo, ZQObjAuxInfo, 1, kZQObjAuxInfoLayout)
               : noted(LV_SUB(ObjectRec, displayRect_F, MyFixedRect, 1, kMyFixedRectLayout),
                   "kinds other than 7-10 keep a Fixed rectangle here: converted as four 32-bit values, "
                   "not as the six 16-bit words of the styled view"),
        LV_REF(ObjectRec, undoHandle, true),
        inFile ? noted(O(customPathHandle, 4, 1, Integer), "the file block stores the path part's length here")
               : LV_REF(ObjectRec, customPathHandle, true),
        O(altStateIndex, 4, 1, Integer),
        O(URLKey, 4, 1, Integer),
        noted(LV_SUB(ObjectRec, alternateStateRecTop96Bits, AlternateStateRecTop96Bits, 1, kAlternateStateRecTop96BitsLayout),
            "the `extra` union is converted in its alternate-state view"),
        LV_REF(ObjectRec, lastGoodDataH, true),
        noted(O(word128, 2, 1, BitWord), "opacity is the high byte of this unit (stored byte 128), the flags of byte 129 its low byte"),
        O(word130, 2, 1, BitWord),
        O(zOrderIndex, 4, 1, Integer),
        FieldSpec { "objectName", offsetof(ObjectRec, objectName), 2, 24, FieldKind::UniText },
        noted(FieldSpec { "containerPartner", offsetof(ObjectRec, containerPartner), 4, 1, FieldKind::RefFlag, true },
            "a reader only tests it for zero: stored as 0 or 1"),
        LV_REF(ObjectRec, tempData, true),
        inFile ? noted(O(nsTextStorage, 4, 1, Integer), "text records store the RTFD part's length here")
               : LV_REF(ObjectRec, nsTextStorage, true),
        O(rotateDegrees, 4, 1, Float),
        O(adjustedLineTightness, 2, 1, Integer),
        O(lineFragmentPadding, 1, 1, Integer),
        O(numLines, 1, 1, Integer),
        O(extraField21, 4, 1, Integer),
        O(extraField22, 4, 1, Integer),
    } };
}
// The array has room for exactly the fields above; the count is checked here.
static_assert(object_rec_fields(false, false).back().offset == 208);

// The function is evaluated by the compiler for each pair of flags, so the four tables cannot
// drift apart: a field added to the generator appears in all of them.
constexpr auto kObjectRecStyledFields = object_rec_fields(false, true);
constexpr auto kObjectRecPlainFields = object_rec_fields(false, false);
// In these two views the path and text slots hold part lengths. Described as references, those
// lengths would be handled as handles instead of numbers.
constexpr auto kObjectRecFileStyledFields = object_rec_fields(true, true);
constexpr auto kObjectRecFilePlainFields = object_rec_fields(true, false);
#undef O

// The first 1012 bytes are common to both content records.
#define CONTENT_PREFIX(Type)                                                               \
    LV_FIELD(Type, styleIndex, 2, 1, Integer),                                              \
    LV_SUB(Type, style, StyleRecord, 1, kStyleRecordLayout),                                \
    LV_FIELD(Type, shapeIndex, 2, 1, Integer),                                              \
    LV_SUB(Type, shape, DistortionRec, 1, kDistortionRecLayout),                            \
    LV_SUB(Type, docShape, DistortionRec, 1, kDistortionRecLayout)

// Starts with the prefix shared with the panel table, so style and shape entries are the same for
// both. The series arrays go together: 60 swatch units are 15 swatches of 4 values, matched by 15
// image entries. In fillSeriesCache, byte 1038 holds the count and swatch 14 sits at 1039 + 14 =
// 1053, the last of its 16 bytes.
constexpr FieldSpec kTextObjectDataFields[] = {
    CONTENT_PREFIX(TextObjectData),
    LV_REF(TextObjectData, teHandle, true),
    LV_FIELD(TextObjectData, frontToBack, 1, 1, Integer),
    LV_FIELD(TextObjectData, creationTextFlag, 1, 1, Integer),
    LV_FIELD(TextObjectData, letterSpacing, 4, 1, Integer),
    LV_FIELD(TextObjectData, wordSpacing, 4, 1, Integer),
    LV_FIELD(TextObjectData, lineSpacing, 4, 1, Integer),
    LV_REF(TextObjectData, kernTable, false),
    LV_FIELD(TextObjectData, reserved1034, 2, 1, Integer),
    noted(LV_FIELD(TextObjectData, textFlags, 2, 1, BitWord),
        "converted as one 16-bit unit: the fused bit and the fifteen swatch flag bits"),
    noted(LV_FIELD(TextObjectData, fillSeriesCache, 1, 16, Bytes),
        "bytes: the swatch count in the top nibble of byte 1038, swatch i at byte 1039 + i"),
    LV_SUB(TextObjectData, shapeF, DistortionRecF, 1, kDistortionRecFLayout),
    noted(LV_FIELD(TextObjectData, fillSeriesSwatches, 2, 60, Integer), "15 swatches of red, green, blue and a spare u16"),
    LV_FIELD(TextObjectData, fillSeriesImages, 4, 15, Integer),
    LV_FIELD(TextObjectData, reserved1418, 1, 128, Bytes),
};

// After the shared prefix, the panel keeps its rectangle as four 32-bit Fixed values and its shape
// as a Fixed record. Both go through nested layouts, so a change to those types is described in
// one place.
constexpr FieldSpec kPanelObjectDataFields[] = {
    CONTENT_PREFIX(PanelObjectData),
    LV_FIELD(PanelObjectData, panelShapeKind, 2, 1, Integer),
    noted(LV_FIELD(PanelObjectData, panelFlags, 2, 1, BitWord),
        "a 16-bit unit (fused flag and the shape option in its low byte): converted as one"),
    LV_SUB(PanelObjectData, panelFixedRect, MyFixedRect, 1, kMyFixedRectLayout),
    LV_SUB(PanelObjectData, shapeF, DistortionRecF, 1, kDistortionRecFLayout),
};
#undef CONTENT_PREFIX

// Holds whole nested records beside its own scalars, so a change to the shape, object or style
// layout also changes how undo records are converted. The single-byte fields are each followed by
// a pad byte, listed so that the table accounts for those bytes too. dataHandle and nextUndoRecord
// are entered as references, not as numbers.
constexpr FieldSpec kUndoRecordFields[] = {
    LV_FIELD(UndoRecord, undoIsValid, 1, 1, Integer),
    LV_FIELD(UndoRecord, pad1, 1, 1, Padding),
    LV_SUB(UndoRecord, undoShape, DistortionRec, 1, kDistortionRecLayout),
    LV_SUB(UndoRecord, undoObjectRec, UndoObjectRec, 1, kObjectRecStyledLayout),
    LV_SUB(UndoRecord, undoStyle, StyleRecord, 1, kStyleRecordLayout),
    LV_REF(UndoRecord, dataHandle, false),
    LV_FIELD(UndoRecord, operation, 2, 1, Integer),
    LV_SUB(UndoRecord, offset, Point, 1, kPointLayout),
    LV_SUB(UndoRecord, startRect, Rect, 1, kRectLayout),
    LV_SUB(UndoRecord, endRect, Rect, 1, kRectLayout),
    LV_SUB(UndoRecord, centerPt, Point, 1, kPointLayout),
    LV_FIELD(UndoRecord, degreesRotation, 4, 1, Float),
    LV_FIELD(UndoRecord, viewPercent, 2, 1, Integer),
    LV_FIELD(UndoRecord, horAlignCode, 4, 1, Integer),
    LV_FIELD(UndoRecord, vertAlignCode, 4, 1, Integer),
    LV_FIELD(UndoRecord, doAllObjects, 1, 1, Integer),
    LV_FIELD(UndoRecord, pad1169, 1, 1, Padding),
    LV_REF(UndoRecord, nextUndoRecord, false),
};

}

// Several tables above refer to these objects before they are defined here. That works because a
// table needs only to refer to a layout; reading its contents while the tables are built at
// compile time would not compile.
const RecordLayout kZQObjAuxInfoLayout { "ZQObjAuxInfo", sizeof(ZQObjAuxInfo), kZQObjAuxInfoFields };
const RecordLayout kAlternateStateRecTop96BitsLayout { "AlternateStateRecTop96Bits", sizeof(AlternateStateRecTop96Bits), kTop96Fields };
// The size is the header constant, not sizeof as in the other layouts, so this layout covers the
// fixed header alone.
const RecordLayout kAlternateStateRecHeaderLayout { "AlternateStateRec", kAlternateStateRecHeaderSize, kAlternateStateRecHeaderFields };
const RecordLayout kObjectRecStyledLayout { "ObjectRec", sizeof(ObjectRec), kObjectRecStyledFields };
const RecordLayout kObjectRecPlainLayout { "ObjectRec", sizeof(ObjectRec), kObjectRecPlainFields };
// The file views keep the size of the memory record. Only the meaning of some slots differs, so a
// block of sizeof(ObjectRec) bytes serves both forms.
const RecordLayout kObjectRecFileStyledLayout { "ObjectRec(file)", sizeof(ObjectRec), kObjectRecFileStyledFields };
const RecordLayout kObjectRecFilePlainLayout { "ObjectRec(file)", sizeof(ObjectRec), kObjectRecFilePlainFields };
const RecordLayout kTextObjectDataLayout { "TextObjectData", sizeof(TextObjectData), kTextObjectDataFields };
const RecordLayout kPanelObjectDataLayout { "PanelObjectData", sizeof(PanelObjectData), kPanelObjectDataFields };
const RecordLayout kUndoRecordLayout { "UndoRecord", sizeof(UndoRecord), kUndoRecordFields };

// The kind is passed in because the layout must be known before any field of a stored record is
// converted. Kinds 7 to 10 get the six-word view; others, such as 6 or 11, get the Fixed
// rectangle. With the wrong one, the shared 16 bytes are swapped in units of the wrong width.
const RecordLayout& ObjectRecLayoutForKind(unsigned kind)
{
    return IsStyledKind(kind) ? kObjectRecStyledLayout : kObjectRecPlainLayout;
}

// Makes the same choice by kind for records in a document file. Keep the two functions apart: a
// file record read with the memory layout would have its path and text lengths taken for
// references.
const RecordLayout& ObjectFileRecLayoutForKind(unsigned kind)
{
    return IsStyledKind(kind) ? kObjectRecFileStyledLayout : kObjectRecFilePlainLayout;
}

}
