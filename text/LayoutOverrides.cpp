/*
 * Edits a line's glyphs from inside ATSUI's layout callbacks. The install functions put a callback
 * on a layout through ATSUSetLayoutControls; when ATSUI runs it for a line, the callback borrows
 * the line's arrays through LineArray, changes them in place and gives them back as the LineArray
 * objects go out of scope. The two spacing callbacks share adjust_advances and differ only in the
 * step they add, while the wave and white-space callbacks also rewrite the layout records. The
 * spacing unit and the demonstration state are globals, and the reset at the end restores both.
 */
#include "text/LayoutOverrides.h"

#include "foundation/ResetRegistry.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <cmath>
#include <memory>

SInt16 gDirectAccessSpacing = 12;
DirectAccessState gDirectAccessState;

namespace {

// One of a line's arrays, got through direct access and released when it goes.
template <typename T> class LineArray {
public:
    // The local starts as null, so a call that fails without giving an array leaves m_data null
    // and the destructor then has nothing to release. With `create` true, the line is asked to
    // make the array when it has none yet.
    LineArray(ATSULineRef line, ATSUDirectDataSelector selector, Boolean create)
        : m_line(line)
        , m_selector(selector)
    {
        void* array = nullptr;
        m_status = ATSUDirectGetLayoutDataArrayPtrFromLineRef(line, selector, create, &array, &m_count);
        m_data = static_cast<T*>(array);
    }
    ~LineArray()
    {
        if (m_data) {
            void* array = m_data;
            // Releasing a line's own array cannot fail in a way the override could mend.
            (void)ATSUDirectReleaseLayoutDataArrayPtr(m_line, m_selector, &array);
        }
    }
    // A copy would release the same array a second time.
    LineArray(const LineArray&) = delete;
    LineArray& operator=(const LineArray&) = delete;

    OSStatus status() const { return m_status; }
    // Success without an array also counts as not ok, so a caller that returns status() after a
    // failed ok() may return noErr.
    bool ok() const { return m_status == noErr && m_data; }
    ItemCount count() const { return m_data ? m_count : 0; }
    T& operator[](ItemCount i) { return m_data[i]; }

private:
    ATSULineRef m_line;
    ATSUDirectDataSelector m_selector;
    T* m_data = nullptr;
    ItemCount m_count = 0;
    OSStatus m_status = noErr;
};

// Points as a 16.16 Fixed: 12 becomes 12 << 16, or 786432.
Fixed spacing_points() { return Fixed(gDirectAccessSpacing) << 16; }

// Adds step(i) to the advance delta of every record after the first.
template <typename Step>
OSStatus adjust_advances(ATSULineRef line, ATSULayoutOperationCallbackStatus* status, Step step)
{
    // The array is created on demand because a line whose advances nobody has changed may have no
    // deltas.
    LineArray<Fixed> deltas(line, kATSUDirectDataAdvanceDeltaFixedArray, true);
    if (!deltas.ok()) {
        if (status)
            *status = kATSULayoutOperationCallbackStatusContinue;
        return deltas.status();
    }
    // Record 0 keeps its delta, so the start of the line is not affected.
    for (ItemCount i = 1; i < deltas.count(); ++i)
        deltas[i] += step(i);
    if (status)
        *status = kATSULayoutOperationCallbackStatusHandled;
    return noErr;
}

OSStatus install(ATSUTextLayout layout, ATSULayoutOperationSelector selector, ATSUDirectLayoutOperationOverrideUPP upp)
{
    ATSULayoutOperationOverrideSpecifier specifier { selector, upp };
    ATSUAttributeTag tag = kATSULayoutOperationOverrideTag;
    ByteCount size = sizeof specifier;
    ATSUAttributeValuePtr value = &specifier;
    return ATSUSetLayoutControls(layout, 1, &tag, &size, &value);
}

}

OSStatus SpacingGrowOverride(ATSULayoutOperationSelector, ATSULineRef line, URefCon, void*,
    ATSULayoutOperationCallbackStatus* status)
{
    // The step grows with the index: with a unit of 12, record 1 gains 12 points, record 2 gains
    // 24 and record 3 gains 36, or 72 points in all by then.
    return adjust_advances(line, status, [](ItemCount i) { return Fixed(i) * spacing_points(); });
}

OSStatus SpacingShrinkOverride(ATSULayoutOperationSelector, ATSULineRef line, URefCon, void*,
    ATSULayoutOperationCallbackStatus* status)
{
    // The division is done in whole points before the shift: a unit of 12 takes 1 point from each
    // advance after the first, 30 takes 2, and 11 takes none.
    const Fixed step = Fixed(gDirectAccessSpacing / 12) << 16;
    return adjust_advances(line, status, [step](ItemCount) { return -step; });
}

OSStatus WaveLayoutOverride(ATSULayoutOperationSelector, ATSULineRef line, URefCon, void*,
    ATSULayoutOperationCallbackStatus* status)
{
    if (status)
        *status = kATSULayoutOperationCallbackStatusHandled;
    // The layout records are only asked for as they exist, whereas the two delta arrays are
    // created, since they are written here.
    LineArray<ATSLayoutRecord> records(line, kATSUDirectDataLayoutRecordDataArray, false);
    LineArray<Fixed> advances(line, kATSUDirectDataAdvanceDeltaFixedArray, true);
    LineArray<Fixed> baselines(line, kATSUDirectDataBaselineDeltaFixedArray, true);
    if (!records.ok() || !advances.ok() || !baselines.ok()) {
        if (status)
            *status = kATSULayoutOperationCallbackStatusContinue;
        return !records.ok() ? records.status() : !advances.ok() ? advances.status() : baselines.status();
    }
    const ItemCount count = records.count();
    // The target is the widest gap between neighbouring records, so positions 0, 10, 25 and 31
    // give 15. It starts at 0, so when no gap is positive the spacing unit takes its place.
    Fixed target = 0;
    for (ItemCount i = 1; i < count; ++i)
        target = std::max(target, records[i].realPos - records[i - 1].realPos);
    if (target == 0 || count < 2)
        target = spacing_points();
    // Each record is placed one target after its predecessor, which has already been moved, so the
    // order of the loop matters. Positions 0, 10, 25 and 31 with a target of 15 become 0, 15, 30
    // and 31: the first and last records stay put.
    for (ItemCount i = 1; i + 1 < count; ++i) {
        const Fixed diff = records[i - 1].realPos + target - records[i].realPos;
        records[i].realPos += diff;
        advances[i - 1] += diff;
        // The index serves as an angle in radians and the target as the height of the wave: with a
        // target of 15 points, record 1 is offset by about 12.6 points and record 4 by about
        // -11.4.
        baselines[i] = Fixed(std::lround(double(target) * std::sin(float(i))));
    }
    return noErr;
}

OSStatus WhitespaceGlyphOverride(ATSULayoutOperationSelector operation, ATSULineRef line, URefCon refCon, void*,
    ATSULayoutOperationCallbackStatus* status)
{
    // Continue is set first, so that the error returns below leave the default processing in force
    // without each having to say so.
    if (status)
        *status = kATSULayoutOperationCallbackStatusContinue;
    if (operation != kATSULayoutOperationPostLayoutAdjustment)
        return paramErr;
    const auto* replacement = reinterpret_cast<const WhitespaceGlyphReplacement*>(refCon);
    if (!replacement) {
        if (status)
            *status = kATSULayoutOperationCallbackStatusHandled;
        return noErr;
    }
    LineArray<ATSLayoutRecord> records(line, kATSUDirectDataLayoutRecordDataArray, false);
    if (!records.ok())
        return records.status();
    const ItemCount count = records.count();
    auto live = [&](ItemCount i) { return records[i].glyphID != kATSDeletedGlyphcode; };
    // These arrays are got at the first white-space glyph, so a line without one is never made to
    // create them.
    std::unique_ptr<LineArray<Fixed>> advances;
    std::unique_ptr<LineArray<UInt16>> styleIndices;
    UInt16 replacementIndex = 0;
    bool first = true;
    // The last record is not replaced, because the overlap is measured against a following record.
    for (ItemCount i = 0; i + 1 < count; ++i) {
        if (!live(i) || !(records[i].flags & kATSGlyphInfoIsWhiteSpace))
            continue;
        // Whatever can fail is done before the first glyph is changed, so an error return leaves
        // the line's records as they were. The style setting is added once for the line, and its
        // index is then shared by every replaced glyph.
        if (first) {
            styleIndices = std::make_unique<LineArray<UInt16>>(line, kATSUDirectDataStyleIndexUInt16Array, true);
            advances = std::make_unique<LineArray<Fixed>>(line, kATSUDirectDataAdvanceDeltaFixedArray, true);
            if (!styleIndices->ok() || styleIndices->count() != count || !advances->ok())
                return paramErr;
            if (OSStatus err = ATSUDirectAddStyleSettingRef(line, replacement->styleSetting, &replacementIndex))
                return err;
        }
        records[i].glyphID = replacement->glyph;
        (*styleIndices)[i] = replacementIndex;
        // The replacement must not run into the next glyph: it moves back by what its
        // advance would overlap; after the first, it moves forward again by up to a
        // quarter of its advance into the room it left behind.
        ItemCount next = i + 1;
        // Deleted glyphs take no part in the spacing, so the overlap is measured against the next
        // live one. The search stops at the last record even if that one is deleted.
        while (next + 1 < count && !live(next))
            ++next;
        // In points: white space at 100, a replacement advance of 20 and the next glyph at 110
        // overlap by 10. The first such glyph moves back to 90; a later one gets a quarter of 20
        // back and ends at 95. Taking the smaller value in std::min keeps the shift from turning
        // positive.
        const Fixed overlap = records[i].realPos + replacement->advance - records[next].realPos;
        Fixed shift = overlap > 0 ? -overlap : 0;
        if (!first && shift < 0)
            shift += std::min(-shift, replacement->advance / 4);
        // The advance delta takes the opposite of the move, so position plus advance stays the
        // same.
        records[i].realPos += shift;
        (*advances)[i] -= shift;
        first = false;
    }
    if (status)
        *status = kATSULayoutOperationCallbackStatusHandled;
    return noErr;
}

OSStatus InstallSpacingGrowOverride(ATSUTextLayout layout)
{
    return install(layout, kATSULayoutOperationJustification, SpacingGrowOverride);
}

OSStatus InstallSpacingShrinkOverride(ATSUTextLayout layout)
{
    return install(layout, kATSULayoutOperationJustification, SpacingShrinkOverride);
}

OSStatus InstallWhitespaceOverride(ATSUTextLayout layout, const WhitespaceGlyphReplacement* replacement)
{
    if (OSStatus err = install(layout, kATSULayoutOperationPostLayoutAdjustment, WhitespaceGlyphOverride))
        return err;
    // The constant holds the pointer itself, which WhitespaceGlyphOverride casts back. The other
    // callbacks ignore their reference constant.
    URefCon refCon = reinterpret_cast<URefCon>(replacement);
    ATSUAttributeTag tag = kATSULayoutRefConTag;
    ByteCount size = sizeof refCon;
    ATSUAttributeValuePtr value = &refCon;
    return ATSUSetLayoutControls(layout, 1, &tag, &size, &value);
}

OSStatus InstallWaveOverride(ATSUTextLayout layout)
{
    return install(layout, kATSULayoutOperationPostLayoutAdjustment, WaveLayoutOverride);
}

OSStatus DisposeDirectAccessState()
{
    DirectAccessState& state = gDirectAccessState;
    if (!state.inUse)
        return noErr;
    OSStatus result = noErr;
    // Each disposal is attempted even after one has failed, and only the first error is kept.
    auto keep_first = [&result](OSStatus err) {
        if (result == noErr)
            result = err;
    };
    if (state.style)
        keep_first(ATSUDisposeStyle(state.style));
    if (state.layout)
        keep_first(ATSUDisposeTextLayout(state.layout));
    if (state.styleSettings)
        keep_first(ATSUDirectReleaseLayoutDataArrayPtr(state.styleSettings));
    // Clearing the whole state, even after an error, makes a second call return noErr at once
    // instead of disposing of the same objects again.
    state = DirectAccessState {};
    return result;
}

namespace lv {
void reset_layout_override_globals()
{
    (void)DisposeDirectAccessState(); // a reset has no one to tell of a failure
    gDirectAccessSpacing = 12;
}
const lv::RegisterReset g_reset_layout_overrides("layout overrides", 70, reset_layout_override_globals);
}
