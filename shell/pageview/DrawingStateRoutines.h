// Routines dialogs, previews and the renderer share: one saved graphics-world slot, the
// font size menus' item numbers, and pictures of the library files drawn into previews
// (a missing one drawn as a crossed frame).
#pragma once

#include "foundation/strings/StringLists.h"
#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"

// What these routines keep between calls: the font sizes the size menus stand for, the
// preview captions' menu, the style browser's sample and world, and the one saved
// graphics-world slot. One record with one reset (lv::reset_drawing_state_routines); the
// program's names are references to its fields.
struct DrawingStateRecord {
    SInt16 otherFontSize = 36;
    SInt16 defaultFontSize = 24;
    SInt16 lastLibraryPicture = 0;
    MenuRef previewLabelMenu = nullptr;
    SInt16 previewChoiceItem = 0;
    GWorldPtr styleBrowserWorld = nullptr;
    ObjectRecHandle styleBrowserSampleObject = nullptr;
    UInt8 stylePreviewsAsPanels = 0;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
};
extern DrawingStateRecord gDrawingStateRecord;

// The size an item of the size menus stands for when it is "Other" and nothing else is
// known, and the size of new text.
inline SInt16& gOtherFontSize = gDrawingStateRecord.otherFontSize;
inline SInt16& gDefaultFontSize = gDrawingStateRecord.defaultFontSize;
// The index of the library picture drawn last.
inline SInt16& gLastLibraryPicture = gDrawingStateRecord.lastLibraryPicture;
// The menu whose items the preview captions name, and the item of its current choice,
// which is captioned as the current choice instead of by its text (0: none).
inline MenuRef& gPreviewLabelMenu = gDrawingStateRecord.previewLabelMenu;
inline SInt16& gPreviewChoiceItem = gDrawingStateRecord.previewChoiceItem;

// One slot, not a stack: every save overwrites it.
void SaveCurrentGWorld();
void RestoreSavedGWorld();
// Clips `world` to its bounds with its origin at (0, 0); fills the slot first and makes
// the slot's world current again after.
void ClipToPortBounds(GWorldPtr world);
// The active dialog background as the current port's theme background.
void SetThemeDialogBackground();

// The size menus' item of a size (20 for any size without its own item).
SInt16 FontSizeToMenuItem(SInt16 size);
// The size of a size menu item; item 20 ("Other") is the preferences' size with
// `fromPreferences`, else gOtherFontSize; an item without a size gives gDefaultFontSize.
SInt16 MenuItemToFontSize(SInt16 item, Boolean fromPreferences);
// Clears the check marks of the size popup `view` and selects the item of `size`; sizes
// the menu reads back only as "Other" (11, 13, 144, 288) select item 20.
void MarkFontSizeMenuItem(ControlRef view, SInt16 size);

// PICT 2000 + n of the picture library scaled into r; false (and the crossed frame) when
// it is missing.
Boolean DrawLibraryPicture(const Rect* r, SInt16 n);
// PICT 3000 + n of the fill library at its own size, centred on r; false (and the crossed
// frame) when it is missing.
Boolean DrawLibraryIllustration(const Rect* r, SInt16 n);
// The placeholder of a missing picture: the frame with both diagonals.
void DrawMissingPicture(const Rect* r);

// The caption under a preview: the text of item + 1 of gPreviewLabelMenu in the mini
// system font, centred on a white band 12 pixels high at r's bottom, cut to 136 pixels;
// item + 1 being gPreviewChoiceItem, it is captioned by DrawPreviewCaption(r, true).
void DrawMenuItemLabel(Rect r, SInt16 item);
// Message 53 ("current choice", `which`) or 54 of STR# 256 as the caption under a preview.
void DrawPreviewCaption(Rect r, Boolean which);

// The name of style library entry `index` centred under a thumbnail, within `width`
// pixels; index -1 writes the caption of no choice.
void DrawStyleLibraryEntryName(Rect cell, SInt16 index, SInt16 width);
// The stored thumbnail picture of entry `index` scaled into r: as text or as a panel,
// the other kind when `tryOtherKind` and this one is missing. False (the caller renders
// a new one) with `regenerate`, when a validated thumbnail is stale, or when there is
// none (then the crossed frame is drawn).
Boolean DrawStyleLibraryThumbnail(const Rect* r, SInt16 index, Boolean validate, Boolean regenerate, Boolean asText,
    Boolean tryOtherKind);

// The style browser's scratch world, in which its cells are drawn, and the object its
// cells show each library style on; both set by the browser. Without the world no
// thumbnail is captured.
inline GWorldPtr& gStyleBrowserWorld = gDrawingStateRecord.styleBrowserWorld;
inline ObjectRecHandle& gStyleBrowserSampleObject = gDrawingStateRecord.styleBrowserSampleObject;
// Set when style previews show the style on a panel even for a text object.
inline UInt8& gStylePreviewsAsPanels = gDrawingStateRecord.stylePreviewsAsPanels;

// Stores the pixels of r in the current port as the thumbnail picture of the current
// library entry (gCurStyleLibraryIndex), as text or as a panel by the current object,
// replacing that entry's old one, and notes it in the current object's style, the library
// entry and its parallel entry. The resource error of storing it (the entry then keeps
// its old thumbnails).
OSErr CaptureStyleThumbnail(Rect r);
// Draws the current document's styled objects (kinds 7-10 that are neither hidden nor
// deleted; only the current object when `filter` is kOnlyCurrentObject) into `port`,
// clipped to `clip`, on white first with `background`. When the port's origin is (0, 0)
// the objects are laid out from the clip rectangle's top-left (a cell of a browser shows
// its sample object where the sample stands in the cell).
constexpr SInt16 kOnlyCurrentObject = 8;
void DrawObjectsWithQuartz(CGrafPtr port, const Rect* clip, SInt16 filter, Boolean background);
// The style browser's cell: the current library entry's thumbnail, or, when it has none
// that is still valid, the sample object rendered in that style and captured as its new
// thumbnail; then, with `drawName`, the entry's name under it. Always 0.
SInt16 RenderStyleLibraryCell(Boolean drawName, const Rect* cell, Boolean nameInCell, SInt32 options);

// A text set on the circle `circle` (its arc angle in topPt1.h degrees): the inner radius
// on which the text's width fills the arc, and the ring as thick as the text is tall; the
// square keeps its top-left and the thickness stays within 4 % and 90 % of the radius.
void FitCircleToTextBounds(DistortionRec* circle, const MyFixedRect* textBounds);
// The ring thickness with which text of these bounds fills the existing circle.
void FixedScaleRect(DistortionRec* circle, const MyFixedRect* textBounds);
// With gRefitShapeFlag set, fits `shape` to the height-to-width proportion of
// gRefitShapeRect at its own height (a slanted or curved shape measured along its sides,
// turned level first unless `keepAngle`) and gives gRefitShapeRect the shape's new
// proportion at the rectangle's height, its top-left 2 pixels left of where it was.
void AlignDistortionToPreview(DistortionRec* shape, Boolean keepAngle);
// Prepares a new text object (kinds 7 and 8; others are left alone) for text of `size`
// points: marks it changed, fits a circle preset to the text and refits the active text
// object's envelope to the size.
void RenderTextObjectPreview(ObjectRecHandle object, SInt16 size);
// The stroke and shadow percentages of a rendering `renderRect` high (120 pixels are
// 100 %) for the switches of the current style settings that scale with the object, then
// the effective widths.
void SetupPageZoomFactors(const Rect* renderRect);

// Two lists sorted by RelString (case ignored, diacritics counted) merged into a new
// sorted list holding one copy of each string; null when memory runs out.
StringList MergeStringLists(StringList a, StringList b);

namespace lv {
void reset_drawing_state_routines();
// Percentage of a small rendering: its height × 100 / 120, truncated.
SInt16 page_zoom_percent(const Rect* renderRect);
// Drops characters from the end of `text` until `width_of` it is at most `width`, then
// ends it with the cut mark 0xA6; a text that fits is left whole.
template <typename Measure>
void cut_text_to_width(UInt8* text, SInt16 width, Measure width_of)
{
    if (width_of(text) <= width)
        return;
    while (text[0] > 1 && width_of(text) > width)
        --text[0];
    if (text[0])
        text[text[0]] = 0xA6;
}
}
