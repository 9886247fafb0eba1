/*
 * Converts text held in Memory Manager handles between UTF-16, UTF-8 and Mac Roman, and carries
 * styles between TextEdit's 'styl' elements and a Unicode style stream. The stream is a header
 * followed by run records, each with a length and a list of tagged attributes. reset_stream must
 * shape the header before AppendUnicodeStyleRun adds records, and ReadUnicodeStyleRuns turns them
 * back into elements. Text converted together with TextEdit styles is Mac Roman, while the paths
 * without styles use UTF-8. Handle blocks can move whenever memory is allocated, so pointers into
 * them are taken again after resizing.
 */
#include "text/TextEncodingHandles.h"

#include "platform/core/MacErrors.h"
#include "platform/core/TextEncodings.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/ATSUnicode.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
TextEncoding unicode_encoding(TextEncodingFormat format)
{
    return CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, format);
}

// Converts the whole source into the destination, first sized to `bound` times the
// source's length and finally to the bytes produced.
OSStatus convert_handle(Handle source, Handle dest, TextEncoding from, TextEncoding to, Size bound)
{
    if (!source || !dest)
        return paramErr;
    TECObjectRef converter = nullptr;
    OSStatus status = TECCreateConverter(&converter, from, to);
    if (status != noErr)
        return status;
    SInt8 sourceState = HGetState(source);
    SInt8 destState = HGetState(dest);
    Size length = GetHandleSize(source);
    // A locked block may be unable to grow, so the destination is unlocked before it is resized.
    // Its former state comes back at the end.
    HUnlock(dest);
    SetHandleSize(dest, length * bound);
    status = MemError();
    ByteCount produced = 0;
    if (status == noErr) {
        // Both blocks are locked because raw pointers into them are passed to the converter.
        // Moving them high first keeps the locked blocks from splitting the heap.
        MoveHHi(source);
        HLock(source);
        MoveHHi(dest);
        HLock(dest);
        ByteCount consumed = 0;
        status = TECConvertText(converter, reinterpret_cast<ConstTextPtr>(*source), ByteCount(length), &consumed,
            reinterpret_cast<TextPtr>(*dest), ByteCount(length * bound), &produced);
        HUnlock(dest);
    }
    // The spare room is cut off. When growing failed, `produced` is still 0 and the destination
    // ends up empty.
    SetHandleSize(dest, Size(produced));
    TECDisposeConverter(converter);
    HSetState(source, sourceState);
    HSetState(dest, destState);
    return status;
}
}

OSStatus ConvertUTF16ToUTF8Handle(Handle utf16Source, Handle utf8Dest)
{
    // The bound is per source byte: a two-byte UTF-16 unit gets room for 8 bytes, and UTF-8 needs
    // at most 3 for it.
    return convert_handle(utf16Source, utf8Dest, unicode_encoding(kUnicode16BitFormat),
        unicode_encoding(kUnicodeUTF8Format), 4);
}

OSStatus ConvertUTF8ToUTF16Handle(Handle utf8Source, Handle utf16Dest)
{
    // An ASCII byte becomes two bytes of UTF-16, so 8 per source byte is ample: 10 bytes of source
    // reserve 80.
    return convert_handle(utf8Source, utf16Dest, unicode_encoding(kUnicodeUTF8Format),
        unicode_encoding(kUnicode16BitFormat), 8);
}

namespace {

// ConvertUnicodeStyledToTextEdit refuses text or styles beyond these limits with paramErr.
constexpr Size kMaxTextEditBytes = 32000;
constexpr SInt32 kMaxStyleElements = 1600;
constexpr short kApplicationFontSize = 12;

// The lock states of the handles an operation touches, given back when it ends.
class HandleStates {
public:
    // Null handles are skipped, so callers may list optional ones. This object only records the
    // states; it locks nothing itself.
    explicit HandleStates(std::initializer_list<Handle> handles)
    {
        for (Handle h : handles)
            if (h)
                saved.emplace_back(h, HGetState(h));
    }
    ~HandleStates()
    {
        for (auto [h, state] : saved)
            HSetState(h, state);
    }

private:
    std::vector<std::pair<Handle, SInt8>> saved;
};

// Copying through memcpy allows any alignment, which the stream needs: font names and one-byte
// flags can leave the next record at an odd offset. Values are read and written in the machine's
// own byte order.
template<typename T> T read_at(const UInt8* p) { T v; std::memcpy(&v, p, sizeof v); return v; }
template<typename T> void write_at(UInt8* p, T v) { std::memcpy(p, &v, sizeof v); }

// Converts `length` bytes at `from` with a fresh converter, appending to `out`.
OSStatus convert_bytes(TextEncoding fromEncoding, TextEncoding toEncoding, const UInt8* from, Size length,
    Size bound, std::string& out)
{
    TECObjectRef converter = nullptr;
    OSStatus status = TECCreateConverter(&converter, fromEncoding, toEncoding);
    if (status != noErr)
        return status;
    // At least one byte is reserved, so an empty run still hands the converter a real buffer.
    std::string buffer(std::size_t(std::max<Size>(length * bound, 1)), '\0');
    ByteCount consumed = 0, produced = 0;
    status = TECConvertText(converter, from, ByteCount(length), &consumed, reinterpret_cast<TextPtr>(buffer.data()),
        ByteCount(buffer.size()), &produced);
    TECDisposeConverter(converter);
    // Whatever was produced is appended even when the conversion reports an error, so callers have
    // to look at the status before using `out`.
    out.append(buffer.data(), produced);
    return status;
}

TextEncoding utf16_encoding() { return unicode_encoding(kUnicode16BitFormat); }

// The element the application's text starts from: its font and size, plain, black.
ScrpSTElement default_element()
{
    ScrpSTElement e {};
    e.scrpFont = GetAppFont();
    e.scrpSize = kApplicationFontSize;
    return e;
}

// Line height and ascent of the element's font, face and size, measured in a port.
void measure_element(ScrpSTElement& e)
{
    CGrafPtr port = nullptr;
    GetPort(&port);
    GWorldPtr scratch = nullptr;
    // Font metrics need a current port, so a one-pixel offscreen world stands in when there is
    // none. If it cannot be made, the element's height and ascent stay as they were.
    if (!port) {
        Rect r { 0, 0, 1, 1 };
        if (NewGWorld(&scratch, 32, &r, nullptr, nullptr, 0) != noErr || !scratch)
            return;
        SetGWorld(scratch, nullptr);
    }
    // The port is asked for again because it may now be the scratch world.
    GetPort(&port);
    const short oldFont = GetPortTextFont(port), oldSize = GetPortTextSize(port);
    const Style oldFace = GetPortTextFace(port);
    TextFont(e.scrpFont);
    TextSize(e.scrpSize);
    TextFace(Style(e.scrpFace));
    FontInfo info {};
    GetFontInfo(&info);
    // The line height includes the leading: an ascent of 12, a descent of 3 and a leading of 1
    // give 16.
    e.scrpHeight = SInt16(info.ascent + info.descent + info.leading);
    e.scrpAscent = info.ascent;
    TextFont(oldFont);
    TextSize(oldSize);
    TextFace(oldFace);
    if (scratch) {
        // The scratch world must no longer be the current one when it is disposed of.
        SetGWorld(nullptr, nullptr);
        DisposeGWorld(scratch);
    }
}

// Used in both directions, by apply_attributes to read faces and by AppendUnicodeStyleRun to write
// them. Outline and shadow have no entry, so these faces do not survive the trip through a stream.
constexpr struct {
    ATSUAttributeTag tag;
    UInt8 face;
} kFaceTags[] = {
    { kATSUQDBoldfaceTag, bold },
    { kATSUQDItalicTag, italic },
    { kATSUQDUnderlineTag, underline },
    { kATSUQDCondensedTag, condense },
    { kATSUQDExtendedTag, extend },
};

// Applies one run record's attributes (strictly within [p, end)) to the element.
void apply_attributes(const UInt8* p, const UInt8* end, UInt32 count, ScrpSTElement& e)
{
    // An attribute is a 4-byte tag, a 4-byte size and then the value. The loop ends at the
    // declared count or when fewer than 8 bytes are left, whichever comes first.
    for (UInt32 i = 0; i < count && end - p >= 8; ++i) {
        const UInt32 tag = read_at<UInt32>(p), size = read_at<UInt32>(p + 4);
        p += 8;
        // A value that would run past the record ends the reading, and the attributes already
        // applied stay in force.
        if (size > UInt32(end - p))
            return;
        const UInt8* value = p;
        p += size;
        if (tag == kATSUFontTag) {
            // The unique name is looked up as a font and then turned into a QuickDraw family and
            // the style built into that face, so a bold face sets the bold bit. If either step
            // fails, the element keeps the font it had.
            ATSUFontID font = kATSUInvalidFontID;
            short family = 0;
            Style intrinsic = 0;
            if (ATSUFindFontFromName(value, size, kFontUniqueName, kFontNoPlatformCode, kFontNoScriptCode,
                    kFontNoLanguageCode, &font) == noErr
                && ATSUFontIDtoFOND(font, &family, &intrinsic) == noErr) {
                // Every family the program has is of the Roman script, the only one it converts to.
                e.scrpFont = family;
                e.scrpFace |= UInt8(intrinsic);
            }
        } else if (tag == kATSUSizeTag && size >= sizeof(Fixed)) {
            // The fraction is dropped and the result kept at 1 or more: 12.5 points become 12, and
            // 0 becomes 1.
            e.scrpSize = SInt16(std::clamp<SInt32>(read_at<Fixed>(value) >> 16, 1, 32767));
        } else if (tag == kATSUColorTag && size >= sizeof(RGBColor)) {
            e.scrpColor = read_at<RGBColor>(value);
        } else {
            // A flag with the value 0 is ignored; it does not clear a bit set earlier, for example
            // by the font's own style.
            for (const auto& f : kFaceTags)
                if (tag == f.tag && size >= 1 && value[0])
                    e.scrpFace |= f.face;
        }
    }
}

OSStatus reset_stream(Handle stream)
{
    SetHandleSize(stream, kStyleStreamHeaderSize);
    if (OSStatus err = MemError())
        return err;
    // The pointer is taken only after the resize, which may have moved the block.
    auto* h = reinterpret_cast<UInt8*>(*stream);
    std::memset(h, 0, std::size_t(kStyleStreamHeaderSize));
    // Bytes 20 to 23 hold the offset of the first run record, here right behind the header. The
    // total length at 4 and the run count at 16 start at 0.
    write_at<UInt32>(h + 20, UInt32(kStyleStreamHeaderSize));
    return noErr;
}

} // namespace

OSStatus ConvertUnicodeStyledToTextEdit(Handle utf16Text, Handle styleStream, Handle textDest, Handle stylDest)
{
    if (!utf16Text || !textDest)
        return paramErr;
    // Without a destination for styles, the text comes out as UTF-8 and the style stream is not
    // looked at.
    if (!stylDest)
        return ConvertUTF16ToUTF8Handle(utf16Text, textDest);
    // The default conversion builds a stream with one run and calls this function again. That
    // stream is not empty, so the second call goes past this test.
    if (!styleStream || GetHandleSize(styleStream) == 0)
        return ConvertUnicodeToTextEditDefault(utf16Text, textDest, stylDest);
    HandleStates states { utf16Text, styleStream, textDest, stylDest };

    std::vector<UnicodeStyleRun> runs;
    if (OSStatus err = ReadUnicodeStyleRuns(styleStream, &runs))
        return err;
    const Size textUnits = GetHandleSize(utf16Text) / 2;

    std::string out;
    std::vector<ScrpSTElement> elements;
    OSStatus status = noErr;
    Size unit = 0;
    for (std::size_t run = 0; run < runs.size() && status == noErr; ++run) {
        ScrpSTElement e = runs[run].style;
        measure_element(e);
        // Runs share out the text in order and the last ones get what is left: for 10 units, runs
        // of 6 and 8 take 6 and 4. A run that gets nothing still yields an element, and text
        // beyond the last run is not converted.
        const Size units = std::min<Size>(runs[run].length, textUnits - unit);
        // TextEdit counts in bytes of the converted text, so the start is the output length so far
        // and not the UTF-16 position.
        e.scrpStartChar = SInt32(out.size());
        if (units > 0) {
            // A bound of 1 leaves two output bytes for each UTF-16 unit, while Mac Roman uses one
            // byte per character. The source handle is dereferenced anew for each run because
            // measuring can move memory.
            status = convert_bytes(utf16_encoding(), kTextEncodingMacRoman,
                reinterpret_cast<const UInt8*>(*utf16Text) + unit * 2, units * 2, 1, out);
            unit += units;
        }
        // Checked after each run and before either destination is written, so text that is too
        // long leaves both handles as they were.
        if (Size(out.size()) > kMaxTextEditBytes || SInt32(elements.size()) >= kMaxStyleElements)
            return paramErr;
        elements.push_back(e);
    }
    if (status != noErr)
        return status;
    SetHandleSize(textDest, Size(out.size()));
    if (OSStatus err = MemError())
        return err;
    if (!out.empty())
        std::memcpy(*textDest, out.data(), out.size());
    // The 'styl' format is a 2-byte count followed by 20-byte elements, so three elements take 62
    // bytes.
    SetHandleSize(stylDest, Size(2 + 20 * elements.size()));
    if (OSStatus err = MemError())
        return err;
    write_at<SInt16>(reinterpret_cast<UInt8*>(*stylDest), SInt16(elements.size()));
    if (!elements.empty())
        std::memcpy(*stylDest + 2, elements.data(), 20 * elements.size());
    return noErr;
}

OSStatus ReadUnicodeStyleRuns(Handle styleStream, std::vector<UnicodeStyleRun>* runs)
{
    if (!styleStream || !runs)
        return paramErr;
    // The list is emptied before the stream is checked. If a later record proves damaged, the
    // records read before it remain in the list, so it is only complete when noErr is returned.
    runs->clear();
    HandleStates states { styleStream };
    const Size streamSize = GetHandleSize(styleStream);
    const auto* stream = reinterpret_cast<const UInt8*>(*styleStream);
    if (streamSize < kStyleStreamHeaderSize)
        return paramErr;
    const UInt32 runCount = read_at<UInt32>(stream + 16);
    UInt32 offset = read_at<UInt32>(stream + 20);
    for (UInt32 run = 0; run < runCount; ++run) {
        // A record that does not lie whole within the stream makes it damaged.
        if (offset > UInt32(streamSize) || Size(streamSize) - Size(offset) < kStyleRunHeaderSize)
            return paramErr;
        const UInt8* record = stream + offset;
        // This length counts the bytes after the record's first 8. It must cover the rest of the
        // run header and stay within the stream, which also makes the offset move forward on every
        // turn and keeps it from overflowing.
        const UInt32 rest = read_at<UInt32>(record + 4);
        if (rest < kStyleRunHeaderSize - 8 || rest > UInt32(streamSize - offset - 8))
            return paramErr;
        // Each run starts from the default element, so an attribute it lacks is not inherited from
        // the run before.
        UnicodeStyleRun r { read_at<UInt32>(record), default_element() };
        apply_attributes(record + kStyleRunHeaderSize, record + 8 + rest, read_at<UInt32>(record + 12), r.style);
        runs->push_back(r);
        offset += 8 + rest;
    }
    return noErr;
}

OSStatus ConvertUnicodeToTextEditDefault(Handle utf16Text, Handle textDest, Handle stylDest)
{
    if (!utf16Text || !textDest || !stylDest)
        return paramErr;
    Handle stream = NewHandle(0);
    if (!stream)
        return MemError();
    OSStatus status = reset_stream(stream);
    if (status == noErr) {
        // One run over the whole text and no attributes: the default font applies.
        SetHandleSize(stream, kStyleStreamHeaderSize + kStyleRunHeaderSize);
        status = MemError();
    }
    if (status == noErr) {
        // The record is written by hand: its length covers all the text, and the zeroed header
        // gives an attribute count of 0, so ReadUnicodeStyleRuns answers the plain default
        // element.
        auto* h = reinterpret_cast<UInt8*>(*stream);
        const UInt32 units = UInt32(GetHandleSize(utf16Text) / 2);
        write_at<UInt32>(h + 4, units);
        write_at<UInt32>(h + 16, 1);
        UInt8* run = h + kStyleStreamHeaderSize;
        std::memset(run, 0, std::size_t(kStyleRunHeaderSize));
        write_at<UInt32>(run, units);
        write_at<UInt32>(run + 4, UInt32(kStyleRunHeaderSize - 8));
        status = ConvertUnicodeStyledToTextEdit(utf16Text, stream, textDest, stylDest);
    }
    // The temporary stream is disposed of whether or not the conversion succeeded.
    DisposeHandle(stream);
    return status;
}

OSStatus ResetUnicodeStyleStream(Handle styleStream)
{
    if (!styleStream)
        return paramErr;
    HandleStates states { styleStream };
    return reset_stream(styleStream);
}

OSStatus AppendUnicodeStyleRun(Handle styleStream, const ScrpSTElement* element, UInt32 runLength)
{
    if (!styleStream || !element)
        return paramErr;
    HandleStates states { styleStream };
    // A stream shorter than its header was never reset and has no counts to update.
    if (GetHandleSize(styleStream) < kStyleStreamHeaderSize)
        return paramErr;
    std::string name(256, '\0');
    ByteCount nameLength = 0;
    ATSUFontID font = kATSUInvalidFontID;
    // If the family has no font or the font no unique name, an empty name is written and the run
    // is still appended.
    if (ATSUFONDtoFontID(element->scrpFont, Style(element->scrpFace), &font) != noErr
        || ATSUFindFontName(font, kFontUniqueName, kFontNoPlatformCode, kFontNoScriptCode, kFontNoLanguageCode,
               ByteCount(name.size()), name.data(), &nameLength, nullptr)
            != noErr)
        nameLength = 0;
    // The reported length can exceed the buffer, so it is cut to the 256 bytes that were really
    // filled.
    name.resize(std::min<std::size_t>(nameLength, 256));

    std::string attributes;
    auto add = [&](UInt32 tag, const void* value, UInt32 size) {
        attributes.append(reinterpret_cast<const char*>(&tag), 4);
        attributes.append(reinterpret_cast<const char*>(&size), 4);
        attributes.append(static_cast<const char*>(value), size);
    };
    // Whole points become Fixed here, and apply_attributes shifts them back, so 12 returns as 12.
    const Fixed size = Fixed(SInt32(element->scrpSize) << 16);
    add(kATSUSizeTag, &size, sizeof size);
    add(kATSUColorTag, &element->scrpColor, sizeof(RGBColor));
    add(kATSUFontTag, name.data(), UInt32(name.size()));
    // Size, colour and font are written for every run; each face bit that is set adds one more
    // attribute.
    UInt32 count = 3;
    const UInt8 one = 1;
    for (const auto& f : kFaceTags)
        if (element->scrpFace & f.face) {
            add(f.tag, &one, 1);
            ++count;
        }

    const Size old = GetHandleSize(styleStream);
    // With a 10-byte font name, the attributes take 12 bytes for the size, 14 for the colour and
    // 18 for the font, or 44 in all. Each face flag adds 9.
    const Size recordSize = kStyleRunHeaderSize + Size(attributes.size());
    SetHandleSize(styleStream, old + recordSize);
    if (OSStatus err = MemError())
        return err;
    auto* h = reinterpret_cast<UInt8*>(*styleStream);
    UInt8* record = h + old;
    std::memset(record, 0, std::size_t(kStyleRunHeaderSize));
    write_at<UInt32>(record, runLength);
    write_at<UInt32>(record + 4, UInt32(recordSize - 8));
    write_at<UInt32>(record + 12, count);
    std::memcpy(record + kStyleRunHeaderSize, attributes.data(), attributes.size());
    // The header's totals change only after the stream has grown, so an append that runs out of
    // memory leaves the stream as it was.
    write_at<UInt32>(h + 4, read_at<UInt32>(h + 4) + runLength);
    write_at<UInt32>(h + 16, read_at<UInt32>(h + 16) + 1);
    return noErr;
}

OSStatus ConvertUTF8ToUnicodeStyled(Handle utf8Text, Handle utf16Dest, Handle styleStream)
{
    if (!utf8Text || !utf16Dest || !styleStream)
        return paramErr;
    OSStatus status = ConvertUTF8ToUTF16Handle(utf8Text, utf16Dest);
    if (status != noErr)
        return status;
    HandleStates states { styleStream };
    if ((status = reset_stream(styleStream)) != noErr)
        return status;
    const ScrpSTElement e = default_element();
    // The run length is in UTF-16 units, so it is taken from the destination after the conversion
    // and not from the UTF-8 source.
    return AppendUnicodeStyleRun(styleStream, &e, UInt32(GetHandleSize(utf16Dest) / 2));
}

OSStatus ConvertTextEditToUnicodeStyled(Handle text, Handle styl, Handle utf16Dest, Handle styleStream)
{
    if (!text || !utf16Dest || !styleStream)
        return paramErr;
    // A 'styl' handle too small for the count and one element is treated as no styles, and the
    // text is then read as UTF-8.
    if (!styl || GetHandleSize(styl) < Size(2 + sizeof(ScrpSTElement)))
        return ConvertUTF8ToUnicodeStyled(text, utf16Dest, styleStream);
    HandleStates states { text, styl, utf16Dest, styleStream };
    OSStatus status = reset_stream(styleStream);
    if (status != noErr)
        return status;
    const Size textLength = GetHandleSize(text);
    // The count is believed only as far as the handle holds elements.
    const SInt32 count = std::min<SInt32>(read_at<SInt16>(reinterpret_cast<const UInt8*>(*styl)),
        SInt32((GetHandleSize(styl) - 2) / Size(sizeof(ScrpSTElement))));
    // The elements are copied out of the handle, so pointers to them stay valid while the stream
    // grows and blocks move. A negative count gives no elements.
    std::vector<ScrpSTElement> elements(std::size_t(std::max(count, 0)));
    if (!elements.empty())
        std::memcpy(elements.data(), *styl + 2, elements.size() * sizeof(ScrpSTElement));
    std::string out;
    // The first slice begins at byte 0 whatever the first element says. Starts of 0, 5 and 12 in a
    // 20-byte text give the slices 0 to 5, 5 to 12 and 12 to 20.
    Size from = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Each element's text runs on from where the previous one ended to the next one's
        // start (offsets past the text or going back are clamped, so no byte is converted
        // twice or skipped); the last one to the end of the text, whatever its nominal end.
        // All the program's fonts are of the Roman script, so Mac Roman serves every element.
        const Size to = i + 1 < elements.size() ? std::clamp<Size>(elements[i + 1].scrpStartChar, from, textLength)
                                                : textLength;
        // The run's length is what this slice added to the output, halved to give UTF-16 units.
        const std::size_t before = out.size();
        status = convert_bytes(kTextEncodingMacRoman, utf16_encoding(), reinterpret_cast<const UInt8*>(*text) + from,
            to - from, 8, out);
        if (status != noErr)
            break;
        status = AppendUnicodeStyleRun(styleStream, &elements[i], UInt32((out.size() - before) / 2));
        if (status != noErr)
            break;
        from = to;
    }
    // This is reached after a failed slice too: the destination then holds the text converted so
    // far, and the error is returned at the end.
    SetHandleSize(utf16Dest, Size(out.size()));
    if (OSStatus err = MemError())
        return err;
    if (!out.empty())
        std::memcpy(*utf16Dest, out.data(), out.size());
    return status;
}
