// The shadowed room.
#include "opengl/demos/ShadowRoom.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"
#include "opengl/utility/GLUtilities.h"

#include <algorithm>
#include <cstdio>

// Draws a room from compiled display lists and darkens the parts of its surfaces that a sphere and
// a cone hide from a movable light. One shared state holds the light, the surfaces' planes, one
// shadow matrix per plane and the base of the list names. shadow_init fills the matrices and lists
// and has to run before the redraw functions, which replay those lists through the stencil
// routines; shadow_reshape sets the projection and the camera. A drag moves the light, rebuilds
// the matrices and raises the redisplay flag.
ShadowRoomState gShadowRoom;

namespace {

// Puts the variables back to their defaults without any GL call. The display lists are released by
// shadow_free, not here.
void reset_shadow_room() { gShadowRoom = ShadowRoomState{}; }

const lv::RegisterReset g_reset_shadow_room("shadowed room", 893, reset_shadow_room);

constexpr UInt16 kKeyEquals = 24, kKeyMinus = 27, kKeyRightBracket = 30;

// Scene numbers start at 1 while GL names start at listBase: with a base of 10, kFloorList (5)
// becomes name 14.
GLuint list(int n) { return gShadowRoom.listBase + GLuint(n - 1); }

// Prints a GL error with its stage; true when there was none. A debugger message on the
// Mac; here the line on standard output is the whole report.
bool check(const char* label)
{
    // glGetError hands back one recorded error and clears it, so the error may stem from an
    // earlier GL call than the stage the label names.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return true;
    std::printf("GL Error: %s (%s)\n", reinterpret_cast<const char*>(gluErrorString(error)), label);
    std::fflush(stdout);
    return false;
}

void quad(const float normal[3], const float corners[4][3])
{
    glBegin(GL_QUADS);
    glNormal3fv(normal);
    for (int i = 0; i < 4; ++i)
        glVertex3fv(corners[i]);
    glEnd();
}

void light_marker()
{
    glPushMatrix();
    glTranslatef(gShadowRoom.light[0], gShadowRoom.light[1], gShadowRoom.light[2]);
    // Unlit, the marker shows its plain colour whatever the light's position; lighting is switched
    // back on for whatever is drawn next.
    glDisable(GL_LIGHTING);
    glColor3f(0.7f, 0.1f, 0.7f);
    glCallList(list(kLightMarkerList));
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

void casters()
{
    glColor3f(0, 0.5f, 1);
    glCallList(list(kConeList));
    glColor3f(1, 0.5f, 0);
    glCallList(list(kSphereList));
}

}

void shadow_update_matrices()
{
    for (int i = 0; i < 3; ++i)
        ShadowProjectionMatrix(gShadowRoom.matrices[i], gShadowRoom.planes[i], gShadowRoom.light);
}

void shadow_init()
{
    ShadowRoomState& s = gShadowRoom;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // A default-constructed state supplies the planes (3 × 4 = 12 floats), so the light, the
    // window size and the list base keep their present values.
    const ShadowRoomState fresh;
    std::copy(&fresh.planes[0][0], &fresh.planes[0][0] + 12, &s.planes[0][0]);
    shadow_update_matrices();
    glLightfv(GL_LIGHT0, GL_POSITION, s.light);
    // The default minifying filter wants mipmaps, and a texture without them counts as incomplete
    // and is not applied. The setting belongs to the texture bound at this moment.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // A second call reuses the names it already has, and glNewList then replaces their contents.
    // glGenLists answers 0 when it cannot reserve the names, which ends the set-up below.
    if (!s.listBase)
        s.listBase = glGenLists(8);
    if (!s.listBase)
        return;
    GLUquadric* quadric = gluNewQuadric();

    glNewList(list(kRightWallAndCeilingList), GL_COMPILE);
    glColor3f(1, 1, 1);
    {
        const float right[3] = { -1, 0, 0 };
        const float rightCorners[4][3] = {
            { 500, -500, -6 }, { 500, 500, -6 }, { 500, 500, -600 }, { 500, -500, -600 }
        };
        quad(right, rightCorners);
        const float ceiling[3] = { 0, -1, 0 };
        const float ceilingCorners[4][3] = {
            { -500, 500, -6 }, { -500, 500, -600 }, { 500, 500, -600 }, { 500, 500, -6 }
        };
        quad(ceiling, ceilingCorners);
    }
    glEndList();

    glNewList(list(kSphereList), GL_COMPILE);
    glPushMatrix();
    glTranslatef(60, -50, -360);
    gluSphere(quadric, 20, 120, 120);
    glPopMatrix();
    glEndList();

    glNewList(list(kLightMarkerList), GL_COMPILE);
    gluSphere(quadric, 5, 20, 20);
    glEndList();

    glNewList(list(kConeList), GL_COMPILE);
    glPushMatrix();
    glTranslatef(-40, -40, -400);
    // Turns the quadric's z axis to point up the y axis: the cone stands on its disk at y = -40
    // and its tip reaches y = -40 + 60 = 20.
    glRotatef(-90, 1, 0, 0);
    gluDisk(quadric, 0, 20, 20, 1);
    gluCylinder(quadric, 20, 0, 60, 20, 20);
    glPopMatrix();
    glEndList();

    // Neither nested list sets a colour, so the receiver's colour is still current after the
    // shadow pass has drawn this list. The nested calls are stored as calls, not as copies of the
    // geometry.
    glNewList(list(kCastersList), GL_COMPILE);
    glCallList(list(kConeList));
    glCallList(list(kSphereList));
    glEndList();

    glNewList(list(kFloorList), GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // The corners must agree with the stored planes. Here the first two edges, 1000 along x and
    // 594 along -z, give the normal (0, 594000, 0), and 594000 × 500 gives the constant 297000000.
    glNormal3f(0, 1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-500, -500, -6);
    glTexCoord2f(1, 1);
    glVertex3f(500, -500, -6);
    glTexCoord2f(1, 0);
    glVertex3f(500, -500, -600);
    glTexCoord2f(0, 0);
    glVertex3f(-500, -500, -600);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEndList();

    glNewList(list(kLeftWallList), GL_COMPILE);
    {
        const float normal[3] = { 1, 0, 0 };
        const float corners[4][3] = {
            { -500, -500, -6 }, { -500, -500, -600 }, { -500, 500, -600 }, { -500, 500, -6 }
        };
        quad(normal, corners);
    }
    glEndList();

    glNewList(list(kBackWallList), GL_COMPILE);
    {
        const float normal[3] = { 0, 0, 1 };
        const float corners[4][3] = {
            { -500, -500, -600 }, { 500, -500, -600 }, { 500, 500, -600 }, { -500, 500, -600 }
        };
        quad(normal, corners);
    }
    glEndList();

    gluDeleteQuadric(quadric);
    // Lets glColor set the material while lighting is on; without it the colours set before the
    // lists would not show on lit surfaces.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

void shadow_free()
{
    if (gShadowRoom.listBase)
        glDeleteLists(gShadowRoom.listBase, 8);
    gShadowRoom.listBase = 0;
}

void shadow_reshape(std::int32_t width, std::int32_t height)
{
    gShadowRoom.width = width;
    gShadowRoom.height = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = height > 0 ? double(width) / height : 1.0;
    // The keys are sampled at this moment, so holding one matters just while a reshape runs. The
    // room lies 1206 to 1800 units from the camera at z = 1200, inside both depth ranges; the
    // nearer near plane of the two wide views costs depth precision.
    if (IsKeyDown(kKeyEquals))
        gluPerspective(150, aspect, 0.5, 2300);
    else if (IsKeyDown(kKeyMinus))
        gluPerspective(100, aspect, 0.5, 2300);
    else
        gluPerspective(65, aspect, 200, 4000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, IsKeyDown(kKeyRightBracket) ? 1000 : 1200, 0, 0, 0, 0, 1, 0);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

bool draw_shadowed(int receiver, int caster, const float matrix[16])
{
    // Collects an error left by earlier drawing, so that it is not blamed on the stages below.
    if (!check("draw_shadowed(0)"))
        return false;
    glEnable(GL_STENCIL_TEST);
    if (!check("draw_shadowed(1)"))
        return false;
    // The receiver's pixels are marked 1 ...
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glCallList(list(receiver));
    if (!check("draw_shadowed(2)"))
        return false;
    // ... the mark is cleared where the flattened casters fall on it ...
    glDisable(GL_DEPTH_TEST);
    // The flattened casters lie in the receiver's own plane, where a depth comparison would
    // flicker. With the depth test off they write no depth either, so the receiver's depths
    // survive for the last pass, and the colour mask keeps them out of the picture.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glPushMatrix();
    glMultMatrixf(matrix);
    glCallList(list(caster));
    if (!check("draw_shadowed(3)")) {
        glPopMatrix();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return false;
    }
    // ... and the unmarked receiver pixels are drawn again in flat dark grey.
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    // Equal depth limits the repaint to pixels where this receiver is the visible surface; other
    // pixels whose stencil is 0 are left alone. Overlapping shadows of the cone and the sphere
    // still darken a pixel once.
    glDepthFunc(GL_EQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_LIGHTING);
    glStencilFunc(GL_EQUAL, 0, 1);
    glColor3f(0.2f, 0.2f, 0.2f);
    glCallList(list(receiver));
    if (!check("draw_shadowed(4)"))
        return false;
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);
    return check("draw_shadowed(5)");
}

void draw_shadowed_unchecked(int receiver, int caster, const float matrix[16])
{
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glCallList(list(receiver));
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glPushMatrix();
    glMultMatrixf(matrix);
    glCallList(list(caster));
    glPopMatrix();
    // The shadowed pixels are drawn again lit by the other lights only, in the colour set.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_EQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Lighting itself stays on, so the shadowed pixels keep GL's global ambient light and the
    // surface's colour instead of turning flat grey.
    glDisable(GL_LIGHT0);
    glStencilFunc(GL_EQUAL, 0, 1);
    glCallList(list(receiver));
    glEnable(GL_LIGHT0);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);
}

void redraw_normal()
{
    // This colour holds for the floor, left wall and back wall; the last list sets white for
    // itself.
    glColor3f(1, 0.5f, 0.5f);
    for (int n : { kFloorList, kLeftWallList, kBackWallList, kRightWallAndCeilingList })
        glCallList(list(n));
    light_marker();
    casters();
    check("redraw_normal()");
}

void redraw_shadow_black()
{
    if (!check("redraw_shadow_black(0)"))
        return;
    glColor3f(1, 1, 1);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 0, 1);
    if (!draw_shadowed(kBackWallList, kCastersList, gShadowRoom.matrices[kShadowBackWall]))
        return;
    if (!check("redraw_shadow_black(1)") || !check("redraw_shadow_black(2)"))
        return;
    light_marker();
    if (!check("redraw_shadow_black(3)"))
        return;
    casters();
    check("redraw_shadow_black(4)");
}

void redraw_shadowed()
{
    glColor3f(1, 1, 1);
    draw_shadowed_unchecked(kFloorList, kCastersList, gShadowRoom.matrices[kShadowFloor]);
    glColor3f(1, 1, 1);
    draw_shadowed_unchecked(kLeftWallList, kCastersList, gShadowRoom.matrices[kShadowLeftWall]);
    glColor3f(1, 1, 1);
    draw_shadowed_unchecked(kBackWallList, kCastersList, gShadowRoom.matrices[kShadowBackWall]);
    // The right wall and the ceiling have no shadow matrix, so they are drawn plain.
    glCallList(list(kRightWallAndCeilingList));
    light_marker();
    casters();
    check("redraw_normal()");
}

void shadow_mouse(std::int32_t button, std::int32_t state, std::int32_t x, std::int32_t y, bool shift)
{
    // Shift turns the first button into the second, so one button reaches both drag modes.
    if (button == 0 && shift)
        button = 1;
    // A state of 0 is a press. Releases and other buttons leave the mode and the light as they
    // are, while a press moves the light at once.
    if (state != 0 || (button != 0 && button != 1))
        return;
    gShadowRoom.dragMode = button;
    shadow_motion(x, y);
}

void shadow_motion(std::int32_t x, std::int32_t y)
{
    ShadowRoomState& s = gShadowRoom;
    // Without a host window there is no size to measure the drag against.
    if (s.width <= 0 || s.height <= 0)
        return;
    const float w = float(s.width), h = float(s.height);
    if (s.dragMode == 0) {
        // Across the window x runs from -100 at the left edge to 100 at the right, and y from 100
        // at the top to -100 at the bottom. Positions outside the window are not clamped.
        s.light[0] = (float(x) - w) * 200 / w + 100;
        s.light[1] = (h - float(y)) * 200 / h - 100;
    } else if (s.dragMode == 1) {
        // The top edge gives z = -520 and the bottom edge -320.
        s.light[2] = (h - float(y)) * -200 / h - 320;
    }
    shadow_update_matrices();
    // Without a current context the matrices and the flag are still updated. GL transforms the
    // position by the modelview matrix current at this call.
    if (aglGetCurrentContext())
        glLightfv(GL_LIGHT0, GL_POSITION, s.light);
    s.redisplay = true;
}
