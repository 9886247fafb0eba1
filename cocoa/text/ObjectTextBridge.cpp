/*
 * Moves text between object records and the registered storages that their nsTextStorage
 * references stand for: it makes default text, reads and writes RTFD, copies, releases, and
 * changes font, colour and capitals. Most routines find the storage from the handle, give up if
 * there is none, and edit it in place. Two side tables, keyed by a storage's reference number,
 * remember the original behind a capitalised copy and the font number last applied.
 * ReleaseObjectText clears these entries together with the storage.
 */
#include "cocoa/text/ObjectTextBridge.h"

#include "cocoa/text/EditorCalls.h"
#include "cocoa/text/ZQController.h"
#include "cocoa/text/ZQLayoutManager.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "platform/appkit/ArchivedText.h"
#include "platform/appkit/FontManager.h"
#include "platform/appkit/LineBreaking.h"
#include "platform/appkit/RTFCodec.h"
#include "platform/core/MacRoman.h"
#include "platform/core/TextEdit.h"
#include "platform/files/Resources.h"
#include "platform/fonts/FontRegistry.h"
#include "render/ObjectRendering.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/FillSeriesStyles.h"

#include <cstring>
#include <unordered_map>
#include <vector>

// Used once: when set, MakeDefaultObjectText takes this text in place of the string list entry and
// clears it.
std::optional<std::u16string> gPendingObjectText;
// When nonzero, text counts as capitals even if neither caps flag is set. Applying and restoring
// capitals both test it, so it must not change between the two calls.
UInt8 gFontInCapsList = 0;
ObjectRecHandle gEditorTargetObject;
ObjectRecHandle gCurrentContainerPanel;

namespace {

constexpr SInt16 kDefaultTextList = 303;
constexpr SInt16 kDefaultTextItem = 47;
constexpr UInt32 kArchivedTextVersion = 814;

// Tests the kind before touching the text field, so an object of another kind answers null, as
// does a text object without storage.
ZQTextStorage* storage_of(ObjectRecHandle h)
{
    return IsTextKind(lv::kind_of(h)) ? lv::text_storage((*h)->nsTextStorage) : nullptr;
}

// The storages kept aside while a capitalised copy stands in, by the copy's reference.
std::unordered_map<UInt32, Ref32<ZQTextStorage>>& caps_originals()
{
    static std::unordered_map<UInt32, Ref32<ZQTextStorage>> originals;
    return originals;
}

// The font number last applied to each storage. It keeps the number asked for, even where
// Helvetica was used in its place.
std::unordered_map<UInt32, SInt16>& applied_fonts()
{
    static std::unordered_map<UInt32, SInt16> fonts;
    return fonts;
}

// Fill type 2 takes the part's back colour, any other type its fore colour. Components go from 16
// bits to the range 0 to 1, so 65535 becomes 1.0.
NSColor main_fill_color()
{
    const CurrentStylePart& fill = gCurrentStyleSettings.parts[kPartMainFill];
    const RGBColor c = gCurrentStyleSettings.mainFillType == 2 ? fill.back.rgb : fill.fore.rgb;
    return { c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0 };
}

// An archived text holds its style wrappers as their archive bytes: a filler word, then
// the style record without its last four bytes (the polygon fields), which start cleared.
constexpr std::size_t kArchivedStyleFiller = 4;
// The 808 stored bytes and 4 cleared ones make up a whole StyleRecord. The assertion can use the
// filler in the sum because it is 4 bytes too.
constexpr std::size_t kArchivedStyleBytes = 808;
static_assert(kArchivedStyleFiller + kArchivedStyleBytes == sizeof(StyleRecord));

// Decodes an archived string and turns each style wrapper in it into the bytes of a full
// StyleRecord. Nullopt means that the data is no such archive.
std::optional<NSAttributedString> archived_text(std::string_view data)
{
    std::optional<NSAttributedString> text = lv::attributed_string_from_archive(data);
    if (!text)
        return std::nullopt;
    // The styled ranges are gathered first and changed afterwards, because changing attributes
    // during the enumeration would alter the runs being walked.
    std::vector<std::pair<NSRange, std::string>> styled;
    text->enumerateRuns([&](NSRange range, const TextAttributes& a) {
        auto style = a.program.find(LettrovaneStyleAttribute);
        if (style != a.program.end())
            styled.emplace_back(range, style->second);
    });
    for (auto& [range, bytes] : styled) {
        std::string record;
        if (bytes.size() == kArchivedStyleFiller + kArchivedStyleBytes) {
            // Of 812 archived bytes the first 4 are skipped and the other 808 copied; the resize
            // then appends 4 zero bytes, which clears the polygon fields.
            record.assign(bytes, kArchivedStyleFiller, kArchivedStyleBytes);
            record.resize(sizeof(StyleRecord), '\0');
        }
        // A wrapper of another size is not a style record: the range is drawn unstyled.
        text->modifyAttributes(range, [&](TextAttributes& t) {
            if (record.empty())
                t.program.erase(LettrovaneStyleAttribute);
            else
                t.program[LettrovaneStyleAttribute] = record;
        });
    }
    return text;
}

// The first byte of a Pascal string is its length, and the characters start at the second.
std::u16string pstring(const unsigned char* s) { return lv::mac_roman_to_utf16(std::string_view(reinterpret_cast<const char*>(s + 1), s[0])); }

}

// Builds and registers the storage for a new text object and answers its reference, which the
// caller has to keep. The whole text is justified, and it is coloured with the current main fill
// only if the flag is set.
Ref32<ZQTextStorage> MakeDefaultObjectText(SInt16 item, SInt32 colorFlag)
{
    std::u16string text;
    if (gPendingObjectText) {
        text = std::move(*gPendingObjectText);
        // Moving the string out leaves the optional engaged. Without the reset, the next new
        // object would take the moved-from string instead of its default.
        gPendingObjectText.reset();
    } else {
        Str255 s = { 0 };
        // An item of 0 or less selects entry 47. If the string found is empty, a fixed text is
        // used, so an object made this way does not start out blank.
        GetIndString(s, kDefaultTextList, item <= 0 ? kDefaultTextItem : item);
        text = s[0] ? pstring(s) : u"Your Text";
    }
    auto storage = std::make_unique<ZQTextStorage>(text);
    const UInt32 n = storage->length();
    std::optional<NSFont> font;
    // A font already on the first character wins over the font panel's choice. If neither exists,
    // the font attribute is left alone.
    if (n && storage->attributesAtIndex(0).font)
        font = storage->attributesAtIndex(0).font;
    else
        font = NSFontManager::sharedFontManager().selectedFont();
    NSParagraphStyle justified;
    justified.alignment = NSJustifiedTextAlignment;
    const NSColor colour = main_fill_color();
    storage->modifyAttributes({ 0, n }, [&](TextAttributes& a) {
        if (font)
            a.font = font;
        if (colorFlag)
            a.foregroundColor = colour;
        a.paragraphStyle = justified;
    });
    return lv::register_text_storage(std::move(storage));
}

// Answers 1 whether or not anything was loaded; an object without text storage is simply left
// alone.
SInt32 LoadEmptyTextRTF(ObjectRecHandle h)
{
    if (ZQTextStorage* s = storage_of(h)) {
        // The bundled "EmptyText.rtf": an empty text.
        if (auto empty = lv::attributed_string_from_rtf("{\\rtf1\\ansi }"))
            s->setAttributedString(*empty);
    }
    return 1;
}

// The block comes from NewPtr and belongs to the caller, who frees it with DisposePtr. Null stands
// for no storage, an empty text or a lack of memory.
Ptr FlattenObjectTextToRTFD(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    if (!s || s->length() == 0)
        return nullptr;
    const std::string bytes = lv::rtfd_from_attributed_string(s->attributedString());
    Ptr p = NewPtr(Size(bytes.size()));
    if (p)
        std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

// Replaces the object's text with the decoded bytes and makes a storage if the object has none.
// The version only decides which form is tried first: 814 starts with the archive, 815 with RTFD.
Boolean UnflattenObjectTextFromRTFD(ObjectRecHandle h, const void* bytes, Size count, UInt32 documentVersion)
{
    if (!IsTextKind(lv::kind_of(h)) || !bytes || count <= 0)
        return false;
    const std::string_view data(static_cast<const char*>(bytes), std::size_t(count));
    // Files up to version 814 mostly hold an archived string, later ones RTFD; each form is
    // tried when the expected one fails.
    std::optional<NSAttributedString> text;
    if (documentVersion > kArchivedTextVersion) {
        text = lv::attributed_string_from_rtfd(data);
        if (!text)
            text = archived_text(data);
    } else {
        text = archived_text(data);
        if (!text)
            text = lv::attributed_string_from_rtfd(data);
    }
    // Nothing in the record has been touched so far, so data that cannot be read leaves the
    // object's old text in place.
    if (!text)
        return false;
    if (!(*h)->nsTextStorage)
        (*h)->nsTextStorage = lv::register_text_storage(std::make_unique<ZQTextStorage>());
    ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage);
    // Stays raised until endEditing() has returned, because a text storage processes its pending
    // edits there. Afterwards the flag is 0, whatever it was before.
    gSuspendFillSeriesColoring = 1;
    s->beginEditing();
    s->setAttributedString(*text);
    s->endEditing();
    gSuspendFillSeriesColoring = 0;
    return true;
}

// Gives the copy a storage of its own, so editing one object does not change the other. A source
// without storage yields an empty text.
Boolean CopyObjectText(ObjectRecHandle copy, ObjectRecHandle source)
{
    if (!IsTextKind(lv::kind_of(source)) || !copy || !*copy)
        return false;
    ZQTextStorage* from = storage_of(source);
    const Ref32<ZQTextStorage> old = (*copy)->nsTextStorage;
    (*copy)->nsTextStorage = lv::register_text_storage(
        std::make_unique<ZQTextStorage>(from ? from->attributedString() : NSAttributedString(), from ? from->wordCount() : 0));
    // A record duplicated byte for byte still carries the source's reference. Releasing that one
    // would take the text away from the source, so only a different old storage is released.
    if (old && old != (*source)->nsTextStorage)
        lv::release_text_storage(old);
    return true;
}

// Releases the storage and what hangs on it in the side tables. If a capitalised copy is in place,
// the original kept aside is released as well, since nothing else here would find it again.
void ReleaseObjectText(ObjectRecHandle h)
{
    if (!h || !*h || !(*h)->nsTextStorage)
        return;
    const Ref32<ZQTextStorage> ref = (*h)->nsTextStorage;
    auto saved = caps_originals().find(ref.ref);
    if (saved != caps_originals().end()) {
        lv::release_text_storage(saved->second);
        caps_originals().erase(saved);
    }
    applied_fonts().erase(ref.ref);
    lv::release_text_storage(ref);
    // The record may live on (images taken from text): leave no dangling reference.
    (*h)->nsTextStorage = {};
}

UInt32 GetObjectTextLength(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    return s ? s->length() : 0;
}

// Besides answering the text, this renews the object's name from its first 23 UTF-16 units, with
// line ends turned into spaces. A text of 40 units gives a name of 23, and a break after "Hi"
// shows as a space.
std::u16string GetObjectTextCharacters(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    if (!s)
        return {};
    const std::u16string& text = s->string();
    UniStr23& name = (*h)->objectName;
    name.length = UInt16(std::min<std::size_t>(text.size(), 23));
    for (UInt16 i = 0; i < name.length; ++i) {
        const char16_t c = text[i];
        name.unicode[i] = (c == 13 || c == 10) ? 32 : c;
    }
    return text;
}

// Answers a detached copy of the range with its attributes. The range is passed on as given,
// without clamping it to the text's length.
std::optional<NSAttributedString> CopyObjectTextSubstring(ObjectRecHandle h, UInt32 location, UInt32 length)
{
    ZQTextStorage* s = storage_of(h);
    if (!s)
        return std::nullopt;
    return s->attributedString().attributedSubstring({ location, length });
}

// Replaces the object's whole text with that of the current TextEdit record and takes over its
// justification. If there is no such record or it has no text handle, the object ends up empty and
// left aligned.
Boolean ReplaceObjectTextString(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    if (!s)
        return false;
    TEHandle te(gCurTEHandle);
    std::u16string text;
    SInt16 just = 0;
    if (te && *te && (*te)->hText) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*(*te)->hText);
        // The smaller of the recorded length and the handle's real size is used, and a negative
        // length counts as 0, so no byte is read beyond the block.
        const std::size_t n = std::min<std::size_t>(std::size_t(std::max<SInt16>((*te)->teLength, 0)),
            std::size_t(GetHandleSize((*te)->hText)));
        just = (*te)->just;
        // Older text is Mac Roman, or UTF-16 where it was stored so (a byte-order mark).
        if (n >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
            // The mark gives the byte order: after FE FF the bytes 00 41 make an A, after FF FE
            // the bytes 41 00 do.
            const bool big = bytes[0] == 0xFE;
            // Starts behind the two-byte mark, and a single byte left over at the end is dropped.
            for (std::size_t i = 2; i + 1 < n; i += 2)
                text += char16_t(big ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]));
        } else {
            text = lv::mac_roman_to_utf16(std::string_view(reinterpret_cast<const char*>(bytes), n));
        }
    }
    s->replaceCharactersInRange({ 0, s->length() }, text);
    NSParagraphStyle p;
    // A value of 1 centres and -1 aligns right; 0 and any other value align left.
    p.alignment = just == 1 ? NSCenterTextAlignment : just == -1 ? NSRightTextAlignment : NSLeftTextAlignment;
    s->modifyAttributes({ 0, s->length() }, [&](TextAttributes& a) { a.paragraphStyle = p; });
    return true;
}

// Sets one font over the whole text, chosen by the number and face in the object's own TextEdit
// record. The size is always 18 points, whatever size the text had.
void ApplyQuickDrawFontToObjectText(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    TextObjectData* t = lv::text_data(h);
    if (!s || !t || !t->teHandle)
        return;
    TEHandle te(t->teHandle);
    if (!*te)
        return;
    const SInt16 number = (*te)->txFont;
    // Number 2002 goes straight to Helvetica. So does a number without a name, or one whose name
    // the registry cannot turn back into a number.
    std::string name = number == 2002 ? std::string("Helvetica") : lv::font_name(number);
    if (name.empty() || lv::font_number(name) < 0)
        name = "Helvetica";
    // The record's face picks the family's bold or italic member (made up from the plain
    // one where the family has none), so a weight or slant chosen reaches the letters.
    auto face = lv::font_for_number(lv::font_number(name), Style((*te)->txFace & (bold | italic)));
    if (!face)
        return;
    const NSFont font { face, 18.0 };
    s->beginEditing();
    s->modifyAttributes({ 0, s->length() }, [&](TextAttributes& a) { a.font = font; });
    s->endEditing();
    // Notes the number from the record, not that of the font found, so object_text_font() answers
    // what was asked for.
    applied_fonts()[(*h)->nsTextStorage.ref] = number;
}

void SetObjectTextColor(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    if (!s || !IsContainedPureTypeText(h))
        return;
    const NSColor c = main_fill_color();
    s->modifyAttributes({ 0, s->length() }, [&](TextAttributes& a) { a.foregroundColor = c; });
    // FIXME: a fill series in use is applied again by the document code's series routine.
}

// Answers false if the text is empty or the character carries no colour of its own; the colour
// passed in is then left unchanged.
Boolean GetObjectTextColorAtIndex(ObjectRecHandle h, UInt32 index, RGBColor* color)
{
    ZQTextStorage* s = storage_of(h);
    if (!s || s->length() == 0 || !color)
        return false;
    // An index past the end reads the last character: 50 in a text of 10 reads number 9. The empty
    // case is ruled out above, as the unsigned length less 1 would wrap.
    const auto& c = s->attributesAtIndex(std::min(index, s->length() - 1)).foregroundColor;
    if (!c)
        return false;
    *color = { UInt16(c->red * 65535), UInt16(c->green * 65535), UInt16(c->blue * 65535) };
    return true;
}

// True as soon as one run has a foreground colour. Text that can be rendered as pure type answers
// false without a look at its runs.
Boolean GetObjectTextColorAttribute(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    if (!s || (*h)->canBeRenderedWithPureType())
        return false;
    bool any = false;
    s->attributedString().enumerateRuns([&](NSRange, const TextAttributes& a) { any = any || a.foregroundColor.has_value(); });
    return any;
}

// Puts an upper-case copy in place of the object's text and keeps the original aside until
// RestoreObjectTextAfterCaps. False means that nothing was swapped, so there is nothing to
// restore.
Boolean ApplyCapsToObjectText(ObjectRecHandle h)
{
    ZQTextStorage* s = storage_of(h);
    if (!s || !((*h)->allCaps() || (*h)->smallCaps() || gFontInCapsList))
        return false;
    const Ref32<ZQTextStorage> original = (*h)->nsTextStorage;
    // The reference is itself a capitalised copy. A second swap would make a copy of the copy and
    // bury the original one level deeper.
    if (caps_originals().count(original.ref))
        return false;
    for (auto& [copy, kept] : caps_originals())
        if (kept == original)
            return false; // already swapped
    // This is a reference into the record, so a value outside 40 to 100 is also corrected there:
    // 30 is stored as 78 and gives a ratio of 0.78.
    SInt16& percent = (*h)->zqExtraInfo.smallCapsHeightPerCent;
    double ratio;
    if (percent < 40 || percent > 100) {
        percent = 78;
        ratio = 0.78;
    } else {
        ratio = percent / 100.0;
    }
    // Upper-case run by run; a character whose capital is longer (ß → SS) grows its run,
    // and the small-capital sizes follow the characters they came from.
    NSAttributedString caps;
    const NSAttributedString& text = s->attributedString();
    const bool small = (*h)->smallCaps();
    text.enumerateRuns([&](NSRange run, const TextAttributes& a) {
        const std::u16string_view chars = std::u16string_view(text.string()).substr(run.location, run.length);
        // Splits the run where lower case begins or ends: "Hello World" falls into "H", "ello", "
        // W" and "orld". With small capitals at 78 percent of 18 points, the second and fourth are
        // set at 14.04.
        for (std::size_t i = 0; i < chars.size();) {
            // A stretch of lower-case letters, or of anything else.
            const bool lower = lv::is_lowercase(chars[i]);
            std::size_t j = i;
            while (j < chars.size() && lv::is_lowercase(chars[j]) == lower)
                ++j;
            TextAttributes b = a;
            if (small && lower && b.font)
                b.font = NSFontManager::convertFontToSize(*b.font, b.font->pointSize * ratio);
            caps.append(NSAttributedString(lv::uppercase(chars.substr(i, j - i)), std::move(b)));
            i = j;
        }
    });
    const Ref32<ZQTextStorage> copy = lv::register_text_storage(std::make_unique<ZQTextStorage>(caps, s->wordCount()));
    caps_originals()[copy.ref] = original;
    (*h)->nsTextStorage = copy;
    return true;
}

// Undoes ApplyCapsToObjectText by putting the original reference back and releasing the copy.
// Changes made to the copy in the meantime are lost with it.
Boolean RestoreObjectTextAfterCaps(ObjectRecHandle h)
{
    if (!storage_of(h) || !((*h)->allCaps() || (*h)->smallCaps() || gFontInCapsList))
        return false;
    auto it = caps_originals().find((*h)->nsTextStorage.ref);
    if (it == caps_originals().end())
        return false;
    // The copy's reference is saved first because the record is about to be overwritten, and the
    // table entry is erased only after its original has been read.
    const Ref32<ZQTextStorage> copy = (*h)->nsTextStorage;
    (*h)->nsTextStorage = it->second;
    caps_originals().erase(it);
    lv::release_text_storage(copy);
    return true;
}

namespace lv {

// Replaces the characters of any object that has a storage, without the kind test made by
// storage_of.
void set_object_text(ObjectRecHandle h, std::u16string_view text)
{
    if (ZQTextStorage* s = h && *h ? lv::text_storage((*h)->nsTextStorage) : nullptr)
        s->replaceCharactersInRange({ 0, s->length() }, text);
}

std::u16string object_text(ObjectRecHandle h)
{
    ZQTextStorage* s = h && *h ? lv::text_storage((*h)->nsTextStorage) : nullptr;
    return s ? s->string() : std::u16string();
}

// Answers -1 when the handle is empty or no font number has been noted for the object's present
// storage.
SInt16 object_text_font(ObjectRecHandle h)
{
    if (!h || !*h)
        return -1;
    auto it = applied_fonts().find((*h)->nsTextStorage.ref);
    return it == applied_fonts().end() ? SInt16(-1) : it->second;
}

}

// Works on the first selected plain text and does nothing while the editor window is visible.
void ZQController::removeTextColorAttributes()
{
    // The editor's own text is recoloured by the editor; here the selected text object's.
    if (textEditingWindowIsVisible())
        return;
    ObjectRecHandle h;
    if (!GetFirstSelectedPlainText(&h) || !h)
        return;
    if (ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage))
        s->removeTextColorAattributesInRange({ 0, s->length() });
}

// Writes the fill series settings into each active text object's style, then refreshes the text
// and the window. Without a suitable selection it stops at once, and the answer is that of the
// selection check.
Boolean ClearTextColorAndRefresh(Boolean useSeries, SInt16 seriesType, Boolean repeat)
{
    const Boolean ok = CheckTextSelection(true, false);
    if (!ok)
        return ok;
    ZQController* c = ZQController::sharedZQController();
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
        if (!IsTextKind(lv::kind_of(h)) || !(*h)->active() || (*h)->deleted() || !(*h)->dataHandle)
            continue;
        StyleRecord& style = lv::text_data(h)->style;
        // Both old states have to be read before the style is overwritten, since they decide below
        // whether the series must be applied again.
        const bool wasUsed = style.useFillSeriesSpec();
        const bool wasOther = SInt16(style.fillSeriesType) > 3;
        style.set_useFillSeriesSpec(useSeries ? 1 : 0);
        style.fillSeriesType = UInt16(seriesType);
        style.set_fillSeriesRepeat(repeat ? 1 : 0);
        style.mainFillTextureType.set_fillKind(1);
        // Type 1 makes main_fill_color() take the fore colour, not the back colour.
        style.set_mainFillType(1);
        style.mainFill = 1;
        if (useSeries) {
            // The series is applied anew only if it was off or the type crosses the border between
            // 3 and 4. Going from 2 to 3 just stores the new type; going from 2 to 5 applies the
            // series.
            if (!wasUsed || wasOther != (seriesType > 3))
                ApplyFillSeriesToStyle((*h)->dataHandle, seriesType);
            lv::text_data(h)->style.shaderFillInfo.set_fillShader_OnOff(0);
        } else if (c) {
            c->removeTextColorAttributes();
        }
        lv::set_typesetting_palette_object_shown();
        if (c)
            c->forceTextUpdate();
        MarkObjectChanged(h, true);
        InvalidateDocumentWindow(0);
    }
    return ok;
}
