// Pictures and images as fills of styled objects: picture and image objects turned into
// image-filled panels, catalogue images given to a panel or a style element, text on a
// path turned into a path panel, and the reference rectangles that keep an image fill
// placed while its object changes.
//
// An element's image field holds a picture handle (positive; the object owns it) or the
// bitwise complement of an image index of the document's catalogue (negative), the
// element's colour slot then holding the index itself.
#pragma once

#include "model/ObjectKinds.h"

extern Rect gImageSrcReferenceRect;
extern Rect gCropSrcReferenceRect;

void ConvertPictureToPanel(ObjectRecHandle h, Boolean force, Boolean transparent);
void ConvertImageObjectToPanel(ObjectRecHandle h, Boolean transparent);
void MakeImageFillPanel(ObjectRecHandle h, SInt32 imageIndex, Boolean transparent);
void SetElementImageFill(ObjectRecHandle h, SInt32 imageIndex, Boolean transparent);
void SetFillSeriesImage(ObjectRecHandle h, SInt32 imageIndex, SInt32 slot);
void ConvertTextPathToPanel(ObjectRecHandle h);
void UpdateImageSrcReferenceRect(ObjectRecHandle h);
void RemapImageSrcReferenceRect(ObjectRecHandle h);
// How many fill parts of the object's style use the image (0 for kinds below 7 and for
// image 0).
SInt32 CountImageUsesInStyle(ObjectRecHandle h, SInt32 imageID);
