/*
 * Copies chosen groups of fields from a stored record into an object or text record that already
 * holds values of its own. The groups do not overlap, so a reader can apply only those its record
 * version has. Values with a limit are checked or clamped on the way. The last function works on
 * the live object list and the shared current-object handle instead.
 */
#include "documents/records/StoredObjectFields.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"

#include <algorithm>

void lv::take_stored_drawing_fields(ObjectRec& o, const ObjectRec& s)
{
    o.set_groupingLevel(s.groupingLevel());
    o.set_paintType(s.paintType());
    // A stored rate of 0 or 7 is skipped, and the object keeps the rate it had.
    if (s.overSampleRate() >= 1 && s.overSampleRate() <= 4)
        o.set_overSampleRate(s.overSampleRate());
    o.set_convertedPictObject(s.convertedPictObject());
    o.set_makeTransparentPict(s.makeTransparentPict());
    o.set_allCaps(s.allCaps());
    o.set_smallCaps(s.smallCaps());
}

void lv::take_stored_appearance_fields(ObjectRec& o, const ObjectRec& s)
{
    o.set_opacity(std::min<unsigned>(s.opacity(), 100));
    o.set_isBackgroundObject(s.isBackgroundObject());
    o.set_backgroundObjectPrints(s.backgroundObjectPrints());
    o.set_isDieCutObject(s.isDieCutObject());
    o.set_dieCutObjectPrints(s.dieCutObjectPrints());
    o.set_objectHadUserEnteredName(s.objectHadUserEnteredName());
    o.zOrderIndex = s.zOrderIndex;
    o.objectName = s.objectName;
    // The copied length comes from stored data, so 40 becomes 23 here.
    o.objectName.length = std::min<UInt16>(o.objectName.length, kUniStr23Capacity);
    o.rotateDegrees = s.rotateDegrees;
    o.set_topMarginInContainer(s.topMarginInContainer());
    o.adjustedLineTightness = s.adjustedLineTightness;
    o.extraField21 = s.extraField21;
    o.extraField22 = s.extraField22;
}

void lv::take_stored_series_fields(ObjectRec& o, const ObjectRec& s)
{
    o.set_isTempFlattenedObject(s.isTempFlattenedObject());
    o.set_imageSeriesType(s.imageSeriesType());
    o.set_urlIsAttached(s.urlIsAttached());
    o.set_durationSliderVal(s.durationSliderVal());
    o.set_buttonIndex(s.buttonIndex());
    o.set_loopingSliderVal(s.loopingSliderVal());
}

void lv::take_stored_text_style(TERec& e, const StoredTextEditState& s)
{
    e.lineHeight = s.lineHeight;
    e.fontAscent = s.fontAscent;
    e.just = s.just;
    e.txFont = s.txFont;
    e.txFace = s.txFace;
    e.txMode = s.txMode;
    e.txSize = s.txSize;
}

void lv::keep_state_in_series_only(ObjectRecHandle h)
{
    // Unlinking comes first, while the record still holds its links to its neighbours.
    UnlinkObject(h);
    (*h)->PrevObjectRecH = nullptr;
    (*h)->NextObjectRecH = nullptr;
    // Tested after the unlinking, so the head taken here is the one UnlinkObject left.
    if (gCurObjectHandle == h)
        gCurObjectHandle = gTopObjectHandle;
    StoreListInControlBlock();
}
