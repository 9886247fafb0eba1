// A packaging document made by code: a 2 x 3 x 1 inch fold-up box whose page is its
// construction template, the page the box's die lines lie on. The tests of the box's
// outputs (its PostScript, its image exports' layers) start from it.
#pragma once

#include "render/RenderFixture.h"

#include "documents/ConstructionTemplate.h"
#include "documents/records/DocTemplate.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lv::test {

// A straight vertical fold of the box's template, in page points.
struct BoxFold {
    float x = 0, top = 0, bottom = 0;
};

// Makes the current document's template the 2 x 3 x 1 inch reverse tuck-end box, its
// geometry laid out (templateBounds holds the page it needs).
inline void make_box_template()
{
    DocTemplate& t = gCurDocTemplate;
    t.docSetupDocKind = kDocKindFoldUpBox;
    ConstructionDescription& c = t.foldUpDescription;
    c.templateType = 1;
    c.foldUpWidth = 2;
    c.foldUpHeight = 3;
    c.foldUpDepth = 1;
    c.templateOpacity = 100;
    ComputeFoldUpTemplateGeometry();
}

// The template's straight vertical folds at least `least` points long, in the order
// its strokes draw them.
inline std::vector<BoxFold> box_vertical_folds(float least)
{
    std::vector<BoxFold> folds;
    for (const TemplateStroke& s : fold_up_box_strokes(gCurDocTemplate.foldUpDescription)) {
        if (s.line != TemplateLine::Fold)
            continue;
        for (std::size_t i = 1; i < s.ops.size(); ++i) {
            const TemplatePathOp &a = s.ops[i - 1], &b = s.ops[i];
            if (b.kind == TemplatePathOp::Line && std::abs(a.v[0] - b.v[0]) < 0.01f
                && std::abs(a.v[1] - b.v[1]) >= least)
                folds.push_back({ a.v[0], std::min(a.v[1], b.v[1]), std::max(a.v[1], b.v[1]) });
        }
    }
    return folds;
}

class BoxDocumentTest : public RenderTest {
protected:
    void SetUp() override
    {
        // The program's resource file (the PostScript procedure set among it) opens on
        // first use and stays open: before handles are counted.
        Str255 item;
        GetIndString(item, 270, 1);
        RenderTest::SetUp();
        make_box_template();
        const Rect b = gCurDocTemplate.foldUpDescription.templateBounds;
        use_output_page(SInt16(b.bottom - b.top), SInt16(b.right - b.left));
        DocTemplate& t = gCurDocTemplate;
        t.overallBounds = t.businessBounds = t.foldUpDescription.templateBounds = gPageRect;
    }
};

}
