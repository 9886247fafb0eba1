// The lighting tutor: the OpenGL lighting calls shown as text, with 47 numbers (the cells)
// that the user edits by dragging up or down over them. Three pages ("s" spotlight, "m"
// material, "l" light model) share the light's own block. The Developer menu's "Lighting
// Tutor" window hosts it (opengl/demos/DemoWindow.h) and draws its text in window pixels,
// y downwards.
#pragma once

#include "platform/gl/OpenGLDemos.h"

#include <cstdint>
#include <string>

struct TutorCell {
    std::int32_t id;
    std::int32_t x, y;
    float min, max;
    float value;
    float step;
    const char* info;
    const char* format;
};

constexpr int kTutorCellCount = 47;

enum class TutorPage { None, Spot, Material, LightModel };

// What a key asks of the host.
enum class TutorAnswer { Nothing, Done, Close };

// Fills the 47 cells as stored at load (cell id n at index n - 1).
void fill_tutor_cells(TutorCell cells[kTutorCellCount]);

struct TutorState {
    TutorState() { fill_tutor_cells(cells); }
    TutorCell cells[kTutorCellCount]{}; // cell id n at index n - 1
    std::int32_t selection = 0;
    std::int32_t lastY = 0;
    TutorPage page = TutorPage::None;
    // The two bitmap fonts' display lists (the host's, in its context); 0 draws no text.
    GLuint font18 = 0, font12 = 0;
    GLuint font = 0; // the current one
};
extern TutorState gTutor;

// Formats into a bounded buffer and draws the text at the raster position.
void draw_text_at(std::int32_t x, std::int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The text a cell shows (cell 21 shows 180 above 90).
std::string tutor_cell_text(const TutorCell& cell);
void draw_cell(const TutorCell& cell);
std::int32_t hit_cell(const TutorCell& cell, std::int32_t x, std::int32_t y);
TutorAnswer tutor_keyboard(unsigned char key, std::int32_t x, std::int32_t y);
void spot_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y);
void material_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y);
void lmodel_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y);
void tutor_motion(std::int32_t x, std::int32_t y);
void light_text();
void spot_display();
void material_display();
void lmodel_display();
// The current page's mouse and display callbacks (nothing before a page is chosen).
void tutor_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y);
void tutor_display();
// Advances the selection, wrapping to 0 after 47.
void step_selection();
const TutorCell& tutor_cell(std::int32_t id);
