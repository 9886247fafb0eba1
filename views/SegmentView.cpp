/*
 * Draws and runs a row of joined segments, of which one at a time can be selected, with optional
 * icons on them. The control's maximum is the number of segments, its value is the selected one,
 * and a segment's part code is the same number, so a click passes from HitTest to ControlHit and
 * straight into SetValue. The base class does the drawing and hit testing, while the subclasses
 * supply their measures, their image table and the effect of a click. Views of one class share a
 * table of piece images, loaded by Initialize for the first view and freed by the destructor of
 * the last.
 */
#include "views/SegmentView.h"

#include "palettes/PaletteServices.h"
#include "platform/files/Bundle.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/StyleRecord.h"
#include "views/framework/ControlSupport.h"
#include "styles/CurrentStyleSettings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Each class has its own table and its own count of views, which the base code reaches through
// PieceTable and ViewCount. A null table means that the next Initialize has to load the images.
CGImageRef* TSegmentView::sPieceImages = nullptr;
SInt32 TSegmentView::sViewCount = 0;
CGImageRef* THugeSegmentView::sPieceImages = nullptr;
SInt32 THugeSegmentView::sViewCount = 0;
CGImageRef* TBigSegmentView::sPieceImages = nullptr;
SInt32 TBigSegmentView::sViewCount = 0;

namespace {

CFStringRef class_id() { return CFSTR("com.brellansoftware.lettrovane.TSegmentView"); }
constexpr OSType kIconsTag = FOUR_CHAR_CODE("svic");
CFStringRef huge_class_id() { return CFSTR("com.brellansoftware.lettrovane.THugeSegmentView"); }
constexpr int kPieceCount = 24;
// The start of each piece's run of six images in kPieceNames; the enum below gives the place
// within a run. For example kRight + kP is 12 + 4 = 16, SegmentRightP.png, so the names and both
// enums must keep the same order.
enum { kFill = 0, kLeft = 6, kRight = 12, kSeparator = 18 };
enum { kN, kD, kO, kOD, kP, kS };
bool g_registered = false;
bool g_hugeRegistered = false;
bool g_bigRegistered = false;
CFStringRef big_class_id() { return CFSTR("com.brellansoftware.lettrovane.TBigSegmentView"); }
// Shared by the big segment views. ControlHit tests each callback before calling it, so either may
// be left unset.
PanelShapeChooser g_chooser;

const SegmentGeometry kSmall { 26, 10, 17, 21, 17, 17, 4, 2 + 17, 2, { 150, 32 } };
const SegmentGeometry kBig { 32, 10, 25, 29, 25, 19, 6, 2 + 25, 2, { 133, 32 } };
const SegmentGeometry kHuge { 75, 20, 44, 60, 48, 52, 8, 6 + 48 - 3, 6, { 270, 32 } };

const char* const kPieceNames[kPieceCount] = {
    "SegmentFillN.png", "SegmentFillD.png", "SegmentFillO.png", "SegmentFillOD.png", "SegmentFillP.png",
    "SegmentFillS.png", "SegmentLeftN.png", "SegmentLeftD.png", "SegmentLeftO.png", "SegmentLeftOD.png",
    "SegmentLeftP.png", "SegmentLeftS.png", "SegmentRightN.png", "SegmentRightD.png", "SegmentRightO.png",
    "SegmentRightOD.png", "SegmentRightP.png", "SegmentRightS.png", "SegmentSeparatorN.png",
    "SegmentSeparatorD.png", "SegmentSeparatorO.png", "SegmentSeparatorOD.png", "SegmentSeparatorP.png",
    "SegmentSeparatorS.png",
};

// The table comes by reference so that the class's own pointer becomes null and a later view loads
// afresh. Empty slots are skipped because a load may have stopped part-way.
void release_pieces(CGImageRef*& table)
{
    if (!table)
        return;
    for (int i = 0; i < kPieceCount; ++i)
        if (table[i])
            CGImageRelease(table[i]);
    std::free(table);
    table = nullptr;
}

bool contains(float x, float y, float w, float h, const HIPoint& p)
{
    // The left and top edges belong to the rectangle and the right and bottom edges do not, so two
    // rectangles that touch cannot both claim a point.
    return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
}

}

// Splits the name at its last dot for the bundle lookup, so "a.b.png" is looked up as "a.b" with
// type "png". Gives null for a name without a dot, a resource that is not found or a file that
// cannot be opened. The caller owns the image and must release it.
CGImageRef LoadBundlePNGImage(const char* fileName)
{
    std::string name = fileName;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    const std::string path = lv::bundle_resource_path(name.substr(0, dot), name.substr(dot + 1));
    if (path.empty())
        return nullptr;
    CGDataProviderRef provider = CGDataProviderCreateWithFilename(path.c_str());
    if (!provider)
        return nullptr;
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    // The image keeps its own hold on the provider, so this reference can go at once.
    CGDataProviderRelease(provider);
    return image;
}

TSegmentView::TSegmentView(HIViewRef view)
    : TView(view)
{
    ChangeAutoInvalidateFlags(kAutoInvalidateOnActivate | kAutoInvalidateOnHilite | kAutoInvalidateOnEnable, 0);
}

TSegmentView::~TSegmentView()
{
    ReleaseIcons();
    // The table the view took hold of (its class's, which a destructor cannot ask for).
    if (heldTable && --*heldCount == 0)
        release_pieces(*heldTable);
}

OSStatus TSegmentView::Register() { return register_tview_once(&g_registered, class_id(), Construct); }

OSStatus TSegmentView::Construct(HIViewRef view, TView** outInstance)
{
    auto* segments = new TSegmentView(view);
    *outInstance = segments;
    // The maximum is the segment count that HitTest and Draw read. It is set before the value
    // because a control's value is held within its range.
    SetControl32BitMaximum(view, 3);
    SetControl32BitValue(view, 1);
    return noErr;
}

ControlKind TSegmentView::GetKind() { return { FOUR_CHAR_CODE("TtsV"), FOUR_CHAR_CODE("TtsV") }; }

OSStatus TSegmentView::BoundsChanged(UInt32, const HIRect&, const HIRect&, RgnHandle) { return Invalidate(); }

OSStatus TSegmentView::HiliteChanged(ControlPartCode, ControlPartCode, RgnHandle) { return Invalidate(); }

OSStatus TSegmentView::ControlHit(ControlPartCode part, UInt32)
{
    // The value is set first, so the control already shows the new segment when
    // ApplyFillTypeSegment runs.
    SetValue(part);
    ApplyFillTypeSegment();
    return noErr;
}

OSStatus TSegmentView::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    if (part == kControlStructureMetaPart || part == kControlContentMetaPart) {
        const Rect r = truncated_rect(Bounds());
        RectRgn(outRegion, &r);
    }
    return noErr;
}

ControlPartCode TSegmentView::HitTest(const HIPoint& where)
{
    const SegmentGeometry& g = Geometry();
    const HIRect b = Bounds();
    const SInt32 n = GetMaximum();
    if (!contains(b.origin.x, b.origin.y, b.size.width, b.size.height, where) || n < 2)
        return kControlNoPart;
    const float x0 = b.origin.x, y0 = b.origin.y;
    if (contains(x0, y0, g.cap + g.endFill, g.height, where))
        return 1;
    // Adds 1 for the separator after the first segment. With a cap of 10, an end fill of 17, a
    // middle fill of 21 and three segments from x 0, segment 1 covers 0 to 27, segment 2 covers 28
    // to 49 and segment 3 covers 50 to 77. The separator columns at 27 and 49 hit nothing. These
    // sums must follow the widths that Draw lays out.
    const float firstMiddle = x0 + g.cap + g.endFill + 1;
    for (SInt16 i = 2; i < n; ++i)
        if (contains(firstMiddle + (g.middleFill + 1) * (i - 2), y0, g.middleFill, g.height, where))
            return i;
    if (contains(firstMiddle + (g.middleFill + 1) * (n - 2), y0, g.endFill + g.cap, g.height, where))
        return ControlPartCode(n);
    return kControlNoPart;
}

// Picks the image by state, where disabled outranks inactive and inactive outranks pressed. A
// pressed but unselected segment shares its image with the selected segment of an inactive view.
// An active, selected, unpressed left cap gives 6 + 5 = 11, SegmentLeftS.png. With a value of 0 no
// segment counts as selected.
CGImageRef TSegmentView::GetPieceImage(SInt16 segment, int pieceBase)
{
    CGImageRef* table = PieceTable();
    if (!table)
        return nullptr;
    const bool selected = GetValue() == segment;
    int state;
    if (!IsEnabled())
        state = selected ? kOD : kD;
    else if (!IsActive())
        state = selected ? kO : kN;
    else if (GetHilite() == segment)
        state = selected ? kP : kO;
    else
        state = selected ? kS : kN;
    return table[pieceBase + state];
}

void TSegmentView::Draw(RgnHandle, CGContextRef context)
{
    const SegmentGeometry& g = Geometry();
    const HIRect b = Bounds();
    const SInt16 n = GetMaximum();
    // The first and last segments are drawn by their own code, so fewer than two cannot be laid
    // out; HitTest refuses the same counts.
    if (n < 2)
        return;
    const float y0 = b.origin.y;
    float x = b.origin.x;
    // Draws one piece at x and moves x on by its width, so the order of the calls below is the
    // layout from left to right.
    auto piece = [&](SInt16 segment, int base, float width) {
        draw_image_upright(context, CGRectMake(x, y0, width, g.height), GetPieceImage(segment, base));
        x += width;
    };
    // Segments without an icon are allowed: the entry may lie past the icon count or be null.
    auto icon = [&](int entry, float left) {
        if (entry < iconCount && icons && icons[entry])
            draw_image_upright(context, CGRectMake(left, y0 + g.iconTop, g.iconWidth, g.iconHeight), icons[entry]);
    };
    piece(1, kLeft, g.cap);
    piece(1, kFill, g.endFill);
    // x is now at the right end of the first segment, so this icon is placed leftwards from there;
    // the others are placed rightwards from the start of their fill.
    icon(0, x - g.firstIconInset);
    for (SInt16 i = 2; i < n; ++i) {
        // A separator takes its state from the segment to its right.
        piece(i, kSeparator, 1);
        const float left = x;
        piece(i, kFill, g.middleFill);
        icon(i - 1, left + g.iconInset);
    }
    piece(n, kSeparator, 1);
    const float lastLeft = x;
    piece(n, kFill, g.endFill);
    piece(n, kRight, g.cap);
    icon(n - 1, lastLeft + g.iconInset);
}

OSStatus TSegmentView::Initialize(TCarbonEvent& initEvent)
{
    OSStatus err = TView::Initialize(initEvent);
    if (err)
        return err;
    // These are references to the class's static members, chosen by virtual calls, so the loading
    // below fills the table for later views of the class too.
    CGImageRef*& table = PieceTable();
    SInt32& count = ViewCount();
    if (!table) {
        table = static_cast<CGImageRef*>(std::calloc(kPieceCount, sizeof(CGImageRef)));
        if (!table)
            return memFullErr;
        for (int i = 0; i < kPieceCount; ++i) {
            const std::string name = std::string(PiecePrefix()) + kPieceNames[i];
            // The last four characters, ".png", are cut off for the lookup. A resource that is not
            // found gives paramErr, and one that is found but does not load gives memFullErr.
            if (lv::bundle_resource_path(name.substr(0, name.size() - 4), "png").empty())
                err = paramErr;
            else if (!(table[i] = LoadBundlePNGImage(name.c_str())))
                err = memFullErr;
            if (err) {
                // A table that failed part-way is not kept: the next view loads it whole.
                if (count == 0)
                    release_pieces(table);
                return err;
            }
        }
    }
    // The view is counted only once the table is complete, so a failed load leaves the count as it
    // was. The two pointers let the destructor reach the right table and count without a virtual
    // call.
    ++count;
    heldTable = &table;
    heldCount = &count;
    return noErr;
}

OSStatus TSegmentView::SetData(OSType tag, ControlPartCode part, Size size, const void* data)
{
    if (tag != kIconsTag)
        return TView::SetData(tag, part, size, data);
    // Null data changes nothing; to clear the icons, pass a record with a count of 0.
    if (!data)
        return noErr;
    if (size != Size(sizeof(SegmentViewIcons)))
        return errDataSizeMismatch;
    SegmentViewIcons record;
    std::memcpy(&record, data, sizeof record);
    // The old icons go first, which also sets the count to 0, so a failed allocation below leaves
    // the view with no icons rather than a count without an array.
    ReleaseIcons();
    if (record.count == 0)
        return noErr;
    icons = static_cast<CGImageRef*>(std::calloc(record.count, sizeof(CGImageRef)));
    if (!icons)
        return memFullErr;
    iconCount = record.count;
    // The view takes its own reference to each image, so the caller may release its images and
    // free the record's array after the call.
    for (UInt8 i = 0; i < iconCount; ++i)
        icons[i] = record.images[i] ? CGImageRetain(record.images[i]) : nullptr;
    return Invalidate();
}

// Minimum and maximum are the same, which fixes the size of the view.
OSStatus TSegmentView::GetSizeConstraints(HISize* outMinimum, HISize* outMaximum)
{
    *outMinimum = Geometry().size;
    *outMaximum = Geometry().size;
    return noErr;
}

const SegmentGeometry& TSegmentView::Geometry() { return kSmall; }
CGImageRef*& TSegmentView::PieceTable() { return sPieceImages; }
SInt32& TSegmentView::ViewCount() { return sViewCount; }
const char* TSegmentView::PiecePrefix() { return ""; }

THugeSegmentView::THugeSegmentView(HIViewRef view)
    : TSegmentView(view)
{
}

OSStatus THugeSegmentView::Register() { return register_tview_once(&g_hugeRegistered, huge_class_id(), Construct); }

OSStatus THugeSegmentView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new THugeSegmentView(view);
    SetControl32BitMaximum(view, 4);
    SetControl32BitValue(view, 1);
    return noErr;
}

ControlKind THugeSegmentView::GetKind() { return { FOUR_CHAR_CODE("TbsV"), FOUR_CHAR_CODE("TbsV") }; }
const SegmentGeometry& THugeSegmentView::Geometry() { return kHuge; }
CGImageRef*& THugeSegmentView::PieceTable() { return sPieceImages; }
SInt32& THugeSegmentView::ViewCount() { return sViewCount; }
const char* THugeSegmentView::PiecePrefix() { return "Huge"; }

// The segment number becomes the type of the effect that gWorkshopEffectKind names, and the effect
// is switched on as well: segment 3 with kind 2 stores 3 in the bevel record and sets doBevel. The
// settings are complete before they are applied to the active object and the page's controls are
// refreshed.
OSStatus THugeSegmentView::ControlHit(ControlPartCode part, UInt32)
{
    SetValue(part);
    ExtraStyleInfo& extra = gCurrentStyleSettings.extraStyleInfo;
    switch (gWorkshopEffectKind) {
    case 1:
        extra.embossRecord.set_embossType(unsigned(part));
        gCurrentStyleSettings.doEmboss = true;
        break;
    case 2:
        extra.bevelRecord.set_embossType(unsigned(part));
        gCurrentStyleSettings.doBevel = true;
        break;
    case 3:
        extra.textureRecord.set_embossType(unsigned(part));
        gCurrentStyleSettings.doTexture = true;
        break;
    // Takes every kind other than 1, 2 and 3.
    default:
        extra.glossRecord.set_embossType(unsigned(part));
        gCurrentStyleSettings.doGloss = true;
        break;
    }
    ApplyTileSettingsToActiveObject(true, true);
    RefreshEffectsPageControls();
    return noErr;
}

// Leaves a count of 0 and a null array, so it can be called again without harm; SetData and the
// destructor both rely on it.
void TSegmentView::ReleaseIcons()
{
    if (iconCount != 0 && icons) {
        for (UInt8 i = 0; i < iconCount; ++i)
            if (icons[i])
                CGImageRelease(icons[i]);
        std::free(icons);
    }
    iconCount = 0;
    icons = nullptr;
}

TBigSegmentView::TBigSegmentView(HIViewRef view)
    : TSegmentView(view)
{
}

OSStatus TBigSegmentView::Register() { return register_tview_once(&g_bigRegistered, big_class_id(), Construct); }

OSStatus TBigSegmentView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new TBigSegmentView(view);
    SetControl32BitMaximum(view, 5);
    SetControl32BitValue(view, 1);
    return noErr;
}

ControlKind TBigSegmentView::GetKind() { return { FOUR_CHAR_CODE("TbsV"), FOUR_CHAR_CODE("TbsV") }; }
const SegmentGeometry& TBigSegmentView::Geometry() { return kBig; }
CGImageRef*& TBigSegmentView::PieceTable() { return sPieceImages; }
SInt32& TBigSegmentView::ViewCount() { return sViewCount; }

// The pressed segment is redrawn by the hilite's own invalidation.
OSStatus TBigSegmentView::HiliteChanged(ControlPartCode previous, ControlPartCode current, RgnHandle region)
{
    return TView::HiliteChanged(previous, current, region);
}

OSStatus TBigSegmentView::ControlHit(ControlPartCode part, UInt32)
{
    // A click on the selected segment clears the selection: with value 2, clicking segment 2 sets
    // 0, which matches no segment, and hides the popup. A click on another segment selects it and
    // calls choose with the view and the segment number.
    if (GetValue() == part) {
        SetValue(0);
        Invalidate();
        if (g_chooser.hideToolPopup)
            g_chooser.hideToolPopup();
        return noErr;
    }
    SetValue(part);
    if (g_chooser.choose)
        g_chooser.choose(GetViewRef(), part);
    Invalidate();
    return noErr;
}

void SetPanelShapeChooser(const PanelShapeChooser& chooser) { g_chooser = chooser; }

OSStatus CreateBigSegmentView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    return create_tview(big_class_id(), TBigSegmentView::Register, frame, window, outView);
}

OSStatus CreateSegmentView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    return create_tview(class_id(), TSegmentView::Register, frame, window, outView);
}

OSStatus CreateHugeSegmentView(HIViewRef* outView, const HIRect* frame, WindowRef window)
{
    return create_tview(huge_class_id(), THugeSegmentView::Register, frame, window, outView);
}

// Loads the named images and hands them to the view as one record. Names must end in a
// four-character extension such as ".png", because the lookup cuts that many. The first failure
// ends the loop and nothing is sent, so the view keeps its present icons.
OSStatus SetSegmentViewIcons(HIViewRef view, const char* const* names, UInt8 count)
{
    std::vector<CGImageRef> images(count, nullptr);
    OSStatus err = noErr;
    for (UInt8 i = 0; i < count && err == noErr; ++i) {
        const std::string name = names[i];
        if (lv::bundle_resource_path(name.substr(0, name.size() - 4), "png").empty())
            err = paramErr;
        else if (!(images[i] = LoadBundlePNGImage(names[i])))
            err = memFullErr;
    }
    if (err == noErr) {
        // The record points into the vector, which outlives the call. A count of 0 skips the loop
        // and clears the view's icons.
        const SegmentViewIcons record { count, images.data() };
        err = SetControlData(view, 0, kIconsTag, sizeof record, &record);
    }
    // The view has retained what it needs, so the references made here are released on success and
    // failure alike; slots left null by an early stop are skipped.
    for (CGImageRef image : images)
        if (image)
            CGImageRelease(image);
    return err;
}
