// The ripple grid.
#include "opengl/demos/RippleGrid.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "opengl/demos/RippleTables.h"
#include "platform/gl/OpenGL.h"

#include <algorithm>
#include <cmath>

namespace {

// Displaces the texture coordinates of a fixed grid by the sum of several ripples, while the
// vertices stay where they are. RippleInit has to come first, since it sets the size and the rest
// coordinates; RippleAdd then claims a free slot for a click, RippleUpdate ages the slots and
// recomputes the coordinates, and RippleDraw only reads the result. They share one state, and a
// ripple's speed follows how often RippleUpdate is called, not the clock.
RippleState g_ripples;

void reset_ripples() { g_ripples = RippleState {}; }

const lv::RegisterReset g_reset_ripples("ripple grid", 890, reset_ripples);

constexpr UInt16 kKeyW = 13;

}

RippleState& CurrentRipples() { return g_ripples; }

void RippleInit(std::int32_t width, std::int32_t height)
{
    if (aglGetCurrentContext())
        glDisable(GL_DEPTH_TEST);
    RippleState& r = g_ripples;
    r.width = std::max(width, 1);
    r.height = std::max(height, 1);
    r.diagonal = std::int32_t(std::sqrt(double(r.width) * r.width + double(r.height) * r.height));
    // A step above maxStep 0 marks the slot free. RippleUpdate still processes free slots, so the
    // step starts far along, where the wave has almost died out.
    for (RippleSlot& slot : r.slots)
        slot = RippleSlot { 0, 0, r.diagonal + 2048, 0 };
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            RippleCell& c = r.cells[i][j];
            c.x = float(i) / 31.0f * float(r.width);
            c.y = float(j) / 31.0f * float(r.height);
            c.s0 = c.s = float(i) / 31.0f;
            c.t0 = c.t = float(j) / 31.0f;
        }
}

// Takes the farthest corner of the 32-cell grid, scales that distance by width / 32 and adds 341
// steps for the wave's tail. Centre (16, 16) at width 640 gives 22.63 / 32 * 640 + 341, cut to
// 793.
std::int32_t RippleMaxStep(std::int32_t cx, std::int32_t cy)
{
    const float x = float(cx), y = float(cy);
    const float d = std::max({ FloatPointDistance(x, 0, y, 0), FloatPointDistance(x, 32, y, 0), FloatPointDistance(x, 0, y, 32),
        FloatPointDistance(x, 32, y, 32) });
    return std::int32_t(double(d) * 0.03125 * double(g_ripples.width) + 341.0);
}

void RippleAdd(std::int32_t x, std::int32_t y, std::int32_t pressed)
{
    RippleState& r = g_ripples;
    if (!pressed || r.width <= 0 || x < 0 || y < 0 || x >= r.width || y >= r.height)
        return;
    int index = -1;
    for (int i = 0; i < kRippleSlotCount && index < 0; ++i)
        if (r.slots[i].step >= r.slots[i].maxStep)
            index = i;
    if (index < 0)
        return;
    RippleSlot& slot = r.slots[index];
    // With 7 added per update, a ripple whose maxStep is 793 frees its slot after 110 updates.
    slot.step = 28;
    slot.cx = std::int32_t(double(x) / r.width * 32);
    slot.cy = std::int32_t(double(y) / r.height * 32);
    slot.maxStep = RippleMaxStep(slot.cx, slot.cy);
}

void RippleUpdate()
{
    RippleState& r = g_ripples;
    for (RippleSlot& slot : r.slots)
        slot.step += 7;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            RippleCell& c = r.cells[i][j];
            // Starting from the rest coordinates each time keeps the displacements from piling up
            // between updates.
            c.s = c.s0;
            c.t = c.t0;
            for (const RippleSlot& slot : r.slots) {
                // The table holds only non-negative offsets, so the signs mirror its directions
                // into the other three quadrants.
                const int dx = i - slot.cx, dy = j - slot.cy;
                const float sx = dx >= 0 ? 1.0f : -1.0f, sy = dy >= 0 ? 1.0f : -1.0f;
                // Offsets past the table (a centre on the far edge) take its last entry.
                const RippleVector& e = RippleVectorAt(std::min(std::abs(dx), 31), std::min(std::abs(dy), 31));
                // The index is how far the front has passed the cell. With e.r = 800, step 700
                // clamps to entry 0, not reached yet, and step 805 reads entry 5.
                const int a = std::clamp(slot.step - e.r, 0, kRippleLength - 1);
                const float amplitude = kRippleAmplitudes[a];
                // The factor is 1 / 2048: at step 1024 fade is 0.5, and its square leaves a
                // quarter of the amplitude.
                const float fade = 1.0f - float(slot.step) * 0.00048828125f;
                c.s += fade * fade * sx * e.dx * amplitude;
                c.t += fade * fade * sy * e.dy * amplitude;
            }
        }
}

void RippleDraw(std::uint32_t texture)
{
    const RippleState& r = g_ripples;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-0.5, r.width - 0.5, -0.5, r.height - 0.5, 0, 1000);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Half a turn about x negates t, which flips the picture vertically.
    glRotatef(180, 1, 0, 0);
    glDepthMask(0);
    glColor3f(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, IsKeyDown(kKeyW) ? GL_LINE : GL_FILL);
    for (int i = 0; i < 31; ++i)
        for (int j = 0; j < 31; ++j) {
            glBegin(GL_POLYGON);
            for (const RippleCell* c : { &r.cells[i][j], &r.cells[i][j + 1], &r.cells[i + 1][j + 1], &r.cells[i + 1][j] }) {
                glTexCoord2f(c->s, c->t);
                glVertex2f(c->x, c->y);
            }
            glEnd();
        }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_TEXTURE_2D);
    // Each pop acts on the selected matrix stack, so the mode must be set before it; the modelview
    // stack is left selected.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glDepthMask(1);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
