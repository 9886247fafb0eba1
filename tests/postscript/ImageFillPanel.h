// A panel filled with a picture of four coloured quadrants, stretched once over it, and
// the count of each quadrant's colour in a rendering: an output that shows the picture
// has all four, one that paints the fill flat has only the part's own colour.
#pragma once

#include "render/RenderFixture.h"

#include "model/ObjectAccess.h"

#include <cstring>

namespace lv::test {

// Top-left red, top-right green, bottom-left blue, bottom-right yellow, recorded as the
// program records pictures.
inline PicHandle quadrant_picture()
{
    Rect frame = { 0, 0, 64, 64 };
    PageWorld world(frame);
    PicHandle picture = OpenPicture(&frame);
    const RGBColor colours[4] = { { 0xFFFF, 0, 0 }, { 0, 0xC000, 0 }, { 0, 0, 0xFFFF }, { 0xFFFF, 0xFFFF, 0 } };
    for (int q = 0; q < 4; ++q) {
        RGBForeColor(&colours[q]);
        Rect r = { SInt16(q >= 2 ? 32 : 0), SInt16(q & 1 ? 32 : 0), SInt16(q >= 2 ? 64 : 32), SInt16(q & 1 ? 64 : 32) };
        PaintRect(&r);
    }
    ClosePicture();
    return picture;
}

// The style's main fill becomes the picture, which the style holds (the caller disposes
// of it after the object).
inline void give_image_fill(ObjectRecHandle h, PicHandle picture)
{
    StyleRecord& s = lv::styled_prefix(h)->style;
    s.mainFillTextureType.set_fillKind(2);
    s.mainFillTextureType.set_tileKind(2);
    const SInt32 image = SInt32(Handle(picture).ref());
    std::memcpy(&s.mainFillImage, &image, 4);
    MarkObjectChanged(h, true);
}

struct QuadrantCounts {
    int red = 0, green = 0, blue = 0, yellow = 0, black = 0;
};

inline QuadrantCounts count_quadrant_colours(const Image& img)
{
    QuadrantCounts n;
    for (std::uint32_t p : img.pixels) {
        const int b = int(p & 0xFF), g = int((p >> 8) & 0xFF), r = int((p >> 16) & 0xFF);
        n.red += r > 200 && g < 80 && b < 80;
        n.green += g > 150 && r < 80 && b < 80;
        n.blue += b > 200 && r < 80 && g < 80;
        n.yellow += r > 200 && g > 200 && b < 80;
        n.black += r < 60 && g < 60 && b < 60;
    }
    return n;
}

}
