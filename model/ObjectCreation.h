// Making, copying and freeing objects. A new object is inserted at the head of the list
// (front-most) and becomes the active object; its content record, style and name are set
// by kind.
#pragma once

#include "model/ObjectKinds.h"

// 1 on success; 0 when memory runs out, and then the list is as it was.
SInt16 NewObject(Rect r, unsigned kind, Handle picture, Boolean active, SInt16 defaultTextItem);
// A copy of the source moved by (dh, dv) at the head of the list, made active; 0 for an
// empty list.
SInt16 DuplicateObject(ObjectRecHandle source, SInt16 dh, SInt16 dv);
// Frees an object that is no longer in the list, with what it owns.
void DisposeObject(ObjectRecHandle h);
void UpdateObjectDocumentGeometry(ObjectRecHandle h);
void UpdateObjectRectsFromShape(ObjectRecHandle h);
void NewAlignmentTestObject();

namespace lv {

// Gives a styled object the style of a library entry; with `stroke`, its outline, fill and
// inline (and their shadows) become strokes.
void copy_library_style(ObjectRecHandle h, SInt32 entryIndex, Boolean stroke);

// The page-wide helper objects (box face, alignment test, page size dummy, template).
struct PageObjectKind {
    SInt32 libraryEntry;
    UInt8 opacity;
    const char* name;
    Boolean* flag; // set once the object exists
};

// A new panel over the page at the head of the list, active and alone selected, marked,
// stroked in the kind's library style and named; null when memory runs out.
ObjectRecHandle new_page_object(const PageObjectKind& kind);

}
