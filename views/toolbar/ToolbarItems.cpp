/*
 * Builds three kinds of toolbar item and the views they show. A Create function registers its
 * class on first use, then create_item packs identifier, icon, menu and command into an
 * initialization event. HIObjectCreate delivers that event to item_event, the one handler behind
 * the three classes, which keeps an IconViewSetup record for an item from its construct event to
 * its destruct event. When the toolbar asks for a custom view, item_event builds it and stores it
 * in the record. A later perform-action event uses the stored view's place in its window and the
 * record's command to open the matching palette, panel or window.
 */
#include "views/toolbar/ToolbarItems.h"

#include "cocoa/CocoaServices.h"
#include "foundation/SystemCapabilities.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "palettes/PaletteServices.h"
#include "platform/cf/CFURL.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/Sound.h"
#include "shell/window/ToolPaletteWindow.h"
#include "views/framework/ControlSupport.h"
#include "views/SegmentView.h"
#include "views/toolbar/ToolbarPopupViews.h"

#include <cstdlib>
#include <cstring>

// item_event overwrites this each time it builds such a view, so with several items, which the
// duplicates attribute allows, it names the newest view.
HIViewRef gPanelPaletteView;
HIViewRef gGlyphPopupView;

namespace {

// Tells the shared item_event which class an event came for. The three public handlers differ only
// in the value they pass.
enum class ItemClass { Container, GlyphPopup, PanelPalette };

// Private parameter names by which create_item hands the parts to the initialize branch of
// item_event. Both ends must use the same name and type. The reads there are not checked, so a
// mismatch shows up only as a field that stays zero.
constexpr OSType kParamTracks = FOUR_CHAR_CODE("sCmd");
constexpr OSType kParamIcon = FOUR_CHAR_CODE("iCrf");
constexpr OSType kParamImage = FOUR_CHAR_CODE("iMrf");
constexpr OSType kParamMenu = FOUR_CHAR_CODE("mNrf");

// The handler is called only for the events listed here, so a new case in item_event also needs
// its entry in this table. The construct, initialize and destruct entries carry the item's record
// through its life.
const EventTypeSpec kItemEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct },
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassToolbarItem, kEventToolbarItemGetPersistentData },
    { kEventClassToolbarItem, kEventToolbarItemPerformAction },
    { kEventClassToolbarItem, kEventToolbarItemCreateCustomView },
};

// One flag for each class, false at program start and set by register_class, so the Create
// functions can ask for registration every time.
bool g_containerRegistered, g_glyphRegistered, g_panelRegistered;

// Makes a single registration attempt per flag and answers noErr in every case. Callers therefore
// learn of an unusable class only later, when HIObjectCreate fails and create_item returns null.
OSStatus register_class(bool* flag, CFStringRef classID, EventHandlerUPP handler)
{
    if (!*flag) {
        // A class registered twice keeps its first registration; nothing to report.
        (void)HIObjectRegisterSubclass(classID, kHIToolbarItemClassID, 0, handler, std::size(kItemEvents), kItemEvents,
            nullptr, nullptr);
        *flag = true;
    }
    return noErr;
}

// Packs the arguments into an initialization event and lets HIObjectCreate run the construct and
// initialize steps with it. A null parts, as the panel palette passes, leaves out the private
// parameters and the command. The result is the new item, which the caller then owns, or null when
// the event or the object cannot be made.
HIToolbarItemRef create_item(CFStringRef classID, CFStringRef identifier, CFTypeRef configData, UInt32 attributes,
    const IconViewSetup* parts)
{
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), 0, &event) != noErr)
        return nullptr;
    // The identifier and attributes are meant for the inherited toolbar item class, which receives
    // the same event when item_event calls the next handler. item_event itself does not read them.
    SetEventParameter(event, kEventParamToolbarItemIdentifier, typeCFStringRef, sizeof identifier, &identifier);
    SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes);
    if (configData)
        SetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, sizeof configData, &configData);
    if (parts) {
        // Widened to a UInt32 for the event; the initialize branch reads the same size and narrows
        // it back to a UInt8.
        const UInt32 tracks = parts->tracksUntilRelease;
        SetEventParameter(event, kParamTracks, typeUInt32, sizeof tracks, &tracks);
        // Null parts are left out of the event. The reader's field then keeps the zero it got from
        // calloc, so absent and null mean the same.
        if (parts->icon)
            SetEventParameter(event, kParamIcon, typeVoidPtr, sizeof parts->icon, &parts->icon);
        if (parts->image)
            SetEventParameter(event, kParamImage, typeVoidPtr, sizeof parts->image, &parts->image);
        if (parts->menu)
            SetEventParameter(event, kParamMenu, typeVoidPtr, sizeof parts->menu, &parts->menu);
        // The value is a bare four-byte code although the type says typeHICommand. The initialize
        // branch asks for the same type and size, so change both together or neither.
        if (parts->command)
            SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof parts->command, &parts->command);
    }
    HIToolbarItemRef item = nullptr;
    if (HIObjectCreate(classID, event, &item) != noErr)
        item = nullptr;
    // Initialization has finished by now, whether it worked or not, so nothing still needs the
    // event or the caller's parts structure.
    ReleaseEvent(event);
    return item;
}

// Returns a reference the caller must release, whichever branch runs: a string becomes a new URL,
// and another object is retained as it is. The result is null for a null config or a string that
// cannot be parsed as a URL.
CFTypeRef url_from_config(CFTypeRef config)
{
    if (!config)
        return nullptr;
    if (CFGetTypeID(config) == CFStringGetTypeID())
        return CFURLCreateWithString(nullptr, static_cast<CFStringRef>(config), nullptr);
    return CFRetain(config);
}

// Returns a borrowed string that lives only as long as the object passed in, so callers must not
// release it. An object that is neither a URL nor a string gives null, which callers treat as
// having no help address.
CFStringRef url_string(CFTypeRef url)
{
    if (!url)
        return nullptr;
    if (CFGetTypeID(url) == CFURLGetTypeID())
        return CFURLGetString(static_cast<CFURLRef>(url));
    return CFGetTypeID(url) == CFStringGetTypeID() ? static_cast<CFStringRef>(url) : nullptr;
}

// Sets label and short help from two keys; the null stands for the longer help text.
// CopyToolbarLocalizedString returns new strings, so both are released once the item has been
// given them.
void set_localized(HIToolbarItemRef item, const char* labelKey, const char* helpKey)
{
    CFStringRef label = CopyToolbarLocalizedString(labelKey);
    CFStringRef help = CopyToolbarLocalizedString(helpKey);
    HIToolbarItemSetLabel(item, label);
    HIToolbarItemSetHelpText(item, help, nullptr);
    CFRelease(label);
    CFRelease(help);
}

// The view's bounds in its window's coordinates.
HIRect window_bounds_of(HIViewRef view)
{
    HIRect r;
    HIViewGetBounds(view, &r);
    HIViewConvertRect(&r, view, nullptr);
    return r;
}

// Carries out a container item's command code. setup.view must not be null, because the bounds are
// worked out before the code is looked at; item_event checks this first. An unknown code does
// nothing, and the entries in actions may be null, so each is tested before its call.
void perform_container_action(const IconViewSetup& setup)
{
    const HIRect bounds = window_bounds_of(setup.view);
    const Rect qdBounds = truncated_rect(bounds);
    const ToolbarClientActions& actions = GetToolbarClientActions();
    switch (setup.command) {
    case FOUR_CHAR_CODE("Obls"): {
        // The list gets a shifted copy, 60 right and 60 down: a button at (100, 10) gives (160,
        // 70). The button's own bounds stay as they were.
        HIRect moved = bounds;
        moved.origin.x += 60;
        moved.origin.y += 60;
        if (actions.toggleObjectList)
            actions.toggleObjectList(&moved);
        break;
    }
    case FOUR_CHAR_CODE("Dist"): SysBeep(1); break;
    case FOUR_CHAR_CODE("Chbr"): (void)SendCommandEvent(FOUR_CHAR_CODE("chrp"), nullptr); break;  // a failed send changes nothing
    case FOUR_CHAR_CODE("Cobr"): (void)SendCommandEvent(FOUR_CHAR_CODE("SHCP"), nullptr); break;
    case FOUR_CHAR_CODE("Funh"): (void)SendCommandEvent(FOUR_CHAR_CODE("CIT2"), nullptr); break;
    case FOUR_CHAR_CODE("Insp"):
        // A toolbar made before the renderers were surveyed offers the visualizer; the
        // first click surveys them, and where it cannot run the button goes grey.
        if (!IsGPUCapable()) {
            HIToolbarItemSetEnabled(setup.target, false);
            SysBeep(1);
            break;
        }
        ToggleCocoaVisualizer(false);
        break;
    case FOUR_CHAR_CODE("Lbbr"): ToggleCocoaMediaBrowser(false); break;
    case FOUR_CHAR_CODE("Styp"):
        // The style library popup when the palettes offer it, else the style browser.
        if (actions.toggleStylesPopup)
            actions.toggleStylesPopup(&bounds);
        else
            ToggleCocoaStyleBrowser(&qdBounds, false);
        break;
    case FOUR_CHAR_CODE("PnAt"): ToggleCocoaPanelAttributesPanel(false); break;
    case FOUR_CHAR_CODE("TxAt"): ToggleCocoaTextAttributesPanel(false); break;
    case FOUR_CHAR_CODE("Sopa"):
        if (actions.toggleOpacityPopup)
            actions.toggleOpacityPopup(&bounds);
        break;
    case FOUR_CHAR_CODE("Tool"): ToggleToolPaletteWindow(); break;
    case FOUR_CHAR_CODE("Swks"): ToggleStyleWorkshopWindow(false); break;
    default: break;
    }
}

// Handles the life cycle and toolbar events of the three item classes. From initialization on,
// userData is the record that the construct branch stored; during construct there is no record
// yet, so setup must not be used there.
OSStatus item_event(ItemClass kind, EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* setup = static_cast<IconViewSetup*>(userData);
    const UInt32 cls = GetEventClass(event), eventKind = GetEventKind(event);
    if (cls == kEventClassHIObject && eventKind == kEventHIObjectConstruct) {
        HIObjectRef item = nullptr;
        GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof item, nullptr, &item);
        // The zero fill matters: later code reads a null view, a null helpURL and a zero command
        // as not set.
        auto* record = static_cast<IconViewSetup*>(std::calloc(1, sizeof(IconViewSetup)));
        if (!record)
            return memFullErr;
        // Kept so that later events and the item's view can reach the toolbar item from the record
        // alone.
        record->target = item;
        // On entry this parameter held the new HIObject; it is now replaced by the record. The
        // toolbox passes that pointer back as userData with the item's later events.
        return SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
    }
    if (cls == kEventClassHIObject && eventKind == kEventHIObjectInitialize) {
        // The inherited class must initialize first, since the code below sets label, help and
        // icon on an item that has to be ready for them. Its error ends the creation.
        OSStatus err = CallNextEventHandler(callRef, event);
        if (err)
            return err;
        if (kind == ItemClass::PanelPalette) {
            set_localized(setup->target, "DESIGNERSLABEL", "DESIGNERSHELP");
            IconRef icon = nullptr;
            // The icon is optional: if the system has none to give, the item is still created with
            // its label and help. The reference obtained here is released after the item has taken
            // the icon.
            if (GetIconRef(kOnSystemDisk, kSystemIconsCreator, kGenericURLIcon, &icon) == noErr) {
                HIToolbarItemSetIconRef(setup->target, icon);
                ReleaseIconRef(icon);
            }
            return noErr;
        }
        // Only container items take a help address from the configuration data. helpURL then holds
        // a reference of its own, which the destruct branch releases.
        CFTypeRef config = nullptr;
        if (kind == ItemClass::Container
            && GetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, nullptr, sizeof config, nullptr,
                   &config)
                == noErr)
            setup->helpURL = url_from_config(config);
        // A missing parameter leaves its field at zero, so the results need no check. Icon, image
        // and menu are stored as plain pointers without a retain, and the destruct branch does not
        // release them.
        GetEventParameter(event, kParamIcon, typeVoidPtr, nullptr, sizeof setup->icon, nullptr, &setup->icon);
        GetEventParameter(event, kParamImage, typeVoidPtr, nullptr, sizeof setup->image, nullptr, &setup->image);
        GetEventParameter(event, kParamMenu, typeVoidPtr, nullptr, sizeof setup->menu, nullptr, &setup->menu);
        GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof setup->command, nullptr,
            &setup->command);
        UInt32 tracks = 0;
        GetEventParameter(event, kParamTracks, typeUInt32, nullptr, sizeof tracks, nullptr, &tracks);
        setup->tracksUntilRelease = UInt8(tracks);
        if (kind == ItemClass::GlyphPopup) {
            CFStringRef label = CopyToolbarLocalizedString("GLYPHTOOLLABEL");
            HIToolbarItemSetLabel(setup->target, label);
            CFRelease(label);
        }
        // A container uses its address as the help text and has none when there is no address. A
        // glyph item falls back on the localized words.
        CFStringRef help = url_string(setup->helpURL);
        if (kind == ItemClass::GlyphPopup && !help) {
            CFStringRef localized = CopyToolbarLocalizedString("GLYPHTOOLHELP");
            HIToolbarItemSetHelpText(setup->target, localized, nullptr);
            CFRelease(localized);
        } else if (help) {
            HIToolbarItemSetHelpText(setup->target, help, nullptr);
        }
        return noErr;
    }
    if (cls == kEventClassHIObject && eventKind == kEventHIObjectDestruct) {
        // helpURL is the one reference the record owns. The record came from calloc, so it goes
        // back through free rather than delete.
        if (setup->helpURL)
            CFRelease(setup->helpURL);
        std::free(setup);
        return noErr;
    }
    if (cls != kEventClassToolbarItem)
        return eventNotHandledErr;
    switch (eventKind) {
    // Builds the view that stands for the item in the toolbar. Containers and glyph items pass
    // their record to the view, so view and item work from the same command, menu and target.
    case kEventToolbarItemCreateCustomView: {
        HIViewRef view = nullptr;
        OSStatus err = noErr;
        if (kind == ItemClass::Container) {
            const Rect r { 0, 0, 32, 32 };
            const HIRect frame = lv::hirect_from_rect(r);
            err = CreateIconView(&view, &frame, nullptr, setup);
        } else if (kind == ItemClass::GlyphPopup) {
            const HIRect frame = HIRectMake(0, 0, 48, 32);
            err = BuildGlyphPopupView(&frame, &view, nullptr, setup);
            if (err == noErr) {
                SetControlCommandID(view, setup->command);
                gGlyphPopupView = view;
            }
        } else {
            const HIRect frame = HIRectMake(0, 0, 32, 32);
            err = BuildPanelPaletteView(&frame, &view, nullptr);
            if (err == noErr) {
                SetControlCommandID(view, FOUR_CHAR_CODE("PPpp"));
                gPanelPaletteView = view;
            }
        }
        // A builder that reports success without a view counts as not handled, so the toolbar is
        // never handed a null view.
        if (err || !view)
            return err ? err : OSStatus(eventNotHandledErr);
        // Remembered for the perform-action branch, which needs the view's place in the window and
        // does nothing while this is null.
        setup->view = view;
        // The event's control parameter is how the toolbar receives the finished view.
        SetEventParameter(event, kEventParamControlRef, typeControlRef, sizeof view, &view);
        return noErr;
    }
    case kEventToolbarItemPerformAction:
        // Answering noErr ends the event here for the panel palette, whose view handles its own
        // segments.
        if (kind == ItemClass::PanelPalette)
            return noErr;
        // Without a view there is no place to open a palette from, so an action that comes before
        // the view is built is skipped. A glyph item reacts to a single command code only.
        if (setup->view) {
            if (kind == ItemClass::Container)
                perform_container_action(*setup);
            else if (setup->command == FOUR_CHAR_CODE("GLtl")) {
                const Rect bounds = truncated_rect(window_bounds_of(setup->view));
                ToggleCocoaGlyphBrowser(&bounds, false);
            }
        }
        // Returned even when an action has just run, so the event carries on to the inherited
        // handling.
        return eventNotHandledErr;
    // Gives the toolbar the string to save with the item. When the item is made again, that string
    // comes back as configuration data and url_from_config turns it into a URL. An item without an
    // address has nothing to save and leaves the event unhandled.
    case kEventToolbarItemGetPersistentData: {
        CFStringRef s = kind == ItemClass::PanelPalette ? nullptr : url_string(setup->helpURL);
        if (!s)
            return eventNotHandledErr;
        CFStringRef copy = CFStringCreateCopy(nullptr, s);
        CFTypeRef data = copy;
        SetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, sizeof data, &data);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

// One key and its text in UTF-8. A new toolbar word needs only a new row, as the lookup runs over
// the whole table.
struct KeyText {
    const char* key;
    const char* text;
};

// The program's own words for the toolbar's keys.
constexpr KeyText kToolbarWords[] = {
    { "OPACITYLABEL", "Opacity" }, { "OPACITYHELP", "Shows the opacity of the selected objects" },
    { "STYLESLABEL", "Styles" }, { "STYLESHELP", "Shows the style library" },
    { "DISTORTIONSLABEL", "Shapes" }, { "DISTORTIONSHELP", "Gives the selected object a stored shape" },
    { "CONTAINERSLABEL", "Containers" }, { "CONTAINERSHELP", "Opens the text of a container" },
    { "TEXTATTRIBUTESLABEL", "Spacing" }, { "TEXTATTRIBUTESHELP", "Shows the text attributes" },
    { "OBJECTSLABEL", "Objects" }, { "OBJECTSHELP", "Shows the list of the document's objects" },
    { "VISUALIZERLABEL", "Visualizer" }, { "VISUALIZERHELP", "Shows the package in 3D" },
    { "WORKSHOPLABEL", "Workshop" }, { "WORKSHOPHELP", "Shows the style workshop" },
    { "MEDIALABEL", "Media" }, { "MEDIAHELP", "Shows the media browser" },
    { "CHARACTERSLABEL", "Characters" }, { "CHARACTERSHELP", "Shows the character palette" },
    { "COLORSLABEL", "Colors" }, { "COLORSHELP", "Shows the colour palettes" },
    { "FONTSLABEL", "Fonts" }, { "FONTSHELP", "Shows the font panel" },
    { "HELPLABEL", "Help" }, { "HELPHELP", "Opens the help pages" },
    { "GLYPHTOOLLABEL", "Glyphs" }, { "GLYPHTOOLHELP", "Chooses the glyph the glyph tool draws" },
    { "DESIGNERSLABEL", "Panels" }, { "DESIGNERSHELP", "Chooses the panel shape" },
};

}

// Compares keys exactly, including case: "HELPLABEL" gives "Help", while "HelpLabel" matches no
// row and comes back unchanged. A misspelt key therefore appears as text in the toolbar.
CFStringRef CopyToolbarLocalizedString(const char* key)
{
    for (const KeyText& k : kToolbarWords) {
        if (std::strcmp(k.key, key) == 0)
            return CFStringCreateWithCString(nullptr, k.text, kCFStringEncodingUTF8);
    }
    return CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
}

OSStatus HIViewContainerToolbarItemHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return item_event(ItemClass::Container, callRef, event, userData);
}

OSStatus GlyphPopupToolbarItemHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return item_event(ItemClass::GlyphPopup, callRef, event, userData);
}

OSStatus PanelPaletteToolbarItemHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return item_event(ItemClass::PanelPalette, callRef, event, userData);
}

// The class ID here must be the same text that the matching Create function gives to create_item,
// otherwise HIObjectCreate finds no such class.
OSStatus RegisterHIViewContainerToolbarItemClass()
{
    return register_class(&g_containerRegistered, CFSTR("com.brellansoftware.HIViewContainerToolbarItem"),
        HIViewContainerToolbarItemHandler);
}

OSStatus RegisterGlyphPopupToolbarItemClass()
{
    return register_class(&g_glyphRegistered, CFSTR("com.brellansoftware.GlyphPopupToolbarItem"),
        GlyphPopupToolbarItemHandler);
}

OSStatus RegisterPanelPaletteToolbarItemClass()
{
    return register_class(&g_panelRegistered, CFSTR("com.brellansoftware.PanelPaletteToolbarItem"),
        PanelPaletteToolbarItemHandler);
}

// Creates an item whose command selects a case in perform_container_action. A configData string
// serves both as the item's help text and as the data saved with the toolbar.
HIToolbarItemRef CreateHIViewContainerToolbarItem(CFStringRef identifier, CFTypeRef configData, IconRef icon,
    CGImageRef image, MenuRef menu, UInt32 command, UInt32 tracksUntilRelease)
{
    RegisterHIViewContainerToolbarItemClass();
    // The fields are filled by position, so this line depends on the order in IconViewSetup: the
    // menu comes before the image, unlike in the parameter list. tracksUntilRelease keeps only its
    // low byte, so 1 stays 1 but 256 becomes 0.
    const IconViewSetup parts { nullptr, nullptr, nullptr, icon, menu, image, command, UInt8(tracksUntilRelease) };
    return create_item(CFSTR("com.brellansoftware.HIViewContainerToolbarItem"), identifier, configData,
        kHIToolbarItemAllowDuplicates | kHIToolbarItemAnchoredLeft, &parts);
}

// Works like the container version, except that item_event does not read configData for this
// class, so the help comes from the localized words.
HIToolbarItemRef CreateGlyphPopupToolbarItem(CFStringRef identifier, CFTypeRef configData, IconRef icon,
    CGImageRef image, MenuRef menu, UInt32 command, UInt32 tracksUntilRelease)
{
    RegisterGlyphPopupToolbarItemClass();
    const IconViewSetup parts { nullptr, nullptr, nullptr, icon, menu, image, command, UInt8(tracksUntilRelease) };
    return create_item(CFSTR("com.brellansoftware.GlyphPopupToolbarItem"), identifier, configData,
        kHIToolbarItemAllowDuplicates, &parts);
}

// Passes no parts: this item has no menu or command of its own, and its label, help and icon are
// set during initialization.
HIToolbarItemRef CreatePanelPaletteToolbarItem(CFStringRef identifier, CFTypeRef configData)
{
    RegisterPanelPaletteToolbarItemClass();
    return create_item(CFSTR("com.brellansoftware.PanelPaletteToolbarItem"), identifier, configData,
        kHIToolbarItemAllowDuplicates, nullptr);
}

// Makes the glyph popup view and gives it its frame image. The toolbar path passes a null window,
// which leaves placing the view to the toolbar. *outView may already be set when a later step
// fails, so callers must go by the returned error.
OSStatus BuildGlyphPopupView(const HIRect* frame, HIViewRef* outView, WindowRef window, IconViewSetup* setup)
{
    OSStatus err = GlyphPopupView::Create(outView, frame, window, setup);
    if (err)
        return err;
    // A view made through HIObjectCreate starts hidden.
    ShowControl(*outView);
    const ControlID id { FOUR_CHAR_CODE("gPop"), 0 };
    SetControlID(*outView, &id);
    // Checked apart from loading so that a missing file gives paramErr, while a file that is there
    // but cannot be loaded gives memFullErr.
    if (lv::bundle_resource_path("ShadowedPopup", "png").empty())
        return paramErr;
    CGImageRef frameImage = LoadBundlePNGImage("ShadowedPopup.png");
    if (!frameImage)
        return memFullErr;
    CGImageRef images[1] = { frameImage };
    const PopupViewImages record { 1, images };
    // The view retains the image while it handles this call, so the local reference can be dropped
    // right after it, also when the call fails.
    err = SetControlData(*outView, 0, FOUR_CHAR_CODE("svic"), sizeof record, &record);
    CGImageRelease(frameImage);
    SetControlMaximum(*outView, 1);
    return err;
}

// Makes the four-segment panel chooser and starts it at value 0. As with the glyph popup, an error
// can come back after *outView has been set.
OSStatus BuildPanelPaletteView(const HIRect* frame, HIViewRef* outView, WindowRef window)
{
    OSStatus err = CreateBigSegmentView(outView, frame, window);
    if (err)
        return err;
    ShowControl(*outView);
    const ControlID id { FOUR_CHAR_CODE("segp"), 0 };
    SetControlID(*outView, &id);
    // The order of the files decides which picture each segment shows. The count passed below and
    // the control's maximum must both match the length of this list.
    static const char* const kImages[] = { "RoundRectanglePP.png", "PolygonPP.png", "ArcPP.png", "StarPP.png" };
    err = SetSegmentViewIcons(*outView, kImages, 4);
    if (err)
        return err;
    SetControl32BitMaximum(*outView, 4);
    SetControl32BitValue(*outView, 0);
    return noErr;
}
