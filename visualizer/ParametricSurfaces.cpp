// Parametric and implicit surfaces, and the teapot.
#include "visualizer/ParametricSurfaces.h"

#include "foundation/ResetRegistry.h"

#include <cmath>

namespace {

// Generates curved models from formulas and sends them to fixed-function OpenGL. A parametric
// surface supplies Evaluate, and Tessellate walks the unit square in quad strips, calling
// EmitVertex, which takes its position, normal and optional tangents from ComputeVertex; the step
// sizes and flip flag Tessellate stores on the surface must be set before that. The implicit half
// gives field values for balls and tubes and finds points and normals on a surface by sampling the
// field. The teapot is drawn straight from control point tables through evaluators, and the Klein
// surface is compiled once into a display list.
constexpr float kTwoPi = 6.2831855f;

// Name of the compiled Klein list; 0 means that the next draw has to build it.
GLuint g_kleinList = 0;

void reset_parametric_surfaces()
{
    // The list belongs to the GL; a reset without a context only forgets its name.
    if (g_kleinList && aglGetCurrentContext())
        glDeleteLists(g_kleinList, 1);
    g_kleinList = 0;
}

const lv::RegisterReset g_reset_parametric_surfaces("parametric surfaces", 891, reset_parametric_surfaces);

}

// ---- Vectors and matrices ----

float Dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float LengthSquared(const vec3& a) { return Dot(a, a); }
float Length(const vec3& a) { return sqrtf(LengthSquared(a)); }

// Divides by the length without a test, so the vector must not be zero; callers with a possibly
// degenerate vector replace it first, as ComputeVertex does.
void Normalize(vec3& a)
{
    const float length = Length(a);
    a.x /= length;
    a.y /= length;
    a.z /= length;
}

// Right-handed, so swapping the arguments reverses the result. The normals below depend on that
// order.
vec3 Cross(const vec3& a, const vec3& b) { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }

bool operator!=(const vec3& a, const vec3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

void MatrixIdentity(float m[16])
{
    // In a 4 × 4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

vec2 TransformPoint(const float m[16], const vec2& p)
{
    // Matrices are column-major as in GL, with the translation in elements 12 to 14. The 2D form
    // treats the point as lying at z = 0.
    return { m[0] * p.u + m[4] * p.v + m[12], m[1] * p.u + m[5] * p.v + m[13] };
}

vec3 TransformPoint(const float m[16], const vec3& p)
{
    // The bottom row is ignored and nothing is divided by w, so this suits affine matrices and not
    // projections.
    return { m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] };
}

vec3 BlendTransformPoints(const float m1[16], float w1, const float m2[16], float w2, const vec3& p)
{
    // The weights are used as given. They should add up to 1, or the blended point is also scaled
    // toward or away from the origin.
    return TransformPoint(m1, p) * w1 + TransformPoint(m2, p) * w2;
}

void MultiplyMatrices(const float a[16], const float b[16], float out[16])
{
    // Lets GL do the product a × b on its own matrix stack. It needs a current context and
    // modelview as the matrix mode, because the result is read from the modelview matrix; the pop
    // puts the old one back.
    glPushMatrix();
    glLoadMatrixf(a);
    glMultMatrixf(b);
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
    glPopMatrix();
}

// ---- Parametric surfaces ----

TParametricSurface::EmittedVertex TParametricSurface::ComputeVertex(vec2 domain)
{
    EmittedVertex out;
    // Saved before the steps below because Evaluate takes the domain by reference, and several
    // surfaces rescale it there to repeat their texture.
    const float u = domain.u, v = domain.v;
    Evaluate(domain, out.position);
    // Read after Evaluate on purpose: by now the domain holds the surface's final texture
    // coordinates.
    out.texture = domain;
    // Neighbours half a step on: the strip's own direction and the row direction.
    vec2 da { u + du / 2, v }, db { u + 1.5f * du, v }, dc { u + du / 2, flipped ? v - dv : v + dv };
    vec3 a, b, c;
    Evaluate(da, a);
    Evaluate(db, b);
    Evaluate(dc, c);
    vec3 t = b - a, s = c - a;
    vec3 n = Cross(t, s);
    // A degenerate edge (a pole): the position is the normal of a surface about the origin.
    if (Length(n) < 0.00001f)
        n = out.position;
    Normalize(n);
    out.normal = n;
    // −1 is how GL reports an attribute that a shader does not have, so the extra work is skipped.
    if (tangentLocation != -1) {
        // Where the u direction collapses to a point, a tangent is rebuilt at right angles to the
        // v direction and the normal.
        if (Length(t) < 0.00001f)
            t = Cross(s, n);
        Normalize(t);
        out.tangent = t;
    }
    if (binormalLocation != -1) {
        Normalize(s);
        out.binormal = -s;
    }
    return out;
}

void TParametricSurface::EmitVertex(vec2 domain)
{
    const EmittedVertex e = ComputeVertex(domain);
    // The attributes, normal and texture coordinate are set before Vertex, since GL takes the
    // current values at the moment the position is sent.
    if (tangentLocation != -1)
        VertexAttrib(tangentLocation, e.tangent);
    if (binormalLocation != -1)
        VertexAttrib(binormalLocation, e.binormal);
    const GLint custom = CustomAttributeLocation();
    if (custom != -1)
        glVertexAttrib1f(GLuint(custom), CustomAttributeValue(e.texture));
    Normal(e.normal);
    TexCoord(e.texture);
    Vertex(e.position);
}

std::int32_t Tessellate(TParametricSurface& surface, std::int32_t slices, GLint tangentLocation, GLint binormalLocation)
{
    // Fewer than 2 slices would make slices / 2 zero and divide by it below.
    if (slices < 2)
        return 0;
    surface.tangentLocation = tangentLocation;
    surface.binormalLocation = binormalLocation;
    surface.du = 1.0f / float(slices);
    // Half as many steps along v as along u, rounded down: 35 slices give 17.
    surface.dv = 1.0f / float(slices / 2);
    const float du = surface.du, dv = surface.dv;
    std::int32_t count = 0;
    // Ending half a step early, and half a step late for v below, absorbs the rounding that builds
    // up in repeated addition. With 4 slices there are 4 strips of 3 vertex pairs, so 24 vertices
    // are counted.
    for (float u = 0; u < 1 - du / 2; u += du) {
        glBegin(GL_QUAD_STRIP);
        // Decided before the strip's vertices, because ComputeVertex reads the flag as well as the
        // loop below.
        surface.flipped = surface.Flip(vec2 { u, 0 });
        for (float v = 0; v < 1 + dv / 2; v += dv) {
            // Swapping the two vertices of each pair reverses the strip's winding, in step with
            // the reversed normal.
            if (surface.flipped) {
                surface.EmitVertex({ u + du, v });
                surface.EmitVertex({ u, v });
            } else {
                surface.EmitVertex({ u, v });
                surface.EmitVertex({ u + du, v });
            }
            count += 2;
        }
        glEnd();
    }
    return count;
}

void TSphere::Evaluate(vec2& domain, vec3& point)
{
    // u goes round the vertical axis and v climbs from the pole at y = −1 through the equator at
    // 0.5 to the pole at y = 1.
    const float a = float(std::fabs(double(kTwoPi) * double(domain.u)));
    const float b = float(std::fabs(M_PI * double(domain.v)));
    point = { cosf(a) * sinf(b), -cosf(b), -sinf(a) * sinf(b) };
}

void TTorus::Evaluate(vec2& domain, vec3& point)
{
    // A tube of radius 0.2 round a ring of radius 0.8, lying in the xy plane.
    const float u = kTwoPi * domain.u, v = kTwoPi * domain.v;
    point = { (0.8f + 0.2f * cosf(v)) * cosf(u), (0.8f + 0.2f * cosf(v)) * sinf(u), 0.2f * sinf(v) };
    // Changes the caller's domain so that the texture repeats four times round the ring.
    domain.u *= 4;
}

void TConic::Evaluate(vec2& domain, vec3& point)
{
    const float u = kTwoPi * domain.u, v = kTwoPi * domain.v;
    // The tube's radius shrinks from 0.2 at v = 0 to nothing at v = 1, while its centre line winds
    // twice round the y axis and climbs.
    const float r = 0.2f * (1 - v / kTwoPi);
    float x = r * cosf(2 * v) * (1 + cosf(u)) + 0.1f * cosf(2 * v);
    float z = r * sinf(2 * v) * (1 + cosf(u)) + 0.1f * sinf(2 * v);
    float y = r * sinf(u) + 1.5f * v / kTwoPi - 0.7f;
    x *= 1.25f;
    z *= 1.25f;
    // Stretches and shifts the horn: the centre line's height runs from −0.7 × 1.25 + 0.125 =
    // −0.75 up to 1.125.
    y = 1.25f * y + 0.125f;
    point = { x, y, z };
    domain.v *= 4;
}

void TPlane::Evaluate(vec2& domain, vec3& point)
{
    float x = (domain.u - 0.5f) * width;
    // A sheet at negative z has x mirrored, so it faces the other way: with width 2, u = 0 lies at
    // x = −1 for z ≥ 0 and at x = 1 for z < 0.
    if (z < 0)
        x = -x;
    point = { x, (domain.v - 0.5f) * width, z };
}

void TKlein::Evaluate(vec2& domain, vec3& point)
{
    const float u = kTwoPi * (1 - domain.u), v = kTwoPi * domain.v;
    const float r = 2 * (1 - cosf(u) / 2);
    float x, y;
    // The surface has two formulas that must meet at u = π. There the first gives x = −3 − 3 cos
    // v, and the half turn added to v in the second gives the same. At the other join the two run
    // round the tube in opposite directions, which is the twist that makes the surface one-sided.
    if (u < float(M_PI)) {
        x = 3 * cosf(u) * (1 + sinf(u)) + r * cosf(u) * cosf(v);
        y = 8 * sinf(u) + r * sinf(u) * cosf(v);
    } else {
        x = 3 * cosf(u) * (1 + sinf(u)) + r * cosf(v + float(M_PI));
        y = 8 * sinf(u);
    }
    const float z = r * sinf(v);
    // The coordinates reach about 10 units, so this brings the shape to roughly unit size and
    // turns it upside down.
    point = { x / 10, -y / 10, z / 10 };
    domain.u *= 4;
}

void TTrefoil::Evaluate(vec2& domain, vec3& point)
{
    // Two full turns are needed to close the knot. Over them 1.5t passes three whole periods,
    // which makes the three lobes, and the distance from the axis swings between 0.2 and 0.8.
    const float t = 2 * kTwoPi * (1 - domain.u), v = kTwoPi * domain.v;
    const float r = 0.5f + 0.3f * cosf(1.5f * t);
    const vec3 c { r * cosf(t), r * sinf(t), 0.5f * sinf(1.5f * t) };
    // The derivative of the centre line c with respect to t; changing the curve means changing
    // this as well.
    vec3 tangent { -0.45f * sinf(1.5f * t) * cosf(t) - r * sinf(t), -0.45f * sinf(1.5f * t) * sinf(t) + r * cosf(t),
        0.75f * cosf(1.5f * t) };
    Normalize(tangent);
    // At right angles to the tangent and lying in the xy plane. It cannot vanish, since r stays at
    // 0.2 or more and the curve keeps moving round the axis.
    vec3 normal { tangent.y, -tangent.x, 0 };
    Normalize(normal);
    const vec3 binormal = Cross(tangent, normal);
    // A circle of radius 0.1 in the plane of normal and binormal, swept along the curve.
    point = c + 0.1f * (normal * cosf(v) + binormal * sinf(v));
    domain.v /= 3;
    domain.u *= 20.0f / 3.0f;
}

void DrawParametricSurfaceModel()
{
    // Compiled on the first draw and replayed afterwards; a reset clears the name and so makes the
    // next draw compile it again.
    if (!g_kleinList) {
        g_kleinList = glGenLists(1);
        glNewList(g_kleinList, GL_COMPILE);
        TKlein klein;
        Tessellate(klein, 35, -1, -1);
        glEndList();
    }
    glCallList(g_kleinList);
}

// ---- Implicit surfaces ----

TMetaBall::TMetaBall(const vec3& centre, float radius, float strength_)
    : center(centre)
    , radiusSquared(radius * radius)
    , strength(strength_)
    , cutoff(-std::log(0.001f) / std::fabs(strength_))
{
}

float TMetaBall::FieldValue(const vec3& p)
{
    const float t = LengthSquared(p - center) / radiusSquared;
    // The cutoff is the t at which the exponential has fallen to 0.001. For strength 1 that is
    // about 6.9, and farther points skip the exponential and count as 0.
    if (t > cutoff)
        return 0;
    const float value = std::exp(-t * std::fabs(strength));
    // The magnitude of the strength sets how fast the field fades and its sign decides whether the
    // ball adds to the field or takes away from it. With strength 1 the value is 1 at the centre
    // and about 0.37 at one radius.
    return strength <= 0 ? -value : value;
}

TTube::TTube(const vec3& start_, const vec3& end_, float radius, float strength_)
    : start(start_)
    , end(end_)
    , axis(end_ - start_)
    , axisLengthSquared(LengthSquared(end_ - start_))
    , radiusSquared(radius * radius)
    , strength(strength_)
    , cutoff(-std::log(0.001f) / strength_)
{
}

float TTube::FieldValue(const vec3& p)
{
    float d2;
    // Picks the nearest part of the segment: before the start, beyond the end, or alongside.
    // Alongside, the cross product gives the squared distance to the axis: for an axis (2, 0, 0)
    // from the origin and p = (1, 3, 0) it is 36 / 4 = 9. That case divides by the squared axis
    // length, so the two ends must differ.
    if (Dot(axis, start - p) > 0)
        d2 = LengthSquared(p - start);
    else if (Dot(axis, p - end) > 0)
        d2 = LengthSquared(p - end);
    else
        d2 = LengthSquared(Cross(axis, start - p)) / axisLengthSquared;
    const float t = d2 / radiusSquared;
    if (t > cutoff)
        return 0;
    return std::exp(-t * strength);
}

vec3 ConvergeToSurface(TImplicitSurface& surface, float valueAtP, const vec3& p, const vec3& q, std::int32_t iterations)
{
    // Bisection between a point inside the field (positive) and one outside. The ends are swapped
    // when p is the outside one, so a stays on the positive side and b on the other. The values at
    // p and q need opposite signs for a crossing to lie between them.
    vec3 a = p, b = q;
    if (valueAtP < 0) {
        a = q;
        b = p;
    }
    vec3 m = (a + b) * 0.5f;
    // Each round halves the interval, so ten rounds place the point within 1/1024 of the distance
    // from p to q. With no rounds the midpoint is returned.
    for (std::int32_t i = 0; i < iterations; ++i) {
        m = (a + b) * 0.5f;
        if (surface(m) <= 0)
            b = m;
        else
            a = m;
    }
    return m;
}

vec3 FindSurfacePoint(TImplicitSurface& surface, const vec3& p, const vec3& q, std::int32_t iterations)
{
    // For callers that do not already hold the field value at p; it costs one more evaluation.
    return ConvergeToSurface(surface, surface(p), p, q, iterations);
}

vec3 SurfaceNormalAt(TImplicitSurface& surface, const vec3& point, float delta)
{
    const float f = surface(point);
    // Forward differences with the sign reversed, undone by the negation on return, so the result
    // points toward the rising field. The point must lie where the field changes within delta, or
    // there is no direction to normalize.
    vec3 g { f - surface(point + vec3 { delta, 0, 0 }), f - surface(point + vec3 { 0, delta, 0 }),
        f - surface(point + vec3 { 0, 0, delta }) };
    Normalize(g);
    return -g;
}

// ---- The teapot ----

const float kTeapotPoints[kTeapotPointCount][3] = {
    { 0.2f, 0, 2.7f }, { 0.2f, -0.112f, 2.7f }, { 0.112f, -0.2f, 2.7f }, { 0, -0.2f, 2.7f },
    { 1.3375f, 0, 2.53125f }, { 1.3375f, -0.749f, 2.53125f }, { 0.749f, -1.3375f, 2.53125f }, { 0, -1.3375f, 2.53125f },
    { 1.4375f, 0, 2.53125f }, { 1.4375f, -0.805f, 2.53125f }, { 0.805f, -1.4375f, 2.53125f }, { 0, -1.4375f, 2.53125f },
    { 1.5f, 0, 2.4f }, { 1.5f, -0.84f, 2.4f }, { 0.84f, -1.5f, 2.4f }, { 0, -1.5f, 2.4f },
    { 1.75f, 0, 1.875f }, { 1.75f, -0.98f, 1.875f }, { 0.98f, -1.75f, 1.875f }, { 0, -1.75f, 1.875f },
    { 2, 0, 1.35f }, { 2, -1.12f, 1.35f }, { 1.12f, -2, 1.35f }, { 0, -2, 1.35f },
    { 2, 0, 0.9f }, { 2, -1.12f, 0.9f }, { 1.12f, -2, 0.9f }, { 0, -2, 0.9f },
    { -2, 0, 0.9f }, { 2, 0, 0.45f }, { 2, -1.12f, 0.45f }, { 1.12f, -2, 0.45f },
    { 0, -2, 0.45f }, { 1.5f, 0, 0.225f }, { 1.5f, -0.84f, 0.225f }, { 0.84f, -1.5f, 0.225f },
    { 0, -1.5f, 0.225f }, { 1.5f, 0, 0.15f }, { 1.5f, -0.84f, 0.15f }, { 0.84f, -1.5f, 0.15f },
    { 0, -1.5f, 0.15f }, { -1.6f, 0, 2.025f }, { -1.6f, -0.3f, 2.025f }, { -1.5f, -0.3f, 2.25f },
    { -1.5f, 0, 2.25f }, { -2.3f, 0, 2.025f }, { -2.3f, -0.3f, 2.025f }, { -2.5f, -0.3f, 2.25f },
    { -2.5f, 0, 2.25f }, { -2.7f, 0, 2.025f }, { -2.7f, -0.3f, 2.025f }, { -3, -0.3f, 2.25f },
    { -3, 0, 2.25f }, { -2.7f, 0, 1.8f }, { -2.7f, -0.3f, 1.8f }, { -3, -0.3f, 1.8f },
    { -3, 0, 1.8f }, { -2.7f, 0, 1.575f }, { -2.7f, -0.3f, 1.575f }, { -3, -0.3f, 1.35f },
    { -3, 0, 1.35f }, { -2.5f, 0, 1.125f }, { -2.5f, -0.3f, 1.125f }, { -2.65f, -0.3f, 0.9375f },
    { -2.65f, 0, 0.9375f }, { -2, -0.3f, 0.9f }, { -1.9f, -0.3f, 0.6f }, { -1.9f, 0, 0.6f },
    { 1.7f, 0, 1.425f }, { 1.7f, -0.66f, 1.425f }, { 1.7f, -0.66f, 0.6f }, { 1.7f, 0, 0.6f },
    { 2.6f, 0, 1.425f }, { 2.6f, -0.66f, 1.425f }, { 3.1f, -0.66f, 0.825f }, { 3.1f, 0, 0.825f },
    { 2.3f, 0, 2.1f }, { 2.3f, -0.25f, 2.1f }, { 2.4f, -0.25f, 2.025f }, { 2.4f, 0, 2.025f },
    { 2.7f, 0, 2.4f }, { 2.7f, -0.25f, 2.4f }, { 3.3f, -0.25f, 2.4f }, { 3.3f, 0, 2.4f },
    { 2.8f, 0, 2.475f }, { 2.8f, -0.25f, 2.475f }, { 3.525f, -0.25f, 2.49375f }, { 3.525f, 0, 2.49375f },
    { 2.9f, 0, 2.475f }, { 2.9f, -0.15f, 2.475f }, { 3.45f, -0.15f, 2.5125f }, { 3.45f, 0, 2.5125f },
    { 2.8f, 0, 2.4f }, { 2.8f, -0.15f, 2.4f }, { 3.2f, -0.15f, 2.4f }, { 3.2f, 0, 2.4f },
    { 0, 0, 3.15f }, { 0.8f, 0, 3.15f }, { 0.8f, -0.45f, 3.15f }, { 0.45f, -0.8f, 3.15f },
    { 0, -0.8f, 3.15f }, { 0, 0, 2.85f }, { 1.4f, 0, 2.4f }, { 1.4f, -0.784f, 2.4f },
    { 0.784f, -1.4f, 2.4f }, { 0, -1.4f, 2.4f }, { 0.4f, 0, 2.55f }, { 0.4f, -0.224f, 2.55f },
    { 0.224f, -0.4f, 2.55f }, { 0, -0.4f, 2.55f }, { 1.3f, 0, 2.55f }, { 1.3f, -0.728f, 2.55f },
    { 0.728f, -1.3f, 2.55f }, { 0, -1.3f, 2.55f }, { 1.3f, 0, 2.4f }, { 1.3f, -0.728f, 2.4f },
    { 0.728f, -1.3f, 2.4f }, { 0, -1.3f, 2.4f }, { 0, 0, 0 }, { 1.425f, -0.798f, 0 },
    { 1.5f, 0, 0.075f }, { 1.425f, 0, 0 }, { 0.798f, -1.425f, 0 }, { 0, -1.5f, 0.075f },
    { 0, -1.425f, 0 }, { 1.5f, -0.84f, 0.075f }, { 0.84f, -1.5f, 0.075f }, { 0.03f, 0, 3.15f },
    { 0.02f, -0.01f, 3.15f }, { 0.01f, -0.02f, 3.15f }, { 0, -0.03f, 3.15f }, { 0, -0.03f, 0 },
    { 0.01f, -0.02f, 0 }, { 0.02f, -0.01f, 0 }, { 0.03f, 0, 0 }, { 2.8f, 0, 2.4f },
    { 2.8f, -0.15f, 2.4f }, { 3.2f, -0.15f, 2.4f }, { 3.2f, 0, 2.4f }, { 2.8f, 0.15f, 2.4f },
    { 3.2f, 0.15f, 2.4f }, { 2.8f, 0, 2.4f }, { 3.2f, 0, 2.4f },};

// Each row holds 16 indices into kTeapotPoints. Adjoining patches repeat a row of indices, such as
// 12 to 15 between rim and body, so their edges match exactly. The first six entries are quarters
// and the last four halves; DrawTeapot relies on that order.
const std::int16_t kTeapotPatches[kTeapotPatchCount][16] = {
    { 102, 103, 104, 105, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, // rim
    { 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27 }, // body
    { 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40 },
    { 127, 128, 129, 130, 97, 98, 99, 100, 101, 101, 101, 101, 0, 1, 2, 3 }, // lid
    { 0, 1, 2, 3, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117 },
    { 131, 132, 133, 134, 124, 122, 119, 121, 123, 126, 125, 120, 40, 39, 38, 37 }, // bottom
    { 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56 }, // handle
    { 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 28, 65, 66, 67 },
    { 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83 }, // spout
    { 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95 },
};

namespace {

void evaluate_patch(const float net[4][4][3], std::int32_t grid, GLenum meshType)
{
    static const float texture[2][2][2] = { { { 0, 0 }, { 1, 0 } }, { { 0, 1 }, { 1, 1 } } };
    // The v range is given as 1 to 0, so t runs against the rows of the net: row 0 gets t = 1 and
    // row 3 gets t = 0.
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 2, 1, 0, 4, 2, &texture[0][0][0]);
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &net[0][0][0]);
    glMapGrid2f(grid, 0, 1, grid, 0, 1);
    glEvalMesh2(meshType, 0, grid, 0, grid);
}

}

std::int32_t DrawTeapot(std::int32_t grid, float scale, GLenum meshType)
{
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glPushMatrix();
    // The points have z up. Taken from the last call to the first, height 1.5 moves to the origin,
    // the scale follows and z is turned to y: with scale 2, a point at height 3.15 ends at y =
    // 1.65.
    glRotatef(90, 1, 0, 0);
    glScalef(-scale / 2, -scale / 2, -scale / 2);
    glTranslatef(0, 0, -1.5f);
    std::int32_t copies = 0;
    for (int i = 0; i < kTeapotPatchCount; ++i) {
        float p[4][4][3], q[4][4][3], r[4][4][3], s[4][4][3];
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) {
                const float* a = kTeapotPoints[kTeapotPatches[i][4 * j + k]];
                // The same row read backward. A mirrored patch would otherwise have its winding
                // and its normals turned inward.
                const float* b = kTeapotPoints[kTeapotPatches[i][4 * j + 3 - k]];
                for (int l = 0; l < 3; ++l) {
                    p[j][k][l] = a[l];
                    // q mirrors in y and r in x, both from the reversed row. s flips both axes,
                    // which is a half turn and not a mirror, so it keeps the original order.
                    q[j][k][l] = l == 1 ? -b[l] : b[l];
                    r[j][k][l] = l == 0 ? -b[l] : b[l];
                    s[j][k][l] = l == 2 ? a[l] : -a[l];
                }
            }
        // The body patches are quarters, mirrored round; the handle and spout halves.
        evaluate_patch(p, grid, meshType);
        evaluate_patch(q, grid, meshType);
        copies += 2;
        // Six quarters drawn four times and four halves drawn twice make the 32 patches that the
        // function returns.
        if (i < 6) {
            evaluate_patch(r, grid, meshType);
            evaluate_patch(s, grid, meshType);
            copies += 2;
        }
    }
    // The lid's knob and the base meet in small holes at their centres: two tiny quads
    // close them.
    glBegin(GL_QUADS);
    // A single texture coordinate serves all eight vertices, so each cap shows one spot of the
    // texture.
    glTexCoord2f(0.025f, 0.025f);
    glNormal3f(0, 0, 1);
    glVertex3f(0, 0.03f, 3.15f);
    glVertex3f(0.03f, 0, 3.15f);
    glVertex3f(0, -0.03f, 3.15f);
    glVertex3f(-0.03f, 0, 3.15f);
    // The base cap faces down and lists its corners in the opposite direction to the upper one.
    glNormal3f(0, 0, -1);
    glVertex3f(-0.03f, 0, 0);
    glVertex3f(0, -0.03f, 0);
    glVertex3f(0.03f, 0, 0);
    glVertex3f(0, 0.03f, 0);
    glEnd();
    glPopMatrix();
    glPopAttrib();
    return copies;
}
