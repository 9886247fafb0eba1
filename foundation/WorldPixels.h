// The pixels of an offscreen world as plain 0xAARRGGBB words, and worlds made from such
// words: the form the image file writers and readers exchange with the program.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#include <cstddef>
#include <vector>

namespace lv {

// The world's pixels, top row first, width x height words; a world of another depth is
// copied through a 32-bit world first. With `opaque` every alpha is 255 (QuickDraw's own
// drawing leaves the alpha byte as it finds it). False when the world has no pixels.
bool world_words(GWorldPtr world, std::vector<UInt32>& words, std::size_t& width, std::size_t& height, bool opaque);

// Makes a 32-bit world opaque over white: what its (premultiplied) pixels leave
// transparent becomes white. Other depths are left as they are.
void flatten_world_on_white(GWorldPtr world);

// A new 32-bit world of (0, 0, height, width) holding the words. memFullErr when it cannot
// be made; *outWorld is then null.
OSErr new_world_from_words(const UInt32* words, std::size_t width, std::size_t height, GWorldPtr* outWorld);

}
