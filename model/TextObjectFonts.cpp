/*
 * Keeps a table of font names and numbers for text objects and uses it to match their fonts, by
 * name, to those available now. CollectUsedFonts fills a table from the text records.
 * RemapDocumentFonts looks up the names in gUsedFontTable and writes changed numbers into the
 * matching records and the entry, falling back on a substitution list or the default font. The
 * remaining routines read, set and measure with the text state of the current port. A table is a
 * resizable handle, so pointers into it must be fetched again after anything that may move memory.
 */
#include "model/TextObjectFonts.h"

#include "cocoa/text/CocoaTypes.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/strings/StringLists.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/SmallObjectModelRoutines.h"
#include "platform/core/MacRoman.h"
#include "platform/core/TextEdit.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "text/TextServices.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "platform/files/Resources.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// While this is empty, entry_count gives 0 and searches of the table find nothing.
Handle gUsedFontTable;
// Helvetica, by its Font Manager number.
SInt16 gDefaultFontNumber = 21;

namespace {

// The result points into a relocatable block and is good only until that block moves, for instance
// when append_entry resizes it.
DocumentFontList* table_of(Handle table)
{
    if (!table || !*table || GetHandleSize(table) < kEmptyUsedFontTableSize)
        return nullptr;
    return reinterpret_cast<DocumentFontList*>(*table);
}

// The number of entries the handle really holds (a count beyond its size is not trusted).
SInt16 entry_count(Handle table)
{
    DocumentFontList* list = table_of(table);
    if (!list)
        return 0;
    // With room for 4 entries, a stored count of 10 gives 4; a negative count gives 0.
    SInt32 room = (GetHandleSize(table) - SInt32(kDocumentFontListHeaderSize)) / SInt32(kDocumentFontListEntrySize);
    return SInt16(list->count < 0 ? 0 : (list->count > room ? room : list->count));
}

// There is no range check here: i must lie below entry_count(table), which also ensures that
// table_of is not null.
DocumentFontListEntry* entry_at(Handle table, SInt16 i) { return &table_of(table)->entries[i]; }

TEHandle te_of(ObjectRecHandle h)
{
    TextObjectData* d = lv::text_data(h);
    return d ? TEHandle(d->teHandle) : TEHandle();
}

// Byte 0 holds the length. Comparing it first keeps memcmp within both names; upper and lower case
// differ.
bool names_equal(ConstStr255Param a, ConstStr255Param b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// The name without the style part: cut at its last ':' when it ends with two tabs.
bool split_style_name(ConstStr255Param name, Str255 base, SInt16* face)
{
    CopyPString(name, base);
    *face = 0;
    UInt8 n = name[0];
    if (n < 2 || name[n] != '\t' || name[n - 1] != '\t')
        return false;
    // In "Arial:Bold" plus two tabs, n is 12 and the search stops at colon 6. The six bytes behind
    // it yield bold, and the base is cut to 5 characters, "Arial".
    int colon = n;
    while (colon > 0 && name[colon] != ':')
        --colon;
    // Without a colon just the two tabs are cut off, and false reports that there was no style
    // part.
    if (colon == 0) {
        base[0] = UInt8(n - 2);
        return false;
    }
    *face = FontStyleFromName(name + colon + 1, n - colon);
    base[0] = UInt8(colon - 1);
    return true;
}

bool append_entry(Handle table, ConstStr255Param name, SInt16 number)
{
    DocumentFontList* list = table_of(table);
    if (!list)
        return false;
    SInt16 count = entry_count(table);
    // The first entry is written without resizing, which relies on an empty table already having
    // room for one.
    if (count > 0) {
        Size size = Size(kDocumentFontListHeaderSize) + Size(kDocumentFontListEntrySize) * (count + 1);
        SetHandleSize(table, size);
        if (MemError() != noErr)
            return false;
        // Resizing may have moved the block, so the old pointer must not be used any more.
        list = table_of(table);
        list->totalLength = UInt32(size);
    }
    DocumentFontListEntry* e = entry_at(table, count);
    std::memset(e, 0, sizeof *e);
    e->fontNumber = number;
    CopyPString(name, e->fontName);
    list->count = SInt16(count + 1);
    return true;
}

bool has_entry_named(Handle table, ConstStr255Param name)
{
    for (SInt16 i = 0; i < entry_count(table); ++i) {
        DocumentFontListEntry* e = entry_at(table, i);
        // Entries numbered -1 are passed over, so their name can be added again with a real
        // number.
        if (e->fontNumber != -1 && names_equal(e->fontName, name))
            return true;
    }
    return false;
}

// Calls fn for the listed objects that have a text record. Objects outside the list are not
// reached, so a caller that needs alternate states flattens them first.
template<typename Fn>
void for_each_text_record(Fn&& fn)
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        TEHandle te = te_of(h);
        if (te && *te)
            fn(h, te);
    }
}

}

SInt16 FontStyleFromName(const UInt8* text, SInt32 length)
{
    struct Word {
        std::string_view word;
        SInt16 bit;
    };
    // The words are stems matched anywhere in the name, with case: "Ital" is found in "Italic".
    // "BoldItalic" gives 1 | 2 = 3.
    static const Word words[] = { { "Bold", bold }, { "Ital", italic }, { "Out", outline }, { "Shad", shadow },
        { "Cond", condense }, { "Ext", extend } };
    if (!text || length <= 0)
        return 0;
    std::string_view name(reinterpret_cast<const char*>(text), std::size_t(length));
    SInt16 face = 0;
    for (const Word& w : words) {
        if (name.find(w.word) != std::string_view::npos)
            face = SInt16(face | w.bit);
    }
    return face;
}

// The face is part of the stored name, so one font used plain and bold makes two entries with the
// same number. Without reset, new names are added to those already there.
void CollectUsedFonts(Handle table, Boolean selectedOnly, Boolean reset)
{
    if (!table)
        return;
    if (reset) {
        SetHandleSize(table, kEmptyUsedFontTableSize);
        if (MemError() != noErr)
            return;
        std::memset(*table, 0, std::size_t(kEmptyUsedFontTableSize));
        table_of(table)->totalLength = UInt32(kEmptyUsedFontTableSize);
    }
    if (!table_of(table))
        return;
    for_each_text_record([&](ObjectRecHandle h, TEHandle te) {
        if (selectedOnly && !(*h)->active())
            return;
        Str255 name;
        AppendFontNameWithStyle((*te)->txFont, name, (*te)->txFace);
        if (!has_entry_named(table, name))
            append_entry(table, name, (*te)->txFont);
    });
}

// Reads the list from the application's resource file and then makes the previous file current
// again. *fontNumber is written only when the result is true.
Boolean LookupFontSubstitute(SInt16* fontNumber, ConstStr255Param name)
{
    SInt16 savedFile = CurResFile();
    UseResFile(gAppResFile != kResFileNotOpened ? gAppResFile : lv::application_resource_file());
    StringList list = GetStringListResource(kFontSubstitutionListID);
    Boolean found = false;
    if (list) {
        // The list must not be purged while its items are fetched one at a time.
        HNoPurge(list);
        SInt16 count = CountStringListItems(list);
        // The list holds pairs: the walk always lands on a pair's first item.
        for (SInt16 i = 1; i <= count && !found; i += 2) {
            Str255 item;
            GetStringListItem(list, i, item);
            // Case must match but diacritical marks are ignored. A last item without a partner is
            // skipped.
            if (!EqualString(item, name, true, false) || i + 1 > count)
                continue;
            Str255 replacement;
            GetStringListItem(list, SInt16(i + 1), replacement);
            SInt16 number = 0;
            // A replacement that is not available does not end the search; a later pair for the
            // same name may still succeed.
            if (LookupFontNumber(replacement, &number)) {
                *fontNumber = number;
                found = true;
            }
        }
        ReleaseResource(list);
    }
    UseResFile(savedFile);
    return found;
}

SInt16 RemapFontEntry(SInt16 entryIndex)
{
    if (entryIndex < 0 || entryIndex >= entry_count(gUsedFontTable))
        return 1;
    // Name and number are copied out before the lookup, because loading a resource may move the
    // table; for the same reason the entry is fetched again when it is updated.
    DocumentFontListEntry* e = entry_at(gUsedFontTable, entryIndex);
    Str255 name;
    CopyPString(e->fontName, name);
    while (name[0] > 0 && name[name[0]] == '\t')
        --name[0];
    SInt16 old = e->fontNumber;
    SInt16 replacement = 0;
    if (LookupFontSubstitute(&replacement, name)) {
        gCurTextFace = 0;
        for_each_text_record([&](ObjectRecHandle h, TEHandle te) {
            if ((*te)->txFont != old && (*te)->txFont != replacement)
                return;
            (*te)->txFont = replacement;
            (*te)->txFace = 0;
            (*h)->set_dirty(1);
        });
        entry_at(gUsedFontTable, entryIndex)->fontNumber = replacement;
    } else if (gCurDocControlBlock) {
        MakeDocumentCurrent(gCurDocControlBlock, false);
    }
    return 1;
}

// Works between flattening and restoring the alternate states, so an early return in the loop
// would leave them flattened. If an entry says 130 and its name is now number 2045, the texts
// using 130 and the entry both change to 2045.
SInt16 RemapDocumentFonts(SInt32 documentVersion)
{
    FlattenAlternateStates();
    for (SInt16 i = 0; i < entry_count(gUsedFontTable); ++i) {
        DocumentFontListEntry* e = entry_at(gUsedFontTable, i);
        SInt16 old = e->fontNumber;
        Str255 name;
        SInt16 face = 0;
        // Each entry's face comes from its own name, so one entry's style never reaches
        // the objects of another.
        split_style_name(e->fontName, name, &face);
        gCurTextFace = face;
        SInt16 found = 0;
        if (LookupFontNumber(name, &found)) {
            if (found != old) {
                for_each_text_record([&](ObjectRecHandle, TEHandle te) {
                    if ((*te)->txFont == old) {
                        (*te)->txFont = found;
                        (*te)->txFace = face;
                    }
                });
                entry_at(gUsedFontTable, i)->fontNumber = found;
            }
        } else if (documentVersion > 558) {
            bool used = false;
            // Texts with a customPathHandle do not count as use, so a font that occurs only in
            // them triggers no substitution.
            for_each_text_record([&](ObjectRecHandle h, TEHandle te) {
                if ((*te)->txFont == old && !(*h)->customPathHandle)
                    used = true;
            });
            if (used) {
                RemapFontEntry(i);
                gFileIsDirty = 1;
            }
        } else {
            // Documents up to version 558 skip the substitution list: a font that cannot be found
            // becomes the default font in plain style.
            for_each_text_record([&](ObjectRecHandle h, TEHandle te) {
                if ((*te)->txFont != old && (*te)->txFont != gDefaultFontNumber)
                    return;
                (*te)->txFont = gDefaultFontNumber;
                (*te)->txFace = 0;
                (*h)->set_dirty(1);
            });
            entry_at(gUsedFontTable, i)->fontNumber = gDefaultFontNumber;
            gFileIsDirty = 1;
        }
    }
    RestoreAlternateStates();
    return 1;
}

void ApplyQuickDrawFontToAllTexts()
{
    // Flattening brings the alternate states within reach of the list walk, and the restore
    // afterwards undoes it.
    FlattenAlternateStates();
    if (!lv::list_is_empty()) {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            ApplyQuickDrawFontToObjectText(h);
    }
    RestoreAlternateStates();
}

// Without a current port all three values come back as 0.
void GetPortTextState(SInt16* font, SInt16* size, SInt16* face)
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    *font = port ? GetPortTextFont(port) : 0;
    *size = port ? GetPortTextSize(port) : 0;
    *face = port ? SInt16(GetPortTextFace(port)) : 0;
}

// Sets all three values unconditionally. The order is face, size, font, the reverse of
// SetPortTextState, and since all are SInt16 the compiler will not notice a mix-up.
void SetPortTextFaceSizeFont(SInt16 face, SInt16 size, SInt16 font)
{
    TextFace(face);
    TextSize(size);
    TextFont(font);
}

// Calls a setter only for a value that differs from the port's present one.
void SetPortTextState(SInt16 font, SInt16 size, SInt16 face)
{
    SInt16 curFont, curSize, curFace;
    GetPortTextState(&curFont, &curSize, &curFace);
    if (font != curFont)
        TextFont(font);
    if (size != curSize)
        TextSize(size);
    if (face != curFace)
        TextFace(face);
}

void ResetPortTextState()
{
    TextFont(0); // the system font
    TextSize(12);
    TextFace(normal);
}

// The name must match exactly, style part included. A result of -1 means no match or an entry that
// itself carries -1.
SInt16 FindUsedFontNumber(ConstStr255Param name)
{
    for (SInt16 i = 0; i < entry_count(gUsedFontTable); ++i) {
        DocumentFontListEntry* e = entry_at(gUsedFontTable, i);
        if (names_equal(e->fontName, name))
            return e->fontNumber;
    }
    return -1;
}

// A name already in the table keeps its old number, and a failed append is not reported.
void AddUsedFont(Handle table, ConstStr255Param name, SInt16 fontNumber)
{
    if (!has_entry_named(table, name))
        append_entry(table, name, fontNumber);
}

// Metrics of the current text font in 16.16 fixed point, filled by LoadCurrentFontMetrics; a scale
// of 0x10000 is 1.0.
Fixed gCurFontAscent;
Fixed gCurFontDescent;
Fixed gCurFontWidMax;
Fixed gCurFontLeading;
Fixed gCurFontScale = 0x10000;

namespace {

// Sets the port's text state for the call and puts the old one back afterwards.
class PortTextScope {
public:
    PortTextScope(SInt16 font, SInt16 size, SInt16 face)
    {
        // The old state must be read before it is overwritten, since the destructor restores from
        // these fields.
        GetPortTextState(&m_font, &m_size, &m_face);
        SetPortTextState(font, size, face);
    }
    ~PortTextScope() { SetPortTextState(m_font, m_size, m_face); }

private:
    SInt16 m_font = 0;
    SInt16 m_size = 0;
    SInt16 m_face = 0;
};

}

void LoadCurrentFontMetrics()
{
    // FontMetrics measures whatever font the port holds, so the current text settings are put
    // there for the length of this call.
    PortTextScope scope(gCurTextFont, gCurTextSize, gCurTextFace);
    FMetricRec metrics {};
    FontMetrics(&metrics);
    gCurFontAscent = metrics.ascent;
    gCurFontDescent = metrics.descent;
    gCurFontWidMax = metrics.widMax;
    gCurFontLeading = metrics.leading;
    gCurFontScale = 0x10000;
}

SInt16 GetTextLineWidth(Handle teHandle, SInt16 line)
{
    TEHandle te(teHandle);
    if (!te || !*te || line < 0)
        return 0;
    Handle text = TEGetText(te);
    if (!text || !*text)
        return 0;
    // The smaller of the recorded length and the real block size keeps the scans inside the text.
    SInt32 length = std::min<SInt32>((*te)->teLength, GetHandleSize(text));
    const char* bytes = *text;
    SInt32 start = 0;
    for (SInt16 l = 0; l < line; ++l) {
        while (start < length && bytes[start] != '\r')
            ++start;
        if (start >= length)
            return 0;
        ++start;
    }
    SInt32 end = start;
    while (end < length && bytes[end] != '\r')
        ++end;
    PortTextScope scope((*te)->txFont, (*te)->txSize, (*te)->txFace);
    // The text pointer is fetched again because setting up the port may have moved the block that
    // bytes points into.
    return TextWidth(*TEGetText(te), SInt16(start), SInt16(end - start));
}
