// Makes the bundled packaging models: lathe profiles turned about the upright axis and
// simple boxes, written as 3DS files by the program's own writer into the bundle's model
// folder. Each model stands on z = 0 with z up (the 3DS convention; the reader turns it to
// y up) and is sized so that its list scale gives about the same height on screen.
//
//   lvmodels <folder>      writes the eleven files into <folder>
#include "opengl/models/Model3DS.h"
#include "opengl/models/PackagingModel.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
// Height on screen every model is sized for: the can's height times its list scale.
constexpr float kScreenHeight = 4.6f * 190.0f;

struct Profile {
    std::vector<std::pair<float, float>> points; // (radius, height), in drawing order
};

Material3DS material(const char* name, float r, float g, float b, bool twoSided = false)
{
    Material3DS m;
    m.name = name;
    m.ambient[0] = r * 0.3f;
    m.ambient[1] = g * 0.3f;
    m.ambient[2] = b * 0.3f;
    m.diffuse[0] = r;
    m.diffuse[1] = g;
    m.diffuse[2] = b;
    m.specular[0] = m.specular[1] = m.specular[2] = 0.9f;
    m.twoSided = twoSided ? 1 : 0;
    return m;
}

// The profile turned once about z in `segments` steps. The outside faces the way the
// profile's left side does when the profile runs upwards at a positive radius. The seam
// column is doubled so the mapping runs from u = 0 to 1 without wrapping.
Object3DS lathe(const char* name, const Profile& profile, int segments, const char* materialName, float scale = 1)
{
    Object3DS o;
    o.name = name;
    const int rows = int(profile.points.size());
    // The mapping's v follows the profile's length.
    std::vector<float> along(std::size_t(rows), 0.0f);
    for (int i = 1; i < rows; ++i) {
        const auto [r0, z0] = profile.points[std::size_t(i - 1)];
        const auto [r1, z1] = profile.points[std::size_t(i)];
        along[std::size_t(i)] = along[std::size_t(i - 1)] + std::hypot(r1 - r0, z1 - z0);
    }
    const float total = along.back() > 0 ? along.back() : 1;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2 * kPi * float(j % segments) / float(segments);
            const auto [r, z] = profile.points[std::size_t(i)];
            o.vertices.push_back({ r * scale * std::cos(angle), r * scale * std::sin(angle), z * scale });
            o.mapCoords.push_back({ float(j) / float(segments), along[std::size_t(i)] / total });
        }
    const int columns = segments + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segments; ++j) {
            const auto v = [&](int row, int column) { return std::uint16_t(row * columns + column); };
            const bool bottomPole = profile.points[std::size_t(i)].first == 0;
            const bool topPole = profile.points[std::size_t(i + 1)].first == 0;
            if (!bottomPole)
                o.faces.push_back({ v(i, j), v(i, j + 1), v(i + 1, j + 1), 0 });
            if (!topPole)
                o.faces.push_back({ v(i, j), v(i + 1, j + 1), v(i + 1, j), 0 });
        }
    FaceGroup3DS group;
    group.materialName = materialName;
    for (std::size_t f = 0; f < o.faces.size(); ++f)
        group.faceNumbers.push_back(std::uint16_t(f));
    o.groups.push_back(group);
    return o;
}

// A box from (x0, y0, z0) to (x1, y1, z1): four vertices a side, each side mapped 0 to 1.
Object3DS box(const char* name, float x0, float y0, float z0, float x1, float y1, float z1, const char* materialName)
{
    Object3DS o;
    o.name = name;
    // Each side: its four corners counter-clockwise seen from outside.
    const float sides[6][4][3] = {
        { { x0, y0, z0 }, { x0, y1, z0 }, { x1, y1, z0 }, { x1, y0, z0 } }, // bottom, facing -z
        { { x0, y0, z1 }, { x1, y0, z1 }, { x1, y1, z1 }, { x0, y1, z1 } }, // top
        { { x0, y0, z0 }, { x1, y0, z0 }, { x1, y0, z1 }, { x0, y0, z1 } }, // front, facing -y
        { { x1, y1, z0 }, { x0, y1, z0 }, { x0, y1, z1 }, { x1, y1, z1 } }, // back
        { { x0, y1, z0 }, { x0, y0, z0 }, { x0, y0, z1 }, { x0, y1, z1 } }, // left, facing -x
        { { x1, y0, z0 }, { x1, y1, z0 }, { x1, y1, z1 }, { x1, y0, z1 } }, // right
    };
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (const auto& side : sides) {
        const std::uint16_t base = std::uint16_t(o.vertices.size());
        for (int k = 0; k < 4; ++k) {
            o.vertices.push_back({ side[k][0], side[k][1], side[k][2] });
            o.mapCoords.push_back({ uv[k][0], uv[k][1] });
        }
        o.faces.push_back({ base, std::uint16_t(base + 1), std::uint16_t(base + 2), 0 });
        o.faces.push_back({ base, std::uint16_t(base + 2), std::uint16_t(base + 3), 0 });
    }
    FaceGroup3DS group;
    group.materialName = materialName;
    for (std::size_t f = 0; f < o.faces.size(); ++f)
        group.faceNumbers.push_back(std::uint16_t(f));
    o.groups.push_back(group);
    return o;
}

// A handle: half a ring of round section in the x-z plane, centred at (at, middle), from
// the angle `from` round by half a turn.
Object3DS handle(const char* name, float at, float middle, float bend, float thickness, float from, const char* materialName)
{
    Object3DS o;
    o.name = name;
    const int along = 16, around = 10;
    for (int i = 0; i <= along; ++i) {
        const float a = from + kPi * float(i) / float(along);
        const float cx = at + bend * std::cos(a), cz = middle + bend * std::sin(a);
        for (int j = 0; j <= around; ++j) {
            const float b = 2 * kPi * float(j % around) / float(around);
            const float r = thickness * std::cos(b);
            o.vertices.push_back({ cx + r * std::cos(a), thickness * std::sin(b), cz + r * std::sin(a) });
            o.mapCoords.push_back({ float(i) / float(along), float(j) / float(around) });
        }
    }
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < around; ++j) {
            const auto v = [&](int row, int column) { return std::uint16_t(row * (around + 1) + column); };
            o.faces.push_back({ v(i, j), v(i + 1, j + 1), v(i + 1, j), 0 });
            o.faces.push_back({ v(i, j), v(i, j + 1), v(i + 1, j + 1), 0 });
        }
    FaceGroup3DS group;
    group.materialName = materialName;
    for (std::size_t f = 0; f < o.faces.size(); ++f)
        group.faceNumbers.push_back(std::uint16_t(f));
    o.groups.push_back(group);
    return o;
}

Profile bottle(float height, float radius, float neck, float shoulder)
{
    // A bottle of unit proportions scaled to height: body, shoulder, neck, lip and cap.
    Profile p;
    const float h = height, r = radius, n = neck;
    p.points = { { 0, 0 }, { r * 0.9f, 0 }, { r, h * 0.02f }, { r, shoulder * h }, { r * 0.8f, (shoulder + 0.08f) * h },
        { n * 1.3f, (shoulder + 0.16f) * h }, { n, (shoulder + 0.22f) * h }, { n, h * 0.9f }, { n * 1.15f, h * 0.91f },
        { n * 1.15f, h }, { 0, h } };
    return p;
}

struct Made {
    const char* file;
    Model3DS model;
};

std::vector<Made> models()
{
    std::vector<Made> out;
    const auto height_for = [](float scale) { return kScreenHeight / scale; };
    {
        // A drinks can: 4.6 tall, as the cylindrical mapping expects.
        Model3DS m;
        m.materials.push_back(material("CanBody", 0.85f, 0.1f, 0.1f));
        Profile p;
        p.points = { { 0, 0.05f }, { 1.05f, 0 }, { 1.22f, 0.12f }, { 1.3f, 0.4f }, { 1.3f, 4.05f }, { 1.12f, 4.45f },
            { 1.1f, 4.6f }, { 1.0f, 4.6f }, { 0, 4.52f } };
        m.objects.push_back(lathe("can", p, 48, "CanBody"));
        out.push_back({ "ZQColaCan.3ds", m });
    }
    {
        const float h = height_for(28);
        Model3DS m;
        m.materials.push_back(material("Paper", 0.9f, 0.85f, 0.7f));
        m.objects.push_back(box("bag", -h * 0.33f, -h * 0.12f, 0, h * 0.33f, h * 0.12f, h * 0.85f, "Paper"));
        m.objects.push_back(handle("strap", 0, h * 0.85f, h * 0.14f, h * 0.012f, 0, "Paper"));
        out.push_back({ "bag.3ds", m });
    }
    {
        const float h = height_for(7.5f);
        Model3DS m;
        m.materials.push_back(material("Board", 1, 1, 1));
        m.materials.push_back(material("Post", 0.4f, 0.4f, 0.45f));
        m.objects.push_back(box("board", -h * 0.9f, -h * 0.03f, h * 0.45f, h * 0.9f, h * 0.03f, h, "Board"));
        m.objects.push_back(box("post1", -h * 0.55f, -h * 0.025f, 0, -h * 0.5f, h * 0.025f, h * 0.45f, "Post"));
        m.objects.push_back(box("post2", h * 0.5f, -h * 0.025f, 0, h * 0.55f, h * 0.025f, h * 0.45f, "Post"));
        out.push_back({ "Billboard.3ds", m });
    }
    {
        const float h = height_for(8);
        Model3DS m;
        m.materials.push_back(material("Leather", 0.55f, 0.3f, 0.15f));
        Profile p;
        for (int i = 0; i <= 24; ++i) {
            const float t = kPi * float(i) / 24;
            p.points.push_back({ i == 0 || i == 24 ? 0.0f : h * 0.3f * std::pow(std::sin(t), 1.3f), h * 0.5f * (1 - std::cos(t)) });
        }
        m.objects.push_back(lathe("ball", p, 40, "Leather"));
        out.push_back({ "football.3ds", m });
    }
    {
        const float h = height_for(1.5f);
        Model3DS m;
        m.materials.push_back(material("Carton", 0.95f, 0.95f, 0.9f));
        m.objects.push_back(box("carton", -h * 0.35f, -h * 0.13f, 0, h * 0.35f, h * 0.13f, h, "Carton"));
        out.push_back({ "GoodsCrate.3ds", m });
    }
    {
        const float h = height_for(125);
        Model3DS m;
        m.materials.push_back(material("Glass", 0.75f, 0.1f, 0.05f));
        m.objects.push_back(lathe("bottle", bottle(h, h * 0.2f, h * 0.07f, 0.45f), 40, "Glass"));
        out.push_back({ "SauceBottle.3ds", m });
    }
    {
        const float h = height_for(140);
        Model3DS m;
        m.materials.push_back(material("Glass", 0.8f, 0.35f, 0.1f));
        m.objects.push_back(lathe("bottle", bottle(h, h * 0.13f, h * 0.045f, 0.55f), 32, "Glass"));
        out.push_back({ "PepperSauce.3ds", m });
    }
    {
        const float h = height_for(0.24f);
        Model3DS m;
        m.materials.push_back(material("Tube", 0.95f, 0.95f, 1));
        Profile p;
        const float r = h * 0.12f;
        p.points = { { 0, 0 }, { r * 0.45f, 0 }, { r * 0.45f, h * 0.08f }, { r * 0.3f, h * 0.09f }, { r * 0.3f, h * 0.12f },
            { r * 0.95f, h * 0.17f }, { r, h * 0.22f }, { r * 0.97f, h * 0.6f }, { r * 0.85f, h * 0.85f }, { r * 0.7f, h * 0.97f },
            { r * 0.7f, h }, { 0, h } };
        m.objects.push_back(lathe("tube", p, 36, "Tube"));
        out.push_back({ "TUBE.3ds", m });
    }
    {
        const float h = height_for(6.5f);
        Model3DS m;
        m.materials.push_back(material("China", 0.95f, 0.95f, 0.92f));
        Profile p;
        const float r = h * 0.42f, wall = h * 0.05f;
        // Outside up, over the rim, inside down to the floor.
        p.points = { { 0, 0 }, { r * 0.9f, 0 }, { r, h * 0.05f }, { r, h }, { r - wall, h }, { r - wall, wall * 1.5f }, { 0, wall * 1.5f } };
        m.objects.push_back(lathe("mug", p, 48, "China"));
        m.objects.push_back(handle("handle", r * 0.95f, h * 0.55f, h * 0.25f, h * 0.045f, -kPi / 2, "China"));
        out.push_back({ "Mug.3ds", m });
    }
    {
        const float h = height_for(190);
        Model3DS m;
        m.materials.push_back(material("Crystal", 0.9f, 0.95f, 1, true));
        Profile p;
        const float r = h * 0.22f;
        p.points = { { 0, 0 }, { r * 0.8f, 0 }, { r * 0.8f, h * 0.015f }, { r * 0.08f, h * 0.04f }, { r * 0.06f, h * 0.4f },
            { r * 0.5f, h * 0.45f }, { r * 0.9f, h * 0.55f }, { r, h * 0.7f }, { r * 0.85f, h } };
        m.objects.push_back(lathe("glass", p, 40, "Crystal"));
        out.push_back({ "wineglass.3ds", m });
    }
    {
        const float h = height_for(2);
        Model3DS m;
        m.materials.push_back(material("Pewter", 0.6f, 0.62f, 0.65f, true));
        Profile p;
        const float r = h * 0.3f;
        p.points = { { 0, 0 }, { r * 0.75f, 0 }, { r * 0.7f, h * 0.05f }, { r * 0.15f, h * 0.12f }, { r * 0.12f, h * 0.35f },
            { r * 0.3f, h * 0.42f }, { r * 0.85f, h * 0.5f }, { r, h * 0.7f }, { r * 1.05f, h } };
        m.objects.push_back(lathe("goblet", p, 40, "Pewter"));
        out.push_back({ "WineGoblet.3ds", m });
    }
    return out;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lvmodels <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Made& made : models()) {
        const std::vector<std::uint8_t> bytes = Write3DSBytes(made.model);
        // What we write must read back whole.
        const Read3DSResult check = Read3DSBytes(bytes);
        if (!check.error.empty()) {
            std::fprintf(stderr, "lvmodels: %s does not read back: %s\n", made.file, check.error.c_str());
            return 1;
        }
        const std::filesystem::path path = folder / made.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "lvmodels: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
