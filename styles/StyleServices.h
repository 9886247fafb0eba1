// What earlier folders may call in styles/: the current style and its settings, making a
// style current and storing it back, the stroke width scaling, the style library's
// entries, the bounds of shape records, the arc record being painted, two styled outline
// helpers, the text height ratio, the style workshop's choice of part, the document's
// colour list and the screen colour table. A folder earlier in the subsystem order
// includes this header (or StyleTypes.h for record types), never the inner headers; the
// libraries above include the inner headers they use.
#pragma once

#include "styles/StyleTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/quickdraw/Quickdraw.h"  // CTabHandle
#include "platform/toolbox/Dialogs.h"

struct ColorList;
struct DistortionRec;
namespace lv {
struct RecordLayout;
}

// ---- CurrentStyleSettings.h ----

// The one process-wide set of current style settings: a style record is unpacked into it
// for drawing and editing and packed back from it.
extern CurrentStyleSettings gCurrentStyleSettings;

// ---- CurrentStyle.h ----

// The record last made current or stored (a mirror of the current style settings that
// the object model and the tools read and save).
extern StyleRecord gCurrentStyle;
extern SInt32 gCurMainFillDirection;
extern SInt32 gCurShadowFillDirection;
// Copies the record into the mirror (MakeStyleRecordCurrent and StoreCurrentStyleInRecord
// do it too).
void LoadStyleRecordSettings(const StyleRecord* style);
// The current shape settings of the style workshop that mirror the shape fields of the
// style (star and polygon tweening, sides, spikes, the panel shape variant).
extern SInt16 gCurTweenIndex;
extern UInt8 gCurSpikeWackyPercent;
extern UInt8 gCurInnerPointiness;
extern UInt8 gCurOuterPointiness;
extern UInt8 gCurNumOfSides;
extern UInt8 gCurNumOfSpikes;
extern UInt8 gCurSpikePerCent;
extern SInt16 gCurPolygonTweenIndex;
extern SInt16 gCurPolygonRotation;
extern UInt8 gCurPanelShapeVariant;
extern UInt8 gPolygonPopupSetting;
extern UInt32 gCurShapeToolVariant;

// ---- StyleSettingsRules.h ----

// Unpacks the record into gCurrentStyleSettings and resolves its colour slots. Repairs that a
// stored record needs (see the definition) are written back into the record.
void MakeStyleRecordCurrent(StyleRecord* record);
// Packs gCurrentStyleSettings into the record, stamping version 2013.
void StoreCurrentStyleInRecord(StyleRecord* record);
// The current shadow offsets (horizontal, vertical) as an angle in degrees and a distance.
void ConvertShadowOffsetToPolar();
// A wacky star keeps an even number of spikes: an odd count goes up by one (down by one at
// 100 and above); nothing for a plain star.
void MakeSpikeCountEven();

// ---- StyleWidthScaling.h ----

// The effective stroke widths and shadow offsets of the current style settings, scaled by
// the stroke and shadow percentages and then by the document render scale. Products are
// held to 16 bits instead of wrapping; every width ends at least 1.
void ScaleCurrentStyleWidths();

// ---- StyleLibrary.h ----

// Copies entry i of the loaded style library into *out; a missing library, or an index
// outside its entries (the spare room after the last entry is no entry), gives a cleared
// record and false.
Boolean CopyStyleLibraryEntry(SInt32 index, StyleRecord* out);

// ---- StyleRecordLayout.h ----

namespace lv {
// The field table of the style record (its stored form).
extern const RecordLayout kStyleRecordLayout;
}

// ---- ShapeRecords.h ----

// Bounds of all points, control points included (boundsR for a circle record).
void GetDistortionRecPointBounds(const DistortionRec* r, Rect* bounds);

// ---- RegionPainting.h ----

// The arc record being painted, or null when the object being painted is not an arc
// record (and outside painting). Sample outlines are built as arc bands while it is set.
extern const DistortionRec* gCurrentArcRecord;

// ---- StyledOutlines.h ----

// Appends the straight segment from the integer list's current point to (h, v) as four
// straight cubics (control points a third of the way in from each end). The smooth flag
// is clear on the first control point and the final end and set on every other node.
// False when the list had no room for all twelve nodes.
Boolean AppendLineAsCubics(SInt32 h, SInt32 v);
// Outlines gGlyphSampleChar and records its bounds; false for character 0 or without an
// outline.
Boolean TestGlyphSampleOutline();

// ---- TextHeightRatio.h ----

// The ratio by which the text outline builder scales character heights within an
// envelope band: denominator then numerator, 100/100 (no scaling) unless the builder sets
// them for the text it is building; a denominator of 0 counts as 100.
extern SInt16 gTextHeightRatioDenominator;
extern SInt16 gTextHeightRatioNumerator;

// ---- WorkshopSelection.h ----

// Which part of the current style settings the style workshop edits: 0 main page, 1
// shadow page, 2 effects page.
extern UInt32 gWorkshopPage;
// Element of the main and shadow pages: 0 fill, 1 inline (the pin stripe), 2 outline.
extern UInt32 gWorkshopElement;
// Sets the four fill-type buttons from the current main fill settings; nothing while no
// workshop is installed.
void RefreshWorkshopFillTypeButtons();

// ---- DocumentColorList.h ----

using ColorListHandle = TypedHandle<ColorList>;
// The process-wide document colour list (the `ColorList` block); never absent after
// start-up.
extern ColorListHandle gColorList;
// Stores the list as ('CUCL', id) of the current resource file. The new resource is
// added and written before the old one is removed, so a failure leaves the old list.
OSErr WriteColorListResource(ColorListHandle block, ResID id);

// ---- ColorPalettes.h ----

// The screen colour table that gives table colour numbers their meaning: colour number
// n ≥ 8 is entry n − 8.
extern CTabHandle gScreenColorTable;

// ---- A dialog drawing helper of the style dialogs that other dialogs share ----

// A group frame round `frame` with the text of `titleItem` set into its top edge: the
// top line leaves a gap where the title stands.
void FrameDialogItem(DialogRef dialog, const Rect* frame, DialogItemIndex titleItem);
