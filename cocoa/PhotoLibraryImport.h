// Photos of the desktop's photo library placed into the front document: a photo of the
// album the fill-type popup shows becomes the image of a styled object's element.
#pragma once

#include "model/ObjectRecords.h"

// Imports photo `imageIndex` (from 0) of the current album into the front document as the
// image of the target's element being edited (the style workshop's page and element).
// Nothing happens for an index outside the album, a target that is not a styled object,
// or a photo whose file is missing or not a readable image.
void ImportIPhotoImageRecord(SInt32 imageIndex, ObjectRecHandle target);
