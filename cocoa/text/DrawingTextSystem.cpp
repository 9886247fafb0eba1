// The drawing text system: one layout manager, container and typesetter through which
// every text object is laid out, drawn, measured and outlined, made on first need.
#include "cocoa/text/ZQController.h"

#include "cocoa/text/EditorCalls.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/text/TextOutlinePaths.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "platform/appkit/FontManager.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/core/FixMath.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"

#include <algorithm>
#include <cmath>

// The factor last worked out for the drawing layout manager: 0.9 without a text object, otherwise
// what GetHyphenationFactor makes of the object's own setting.
float gDrawingHyphenationFactor = 0.9f;

namespace {

// Caps both the glyphs getFixedTextBounds walks and the count numGlyphsInTextObject answers.
constexpr SInt32 kMaxGlyphs = 1024;
constexpr double kDegreesToRadians = 0.017453292;

// Owns the parts of the drawing system. Members are destroyed from the last to the first, so the
// manager goes before the typesetter, container and default text it was given; keep this order
// when adding a member.
struct Layer {
    std::unique_ptr<ZQController> controller;
    std::unique_ptr<ZQTextStorage> defaultStorage;
    std::unique_ptr<ZQTextContainer> container;
    std::unique_ptr<ZQATSTypesetter> typesetter;
    std::unique_ptr<ZQLayoutManager> manager;
    // Borrowed, not owned: the storage attach() chose last. It is null after detach(), even though
    // the manager then holds the default text.
    ZQTextStorage* attached = nullptr;
};
Layer& layer()
{
    static Layer l;
    return l;
}

NSParagraphStyle justified()
{
    NSParagraphStyle p;
    p.alignment = NSJustifiedTextAlignment;
    return p;
}

void drawing_block() { SelectContainerInfoBlock(0); }

}

// Only reads the controller and answers null until drawingTextController() has made one, so
// callers test the result.
ZQController* ZQController::sharedZQController() { return layer().controller.get(); }

// Makes the controller on the first call. Its constructor has to finish before the initialisation,
// because it creates the default text that the new layout manager is given.
ZQController* ZQController::drawingTextController()
{
    Layer& l = layer();
    if (!l.controller) {
        l.controller = std::make_unique<ZQController>();
        l.controller->initializeContainerTextDrawingSystem();
    }
    return l.controller.get();
}
ZQLayoutManager* ZQController::sharedZQDrawingLayoutManager() { return layer().manager.get(); }
NSLayoutManager* ZQController::sharedZQTextEditBasedLayoutManager() { return nullptr; }
ZQTextStorage* DefaultDrawingTextStorage() { return layer().defaultStorage.get(); }

// Puts the placeholder text into the shared Layer, not into the controller itself. The manager
// falls back on this text whenever no object's storage is attached.
ZQController::ZQController()
{
    textEditorIsOpening = false;
    auto storage = std::make_unique<ZQTextStorage>(u"ABCDEF");
    TextAttributes a;
    a.paragraphStyle = justified();
    storage->setAttributes(a, { 0, storage->length() });
    layer().defaultStorage = std::move(storage);
}

ZQController::~ZQController() = default;

bool ZQController::textEditingWindowIsVisible() const { return IsCocoaTextEditorVisible(); }

// Takes the system down to nothing; the next drawingTextController() call builds it again. The
// manager lets go of its text first, since that may be a text object's storage, which lives on
// after the manager is gone.
void lv::reset_drawing_text_system()
{
    Layer& l = layer();
    if (l.manager)
        l.manager->replaceTextStorage(nullptr);
    l.attached = nullptr;
    l.manager.reset();
    l.typesetter.reset();
    l.container.reset();
    l.defaultStorage.reset();
    l.controller.reset();
}

void lv::reset_text_drawing_state()
{
    lv::reset_drawing_text_system();
    // The drawing block's region lives for the process; it is only emptied.
    RgnHandle drawingRegion = gDrawingContainerInfo.region;
    // With the field cleared, DisposeContainerInfoBlocks finds no region in the drawing block. The
    // same handle goes back afterwards, emptied, so its identity survives the reset.
    gDrawingContainerInfo.region = nullptr;
    DisposeContainerInfoBlocks();
    if (drawingRegion) {
        SetEmptyRgn(drawingRegion);
        gDrawingContainerInfo.region = drawingRegion;
    }
    gContainerTopMargin = 5;
    gContainerLinePadding = 5.0f;
    gContainerTextObject = nullptr;
    // Has to match the starting value given where the variable is defined, so that a reset and a
    // fresh start hyphenate alike.
    gDrawingHyphenationFactor = 0.9f;
    gLineTightnessExtra = 0;
    gTopAnnotationExtra = 0;
    gStyledGlyphDrawing = 0;
    gSuspendFillSeriesColoring = 0;
    gUserChangedFontPanelFont = 0;
    NSFontManager::sharedFontManager().setSelectedFont(std::nullopt);
    gCurTextBox = {};
    gCurGlyphBox = {};
    gCurGlyphIndex = 0;
    gCurLineIndex = 0;
    gWhiteSpaceGlyphCount = 0;
    gCocoaScreenUpdateNesting = 0;
    gCompositionRenderingSuspended = 0;
    ZQController::setSharedFontForGlyphPaths(nullptr);
}

// May run more than once: the container, manager and typesetter are built on the first pass only,
// while the region is made whenever the drawing block has none.
void ZQController::initializeContainerTextDrawingSystem()
{
    Layer& l = layer();
    if (!l.manager) {
        l.container = std::make_unique<ZQTextContainer>();
        l.manager = std::make_unique<ZQLayoutManager>();
        l.container->setLineFragmentPadding(5.0f);
        l.manager->addTextContainer(l.container.get());
        l.manager->replaceTextStorage(l.defaultStorage.get());
        l.typesetter = std::make_unique<ZQATSTypesetter>();
        l.manager->setTypesetter(l.typesetter.get());
    }
    // The drawing block holds a region from the start; shapes replace it.
    if (!gDrawingContainerInfo.region)
        gDrawingContainerInfo.region = NewRgn();
    // Stands outside the guard above, so a repeated call also hands the current factor to a
    // manager that already exists.
    l.manager->setHyphenationFactor(gDrawingHyphenationFactor);
    l.manager->setUsesScreenFonts(false);
    l.manager->setBackgroundLayoutEnabled(false);
}

// Points the manager at the object's own storage, or at the default text when the handle is null
// or empty or the object has no storage. The manager therefore has text to lay out either way. A
// caller ends its work with detach().
ZQTextStorage* ZQController::attach(ObjectRecHandle text)
{
    Layer& l = layer();
    ZQTextStorage* s = text && *text ? lv::text_storage((*text)->nsTextStorage) : nullptr;
    if (!s)
        s = l.defaultStorage.get();
    l.manager->replaceTextStorage(s);
    l.attached = s;
    return s;
}

void ZQController::detach()
{
    // Between operations the manager stays with the default text.
    Layer& l = layer();
    if (l.manager)
        l.manager->replaceTextStorage(l.defaultStorage.get());
    l.attached = nullptr;
}

// Makes the object the target, takes over its hyphenation and gets the manager's text ready for a
// new layout. It uses the manager without a test, so the system must be initialised before.
void ZQController::setDrawingTextFromTargetObject(ObjectRecHandle text)
{
    Layer& l = layer();
    gContainerTextObject = text;
    targetTextObject = text;
    // A text object without storage gets one here. Registering it yields the reference that the
    // record keeps in place of a pointer.
    if (text && *text && IsTextObject(text) && !(*text)->nsTextStorage)
        (*text)->nsTextStorage = lv::register_text_storage(std::make_unique<ZQTextStorage>(u"Your Message"));
    gDrawingHyphenationFactor = text && *text ? GetHyphenationFactor((*text)->hyphenationRadioSetting()) : 0.9f;
    l.manager->setHyphenationFactor(gDrawingHyphenationFactor);
    // After attach() the manager normally holds the object's own storage, and marking its
    // attributes as changed is enough. If it holds another storage, the object's text is copied
    // into that one.
    ZQTextStorage* own = text && *text ? lv::text_storage((*text)->nsTextStorage) : nullptr;
    NSTextStorage* current = l.manager->textStorage();
    if (own && current && current != own)
        current->setAttributedString(own->attributedString());
    else if (current)
        current->invalidateAttributesInRange({ 0, current->length() });
}

// Gives the drawing container a new shape and tries the attached text in it. False means there was
// nothing to work on, the container refused the region, or the trial layout used no width. In the
// last case the container has already taken the region.
Boolean ZQController::changeTextDrawingContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region)
{
    if (!text && !panel)
        return false;
    if (!text && panel && !(*panel)->containerPartner)
        return false;
    Layer& l = layer();
    if (!l.container->changeTextContainerRegion(panel, region))
        return false;
    l.manager->invalidateLayout();
    // Asking for the glyph range forces the layout to run now. The used rectangle read next would
    // otherwise not reflect the new shape.
    l.manager->glyphRangeForTextContainer(l.container.get());
    // A used width of 0 means that no text was placed, so the container info is not synchronised
    // for this shape.
    if (l.manager->usedRectForTextContainer(l.container.get()).size.width == 0)
        return false;
    // The trial layout is thrown away together with its glyphs, so the next request lays the text
    // out from the start.
    l.manager->invalidateGlyphsAndLayout();
    ZQTextContainer::syncEditorContainerInfoToDrawingContainerInfo();
    return true;
}

// Makes the object the target, gives the drawing container the panel's frame region (its
// bounds' top left at 0, 0) or, for free text, a rectangle of the text's editing width, and
// loads the object's text when `load` is set. Answers whether the container took the shape.
//
// Frame regions come in the page view's zoomed space; the drawing container always works in
// document points, and the drawing routines scale their context to the zoom themselves.
// So `map` asks for nothing more here: a region mapped to the view as well would be drawn
// at the zoom twice.
SInt32 SyncDrawingContainerToObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean map, Boolean load)
{
    (void)map;
    // The controller is not created here. Until drawingTextController() has run once, the answer
    // is false and nothing is changed.
    ZQController* c = ZQController::sharedZQController();
    // Set ahead of the checks, so the target follows the argument even when it is null or the call
    // then fails.
    if (c)
        c->targetTextObject = text;
    if (!c || !text || !*text)
        return false;
    // Only a panel (rectangle or circle) holds text.
    if (panel && !(*panel && IsPanelKind(lv::kind_of(panel))))
        return false;
    drawing_block();
    gContainerTextObject = text;
    gContainerTopMargin = SInt32((*text)->topMarginInContainer());
    gContainerLinePadding = float((*text)->lineFragmentPadding);
    RgnHandle region = NewRgn();
    bool haveRegion = false;
    if (panel) {
        RgnHandle scratch = NewRgn();
        Boolean empty = true;
        if (MakeObjectFrameRegion(panel, region, scratch, &empty, 1, false, false) && !EmptyRgn(region)) {
            // The two rectangles tell whether the region is zoomed. When their sizes agree it is
            // already in document points, and the mapping is left out.
            Rect view = (*panel)->rect, doc = (*panel)->actualRect;
            Rect bounds;
            GetRegionBounds(region, &bounds);
            if (view.right - view.left != doc.right - doc.left || view.bottom - view.top != doc.bottom - doc.top) {
                // Only the size of this rectangle matters in the end, because OffsetRgn below
                // moves the region's top left corner to 0, 0 whatever its position.
                Rect to = { SInt16(doc.top + (bounds.top - view.top)), SInt16(doc.left + (bounds.left - view.left)), 0, 0 };
                // Document points per view unit, taken from the width and used for the height too.
                // A panel 200 points wide shown 400 wide gives 0.5, so a region of 400 by 100
                // becomes 200 by 50. The lower bound of 1 prevents a division by zero.
                const double k = double(doc.right - doc.left) / std::max(1, view.right - view.left);
                to.bottom = SInt16(to.top + std::lround((bounds.bottom - bounds.top) * k));
                to.right = SInt16(to.left + std::lround((bounds.right - bounds.left) * k));
                MapRgn(region, &bounds, &to);
                GetRegionBounds(region, &bounds);
            }
            OffsetRgn(region, SInt16(-bounds.left), SInt16(-bounds.top));
            haveRegion = true;
        }
        DisposeRgn(scratch);
    }
    // Reached for free text and also for a panel whose frame region could not be made or is empty.
    // The width is the editing width if positive, else that of the document rectangle, and at
    // least 16: a rectangle from 10 to 15 gives 5, raised to 16.
    if (!haveRegion) {
        const SInt16 width = (*text)->editorSize.h > 0 ? (*text)->editorSize.h
                                                        : SInt16((*text)->actualRect.right - (*text)->actualRect.left);
        // Free text is as tall as it needs to be.
        const Rect r = { 0, 0, 30000, std::max<SInt16>(width, 16) };
        RectRgn(region, &r);
    }
    // The text must be attached before the region changes, because the change lays out whatever
    // the manager holds. It stays attached on return, and the caller detaches it.
    c->attach(text);
    // A panel that gave no usable region is passed as null, so the container treats the rectangle
    // as free text.
    const Boolean changed = c->changeTextDrawingContainerRegion(text, haveRegion ? panel : nullptr, region);
    DisposeRgn(region);
    if (load)
        c->setDrawingTextFromTargetObject(text);
    return changed;
}

// Draws a panel's text through the given context, placed at the panel's corner in the view or, for
// an off-screen buffer, at the context's origin. Text without a container partner is not drawn.
// The result is 0 on each path and tells nothing about success.
int ZQController::DrawCocoaTextToZQXContext(ObjectRecHandle text, CGrafPtr, CGContextRef context, Boolean,
    Boolean forMakeObjectGWorld)
{
    const double scale = gZoomPercent / 100.0;
    if (!text || !*text || !(*text)->containerPartner)
        return 0;
    const ObjectRecHandle panel = (*text)->containerPartner;
    attach(text);
    SyncDrawingContainerToObject(text, panel, false, true);
    Layer& l = layer();
    // The sync has just stored the object's padding in the global. The container needs it before
    // the glyph range is requested, since padding narrows the lines.
    l.container->setLineFragmentPadding(gContainerLinePadding);
    const NSRange glyphs = l.manager->glyphRangeForTextContainer(l.container.get());
    NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(context, true);
    if (glyphs.length == 0 || !ctx) {
        detach();
        return 0;
    }
    // Degrees become radians: 90 gives about 1.5708. The angle is negated below because this
    // context is set up as flipped.
    const double angle = (*text)->rotateDegrees * kDegreesToRadians;
    {
        CurrentGraphicsContext current(ctx);
        ctx->saveGraphicsState();
        // The text's origin in the view is the panel's corner; turning is about the
        // panel's centre, in document points (the zoom is the scale before it).
        const Rect view = (*panel)->rect, doc = (*panel)->actualRect;
        const double w2 = (doc.right - doc.left) * 0.5, h2 = (doc.bottom - doc.top) * 0.5;
        if (!forMakeObjectGWorld)
            CGContextTranslateCTM(context, view.left, view.top);
        // The transform added last acts on a glyph first: move the centre to the origin, turn,
        // move back, scale, then shift to the panel's corner. For a 200 by 100 panel at 200
        // percent, the centre (100, 50) stays put under the turn and lands at (200, 100) from that
        // corner.
        CGContextScaleCTM(context, scale, scale);
        CGContextTranslateCTM(context, w2, h2);
        CGContextRotateCTM(context, -angle);
        CGContextTranslateCTM(context, -w2, -h2);
        l.manager->drawGlyphsForGlyphRange(glyphs, { 0, 0 });
        ctx->restoreGraphicsState();
    }
    detach();
    return 0;
}

// Draws a panel's text into the current graphics context, centred in a buffer whose size is given
// in unzoomed context units. Like the other drawing routine it answers 0 on each path, and it
// draws nothing for text without a container partner.
int ZQController::DrawCocoaTextToCurNSContext(ObjectRecHandle text, Boolean, Boolean forMakeObjectGWorld, UInt32 width,
    UInt32 height)
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    const double s = gZoomPercent / 100.0;
    if (!ctx || !text || !*text || !(*text)->containerPartner)
        return 0;
    const ObjectRecHandle panel = (*text)->containerPartner;
    SyncDrawingContainerToObject(text, panel, forMakeObjectGWorld, true);
    Layer& l = layer();
    l.container->setLineFragmentPadding(gContainerLinePadding);
    // The sync attaches the text only after its own checks pass. Attaching it here as well covers
    // an early return, such as for a partner that is not a panel.
    attach(text);
    const NSRange glyphs = l.manager->glyphRangeForTextContainer(l.container.get());
    if (glyphs.length == 0) {
        detach();
        return 0;
    }
    CGContextRef c = ctx->graphicsPort();
    const double angle = (*text)->rotateDegrees * kDegreesToRadians;
    const Rect doc = (*panel)->actualRect;
    const double w2 = (doc.right - doc.left) * 0.5, h2 = (doc.bottom - doc.top) * 0.5;
    CGContextSaveGState(c);
    // The layer is drawn at the zoom, centred in the buffer; this context is not flipped,
    // so the turn goes the other way.
    CGContextScaleCTM(c, s, s);
    // The scale is already in force, so the buffer's half size is divided by it. A buffer 400 wide
    // at 200 percent gives a shift of 100 points, which is 200 units, its middle.
    CGContextTranslateCTM(c, width * 0.5 / s, height * 0.5 / s);
    CGContextRotateCTM(c, angle);
    CGContextTranslateCTM(c, -w2, -h2);
    // The origin moves up by the panel's whole height, as h2 is half of it: a panel 75 points high
    // has an h2 of 37.5 and an offset of -75.
    if (forMakeObjectGWorld)
        l.manager->drawGlyphsForGlyphRange(glyphs, { 0, float(-std::round(2 * h2)) });
    else
        l.manager->drawGlyphsForGlyphRange(glyphs, { 0, 0 });
    CGContextRestoreGState(c);
    detach();
    return 0;
}

// Measures the text as free text, even if it has a panel, from the top of the first line's
// capitals to the last baseline. It also stores the line count in the record. For empty text the
// bounds are left as they were.
void ZQController::getFixedTextBounds(ObjectRecHandle text, MyFixedRect* bounds)
{
    if (!IsTextObject(text) || !bounds)
        return;
    attach(text);
    SyncDrawingContainerToObject(text, nullptr, false, true);
    Layer& l = layer();
    // Has to follow the sync, which loads the object's own padding into this global. Any padding
    // left would inset the lines and shift the measured edges.
    gContainerLinePadding = 0;
    l.container->setLineFragmentPadding(0);
    NSTextStorage* storage = l.manager->textStorage();
    const UInt32 L = storage ? storage->length() : 0;
    const NSRange laid = l.manager->glyphRangeForTextContainer(l.container.get());
    const NSRect U = l.manager->usedRectForTextContainer(l.container.get());
    const UInt32 n = std::min<UInt32>(laid.length, kMaxGlyphs);
    NSRect first {}, last {};
    NSPoint firstLoc {}, lastLoc {};
    UInt8 lines = 0;
    // Steps from line to line, not glyph by glyph: r receives the whole line's range and g jumps
    // to its end. A line that starts at glyph 1024 or later is not visited.
    for (UInt32 g = 0; g < n;) {
        NSRange r;
        const NSRect rect = l.manager->lineFragmentRectForGlyphAtIndex(g, &r);
        // An empty range would not move g forward, and the loop would not end.
        if (r.length == 0)
            break;
        if (lines == 0) {
            first = rect;
            firstLoc = l.manager->locationForGlyphAtIndex(g);
        }
        last = rect;
        lastLoc = l.manager->locationForGlyphAtIndex(r.location);
        // The count is held in one byte and stops at 255 instead of wrapping to 0; 300 lines are
        // stored as 255.
        lines = UInt8(std::min(lines + 1, 255));
        g = r.end();
    }
    (*text)->numLines = lines;
    if (L > 0 && lines > 0) {
        double T = 0;
        // T is the gap between the top of the first line and its capitals: a baseline at 14 with a
        // capTop of 10 gives 4. It stays 0 when there is no valid first glyph or no font.
        if (l.manager->isValidGlyphIndex(0) && l.manager->characterIndexForGlyphAtIndex(0) < L)
            if (const NSFont* f = l.manager->fontForGlyphAtIndex(0))
                T = firstLoc.y - f->capTop();
        // The box spans the first and last lines' rectangles and is then clipped to the area used.
        // Lines in between are not looked at.
        const float x0 = std::max(U.origin.x, std::min(first.origin.x, last.origin.x));
        const float y0 = std::max(U.origin.y, std::min(first.origin.y, last.origin.y));
        const float x1 = std::min(U.origin.x + U.size.width, std::max(first.origin.x + first.size.width, last.origin.x + last.size.width));
        const float y1 = std::min(U.origin.y + U.size.height, std::max(first.origin.y + first.size.height, last.origin.y + last.size.height));
        bounds->top = X2Fix(y0);
        bounds->left = X2Fix(x0);
        // The height is added to the untrimmed top, so this must come before the top is moved by
        // T. A negative extent counts as 0.
        bounds->bottom = bounds->top + X2Fix(std::max(0.f, y1 - y0));
        bounds->right = bounds->left + X2Fix(std::max(0.f, x1 - x0));
        bounds->bottom -= X2Fix(last.size.height - lastLoc.y);
        bounds->top += X2Fix(T);
    }
    detach();
}

// Counts glyphs, which can differ from the number of characters, after fitting the text to its own
// container. Text of 1500 glyphs answers 1024.
SInt32 ZQController::numGlyphsInTextObject(ObjectRecHandle object)
{
    if (!IsTextObject(object))
        return 0;
    attach(object);
    SyncDrawingContainerToObject(object, (*object)->containerPartner, false, true);
    const SInt32 n = SInt32(std::min<UInt32>(layer().manager->numberOfGlyphs(), kMaxGlyphs));
    detach();
    return n;
}

// The range itself is not wanted; asking for it makes the manager complete any layout still
// pending.
void ZQController::forceLayout()
{
    Layer& l = layer();
    if (l.manager && l.manager->firstTextContainer())
        l.manager->glyphRangeForTextContainer(l.manager->firstTextContainer());
}

// Measures with a text system of its own, so the shared manager, its text and the container
// globals are not disturbed.
float ZQController::heightOfAttributedString(const NSAttributedString& text, float width)
{
    NSTextStorage storage(text);
    // The height is the largest float, so no line is cut off and the used height depends on the
    // width alone.
    NSTextContainer container({ width, 3.4028234663852886e+38f });
    container.setLineFragmentPadding(0);
    NSLayoutManager manager;
    manager.addTextContainer(&container);
    storage.addLayoutManager(&manager);
    manager.glyphRangeForTextContainer(&container);
    const float h = manager.usedRectForTextContainer(&container).size.height;
    // Locals are destroyed in reverse order and the storage goes last. Unlinking the manager keeps
    // the storage from referring to one already destroyed.
    storage.removeLayoutManager(&manager);
    return h;
}

// Refreshes the first selected plain text only. Text in a panel is laid out again and invalidated;
// free text has no shape to fit and is just marked as changed.
void ZQController::forceTextUpdate()
{
    if (textEditingWindowIsVisible())
        return; // the editor lays its own text out again
    ObjectRecHandle h;
    if (!GetFirstSelectedPlainText(&h) || !h || !lv::text_storage((*h)->nsTextStorage))
        return;
    if ((*h)->containerPartner) {
        SyncDrawingContainerToObject(h, (*h)->containerPartner, false, true);
        layer().container->setLineFragmentPadding(gContainerLinePadding);
        ZQTextStorage* s = attach(h);
        // Attributes are invalidated only if the panel took some glyphs; the object is marked as
        // changed either way.
        if (layer().manager->glyphRangeForTextContainer(layer().container.get()).length)
            s->invalidateAttributesInRange({ 0, s->length() });
        detach();
    }
    MarkObjectChanged(h, 1);
}

// ---- plain functions ----

SInt32 DrawObjectCocoaText(ObjectRecHandle text, CGrafPtr port, CGContextRef context, Boolean rebuild, Boolean offscreen)
{
    // Drawing, measuring and counting go through drawingTextController(), so whichever is called
    // first builds the system.
    return ZQController::drawingTextController()->DrawCocoaTextToZQXContext(text, port, context, rebuild, offscreen);
}

void GetCocoaTextFixedBounds(ObjectRecHandle h, MyFixedRect* bounds)
{
    ZQController::drawingTextController()->getFixedTextBounds(h, bounds);
}

SInt32 CountGlyphsInTextObject(ObjectRecHandle h) { return ZQController::drawingTextController()->numGlyphsInTextObject(h); }

void ForceCocoaTextUpdate()
{
    if (ZQController* c = ZQController::sharedZQController())
        c->forceTextUpdate();
}

SInt32 InitializeTextDrawingSystem()
{
    // Unlike the entries above, this does not create a controller; it only renews the settings of
    // one that exists, and answers 0 in both cases.
    if (ZQController* c = ZQController::sharedZQController())
        c->initializeContainerTextDrawingSystem();
    return 0;
}

Boolean ChangeTextDrawingContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region)
{
    ZQController* c = ZQController::sharedZQController();
    return c ? c->changeTextDrawingContainerRegion(text, panel, region) : false;
}

void SyncDrawingContainerWithEditor() { ZQTextContainer::syncDrawingContainerInfoWithEditor(); }
