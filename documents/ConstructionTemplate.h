// The construction template over the page of packaging and video documents: the cut and
// fold lines of a fold-up box or a gift bag, or a video template picture, drawn with
// Quartz from gCurDocTemplate into a context the caller prepares.
#pragma once

#include "documents/records/DocTemplate.h"
#include "platform/cf/CFURL.h"
#include "platform/files/Files.h"
#include "platform/quartz/CGContext.h"

#include <vector>

struct ScalingScrollerData;

// Mode 0: the context is in the caller's page coordinates; any other mode: the context
// is the window's overlay, so the scroll position is added.
void DrawDocKindTemplateCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode);
void DrawFoldUpBoxTemplateCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode);
void DrawGiftBagTemplateCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode);
void DrawVideoTemplateImageCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode);
// Fills the bag's die-cut handle holes with the context's fill colour.
void FillBagDieCutHolesCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode);

// The template picture `name`.psd in the templates folder; false when the folder is
// unknown or the name is not a plain file name.
Boolean MakeTemplateImageURL(ConstStr255Param name, CFURLRef* url);
// The file `name` in the Template folder of the current document's working copy.
Boolean MakePackageTemplateFileURL(const HFSUniStr255& name, CFURLRef* url);
// Whether the template picture `name` exists, with its FSSpec.
Boolean TemplateImageFileExists(ConstStr255Param name, FSSpec* file);

namespace lv {

// The template's lines as path operations in template points (x right, y down), so
// that the geometry can be checked apart from any drawing.
enum class TemplateLine { Cut, Fold, Gusset };
struct TemplatePathOp {
    enum Kind { Move, Line, Curve, Arc, Close } kind;
    float v[6]; // Move/Line: x, y; Curve: c1, c2, end; Arc: cx, cy, r, start, end (radians), clockwise
};
struct TemplateStroke {
    TemplateLine line;
    std::vector<TemplatePathOp> ops;
};

std::vector<TemplateStroke> fold_up_box_strokes(const ConstructionDescription& c);
std::vector<TemplateStroke> gift_bag_strokes(const ConstructionDescription& c);
// The bag's die-cut handle holes (empty for hole kind 0).
std::vector<TemplatePathOp> bag_hole_path(const ConstructionDescription& c);

}
