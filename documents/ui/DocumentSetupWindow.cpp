// The document setup dialog window (DLOG 283): it edits gCurDocTemplate in place while it
// is open and keeps the result on OK or puts back the record it started from on Cancel.
#include "documents/ui/DocumentSetupDialog.h"

#include "cocoa/CocoaServices.h"
#include "documents/ConstructionTemplate.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/MeasurementUnits.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "render/page/PageGeometry.h"
#include "foundation/strings/ThemeText.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/PascalStrings.h"
#include "platform/quartz/QuartzPorts.h"
#include "render/QuartzPrimitives.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Sound.h"
#include "foundation/PreferencesRecord.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "platform/toolbox/HIView.h"
#include "visualizer/VisualizerServices.h"

#include <array>
#include <cstring>

namespace {

constexpr SInt16 kSetupDialogID = 283;
enum : DialogItemIndex {
    kSetupOK = 1,
    kSetupCancel = 2,
    kFirstKindRadio = 3,
    kLastKindRadio = 10,
    kSizeCaption = 22,
    kBackgroundButton = 30,
    kSafeAreasBox = 31,
    kCenterMarksBox = 32,
    kShowAtStartupBox = 33,
    kPreviewItem = 35,
    kFirstKindIcon = 36,
    kLastKindIcon = 43,
    kSavedSetupsPopup = 44,
    kUnitsPopup = 45,
    kTemplatePopup = 46,
    kSizeLabelItem = 47,
    kSwatchItem = 48,
    kEyedropperItem = 49,
    kFirstUserItem = 35,
    kLastUserItem = 49,
};
// The kinds of radio buttons 3-10 (and icons 36-43), in dialog order.
constexpr std::array<UInt8, 8> kKindOfItem = {1, 2, 3, 8, 5, 6, 7, 4};
constexpr SInt16 kSafeAreasHiddenTitle = 231;
constexpr SInt16 kSafeAreasTitle = 232;
constexpr SInt16 kFoldUpCaption = 468;
constexpr SInt16 kPageCaption = 469;
constexpr SInt32 kSmallestSafeAreaPage = 120;
constexpr SInt16 kBackgroundPrompt = 4;
constexpr SInt16 kEyedropperCursor = 7022;
constexpr SInt16 kEyedropperPicture = 507;
// Custom Size, a separator, the "Saved Setups" heading and a separator.
constexpr UInt16 kFixedSavedSetupsItems = 4;

DialogRef s_dialog = nullptr;
WindowControlBlock* s_block = nullptr;
SInt16 s_lastSavedSetupItem = 1;
// The saved-setups popup is open: each setup under the pointer is applied to the record.
bool s_savedSetupsTracked = false;
std::array<Rect, kLastUserItem - kFirstUserItem + 1> s_itemRects {};
Rect s_previewPage {};
Rect s_previewArtwork {};
// The template picture the document's page view held when the dialog opened, kept for
// Cancel (retained; null when there was none).
CGImageRef s_retainedTemplateImage = nullptr;
// What the size fields were last given, to tell typed changes from shown values.
std::array<std::string, 3> s_fieldTexts;
// The construction template the popup shows (the record's type is not changed by it).
SInt16 s_templateItem = 1;
// While the eyedropper runs: the colour under the pointer, shown beside the current one.
bool s_eyedropperActive = false;
RGBColor s_sampledColor {};

Rect item_rect(DialogItemIndex item) { return s_itemRects[size_t(item - kFirstUserItem)]; }

bool fold_up(const DocTemplate& t) { return t.docSetupDocKind == kDocKindGiftBag || t.docSetupDocKind == kDocKindFoldUpBox; }

ControlRef control(DialogItemIndex item)
{
    ControlRef c = nullptr;
    if (GetDialogItemAsControl(s_dialog, item, &c) != noErr)
        return nullptr;
    return c;
}

void set_value(DialogItemIndex item, bool on)
{
    if (ControlRef c = control(item))
        SetControlValue(c, on ? 1 : 0);
}

bool value_of(DialogItemIndex item)
{
    ControlRef c = control(item);
    return c && GetControlValue(c) != 0;
}

void set_item_text(DialogItemIndex item, ConstStr255Param text)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(s_dialog, item, &type, &h, &r);
    if (h)
        SetDialogItemText(h, text);
}

std::string item_text(DialogItemIndex item)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(s_dialog, item, &type, &h, &r);
    Str255 text {};
    if (h)
        GetDialogItemText(h, text);
    return lv::pstring_to_std(text);
}

// The preview's page, and the document's own page, follow the record as it is edited.
void update_preview_geometry()
{
    UpdatePageGeometryFromSetup();
    lv::setup_preview_rects(item_rect(kPreviewItem), gCurDocTemplate, &s_previewPage, &s_previewArtwork);
    InvalDialogItem(s_dialog, kPreviewItem);
    // The page's drop shadow reaches past the item when the page fills it: the band
    // around it is redrawn too, so a page of another shape leaves no shadow behind.
    Rect around = item_rect(kPreviewItem);
    InsetRect(&around, -22, -22);
    InvalWindowRect(GetDialogWindow(s_dialog), &around);
    InvalDialogItem(s_dialog, kSizeLabelItem);
    InvalDialogItem(s_dialog, kSwatchItem);
}

// The size fields and their caption show the current sizes in the dialog's unit.
void show_sizes()
{
    Str255 width, height, depth;
    lv::setup_size_field_texts(gSetupDialogUnit, width, height, depth);
    const std::array<const UInt8*, 3> texts = {width, height, depth};
    for (int i = 0; i < 3; ++i) {
        set_item_text(DialogItemIndex(kSetupWidthItem + i), texts[size_t(i)]);
        s_fieldTexts[size_t(i)] = lv::pstring_to_std(texts[size_t(i)]);
    }
    GetMessageString(fold_up(gCurDocTemplate) ? kFoldUpCaption : kPageCaption);
    if (gMessageString[0])
        set_item_text(kSizeCaption, gMessageString);
}

void sync_kind_controls()
{
    DocTemplate& t = gCurDocTemplate;
    if (t.docSetupDocKind < 1 || t.docSetupDocKind > 8)
        t.docSetupDocKind = 1;
    for (size_t i = 0; i < kKindOfItem.size(); ++i)
        set_value(DialogItemIndex(kFirstKindRadio + i), kKindOfItem[i] == t.docSetupDocKind);
    if (ControlRef box = control(kSafeAreasBox)) {
        GetMessageString(t.docIsVideoBased() ? kSafeAreasTitle : kSafeAreasHiddenTitle);
        if (gMessageString[0])
            SetControlTitle(box, gMessageString);
        if (t.docIsVideoBased())
            ShowControl(box);
        else
            HideControl(box);
    }
    update_preview_geometry();
}

void sync_display_check_boxes()
{
    sync_kind_controls();
    DocTemplate& t = gCurDocTemplate;
    const Rect& page = t.overallBounds;
    if (SInt32(page.right) - page.left < kSmallestSafeAreaPage || SInt32(page.bottom) - page.top < kSmallestSafeAreaPage)
        t.set_showSafeAreas(0);
    set_value(kSafeAreasBox, t.showSafeAreas());
    set_value(kCenterMarksBox, t.showCenterMarks());
    set_value(kShowAtStartupBox, SetupDialogShownAtStartup());
}

void read_display_check_boxes()
{
    gCurDocTemplate.set_showSafeAreas(value_of(kSafeAreasBox));
    gCurDocTemplate.set_showCenterMarks(value_of(kCenterMarksBox));
    SetSetupDialogShownAtStartup(value_of(kShowAtStartupBox));
}

void refresh()
{
    show_sizes();
    update_preview_geometry();
    DrawDialog(s_dialog);
}

// The construction-template popup shows the setup's template type; a type the popup
// has no item for shows, and becomes, none.
void show_setup_template()
{
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    c.templateType = lv::setup_valid_template_type(c.templateType);
    s_templateItem = lv::template_menu_item(c.templateType);
}

// Applies what was typed into a size field since the fields were last shown. Afterwards
// the kind's radio button, the caption and the three fields show the setup as it now is.
// A value the setup does not take (below the smallest size, not a number, a depth of a
// kind without one) does not stay in its field as if it had been taken: the field shows
// the size the page has, and a beep tells that the value was refused.
bool apply_typed_sizes()
{
    const DocTemplate before = gCurDocTemplate;
    bool applied = false, refused = false;
    for (int i = 0; i < 3; ++i) {
        const DialogItemIndex item = DialogItemIndex(kSetupWidthItem + i);
        const std::string text = item_text(item);
        if (text == s_fieldTexts[size_t(i)])
            continue;
        s_fieldTexts[size_t(i)] = text;
        Str255 typed;
        lv::set_pstring(typed, text);
        if (ApplySetupSizeText(item, typed))
            applied = true;
        else
            refused = true;
    }
    if (!applied && !refused)
        return false;
    if (refused)
        SysBeep(1);
    // A page or box of a size typed is no longer the saved setup it came from: the Saved
    // Setups pop-up shows the custom size, and choosing that setup again applies it.
    const DocTemplate& t = gCurDocTemplate;
    const ConstructionDescription &was = before.foldUpDescription, &now = t.foldUpDescription;
    if (!EqualRect(&before.overallBounds, &t.overallBounds) || was.foldUpWidth != now.foldUpWidth
        || was.foldUpHeight != now.foldUpHeight || was.foldUpDepth != now.foldUpDepth) {
        gCurDocTemplate.templateMenuItemNum = 1;
        s_lastSavedSetupItem = 1;
        InvalDialogItem(s_dialog, kSavedSetupsPopup);
    }
    sync_display_check_boxes();
    show_sizes();
    return applied;
}

void fill(const Rect& r, RGBColor colour)
{
    RGBForeColor(&colour);
    PaintRect(&r);
}

void frame(const Rect& r, RGBColor colour)
{
    RGBForeColor(&colour);
    FrameRect(&r);
}

void draw_preview()
{
    const RGBColor black {0, 0, 0}, grey {0x8000, 0x8000, 0x8000}, shadow {0x5000, 0x5000, 0x5000};
    Rect page = s_previewPage;
    Rect drop = page;
    OffsetRect(&drop, 3, 3);
    fill(drop, shadow);
    fill(page, gCurDocTemplate.backColor);
    frame(page, black);
    if (!EqualRect(&s_previewArtwork, &s_previewPage)) {
        PenPat(&GetQDGlobalsGray(nullptr)[0]);
        frame(s_previewArtwork, grey);
        PenNormal();
    }
    // The die lines of a box or bag (or a video template picture) on the preview page, as
    // the document window shows them over its page: the page's points scaled to the
    // preview, the lines half a pixel wide whatever that scale.
    ScalingScrollerData* pageView = s_block && s_block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(s_block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    const Rect& docPage = gCurDocTemplate.overallBounds;
    CGrafPtr port = nullptr;
    GetPort(&port);
    CGContextRef context = nullptr;
    if (pageView && docPage.bottom > docPage.top && port && QDBeginCGContext(port, &context) == noErr && context) {
        SyncCGContextOriginWithPort(context, port);
        Rect bounds {};
        GetPortBounds(port, &bounds);
        const float scale = float(page.bottom - page.top) / float(docPage.bottom - docPage.top);
        CGContextTranslateCTM(context, 0, bounds.bottom - bounds.top);
        CGContextScaleCTM(context, 1, -1);
        CGContextTranslateCTM(context, page.left - bounds.left, page.top - bounds.top);
        CGContextScaleCTM(context, scale, scale);
        DrawDocKindTemplateCG(0.5f / scale, 1, pageView, context, 0);
        QDEndCGContext(port, &context);
    }
    if (gCurDocTemplate.showCenterMarks()) {
        const short h = short((page.left + page.right) / 2), v = short((page.top + page.bottom) / 2);
        RGBForeColor(&black);
        MoveTo(short(h - 8), v);
        LineTo(short(h + 8), v);
        MoveTo(h, short(v - 8));
        LineTo(h, short(v + 8));
    }
    if (gCurDocTemplate.showSafeAreas()) {
        Rect action = page, title = page;
        InsetRect(&action, short((page.right - page.left) / 20), short((page.bottom - page.top) / 20));
        InsetRect(&title, short((page.right - page.left) / 10), short((page.bottom - page.top) / 10));
        frame(action, grey);
        frame(title, grey);
    }
}

void draw_swatch()
{
    Rect r = item_rect(kSwatchItem);
    Rect inner = r;
    InsetRect(&inner, 3, 3);
    fill(inner, gCurDocTemplate.backColor);
    if (s_eyedropperActive) {
        Rect half = inner;
        half.left = short((inner.left + inner.right) / 2);
        fill(half, s_sampledColor);
        const RGBColor black {0, 0, 0};
        RGBForeColor(&black);
        MoveTo(half.left, inner.top);
        LineTo(half.left, short(inner.bottom - 1));
    }
    frame(r, {0, 0, 0});
    InsetRect(&r, 1, 1);
    frame(r, {0xFFFF, 0xFFFF, 0xFFFF});
    InsetRect(&r, 1, 1);
    frame(r, {0, 0, 0});
}

void draw_size_label()
{
    const Rect r = item_rect(kSizeLabelItem);
    EraseRect(&r);
    Str255 label;
    lv::setup_size_label(gSetupDialogUnit, label);
    const RGBColor black {0, 0, 0};
    RGBForeColor(&black);
    MoveTo(r.left, short(r.bottom - 5));
    // Drawn as it is when the theme cannot draw it: the label is only a reading aid.
    (void)DrawThemeTextAtPen(label, kThemeSystemFont, kCFStringEncodingMacRoman);
}

// The menus of the three popups. Start-up builds them with the menu bar; without it
// (a dialog run before the menus exist) they are loaded on first use.
MenuRef setup_menu(MenuID id)
{
    MenuRef menu = GetMenuHandle(id);
    if (!menu) {
        StSaveResFile saved;
        UseResFile(gAppResFile != kResFileNotOpened ? gAppResFile : lv::application_resource_file());
        menu = GetMenu(id);
    }
    if (menu && !GetMenuHandle(id))
        InsertMenu(menu, -1);
    // The saved setups follow the menu's fixed items, and the kinds' default setups are
    // found while they are appended: a menu holding only its fixed items gets them now.
    if (menu && id == kSavedSetupsMenuID && CountMenuItems(menu) <= kFixedSavedSetupsItems)
        BuildSavedSetupsMenu();
    return menu;
}

struct PopupItem {
    MenuID menu;
    SInt16 value;
};

PopupItem popup_of(DialogItemIndex item)
{
    switch (item) {
    case kSavedSetupsPopup:
        return {kSavedSetupsMenuID, SInt16(gCurDocTemplate.customSizeDocBasis() ? 1 : gCurDocTemplate.templateMenuItemNum)};
    case kUnitsPopup:
        return {kSetupUnitsMenuID, SInt16(gSetupDialogUnit + 1)};
    default:
        return {kConstructionTemplatesMenuID, s_templateItem};
    }
}

// A popup face: a framed box with the chosen item's text and a small triangle.
void draw_popup(DialogItemIndex item)
{
    const Rect r = item_rect(item);
    EraseRect(&r);
    const RGBColor black {0, 0, 0};
    frame(r, black);
    const PopupItem p = popup_of(item);
    Str255 text {};
    if (MenuRef menu = setup_menu(p.menu))
        GetMenuItemText(menu, p.value, text);
    RGBForeColor(&black);
    MoveTo(short(r.left + 6), short(r.bottom - 5));
    (void)DrawThemeTextAtPen(text, kThemeSystemFont, kCFStringEncodingMacRoman); // a label only
    const short h = short(r.right - 14), v = short((r.top + r.bottom) / 2 - 2);
    for (short i = 0; i < 4; ++i) {
        MoveTo(short(h + i), short(v + i));
        LineTo(short(h + 7 - i), short(v + i));
    }
}

void draw_eyedropper()
{
    Rect r = item_rect(kEyedropperItem);
    frame(r, {0, 0, 0});
    InsetRect(&r, 1, 1);
    if (PicHandle picture = GetPicture(kEyedropperPicture))
        DrawPicture(picture, &r);
    if (s_eyedropperActive)
        InvertRect(&r);
}

Rect global_item_rect(DialogItemIndex item)
{
    Rect r = item_rect(item);
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_dialog), kWindowContentRgn, &content);
    OffsetRect(&r, content.left, content.top);
    return r;
}

Point global_mouse()
{
    Point mouse {};
    GetMouse(&mouse);
    Rect content {};
    GetWindowBounds(GetDialogWindow(s_dialog), kWindowContentRgn, &content);
    return Point {SInt16(mouse.v + content.top), SInt16(mouse.h + content.left)};
}

// Pops the popup's menu up over its item; the item chosen, or 0.
SInt16 track_popup(DialogItemIndex item)
{
    const PopupItem p = popup_of(item);
    MenuRef menu = setup_menu(p.menu);
    if (!menu)
        return 0;
    const Rect r = global_item_rect(item);
    return SInt16(PopUpMenuSelect(menu, r.top, r.left, p.value) & 0xFFFF);
}

void redraw_setup_items()
{
    for (DialogItemIndex item : {kPreviewItem, kSwatchItem, kSizeLabelItem, kSavedSetupsPopup, kUnitsPopup, kTemplatePopup})
        InvalDialogItem(s_dialog, item);
}

// The background colour from the colour picker; a changed colour drops the background image.
void choose_background()
{
    GetMessageString(kBackgroundPrompt);
    RGBColor chosen {};
    const Point where {-1, -1};
    if (!GetColor(where, gMessageString, &gCurDocTemplate.backColor, &chosen))
        return;
    RGBColor& back = gCurDocTemplate.backColor;
    if (chosen.red != back.red || chosen.green != back.green || chosen.blue != back.blue)
        back = chosen;
    gCurDocTemplate.imageType = 0;
    redraw_setup_items();
}

void sample_screen(Point global)
{
    UInt32 pixel = 0;
    if (!lv::host_screen_pixel(global, &pixel))
        return;
    const RGBColor c {UInt16(((pixel >> 16) & 0xFF) * 0x101), UInt16(((pixel >> 8) & 0xFF) * 0x101),
        UInt16((pixel & 0xFF) * 0x101)};
    if (c.red == s_sampledColor.red && c.green == s_sampledColor.green && c.blue == s_sampledColor.blue)
        return;
    s_sampledColor = c;
    draw_swatch();
}

// Samples the screen under the pointer until a click; the last colour sampled before the
// click becomes the background.
void run_eyedropper()
{
    s_eyedropperActive = true;
    s_sampledColor = gCurDocTemplate.backColor;
    draw_eyedropper();
    if (CursHandle cursor = GetCursor(kEyedropperCursor))
        SetCursor(*cursor);
    sample_screen(global_mouse());
    // The click that started the sampling ends first.
    while (StillDown()) {
    }
    for (;;) {
        EventRecord event {};
        if (!WaitNextEvent(everyEvent & ~updateMask, &event, 1, nullptr)) {
            // A script that has run out of input ends the sampling, as a click would.
            if (lv::input::scripted() && lv::input::pending() == 0)
                break;
            sample_screen(global_mouse());
            continue;
        }
        sample_screen(event.what == mouseDown || event.what == mouseUp ? event.where : global_mouse());
        if (event.what == mouseDown)
            break;
    }
    // The ending click's release is not the dialog's.
    FlushEvents(mDownMask | mUpMask, 0);
    s_eyedropperActive = false;
    InitCursor();
    gCurDocTemplate.backColor = s_sampledColor;
    gCurDocTemplate.imageType = 0;
    draw_eyedropper();
    redraw_setup_items();
}

// A click in one of the dialog's own items: the popups, the swatch, the kind icons, the
// eyedropper. True when the click was one of them.
bool handle_item_click(Point local)
{
    auto in = [&](DialogItemIndex item) {
        const Rect r = item_rect(item);
        return PtInRect(local, &r);
    };
    if (in(kSavedSetupsPopup)) {
        // While the menu is open the setup under the pointer is previewed in the record.
        // Leaving it without a choice, or choosing the setup the dialog had, puts the
        // dialog's own setup back: a setup only looked at is never kept.
        const DocTemplate own = gCurDocTemplate;
        const SInt16 ownItem = s_lastSavedSetupItem;
        s_savedSetupsTracked = true;
        const SInt16 chosen = track_popup(kSavedSetupsPopup);
        s_savedSetupsTracked = false;
        if (chosen > 0 && chosen != ownItem) {
            ChooseSavedSetupItem(kSavedSetupsMenuID, chosen);
            show_setup_template();
            sync_display_check_boxes();
            refresh();
        } else if (s_lastSavedSetupItem != ownItem) {
            gCurDocTemplate = own;
            s_lastSavedSetupItem = ownItem;
            UpdatePageGeometryFromSetup();
            show_setup_template();
            sync_display_check_boxes();
            refresh();
        }
    } else if (in(kUnitsPopup)) {
        if (const SInt16 chosen = track_popup(kUnitsPopup); chosen >= 1 && chosen <= kSetupUnitPoints + 1) {
            gSetupDialogUnit = SInt16(chosen - 1);
            refresh();
        }
    } else if (in(kTemplatePopup)) {
        if (const SInt16 chosen = track_popup(kTemplatePopup); chosen > 0) {
            s_templateItem = chosen;
            refresh();
        }
    } else if (in(kSwatchItem)) {
        choose_background();
    } else if (in(kEyedropperItem)) {
        run_eyedropper();
    } else {
        for (DialogItemIndex item = kFirstKindIcon; item <= kLastKindIcon; ++item)
            if (in(item)) {
                SelectDocKindInSetupDialog(kKindOfItem[size_t(item - kFirstKindIcon)]);
                return true;
            }
        return false;
    }
    redraw_setup_items();
    return true;
}

// The icon of the kind the item selects, drawn into the item with Quartz; a missing icon
// draws nothing.
void draw_kind_icon(DialogItemIndex item)
{
    CGImageRef image = CopyDocKindIconImage(kKindOfItem[size_t(item - kFirstKindIcon)]);
    if (!image)
        return;
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_dialog));
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) == noErr && context) {
        SyncCGContextOriginWithPort(context, port);
        Rect bounds {};
        GetPortBounds(port, &bounds);
        const Rect r = item_rect(item);
        DrawCGImageInRect(context,
            CGRectMake(r.left - bounds.left, bounds.bottom - r.bottom, r.right - r.left, r.bottom - r.top), image,
            false);
        QDEndCGContext(port, &context);
    }
    CGImageRelease(image);
}

OSStatus draw_item(EventHandlerCallRef, EventRef, void* data)
{
    if (!s_dialog)
        return noErr;
    const auto item = DialogItemIndex(reinterpret_cast<intptr_t>(data));
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(GetDialogWindow(s_dialog)));
    if (item == kPreviewItem)
        draw_preview();
    else if (item == kSwatchItem)
        draw_swatch();
    else if (item == kSizeLabelItem)
        draw_size_label();
    else if (item >= kSavedSetupsPopup && item <= kTemplatePopup)
        draw_popup(item);
    else if (item == kEyedropperItem)
        draw_eyedropper();
    else if (item >= kFirstKindIcon && item <= kLastKindIcon)
        draw_kind_icon(item);
    SetPort(saved);
    return noErr;
}

// The size field that has the typing, or 0.
DialogItemIndex focused_size_field()
{
    ControlRef focus = nullptr;
    if (GetKeyboardFocus(GetDialogWindow(s_dialog), &focus) != noErr || !focus)
        return 0;
    for (DialogItemIndex item = kSetupWidthItem; item <= kSetupDepthItem; ++item)
        if (control(item) == focus)
            return item;
    return 0;
}

// A key pressed with the Command key is a command, never a character of a size field:
// Command-period cancels, Command-A selects the text of the field that has the typing;
// the menus are not reachable while the dialog is up, so any other is ignored.
Boolean command_key(char c, DialogItemIndex* itemHit)
{
    if (c == '.') {
        *itemHit = kSetupCancel;
        return true;
    }
    if (c == 'a' || c == 'A')
        if (const DialogItemIndex field = focused_size_field())
            SelectDialogItemText(s_dialog, field, 0, 32767);
    *itemHit = kSizeCaption;
    return true;
}

Boolean setup_filter(DialogRef, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what == mouseDown) {
        WindowRef window = nullptr;
        const WindowPartCode part = FindWindow(event->where, &window);
        if (window && window != GetDialogWindow(s_dialog))
            return false;
        if (part == inDrag || part == inGoAway)
            return false;
        GrafPtr saved;
        GetPort(&saved);
        SetPort(GetWindowPort(GetDialogWindow(s_dialog)));
        Rect content {};
        GetWindowBounds(GetDialogWindow(s_dialog), kWindowContentRgn, &content);
        const Point local {SInt16(event->where.v - content.top), SInt16(event->where.h - content.left)};
        const bool handled = handle_item_click(local);
        SetPort(saved);
        if (!handled)
            return false;
        // Handled here: the loop sees an item that does nothing.
        *itemHit = kSizeCaption;
        return true;
    }
    if (event->what != keyDown && event->what != autoKey)
        return false;
    const char c = char(event->message & charCodeMask);
    if (c == '\r' || c == 3) {
        *itemHit = kSetupOK;
        return true;
    }
    if (event->modifiers & cmdKey)
        return command_key(c, itemHit);
    if (c == '\t') {
        // The next (with Shift the previous) field takes the typing with its text selected;
        // what was typed into the field left is applied as the loop sees the hit.
        if (event->modifiers & shiftKey)
            ReverseKeyboardFocus(GetDialogWindow(s_dialog));
        else
            AdvanceKeyboardFocus(GetDialogWindow(s_dialog));
        if (const DialogItemIndex field = focused_size_field())
            SelectDialogItemText(s_dialog, field, 0, 32767);
        *itemHit = kSizeCaption;
        return true;
    }
    // Digits, the point and the keys that edit or move in a field reach it; the field
    // replaces its selection with what is typed.
    const UInt16 code = UInt16((event->message & keyCodeMask) >> 8);
    if ((c >= '0' && c <= '9') || c == '.' || c == 8 || c == 127 || (c >= 28 && c <= 31) || code == kVK_Home
        || code == kVK_End || code == kVK_ForwardDelete)
        return false;
    // Letters and other keys never reach the size fields.
    *itemHit = kSizeCaption;
    return true;
}

WindowRef document_window() { return WindowOfBlock(gCurDocControlBlock); }

// The page view of the document the dialog belongs to, or null.
ScalingScrollerData* dialog_page_view()
{
    if (!s_block || s_block->wWindowKind != kDocumentWindowKind)
        return nullptr;
    return ResolveScalingScrollerData(s_block->wDocumentWindow.wScalingScrollerData);
}

void retain_template_image()
{
    if (ScalingScrollerData* view = dialog_page_view(); view && view->templateImage)
        s_retainedTemplateImage = CGImageRetain(view->templateImage);
}

// Cancel: the page view shows the picture it had again, not one a previewed setup loaded.
void restore_template_image()
{
    ScalingScrollerData* view = dialog_page_view();
    if (!view)
        return;
    if (view->templateImage != s_retainedTemplateImage) {
        if (view->templateImage)
            CGImageRelease(view->templateImage);
        view->templateImage = s_retainedTemplateImage;
        s_retainedTemplateImage = nullptr;
    }
}

// Cancel: the document the dialog was opened for gets back the setup it had, also where
// the dialog stored an edited one in its window (a kind chosen, another document made
// current meanwhile), and its page follows the restored setup again.
void cancel_setup(const DocTemplate& saved)
{
    restore_template_image();
    if (s_block && s_block->wWindowKind == kDocumentWindowKind)
        s_block->wDocumentWindow.wDocTemplate = saved;
    // Another document is current: its own setup and page stay; the dialog's document
    // takes its page from the restored setup when it is made current again.
    if (gCurDocControlBlock != s_block)
        return;
    gCurDocTemplate = saved;
    UpdatePageGeometryFromSetup();
}

} // namespace

void SelectDocKindInSetupDialog(UInt8 kind)
{
    // The kinds' default setups are read with the menu of saved setups: also when no
    // dialog has loaded it yet (a kind chosen elsewhere than in the dialog).
    (void)setup_menu(kSavedSetupsMenuID);
    if (!SetDocKind(kind))
        return;
    if (gCurDocControlBlock && gCurDocControlBlock->wWindowKind == kDocumentWindowKind)
        gCurDocControlBlock->wDocumentWindow.wDocTemplate = gCurDocTemplate;
    // The kind's default saved setup applies unless it is the first item.
    s_lastSavedSetupItem = 1;
    ChooseSavedSetupItem(kSavedSetupsMenuID, gCurDocTemplate.templateMenuItemNum);
    if (!s_dialog)
        return;
    // In the dialog a fold-up kind without a default setup of its own, or with one that
    // lacks a side, still gets a box: without one the kind would fall back to a one-page
    // document at the next computation of its template, behind the radio button just
    // chosen. (The visualizer gives its own sizes to a kind chosen there.)
    if (fold_up(gCurDocTemplate)) {
        lv::fill_missing_fold_up_sizes(gCurDocTemplate);
        ComputeFoldUpTemplateGeometry();
        FitPageToTemplateBounds();
    }
    show_setup_template();
    sync_display_check_boxes();
    refresh();
}

static void RefreshOpenSetupDialog()
{
    if (s_dialog)
        refresh();
}
const lv::InstallUpwardCall g_install_refresh_setup_dialog(lv::refresh_setup_dialog, RefreshOpenSetupDialog);

void ChooseSavedSetupItem(SInt16 menuID, SInt16 item)
{
    if (menuID != kSavedSetupsMenuID || item < 1 || item == s_lastSavedSetupItem)
        return;
    if (!s_dialog) {
        ApplySavedSetup(item, true);
        s_lastSavedSetupItem = item;
        return;
    }
    // The setup is drawn into the whole dialog, whatever port and clip the caller had.
    CGrafPtr port = GetWindowPort(GetDialogWindow(s_dialog));
    StSavePort savedPort(port);
    Rect whole {};
    GetPortBounds(port, &whole);
    StSaveClip savedClip(whole);
    ApplySavedSetup(item, true);
    s_lastSavedSetupItem = item;
}

static Boolean SavedSetupsPopupShown() { return s_dialog && s_savedSetupsTracked; }
const lv::InstallUpwardCall g_install_saved_setups_tracked(lv::saved_setups_popup_tracked, SavedSetupsPopupShown);

Boolean DocumentSetupDialog()
{
    gSetupDialogUnit = SInt16(gMeasurementUnit + 1);
    if (gSetupDialogUnit < kSetupUnitScreen || gSetupDialogUnit > kSetupUnitPoints)
        gSetupDialogUnit = kSetupUnitInches;
    if (s_dialog) {
        SysBeep(1);
        return false;
    }
    WindowRef parent = document_window();
    if (parent && !IsWindowVisible(parent)) {
        SysBeep(1);
        return false;
    }
    // Composition media deliver no frames while the dialog is up.
    SuspendCompositionRendering();
    s_block = gCurDocControlBlock;
    const DocTemplate saved = gCurDocTemplate;
    s_dialog = GetNewDialog(kSetupDialogID, nullptr, WindowRef(-1));
    if (!s_dialog) {
        ResumeCompositionRendering();
        return false;
    }
    InitCursor();
    SetPort(GetWindowPort(GetDialogWindow(s_dialog)));
    for (DialogItemIndex item = kFirstUserItem; item <= kLastUserItem; ++item) {
        GetDialogItemRectByNumber(s_dialog, item, &s_itemRects[size_t(item - kFirstUserItem)]);
        ControlRef pane = control(item);
        if (!pane)
            continue;
        HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw {kEventClassControl, kEventControlDraw};
        InstallControlEventHandler(pane, draw_item, 1, &draw, reinterpret_cast<void*>(intptr_t(item)), nullptr);
    }
    show_setup_template();
    s_lastSavedSetupItem = gCurDocTemplate.templateMenuItemNum;
    retain_template_image();
    sync_display_check_boxes();
    show_sizes();
    if (!parent || ShowSheetWindow(GetDialogWindow(s_dialog), parent) != noErr) {
        parent = nullptr;
        ShowWindow(GetDialogWindow(s_dialog));
    }
    DrawDialog(s_dialog);
    SelectDialogItemText(s_dialog, kSetupWidthItem, 0, 32767);
    // What the document holds as the dialog opens, to tell on OK whether it was changed.
    const DocTemplate opened = gCurDocTemplate;

    DialogItemIndex hit = 0;
    do {
        if (gCurDocControlBlock != s_block && s_block)
            MakeDocumentCurrent(s_block, false);
        hit = 0;
        ModalDialog(setup_filter, &hit);
        // Cancel drops what was typed. Anything else applies it, to the dialog's document
        // even where an event handled meanwhile made another one current.
        if (hit == kSetupCancel || hit == kNoItem)
            break;
        if (gCurDocControlBlock != s_block && s_block)
            MakeDocumentCurrent(s_block, false);
        apply_typed_sizes();
        if (hit >= kFirstKindRadio && hit <= kLastKindRadio) {
            SelectDocKindInSetupDialog(kKindOfItem[size_t(hit - kFirstKindRadio)]);
            // The kind's sizes are new: the field with the typing has them selected, as the
            // width has when the dialog opens, so that the next size typed replaces them.
            const DialogItemIndex field = focused_size_field();
            SelectDialogItemText(s_dialog, field ? field : DialogItemIndex(kSetupWidthItem), 0, 32767);
        } else if (hit == kBackgroundButton) {
            choose_background();
        } else if (hit == kSafeAreasBox || hit == kCenterMarksBox || hit == kShowAtStartupBox) {
            set_value(hit, !value_of(hit));
            read_display_check_boxes();
            if ((hit == kSafeAreasBox && gCurDocTemplate.docIsVideoBased() && gCurDocTemplate.showSafeAreas())
                || (hit == kCenterMarksBox && gCurDocTemplate.showCenterMarks())) {
                gCurDocTemplate.set_showLayoutGrid(0);
                sync_display_check_boxes();
            }
            refresh();
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kSetupOK && hit != kSetupCancel && hit != kNoItem);

    const bool ok = hit == kSetupOK;
    if (ok) {
        read_display_check_boxes();
        if (s_block) {
            const DocTemplate edited = gCurDocTemplate;
            MakeDocumentCurrent(s_block, false);
            gCurDocTemplate = edited;
            // Another kind, size or background is a change of the document: closing or
            // quitting asks to save it, as it does for an object drawn.
            if (lv::setup_changes_document(opened, edited)) {
                gFileIsDirty = 1;
                BumpDocumentChangeCount();
            }
            SaveDocStateToControlBlock(s_block);
        }
    } else {
        cancel_setup(saved);
    }
    if (parent)
        HideSheetWindow(GetDialogWindow(s_dialog));
    DisposeDialog(s_dialog);
    s_dialog = nullptr;
    // Kept unless Cancel handed it back to the page view.
    if (s_retainedTemplateImage)
        CGImageRelease(s_retainedTemplateImage);
    s_retainedTemplateImage = nullptr;
    s_block = nullptr;
    ResumeCompositionRendering();
    if (parent)
        SetPort(GetWindowPort(parent));
    return ok;
}

const char* DocKindIconName(UInt8 kind)
{
    switch (kind) {
    case 2: return "PosterDocIcon.png";
    case 3: return "BannerDocIcon.png";
    case 4: return "LabelsDocIcon.png";
    case 5: return "DocGiftBag.png";
    case 6: return "FoldupDocIcon.png";
    case 7: return "DocWaterBottle.png";
    case 8: return "VideoDocIcon.png";
    default: return "OnePageDocIcon.png";
    }
}

CGImageRef CopyDocKindIconImage(UInt8 kind) { return CreateCGImageFromBundlePNG(DocKindIconName(kind)); }
