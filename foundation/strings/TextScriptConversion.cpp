/*
 * Re-encodes a text record through a temporary buffer and updates the shared encoding state only
 * once the new text is in place, so an early error leaves both as they were.
 */
#include "foundation/strings/TextScriptConversion.h"

#include "foundation/strings/FontScript.h"
#include "platform/core/TextEdit.h"

#include <vector>

TextEncoding gTextEditEncoding = kTextEncodingMacRoman;
UInt8 gConvertTextOnDisplay = 0;

OSStatus ConvertTextToFontScript(TEHandle te, TextEncoding from)
{
    if (!te || !*te || !(*te)->hText || (*te)->teLength <= 0 || from == TextEncoding(gCurrentFontScript))
        return noErr;
    TECObjectRef converter = nullptr;
    if (OSStatus err = TECCreateConverter(&converter, from, TextEncoding(gCurrentFontScript)))
        return err;
    // The whole text is converted, however long; a result a text record cannot hold leaves
    // the text as it was rather than cut.
    const std::vector<UInt8> source(reinterpret_cast<const UInt8*>(*(*te)->hText),
        reinterpret_cast<const UInt8*>(*(*te)->hText) + (*te)->teLength);
    // Room for four output bytes per input byte and a little more: 100 bytes get 416. If that is
    // still too small, the check on the bytes read reports it.
    std::vector<UInt8> converted(source.size() * 4 + 16);
    ByteCount read = 0, written = 0;
    OSStatus err = TECConvertText(converter, source.data(), ByteCount(source.size()), &read, converted.data(),
        ByteCount(converted.size()), &written);
    (void)TECDisposeConverter(converter); // disposing of a converter changes nothing else
    if (err == noErr && read != source.size())
        err = kTECOutputBufferFullStatus;
    if (err != noErr)
        return err;
    // A text record keeps its length in a signed 16-bit field, so 32767 bytes is the limit.
    if (written > 32767)
        return kTECOutputBufferFullStatus;
    TESetText(converted.data(), SInt32(written), te);
    if (OSErr memErr = MemError())
        return memErr;
    // Set last, so that the recorded encoding does not run ahead of the text; clearing the flag
    // tells the display hooks that nothing is left to convert.
    gTextEditEncoding = TextEncoding(gCurrentFontScript);
    gConvertTextOnDisplay = 0;
    return noErr;
}

void lv::set_text_record_font(TEHandle te, SInt16 font, SInt16 face)
{
    if (!te || !*te)
        return;
    (*te)->txFont = font;
    (*te)->txFace = face;
}

void lv::reset_text_script_conversion()
{
    gTextEditEncoding = kTextEncodingMacRoman;
    gConvertTextOnDisplay = 0;
    gCurrentFontScript = 0;
}
