#include "palettes/popups/FillPreview.h"

#include "documents/ImageCatalog.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/quartz/CGContext.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "views/framework/ControlSupport.h"
#include "views/lists/PhotoAlbumList.h"
#include "views/ShaderFiles.h"

#include <algorithm>
#include "render/composite/BlendFills.h"
#include "render/LibraryPictures.h"
#include "render/page/PageBackground.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ColorPalettes.h"
#include "styles/RegionPainting.h"

namespace {
// The QuickDraw pen hangs below and to the right of its point, so the lines stop one short of
// right and bottom to stay inside the rectangle.
void erase_with_cross(const Rect& r)
{
    EraseRect(&r);
    MoveTo(r.left, r.top);
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(SInt16(r.right - 1), r.top);
}

// The picture of a picture setting: 258-285 the built-in pictures (setting - 259), 286-1999
// the user pictures of the library file (-28 - the part's image), 2000-32499 the photo
// (setting - 2000) of the album shown, from 32500 the document's catalogue image; the
// application's fallback picture for an image that cannot be had.
PicHandle part_picture(SInt16 setting, SInt16 image)
{
    SInt16 kind = 0;
    // Setting 258 would give entry -1; the lower bound turns it into entry 0, the picture of
    // setting 259.
    if (setting < 286)
        return GetLibraryPicture(std::max(0, setting - 259), false, false, &kind, nullptr, nullptr);
    // Image ids run downwards from -28: -28 is entry 0 and -30 is entry 2. An id above -28 is held
    // at entry 0.
    if (setting < 2000)
        return GetLibraryPicture(std::max(0, -28 - SInt32(image)), false, true, &kind, nullptr, nullptr);
    // The library's lookup answers its fallback picture for album photos: the album has
    // them, and the fallback stands in for a photo it no longer holds.
    if (setting < kLowestImageID)
        if (PicHandle photo = GetIPhotoPicture(setting - 2000))
            return photo;
    return GetLibraryPicture(setting, false, true, &kind, nullptr, nullptr);
}

// Draws a picture setting's picture stretched into the rectangle; false when there is none.
bool draw_part_picture(SInt16 setting, SInt16 image, const Rect& r)
{
    PicHandle picture = part_picture(setting, image);
    if (!picture)
        return false;
    // A handle smaller than a Picture record has no complete header to draw from. It counts as not
    // drawn but is still released below.
    const bool drawn = GetHandleSize(Handle(picture)) >= Size(sizeof(Picture));
    if (drawn)
        DrawPictureInRect(picture, r, false, false, false, true, 100);
    ReleaseLibraryPicture(picture);
    return drawn;
}
}

Boolean TestCurrentFillMode()
{
    // Types 2 to 4 are the blends that DrawPartFillSwatch paints specially; they answer false, as
    // do 0 and negative types.
    const SInt16 type = gCurrentStyleSettings.mainFillType;
    return type == 1 || type >= 5;
}

// Draws into the current port. The setting picks one of three ways: 0 or less a cross, above 257 a
// picture, the rest a pattern. A null fore or back leaves that port colour as the caller set it.
void DrawPartFillSwatch(SInt16 setting, Boolean isStroke, const Rect* r, const RGBColor* fore, const RGBColor* back, SInt16 image)
{
    if (!r)
        return;
    if (setting <= 0) {
        erase_with_cross(*r);
        ForeColor(blackColor);
        BackColor(whiteColor);
        return;
    }
    if (setting > 257) {
        // A picture fill shows its library picture, stretched into the swatch; one the
        // libraries do not have leaves the swatch as it was.
        (void)draw_part_picture(setting, image, *r);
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
        // Page 1 takes the shadow's blend settings, any other page those of the main fill. The
        // part being drawn is not known here, so the page must match it.
        const bool shadow = gWorkshopPage == 1;
        const SInt16 type = shadow ? s.shadowFillType : s.mainFillType;
        const SInt16 inOut = shadow ? s.shadowInOut : s.mainInOut;
        const SInt16 direction = shadow ? s.shadowFillDirection : s.mainFillDirection;
        RgnHandle region = NewRgn();
        RectRgn(region, r);
        // Type 2 blends by direction alone, type 3 uses only whether inOut is 1, and type 4 uses
        // the direction and the low byte of inOut. Each case has to reach the end of the switch,
        // where the region is disposed.
        switch (type) {
        case 2:
            PaintBlendFill(region, direction, 64, &pattern, 0);
            break;
        case 3:
            PaintBlendFillPreservingWorld(region, inOut == 1, 64, &pattern);
            break;
        case 4:
            PaintBlendFill(region, direction, 64, &pattern, inOut & 0xFF);
            break;
        default:
            FillRgn(region, &pattern);
            break;
        }
        DisposeRgn(region);
    }
    ForeColor(blackColor);
    BackColor(whiteColor);
}

namespace {

// What a button shows. The part indexes the settings' parts, the element is 0 fill, 1 pinstripe or
// 2 outline, and the effect (1-4) counts just for the two effect kinds.
struct PreviewRole {
    enum Kind { None, PartSwatch, Shader, Fore, Back, EffectFore, EffectBack } kind = None;
    SInt32 part = kPartMainFill;
    SInt32 element = 0;
    SInt32 effect = 1;
};

PreviewRole role_of(HIViewRef view)
{
    static const int kMainPart[3] = { kPartMainFill, kPartMainPinStripe, kPartMainOutline };
    static const int kShadowPart[3] = { kPartShadowFill, kPartShadowPinStripe, kPartShadowOutline };
    PreviewRole role;
    // A button that has not been made is a null entry in the tables and would otherwise match a
    // null view.
    if (!view)
        return role;
    // The part is set to the main one before the main buttons are compared and switched to the
    // shadow one before the shadow buttons, so the order of these lines decides which part is
    // returned.
    for (SInt32 e = 0; e < 3; ++e) {
        role.element = e;
        role.part = kMainPart[e];
        if (view == gElementKindButtons[e])
            return role.kind = PreviewRole::PartSwatch, role;
        if (view == gElementShaderButtons[e])
            return role.kind = PreviewRole::Shader, role;
        if (view == gElementForeButtons[e])
            return role.kind = PreviewRole::Fore, role;
        if (view == gElementBackButtons[e])
            return role.kind = PreviewRole::Back, role;
        role.part = kShadowPart[e];
        if (view == gShadowKindButtons[e])
            return role.kind = PreviewRole::PartSwatch, role;
        if (view == gShadowForeButtons[e])
            return role.kind = PreviewRole::Fore, role;
        if (view == gShadowBackButtons[e])
            return role.kind = PreviewRole::Back, role;
    }
    for (SInt32 k = 0; k < 4; ++k) {
        role.effect = k + 1;
        if (view == gEffectForeButtons[k])
            return role.kind = PreviewRole::EffectFore, role;
        if (view == gEffectBackButtons[k])
            return role.kind = PreviewRole::EffectBack, role;
    }
    // The loops have altered the role by now, so a view that matched nothing gets a fresh one of
    // kind None.
    return PreviewRole {};
}

void fill_rgb(CGContextRef context, const CGRect& r, const RGBColor& c)
{
    // Quartz takes 16-bit components over 65536.
    constexpr CGFloat kScale = 1.0 / 65536.0;
    CGContextSetRGBFillColor(context, c.red * kScale, c.green * kScale, c.blue * kScale, 1);
    CGContextFillRect(context, r);
}

// Kinds 1 to 3 are emboss, bevel and texture; any other number gives the gloss record.
const LightingRec& effect_record(SInt32 kind)
{
    const ExtraStyleInfo& x = gCurrentStyleSettings.extraStyleInfo;
    return kind == 1 ? x.embossRecord : kind == 2 ? x.bevelRecord : kind == 3 ? x.textureRecord : x.glossRecord;
}

// A picture fill without its picture at hand: a small chequer in the part's colours.
void draw_picture_stand(CGContextRef context, const CGRect& r, const CurrentStylePart& p)
{
    fill_rgb(context, r, p.back.rgb);
    constexpr CGFloat kCell = 4;
    // Odd rows start one cell in and each step skips a cell, which makes the chequer. The minimums
    // trim cells at the edges: in a width of 10, the first row has cells at 0 and 8, the second 2
    // wide.
    for (CGFloat y = 0; y < r.size.height; y += kCell)
        for (CGFloat x = int((y / kCell)) % 2 ? kCell : 0; x < r.size.width; x += 2 * kCell)
            fill_rgb(context, CGRectMake(r.origin.x + x, r.origin.y + y, std::min(kCell, r.size.width - x),
                                  std::min(kCell, r.size.height - y)), p.fore.rgb);
}

// The part's swatch drawn with QuickDraw into a world of its own, then into the context.
bool draw_swatch_through_world(CGContextRef context, const CGRect& r, const PreviewRole& role)
{
    const Rect bounds = { 0, 0, SInt16(r.size.height), SInt16(r.size.width) };
    if (bounds.bottom <= 0 || bounds.right <= 0)
        return false;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return false;
    const CurrentStylePart& p = gCurrentStyleSettings.parts[role.part];
    bool drawn = true;
    {
        // The inner block restores the caller's port when it ends, before the world is disposed;
        // otherwise the world would be disposed while still current.
        StSaveGWorld saved;
        SetGWorld(world, nullptr);
        const UInt32 savedPage = gWorkshopPage;
        // The blend of a fill swatch follows the page the part belongs to.
        gWorkshopPage = role.part >= kPartShadowFill ? 1 : 0;
        // Pictures are drawn directly because DrawPartFillSwatch does not report a missing one,
        // and the caller needs that answer to show the chequer.
        if (p.partValue > 257) {
            EraseRect(&bounds);
            drawn = draw_part_picture(p.partValue, SInt16(p.imageID & 0xFFFF), bounds);
        } else {
            DrawPartFillSwatch(p.partValue, role.element != 0, &bounds, &p.fore.rgb, &p.back.rgb, SInt16(p.imageID & 0xFFFF));
        }
        // Nothing between the change of page and this line may return, or the workshop would be
        // left on the wrong page.
        gWorkshopPage = savedPage;
    }
    if (!drawn) {
        DisposeGWorld(world);
        return false;
    }
    PixMapHandle pm = GetGWorldPixMap(world);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // The bitmap context works on the world's own pixels, so the world must outlive it. The alpha
    // byte is skipped: whatever QuickDraw leaves there cannot make the preview transparent.
    CGContextRef bitmap = CGBitmapContextCreate(GetPixBaseAddr(pm), size_t(bounds.right), size_t(bounds.bottom), 8,
        size_t(GetPixRowBytes(pm)), space, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    CGImageRef image = bitmap ? CGBitmapContextCreateImage(bitmap) : nullptr;
    if (bitmap)
        CGContextRelease(bitmap);
    DisposeGWorld(world);
    if (!image)
        return false;
    draw_image_upright(context, r, image);
    CGImageRelease(image);
    return true;
}

}

void DrawFillPreview(HIViewRef view, const Rect* rect, CGContextRef context)
{
    if (!rect || !context)
        return;
    const CGRect r = CGRectMake(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    const PreviewRole role = role_of(view);
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    switch (role.kind) {
    case PreviewRole::PartSwatch: {
        const CurrentStylePart& p = s.parts[role.part];
        // A picture fill shows its picture; the chequer stands in only when it cannot be had.
        if (p.partValue > 0 && draw_swatch_through_world(context, r, role))
            return;
        if (p.partValue > 257) {
            draw_picture_stand(context, r, p);
            return;
        }
        // Reached by a pattern part whose offscreen drawing failed; its fore colour stands in.
        if (p.partValue > 0) {
            fill_rgb(context, r, p.fore.rgb);
            return;
        }
        // Off: white with a cross.
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, r);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextMoveToPoint(context, r.origin.x, r.origin.y);
        CGContextAddLineToPoint(context, r.origin.x + r.size.width, r.origin.y + r.size.height);
        CGContextMoveToPoint(context, r.origin.x, r.origin.y + r.size.height);
        CGContextAddLineToPoint(context, r.origin.x + r.size.width, r.origin.y);
        CGContextStrokePath(context);
        return;
    }
    case PreviewRole::Shader: {
        const ShaderFillInfo& x = s.shaderFillInfo;
        // Shaders lie five to a row, so column 3 of row 2 is index 13.
        const SInt32 shader = role.element == 0 ? x.fillShaderColumnIndex() + 5 * x.fillShaderRowIndex()
            : role.element == 1                ? x.inlineShaderColumnIndex() + 5 * x.inlineShaderRowIndex()
                                               : x.outlineShaderColumnIndex() + 5 * x.outlineShaderRowIndex();
        DrawShaderPreview(context, shader, rect);
        return;
    }
    case PreviewRole::Fore:
        fill_rgb(context, r, s.parts[role.part].fore.rgb);
        return;
    case PreviewRole::Back:
        fill_rgb(context, r, s.parts[role.part].back.rgb);
        return;
    case PreviewRole::EffectFore:
        fill_rgb(context, r, effect_record(role.effect).hiLightColor);
        return;
    case PreviewRole::EffectBack:
        fill_rgb(context, r, effect_record(role.effect).loLightColor);
        return;
    // A view that is none of the known buttons shows the main fill's fore colour.
    default:
        fill_rgb(context, r, s.parts[kPartMainFill].fore.rgb);
        return;
    }
}

Boolean CurrentFillNeedsPreview() { return CurrentElementShowsFillPreview(); }
