// Kept apart from the other string-object routines: it is the only one that reads
// resources.
#include "foundation/strings/CFStringFormatting.h"
#include "platform/files/Resources.h"

CFMutableStringRef NewMutableCFStringFromStringList(SInt16 listID, SInt16 index)
{
    Str255 item;
    item[0] = 0;
    GetIndString(item, listID, index);
    CFStringRef s = CFStringCreateWithPascalString(nullptr, item, kCFStringEncodingMacRoman);
    CFMutableStringRef copy = CFStringCreateMutableCopy(nullptr, 0, s);
    CFRelease(s);
    return copy;
}
