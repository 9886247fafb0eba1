// Object kinds (the `type` byte of ObjectRec) and the kind classes used throughout.
// Every predicate answers false for a null handle.
#pragma once

#include "model/ObjectRecords.h"

enum ObjectKind : UInt8 {
    kFrameObject = 6,
    kCircleTextObject = 7,
    kTextObject = 8,
    kPanelObject = 9,
    kCirclePanelObject = 10,
    kPictureObject = 11,
    kGroupBeginMarker = 18,
    kGroupEndMarker = 19,
    kImageObjectA = 20,
    kImageObjectB = 21,
    kFirstInvalidObjectKind = 22,
};

// The classes as predicates on a kind value.
constexpr bool IsStyledKind(unsigned k) { return k >= 7 && k <= 10; }
constexpr bool IsTextKind(unsigned k) { return k == 7 || k == 8; }
constexpr bool IsPanelKind(unsigned k) { return k == 9 || k == 10; }
constexpr bool IsDrawableKind(unsigned k) { return (k >= 7 && k <= 11) || k == 20; }
constexpr bool IsImageKind(unsigned k) { return k == 20 || k == 21; }
constexpr bool IsStyledOrImageKind(unsigned k) { return IsStyledKind(k) || IsImageKind(k); }

Boolean IsStyledObject(ObjectRecHandle h);        // 7-10
Boolean IsTextObject(ObjectRecHandle h);          // 7-8
Boolean IsPanelObject(ObjectRecHandle h);         // 9-10
Boolean ObjectIsPanel(ObjectRecHandle h);         // 9-10; the handle must not be null
Boolean IsDrawableObject(ObjectRecHandle h);      // 7-11, 20: may carry alternate states
Boolean IsImageObject(ObjectRecHandle h);         // 20-21
Boolean IsStyledOrImageObject(ObjectRecHandle h); // 7-10, 20-21
// Every kind below 22; false for a null or empty handle. The document reader uses it on
// stored records.
Boolean IsValidObjectKind(ObjectRecHandle h);
