// The composite recipes of a styled object: for every mix of drawn parts (fill,
// pinstripe, outline) and every stroke mode, the steps that put the parts' colour layers
// into the image, cut and unite the part masks and apply the part opacities, and the
// ramp extent each part's opacity ramp is painted with.
//
// Recipes are written as text in the table's own step words and parsed once, so that the
// table reads like the steps it runs.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <vector>

enum class RecipeOp : UInt8 {
    Layer,        // part's colour layer into a 32-bit slot
    Composite,    // slot 11 onto slot 10 through plane a
    KeepFill,     // plane 1 to 4 (back from 4 when recompositing)
    BlurFill,
    BlurPinStripe,
    BlurOutline,
    BlurOutlineEarly,
    Copy,         // plane a to plane b
    Cut,          // coverage of a removed from b
    Unite,        // a united into b
    Screen,       // b keeps its coverage only where a covers
    Clear,        // every byte of plane a set to 0
    ThroughMask,  // a through mask b into c
    Opacity,      // a part's opacity through a (and b) into c
};

enum : SInt8 { kRecipeFill = 0, kRecipeOutline = 1, kRecipePinStripe = 2 };

struct RecipeStep {
    RecipeOp op;
    SInt8 part = -1; // kRecipeFill, kRecipeOutline, kRecipePinStripe
    SInt8 a = -1, b = -1, c = -1;
    bool twoMasks = false;
    bool onlyWhenSeen = false; // a step marked *: skipped at full opacity without a ramp
};

// The widths a ramp extent is made of, at the render scale: thicknesses T and fuzz Z.
struct RampWidths {
    SInt32 tf = 0, to = 0, tp = 0;
    SInt32 zf = 0, zo = 0, zp = 0;
};

struct CompositeRecipe {
    const char* name;
    std::vector<RecipeStep> steps;
    SInt8 resultMask;   // plane that becomes the cached mask
    SInt8 resultColour; // 32-bit slot that becomes the cached image
    // Ramp extent of each part (kRecipeFill..kRecipePinStripe) by the stroke mode.
    SInt32 RampExtent(int part, const RampWidths& w, bool fillIsStroke) const;

    std::string extent[3];
    std::string extentWithFillStroke[3]; // empty: the same as extent
};

// The parts drawn and the stroke mode, as the composite's preparation settles them.
struct RecipeInputs {
    bool fill = false, pinStripe = false, outline = false;
    bool fillIsStroke = false;
    SInt32 inlineStrokeType = 0; // 3 acts as 0
    bool outlineIsStroke = false;
    bool fusedText = false;
};

// The recipe for the inputs (the "keep F" recipe when nothing is drawn). Never null.
const CompositeRecipe* SelectCompositeRecipe(const RecipeInputs& in);
// Every recipe, by name ("A" ... "AB", and "none").
const std::vector<CompositeRecipe>& CompositeRecipes();
const CompositeRecipe* FindCompositeRecipe(const std::string& name);
