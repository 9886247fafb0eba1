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
