// The fifteen image wells of a text's image fill series, as one row of an image matrix in
// the typesetting palette. A click on a cell asks for an image file; a file or image
// dropped on a cell goes into the document as that cell's image; dragging a cell with an
// image along the row moves it to the gap the bar shows, and dragging it out of the
// window hands it to the desktop as TIFF and PDF.
#include "panels/wells/ImageWell.h"
#include "panels/controls/ImageMatrix.h"
#include "panels/PanelServices.h"

#include "cocoa/FillSeriesControls.h"
#include "cocoa/TypesettingPalette.h"
#include "documents/ImageCatalog.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/NotificationCenter.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/DragTypes.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Navigation.h"
#include "render/RenderServices.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr SInt32 kCells = ZQImageView::kCellCount;

// The one row that the functions here share through row(). Window and pane are set together and
// cleared together when the pane is destroyed, while matrix stays until the row is made again or
// reset; so code that needs the pane tests pane, not matrix.
struct WellRow {
    WindowRef window = nullptr;
    ControlRef pane = nullptr;
    std::unique_ptr<ZQImageMatrix> matrix;
    std::array<ZQImageView, kCells> wells;
    lv::NotificationToken observer = 0;
    // Says whether observer holds a registration. The row can be made more than once, and a second
    // registration would run image_moved twice for one move.
    bool observing = false;
    // Opens the file chooser for a cell; tests answer it themselves.
    std::string (*chooseFile)() = nullptr;
};

WellRow& row()
{
    static WellRow r;
    return r;
}

// Marks the pane as stale and returns; the drawing itself comes later, through the draw event in
// pane_event. Without a pane it does nothing, so the loading code may call it before the row
// exists or after it has gone.
void redraw()
{
    if (row().pane)
        (void)HIViewSetNeedsDisplay(row().pane, true);
}

// Runs the system's file dialog and returns the first chosen path. A cancelled dialog, a failed
// call and an empty selection all give an empty string, which track_press takes as no choice.
std::string choose_image_file()
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return {};
    options.windowTitle = CFSTR("Choose an Image for the Series");
    NavDialogRef dialog = nullptr;
    if (NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog) != noErr)
        return {};
    std::string path;
    NavReplyRecord reply;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        // An invalid record leaves the path empty, but the reply is still disposed of below, since
        // it was filled in successfully.
        if (reply.validRecord) {
            const std::vector<std::string> paths = lv::file_list_paths(reply.selection);
            if (!paths.empty())
                path = paths.front();
        }
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    return path;
}

// The observer of the matrix's moves: the dragged cell's image goes to the gap, the
// others close up, and the text is drawn again.
void image_moved(const void* object)
{
    WellRow& r = row();
    // Only the row's present matrix counts: a notice from another matrix, or from one since
    // replaced, must not reorder this text's images.
    if (!r.matrix || object != r.matrix.get())
        return;
    const ImageMatrixMove& move = r.matrix->lastMove();
    ObjectRecHandle target = lv::image_well_target();
    TextObjectData* text = target ? lv::text_data(target) : nullptr;
    if (!text)
        return;
    // The move is worked out on a copy, so that the old and new order can be compared cell by cell
    // before the record is overwritten.
    UInt32 keys[kCells];
    for (SInt32 i = 0; i < kCells; ++i)
        keys[i] = text->fillSeriesImages[i];
    lv::move_matrix_value(keys, move.srcCol, move.dstCol);
    bool changed = false;
    for (SInt32 i = 0; i < kCells; ++i) {
        // The comparison has to come before the assignment on the next line; after it the two
        // values would be equal and no change would ever be seen.
        changed = changed || text->fillSeriesImages[i] != keys[i];
        text->fillSeriesImages[i] = keys[i];
    }
    // An image put back where it came from leaves the keys as they were, and the text is then
    // neither reloaded nor drawn again.
    if (!changed)
        return;
    // The wells are filled from the record's keys, so this has to follow the loop that stores
    // them.
    lv::load_image_wells(target);
    lv::redraw_changed_text(target);
}

void observe()
{
    WellRow& r = row();
    if (!r.observing) {
        r.observer = lv::add_observer(ZQImageMatrix::kMovedNotification, image_moved);
        r.observing = true;
    }
}

// Takes the mouse from screen coordinates to the window's content and from there to the pane. With
// the content's left edge at 300, a mouse at 340 enters the view conversion as 40. Without a
// window the content rectangle stays zero and nothing is subtracted.
CGPoint view_point_of_mouse(ControlRef pane)
{
    WindowRef window = GetControlOwner(pane);
    Point global {};
    GetGlobalMouse(&global);
    Rect content {};
    if (window)
        GetWindowBounds(window, kWindowContentRgn, &content);
    HIPoint p { float(global.h - content.left), float(global.v - content.top) };
    (void)HIViewConvertPoint(&p, nullptr, pane);
    return CGPointMake(p.x, p.y);
}

// Hands the cell's image to the desktop as TIFF and PDF.
void drag_out(SInt32 cell)
{
    ZQImageView& well = row().wells[std::size_t(cell)];
    // Both the well and the desktop must agree before any data is prepared; otherwise the drag
    // simply ends.
    if (!well.canDragOut() || !lv::desktop_takes_drags())
        return;
    const CGSize size = row().matrix->cellSize();
    lv::DesktopDragOffer offer;
    offer.types = { "image/tiff", "application/pdf" };
    // The data is made when a type is asked for, not up front. The well is held by reference,
    // which stays valid because the wells live in the static row; the size is copied, as it is a
    // local. A type outside the two offered gives an empty string.
    offer.data = [&well, size](const std::string& type) -> std::string {
        const std::vector<std::uint8_t> bytes = type == "image/tiff" ? well.tiffData()
            : type == "application/pdf"                               ? well.pdfData(size)
                                                                      : std::vector<std::uint8_t> {};
        return std::string(bytes.begin(), bytes.end());
    };
    WindowRef own = nullptr;
    Point at {};
    // Going on needs a drag that was not taken by the desktop and that ended over another window
    // of the program. A release over the palette's own window is dropped, so the image does not
    // land on the row it has just left.
    if (!lv::hand_drag_to_desktop(offer, &own, &at) || !own || own == row().window)
        return;
    // Let go over another of the program's windows: it is offered the image as TIFF data.
    const std::vector<std::uint8_t> tiff = well.tiffData();
    if (tiff.empty())
        return;
    // The item's rectangle has no area: its top and bottom are both at.v and its left and right
    // both at.h, so it marks just the point of release.
    const lv::DropItem item{ { { FlavorType(FOUR_CHAR_CODE("TIFF")), std::string(tiff.begin(), tiff.end()) } },
                             Rect{ at.v, at.h, at.v, at.h } };
    (void)lv::deliver_drop(own, at, { item }, kDragInsideSenderApplication); // a window that takes no images refuses it
}

// A press on the row: a click chooses a file for the cell; a drag of an image moves it
// along the row or, out of the window, to the desktop.
void track_press(ControlRef pane)
{
    // Keeps control until the press is over. It ends in one of four ways: cancelled, handed to
    // drag_out, dropped on the row, or taken as a click. The dragging flag tells the last two
    // apart once the button is up.
    WellRow& r = row();
    const CGPoint start = view_point_of_mouse(pane);
    SInt32 srcRow = 0, cell = 0;
    if (!r.matrix->getRowColumnForPoint(start, &srcRow, &cell))
        return;
    HIRect bounds {};
    (void)HIViewGetBounds(pane, &bounds);
    WindowRef window = GetControlOwner(pane);
    bool dragging = false;
    CGPoint p = start;
    for (;;) {
        Point where {};
        MouseTrackingResult result = 0;
        // A failed or cancelled tracking must also take the matrix out of its drag and redraw the
        // row, or the insertion bar could stay on screen.
        if (TrackMouseLocation(window ? GetWindowPort(window) : nullptr, &where, &result) != noErr
            || result == kMouseTrackingUserCancelled) {
            r.matrix->draggingExited();
            redraw();
            return;
        }
        // Read before the test for the button's release, so that after the loop p is the point
        // where the button went up.
        p = view_point_of_mouse(pane);
        if (result == kMouseTrackingMouseUp)
            break;
        if (result != kMouseTrackingMouseDragged)
            continue;
        // Small movements still count as a click. The distance is the sum of both directions: 2
        // across and 1 down makes 3 and is a click, 2 across and 2 down makes 4 and starts a drag.
        if (!dragging && std::fabs(p.x - start.x) + std::fabs(p.y - start.y) > 3) {
            // Since dragging stays false for an empty cell, a release over the same cell still
            // counts as a click and opens the chooser, however far the mouse has wandered
            // meanwhile.
            const CGImageRef image = r.wells[std::size_t(cell)].image();
            if (!image)
                continue; // an empty cell is not dragged
            CGPoint origin {};
            // When the matrix refuses the drag the press ends here, and no file is asked for.
            if (!r.matrix->startDrag(start, r.matrix->cellSize(), &origin))
                return;
            (void)r.matrix->draggingEntered(true);
            dragging = true;
        }
        if (!dragging)
            continue;
        // Out of the window: the image goes to the desktop instead.
        Rect content {};
        // The content rectangle is in screen coordinates, hence the test against the global mouse
        // and not against p. It is read on each pass.
        if (window)
            GetWindowBounds(window, kWindowContentRgn, &content);
        Point global {};
        GetGlobalMouse(&global);
        // Leaving the window is final: the row's own drag is closed first, then drag_out takes
        // over, and coming back does not resume the move along the row.
        if (window && !PtInRect(global, &content)) {
            r.matrix->draggingExited();
            redraw();
            drag_out(cell);
            return;
        }
        (void)r.matrix->draggingUpdated(true, p);
        // The mouse reports many small steps; the row is redrawn just when the matrix says that
        // what it shows has changed.
        if (r.matrix->needsDisplay())
            redraw();
    }
    if (dragging) {
        // The drop is forgiving by eight points above and below but not at the ends. In a pane 40
        // high, y counts as inside from -8 up to, but not including, 48. A drop outside is still
        // passed to the matrix, as false, so that it can finish the drag.
        const bool inside = p.x >= 0 && p.y >= -8 && p.x < bounds.size.width && p.y < bounds.size.height + 8;
        (void)r.matrix->performDragOperation(inside);
        redraw();
        return;
    }
    // A click: the cell takes a chosen image file.
    SInt32 upRow = 0, upCell = 0;
    // A click needs press and release on the same cell: pressing on cell 3 and letting go on cell
    // 4 does nothing.
    if (!r.matrix->getRowColumnForPoint(p, &upRow, &upCell) || upCell != cell)
        return;
    r.matrix->selectCellAtRow(0, cell);
    // The chooser set through set_image_well_file_chooser goes before the system dialog. An empty
    // path leaves the cell's image alone.
    const std::string path = r.chooseFile ? r.chooseFile() : choose_image_file();
    if (!path.empty())
        lv::image_well_file_chosen(cell, path);
}

OSStatus pane_event(EventHandlerCallRef, EventRef event, void*)
{
    WellRow& r = row();
    // Without a pane or a matrix there is nothing to draw or track, so the event is left to the
    // toolbox.
    if (!r.pane || !r.matrix)
        return eventNotHandledErr;
    if (GetEventClass(event) == kEventClassHIObject) {
        if (GetEventKind(event) == kEventHIObjectDestruct) {
            // The row forgets the dying pane, so that redraw and receive_drop stop using it. The
            // event is still reported as not handled, which lets the toolbox finish its own part
            // of the destruction.
            r.pane = nullptr;
            r.window = nullptr;
        }
        return eventNotHandledErr;
    }
    if (GetEventKind(event) == kEventControlClick) {
        // Returns only when the mouse press has run its course, including any file dialog it
        // opened.
        track_press(r.pane);
        return noErr;
    }
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context)
        return noErr;
    for (SInt32 i = 0; i < kCells; ++i)
        r.wells[std::size_t(i)].draw(context, r.matrix->cellFrame(0, i));
    // Drawn after the cells, so that the bar lies on top of them.
    r.matrix->drawInsertionBar(context);
    // Tells the matrix that its present state is on screen; track_press asks needsDisplay before
    // it requests the next drawing.
    r.matrix->displayed();
    return noErr;
}

// A drop on the palette window over the row: the cell under it takes the file or image.
OSErr receive_drop(WindowRef window, void*, DragRef drag)
{
    WellRow& r = row();
    // The handler is installed for the window and may be called when the pane has already gone.
    if (!r.pane || window != r.window)
        return dragNotAcceptedErr;
    Point mouse {}, global {};
    if (GetDragMouse(drag, &mouse, &global) != noErr)
        return dragNotAcceptedErr;
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The same conversion as in view_point_of_mouse, but from the drag's own mouse position.
    HIPoint p { float(mouse.h - content.left), float(mouse.v - content.top) };
    (void)HIViewConvertPoint(&p, nullptr, r.pane);
    SInt32 cellRow = 0, cell = 0;
    if (!r.matrix->getRowColumnForPoint(CGPointMake(p.x, p.y), &cellRow, &cell))
        return dragNotAcceptedErr;
    std::vector<std::string> paths;
    std::vector<std::uint8_t> image;
    lv::read_image_drag(drag, &paths, &image);
    (void)r.wells[std::size_t(cell)].draggingEntered(!paths.empty() || !image.empty());
    // The well itself decides whether it can use what was dropped; its answer becomes the result
    // that accepts or refuses the drag.
    const bool taken = r.wells[std::size_t(cell)].performDrop(paths, image);
    redraw();
    return taken ? OSErr(noErr) : OSErr(dragNotAcceptedErr);
}

void reset_well_row()
{
    WellRow& r = row();
    if (r.observing)
        lv::remove_observer(r.observer);
    r.observing = false;
    r.pane = nullptr;
    r.window = nullptr;
    r.matrix.reset();
    // The wells are a fixed array and are emptied in place, keeping their image indexes; the
    // matrix is thrown away and made anew with the next row.
    for (ZQImageView& w : r.wells) {
        w.setImageWithFile({});
        w.setImageKey(0);
    }
    r.chooseFile = nullptr;
}
const lv::RegisterReset g_reset_well_row("image well row", 531, reset_well_row);

}

// Adds to what the caller passes in. Each file reference found is appended to paths, whereas image
// takes the first picture data found and keeps it.
void lv::read_image_drag(DragRef drag, std::vector<std::string>* paths, std::vector<std::uint8_t>* image)
{
    UInt16 items = 0;
    (void)CountDragItems(drag, &items);
    // Drag items are numbered from 1, so the loop runs up to and including the count.
    for (UInt16 i = 1; i <= items; ++i) {
        DragItemRef item = 0;
        if (GetDragItemReferenceNumber(drag, i, &item) != noErr)
            continue;
        // The order is a preference: within one item PNG is read before TIFF, and TIFF is then
        // ignored because image is no longer empty. An item may give both a path and image bytes.
        for (FlavorType type : { FlavorType(FOUR_CHAR_CODE("furl")), FlavorType(FOUR_CHAR_CODE("PNGf")),
                 FlavorType(FOUR_CHAR_CODE("TIFF")) }) {
            Size size = 0;
            if (GetFlavorDataSize(drag, item, type, &size) != noErr || size <= 0)
                continue;
            std::string bytes(std::size_t(size), '\0');
            if (GetFlavorData(drag, item, type, bytes.data(), &size, 0) != noErr)
                continue;
            // The read reports the actual length in size, and both results are cut to it rather
            // than to the length first announced.
            if (type == FOUR_CHAR_CODE("furl"))
                paths->push_back(bytes.substr(0, std::size_t(size)));
            else if (image->empty())
                image->assign(bytes.begin(), bytes.begin() + size);
        }
    }
}

ControlRef lv::make_image_well_row(WindowRef window, const Rect& bounds, SInt16 cellSize, SInt16 cellStep)
{
    WellRow& r = row();
    ControlRef pane = nullptr;
    if (!window || CreateUserPaneControl(window, &bounds, 0, &pane) != noErr || !pane)
        return nullptr;
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlClick }, { kEventClassHIObject, kEventHIObjectDestruct } };
    // A pane without its handler could neither draw nor react, so it is disposed of. The shared
    // row is filled in only after this point, and a failure leaves it as it was.
    if (InstallControlEventHandler(pane, pane_event, 3, kEvents, nullptr, nullptr) != noErr) {
        DisposeControl(pane);
        return nullptr;
    }
    r.window = window;
    r.pane = pane;
    // The matrix wants the gap between cells, not the step: a step of 44 with cells of 40 gives a
    // gap of 4.
    r.matrix = std::make_unique<ZQImageMatrix>(1, kCells, CGSizeMake(cellSize, cellSize),
        CGSizeMake(cellStep - cellSize, 0));
    for (SInt32 i = 0; i < kCells; ++i)
        r.wells[std::size_t(i)].setImageIndex(ZQImageView::kFirstCellIndex + i);
    (void)InstallReceiveHandler(receive_drop, window, nullptr);
    observe();
    return pane;
}

// Makes the text the row's target and rebuilds all wells from its record. A null text, or one
// without an image series, leaves the row empty.
void lv::load_image_wells(ObjectRecHandle text)
{
    WellRow& r = row();
    lv::set_image_well_target(text);
    TextObjectData* t = text ? lv::text_data(text) : nullptr;
    WindowControlBlock* block = lv::image_well_document();
    const ImageCatalog* catalog = block ? DocumentImageCatalog(block) : nullptr;
    // Fill series types 4 to 6 are the ones treated as image series; with another type the stored
    // keys are not shown.
    const bool images = t && t->style.useFillSeriesSpec() && t->style.fillSeriesType >= 4 && t->style.fillSeriesType <= 6;
    for (SInt32 i = 0; i < kCells; ++i) {
        ZQImageView& well = r.wells[std::size_t(i)];
        (void)well.setImageWithFile({});
        // Each well is emptied before anything is decided, so no image of the previous target
        // stays behind when the new one has none for that cell.
        well.setImageKey(0);
        if (!images || !catalog)
            continue;
        const SInt32 key = SInt32(t->fillSeriesImages[i]);
        well.setImageKey(key);
        if (key == 0)
            continue;
        // A key that the catalogue does not know stays on the well, but without a picture.
        if (auto e = catalog->images.find(key); e != catalog->images.end())
            (void)well.setImageWithBundleFile(block, e->second, key);
    }
    redraw();
}

void lv::image_well_file_chosen(SInt32 cell, const std::string& path)
{
    WellRow& r = row();
    if (cell < 0 || cell >= kCells)
        return;
    // The file is first copied into the document's bundle; if that fails, the well takes the image
    // from the file where it lies.
    if (!r.wells[std::size_t(cell)].setImageWithFileCopiedIntoBundle(path))
        (void)r.wells[std::size_t(cell)].setImageWithFile(path);
    if (ObjectRecHandle target = lv::image_well_target()) {
        // The palette shows the series as it now stands, and the text is drawn with it.
        (void)SyncTypesettingPaletteToObject(target);
        lv::load_image_wells(target);
        lv::redraw_changed_text(target);
    }
    // Needed when there is no target, since load_image_wells, which redraws the row too, has then
    // not run.
    redraw();
}

ZQImageView* lv::image_well(SInt32 cell)
{
    // A cell outside 0 to 14 gives null, so callers must test the result.
    return cell >= 0 && cell < kCells ? &row().wells[std::size_t(cell)] : nullptr;
}

// Null before the first row is made and after a reset; the row keeps ownership.
ZQImageMatrix* lv::image_well_matrix() { return row().matrix.get(); }

// Passing null brings back the system's file dialog.
void lv::set_image_well_file_chooser(std::string (*choose)()) { row().chooseFile = choose; }
