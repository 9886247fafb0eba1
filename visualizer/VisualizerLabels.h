// The visualizer's six labels beside the document's own artwork: the picture each label
// shows, where it sits on the package (by its sliders or by a region of the fold-up
// template), and the label artwork drawn flat onto a Quartz context at its place on the
// template, which the export writes as a PDF or a PNG.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "visualizer/VisualizerControls.h"

#include <array>
#include <cstdint>

constexpr int kVisualizerLabelCount = 6;

// ---- Each label's picture ----
// The picture label `label` (0..5) shows now; null when it has none.
CGImageRef VisualizerLabelImage(int label);
// Replaces the label's picture (retained; null clears it).
void SetVisualizerLabelImage(int label, CGImageRef image);
// Counts every change of the label's picture, so that a texture made from it knows when
// to be made again.
std::uint32_t VisualizerLabelImageGeneration(int label);

// The rows of a label's picture choice.
enum VisualizerLabelImageRow {
    kLabelImageNone = 0,
    kLabelImageGradient = 1,
    kLabelImageGlass = 2,
    kLabelImageCamera = 3,
    kLabelImageMovie = 4,
    kLabelImageComposition = 5,
    kLabelImageOwnPicture = 6,
};
constexpr int kVisualizerLabelImageRowCount = 7;
const char* VisualizerLabelImageRowTitle(int row);
// The stock picture of a row for a label, drawn by the program itself: a gradient (row
// 1) or a condensed-glass texture (row 2) in the label's own colours; null for the other
// rows, whose pictures come from media.
CGImageRef CreateVisualizerStockLabelImage(int label, int row);
// Whether the stock picture of the row may be shown mirrored (label 1's gradient and
// glass, and the camera on every label).
bool VisualizerLabelRowCanMirror(int label, int row);
// The picture mirrored left to right, as a label shows it with its mirror check box on;
// null when it cannot be drawn.
CGImageRef CreateMirroredVisualizerLabelImage(CGImageRef image);

// ---- Size basis ----
// The size-basis popup: item 0 the sliders, item 1 the whole template, item 2 a separator,
// items 3..8 the template's six label regions (bases 2..7).
int LabelSizeBasisFromPopupItem(int item);
int PopupItemFromLabelSizeBasis(int basis);
const char* LabelSizeBasisPopupTitle(int item);
// The rectangle of a label (fractions of the template texture, v up from its bottom): the
// sliders' for basis 0, the whole template for basis 1, the template's region for bases
// 2..7 (the whole template when the document has no fold-up template).
VisualizerLabelFractions LabelRectForSizeBasis(const VisualizerLabelSliders& sliders, int sizeBasis);
// A basis other than the sliders' is taken over by the sliders once: they move to the
// rectangle it gives, and the basis goes back to 0. True when anything changed.
bool SettleLabelSizeBasis(VisualizerLabelSliders* sliders, int* sizeBasis);

// ---- The label artwork on the template ----
// Where a label with the rectangle r (fractions of the template, v up from its bottom)
// lies on a template of W × H points: measured from the template's top-left, y down.
CGRect LabelRectOnTemplate(const VisualizerLabelFractions& r, CGFloat W, CGFloat H);
// Draws every shown label's picture upright into c at its place on the fold-up template,
// after translating by the origin and scaling by `scale`; c's y runs downwards and the
// template's top-left lies at the origin. Label 6 is drawn first, label 1 last. Documents
// that are neither a box nor a bag draw nothing. Answers the number of labels drawn.
int DrawVisualizerLabelImages(CGContextRef c, const VisualizerControls& controls, CGFloat originX, CGFloat originY,
    CGFloat scale);
// Where the template's top-left lies in the context the label pictures are drawn into:
// for a layered export at the layer's corner, or (printing) a point right and 16 points
// up at the scale, as the printed page lies; on the page view at the top-left of the
// page (gPageViewRect), the context being in page coordinates.
CGPoint VisualizerImageOrigin(Boolean forPhotoshop, float scale);
// The visualizer's label pictures on the page or a layered export (see
// VisualizerImageOrigin); the rectangle is not used. Nothing without the visualizer's
// window, whose controls say which labels show. Answers the number of labels drawn.
int DrawVisualizerImageToCGContext(CGContextRef c, CGRect rect, Boolean forPhotoshop, float scale);
// A number that changes whenever DrawVisualizerImageToCGContext would draw other labels:
// their pictures or newest media frames, eyes, places and opacities (0 without a shown
// visualizer).
std::uint64_t VisualizerImageKey();
// The template's size in points; false when the document is neither a box nor a bag.
bool VisualizerLabelTemplateSize(CGFloat* width, CGFloat* height);
// Writes the label artwork as a PDF page of the template's size (".pdf") or as a PNG at
// `pixelsPerPoint` (any other name); through a temporary file, so a failure leaves any
// file already there as it was. noErr, paramErr when there is nothing to write (not a
// box or bag, or no label shown with a picture), or the failing write's error.
OSErr ExportVisualizerLabelImages(const char* path, const VisualizerControls& controls, CGFloat pixelsPerPoint = 1);
