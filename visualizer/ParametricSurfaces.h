// The visualizer's built-in demonstration geometry: parametric surfaces tessellated into
// quad strips (with normals, texture coordinates and optional tangent, binormal and custom
// attributes for shaders), implicit fields with a surface finder, the Bezier-patch teapot,
// and the small vector library they share.
#pragma once

#include "platform/gl/OpenGL.h"

#include <cstdint>

struct vec2 {
    float u = 0, v = 0;
};

struct vec3 {
    float x = 0, y = 0, z = 0;
};

inline vec3 operator+(const vec3& a, const vec3& b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
inline vec3 operator-(const vec3& a, const vec3& b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
inline vec3 operator-(const vec3& a) { return { -a.x, -a.y, -a.z }; }
inline vec3 operator*(const vec3& a, float s) { return { a.x * s, a.y * s, a.z * s }; }
inline vec3 operator*(float s, const vec3& a) { return a * s; }
inline vec3 operator/(const vec3& a, float s) { return { a.x / s, a.y / s, a.z / s }; }
float Dot(const vec3& a, const vec3& b);
float LengthSquared(const vec3& a);
float Length(const vec3& a);
// Divides by the length; a zero vector is not guarded against (callers avoid it).
void Normalize(vec3& a);
vec3 Cross(const vec3& a, const vec3& b);
bool operator!=(const vec3& a, const vec3& b);

// 4 × 4 float matrices in GL column order (translation in elements 12-14).
void MatrixIdentity(float m[16]);
vec2 TransformPoint(const float m[16], const vec2& p);
vec3 TransformPoint(const float m[16], const vec3& p);
// w1 · (M1 · p) + w2 · (M2 · p).
vec3 BlendTransformPoints(const float m1[16], float w1, const float m2[16], float w2, const vec3& p);
// a × b through the GL matrix stack (needs a current context); the caller's matrix is kept.
void MultiplyMatrices(const float a[16], const float b[16], float out[16]);

// One-call wrappers of the GL calls the surfaces make.
inline void Vertex(const vec3& p) { glVertex3fv(&p.x); }
inline void Vertex(const vec2& p) { glVertex2fv(&p.u); }
inline void Normal(const vec3& n) { glNormal3fv(&n.x); }
inline void Colour(const vec3& c) { glColor4f(c.x, c.y, c.z, 1); }
inline void TexCoord(const vec2& t) { glTexCoord2f(t.u, t.v); }
inline void Translate(const vec3& t) { glTranslatef(t.x, t.y, t.z); }
inline void VertexAttrib(GLint location, const vec3& a) { glVertexAttrib3fv(GLuint(location), &a.x); }

// ---- Parametric surfaces ----

class TParametricSurface {
public:
    virtual ~TParametricSurface() = default;
    // The surface point of a domain value in [0,1] × [0,1]; may rescale `domain` in place,
    // which then serves as the vertex's texture coordinates.
    virtual void Evaluate(vec2& domain, vec3& point) = 0;
    virtual void EmitVertex(vec2 domain);
    virtual bool Flip(const vec2&) { return false; }
    virtual GLint CustomAttributeLocation() { return -1; }
    virtual float CustomAttributeValue(const vec2&) { return 0; }

    // The vertex one EmitVertex would send, without sending it: what Tessellate draws, for
    // callers that keep geometry of their own.
    struct EmittedVertex {
        vec3 normal, tangent, binormal;
        vec2 texture;
        vec3 position;
    };
    EmittedVertex ComputeVertex(vec2 domain);

    bool flipped = false;
    float du = 0, dv = 0;
    GLint tangentLocation = -1;
    GLint binormalLocation = -1;
};

// Quad strips over the domain: `slices` columns, slices / 2 rows. Returns the number of
// vertices sent.
std::int32_t Tessellate(TParametricSurface& surface, std::int32_t slices, GLint tangentLocation, GLint binormalLocation);

class TSphere : public TParametricSurface {
public:
    void Evaluate(vec2& domain, vec3& point) override;
};

class TTorus : public TParametricSurface {
public:
    void Evaluate(vec2& domain, vec3& point) override;
};

class TConic : public TParametricSurface {
public:
    void Evaluate(vec2& domain, vec3& point) override;
};

class TPlane : public TParametricSurface {
public:
    TPlane(float z_ = 0, float width_ = 1)
        : z(z_)
        , width(width_)
    {
    }
    void Evaluate(vec2& domain, vec3& point) override;
    float z, width;
};

class TKlein : public TParametricSurface {
public:
    void Evaluate(vec2& domain, vec3& point) override;
    // The first eighth of the strips turns the other way round.
    bool Flip(const vec2& domain) override { return domain.u < 0.125f; }
};

class TTrefoil : public TParametricSurface {
public:
    void Evaluate(vec2& domain, vec3& point) override;
};

// The Klein bottle of 35 slices, compiled once into a display list of the context current
// at the first call (the visualizer's contexts share objects), then called.
void DrawParametricSurfaceModel();

// ---- Implicit surfaces ----

class TImplicitSurface {
public:
    virtual ~TImplicitSurface() = default;
    float operator()(const vec3& p) { return FieldValue(p); }
    virtual vec3 Center() const = 0;
    virtual float FieldValue(const vec3& p) = 0;
};

class TMetaBall : public TImplicitSurface {
public:
    TMetaBall(const vec3& centre, float radius, float strength);
    vec3 Center() const override { return center; }
    float FieldValue(const vec3& p) override;
    vec3 center;
    float radiusSquared, strength, cutoff;
};

class TTube : public TImplicitSurface {
public:
    TTube(const vec3& start, const vec3& end, float radius, float strength);
    vec3 Center() const override { return (start + end) * 0.5f; }
    float FieldValue(const vec3& p) override;
    vec3 start, end, axis;
    float axisLengthSquared, radiusSquared, strength, cutoff;
};

// Bisection between p and q (which lie on the two sides of the surface) after `iterations`
// halvings; FindSurfacePoint evaluates the field at p first.
vec3 FindSurfacePoint(TImplicitSurface& surface, const vec3& p, const vec3& q, std::int32_t iterations);
vec3 ConvergeToSurface(TImplicitSurface& surface, float valueAtP, const vec3& p, const vec3& q, std::int32_t iterations);
// The unit direction in which the field grows, from a finite-difference gradient of step
// `delta` (towards a metaball's centre).
vec3 SurfaceNormalAt(TImplicitSurface& surface, const vec3& point, float delta);

// ---- The teapot ----

// The classic Bezier teapot (the public Newell data, with small rings closing the lid's
// and the base's centres): 143 control points, 10 patches of 16 point numbers.
constexpr int kTeapotPointCount = 143;
constexpr int kTeapotPatchCount = 10;
extern const float kTeapotPoints[kTeapotPointCount][3];
extern const std::int16_t kTeapotPatches[kTeapotPatchCount][16];

// Draws it with GL evaluators: a grid of n × n per patch, scaled by s / 2, as GL_FILL,
// GL_LINE or GL_POINT. Returns the number of patch copies evaluated (32).
std::int32_t DrawTeapot(std::int32_t grid, float scale, GLenum meshType);
