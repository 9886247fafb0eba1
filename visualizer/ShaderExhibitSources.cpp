// The GLSL texts of the shader demonstrations, GLSL 1.20 like the other exhibits. Each
// pair is named after its exhibit's class; the uniforms are the ones the class sends.
#include "visualizer/VisualizerShaders.h"

#include <cstring>

namespace {

// Lighting every demonstration shares: the eye-space position, normal and the light's
// direction, with a diffuse and a specular term.
#define LV_LIT_VERTEX_HEAD                                                                 \
    "#version 120\n"                                                                      \
    "varying vec3 eyeNormal;\n"                                                           \
    "varying vec3 eyePosition;\n"                                                         \
    "varying vec3 modelPosition;\n"

// Passes the normal and position on in eye space, so the light position sent to a paired fragment
// shader must be in eye space too. modelPosition stays untransformed: patterns sampled from it
// stick to the object as it turns.
#define LV_LIT_VERTEX LV_LIT_VERTEX_HEAD                                                   \
    "void main()\n{\n"                                                                    \
    "    eyeNormal = normalize(gl_NormalMatrix * gl_Normal);\n"                           \
    "    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);\n"                           \
    "    modelPosition = gl_Vertex.xyz;\n"                                                \
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"                                           \
    "    gl_Position = ftransform();\n}\n"

// The light term of a fragment: ambient, two-sided diffuse and a highlight.
#define LV_LIGHT_FUNCTION                                                                  \
    "float light_term(vec3 lightPosition, out float specular)\n{\n"                        \
    "    vec3 n = normalize(eyeNormal);\n"                                                 \
    "    vec3 v = normalize(-eyePosition);\n"                                              \
    "    if (dot(n, v) < 0.0) n = -n;\n"                                                   \
    "    vec3 l = normalize(lightPosition - eyePosition);\n"                               \
    "    specular = pow(max(dot(reflect(-l, n), v), 0.0), 16.0);\n"                        \
    "    return 0.3 + 0.7 * max(dot(n, l), 0.0);\n}\n"

// The three dot products multiply by the transpose of the (t, b, n) frame, which turns an
// eye-space vector into that frame as long as the three are unit length and perpendicular. The
// mesh must therefore supply Tangent and Binormal for each vertex along with the normal.
const char kBumpmapVertex[] = R"(#version 120
attribute vec3 Tangent;
attribute vec3 Binormal;
uniform vec3 LightPosition;
varying vec3 lightDir;
varying vec3 eyeDir;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 t = normalize(gl_NormalMatrix * Tangent);
    vec3 b = normalize(gl_NormalMatrix * Binormal);
    // Light and eye in the surface's own frame, where the normal map's vectors live.
    vec3 toLight = LightPosition - eyePosition;
    lightDir = normalize(vec3(dot(toLight, t), dot(toLight, b), dot(toLight, n)));
    vec3 toEye = -eyePosition;
    eyeDir = normalize(vec3(dot(toEye, t), dot(toEye, b), dot(toEye, n)));
}
)";

// Texels store each component in 0..1, and times 2 minus 1 restores -1..1: (0.5, 0.5, 1.0) becomes
// (0, 0, 1), the unbent normal. The light and eye vectors are normalized again because
// interpolation between vertices shortens them.
const char kBumpmapFragment[] = R"(#version 120
uniform sampler2D NormalMap;
uniform vec3 BaseColor;
uniform float SpecularFactor;
uniform float DiffuseFactor;
varying vec3 lightDir;
varying vec3 eyeDir;

void main()
{
    vec3 n = normalize(texture2D(NormalMap, gl_TexCoord[0].st).rgb * 2.0 - 1.0);
    vec3 l = normalize(lightDir);
    float diffuse = max(dot(n, l), 0.0) * DiffuseFactor;
    float specular = pow(max(dot(reflect(-l, n), normalize(eyeDir)), 0.0), 12.0) * SpecularFactor;
    gl_FragColor = vec4(BaseColor * (0.25 + diffuse) + vec3(specular), 1.0);
}
)";

// LV_LIT_VERTEX_HEAD comes first because it carries the #version line, which must precede all
// other GLSL, and the varyings that light_term reads. An octave sum of 0.38 or less gives pure
// SkyColor, 0.58 or more pure CloudColor, and 0.47 gives 0.45 of the way between.
const char kCloudFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPos;
uniform float Scale;
uniform vec3 SkyColor;
uniform vec3 CloudColor;
uniform sampler3D Noise;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    vec4 octaves = texture3D(Noise, modelPosition * Scale);
    // The octaves come weighted (about 0.25, 0.125, ... each): their sum is near 0.47.
    float intensity = clamp((octaves.r + octaves.g + octaves.b + octaves.a - 0.38) * 5.0, 0.0, 1.0);
    float specular;
    float lit = light_term(LightPos, specular);
    gl_FragColor = vec4(mix(SkyColor, CloudColor, intensity) * lit, 1.0);
}
)";

// Daylight keeps its sign here, which light_term would lose. Below -0.1 only the night picture
// shows, above 0.1 only the day picture scaled by daylight; at 0.05 the blend is about 0.84 day.
// Cloud whitens the day side but dims the night lights. The EarthZQX overlay goes on after the
// lighting, so it shows equally on the dark side, covering at most 80 percent.
const char kEarthFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPosition;
uniform sampler2D EarthDay;
uniform sampler2D EarthNight;
uniform sampler2D EarthCloudGloss;
uniform sampler2D EarthZQX;

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec3 n = normalize(eyeNormal);
    float daylight = dot(n, normalize(LightPosition - eyePosition));
    vec2 cloudGloss = texture2D(EarthCloudGloss, st).rg;
    vec3 day = texture2D(EarthDay, st).rgb * (1.0 - cloudGloss.r) + vec3(cloudGloss.r);
    vec3 night = texture2D(EarthNight, st).rgb * (1.0 - cloudGloss.r);
    // The dusk band blends the lit and the dark side.
    vec3 colour = mix(night, day * max(daylight, 0.0), smoothstep(-0.1, 0.1, daylight));
    vec4 mark = texture2D(EarthZQX, st);
    gl_FragColor = vec4(mix(colour, mark.rgb, mark.a * 0.8), 1.0);
}
)";

// The same day and night blend as kEarthFragment without the overlay; mixing towards white by
// cloud equals the weighted sum used there. A change to the dusk band or the cloud handling has to
// be made in both to keep the two globes alike.
const char kEarthOrbitFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPosition;
uniform sampler2D EarthDay;
uniform sampler2D EarthNight;
uniform sampler2D EarthCloudGloss;

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec3 n = normalize(eyeNormal);
    float daylight = dot(n, normalize(LightPosition - eyePosition));
    float cloud = texture2D(EarthCloudGloss, st).r;
    vec3 day = mix(texture2D(EarthDay, st).rgb, vec3(1.0), cloud);
    vec3 night = texture2D(EarthNight, st).rgb * (1.0 - cloud);
    gl_FragColor = vec4(mix(night, day * max(daylight, 0.0), smoothstep(-0.1, 0.1, daylight)), 1.0);
}
)";

// A ray straight ahead, r = (0, 0, -1), lands on the picture's centre (0.5, 0.5), and r = (1, 0,
// 0) on s = 0.75. The clamp matters because rounding can push r.y just past 1, where asin is
// undefined. The reflection is taken in eye space, so the surroundings stay fixed to the viewer
// while the object turns. MixRatio 0 is a full mirror, 1 shows only the lit BaseColor.
const char kEnvMapFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPos;
uniform vec3 BaseColor;
uniform float MixRatio;
uniform sampler2D EnvMap;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    // The reflected eye ray as longitude and latitude of the surrounding picture.
    vec3 r = reflect(normalize(eyePosition), normalize(eyeNormal));
    vec2 st = vec2(0.5 + atan(r.x, -r.z) / 6.2831853, 0.5 + asin(clamp(r.y, -1.0, 1.0)) / 3.1415927);
    float specular;
    float lit = light_term(LightPos, specular);
    vec3 surroundings = texture2D(EnvMap, st).rgb;
    gl_FragColor = vec4(mix(surroundings, BaseColor * lit, MixRatio) + vec3(specular * 0.4), 1.0);
}
)";

// An octave sum of 0.40 gives solid = -0.03 and the fragment is dropped, writing neither colour
// nor depth, so whatever lies behind shows through the hole. A sum of 0.47 gives 0.04, which is
// 0.4 of the way from the dark rim colour to the light one. Changing Offset moves the holes
// without touching the geometry.
const char kErodedFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPosition;
uniform float Scale;
uniform vec3 Offset;
uniform sampler3D sampler3d;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    vec4 octaves = texture3D(sampler3d, modelPosition * Scale + Offset);
    float solid = octaves.r + octaves.g + octaves.b + octaves.a - 0.43;
    // Where the noise falls low the surface is eaten away.
    if (solid < 0.0)
        discard;
    float specular;
    float lit = light_term(LightPosition, specular);
    vec3 colour = mix(vec3(0.55, 0.35, 0.15), vec3(0.9, 0.8, 0.6), clamp(solid * 10.0, 0.0, 1.0));
    gl_FragColor = vec4(colour * lit + vec3(specular * 0.3), 1.0);
}
)";

// Each octave counts by its distance from a fixed middle value, in either direction, so the
// creases fall where an octave crosses that value. Octaves of 0.30, 0.125, 0.0625 and 0.03125 give
// t = 0.05 and a blend of 0.4; from t = 0.125 on it is all Color2. Since light_term returns at
// least 0.3, the light factor never drops below 0.65.
const char kFireFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPos;
uniform float NoiseScale;
uniform float Scale;
uniform vec3 Color1;
uniform vec3 Color2;
uniform sampler3D Noise;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    vec4 octaves = texture3D(Noise, modelPosition * Scale * NoiseScale);
    // Turbulence: the folded sum of the octaves.
    float t = abs(octaves.r - 0.25) + abs(octaves.g - 0.125) + abs(octaves.b - 0.0625) + abs(octaves.a - 0.03125);
    float specular;
    float lit = light_term(LightPos, specular);
    gl_FragColor = vec4(mix(Color1, Color2, clamp(t * 8.0, 0.0, 1.0)) * (0.5 + 0.5 * lit), 1.0);
}
)";

// The cosine is remapped from -1..1 to 0..1, so a surface facing away is fully cool, one edge-on
// to the light is half and half, and one facing it is fully warm. Tone replaces darkness, hence no
// ambient term. The normal is not turned towards the viewer as light_term does, and the exponent
// 32 makes a tighter highlight than its 16.
const char kGoochFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 WarmColor;
uniform vec3 CoolColor;
uniform vec3 SurfaceColor;
uniform vec3 LightPosition;
uniform float DiffuseWarm;
uniform float DiffuseCool;

void main()
{
    vec3 n = normalize(eyeNormal);
    vec3 l = normalize(LightPosition - eyePosition);
    vec3 v = normalize(-eyePosition);
    float ndotl = dot(n, l) * 0.5 + 0.5;
    vec3 cool = min(CoolColor + DiffuseCool * SurfaceColor, 1.0);
    vec3 warm = min(WarmColor + DiffuseWarm * SurfaceColor, 1.0);
    float specular = pow(max(dot(reflect(-l, n), v), 0.0), 32.0);
    gl_FragColor = vec4(min(mix(cool, warm, ndotl) + specular, 1.0), 1.0);
}
)";

// Only the fourth octave is used, stretched by 18 so that it saturates at about 0.056. A value of
// 0.03 gives grain 0.54 and a grey of 0.532; the grey before lighting tops out at 0.9.
const char kGraniteFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPosition;
uniform float Scale;
uniform float NoiseScale;
uniform sampler3D Noise;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    float grain = min(1.0, texture3D(Noise, modelPosition * Scale * NoiseScale).a * 18.0);
    float specular;
    float lit = light_term(LightPosition, specular);
    gl_FragColor = vec4(vec3(grain * 0.8 + 0.1) * lit + vec3(specular * 0.5), 1.0);
}
)";

// Value noise of our own in the vertex stage, where no texture is read.
const char kVertexNoiseVertex[] = R"(#version 120
uniform vec3 LightPosition;
uniform vec3 offset;
uniform float scaleIn;
uniform float scaleOut;
varying float lightIntensity;

float hash(vec3 p)
{
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

float value_noise(vec3 p)
{
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y);
    float b = mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y);
    return mix(a, b, f.z) * 2.0 - 1.0;
}

void main()
{
    vec3 n = normalize(gl_Normal);
    // Each vertex pushed along its normal by the noise at its place, drifting with offset.
    vec4 moved = vec4(gl_Vertex.xyz + n * value_noise(gl_Vertex.xyz * scaleIn + offset) * scaleOut, 1.0);
    vec3 eyePosition = vec3(gl_ModelViewMatrix * moved);
    vec3 eyeNormal = normalize(gl_NormalMatrix * n);
    lightIntensity = 0.25 + 0.75 * abs(dot(eyeNormal, normalize(LightPosition - eyePosition)));
    gl_Position = gl_ModelViewProjectionMatrix * moved;
}
)";

// The light is already computed at the vertices and only interpolated here. This text declares its
// own varying because its vertex stage writes none of those in LV_LIT_VERTEX_HEAD, so light_term
// could not be used.
const char kVertexNoiseFragment[] = R"(#version 120
uniform vec3 SurfaceColor;
varying float lightIntensity;

void main()
{
    gl_FragColor = vec4(SurfaceColor * lightIntensity, 1.0);
}
)";

const char kWood1Fragment[] = LV_LIT_VERTEX_HEAD R"(
uniform float GrainSizeRecip;
uniform float Scale;
uniform vec3 LightPosition;
uniform vec3 DarkColor;
uniform vec3 spread;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    vec3 p = modelPosition * Scale * 4.0;
    // Rings about the y axis, their width wobbling round the ring.
    float r = length(p.xz) * GrainSizeRecip * 6.0 + 0.15 * sin(atan(p.x, p.z) * 7.0 + p.y * 3.0);
    float ring = fract(r);
    vec3 colour = DarkColor + spread * smoothstep(0.2, 0.8, ring) * 2.0;
    float specular;
    float lit = light_term(LightPosition, specular);
    gl_FragColor = vec4(colour * lit + vec3(specular * 0.25), 1.0);
}
)";

const char kWood2Fragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec3 LightPos;
uniform float Scale;
uniform vec3 LightWoodColor;
uniform vec3 DarkWoodColor;
uniform float RingFreq;
uniform vec3 NoiseScale;
uniform float Noisiness;
uniform sampler3D Noise;
uniform float GrainThreshold;
uniform float LightGrains;
uniform float GrainScale;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    vec3 p = modelPosition * Scale;
    vec3 noise = texture3D(Noise, p * NoiseScale).rgb * Noisiness;
    vec3 location = p + noise;
    float dist = sqrt(location.x * location.x + location.z * location.z) * RingFreq;
    float r = fract(dist + noise.r + noise.g + noise.b) * 2.0;
    if (r > 1.0)
        r = 2.0 - r;
    vec3 colour = mix(LightWoodColor, DarkWoodColor, r);
    // Fine grains across the rings.
    float grain = fract((noise.g + noise.b) * GrainScale);
    if (grain > GrainThreshold)
        colour += LightWoodColor * LightGrains * (grain - GrainThreshold) * 0.5;
    float specular;
    float lit = light_term(LightPos, specular);
    gl_FragColor = vec4(colour * lit + vec3(specular * 0.2), 1.0);
}
)";

// The folded fraction is 1 on a line's centre and 0 midway between two lines. With linethickness
// 0.2 the darkening starts at 0.8, so it covers fractions below 0.1 and above 0.9. The max keeps a
// lineperiod of zero from dividing by zero. Because seed is added to the position, its second part
// also slides the lines along y.
const char kWoodShaderFragment[] = LV_LIT_VERTEX_HEAD R"(
uniform vec2 seed;
uniform float graininess;
uniform float linecount;
uniform float lineperiod;
uniform float linethickness;
uniform float lininess;
uniform sampler3D Noise;
uniform vec3 LightPosition;
)" LV_LIGHT_FUNCTION R"(
void main()
{
    vec3 p = modelPosition + vec3(seed, 0.0);
    vec4 octaves = texture3D(Noise, p * 0.5);
    // Parallel lines bent by the noise, their period and spread animated.
    float along = (p.y + octaves.r * graininess + octaves.g * lininess) * linecount / max(lineperiod, 0.01);
    float band = smoothstep(1.0 - linethickness, 1.0, abs(fract(along) * 2.0 - 1.0));
    vec3 colour = mix(vec3(0.78, 0.55, 0.3), vec3(0.45, 0.25, 0.1), band) * (0.9 + 0.2 * octaves.b);
    float specular;
    float lit = light_term(LightPosition, specular);
    gl_FragColor = vec4(colour * lit + vec3(specular * 0.2), 1.0);
}
)";

// Bricks with the lighting done per vertex, as the fixed pipeline would.
const char kEmulateFFVSVertex[] = R"(#version 120
uniform vec3 LightPosition;
varying float lightIntensity;
varying vec2 brickPosition;

void main()
{
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 l = normalize(LightPosition - eyePosition);
    vec3 r = reflect(-l, n);
    float specular = pow(max(dot(r, normalize(-eyePosition)), 0.0), 16.0);
    lightIntensity = 0.7 * max(dot(l, n), 0.0) + 0.3 * specular + 0.2;
    brickPosition = gl_Vertex.xy;
    gl_Position = ftransform();
}
)";

// With BrickSize (0.3, 0.15), the point (0.4, 0.2) becomes (1.33, 1.33): it is in an odd row, so x
// moves to 1.83 and the place within the brick is (0.83, 0.33). It is brick only if both parts are
// within BrickPct, otherwise mortar. The shift must precede fract, which would drop the row
// number. Negative positions alternate correctly, as fract rounds down.
const char kBrickFragment[] = R"(#version 120
uniform vec3 BrickColor;
uniform vec3 MortarColor;
uniform vec2 BrickSize;
uniform vec2 BrickPct;
varying float lightIntensity;
varying vec2 brickPosition;

void main()
{
    vec2 position = brickPosition / BrickSize;
    // Every other row shifted by half a brick.
    if (fract(position.y * 0.5) > 0.5)
        position.x += 0.5;
    position = fract(position);
    vec2 useBrick = step(position, BrickPct);
    vec3 colour = mix(MortarColor, BrickColor, useBrick.x * useBrick.y);
    gl_FragColor = vec4(colour * lightIntensity, 1.0);
}
)";

// Bricks with the lighting done per fragment.
const char kEmulateFFFSVertex[] = R"(#version 120
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 brickPosition;

void main()
{
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    eyeNormal = normalize(gl_NormalMatrix * gl_Normal);
    brickPosition = gl_Vertex.xy;
    gl_Position = ftransform();
}
)";

// The weights match kEmulateFFVSVertex and the pattern matches kBrickFragment, so the two exhibits
// differ just in where the light is computed; keep them in step. Here the highlight keeps its
// shape inside large triangles. The intensity runs from 0.2 to 1.2, so it can brighten a colour
// beyond its own value.
const char kEmulateFFFSFragment[] = R"(#version 120
uniform vec3 BrickColor;
uniform vec3 MortarColor;
uniform vec2 BrickSize;
uniform vec2 BrickPct;
uniform vec3 LightPosition;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 brickPosition;

void main()
{
    vec3 n = normalize(eyeNormal);
    vec3 l = normalize(LightPosition - eyePosition);
    float specular = pow(max(dot(reflect(-l, n), normalize(-eyePosition)), 0.0), 16.0);
    float lightIntensity = 0.7 * max(dot(l, n), 0.0) + 0.3 * specular + 0.2;
    vec2 position = brickPosition / BrickSize;
    if (fract(position.y * 0.5) > 0.5)
        position.x += 0.5;
    position = fract(position);
    vec2 useBrick = step(position, BrickPct);
    gl_FragColor = vec4(mix(MortarColor, BrickColor, useBrick.x * useBrick.y) * lightIntensity, 1.0);
}
)";

// One array shared by the table rows whose fragment text starts with LV_LIT_VERTEX_HEAD. It writes
// every varying that head declares; a fragment shader needing another one must bring its own
// vertex text.
const char kLitVertex[] = LV_LIT_VERTEX;

// Each row holds the name, the vertex text and the fragment text. Both stages of a row must agree
// on their varyings, or the program will not link. Cloud1 and Cloud2 share the same texts, so any
// difference between them has to come from their uniforms. Names must stay unique, since the
// lookup stops at the first match.
const ExhibitShaderSource kDemonstrations[] = {
    { "Bumpmap", kBumpmapVertex, kBumpmapFragment },
    { "Cloud1", kLitVertex, kCloudFragment },
    { "Cloud2", kLitVertex, kCloudFragment },
    { "Earth", kLitVertex, kEarthFragment },
    { "EnvMap", kLitVertex, kEnvMapFragment },
    { "Eroded", kLitVertex, kErodedFragment },
    { "Fire", kLitVertex, kFireFragment },
    { "Gooch", kLitVertex, kGoochFragment },
    { "Granite", kLitVertex, kGraniteFragment },
    { "VertexNoise", kVertexNoiseVertex, kVertexNoiseFragment },
    { "Wood1", kLitVertex, kWood1Fragment },
    { "Wood2", kLitVertex, kWood2Fragment },
    { "WoodShader", kLitVertex, kWoodShaderFragment },
    { "EmulateFFVS", kEmulateFFVSVertex, kBrickFragment },
    { "EmulateFFFS", kEmulateFFFSVertex, kEmulateFFFSFragment },
    { "EarthOrbit", kLitVertex, kEarthOrbitFragment },
};

} // namespace

// The count is derived from the array's size, so a new row is picked up without further edits. It
// is written unconditionally: count must not be null.
const ExhibitShaderSource* DemonstrationShaderSources(int* count)
{
    *count = int(sizeof kDemonstrations / sizeof kDemonstrations[0]);
    // The table has static storage, so the pointer stays valid for the whole run and the caller
    // must not free it.
    return kDemonstrations;
}

// Finds a row by exact, case-sensitive name, so "cloud1" does not find "Cloud1". The name must not
// be null, as strcmp reads it at once.
const ExhibitShaderSource* DemonstrationShaderSource(const char* name)
{
    // The loop variable must be a reference: the address returned has to be that of the table row,
    // not of a copy that ends with the loop pass.
    for (const ExhibitShaderSource& s : kDemonstrations)
        if (std::strcmp(s.name, name) == 0)
            return &s;
    // An unknown name, the empty one included, ends here, so callers must test the result before
    // reading its texts.
    return nullptr;
}
