// Five small GL demonstrations: a folding case (three or five textured panels joined by
// narrow strips that open and close), a folding bag (eight flat pieces hinged to each other
// that fold up and open again), a waving textured flag, a texture shown as a grid of tiles
// each with a full mipmap chain built on the processor, and an environment-mapped torus
// turning once every ten seconds; with a texture loader that pads images to power-of-two
// sizes. The Developer menu's "Folding Demonstrations" window hosts them, one at a time
// (opengl/demos/DemoWindow.h).
#pragma once

#include "platform/gl/OpenGLDemos.h"

#include <cstdint>
#include <string>
#include <vector>

struct FoldAnimation {
    std::int32_t state = 0;
    float a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

struct FoldingDemoState {
    // Folding case.
    std::int32_t fivePanels = 1;
    GLuint listBase = 0; // one less than the first of its five lists
    FoldAnimation caseMotion{ 0, -150, 0, 0 };
    std::int32_t wait = 0; // shared by the case and the bag
    std::int32_t direction = 0; // shared by the case and the bag
    // Folding bag: lists 1 to 8 of the bag at bagBase + n - 1.
    GLuint bagBase = 0;
    std::int32_t bagState = 0;
    float bagA = 0, bagB = 0, bagD = 0, bagF = 0; // its C and E are the case's C and B
    // Flag wave: [row][column] (x, y, z).
    float flag[45][45][3]{};
    // Texture tiles: the source image and the level chain's shape.
    std::vector<std::uint8_t> source; // RGBA
    std::int32_t sourceWidth = 0, sourceHeight = 0;
    std::int32_t levels = 5;
    bool tiled = true, mipmapped = true, linear = true, clamp = true, border = true;
    std::int32_t tilesAcross = 0, tilesDown = 0;
    // Environment map.
    std::int32_t torus = 1;
    // The last padded texture's size.
    std::int32_t paddedWidth = 0, paddedHeight = 0;
    // The host's textures: texture number n of the demonstrations is textures[n] (six).
    GLuint textures[6]{};
    std::uint32_t startTicks = 0; // the tick count when the host started the clock
};
extern FoldingDemoState gFoldingDemos;

void make_panel_list(GLuint list, int count, const float points[][2], float sOffset, float tOffset);
void build_case_lists(std::int32_t fivePanels);
void draw_folding_case();
void make_piece_list(GLuint list, int count, const float points[][2]);
void build_bag_lists();
void draw_folding_bag();
void init_flag_wave();
void DrawFlagWaveScene();
// The tiles' source image: RGBA bytes of width × height (false when there are none).
bool init_texture_tiles(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height);
void draw_texture_tiles();
void draw_open_box();
void draw_env_mapped_object(float angle);
double elapsed_seconds();
void env_display();
// A solid torus of the given radii about the z axis, with normals (GL_QUAD_STRIPs).
void draw_solid_torus(float inner, float outer, int sides, int rings);
// Uploads an SGI image file as the current 2D texture, padded up to powers of two; false
// (and a message on standard error) when it cannot be read.
bool load_texture_pow2(const std::string& name);
// The padding alone: the rows of a width × height RGBA image copied to the start of the
// rows of a power-of-two image (its size in the out values).
std::vector<std::uint8_t> pad_to_pow2(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height,
                                      std::int32_t* paddedWidth, std::int32_t* paddedHeight);
// Frees the case's and the bag's lists (their context current).
void free_folding_lists();
