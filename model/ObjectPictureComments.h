// Objects carried inside QuickDraw pictures: each object travels as a run of picture
// comments holding its records (in stored byte order, references cleared), so the
// program can rebuild it from the clipboard while other programs see only the drawing.
// PostScript text passes through pictures the same way, or straight to the printer.
#pragma once

#include "model/ObjectKinds.h"

enum : SInt16 {
    kObjectRecComment = 19536,
    kObjectContentComment = 19533,
    kObjectZoomComment = 19535,
    kObjectPictureEndComment = 19538,
    kObjectExtraDataComment = 19545,
    kPanelPathComment = 19546,
    kTextPathComment = 19547,
    kObjectRTFDComment = 19550,
    kPostScriptHandleComment = 192,
};

// Writes the object's comments (and its picture) into the picture being recorded;
// returns 1.
SInt16 WriteObjectPictComments(ObjectRecHandle h);
// Passes a handle of PostScript text on: to the printer while printing to a PostScript
// printer (kind 192), else as picture comment `kind`. An odd size is padded with a zero
// byte for the comment; the handle has its own size again afterwards.
void EmitPostScriptHandle(SInt16 kind, SInt32 size, Handle postScript);
