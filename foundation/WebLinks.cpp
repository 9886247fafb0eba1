/*
 * Copies the web addresses from the string list into fixed slots, and hands an address to the
 * opener installed in the call slot.
 */
#include "foundation/WebLinks.h"

#include "platform/files/Resources.h"

#include <algorithm>
#include <cstring>

Str63 gWebLinks[kWebLinkCount];

lv::UpwardCall<SInt16(ConstStr255Param)> lv::open_web_link_call;

namespace {

constexpr SInt16 kWebLinkStrings = 273;
constexpr SInt16 kUnusedWebLink = 11;

}

void LoadWebLinkStrings()
{
    for (SInt16 i = 1; i <= kWebLinkCount; ++i) {
        Str63& slot = gWebLinks[i - 1];
        slot[0] = 0;
        if (i == kUnusedWebLink)
            continue;
        Str255 s {};
        GetIndString(s, kWebLinkStrings, i);
        // The slot has room for 63 characters after its length byte, so a 200-character string
        // keeps its first 63.
        slot[0] = std::min<UInt8>(s[0], 63);
        std::memcpy(slot + 1, s + 1, slot[0]);
    }
}

SInt16 OpenWebLink(ConstStr255Param address) { return lv::open_web_link_call(address); }
