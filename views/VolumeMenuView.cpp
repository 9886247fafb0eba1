// The volume menu's content view: its controls are subviews laid out in the view's
// bounds, and their commands come to the view.
#include "views/VolumeMenuView.h"

#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "platform/cf/CFURL.h"
#include "platform/files/Files.h"
#include "platform/toolbox/HITheme.h"
#include "platform/toolbox/LaunchServices.h"
#include "render/ObjectRendering.h"
#include "model/WindowTable.h"

#include <cstdlib>
#include <string_view>

MenuRef gVolumeMenu = nullptr;
HIObjectClassRef gVolumeMenuClass = nullptr;
MenuRef gTrackedMenu = nullptr;

namespace {

const CFStringRef kVolumeMenuClassID = CFSTR("org.lettrovane.VolumeMenuView");
// Non-null once the begin-tracking handler is installed. reset_volume_menu leaves it set, so a
// menu made again later does not install a second handler.
EventHandlerRef g_trackingHandler = nullptr;

// VolumeMenuViewHandler is sent only the events listed here, so a new case in it needs its entry
// in this table as well.
const EventTypeSpec kVolumeEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlInitialize },
    { kEventClassControl, kEventControlBoundsChanged },
    { kEventClassControl, kEventControlGetOptimalBounds },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassCommand, kEventCommandProcess },
};

// The controls are made with this empty rectangle; lay_out gives them their real frames.
const Rect kNoBounds {};

// The record of the content view a control of the panel sits in.
VolumeMenuViewData* record_of(ControlRef control)
{
    // This works only while the controls are direct subviews of the content view. A control with
    // no superview, or with one of another class, gives null, which callers must check for.
    HIViewRef panel = HIViewGetSuperview(control);
    return panel ? static_cast<VolumeMenuViewData*>(HIObjectDynamicCast(panel, kVolumeMenuClassID)) : nullptr;
}

// Adds the control just made into *slot to the panel with its command.
OSStatus add_control(VolumeMenuViewData& data, OSStatus made, HIViewRef* slot, UInt32 command)
{
    // The creation call is written as an argument, so it has already run and filled *slot by the
    // time this body starts. That is why the slot comes as a pointer: a plain HIViewRef argument
    // could be read before the control exists.
    if (made)
        return made;
    HIViewAddSubview(data.view, *slot);
    SetControlCommandID(*slot, command);
    return noErr;
}

// Stops at the first control that fails and returns its status. Controls added before it stay in
// the panel, and the fields of the later ones stay null from the record's calloc.
OSStatus make_controls(VolumeMenuViewData& data)
{
    OSStatus err = add_control(data, CreateCheckBoxControl(nullptr, &kNoBounds, CFSTR("Mute"), 0, true, &data.mute),
        &data.mute, kVolumeMuteCommand);
    // The three buttons share one command, so a handler cannot tell them apart by command ID
    // alone.
    const std::pair<CFStringRef, HIViewRef*> radios[] = { { CFSTR("Left Justify"), &data.leftJustify },
        { CFSTR("Center Justify"), &data.centerJustify }, { CFSTR("Right Justify"), &data.rightJustify } };
    for (const auto& [title, slot] : radios)
        if (!err)
            err = add_control(data, CreateRadioButtonControl(nullptr, &kNoBounds, title, 0, true, slot), slot,
                kVolumeJustifyCommand);
    // The slider runs from 0 to 100 and starts at 0. Live tracking is on, so VolumeSliderAction
    // runs during the drag and not just at its end.
    if (!err)
        err = add_control(data,
            CreateSliderControl(nullptr, &kNoBounds, 0, 0, 100, 2, 0, true, VolumeSliderAction, &data.slider),
            &data.slider, kVolumeSliderCommand);
    if (!err)
        err = add_control(data, CreatePushButtonControl(nullptr, &kNoBounds, CFSTR("Prefs"), &data.prefs), &data.prefs,
            kVolumePrefsCommand);
    return err;
}

void place(HIViewRef view, float x, float y, float width, float height)
{
    // A field is null when its control was not made, and a bounds change can still ask for the
    // layout then.
    if (!view)
        return;
    const HIRect frame = HIRectMake(x, y, width, height);
    HIViewSetFrame(view, &frame);
}

// Stacks the rows downwards from the slider, which is centred on the view's height. With a height
// of 380 and a slider metric of 20, the slider is at 190 - 10 = 180, the mute box at 180 + 20 + 10
// = 210, the radio buttons at 240 and the button below them at 270.
void lay_out(const VolumeMenuViewData& data)
{
    HIRect bounds {};
    HIViewGetBounds(data.view, &bounds);
    const float width = bounds.size.width, height = bounds.size.height;
    SInt32 metric = 0;
    (void)GetThemeMetric(kThemeMetricHSliderHeight, &metric); // a theme without the metric gives a flat slider
    const float sliderY = height * 0.5f - float(metric / 2);
    place(data.slider, 10, sliderY, 270, float(metric));
    const float muteY = sliderY + float(metric) + 10;
    place(data.mute, 10, muteY, width - 20, 20);
    const float radioY = muteY + 30;
    place(data.leftJustify, 10, radioY, width - 20, 20);
    place(data.centerJustify, 100, radioY, width - 20, 20);
    place(data.rightJustify, 200, radioY, width - 20, 20);
    place(data.prefs, 200, radioY + 30, width - 20, 20);
}

// The desktop's sound settings, where the system keeps a pane for them; the error of the
// first step that finds nothing.
OSStatus open_sound_settings()
{
    FSRef folder {}, pane {};
    if (OSErr err = FSFindFolder(kSystemDomain, FOUR_CHAR_CODE("sprf"), false, &folder))
        return err;
    constexpr std::u16string_view kPane = u"Sound.prefPane";
    if (OSErr err = FSMakeFSRefUnicode(&folder, kPane.size(), reinterpret_cast<const UniChar*>(kPane.data()), 0x100,
            &pane))
        return err;
    UInt8 path[1024] {};
    if (OSErr err = FSRefMakePath(&pane, path, sizeof path))
        return err;
    // The length is counted up to the terminating zero, not taken from the buffer's size. The last
    // argument marks the path as a directory, since a preference pane is a bundle folder.
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, path,
        CFIndex(std::char_traits<char>::length(reinterpret_cast<const char*>(path))), true);
    if (!url)
        return fnfErr;
    const OSStatus err = LSOpenCFURLRef(url, nullptr);
    // The URL came from a Create function, so it is owned here and must be released whether or not
    // the opening succeeded.
    CFRelease(url);
    return err;
}

OSStatus process_command(EventRef event)
{
    HICommand command {};
    // The status is not looked at: if the read fails, the command stays zeroed and the switch
    // falls to its default.
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    switch (command.commandID) {
    case kVolumeMuteCommand: {
        // The menu closes a moment after the box is clicked, so that the click shows.
        EventLoopTimerRef timer = nullptr;
        // An interval of 0 makes the timer fire once. Its reference is not kept here, because
        // CloseTrackedMenuTimer receives it and removes it.
        return InstallEventLoopTimer(GetMainEventLoop(), kVolumeMuteCloseDelay, 0, CloseTrackedMenuTimer, nullptr,
            &timer);
    }
    case kVolumePrefsCommand:
        return open_sound_settings();
    default:
        // The justification buttons only check themselves.
        return eventNotHandledErr;
    }
}

}

// The class has to be registered before CreateCustomMenu names it. Both the handler and the class
// are guarded, so the function can run again after a reset. It writes only *outMenu;
// reset_volume_menu disposes of the menu only if the caller has it stored in gVolumeMenu.
OSStatus CreateVolumeMenu(MenuRef* outMenu)
{
    if (!g_trackingHandler) {
        static const EventTypeSpec kBeginTracking { kEventClassMenu, kEventMenuBeginTracking };
        InstallApplicationEventHandler(RememberTrackedMenu, 1, &kBeginTracking, nullptr, &g_trackingHandler);
    }
    if (!gVolumeMenuClass)
        (void)HIObjectRegisterSubclass(kVolumeMenuClassID, CFSTR("com.apple.HIMenuView"), 0, VolumeMenuViewHandler,
            sizeof kVolumeEvents / sizeof kVolumeEvents[0], kVolumeEvents, nullptr, &gVolumeMenuClass); // a failed registration fails the menu below
    MenuDefSpec def {};
    def.defType = kMenuDefClassID;
    def.u.view.classID = kVolumeMenuClassID;
    const OSStatus err = CreateCustomMenu(&def, 0, 0, outMenu);
    if (err == noErr)
        SetMenuTitleWithCFString(*outMenu, CFSTR("Volume"));
    return err;
}

// Installed on the application, so it hears of other menus too, not just this one. If the event
// carries no menu, the one remembered before stays.
OSStatus RememberTrackedMenu(EventHandlerCallRef, EventRef event, void*)
{
    MenuRef menu = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeMenuRef, nullptr, sizeof menu, nullptr, &menu) == noErr)
        gTrackedMenu = menu;
    return noErr;
}

OSStatus VolumeMenuViewHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    // During construction this is the registration's user data, which is null, and must not be
    // used as a record. For later events it is the record that the construct branch handed back.
    auto* data = static_cast<VolumeMenuViewData*>(userData);
    const UInt32 eventClass = GetEventClass(event), kind = GetEventKind(event);
    if (eventClass == kEventClassHIObject && kind == kEventHIObjectConstruct) {
        // Zeroed memory matters: place and VolumeSliderAction test the fields for null to learn
        // whether a control exists.
        auto* record = static_cast<VolumeMenuViewData*>(std::calloc(1, sizeof(VolumeMenuViewData)));
        if (!record)
            return memFullErr;
        GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof record->view, nullptr,
            &record->view);
        // Replaces the object reference in the event with the record's address; this is how the
        // record becomes the userData of later events.
        SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
        return noErr;
    }
    if (eventClass == kEventClassHIObject && kind == kEventHIObjectDestruct) {
        // Frees just the memory taken at construction; data must not be used after this.
        std::free(data);
        return eventNotHandledErr;
    }
    if (eventClass == kEventClassScrollable && kind == kEventScrollableGetInfo) {
        HIRect bounds {};
        HIViewGetBounds(data->view, &bounds);
        // The image size and view size reported below are equal and the origin is 0, so the menu
        // finds nothing to scroll, whatever the bounds are.
        const HISize line { bounds.size.width, 20 };
        const HIPoint origin { 0, 0 };
        SetEventParameter(event, kEventParamImageSize, typeHISize, sizeof bounds.size, &bounds.size);
        SetEventParameter(event, kEventParamViewSize, typeHISize, sizeof bounds.size, &bounds.size);
        SetEventParameter(event, kEventParamLineSize, typeHISize, sizeof line, &line);
        SetEventParameter(event, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
        return noErr;
    }
    if (eventClass == kEventClassCommand && kind == kEventCommandProcess)
        return process_command(event);
    if (eventClass != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlInitialize: {
        // Subviews have to be allowed here because make_controls adds the controls straight
        // afterwards.
        const UInt32 features = kHIViewFeatureAllowsSubviews;
        SetEventParameter(event, kEventParamControlFeatures, typeUInt32, sizeof features, &features);
        return make_controls(*data);
    }
    case kEventControlBoundsChanged:
        lay_out(*data);
        // Reported as not handled so that the menu view class beneath can also react to its new
        // bounds.
        return eventNotHandledErr;
    case kEventControlGetOptimalBounds: {
        // The width matches the layout: the slider starts at 10 and is 270 wide, which leaves 10
        // free on the right of 290.
        const HIRect bounds = HIRectMake(0, 0, 290, 380);
        return SetEventParameter(event, kEventParamControlOptimalBounds, typeHIRect, sizeof bounds, &bounds);
    }
    default:
        return eventNotHandledErr;
    }
}

void VolumeSliderAction(ControlRef slider, ControlPartCode)
{
    VolumeMenuViewData* data = record_of(slider);
    const SInt32 value = GetControl32BitValue(slider);
    // A value of 0 checks the box and 1 to 100 clear it, so a drag away from 0 also undoes a check
    // made by hand.
    if (data && data->mute)
        SetControlValue(data->mute, value == 0 ? 1 : 0);
    // The handle is tested first because there may be no current object to ask about.
    if (gCurObjectHandle && IsTextObject(gCurObjectHandle)) {
        MarkObjectChanged(gCurObjectHandle, true);
        // The next update of the window draws the object anew.
        if (gCurDocControlBlock)
            InvalidateWindowContent(WindowOfBlock(gCurDocControlBlock));
    }
}

void CloseTrackedMenuTimer(EventLoopTimerRef timer, void*)
{
    (void)CancelMenuTracking(gTrackedMenu, true, kHIMenuDismissedBySelection); // a menu that closed already needs nothing
    // A timer that has fired once still exists until it is removed, so it is released here.
    RemoveEventLoopTimer(timer);
}

void lv::reset_volume_menu()
{
    if (gVolumeMenu)
        DisposeMenu(gVolumeMenu);
    gVolumeMenu = nullptr;
    // Cleared as well, since it may name the menu just disposed of.
    gTrackedMenu = nullptr;
}
