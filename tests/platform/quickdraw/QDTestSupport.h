// Small helpers of the QuickDraw tests: a world that is current for one scope, and its
// pixels as an image for the image predicate.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "support/ImagePredicate.h"

#include <string>
#include <vector>

namespace lv::test {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

inline const std::vector<std::pair<char, std::uint32_t>>& bw_legend()
{
    static const std::vector<std::pair<char, std::uint32_t>> legend = { { '#', kBlack }, { '.', kWhite } };
    return legend;
}

// A world made current for the scope and erased to white; the previous world comes back.
class WorldScope {
public:
    WorldScope(int width, int height, int depth = 32, CTabHandle table = nullptr)
        : WorldScope(Rect { 0, 0, short(height), short(width) }, depth, table)
    {
    }
    WorldScope(Rect bounds, int depth = 32, CTabHandle table = nullptr)
    {
        GetGWorld(&m_savedPort, &m_savedDevice);
        EXPECT_EQ(NewGWorld(&m_world, short(depth), &bounds, table, nullptr, 0), noErr);
        SetGWorld(m_world, nullptr);
        EraseRect(&bounds);
    }
    ~WorldScope()
    {
        SetGWorld(m_savedPort, m_savedDevice);
        DisposeGWorld(m_world);
    }
    GWorldPtr world() const { return m_world; }
    const BitMap* bits() const { return GetPortBitMapForCopyBits(m_world); }

private:
    GWorldPtr m_world = nullptr;
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
};

// The world's pixels as 0xAARRGGBB words (read through GetCPixel for other depths).
inline Image image_of(GWorldPtr world)
{
    Rect r;
    GetPortBounds(world, &r);
    Image img(r.right - r.left, r.bottom - r.top);
    PixMapHandle pm = GetGWorldPixMap(world);
    if ((*pm)->pixelSize == 32) {
        const char* base = GetPixBaseAddr(pm);
        long rb = GetPixRowBytes(pm);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.at(x, y) = reinterpret_cast<const std::uint32_t*>(base + y * rb)[x];
        return img;
    }
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    Rect b = (*pm)->bounds;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            RGBColor c;
            GetCPixel(short(b.left + x), short(b.top + y), &c);
            img.at(x, y) = 0xFF000000u | (std::uint32_t(c.red >> 8) << 16) | (std::uint32_t(c.green >> 8) << 8) | (c.blue >> 8);
        }
    SetGWorld(savedPort, savedDevice);
    return img;
}

inline ::testing::AssertionResult WorldMatches(const std::string& name, GWorldPtr world, const std::vector<std::string>& art)
{
    Image actual = image_of(world);
    Image expected = image_from_art(art, bw_legend());
    return ImagesMatch(name, actual.view(), expected.view());
}

}
