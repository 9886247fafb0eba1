/*
 * Keeps the characters of text objects in one table for the whole process, keyed by the number in
 * each object's nsTextStorage field, and does copying, release, RTF conversion and capitalisation
 * on it. Two side tables share that key: the originals set aside during a capitals swap, and the
 * font family last applied. The record holds just the number, so texts are made, copied and
 * released through these functions to keep field and table in step. ApplyCapsToObjectText and
 * RestoreObjectTextAfterCaps form a pair around work that needs capitals.
 */
#include "cocoa/ObjectTextBridge.h"

#include <unordered_map>

namespace {

std::unordered_map<UInt32, std::u16string>& storages()
{
    static std::unordered_map<UInt32, std::u16string> s;
    return s;
}
// Counts up, and a released number is not handed out again short of the counter wrapping, so a
// stale reference finds no entry instead of another object's text.
UInt32 g_next_storage = 1;

// Originals of the texts whose capitalised copies are in place, by storage.
std::unordered_map<UInt32, std::u16string>& caps_originals()
{
    static std::unordered_map<UInt32, std::u16string> originals;
    return originals;
}

Ref32<ZQTextStorage> new_storage(std::u16string text)
{
    UInt32 ref = g_next_storage++;
    storages()[ref] = std::move(text);
    return { ref };
}

}

Ref32<ZQTextStorage> MakeDefaultObjectText(SInt16, SInt32) { return new_storage(u"Text"); }

void CopyObjectText(ObjectRecHandle copy, ObjectRecHandle source)
{
    if (!copy || !*copy || !source || !*source)
        return;
    // The text is copied out before the table changes, because the erase and the insertion below
    // can invalidate the iterator. A source without an entry gives the copy an empty text.
    auto it = storages().find((*source)->nsTextStorage.ref);
    std::u16string text = it == storages().end() ? std::u16string() : it->second;
    // A record duplicated field by field still carries the source's number, and erasing that entry
    // would delete the source's text. With both fields at 5, entry 5 stays and the copy gets a
    // fresh number.
    if ((*copy)->nsTextStorage && (*copy)->nsTextStorage != (*source)->nsTextStorage)
        storages().erase((*copy)->nsTextStorage.ref);
    (*copy)->nsTextStorage = new_storage(std::move(text));
}

void ReleaseObjectText(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    storages().erase((*h)->nsTextStorage.ref);
    caps_originals().erase((*h)->nsTextStorage.ref);
    (*h)->nsTextStorage = {};
}

std::u16string GetObjectTextCharacters(ObjectRecHandle h)
{
    if (!h || !*h)
        return {};
    auto it = storages().find((*h)->nsTextStorage.ref);
    std::u16string text = it == storages().end() ? std::u16string() : it->second;
    UniStr23& name = (*h)->objectName;
    // Only the name is cut and cleaned: a text of 30 characters gives a name of length 23, while
    // the returned string keeps its full length and its line breaks.
    name.length = UInt16(text.size() < 23 ? text.size() : 23);
    for (UInt16 i = 0; i < name.length; ++i) {
        char16_t c = text[i];
        name.unicode[i] = (c == 13 || c == 10) ? 32 : c;
    }
    return text;
}

namespace lv {

void set_object_text(ObjectRecHandle h, std::u16string_view text)
{
    if (h && *h && (*h)->nsTextStorage)
        storages()[(*h)->nsTextStorage.ref] = std::u16string(text);
}

std::size_t live_text_storage_count() { return storages().size(); }

std::u16string object_text(ObjectRecHandle h)
{
    if (!h || !*h)
        return {};
    auto it = storages().find((*h)->nsTextStorage.ref);
    return it == storages().end() ? std::u16string() : it->second;
}

}

ObjectRecHandle gEditorTargetObject;
ObjectRecHandle gCurrentContainerPanel;

#include "model/ObjectAccess.h"

// An object without such a shape leaves *bounds untouched, so the caller has to give it a value
// beforehand.
void GetCocoaTextFixedBounds(ObjectRecHandle h, MyFixedRect* bounds)
{
    if (DistortionRecF* f = lv::shape_f_of(h))
        *bounds = f->boundsF;
}

void SyncDrawingContainerWithEditor() { }

#include <cstring>
#include <string>

Ptr FlattenObjectTextToRTFD(ObjectRecHandle h)
{
    if (!h || !*h || !IsTextKind((*h)->type()))
        return nullptr;
    auto it = storages().find((*h)->nsTextStorage.ref);
    if (it == storages().end() || it->second.empty())
        return nullptr;
    std::string rtf = "{\\rtf1\\ansi ";
    for (char16_t c : it->second) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += char(c);
        } else if (c == 13 || c == 10) {
            rtf += "\\par ";
        } else if (c >= 32 && c < 127) {
            rtf += char(c);
        } else {
            rtf += "\\u" + std::to_string(SInt16(c)) + "?";
        }
    }
    rtf += "}";
    // The block gets no terminating zero; a reader must take the length from the block's size.
    Ptr p = NewPtr(Size(rtf.size()));
    if (p)
        std::memcpy(p, rtf.data(), rtf.size());
    return p;
}

Boolean UnflattenObjectTextFromRTFD(ObjectRecHandle h, const void* bytes, Size length)
{
    if (!h || !*h || !IsTextKind((*h)->type()) || !bytes || length < 0)
        return false;
    std::string_view rtf(static_cast<const char*>(bytes), std::size_t(length));
    constexpr std::string_view kOpen = "{\\rtf1\\ansi ";
    // The one byte beyond the opening is the closing brace, so the shortest accepted input is an
    // empty body, and the length computed for the cut below cannot go under zero.
    if (rtf.size() < kOpen.size() + 1 || rtf.substr(0, kOpen.size()) != kOpen || rtf.back() != '}')
        return false;
    rtf = rtf.substr(kOpen.size(), rtf.size() - kOpen.size() - 1);
    std::u16string text;
    for (std::size_t i = 0; i < rtf.size();) {
        char c = rtf[i];
        if (c != '\\') {
            // Braces of the text itself arrive escaped, so a bare one means a nested group, which
            // this reader refuses.
            if (c == '{' || c == '}')
                return false;
            text += char16_t(UInt8(c));
            ++i;
            continue;
        }
        if (i + 1 >= rtf.size())
            return false;
        char n = rtf[i + 1];
        if (n == '\\' || n == '{' || n == '}') {
            text += char16_t(n);
            i += 2;
        } else if (rtf.substr(i, 5) == "\\par ") {
            // Either kind of line break was written as \par, so a line feed comes back as a
            // carriage return after a round trip.
            text += u'\r';
            i += 5;
        } else if (n == 'u') {
            std::size_t j = i + 2;
            bool negative = j < rtf.size() && rtf[j] == '-';
            if (negative)
                ++j;
            long value = 0;
            std::size_t digits = 0;
            // The limit of six digits keeps value below 1000000, so a long run of digits cannot
            // overflow it; the range check that follows then rejects what is too large.
            while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9' && digits < 6) {
                value = value * 10 + (rtf[j] - '0');
                ++j;
                ++digits;
            }
            if (!digits || j >= rtf.size() || rtf[j] != '?' || value > 32768)
                return false;
            // Undoes the signed form: -3 becomes 0xFFFD again, and 233 stays é.
            text += char16_t(UInt16(SInt16(negative ? -value : value)));
            i = j + 1;
        } else {
            return false;
        }
    }
    // The text is stored only after the whole body has been read, which is why each failure above
    // leaves the old characters in place.
    lv::set_object_text(h, text);
    return true;
}

void LoadEmptyTextRTF(ObjectRecHandle h)
{
    if (h && *h && IsTextKind((*h)->type()))
        lv::set_object_text(h, u"");
}

#include "platform/core/TextEdit.h"

namespace {
std::unordered_map<UInt32, SInt16>& applied_fonts()
{
    static std::unordered_map<UInt32, SInt16> fonts;
    return fonts;
}
}

void ApplyQuickDrawFontToObjectText(ObjectRecHandle h)
{
    if (!h || !*h || !IsTextKind((*h)->type()) || !(*h)->nsTextStorage || !(*h)->dataHandle)
        return;
    TEHandle te(reinterpret_cast<TextObjectData*>(*(*h)->dataHandle)->teHandle);
    if (!te || !*te)
        return;
    applied_fonts()[(*h)->nsTextStorage.ref] = (*te)->txFont;
}

SInt16 lv::object_text_font(ObjectRecHandle h)
{
    if (!h || !*h)
        return -1;
    auto it = applied_fonts().find((*h)->nsTextStorage.ref);
    return it == applied_fonts().end() ? SInt16(-1) : it->second;
}

namespace {

char16_t capital_of(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 0x20);
    // In Latin-1 the small letters lie 0x20 above their capitals, é (0xE9) giving É (0xC9). 0xF7
    // is the division sign and has no capital; ß (0xDF) lies outside the range and stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)
        return u'I'; // the dotless i is the small letter of the plain I, not of the dotted one
    // Latin Extended-A pairs capitals and small letters as even and odd neighbours,
    // with a shifted run in its middle.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? char16_t(c - 1) : c;
    // In these runs the capitals are the odd codes: ł (0x142) becomes Ł (0x141), whereas in the
    // runs above ā (0x101) becomes Ā (0x100).
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : char16_t(c - 1);
    return c;
}

}

Boolean ApplyCapsToObjectText(ObjectRecHandle h)
{
    if (!h || !*h || !IsTextKind((*h)->type()) || !(*h)->nsTextStorage)
        return false;
    if (!(*h)->allCaps() && !(*h)->smallCaps())
        return false;
    const UInt32 ref = (*h)->nsTextStorage.ref;
    auto it = storages().find(ref);
    // A second swap before the restore would save the capitals as the original and lose the real
    // text, so it is refused.
    if (it == storages().end() || caps_originals().count(ref))
        return false;
    caps_originals()[ref] = it->second;
    for (char16_t& c : it->second)
        c = capital_of(c);
    return true;
}

void RestoreObjectTextAfterCaps(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    const UInt32 ref = (*h)->nsTextStorage.ref;
    auto saved = caps_originals().find(ref);
    if (saved == caps_originals().end())
        return;
    auto it = storages().find(ref);
    // When the storage has gone in the meantime, the saved text is simply dropped. Erasing the
    // saved entry is what lets the next swap begin.
    if (it != storages().end())
        it->second = std::move(saved->second);
    caps_originals().erase(saved);
}
