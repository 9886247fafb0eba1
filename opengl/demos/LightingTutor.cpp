// The lighting tutor.
#include "opengl/demos/LightingTutor.h"

#include "foundation/ResetRegistry.h"
#include "opengl/utility/GLUtilities.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Draws three text pages that look like OpenGL lighting source, with 47 numeric cells placed in
// the gaps of the text, and lets the mouse change those numbers. Everything works on the global
// gTutor: a press stores the hit cell's id as the selection, motion changes that cell's value, and
// the next display prints it in red. The sixteen light cells appear on all three pages; the page
// field picks which other block of ids is drawn and tested for hits. The GL lighting calls on the
// pages are only printed text, so the values take effect through whoever reads them with
// tutor_cell.
void reset_tutor() { gTutor = TutorState{}; }

const lv::RegisterReset g_reset_tutor("lighting tutor", 893, reset_tutor);

// Indexed by cell id minus one, so the order must follow the ids in kRows; inserting a line shifts
// the help text of every later cell.
const char* const kInfo[kTutorCellCount] = {
    "Specifies X coordinate of light vector.",
    "Specifies Y coordinate of light vector.",
    "Specifies Z coordinate of light vector.",
    "Specifies directional (0) or positional (1) light.",
    "Specifies ambient red intensity of the light.",
    "Specifies ambient green intensity of the light.",
    "Specifies ambient blue intensity of the light.",
    "Specifies ambient alpha intensity of the light.",
    "Specifies diffuse red intensity of the light.",
    "Specifies diffuse green intensity of the light.",
    "Specifies diffuse blue intensity of the light.",
    "Specifies diffuse alpha intensity of the light.",
    "Specifies specular red intensity of the light.",
    "Specifies specular green intensity of the light.",
    "Specifies specular blue intensity of the light.",
    "Specifies specular alpha intensity of the light.",
    "Specifies X coordinate of spotlight direction vector.",
    "Specifies Y coordinate of spotlight direction vector.",
    "Specifies Z coordinate of spotlight direction vector.",
    "Specifies intensity distribution of spotlight.",
    "Specifies maximum spread angle of spotlight (180 = off).",
    "Specifies constant attenuation factor.",
    "Specifies linear attenuation factor.",
    "Specifies quadratic attenuation factor.",
    "Specifies ambient red reflectance of the material.",
    "Specifies ambient green reflectance of the material.",
    "Specifies ambient blue reflectance of the material.",
    "Specifies ambient alpha reflectance of the material.",
    "Specifies diffuse red reflectance of the material.",
    "Specifies diffuse green reflectance of the material.",
    "Specifies diffuse blue reflectance of the material.",
    "Specifies diffuse alpha reflectance of the material.",
    "Specifies specular red reflectance of the material.",
    "Specifies specular green reflectance of the material.",
    "Specifies specular blue reflectance of the material.",
    "Specifies specular alpha reflectance of the material.",
    "Specifies red emitted light intensity of the material.",
    "Specifies green emitted light intensity of the material.",
    "Specifies blue emitted light intensity of the material.",
    "Specifies alpha emitted light intensity of the material.",
    "Specifies the specular exponent of the material.",
    "Specifies ambient red intensity of the entire scene.",
    "Specifies ambient green intensity of the entire scene.",
    "Specifies ambient blue intensity of the entire scene.",
    "Specifies ambient alpha intensity of the entire scene.",
    "Specifies infinite (0.0) or local (1.0) light model.",
    "Specifies one (0.0) or two (1.0) sided lighting.",
};

// One row of the cell table: consecutive ids at their x positions on a common y.
struct CellRow {
    // Ids are 1-based and count may not exceed 4, the size of the x and values arrays.
    int first, count;
    int x[4];
    int y;
    // Inclusive bounds applied while dragging; presets written with set_cells do not pass through
    // them.
    float min, max;
    float values[4];
    // Change in value for each pixel of vertical mouse movement.
    float step;
    const char* format;
};

// The rows together cover ids 1 to 47 without gaps. Rows of different pages reuse the same screen
// places, for example ids 17, 25 and 42 all at y 260. The x positions are matched by hand to the
// gaps and commas in the page text, so moving a cell means moving its punctuation too.
constexpr CellRow kRows[] = {
    { 1, 3, { 210, 270, 330 }, 30, -5, 5, { -3, 3, 3 }, 0.01f, "%.2f" },
    { 4, 1, { 390 }, 30, 0, 1, { 1 }, 1, "%.2f" },
    { 5, 4, { 200, 260, 320, 380 }, 60, 0, 1, { 0.8f, 0.8f, 0.8f, 1 }, 0.01f, "%.2f" },
    { 9, 4, { 200, 260, 320, 380 }, 90, 0, 1, { 1, 1, 1, 1 }, 0.01f, "%.2f" },
    { 13, 4, { 200, 260, 320, 380 }, 120, 0, 1, { 1, 1, 1, 1 }, 0.01f, "%.2f" },
    { 17, 3, { 250, 310, 370 }, 260, -1, 1, { 1, -1, -1 }, 0.01f, "%.2f" },
    { 20, 1, { 210 }, 290, 0, 128, { 30 }, 1, "%.0f" },
    { 21, 1, { 410 }, 290, 0, 91, { 91 }, 1, "%.0f" },
    { 22, 3, { 120, 215, 315 }, 410, 0, 5, { 1, 0, 0 }, 0.01f, "%.2f" },
    { 25, 4, { 220, 280, 340, 400 }, 260, 0, 1, { 0.2f, 0.2f, 0.2f, 1 }, 0.01f, "%.2f" },
    { 29, 4, { 220, 280, 340, 400 }, 290, 0, 1, { 0.8f, 0.8f, 0.8f, 1 }, 0.01f, "%.2f" },
    { 33, 4, { 220, 280, 340, 400 }, 320, 0, 1, { 1, 1, 1, 1 }, 0.01f, "%.2f" },
    { 37, 4, { 220, 280, 340, 400 }, 350, 0, 1, { 0.8f, 0.8f, 0.8f, 1 }, 0.01f, "%.2f" },
    { 41, 1, { 200 }, 380, 0, 128, { 50 }, 1, "%.0f" },
    { 42, 4, { 220, 280, 340, 400 }, 260, 0, 1, { 0.5f, 0.5f, 0.5f, 1 }, 0.01f, "%.2f" },
    { 46, 1, { 460 }, 340, 0, 1, { 0 }, 1, "%.1f" },
    { 47, 1, { 415 }, 390, 0, 1, { 0 }, 1, "%.1f" },
};

// The first twelve values go to cells 25 to 36 and the last to cell 41; the four cells between, 37
// to 40, are set separately. The last prints as "10" through its "%.0f" format but keeps its
// fraction, so dragging up one pixel gives 10.84615, shown as "11".
constexpr float kResetPreset[13] = { 0.105882f, 0.058824f, 0.113725f, 1,         0.427451f, 0.470588f, 0.541176f,
                                     1,         0.333333f, 0.333333f, 0.521569f, 1,         9.84615f };

// Unchecked access for ids already known to be 1 to 47; an id from outside goes through
// tutor_cell, which clamps.
TutorCell& cell(int id) { return gTutor.cells[id - 1]; }

// Writes consecutive cells starting at the given id, without clamping, so callers must keep to
// each cell's range and not run past the last id.
void set_cells(int first, std::initializer_list<float> values)
{
    int id = first;
    for (float v : values)
        cell(id++).value = v;
}

// Passes the string as an argument rather than as the format, so a percent sign in it would print
// literally.
void text(int x, int y, const char* s) { draw_text_at(x, y, "%s", s); }

// Punctuates a row of an array initialiser: three commas, then the closing brace. The callers
// place each mark 50 to the right of its cell's x, as with cell 1 at 210 and its comma at 260.
void commas(const int xs[3], int close, int y)
{
    for (int i = 0; i < 3; ++i)
        text(xs[i], y, ",");
    text(close, y, "};");
}

void draw_cells(int first, int last)
{
    for (int id = first; id <= last; ++id)
        draw_cell(cell(id));
}

// State 0 is a button press; any other state is a release, which only clears the selection and so
// ends the drag. Only the light cells and the current page's ids are tested, because cells of
// different pages overlap.
void select_from(std::int32_t state, std::int32_t x, std::int32_t y, int first, int last)
{
    gTutor.selection = 0;
    if (state == 0) {
        // Each hit adds the cell's id and each miss adds 0. Since no two cells on one page
        // overlap, the sum is the id hit, or 0 for none. Testing all the pages would break this: a
        // click at (300, 260) lies in cells 17, 26 and 43 and would give 86.
        std::int32_t sum = 0;
        for (int id = 1; id <= 16; ++id)
            sum += hit_cell(cell(id), x, y);
        for (int id = first; id <= last; ++id)
            sum += hit_cell(cell(id), x, y);
        gTutor.selection = sum;
    }
    // The starting point for the first motion event, so that a drag begins with no jump in value.
    gTutor.lastY = y;
}

void use(GLuint font) { gTutor.font = font; }

// The common opening and close of the three pages.
void page(void (*block)())
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    // Comes before the page's own block because it leaves the colour white and the larger font
    // current.
    light_text();
    block();
    // A selected cell prints its help at this same position, so the prompt is drawn only when
    // nothing is selected.
    if (gTutor.selection == 0) {
        glColor3ub(255, 255, 0);
        use(gTutor.font18);
        text(10, 525, "Click on the arguments and move the mouse to modify values.");
    }
}

}

// Expands the row table into one entry per id. An id that no row covered would keep whatever the
// array already held.
void fill_tutor_cells(TutorCell cells[kTutorCellCount])
{
    for (const CellRow& row : kRows)
        for (int k = 0; k < row.count; ++k) {
            const int id = row.first + k;
            // The initialisers follow TutorCell's field order, so reordering its fields means
            // changing this line as well.
            cells[id - 1] =
                TutorCell{ id, row.x[k], row.y, row.min, row.max, row.values[k], row.step, kInfo[id - 1], row.format };
        }
}

// Out-of-range ids are clamped rather than rejected: 0 gives cell 1 and 99 gives cell 47.
const TutorCell& tutor_cell(std::int32_t id) { return gTutor.cells[std::clamp(id, 1, kTutorCellCount) - 1]; }

void draw_text_at(std::int32_t x, std::int32_t y, const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    // Text longer than 255 characters is cut off, not overrun.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // glRasterPos latches the current colour, so callers must set the colour before calling; a
    // later glColor does not affect this string.
    glRasterPos2i(x, y);
    DrawCStringWithLists(gTutor.font, buffer);
}

// Cell 21 runs from 0 to 91, and its top step stands for the special cutoff of 180, since OpenGL
// accepts only 0 to 90 or 180. Dragging up from 90 shows "180" while the stored value is 91, so
// code using the value must make the same conversion.
std::string tutor_cell_text(const TutorCell& c)
{
    const float shown = (c.id == 21 && c.value > 90) ? 180.0f : c.value;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, c.format, double(shown));
    return buffer;
}

// Draws in whatever font is current, which is why the page blocks switch back to the larger font
// before drawing their cells.
void draw_cell(const TutorCell& c)
{
    glColor3ub(0, 255, 128);
    if (c.id == gTutor.selection) {
        // Yellow for the help line, then red for the number itself; each colour has to be set
        // before its own text is positioned.
        glColor3ub(255, 255, 0);
        draw_text_at(10, 525, "%s", c.info);
        glColor3ub(255, 0, 0);
    }
    draw_text_at(c.x, c.y, "%s", tutor_cell_text(c).c_str());
}

// The box is 60 wide and reaches 20 above and 10 below the text's y, edges excluded. Cell 1 at
// (210, 30) is hit for x 211 to 269 and y 11 to 39. The strict comparisons keep neighbours spaced
// 60 apart from both matching.
std::int32_t hit_cell(const TutorCell& c, std::int32_t x, std::int32_t y)
{
    return (x > c.x && x < c.x + 60 && y > c.y - 20 && y < c.y + 10) ? c.id : 0;
}

void spot_mouse(std::int32_t, std::int32_t state, std::int32_t x, std::int32_t y) { select_from(state, x, y, 17, 24); }
void material_mouse(std::int32_t, std::int32_t state, std::int32_t x, std::int32_t y)
{
    select_from(state, x, y, 25, 41);
}
void lmodel_mouse(std::int32_t, std::int32_t state, std::int32_t x, std::int32_t y)
{
    select_from(state, x, y, 42, 47);
}

void tutor_motion(std::int32_t x, std::int32_t y)
{
    (void)x;
    // Guards the unchecked cell access; a selection of 0 means there is nothing to drag.
    if (gTutor.selection > 0 && gTutor.selection <= kTutorCellCount) {
        TutorCell& c = cell(gTutor.selection);
        // Moving to a smaller y raises the value. With a step of 0.01, going from y 300 to 250
        // adds 0.5, so 0.8 becomes 1.3 and is held at a maximum of 1.
        c.value = std::clamp(c.value + float(gTutor.lastY - y) * c.step, c.min, c.max);
    }
    // Updated even with no selection, so each event contributes only its own movement.
    gTutor.lastY = y;
}

// Keys are case-sensitive. The answer tells the host whether the key was used, should close the
// window, or was not recognised.
TutorAnswer tutor_keyboard(unsigned char key, std::int32_t, std::int32_t)
{
    switch (key) {
    case 's':
        gTutor.page = TutorPage::Spot;
        return TutorAnswer::Done;
    case 'm':
        gTutor.page = TutorPage::Material;
        return TutorAnswer::Done;
    case 'l':
        gTutor.page = TutorPage::LightModel;
        return TutorAnswer::Done;
    case 'r':
        // These calls together set all 47 cells, but to a different preset from the starting
        // values in kRows: the light's x becomes -2 rather than -3, for instance. The page and
        // selection are left alone.
        set_cells(1, { -2, 2, 2, 1 });
        set_cells(5, { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1 });
        set_cells(17, { 1, -1, -1, 30, 91, 1, 0, 0 });
        for (int i = 0; i < 12; ++i)
            cell(25 + i).value = kResetPreset[i];
        cell(41).value = kResetPreset[12];
        set_cells(37, { 0, 0, 0, 0 });
        set_cells(42, { 0.2f, 0.2f, 0.2f, 1, 0, 0 });
        return TutorAnswer::Done;
    case 27:
        // Escape ends the tutor alone: the host closes its window.
        return TutorAnswer::Close;
    default:
        return TutorAnswer::Nothing;
    }
}

void light_text()
{
    use(gTutor.font18);
    text(10, 30, "GLfloat light_pos[ ] = {");
    text(10, 60, "GLfloat light_Ka[ ] = {");
    text(10, 90, "GLfloat light_Kd[ ] = {");
    text(10, 120, "GLfloat light_Ks[ ] = {");
    const int first[3] = { 260, 320, 380 };
    commas(first, 440, 30);
    const int others[3] = { 250, 310, 370 };
    for (int y : { 60, 90, 120 })
        commas(others, 430, y);
    use(gTutor.font12);
    text(10, 150, "glLightfv(GL_LIGHT0, GL_POSITION, light_pos);");
    text(10, 170, "glLightfv(GL_LIGHT0, GL_AMBIENT, light_Ka);");
    text(10, 190, "glLightfv(GL_LIGHT0, GL_DIFFUSE, light_Kd);");
    text(10, 210, "glLightfv(GL_LIGHT0, GL_SPECULAR, light_Ks);");
    use(gTutor.font18);
    draw_cells(1, 16);
    // Drawing the cells leaves green or red current; white is restored so that the page block's
    // text that follows is white.
    glColor3f(1, 1, 1);
}

namespace {

void spot_block()
{
    use(gTutor.font18);
    text(10, 260, "GLfloat spot_direction[ ] = {");
    // The runs of spaces leave room for cells 20 and 21, so their width depends on the font in
    // use.
    text(10, 290, "GLint spot_exponent =                 spot_cutoff =   ");
    text(300, 260, ",");
    text(360, 260, ",");
    text(420, 260, "};");
    text(250, 290, ",");
    text(450, 290, ";");
    use(gTutor.font12);
    text(10, 320, "glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spot_direction);");
    text(10, 340, "glLighti(GL_LIGHT0, GL_SPOT_EXPONENT, spot_exponent);");
    text(10, 360, "glLighti(GL_LIGHT0, GL_SPOT_CUTOFF, spot_cutoff);");
    use(gTutor.font18);
    text(10, 410, "GLfloat Kc =          , Kl =          , Kq =          ;");
    use(gTutor.font12);
    text(10, 440, "glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, Kc);");
    text(10, 460, "glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, Kl);");
    text(10, 480, "glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, Kq);");
    use(gTutor.font18);
    draw_cells(17, 24);
}

void material_block()
{
    use(gTutor.font18);
    text(10, 260, "GLfloat material_Ka[ ] = {");
    text(10, 290, "GLfloat material_Kd[ ] = {");
    text(10, 320, "GLfloat material_Ks[ ] = {");
    text(10, 350, "GLfloat material_Ke[ ] = {");
    text(10, 380, "GLfloat material_Se =          ;");
    const int xs[3] = { 270, 330, 390 };
    for (int y : { 260, 290, 320, 350 })
        commas(xs, 450, y);
    use(gTutor.font12);
    text(10, 410, "glMaterialfv(GL_FRONT, GL_AMBIENT, material_Ka);");
    text(10, 430, "glMaterialfv(GL_FRONT, GL_DIFFUSE, material_Kd);");
    text(10, 450, "glMaterialfv(GL_FRONT, GL_SPECULAR, material_Ks);");
    text(10, 470, "glMaterialfv(GL_FRONT, GL_EMISSION, material_Ke);");
    text(10, 490, "glMaterialfv(GL_FRONT, GL_SHININESS, material_Se);");
    use(gTutor.font18);
    draw_cells(25, 41);
}

void lmodel_block()
{
    use(gTutor.font18);
    text(10, 260, "GLfloat lmodel_Ka[ ] = {");
    const int xs[3] = { 270, 330, 390 };
    commas(xs, 450, 260);
    use(gTutor.font12);
    text(10, 290, "glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lmodel_Ka);");
    text(10, 340, "glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, ");
    // Closes the call after cell 46, which is drawn at x 460 inside the gap.
    text(495, 340, ");");
    text(10, 390, "glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, ");
    text(450, 390, ");");
    use(gTutor.font18);
    draw_cells(42, 47);
}

}

void spot_display() { page(spot_block); }
void material_display() { page(material_block); }
void lmodel_display() { page(lmodel_block); }

void tutor_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y)
{
    switch (gTutor.page) {
    case TutorPage::Spot:
        spot_mouse(button, state, x, y);
        break;
    case TutorPage::Material:
        material_mouse(button, state, x, y);
        break;
    case TutorPage::LightModel:
        lmodel_mouse(button, state, x, y);
        break;
    // With no page chosen there are no cells on screen, so clicks change nothing.
    case TutorPage::None:
        break;
    }
}

void tutor_display()
{
    switch (gTutor.page) {
    case TutorPage::Spot:
        spot_display();
        break;
    case TutorPage::Material:
        material_display();
        break;
    case TutorPage::LightModel:
        lmodel_display();
        break;
    case TutorPage::None:
        // Still clears, so that no earlier picture remains until a key chooses a page.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
}

// Cycles from 0 through 47 and back to 0, running over the ids of all pages rather than only those
// of the current one.
void step_selection()
{
    // The original also printed the number into whatever QuickDraw port was current;
    // the selection alone is what a developer steps through.
    gTutor.selection = gTutor.selection >= kTutorCellCount ? 0 : gTutor.selection + 1;
}

// Made after the tables it is filled from.
TutorState gTutor;
