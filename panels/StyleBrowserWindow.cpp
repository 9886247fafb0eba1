// The style browser's window: each library entry's stored thumbnail and name in a cell of
// the grid, the chosen entry large in the band beside it, the style popup in the band
// above, and below the grid the font popup, the size slider, the three sample
// backgrounds and the disclosure of the library maintenance area with its commands.
#include "foundation/files/LibraryFiles.h"
#include "panels/StyleBrowser.h"

#include "cocoa/FontMenus.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/ZQLayoutManager.h"
#include "documents/DocumentServices.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "palettes/StyleLibraryResources.h"
#include "platform/cf/CFString.h"
#include "platform/core/TextEdit.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "render/RenderServices.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "shell/window/MenuItemPreview.h"
#include "shell/window/MenuTables.h"
#include "styles/ColorUsage.h"
#include "styles/StyleLibrary.h"
#include "text/FontLookup.h"
#include "views/ViewServices.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Where the window first stands and how big it is.
constexpr Rect kInitialContent = { 96, 100, 96 + 324, 100 + 744 };
// Large enough that a thumbnail shows its style at a glance; the slider changes it.
constexpr double kStyleSize = 96.0;
constexpr SInt32 kSmallestStyleSize = 24, kLargestStyleSize = 240;
// The band beside the grid with the chosen entry drawn large.
constexpr SInt16 kSideWidth = 160;
constexpr SInt16 kBigInset = 4;
// The control rows below the grid: the sample controls, then the maintenance area.
constexpr SInt16 kRowHeight = 34;
// The rendered thumbnail pictures are this size; cells draw them scaled.
constexpr Rect kThumbnailSize = { 0, 0, 116, 136 };

enum : UInt32 {
    kCommandFont = FOUR_CHAR_CODE("sbFn"),
    kCommandSize = FOUR_CHAR_CODE("sbSz"),
    kCommandBackground = FOUR_CHAR_CODE("sbB0"), // + tag
    kCommandMaintenance = FOUR_CHAR_CODE("sbMt"),
    kCommandCut = FOUR_CHAR_CODE("sbCu"),
    kCommandCopy = FOUR_CHAR_CODE("sbCo"),
    kCommandPaste = FOUR_CHAR_CODE("sbPa"),
    kCommandInsert = FOUR_CHAR_CODE("sbIn"),
    kCommandAppend = FOUR_CHAR_CODE("sbAp"),
    kCommandRename = FOUR_CHAR_CODE("sbRn"),
    kCommandRestore = FOUR_CHAR_CODE("sbRs"),
    kCommandRerender = FOUR_CHAR_CODE("sbRr"),
};

// The style popup's menu: the library's names from item 3 on.
MenuRef style_popup_menu() { return gPopupMenus[kStylePopupMenuSlot]; }

CFStringRef cf(const std::string& text)
{
    CFStringRef s = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    return s ? s : CFStringCreateWithCString(nullptr, "", kCFStringEncodingUTF8);
}

// The sample background of an entry: 1 dark, 2 grey, anything else white.
SInt32 background_of(SInt16 index)
{
    StyleRecord entry;
    if (!CopyStyleLibraryEntry(index, &entry))
        return 3;
    const SInt32 b = SInt32(entry.backgroundFillIndex());
    return b == 1 || b == 2 ? b : 3;
}

RGBColor background_colour(SInt32 background)
{
    switch (background) {
    case 1: return { 0x3333, 0x3333, 0x3333 };
    case 2: return { 0xBBBB, 0xBBBB, 0xBBBB };
    default: return { 0xFFFF, 0xFFFF, 0xFFFF };
    }
}

// The text cut with an ellipsis until it is at most `width` wide in the port's font.
std::string fitted(std::string text, SInt16 width)
{
    auto wide = [](const std::string& s) {
        CFStringRef t = cf(s);
        Point size { 0, 0 };
        SInt16 baseline = 0;
        (void)GetThemeTextDimensions(t, kThemeCurrentPortFont, kThemeStateActive, false, &size, &baseline); // unmeasured: 0
        CFRelease(t);
        return size.h;
    };
    if (wide(text) <= width)
        return text;
    while (!text.empty()) {
        lv::drop_last_character(text);
        if (wide(text + "\xE2\x80\xA6") <= width)
            return text + "\xE2\x80\xA6";
    }
    return {};
}

}

// ---- The window ------------------------------------------------------------------

class StyleBrowserWindow : public GridBrowserWindow {
public:
    StyleBrowserWindow(ZQStyleBrowser& browser)
        : GridBrowserWindow(browser, CFSTR("Style Browser"), kInitialContent, kStyleSize)
        , m_browser(browser)
    {
        if (!GetWindowRef())
            return;
        Rect none {};
        // The grid is drawn into the port by the window: an opaque pane over it keeps the
        // composing of the controls from painting the background there.
        if (CreateUserPaneControl(GetWindowRef(), &none, 0, &m_gridPane) == noErr)
            lv::set_view_opaque(m_gridPane, true);
        m_font = button("Font", kCommandFont);
        if (CreateSliderControl(GetWindowRef(), &none, SInt32(kStyleSize), kSmallestStyleSize, kLargestStyleSize,
                kControlSliderDoesNotPoint, 0, true, sizeSliderMoved, &m_size)
            == noErr)
            SetControlCommandID(m_size, kCommandSize);
        const char* const backgrounds[] = { "Dark", "Grey", "White" };
        for (int tag = 1; tag <= 3; ++tag)
            m_backgrounds[tag - 1] = radio(backgrounds[tag - 1], kCommandBackground + UInt32(tag));
        CFStringRef title = cf("Library Maintenance");
        if (CreateCheckBoxControl(GetWindowRef(), &none, title, 0, true, &m_disclosure) == noErr)
            SetControlCommandID(m_disclosure, kCommandMaintenance);
        CFRelease(title);
        const std::pair<const char*, UInt32> commands[] = { { "Cut", kCommandCut }, { "Copy", kCommandCopy },
            { "Paste", kCommandPaste }, { "Insert", kCommandInsert }, { "Append", kCommandAppend },
            { "Restore", kCommandRestore }, { "Re-render All", kCommandRerender }, { "Rename", kCommandRename } };
        for (std::size_t i = 0; i < std::size(commands); ++i)
            m_commands[i] = button(commands[i].first, commands[i].second);
        (void)CreateEditUnicodeTextControl(GetWindowRef(), &none, CFSTR(""), false, nullptr, &m_name); // no renaming without it
        layoutControls();
        showMaintenance(false);
    }

    // The controls follow the browser: the font popup's title, the size, the background
    // of the chosen entry and the name field.
    void update()
    {
        CFStringRef title = cf("Font: " + m_browser.fontTitle());
        if (m_font)
            (void)SetControlTitleWithCFString(m_font, title); // an untitled button still pops up the menu
        CFRelease(title);
        if (m_size)
            SetControl32BitValue(m_size, SInt32(std::lround(m_browser.styleSize())));
        const SInt32 selected = m_browser.selectedStyle();
        const SInt32 background = background_of(SInt16(std::clamp<SInt32>(selected, 0, 32767)));
        for (int tag = 1; tag <= 3; ++tag)
            if (m_backgrounds[tag - 1])
                SetControl32BitValue(m_backgrounds[tag - 1], tag == background);
        if (m_name) {
            CFStringRef name = cf(m_browser.styleName(selected));
            (void)SetControlData(m_name, 0, kControlEditTextCFStringTag, sizeof name, &name); // the field keeps its text
            CFRelease(name);
        }
        if (m_disclosure)
            SetControl32BitValue(m_disclosure, m_browser.expanded());
    }

    // Grows the window downwards by the maintenance row, or shrinks it back, keeping it
    // on the screen; the grid keeps its size.
    void showMaintenance(bool shown)
    {
        for (ControlRef c : m_commands)
            show(c, shown);
        show(m_name, shown);
        if (!shown && m_name)
            (void)ClearKeyboardFocus(GetWindowRef()); // the field is gone: the grid takes the keys
        Rect content {};
        GetWindowBounds(GetWindowRef(), kWindowContentRgn, &content);
        const SInt16 bottom = SInt16(content.bottom + (shown ? kRowHeight : -kRowHeight));
        if (shown != m_grown) {
            m_grown = shown;
            content.bottom = bottom;
            (void)SetWindowBounds(GetWindowRef(), kWindowContentRgn, &content); // the area shows in the old size
            (void)ConstrainWindowToScreen(GetWindowRef(), kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit,
                nullptr, nullptr); // a window that fits stays where it is
        }
        layoutControls();
        redraw();
    }

    // The name field's text as UTF-8.
    std::string nameText() const
    {
        CFStringRef text = nullptr;
        if (!m_name || GetControlData(m_name, 0, kControlEditTextCFStringTag, sizeof text, &text, nullptr) != noErr
            || !text)
            return {};
        std::string s = lv::cfstring_utf8(text);
        CFRelease(text);
        return s;
    }

    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override
    {
        if (event.GetClass() == kEventClassMouse && event.GetKind() == kEventMouseDown)
            focusForClick(event);
        if (event.GetClass() == kEventClassKeyboard && nameHasFocus()) {
            UInt32 code = 0;
            (void)event.GetParameter(kEventParamKeyCode, typeUInt32, sizeof code, &code); // no code: typed as is
            if (code == 36 || code == 76) { // Return and Enter store the name
                (void)m_browser.renameStyle(nameText());
                return noErr;
            }
            return CallNextEventHandler(callRef, event);
        }
        const OSStatus result = GridBrowserWindow::HandleEvent(callRef, event);
        if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowBoundsChanged)
            layoutControls();
        return result;
    }

    Boolean HandleCommand(const HICommand& command) override
    {
        const UInt32 id = command.commandID;
        if (id > kCommandBackground && id <= kCommandBackground + 3) {
            m_browser.changeSampleBackground(SInt32(id - kCommandBackground));
            return true;
        }
        switch (id) {
        case kCommandFont: popUpFontMenu(); return true;
        case kCommandSize:
            if (m_size)
                m_browser.setStyleSize(GetControl32BitValue(m_size));
            return true;
        case kCommandMaintenance:
            m_browser.disclosureToggle(m_disclosure && GetControl32BitValue(m_disclosure) != 0);
            return true;
        case kCommandCut: m_browser.cutStyle(); return true;
        case kCommandCopy: m_browser.copyStyle(); return true;
        case kCommandPaste: m_browser.pasteStyle(); return true;
        case kCommandInsert: m_browser.insertNewStyle(); return true;
        case kCommandAppend: m_browser.appendNewStyle(); return true;
        case kCommandRestore: m_browser.restoreSelectedStyleToDefault(); return true;
        case kCommandRerender: m_browser.rebuildSamplesInSelectedFont(); return true;
        case kCommandRename: (void)m_browser.renameStyle(nameText()); return true;
        default: return GridBrowserWindow::HandleCommand(command);
        }
    }

private:
    ControlRef button(const char* title, UInt32 command)
    {
        Rect r {};
        ControlRef c = nullptr;
        CFStringRef t = cf(title);
        if (CreatePushButtonControl(GetWindowRef(), &r, t, &c) == noErr && c)
            SetControlCommandID(c, command);
        CFRelease(t);
        return c;
    }

    ControlRef radio(const char* title, UInt32 command)
    {
        Rect r {};
        ControlRef c = nullptr;
        CFStringRef t = cf(title);
        if (CreateRadioButtonControl(GetWindowRef(), &r, t, 0, false, &c) == noErr && c)
            SetControlCommandID(c, command);
        CFRelease(t);
        return c;
    }

    static void show(ControlRef c, bool shown)
    {
        if (c)
            (void)HIViewSetVisible(c, shown); // a control that is gone shows nothing either way
    }

    static void place(ControlRef c, SInt16 top, SInt16 left, SInt16 width, SInt16 height = 20)
    {
        if (!c)
            return;
        const Rect r { top, left, SInt16(top + height), SInt16(left + width) };
        SetControlBounds(c, &r);
    }

    void layoutControls()
    {
        Rect whole {};
        GetWindowPortBounds(GetWindowRef(), &whole);
        const Rect grid = gridArea();
        if (m_gridPane) {
            const Rect pane { whole.top, whole.left, grid.bottom, whole.right };
            SetControlBounds(m_gridPane, &pane);
        }
        const SInt16 row1 = SInt16(grid.bottom + 7), row2 = SInt16(row1 + kRowHeight);
        place(m_font, row1, 10, 170);
        place(m_size, row1, 190, 150);
        for (int i = 0; i < 3; ++i)
            place(m_backgrounds[i], row1, SInt16(352 + 64 * i), 62);
        place(m_disclosure, row1, SInt16(std::max<SInt32>(548, whole.right - 170)), 160);
        const SInt16 widths[] = { 48, 54, 56, 58, 64, 66, 102, 66 };
        SInt16 left = 10;
        for (std::size_t i = 0; i < std::size(m_commands); ++i) {
            place(m_commands[i], row2, left, widths[i]);
            left = SInt16(left + widths[i] + 4);
        }
        place(m_name, row2, left, SInt16(std::max<SInt32>(80, whole.right - left - 10)), 22);
    }

    void popUpFontMenu()
    {
        MenuRef menu = GetMenuHandle(kFontMenuID);
        if (!menu || !m_font || CountMenuItems(menu) == 0) {
            SysBeep(1);
            return;
        }
        Rect content {}, frame {};
        GetWindowBounds(GetWindowRef(), kWindowContentRgn, &content);
        GetControlBounds(m_font, &frame);
        const long chosen = PopUpMenuSelect(menu, SInt16(content.top + frame.bottom), SInt16(content.left + frame.left),
            SInt16(gStyleFontMenuItem));
        const UInt16 item = UInt16(chosen & 0xFFFF);
        if ((chosen >> 16) == kFontMenuID && item > 0)
            m_browser.chooseFontMenuItem(item);
    }

    static void sizeSliderMoved(ControlRef slider, ControlPartCode)
    {
        ZQStyleBrowser::sharedStyleBrowser()->setStyleSize(GetControl32BitValue(slider));
    }

    // A click in the name field gives it the keys; a click anywhere else takes them back
    // for the grid.
    void focusForClick(TCarbonEvent& event)
    {
        HIPoint where {};
        if (!m_name || event.GetParameter(kEventParamMouseLocation, typeHIPoint, sizeof where, &where) != noErr)
            return;
        Rect content {}, field {};
        GetWindowBounds(GetWindowRef(), kWindowContentRgn, &content);
        GetControlBounds(m_name, &field);
        const Point local { SInt16(SInt32(where.y) - content.top), SInt16(SInt32(where.x) - content.left) };
        if (m_browser.expanded() && PtInRect(local, &field))
            (void)SetKeyboardFocus(GetWindowRef(), m_name, kControlEditTextPart); // no field: no focus
        else
            (void)ClearKeyboardFocus(GetWindowRef()); // nothing focused: nothing to clear
    }

    bool nameHasFocus() const
    {
        ControlRef focus = nullptr;
        return m_name && GetKeyboardFocus(GetWindowRef(), &focus) == noErr && focus == m_name;
    }

    ZQStyleBrowser& m_browser;
    bool m_grown = false;
    ControlRef m_gridPane = nullptr;
    ControlRef m_font = nullptr, m_size = nullptr, m_disclosure = nullptr, m_name = nullptr;
    ControlRef m_backgrounds[3] {};
    ControlRef m_commands[8] {};
};

// ---- The browser -------------------------------------------------------------------

ZQStyleBrowser::ZQStyleBrowser()
{
    gStylePopupItem = UInt16(std::clamp<SInt32>(gChosenLibraryStyleIndex, 0, 32000) + 3);
    auto* made = new StyleBrowserWindow(*this);
    if (made->GetWindowRef())
        m_window = made;
    else
        delete made;
    if (m_window)
        m_window->update();
}

ZQStyleBrowser::~ZQStyleBrowser()
{
    delete m_window;
    if (m_textSample)
        DisposeObject(m_textSample);
}

ObjectRecHandle ZQStyleBrowser::textSample()
{
    if (m_textSample)
        return m_textSample;
    // Room around it in the side box's picture for the style's shadow and outline.
    const Rect stands { 26, 10, 112, 114 };
    SetSingleObjectContext(nullptr, true, false);
    if (NewObject(stands, kTextObject, nullptr, false, 0) == 1) {
        m_textSample = gTopObjectHandle;
        lv::set_object_text(m_textSample, u"Abc");
    }
    SetSingleObjectContext(nullptr, false, false);
    return m_textSample;
}

bool ZQStyleBrowser::drawTextSample(SInt16 index, const Rect& picture)
{
    SInt16 family = 0;
    Style face = 0;
    if (!FontOfFontMenuItem(gStyleFontMenuItem, &family, &face))
        return false;
    ObjectRecHandle sample = textSample();
    TextObjectData* text = sample ? lv::text_data(sample) : nullptr;
    if (!text || !text->teHandle || !*text->teHandle)
        return false;
    TEHandle te = TEHandle(text->teHandle);
    if ((*te)->txFont != family || (*te)->txFace != face) {
        (*te)->txFont = family;
        (*te)->txFace = face;
        // The drawn letters follow the record's font.
        ApplyQuickDrawFontToObjectText(sample);
    }
    // The sample is drawn as the menus' previews draw theirs, with the chosen font as the
    // current one; a stored thumbnail of the entry is used only when it was made in that
    // font, and what is drawn here is not stored (the grid keeps its own pictures).
    const SInt16 font = std::exchange(gCurTextFont, family);
    const SInt16 curFace = std::exchange(gCurTextFace, SInt16(face));
    const ObjectRecHandle browserSample = std::exchange(gStyleBrowserSampleObject, sample);
    const GWorldPtr browserWorld = std::exchange(gStyleBrowserWorld, nullptr);
    const SInt16 libraryIndex = std::exchange(gCurStyleLibraryIndex, index);
    (void)RenderStyleLibraryCell(false, &picture, false, 0); // always 0
    gCurStyleLibraryIndex = libraryIndex;
    gStyleBrowserWorld = browserWorld;
    gStyleBrowserSampleObject = browserSample;
    gCurTextFace = curFace;
    gCurTextFont = font;
    return true;
}

WindowRef ZQStyleBrowser::window() const { return m_window ? m_window->GetWindowRef() : nullptr; }

GridBrowserWindow* ZQStyleBrowser::browserWindow() const { return m_window; }

UInt32 ZQStyleBrowser::itemCount() const { return UInt32(std::max<SInt32>(0, lv::library_count())); }

double ZQStyleBrowser::styleSize() const { return m_window ? m_window->grid().item_size() : kStyleSize; }

void ZQStyleBrowser::setStyleSize(double size)
{
    if (!m_window)
        return;
    size = std::clamp<double>(size, kSmallestStyleSize, kLargestStyleSize);
    if (size != m_window->grid().item_size())
        m_window->setItemSize(size);
}

void ZQStyleBrowser::refresh()
{
    if (!m_window)
        return;
    m_window->update();
    m_window->redraw();
}

void ZQStyleBrowser::beginDrawing() { m_keptPopupItem = gStylePopupItem; }

void ZQStyleBrowser::endDrawing() { gStylePopupItem = m_keptPopupItem; }

void ZQStyleBrowser::drawItem(UInt32 index, const Rect& cell)
{
    drawSample(SInt16(std::min<UInt32>(index, 32767)), cell, false);
}

// The thumbnail on the entry's background, its name in a band at the cell's bottom: a
// label a size-dependent height, white on the dark background, else black.
void ZQStyleBrowser::drawSample(SInt16 index, const Rect& cell, bool big)
{
    const double size = styleSize();
    const SInt16 fontSize = SInt16(big ? 11 : std::max(6, int(size * 11 / 100)));
    const SInt16 labelHeight = SInt16(size * fontSize / 100 + (big ? 10 : 5));
    const SInt32 background = background_of(index);
    const RGBColor fill = background_colour(background);
    Rect inner = cell;
    InsetRect(&inner, 3, 3);
    RGBForeColor(&fill);
    PaintRect(&inner);
    Rect picture = inner;
    InsetRect(&picture, 3, 1);
    picture.bottom = SInt16(std::max<SInt32>(picture.top, inner.bottom - labelHeight));
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    // The side box shows the entry in the font of the font popup.
    if (big && drawTextSample(index, picture)) {
        SetGWorld(port, device);
        drawLabel(index, picture, inner, fontSize, background);
        return;
    }
    // A style the library has no picture of yet is rendered once and its picture kept.
    if (gStyleLibraryRefNum >= 0) {
        (void)RenderMissingStyleThumbnail(index, kThumbnailSize);
        SetGWorld(port, device); // the rendering drew in worlds of its own
    }
    ForeColor(blackColor);
    // Without a picture the sample area stays as it is and only the label is drawn.
    if (GetLibraryStyleThumbnailID(index, true) != 0)
        (void)DrawStyleLibraryThumbnail(&picture, index, false, false, true, true);
    SetGWorld(port, device);
    drawLabel(index, picture, inner, fontSize, background);
}

// The entry's name in the band below its picture, white on the dark background.
void ZQStyleBrowser::drawLabel(SInt16 index, const Rect& picture, const Rect& inner, SInt16 fontSize, SInt32 background)
{
    Rect label { picture.bottom, inner.left, inner.bottom, inner.right };
    short helvetica = 0;
    GetFNum(reinterpret_cast<const UInt8*>("\x09Helvetica"), &helvetica);
    TextFont(helvetica);
    TextSize(fontSize);
    const RGBColor ink = background == 1 ? RGBColor { 0xFFFF, 0xFFFF, 0xFFFF } : RGBColor { 0, 0, 0 };
    RGBForeColor(&ink);
    CFStringRef name = cf(fitted(styleName(index), SInt16(label.right - label.left - 4)));
    (void)DrawThemeTextBox(name, kThemeCurrentPortFont, kThemeStateActive, false, &label, teCenter, nullptr); // unlabelled
    CFRelease(name);
    TextFont(0);
    TextSize(12);
    ForeColor(blackColor);
}

void ZQStyleBrowser::chooseItem(UInt32 index, UInt32)
{
    if (index > 32000)
        return;
    gStylePopupItem = UInt16(index + 3);
    RefreshStyleBrowserFromGlobals();
    if (m_window)
        m_window->scrollIntoView(index);
}

std::string ZQStyleBrowser::headerText() const
{
    const std::string title = styleTitle();
    return "Style: " + (title.empty() ? std::string("\xE2\x80\x94") : title) + "  \xE2\x96\xBE";
}

// The band above the grid is the style popup: the library's menu at the band, with the
// chosen entry's item under the mouse.
void ZQStyleBrowser::headerClicked(Point where)
{
    MenuRef menu = style_popup_menu();
    WindowRef w = window();
    if (!menu || !w || CountMenuItems(menu) < 3) {
        SysBeep(1);
        return;
    }
    Rect content {};
    GetWindowBounds(w, kWindowContentRgn, &content);
    (void)where;
    const long chosen = PopUpMenuSelect(menu, SInt16(content.top), SInt16(content.left + 40), SInt16(gStylePopupItem));
    const UInt16 item = UInt16(chosen & 0xFFFF);
    if ((chosen >> 16) != 0 && item >= 3)
        chooseStylePopupItem(item);
}

SInt16 ZQStyleBrowser::sideWidth() const { return kSideWidth; }

// The selected-style box: the entry the browser shows drawn large.
void ZQStyleBrowser::drawSide(const Rect& side)
{
    RGBColor grey { 0xF2F2, 0xF2F2, 0xF2F2 };
    RGBForeColor(&grey);
    PaintRect(&side);
    ForeColor(blackColor);
    if (itemCount() == 0)
        return;
    Rect box = side;
    InsetRect(&box, 8, 8);
    box.bottom = SInt16(std::min<SInt32>(box.bottom, box.top + (box.right - box.left) + 30));
    FrameRect(&box);
    InsetRect(&box, kBigInset, kBigInset);
    drawSample(SInt16(std::min<UInt32>(gSelectedStyleCell, 32767)), box, true);
}

SInt16 ZQStyleBrowser::footerHeight() const { return SInt16(kRowHeight * (m_expanded ? 2 : 1)); }

std::string ZQStyleBrowser::styleTitle() const
{
    MenuRef menu = style_popup_menu();
    if (!menu || gStylePopupItem == 0 || gStylePopupItem > CountMenuItems(menu))
        return {};
    CFStringRef text = nullptr;
    if (CopyMenuItemTextAsCFString(menu, gStylePopupItem, &text) != noErr || !text)
        return {};
    std::string s = lv::cfstring_utf8(text);
    CFRelease(text);
    return s;
}

std::string ZQStyleBrowser::fontTitle() const
{
    MenuRef menu = GetMenuHandle(kFontMenuID);
    if (!menu || gStyleFontMenuItem == 0 || gStyleFontMenuItem > CountMenuItems(menu))
        return {};
    CFStringRef text = nullptr;
    if (CopyMenuItemTextAsCFString(menu, gStyleFontMenuItem, &text) != noErr || !text)
        return {};
    std::string s = lv::cfstring_utf8(text);
    CFRelease(text);
    return s;
}

std::string ZQStyleBrowser::styleName(SInt32 index) const
{
    StyleRecord entry;
    if (index < 0 || !CopyStyleLibraryEntry(index, &entry))
        return {};
    const std::size_t n = std::min<std::size_t>(entry.styleName[0], 31);
    return std::string(reinterpret_cast<const char*>(entry.styleName + 1), n);
}

void ZQStyleBrowser::disclosureToggle(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // While the area is open choices load the workshop: the document's selection is
    // parked in the objects' temporary flags and comes back when it closes.
    if (expanded) {
        SaveSelectionInTempFlag();
        SelectAllObjects(false);
    } else {
        RestoreSelectionFromTempFlag();
    }
    if (gCurDocControlBlock)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
    if (m_window) {
        m_window->showMaintenance(expanded);
        m_window->update();
    }
}
