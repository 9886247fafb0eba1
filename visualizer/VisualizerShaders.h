// The GLSL sources of the visualizer's exhibits: our own, written for GLSL 1.20 (the
// compatibility profile every context of ours offers), kept in the program so that a
// missing bundle file can never leave a model undrawn.
#pragma once

struct ExhibitShaderSource {
    const char* name;     // the exhibit the pair belongs to
    const char* vertex;   // never null
    const char* fragment; // never null
};

// The complete-model renderer: the model lit, its colour mixed with the document's
// artwork inside the document label's rectangle. Uniforms: "DocTexture" (sampler, unit 0),
// "UseDocTexture", "DocLabelRect" (hLow, vLow, hHigh, vHigh), "DocLabelOpacity",
// "MixRatio", "ModelColor", "ModelOpacity", "Shininess", "Fade" (the floor reflection's
// opacity, 1 for the model itself).
const ExhibitShaderSource& StandardRenderShaderSource();
// The backdrop: a vertical gradient from the backdrop colour, hue-turned. Uniforms:
// "BaseColor", "HueAngle" (degrees), "Opacity".
const ExhibitShaderSource& BackDropShaderSource();
// The shader demonstrations' pairs, one per demonstration exhibit, named after its class;
// null for an unknown name.
const ExhibitShaderSource* DemonstrationShaderSources(int* count);
const ExhibitShaderSource* DemonstrationShaderSource(const char* name);
// Every pair (the demonstrations' too), for the checks against a reference compiler.
const ExhibitShaderSource* const* AllExhibitShaderSources(int* count);
