/*
 * Keeps the GLSL text of the model's and the backdrop's programs and hands it out as pairs of
 * vertex and fragment source. Nothing is compiled here, so a mistake in a string shows only once a
 * context builds the program. The two halves of a pair meet through varyings, whose names and
 * types must agree in both strings, and callers reach the uniforms by the names spelled in the
 * text. The full list joins these two pairs with the demonstrations' and is built on the first
 * request.
 */
#include "visualizer/VisualizerShaders.h"

#include <vector>

namespace {

// Normal and position go over in eye space, where the eye is the origin, so the fragment stage
// gets the view direction by negating the position.
const char kStandardVertex[] = R"(#version 120
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
)";

// The order of the layers matters: document artwork, then labels, are laid into the surface before
// lighting, so they are shaded with it, while the reflection is mixed in afterwards and replaces
// lit colour. Document artwork is mixed as straight alpha, but labels must arrive premultiplied.
// Spans are held to at least 0.0001 so that an empty rectangle does not divide by zero. For the
// reflection, a ray straight up (r.y = 1) reads row 0, and one along -z reads the middle column,
// 0.5.
const char kStandardFragment[] = R"(#version 120
uniform sampler2D DocTexture;
uniform int UseDocTexture;
uniform vec4 DocLabelRect;
uniform float DocLabelOpacity;
uniform float MixRatio;
uniform vec3 ModelColor;
uniform float ModelOpacity;
uniform float Shininess;
uniform float Fade;
uniform sampler2D LabelTexture1;
uniform sampler2D LabelTexture2;
uniform sampler2D LabelTexture3;
uniform sampler2D LabelTexture4;
uniform sampler2D LabelTexture5;
uniform sampler2D LabelTexture6;
uniform vec4 LabelRect[6];
uniform float LabelOpacity[6];
uniform sampler2D ReflectionTexture;
uniform float ReflectionBlend;

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

// One label's picture laid over the surface inside its rectangle of the label area.
vec3 lay(vec3 surface, sampler2D picture, vec4 rect, float opacity)
{
    if (opacity <= 0.0)
        return surface;
    vec2 span = max(rect.zw - rect.xy, vec2(0.0001));
    vec2 uv = (texCoord - rect.xy) / span;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        return surface;
    vec4 art = texture2D(picture, vec2(uv.x, 1.0 - uv.y));
    // Premultiplied pictures: the colour is already weighted by its alpha.
    return surface * (1.0 - art.a * opacity) + art.rgb * opacity;
}

void main()
{
    // Lit from either side: the bundled meshes do not agree on which way their normals
    // point, and a label seen from inside a glass is still lit.
    vec3 n = normalize(eyeNormal);
    vec3 light = normalize(vec3(-0.45, 0.65, 1.0));
    vec3 view = normalize(-eyePosition);
    if (dot(n, view) < 0.0)
        n = -n;
    float diffuse = abs(dot(n, light));
    float specular = pow(max(dot(n, normalize(light + view)), 0.0), 40.0) * Shininess;
    vec3 surface = ModelColor;
    if (UseDocTexture != 0) {
        vec2 span = max(DocLabelRect.zw - DocLabelRect.xy, vec2(0.0001));
        vec2 uv = (texCoord - DocLabelRect.xy) / span;
        if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) {
            // Texture rows run from the page's top; texture coordinates from its bottom.
            vec4 art = texture2D(DocTexture, vec2(uv.x, 1.0 - uv.y));
            surface = mix(surface, art.rgb, art.a * DocLabelOpacity * MixRatio);
        }
    }
    // Label 6 first, so that label 1 lies on top where they overlap.
    surface = lay(surface, LabelTexture6, LabelRect[5], LabelOpacity[5]);
    surface = lay(surface, LabelTexture5, LabelRect[4], LabelOpacity[4]);
    surface = lay(surface, LabelTexture4, LabelRect[3], LabelOpacity[3]);
    surface = lay(surface, LabelTexture3, LabelRect[2], LabelOpacity[2]);
    surface = lay(surface, LabelTexture2, LabelRect[1], LabelOpacity[1]);
    surface = lay(surface, LabelTexture1, LabelRect[0], LabelOpacity[0]);
    vec3 colour = surface * (0.32 + 0.68 * diffuse) + vec3(specular);
    if (ReflectionBlend > 0.0) {
        // The surroundings mirrored in the surface: the reflected ray's direction read
        // from a latitude-longitude picture (its top row straight up).
        vec3 r = reflect(-view, n);
        vec2 at = vec2(atan(r.x, -r.z) / 6.2831853 + 0.5, acos(clamp(r.y, -1.0, 1.0)) / 3.1415927);
        colour = mix(colour, texture2D(ReflectionTexture, at).rgb, ReflectionBlend);
    }
    gl_FragColor = vec4(colour, ModelOpacity * Fade);
}
)";

// Vertices are taken as clip coordinates and no matrix is applied, so a quad from -1 to 1 fills
// the viewport whatever the camera does. The depth of 0.999 lies just short of the far plane. A y
// of -1 gives height 0, and 1 gives height 1.
const char kBackDropVertex[] = R"(#version 120
varying float height;

void main()
{
    height = gl_Vertex.y * 0.5 + 0.5;
    gl_Position = vec4(gl_Vertex.xy, 0.999, 1.0);
}
)";

// The hue turn is a rotation about the axis (1,1,1), whose unit components are 0.57735, so greys
// stay as they are; 120 degrees takes pure red to pure green.
const char kBackDropFragment[] = R"(#version 120
uniform vec3 BaseColor;
uniform float HueAngle;
uniform float Opacity;
varying float height;

// Turns a colour about the grey axis by an angle in degrees.
vec3 turn_hue(vec3 c, float degrees)
{
    float a = radians(degrees);
    vec3 k = vec3(0.57735);
    return c * cos(a) + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - cos(a));
}

void main()
{
    vec3 top = turn_hue(BaseColor, HueAngle);
    vec3 bottom = top * 0.38;
    gl_FragColor = vec4(mix(bottom, top, smoothstep(0.0, 1.0, height)), Opacity);
}
)";

const ExhibitShaderSource kStandard { "StandardRender", kStandardVertex, kStandardFragment };
const ExhibitShaderSource kBackDrop { "BackDrop", kBackDropVertex, kBackDropFragment };

}

const ExhibitShaderSource& StandardRenderShaderSource() { return kStandard; }

const ExhibitShaderSource& BackDropShaderSource() { return kBackDrop; }

// The count is written without a null check, so the caller must pass a valid pointer. The returned
// array belongs to the function and stays valid, because the vector is not changed after it is
// built.
const ExhibitShaderSource* const* AllExhibitShaderSources(int* count)
{
    static const std::vector<const ExhibitShaderSource*> all = [] {
        std::vector<const ExhibitShaderSource*> list { &kStandard, &kBackDrop };
        int n = 0;
        const ExhibitShaderSource* demonstrations = DemonstrationShaderSources(&n);
        // Addresses are stored, not copies, so the demonstrations' array must live as long as this
        // list.
        for (int i = 0; i < n; ++i)
            list.push_back(&demonstrations[i]);
        return list;
    }();
    *count = int(all.size());
    return all.data();
}
