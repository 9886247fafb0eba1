// The built-in effects: their ports and their GLSL. Every effect draws one quad over its
// whole texture; `uv` runs from the picture's top left (texture rows are stored top row
// first throughout the visualizer), so an input sampled at `uv` keeps its way up.
#include "visualizer/CompositionEffects.h"

namespace {

using T = CompositionPortType;

// Takes corner positions straight as clip coordinates, so a quad from -1 to 1 fills the target
// whatever matrices are set. The same numbers give the picture coordinate: corner (-1, -1) becomes
// uv (0, 0), the centre (0, 0) becomes (0.5, 0.5) and (1, 1) stays (1, 1). Each fragment text
// below declares the same varying under the same name and type, which linking needs, so a change
// here has to be made in all of them. The text starts right after the opening bracket because
// #version must come before any other statement.
const char kVertex[] = R"(#version 120
varying vec2 uv;

void main()
{
    uv = gl_Vertex.xy * 0.5 + 0.5;
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
)";

// The backdrop: source A and source B, each placed by its projection kind (0 flat, 1 a
// cylindrical panorama, 2 a latitude-longitude panorama) and zoom, mixed by SourceMix and
// turned in hue.
const char kMixer[] = R"(#version 120
uniform sampler2D SourceA;
uniform sampler2D SourceB;
uniform float HasSourceA;
uniform float HasSourceB;
uniform vec2 SourceASize;
uniform vec2 SourceBSize;
uniform float SourceMix;
uniform float HueAngle;
uniform float Z_Position_A;
uniform float Z_Position_B;
uniform float ProjectionIndex_A;
uniform float ProjectionIndex_B;
uniform float X_Rotation_A;
uniform float Y_Rotation_A;
uniform float X_Rotation_B;
uniform float Y_Rotation_B;
varying vec2 uv;

vec2 place(vec2 p, float kind, float zoom, float pitch, float yaw, vec2 size)
{
    zoom = max(zoom, 0.05);
    if (kind < 0.5) {
        // Flat: the picture covers the 4:3 frame, cut rather than stretched.
        float view = 4.0 / 3.0;
        float picture = size.y > 0.0 ? size.x / size.y : view;
        vec2 q = (p - 0.5) / zoom;
        if (picture > view)
            q.x *= view / picture;
        else
            q.y *= picture / view;
        return q + 0.5;
    }
    // A panorama seen through a 90-degree view, turned by the trackball's angles.
    float across = radians(90.0) / zoom;
    float turn = (p.x - 0.5) * across + radians(yaw);
    float tilt = clamp((p.y - 0.5) * across * 0.75 + radians(pitch), -1.5, 1.5);
    float s = fract(turn / 6.2831853);
    if (kind < 1.5)
        return vec2(s, clamp(0.5 + tan(clamp(tilt, -1.2, 1.2)) * 0.3, 0.0, 1.0));
    return vec2(s, clamp(0.5 + tilt / 3.1415927, 0.0, 1.0));
}

vec3 turn_hue(vec3 c, float degrees)
{
    float a = radians(degrees);
    vec3 k = vec3(0.57735);
    return c * cos(a) + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - cos(a));
}

void main()
{
    vec4 a = texture2D(SourceA, place(uv, ProjectionIndex_A, Z_Position_A, X_Rotation_A, Y_Rotation_A, SourceASize));
    vec4 b = texture2D(SourceB, place(uv, ProjectionIndex_B, Z_Position_B, X_Rotation_B, Y_Rotation_B, SourceBSize));
    float mixB = HasSourceA > 0.5 ? (HasSourceB > 0.5 ? SourceMix : 0.0) : 1.0;
    vec4 c = mix(a, b, mixB);
    if (HasSourceA < 0.5 && HasSourceB < 0.5)
        c = vec4(0.0);
    gl_FragColor = vec4(clamp(turn_hue(c.rgb, HueAngle), 0.0, 1.0), c.a);
}
)";

// One source passed through, mirrored when asked.
const char kNotMixer[] = R"(#version 120
uniform sampler2D SourceA;
uniform float HasSourceA;
uniform float ZQMirror;
varying vec2 uv;

void main()
{
    vec2 p = uv;
    if (ZQMirror > 0.5)
        p.x = 1.0 - p.x;
    gl_FragColor = HasSourceA > 0.5 ? texture2D(SourceA, p) : vec4(0.0);
}
)";

// Drops on a window pane in front of source A (or of a grey-blue sky), sliding down.
const char kRaindrops[] = R"(#version 120
uniform sampler2D SourceA;
uniform float HasSourceA;
uniform float Time;
uniform float DropCount;
uniform float DropSize;
varying vec2 uv;

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

vec3 behind(vec2 p)
{
    if (HasSourceA > 0.5)
        return texture2D(SourceA, clamp(p, 0.0, 1.0)).rgb;
    return mix(vec3(0.58, 0.64, 0.74), vec3(0.16, 0.2, 0.28), p.y);
}

void main()
{
    vec2 bend = vec2(0.0);
    float shine = 0.0;
    for (int layer = 0; layer < 2; ++layer) {
        float n = max(DropCount, 1.0) * (layer == 0 ? 1.0 : 0.55);
        vec2 cells = vec2(n, n * 0.75);
        vec2 g = uv * cells;
        g.y -= Time * (0.35 + 0.25 * float(layer)) * (0.6 + hash(vec2(floor(g.x), float(layer))));
        vec2 cell = floor(g);
        vec2 f = fract(g) - 0.5;
        float h = hash(cell + float(layer) * 17.0);
        vec2 centre = (vec2(hash(cell + 3.1), hash(cell + 7.7)) - 0.5) * 0.5;
        float r = (0.12 + 0.2 * h) * DropSize;
        vec2 d = f - centre;
        float k = length(d) / max(r, 0.001);
        if (h > 0.3 && k < 1.0) {
            bend += d / cells * (1.0 - k * k) * 3.0;
            shine += (1.0 - k) * 0.35 * smoothstep(0.0, 0.5, -d.x - d.y);
        }
    }
    vec3 c = behind(uv - bend) * (bend == vec2(0.0) ? 0.9 : 1.0) + shine;
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// A sky of drifting clouds.
const char kClouds[] = R"(#version 120
uniform float Time;
uniform float Speed;
uniform float Cover;
varying vec2 uv;

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float noise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash(i), b = hash(i + vec2(1.0, 0.0)), c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float fbm(vec2 p)
{
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 5; ++i) {
        v += a * noise(p);
        p *= 2.03;
        a *= 0.5;
    }
    return v;
}

void main()
{
    float t = Time * Speed;
    vec2 p = uv * vec2(4.0, 3.0) + vec2(t * 0.06, 0.0);
    float n = fbm(p + vec2(fbm(p + t * 0.02), 0.0));
    float cloud = smoothstep(1.0 - Cover - 0.2, 1.0 - Cover + 0.25, n);
    vec3 sky = mix(vec3(0.22, 0.45, 0.86), vec3(0.66, 0.8, 0.96), uv.y);
    vec3 white = mix(vec3(1.0), vec3(0.72, 0.75, 0.8), smoothstep(0.5, 1.0, n));
    gl_FragColor = vec4(mix(sky, white, cloud), 1.0);
}
)";

// The camera's picture over the 4:3 frame, mirrored when asked; without a camera a dark
// frame with a diagonal pattern.
const char kCamera[] = R"(#version 120
uniform sampler2D Camera;
uniform float HasCamera;
uniform vec2 CameraSize;
uniform float ZQMirror;
varying vec2 uv;

void main()
{
    vec2 p = uv;
    if (ZQMirror > 0.5)
        p.x = 1.0 - p.x;
    if (HasCamera < 0.5) {
        float stripe = step(0.5, fract((uv.x + uv.y) * 12.0));
        gl_FragColor = vec4(vec3(0.12 + 0.05 * stripe), 1.0);
        return;
    }
    float view = 4.0 / 3.0;
    float picture = CameraSize.y > 0.0 ? CameraSize.x / CameraSize.y : view;
    vec2 q = p - 0.5;
    if (picture > view)
        q.x *= view / picture;
    else
        q.y *= picture / view;
    gl_FragColor = texture2D(Camera, q + 0.5);
}
)";

// A picture has no number, so range and default are all zero and mean nothing. The type is what
// counts: code that shows or stores values has to skip image ports by it.
CompositionPort image_port(const char* name) { return { name, T::image, 0, 0, 0 }; }
// The bounds are inclusive and nothing here checks them, so the caller must give lo below hi and a
// default between them. The width of the range also sets how fine the panel's slider is, as it has
// a thousand steps: 0.25 to 8 moves in steps of 0.00775.
CompositionPort number_port(const char* name, double lo, double hi, double value)
{
    // The members are filled by position: name, type, minimum, maximum, default. A new member of
    // CompositionPort placed between them would shift these values without a word from the
    // compiler where the types still convert.
    return { name, T::number, lo, hi, value };
}
// `hi` is the last index allowed, not the number of choices. With 2 the port takes 0, 1 and 2,
// which the mixer's shader tells apart by comparing with 0.5 and 1.5. The first choice is the
// default.
CompositionPort index_port(const char* name, double hi) { return { name, T::index, 0, hi, 0 }; }
CompositionPort boolean_port(const char* name, double value = 0) { return { name, T::boolean, 0, 1, value }; }

}

// Each port's name is spelled exactly like a uniform of its effect's shader, so rename both
// together. Uniforms such as HasSourceA, SourceASize, Time or CameraSize have no port: they
// describe the frame or the picture and are not values a user sets. A new effect needs its row
// here and its text above, and the list of shader texts below then picks it up by itself.
const std::vector<Composition::Effect>& CompositionEffectTable()
{
    // The two flags that end a row are `animated` and `camera`, in that order. The rows with
    // `animated` set are those whose shader reads Time; a shader that starts to use Time needs the
    // flag too. The defaults work through the shaders: SourceMix 0.1 shows nine tenths of A and
    // one tenth of B when both are there, but B alone is shown whole. DropCount 12 gives a first
    // layer of 12 by 9 cells and a second of 6.6 by 4.95. Cover 0.5 lets clouds fade in between
    // noise 0.3 and 0.75.
    static const std::vector<Composition::Effect> effects = {
        { "ZQMixer",
          { image_port("SourceA"), image_port("SourceB"), number_port("SourceMix", 0, 1, 0.1),
            number_port("HueAngle", 0, 360, 0), number_port("Z_Position_A", 0.25, 8, 1),
            number_port("Z_Position_B", 0.25, 8, 1), index_port("ProjectionIndex_A", 2),
            index_port("ProjectionIndex_B", 2), number_port("X_Rotation_A", -180, 180, 0),
            number_port("Y_Rotation_A", -180, 180, 0), number_port("X_Rotation_B", -180, 180, 0),
            number_port("Y_Rotation_B", -180, 180, 0) },
          { { "OutputA", T::image, 0, 0, 0 } },
          kMixer,
          false,
          false },
        { "ZQNotMixer",
          { image_port("SourceA"), boolean_port("ZQMirror") },
          { { "OutputA", T::image, 0, 0, 0 } },
          kNotMixer,
          false,
          false },
        { "Raindrops",
          { image_port("SourceA"), number_port("DropCount", 2, 40, 12), number_port("DropSize", 0.2, 2, 1) },
          { { "OutputA", T::image, 0, 0, 0 } },
          kRaindrops,
          true,
          false },
        { "Clouds",
          { number_port("Speed", 0, 4, 1), number_port("Cover", 0, 1, 0.5) },
          { { "OutputA", T::image, 0, 0, 0 } },
          kClouds,
          true,
          false },
        { "ZQCamera",
          { boolean_port("ZQMirror") },
          { { "OutputA", T::image, 0, 0, 0 }, { "CameraConnected", T::boolean, 0, 1, 0 } },
          kCamera,
          false,
          true },
    };
    // The table is built on the first call and lives until the program ends. A Composition keeps a
    // reference to its row, so the vector must stay constant: growing it would move the rows and
    // leave those references dangling.
    return effects;
}

// One vertex text serves all the effects. The pointer is to static storage, so nobody frees it.
const char* CompositionVertexShaderText() { return kVertex; }

// Pair each text with the one vertex shader above to check a whole program. The order is that of
// the effect table.
const std::vector<CompositionShaderText>& CompositionShaderTexts()
{
    // The lambda runs once, on the first call, and builds the effect table first if nobody has
    // asked for it yet.
    static const std::vector<CompositionShaderText> texts = [] {
        std::vector<CompositionShaderText> list;
        // Only the pointers are copied. They lead to the constant arrays and literals above, which
        // outlive both lists.
        for (const Composition::Effect& e : CompositionEffectTable())
            list.push_back({ e.name, e.fragment });
        return list;
    }();
    return texts;
}
