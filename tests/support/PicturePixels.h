// A picture's pixels as the program draws it: played at its own frame into a 32-bit world.
// For tests of programs that link the program library.
#pragma once

#include "foundation/QDStateSavers.h"
#include "foundation/WorldPixels.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv::test {

// Opaque words (alpha forced) unless `keepAlpha`; an empty image when nothing can be drawn.
inline Image picture_pixels(PicHandle picture, bool keepAlpha = false)
{
    Image out;
    Rect frame {};
    if (!picture || !QDGetPictureBounds(picture, &frame))
        return out;
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world)
        return out;
    {
        StSaveGWorld saved;
        SetGWorld(world, nullptr);
        DrawPicture(picture, &frame);
    }
    std::vector<UInt32> words;
    std::size_t w = 0, h = 0;
    if (lv::world_words(world, words, w, h, !keepAlpha)) {
        out = Image(int(w), int(h));
        out.pixels.assign(words.begin(), words.end());
    }
    DisposeGWorld(world);
    return out;
}

}
