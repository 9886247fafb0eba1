// The photo album list of the fill-type popup: the photos of one album of the desktop's
// photo library as thumbnails, five to a row; choosing one makes it the image of the
// style element being edited. The same module serves the library to the rest of the
// program: a photo's picture and caption, and the album names for the album menu.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

#include <string>

struct IPhotoListData {
    HIViewRef view;
    float originX, originY;
    UInt32 rowCount;
    UInt32 albumIndex;  // the album shown; chosen with SetIPhotoAlbumIndex
    // The photo under the last hit, or the chosen photo's image id (2000 + index) after a click.
    SInt32 selection;
    UInt32 photoCount;
    float lineWidth;
    float rowHeight;
    float shadowBlur;
    float shadowOffsetX, shadowOffsetY;
    UInt8 albumLoaded;
    SInt32 albumCount;
};

// What the fill-type popup does with a click in the list.
struct IPhotoListClient {
    // Follows the press and answers the chosen image id (2000 + photo index); without one
    // the photo under the press is chosen.
    SInt32 (*trackClick)(IPhotoListData* list, EventRef event, SInt16 current) = nullptr;
};
void SetIPhotoListClient(const IPhotoListClient& client);

extern IPhotoListData* gIPhotoListData;
extern HIObjectClassRef gIPhotoListClass;
extern ControlRef gIPhotoCaptionControl;
// Set when the workshop's image came from the photo library, and its image id.
extern UInt8 gWorkshopImageFromPhotoLibrary;
extern SInt32 gCurrentPhotoLibraryImageID;

// Loads the library (once) and the current album; true when the album has photos.
Boolean LoadIPhotoAlbum();
// Shows album `index` of the library (as the album menu lists them); false outside them.
Boolean SetIPhotoAlbumIndex(UInt32 index);
// The photo's full picture at 72 dpi, or null.
PicHandle GetIPhotoPicture(SInt32 photoIndex);
// The photo's caption (at most 255 bytes of UTF-8); unchanged for a photo outside the album.
void GetIPhotoCaption(SInt32 photoIndex, Str255 caption);
// Shows the photo's caption in the caption text.
void UpdateIPhotoCaption(SInt16 photoIndex, ControlRef caption);
// Appends one item per album of the library, named after it.
void FillIPhotoAlbumMenu(MenuRef menu);

HIViewRef CreateIPhotoListView(WindowRef window, HIViewRef parent);
OSStatus CreateIPhotoListScrollView(HIViewRef* outView);
CFStringRef RegisterIPhotoListClass();
OSStatus IPhotoListFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus IPhotoListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus IPhotoListCommandHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus DrawIPhotoList(CGContextRef context, const HIRect* bounds, IPhotoListData* data);
void DrawIPhotoThumbnail(CGContextRef context, CGRect cell, SInt32 photoIndex);

namespace lv {
// Where the library is read from (tests): a Shotwell database and its thumbnail folder,
// and the Pictures folder used when there is no database. Empty paths take the user's.
void set_photo_library_paths(const std::string& database, const std::string& thumbnails, const std::string& pictures);
// The image file of a photo of the current album (empty outside it).
std::string photo_image_path(SInt32 photoIndex);
void reset_photo_album_list();
}
