#include "cocoa/PhotoLibraryImport.h"

#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "panels/PanelServices.h"
#include "platform/files/FileSystem.h"
#include "platform/media/RasterFiles.h"
#include "model/DropCalls.h"
#include "model/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"
#include "styles/WorkshopSelection.h"
#include "views/lists/PhotoAlbumList.h"

OSStatus MakeFSSpecFromPath(CFStringRef path, FSSpec* fileSpec)
{
    if (!path || !fileSpec)
        return paramErr;
    const std::string text = lv::cfstring_utf8(path);
    // A path that names nothing is a failure: *fileSpec stays as it was.
    if (text.empty() || !lv::path_exists(text))
        return fnfErr;
    FSSpec made {};
    if (OSErr err = lv::spec_from_path(text, &made))
        return err;
    *fileSpec = made;
    return noErr;
}

Boolean ImportPhotoFileIntoObject(const std::string& path, ObjectRecHandle target)
{
    if (!target || !*target || !IsStyledObject(target) || !gCurDocControlBlock)
        return false;
    if (path.empty() || !lv::path_is_file(path))
        return false;
    // The library lists files it does not own: one that is no longer an image we read must
    // not become a catalogue entry the document cannot draw.
    lv::RasterImage probe;
    if (lv::read_raster_file(path, probe) != noErr)
        return false;
    WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref);
    return ImportGraphicFileIntoWindow(window, path, target, nullptr) == noErr;
}

void ImportIPhotoImageRecord(SInt32 imageIndex, ObjectRecHandle target)
{
    // A failure leaves the element as it was; the library reports nothing of it either.
    (void)ImportPhotoFileIntoObject(lv::photo_image_path(imageIndex), target);
}

void ImportMediaBrowserSelection(ObjectRecHandle target)
{
    ZQMediaBrowserController* browser = ZQMediaBrowserController::sharedBrowser();
    if (!browser || !target || !*target || !(IsPanelObject(target) || IsTextObject(target)))
        return;
    const UInt32 page = gWorkshopPage, element = gWorkshopElement;
    for (const std::string& path : browser->selectedPhotoPaths())
        (void)ImportPhotoFileIntoObject(path, target); // a photo that cannot be read is left out
    gWorkshopPage = page;
    gWorkshopElement = element;
}
