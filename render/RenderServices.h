// What earlier folders may call in render/: the page geometry and render scale of the
// current document, the pattern table, the fields of a draw object the masks share, and
// the routines below that the object model, the paths and the styles call on objects. A
// folder earlier in the subsystem order includes this header (or RenderTypes.h for record
// types), never the inner headers; the libraries above include the inner headers they use.
#pragma once

#include "render/RenderTypes.h"
#include "foundation/UpwardCall.h"
#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/files/Files.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

class CDrawObject;
struct DistortionRec;
struct DistortionRecF;

// Deletes the object's draw cache (drawCache) and shadow cache (shadowCache) and clears
// its references to them; the next draw renders them again.
void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache);

// A piece of the canvas feedback that the style editors draw with too.
// Frames the four points clockwise (first, third, fourth, second).
void FrameQuadrilateral(const Point quad[4]);

// ---- ActiveShape.h ----

// Recomputes the active object's Fixed shape record from its integer record and the
// record's bounds, and copies it into gCurDistortionF; nothing without a styled active
// object.
void RefreshActiveShapeF();

// ---- EnvelopeMirroring.h ----

// Top to bottom; with `exchangeEdges` the top and bottom edges also swap roles (points,
// curve flags) and the build direction turns over, so the text stays on the top edge.
void FlipActiveShapeVertically(Boolean exchangeEdges);
// Left to right; with `reverseEdges` each edge also runs the other way (a two-segment
// edge about its join), so it starts at the left again.
void FlipActiveShapeHorizontally(Boolean reverseEdges);

// ---- EnvelopeTransforms.h ----

// Turns the object's envelope about the rotation centre by `degrees` (clockwise on
// screen; an arc record turns its start angle), turns the fill directions of its style
// with it and makes boundsR the object's rect.
void RotateObjectShape(ObjectRecHandle object, double degrees);
// Turns the envelope's edge points about `centre` by whole degrees; arc records stay.
void RotateDistortionRec(DistortionRec* envelope, Point centre, double degrees);

// ---- ArcBandOutline.h ----

// Appends the ring band of an arc record (centre and outer radius from its Fixed bounds,
// inner radius = outer - width x thickness / 20000), its arcs turning one way or the
// other by its build direction; with `roundEnds` the band's ends are round.
void AppendArcBandOutline(const DistortionRecF* recF, Boolean roundEnds);

// ---- ColorTableEntry.h ----

// Copies entry n of the screen colour table (gScreenColorTable) into rgb: 0, or -2 without a table and -1 past its last entry (rgb is
// then left unchanged).
SInt16 GetCustomColorTableEntry(RGBColor* rgb, SInt16 n);
// The index of the entry of the current device's colour table closest to rgb
// (Color2Index), as a signed 16-bit value; the QuickDraw error is kept in gQuickDrawError.
SInt16 ColorToIndexWithError(const RGBColor* rgb);

// ---- DocumentRendering.h ----

// A new world of the objects' bounds (or of the page) with the background and the marked
// objects in one pass. False when cancelled or when no world was made.
Boolean RenderDocumentToPort(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, Boolean allObjects, SInt16 depth,
    Boolean forceRerender, Boolean pageSized);

// ---- DrawCacheOutlines.h ----

// Number of entries of the outline list of the object's draw cache; 0 when the object has
// no draw cache or its cache no outline list.
SInt32 CountDrawCacheOutlineEntries(ObjectRecHandle h);
// The two position numbers (word, then line) of entry `entry` (1-based); false, both 0,
// when the object has no outline list or the entry is not in 1-1023 or not in the list.
Boolean GetDrawCacheOutlinePositions(ObjectRecHandle h, SInt32 entry, SInt16* first, SInt16* second);

// ---- GWorldTempFile.h ----

// Creates a unique temporary file ('TEMP' prefix, creator 'ZQLR', type 'BUFF'), writes the
// pixel map's rows one after another (full row bytes, so rows wider than 16,383 bytes
// survive, as many rows as the port is high) and closes it; 0 or the file error.
OSErr WriteGWorldToTempFile(GWorldPtr world, FSSpec* fileSpec);
// Reads such a file back into a world of the same geometry. A file of the wrong size is
// refused (eofErr) and the world is left as it was.
OSErr ReadGWorldFromTempFile(GWorldPtr world, const FSSpec* fileSpec);

// ---- ImageListLookup.h ----

// Stores the image's index in the list (application list, or the library list with
// `libraryList`) in *index; false, *index unchanged, when the list has no such image.
Boolean FindImageListIndexByID(SInt32 imageID, SInt16* index, Boolean libraryList);

// ---- ObjectRendering.h ----

extern SInt32 gObjectCacheMode;
// True when the point hits a visible pixel of the object: its finished image, a click
// within two pixels of its totalImageRect's frame, or its shadow; an object not rendered
// yet answers by its totalImageRect grown by 1, an unstyled object only when it is an
// image.
Boolean HitTestObjectPixels(ObjectRecHandle h, Point pt);
// Asks for the object to be rendered again; with `recompute` its bounds are recomputed.
void MarkObjectChanged(ObjectRecHandle h, Boolean recompute);
// Adds (dh, dv) to the cached positions of the object's draw and shadow caches.
void OffsetObjectCaches(ObjectRecHandle h, SInt16 dh, SInt16 dv);
// With the alternate states flattened, every deleted, unlocked, visible object is
// undeleted, selected and marked undoApplies.
void UndeleteClearedObjects();
// Every object marked undoApplies (unlocked, visible) is deselected and deleted again.
void RedeleteClearedObjects();
// Extends gSelectionRect over the bounds of the (selected) objects.
void ComputeAllObjectsBounds(Boolean selectedOnly, Boolean unused);
// The object's whole image (totalImageRect) outset by 36, then its top raised by 22 % and
// its right side moved out by 16 % of the outset height. A null object leaves `padded`
// as it was.
void GetPaddedObjectRect(ObjectRecHandle h, Rect* padded);
// Adds the object's frame region to `region` (copies it while *isEmpty, then clears it):
// the outline region of its draw object and, when asked, its shadow's, or without render
// caches its totalImageRect (only the one-pixel frame with `frameOnly`). False on a region
// error (kept in gLastRegionError) or an empty result; a null object succeeds.
Boolean MakeObjectFrameRegion(ObjectRecHandle h, RgnHandle region, RgnHandle scratch, Boolean* isEmpty,
    SInt32 includeObject, Boolean includeShadow, Boolean frameOnly);
// Set while an object is drawn as it is being made (a new panel).
extern UInt8 gObjectCreationInProgress;
// While set, each object the document drawing renders is copied to its window at once.
extern UInt8 gCopyEachObjectToWindow;
// Set when a render is given up: the drawing stops early and is not complete.
extern UInt8 gRenderAborted;
// Whether the last drawing of the document's objects ran to its end.
extern UInt8 gLastDrawComplete;
// The output option the render caches are made with; 0 renders for the screen.
extern UInt8 gCacheRenderOption;
// Renders a styled object through its render caches into the port (shadow first) and makes
// it the active object. An unchanged object with a finished image is copied without
// rendering. `drawNow` clear only brings the caches up to date; `drawMain` and `drawShadow`
// choose the parts copied to the port (a call without the shadow keeps no shadow cache).
// 0 on success; an error when rendering failed, in which case nothing is drawn.
OSErr DrawStyledObject(ObjectRecHandle h, CGrafPtr port, GWorldPtr maskWorld, SInt32 unused1, SInt32 renderOption,
    SInt32 drawNow, SInt32 drawMain, SInt32 drawShadow, Boolean remakeCache, Boolean remakeShadowCache, SInt32 unused5,
    SInt32 unused6, SInt32 unused7, SInt32 unused8, UInt8 renderFlag, CGContextRef context);
// Bytes held by the render caches of all objects: both caches of each styled object and
// 2000 for each other drawable object; 0 without a document.
SInt32 GetObjectCacheMemoryInUse();

// ---- OutlinePathsCG.h ----

// Fills (even-odd, grey; darker with emphasis) or strokes (black, alpha 0.6) the
// working path with round joins, line width 1 (1 / the page view's zoom with zoomWidth,
// one screen pixel) and miter limit 20. An empty path draws nothing.
void DrawOutlinePathCG(CGContextRef context, Boolean zoomWidth, Boolean flip, Boolean fill, Boolean emphasis);
// Paints the outline list's parts into a mask context: filled (non-zero winding) and/or
// stroked in black, alpha 1 when `opaque` else 0.6. Joins and caps follow the current
// style's line join (0 miter with miterLimit / 10 and square caps, 2 bevel with square
// caps, otherwise round with miter limit 4); antialiased when the active object
// oversamples by 2 or more. Outline coordinates are moved by minus `origin` and divided
// by `scale`; the context's top-left is (0, 0), y down. A null list draws nothing.
// Hidden parts are left out. Every point of a part is kept, also one on a short straight
// run: dropping such points one after another (each tested against a neighbour that was
// itself dropped) turns a finely flattened curve into chords that cut into it.
void RenderOutlineIntoMaskCG(CGContextRef context, Handle outline, Point origin, float lineWidth, SInt32 scale,
    SInt32 unused, Boolean fill, Boolean stroke, Boolean opaque);

// ---- PageBackground.h ----

// The frame colour of the page in the page view (a light grey at start).
extern RGBColor gPageFrameColor;
// The page view's page: the template's background colour framed in gPageFrameColor and,
// unless the template is drawn in the overlay, the construction template over it; then,
// while gPageShowsVisualizerImage is set, the visualizer's label pictures. `rect`
// is the page (gPageViewRect) where the context shows it, or that outset evenly to put
// the frame on whole pixels.
void DrawPageBackgroundCG(CGContextRef context, CGRect rect);

struct ScalingScrollerData;
namespace lv {
// The document layer's drawing of the current document's construction template (the die
// lines of a box or bag, or a video template picture): line width, scale, the page view
// record, the context and the mode (0: the context is in page coordinates; otherwise the
// page view's own coordinates, so that the scroll position is added).
extern UpwardCall<void(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode)>
    draw_construction_template;
// The visualizer's drawing of its label pictures onto a box's or bag's template: the
// context (y downwards), the rectangle of the page there, whether the drawing is for a
// layered export (the template's top-left at the context's origin; otherwise the context
// is in the page view's page coordinates) and the scale. Answers the number of labels
// drawn; nothing is drawn without a visualizer.
extern UpwardCall<int(CGContextRef c, CGRect rect, Boolean forPhotoshop, float scale)> draw_visualizer_image;
// What the visualizer's drawing of its label pictures depends on (each label's picture or
// newest media frame, its eye, place and opacity), as a number that changes whenever that
// drawing would: the page view keeps a drawn page only while it holds. 0 without a
// visualizer.
extern UpwardCall<std::uint64_t()> visualizer_image_key;
}
// Whether the page view's page shows the visualizer's label pictures over the template
// (on at start).
extern Boolean gPageShowsVisualizerImage;

// ---- PictureRegions.h ----

// Replaces the region with the pixels of the picture drawn into r that are not white;
// empty when the picture cannot be drawn (no picture, no memory for the scratch world).
void MakePictureRegion(const Rect* r, RgnHandle region, PicHandle picture);

// ---- RectInterpolation.h ----

// Each corner of the result lies num/den of the way from a's corner to b's
// (InterpolatePoint's arithmetic: truncating, den 0 leaves a).
void InterpolateRect(const Rect* a, const Rect* b, Rect* result, SInt32 num, SInt32 den);
// When both rectangles have positive width and height, r is scaled to fit inside the
// frame keeping its proportions and centred in it; otherwise r is left unchanged.
void FitRectProportionallyInRect(Rect* r, const Rect* frame);

// ---- RenderLevel.h ----

void SetObjectRenderLevel(ObjectRecHandle h, SInt16 rate);

// ---- RenderedBounds.h ----

// The bounds of the object as last rendered by its draw cache (moved by the cache's
// placement offset when `withOffset`); an object not rendered yet gives its totalImageRect.
void GetObjectRenderedBounds(ObjectRecHandle h, Rect* bounds, Boolean withOffset);

// ---- SelectionDuplication.h ----

// Copies every selected object except lines (unmoved) to the front of the list, keeping
// their order, each with its alternate states; then the copies alone are selected and the
// first of them becomes the active object. False without an object list.
Boolean DuplicateSelectedObjects();

// ---- SelectionServices.h ----

// 1: selects every object that is neither hidden nor locked (nor deleted); 0: deselects
// every object, states included.
void SelectAllObjects(Boolean select);
// Refreshes the selection after a change: the active object becomes selected unless it
// is hidden, locked or deleted. Nothing is deselected and no object is selected by the
// last marquee (gWorkRect) again: the object model calls this after locking or unlocking,
// where every unlocked object stays selected; the mover applies a finished marquee itself
// through SelectObjectsInMarquee. While a point-editing tool is chosen and the active
// object has a stored path, its path points inside the marquee are selected, the first
// node takes the current-point mark, the path is stored back and gWorkRect becomes the
// object's totalImageRect: 1 then, else 0.
SInt32 ApplyMarqueeSelection();
// Adds to the selection every selectable object (group markers excluded) whose
// totalImageRect meets the marquee in gWorkRect, with the members of its group. A line
// frame is reached only by a marquee that comes within 4 pixels of its box's edge or
// beyond. Nothing is deselected.
void SelectObjectsInMarquee();

// ---- ShapeEdgeLines.h ----

// Draws the chosen edges: straight or as cubic curves (two per edge with doubleBeziers);
// for a circle record the top edge is the outer arc and the bottom edge the inner arc of
// the band. `inverting` draws in XOR mode, so that drawing twice takes them away. The pen
// is left as it was found.
void DrawSolidShapeEdges(const DistortionRec* rec, Boolean inverting, Boolean top, Boolean bottom);

// ---- StateBadges.h ----

// Builds the tabs above `frame` for state `index` (1-based) of `count`; with `draw` they
// are drawn in the current port's foreground colour. With a count below 2 the arrow tabs
// are empty.
void DrawAlternateStateTabs(const Rect* frame, SInt16 index, SInt16 count, Boolean isNamedSeries, Rect* labelTab,
    Rect* leftTab, Rect* rightTab, Boolean draw);

// ---- ToolPredicates.h ----

// True for the tools that edit path points: 12, 21 to 29, 31 and 43 to 45.
Boolean IsPathEditingTool();

// ---- WindowBackBuffer.h ----

// Copies the area (an object's totalImageRect) from the back buffer to the front document
// window inside the clip region (none: no clip). Nothing while the buffer is not valid or
// there is no window, or while no window layer is installed.
void CopyObjectAreaToWindow(const Rect* area, RgnHandle clip);

// ---- WindowPort.h ----

void SetPortToWindow(Ref32<OpaqueWindowPtr> window);

// ---- OutlineLists.h ----

// While set, the fill mask asks for the scan-line fill instead of a region.
extern UInt8 gPaintOutlineByScanFill;
// Paints the even-odd fill of the points first..last moved by (dh, dv) with the current
// pen: through a recorded region, or by scan lines (scanlineOnly, an empty region, or a
// rectangular region of more than 1000 points). False when nothing could be painted.
Boolean PaintOutlinePoints(Handle list, SInt32 first, SInt32 last, SInt32 ignored, SInt16 dh, SInt16 dv,
    Boolean scanlineOnly);

// ---- BlendFills.h ----

// A linear blend across the region's bounds at `direction` degrees (0 up, clockwise), the
// bands advancing that way. Mode 0 runs from the background colour to the foreground; 1
// mirrors it with the foreground at both ends; any other mode with the background at both
// ends. The bands are about 200 whatever the render scale (one pixel wide when the blend
// is shorter than 400 pixels); `bandCount` is kept for callers and not used.
void PaintBlendFill(RgnHandle region, SInt32 direction, SInt32 bandCount, const Pattern* pattern, SInt32 mode);
// A radial blend from the region's centre: the foreground at the centre and the
// background outside, swapped with `reverse`. The current world is left as it was.
void PaintBlendFillPreservingWorld(RgnHandle region, SInt32 reverse, SInt32 bandCount, const Pattern* pattern);

// ---- PictureWorlds.h ----

// The default name of new documents (message 3) into the names of the export and import
// file records.
void InitDefaultNameStrings();

// ---- PageGeometry.h ----

// The page of the current document in points at 100 % (0, 0, page height, page width) and
// in view pixels at the zoom (0, 0, scaled height, scaled width), in whole and Fixed
// coordinates. A rectangle in view pixels goes to points by MapRect from gPageViewRect to
// gPageRect, and back with the two swapped.
extern Rect gPageRect;
extern Rect gPageViewRect;
extern MyFixedRect gPageFixedRect;
extern MyFixedRect gPageViewFixedRect;
// Reads the current template's page setup and recomputes every page rectangle of
// gPageSize at the zoom.
void UpdatePageGeometryFromSetup();
// Recomputes the view, area and background rectangles from gPageSize, gZoomedPageSize,
// gPageAreaSize and gPageAreaOffset.
void RecomputePageViewRects();
// Invalidate in the front document window what of the region (or of the rectangle
// outset by 7) lies inside its content; the argument is clipped in place.
void InvalidateDocumentRectRegion(RgnHandle region);
void InvalidateDocumentRect(Rect* r);
namespace lv {
// Moves a rectangle from page view coordinates to the window's (where the scroll and the
// rulers put the page). The page view fills it; while nothing is installed the rectangle
// stays as it is, as in a window without a scroller.
extern UpwardCall<void(WindowRef window, Rect* r)> offset_page_rect_to_window;
// What takes the page view's local coordinates (those of the objects' rectangles) into the
// Quartz context that shows the page view, whose space starts at the view's frame in the
// window; its zoom, 1 without a current document window.
CGPoint page_view_context_offset(double* zoom = nullptr);
}

// ---- RenderScale.h ----

// The document render scale in percent (100 at full size; also the factor of the object
// size limit) by which stroke widths and corner radii are scaled, and whether the document
// is drawn for printing, PostScript or image export. Fields of the output state
// (foundation/OutputState.h), which resets them to full size, drawing for the screen.
extern SInt16& gRenderScalePercent;
extern UInt8& gDrawingForOutput;

// ---- OutputRenderState.h ----

// The pattern of the step of a blended stepped shadow (3D kinds 5 and 6) being painted:
// the step's grey level pattern AND the shadow fill's pattern. Region painters of the
// stepped fill types paint with it; black until a stepped shadow sets it.
extern Pattern& gSteppedShadowPattern;

// ---- RectUtilities.h ----

// The pattern table: entry 0 white, entry 1 solid (the band pattern of blends), entries
// 2 + L the grey of darkness L (0 lightest, 63 solid), user patterns from entry 66 on.
constexpr int kPatternTableEntries = 194;
constexpr int kBandPatternEntry = 1;
constexpr int kGreyRampFirstEntry = 2;
constexpr int kGreyRampLevels = 64;
constexpr int kUserPatternFirstEntry = 66;
extern Pattern* gPatternTable;
// Makes the table once (band and grey ramp filled, user entries clear); false without
// memory.
Boolean InitPatternTable();
// The grey-ramp pattern of darkness level (clamped to 0..63).
const Pattern* GreyRampPattern(SInt32 level);

// ---- DrawObjectMaskFields.h ----

// The fields of a draw object that the mask classes read and write; each draw object
// holds its own.
struct DrawObjectMaskFields {
    Rect frameRect {};            // the rectangle the block-shadow sweep centres on
    Rect maskRegionRect {};       // set empty by the fill mask
    SInt32 fillStrokeWidth = 0;   // target pixels
    SInt32 pinStripeWidth = 0;
    SInt32 outlineWidth = 0;
    SInt32 shadowStrokeWidth = 0; // written by the fill mask's Quartz build
    Handle baseOutline = nullptr; // outline list at unit scale
    GWorldPtr pictureWorld = nullptr;
};
// The fields of `object`; null for a null object.
DrawObjectMaskFields* GetDrawObjectMaskFields(CDrawObject* object);
