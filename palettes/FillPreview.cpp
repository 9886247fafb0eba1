/*
 * Draws the small swatch that previews a part's fill, using the pattern list and the current style
 * settings. DrawPartFillSwatch looks up the pattern through PartPattern, then fills a stroke
 * plainly or paints a fill by its type, as a blend or flat. Settings outside 1 to 257 get a
 * crossed box.
 */
#include "palettes/FillPreview.h"

#include "palettes/StyleWorkshop.h"
#include "render/BlendFills.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/Palettes.h"
#include "styles/RegionPainting.h"

Pattern PartPattern(SInt32 n)
{
    Pattern p;
    // Patterns are 8 bytes each and n counts from 0: n = 2 reads bytes 16 to 23 and needs a list
    // of at least 24 bytes. Otherwise the answer is solid black.
    if (!gPatternList || n < 0 || Size(n + 1) * 8 > GetHandleSize(gPatternList)) {
        GetQDGlobalsBlack(&p);
        return p;
    }
    for (int i = 0; i < 8; ++i)
        p.pat[i] = UInt8((*gPatternList)[Size(n) * 8 + i]);
    return p;
}

namespace {
void erase_with_cross(const Rect& r)
{
    EraseRect(&r);
    MoveTo(r.left, r.top);
    // The pen draws to the right of and below its position, so the last pixel inside is at right -
    // 1 and bottom - 1.
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), r.top);
}
}

Boolean TestCurrentFillMode()
{
    const SInt16 type = gCurrentStyleSettings.mainFillType;
    // Types 2 to 4 are the ones DrawPartFillSwatch paints as blends.
    return type == 1 || type >= 5;
}

void DrawPartFillSwatch(SInt16 setting, Boolean isStroke, const Rect* r, const RGBColor* fore, const RGBColor* back, SInt16)
{
    if (!r)
        return;
    if (setting <= 0 || setting > 257) {
        // FIXME: picture fills show their library picture once the renderer can fetch
        // image-list pictures; until then a picture setting shows the crossed swatch.
        erase_with_cross(*r);
        ForeColor(blackColor);
        BackColor(whiteColor);
        return;
    }
    if (fore)
        SetForeColorForOutput(fore);
    if (back)
        SetBackColorForOutput(back);
    const Pattern pattern = PartPattern(setting);
    if (isStroke) {
        FillRect(r, &pattern);
    } else {
        const CurrentStyleSettings& s = gCurrentStyleSettings;
        // Page 1 previews the shadow's settings, other pages the main fill's.
        const bool shadow = gWorkshopPage == 1;
        const SInt16 type = shadow ? s.shadowFillType : s.mainFillType;
        const SInt16 inOut = shadow ? s.shadowInOut : s.mainInOut;
        const SInt16 direction = shadow ? s.shadowFillDirection : s.mainFillDirection;
        RgnHandle region = NewRgn();
        RectRgn(region, r);
        switch (type) {
        case 2:
            PaintBlendFill(region, direction, 64, &pattern, 0);
            break;
        case 3:
            PaintBlendFillPreservingWorld(region, inOut == 1, 64, &pattern);
            break;
        case 4:
            // Only the low byte is passed, so 257 arrives as 1.
            PaintBlendFill(region, direction, 64, &pattern, inOut & 0xFF);
            break;
        default:
            FillRgn(region, &pattern);
            break;
        }
        DisposeRgn(region);
    }
    // Black on white is restored so that later drawing does not inherit the swatch's colours.
    ForeColor(blackColor);
    BackColor(whiteColor);
}
