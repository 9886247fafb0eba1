/*
 * Carries styled UTF-16 text between a demonstration window's record and the system clipboard,
 * with handles and the Unicode style stream as the form in between. Copying describes each ATSUI
 * style as a 'styl' element, appends it to the stream, converts text and stream to Mac Roman, and
 * clears the clipboard once that has worked. One reading path prefers the Unicode flavours; the
 * pane path takes just the form asked for and builds ATSUI styles from the elements. Working
 * handles belong to an OwnedHandles local to the function, so early returns release them too.
 */
#include "text/ui/ATSUIDemoClipboard.h"

#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/Sound.h"
#include "platform/fonts/Fonts.h"
#include "text/ATSUIAttributes.h"
#include "text/TextEncodingHandles.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Disposes of the handles it holds when it goes.
struct OwnedHandles {
    std::vector<Handle> handles;
    // The handle stays owned by this object, so callers use it but must not dispose of it. Null
    // when memory runs out, and then nothing is recorded for the destructor.
    Handle make(Size size = 0)
    {
        Handle h = NewHandle(size);
        if (h)
            handles.push_back(h);
        return h;
    }
    ~OwnedHandles()
    {
        for (Handle h : handles)
            DisposeHandle(h);
    }
};

// The 'styl' element a run's style stands for: its font family and face, size and colour.
ScrpSTElement element_of(ATSUStyle style)
{
    // The zeros stand when a lookup below fails: font family 0, plain face, black.
    ScrpSTElement e {};
    ATSUFontID font = kATSUInvalidFontID;
    short family = 0;
    Style intrinsic = 0, face = 0;
    if (GetStyleAttribute(style, kATSUFontTag, sizeof font, &font) == noErr
        && ATSUFontIDtoFOND(font, &family, &intrinsic) == noErr)
        e.scrpFont = family;
    (void)GetStyleQDFace(style, &face); // a style without face attributes is plain
    // A 'styl' element has one face byte, so the face built into the font and the face set on the
    // style are merged; bold from either gives the same bit.
    e.scrpFace = UInt8(face | intrinsic);
    Fixed size = 12 << 16;
    (void)GetStyleAttribute(style, kATSUSizeTag, sizeof size, &size); // unset: 12 points
    // Adding half a unit before the shift rounds to whole points: 12.5 is 0xC8000, plus 0x8000 is
    // 0xD0000, which gives 13. The clamp keeps a tiny size from becoming 0.
    e.scrpSize = SInt16(std::clamp<SInt32>((size + 0x8000) >> 16, 1, 32767));
    (void)GetStyleAttribute(style, kATSUColorTag, sizeof e.scrpColor, &e.scrpColor); // unset: black
    return e;
}

OSStatus put_flavor(ScrapRef scrap, ScrapFlavorType flavor, Handle h)
{
    // The call gets the bare pointer, which would go stale if the block moved while the clipboard
    // allocates memory.
    HLock(h);
    const OSStatus err = PutScrapFlavor(scrap, flavor, kScrapFlavorMaskNone, GetHandleSize(h), *h);
    HUnlock(h);
    return err;
}

// The flavour's bytes into the handle; false when the clipboard lacks it.
bool read_flavor(ScrapRef scrap, ScrapFlavorType flavor, Handle into)
{
    Size size = 0;
    if (GetScrapFlavorSize(scrap, flavor, &size) != noErr || size < 0)
        return false;
    SetHandleSize(into, size);
    if (MemError())
        return false;
    HLock(into);
    // The size goes in as the room in the handle and comes back as the bytes delivered, to which
    // the handle is then trimmed. A failed read leaves it empty.
    const bool ok = GetScrapFlavorData(scrap, flavor, &size, *into) == noErr;
    HUnlock(into);
    SetHandleSize(into, ok ? size : 0);
    return ok;
}

}

OSStatus CopyDemoSelection(const DemoWindowRecord& record)
{
    const UniCharArrayOffset size = UniCharArrayOffset(record.text.size());
    const UniCharArrayOffset start = std::min<UniCharArrayOffset>(record.selection.start, size);
    // Both ends are held inside the text: with 10 units, a selection at 8 of length 5 becomes 2
    // units. Since start is at most size, the subtraction cannot wrap.
    const UniCharCount length = std::min<UniCharCount>(record.selection.length, size - start);
    if (length == 0) {
        SysBeep(1);
        return noErr;
    }
    OwnedHandles owned;
    Handle text = owned.make(Size(length * sizeof(UniChar)));
    Handle stream = owned.make();
    Handle macText = owned.make();
    Handle styl = owned.make();
    if (!text || !stream || !macText || !styl)
        return memFullErr;
    std::memcpy(*text, record.text.data() + start, length * sizeof(UniChar));
    if (OSStatus err = ResetUnicodeStyleStream(stream))
        return err;
    // One stream run per style run the selection touches, cut to the selection.
    UniCharArrayOffset runStart = 0;
    // Each run is intersected with the selection. With runs of 5 and 7 units and units 3 to 9
    // selected, the pieces are 3 to 5 and 5 to 9, so the stream gets runs of 2 and 4.
    for (std::size_t i = 0; i < record.runLengths.size() && i < record.runStyles.size(); ++i) {
        const UniCharArrayOffset runEnd = runStart + record.runLengths[i];
        const UniCharArrayOffset from = std::max(runStart, start), to = std::min(runEnd, start + length);
        if (from < to) {
            const ScrpSTElement e = element_of(record.runStyles[i]);
            if (OSStatus err = AppendUnicodeStyleRun(stream, &e, UInt32(to - from)))
                return err;
        }
        runStart = runEnd;
    }
    // Conversion comes before the clipboard is cleared, so a failure here, such as text past the
    // converter's 32000 bytes, leaves the old contents in place.
    if (OSStatus err = ConvertUnicodeStyledToTextEdit(text, stream, macText, styl))
        return err;
    if (OSStatus err = ClearCurrentScrap())
        return err;
    ScrapRef scrap = nullptr;
    // The reference is fetched after clearing because clearing makes earlier scrap references
    // invalid.
    if (OSStatus err = GetCurrentScrap(&scrap))
        return err;
    for (auto [flavor, h] : { std::pair { kDemoUnicodeTextFlavor, text }, std::pair { kDemoUnicodeStyleFlavor, stream },
             std::pair { kDemoPlainTextFlavor, macText }, std::pair { kDemoTextStyleFlavor, styl } })
        if (OSStatus err = put_flavor(scrap, flavor, h))
            return err;
    return noErr;
}

OSStatus ReadDemoClipboard(std::vector<UniChar>* text, Handle styleStream)
{
    if (!text)
        return paramErr;
    // Emptied before anything can fail, so an error return does not leave the caller with old
    // text.
    text->clear();
    OwnedHandles owned;
    Handle unicode = owned.make();
    // A stream passed in is filled directly and stays the caller's; only one made here is disposed
    // of on return.
    Handle stream = styleStream ? styleStream : owned.make();
    if (!unicode || !stream)
        return memFullErr;
    if (OSStatus err = ResetUnicodeStyleStream(stream))
        return err;
    ScrapRef scrap = nullptr;
    bool found = GetCurrentScrap(&scrap) == noErr && read_flavor(scrap, kDemoUnicodeTextFlavor, unicode);
    if (found) {
        if (!read_flavor(scrap, kDemoUnicodeStyleFlavor, stream))
            (void)ResetUnicodeStyleStream(stream); // unstyled Unicode text: no runs
    } else if (scrap) {
        Handle macText = owned.make();
        Handle styl = owned.make();
        if (macText && read_flavor(scrap, kDemoPlainTextFlavor, macText)) {
            const bool styled = styl && read_flavor(scrap, kDemoTextStyleFlavor, styl);
            // A null table makes the converter read the text as UTF-8 instead of Mac Roman. A
            // conversion error counts as nothing found, so the caller gets the message and noErr.
            found = ConvertTextEditToUnicodeStyled(macText, styled ? styl : nullptr, unicode, stream) == noErr;
        }
    }
    if (!found) {
        static constexpr std::u16string_view kNothing = u"Nothing in Clipboard!";
        text->assign(kNothing.begin(), kNothing.end());
        return noErr;
    }
    const auto* units = reinterpret_cast<const UniChar*>(*unicode);
    // The division drops an odd last byte: 7 bytes give 3 units.
    text->assign(units, units + GetHandleSize(unicode) / Size(sizeof(UniChar)));
    return noErr;
}

namespace {

constexpr std::u16string_view kNothingInClipboard = u"Nothing in Clipboard!";
constexpr SInt16 kPaneFontSize = 9;

// A style for a 'styl' element: its family and face, size and colour, set through a
// scratch port as TextEdit would draw them.
OSStatus style_of_element(const ScrpSTElement& e, ATSUStyle* style)
{
    *style = nullptr;
    ATSUFontID font = kATSUInvalidFontID;
    // Receives the part of the face that is still to be set on the style once the font is chosen;
    // element_of joins the two parts again.
    Style remaining = 0;
    if (OSStatus err = GetATSUIFontForFOND(e.scrpFont, Style(e.scrpFace), &font, &remaining))
        return err;
    if (OSStatus err = ATSUCreateStyle(style))
        return err;
    // A size of 0 or less becomes 1 point; 9 points become 0x90000 in Fixed.
    const Fixed size = Fixed(SInt32(std::max<SInt16>(e.scrpSize, 1)) << 16);
    OSStatus err = SetStyleFontAttribute(*style, font, kATSUFontTag);
    if (err == noErr)
        err = SetStyleFixedAttribute(*style, size, kATSUSizeTag);
    if (err == noErr)
        err = SetStyleQDFace(*style, remaining);
    if (err == noErr)
        err = SetStyleColor(*style, &e.scrpColor);
    if (err != noErr) {
        (void)ATSUDisposeStyle(*style); // made here, never shared
        *style = nullptr;
    }
    return err;
}

ScrpSTElement pane_element()
{
    ScrpSTElement e {};
    e.scrpFont = applFont;
    e.scrpSize = kPaneFontSize;
    return e;
}

}

const char* DemoClipboardPaneTitle(DemoClipboardPane pane)
{
    switch (pane) {
    case kDemoPanePlainText: return "TEXT";
    case kDemoPaneStyledText: return "TEXT + styl";
    case kDemoPaneUnicode: return "utxt";
    default: return "utxt + ustl";
    }
}

OSStatus SetDemoClipboardPaneText(DemoWindowRecord& record, DemoClipboardPane pane)
{
    OwnedHandles owned;
    Handle unicode = owned.make();
    Handle stream = owned.make();
    if (!unicode || !stream)
        return memFullErr;
    const bool fromMacText = pane == kDemoPanePlainText || pane == kDemoPaneStyledText;
    const bool styled = pane == kDemoPaneStyledText || pane == kDemoPaneStyledUnicode;
    ScrapRef scrap = nullptr;
    bool found = false;
    if (GetCurrentScrap(&scrap) == noErr && scrap) {
        if (fromMacText) {
            Handle macText = owned.make();
            Handle styl = owned.make();
            // Text without a style table is read as the converter reads unstyled text.
            if (macText && styl && read_flavor(scrap, kDemoPlainTextFlavor, macText)) {
                // The plain pane reads the table too, because its presence decides whether the
                // bytes are taken as Mac Roman or UTF-8. The runs made from it are ignored later,
                // where styled is false.
                const bool table = read_flavor(scrap, kDemoTextStyleFlavor, styl);
                found = ConvertTextEditToUnicodeStyled(macText, table ? styl : nullptr, unicode, stream) == noErr;
            }
        } else if (read_flavor(scrap, kDemoUnicodeTextFlavor, unicode)) {
            found = true;
            if (!read_flavor(scrap, kDemoUnicodeStyleFlavor, stream))
                SetHandleSize(stream, 0);
        }
    }
    std::vector<UniChar> text;
    if (found) {
        const auto* units = reinterpret_cast<const UniChar*>(*unicode);
        text.assign(units, units + GetHandleSize(unicode) / Size(sizeof(UniChar)));
    }
    if (text.empty())
        text.assign(kNothingInClipboard.begin(), kNothingInClipboard.end());

    std::vector<UnicodeStyleRun> runs;
    if (found && styled && GetHandleSize(stream) > 0 && ReadUnicodeStyleRuns(stream, &runs) != noErr)
        runs.clear(); // a damaged stream shows the text unstyled
    UniCharCount covered = 0;
    std::vector<UnicodeStyleRun> kept;
    for (const UnicodeStyleRun& r : runs) {
        // Runs are cut to the text: with 10 units, runs of 6 and 8 become 6 and 4. As covered
        // cannot pass the text's size, the subtraction does not wrap, and runs with nothing left
        // are dropped.
        const UniCharCount length = std::min<UniCharCount>(r.length, UniCharCount(text.size()) - covered);
        if (length > 0)
            kept.push_back({ UInt32(length), r.style });
        covered += length;
    }
    // The lengths must add up to the whole text. Without runs one default run covers it; if runs
    // of 4 and 3 cover 7 of 10 units, the last grows to 6.
    if (kept.empty())
        kept.push_back({ UInt32(text.size()), pane_element() });
    else if (covered < text.size())
        kept.back().length += UInt32(text.size() - covered);

    std::vector<UniCharCount> lengths;
    std::vector<ATSUStyle> styles;
    for (const UnicodeStyleRun& r : kept) {
        ATSUStyle style = nullptr;
        // All styles are made before the record is touched, so a failure here leaves the window's
        // text and runs as they were.
        if (OSStatus err = style_of_element(r.style, &style)) {
            for (ATSUStyle made : styles)
                (void)ATSUDisposeStyle(made); // never handed to the record
            return err;
        }
        lengths.push_back(r.length);
        styles.push_back(style);
    }
    return SetDemoWindowText(record, text, lengths, styles);
}
