// The rubber sheet and the bulge mesh.
#include "opengl/demos/SheetDemos.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"

#include <algorithm>
#include <cmath>

// Animates two textured grids that share one global state. For the rubber sheet, rubber_init lays
// out vertices and springs, rubber_grab picks the vertex under the pointer, rubber_step advances
// the motion by one tick and rubber_display draws the result. For the bulge, changing the radius
// rebuilds a table of strip vertices that bulge_display draws, and stepping the radius after the
// drawing makes it swing. The drawing functions need a current context and bind the texture stored
// in the state.
SheetDemoState gSheetDemos;

namespace {

void reset_sheet_demos() { gSheetDemos = SheetDemoState {}; }

const lv::RegisterReset g_reset_sheet_demos("sheet demonstrations", 893, reset_sheet_demos);

constexpr UInt16 kKeyW = 13;

}

// ---- Rubber sheet ----

void rubber_init(std::int32_t width, std::int32_t height)
{
    SheetDemoState& d = gSheetDemos;
    d.width = width;
    d.height = height;
    glEnable(GL_DEPTH_TEST);
    d.vertices.assign(kRubberSide * kRubberSide, RubberVertex {});
    for (int i = 0; i < kRubberSide; ++i)
        for (int j = 0; j < kRubberSide; ++j) {
            // Vertex (i, j) sits at index 32i + j, so (2, 5) is number 69. The springs and
            // rubber_display rely on this order.
            RubberVertex& v = d.vertices[std::size_t(kRubberSide * i + j)];
            v.x = float(i) / 31.0f * float(width);
            v.y = float(j) / 31.0f * float(height);
            // Halfway through the depth range of 0 to 1000 that rubber_display shows, so the sheet
            // can swing both ways.
            v.z = -500;
            v.s = float(i) / 31.0f;
            v.t = float(j) / 31.0f;
            // The border is pinned; rubber_step skips these vertices when it moves the others.
            v.fixed = (i == 0 || j == 0 || i == 31 || j == 31) ? 1 : 0;
        }
    d.springs.clear();
    d.springs.reserve(kRubberSpringCount);
    // Springs along y for the 30 inner columns, then along x for the 30 inner rows: 2 × 30 × 31 =
    // 1860. Edges between two pinned border vertices are left out, since they could move nothing.
    // Each rest length is 1/31 unit shorter than the vertices' spacing, so the sheet starts
    // slightly taut.
    for (int i = 1; i <= 30; ++i)
        for (int k = 0; k <= 30; ++k)
            d.springs.push_back({ kRubberSide * i + k, kRubberSide * i + k + 1, float(height - 1) / 31.0f });
    for (int j = 1; j <= 30; ++j)
        for (int k = 0; k <= 30; ++k)
            d.springs.push_back({ j + kRubberSide * k, j + kRubberSide * k + kRubberSide, float(width - 1) / 31.0f });
}

void rubber_step(std::int32_t x, std::int32_t y)
{
    SheetDemoState& d = gSheetDemos;
    if (d.vertices.empty())
        return;
    for (const RubberSpring& spring : d.springs) {
        RubberVertex& a = d.vertices[std::size_t(spring.a)];
        RubberVertex& b = d.vertices[std::size_t(spring.b)];
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Vertices that coincide give no direction to pull in, and the division below would fail.
        if (length == 0)
            continue;
        // Scales the difference to the stretch alone. With a 12 units beyond b in x and a rest
        // length of 10, ux is 2, so a gains -0.6 and b +0.6: they pull together. A compressed
        // spring gives a negative f and pushes them apart.
        const float f = (length - spring.rest) / length;
        const float ux = dx * f, uy = dy * f, uz = dz * f;
        a.vx -= 0.3f * ux;
        a.vy -= 0.3f * uy;
        a.vz -= 0.3f * uz;
        b.vx += 0.3f * ux;
        b.vy += 0.3f * uy;
        b.vz += 0.3f * uz;
    }
    // Vertices move after all springs have added their pull, so the result does not depend on one
    // end having moved already.
    for (RubberVertex& v : d.vertices) {
        if (v.fixed)
            continue;
        v.x += v.vx;
        v.y += v.vy;
        v.z += v.vz;
        // Halving the velocity each tick damps the swing so that it dies away.
        v.vx *= 0.5f;
        v.vy *= 0.5f;
        v.vz *= 0.5f;
        // Keeps the vertex between the near and far planes of rubber_display's projection, at 0
        // and 1000.
        v.z = std::clamp(v.z, -999.99f, -0.01f);
    }
    // The held vertex is placed last, over whatever the springs did to it, and nearer the viewer
    // than the sheet's rest depth. A pinned border vertex can be picked but does not follow the
    // pointer.
    if (d.grabbed >= 0 && !d.vertices[std::size_t(d.grabbed)].fixed) {
        RubberVertex& v = d.vertices[std::size_t(d.grabbed)];
        v.x = float(x);
        v.y = float(y);
        v.z = -250;
    }
}

std::int32_t rubber_nearest_vertex(std::int32_t x, std::int32_t y)
{
    std::int32_t nearest = 0;
    float best = 0;
    for (std::size_t i = 0; i < gSheetDemos.vertices.size(); ++i) {
        const RubberVertex& v = gSheetDemos.vertices[i];
        // Depth is ignored because the sheet is shown without perspective. On a tie the lower
        // index wins, and an empty sheet answers 0, which is why rubber_grab tests for one first.
        const float dx = v.x - float(x), dy = v.y - float(y);
        const float d = dx * dx + dy * dy;
        if (i == 0 || d < best) {
            best = d;
            nearest = std::int32_t(i);
        }
    }
    return nearest;
}

void rubber_grab(std::int32_t x, std::int32_t y, std::int32_t pressed)
{
    gSheetDemos.grabbed = (pressed && !gSheetDemos.vertices.empty()) ? rubber_nearest_vertex(x, y) : -1;
}

void rubber_display()
{
    const SheetDemoState& d = gSheetDemos;
    if (d.vertices.empty())
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The half-unit shift puts whole coordinates on pixel centres when the viewport has the
    // sheet's size.
    glOrtho(-0.5, d.width - 0.5, -0.5, d.height - 0.5, 0, 1000);
    glColor3f(1, 1, 1);
    auto vertex = [&](int i, int j) {
        const RubberVertex& v = d.vertices[std::size_t(kRubberSide * i + j)];
        glTexCoord2f(v.s, v.t);
        glVertex3f(v.x, v.y, v.z);
    };
    if (!IsKeyDown(kKeyW)) {
        for (int i = 0; i < 31; ++i)
            for (int j = 0; j < 31; ++j) {
                glBegin(GL_POLYGON);
                vertex(i, j);
                vertex(i, j + 1);
                vertex(i + 1, j + 1);
                vertex(i + 1, j);
                glEnd();
            }
    } else {
        // While the key is held the springs are drawn as lines in place of the textured cells.
        for (const RubberSpring& spring : d.springs) {
            glBegin(GL_LINES);
            for (std::int32_t index : { spring.a, spring.b }) {
                const RubberVertex& v = d.vertices[std::size_t(index)];
                glVertex3f(v.x, v.y, v.z);
            }
            glEnd();
        }
    }
    glDisable(GL_TEXTURE_2D);
    glDepthMask(1);
    // Projection is still the current matrix mode, so its stack is popped first; the function ends
    // in modelview mode.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// ---- Bulge mesh ----

void bulge_build(std::int32_t columns, std::int32_t rows, float x0, float x1, float y0, float y1, float s0, float s1,
    float t0, float t1)
{
    if (columns < 1 || rows < 1)
        return;
    SheetDemoState& d = gSheetDemos;
    const float dy = (y1 - y0) / float(rows), dt = (t1 - t0) / float(rows);
    const float dx = (x1 - x0) / float(columns), ds = (s1 - s0) / float(columns);
    const float r2 = d.radius * d.radius;
    // The part of a sphere that rises above the sheet, flat elsewhere. With radius 2 and offset
    // -1.5 the centre is 0.5 high, and at x = 1.5 the value would be about -0.18, so it becomes 0.
    // The inner limit keeps the square root from a negative number.
    auto height = [&](float x, float y) { return std::max(0.0f, std::sqrt(std::max(0.0f, r2 - x * x - y * y)) + d.offset); };
    int row = 0;
    float t = t0;
    // A record holds both edges of its strip, so y stops short of y1 while x includes x1: 32 by 32
    // cells take 32 strips of 33 records. The tests against 33 keep the indices inside the table.
    for (float y = y0; y < y1 && row < 33; y += dy, t += dt, ++row) {
        if (x0 > x1)
            continue;
        int column = 0;
        float s = s0;
        for (float x = x0; x <= x1 && column < 33; x += dx, s += ds, ++column)
            d.mesh[row][column] = { s, t, x, y, height(x, y), s, t + dt, x, y + dy, height(x, y + dy) };
    }
}

void bulge_draw(std::int32_t columns, std::int32_t rows)
{
    glColor4f(1, 1, 1, 1);
    for (std::int32_t row = 0; row <= rows && row < 33; ++row) {
        glBegin(GL_TRIANGLE_STRIP);
        for (std::int32_t column = 0; column <= columns && column < 33; ++column) {
            const BulgeRecord& r = gSheetDemos.mesh[row][column];
            glTexCoord2f(r.s0, r.t0);
            glVertex3f(r.x0, r.y0, r.z0);
            glTexCoord2f(r.s1, r.t1);
            glVertex3f(r.x1, r.y1, r.z1);
        }
        glEnd();
    }
}

namespace {

void rebuild() { bulge_build(32, 32, -1.5f, 1.5f, -1.5f, 1.5f, 0, 1, 0, 1); }

}

void bulge_step()
{
    SheetDemoState& d = gSheetDemos;
    // The turn comes on the call after a limit is passed: at a speed of 0.05 the radius goes from
    // 2.08 to 2.13, and the next call takes it back to 2.08.
    if (d.radius > 2.1f || d.radius < 1.5f)
        d.direction = -d.direction;
    d.radius += d.speed * d.direction;
    rebuild();
}

void bulge_set_radius(float radius)
{
    SheetDemoState& d = gSheetDemos;
    d.radius = radius;
    // At 1.45 the sphere's top lies below the default offset of -1.5, so the sheet is flat.
    if (d.radius > 2.14f)
        d.radius = 2.14f;
    else if (d.radius < 1.5f)
        d.radius = 1.45f;
    rebuild();
}

void bulge_faster() { gSheetDemos.speed = std::min(gSheetDemos.speed + 0.01f, 0.1f); }

void bulge_slower() { gSheetDemos.speed = std::max(gSheetDemos.speed - 0.01f, 0.0f); }

void bulge_toggle_wireframe()
{
    gSheetDemos.wireframe = !gSheetDemos.wireframe;
    glPolygonMode(GL_FRONT_AND_BACK, gSheetDemos.wireframe ? GL_LINE : GL_FILL);
}

void bulge_display()
{
    SheetDemoState& d = gSheetDemos;
    glPolygonMode(GL_FRONT_AND_BACK, d.polygonMode ? GL_LINE : GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // Half a turn about the s axis changes t to -t, which shows the texture upside down relative
    // to the mesh's coordinates.
    glRotatef(180, 1, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(90, 1, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // At a distance of 1.5 a 90 degree view spans -1.5 to 1.5, just the extent of the mesh that
    // rebuild makes.
    glTranslatef(0, 0, -1.5f);
    glClearColor(0.25f, 0.25f, 0.25f, 0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glClear(GL_COLOR_BUFFER_BIT);
    bulge_draw(32, 32);
    // Stepped after the drawing, so the new shape appears in the next frame.
    if (d.animate)
        bulge_step();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}
