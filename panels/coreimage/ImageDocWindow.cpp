/*
 * Opens picture files in windows of their own, each with an effects switch, exposure and
 * saturation sliders, a soft-proof profile popup and a save button under the picture. A window's
 * state sits in one heap-held record in a shared list, and the event handlers carry the window and
 * look the record up there. A changed control writes to the image document, then the picture is
 * composed offscreen and copied to the window. Setting the controls from the document runs under a
 * flag that makes their handlers ignore the events this causes. Closing frees timer, menu and
 * window before the record goes.
 */
#include "panels/coreimage/ImageDocWindow.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "platform/cf/CFString.h"
#include "platform/coreimage/CISoftProof.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Sound.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr SInt16 kViewWidth = 640, kViewHeight = 440, kBandHeight = 64;
constexpr SInt32 kSliderSteps = 1000;
constexpr MenuID kFirstProfileMenuID = 2500;

// One open document with its window. Nothing here frees the timer, menu or window on destruction,
// so a record whose window was built has to leave the list through close_document. The slider
// ranges are fallbacks, used when the filters' attributes give no usable range.
struct DocWindow {
    lv::ImageDoc doc;
    WindowRef window = nullptr;
    ControlRef effects = nullptr, exposure = nullptr, saturation = nullptr, profiles = nullptr, save = nullptr;
    MenuRef profileMenu = nullptr;
    MenuID menuID = 0;
    EventLoopTimerRef showingTimer = nullptr;
    std::vector<CIProfileInfo> offered; // the popup's items after "No Profile"
    double exposureLo = -10, exposureHi = 10, saturationLo = 0, saturationHi = 2;
    // True while sync_controls sets values, so the handlers don't write rounded slider positions
    // back into the document.
    bool syncing = false;
};

// The list holds pointers, so a DocWindow keeps its address when the vector grows, and references
// to it stay valid while other documents open.
std::vector<std::unique_ptr<DocWindow>>& documents()
{
    static std::vector<std::unique_ptr<DocWindow>> list;
    return list;
}

// Handlers and the timer pass a WindowRef through here instead of keeping a DocWindow pointer.
// After a close the lookup gives null and the late callback does nothing.
DocWindow* document_of(WindowRef w)
{
    for (auto& d : documents())
        if (d->window == w)
            return d.get();
    return nullptr;
}

// The caller releases the result. It is null when the bytes are not valid UTF-8, hence the null
// tests around its uses.
CFStringRef cf(const std::string& text) { return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8); }

// Maps a value to a slider step from 0 to 1000, clamping values outside the range. With -10 to 10,
// an exposure of 0 gives 0.5 * 1000 = 500. An empty range gives 0 rather than a division by zero.
SInt32 position(double v, double lo, double hi)
{
    return hi > lo ? SInt32(std::lround(std::clamp((v - lo) / (hi - lo), 0.0, 1.0) * kSliderSteps)) : 0;
}

// The inverse of position: step 750 on -10 to 10 gives -10 + 20 * 750 / 1000 = 5.
double value_at(SInt32 p, double lo, double hi) { return lo + (hi - lo) * p / double(kSliderSteps); }

// The picture fitted into the view area, centred, on grey.
void draw_image(DocWindow& d)
{
    if (!d.window)
        return;
    CGrafPtr windowPort = GetWindowPort(d.window);
    const Rect area { 0, 0, kViewHeight, kViewWidth };
    StSaveGWorld saved;
    GWorldPtr world = nullptr;
    // Composing offscreen keeps the grey from flashing in the window on each slider step. When no
    // world can be made, the window keeps its old content.
    if (NewGWorld(&world, 32, &area, nullptr, nullptr, 0) != noErr || !world)
        return;
    SetGWorld(world, nullptr);
    RGBColor grey { 0xBFFF, 0xBFFF, 0xBFFF };
    RGBForeColor(&grey);
    PaintRect(&area);
    ForeColor(blackColor);
    if (const CIImageRef image = d.doc.currentImage()) {
        const CIRect e = image->extent();
        // The 1.0 caps the scale, so small pictures are centred at their own size and never
        // enlarged. A 1280 by 440 picture gets min(1, 0.5, 1) = 0.5, so it is drawn 640 by 220
        // with x = 0 and y = 110.
        const double scale = std::min({ 1.0, kViewWidth / e.width, kViewHeight / e.height });
        const double w = std::floor(e.width * scale), h = std::floor(e.height * scale);
        const double x = std::floor((kViewWidth - w) / 2), y = std::floor((kViewHeight - h) / 2);
        auto fit = CIFilter::filterWithName(scale < 1 ? "CILanczosScaleTransform" : "CIAffineTransform");
        (void)fit->setValue("inputImage", image); // the two filters' own keys
        if (scale < 1)
            (void)fit->setValue("inputScale", scale);
        else
            (void)fit->setValue("inputTransform", CIAffine {});
        // The extent need not start at zero, so its scaled origin is subtracted. At scale 0.5, an
        // extent starting at x = 100 lies at 50 after scaling and has to move by x - 50.
        auto move = CIFilter::filterWithName("CIAffineTransform");
        (void)move->setValue("inputImage", fit->outputImage());
        (void)move->setValue("inputTransform", CIAffine::translation(x - e.x * scale, y - e.y * scale));
        // The row length is passed separately because a world's rows can be padded beyond 640 * 4
        // bytes.
        PixMapHandle pm = GetGWorldPixMap(world);
        CIContext::drawIntoARGB32(move->outputImage(), { 0, 0, double(kViewWidth), double(kViewHeight) },
            reinterpret_cast<std::uint32_t*>(GetPixBaseAddr(pm)), kViewWidth, kViewHeight,
            std::size_t(GetPixRowBytes(pm)), 0, 0);
    }
    // CopyBits works with the current port's colours, so the window's port is made current before
    // the copy.
    SetGWorld(windowPort, nullptr);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(windowPort), &area, &area, srcCopy, nullptr);
    DisposeGWorld(world);
    // Drawing also happens outside the window's draw event, from sliders and the timer, so the
    // port's buffer is flushed to show the result at once.
    QDFlushPortBuffer(windowPort, nullptr);
}

// The controls show the document's settings (after an undo too).
void sync_controls(DocWindow& d)
{
    d.syncing = true;
    if (d.effects)
        SetControl32BitValue(d.effects, d.doc.switchState() ? 1 : 0);
    if (d.exposure)
        SetControl32BitValue(d.exposure, position(d.doc.exposure(), d.exposureLo, d.exposureHi));
    if (d.saturation)
        SetControl32BitValue(d.saturation, position(d.doc.saturation(), d.saturationLo, d.saturationHi));
    if (d.profiles) {
        // Item 1 is "No Profile" and offered[i] is item i + 2, so the first profile is item 2. A
        // document profile that is not offered leaves item 1 chosen; if a path is listed twice,
        // the last one wins.
        SInt32 item = 1;
        for (std::size_t i = 0; i < d.offered.size(); ++i)
            if (d.offered[i].path == d.doc.profile())
                item = SInt32(i) + 2;
        SetControl32BitValue(d.profiles, item);
        // The popup shows the chosen profile's name.
        if (CFStringRef t = cf(item == 1 ? std::string("No Profile") : d.offered[std::size_t(item - 2)].name)) {
            (void)SetControlTitleWithCFString(d.profiles, t); // the title is only a label
            CFRelease(t);
        }
    }
    d.syncing = false;
}

// Gives the lower-case text after the last dot, so "photo.JPG" gives "jpg". A name without a dot
// gives an empty string, which save_as turns into TIFF.
std::string extension_of(const std::string& name)
{
    const auto dot = name.rfind('.');
    std::string e = dot == std::string::npos ? std::string {} : name.substr(dot + 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

// The picture is drawn again once the main loop has run the window system's paint (a
// showing, or the end of a dialog over the window, fills it with its background).
void showing_timer(EventLoopTimerRef timer, void* window)
{
    (void)RemoveEventLoopTimer(timer); // once
    if (DocWindow* d = document_of(static_cast<WindowRef>(window))) {
        // Clearing the field lets redraw_soon install a new timer, and keeps close_document from
        // removing this one again.
        d->showingTimer = nullptr;
        draw_image(*d);
    }
}

void redraw_soon(DocWindow& d)
{
    // One pending timer serves several requests. It is installed as a repeating timer, so
    // showing_timer has to remove it on its first run.
    if (!d.showingTimer)
        (void)InstallEventLoopTimer(GetCurrentEventLoop(), 0.3, 0.3, showing_timer, d.window, &d.showingTimer); // else it shows at the next change
}

// Save As: the name's extension chooses the format (TIFF when it names none of them).
void save_as(DocWindow& d)
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return;
    options.windowTitle = CFSTR("Save Image");
    std::string start = d.doc.path();
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path as
    // the name.
    start = start.substr(start.rfind('/') + 1);
    options.saveFileName = cf(start);
    NavDialogRef dialog = nullptr;
    const OSStatus made
        = NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("TIFF"), FOUR_CHAR_CODE("ZQLR"), nullptr, nullptr, &dialog);
    if (options.saveFileName)
        CFRelease(options.saveFileName);
    if (made != noErr)
        return;
    NavReplyRecord reply;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        if (reply.validRecord && reply.saveFileName) {
            const std::vector<std::string> folders = lv::file_list_paths(reply.selection);
            char name[1024] = {};
            (void)CFStringGetCString(reply.saveFileName, name, sizeof name, kCFStringEncodingUTF8); // a long name is cut
            // For a save, the selection holds the folder and the name comes separately, so both
            // are needed to form the path.
            if (!folders.empty() && name[0]) {
                const std::string ext = extension_of(name);
                const std::string uti = ext == "png" ? "public.png" : ext == "jpg" || ext == "jpeg" ? "public.jpeg"
                                                                                                   : "public.tiff";
                if (d.doc.writeToFile(folders.front() + "/" + name, uti) != 0)
                    SysBeep(1); // nothing was written; an old file is left as it was
                else if (d.window) {
                    if (CFStringRef t = cf(name)) {
                        (void)SetWindowTitleWithCFString(d.window, t); // the title is only a label
                        CFRelease(t);
                    }
                }
            }
        }
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    // Runs after a cancel or a failed write too, since the dialog may have covered the picture;
    // the timer then repeats the drawing after the window system's own paint.
    sync_controls(d);
    draw_image(d);
    redraw_soon(d);
}

OSStatus control_hit(EventHandlerCallRef, EventRef event, void* data)
{
    DocWindow* d = document_of(static_cast<WindowRef>(data));
    ControlRef c = nullptr;
    (void)GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof c, nullptr, &c);
    // The test for a null control matters because a control that could not be created is null in
    // the record too, and would match it.
    if (!d || !c || d->syncing)
        return eventNotHandledErr;
    if (c == d->effects)
        d->doc.setSwitchState(GetControl32BitValue(c) != 0);
    else if (c == d->save) {
        // save_as redraws the picture itself, so this branch returns before the drawing below.
        save_as(*d);
        return noErr;
    } else
        return eventNotHandledErr;
    draw_image(*d);
    return noErr;
}

void slider_moved(ControlRef c, ControlPartCode)
{
    // The slider callback receives only the control, so its document is found by comparing the
    // control with those of each record.
    for (auto& p : documents()) {
        DocWindow& d = *p;
        if (d.syncing)
            continue;
        if (c == d.exposure) {
            d.doc.setExposure(value_at(GetControl32BitValue(c), d.exposureLo, d.exposureHi));
        } else if (c == d.saturation) {
            d.doc.setSaturation(value_at(GetControl32BitValue(c), d.saturationLo, d.saturationHi));
        } else {
            continue;
        }
        // Moving a slider shows its effect: the switch goes on with it.
        if (!d.doc.switchState()) {
            d.doc.setSwitchState(true);
            sync_controls(d);
        }
        draw_image(d);
    }
}

void apply_profile(DocWindow* d, SInt32 item);

OSStatus profile_chosen(EventHandlerCallRef, EventRef, void* data)
{
    DocWindow* d = document_of(static_cast<WindowRef>(data));
    // Setting the popup's value in sync_controls raises this same event; without the flag,
    // apply_profile and sync_controls would call each other again.
    if (!d || d->syncing)
        return noErr;
    apply_profile(d, GetControl32BitValue(d->profiles));
    return noErr;
}

// A press on the popup opens its menu at the popup, the chosen profile checked.
OSStatus profile_click(EventHandlerCallRef, EventRef, void* data)
{
    DocWindow* d = document_of(static_cast<WindowRef>(data));
    if (!d || !d->profiles || !d->profileMenu)
        return eventNotHandledErr;
    // The menu opens in global coordinates, while the control's bounds are relative to the
    // window's content, so the two origins are added.
    Rect content {}, at {};
    GetWindowBounds(d->window, kWindowContentRgn, &content);
    GetControlBounds(d->profiles, &at);
    const SInt32 current = GetControl32BitValue(d->profiles);
    const long chosen = PopUpMenuSelect(d->profileMenu, SInt16(content.top + at.top), SInt16(content.left + at.left),
        SInt16(current));
    // The low word is the item and the high word the menu ID. A menu closed without a choice gives
    // 0, which leaves the profile alone.
    const SInt32 item = SInt32(chosen & 0xFFFF);
    if (item >= 1)
        apply_profile(d, item);
    return noErr;
}

// Takes a menu item number from either popup handler. Item 2 picks offered[0]; item 1, or a number
// past the list, clears the profile. Choosing any item, "No Profile" included, turns the effects
// on.
void apply_profile(DocWindow* d, SInt32 item)
{
    const bool none = item < 2 || std::size_t(item - 2) >= d->offered.size();
    const CIProfileInfo* p = none ? nullptr : &d->offered[std::size_t(item - 2)];
    d->doc.setProfile(p ? p->path : std::string {}, p ? p->name : "No Profile");
    if (!d->doc.switchState())
        d->doc.setSwitchState(true);
    sync_controls(*d);
    draw_image(*d);
}

// Frees what the record refers to, then the record itself, so DocWindow and ImageDoc pointers for
// this window are invalid afterwards. A window not in the list is left alone.
void close_document(WindowRef w)
{
    auto& list = documents();
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->window == w) {
            if ((*it)->showingTimer)
                (void)RemoveEventLoopTimer((*it)->showingTimer); // a timer that is gone needs no removing
            if ((*it)->profileMenu) {
                // The menu leaves the menu list before it is disposed, so the list never refers to
                // a freed menu. This also makes its ID free for unused_menu_id.
                DeleteMenu((*it)->menuID);
                DisposeMenu((*it)->profileMenu);
            }
            if (IsValidWindowPtr(w))
                DisposeWindow(w);
            list.erase(it);
            // The erase has made the iterator invalid, so the loop must not go on.
            return;
        }
}

OSStatus window_event(EventHandlerCallRef call, EventRef event, void* data)
{
    auto* w = static_cast<WindowRef>(data);
    DocWindow* d = document_of(w);
    if (!d)
        return eventNotHandledErr;
    if (GetEventKind(event) == kEventWindowDrawContent) {
        // The standard drawing runs first; done afterwards, it could paint over the picture.
        const OSStatus base = CallNextEventHandler(call, event);
        draw_image(*d);
        return base;
    }
    if (GetEventKind(event) == kEventWindowClose) {
        // The record is gone after this call, so d must not be used again.
        close_document(w);
        return noErr;
    }
    return eventNotHandledErr;
}

ControlRef make_slider(WindowRef w, const Rect& r, SInt32 value)
{
    ControlRef c = nullptr;
    // Live tracking is on, so slider_moved runs during the drag and not just at its end.
    if (CreateSliderControl(w, &r, value, 0, kSliderSteps, kControlSliderDoesNotPoint, 0, true, slider_moved, &c)
        != noErr)
        return nullptr;
    return c;
}

void make_label(WindowRef w, const Rect& r, const char* text)
{
    ControlRef c = nullptr;
    CFStringRef t = cf(text);
    (void)CreateStaticTextControl(w, &r, t, nullptr, &c); // a missing label is only missing
    if (t)
        CFRelease(t);
}

// Tries 2500 to 2699. GetMenuHandle only finds menus in the menu list, so each profile menu has to
// be inserted before the next window asks for an ID. The result 0 means none is free, and the
// window then has no popup.
MenuID unused_menu_id()
{
    for (MenuID id = kFirstProfileMenuID; id < kFirstProfileMenuID + 200; ++id)
        if (!GetMenuHandle(id))
            return id;
    return 0;
}

bool build_window(DocWindow& d)
{
    // Counts windows tried, not windows open. The left edge runs 120, 144 and so on to 288, and
    // the ninth window starts at 120 again.
    static int opened = 0;
    // Below the toolbar and the document window's menu bar, each next one a step down.
    const SInt16 left = SInt16(120 + 24 * (opened % 8)), top = SInt16(170 + 24 * (opened % 8));
    ++opened;
    const Rect bounds { top, left, SInt16(top + kViewHeight + kBandHeight), SInt16(left + kViewWidth) };
    if (CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowStandardHandlerAttribute, &bounds,
            &d.window)
        != noErr)
        return false;
    const std::string path = d.doc.path();
    if (CFStringRef t = cf(path.substr(path.rfind('/') + 1))) {
        (void)SetWindowTitleWithCFString(d.window, t); // the title is only a label
        CFRelease(t);
    }
    static const EventTypeSpec kEvents[] = { { kEventClassWindow, kEventWindowDrawContent },
        { kEventClassWindow, kEventWindowClose } };
    (void)InstallWindowEventHandler(d.window, window_event, 2, kEvents, d.window, nullptr); // else it shows nothing
    static const EventTypeSpec kHit { kEventClassControl, kEventControlHit };
    // The first control row starts at 452. The second, at y + 26, ends at 498, inside the content
    // height of 440 + 64 = 504.
    const SInt16 y = SInt16(kViewHeight + 12);
    // The sliders' ranges come from the filters' attributes.
    for (const auto& [filter, key, lo, hi] : { std::tuple { "CIExposureAdjust", "inputEV", &d.exposureLo, &d.exposureHi },
             std::tuple { "CIColorControls", "inputSaturation", &d.saturationLo, &d.saturationHi } }) {
        // The ranges must be read before the sliders are made, since their starting positions are
        // computed from them.
        if (auto f = CIFilter::filterWithName(filter))
            for (const CIAttribute& a : f->attributes().inputs)
                if (a.key == key && a.sliderMax > a.sliderMin) {
                    *lo = a.sliderMin;
                    *hi = a.sliderMax;
                }
    }
    const Rect effectsBox { y, 10, SInt16(y + 18), 90 };
    if (CreateCheckBoxControl(d.window, &effectsBox, CFSTR("Effects"), 0, true, &d.effects) == noErr && d.effects)
        (void)InstallControlEventHandler(d.effects, control_hit, 1, &kHit, d.window, nullptr); // else it does nothing
    make_label(d.window, { y, 96, SInt16(y + 16), 156 }, "Exposure");
    d.exposure = make_slider(d.window, { y, 156, SInt16(y + 18), 300 }, position(0, d.exposureLo, d.exposureHi));
    make_label(d.window, { y, 310, SInt16(y + 16), 374 }, "Saturation");
    d.saturation = make_slider(d.window, { y, 374, SInt16(y + 18), 520 }, position(1, d.saturationLo, d.saturationHi));
    const Rect saveBox { SInt16(y + 26), SInt16(kViewWidth - 110), SInt16(y + 46), SInt16(kViewWidth - 10) };
    if (CreatePushButtonControl(d.window, &saveBox, CFSTR("Save As..."), &d.save) == noErr && d.save)
        (void)InstallControlEventHandler(d.save, control_hit, 1, &kHit, d.window, nullptr); // else it does nothing
    // The soft-proof profiles: display and printer profiles of RGB, CMYK or grey.
    d.menuID = unused_menu_id();
    // A Pascal string: the first byte holds the length, 7, and the characters follow.
    Str255 title {};
    title[0] = 7;
    std::copy_n("Profile", 7, title + 1);
    d.profileMenu = d.menuID ? NewMenu(d.menuID, title) : nullptr;
    if (d.profileMenu) {
        (void)AppendMenuItemTextWithCFString(d.profileMenu, CFSTR("No Profile"), 0, 0, nullptr); // the first choice
        for (const CIProfileInfo& p : CIListProfiles(CIDefaultProfileFolders())) {
            const bool device = p.profileClass == FOUR_CHAR_CODE("mntr") || p.profileClass == FOUR_CHAR_CODE("prtr");
            const bool space = p.colorSpace == FOUR_CHAR_CODE("RGB ") || p.colorSpace == FOUR_CHAR_CODE("CMYK")
                || p.colorSpace == FOUR_CHAR_CODE("GRAY");
            if (!device || !space)
                continue;
            // The menu item and the offered entry are added together, which keeps item numbers and
            // indexes in step. A name that can't be converted is left out of both.
            if (CFStringRef t = cf(p.name)) {
                (void)AppendMenuItemTextWithCFString(d.profileMenu, t, 0, 0, nullptr); // a missing item is only missing
                CFRelease(t);
                d.offered.push_back(p);
            }
        }
        // The popup is created from the menu's ID, so the menu has to be in the menu list first.
        // Inserting it as hierarchical keeps it out of the menu bar.
        InsertMenu(d.profileMenu, kInsertHierarchicalMenu);
        make_label(d.window, { SInt16(y + 28), 10, SInt16(y + 44), 80 }, "Soft proof");
        const Rect popup { SInt16(y + 26), 84, SInt16(y + 46), 380 };
        if (CreatePopupButtonControl(d.window, &popup, nullptr, d.menuID, false, -1, 0, 0, &d.profiles)
                == noErr
            && d.profiles) {
            // The control's value is an item number and is held within these limits, so they are
            // set before sync_controls chooses an item.
            SetControl32BitMinimum(d.profiles, 1);
            SetControl32BitMaximum(d.profiles, CountMenuItems(d.profileMenu));
            static const EventTypeSpec kChosen { kEventClassControl, kEventControlValueFieldChanged };
            (void)InstallControlEventHandler(d.profiles, profile_chosen, 1, &kChosen, d.window, nullptr); // else no choice
            static const EventTypeSpec kClick { kEventClassControl, kEventControlClick };
            (void)InstallControlEventHandler(d.profiles, profile_click, 1, &kClick, d.window, nullptr); // else no menu
        }
    }
    sync_controls(d);
    return true;
}

} // namespace

namespace lv {

WindowRef open_image_document(const std::string& path)
{
    auto d = std::make_unique<DocWindow>();
    // The file is read before a window exists, so an unreadable one leaves nothing to undo.
    if (d->doc.readFromFile(path) != 0)
        return nullptr;
    DocWindow& doc = *d;
    // Listed before the window is built, so handlers that run during building can find the record.
    documents().push_back(std::move(d));
    if (!build_window(doc)) {
        // build_window fails only when the window itself can't be made, so there is no menu or
        // timer to free and dropping the record is enough.
        documents().pop_back();
        return nullptr;
    }
    ShowWindow(doc.window);
    SelectWindow(doc.window);
    draw_image(doc);
    redraw_soon(doc);
    return doc.window;
}

// The list owns the returned document; the pointer is good only until the window closes. Null
// means the window is not an image document's.
ImageDoc* image_document_of(WindowRef window)
{
    DocWindow* d = document_of(window);
    return d ? &d->doc : nullptr;
}

void reset_image_documents()
{
    // close_document erases the record with this window, so the list shrinks on each pass and the
    // loop ends.
    while (!documents().empty())
        close_document(documents().back()->window);
}

}

void OpenImageDocument()
{
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return;
    options.windowTitle = CFSTR("Open Image");
    NavDialogRef dialog = nullptr;
    if (NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog) != noErr)
        return;
    NavReplyRecord reply;
    if (NavDialogRun(dialog) == noErr && NavDialogGetReply(dialog, &reply) == noErr) {
        // Each chosen file gets its own window, and one that fails only beeps while the rest still
        // open.
        if (reply.validRecord)
            for (const std::string& path : lv::file_list_paths(reply.selection))
                if (!lv::open_image_document(path))
                    SysBeep(1); // not a picture this program reads
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
}

namespace {
// Constructed at program start, this registers the closing of all image documents with the reset
// registry.
const lv::RegisterReset g_reset_image_documents("image documents", 47, lv::reset_image_documents);
}
