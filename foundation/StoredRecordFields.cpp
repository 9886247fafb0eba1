/*
 * Turns records between host and stored byte order by walking their field tables, and clears,
 * looks up and checks fields from the same tables. Whole records take a flat list of swap steps,
 * built on first use and kept in a table shared by all callers under a mutex; partial records walk
 * the field tables directly, cutting nested records to the range. A record bound for storage is
 * scrubbed in host order first and converted afterwards. The layout check proves the widths,
 * bounds and nested tables that the other routines use without testing.
 */
#include "foundation/StoredRecordFields.h"

#include "platform/core/ByteOrder.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace lv {

namespace {

UInt8* at(void* base, UInt32 offset) { return static_cast<UInt8*>(base) + offset; }

void swap_elements(UInt8* p, UInt16 width, UInt16 count)
{
    // Single bytes have no order to change, so a byte-wide Integer field passes through untouched.
    if (width == 2 || width == 4 || width == 8)
        swap_in_place(p, width, count);
}

UInt16 host_u16(const UInt8* p)
{
    // Copied out byte by byte because a record's text field need not lie on an even address.
    UInt16 v;
    std::memcpy(&v, p, 2);
    return v;
}

void convert_unitext(UInt8* p, const FieldSpec& f, ByteOrderTarget target)
{
    if (target == ByteOrderTarget::ToHost)
        swap_in_place(p, 2, 1);
    // The length has to be read while it is in host order. On a little-endian machine a length of
    // 5 read in the wrong order is 1280, and units beyond the text would be swapped as well.
    UInt32 length = host_u16(p);
    if (target == ByteOrderTarget::ToStored)
        swap_in_place(p, 2, 1);
    // The count includes the length word, so a field of count 256 holds 255 units. A stored length
    // of 300 then swaps 255 units, which keeps the loop inside the field, while the length word
    // itself still says 300.
    UInt32 capacity = UInt32(f.count) - 1;
    if (length > capacity)
        length = capacity;
    swap_in_place(p + 2, 2, int(length));
}

// Converts the fields of `layout` that lie inside [begin, end) of the record, addressing
// the byte at record offset `begin` through `dst`.
void convert_range(const RecordLayout& layout, UInt8* dst, UInt32 begin, UInt32 end, ByteOrderTarget target)
{
    // Offsets in the table count from the start of this record, while dst stands at offset begin,
    // so each address below has begin subtracted.
    for (const FieldSpec& f : layout.fields) {
        UInt32 fieldEnd = f.offset + f.size();
        if (fieldEnd <= begin || f.offset >= end)
            continue;
        if (f.kind == FieldKind::Record) {
            for (UInt16 i = 0; i < f.count; ++i) {
                UInt32 subStart = f.offset + UInt32(i) * f.width;
                UInt32 subEnd = subStart + f.width;
                if (subEnd <= begin || subStart >= end)
                    continue;
                // The range is restated in the nested record's own offsets. With three records of
                // 10 bytes at offset 20 and the range 25 to 45, the first converts its bytes 5 to
                // 10, the second 0 to 10 and the third 0 to 5, at dst + 0, dst + 5 and dst + 15.
                UInt32 subBegin = begin > subStart ? begin - subStart : 0;
                UInt32 subLimit = end < subEnd ? end - subStart : f.width;
                // The unsigned sum cannot go below zero: when begin lies inside the nested record,
                // subStart + subBegin equals begin and the result is 0.
                convert_range(*f.sub, dst + (subStart + subBegin - begin), subBegin, subLimit, target);
            }
            continue;
        }
        if (f.offset < begin || fieldEnd > end)
            continue; // a leaf field cut by the range is not converted
        UInt8* p = dst + (f.offset - begin);
        switch (f.kind) {
        case FieldKind::Integer:
        case FieldKind::Float:
        case FieldKind::Fixed:
        case FieldKind::BitWord:
            swap_elements(p, f.width, f.count);
            break;
        case FieldKind::Reference:
        case FieldKind::RefFlag:
            // A slot left unswapped here keeps its host bytes, which does no harm once scrubbing
            // has made it zero.
            if (f.swapReference)
                swap_elements(p, f.width, f.count);
            break;
        case FieldKind::UniText:
            convert_unitext(p, f, target);
            break;
        case FieldKind::Bytes:
        case FieldKind::Padding:
        case FieldKind::Record:
            break;
        }
    }
}

// CheckRecordLayout asks this before it uses anything else of a field, so a Record entry without a
// nested table is reported before it is followed.
bool width_fits_kind(const FieldSpec& f)
{
    switch (f.kind) {
    case FieldKind::Integer:
        return f.width == 1 || f.width == 2 || f.width == 4;
    case FieldKind::Float:
    case FieldKind::Fixed:
    case FieldKind::Reference:
    case FieldKind::RefFlag:
        return f.width == 4;
    case FieldKind::BitWord:
        return f.width == 2;
    case FieldKind::UniText:
        // One unit is the length word, so a count of 2 is the smallest that leaves room for text.
        return f.width == 2 && f.count >= 2;
    case FieldKind::Bytes:
    case FieldKind::Padding:
        return f.width == 1;
    case FieldKind::Record:
        return f.sub && f.width == f.sub->size;
    }
    // Reached only by a kind value outside the enumeration, which then counts as a fault.
    return false;
}

}

namespace {

// One step of a whole record's conversion: `count` elements of `width` bytes swapped at
// `offset`, or a UTF-16 text field when `text` is set.
struct SwapStep {
    // Counted from the start of the outermost record, also for fields of nested records.
    UInt32 offset;
    // Neighbouring fields can share a step: a 2-byte field at offset 4 followed by three 2-byte
    // elements at offset 6 becomes offset 4, width 2, count 4. The joined count has to fit 16
    // bits, so a longer run starts another step.
    UInt16 width, count;
    // Borrowed from the layout's table, which must outlive the step. Width and count are 0 when it
    // is set, because the number of units is known only from the data.
    const FieldSpec* text;
};

// The steps convert_range takes over a whole record, in its order, with the nested
// records laid out flat: walking the field tables again for every record was most of
// the cost of converting a document's objects.
void collect_steps(const RecordLayout& layout, UInt32 base, UInt32 begin, UInt32 end, std::vector<SwapStep>& steps)
{
    // The tests here must match those of convert_range, or a whole record and a range covering all
    // of it would convert differently. Begin and end are relative to the current record, and base
    // is where that record starts in the outermost one.
    for (const FieldSpec& f : layout.fields) {
        const UInt32 fieldEnd = f.offset + f.size();
        if (fieldEnd <= begin || f.offset >= end)
            continue;
        if (f.kind == FieldKind::Record) {
            for (UInt16 i = 0; i < f.count; ++i) {
                const UInt32 subStart = f.offset + UInt32(i) * f.width, subEnd = subStart + f.width;
                if (subEnd <= begin || subStart >= end)
                    continue;
                const UInt32 subBegin = begin > subStart ? begin - subStart : 0;
                const UInt32 subLimit = end < subEnd ? end - subStart : f.width;
                // The base grows with each level: a nested record at 16 with a field at 4 yields a
                // step at offset 20.
                collect_steps(*f.sub, base + subStart, subBegin, subLimit, steps);
            }
            continue;
        }
        if (f.offset < begin || fieldEnd > end)
            continue;
        const UInt32 at = base + f.offset;
        switch (f.kind) {
        case FieldKind::Integer:
        case FieldKind::Float:
        case FieldKind::Fixed:
        case FieldKind::BitWord:
        case FieldKind::Reference:
        case FieldKind::RefFlag:
            if ((f.kind == FieldKind::Reference || f.kind == FieldKind::RefFlag) && !f.swapReference)
                break;
            // The same widths as in swap_elements; leaving the others out here spares
            // ConvertRecord a test for each step.
            if (f.width != 2 && f.width != 4 && f.width != 8)
                break;
            // Runs of elements of one width that follow each other become one step.
            if (!steps.empty() && !steps.back().text && steps.back().width == f.width
                && steps.back().offset + UInt32(steps.back().width) * steps.back().count == at
                && UInt32(steps.back().count) + f.count <= 0xFFFF)
                steps.back().count = UInt16(steps.back().count + f.count);
            else
                steps.push_back({ at, f.width, f.count, nullptr });
            break;
        case FieldKind::UniText:
            // Text always gets its own step and also ends the current run, since a later field is
            // not joined to a step that has text set.
            steps.push_back({ at, 0, 0, &f });
            break;
        case FieldKind::Bytes:
        case FieldKind::Padding:
        case FieldKind::Record:
            break;
        }
    }
}

// The steps of a layout, worked out once. The layouts are the program's own tables; one
// made for a moment at an address another used before is told apart by its contents.
const std::vector<SwapStep>& steps_of(const RecordLayout& layout)
{
    // The size, table address and field count a step list was built from; a difference in one of
    // them makes the list stale.
    struct Known {
        UInt32 size = 0;
        const FieldSpec* fields = nullptr;
        std::size_t fieldCount = 0;
        std::vector<SwapStep> steps;
    };
    static std::mutex lock;
    static std::unordered_map<const RecordLayout*, Known> known;
    // Held through both lookup and building, so two threads converting the same type for the first
    // time cannot fill one list together.
    const std::lock_guard<std::mutex> hold(lock);
    // A layout seen for the first time gets an empty entry here, whose null table pointer differs
    // from a real table and so leads to the build below.
    Known& k = known[&layout];
    if (k.fields != layout.fields.data() || k.fieldCount != layout.fields.size() || k.size != layout.size
        || (k.steps.empty() && !layout.fields.empty())) {
        k.size = layout.size;
        k.fields = layout.fields.data();
        k.fieldCount = layout.fields.size();
        // Steps left from an earlier layout at this address would otherwise run before the new
        // ones and swap the wrong bytes.
        k.steps.clear();
        collect_steps(layout, 0, 0, layout.size, k.steps);
    }
    // The reference outlives the lock. Entries of an unordered_map do not move when others are
    // added, so it still points to the list while another thread adds a layout.
    return k.steps;
}

}

// The data must span the full layout.size bytes, as the steps cover the whole record without a
// length check.
void ConvertRecord(const RecordLayout& layout, void* data, ByteOrderTarget target)
{
    UInt8* const base = static_cast<UInt8*>(data);
    for (const SwapStep& step : steps_of(layout)) {
        if (step.text)
            convert_unitext(base + step.offset, *step.text, target);
        else
            swap_in_place(base + step.offset, step.width, step.count);
    }
}

void ConvertRecordRange(const RecordLayout& layout, void* dst, UInt32 begin, UInt32 end, ByteOrderTarget target)
{
    // Clamping comes before the empty test, so a range that starts past the record's end also ends
    // up empty and touches nothing.
    if (end > layout.size)
        end = layout.size;
    if (begin >= end)
        return;
    // The field tables are walked here because the kept steps have joined neighbouring fields and
    // no longer show where a single field ends.
    convert_range(layout, static_cast<UInt8*>(dst), begin, end, target);
}

// The data must still be in host order: the 1 written for a RefFlag is a host value, which
// ConvertRecord then swaps along with the other fields.
void ScrubRecordForStorage(const RecordLayout& layout, void* data)
{
    for (const FieldSpec& f : layout.fields) {
        UInt8* p = at(data, f.offset);
        switch (f.kind) {
        case FieldKind::Reference:
        case FieldKind::Padding:
            std::memset(p, 0, f.size());
            break;
        case FieldKind::RefFlag:
            for (UInt16 i = 0; i < f.count; ++i) {
                UInt32 v;
                std::memcpy(&v, p + 4 * i, 4);
                // Any nonzero handle becomes 1, so no memory address is stored while a reader's
                // test for zero gives the same answer.
                v = v ? 1 : 0;
                std::memcpy(p + 4 * i, &v, 4);
            }
            break;
        case FieldKind::Record:
            for (UInt16 i = 0; i < f.count; ++i)
                ScrubRecordForStorage(*f.sub, p + UInt32(i) * f.width);
            break;
        default:
            break;
        }
    }
}

// Walks the path one component at a time, adding up offsets. For "a[2].b", with a at 16, 12 bytes
// wide, and b at 4, the base becomes 16 + 24 = 40 and the answer 44. The path must not be null.
// When nothing is found, absoluteOffset is left as it was.
const FieldSpec* FindField(const RecordLayout& layout, const char* path, UInt32* absoluteOffset)
{
    const RecordLayout* current = &layout;
    UInt32 base = 0;
    std::string rest(path);
    while (true) {
        std::string component = rest.substr(0, rest.find('.'));
        // A shorter component means a dot follows, and the extra 1 skips it; otherwise the path is
        // used up and rest becomes empty.
        rest = component.size() < rest.size() ? rest.substr(component.size() + 1) : std::string();
        UInt32 index = 0;
        if (auto bracket = component.find('['); bracket != std::string::npos) {
            // Reading stops at the closing bracket. A component without brackets means element 0.
            index = UInt32(std::strtoul(component.c_str() + bracket + 1, nullptr, 10));
            component.resize(bracket);
        }
        const FieldSpec* found = nullptr;
        for (const FieldSpec& f : current->fields) {
            if (component == f.name) {
                found = &f;
                break;
            }
        }
        // The index is checked against the element count, so the offset computed next stays within
        // the field.
        if (!found || index >= found->count)
            return nullptr;
        UInt32 offset = base + found->offset + index * found->width;
        if (rest.empty()) {
            if (absoluteOffset)
                *absoluteOffset = offset;
            // The result describes the whole field, with an offset relative to its own record;
            // only absoluteOffset accounts for the index and the enclosing records.
            return found;
        }
        if (found->kind != FieldKind::Record)
            return nullptr;
        current = found->sub;
        base = offset;
    }
}

std::string CheckRecordLayout(const RecordLayout& layout)
{
    // One slot for each byte of the record, naming the field that claimed it; null marks a byte
    // not yet claimed.
    std::vector<const char*> owner(layout.size, nullptr);
    for (const FieldSpec& f : layout.fields) {
        std::string where = std::string(layout.name) + "." + f.name;
        if (!width_fits_kind(f))
            return where + ": width does not fit its kind";
        // Has to pass before the loop below, which indexes owner by the field's bytes.
        if (f.offset + f.size() > layout.size)
            return where + ": runs past the end of the record";
        for (UInt32 b = f.offset; b < f.offset + f.size(); ++b) {
            if (owner[b])
                return where + ": overlaps " + owner[b] + " at byte " + std::to_string(b);
            owner[b] = f.name;
        }
        // A nested record claims its bytes here as one block; whether its own fields fill them is
        // settled by the recursive check.
        if (f.kind == FieldKind::Record) {
            std::string sub = CheckRecordLayout(*f.sub);
            if (!sub.empty())
                return sub;
        }
    }
    // Gaps can be told only after each field has made its claim, so an overlap or a bad width is
    // reported ahead of a gap.
    for (UInt32 b = 0; b < layout.size; ++b) {
        if (!owner[b])
            return std::string(layout.name) + ": byte " + std::to_string(b) + " belongs to no field";
    }
    return {};
}

}
