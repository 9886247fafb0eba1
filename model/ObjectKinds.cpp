/*
 * Answers kind questions about object handles by reading the record's type and passing it to the
 * constexpr class predicates. A null or emptied handle reads as kind 0, which lies in no class, so
 * it gets false.
 */
#include "model/ObjectKinds.h"

namespace {
// The kind of a live record, or 0 (no kind) for a null or emptied handle.
unsigned kind_of(ObjectRecHandle h)
{
    if (!h)
        return 0;
    ObjectRec* rec = *h;
    return rec ? rec->type() : 0;
}
}

Boolean IsStyledObject(ObjectRecHandle h) { return IsStyledKind(kind_of(h)); }
Boolean IsTextObject(ObjectRecHandle h) { return IsTextKind(kind_of(h)); }
Boolean IsPanelObject(ObjectRecHandle h) { return IsPanelKind(kind_of(h)); }
Boolean ObjectIsPanel(ObjectRecHandle h) { return IsPanelKind(kind_of(h)); }
Boolean IsDrawableObject(ObjectRecHandle h) { return IsDrawableKind(kind_of(h)); }
Boolean IsImageObject(ObjectRecHandle h) { return IsImageKind(kind_of(h)); }
Boolean IsStyledOrImageObject(ObjectRecHandle h) { return IsStyledOrImageKind(kind_of(h)); }

Boolean IsValidObjectKind(ObjectRecHandle h)
{
    // Tested here because the substitute kind 0 is below 22 and would pass as valid.
    if (!h || !*h)
        return false;
    return (*h)->type() < kFirstInvalidObjectKind;
}
