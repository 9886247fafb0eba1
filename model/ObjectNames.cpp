#include "model/ObjectNames.h"
#include "cocoa/ObjectTextBridge.h"
#include "model/ObjectAccess.h"
#include "platform/core/MacRoman.h"

#include <cstring>

namespace {

char16_t from_mac_roman(UInt8 b) { return char16_t(lv::mac_roman_to_unicode(b)); }
UInt8 to_mac_roman(char16_t c) { return lv::unicode_to_mac_roman(c, '?'); }

// Default names by kind and shape.
// FIXME: read from the message list (items 419-428) once the program's messages exist.
const char* default_name_text(ObjectRecHandle h, bool& fromText)
{
    fromText = false;
    unsigned k = lv::kind_of(h);
    if (IsTextKind(k)) {
        if ((*h)->customPathHandle)
            return "Path";
        fromText = true;
        return "Text";
    }
    if (k == kPictureObject || IsImageKind(k))
        return "Picture";
    if (IsPanelKind(k)) {
        if ((*h)->customPathHandle)
            return "Path";
        PanelObjectData* p = lv::panel_data(h);
        switch (p ? p->panelShapeKind : -1) {
        case 0:
            return "Rectangle";
        case 1:
            return "Rounded Rectangle";
        case 2:
            return "Oval";
        case 3:
            return "Polygon";
        case 5:
            return "Star";
        default:
            return "Shape";
        }
    }
    return "";
}

void store_mac_roman_name(ObjectRecHandle h, const UInt8* bytes, size_t length)
{
    UniStr23& name = (*h)->objectName;
    name.length = UInt16(length < 23 ? length : 23);
    for (UInt16 i = 0; i < name.length; ++i)
        name.unicode[i] = from_mac_roman(bytes[i]);
}

}

void SetInitialObjectName(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    bool fromText;
    const char* text = default_name_text(h, fromText);
    store_mac_roman_name(h, reinterpret_cast<const UInt8*>(text), std::strlen(text));
}

void SetDefaultObjectName(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    bool fromText;
    const char* text = default_name_text(h, fromText);
    if (fromText) {
        GetObjectTextCharacters(h);
        return;
    }
    store_mac_roman_name(h, reinterpret_cast<const UInt8*>(text), std::strlen(text));
}

void SetObjectName(ObjectRecHandle h, ConstStr255Param name)
{
    if (!h || !*h)
        return;
    store_mac_roman_name(h, name + 1, name[0]);
}

void GetObjectNamePString(ObjectRecHandle h, Str255 name)
{
    name[0] = 0;
    if (!h || !*h)
        return;
    const UniStr23& n = (*h)->objectName;
    UInt16 length = n.length < 23 ? n.length : 23;
    for (UInt16 i = 0; i < length; ++i)
        name[1 + i] = to_mac_roman(n.unicode[i]);
    name[0] = UInt8(length);
}
