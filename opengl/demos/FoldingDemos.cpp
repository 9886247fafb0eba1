// The folding case and bag, the flag, the texture tiles and the environment-mapped torus.
#include "opengl/demos/FoldingDemos.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"
#include "opengl/models/SGIImage.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Draws small OpenGL scenes around one shared state object that holds the texture names, display
// list names, fold angles, wait counter, flag grid and tile image. The case and bag are compiled
// into display lists by their build functions, which need a current GL context, and are then drawn
// under nested matrices so that an outer piece follows the piece it hangs on. Drawing the case,
// the bag or the flag also advances its motion by one step, so their speed follows the frame rate,
// while the environment-mapped object turns by the clock. The bag keeps two of its angles in the
// case's motion record, so those two scenes share them. The tiles are rescaled and uploaded again
// from a stored image at each draw.
FoldingDemoState gFoldingDemos;

namespace {

// Replaces the whole state without any GL call, so the list names are forgotten rather than
// deleted; free_folding_lists has to come first if the lists should go too.
void reset_folding_demos() { gFoldingDemos = FoldingDemoState{}; }

const lv::RegisterReset g_reset_folding_demos("folding demonstrations", 893, reset_folding_demos);

constexpr UInt16 kKeyW = 13;
constexpr float kThird = 1.0f / 3.0f;

// Texture number n of the demonstrations, bound and its target enabled.
void select_texture(int n)
{
    // The clamp keeps a number outside 0 to 5 on the nearest valid entry instead of reading past
    // the table.
    glBindTexture(GL_TEXTURE_2D, gFoldingDemos.textures[std::clamp(n, 0, 5)]);
    glEnable(GL_TEXTURE_2D);
}

// Turns what follows about an axis through the point p. GL applies the last call to a vertex
// first: p is moved to the origin, the turn is made, and p is moved back. With axis y and p at x =
// -10, the edge at x = -10 stays where it is and the rest of the panel swings around it.
void hinge(float vx, float vy, float vz, float px, float py, float pz, float degrees)
{
    glTranslatef(px, py, pz);
    glRotatef(degrees, vx, vy, vz);
    glTranslatef(-px, -py, -pz);
}

// Keeps the caller's texture matrix from altering the panel coordinates. It ends in modelview mode
// because callers push and rotate straight afterwards, and each call needs its pop_texture_matrix.
void push_identity_texture_matrix()
{
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void pop_texture_matrix()
{
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// One step of the five-panel cycle: rest, flap folds (a from 0 to -180), cover folds (b from 0 to
// 180), rest, then both undone in reverse order. The flap goes first and returns last, so it is
// already folded when the cover moves. At 2 degrees a call each turn takes 90 calls and each rest
// 80, giving 520 calls for a full cycle from zero.
void advance_five_panels()
{
    FoldingDemoState& s = gFoldingDemos;
    FoldAnimation& m = s.caseMotion;
    switch (m.state) {
    case 0:
    case 3:
        if (++s.wait > 79) {
            s.wait = 0;
            m.state = m.state == 0 ? 1 : 4;
        }
        break;
    case 1:
        m.a -= 2;
        if (m.a <= -179)
            m.state = 2;
        break;
    case 2:
        m.b += 2;
        if (m.b >= 179)
            m.state = 3;
        break;
    case 4:
        m.b -= 2;
        if (m.b <= 0)
            m.state = 5;
        break;
    case 5:
        m.a += 2;
        if (m.a >= 0)
            m.state = 0;
        break;
    default:
        break;
    }
}

void advance_three_panels()
{
    FoldingDemoState& s = gFoldingDemos;
    FoldAnimation& m = s.caseMotion;
    // Holds a pose for 80 calls, then sets the next state together with the sign of its steps.
    auto rest = [&](std::int32_t next, std::int32_t direction) {
        if (++s.wait > 79) {
            s.wait = 0;
            m.state = next;
            s.direction = direction;
        }
    };
    switch (m.state) {
    case 0:
        rest(2, 1);
        break;
    case 3:
        rest(2, -1);
        break;
    case 4:
        rest(1, -1);
        break;
    case 1:
        m.c += 2.0f * float(s.direction);
        if (m.c >= 179)
            m.state = 4;
        else if (m.c <= 0)
            m.state = 0;
        break;
    // This state serves both opening and closing, and the end that is reached picks the next rest.
    // The step comes before the test, so leaving 180 with direction -1 gives 178, which meets
    // neither limit, and the fold goes on down to 0.
    case 2:
        m.b += 2.0f * float(s.direction);
        if (m.b >= 179)
            m.state = 3;
        else if (m.b <= 0)
            m.state = 0;
        break;
    default:
        break;
    }
}

// Texture 5 where the panel faces away from the eye, else texture 3.
void select_by_facing()
{
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // In GL's column order this sum is the eye-space z of the local point (0, 0, 1), so the call
    // belongs after the panel's rotation and before its list. With m[14] at 0.25, an unturned
    // panel gives 1.25 and texture 3; after a half turn about y m[10] is -1, the sum is -0.75 and
    // texture 5 is taken.
    select_texture(m[10] + m[14] <= 0 ? 5 : 3);
}

// Pieces are numbered from 1 in both scenes, but listBase is one below the first list name while
// bagBase is the first name itself, hence the different sums.
GLuint case_list(int n) { return gFoldingDemos.listBase + GLuint(n); }
GLuint bag_list(int n) { return gFoldingDemos.bagBase + GLuint(n - 1); }

// Gives the two sides of a panel different textures by drawing it twice with opposite windings.
// This works only with back-face culling on, which draw_folding_case enables; without it both
// passes would cover the same pixels. The panels are wound clockwise seen from +z, so the first
// texture lands on that side.
void twice(GLuint list, int clockwiseTexture, int counterTexture)
{
    glFrontFace(GL_CW);
    select_texture(clockwiseTexture);
    glCallList(list);
    glFrontFace(GL_CCW);
    select_texture(counterTexture);
    glCallList(list);
}

}

// ---- Folding case ----

void make_panel_list(GLuint list, int count, const float points[][2], float sOffset, float tOffset)
{
    glNewList(list, GL_COMPILE);
    glBegin(GL_POLYGON);
    for (int i = 0; i < count; ++i) {
        glNormal3f(0, 0, 1);
        // Maps the unfolded sheet, 600 units high, across the texture. With offsets 0.487 and 0.5,
        // x = -10 gives s = 0.487, x = 320 gives about 0.995 and the flap's far edge at 637 about
        // 1.482, so the flap relies on the texture repeating; y from -300 to 300 gives t from 0 to
        // 1.
        glTexCoord2f((points[i][0] + 10) / 650 + sOffset, points[i][1] / 600 + tOffset);
        glVertex2f(points[i][0], points[i][1]);
    }
    glEnd();
    glEndList();
}

void build_case_lists(std::int32_t fivePanels)
{
    FoldingDemoState& s = gFoldingDemos;
    s.fivePanels = fivePanels;
    if (s.listBase)
        glDeleteLists(s.listBase + 1, 5);
    const GLuint first = glGenLists(5);
    s.listBase = first ? first - 1 : 0;
    if (!first)
        return;
    // The panels lie side by side in one plane and share their edges at x = -10, 0, 320 and 327.
    // The hinges in draw_folding_case use these same values, so a changed edge must be changed
    // there too or the panels come apart.
    static const float back[4][2] = { { -330, 300 }, { -10, 300 }, { -10, -300 }, { -330, -300 } };
    static const float front[4][2] = { { 0, 300 }, { 320, 300 }, { 320, -300 }, { 0, -300 } };
    static const float spine[4][2] = { { -10, 300 }, { 0, 300 }, { 0, -300 }, { -10, -300 } };
    static const float strip[4][2] = { { 320, 300 }, { 327, 300 }, { 327, -300 }, { 320, -300 } };
    static const float flap[4][2] = { { 327, 300 }, { 637, 300 }, { 637, -300 }, { 327, -300 } };
    make_panel_list(case_list(1), 4, back, 0.487f, 0.5f);
    make_panel_list(case_list(2), 4, front, 0.487f, 0.5f);
    make_panel_list(case_list(3), 4, spine, 0.487f, 0.5f);
    // The three-panel drawing calls only lists 1 to 3, so the strip and flap are compiled just for
    // the five-panel case.
    if (fivePanels == 1) {
        make_panel_list(case_list(4), 4, strip, 0.487f, 0.5f);
        make_panel_list(case_list(5), 4, flap, 0.487f, 0.5f);
    }
}

void draw_folding_case()
{
    FoldingDemoState& s = gFoldingDemos;
    const FoldAnimation& m = s.caseMotion;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3ub(0, 255, 255);
    glPushMatrix();
    if (s.fivePanels == 1) {
        advance_five_panels();
        push_identity_texture_matrix();
        glEnable(GL_CULL_FACE);
        glPushMatrix();
        glRotatef(180, 0, 1, 0);
        glTranslatef(-200, 0, 0);
        glPushMatrix();
        // The spine takes half of b about x = 0, and the back panel inside it adds the other half
        // about x = -10. At b = 180 the spine stands at 90 degrees and the back has turned 180,
        // parallel to the front and one spine width (10 units) away.
        glRotatef(m.b / 2, 0, 1, 0);
        glPushMatrix();
        hinge(0, 1, 0, -10, 0, 0, m.b / 2);
        twice(case_list(1), 0, 1);
        glPopMatrix();
        twice(case_list(3), 2, 3);
        glPopMatrix();
        glPushMatrix();
        glRotatef(-m.c, 0, 1, 0);
        glPushMatrix();
        // The same halving for the flap: the strip turns a / 2 at x = 320 and the flap a further a
        // / 2 at x = 327. At a = -180 the flap lies parallel to the front panel, 7 units from it.
        hinge(0, 1, 0, 320, 0, 0, m.a / 2);
        glPushMatrix();
        hinge(0, 1, 0, 327, 0, 0, m.a / 2);
        twice(case_list(5), 3, 3);
        glPopMatrix();
        twice(case_list(4), 5, 4);
        glPopMatrix();
        twice(case_list(2), 3, 3);
        glPopMatrix();
        glPopMatrix();
        pop_texture_matrix();
        // Culling served only the two-pass drawing; the three-panel branch shows both sides in one
        // pass and picks the texture by facing.
        glDisable(GL_CULL_FACE);
    } else {
        advance_three_panels();
        push_identity_texture_matrix();
        glPushMatrix();
        glRotatef(180, 0, 1, 0);
        glTranslatef(0, 0, 0.25f);
        glPushMatrix();
        glRotatef(m.b / 2, 0, 1, 0);
        glPushMatrix();
        hinge(0, 1, 0, -10, 0, 0, m.b / 2);
        select_by_facing();
        glCallList(case_list(1));
        glPopMatrix();
        select_by_facing();
        glCallList(case_list(3));
        glPopMatrix();
        glPushMatrix();
        glRotatef(-m.c, 0, 1, 0);
        select_by_facing();
        glCallList(case_list(2));
        glPopMatrix();
        glPopMatrix();
        pop_texture_matrix();
    }
    glPopMatrix();
}

// ---- Folding bag ----

void make_piece_list(GLuint list, int count, const float points[][2])
{
    glNewList(list, GL_COMPILE);
    glBegin(GL_POLYGON);
    for (int i = 0; i < count; ++i) {
        glNormal3f(0, 0, 1);
        // The vertex position doubles as the texture coordinate, so the picture runs on unbroken
        // from piece to piece when the bag is flat. Coordinates go below zero, so the look there
        // depends on the texture's wrap mode.
        glTexCoord2f(points[i][0], points[i][1]);
        glVertex2f(points[i][0], points[i][1]);
    }
    glEnd();
    glEndList();
}

void build_bag_lists()
{
    FoldingDemoState& s = gFoldingDemos;
    glClearColor(0.488f, 0.617f, 0.75f, 1);
    // Names are requested once and then reused; a later call compiles the same eight lists again
    // under the old names.
    if (!s.bagBase)
        s.bagBase = glGenLists(8);
    if (!s.bagBase)
        return;
    // The pieces tile a sheet from x = -1 to 1 and y = -1.5 to 1, creased at x = -1/3, 0 and 1/3
    // and along the diagonals y = x + 1 and y = 1 - x.
    static const float p1[3][2] = { { -1, 0 }, { -kThird, 2 * kThird }, { -1, 2 * kThird } };
    static const float p2[4][2] = { { -1, 1 }, { -1, 2 * kThird }, { -kThird, 2 * kThird }, { 0, 1 } };
    static const float p3[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 2 * kThird }, { kThird, 2 * kThird } };
    static const float p4[3][2] = { { kThird, 2 * kThird }, { 1, 2 * kThird }, { 1, 0 } };
    static const float p5[4][2] = { { -kThird, 2 * kThird }, { 0, 1 }, { 0, -1.5f }, { -kThird, -1.5f } };
    static const float p6[4][2] = { { 0, 1 }, { kThird, 2 * kThird }, { kThird, -1.5f }, { 0, -1.5f } };
    static const float p7[4][2] = { { -1, 0 }, { -kThird, 2 * kThird }, { -kThird, -1.5f }, { -1, -1.5f } };
    static const float p8[4][2] = { { 1, 0 }, { kThird, 2 * kThird }, { kThird, -1.5f }, { 1, -1.5f } };
    make_piece_list(bag_list(1), 3, p1);
    make_piece_list(bag_list(2), 4, p2);
    make_piece_list(bag_list(3), 4, p3);
    make_piece_list(bag_list(4), 3, p4);
    make_piece_list(bag_list(5), 4, p5);
    make_piece_list(bag_list(6), 4, p6);
    make_piece_list(bag_list(7), 4, p7);
    make_piece_list(bag_list(8), 4, p8);
}

void draw_folding_bag()
{
    FoldingDemoState& s = gFoldingDemos;
    // The bag's C and E are the case's C and B.
    float& c = s.caseMotion.c;
    float& e = s.caseMotion.b;
    const float step = 2.0f * float(s.direction);
    // Advances one angle and moves to the neighbouring stage at either end of its range. Folding
    // runs through stages 1 to 6 and unfolding through 6 to 1, so each angle is still at the end
    // where its last stage left it. Stage 3, for example, takes c from 0 to 84 in 42 draws and
    // passes to 4; on the way back it reaches 0 and passes to 2.
    auto turn = [&](float& angle, float limit, std::int32_t up, std::int32_t down) {
        angle += step;
        if (angle >= limit)
            s.bagState = up;
        else if (angle <= 0)
            s.bagState = down;
    };
    switch (s.bagState) {
    case 0:
    case 7:
        // Flat (0) and folded (7) are held for 80 draws, after which the direction is set to lead
        // away from that end.
        if (++s.wait > 79) {
            s.wait = 0;
            s.direction = s.bagState == 0 ? 1 : -1;
            s.bagState = s.bagState == 0 ? 1 : 6;
        }
        break;
    case 1:
        turn(s.bagA, 180, 2, 0);
        break;
    case 2:
        turn(s.bagB, 180, 3, 1);
        break;
    case 3:
        turn(c, 84, 4, 2);
        break;
    case 4:
        turn(s.bagD, 84, 5, 3);
        break;
    case 5:
        turn(e, 84, 6, 4);
        break;
    case 6:
        turn(s.bagF, 84, 7, 5);
        break;
    default:
        break;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3ub(67, 205, 128);
    glPushMatrix();
    glTranslatef(0, 0, 0.09f);
    glPushMatrix();
    glTranslatef(0, 0.25f, 0);
    // Left half.
    glPushMatrix();
    glRotatef(e, 0, 1, 0);
    glPushMatrix();
    // The point (-0.5, 0.5) and the direction (1, 1) give the crease y = x + 1, the edge that
    // piece 2 shares with piece 5.
    hinge(1, 1, 0, -0.5f, 0.5f, 0, s.bagA);
    glCallList(bag_list(2));
    glPopMatrix();
    glCallList(bag_list(5));
    glPushMatrix();
    // Piece 7 swings about x = -1/3 inside the left half's own turn. Piece 1 is drawn within this
    // matrix because its crease borders piece 7, and it uses the same angle as piece 2, so the top
    // folds as one flap.
    hinge(0, 1, 0, -kThird, 0, 0, -s.bagF);
    glCallList(bag_list(7));
    glPushMatrix();
    hinge(1, 1, 0, -0.5f, 0.5f, 0, s.bagA);
    glCallList(bag_list(1));
    glPopMatrix();
    glPopMatrix();
    glPopMatrix();
    // Right half.
    glPushMatrix();
    glRotatef(-c, 0, 1, 0);
    glPushMatrix();
    // The mirror image of the left side: the crease is y = 1 - x, and the angle is negated so that
    // both flaps fold towards the same side.
    hinge(-1, 1, 0, 0.5f, 0.5f, 0, -s.bagB);
    glCallList(bag_list(3));
    glPopMatrix();
    glCallList(bag_list(6));
    glPushMatrix();
    hinge(0, 1, 0, kThird, 0, 0, s.bagD);
    glCallList(bag_list(8));
    glPushMatrix();
    hinge(-1, 1, 0, 0.5f, 0.5f, 0, -s.bagB);
    glCallList(bag_list(4));
    glPopMatrix();
    glPopMatrix();
    glPopMatrix();
    glPopMatrix();
    glPopMatrix();
}

void free_folding_lists()
{
    FoldingDemoState& s = gFoldingDemos;
    if (s.listBase)
        glDeleteLists(s.listBase + 1, 5);
    if (s.bagBase)
        glDeleteLists(s.bagBase, 8);
    // Clearing both names makes the build functions request new lists and lets a second call
    // delete nothing.
    s.listBase = s.bagBase = 0;
}

// ---- Flag ----

void init_flag_wave()
{
    for (int i = 0; i < 45; ++i)
        for (int j = 0; j < 45; ++j) {
            float* p = gFoldingDemos.flag[i][j];
            p[0] = 0.2f * float(i) - 4.4f;
            p[1] = 0.2f * float(j) - 4.4f;
            // The height advances 8 degrees of sine per row, so rows 0 to 44 run from 0 to 352
            // degrees. The grid itself spans -4.4 to 4.4 both ways.
            p[2] = float(std::sin(2 * 3.14159 * 8 * i / 360.0));
        }
}

void DrawFlagWaveScene()
{
    auto& flag = gFoldingDemos.flag;
    (void)glGetError();
    glPolygonMode(GL_FRONT_AND_BACK, IsKeyDown(kKeyW) ? GL_LINE : GL_FILL);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // Together the two half turns negate s and t, so the coordinates used run from -1 to 0 and
    // need a repeating texture to show the picture.
    glRotatef(180, 1, 0, 0); // the chooser always asks for the flip
    glRotatef(180, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(90, 90, 90);
    glBegin(GL_QUADS);
    for (int i = 0; i < 44; ++i)
        for (int j = 0; j < 44; ++j) {
            const float s0 = float(i) / 44, s1 = float(i + 1) / 44, t0 = float(j) / 44, t1 = float(j + 1) / 44;
            glTexCoord2f(s0, t0);
            glVertex3fv(flag[i][j]);
            glTexCoord2f(s0, t1);
            glVertex3fv(flag[i][j + 1]);
            glTexCoord2f(s1, t1);
            glVertex3fv(flag[i + 1][j + 1]);
            glTexCoord2f(s1, t0);
            glVertex3fv(flag[i + 1][j]);
        }
    glEnd();
    // The wave moves on by one row: heights only.
    for (int j = 0; j < 45; ++j)
        flag[44][j][2] = flag[0][j][2];
    // Rows are taken upwards so that each is read before it is overwritten; going downwards would
    // spread the last row over the whole flag. The x and y values stay put, so the cloth ripples
    // without drifting.
    for (int i = 1; i <= 44; ++i)
        for (int j = 0; j < 45; ++j)
            flag[i - 1][j][2] = flag[i][j][2];
    (void)glGetError();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    (void)glGetError();
}

// ---- Texture tiles ----

bool init_texture_tiles(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height)
{
    FoldingDemoState& s = gFoldingDemos;
    // The signs are tested before the casts, since a negative size would become a huge unsigned
    // number. A refused image leaves the one stored earlier in place.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        std::fprintf(stderr, "texture tiles: no image to show\n");
        return false;
    }
    s.source = rgba;
    s.sourceWidth = width;
    s.sourceHeight = height;
    s.levels = 5;
    glClearColor(0.1f, 0.1f, 0.1f, 0.1f);
    return true;
}

void draw_texture_tiles()
{
    FoldingDemoState& s = gFoldingDemos;
    if (s.source.empty())
        return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLint minFilter = s.linear ? GLint(s.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                                     : (s.mipmapped ? GLint(GL_NEAREST_MIPMAP_LINEAR) : GLint(GL_NEAREST));
    const GLint magFilter = s.linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = s.clamp ? GLint(GL_CLAMP) : GLint(GL_REPEAT);
    const int L = s.levels;
    int tw0 = 32, th0 = 32;
    s.tilesAcross = s.tilesDown = 1;
    if (s.tiled) {
        const int kw = int(std::floor(std::log2(double(s.sourceWidth))));
        const int kh = int(std::floor(std::log2(double(s.sourceHeight))));
        // Takes the largest power of two not above the image size, but at least one tile. With L =
        // 5, a 300 by 200 image is scaled to 256 by 128 and gives 8 by 4 tiles of 32 pixels.
        tw0 = 1 << std::max(L, kw);
        th0 = 1 << std::max(L, kh);
        s.tilesAcross = tw0 >> L;
        s.tilesDown = th0 >> L;
    }
    // The chain: each level's interior with a one-pixel border of zeros around it.
    std::vector<std::vector<std::uint8_t>> chain(std::size_t(L) + 1);
    std::vector<int> widths(std::size_t(L) + 1), heights(std::size_t(L) + 1);
    widths[0] = tw0;
    heights[0] = th0;
    chain[0].assign(std::size_t(tw0 + 2) * std::size_t(th0 + 2) * 4, 0);
    // The row length and skips make gluScaleImage write inside the one-pixel border. The source is
    // read with the default unpack row length and skips, which is why these are put back to zero
    // after the chain is built.
    glPixelStorei(GL_PACK_ROW_LENGTH, tw0 + 2);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 1);
    glPixelStorei(GL_PACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gluScaleImage(GL_RGBA, s.sourceWidth, s.sourceHeight, GL_UNSIGNED_BYTE, s.source.data(), tw0, th0, GL_UNSIGNED_BYTE,
                  chain[0].data());
    for (int l = 1; l <= L; ++l) {
        const int pw = widths[std::size_t(l - 1)], ph = heights[std::size_t(l - 1)];
        const int w = std::max(1, pw / 2), h = std::max(1, ph / 2);
        widths[std::size_t(l)] = w;
        heights[std::size_t(l)] = h;
        chain[std::size_t(l)].assign(std::size_t(w + 2) * std::size_t(h + 2) * 4, 0);
        // The previous level is now the source, so its border has to be stepped over on reading as
        // well as on writing.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pw + 2);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, w + 2);
        gluScaleImage(GL_RGBA, pw, ph, GL_UNSIGNED_BYTE, chain[std::size_t(l - 1)].data(), w, h, GL_UNSIGNED_BYTE,
                      chain[std::size_t(l)].data());
    }
    for (GLenum name :
         std::initializer_list<GLenum>{ GL_PACK_ROW_LENGTH, GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS,
                                        GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS })
        glPixelStorei(name, 0);
    glEnable(GL_TEXTURE_2D);
    // Mesa takes no texture borders: each tile's levels are uploaded without theirs (the
    // border pixels stay in the level images, unused), so the chain stays complete.
    for (int r = 0; r < s.tilesDown; ++r)
        for (int c = 0; c < s.tilesAcross; ++c) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            for (int l = 0; l <= L; ++l) {
                const int lw = widths[std::size_t(l)], lh = heights[std::size_t(l)];
                // The tile count stays the same while the level shrinks, so a 32-pixel tile
                // reaches 1 pixel at level 5, which completes the mipmap chain.
                const int tw = std::max(1, lw / s.tilesAcross), th = std::max(1, lh / s.tilesDown);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, lw + 2);
                // Picks one tile out of the whole level image: c tiles to the right, plus one
                // pixel for the border.
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, c * tw + 1);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, r * th + 1);
                // Each tile replaces the previous one in the texture bound by the caller, so its
                // quad must be drawn before the next upload.
                glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             chain[std::size_t(l)].data());
            }
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            const float x0 = float(c) / float(s.tilesAcross), x1 = float(c + 1) / float(s.tilesAcross);
            const float y0 = float(r) / float(s.tilesDown), y1 = float(r + 1) / float(s.tilesDown);
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 1);
            glVertex2f(x0, y1);
            glTexCoord2f(0, 0);
            glVertex2f(x0, y0);
            glTexCoord2f(1, 1);
            glVertex2f(x1, y1);
            glTexCoord2f(1, 0);
            glVertex2f(x1, y0);
            glEnd();
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_TEXTURE_2D);
}

// ---- Environment map ----

void draw_open_box()
{
    const float white[4] = { 1, 1, 1, 1 };
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-1, -1, -1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, -1, 1);
    glVertex3f(-1, -1, 1);
    glNormal3f(0, -1, 0);
    glVertex3f(-1, 1, -1);
    glVertex3f(-1, 1, 1);
    glVertex3f(1, 1, 1);
    glVertex3f(1, 1, -1);
    glNormal3f(1, 0, 0);
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, -1, 1);
    glVertex3f(-1, 1, 1);
    glVertex3f(-1, 1, -1);
    glNormal3f(-1, 0, 0);
    glVertex3f(1, -1, -1);
    glVertex3f(1, 1, -1);
    glVertex3f(1, 1, 1);
    glVertex3f(1, -1, 1);
    glNormal3f(0, 0, 1);
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, 1, -1);
    glVertex3f(1, 1, -1);
    glVertex3f(1, -1, -1);
    glEnd();
}

void draw_solid_torus(float inner, float outer, int sides, int rings)
{
    constexpr double kTwoPi = 6.283185307179586;
    for (int i = 0; i < rings; ++i) {
        glBegin(GL_QUAD_STRIP);
        // Running j up to and including sides repeats the first angle and closes the tube. With
        // radii 0.4 and 0.75 the ring reaches from 0.35 to 1.15 from its axis.
        for (int j = 0; j <= sides; ++j)
            for (int k : { i + 1, i }) {
                const double theta = kTwoPi * k / rings, phi = kTwoPi * j / sides;
                const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi), sp = std::sin(phi);
                glNormal3d(ct * cp, st * cp, sp);
                const double dist = outer + inner * cp;
                glVertex3d(ct * dist, st * dist, inner * sp);
            }
        glEnd();
    }
}

void draw_env_mapped_object(float angle)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sphere mapping derives s and t from the eye-space normal and view direction, so the
    // reflection stays fixed to the viewer while the object turns; the shape must therefore supply
    // normals.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glRotatef(angle, 1, 1, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (gFoldingDemos.torus) {
        draw_solid_torus(0.4f, 0.75f, 32, 32);
    } else {
        GLUquadric* quadric = gluNewQuadric();
        gluSphere(quadric, 1, 32, 32);
        gluDeleteQuadric(quadric);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glPopMatrix();
}

double elapsed_seconds() { return double(TickCount() - gFoldingDemos.startTicks) / 60.0; }

void env_display()
{
    const double t = elapsed_seconds();
    // Keeps the remainder of t over ten seconds and scales it to one full turn: t = 12.5 leaves
    // 2.5 and gives 90 degrees.
    draw_env_mapped_object(float((t - 10 * std::trunc(t / 10)) / 10 * 360));
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        std::printf("Error:  %s\n", reinterpret_cast<const char*>(gluErrorString(error)));
}

// ---- Power-of-two loader ----

std::vector<std::uint8_t> pad_to_pow2(const std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height,
                                      std::int32_t* paddedWidth, std::int32_t* paddedHeight)
{
    // Finds the smallest power of two not below n: 300 gives 512, 256 stays 256, and zero or less
    // gives 1. The cap at 2^30 stops the doubling before it overflows.
    auto up = [](std::int32_t n) {
        std::int32_t p = 1;
        while (p < n && p < (1 << 30))
            p *= 2;
        return p;
    };
    const std::int32_t pw = up(width), ph = up(height);
    *paddedWidth = pw;
    *paddedHeight = ph;
    std::vector<std::uint8_t> padded(std::size_t(pw) * std::size_t(ph) * 4, 0);
    // Rows are copied one at a time because the padded rows are longer. The image keeps the low
    // corner, and the remaining texels stay zero, thus fully transparent. The input must hold
    // width * height * 4 bytes.
    for (std::int32_t y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + std::ptrdiff_t(y) * width * 4, std::size_t(width) * 4,
                    padded.begin() + std::ptrdiff_t(y) * pw * 4);
    return padded;
}

// Fills level 0 of whatever texture the caller has bound, so a mipmapped minifying filter would
// need further levels. On failure neither the texture nor the stored padded size is changed. A
// 300-wide image padded to 512 occupies s only up to 300 / 512, which callers can work out from
// the padded size.
bool load_texture_pow2(const std::string& name)
{
    const SGIImage image = ReadSGIImageRGBA(name);
    const std::int32_t width = std::int32_t(image.width), height = std::int32_t(image.height);
    if (image.pixels.empty() || width <= 0 || height <= 0 || image.channels != 4) {
        std::fprintf(stderr, "Could not open %s\n", name.c_str());
        return false;
    }
    FoldingDemoState& s = gFoldingDemos;
    std::vector<std::uint8_t> padded = pad_to_pow2(image.pixels, width, height, &s.paddedWidth, &s.paddedHeight);
    if (s.paddedWidth != width || s.paddedHeight != height)
        std::printf("rounding %s up...\n", name.c_str());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s.paddedWidth, s.paddedHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}
