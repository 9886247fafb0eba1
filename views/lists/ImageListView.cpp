/*
 * Implements two scrolling list views: one shows the names of library images and passes a click to
 * the workshop, the other shows numbered lines on coloured stripes. Creating a view registers its
 * class first; the factory then fills the new record with row height and row count. The event
 * handlers add only a shape and a small table of callbacks and leave the events to the shared
 * list_view_event, which can call back to draw or to report a hit. Both drawing functions ask
 * list_visible_rows where to start, so they paint only the rows in view.
 */
#include "views/lists/ImageListView.h"

#include "documents/LibraryImages.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/fonts/QuartzText.h"
#include "views/lists/ListViewShape.h"
#include "views/framework/PlainHIObjectView.h"

#include <algorithm>
#include <cstdio>

HIObjectClassRef gImageListClass = nullptr;
HIObjectClassRef gSimpleListClass = nullptr;

namespace {

constexpr OSType kImageCountTag = FOUR_CHAR_CODE("SNIC");
constexpr OSType kSimpleCountTag = FOUR_CHAR_CODE("SNLC");
constexpr SInt32 kFirstLibraryImageID = 286;

const EventTypeSpec kImageListEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassScrollable, kEventScrollableScrollTo },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlSetData },
};

// Without the hit test, hit and hilite events of the image list, this list scrolls and draws but
// has no chosen row.
const EventTypeSpec kSimpleListEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassScrollable, kEventScrollableScrollTo },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlDraw },
};

// The event count comes from the array itself, so an event added to the list above is registered
// without another change here.
const PlainViewClass kImageListViewClass { CFSTR("com.brellansoftware.HIImageLIst"), "ImageListFactoryHandler",
    sizeof(ImageListData), ImageListFactoryHandler, ImageListEventHandler, kImageListEvents,
    UInt32(std::size(kImageListEvents)), &gImageListClass, nullptr };

const PlainViewClass kSimpleListViewClass { CFSTR("com.brellansoftware.lettrovane.HISimpleList"), nullptr,
    sizeof(SimpleListData), SimpleListFactoryHandler, SimpleListEventHandler, kSimpleListEvents,
    UInt32(std::size(kSimpleListEvents)), &gSimpleListClass, nullptr };

// Passes the address of hitIndex, not its value, so the shared list code can work on the record's
// own selection.
ListShape shape_of(ImageListData* d) { return row_shape_of(d, &d->hitIndex); }
// The simple list scrolls smoothly, without landing on rows.
ListShape shape_of(SimpleListData* d) { return row_shape_of(d, nullptr, false); }

void draw_row_text(CGContextRef context, float top, float rowHeight, const char* text, size_t length)
{
    // The baseline lies three quarters down the row: 18 below the top for a row height of 24.
    CGContextSetTextPosition(context, 10, top + rowHeight * 0.75f);
    CGContextShowText(context, text, length);
}

// The click reports the row it landed on; a row below the last name chooses the last
// image, so the workshop never receives an image the library does not have.
void report_image_hit(ImageListData* data)
{
    // With no rows the upper limit below would be -1, under the lower limit 0, which std::clamp
    // does not allow.
    if (data->itemCount == 0)
        return;
    const SInt32 row = std::clamp<SInt32>(data->hitIndex, 0, SInt32(data->itemCount) - 1);
    // Stored back so that the highlighted row is the one sent: with 10 images, a click at row 12
    // becomes row 9.
    data->hitIndex = row;
    // Row 4, for example, sends 289 and 290.
    SetWorkshopElementImage(SInt16(row + kFirstLibraryImageID - 1), SInt16(row + kFirstLibraryImageID));
    SendControlRedrawEvent(1);
}

}

CFStringRef RegisterImageListClass() { return register_plain_view_class(kImageListViewClass); }
CFStringRef RegisterSimpleListClass() { return register_plain_view_class(kSimpleListViewClass); }

OSStatus ImageListFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    const OSStatus err = plain_view_factory(kImageListViewClass, event);
    // The shared factory serves every event kind; only a successful construct goes on to the
    // starting values, since only then is there a new record to fill.
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    ImageListData* data = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof data, nullptr, &data);
    data->rowHeight = 16;
    // A negative count is raised to 0 before the cast, because -1 as a UInt32 would be 4294967295
    // rows. The library is counted once here, not at each drawing.
    data->itemCount = UInt32(std::max<SInt32>(0, CountLibraryImages(0)));
    // The fifth row starts out selected; with fewer than five images no row is drawn as selected.
    data->hitIndex = 4;
    set_list_control_id(data->view, FOUR_CHAR_CODE("ZQIL"), FOUR_CHAR_CODE("HILV"));
    return noErr;
}

OSStatus SimpleListFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    const OSStatus err = plain_view_factory(kSimpleListViewClass, event);
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    SimpleListData* data = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof data, nullptr, &data);
    data->rowHeight = 24;
    data->itemCount = 100;
    set_list_control_id(data->view, FOUR_CHAR_CODE("CASD"), FOUR_CHAR_CODE("HSLV"));
    return noErr;
}

OSStatus ImageListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    // The callbacks capture nothing and receive the record as a void pointer, so one static table
    // serves all views of the class.
    static const ListBehaviour kBehaviour { kImageCountTag,
        [](CGContextRef c, const HIRect* b, void* r) { DrawImageList(c, b, static_cast<ImageListData*>(r)); }, nullptr,
        [](void* r) { report_image_hit(static_cast<ImageListData*>(r)); } };
    auto* data = static_cast<ImageListData*>(userData);
    return list_view_event(shape_of(data), kBehaviour, data, callRef, event);
}

OSStatus SimpleListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    static const ListBehaviour kBehaviour { kSimpleCountTag,
        [](CGContextRef c, const HIRect* b, void* r) { DrawSimpleList(c, b, static_cast<SimpleListData*>(r)); }, nullptr,
        nullptr };
    auto* data = static_cast<SimpleListData*>(userData);
    return list_view_event(shape_of(data), kBehaviour, data, callRef, event);
}

OSStatus DrawImageList(CGContextRef context, const HIRect* bounds, ImageListData* data)
{
    const ListShape shape = shape_of(data);
    UInt32 first = 0, last = 0;
    float top = 0;
    list_visible_rows(shape, *bounds, &first, &last, &top);
    CGContextSelectFont(context, "Helvetica", 12, kCGEncodingMacRoman);
    // last is inclusive, so the test against itemCount is what keeps an empty list, where first
    // and last may both be 0, from drawing a row. top must advance together with row.
    for (UInt32 row = first; row <= last && row < data->itemCount; ++row, top += data->rowHeight) {
        const bool selected = SInt32(row) == data->hitIndex;
        SetListRowFillColor(context, row, selected);
        CGContextFillRect(context, CGRectMake(bounds->origin.x, top, bounds->size.width, data->rowHeight));
        if (selected)
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        else
            CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        Str255 name;
        // Set before each lookup because it is a program-wide switch; it remains 0 after the
        // drawing is done.
        gUseBuiltInImageNames = 0;
        GetLibraryImageName(SInt16(row), name);
        // 12 is three quarters of the starting row height of 16; being fixed, it does not follow a
        // change of rowHeight.
        CGContextSetTextPosition(context, 10, top + 12);
        // The name is a Pascal string: byte 0 holds the length and the text starts at byte 1, with
        // no terminating zero to rely on.
        CGContextShowText(context, reinterpret_cast<const char*>(name + 1), name[0]);
    }
    return noErr;
}

OSStatus DrawSimpleList(CGContextRef context, const HIRect* bounds, SimpleListData* data)
{
    static const UInt16 kColors[6][3] = {
        { 0xFFFF, 0xE0C0, 0xE0C0 },
        { 0xE0C0, 0xFFFF, 0xE0C0 },
        { 0xE0C0, 0xE0C0, 0xFFFF },
        { 0xFFFF, 0xFFFF, 0xE0C0 },
        { 0xFFFF, 0xE0C0, 0xFFFF },
        { 0xE0C0, 0xFFFF, 0xFFFF },
    };
    const ListShape shape = shape_of(data);
    UInt32 first = 0, last = 0;
    float top = 0;
    list_visible_rows(shape, *bounds, &first, &last, &top);
    CGContextSelectFont(context, "Helvetica", data->rowHeight * 0.75f, kCGEncodingMacRoman);
    for (UInt32 row = first; row <= last && row < data->itemCount; ++row, top += data->rowHeight) {
        // The six stripes repeat, so row 7 takes the colour of row 1.
        const UInt16* c = kColors[row % 6];
        // Scales 16-bit channels to the 0 to 1 range of Quartz: 0xE0C0 is 57536, about 0.88. The
        // divisor is a floating-point number; an integer one would turn that into 0.
        CGContextSetRGBFillColor(context, c[0] / 65535.0, c[1] / 65535.0, c[2] / 65535.0, 1);
        CGContextFillRect(context, CGRectMake(bounds->origin.x, top, bounds->size.width, data->rowHeight));
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        char text[32];
        // Rows count from 0 but are shown from 1. The longest text fits in 32 bytes, so the
        // returned length is also the number of characters written.
        const int length = std::snprintf(text, sizeof text, "Line %ld", long(row) + 1);
        draw_row_text(context, top, data->rowHeight, text, size_t(length));
    }
    return noErr;
}

OSStatus CreateImageListView(HIViewRef* outView)
{
    // The class has to be registered before a view can be made from its ID, so this comes first;
    // CreateSimpleListView keeps the same order.
    RegisterImageListClass();
    return create_list_scroll_view(kImageListViewClass.classID, false, outView);
}

OSStatus CreateSimpleListView(HIViewRef* outView)
{
    RegisterSimpleListClass();
    return create_list_scroll_view(kSimpleListViewClass.classID, true, outView);
}
