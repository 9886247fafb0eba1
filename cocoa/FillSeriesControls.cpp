/*
 * Holds the fill-series settings in one file-wide record, g_controls, and pushes edits from it
 * into the selected text. Kind, unit and repeat changes meet in apply_kind, which updates the
 * record and then calls ClearTextColorAndRefresh; the number setters write the text's own fields
 * and finish with redraw_changed_text. load_fill_series_controls runs the other way, from a text
 * into the record, and redraws nothing. The letter-shape values are kept in gDistortionSettings
 * instead.
 */
#include "cocoa/FillSeriesControls.h"

#include "cocoa/text/DistortionSettings.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "foundation/ResetRegistry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecords.h"
#include "model/SelectionQueries.h"
#include "model/WindowControlBlock.h"
#include "model/CurrentObject.h"
#include "model/WindowTable.h"
#include "platform/toolbox/Sound.h"
#include "render/ObjectRendering.h"
#include "styles/FillSeriesSettings.h"

#include <algorithm>

namespace {

FillSeriesControls g_controls;

// Looked up afresh by each caller, so no handle is kept between edits. Null covers both no
// selected plain text and a handle whose record is gone.
ObjectRecHandle selected_text()
{
    ObjectRecHandle h = nullptr;
    return GetFirstSelectedPlainText(&h) && h && *h ? h : nullptr;
}


// The kind of the family (colours 1-3, images 4-6) at a letter/word/line row.
SInt16 kind_for_row(SInt16 kind, SInt32 row)
{
    // The family stays and only the unit moves: kind 5 with row 2 gives 4 + 2 = 6. A kind outside
    // 1 to 6 has no family and gives 0.
    row = std::clamp(row, 0, 2);
    if (kind >= 1 && kind <= 3)
        return SInt16(1 + row);
    if (kind >= 4 && kind <= 6)
        return SInt16(4 + row);
    return 0;
}

void apply_kind(SInt16 kind)
{
    FillSeriesControls& c = g_controls;
    c.kind = kind;
    c.useFillSeries = kind != 0;
    // Item 1 stands for no series, so each kind sits one item further down: kind 4 is item 5.
    c.menuItem = kind >= 1 && kind <= 6 ? SInt16(kind + 1) : 1;
    // Colours given to the text go when the series is switched off; the series colours
    // the text while it is on.
    (void)ClearTextColorAndRefresh(c.useFillSeries, kind != 0 ? kind : 1, c.repeat);
}

} // namespace

namespace lv {

void redraw_changed_text(ObjectRecHandle h)
{
    if (!h)
        return;
    // The remake flags are set only on an object that already has a cache.
    if ((*h)->objectCache) {
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
    }
    MarkObjectChanged(h, true);
    // Without a current document the object is still marked changed, but there is no window to
    // invalidate.
    if (gCurDocControlBlock)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

FillSeriesControls& fill_series_controls() { return g_controls; }

bool choose_fill_series_kind(SInt32 index)
{
    if (index < 0 || index > 6) {
        SysBeep(1);
        return false;
    }
    // Both families fold onto the same three rows: index 5 gives (5 - 1) % 3 = 1, the word row.
    // Index 0 names no row, so the last one is kept for the next series.
    g_controls.unitRow = index == 0 ? g_controls.unitRow : (index - 1) % 3;
    apply_kind(SInt16(index));
    g_controls.menuItem = SInt16(12 + index);
    return true;
}

void fill_series_unit_chosen(SInt32 row)
{
    g_controls.unitRow = std::clamp(row, 0, 2);
    SInt16 kind = g_controls.kind;
    if (kind == 0)
        return; // no series: the row waits for one
    apply_kind(kind_for_row(kind, g_controls.unitRow));
}

void fill_series_repeat_changed(bool repeat)
{
    g_controls.repeat = repeat ? 1 : 0;
    // With no series the box is only remembered; apply_kind passes it on when a kind is next
    // chosen.
    if (g_controls.kind != 0)
        apply_kind(g_controls.kind);
}

bool set_fill_series_length(SInt32 value)
{
    ObjectRecHandle h = selected_text();
    TextObjectData* t = h ? lv::text_data(h) : nullptr;
    // Tested before anything is written, so a refused value leaves both g_controls and the text as
    // they were.
    if (value < 2 || value > 15 || !t)
        return false;
    g_controls.length = SInt16(value);
    t->setFillSeriesCount(unsigned(value));
    lv::redraw_changed_text(h);
    return true;
}

bool set_fill_series_start(SInt32 value)
{
    ObjectRecHandle h = selected_text();
    TextObjectData* t = h ? lv::text_data(h) : nullptr;
    if (value < 1 || value > 15 || !t)
        return false;
    g_controls.start = SInt16(value);
    // The text counts the start from 0, so 1 is stored as 0 and 15 as 14;
    // load_fill_series_controls adds the 1 back.
    t->style.set_fillSeriesStartPos(UInt16(value - 1));
    lv::redraw_changed_text(h);
    return true;
}

bool set_fill_series_offset(SInt32 value)
{
    ObjectRecHandle h = selected_text();
    TextObjectData* t = h ? lv::text_data(h) : nullptr;
    if (value < 0 || value > 15 || !t)
        return false;
    g_controls.offset = SInt16(value);
    t->style.set_fillSeriesOffset(UInt16(value));
    lv::redraw_changed_text(h);
    return true;
}

void reset_fill_series_numbers()
{
    // The record takes the defaults even when no text is selected; a selected text then gets the
    // same values, with start 1 written as 0.
    g_controls.length = 15;
    g_controls.start = 1;
    g_controls.offset = 0;
    ObjectRecHandle h = selected_text();
    if (TextObjectData* t = h ? lv::text_data(h) : nullptr) {
        t->setFillSeriesCount(15);
        t->style.set_fillSeriesStartPos(0);
        t->style.set_fillSeriesOffset(0);
        lv::redraw_changed_text(h);
    }
}

bool set_letter_shape_level(SInt32 value)
{
    // Stored before the selection is looked at, so the level is kept even when this answers false
    // for want of a text.
    gDistortionSettings.level = SInt16(value);
    ObjectRecHandle h = selected_text();
    // An equal value stops here, which spares the text a needless change mark and redraw.
    if (!h || (*h)->zqExtraInfo.wackyLevelSetting == value)
        return false;
    (*h)->zqExtraInfo.wackyLevelSetting = SInt16(value);
    lv::redraw_changed_text(h);
    return true;
}

bool set_letter_shape_start(SInt32 value)
{
    gDistortionSettings.offset = SInt16(value);
    ObjectRecHandle h = selected_text();
    if (!h || (*h)->zqExtraInfo.wackyOffsetSetting == value)
        return false;
    (*h)->zqExtraInfo.wackyOffsetSetting = SInt16(value);
    lv::redraw_changed_text(h);
    return true;
}

void overlap_column_chosen(SInt32 column)
{
    column = std::clamp(column, 0, 2);
    g_controls.overlapColumn = column;
    g_controls.fillByColumn = column == 0 ? 1 : 0;
    SetTextOverlapMode(SInt16(column));
}

void fill_by_column_chosen(SInt32 column)
{
    column = std::clamp(column, 0, 1);
    g_controls.fillByColumn = column;
    ObjectRecHandle h = selected_text();
    TextObjectData* t = h ? lv::text_data(h) : nullptr;
    // Without a text the chosen column stays in the record, but the overlap column and mode are
    // left alone.
    if (!t)
        return;
    if (column != 0) {
        g_controls.overlapColumn = 0;
        SetTextOverlapMode(0);
    } else if (t->frontToBack) {
        g_controls.overlapColumn = 1;
        SetTextOverlapMode(1);
    } else {
        g_controls.overlapColumn = 2;
        SetTextOverlapMode(2);
    }
}

void hyphenation_chosen(SInt32 column)
{
    g_controls.hyphenation = std::clamp(column, 0, 2);
    SetTextHyphenation(SInt16(g_controls.hyphenation));
}

void load_fill_series_controls(ObjectRecHandle h)
{
    TextObjectData* t = h && *h ? lv::text_data(h) : nullptr;
    if (!t)
        return;
    FillSeriesControls& c = g_controls;
    const StyleRecord& style = t->style;
    c.kind = SInt16(style.fillSeriesType);
    c.repeat = style.fillSeriesRepeat();
    c.length = SInt16(t->fillSeriesCount());
    c.start = SInt16(style.fillSeriesStartPos() + 1); // stored as the start index - 1
    c.offset = SInt16(style.fillSeriesOffset());
    // Worked out before kind is cleared below, so a text whose series is off still shows its row:
    // stored kind 5 leaves unitRow 1 and kind 0.
    c.unitRow = (c.kind == 2 || c.kind == 5) ? 1 : (c.kind == 3 || c.kind == 6) ? 2 : 0;
    c.useFillSeries = style.useFillSeriesSpec();
    c.menuItem = c.useFillSeries ? SInt16(c.kind + 1) : 1;
    if (!c.useFillSeries)
        c.kind = 0;
    // This flag outranks frontToBack: while it is set the overlap column is 0 whatever the order
    // says.
    const bool fused = (t->textFlags & 0x8000) != 0;
    c.fillByColumn = fused ? 1 : 0;
    c.overlapColumn = fused ? 0 : t->frontToBack ? 2 : 1;
    c.hyphenation = (*h)->hyphenationRadioSetting();
    const ZQObjAuxInfo& aux = (*h)->zqExtraInfo;
    gDistortionSettings.level = aux.wackyLevelSetting;
    gDistortionSettings.offset = aux.wackyOffsetSetting;
    // Resource IDs above 1000 map to items from 2 on, 1001 to item 2; 1000 and below give item 1.
    gDistortionSettings.menuItem = aux.staticWackyResID > 1000 ? SInt16(aux.staticWackyResID - 999) : 1;
}

} // namespace lv

// Assigning an empty initializer brings back the member defaults of FillSeriesControls, such as
// length 15 and start 1. gDistortionSettings is not touched here.
const lv::RegisterReset g_reset_fill_series_controls("fill-series controls", 530, [] { g_controls = {}; });
