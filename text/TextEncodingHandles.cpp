#include "text/TextEncodingHandles.h"

#include "platform/core/MacErrors.h"
#include "platform/core/TextEncodings.h"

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
    HUnlock(dest);
    SetHandleSize(dest, length * bound);
    status = MemError();
    ByteCount produced = 0;
    if (status == noErr) {
        MoveHHi(source);
        HLock(source);
        MoveHHi(dest);
        HLock(dest);
        ByteCount consumed = 0;
        status = TECConvertText(converter, reinterpret_cast<ConstTextPtr>(*source), ByteCount(length), &consumed,
            reinterpret_cast<TextPtr>(*dest), ByteCount(length * bound), &produced);
        HUnlock(dest);
    }
    SetHandleSize(dest, Size(produced));
    TECDisposeConverter(converter);
    HSetState(source, sourceState);
    HSetState(dest, destState);
    return status;
}
}

OSStatus ConvertUTF16ToUTF8Handle(Handle utf16Source, Handle utf8Dest)
{
    return convert_handle(utf16Source, utf8Dest, unicode_encoding(kUnicode16BitFormat),
        unicode_encoding(kUnicodeUTF8Format), 4);
}

OSStatus ConvertUTF8ToUTF16Handle(Handle utf8Source, Handle utf16Dest)
{
    return convert_handle(utf8Source, utf16Dest, unicode_encoding(kUnicodeUTF8Format),
        unicode_encoding(kUnicode16BitFormat), 8);
}
