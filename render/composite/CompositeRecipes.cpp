/*
 * Keeps the compositing steps of every mix of drawn parts as short texts and turns them into step
 * records. The first call to CompositeRecipes parses the whole table through build_recipes and
 * parse_step and holds the result for the rest of the run. SelectCompositeRecipe reduces the
 * inputs to a recipe name and looks it up there, and RampExtent evaluates a recipe's extent text
 * when widths are known. A step that cannot be read throws during that first parse, whichever
 * recipe was asked for, so a typing error in one row stops them all.
 */
#include "render/composite/CompositeRecipes.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// One recipe as written: the drawn parts and stroke mode it serves are decided by
// SelectCompositeRecipe; the steps run left to right. Extents are sums of the terms
// Tf/2, To, To/2, Tp, Tp/2, Z (the part's own fuzz) and 1; an empty extent is 0.
struct RecipeText {
    // Has to match the literal used in SelectCompositeRecipe exactly, since the lookup compares
    // the text.
    const char* name;
    const char* steps;
    // Written as mask plane, slash, colour slot: "2/10" takes the mask from plane 2 and the image
    // from slot 10.
    const char* result;
    const char* extent[3];     // fill, outline, pinstripe
    // A null or empty entry means the ordinary extent applies, so an extent of 0 for the stroke
    // case alone cannot be written here.
    const char* withFs[3];     // the extents when the fill is a stroke, when they differ
};

// Step order matters. Slot 11 is reused, so a layer loaded there must be composited before the
// next one replaces it. In A, "1>0" saves plane 1 before "cut 2 from 1" changes it, because "11
// onto 10 by 0" still needs the uncut coverage. Recipes chosen only for a stroked fill carry Tf/2
// in their ordinary extents; S, Z2 and AB serve both cases and so use the second set.
const RecipeText kRecipeTexts[] = {
    { "A",
        "O>10; P>11; keep F; blur P; 1>0; cut 2 from 1; 11 onto 10 by 0; F>11; 11 onto 10 by 1; blur O; "
        "outline: in 2 *; pinstripe: 0>2; fill: 1>2",
        "2/10", { "", "To+Z", "Tp+Z" }, {} },
    { "B",
        "O>10; blur O early; O>11; 11 onto 10 by 2; P>11; keep F; blur P; 1>0; cut 6 from 1; 11 onto 10 by 2; "
        "F>11; 11 onto 10 by 4; unite 6 into 0; outline: in 0; pinstripe: 5>0; fill: 1>0",
        "0/10", { "Tf/2+1", "Tf/2+To+Tp+Z+1", "Tf/2+Tp+Z+1" }, {} },
    { "B2",
        "O>10; P>11; keep F; blur P; 1>0; 11 onto 10 by 2; F>11; 11 onto 10 by 4; blur O; outline: in 0; "
        "pinstripe: 5>0; fill: 1>0",
        "0/10", { "Tf/2+1", "Tf/2+To+Tp+Z+1", "Tf/2+Tp+Z+1" }, {} },
    { "C",
        "O>10; F>11; 11 onto 10 by 1; P>11; keep F; blur P; 1>0; cut 2 from 1; 11 onto 10 by 2; blur O; "
        "outline: in 2 *; pinstripe: 5>2; fill: 1>2",
        "2/10", { "", "To+Z", "Tp+Z" }, {} },
    { "D",
        "O>10; blur O early; F>11; 11 onto 10 by 1; O>11; 11 onto 10 by 2; P>11; keep F; blur P; 1>0; "
        "cut 6 from 1; 11 onto 10 by 2; unite 6 into 0; outline: in 0; pinstripe: 5>0; fill: 1>0",
        "0/10", { "", "To/2+Tp/2+Z+1", "Tp/2+Z+1" }, {} },
    { "E",
        "O>10; P>11; keep F; blur P; 1>0; 11 onto 10 by 2; F>11; 11 onto 10 by 1; blur O; outline: in 2 *; "
        "pinstripe: 5>2; fill: 1>2",
        "2/10", { "", "To+Z", "Tp+Z" }, {} },
    { "G",
        "O>10; P>11; keep F; blur P; 11 onto 10 by 2; F>11; 11 onto 10 by 1; blur O; outline: in 2 *; "
        "pinstripe: 5>2; fill: 1>2",
        "2/10", { "", "To+Z", "Tp+Z" }, {} },
    { "H",
        "P>10; keep F; blur P; 1>0; cut 2 from 1; F>11; 11 onto 10 by 1; pinstripe: 2,0>0 *; fill: 1>0 *",
        "0/10", { "", "", "" }, {} },
    { "J",
        "P>10; keep F; blur P; 1>0; cut 2 from 1; F>11; 11 onto 10 by 4; unite 5 into 0; pinstripe: 2>0 *; "
        "fill: 1>0 *",
        "0/10", { "Tf/2", "", "Tf/2+Tp+Z+1" }, {} },
    { "J2",
        "P>10; keep F; blur P; 1>0; F>11; 11 onto 10 by 4; unite 5 into 0; pinstripe: 2>0 *; fill: 1>0 *",
        "0/10", { "Tf/2", "", "Tf/2+Tp+Z+1" }, {} },
    { "K",
        "P>10; keep F; blur P; 1>0; cut 2 from 1; F>11; 11 onto 10 by 1; unite 5 into 0; pinstripe: 2>0 *; "
        "fill: 1>0 *",
        "0/10", { "", "", "Tp/2+Z+1" }, {} },
    { "L", "P>10; keep F; blur P; 1>0; F>11; 11 onto 10 by 1; pinstripe: in 2 *; fill: 1>2", "2/10",
        { "", "", "Tp+Z" }, {} },
    { "M", "P>10; keep F; blur P; F>11; 11 onto 10 by 1; pinstripe: in 2 *; fill: 1>2", "2/10",
        { "", "", "Tp+Z" }, {} },
    { "N", "O>10; keep F; blur O; F>11; 11 onto 10 by 1; outline: in 2 *; fill: 1>2", "2/10",
        { "", "To+Z", "" }, {} },
    { "Q", "O>10; keep F; blur O; F>11; 1>0; cut 2 from 1; 11 onto 10 by 4; outline: 2>0; fill: 1>0", "0/10",
        { "Tf/2", "Tf/2+To+Z", "" }, {} },
    { "R", "O>10; keep F; blur O; F>11; 1>0; cut 2 from 1; 11 onto 10 by 1; outline: 2>0; fill: 1>0", "0/10",
        { "", "To+Z", "" }, {} },
    { "S", "blur F; keep F; F>11; fill: in 1 *", "1/11", { "Z", "", "" }, { "Tf/2+Z", nullptr, nullptr } },
    { "U",
        "O>10; P>11; keep F; blur P; 1>0; cut 2 from 1; 11 onto 10 by 0; blur O; outline: in 2 *; clear 0; "
        "pinstripe: in 0 *; 0 through 4 into 2; cut 1 from 2",
        "2/10", { "", "To+Z", "Tp+Z" }, {} },
    { "V",
        "O>10; P>11; keep F; blur P; 11 onto 10 by 2; blur O; outline: in 2 *; clear 0; pinstripe: in 0 *; "
        "0 through 5 into 2; cut 1 from 2",
        "2/10", { "", "Tf/2+To+Tp+Z+1", "Tf/2+Tp+Z+1" }, {} },
    { "W",
        "O>10; P>11; keep F; blur P; cut 2 from 1; 11 onto 10 by 2; blur O; outline: in 2 *; clear 0; "
        "pinstripe: in 0 *; 0 through 5 into 2; cut 1 from 2",
        "2/10", { "", "To+Z", "Tp+Z" }, {} },
    { "X",
        "O>10; P>11; keep F; blur P; 11 onto 10 by 2; blur O; outline: in 2 *; clear 0; pinstripe: in 0 *; "
        "0 through 5 into 2",
        "2/10", { "", "To/2+Tp/2+Z+1", "Tp+Z" }, {} },
    { "Y",
        "O>10; P>11; keep F; blur P; 11 onto 10 by 2; blur O; outline: in 2 *; pinstripe: 5>2; cut 1 from 2",
        "2/10", { "", "To+Tp+Z+1", "Tp+Z" }, {} },
    { "Z", "P>10; keep F; blur P; screen 1 into 2; pinstripe: in 2 *", "2/10", { "", "", "" }, {} },
    { "Z2", "P>10; keep F; blur P; pinstripe: in 2 *", "2/10", { "", "", "Tp/2+Z" },
        { nullptr, nullptr, "Tf/2+Tp+Z" } },
    { "Z3", "P>10; keep F; blur P; cut 1 from 2; pinstripe: in 2 *", "2/10", { "", "", "Tp+Z" }, {} },
    { "AA", "O>10; keep F; blur O; cut 1 from 2; outline: in 2 *", "2/10", { "", "To+Z", "" }, {} },
    { "AB", "O>10; keep F; blur O; outline: in 2 *", "2/10", { "", "To/2+Z", "" },
        { nullptr, "Tf/2+To+Z", nullptr } },
    { "none", "keep F", "0/10", { "", "", "" }, {} },
};

// Strips spaces only, not tabs or line ends; a text of nothing but spaces comes back empty.
std::string trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Names the recipe and the failing text so that the row can be found. Since it never returns,
// parse_step needs no result after calling it.
[[noreturn]] void bad(const char* recipe, const std::string& token)
{
    throw std::logic_error(std::string("recipe ") + recipe + ": cannot read step \"" + token + "\"");
}

// Takes the letter used in layer steps as well as the full word used in opacity steps. The -1 for
// any other word is turned into an error by the opacity branch.
SInt8 part_named(const std::string& word)
{
    if (word == "fill" || word == "F")
        return kRecipeFill;
    if (word == "outline" || word == "O")
        return kRecipeOutline;
    if (word == "pinstripe" || word == "P")
        return kRecipePinStripe;
    return -1;
}

// Tries the fixed phrases first, then opacity steps, which are recognised by their colon, then the
// numbered forms. Each pattern ends in %n, and the test that the text ends at n rejects trailing
// characters: "cut 2 from 1x" matches both numbers but still fails. Plane numbers are not checked
// against a range here.
RecipeStep parse_step(const char* recipe, std::string token)
{
    RecipeStep step { RecipeOp::Opacity };
    int a = -1, b = -1, c = -1, n = 0;
    char word[16] = {};
    const char* t = token.c_str();
    if (token == "keep F")
        return { RecipeOp::KeepFill };
    if (token == "blur F")
        return { RecipeOp::BlurFill };
    if (token == "blur P")
        return { RecipeOp::BlurPinStripe };
    if (token == "blur O")
        return { RecipeOp::BlurOutline };
    if (token == "blur O early")
        return { RecipeOp::BlurOutlineEarly };
    std::size_t colon = token.find(':');
    if (colon != std::string::npos) {
        step.op = RecipeOp::Opacity;
        step.part = part_named(token.substr(0, colon));
        std::string rest = trim(token.substr(colon + 1));
        // The star has to be removed before the patterns below are tried, as they must match up to
        // the end of the text.
        if (!rest.empty() && rest.back() == '*') {
            step.onlyWhenSeen = true;
            rest = trim(rest.substr(0, rest.size() - 1));
        }
        const char* r = rest.c_str();
        // "outline: in 2 *" applies the opacity within one plane: a and c are both 2, b stays -1
        // and onlyWhenSeen is set.
        if (std::sscanf(r, "in %d%n", &a, &n) == 1 && r[n] == 0) {
            step.a = step.c = SInt8(a);
        } else if (std::sscanf(r, "%d,%d>%d%n", &a, &b, &c, &n) == 3 && r[n] == 0) {
            // "pinstripe: 2,0>0 *" gives a = 2, b = 0 and c = 0. The twoMasks flag tells the
            // runner that b is a mask too.
            step.a = SInt8(a), step.b = SInt8(b), step.c = SInt8(c), step.twoMasks = true;
        } else if (std::sscanf(r, "%d>%d%n", &a, &c, &n) == 2 && r[n] == 0) {
            step.a = SInt8(a), step.c = SInt8(c);
        } else {
            bad(recipe, token);
        }
        // Checked after the planes, so a misspelt part name is an error even when the rest of the
        // step reads well.
        if (step.part < 0)
            bad(recipe, token);
        return step;
    }
    // Slots other than 10 and 11 are refused. "F>12" falls through to the plane copy, which cannot
    // read a letter, and ends as an error.
    if (std::sscanf(t, "%1[FOP]>%d%n", word, &a, &n) == 2 && t[n] == 0 && (a == 10 || a == 11))
        return { RecipeOp::Layer, part_named(word), SInt8(a) };
    if (std::sscanf(t, "11 onto 10 by %d%n", &a, &n) == 1 && t[n] == 0)
        return { RecipeOp::Composite, -1, SInt8(a) };
    if (std::sscanf(t, "cut %d from %d%n", &a, &b, &n) == 2 && t[n] == 0)
        return { RecipeOp::Cut, -1, SInt8(a), SInt8(b) };
    if (std::sscanf(t, "unite %d into %d%n", &a, &b, &n) == 2 && t[n] == 0)
        return { RecipeOp::Unite, -1, SInt8(a), SInt8(b) };
    if (std::sscanf(t, "screen %d into %d%n", &a, &b, &n) == 2 && t[n] == 0)
        return { RecipeOp::Screen, -1, SInt8(a), SInt8(b) };
    if (std::sscanf(t, "clear %d%n", &a, &n) == 1 && t[n] == 0)
        return { RecipeOp::Clear, -1, SInt8(a) };
    if (std::sscanf(t, "%d through %d into %d%n", &a, &b, &c, &n) == 3 && t[n] == 0)
        return { RecipeOp::ThroughMask, -1, SInt8(a), SInt8(b), SInt8(c) };
    // Two bare numbers copy a plane: "1>0" copies plane 1 to plane 0. The layer form is tried
    // before it and needs a letter in front.
    if (std::sscanf(t, "%d>%d%n", &a, &b, &n) == 2 && t[n] == 0)
        return { RecipeOp::Copy, -1, SInt8(a), SInt8(b) };
    bad(recipe, token);
}

// Sum of the extent terms.
SInt32 extent_of(const std::string& text, int part, const RampWidths& w)
{
    // Each half is cut to a whole number by itself: To/2+Tp/2 with both widths 3 gives 1 + 1 = 2,
    // not 3. As a full example, Tf/2+To+Tp+Z+1 for the outline with tf 5, to 3, tp 2 and zo 4
    // gives 2 + 3 + 2 + 4 + 1 = 12.
    SInt32 sum = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t plus = text.find('+', at);
        std::string term = text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
        // After the last term the position is set to the end of the text, which also ends the
        // loop; an empty text never enters it and gives 0.
        at = plus == std::string::npos ? text.size() : plus + 1;
        if (term == "Tf/2")
            sum += w.tf / 2;
        else if (term == "To")
            sum += w.to;
        else if (term == "To/2")
            sum += w.to / 2;
        else if (term == "Tp")
            sum += w.tp;
        else if (term == "Tp/2")
            sum += w.tp / 2;
        else if (term == "Z")
            sum += part == kRecipeFill ? w.zf : part == kRecipeOutline ? w.zo : w.zp;
        else if (term == "1")
            sum += 1;
    }
    return sum;
}

// Follows the order of the table. Null extents become empty strings here, so that RampExtent needs
// no null test.
std::vector<CompositeRecipe> build_recipes()
{
    std::vector<CompositeRecipe> out;
    for (const RecipeText& text : kRecipeTexts) {
        CompositeRecipe recipe { text.name, {}, 0, 10, {}, {} };
        std::string all = text.steps;
        std::size_t at = 0;
        // The position goes one past the length after the last step, which is what ends the loop.
        // A trailing or doubled semicolon yields an empty token and is skipped.
        while (at <= all.size()) {
            std::size_t semi = all.find(';', at);
            std::string token = trim(all.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
            at = semi == std::string::npos ? all.size() + 1 : semi + 1;
            if (token.empty())
                continue;
            RecipeStep step = parse_step(text.name, token);
            recipe.steps.push_back(step);
        }
        int mask = 0, colour = 0;
        if (std::sscanf(text.result, "%d/%d", &mask, &colour) != 2)
            bad(text.name, text.result);
        recipe.resultMask = SInt8(mask);
        recipe.resultColour = SInt8(colour);
        // The index is the part constant, fill 0, outline 1, pinstripe 2, so the columns of the
        // table must stay in that order.
        for (int p = 0; p < 3; ++p) {
            recipe.extent[p] = text.extent[p] ? text.extent[p] : "";
            recipe.extentWithFillStroke[p] = text.withFs[p] ? text.withFs[p] : "";
        }
        out.push_back(std::move(recipe));
    }
    return out;
}

} // namespace

SInt32 CompositeRecipe::RampExtent(int part, const RampWidths& w, bool fillIsStroke) const
{
    // A part outside the three constants has no ramp, and the test also guards the array index.
    if (part < 0 || part > 2)
        return 0;
    // Recipe Z2 shows the difference: with a plain fill the pinstripe's ramp is Tp/2+Z, with a
    // stroked fill Tf/2+Tp+Z.
    const std::string& text
        = fillIsStroke && !extentWithFillStroke[part].empty() ? extentWithFillStroke[part] : extent[part];
    return extent_of(text, part, w);
}

const std::vector<CompositeRecipe>& CompositeRecipes()
{
    // Parsed on the first call. The vector is constant afterwards, so pointers to its recipes stay
    // good until the program ends. If the parse throws, the next call starts it again.
    static const std::vector<CompositeRecipe> recipes = build_recipes();
    return recipes;
}

// An exact, case-sensitive match of the name; an unknown one gives null.
const CompositeRecipe* FindCompositeRecipe(const std::string& name)
{
    for (const CompositeRecipe& r : CompositeRecipes())
        if (name == r.name)
            return &r;
    return nullptr;
}

// The drawn parts choose the branch, then the modes are tested in a fixed order: a stroked fill
// first, then fused text, then inline stroke type 2, then type 1. For example, all three parts
// with inline type 1 and a stroked outline give D, but fused text turns the same inputs into G.
const CompositeRecipe* SelectCompositeRecipe(const RecipeInputs& in)
{
    const bool fs = in.fillIsStroke, fu = in.fusedText, os = in.outlineIsStroke;
    // Any type other than 1 and 2 leaves both flags false and ends in the plain case of its
    // branch.
    const bool t1 = in.inlineStrokeType == 1, t2 = in.inlineStrokeType == 2;
    const char* name = "none";
    if (in.fill && in.pinStripe && in.outline) {
        if (fs)
            name = fu ? "B2" : "B";
        else if (fu)
            name = "G";
        else if (t2)
            name = "E";
        else if (t1)
            name = os ? "D" : "C";
        else
            name = "A";
    } else if (in.fill && in.pinStripe) {
        if (fs)
            name = fu ? "J2" : "J";
        else if (fu)
            name = "M";
        else if (t2)
            name = "L";
        else if (t1)
            name = "K";
        else
            name = "H";
    } else if (in.fill && in.outline) {
        // The inline stroke type plays no part here, as there is no pinstripe; fused text cancels
        // the effect of a stroked outline.
        if (fs)
            name = "Q";
        else
            name = os && !fu ? "R" : "N";
    } else if (in.fill) {
        name = "S";
    } else if (in.pinStripe && in.outline) {
        // The fill's stroke mode counts even though no fill is drawn in this branch.
        if (fs)
            name = "V";
        else if (t2 || fu)
            name = "Y";
        else if (t1)
            name = os ? "X" : "W";
        else
            name = "U";
    } else if (in.pinStripe) {
        // Fused text has to be excluded here, or an inline type of 1 would take Z2 before the
        // fused case is reached.
        if (fs || (t1 && !fu))
            name = "Z2";
        else if (t2 || fu)
            name = "Z3";
        else
            name = "Z";
    } else if (in.outline) {
        name = fs || (os && !fu) ? "AB" : "AA";
    }
    // Each name assigned above needs a row in the table, which is what keeps the result from being
    // null.
    return FindCompositeRecipe(name);
}
