// The preview shown beside an open menu while the pointer rests on one of its items: a
// fill, a style of the library, an effect illustration, a font sample or an animation.
// The picture is composed in an offscreen world and shown in a small frameless window
// beside the menu, or drawn in place into a dialog's port.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

#include <optional>

// True when the item is enabled and lies in its menu's previewable range.
Boolean MenuItemHasPreview(MenuRef menu, SInt16 menuID, SInt16 item);
// The same without the enabled test.
Boolean MenuItemInPreviewRange(SInt16 menuID, SInt16 item);
// The picture an item shows: PICT 2000 + n of the fills library (menus 132, 298), the
// style library entry n (136, 295, 196), or PICT 3000 + n of the effects library (141,
// 147, 144); nothing for other menus or items without a picture.
struct PreviewPicture {
    enum Source : UInt8 { kFillPicture, kStyleEntry, kEffectPicture } source;
    SInt16 id;
};
std::optional<PreviewPicture> PreviewPictureForItem(SInt16 menuID, SInt16 item);
// The text size that makes a sample fill the image's width less 32 pixels, reduced when
// the line is then taller than the height less 36; 0 for a sample with no width.
SInt16 FontSampleSize(SInt32 widthAt48, SInt32 lineHeightAtSize, SInt16 imageWidth, SInt16 imageHeight);

// One record of 'preV' 5000: the frames of item k + 1 of menu 135.
struct PreviewAnimation {
    SInt16 frames;
    SInt16 firstPicture;
    SInt16 intervalHundredths;
};
// Record item - 1 of a 'preV' resource's bytes; nothing when the resource is too short
// or has fewer records.
std::optional<PreviewAnimation> PreviewAnimationForItem(const UInt8* bytes, Size size, SInt16 item);
// 'preV' 5000 of the resource file, detached, in its stored (big-endian) order whether or
// not its flipper is installed; null when the file has none.
Handle LoadPreviewAnimationTable(SInt16 file);

// 1: previews go to the preview window; 0: they are drawn in place into gPreviewPort.
extern UInt8& gPreviewInWindow;
extern CGrafPtr& gPreviewPort;
extern WindowRef& gPreviewWindow;
constexpr SInt16 kPreviewCanvasWidth = 148, kPreviewCanvasHeight = 128;
constexpr SInt16 kPreviewImageWidth = 136, kPreviewImageHeight = 116;

void SetEditFieldTarget(Boolean inWindow, CGrafPtr port);
// Makes the hidden preview window and its image world (once, at start-up).
OSStatus CreateMenuItemPreviewWindow();
// The preview of the item under the pointer, or none for an item without one.
void ShowMenuItemPreview(MenuRef menu, SInt16 item);
void HideMenuItemPreview(Boolean force);
// Draws the canvas into the current port (the image world): the program's backdrop
// pictures (a plain grey without them), a soft shadow under the image, the white image.
void PreparePreviewCanvas();
// The same canvas for the menus whose in-place preview may stand taller (141, 144, 147):
// in place, the pixels saved under it, and put back when it goes, are a 148 x 256 area
// from the canvas's top-left (within the port).
void PrepareTallPreviewCanvas();
constexpr SInt16 kTallPreviewSavedHeight = 256;
// Starts the animation of item `item` of the effects menu (135): its frames follow at
// the rate of its 'preV' record while it stays targeted; nothing without the record.
void BeginAnimatedPreview(SInt16 item);
// Moves the preview window beside the menu (left of it, or right of it near the screen's
// left edge) when it is not yet shown.
void PositionMenuItemPreview(MenuRef menu, SInt16 menuID, SInt16 item);
// Forgets the targeted item and the prepared canvases (menu tracking begins or ends).
void ClearMenuItemPreviewState();
// A dialog's previewable popup menu is about to show below or beside `anchor` (in the
// dialog port's coordinates): previews go in place beside it. The style library popup
// also captions its current choice (the chosen library entry) as such.
void BeginDialogMenuPreview(const Rect* anchor, Boolean flag);
void BeginStyleLibraryMenuPreview(const Rect* anchor, Boolean flag);
// Puts back the pixels under an in-place preview and forgets it.
void RestoreUnderMenuItemPreview();
// The next frame of a pending animated preview; nothing when none is pending.
void DrawPendingMenuItemPreview();
// The composed image, for tests.
GWorldPtr MenuItemPreviewImage();
// Renders library entry `index` on the style sample into a thumbnail of the given size and
// keeps it in the library, as the style previews of the menus do, when the library holds
// no thumbnail of it yet; answers whether it holds one now.
Boolean RenderMissingStyleThumbnail(SInt16 index, const Rect& size);

namespace lv {
void reset_menu_item_preview();
}
