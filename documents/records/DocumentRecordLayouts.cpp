/*
 * Describes the records of the contents file and the document template as constant tables, one
 * entry per field with its offset, element width, element count and kind. Each table is wrapped in
 * a RecordLayout with a name and a total size, and a nested record is an entry that points to the
 * layout of its own type. The object blocks share their first 220 bytes through one macro, and
 * ObjectFileBlockLayout picks the block for a kind. The tables convert nothing themselves, but
 * they have to follow every change of the structs.
 */
#include "documents/records/DocumentRecordLayouts.h"

#include "documents/records/DocTemplate.h"
#include "documents/records/DocumentFileRecords.h"
#include "foundation/CommonRecordLayouts.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecordLayouts.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"

namespace lv {

namespace {

// Supplies the struct so that an entry lists just member, element width, element count and kind;
// pageSize, 2, 2 means two 16-bit values. The one-letter macros are undefined after their tables
// so the names can be used again.
#define H(member, width, count, kind) LV_FIELD(DocumentFileHeader, member, width, count, kind)
// The guide entries spell out 36, so they have to change together with kGuideCount: 28 + 36 * 2 =
// 100, the offset of vertGuides.
constexpr FieldSpec kDocumentFileHeaderFields[] = {
    H(pageSize, 2, 2, Integer),
    H(flags, 2, 1, BitWord),
    H(objectCount, 2, 1, Integer),
    H(fileVersion, 4, 1, Integer),
    H(scaledPageSize, 2, 2, Integer),
    H(zoomPercent, 4, 1, Integer),
    H(paperSize, 2, 2, Integer),
    H(paperOrigin, 2, 2, Integer),
    H(horGuides, 2, 36, Integer),
    H(vertGuides, 2, 36, Integer),
    H(guidesAreVisible, 1, 1, Integer),
    H(snapToGuides, 1, 1, Integer),
    H(guidesAreLocked, 1, 1, Integer),
    H(reserved175, 1, 1, Padding),
    H(screenDepth, 2, 1, Integer),
    H(rulerOriginOffset, 2, 2, Integer),
    H(extraBlockSize, 4, 1, Integer),
    LV_SUB(DocumentFileHeader, visualizerSettings, VisualizerSettings, 1, kVisualizerSettingsLayout),
};
#undef H

#define T(member, width, count, kind) LV_FIELD(StoredTextEditState, member, width, count, kind)
// Two rectangles take 16 bytes and five words bring txFace to offset 26. The padding byte after it
// puts txMode back on an even offset, 28, and txSize ends the record at 32.
constexpr FieldSpec kStoredTextEditStateFields[] = {
    LV_SUB(StoredTextEditState, destRect, Rect, 1, kRectLayout),
    LV_SUB(StoredTextEditState, viewRect, Rect, 1, kRectLayout),
    T(lineHeight, 2, 1, Integer),
    T(fontAscent, 2, 1, Integer),
    T(just, 2, 1, Integer),
    T(crOnly, 2, 1, Integer),
    T(txFont, 2, 1, Integer),
    T(txFace, 1, 1, Integer),
    T(pad27, 1, 1, Padding),
    T(txMode, 2, 1, Integer),
    T(txSize, 2, 1, Integer),
};
#undef T

// The three flag words are marked BitWord, not Integer, because they hold packed bits and not one
// number. All eleven fields are two bytes wide.
constexpr FieldSpec kRenderCacheHeaderFields[] = {
    LV_FIELD(RenderCacheHeader, flagsA, 2, 1, BitWord),
    LV_FIELD(RenderCacheHeader, flagsB, 2, 1, BitWord),
    LV_FIELD(RenderCacheHeader, flagsC, 2, 1, BitWord),
    LV_FIELD(RenderCacheHeader, drawOffsetH, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, drawOffsetV, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, shadowOffsetH, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, shadowOffsetV, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, savedLineScalePercent, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, savedShadowScalePercent, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, drawBoundsWidth, 2, 1, Integer),
    LV_FIELD(RenderCacheHeader, shadowBoundsWidth, 2, 1, Integer),
};

// Only the length carries a value: 12 reserved bytes and 4 for the length make the 16 of the
// header.
constexpr FieldSpec kDataChunkHeaderFields[] = {
    LV_FIELD(DataChunkHeader, reserved, 1, 12, Padding),
    LV_FIELD(DataChunkHeader, dataLength, 4, 1, Integer),
};

// Stops before the entries: 4 + 4 + 2 = 10 bytes. An entry has a table of its own because the
// number of entries varies from list to list.
constexpr FieldSpec kDocumentFontListHeaderFields[] = {
    LV_FIELD(DocumentFontList, totalLength, 4, 1, Integer),
    LV_FIELD(DocumentFontList, zero, 4, 1, Integer),
    LV_FIELD(DocumentFontList, count, 2, 1, Integer),
};

// The font name is a length byte followed by single-byte characters, so it is listed as bytes,
// with no wider unit to swap. 2 + 2 + 256 gives the 260 bytes of an entry.
constexpr FieldSpec kDocumentFontListEntryFields[] = {
    LV_FIELD(DocumentFontListEntry, zero, 2, 1, Integer),
    LV_FIELD(DocumentFontListEntry, fontNumber, 2, 1, Integer),
    LV_FIELD(DocumentFontListEntry, fontName, 1, 256, Bytes),
};

#define C(member, width, count, kind) LV_FIELD(ConstructionDescription, member, width, count, kind)
// Floats have a kind of their own although they are as wide as the longs beside them. The tail
// adds up as 104 + 1 + 3 = 108 for extraFloat, and 108 + 8 * 4 = 140 for the whole description.
constexpr FieldSpec kConstructionDescriptionFields[] = {
    C(templateType, 4, 1, Integer),
    C(measureUnitType, 4, 1, Integer),
    C(foldUpWidth, 4, 1, Float),
    C(foldUpHeight, 4, 1, Float),
    C(foldUpDepth, 4, 1, Float),
    C(closureFlapLengthRatioOfWidth, 4, 1, Float),
    C(closureFlapLengthRatioOfDepth, 4, 1, Float),
    C(closureFlapSlitLengthRatioOfDepth, 4, 1, Float),
    C(closureFlapTongueLengthRatioOfDepth, 4, 1, Float),
    C(sideGlueTabLengthRatioOfDepth, 4, 1, Float),
    C(actualClosureFlapTongueLength, 4, 1, Float),
    C(actualTuckTabLength, 4, 1, Float),
    C(actualGlueTabLength, 4, 1, Float),
    C(totalTemplateWidth, 4, 1, Float),
    C(totalTemplateHeight, 4, 1, Float),
    LV_SUB(ConstructionDescription, templateBounds, Rect, 1, kRectLayout),
    C(templateOpacity, 4, 1, Integer),
    C(topFoldOverLengthRatioOfDepth, 4, 1, Float),
    C(bottomFlapLengthRatioOfDepth, 4, 1, Float),
    C(sideWingHorizontalLocRatioOfDepth, 4, 1, Float),
    C(sideWingVerticalLocRatioOfDepth, 4, 1, Float),
    C(bagOpeningRatio, 4, 1, Float),
    C(handleWidthRatioOfWidth, 4, 1, Float),
    C(handleThicknessRatioOfHandleWidth, 4, 1, Float),
    C(holeCenterPosAsRatioOfHandleThickness, 4, 1, Float),
    C(dieCutHoleKind, 1, 1, Integer),
    C(extraChar, 1, 3, Integer),
    C(extraFloat, 4, 8, Float),
};
#undef C

// Attached to the first of these bytes in both the current and the older template table.
constexpr const char* kTemplateBytesNote
    = "eight single bytes (aspect ratio, grid, unit, menu item, kind, extra8): never swapped, so "
      "each stays at its stored offset in memory";

#define D(member, width, count, kind) LV_FIELD(DocTemplate, member, width, count, kind)
// Both names are listed as 256 two-byte units, which takes in the length word in front of the 255
// characters. extra256 is declared as 28 longs but listed as 112 single bytes, so that its content
// keeps the stored order.
constexpr FieldSpec kDocTemplateFields[] = {
    LV_SUB(DocTemplate, overallBounds, Rect, 1, kRectLayout),
    LV_SUB(DocTemplate, businessBounds, Rect, 1, kRectLayout),
    D(version, 2, 1, Integer),
    D(imageType, 2, 1, Integer),
    D(flags20, 2, 1, BitWord),
    noted(D(aspectRatioH, 1, 1, Integer), kTemplateBytesNote),
    D(aspectRatioV, 1, 1, Integer),
    D(gridColumns, 1, 1, Integer),
    D(gridRows, 1, 1, Integer),
    D(measurementUnit, 1, 1, Integer),
    D(templateMenuItemNum, 1, 1, Integer),
    D(docSetupDocKind, 1, 1, Integer),
    D(extra8, 1, 1, Integer),
    D(extra16, 2, 1, Integer),
    LV_SUB(DocTemplate, foreColor, RGBColor, 1, kRGBColorLayout),
    LV_SUB(DocTemplate, backColor, RGBColor, 1, kRGBColorLayout),
    D(imageIDType, 4, 1, Integer),
    D(imageID, 4, 1, Integer),
    D(templateName, 2, 256, UniText),
    D(backGroundMaskName, 2, 256, UniText),
    D(posterMakerScalingX100, 4, 1, Integer),
    LV_SUB(DocTemplate, foldUpDescription, ConstructionDescription, 1, kConstructionDescriptionLayout),
    noted(D(extra256, 1, 112, Bytes), "reserved; carried as it stands (not converted)"),
};
#undef D

// The older template: the fields that are read, at their own offsets.
constexpr FieldSpec kOldDocTemplateFields[] = {
    FieldSpec { "overallBounds", 0, 8, 1, FieldKind::Record, false, &kRectLayout },
    FieldSpec { "businessBounds", 8, 8, 1, FieldKind::Record, false, &kRectLayout },
    FieldSpec { "word16", 16, 2, 1, FieldKind::Integer },
    FieldSpec { "imageType", 18, 2, 1, FieldKind::Integer },
    FieldSpec { "flags20", 20, 2, 1, FieldKind::BitWord },
    noted(FieldSpec { "aspectAndGrid", 22, 1, 4, FieldKind::Integer }, kTemplateBytesNote),
    FieldSpec { "bytes26", 26, 1, 2, FieldKind::Integer },
    FieldSpec { "long28", 28, 4, 1, FieldKind::Integer },
    FieldSpec { "foreColor", 32, 6, 1, FieldKind::Record, false, &kRGBColorLayout },
    FieldSpec { "backColor", 38, 6, 1, FieldKind::Record, false, &kRGBColorLayout },
    FieldSpec { "imageIDType", 44, 4, 1, FieldKind::Integer },
    FieldSpec { "imageID", 48, 4, 1, FieldKind::Integer },
};

// Object record fixed blocks, by kind.
#define COMMON(styled)                                                                                        \
    LV_SUB(ObjectFileBlock, objectRec, ObjectRec, 1, styled ? kObjectRecFileStyledLayout : kObjectRecFilePlainLayout), \
    LV_FIELD(ObjectFileBlock, recordLength, 4, 1, Integer),                                                   \
    LV_FIELD(ObjectFileBlock, kindDataLength, 4, 1, Integer)

// False selects the plain form of the object record, which image blocks use too; text and panel
// blocks pass true for the styled form.
constexpr FieldSpec kPlainBlockFields[] = { COMMON(false) };
// textLength follows the 220 common bytes, and two-byte packing lets the content start right after
// it at 222. The saved TextEdit state is at 1768, and the four lengths from 1800 end the block at
// 1816.
constexpr FieldSpec kTextBlockFields[] = {
    COMMON(true),
    FieldSpec { "textLength", 220, 2, 1, FieldKind::Integer },
    LV_SUB(TextObjectFileBlock, content, TextObjectData, 1, kTextObjectDataLayout),
    LV_SUB(TextObjectFileBlock, teState, StoredTextEditState, 1, kStoredTextEditStateLayout),
    LV_FIELD(TextObjectFileBlock, styleRunLength, 4, 1, Integer),
    LV_FIELD(TextObjectFileBlock, fontListLength, 4, 1, Integer),
    LV_FIELD(TextObjectFileBlock, legacyPartLength, 4, 1, Integer),
    LV_FIELD(TextObjectFileBlock, rtfdLength, 4, 1, Integer),
};
constexpr FieldSpec kPanelBlockFields[] = {
    COMMON(true),
    LV_SUB(PanelObjectFileBlock, content, PanelObjectData, 1, kPanelObjectDataLayout),
};
// 220 + 4 puts the name at 224, its 256 bytes end at 480, and the two reserved longs end the block
// at 488.
constexpr FieldSpec kImageBlockFields[] = {
    COMMON(false),
    LV_FIELD(ImageObjectFileBlock, dataLength, 4, 1, Integer),
    noted(LV_FIELD(ImageObjectFileBlock, name, 1, 256, Padding), "a Str255 written empty"),
    LV_FIELD(ImageObjectFileBlock, reserved480, 4, 1, Integer),
    LV_FIELD(ImageObjectFileBlock, reserved484, 4, 1, Integer),
};
#undef COMMON

// These four are private to this file and reached through ObjectFileBlockLayout. Their sizes are
// the constants that DocumentFileRecords.h asserts against the structs.
constexpr RecordLayout kPlainBlockLayout { "ObjectFileBlock", kObjectFileBlockCommonSize, kPlainBlockFields };
constexpr RecordLayout kTextBlockLayout { "TextObjectFileBlock", kTextObjectFileBlockSize, kTextBlockFields };
constexpr RecordLayout kPanelBlockLayout { "PanelObjectFileBlock", kPanelObjectFileBlockSize, kPanelBlockFields };
constexpr RecordLayout kImageBlockLayout { "ImageObjectFileBlock", kImageObjectFileBlockSize, kImageBlockFields };

}

// A const object at namespace scope has internal linkage by default, so these definitions depend
// on the extern declarations of the included header to be visible elsewhere.
const RecordLayout kDocumentFileHeaderLayout { "DocumentFileHeader", sizeof(DocumentFileHeader), kDocumentFileHeaderFields };
const RecordLayout kStoredTextEditStateLayout { "StoredTextEditState", sizeof(StoredTextEditState), kStoredTextEditStateFields };
const RecordLayout kRenderCacheHeaderLayout { "RenderCacheHeader", sizeof(RenderCacheHeader), kRenderCacheHeaderFields };
const RecordLayout kDataChunkHeaderLayout { "DataChunkHeader", sizeof(DataChunkHeader), kDataChunkHeaderFields };
// Takes the header constant and not sizeof, which would count the one entry declared in the
// struct.
const RecordLayout kDocumentFontListHeaderLayout { "DocumentFontList", kDocumentFontListHeaderSize, kDocumentFontListHeaderFields };
const RecordLayout kDocumentFontListEntryLayout { "DocumentFontListEntry", sizeof(DocumentFontListEntry), kDocumentFontListEntryFields };
const RecordLayout kConstructionDescriptionLayout { "ConstructionDescription", sizeof(ConstructionDescription), kConstructionDescriptionFields };
const RecordLayout kDocTemplateLayout { "DocTemplate", sizeof(DocTemplate), kDocTemplateFields };
// No struct stands behind this layout: its last field starts at 48 and is 4 bytes long, which
// gives the 52.
const RecordLayout kOldDocTemplateLayout { "OldDocTemplate", kOldDocTemplateSize, kOldDocTemplateFields };

// A kind that is neither text, panel nor image gets the plain block. The choice has to agree with
// ObjectFileBlockSize, which gives the length for the same kind; there 7 and 8 are text, 9 and 10
// panels, 20 and 21 images.
const RecordLayout& ObjectFileBlockLayout(unsigned kind)
{
    if (IsTextKind(kind))
        return kTextBlockLayout;
    if (IsPanelKind(kind))
        return kPanelBlockLayout;
    if (IsImageKind(kind))
        return kImageBlockLayout;
    return kPlainBlockLayout;
}

}
