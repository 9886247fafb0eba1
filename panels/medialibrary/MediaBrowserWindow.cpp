// The media-library panel's window and controller: the tabs' lists, the thumbnails, and
// the buttons that open, import and place what the user picked.
#include "panels/MediaBrowser.h"

#include "cocoa/CocoaServices.h"
#include "cocoa/DroppedText.h"
#include "cocoa/text/EditorCalls.h"
#include "documents/OpenModeFlags.h"
#include "foundation/AppleEventLaunching.h"
#include "foundation/ResetRegistry.h"
#include "foundation/geometry/RectFitting.h"
#include "model/CurrentObject.h"
#include "model/WindowControlBlock.h"
#include "panels/ContainerPopupButton.h"
#include "panels/medialibrary/DocumentThumbnails.h"
#include "platform/cf/CFString.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "views/ViewServices.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// A Rect is top, left, bottom, right: the content starts 660 points wide and 380 high.
constexpr Rect kInitialContent = { 150, 150, 150 + 380, 150 + 660 };
constexpr double kItemSize = 96.0;
constexpr SInt16 kLabelHeight = 14;
// Room for two rows of controls: the first starts 10 points below the footer's top, the second 38,
// and a 20-point control in it ends at 58.
constexpr SInt16 kFooterHeight = 66;
// Thumbnails made per pass of the main loop, and the pause between passes: the window
// stays answering while a large folder's pictures come in.
constexpr std::size_t kThumbnailsPerPass = 4;
// In seconds: with four thumbnails a pass, at most about 80 are made in a second.
constexpr EventTimerInterval kThumbnailInterval = 0.05;

// Each control gets one of these through SetControlCommandID, and HandleCommand answers it. The
// five check boxes of the song list share one command, because a change of any of them reads them
// all again.
enum : UInt32 {
    kCommandDocumentsTab = FOUR_CHAR_CODE("mdDc"),
    kCommandPhotosTab = FOUR_CHAR_CODE("mdPh"),
    kCommandMusicTab = FOUR_CHAR_CODE("mdMu"),
    kCommandOpen = FOUR_CHAR_CODE("mdOp"),
    kCommandImport = FOUR_CHAR_CODE("mdIm"),
    kCommandOpenTemplate = FOUR_CHAR_CODE("mdTp"),
    kCommandFillSelection = FOUR_CHAR_CODE("mdFl"),
    kCommandSongOptions = FOUR_CHAR_CODE("mdCk"),
    kCommandPlaceSongList = FOUR_CHAR_CODE("mdSL"),
};

struct MediaBrowserState {
    ZQMediaBrowserController* controller = nullptr;
};
// The sole owner of the shared controller: sharedBrowserWithDelegate fills it and
// reset_media_browser deletes what it holds.
MediaBrowserState g_media;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The search is a piece of text found anywhere in the caption or the path, whatever its case.
// Because the path counts, "beach" also finds a photo called 001.jpg in a folder named Beach.
bool matches(const std::string& search, const std::string& caption, const std::string& path)
{
    if (search.empty())
        return true;
    const std::string s = lower(search);
    return lower(caption).find(s) != std::string::npos || lower(path).find(s) != std::string::npos;
}

// The caller owns the string and must release it. Text that is not valid UTF-8 gives null.
CFStringRef cf(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

// The text as a Pascal string in the window's font, cut with an ellipsis to `width`.
void draw_caption(const std::string& text, const Rect& box)
{
    Str255 s {};
    // A Str255 holds 255 characters after its length byte; stopping at 250 leaves room for the
    // three dots added below.
    const std::size_t n = std::min<std::size_t>(text.size(), 250);
    s[0] = UInt8(n);
    std::copy_n(text.begin(), n, s + 1);
    const SInt16 width = SInt16(box.right - box.left - 4);
    if (StringWidth(s) > width) {
        // 12 points are set aside for the dots. The loop also stops at length 0, so a very narrow
        // box gets the dots alone; each ++s[0] then lengthens the string and names the place of
        // the new character.
        while (s[0] > 0 && StringWidth(s) + 12 > width)
            --s[0];
        s[++s[0]] = '.';
        s[++s[0]] = '.';
        s[++s[0]] = '.';
    }
    // Centred, but never nearer than 2 points to the left edge: a 60-point text in a 96-point box
    // starts 18 points in.
    const SInt16 left = SInt16(box.left + std::max(2, (box.right - box.left - StringWidth(s)) / 2));
    MoveTo(left, SInt16(box.bottom - 5)); // clear of the selection frame
    DrawString(s);
}

// Body and tab together are three quarters as high as the box's shorter side, and are centred. In
// a box 84 wide and 74 high the side is 74: the body runs from 16 to 64 below the top and the tab
// starts at 9, which leaves 9 points above and 10 below.
void draw_folder(const Rect& r)
{
    const SInt16 w = SInt16(r.right - r.left), h = SInt16(r.bottom - r.top);
    const SInt16 side = std::min(w, h);
    Rect body { SInt16(r.top + (h - side * 3 / 4) / 2 + side / 10), SInt16(r.left + (w - side) / 2), 0, 0 };
    body.bottom = SInt16(body.top + side * 3 / 4 - side / 10);
    body.right = SInt16(body.left + side);
    // The tab reaches 2 points into the body, so no gap can show between them. Both are painted
    // before either is framed, or the body's fill would cover the tab's lower outline.
    Rect tab { SInt16(body.top - side / 10), body.left, SInt16(body.top + 2), SInt16(body.left + side * 2 / 5) };
    RGBColor tan { 0xE6E6, 0xC8C8, 0x7878 };
    RGBForeColor(&tan);
    PaintRect(&tab);
    PaintRect(&body);
    ForeColor(blackColor);
    FrameRect(&tab);
    FrameRect(&body);
}

// Stands for a document whose thumbnail could not be made: a frame with a cross.
void draw_missing(const Rect& r)
{
    RGBColor grey { 0x9999, 0x9999, 0x9999 };
    RGBForeColor(&grey);
    FrameRect(&r);
    MoveTo(r.left, r.top);
    // A Rect's right and bottom edges lie just outside its pixels, while LineTo draws the pixel it
    // ends on, hence the − 1.
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    MoveTo(SInt16(r.right - 1), r.top);
    LineTo(r.left, SInt16(r.bottom - 1));
    ForeColor(blackColor);
}

void draw_playlist(const Rect& r, std::size_t tracks)
{
    Rect box = r;
    InsetRect(&box, SInt16((r.right - r.left) / 6), SInt16((r.bottom - r.top) / 6));
    RGBColor blue { 0xD0D0, 0xDCDC, 0xF4F4 };
    RGBForeColor(&blue);
    PaintRect(&box);
    ForeColor(blackColor);
    FrameRect(&box);
    // Four lines at sixths of the height leave the lowest part for the track count. In a box 50
    // points high they fall at 8, 16, 25 and 33, and the count's baseline at 45.
    for (SInt16 i = 1; i <= 4; ++i) {
        const SInt16 y = SInt16(box.top + i * (box.bottom - box.top) / 6);
        MoveTo(SInt16(box.left + 8), y);
        LineTo(SInt16(box.right - 8), y);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%zu", tracks);
    Rect label = box;
    label.top = SInt16(box.bottom - 18);
    draw_caption(text, label);
}

}

// ---- The window ------------------------------------------------------------------

class MediaBrowserWindow : public GridBrowserWindow {
public:
    // The window keeps a reference to the controller, which must outlive it. If the window itself
    // cannot be made, the constructor returns early and every control stays null. Controls are
    // created with empty bounds here and get their places from layoutControls, while tabChanged
    // decides which of them are seen.
    MediaBrowserWindow(ZQMediaBrowserController& controller)
        : GridBrowserWindow(controller, CFSTR("Media Browser"), kInitialContent, kItemSize)
        , m_controller(controller)
    {
        if (!GetWindowRef())
            return;
        // The grid is drawn into the port by the window, not by a view: an opaque pane over it
        // keeps the window's composing of its controls from painting the background there.
        Rect none {};
        if (CreateUserPaneControl(GetWindowRef(), &none, 0, &m_gridPane) == noErr)
            lv::set_view_opaque(m_gridPane, true);
        m_documents = radio("Documents", kCommandDocumentsTab);
        m_photos = radio("Photos", kCommandPhotosTab);
        m_music = radio("Music", kCommandMusicTab);
        Rect r {};
        (void)CreateEditUnicodeTextControl(GetWindowRef(), &r, CFSTR(""), false, nullptr, &m_search); // no search without it
        m_open = button("Open", kCommandOpen);
        m_import = button("Import", kCommandImport);
        m_template = button("Open as Template", kCommandOpenTemplate);
        m_fill = button("Fill Selection", kCommandFillSelection);
        m_number = check("Number", kCommandSongOptions);
        m_artist = check("Artist", kCommandSongOptions);
        m_time = check("Time", kCommandSongOptions);
        m_caps = check("All Caps", kCommandSongOptions);
        m_paragraph = check("Paragraph", kCommandSongOptions);
        m_place = button("Place Song List", kCommandPlaceSongList);
        // The song list's container: the picture of the current container shape, which
        // a press changes from the container grid.
        if (CreateUserPaneControl(GetWindowRef(), &none, 0, &m_container) == noErr && m_container) {
            // Small enough for the row of the button that places the list.
            m_containerButton.setIconSize(Point { 24, 28 });
            const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
            (void)InstallControlEventHandler(m_container, drawContainerButton, 1, &draw, this, nullptr); // undrawn without it
            // The window hands a press in its controls' area to the control under it.
            const EventTypeSpec click[] = { { kEventClassControl, kEventControlClick },
                { kEventClassMouse, kEventMouseDown } };
            (void)InstallControlEventHandler(m_container, clickContainerButton, 2, click, this, nullptr); // inert without it
        }
        // Comes last because the container's place depends on the width its button has after
        // setIconSize.
        layoutControls();
    }

    // Thumbnails are made a few at a time while any are asked for. The timer stops when the
    // queue is empty or the window hidden: a timer left running for nothing would wake an
    // idle program and keep every wait for the next event from running out.
    void startThumbnails()
    {
        // The controller calls this for each thumbnail it does not have yet, so a timer that
        // already runs must be left alone. A second one would overwrite m_timer, and the first
        // could no longer be removed.
        if (!m_timer)
            (void)InstallEventLoopTimer(GetCurrentEventLoop(), kThumbnailInterval, kThumbnailInterval, thumbnailTimer,
                this, &m_timer); // without it thumbnails come only with the cells' own requests
    }

    ~MediaBrowserWindow() override
    {
        // The timer holds a bare pointer to this window and would call into freed memory if it
        // outlived it.
        if (m_timer)
            (void)RemoveEventLoopTimer(m_timer); // a timer already gone needs no removing
    }

    // Shows the controls of the tab and marks its radio button.
    void tabChanged(ZQMediaBrowserController::Tab tab)
    {
        using Tab = ZQMediaBrowserController::Tab;
        // The radio buttons do not switch themselves, so the marks are set here for all three and
        // follow the tab really shown, also when it was changed by code and not by a click.
        const std::pair<ControlRef, Tab> radios[] = { { m_documents, Tab::Documents }, { m_photos, Tab::Photos },
            { m_music, Tab::Music } };
        for (const auto& [radio, itsTab] : radios)
            if (radio)
                SetControl32BitValue(radio, tab == itsTab);
        const bool music = tab == Tab::Music;
        // Open and Import serve both documents and photos; HandleCommand looks at the tab to tell
        // which is meant.
        for (ControlRef c : { m_open, m_import })
            show(c, !music);
        show(m_fill, tab == Tab::Photos);
        show(m_template, tab == Tab::Photos);
        for (ControlRef c : { m_number, m_artist, m_time, m_caps, m_paragraph, m_place, m_container })
            show(c, music);
        if (music)
            m_containerButton.setIconImageForCurContainer(); // the tool palette may have chosen another
    }

    // Keys typed in the search field stop here, so the grid does not act on them as well.
    // Everything else goes to the base class, with the focus settled before a click is handled and
    // the controls laid out after a change of bounds.
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override
    {
        if (event.GetClass() == kEventClassKeyboard && searchHasFocus()) {
            // The field takes the key first; the list follows what it then holds.
            (void)CallNextEventHandler(callRef, event);
            // Sent after every key, even an arrow key that leaves the text alone; setSearchString
            // ignores a text that is unchanged.
            m_controller.setSearchString(searchText());
            return noErr;
        }
        if (event.GetClass() == kEventClassMouse && event.GetKind() == kEventMouseDown)
            focusForClick(event);
        const OSStatus result = GridBrowserWindow::HandleEvent(callRef, event);
        if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowBoundsChanged)
            layoutControls();
        // Each showing reads the libraries again: documents saved meanwhile are listed.
        if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowShown)
            m_controller.reload();
        return result;
    }

    Boolean HandleCommand(const HICommand& command) override
    {
        using Tab = ZQMediaBrowserController::Tab;
        // −1 when nothing is selected; it must be tested before the cast to UInt32, which would
        // turn it into a huge index.
        const SInt32 selected = m_controller.selectedEntry();
        switch (command.commandID) {
        case kCommandDocumentsTab: m_controller.showTab(Tab::Documents); return true;
        case kCommandPhotosTab: m_controller.showTab(Tab::Photos); return true;
        case kCommandMusicTab: m_controller.showTab(Tab::Music); return true;
        case kCommandOpenTemplate:
            if (selected >= 0 && m_controller.currentTab() == Tab::Photos)
                (void)m_controller.openOrImportImageToZQDoc(UInt32(selected), false, true); // nothing to open: nothing sent
            // True even when nothing was opened: the command belongs to this window and should not
            // travel on to the base class.
            return true;
        case kCommandOpen:
        case kCommandImport: {
            const bool import = command.commandID == kCommandImport;
            if (selected < 0)
                return true;
            // The controller's methods check the tab and the entry's kind again, so the command
            // does nothing on the music tab or on a folder or album.
            if (m_controller.currentTab() == Tab::Documents)
                (void)m_controller.openOrImportZQDoc(UInt32(selected), import); // nothing to open: nothing sent
            else
                (void)m_controller.openOrImportImageToZQDoc(UInt32(selected), import);
            return true;
        }
        case kCommandFillSelection:
            ImportMediaBrowserSelection(gCurObjectHandle);
            return true;
        case kCommandSongOptions: {
            // A check box that could not be created counts as off. The boxes toggle themselves, so
            // their values are already the new ones when the command arrives.
            auto on = [](ControlRef c) { return c && GetControl32BitValue(c) != 0; };
            m_controller.setSongListOptions({ on(m_number), on(m_artist), on(m_time), on(m_caps) });
            gSongListAsParagraph = on(m_paragraph);
            return true;
        }
        case kCommandPlaceSongList: (void)m_controller.placeSongList(); return true;
        default: return GridBrowserWindow::HandleCommand(command);
        }
    }

private:
    ControlRef radio(const char* title, UInt32 command)
    {
        Rect r {};
        ControlRef c = nullptr;
        CFStringRef t = cf(title);
        // The false turns automatic toggling off: a click only sends the command, and the mark
        // moves when tabChanged sets it.
        if (CreateRadioButtonControl(GetWindowRef(), &r, t, 0, false, &c) == noErr && c)
            SetControlCommandID(c, command);
        CFRelease(t);
        return c;
    }

    ControlRef button(const char* title, UInt32 command)
    {
        Rect r {};
        ControlRef c = nullptr;
        CFStringRef t = cf(title);
        if (CreatePushButtonControl(GetWindowRef(), &r, t, &c) == noErr && c)
            SetControlCommandID(c, command);
        // The title is released whether or not the button was made; the control keeps what it
        // needs of it.
        CFRelease(t);
        return c;
    }

    ControlRef check(const char* title, UInt32 command)
    {
        Rect r {};
        ControlRef c = nullptr;
        CFStringRef t = cf(title);
        // The true makes the box flip by itself on a click, which the song options command relies
        // on when it reads the values.
        if (CreateCheckBoxControl(GetWindowRef(), &r, t, 0, true, &c) == noErr && c)
            SetControlCommandID(c, command);
        CFRelease(t);
        return c;
    }

    static void show(ControlRef c, bool shown)
    {
        if (c)
            (void)HIViewSetVisible(c, shown); // a control that is gone shows nothing either way
    }

    // Takes top before left, as a Rect does. Controls that could not be created are skipped, so
    // layoutControls need not test each one.
    static void place(ControlRef c, SInt16 top, SInt16 left, SInt16 width, SInt16 height = 20)
    {
        if (!c)
            return;
        const Rect r { top, left, SInt16(top + height), SInt16(left + width) };
        SetControlBounds(c, &r);
    }

    // The document and photo buttons and the song list's check boxes share the second row and
    // overlap there. That works because tabChanged never shows both groups at once; a new control
    // in this row has to be shown and hidden there too.
    void layoutControls()
    {
        Rect whole {};
        GetWindowPortBounds(GetWindowRef(), &whole);
        const SInt16 row1 = SInt16(whole.bottom - kFooterHeight + 10), row2 = SInt16(row1 + 28);
        if (m_gridPane) {
            // The pane covers the content above the footer, the part where the grid is drawn.
            const Rect grid { whole.top, whole.left, SInt16(whole.bottom - kFooterHeight), whole.right };
            SetControlBounds(m_gridPane, &grid);
        }
        place(m_documents, row1, 10, 96);
        place(m_photos, row1, 110, 76);
        place(m_music, row1, 190, 70);
        const SInt16 searchWidth = 200;
        // Follows the window's right edge but stops at 270, clear of the Music button, which ends
        // at 260. With the right edge at 660 the field starts at 450; at 440 it would be 230, so
        // 270 is used.
        place(m_search, row1, SInt16(std::max<SInt32>(270, whole.right - searchWidth - 10)), searchWidth, 22);
        place(m_open, row2, 10, 80);
        place(m_import, row2, 96, 80);
        place(m_fill, row2, 182, 110);
        place(m_template, row2, 298, 130);
        place(m_number, row2, 10, 80);
        place(m_artist, row2, 92, 66);
        place(m_time, row2, 160, 60);
        place(m_caps, row2, 222, 80);
        place(m_paragraph, row2, 304, 92);
        // Kept to the right of the Paragraph box, which ends at 396. With the right edge at 660
        // the button starts at 520.
        place(m_place, row2, SInt16(std::max<SInt32>(400, whole.right - 140)), 130);
        // Beside the button that places the list, as tall as the footer lets it be.
        place(m_container, SInt16(row2 - 2), SInt16(std::max<SInt32>(400, whole.right - 140) - m_containerButton.width() - 8),
            m_containerButton.width(), m_containerButton.iconSize().v);
    }

    // The pane is drawn with the window's port current: the picture and its arrow go
    // into the port at the pane's place.
    static OSStatus drawContainerButton(EventHandlerCallRef, EventRef, void* window)
    {
        // The window's own pointer, given when the handler was installed in the constructor.
        auto* self = static_cast<MediaBrowserWindow*>(window);
        Rect frame {};
        GetControlBounds(self->m_container, &frame);
        self->m_containerButton.drawWithFrame(frame, false);
        return noErr;
    }

    // A press on the container picture pops up the container grid beside it; the cell
    // chosen becomes the current container of the song lists and of the tool palette.
    static OSStatus clickContainerButton(EventHandlerCallRef, EventRef, void* window)
    {
        auto* self = static_cast<MediaBrowserWindow*>(window);
        Rect content {}, frame {};
        GetWindowBounds(self->GetWindowRef(), kWindowContentRgn, &content);
        GetControlBounds(self->m_container, &frame);
        // Control bounds are relative to the window's content; adding the content's origin gives
        // the place on the screen for tracking.
        OffsetRect(&frame, content.left, content.top);
        (void)self->m_containerButton.trackMouse(frame, gContainersGridMenu);
        (void)HIViewSetNeedsDisplay(self->m_container, true); // a view that is gone needs no drawing
        return noErr;
    }

    // A click in the search field gives it the keys; a click anywhere else takes them back
    // for the grid.
    void focusForClick(TCarbonEvent& event)
    {
        // Without a search field there is no focus to move, and without a mouse position no
        // telling where the click fell; the focus then stays as it is.
        HIPoint where {};
        if (!m_search || event.GetParameter(kEventParamMouseLocation, typeHIPoint, sizeof where, &where) != noErr)
            return;
        Rect content {}, field {};
        GetWindowBounds(GetWindowRef(), kWindowContentRgn, &content);
        GetControlBounds(m_search, &field);
        // The event gives the mouse in screen coordinates, the field's bounds are relative to the
        // content. A Point is vertical first, so y comes before x.
        const Point local { SInt16(SInt32(where.y) - content.top), SInt16(SInt32(where.x) - content.left) };
        if (PtInRect(local, &field))
            (void)SetKeyboardFocus(GetWindowRef(), m_search, kControlEditTextPart); // no field: no focus
        else
            (void)ClearKeyboardFocus(GetWindowRef()); // nothing focused: nothing to clear
    }

    // False when the field was never created, so the caller reaches searchText only with a field
    // that exists.
    bool searchHasFocus() const
    {
        ControlRef focus = nullptr;
        return m_search && GetKeyboardFocus(GetWindowRef(), &focus) == noErr && focus == m_search;
    }

    std::string searchText() const
    {
        CFStringRef text = nullptr;
        // The control hands out a string the caller must release. A failure gives an empty text,
        // which sets no filter.
        if (GetControlData(m_search, 0, kControlEditTextCFStringTag, sizeof text, &text, nullptr) != noErr || !text)
            return {};
        std::string s = lv::cfstring_utf8(text);
        CFRelease(text);
        return s;
    }

    static void thumbnailTimer(EventLoopTimerRef, void* window)
    {
        auto* self = static_cast<MediaBrowserWindow*>(window);
        // The order of the tests matters: for a hidden window nothing is drained and the paths
        // stay queued. Otherwise the timer stops at the first pass that finds the queue empty, one
        // pass after the last thumbnail.
        if (!IsWindowVisible(self->GetWindowRef()) || !self->m_controller.drainThumbnails(kThumbnailsPerPass)) {
            (void)RemoveEventLoopTimer(self->m_timer); // drawing the cells again asks for it again
            // startThumbnails installs a new timer only while this is null.
            self->m_timer = nullptr;
            return;
        }
        // Shows the thumbnails just made. Cells still without one ask again as they are drawn,
        // which moves them to the newest end of the queue, ahead of cells scrolled out of view.
        self->redraw();
    }

    ZQMediaBrowserController& m_controller;
    // Not null only while a timer is installed.
    EventLoopTimerRef m_timer = nullptr;
    ControlRef m_gridPane = nullptr;
    // Any of the controls below may be null if it could not be created; show, place and the loops
    // over them allow for that.
    ControlRef m_documents = nullptr, m_photos = nullptr, m_music = nullptr, m_search = nullptr;
    ControlRef m_open = nullptr, m_import = nullptr, m_fill = nullptr, m_template = nullptr;
    ControlRef m_number = nullptr, m_artist = nullptr, m_time = nullptr, m_caps = nullptr, m_paragraph = nullptr;
    ControlRef m_place = nullptr;
    ControlRef m_container = nullptr;
    ZQCustomPopUpButton m_containerButton;
};

// ---- The controller ----------------------------------------------------------------

ZQMediaBrowserController* ZQMediaBrowserController::sharedBrowserWithDelegate(void* delegate)
{
    // The delegate counts only in the call that creates the controller; later calls get the same
    // controller and their delegate is ignored.
    if (!g_media.controller) {
        g_media.controller = new ZQMediaBrowserController();
        g_media.controller->m_delegate = delegate;
    }
    return g_media.controller;
}

// Creates nothing: null until sharedBrowserWithDelegate has been called, and again after a reset.
ZQMediaBrowserController* ZQMediaBrowserController::sharedBrowser() { return g_media.controller; }

ZQMediaBrowserController::ZQMediaBrowserController()
    : m_queue(std::make_unique<ThumbnailQueue>())
{
    // Only a window that really exists is kept. The methods below test m_window before they use
    // it, so tabs, search and selection work without one.
    auto* made = new MediaBrowserWindow(*this);
    if (made->GetWindowRef())
        m_window = made;
    else
        delete made;
    // The libraries are read when the panel is first shown, not at the program's start.
    if (m_window)
        m_window->tabChanged(m_tab);
}

ZQMediaBrowserController::~ZQMediaBrowserController()
{
    // The window goes first: its timer calls drainThumbnails, which needs the cache and the queue.
    delete m_window;
    clearCache();
}

WindowRef ZQMediaBrowserController::window() const { return m_window ? m_window->GetWindowRef() : nullptr; }

// An empty path stands for the default place of that library, which loadTab looks up when it
// reads. The tab shown is read again at once.
void ZQMediaBrowserController::setLibraryFolders(const std::string& documents, const std::string& photoDatabase,
    const std::string& pictures, const std::string& music)
{
    m_documentsFolder = documents;
    m_photoDatabase = photoDatabase;
    m_picturesFolder = pictures;
    m_musicFolder = music;
    reload();
}

void ZQMediaBrowserController::reload()
{
    // All three libraries are marked unread, but only the current tab is read now; the others are
    // read when they are next shown. The cache is emptied too, so pictures whose files have
    // changed are made afresh, and failed ones get another try.
    m_documentsRead = m_photosRead = m_musicRead = false;
    clearCache();
    showTab(m_tab);
}

void ZQMediaBrowserController::clearCache()
{
    // A null picture in the cache records a thumbnail that could not be made, so there is nothing
    // to kill for it.
    for (auto& [path, picture] : m_cache)
        if (picture)
            KillPicture(picture);
    m_cache.clear();
    m_queue->clear();
}

// Reads the current tab's library once and then leaves it alone until reload marks it unread, so
// switching tabs does not go to the disk each time.
void ZQMediaBrowserController::loadTab()
{
    switch (m_tab) {
    case Tab::Documents:
        if (!m_documentsRead) {
            const ZQLibraryFolderParser parser = m_documentsFolder.empty() ? ZQLibraryFolderParser()
                                                                           : ZQLibraryFolderParser(m_documentsFolder);
            m_root = parser.parseDatabase();
            // The path holds positions in the old tree, which mean nothing in the new one.
            m_nodePath.clear();
            m_documentsRead = true;
        }
        break;
    case Tab::Photos:
        if (!m_photosRead) {
            const std::string database = m_photoDatabase.empty() ? lv::shotwell_database_path() : m_photoDatabase;
            // The default thumbnail folder belongs to the default database and is passed only with
            // it.
            m_albums = lv::read_shotwell_albums(database, m_photoDatabase.empty() ? lv::shotwell_thumbnail_folder() : "");
            // A database without albums, or none at all, leads to the pictures folder.
            if (m_albums.empty())
                m_albums = lv::read_pictures_folder(m_picturesFolder.empty() ? lv::pictures_folder_path() : m_picturesFolder);
            // One album is shown open: there is nothing to choose between.
            m_album = m_albums.size() == 1 ? 0 : -1;
            m_photosRead = true;
        }
        break;
    case Tab::Music:
        if (!m_musicRead) {
            m_playlists = lv::read_music_playlists(m_musicFolder.empty() ? lv::music_folder_path() : m_musicFolder);
            m_musicRead = true;
        }
        break;
    }
}

void ZQMediaBrowserController::showTab(Tab tab)
{
    // Set first, because loadTab and refilter both act on m_tab. Loading has to come before
    // refilter, which builds the entries from what was read.
    m_tab = tab;
    loadTab();
    if (m_window)
        m_window->tabChanged(tab);
    refilter();
}

// Follows the child positions down from the root: a path of 2, 0 is the first child of the root's
// third child. Null when there is no tree or a position no longer exists.
const LibraryFolderNode* ZQMediaBrowserController::currentNode() const
{
    const LibraryFolderNode* node = m_root.get();
    for (std::size_t child : m_nodePath) {
        if (!node || child >= node->children.size())
            return nullptr;
        node = &node->children[child];
    }
    return node;
}

// Rebuilds the entries of the level shown. The selection is a position in the old list and is
// dropped with it. Each entry also keeps its position in the unfiltered library: if only photos 3
// and 7 match, they become entries 0 and 1 with index 3 and 7. Folders and albums are listed
// whatever the search says.
void ZQMediaBrowserController::refilter()
{
    m_entries.clear();
    m_selected = -1;
    switch (m_tab) {
    case Tab::Documents:
        if (const LibraryFolderNode* node = currentNode()) {
            for (std::size_t i = 0; i < node->children.size(); ++i)
                m_entries.push_back({ Entry::Kind::Folder, node->children[i].name, {}, {}, i });
            for (std::size_t i = 0; i < node->images.size(); ++i) {
                const LibraryDocumentRecord& r = node->images[i];
                if (matches(m_search, r.caption, r.imagePath))
                    m_entries.push_back({ Entry::Kind::Document, r.caption, r.imagePath, r.imagePath, i });
            }
        }
        break;
    case Tab::Photos:
        // Below 0 no album is open and the albums themselves are the entries.
        if (m_album < 0) {
            for (std::size_t i = 0; i < m_albums.size(); ++i)
                m_entries.push_back({ Entry::Kind::Album, m_albums[i].name, {}, {}, i });
        } else if (std::size_t(m_album) < m_albums.size()) {
            const auto& photos = m_albums[std::size_t(m_album)].photos;
            for (std::size_t i = 0; i < photos.size(); ++i)
                if (matches(m_search, photos[i].caption, photos[i].imagePath))
                    m_entries.push_back({ Entry::Kind::Photo, photos[i].caption, photos[i].imagePath, photos[i].thumbPath, i });
        }
        break;
    case Tab::Music:
        for (std::size_t i = 0; i < m_playlists.size(); ++i)
            if (matches(m_search, m_playlists[i].name, m_playlists[i].path))
                m_entries.push_back({ Entry::Kind::Playlist, m_playlists[i].name, m_playlists[i].path, {}, i });
        break;
    }
    refresh();
}

void ZQMediaBrowserController::refresh()
{
    if (!m_window)
        return;
    // A new list starts at its top; the old scroll position could lie beyond its end.
    m_window->scrollIntoView(0);
    m_window->redraw();
}

void ZQMediaBrowserController::setSearchString(const std::string& text)
{
    // Rebuilding would drop the selection and the scroll position for nothing.
    if (text == m_search)
        return;
    m_search = text;
    refilter();
}

bool ZQMediaBrowserController::enterEntry(UInt32 index)
{
    if (index >= m_entries.size())
        return false;
    // The reference points into m_entries, which refilter clears, so it must not be used after
    // that call.
    const Entry& e = m_entries[index];
    // The entry's own index is stored, not the grid's, since it is the position in the library
    // that currentNode and the album list need.
    if (e.kind == Entry::Kind::Folder)
        m_nodePath.push_back(e.index);
    else if (e.kind == Entry::Kind::Album)
        m_album = SInt32(e.index);
    else
        return false;
    refilter();
    return true;
}

bool ZQMediaBrowserController::goUp()
{
    if (m_tab == Tab::Documents && !m_nodePath.empty())
        m_nodePath.pop_back();
    else if (m_tab == Tab::Photos && m_album >= 0 && m_albums.size() > 1)
        m_album = -1;
    else
        return false;
    refilter();
    return true;
}

// On the documents tab the names along the path are joined: one folder "Cards" gives "Lettrovane
// Documents > Cards". A position that no longer exists ends the title there, where currentNode
// gives null.
std::string ZQMediaBrowserController::levelTitle() const
{
    switch (m_tab) {
    case Tab::Documents: {
        std::string title = "Lettrovane Documents";
        const LibraryFolderNode* node = m_root.get();
        for (std::size_t child : m_nodePath) {
            if (!node || child >= node->children.size())
                break;
            node = &node->children[child];
            title += " > " + node->name;
        }
        return title;
    }
    case Tab::Photos:
        return m_album >= 0 && std::size_t(m_album) < m_albums.size() ? "Photos > " + m_albums[std::size_t(m_album)].name
                                                                        : "Photos";
    case Tab::Music: return "Playlists";
    }
    return {};
}

// Folders and albums are left out, so a level that holds only folders reads "0 documents".
UInt32 ZQMediaBrowserController::imageCount() const
{
    return UInt32(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return e.kind == Entry::Kind::Document || e.kind == Entry::Kind::Photo || e.kind == Entry::Kind::Playlist;
    }));
}

std::string ZQMediaBrowserController::imageCountString() const
{
    const UInt32 n = imageCount();
    const char* word = m_tab == Tab::Documents ? (n == 1 ? "document" : "documents")
        : m_tab == Tab::Photos                 ? (n == 1 ? "photo" : "photos")
                                               : (n == 1 ? "playlist" : "playlists");
    return std::to_string(n) + " " + word;
}

std::string ZQMediaBrowserController::headerText() const
{
    // The same conditions as in goUp: the "< " appears exactly when there is a level to go back
    // to.
    const bool nested = (m_tab == Tab::Documents && !m_nodePath.empty())
        || (m_tab == Tab::Photos && m_album >= 0 && m_albums.size() > 1);
    std::string text = (nested ? "< " : "") + levelTitle() + "    " + imageCountString();
    if (m_tab == Tab::Documents && !m_root)
        text = "No \"Lettrovane Documents\" folder in your Documents folder";
    else if (m_tab == Tab::Music && m_selected >= 0)
        text += "    " + m_entries[std::size_t(m_selected)].caption;
    return text;
}

SInt16 ZQMediaBrowserController::footerHeight() const { return kFooterHeight; }

// −1 clears the selection. Together with refilter this keeps m_selected either −1 or a valid
// position in m_entries, and other methods index with it after testing only that it is not
// negative.
bool ZQMediaBrowserController::selectEntry(SInt32 index)
{
    if (index < -1 || index >= SInt32(m_entries.size()))
        return false;
    m_selected = index;
    if (m_window)
        m_window->redraw();
    return true;
}

// The first click of a pair has already selected the item. Entering a folder or album rebuilds the
// list, so nothing is selected afterwards.
void ZQMediaBrowserController::chooseItem(UInt32 index, UInt32 clicks)
{
    (void)selectEntry(SInt32(index)); // the grid gives only its own items
    // A double click goes into a folder or album; on a document it opens nothing.
    if (clicks >= 2)
        (void)enterEntry(index);
}

// The open event carries only the file; how it is to be opened travels in the three globals, which
// must therefore be set before the event is sent. True means that the event was sent, not that the
// document opened.
bool ZQMediaBrowserController::sendOpen(const std::string& path, bool forImport, bool asTemplate)
{
    gImportFlag = forImport;
    gOpenAsTemplateFlag = 0;
    gImportObjectsFlag = 0;
    CFStringRef text = cf(path.c_str());
    FSSpec fileSpec {};
    const OSStatus made = MakeFSSpecFromPath(text, &fileSpec);
    // The string is null for a path that is not valid UTF-8, and CFRelease does not accept null.
    if (text)
        CFRelease(text);
    if (made != noErr)
        return false;
    if (asTemplate) {
        // The editor's text goes back into its object before a new document takes the
        // front.
        CloseCocoaTextEditor(true);
        // Set once the text editor is closed, just before the event goes out. Opening as a
        // template is no import, so that flag is cleared here.
        gImportFlag = 0;
        gOpenAsTemplateFlag = 1;
        gImportObjectsFlag = 0;
    }
    return SendOpenDocumentsEvent(&kCurrentProcessPSN, &fileSpec, 1) == noErr;
}

bool ZQMediaBrowserController::openOrImportZQDoc(UInt32 index, bool forImport)
{
    // The index comes from the grid and is checked in full: a folder on the same tab is refused as
    // well.
    if (m_tab != Tab::Documents || index >= m_entries.size() || m_entries[index].kind != Entry::Kind::Document)
        return false;
    return sendOpen(m_entries[index].path, forImport);
}

bool ZQMediaBrowserController::openOrImportImageToZQDoc(UInt32 index, bool forImport, bool forOpenAsTemplate)
{
    if (m_tab != Tab::Photos || index >= m_entries.size() || m_entries[index].kind != Entry::Kind::Photo)
        return false;
    // A template wins over an import when both are asked for.
    return sendOpen(m_entries[index].path, forImport && !forOpenAsTemplate, forOpenAsTemplate);
}

// The browser has a single selection, so the list holds one path or none.
std::vector<std::string> ZQMediaBrowserController::selectedPhotoPaths() const
{
    if (m_tab != Tab::Photos || m_selected < 0 || m_entries[std::size_t(m_selected)].kind != Entry::Kind::Photo)
        return {};
    return { m_entries[std::size_t(m_selected)].path };
}

std::string ZQMediaBrowserController::songListText() const
{
    if (m_tab != Tab::Music || m_selected < 0)
        return {};
    // Two steps: the selection gives the entry, and the entry's index gives the playlist in the
    // unfiltered list.
    const Entry& e = m_entries[std::size_t(m_selected)];
    return e.index < m_playlists.size() ? SongListText(m_playlists[e.index], m_songOptions) : std::string();
}

bool ZQMediaBrowserController::placeSongList()
{
    const std::string text = songListText();
    // Nothing to place without a selected playlist that yields text, and nowhere to place it
    // without a current document.
    if (text.empty() || !gCurDocControlBlock)
        return false;
    WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref);
    if (!window)
        return false;
    (void)InsertGlyphPresetText(window, text, Point { 250, 300 }); // always 0
    return true;
}

// Null has two meanings: the thumbnail is still to be made, or it was tried and failed. drawItem
// tells them apart by looking in the cache. A failure is found in the cache and not queued again
// until clearCache. The picture still belongs to the cache, so callers must not kill it.
PicHandle ZQMediaBrowserController::thumbnailForEntry(UInt32 index)
{
    if (index >= m_entries.size() || m_entries[index].thumbPath.empty())
        return nullptr;
    const std::string& path = m_entries[index].thumbPath;
    if (const auto cached = m_cache.find(path); cached != m_cache.end())
        return cached->second;
    (void)m_queue->request(path); // queued once; asked again it is served sooner
    if (m_window)
        m_window->startThumbnails();
    return nullptr;
}

bool ZQMediaBrowserController::drainThumbnails(std::size_t count)
{
    bool made = false;
    std::string path;
    // The count is tested first, so no path is taken from the queue once the pass is used up.
    while (count-- > 0 && m_queue->take(&path)) {
        PicHandle picture = nullptr;
        if (m_tab == Tab::Documents) {
            picture = MakeDocumentThumbnail(path);
        } else {
            picture = ImageFileThumbnail(path);
        }
        // A failure is cached as null all the same; otherwise each drawing of the cell would queue
        // the file again.
        if (!picture)
            std::fprintf(stderr, "Lettrovane: Unable to load image at %s\n", path.c_str());
        if (!m_cache.emplace(path, picture).second && picture)
            KillPicture(picture); // asked twice: the first one is kept
        m_queue->finished(path);
        // Failures count too: the result says whether the queue held anything, and the timer stops
        // on false.
        made = true;
    }
    return made;
}

void ZQMediaBrowserController::drawItem(UInt32 index, const Rect& cell)
{
    if (index >= m_entries.size())
        return;
    const Entry& e = m_entries[index];
    Rect picture = cell;
    // The caption's height comes off the bottom: a cell of 96 x 96 leaves 84 x 74 for the picture,
    // and the label starts one point below it.
    InsetRect(&picture, 6, 4);
    picture.bottom = SInt16(picture.bottom - kLabelHeight);
    TextFont(0);
    TextSize(10);
    switch (e.kind) {
    case Entry::Kind::Folder:
    case Entry::Kind::Album: draw_folder(picture); break;
    case Entry::Kind::Playlist:
        // A playlist that is no longer there shows a count of 0.
        draw_playlist(picture, e.index < m_playlists.size() ? m_playlists[e.index].tracks.size() : 0);
        break;
    case Entry::Kind::Document:
    case Entry::Kind::Photo: {
        // Tells a thumbnail that failed, drawn as a frame with a cross, from one still waiting,
        // drawn as a light grey block.
        const bool known = m_cache.count(e.thumbPath) != 0;
        if (PicHandle thumb = thumbnailForEntry(index)) {
            Rect frame {};
            QDGetPictureBounds(thumb, &frame);
            Rect where {};
            FitRectProportionally(&frame, &picture, &where);
            DrawPicture(thumb, &where);
        } else if (known) {
            draw_missing(picture);
        } else {
            RGBColor light { 0xEEEE, 0xEEEE, 0xEEEE };
            RGBForeColor(&light);
            PaintRect(&picture);
            // The caption below is drawn in the port's foreground colour, so black is put back.
            ForeColor(blackColor);
        }
        break;
    }
    }
    Rect label = cell;
    label.top = SInt16(picture.bottom + 1);
    draw_caption(e.caption, label);
}

void lv::reset_media_browser()
{
    // Deleting the controller also deletes its window and pictures. The pointer is cleared
    // afterwards, so sharedBrowser gives null and the next sharedBrowserWithDelegate starts anew.
    delete g_media.controller;
    g_media = {};
}
// Floating windows: gone before the shell closes the document windows.
const lv::RegisterReset g_reset_media_browser("media browser", 44, lv::reset_media_browser);
