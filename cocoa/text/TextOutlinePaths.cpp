/*
 * Turns laid-out text into vector outlines. For ordinary text objects, each glyph's Bezier path is
 * converted into the shared path node list, bent into the object's shape, and then added to the
 * current outline point list or to a custom path record. Contained text takes another route: its
 * glyphs are gathered into runs of one colour, rotated onto the page and handed to a callback
 * through the same node list. Both routes attach a storage to the drawing controller, sync the
 * container before reading any layout, and detach at the end. Because the node list and PathBounds
 * are overwritten by each conversion, a result must be consumed before the next one.
 */
#include "cocoa/text/TextOutlinePaths.h"

#include "cocoa/text/ZQController.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "documents/records/DistortionLibrary.h"
#include "platform/files/Resources.h"
#include "model/EnvelopeMapping.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectOutlines.h"
#include "model/PathShapes.h"
#include "model/ShapeConversions.h"
#include "paths/CurveSubdivision.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathEditing.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/core/FixMath.h"
#include "render/OutlinePointList.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Progress of makeCachedObjectPath: the text box is set once for a call, while the glyph box, the
// indexes and the white-space count move on with the glyph loop.
MyFixedRect gCurTextBox;
MyFixedRect gCurGlyphBox;
SInt16 gCurGlyphIndex = 0;
SInt16 gCurLineIndex = 0;
SInt16 gWhiteSpaceGlyphCount = 0;

namespace {

// Glyphs past this count get no outline in makeCachedObjectPath; the cap also keeps the glyph
// index within SInt16.
constexpr UInt32 kMaxGlyphs = 1024;
constexpr double kE = 2.718281828459045;
constexpr float kSmallestOutlineSize = 12.0f;
constexpr double kDegreesToRadians = 0.017453292519943295;

// Space, carriage return and line feed only; a tab does not count as white and does not advance
// the word number.
bool is_white(char16_t c) { return c == 32 || c == 13 || c == 10; }

// The far edges are built from the converted origin and size, so bottom - top is exactly the
// converted height.
MyFixedRect fixed_box(const NSRect& r)
{
    MyFixedRect f;
    f.top = X2Fix(r.origin.y);
    f.left = X2Fix(r.origin.x);
    f.bottom = f.top + X2Fix(r.size.height);
    f.right = f.left + X2Fix(r.size.width);
    return f;
}

// An empty rectangle gets no special treatment, so the first box has to be assigned and not
// united; starting from zeros would stretch the result to the origin.
void unite(MyFixedRect& into, const MyFixedRect& r)
{
    into.top = std::min(into.top, r.top);
    into.left = std::min(into.left, r.left);
    into.bottom = std::max(into.bottom, r.bottom);
    into.right = std::max(into.right, r.right);
}

// Small text is laid out for its outlines at twice its size, in a copy: the object's
// own sizes stay as the user set them.
std::unique_ptr<ZQTextStorage> enlarged_copy(const ZQTextStorage& s)
{
    // Starting at 100 means empty text makes no copy, and a run without a font counts as 12
    // points. One small run doubles the entire text: 9 and 24 points become 18 and 48, which keeps
    // their proportion.
    float smallest = 100.0f;
    s.attributedString().enumerateRuns([&](NSRange, const TextAttributes& a) {
        smallest = std::min(smallest, float(a.font ? a.font->pointSize : 12.0));
    });
    if (smallest >= kSmallestOutlineSize)
        return nullptr;
    auto copy = std::make_unique<ZQTextStorage>(s.attributedString(), s.wordCount());
    NSAttributedString doubled = s.attributedString();
    doubled.modifyAttributes({ 0, doubled.length() }, [](TextAttributes& a) {
        if (a.font)
            a.font->pointSize *= 2;
    });
    gSuspendFillSeriesColoring = 1;
    copy->setAttributedString(doubled);
    gSuspendFillSeriesColoring = 0;
    return copy;
}

// Letter shapes replace the glyphs of objects whose shape number lies past the plain
// distortions; the frames are taken in turn from the object's offset on.
constexpr UInt16 kFirstLetterShapeID = 1000;

// Picks the letter shape for successive glyphs. The frame index lives as long as one
// makeCachedObjectPath call, so each build starts again from the object's stored offset and gives
// the same sequence.
class LetterShapes {
public:
    explicit LetterShapes(ObjectRecHandle h)
    {
        const ZQObjAuxInfo& aux = (*h)->zqExtraInfo;
        // The limit itself is still plain: 1000 leaves the shapes off and 1001 turns them on.
        if (aux.staticWackyResID <= kFirstLetterShapeID)
            return;
        m_on = true;
        Handle record = nullptr;
        // The record is needed only for its frame count and is released at once.
        GetDistortionLibraryRecord(SInt16(aux.staticWackyResID), &record);
        const SInt32 frames = record ? CountDistortionRecordFrames(record) : 0;
        if (record)
            ReleaseResource(record);
        m_frames = frames;
        // The remainder is taken twice because it is negative for a negative offset: with 5 frames
        // and offset -2, -2 % 5 is -2, adding 5 gives 3, and 3 % 5 is 3.
        m_index = frames > 0 ? SInt16(((aux.wackyOffsetSetting % frames) + frames) % frames) : 0;
    }
    bool on() const { return m_on; }
    // Shapes the glyph in the node list and moves on to the next frame.
    void apply(ObjectRecHandle h, SInt32 slot, const MyFixedRect& box, MyFixedPoint corners[4], float size)
    {
        MapGlyphPathToLibraryDistortion(&m_index, h, slot, &box, corners, size);
        // The mapping has moved the nodes, so the bounds are recomputed before the caller reads
        // PathBounds.
        ComputePathBounds();
        if (m_frames > 0)
            m_index = SInt16((m_index + 1) % m_frames);
    }

private:
    bool m_on = false;
    SInt32 m_frames = 0;
    SInt16 m_index = 0;
};

}

// Replaces the contents of the shared node list with the path. Node kinds as appended here: 1
// starts a subpath, 2 ends a line, 4 and 5 are the two control points of a curve, 3 is its end,
// and 6 closes the subpath.
Boolean ZQController::convertNSBezierPathToRefinedZQPath_F(const NSBezierPath& path)
{
    const std::size_t n = path.elementCount();
    ResetPathNodeList();
    while (SInt32(n) >= gNodeArraySize && EnsurePathNodeCapacity()) { }
    Fixed curH = 0, curV = 0, startH = 0, startV = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const NSBezierPath::Element& e = path.elementAtIndex(i);
        auto fx = [](float v) { return X2Fix(v); };
        switch (e.type) {
        case NSMoveToBezierPathElement:
            curH = startH = fx(e.points[0].x);
            curV = startV = fx(e.points[0].y);
            if (i + 1 < n) // a trailing move is dropped
                AppendPathNode(curH, curV, 1, false);
            break;
        case NSLineToBezierPathElement:
            curH = fx(e.points[0].x);
            curV = fx(e.points[0].y);
            // While characters are warped, lines and curves are cut into shorter pieces, since a
            // line with only its two ends would stay straight when its nodes are moved.
            if (gWarpCharacters)
                AppendSubdividedLine(curH, curV);
            else
                AppendPathNode(curH, curV, 2, false);
            break;
        case NSCurveToBezierPathElement: {
            const Fixed c1h = fx(e.points[0].x), c1v = fx(e.points[0].y), c2h = fx(e.points[1].x),
                        c2v = fx(e.points[1].y), h = fx(e.points[2].x), v = fx(e.points[2].y);
            if (gWarpCharacters) {
                // The subdivision takes each point as v, h, whereas AppendPathNode takes h, v;
                // swapping them would mirror the curve.
                AppendSubdividedCubic(v, h, c1v, c1h, c2v, c2h);
            } else {
                // Both control points go in ahead of the end point, giving the node order 4, 5, 3.
                AppendPathNode(c1h, c1v, 4, false);
                AppendPathNode(c2h, c2v, 5, false);
                AppendPathNode(h, v, 3, false);
            }
            curH = h;
            curV = v;
            break;
        }
        case NSClosePathBezierPathElement:
            // The implied closing edge must be subdivided as well, or it would stay straight
            // beside bent neighbours. The close node then carries the subpath's start point.
            if (gWarpCharacters)
                AppendSubdividedLine(startH, startV);
            AppendPathNode(startH, startV, 6, false);
            curH = startH;
            curV = startV;
            break;
        }
    }
    return true;
}

// Lays the text out, then takes each visible glyph through outline, node list and shape mapping.
// The shaped result goes to the outline point list or to customPath; the returned path holds the
// glyphs before any shape is applied.
NSBezierPath ZQController::makeCachedObjectPath(ObjectRecHandle h, Boolean flat, Boolean custom, Handle customPath)
{
    NSBezierPath all;
    all.moveToPoint({ 0, 0 });
    // Paired with the detach at the end; an early return added in between would leave the storage
    // attached.
    ZQTextStorage* storage = attach(h);
    SyncDrawingContainerToObject(h, nullptr, false, true);
    std::unique_ptr<ZQTextStorage> enlarged = enlarged_copy(*storage);
    ZQLayoutManager* lm = sharedZQDrawingLayoutManager();
    // From here on storage must be the text that was laid out, because character indexes from the
    // layout manager are looked up in it.
    if (enlarged) {
        lm->replaceTextStorage(enlarged.get());
        storage = enlarged.get();
    }
    // Padding insets the text and narrows its lines, so it is cleared before the glyph range and
    // line boxes are computed.
    gContainerLinePadding = 0;
    lm->firstTextContainer()->setLineFragmentPadding(0);
    NSTextContainer* container = lm->firstTextContainer();
    const UInt32 L = storage->length();
    const UInt32 n = std::min<UInt32>(lm->glyphRangeForTextContainer(container).length, kMaxGlyphs);
    const LaidOutTextBox laidOut = LayOutTextBox(*lm, container, n);
    const std::vector<NSRange>& lineRanges = laidOut.lines;
    const UInt32 k = UInt32(lineRanges.size());

    MyFixedRect bounds {};
    bool stored = false, firstFlat = true;
    if (L > 0 && k > 0) {
        const NSRect& b = laidOut.box;
        MyFixedRect textBox;
        textBox.top = X2Fix(b.origin.y);
        textBox.left = X2Fix(b.origin.x);
        textBox.bottom = textBox.top + X2Fix(b.size.height);
        textBox.right = textBox.left + X2Fix(b.size.width);
        gCurTextBox = textBox;
        TextObjectData* data = lv::text_data(h);
        DistortionRec shape;
        DistortionRecF recF;
        const bool hasShape = PrepareObjectShapeRecords(h, &shape, &recF);
        LetterShapes letterShapes(h);
        gWhiteSpaceGlyphCount = 0;
        gCurLineIndex = 0;
        for (UInt32 i = 0; i < n; ++i) {
            const bool skip = gIsolateOneGlyph && SInt32(i) != gIsolatedGlyphIndex;
            const bool target = gIsolateOneGlyph && SInt32(i) == gIsolatedGlyphIndex;
            const UInt32 ch = lm->characterIndexForGlyphAtIndex(i);
            const bool isWhite = ch < L && is_white(storage->string()[ch]);
            // Glyphs passed over still count their white space, so an isolated letter keeps the
            // word number it has in the full text.
            if (lm->notShownAttributeForGlyphAtIndex(i) || skip) {
                if (isWhite)
                    ++gWhiteSpaceGlyphCount;
                continue;
            }
            if (target && isWhite) {
                // A break on a space moves to the neighbouring glyph, and the scan starts
                // over from the first glyph so that a move back to it is found too.
                gIsolatedGlyphIndex += data && data->frontToBack ? 1 : -1;
                // The loop's increment wraps this to 0, which restarts the scan at the first
                // glyph.
                i = UInt32(-1);
                continue;
            }
            NSRange lineRange;
            const NSRect rect = lm->lineFragmentRectForGlyphAtIndex(i, &lineRange);
            const NSPoint loc = lm->locationForGlyphAtIndex(i);
            // The glyph location is relative to its line fragment, so the sum is the glyph's
            // baseline origin in the container.
            const NSPoint origin = { rect.origin.x + loc.x, rect.origin.y + loc.y };
            if (!lm->isValidGlyphIndex(i) || ch >= L)
                continue;
            if (isWhite) {
                ++gWhiteSpaceGlyphCount;
                continue;
            }
            const NSFont* font = lm->fontForGlyphAtIndex(i);
            const NSRect B = lm->boundingRectForGlyphRange({ i, 1 }, container);
            NSBezierPath glyph;
            // A glyph is appended at the path's current point, so the move to the origin has to
            // come first.
            glyph.moveToPoint(origin);
            glyph.appendBezierPathWithGlyph(lm->glyphAtIndex(i), *font);
            const auto& expansion = storage->attributesAtIndex(ch).expansion;
            const double E = expansion ? *expansion : 0.0;
            // Expansion is the natural logarithm of the width factor: 0 keeps the width and 0.18
            // gives about 1.2. With origin (10, 20) and a factor of 1.5, the point (14, 27) lands
            // on (16, 13): 4 units right of the origin become 6, and 7 above the baseline become 7
            // on its other side.
            const double sx = E == 0 ? 1.0 : std::pow(kE, E);
            // Turned over about the glyph's baseline (and widened from its origin).
            glyph.transform({ sx, 0, 0, -1, origin.x - sx * origin.x, 2 * origin.y });
            // An expanded glyph is moved sideways until its outline's left edge sits on the
            // origin, which drops its left side bearing.
            if (E != 0) {
                const NSRect nb = glyph.bounds();
                glyph.transform({ 1, 0, 0, 1, -(nb.origin.x - origin.x), 0 });
            }
            all.appendBezierPath(glyph);
            // The end of a line range is exclusive, so a glyph whose index equals it already
            // belongs to the next line.
            if (UInt32(gCurLineIndex) < k && i >= lineRanges[gCurLineIndex].end())
                ++gCurLineIndex;
            MyFixedRect glyphBox = fixed_box(B);
            gCurGlyphBox = glyphBox;
            // A glyph without width cannot be mapped from its box into the shape, so it is left
            // out of the shaped result.
            if (glyphBox.right - glyphBox.left <= 0)
                continue;
            if (!convertNSBezierPathToRefinedZQPath_F(glyph))
                continue;
            gCurGlyphIndex = SInt16(i);
            const SInt32 source = gGlyphOutlineSource;
            gGlyphOutlineSource = kGlyphSourceCocoaPath;
            MyFixedPoint corners[4] {};
            // Without a shape the corners stay zero and the letter-shape branch below is not
            // taken.
            if (hasShape)
                GetShapeQuadOfRect(&recF, glyphBox, textBox, &corners[0], &corners[1], &corners[2], &corners[3],
                    gParallelCharacters);
            if (gRecordGlyphCorners) {
                if (GlyphCornerTableHead* head = GlyphCornerHead()) {
                    head->textBox = textBox;
                    head->glyphCount = SInt32(n);
                }
            }
            // A flat outline gives each glyph its own part of the current outline list,
            // tagged with its index, word and line: the renderer composites overlapping
            // letters one by one and the fill series colours by word or line.
            const bool toPointList = !custom && flat && gOutlinePointList;
            if (toPointList) {
                gOutlinePartAttributes[0] = UInt16(i);
                gOutlinePartAttributes[1] = UInt16(gWhiteSpaceGlyphCount);
                gOutlinePartAttributes[2] = UInt16(gCurLineIndex);
            }
            if (letterShapes.on() && hasShape) {
                // This branch has to copy the nodes to the point list itself; the other one asks
                // the mapping to do so through its flag.
                letterShapes.apply(h, SInt32(i), glyphBox, corners, float(font->pointSize));
                if (toPointList)
                    NodeListToPointList(gOutlinePointList);
            } else {
                if (!MapGlyphPathIntoObjectShape(h, &glyphBox, &textBox, toPointList ? kGlyphMapToPointList : 0)) {
                    gGlyphOutlineSource = source;
                    continue;
                }
                RecordGlyphQuad(h, SInt32(i), &glyphBox, corners);
            }
            if (!custom) {
                gGlyphOutlineSource = source;
                if (firstFlat) {
                    bounds = PathBounds.boundsRect;
                    firstFlat = false;
                } else {
                    unite(bounds, PathBounds.boundsRect);
                }
                continue;
            }
            auto record = TypedHandle<CustomPathRecord>(customPath);
            if (!record)
                continue;
            // Subpaths are closed while still in the node list, before being copied into the
            // record.
            CloseOpenSubpathsInList();
            // The first glyph that stores successfully replaces the record's path, and later ones
            // are appended. If storing fails, the next glyph tries to store again, so nothing is
            // appended to old contents.
            if (!stored) {
                if (StoreNodeListInCustomPath(record)) {
                    stored = true;
                    bounds = (*record)->bounds;
                }
            } else if (AppendNodeListToCustomPath(record)) {
                unite(bounds, PathBounds.boundsRect);
            }
        }
    }
    // The field is one byte, so 300 lines are recorded as 255; the outline list below gets the
    // full count.
    if (IsTextObject(h))
        (*h)->numLines = UInt8(std::min<UInt32>(k, 255));
    if (flat && gOutlinePointList)
        SetOutlineLineCount(gOutlinePointList, SInt32(k));
    // Parts begun by other builders carry no glyph attributes.
    std::fill(std::begin(gOutlinePartAttributes), std::end(gOutlinePartAttributes), UInt16(0));
    // Written last so that the record covers the union of its glyphs; when nothing was stored its
    // bounds are left alone.
    if (custom && stored)
        (*TypedHandle<CustomPathRecord>(customPath))->bounds = bounds;
    detach();
    return all;
}

// Contained text is turned away here, as are objects that are not text. The result is 0 either
// way, so the caller learns nothing from it about success.
int ZQController::MakeCachedPathFromCocoaText(ObjectRecHandle h, Boolean flat, Boolean custom, Handle customPath)
{
    if (IsContainedPureTypeText(h) || !IsTextObject(h))
        return 0;
    makeCachedObjectPath(h, flat, custom, customPath);
    return 0;
}

// Delivers through gOutlinePointList, which must be set beforehand for the outlines to be kept.
void MakeFlatPathFromCocoaText(ObjectRecHandle h)
{
    ZQController::drawingTextController()->MakeCachedPathFromCocoaText(h, 1, 0, nullptr);
}

// The path handle must hold a CustomPathRecord, whose contents the new outlines replace; the last
// argument has no effect.
void MakeCustomPathFromCocoaText(ObjectRecHandle h, Handle path, Boolean)
{
    if (!path)
        return;
    ZQController::drawingTextController()->MakeCachedPathFromCocoaText(h, 0, 1, path);
}

// The callback receives only the colour; the run's shape is waiting in the path node list with its
// bounds computed, and must be used before returning. Returning false stops the walk and becomes
// the result. Text with nothing to hand out answers true.
bool ForEachContainedTextColourRun(ObjectRecHandle text, double cornerH, double cornerV,
    const std::function<bool(const NSColor& colour)>& write)
{
    if (!text || !*text || !IsContainedPureTypeText(text))
        return true;
    const ObjectRecHandle panel = (*text)->containerPartner;
    if (!panel || !*panel)
        return true;
    ZQController* controller = ZQController::drawingTextController();
    // Laid out as the page view lays it out for drawing: in the panel's frame, with the
    // text's own line padding.
    ZQTextStorage* storage = controller->attach(text);
    SyncDrawingContainerToObject(text, panel, false, true);
    ZQLayoutManager* lm = ZQController::sharedZQDrawingLayoutManager();
    NSTextContainer* container = lm->firstTextContainer();
    container->setLineFragmentPadding(gContainerLinePadding);
    const NSRange glyphs = lm->glyphRangeForTextContainer(container);
    const UInt32 L = storage ? storage->length() : 0;

    // Turned as the screen turns it: about the panel's centre (its size in document
    // points), the text's angle taken the other way in these y-down coordinates.
    const Rect doc = (*panel)->actualRect;
    const double cx = (doc.right - doc.left) * 0.5, cy = (doc.bottom - doc.top) * 0.5;
    const double angle = -(*text)->rotateDegrees * kDegreesToRadians;
    const double a = std::cos(angle), b = std::sin(angle);
    // Rotates about the panel's centre and then adds the page corner. For a panel 200 wide and 100
    // high at 90 degrees, a is 0 and b is -1, so the offsets are corner + 50 and corner + 150; the
    // centre (100, 50) lands on corner + (100, 50), where it was.
    const CGAffineTransform toPage { a, b, -b, a, cornerH + cx - (a * cx - b * cy), cornerV + cy - (b * cx + a * cy) };

    const UInt8 savedWarp = gWarpCharacters;
    gWarpCharacters = 0; // the glyphs keep their own shapes: no envelope bends them
    bool going = true;
    NSBezierPath run;
    NSColor runColour;
    // Hands over the glyphs gathered so far and empties the run. Once the callback has refused, or
    // when the run holds no outline, it does nothing.
    auto flush = [&] {
        if (!going || run.isEmpty())
            return;
        run.transform(toPage);
        if (controller->convertNSBezierPathToRefinedZQPath_F(run)) {
            ComputePathBounds();
            going = write(runColour);
        }
        run = NSBezierPath();
    };
    // The test on L keeps L - 1 below from wrapping round when the text is empty.
    for (UInt32 i = glyphs.location; going && i < glyphs.end() && L > 0; ++i) {
        NSRange line;
        if (lm->notShownAttributeForGlyphAtIndex(i) || !lm->textContainerForGlyphAtIndex(i, &line))
            continue;
        const UInt32 ch = std::min(lm->characterIndexForGlyphAtIndex(i), L - 1);
        // FIXME: a picture set in the text is drawn on the screen but not handed out here,
        // and a run given a library style is handed out in its plain colour, not styled.
        if (storage->string()[ch] == NSAttachmentCharacter)
            continue;
        const auto& fore = storage->attributesAtIndex(ch).foregroundColor;
        const NSColor colour = fore ? *fore : NSColor {};
        // Fully transparent glyphs are passed over without ending the run: red, transparent, red
        // gives one call, while red, blue, red gives three.
        if (colour.alpha <= 0)
            continue;
        const NSFont* font = lm->fontForGlyphAtIndex(i);
        if (!font)
            continue;
        // The flush must come before runColour changes, because it writes the finished run in the
        // old colour.
        if (!run.isEmpty() && !(colour == runColour))
            flush();
        runColour = colour;
        const NSRect fragment = lm->lineFragmentRectForGlyphAtIndex(i, &line);
        const NSPoint loc = lm->locationForGlyphAtIndex(i);
        const UInt32 glyph = lm->glyphAtIndex(i);
        const NSPoint at { fragment.origin.x + loc.x, fragment.origin.y + loc.y };
        const NSBezierPath outline = NSLayoutManager::pathForPackedGlyphs(&glyph, &at, 1, *font, true);
        if (!outline.isEmpty())
            run.appendBezierPath(outline);
    }
    // The loop flushes only on a change of colour, so the last run is still waiting here.
    flush();
    // Reached after a refusal too, since the loop ends through its condition and not by a return;
    // the saved warp setting and the controller are put back in either case.
    gWarpCharacters = savedWarp;
    controller->detach();
    return going;
}
