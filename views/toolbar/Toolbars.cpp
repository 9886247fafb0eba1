/*
 * Fills the program's two toolbars and makes their items. set_up_toolbar creates a toolbar and
 * names the window its delegate, so the system asks that window for identifiers and items.
 * toolbar_event answers, passing creation to CreateToolbarItem or CreateToolbarItemFromDrag. Most
 * items come from the kContainers table; web address items are objects of a class registered here,
 * run by custom_url_handler, and open their address through g_opener. Registration flags and the
 * picture cache last for the run, and lv::reset_toolbars leaves them alone.
 */
#include "views/toolbar/Toolbars.h"

#include "palettes/PaletteServices.h"
#include "platform/cf/CFURL.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/LaunchServices.h"
#include "foundation/SystemCapabilities.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "model/CurrentObject.h"
#include "views/SegmentView.h"
#include "views/toolbar/ToolbarItems.h"
#include "views/toolbar/ToolbarWindow.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

const char* const kHelpPageAddress = "https://www.brellansoftware.com/pages/help.html";

namespace {

constexpr SInt16 kOpenAddressAlert = 2200;
constexpr OSType kToolbarIconCreator = FOUR_CHAR_CODE("CTba");

// Installed on the window. The toolbar events reach it because the window is the toolbar's
// delegate; the mouse event is there to close open popups.
const EventTypeSpec kToolbarEvents[] = {
    { kEventClassToolbar, kEventToolbarGetDefaultIdentifiers },
    { kEventClassToolbar, kEventToolbarGetAllowedIdentifiers },
    { kEventClassToolbar, kEventToolbarCreateItemWithIdentifier },
    { kEventClassToolbar, kEventToolbarCreateItemFromDrag },
    { kEventClassMouse, kEventMouseDown },
};

// The address is shown before anything opens it, and only web addresses open.
OSStatus confirm_and_open(CFURLRef url)
{
    // An address that is not http or https ends here with paramErr and no alert.
    if (!lv::toolbar_address_allowed(url))
        return paramErr;
    Str255 text;
    lv::set_pstring(text, lv::cfstring_utf8(CFURLGetString(url)));
    ParamText(text, nullptr, nullptr, nullptr);
    // Item 1 of the alert confirms. Any other answer counts as a choice of the user, not an error,
    // and gives noErr without opening anything.
    if (CautionAlert(kOpenAddressAlert, nullptr) != 1)
        return noErr;
    return LSOpenCFURLRef(url, nullptr);
}

// What a click on an address item calls. The address test and the alert are both inside
// confirm_and_open, so an opener set in its place receives the item's URL directly.
lv::AddressOpener g_opener = confirm_and_open;
// These flags are set before the registration they guard is tried, so each registration is
// attempted once per run, whether or not it succeeds.
bool g_urlRegistered = false;
bool g_pathsIconRegistered = false;
bool g_fontsIconRegistered = false;

// The instance data of one address item. The item field is the object itself and is not retained;
// url is owned, released on destruction, and may be null.
struct CustomURLToolbarItem {
    HIToolbarItemRef item;
    CFURLRef url;
};

CFStringRef string_of(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

void append(CFMutableArrayRef array, CFStringRef value) { CFArrayAppendValue(array, value); }

// Handles the life of an address item: construct allocates the record, initialize fills it,
// destruct frees it. The user data is that record, except during construct, where it is the null
// pointer given at registration, so data must not be used there.
OSStatus custom_url_handler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<CustomURLToolbarItem*>(userData);
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassHIObject) {
        switch (kind) {
        case kEventHIObjectConstruct: {
            HIObjectRef item = nullptr;
            GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof item, nullptr, &item);
            // Zeroed memory makes url start as null, which the later cases and the destruct case
            // rely on when no address was set.
            auto* record = static_cast<CustomURLToolbarItem*>(std::calloc(1, sizeof(CustomURLToolbarItem)));
            if (!record)
                return memFullErr;
            record->item = item;
            // The record goes back under the same parameter the instance came in, now as a plain
            // pointer. The system hands it to this handler as user data from then on.
            return SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
        }
        case kEventHIObjectInitialize: {
            // The base toolbar item has to be initialized first, since the icon, label and help
            // set below belong to it.
            if (CallNextEventHandler(callRef, event) != noErr)
                return eventNotHandledErr;
            CFTypeRef config = nullptr;
            GetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, nullptr, sizeof config, nullptr,
                &config);
            // The address comes in three forms: a string, as stored by the persistent data case; a
            // URL, as passed for a drag; or nothing, which selects the help page. Data of another
            // type, or a string that does not parse, leaves url null. The URL is retained and the
            // others are created, so destruct can release url in the same way each time.
            if (config && CFGetTypeID(config) == CFStringGetTypeID())
                data->url = CFURLCreateWithString(nullptr, static_cast<CFStringRef>(config), nullptr);
            else if (config && CFGetTypeID(config) == CFURLGetTypeID())
                data->url = static_cast<CFURLRef>(CFRetain(config));
            else if (!config) {
                CFStringRef help = string_of(kHelpPageAddress);
                data->url = CFURLCreateWithString(nullptr, help, nullptr);
                CFRelease(help);
            }
            IconRef icon = nullptr;
            if (GetIconRef(kOnSystemDisk, kSystemIconsCreator, kGenericURLIcon, &icon) == noErr) {
                HIToolbarItemSetIconRef(data->item, icon);
                ReleaseIconRef(icon);
            }
            CFStringRef label = CopyToolbarLocalizedString("HELPLABEL");
            CFStringRef help = CopyToolbarLocalizedString("HELPHELP");
            HIToolbarItemSetLabel(data->item, label);
            // The address itself serves as the extended help text. CFURLGetString returns a string
            // owned by the URL, so it is not released here.
            HIToolbarItemSetHelpText(data->item, help, data->url ? CFURLGetString(data->url) : nullptr);
            CFRelease(label);
            CFRelease(help);
            return noErr;
        }
        case kEventHIObjectDestruct:
            if (data->url)
                CFRelease(data->url);
            std::free(data);
            return noErr;
        default:
            return eventNotHandledErr;
        }
    }
    if (cls != kEventClassToolbarItem)
        return eventNotHandledErr;
    switch (kind) {
    case kEventToolbarItemGetPersistentData: {
        if (!data->url)
            return eventNotHandledErr;
        // The address is saved as a string, the form the initialize case turns back into a URL
        // when the item is rebuilt from its saved data.
        CFTypeRef copy = CFStringCreateCopy(nullptr, CFURLGetString(data->url));
        SetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, sizeof copy, &copy);
        return noErr;
    }
    case kEventToolbarItemPerformAction:
        // An item without an address still reports the click as handled.
        return data->url ? g_opener(data->url) : OSStatus(noErr);
    case kEventToolbarItemCreateCustomView:
        return noErr;
    default:
        return eventNotHandledErr;
    }
}

// The handler shared by both toolbars; `defaults` false for the text editor's.
OSStatus toolbar_event(EventHandlerCallRef callRef, EventRef event, bool defaults)
{
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassToolbar) {
        switch (kind) {
        case kEventToolbarGetDefaultIdentifiers: {
            // The text editor's toolbar answers with success and an untouched array, so it starts
            // without items.
            if (!defaults)
                return noErr;
            // The array belongs to the system and is filled in place, so it need not be set back
            // into the event. It retains what is appended, which is why the strings created here
            // are released right after.
            CFMutableArrayRef array = nullptr;
            GetEventParameter(event, kEventParamMutableArray, typeCFMutableArrayRef, nullptr, sizeof array, nullptr,
                &array);
            if (!array)
                return eventNotHandledErr;
            // Default order of the items, with "-" standing for a separator. Each name must be one
            // that CreateToolbarItem knows, or no item is made for it.
            static const char* const kGroups[] = { "LibraryBrowserToolbarItemIdentifier",
                "ObjectListToolbarItemIdentifier", "-", "StyleListPopupItemIdentifier",
                "DistortionsMenuItemIdentifier", "-", "StyleWorkshopPopupItemIdentifier",
                "ColorPaletteToolbarItemIdentifier", "OpacityPopupItemIdentifier", "-",
                "com.apple.hitoolbox.toolbar.fonts", "CharacterPaletteToolbarItemIdentifier",
                "TextAttributesToolbarItemIdentifier", "-", "GlyphPopupItemIdentifier", "PanelPaletteItemIdentifier",
                "-" };
            for (const char* id : kGroups) {
                if (std::strcmp(id, "-") == 0) {
                    append(array, kHIToolbarSeparatorIdentifier);
                    continue;
                }
                CFStringRef s = string_of(id);
                append(array, s);
                CFRelease(s);
            }
            // Asking IsGPUCapable here would survey the renderers while the program starts
            // (the survey loads the GL driver): until something has surveyed them the
            // visualizer is offered, and its first click settles it.
            if (!RenderersSurveyed() || IsGPUCapable()) {
                CFStringRef s = string_of("VisualizerToolbarItemIdentifier");
                append(array, s);
                CFRelease(s);
                append(array, kHIToolbarSeparatorIdentifier);
            }
            CFStringRef url = string_of("CustomURLItemIdentifier");
            append(array, url);
            CFRelease(url);
            append(array, kHIToolbarFlexibleSpaceIdentifier);
            append(array, kHIToolbarSpaceIdentifier);
            return noErr;
        }
        case kEventToolbarGetAllowedIdentifiers: {
            if (!defaults)
                return noErr;
            CFMutableArrayRef array = nullptr;
            GetEventParameter(event, kEventParamMutableArray, typeCFMutableArrayRef, nullptr, sizeof array, nullptr,
                &array);
            if (!array)
                return eventNotHandledErr;
            CFStringRef s = string_of("com.apple.hitoolbox.toolbar.fonts");
            append(array, s);
            CFRelease(s);
            return noErr;
        }
        // The configuration data is passed on as it came; it is null when an item has none, and an
        // address item then takes the help page.
        case kEventToolbarCreateItemWithIdentifier: {
            CFStringRef id = nullptr;
            CFTypeRef config = nullptr;
            GetEventParameter(event, kEventParamToolbarItemIdentifier, typeCFStringRef, nullptr, sizeof id, nullptr, &id);
            GetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, nullptr, sizeof config, nullptr,
                &config);
            HIToolbarItemRef item = id ? CreateToolbarItem(id, config) : nullptr;
            // Declining lets the system make the item itself, as it does for its own separators
            // and spaces, which CreateToolbarItem answers with null.
            if (!item)
                return eventNotHandledErr;
            SetEventParameter(event, kEventParamToolbarItem, typeHIToolbarItemRef, sizeof item, &item);
            return noErr;
        }
        case kEventToolbarCreateItemFromDrag: {
            DragRef drag = nullptr;
            GetEventParameter(event, kEventParamDragRef, typeDragRef, nullptr, sizeof drag, nullptr, &drag);
            HIToolbarItemRef item = drag ? CreateToolbarItemFromDrag(drag) : nullptr;
            if (!item)
                return eventNotHandledErr;
            SetEventParameter(event, kEventParamToolbarItem, typeHIToolbarItemRef, sizeof item, &item);
            return noErr;
        }
        default:
            return eventNotHandledErr;
        }
    }
    // Decides what a click does while a popup is open. A click in the popup, or with no popup
    // visible, goes on as usual, and one in the current document's window goes to the next
    // handler. Any other click closes the popups and ends here with noErr, so a toolbar button
    // under the pointer is not pressed by it.
    if (cls == kEventClassMouse && kind == kEventMouseDown) {
        WindowRef popup = FindVisiblePopupWindow();
        if (!popup)
            return eventNotHandledErr;
        HIPoint where {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
        WindowRef clicked = nullptr;
        // Point holds the vertical coordinate first, hence y before x.
        FindWindow(Point { SInt16(where.y), SInt16(where.x) }, &clicked);
        if (clicked == popup)
            return eventNotHandledErr;
        if (clicked && gCurDocControlBlock && clicked == lv::window_from_reference(gCurDocControlBlock->wWindow.ref))
            return CallNextEventHandler(callRef, event);
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        return noErr;
    }
    return eventNotHandledErr;
}

OSStatus ToolWindowToolbarHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    return toolbar_event(callRef, event, true);
}

OSStatus TextEditorToolbarHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    return toolbar_event(callRef, event, false);
}

OSStatus set_up_toolbar(WindowRef window, const char* identifier, EventHandlerUPP handler)
{
    CFStringRef id = string_of(identifier);
    HIToolbarRef toolbar = nullptr;
    const OSStatus err = HIToolbarCreate(id, kHIToolbarNoAttributes, &toolbar);
    CFRelease(id);
    if (err != noErr)
        return noErr;
    // Delegate and handler come before SetWindowToolbar, because the toolbar asks for its items
    // through them once it is in use; attached earlier, it would find nobody to answer.
    HIToolbarSetDelegate(toolbar, window);
    InstallWindowEventHandler(window, handler, std::size(kToolbarEvents), kToolbarEvents, toolbar, nullptr);
    SetWindowToolbar(window, toolbar);
    ShowHideWindowToolbar(window, true, false);
    // The window holds its own reference by now, so the one from HIToolbarCreate can go.
    CFRelease(toolbar);
    ChangeWindowAttributes(window, kWindowToolbarButtonAttribute, 0);
    return noErr;
}

// One row describes an item built by CreateHIViewContainerToolbarItem. A null picture selects a
// system icon, a null label the fixed text "Paths", and a null help leaves the help text unset.
struct ContainerEntry {
    const char* identifier;
    const char* picture;
    UInt32 command;
    UInt32 tracks;
    const char* label;
    const char* help;
};

// Searched by identifier in CreateToolbarItem. A new row makes an item possible, but it appears by
// default when its identifier is also in the list in toolbar_event; the containers and paths rows,
// for example, are not in it.
constexpr ContainerEntry kContainers[] = {
    { "OpacityPopupItemIdentifier", "OpacityPopup.png", FOUR_CHAR_CODE("Sopa"), 0, "OPACITYLABEL", "OPACITYHELP" },
    { "StyleListPopupItemIdentifier", "Styles.png", FOUR_CHAR_CODE("Styp"), 1, "STYLESLABEL", "STYLESHELP" },
    { "DistortionsMenuItemIdentifier", "Shapes.png", FOUR_CHAR_CODE("Dist"), 0, "DISTORTIONSLABEL", "DISTORTIONSHELP" },
    { "ContainersMenuItemIdentifier", "Containers.png", FOUR_CHAR_CODE("Cont"), 0, "CONTAINERSLABEL", "CONTAINERSHELP" },
    { "TextAttributesToolbarItemIdentifier", "Spacing.png", FOUR_CHAR_CODE("TxAt"), 1, "TEXTATTRIBUTESLABEL",
        "TEXTATTRIBUTESHELP" },
    { "PathsPopupItemIdentifier", nullptr, FOUR_CHAR_CODE("Spat"), 1, nullptr, nullptr },
    { "ObjectListToolbarItemIdentifier", "ObjectList.png", FOUR_CHAR_CODE("Obls"), 1, "OBJECTSLABEL", "OBJECTSHELP" },
    { "VisualizerToolbarItemIdentifier", "Visualizer.png", FOUR_CHAR_CODE("Insp"), 1, "VISUALIZERLABEL",
        "VISUALIZERHELP" },
    { "StyleWorkshopPopupItemIdentifier", "Workshop.png", FOUR_CHAR_CODE("Swks"), 1, "WORKSHOPLABEL", "WORKSHOPHELP" },
    { "LibraryBrowserToolbarItemIdentifier", "LibraryBrowser.png", FOUR_CHAR_CODE("Lbbr"), 1, "MEDIALABEL",
        "MEDIAHELP" },
    { "CharacterPaletteToolbarItemIdentifier", "Characters.png", FOUR_CHAR_CODE("Chbr"), 1, "CHARACTERSLABEL",
        "CHARACTERSHELP" },
    { "ColorPaletteToolbarItemIdentifier", "Colors.png", FOUR_CHAR_CODE("Cobr"), 1, "COLORSLABEL", "COLORSHELP" },
};

// The container items keep the picture for the run: the item borrows it.
CGImageRef picture_for(const char* name)
{
    // Allocated and not freed, so the pictures remain valid for items that are still drawn while
    // the program exits. A picture that fails to load leaves an empty slot and is tried again at
    // the next request.
    static std::map<std::string, CGImageRef>* pictures = new std::map<std::string, CGImageRef>;
    auto& slot = (*pictures)[name];
    if (!slot)
        slot = LoadBundlePNGImage(name);
    return slot;
}

}

bool lv::toolbar_address_allowed(CFURLRef url)
{
    if (!url)
        return false;
    std::string address = lv::cfstring_utf8(CFURLGetString(url));
    for (char& c : address)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // rfind with position 0 can match just at the start, so an http address further inside the
    // text does not count.
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// Passing null brings back the alert.
void lv::set_toolbar_address_opener(AddressOpener opener) { g_opener = opener ? opener : confirm_and_open; }

OSStatus SetUpToolWindowToolbar(WindowRef window)
{
    return set_up_toolbar(window, "com.brellansoftware.toolbarwindowtoolbar", ToolWindowToolbarHandler);
}

OSStatus SetUpTextEditorToolbar(WindowRef window)
{
    return set_up_toolbar(window, "com.brellansoftware.texteditortoolbarX", TextEditorToolbarHandler);
}

// Turns an identifier into a new item: the special kinds are tested first, then the table, and an
// unknown identifier gives null. toolbar_event relies on that null to hand the request back to the
// system.
HIToolbarItemRef CreateToolbarItem(CFStringRef identifier, CFTypeRef configData)
{
    const std::string id = lv::cfstring_utf8(identifier);
    if (id == "PanelPaletteItemIdentifier")
        return CreatePanelPaletteToolbarItem(identifier, configData);
    if (id == "GlyphPopupItemIdentifier")
        return CreateGlyphPopupToolbarItem(identifier, configData, nullptr, nullptr, nullptr, FOUR_CHAR_CODE("GLtl"), 0);
    if (id == "CustomURLItemIdentifier")
        return CreateCustomURLToolbarItem(identifier, configData);
    // The system's own fonts identifier is answered with an item made here, so that its command
    // reaches ToolbarWindowEventHandler, which opens the font panel.
    if (id == "com.apple.hitoolbox.toolbar.fonts") {
        HIToolbarItemRef item = nullptr;
        if (HIToolbarItemCreate(identifier, kHIToolbarItemAnchoredLeft, &item) != noErr)
            return nullptr;
        HIToolbarItemSetCommandID(item, FOUR_CHAR_CODE("fnts"));
        // The icon is kept in a static for later items. If the one registration fails, it stays
        // null and the fonts items are made without an icon.
        static IconRef fontsIcon = nullptr;
        if (!g_fontsIconRegistered) {
            g_fontsIconRegistered = true;
            fontsIcon = RegisterToolbarIcon(kToolbarIconCreator, FOUR_CHAR_CODE("Fnts"), "fonts.icns");
        }
        if (fontsIcon)
            HIToolbarItemSetIconRef(item, fontsIcon);
        CFStringRef label = CopyToolbarLocalizedString("FONTSLABEL");
        CFStringRef help = CopyToolbarLocalizedString("FONTSHELP");
        HIToolbarItemSetLabel(item, label);
        HIToolbarItemSetHelpText(item, help, nullptr);
        CFRelease(label);
        CFRelease(help);
        return item;
    }
    for (const ContainerEntry& e : kContainers) {
        if (id != e.identifier)
            continue;
        IconRef icon = nullptr;
        CGImageRef image = nullptr;
        if (e.picture) {
            image = picture_for(e.picture);
            // The style list shows Gloss.png when that picture loads and falls back to the table's
            // Styles.png otherwise. Asking twice is cheap, as a loaded picture comes from the
            // cache.
            if (e.command == FOUR_CHAR_CODE("Styp"))
                image = picture_for("Gloss.png") ? picture_for("Gloss.png") : image;
        } else {
            if (!g_pathsIconRegistered) {
                g_pathsIconRegistered = true;
                if (IconRef library = RegisterToolbarIcon(kToolbarIconCreator, FOUR_CHAR_CODE("Spat"), "library.icns"))
                    ReleaseIconRef(library);
            }
            // The item borrows the icon: the registry keeps the system icons for the run.
            if (GetIconRef(kOnSystemDisk, kSystemIconsCreator, kToolbarFavoritesIcon, &icon) == noErr)
                ReleaseIconRef(icon);
        }
        // Two of the rows open a grid menu; the others pass a null menu. The global is read at
        // this moment, so a menu built later does not reach an item that already exists.
        MenuRef menu = e.command == FOUR_CHAR_CODE("Dist") ? gDistortionsGridMenu
            : e.command == FOUR_CHAR_CODE("Cont")          ? gContainersGridMenu
                                                           : MenuRef();
        HIToolbarItemRef item
            = CreateHIViewContainerToolbarItem(identifier, configData, icon, image, menu, e.command, e.tracks);
        if (!item)
            return nullptr;
        // Both ways of getting the label return a string owned here, so one release serves for
        // either.
        CFStringRef label = e.label ? CopyToolbarLocalizedString(e.label) : string_of("Paths");
        HIToolbarItemSetLabel(item, label);
        CFRelease(label);
        if (e.help) {
            CFStringRef help = CopyToolbarLocalizedString(e.help);
            HIToolbarItemSetHelpText(item, help, nullptr);
            CFRelease(help);
        }
        return item;
    }
    return nullptr;
}

// Items in a drag are numbered from 1. The first one that yields text decides the result: when its
// text is no URL or no web address, the answer is null and later items are not tried. An item
// without text is skipped.
HIToolbarItemRef CreateToolbarItemFromDrag(DragRef drag)
{
    UInt16 count = 0;
    if (CountDragItems(drag, &count) != noErr)
        return nullptr;
    for (UInt16 i = 1; i <= count; ++i) {
        DragItemRef ref = 0;
        if (GetDragItemReferenceNumber(drag, i, &ref) != noErr)
            continue;
        UInt8 text[256];
        Size size = sizeof text;
        if (GetFlavorData(drag, ref, FOUR_CHAR_CODE("TEXT"), text, &size, 0) != noErr)
            continue;
        CFURLRef url = CFURLCreateWithBytes(nullptr, text, CFIndex(size), kCFStringEncodingMacRoman, nullptr);
        if (!url)
            return nullptr;
        HIToolbarItemRef item = nullptr;
        // Only web addresses become items: a dropped file path or script address does not.
        if (lv::toolbar_address_allowed(url)) {
            CFStringRef id = string_of("CustomURLItemIdentifier");
            // The URL travels as configuration data, and the item's initialize case retains it, so
            // it can be released below.
            item = CreateCustomURLToolbarItem(id, url);
            CFRelease(id);
        }
        CFRelease(url);
        return item;
    }
    return nullptr;
}

// Makes an address item by creating an object of the class handled by custom_url_handler. The
// initialize event built here carries the identifier, attributes and address to that handler,
// which has run its construct and initialize cases by the time HIObjectCreate returns.
HIToolbarItemRef CreateCustomURLToolbarItem(CFStringRef identifier, CFTypeRef configData)
{
    // A class can be registered once under its name; a second attempt would be refused as a
    // duplicate.
    if (!g_urlRegistered) {
        g_urlRegistered = true;
        static const EventTypeSpec kEvents[] = { { kEventClassHIObject, kEventHIObjectConstruct },
            { kEventClassHIObject, kEventHIObjectInitialize }, { kEventClassHIObject, kEventHIObjectDestruct },
            { kEventClassToolbarItem, kEventToolbarItemGetPersistentData },
            { kEventClassToolbarItem, kEventToolbarItemPerformAction },
            { kEventClassToolbarItem, kEventToolbarItemCreateCustomView } };
        (void)HIObjectRegisterSubclass(CFSTR("com.brellansoftware.customURLtoolbaritem"), kHIToolbarItemClassID, 0,
            custom_url_handler, std::size(kEvents), kEvents, nullptr, nullptr);  // once per run
    }
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), 0, &event) != noErr)
        return nullptr;
    SetEventParameter(event, kEventParamToolbarItemIdentifier, typeCFStringRef, sizeof identifier, &identifier);
    // Address items share one identifier, so without this attribute a toolbar could not hold
    // several of them.
    const UInt32 attributes = kHIToolbarItemAllowDuplicates;
    SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes);
    // Leaving the parameter out, not setting it to null, is how the initialize case learns that no
    // address was given.
    if (configData)
        SetEventParameter(event, kEventParamToolbarItemConfigData, typeCFTypeRef, sizeof configData, &configData);
    HIToolbarItemRef item = nullptr;
    if (HIObjectCreate(CFSTR("com.brellansoftware.customURLtoolbaritem"), event, &item) != noErr)
        item = nullptr;
    // Released on success and failure alike, since the event was needed just for the creation.
    ReleaseEvent(event);
    return item;
}

// Null stands for every failure: no name, no such resource, no file reference, or a refused
// registration.
IconRef RegisterToolbarIcon(OSType creator, OSType type, const char* fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    std::string name = fileName;
    // Split at the last dot: "fonts.icns" becomes "fonts" and "icns", and "a.b.icns" becomes "a.b"
    // and "icns". A name without a dot is looked up with an empty extension.
    const auto dot = name.rfind('.');
    const std::string path = dot == std::string::npos ? lv::bundle_resource_path(name, "")
                                                      : lv::bundle_resource_path(name.substr(0, dot), name.substr(dot + 1));
    if (path.empty())
        return nullptr;
    FSRef ref;
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr)
        return nullptr;
    IconRef icon = nullptr;
    return RegisterIconRefFromFSRef(creator, type, &ref, &icon) == noErr ? icon : nullptr;
}

// When several popups are visible, the first in this list is returned. Entries may be null, so
// each is tested before its visibility is asked for.
WindowRef FindVisiblePopupWindow()
{
    const PopupWindowSet& p = gPopupWindows;
    const WindowRef order[] = { p.opacityToolbarPopup, p.floatingPalettes[0], p.colorPopup, p.primarySliderPopup,
        p.secondarySliderPopup, p.fillTypePopup, p.opacityMaskPopup, p.bumpMapPopup, p.floatingPalettes[1],
        p.floatingPalettes[2], p.floatingPalettes[3], p.floatingPalettes[4], p.floatingPalettes[5],
        p.floatingPalettes[6] };
    for (WindowRef w : order) {
        if (w && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

// Returns the toolbars to their state before creation, so that CreateToolbarWindow builds a new
// window. The class and icon flags stay set, because those registrations outlive the window.
void lv::reset_toolbars()
{
    // The window is checked before disposal, as the global may still name one that was disposed
    // elsewhere.
    if (gToolbarWindow && IsValidWindowPtr(gToolbarWindow))
        DisposeWindow(gToolbarWindow);
    gToolbarWindow = nullptr;
    gPanelPaletteView = nullptr;
    gGlyphPopupView = nullptr;
    gDistortionsGridMenu = nullptr;
    gContainersGridMenu = nullptr;
    SetToolbarClientActions({});
    g_opener = confirm_and_open;
}
