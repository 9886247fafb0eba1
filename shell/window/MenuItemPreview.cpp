#include "shell/window/MenuItemPreview.h"
#include "cocoa/CocoaServices.h"

#include "documents/records/PageSetupRecord.h"
#include "foundation/ResetRegistry.h"
#include "documents/DocumentServices.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "platform/files/CoreEndian.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MenuEvents.h"
#include "foundation/files/LibraryFiles.h"
#include "shell/window/ApplicationTimer.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "text/FontLookup.h"
#include "styles/StyleLibrary.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool between(SInt16 value, SInt16 low, SInt16 high) { return value >= low && value <= high; }

SInt16 read16(const UInt8* p) { return SInt16(UInt16(p[0] << 8 | p[1])); }

constexpr Size kPreviewHeaderBytes = 10;
constexpr Size kPreviewRecordBytes = 16;
constexpr ResID kAnimationTableID = 5000;

}

Boolean MenuItemInPreviewRange(SInt16 menuID, SInt16 item)
{
    switch (menuID) {
    case 132:
    case 136:
        return item > 3;
    case 135:
        return between(item, 9, 23) || between(item, 26, 42) || between(item, 45, 49);
    case 140:
        return item > 0;
    case 141:
        return between(item, 2, 16);
    case 144:
        return between(item, 8, 10) || between(item, 12, 18) || between(item, 20, 39);
    case 147:
        return between(item, 1, 7);
    case 196:
    case 295:
    case 298:
        return item > 0;
    case 299:
        return item > 4;
    default:
        return false;
    }
}

Boolean MenuItemHasPreview(MenuRef menu, SInt16 menuID, SInt16 item)
{
    return item > 0 && menu && IsMenuItemEnabled(menu, MenuItemIndex(item)) && MenuItemInPreviewRange(menuID, item);
}

std::optional<PreviewPicture> PreviewPictureForItem(SInt16 menuID, SInt16 item)
{
    if (!MenuItemInPreviewRange(menuID, item))
        return std::nullopt;
    switch (menuID) {
    case 132:
        return PreviewPicture { PreviewPicture::kFillPicture, SInt16(2000 + item - 4) };
    case 298:
        return PreviewPicture { PreviewPicture::kFillPicture, SInt16(2000 + item - 1) };
    case 136:
        return PreviewPicture { PreviewPicture::kStyleEntry, SInt16(item - 4) };
    case 295:
    case 196:
        return PreviewPicture { PreviewPicture::kStyleEntry, SInt16(item - 3) };
    case 141:
        return PreviewPicture { PreviewPicture::kEffectPicture, SInt16(3000 + item + 9) };
    case 147:
        return PreviewPicture { PreviewPicture::kEffectPicture, SInt16(3000 + item + 2) };
    case 144: {
        SInt16 n = item <= 10 ? SInt16(item - 8) : item <= 18 ? SInt16(item - 9) : SInt16(item - 10);
        return PreviewPicture { PreviewPicture::kEffectPicture, SInt16(3000 + n) };
    }
    default:
        return std::nullopt;
    }
}

SInt16 FontSampleSize(SInt32 widthAt48, SInt32 lineHeightAtSize, SInt16 imageWidth, SInt16 imageHeight)
{
    // An empty sample (a script without a sample text) has no size to fill with.
    if (widthAt48 <= 0)
        return 0;
    SInt32 size = 48 * SInt32(imageWidth - 32) / widthAt48;
    if (lineHeightAtSize > 0 && lineHeightAtSize > imageHeight - 36)
        size = size * (imageHeight - 52) / lineHeightAtSize;
    return SInt16(std::max<SInt32>(1, std::min<SInt32>(size, 32767)));
}

std::optional<PreviewAnimation> PreviewAnimationForItem(const UInt8* bytes, Size size, SInt16 item)
{
    if (!bytes || size < kPreviewHeaderBytes || item < 1)
        return std::nullopt;
    const SInt32 count = UInt16(read16(bytes + 8));
    if (item > count || kPreviewHeaderBytes + Size(item) * kPreviewRecordBytes > size)
        return std::nullopt;
    const UInt8* record = bytes + kPreviewHeaderBytes + (item - 1) * kPreviewRecordBytes;
    return PreviewAnimation { SInt16(UInt16(read16(record)) & 0x7F), read16(record + 2), read16(record + 6) };
}

Handle LoadPreviewAnimationTable(SInt16 file)
{
    StSaveResFile savedFile(file);
    Handle table = Get1Resource(FOUR_CHAR_CODE("preV"), kAnimationTableID);
    if (!table)
        return nullptr;
    DetachResource(table);
    // The Resource Manager hands it over in native order once its flipper is installed;
    // the records are read in their stored order.
    CoreEndianFlipProc flipper = nullptr;
    void* refcon = nullptr;
    if (CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, FOUR_CHAR_CODE("preV"), &flipper, &refcon) == noErr
        && CoreEndianFlipData(kCoreEndianResourceManagerDomain, FOUR_CHAR_CODE("preV"), kAnimationTableID, *table,
               ByteCount(GetHandleSize(table)), true) != noErr) {
        DisposeHandle(table);
        return nullptr;
    }
    return table;
}

namespace {

// What the preview keeps while the program runs: its window or the port it draws into in
// place, the image it composes, the screen saved under an in-place preview, the item waiting
// to be shown, the animation running and what the previews are made from. One record with
// one reset (lv::reset_menu_item_preview).
struct MenuItemPreviewState {
    UInt8 inWindow = 1;
    CGrafPtr port = nullptr;
    WindowRef window = nullptr;
    GWorldPtr image = nullptr;
    // In place: where the canvas stands in gPreviewPort, and the pixels it covers.
    GWorldPtr savedScreen = nullptr;
    Rect inPlaceRect {};
    Rect savedRect {}; // the area of gPreviewPort saved under the preview
    bool screenSaved = false;
    // The height of the area saved under an in-place preview: the canvas's, or the tall one.
    SInt16 savedHeight = kPreviewCanvasHeight;
    bool visible = false;
    SInt16 pendingMenu = 0;
    SInt16 pendingItem = 0;
    bool animationPending = false;
    SInt16 runningItem = -1;
    SInt16 frame = -1;
    // The panel the style previews show a style on, made on first use and kept for the run;
    // it stands in its own list, never in a document's.
    ObjectRecHandle styleSample = nullptr;
    Handle animationTable = nullptr; // kept for the run once loaded
};
MenuItemPreviewState gMenuItemPreview;

}

UInt8& gPreviewInWindow = gMenuItemPreview.inWindow;
CGrafPtr& gPreviewPort = gMenuItemPreview.port;
WindowRef& gPreviewWindow = gMenuItemPreview.window;

namespace {

// Where the image lies in the canvas.
constexpr Rect kImageRect { 6, 6, 6 + kPreviewImageHeight, 6 + kPreviewImageWidth };
constexpr SInt16 kFontSampleStrings = 302;
constexpr SInt16 kAnimatedMenu = 135;
constexpr ResID kBackdropPicture = 220, kBackdropRimPicture = 221;

}

void PrepareTallPreviewCanvas()
{
    PreparePreviewCanvas();
    gMenuItemPreview.savedHeight = kTallPreviewSavedHeight;
}

void PreparePreviewCanvas()
{
    gMenuItemPreview.savedHeight = kPreviewCanvasHeight;
    const Rect canvas { 0, 0, kPreviewCanvasHeight, kPreviewCanvasWidth };
    const RGBColor backdrop { 0xE4E4, 0xE4E4, 0xE4E4 }, shadow { 0xB0B0, 0xB0B0, 0xB0B0 };
    RGBForeColor(&backdrop);
    PaintRect(&canvas);
    {
        StSaveResFile savedFile(gAppResFile > 0 ? gAppResFile : CurResFile());
        for (ResID id : { kBackdropPicture, kBackdropRimPicture })
            if (PicHandle pic = PicHandle(GetResource(FOUR_CHAR_CODE("PICT"), id))) {
                DrawPicture(pic, &canvas);
                ReleaseResource(Handle(pic));
            }
    }
    Rect under = kImageRect;
    OffsetRect(&under, 3, 3);
    RGBForeColor(&shadow);
    PaintRect(&under);
    ForeColor(blackColor);
    BackColor(whiteColor);
    EraseRect(&kImageRect);
}

namespace {

void frame_image()
{
    ForeColor(blackColor);
    Rect frame = kImageRect;
    InsetRect(&frame, -1, -1);
    FrameRect(&frame);
}

// A font sample: the sample text of the font's writing system filling the image's width,
// the family's name under it.
void draw_font_sample(MenuRef menu, SInt16 item)
{
    Str255 text {}, name {};
    GetMenuItemText(menu, MenuItemIndex(item), text);
    SInt8 style = 0;
    SInt16 font = 0;
    ParseFontMenuItemText(text, name, &style, &font);
    Str255 sample {};
    GetIndString(sample, kFontSampleStrings, 1);
    TextFont(font);
    TextFace(Style(style));
    TextSize(48);
    FontInfo info {};
    GetFontInfo(&info);
    const SInt16 size = FontSampleSize(StringWidth(sample), info.ascent + info.descent + info.leading,
        kPreviewImageWidth, kPreviewImageHeight);
    if (size > 0) {
        TextSize(size);
        GetFontInfo(&info);
        const SInt16 width = StringWidth(sample);
        MoveTo(SInt16(kImageRect.left + (kPreviewImageWidth - width) / 2),
            SInt16(kImageRect.top + (kPreviewImageHeight - 12 + info.ascent - info.descent) / 2));
        DrawString(sample);
    }
    TextFont(3);
    TextFace(normal);
    TextSize(10);
    if (StringWidth(name) > kPreviewImageWidth - 32)
        TextFace(condense);
    lv::cut_text_to_width(name, kPreviewImageWidth - 32, [](const UInt8* t) { return StringWidth(t); });
    MoveTo(SInt16(kImageRect.left + (kPreviewImageWidth - StringWidth(name)) / 2), SInt16(kImageRect.bottom - 12));
    DrawString(name);
    TextFont(0);
    TextFace(normal);
    TextSize(12);
}

// The picture `id` of the effects library centred in the image; the crossed frame when
// it is missing.
void draw_effect_frame(ResID id)
{
    const Rect inner { SInt16(kImageRect.top + 10), SInt16(kImageRect.left + 10), SInt16(kImageRect.bottom - 10),
        SInt16(kImageRect.right - 10) };
    // DrawLibraryIllustration counts from 3000.
    (void)DrawLibraryIllustration(&inner, SInt16(id - 3000)); // a missing frame is drawn crossed
}

// The area of the port an in-place preview saves: the canvas, or the tall area, from the
// canvas's top-left and within the port.
Rect saved_area(CGrafPtr port)
{
    Rect bounds {}, area { gMenuItemPreview.inPlaceRect.top, gMenuItemPreview.inPlaceRect.left, SInt16(gMenuItemPreview.inPlaceRect.top + gMenuItemPreview.savedHeight),
        SInt16(gMenuItemPreview.inPlaceRect.left + kPreviewCanvasWidth) };
    GetPortBounds(port, &bounds);
    SectRect(&area, &bounds, &area);
    return area;
}

// The composed image goes to the preview window, or in place into gPreviewPort beside
// the anchor of the dialog's menu, the pixels it covers saved first.
void show_image()
{
    CGrafPtr target = gPreviewInWindow ? (gPreviewWindow ? GetWindowPort(gPreviewWindow) : nullptr) : gPreviewPort;
    if (!target)
        return;
    const Rect canvas { 0, 0, kPreviewCanvasHeight, kPreviewCanvasWidth };
    const Rect destination = gPreviewInWindow ? canvas : gMenuItemPreview.inPlaceRect;
    if (gPreviewInWindow && !IsWindowVisible(gPreviewWindow))
        ShowWindow(gPreviewWindow);
    StSaveGWorld saved;
    SetGWorld(target, nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    if (!gPreviewInWindow && !gMenuItemPreview.screenSaved && gMenuItemPreview.savedScreen) {
        gMenuItemPreview.savedRect = saved_area(target);
        const Rect into { 0, 0, SInt16(gMenuItemPreview.savedRect.bottom - gMenuItemPreview.savedRect.top), SInt16(gMenuItemPreview.savedRect.right - gMenuItemPreview.savedRect.left) };
        CopyBits(GetPortBitMapForCopyBits(target), GetPortBitMapForCopyBits(gMenuItemPreview.savedScreen), &gMenuItemPreview.savedRect, &into, srcCopy,
            nullptr);
        gMenuItemPreview.screenSaved = true;
    }
    CopyBits(GetPortBitMapForCopyBits(gMenuItemPreview.image), GetPortBitMapForCopyBits(target), &canvas, &destination, srcCopy, nullptr);
    // The window composes its port again whenever the screen asks (on showing, on being
    // uncovered, while a menu is open): its pane copies the image in then, and is asked
    // to now.
    if (gPreviewInWindow)
        InvalWindowRect(gPreviewWindow, &canvas);
    gMenuItemPreview.visible = true;
}

// The preview window's one pane: the composed image, each time the window is drawn.
OSStatus draw_preview_pane(EventHandlerCallRef, EventRef, void*)
{
    if (!gPreviewWindow || !gMenuItemPreview.image)
        return noErr;
    const Rect canvas { 0, 0, kPreviewCanvasHeight, kPreviewCanvasWidth };
    StSaveGWorld saved;
    SetGWorld(GetWindowPort(gPreviewWindow), nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(gMenuItemPreview.image), GetPortBitMapForCopyBits(GetWindowPort(gPreviewWindow)), &canvas, &canvas,
        srcCopy, nullptr);
    return noErr;
}

ObjectRecHandle style_sample()
{
    if (!gMenuItemPreview.styleSample) {
        const Rect stands { 12, 12, 80, 108 }; // within its cell, room left for a shadow
        SetSingleObjectContext(nullptr, true, false);
        if (NewObject(stands, kPanelObject, nullptr, false, 0) == 1)
            gMenuItemPreview.styleSample = gTopObjectHandle;
        SetSingleObjectContext(nullptr, false, false);
    }
    return gMenuItemPreview.styleSample;
}

// Library entry `index` rendered on the sample panel into `cell` of the image world, as the
// style browser renders its cells (the thumbnail is stored for the next time).
void render_style_preview_in(GWorldPtr image, const Rect& cell, SInt16 index)
{
    ObjectRecHandle sample = style_sample();
    if (!sample)
        return;
    const ObjectRecHandle browserSample = std::exchange(gStyleBrowserSampleObject, sample);
    const GWorldPtr browserWorld = std::exchange(gStyleBrowserWorld, image);
    const SInt16 libraryIndex = std::exchange(gCurStyleLibraryIndex, index);
    (void)RenderStyleLibraryCell(false, &cell, false, 0); // always 0
    gCurStyleLibraryIndex = libraryIndex;
    gStyleBrowserWorld = browserWorld;
    gStyleBrowserSampleObject = browserSample;
}

void render_style_preview(const Rect& cell, SInt16 index) { render_style_preview_in(gMenuItemPreview.image, cell, index); }

// Whether library entry `index` has a thumbnail picture in the library file.
bool library_thumbnail_stored(SInt16 index)
{
    const SInt32 id = GetLibraryStyleThumbnailID(index, true);
    if (id == 0)
        return false;
    StSaveResFile savedFile(gStyleLibraryRefNum);
    SetResLoad(false);
    Handle pict = Get1Resource(FOUR_CHAR_CODE("PICT"), ResID(id));
    SetResLoad(true);
    if (pict)
        ReleaseResource(pict);
    return pict != nullptr;
}

}

Boolean RenderMissingStyleThumbnail(SInt16 index, const Rect& size)
{
    if (gStyleLibraryRefNum == -1)
        return false;
    if (library_thumbnail_stored(index))
        return true;
    GWorldPtr world = nullptr;
    const Rect cell { 0, 0, SInt16(size.bottom - size.top), SInt16(size.right - size.left) };
    if (NewGWorld(&world, 32, &cell, nullptr, nullptr, 0) != noErr || !world)
        return false;
    {
        StSaveGWorld saved;
        SetGWorld(world, nullptr);
        render_style_preview_in(world, cell, index);
    }
    DisposeGWorld(world);
    return library_thumbnail_stored(index);
}

namespace {

// The dialogs' popup menus whose current choice stands for an item of 0.
bool menu_shows_current_choice(SInt16 menuID)
{
    for (SInt16 id : { 295, 196, 298, 147, 141 })
        if (menuID == id)
            return true;
    return false;
}

Handle animation_table()
{
    if (!gMenuItemPreview.animationTable && gLibraryRefNum6 != -1)
        gMenuItemPreview.animationTable = LoadPreviewAnimationTable(gLibraryRefNum6);
    return gMenuItemPreview.animationTable;
}

}

void SetEditFieldTarget(Boolean inWindow, CGrafPtr port)
{
    gPreviewInWindow = inWindow ? 1 : 0;
    gPreviewPort = port;
}

OSStatus CreateMenuItemPreviewWindow()
{
    const Rect canvas { 0, 0, kPreviewCanvasHeight, kPreviewCanvasWidth };
    const Rect tall { 0, 0, kTallPreviewSavedHeight, kPreviewCanvasWidth };
    if (!gMenuItemPreview.image)
        if (OSStatus err = NewGWorld(&gMenuItemPreview.image, 32, &canvas, nullptr, nullptr, 0))
            return err;
    if (!gMenuItemPreview.savedScreen)
        if (OSStatus err = NewGWorld(&gMenuItemPreview.savedScreen, 32, &tall, nullptr, nullptr, 0))
            return err;
    if (gPreviewWindow)
        return noErr;
    if (OSStatus err = CreateNewWindow(kHelpWindowClass, 0, &canvas, &gPreviewWindow))
        return err;
    ControlRef pane = nullptr;
    if (OSStatus err = CreateUserPaneControl(gPreviewWindow, &canvas, 0, &pane))
        return err;
    const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
    return InstallControlEventHandler(pane, draw_preview_pane, 1, &draw, nullptr, nullptr);
}

GWorldPtr MenuItemPreviewImage() { return gMenuItemPreview.image; }

void ClearMenuItemPreviewState()
{
    gMenuItemPreview.pendingMenu = gMenuItemPreview.pendingItem = 0;
    gMenuItemPreview.animationPending = false;
}

void PositionMenuItemPreview(MenuRef menu, SInt16, SInt16)
{
    if (!gPreviewInWindow || !gPreviewWindow || IsWindowVisible(gPreviewWindow))
        return;
    Rect bounds;
    if (!lv::menu_screen_bounds(menu, &bounds))
        return;
    const SInt16 h = bounds.left > 150 ? SInt16(bounds.left - 168) : SInt16(bounds.right + 20);
    MoveWindow(gPreviewWindow, h, SInt16(bounds.top + 40), false);
    BringToFront(gPreviewWindow);
}

void ShowMenuItemPreview(MenuRef menu, SInt16 item)
{
    // The typesetting palette's preview wells follow their menus too.
    (void)ShowCocoaMenuItemPreview(menu, item);
    const SInt16 menuID = menu ? SInt16(GetMenuID(menu)) : 0;
    // A popup menu of a dialog that targets no item previews its current choice.
    if (item == 0 && gPreviewChoiceItem > 0 && menu_shows_current_choice(menuID))
        item = gPreviewChoiceItem;
    if (item <= 0 || !MenuItemHasPreview(menu, menuID, item) || !gMenuItemPreview.image) {
        HideMenuItemPreview(false);
        gMenuItemPreview.pendingItem = item;
        return;
    }
    // The setup dialog draws the setup under the pointer in its own preview.
    if (menuID == kSavedSetupsMenuID) {
        DrawDocumentKindPreview(menuID, item);
        gMenuItemPreview.pendingMenu = menuID;
        gMenuItemPreview.pendingItem = item;
        return;
    }
    PositionMenuItemPreview(menu, menuID, item);
    StSaveGWorld saved;
    SetGWorld(gMenuItemPreview.image, nullptr);
    if (menuID == 141 || menuID == 144 || menuID == 147)
        PrepareTallPreviewCanvas();
    else
        PreparePreviewCanvas();
    gMenuItemPreview.animationPending = false;
    if (menuID == 140) {
        draw_font_sample(menu, item);
    } else if (menuID == kAnimatedMenu) {
        BeginAnimatedPreview(item);
        return;
    } else if (auto picture = PreviewPictureForItem(menuID, item)) {
        gPreviewLabelMenu = menu;
        if (picture->source == PreviewPicture::kFillPicture) {
            const Rect inner { SInt16(kImageRect.top + 8), SInt16(kImageRect.left + 18), SInt16(kImageRect.bottom - 16),
                SInt16(kImageRect.right - 18) };
            (void)DrawLibraryPicture(&inner, SInt16(picture->id - 2000)); // a missing fill is drawn crossed
            DrawMenuItemLabel(kImageRect, SInt16(item - 1));
        } else if (picture->source == PreviewPicture::kEffectPicture) {
            draw_effect_frame(picture->id);
        } else if (picture->id >= 0) {
            const Rect inner { SInt16(kImageRect.top + 8), SInt16(kImageRect.left + 8), SInt16(kImageRect.bottom - 16),
                SInt16(kImageRect.right - 8) };
            // A style without a stored thumbnail is rendered and the thumbnail kept.
            if (!DrawStyleLibraryThumbnail(&inner, picture->id, false, false, true, true))
                render_style_preview(inner, picture->id);
            DrawStyleLibraryEntryName(kImageRect, picture->id, kPreviewImageWidth);
        }
    }
    frame_image();
    show_image();
    gMenuItemPreview.pendingMenu = menuID;
    gMenuItemPreview.pendingItem = item;
}

void BeginAnimatedPreview(SInt16 item)
{
    gMenuItemPreview.animationPending = animation_table() != nullptr;
    gMenuItemPreview.pendingMenu = kAnimatedMenu;
    gMenuItemPreview.pendingItem = item;
    if (gMenuItemPreview.animationPending)
        DrawPendingMenuItemPreview();
}

void DrawPendingMenuItemPreview()
{
    if (!gMenuItemPreview.animationPending || gMenuItemPreview.pendingMenu != kAnimatedMenu || !gMenuItemPreview.image)
        return;
    Handle table = animation_table();
    if (!table)
        return;
    auto animation = PreviewAnimationForItem(reinterpret_cast<const UInt8*>(*table), GetHandleSize(table), gMenuItemPreview.pendingItem);
    if (!animation || animation->frames <= 0)
        return;
    const double interval = std::max<SInt16>(animation->intervalHundredths, 1) / 100.0;
    if (gApplicationTimer && std::fabs(interval - gApplicationTimerInterval) > 1e-9) {
        RemoveEventLoopTimer(gApplicationTimer);
        gApplicationTimer = nullptr;
        InstallEventLoopTimer(GetMainEventLoop(), interval, interval, ApplicationTimerProc, nullptr, &gApplicationTimer);
        gApplicationTimerInterval = interval;
    }
    if (gMenuItemPreview.runningItem == gMenuItemPreview.pendingItem)
        gMenuItemPreview.frame = SInt16(gMenuItemPreview.frame + 1 >= animation->frames ? 0 : gMenuItemPreview.frame + 1);
    else {
        gMenuItemPreview.runningItem = gMenuItemPreview.pendingItem;
        gMenuItemPreview.frame = 0;
    }
    StSaveGWorld saved;
    SetGWorld(gMenuItemPreview.image, nullptr);
    PreparePreviewCanvas();
    draw_effect_frame(ResID(animation->firstPicture + gMenuItemPreview.frame));
    frame_image();
    show_image();
}

void BeginDialogMenuPreview(const Rect* anchor, Boolean)
{
    HideMenuItemPreview(true);
    gMenuItemPreview.inPlaceRect = { anchor->top, SInt16(anchor->right + 8), SInt16(anchor->top + kPreviewCanvasHeight),
        SInt16(anchor->right + 8 + kPreviewCanvasWidth) };
    gPreviewChoiceItem = 0;
}

void BeginStyleLibraryMenuPreview(const Rect* anchor, Boolean flag)
{
    BeginDialogMenuPreview(anchor, flag);
    gPreviewChoiceItem = SInt16(gCurStyleLibraryIndex + 3);
}

void RestoreUnderMenuItemPreview()
{
    if (gMenuItemPreview.screenSaved && gPreviewPort && gMenuItemPreview.savedScreen) {
        StSaveGWorld saved;
        SetGWorld(gPreviewPort, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        const Rect from { 0, 0, SInt16(gMenuItemPreview.savedRect.bottom - gMenuItemPreview.savedRect.top), SInt16(gMenuItemPreview.savedRect.right - gMenuItemPreview.savedRect.left) };
        CopyBits(GetPortBitMapForCopyBits(gMenuItemPreview.savedScreen), GetPortBitMapForCopyBits(gPreviewPort), &from, &gMenuItemPreview.savedRect,
            srcCopy, nullptr);
    }
    gMenuItemPreview.screenSaved = false;
    gMenuItemPreview.visible = false;
    gMenuItemPreview.animationPending = false;
}

void HideMenuItemPreview(Boolean)
{
    if (gMenuItemPreview.visible && gPreviewInWindow && gPreviewWindow && IsWindowVisible(gPreviewWindow))
        HideWindow(gPreviewWindow);
    if (!gPreviewInWindow)
        RestoreUnderMenuItemPreview();
    gMenuItemPreview.visible = false;
    gMenuItemPreview.animationPending = false;
}

void lv::reset_menu_item_preview()
{
    HideMenuItemPreview(true);
    if (gMenuItemPreview.animationTable)
        DisposeHandle(gMenuItemPreview.animationTable);
    if (gMenuItemPreview.styleSample)
        DisposeObject(gMenuItemPreview.styleSample);
    if (gPreviewWindow)
        DisposeWindow(gPreviewWindow);
    for (GWorldPtr world : { gMenuItemPreview.image, gMenuItemPreview.savedScreen })
        if (world)
            DisposeGWorld(world);
    gMenuItemPreview = MenuItemPreviewState {};
}

// After the shell's reset: the windows the shell closes go first, as they always did.
const lv::RegisterReset g_reset_menu_item_preview("menu item preview", 58, lv::reset_menu_item_preview);
