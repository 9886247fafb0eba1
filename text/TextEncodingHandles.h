// Conversions of text held in handles between UTF-8 and UTF-16 (host-order units).
// Every handle touched comes back in the lock state it had on entry.
#pragma once

#include "platform/core/Memory.h"

// The destination receives the UTF-8 form of the UTF-16 source, sized exactly to the
// bytes produced. -50 when either handle is none; a memory error leaves the source as
// it was and the destination empty.
OSStatus ConvertUTF16ToUTF8Handle(Handle utf16Source, Handle utf8Dest);
// The destination receives the UTF-16 form of the UTF-8 source, sized exactly to the
// bytes produced (the style browser relies on it). Malformed UTF-8 becomes U+FFFD.
OSStatus ConvertUTF8ToUTF16Handle(Handle utf8Source, Handle utf16Dest);
