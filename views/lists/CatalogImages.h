// Files of a document's image catalogue: copying an image into the document's template
// folder, turning a layered image's pixels composited over white back into colour and
// alpha, and the release procedure of pixel buffers wrapped in Quartz images.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstddef>

struct WindowControlBlock;

// Copies the file of catalogue image `imageID` of the document into the same document's
// template folder, keeping its name and replacing a file of that name. noErr when copied;
// coreFoundationUnknownErr (-4960) when there is no document or the catalogue does not
// list the image; paramErr for a name that is not one plain file name (a document never
// reaches outside its package); the file error when the copy fails.
OSStatus CopyCatalogImageToTemplateFolder(WindowControlBlock* block, SInt16 imageID);

// Undoes compositing over white: each pixel's colour channels c become
// c x 255 / a + 255 - 65025 / a, kept within 0..255, and the alpha a goes into the top
// byte; a pixel with alpha 0 becomes 0. `colour` holds 0xXXRRGGBB words, `alpha` one
// byte a pixel.
void UnpremultiplyOverWhite(UInt32* colour, const UInt8* alpha, std::size_t count);

// The release procedure of a Quartz data provider over a buffer made with NewPtr.
void DisposePixelBufferReleaseProc(void* info, const void* data, std::size_t size);
