/*
 * Turns a row of one of four lists into a description of what to show, writes that choice into the
 * controls, and makes the source that delivers the picture. Applying a choice and creating its
 * source are separate steps that share no state, so a caller has to give both the same row.
 * Creation tries the camera, then the bundle's file, then a picture computed here. Computed
 * pictures depend only on name and size, so drawing one again gives the same pixels.
 */
#include "visualizer/VisualizerSurroundings.h"

#include "platform/files/Bundle.h"
#include "visualizer/MediaSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

using Choice = VisualizerSourceChoice;

// The rows of each list, in order. A choice is a still picture, a composition ("qtz"),
// the camera or the system movie (no name).
Choice backdrop_a(int row)
{
    // The values are positional, in the field order of VisualizerSourceChoice, so reordering that
    // struct breaks these tables without an error wherever the types still fit. Row 3 reads:
    // projection 2, mirroring not allowed, mirror off, zoom 1.36. Fields left out keep their
    // defaults.
    switch (row) {
    case 0: return { "Document", "GoldFloor", "jpg", 0, 0, 0, 0, false, true };
    case 1: return { "Stage", "StageA", "jpg", 0, 0, 0 };
    case 2: return { "Red Nebula", "RedNebula", "jpg", 0, 0, 0 };
    case 3: return { "Cathedral Panorama", "CathedralPanorama", "jpg", 2, 0, 0, 1.36f };
    case 4: return { "Camera", "ZQCamera", "qtz", 0, 1, 0, 0, false, false, true };
    case 5: return { "Movie", nullptr, nullptr, 0, 0, 0 };
    default: return { "Raindrops", "Raindrops", "qtz", 0, 0, 0 };
    }
}

// Unlike the first backdrop's rows, these mostly leave both mirror fields at -1, so the new source
// keeps its own setting; the camera row alone allows mirroring and turns it on.
Choice backdrop_b(int row)
{
    switch (row) {
    case 0: return { "Wood Floor", "WoodFloor", "jpg", 0 };
    case 1: return { "Stage", "StageB", "jpg", 0 };
    case 2: return { "Sunset Over Water", "SunsetOverWater", "jpg", 0 };
    case 3: return { "City Lights Panorama", "CityLightsPano", "jpg", 1, -1, -1, 1.36f };
    case 4: return { "Camera", "ZQCamera", "qtz", 0, 1, 1, 0, false, false, true };
    case 5: return { "Movie", nullptr, nullptr, 0 };
    default: return { "Clouds", "Clouds", "qtz", 1, -1, -1, 1.5f, true };
    }
}

// The projection is -1 throughout, as only backdrops have one.
Choice reflection(int row)
{
    switch (row) {
    case 0: return { "Church", "churchlatlong", "jpg", -1, 0, 0 };
    case 1: return { "Cathedral Panorama", "CathedralPanorama", "jpg", -1, 0, 0 };
    case 2: return { "Green Glass", "GreenGlassCondensation", "jpg", -1, 0, 0 };
    case 3: return { "Camera", "ZQCamera", "qtz", -1, 1, 0, 0, false, false, true };
    case 4: return { "Movie", nullptr, nullptr, -1, 0, 0 };
    case 5: return { "Raindrops", "Raindrops", "qtz", -1, 0, 0 };
    default: return { "Corner House", "CornerHouse", "jpg", -1, 0, 0 };
    }
}

// Rows 0 and 7 name the same picture and differ in documentArtwork: row 0 turns the orb's media
// off when applied, row 7 turns it on.
Choice orb_surface(int row)
{
    switch (row) {
    case 0: return { "Document", "ZQX2", "png", -1, 0, 0, 0, false, true };
    case 1: return { "Camera", "ZQCamera", "qtz", -1, 1, 0, 0, false, false, true };
    case 2: return { "Movie", nullptr, nullptr, -1, 0, 0 };
    case 3: return { "Raindrops", "Raindrops", "qtz", -1, 0, 0 };
    case 4: return { "Baseball", "Baseball", "jpg", -1, 1, 0 };
    case 5: return { "Soccer Ball", "SoccerBall", "jpg", -1, 1, 0 };
    case 6: return { "Beach Ball", "BeachBall", "jpg", -1, 1, 0 };
    default: return { "Picture", "ZQX2", "png", -1, 0, 0 };
    }
}

// ---- pictures drawn by the program ----

struct Colour {
    double r, g, b;
};

// t is not clamped: 0 gives a, 1 gives b, and values outside would run past them.
Colour mix(Colour a, Colour b, double t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t }; }

// Packs an opaque pixel as 0xAARRGGBB. Clamping keeps a channel from spilling into its neighbour,
// and the added 0.5 rounds: (1, 0.5, 0) becomes 0xFFFF8000.
std::uint32_t word(Colour c)
{
    auto byte = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// A small repeatable noise in 0..1 for the textures (no global random state).
double hash(int x, int y)
{
    // The arithmetic is unsigned so that overflow wraps, where signed overflow would be undefined.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// The look of a picture: a gradient from top to bottom, and what lies over it.
enum class Pattern { plain, boards, stars, skyline, horizon, droplets, stitches, panels, spotlight };
// The ink is the pattern's second colour; the plain pattern does not use it.
struct Look {
    const char* name;
    Colour top, bottom;
    Pattern pattern;
    Colour ink;
};
// Names must match the still pictures' names in the rows above. The last entry also serves any
// name not listed, so a new look belongs before it.
constexpr Look kLooks[] = {
    { "GoldFloor", { 0.95, 0.8, 0.35 }, { 0.6, 0.42, 0.1 }, Pattern::boards, { 0.5, 0.35, 0.1 } },
    { "StageA", { 0.05, 0.05, 0.12 }, { 0.35, 0.1, 0.15 }, Pattern::spotlight, { 1.0, 0.95, 0.8 } },
    { "StageB", { 0.08, 0.04, 0.04 }, { 0.3, 0.22, 0.12 }, Pattern::spotlight, { 0.95, 0.85, 0.6 } },
    { "RedNebula", { 0.02, 0.0, 0.05 }, { 0.45, 0.05, 0.1 }, Pattern::stars, { 1.0, 0.9, 0.9 } },
    { "CathedralPanorama", { 0.75, 0.7, 0.6 }, { 0.35, 0.3, 0.25 }, Pattern::panels, { 0.2, 0.15, 0.12 } },
    { "WoodFloor", { 0.7, 0.48, 0.28 }, { 0.45, 0.28, 0.14 }, Pattern::boards, { 0.3, 0.18, 0.08 } },
    { "SunsetOverWater", { 0.95, 0.55, 0.2 }, { 0.1, 0.2, 0.45 }, Pattern::horizon, { 1.0, 0.85, 0.4 } },
    { "CityLightsPano", { 0.02, 0.03, 0.12 }, { 0.1, 0.1, 0.2 }, Pattern::skyline, { 1.0, 0.85, 0.4 } },
    { "churchlatlong", { 0.85, 0.85, 0.9 }, { 0.3, 0.28, 0.25 }, Pattern::panels, { 0.15, 0.12, 0.1 } },
    { "GreenGlassCondensation", { 0.2, 0.55, 0.3 }, { 0.05, 0.3, 0.12 }, Pattern::droplets, { 0.8, 1.0, 0.85 } },
    { "CornerHouse", { 0.55, 0.75, 0.95 }, { 0.45, 0.4, 0.35 }, Pattern::skyline, { 0.85, 0.8, 0.7 } },
    { "Baseball", { 0.97, 0.96, 0.92 }, { 0.9, 0.88, 0.82 }, Pattern::stitches, { 0.8, 0.1, 0.1 } },
    { "SoccerBall", { 0.97, 0.97, 0.97 }, { 0.92, 0.92, 0.92 }, Pattern::panels, { 0.05, 0.05, 0.05 } },
    { "BeachBall", { 0.95, 0.2, 0.2 }, { 0.2, 0.4, 0.95 }, Pattern::boards, { 1.0, 0.95, 0.3 } },
    { "ZQX2", { 0.9, 0.9, 0.95 }, { 0.6, 0.65, 0.8 }, Pattern::plain, { 0, 0, 0 } },
};

// Colours one pixel. u and v are fractions of the width and height, with v growing downwards, and
// shape the smooth forms; x and y are whole pixels for grain and cells. The gradient comes first
// and the pattern changes it.
Colour over(const Look& look, double u, double v, int x, int y, int w, int h)
{
    Colour c = mix(look.top, look.bottom, v);
    switch (look.pattern) {
    case Pattern::plain: break;
    case Pattern::boards: {
        // Boards across, each a shade of its own, with a dark seam between.
        const int board = int(v * 8);
        c = mix(c, look.ink, 0.25 * hash(board, 7));
        // The seam is the top 6% of each board: in a picture 256 high a board has 32 rows, and the
        // first two are seam.
        if (std::fmod(v * 8, 1.0) < 0.06)
            c = look.ink;
        break;
    }
    case Pattern::stars:
        c = mix(c, { 0.9, 0.2, 0.35 }, 0.5 * std::exp(-12 * ((u - 0.6) * (u - 0.6) + (v - 0.45) * (v - 0.45))));
        // The noise is taken per pixel, so a star is a single pixel; about 0.4% of them pass.
        if (hash(x, y) > 0.996)
            c = look.ink;
        break;
    case Pattern::skyline: {
        const int block = x * 24 / std::max(1, w);
        // A larger roof value means a lower building, since v grows downwards; roofs lie between
        // 0.45 and 0.8, one for each of the 24 blocks.
        const double roof = 0.45 + 0.35 * hash(block, 3);
        if (v > roof) {
            c = mix(look.bottom, { 0, 0, 0 }, 0.4);
            if ((x / 4 + y / 6) % 3 == 0 && hash(x / 4, y / 6) > 0.5)
                c = look.ink;
        }
        break;
    }
    case Pattern::horizon:
        if (v > 0.55)
            c = mix({ 0.1, 0.15, 0.35 }, look.bottom, (v - 0.55) / 0.45);
        // The glow is added after the water, so it spreads over both sides of the horizon.
        c = mix(c, look.ink, std::exp(-60 * ((u - 0.5) * (u - 0.5) + (v - 0.52) * (v - 0.52))));
        break;
    case Pattern::droplets: {
        // The cell is square and sized from the height, 10 pixels at 256; the minimum of 4 keeps
        // the remainders below from dividing by zero. A droplet's radius is a third of its cell.
        const int cell = std::max(4, h / 24);
        const double cx = (x % cell) - cell / 2.0, cy = (y % cell) - cell / 2.0;
        if (hash(x / cell, y / cell) > 0.4 && cx * cx + cy * cy < cell * cell / 9.0)
            c = mix(c, look.ink, 0.6);
        break;
    }
    case Pattern::stitches:
        // The seam is a sine of two periods between v 0.3 and 0.7, broken into dashes of three
        // pixels on and three off.
        if (std::fabs(std::sin(u * 6.283 * 2) * 0.2 + 0.5 - v) < 0.01 && (x / 3) % 2 == 0)
            c = look.ink;
        break;
    case Pattern::panels:
        // Each quotient is cut to a whole number before adding, which gives a chequer of 12 by 6
        // panels.
        if ((x * 12 / std::max(1, w) + y * 6 / std::max(1, h)) % 2 == 0)
            c = mix(c, look.ink, 0.35);
        break;
    case Pattern::spotlight:
        c = mix(c, look.ink, 0.8 * std::exp(-10 * ((u - 0.5) * (u - 0.5) + (v - 0.6) * (v - 0.6) * 0.6)));
        break;
    }
    return c;
}

// A still picture handed over once.
class StockPictureSource : public MediaSource {
public:
    StockPictureSource(std::string path, std::shared_ptr<const MediaFrame> image)
        : MediaSource(std::move(path))
        , m_image(std::move(image))
    {
    }
    MediaSourceKind kind() const override { return MediaSourceKind::image; }
    // True until the first copy, so a caller that polls fetches the picture once; later copies
    // still return it.
    bool isNewImageAvailableForTime(double) override { return m_new; }
    std::shared_ptr<const MediaFrame> copyImageForTime(double) override
    {
        m_new = false;
        return m_image;
    }
    // Leaves m_new alone, so asking for the poster does not use up the first delivery.
    std::shared_ptr<const MediaFrame> posterImage() const override { return m_image; }

private:
    std::shared_ptr<const MediaFrame> m_image;
    bool m_new = true;
};

bool is_still(const char* type) { return type && (std::strcmp(type, "jpg") == 0 || std::strcmp(type, "png") == 0); }

}

// These counts must match the switches above, where the default case is the last row.
int VisualizerSurroundingRowCount(VisualizerSurrounding which) { return which == VisualizerSurrounding::orbSurface ? 8 : 7; }

VisualizerSourceChoice VisualizerSurroundingChoice(VisualizerSurrounding which, int row)
{
    // A row out of range is moved to the nearest end: -3 becomes 0, and 99 becomes 6 for a
    // backdrop.
    row = std::clamp(row, 0, VisualizerSurroundingRowCount(which) - 1);
    switch (which) {
    case VisualizerSurrounding::backdropA: return backdrop_a(row);
    case VisualizerSurrounding::backdropB: return backdrop_b(row);
    case VisualizerSurrounding::reflection: return reflection(row);
    case VisualizerSurrounding::orbSurface: return orb_surface(row);
    }
    return {};
}

void ApplyVisualizerSurroundingChoice(VisualizerControls* c, VisualizerSurrounding which, int row)
{
    // Clamped here as well, because the row itself is stored in the controls.
    row = std::clamp(row, 0, VisualizerSurroundingRowCount(which) - 1);
    const Choice choice = VisualizerSurroundingChoice(which, row);
    switch (which) {
    case VisualizerSurrounding::backdropA:
    case VisualizerSurrounding::backdropB: {
        const bool a = which == VisualizerSurrounding::backdropA;
        // One flag serves both backdrops, so choosing either brings both back from the base
        // colour.
        c->backdropUsesBaseColor = false;
        (a ? c->backdropARow : c->backdropBRow) = row;
        if (choice.projection >= 0) {
            (a ? c->projectionA : c->projectionB) = choice.projection;
            (void)SetBackdropRotationForProjectionIndex(choice.projection, a ? c->trackBallA : c->trackBallB);
        }
        // A zoom of 0 keeps the present one: going from the panorama to the stage leaves 1.36 in
        // place.
        if (choice.zoom > 0)
            (a ? c->backdropAZoom : c->backdropBZoom) = choice.zoom;
        break;
    }
    case VisualizerSurrounding::reflection: c->reflectionImageRow = row; break;
    case VisualizerSurrounding::orbSurface:
        c->orbitImageRow = row;
        c->orbUsesMedia = !choice.documentArtwork;
        break;
    }
}

std::shared_ptr<const MediaFrame> DrawVisualizerStockPicture(const std::string& name, int width, int height)
{
    const Look* look = &kLooks[std::size(kLooks) - 1];
    for (const Look& l : kLooks)
        if (name == l.name)
            look = &l;
    auto frame = std::make_shared<MediaFrame>();
    // A size below 1 is raised to 1, so the divisions below have a divisor. Pixels are stored row
    // by row from the top, without padding.
    frame->width = std::max(1, width);
    frame->height = std::max(1, height);
    frame->words.resize(std::size_t(frame->width) * std::size_t(frame->height));
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so the board
            // number stays within 0 to 7.
            const double u = (x + 0.5) / frame->width, v = (y + 0.5) / frame->height;
            frame->words[std::size_t(y) * std::size_t(frame->width) + std::size_t(x)]
                = word(over(*look, u, v, x, y, frame->width, frame->height));
        }
    return frame;
}

std::unique_ptr<MediaSource> CreateVisualizerSurroundingSource(const VisualizerSourceChoice& choice)
{
    // A camera that does not open falls through to the composition named in its row, and to null
    // if that is not found either.
    if (choice.camera)
        if (std::unique_ptr<MediaSource> camera = MediaSource::cameraSource())
            return camera;
    if (!choice.name)
        return nullptr; // the system's movie is not on this system
    const std::string path = lv::bundle_resource_path(choice.name, choice.type);
    // A file that is found but cannot be opened also falls through, so a still picture is then
    // drawn instead.
    if (!path.empty())
        if (std::unique_ptr<MediaSource> source = MediaSource::mediaSourceWithFile(path))
            return source;
    if (!is_still(choice.type))
        return nullptr;
    // The program draws the pictures it does not find.
    const std::string name = choice.name;
    // The path given to the source is only a label such as "StageA.jpg", not a file that can be
    // opened.
    return std::make_unique<StockPictureSource>(name + "." + choice.type, DrawVisualizerStockPicture(name, 512, 256));
}
