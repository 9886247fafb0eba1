#include "shell/events/DragAndDrop.h"

#include "documents/DocumentContentsFile.h"
#include "foundation/ResetRegistry.h"
#include "cocoa/CocoaServices.h"
#include "cocoa/DroppedText.h"
#include "documents/DocumentServices.h"
#include "foundation/ImagePictures.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ImageFills.h"
#include "model/ObjectList.h"
#include "platform/files/FileSystem.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Sound.h"
#include "render/RenderServices.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/menus/Paste.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdlib.h>

namespace {

constexpr FlavorType kFileURLFlavor = FOUR_CHAR_CODE("furl");
constexpr FlavorType kIllustratorFlavor = FOUR_CHAR_CODE("AICB");
constexpr FlavorType kDocumentFlavor = FOUR_CHAR_CODE("ZQDC");
constexpr FlavorType kHFSFlavor = FOUR_CHAR_CODE("hfs ");
// The flavours a drag may share to be accepted, in the order they are tried. The
// desktop's PNG images and UTF-8 text are accepted beside the classic ones.
constexpr FlavorType kAccepted[] = { kOwnObjectsFlavor, kIllustratorFlavor, kPictureFlavor, kTextFlavor,
    kDocumentFlavor, kHFSFlavor, kFileURLFlavor, kPNGFlavor, kUTF8Flavor };
// Files larger than this are not read for a drop.
constexpr std::uintmax_t kMaxDroppedFile = 256u << 20;
constexpr SInt16 kDragCursorID = 7048;

bool all_items_have(DragRef drag, FlavorType flavor) { return lv::all_drag_items_have(drag, flavor); }
bool has(DragRef drag, DragItemRef item, FlavorType flavor) { return lv::drag_item_has(drag, item, flavor); }

// The flavour's data, read with its real size.
OSErr read_flavor(DragRef drag, DragItemRef item, FlavorType flavor, std::string* out)
{
    Size size = 0;
    if (OSErr err = GetFlavorDataSize(drag, item, flavor, &size))
        return err;
    out->assign(std::size_t(std::max<Size>(size, 0)), '\0');
    if (OSErr err = GetFlavorData(drag, item, flavor, out->data(), &size, 0))
        return err;
    out->resize(std::size_t(size));
    return noErr;
}

std::string read_file(const std::string& path)
{
    std::uint64_t size = 0;
    if (!lv::regular_file_size(path, &size) || size > kMaxDroppedFile)
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

WindowControlBlock* visible_document(WindowRef window)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    return block && block->wWindowKind == kDocumentWindowKind && IsWindowVisible(window) ? block : nullptr;
}

// The flavour's bytes as a picture handle of their own; null without memory.
PicHandle picture_of_bytes(const std::string& bytes)
{
    Handle h = NewHandle(Size(bytes.size()));
    if (!h)
        return nullptr;
    std::copy(bytes.begin(), bytes.end(), *h);
    return PicHandle(h);
}

// A picture from another program drawn at the point: the object takes the picture's size.
bool place_dropped_picture(const std::string& bytes, Point at)
{
    PicHandle picture = picture_of_bytes(bytes);
    if (!picture)
        return false;
    Rect frame {};
    if (!QDGetPictureBounds(picture, &frame) || EmptyRect(&frame)) {
        KillPicture(picture);
        return false;
    }
    // The drawing is re-recorded with its frame at the point.
    Rect there = frame;
    OffsetRect(&there, SInt16(at.h - frame.left), SInt16(at.v - frame.top));
    PicHandle moved = OpenPicture(&there);
    if (!moved) {
        KillPicture(picture);
        return false;
    }
    DrawPicture(picture, &there);
    ClosePicture();
    KillPicture(picture);
    return lv::place_picture_object(moved);
}

// A dropped file: the objects of a document of the program, or a PNG, TIFF or JPEG image
// at its size in points.
bool place_dropped_file(const std::string& path, Point at)
{
    if (IsNativeDocumentPath(path)) {
        std::string contents = path;
        if (lv::path_is_folder(contents))
            contents = lv::join_path(lv::join_path(contents, "contents"), "ZQDoc.zqx");
        const std::string bytes = read_file(contents);
        return !bytes.empty() && lv::merge_clipboard_objects(bytes, &at);
    }
    const std::string bytes = read_file(path);
    if (bytes.empty())
        return false;
    PicHandle picture = lv::picture_from_image_bytes(bytes, at, true, lv::kMaxPictureSide);
    return picture && lv::place_picture_object(picture);
}

// A folder of its own inside the document's working copy for a picture on its way into
// the package; removed when the object has its image.
struct DropFolder {
    std::string path;
    explicit DropFolder(const std::string& workingCopy)
    {
        if (workingCopy.empty())
            return;
        std::string pattern = workingCopy + "/.drop-XXXXXX";
        if (lv::make_unique_folder(&pattern) == 0)
            path = pattern;
    }
    ~DropFolder()
    {
        if (!path.empty())
            (void)lv::remove_path_tree(path);
    }
};

// The picture's drawing as a PNG file: drawn on white at its own frame's size.
OSErr write_picture_png(const std::string& pict, const std::string& path)
{
    PicHandle picture = picture_of_bytes(pict);
    if (!picture)
        return memFullErr;
    Rect frame {};
    OSErr err = paramErr;
    GWorldPtr world = nullptr;
    if (QDGetPictureBounds(picture, &frame) && !EmptyRect(&frame)) {
        Rect bounds { 0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left) };
        if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr && world) {
            {
                StSaveGWorld saved;
                SetGWorld(world, nullptr);
                EraseRect(&bounds);
                DrawPicture(picture, &bounds);
            }
            PixMapHandle pm = GetGWorldPixMap(world);
            const lv::RasterView view { reinterpret_cast<const uint32_t*>(GetPixBaseAddr(pm)), std::size_t(bounds.right),
                std::size_t(bounds.bottom), std::size_t(GetPixRowBytes(pm) / 4) };
            err = lv::write_raster_file(lv::RasterFormat::PNG, view, {}, path);
            DisposeGWorld(world);
        } else {
            err = memFullErr;
        }
    }
    KillPicture(picture);
    return err;
}

// A picture or image dropped onto a styled object becomes that object's image. True when
// the item was one (*err then says how it went); false sends the drop into the document.
bool drop_onto_object(WindowRef window, WindowControlBlock* block, DragRef drag, DragItemRef item,
    ObjectRecHandle target, OSErr* err)
{
    DropFolder folder(lv::working_copy_path(block));
    std::string bytes, source;
    if (has(drag, item, kPictureFlavor) || has(drag, item, kPNGFlavor)) {
        const bool pict = has(drag, item, kPictureFlavor);
        if ((*err = read_flavor(drag, item, pict ? kPictureFlavor : kPNGFlavor, &bytes)) != noErr)
            return true;
        if (folder.path.empty())
            return false;
        source = folder.path + "/DroppedPict.png";
        if (pict)
            *err = write_picture_png(bytes, source);
        else
            *err = lv::write_file_atomically(source, bytes);
        if (*err)
            return true;
    } else if (has(drag, item, kFileURLFlavor)) {
        if ((*err = read_flavor(drag, item, kFileURLFlavor, &bytes)) != noErr)
            return true;
        lv::RasterImage probe;
        if (IsNativeDocumentPath(bytes) || lv::read_raster_file(bytes, probe) != noErr)
            return false;
        source = bytes;
    } else {
        return false;
    }
    *err = ImportGraphicFileIntoWindow(window, source, target, nullptr);
    return true;
}

OSErr import_graphic_file_into_window(WindowRef window, const std::string& path, ObjectRecHandle target, Boolean* done)
{
    if (done)
        *done = false;
    SInt32 imageID = -1;
    if (OSErr err = AddImageFileToPackage(path, &imageID); err != noErr)
        return err;
    SetElementImageFill(target, imageID, false);
    MarkObjectChanged(target, true);
    gFileIsDirty = 1;
    if (window)
        InvalidateWindowContent(window);
    if (done)
        *done = true;
    return noErr;
}

const lv::InstallUpwardCall g_install_import_graphic_file_into_window(lv::import_graphic_file_into_window_call,
    import_graphic_file_into_window);

}

Boolean IsDragManagerPresent() { return true; }

Boolean IsNativeDocumentPath(const std::string& path)
{
    const std::string& p = path;
    std::string ext = lv::extension_of(p);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lv::path_is_folder(p))
        return ext == ".zqdx" && lv::path_is_file(lv::join_path(lv::join_path(p, "contents"), "ZQDoc.zqx"));
    if (!lv::path_is_file(p))
        return false;
    // A bare contents file: its header names a version the reader knows.
    std::ifstream in(p, std::ios::binary);
    char header[12] = {};
    in.read(header, sizeof header);
    if (in.gcount() < 12)
        return false;
    const UInt32 version = UInt32(UInt8(header[8])) << 24 | UInt32(UInt8(header[9])) << 16
        | UInt32(UInt8(header[10])) << 8 | UInt8(header[11]);
    return ext == ".zqx" && version >= kOldestReadableVersion && version <= kNewestReadableVersion;
}

void GetDragItemsBounds(DragRef drag, Rect* bounds)
{
    UInt16 count = 0;
    if (CountDragItems(drag, &count) == noErr)
        for (UInt16 i = 1; i <= count; ++i) {
            DragItemRef item = 0;
            Rect r {};
            if (GetDragItemReferenceNumber(drag, i, &item) != noErr || GetDragItemBounds(drag, item, &r) != noErr)
                continue;
            if (i == 1)
                *bounds = r;
            else
                UnionRect(bounds, &r, bounds);
        }
    Point topLeft { bounds->top, bounds->left }, bottomRight { bounds->bottom, bounds->right };
    GlobalToLocal(&topLeft);
    GlobalToLocal(&bottomRight);
    *bounds = { topLeft.v, topLeft.h, bottomRight.v, bottomRight.h };
}

void GetDocumentDropRect(WindowRef window, Rect* r)
{
    *r = {};
    if (!window)
        return;
    GetPortBounds(GetWindowPort(window), r);
    InsetRect(r, 15, 15);
}

namespace {

OSErr install_drag_handlers(WindowRef window, Boolean install)
{
    if (!install) {
        (void)RemoveTrackingHandler(DragTrackingHandler, window); // nothing installed is fine
        (void)RemoveReceiveHandler(DragReceiveHandler, window);
        return noErr;
    }
    OSErr err = InstallTrackingHandler(DragTrackingHandler, window, nullptr);
    OSErr err2 = InstallReceiveHandler(DragReceiveHandler, window, nullptr);
    return err ? err : err2;
}

const lv::InstallUpwardCall g_install_install_drag_handlers(lv::install_drag_handlers_call, install_drag_handlers);

// The drop cursor over the drop area, the drag cursor elsewhere.
void set_drag_cursor()
{
    if (gDragHiliteShown) {
        SetCocoaDropCursor();
        return;
    }
    if (CursHandle cursor = GetCursor(kDragCursorID))
        SetCursor(*cursor);
}

void drag_rect_in_window(WindowRef window, DragRef drag, Rect* r)
{
    StSaveGWorld port(GetWindowPort(window));
    GetDragItemsBounds(drag, r);
}

}

OSErr DragTrackingHandler(DragTrackingMessage message, WindowRef window, void*, DragRef drag)
{
    if (message == kDragTrackingEnterHandler) {
        // The pointer's marks give way to the dragged items' own.
        UpdateRulerMarkers(1);
        drag_rect_in_window(window, drag, &gDragRect);
        gPreviousDragRect = gDragRect;
        DrawDragPositionMarkers(true, gDragRect, gPreviousDragRect);
        gDragAcceptable = 0;
        for (FlavorType flavor : kAccepted)
            if (all_items_have(drag, flavor)) {
                gDragAcceptable = 1;
                break;
            }
        if (gDragAcceptable)
            set_drag_cursor();
        return noErr;
    }
    if (!gDragAcceptable)
        return noErr;
    DragAttributes attributes = 0;
    (void)GetDragAttributes(drag, &attributes); // the drag being tracked has them
    switch (message) {
    case kDragTrackingInWindow: {
        if (!(attributes & kDragHasLeftSenderWindow)) {
            // Still over the window it came from: the marks follow the dragged items.
            gPreviousDragRect = gDragRect;
            drag_rect_in_window(window, drag, &gDragRect);
            DrawDragPositionMarkers(false, gDragRect, gPreviousDragRect);
            break;
        }
        Point mouse {};
        (void)GetDragMouse(drag, &mouse, nullptr); // the drag is the one being tracked
        Rect dropRect;
        GetDocumentDropRect(window, &dropRect);
        Point local = mouse;
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        local.h = SInt16(local.h - content.left);
        local.v = SInt16(local.v - content.top);
        gDragHiliteShown = PtInRect(local, &dropRect) ? 1 : 0;
        break;
    }
    case kDragTrackingLeaveWindow: gDragHiliteShown = 0; break;
    case kDragTrackingLeaveHandler:
        DrawDragPositionMarkers(true, gDragRect, gDragRect);
        gDragAcceptable = 0;
        gDragHiliteShown = 0;
        break;
    default: break;
    }
    set_drag_cursor();
    return noErr;
}

OSErr DragReceiveHandler(WindowRef window, void*, DragRef drag)
{
    if (!gDragAcceptable)
        return dragNotAcceptedErr;
    DragAttributes attributes = 0;
    (void)GetDragAttributes(drag, &attributes); // the drag being received has them
    if (!(attributes & kDragInsideSenderApplication))
        gDragSourceWindow = nullptr;
    gDropInDocumentWindow = 0;
    if (window == gDragSourceWindow)
        return noErr;
    if (!visible_document(window))
        return noErr;
    gDropInDocumentWindow = 1;
    return ReceiveDocumentDrop(window, drag);
}

OSErr ReceiveDocumentDrop(WindowRef window, DragRef drag)
{
    gDragHiliteShown = 0;
    WindowControlBlock* block = visible_document(window);
    if (!block)
        return noErr;
    Point global {};
    (void)GetDragMouse(drag, &global, nullptr);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    Point local { SInt16(global.v - content.top), SInt16(global.h - content.left) };
    // Dropped text places its frame from the window point itself, at the view's zoom.
    const Point inWindow = local;
    // The drop goes to the window's own document; another document's last action stays.
    MakeDocumentCurrent(block, true);
    SetPortToWindow(block->wWindow);
    if (ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)) {
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(data, &h, &v);
        local.h = SInt16(local.h - h);
        local.v = SInt16(local.v - v);
    }
    DragItemRef item = 0;
    if (OSErr err = GetDragItemReferenceNumber(drag, 1, &item))
        return err;
    if (has(drag, item, kOwnObjectsFlavor)) {
        gDropTargetWindow = window;
        gDropPointLocal = local;
        gDropPointGlobal = global;
        (void)GetDragItemBounds(drag, item, &gDropItemBounds); // the item exists
        return noErr;
    }
    // Onto a styled object: a picture or an image file becomes its image.
    ObjectRecHandle target = nullptr;
    if (FindStyledObjectAtPoint(local, &target) && target && *target && !(*target)->deleted()) {
        OSErr err = noErr;
        if (drop_onto_object(window, block, drag, item, target, &err))
            return err;
    }
    const std::vector<ObjectRecHandle> before = lv::list_objects();
    bool placed = false;
    std::string bytes;
    if (has(drag, item, kPictureFlavor)) {
        if (OSErr err = read_flavor(drag, item, kPictureFlavor, &bytes))
            return err;
        placed = place_dropped_picture(bytes, local);
    } else if (has(drag, item, kPNGFlavor)) {
        if (OSErr err = read_flavor(drag, item, kPNGFlavor, &bytes))
            return err;
        PicHandle picture = lv::picture_from_image_bytes(bytes, local, true, lv::kMaxPictureSide);
        placed = picture && lv::place_picture_object(picture);
    } else if (has(drag, item, kFileURLFlavor)) {
        if (OSErr err = read_flavor(drag, item, kFileURLFlavor, &bytes))
            return err;
        placed = place_dropped_file(bytes, local);
    }
    if (!placed && has(drag, item, kUTF8Flavor)) {
        if (OSErr err = read_flavor(drag, item, kUTF8Flavor, &bytes))
            return err;
        // Dropped text becomes a text container in the current shape; the editor opens on
        // it at the next idle pass.
        InsertGlyphPresetText(window, bytes, inWindow);
        return noErr;
    } else if (!placed && has(drag, item, kTextFlavor)) {
        // Text without a Unicode form has no object to become.
        SelectAllObjects(false);
        SysBeep(1);
    }
    if (placed) {
        lv::finish_placing(before, true);
        InvalidateWindowContent(window);
    }
    return noErr;
}

void lv::reset_drag_and_drop() { gDragState = DragState {}; }

// Registered on its own; it ran within the shell's reset before and reads nothing there.
const lv::RegisterReset g_reset_drag_and_drop("drag state", 61, lv::reset_drag_and_drop);
