// The area a picture's pixels cover, as a region.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Replaces the region with the pixels of the picture drawn into r that are not white;
// empty when the picture cannot be drawn (no picture, no memory for the scratch world).
void MakePictureRegion(const Rect* r, RgnHandle region, PicHandle picture);
