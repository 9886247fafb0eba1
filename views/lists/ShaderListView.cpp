/*
 * Draws the shader previews as a grid and turns a press on a cell into the edited element's
 * shader. The factory fills a record for each new view and publishes it in gShaderListData. The
 * event handler passes that record, its grid shape and four callbacks, for drawing, click, hit and
 * destruction, to the shared list_view_event. Click and hit both keep the choice in
 * gCurrentShaderIndex. The class has to be registered before its view is made, which
 * CreateShaderListScrollView sees to.
 */
#include "views/lists/ShaderListView.h"

#include "palettes/PaletteServices.h"
#include "views/framework/ControlSupport.h"
#include "views/lists/ListViewShape.h"
#include "views/framework/PlainHIObjectView.h"
#include "views/ShaderFiles.h"

#include <algorithm>

HIObjectClassRef gShaderListClass = nullptr;
ShaderListData* gShaderListData = nullptr;
HIViewRef gShaderListView = nullptr;

namespace {

constexpr OSType kCountTag = FOUR_CHAR_CODE("SNST");
constexpr float kCell = 55;
// The list draws four rows at most: the popup's tab shows no more.
constexpr UInt32 kDrawnRows = 4;

const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassScrollable, kEventScrollableScrollTo },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlClick },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlBoundsChanged },
    { kEventClassControl, kEventControlTrack },
};

const PlainViewClass kClass { CFSTR("com.brellansoftware.HIShaderList"), "ShaderListFactoryHandler",
    sizeof(ShaderListData), ShaderListFactoryHandler, ShaderListEventHandler, kEvents, UInt32(std::size(kEvents)),
    &gShaderListClass, nullptr };

SInt32 clamped_shader(SInt32 n) { return std::clamp<SInt32>(n, 0, kShaderCount - 1); }

OSStatus click(void* record, EventRef event)
{
    const SInt32 tracked
        = TrackShaderListClick(static_cast<ShaderListData*>(record), event, SInt16(gCurrentShaderIndex), 0);
    // A press let go outside the list chooses nothing.
    if (tracked < 0)
        return noErr;
    // The negative answer has to be sorted out before this clamp, which would turn -1 into shader
    // 0.
    const SInt32 chosen = clamped_shader(tracked);
    gCurrentShaderIndex = chosen;
    // The first argument is one less than the list position: cell 0 passes -1 and 0, cell 5 passes
    // 4 and 5.
    SetWorkshopElementShader(chosen - 1, chosen);
    RedrawWorkshopPreview(false);
    return noErr;
}

// The cell the press landed on, or the last shader for a press past the end.
void hit(void* record)
{
    auto* data = static_cast<ShaderListData*>(record);
    // The clamped index goes back into the record, so that record and global agree. Unlike click,
    // a hit does not hand the shader to the workshop element; it moves the index and redraws the
    // preview.
    data->hitIndex = clamped_shader(data->hitIndex);
    gCurrentShaderIndex = data->hitIndex;
    RedrawWorkshopPreview(false);
}

// A destroyed list leaves no record behind for the popup to reach.
void destroyed(void* record)
{
    // The factory overwrites the globals for each new list, so an older record may be destroyed
    // when they already point to a newer one; the test keeps the newer one reachable.
    if (gShaderListData == record) {
        gShaderListData = nullptr;
        gShaderListView = nullptr;
    }
}

}

CFStringRef RegisterShaderListClass() { return register_plain_view_class(kClass); }

OSStatus ShaderListFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    const OSStatus err = plain_view_factory(kClass, event);
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    ShaderListData* data = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof data, nullptr, &data);
    data->lineWidth = kCell * float(kShaderColumns);
    data->rowHeight = data->cellWidth = data->cellHeight = kCell;
    data->itemCount = kShaderCount;
    data->columnCount = kShaderColumns;
    // Rounds up so that a part-filled row counts: 112 shaders in five columns give (112 + 4) / 5 =
    // 23 rows, the last with two.
    data->rowCount = (kShaderCount + kShaderColumns - 1) / kShaderColumns;
    data->hitIndex = 0;
    gShaderListData = data;
    gShaderListView = data->view;
    set_list_control_id(data->view, FOUR_CHAR_CODE("ZQSL"), FOUR_CHAR_CODE("HISl"));
    return noErr;
}

OSStatus ShaderListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    static const ListBehaviour kBehaviour { kCountTag,
        [](CGContextRef c, const HIRect* b, void* r) { DrawShaderList(c, b, static_cast<ShaderListData*>(r)); }, click,
        hit, destroyed };
    auto* data = static_cast<ShaderListData*>(userData);
    return list_view_event(grid_shape_of(data), kBehaviour, data, callRef, event);
}

OSStatus ShaderListCommandHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    // Here userData is the view, while the event handler gets the record.
    return list_count_command(event, static_cast<HIViewRef>(userData), kClass.classID, kCountTag);
}

OSStatus DrawShaderList(CGContextRef context, const HIRect* bounds, ShaderListData* data)
{
    const ListShape shape = grid_shape_of(data);
    data->itemCount = kShaderCount;
    data->lineWidth = bounds->size.width;
    data->cellWidth = data->cellHeight = kCell;
    // The width was just taken from the bounds, so a resized view is laid out afresh at its next
    // draw.
    layout_grid(shape, data->lineWidth);
    // The grid may show more or fewer than five columns; the shader in a cell is still the
    // one its list position names.
    draw_grid_cells(shape, context, *bounds, kDrawnRows,
        [](CGContextRef c, UInt32 n, CGRect cell, void*) {
            // The inset leaves a 47-point square of a 55-point cell, so neighbouring previews
            // stand 8 points apart.
            const Rect preview = truncated_rect(CGRectInset(cell, 4, 4));
            DrawShaderPreview(c, SInt32(n), &preview);
        },
        nullptr);
    return noErr;
}

OSStatus CreateShaderListScrollView(HIViewRef* outView)
{
    RegisterShaderListClass();
    return create_list_scroll_view(kClass.classID, false, outView);
}

HIViewRef CreateShaderListView(WindowRef window, HIViewRef parent)
{
    return create_list_in_window(window, parent, CreateShaderListScrollView, ShaderListCommandHandler, 15);
}

namespace lv {

void reset_shader_list_globals()
{
    // Forgets the pointers only: the view is not released, and the class reference and current
    // shader index stay as they are.
    gShaderListData = nullptr;
    gShaderListView = nullptr;
}

}
