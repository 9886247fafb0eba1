/*
 * Picks a default name from an object's kind and shape, and converts names between Mac Roman bytes
 * and the UTF-16 units kept in the object's record. Defaults come from the message list, with
 * built-in English words as fallback. Default and caller-given names pass through one store
 * routine, which applies the length limit. A null or empty handle leaves the setters without
 * effect.
 */
#include "model/ObjectNames.h"
#include "cocoa/text/CocoaTypes.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ObjectAccess.h"
#include "platform/core/MacRoman.h"

#include <cstring>

namespace {

char16_t from_mac_roman(UInt8 b) { return char16_t(lv::mac_roman_to_unicode(b)); }
UInt8 to_mac_roman(char16_t c) { return lv::unicode_to_mac_roman(c, '?'); }

struct DefaultName {
    SInt16 item; // of the message list; 0: no name
    const char* fallback; // when the program's messages are missing
};

// Default names by kind and shape.
DefaultName default_name(ObjectRecHandle h, bool& fromText)
{
    // Raised only for a text object without a custom path; one with a custom path is named "Path"
    // like a panel.
    fromText = false;
    unsigned k = lv::kind_of(h);
    if (IsTextKind(k)) {
        if ((*h)->customPathHandle)
            return { 425, "Path" };
        fromText = true;
        return { 419, "Text" };
    }
    if (k == kPictureObject || IsImageKind(k))
        return { 421, "Picture" };
    if (IsPanelKind(k)) {
        if ((*h)->customPathHandle)
            return { 425, "Path" };
        PanelObjectData* p = lv::panel_data(h);
        // Missing panel data becomes -1 and so, like shape kind 4, ends as "Shape".
        switch (p ? p->panelShapeKind : -1) {
        case 0:
            return { 426, "Rectangle" };
        case 1:
            return { 427, "Rounded Rectangle" };
        case 2:
            return { 428, "Oval" };
        case 3:
            return { 423, "Polygon" };
        case 5:
            return { 424, "Star" };
        default:
            return { 420, "Shape" };
        }
    }
    return { 0, "" };
}

void store_mac_roman_name(ObjectRecHandle h, const UInt8* bytes, size_t length)
{
    UniStr23& name = (*h)->objectName;
    // A 40-byte name keeps its first 23 bytes; units past the new length keep their old contents.
    name.length = UInt16(length < 23 ? length : 23);
    for (UInt16 i = 0; i < name.length; ++i)
        name.unicode[i] = from_mac_roman(bytes[i]);
}

}

namespace {

void store_default_name(ObjectRecHandle h, const DefaultName& name)
{
    if (name.item > 0) {
        GetMessageString(name.item);
        // A zero length byte means no message text was obtained, so the fallback is stored
        // instead.
        if (gMessageString[0] > 0) {
            store_mac_roman_name(h, gMessageString + 1, gMessageString[0]);
            return;
        }
    }
    store_mac_roman_name(h, reinterpret_cast<const UInt8*>(name.fallback), std::strlen(name.fallback));
}

}

void SetInitialObjectName(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    bool fromText;
    store_default_name(h, default_name(h, fromText));
}

void SetDefaultObjectName(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    bool fromText;
    DefaultName name = default_name(h, fromText);
    if (fromText) {
        GetObjectTextCharacters(h);
        return;
    }
    store_default_name(h, name);
}

void SetObjectName(ObjectRecHandle h, ConstStr255Param name)
{
    if (!h || !*h)
        return;
    store_mac_roman_name(h, name + 1, name[0]);
}

void GetObjectNamePString(ObjectRecHandle h, Str255 name)
{
    // Set first so that a null object yields an empty string.
    name[0] = 0;
    if (!h || !*h)
        return;
    const UniStr23& n = (*h)->objectName;
    // The stored length is capped again so a larger value cannot read past the 23 units.
    UInt16 length = n.length < 23 ? n.length : 23;
    for (UInt16 i = 0; i < length; ++i)
        name[1 + i] = to_mac_roman(n.unicode[i]);
    name[0] = UInt8(length);
}
