// Drawing the current document's objects back to front (the front-most, the head, is drawn
// last): styled objects through the renderer, picture and image objects from their
// pictures, with the group bounds brought up to date afterwards.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// Returns 1. The two leading words are not read. The active object and the current object
// settings are as they were afterwards.
SInt16 DrawAllObjects(SInt32 unused1, SInt32 unused2, CGrafPtr port, GWorldPtr maskWorld, SInt32 renderOption,
    Boolean pathEditing, Boolean markedOnly, SInt32* tolerance, Point start, UInt8 renderFlag, CGContextRef context);
void DrawPictureObject(ObjectRecHandle h, GWorldPtr maskWorld, CGContextRef context);
void DrawObjectPictureAtOrigin(ObjectRecHandle h);
// 1 when finished, 0 when cancelled or failed.
SInt16 RebuildAllObjectCaches(SInt16 progressStart, SInt16 progressEnd, SInt32 a, SInt32 b);
