#include "cocoa/PhotoLibraryImport.h"

#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "platform/files/FileSystem.h"
#include "platform/media/RasterFiles.h"
#include "model/DropCalls.h"
#include "model/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"
#include "views/lists/PhotoAlbumList.h"


void ImportIPhotoImageRecord(SInt32 imageIndex, ObjectRecHandle target)
{
    if (!target || !*target || !IsStyledObject(target) || !gCurDocControlBlock)
        return;
    const std::string path = lv::photo_image_path(imageIndex);
    if (path.empty() || !lv::path_is_file(path))
        return;
    // The library lists files it does not own: one that is no longer an image we read must
    // not become a catalogue entry the document cannot draw.
    lv::RasterImage probe;
    if (lv::read_raster_file(path, probe) != noErr)
        return;
    WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref);
    // A failure leaves the element as it was; the library reports nothing of it either.
    (void)ImportGraphicFileIntoWindow(window, path, target, nullptr);
}
