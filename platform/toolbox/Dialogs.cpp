// Dialog Manager stand-in: dialogs from resources, items as controls, ModalDialog.
#include "platform/toolbox/Dialogs.h"

#include "platform/toolbox/ControlDefinitions.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/SessionManager.h"
#include "platform/toolbox/Toolbox_p.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Sound.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool lv::parse_item_list(std::span<const UInt8> bytes, std::vector<DialogItemSource>& out)
{
    out.clear();
    const UInt8* p = bytes.data();
    std::size_t size = bytes.size(), pos = 2;
    if (size < 2)
        return false;
    int count = SInt16(lv::load_be16(p)) + 1;
    if (count < 1)
        return false;
    for (int i = 0; i < count; ++i) {
        if (pos + 14 > size)
            return false;
        DialogItemSource item;
        item.box = Rect { SInt16(lv::load_be16(p + pos + 4)), SInt16(lv::load_be16(p + pos + 6)),
            SInt16(lv::load_be16(p + pos + 8)), SInt16(lv::load_be16(p + pos + 10)) };
        item.type = p[pos + 12];
        std::size_t len = p[pos + 13];
        pos += 14;
        if (pos + len > size)
            return false;
        item.data.assign(reinterpret_cast<const char*>(p + pos), len);
        pos += len + (len & 1);
        out.push_back(std::move(item));
    }
    return true;
}

bool lv::parse_control(std::span<const UInt8> bytes, ControlSource& out)
{
    const UInt8* p = bytes.data();
    if (bytes.size() < 23 || bytes.size() < 23 + std::size_t(p[22]))
        return false;
    out.bounds = Rect { SInt16(lv::load_be16(p)), SInt16(lv::load_be16(p + 2)), SInt16(lv::load_be16(p + 4)),
        SInt16(lv::load_be16(p + 6)) };
    out.value = SInt16(lv::load_be16(p + 8));
    out.visible = p[10] != 0;
    out.maximum = SInt16(lv::load_be16(p + 12));
    out.minimum = SInt16(lv::load_be16(p + 14));
    out.proc = SInt16(lv::load_be16(p + 16));
    out.refCon = SInt32(lv::load_be32(p + 18));
    out.title.assign(reinterpret_cast<const char*>(p + 23), p[22]);
    return out.bounds.right >= out.bounds.left && out.bounds.bottom >= out.bounds.top;
}

namespace {

struct DialogItem {
    DialogItemType type = 0;
    Rect box {};
    ControlRef control = nullptr;
    Handle handle;
    std::string text;  // the item's own text, before ^0-^3 substitution
};

struct DialogData {
    std::vector<DialogItem> items;
    DialogItemIndex defaultItem = 0;
    DialogItemIndex cancelItem = 0;
    bool answeredEnding = false; // ModalDialog has answered for the session's end
    DialogItemIndex hit = 0;
    bool shownReported = false;
};

std::map<WindowRef, DialogData> g_dialogs;
std::string g_params[4];

using ItemSource = lv::DialogItemSource;

bool parse_item_list(Handle h, std::vector<ItemSource>& out)
{
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    if (!p)
        return false;
    return lv::parse_item_list(std::span<const UInt8>(p, std::size_t(GetHandleSize(h))), out);
}

std::string substitute(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += g_params[text[i + 1] - '0'];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void set_control_text(ControlRef c, const std::string& bytes)
{
    SetControlData(c, 0, kControlStaticTextTextTag, Size(bytes.size()), bytes.data());
}

CFStringRef cf_from(const std::string& bytes)
{
    std::u16string text = lv::mac_roman_to_utf16(bytes);
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()), CFIndex(text.size()));
}

DialogData* data_of(DialogRef d)
{
    auto it = g_dialogs.find(d);
    return it == g_dialogs.end() ? nullptr : &it->second;
}

DialogItem* item_of(DialogRef d, DialogItemIndex n)
{
    DialogData* data = data_of(d);
    if (!data || n < 1 || std::size_t(n) > data->items.size())
        return nullptr;
    return &data->items[std::size_t(n) - 1];
}

void record_hit(DialogRef d, ControlRef c)
{
    DialogData* data = data_of(d);
    if (!data || data->hit)
        return;
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        if (data->items[i].control == c && !(data->items[i].type & kItemDisableBit)) {
            data->hit = DialogItemIndex(i + 1);
            return;
        }
    }
}

// A hit in an item's control; the standard handling (commands) goes on.
OSStatus on_control_hit(EventHandlerCallRef, EventRef, void* control)
{
    auto* c = static_cast<ControlRef>(control);
    record_hit(GetControlOwner(c), c);
    return eventNotHandledErr;
}

// Clicks in items that are not controls (texts, icons, pictures, user items).
OSStatus on_item_click(EventHandlerCallRef, EventRef, void* control)
{
    auto* c = static_cast<ControlRef>(control);
    record_hit(GetControlOwner(c), c);
    return noErr;
}

// ---- Resource controls, icons and pictures ---------------------------------------------

ControlRef make_resource_control(WindowRef w, SInt16 id, const Rect* box)
{
    Handle h = GetResource(FOUR_CHAR_CODE("CNTL"), id);
    if (!h)
        return nullptr;
    lv::ControlSource src;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    bool ok = p && lv::parse_control(std::span<const UInt8>(p, std::size_t(GetHandleSize(h))), src);
    ReleaseResource(h);
    if (!ok)
        return nullptr;
    const Rect bounds = box ? *box : src.bounds;
    CFStringRef title = cf_from(src.title);
    // A definition the program registered makes the control; else the standard ones.
    ControlRef c = lv::control_from_registered_definition(w, bounds, src);
    const SInt16 proc = src.proc;
    if (!c) {
        if (proc == 0)
            CreatePushButtonControl(w, &bounds, title, &c);
        else if (proc == 1)
            CreateCheckBoxControl(w, &bounds, title, src.value, true, &c);
        else if (proc == 2)
            CreateRadioButtonControl(w, &bounds, title, src.value, true, &c);
        else if (proc == 16 || (proc >= 48 && proc <= 55))
            CreateSliderControl(w, &bounds, src.value, src.minimum, src.maximum, 0, 0, true, nullptr, &c);
        else if (proc == 96)
            CreateLittleArrowsControl(w, &bounds, src.value, src.minimum, src.maximum, 1, &c);
        else if (proc == 272)
            CreateEditUnicodeTextControl(w, &bounds, title, false, nullptr, &c);
        else if (proc == 288)
            CreateStaticTextControl(w, &bounds, title, nullptr, &c);
        else if (proc == 400 || proc == 1008)
            CreatePopupButtonControl(w, &bounds, title, src.minimum, false, 0, 0, 0, &c);
        else
            CreateUserPaneControl(w, &bounds, 0, &c);
    }
    CFRelease(title);
    if (!c)
        return nullptr;
    if (proc == 400 || proc == 1008) {
        // A popup's minimum names its menu; its range is the menu's items.
        SetControl32BitMaximum(c, src.maximum);
        SetControl32BitMinimum(c, 1);
        SetControl32BitValue(c, std::max<SInt32>(1, src.value));
    } else if (proc != 16 && (proc < 48 || proc > 55) && proc != 96) {
        SetControl32BitMaximum(c, src.maximum);
        SetControl32BitMinimum(c, src.minimum);
        SetControl32BitValue(c, src.value);
    }
    SetControlReference(c, src.refCon);
    if (!src.visible)
        SetControlVisibility(c, false, false);
    return c;
}

// What an icon or picture item shows: the 'ICON' (32 x 32, one bit a pixel, black on
// nothing) or the 'PICT' of its number, scaled to the item's box. The draw handler's
// data word holds the kind and number, so nothing needs freeing.
constexpr std::intptr_t kPictureArt = 0x10000;
void* art_word(bool picture, SInt16 id) { return reinterpret_cast<void*>((picture ? kPictureArt : 0) | UInt16(id)); }

void draw_icon(ControlRef c, SInt16 id)
{
    Handle h = GetResource(FOUR_CHAR_CODE("ICON"), id);
    if (!h)
        return;
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (GetHandleSize(h) >= 128 && lv::window_port_pixels(c->window, &base, &rowBytes, &width, &height)) {
        const auto* bits = reinterpret_cast<const UInt8*>(*h);
        HIRect r = lv::view_rect_in_window(c);
        const int left = int(r.origin.x), top = int(r.origin.y);
        const int w = int(r.size.width), hgt = int(r.size.height);
        for (int y = std::max(0, -top); y < hgt && top + y < height; ++y) {
            auto* row = reinterpret_cast<UInt32*>(reinterpret_cast<UInt8*>(base) + std::ptrdiff_t(top + y) * rowBytes);
            const int iy = y * 32 / std::max(1, hgt);
            for (int x = std::max(0, -left); x < w && left + x < width; ++x) {
                const int ix = x * 32 / std::max(1, w);
                if ((bits[iy * 4 + ix / 8] >> (7 - ix % 8)) & 1)
                    row[left + x] = 0xFF000000u;
            }
        }
    }
    ReleaseResource(h);
}

void draw_picture(ControlRef c, SInt16 id)
{
    PicHandle pic = GetPicture(id);
    if (!pic)
        return;
    HIRect r = lv::view_rect_in_window(c);
    Rect box { SInt16(r.origin.y), SInt16(r.origin.x), SInt16(r.origin.y + r.size.height),
        SInt16(r.origin.x + r.size.width) };
    // The window's port is current while views draw; its clip stays as the view left it.
    DrawPicture(pic, &box);
}

OSStatus on_art_event(EventHandlerCallRef, EventRef e, void* data)
{
    const auto word = reinterpret_cast<std::intptr_t>(data);
    ControlRef c = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof c, nullptr, &c);
    if (!c)
        return eventNotHandledErr;
    const SInt16 id = SInt16(UInt16(word & 0xFFFF));
    if (word & kPictureArt)
        draw_picture(c, id);
    else
        draw_icon(c, id);
    return noErr;
}

ControlRef make_item_control(WindowRef w, const ItemSource& src, std::string& text)
{
    ControlRef c = nullptr;
    int base = src.type & 127;
    CFStringRef title = cf_from(src.data);
    switch (base) {
    case kButtonDialogItem: CreatePushButtonControl(w, &src.box, title, &c); break;
    case kCheckBoxDialogItem: CreateCheckBoxControl(w, &src.box, title, 0, false, &c); break;
    case kRadioButtonDialogItem: CreateRadioButtonControl(w, &src.box, title, 0, false, &c); break;
    case kStaticTextDialogItem:
        text = src.data;
        CreateStaticTextControl(w, &src.box, nullptr, nullptr, &c);
        set_control_text(c, substitute(text));
        break;
    case kEditTextDialogItem:
        CreateEditUnicodeTextControl(w, &src.box, title, false, nullptr, &c);
        break;
    case kResourceControlDialogItem:
        if (src.data.size() >= 2)
            c = make_resource_control(w, SInt16(lv::load_be16(reinterpret_cast<const UInt8*>(src.data.data()))), &src.box);
        if (!c)  // a missing control still takes its place in the list
            CreateUserPaneControl(w, &src.box, 0, &c);
        break;
    case kIconDialogItem:
    case kPictureDialogItem:
        CreateUserPaneControl(w, &src.box, 0, &c);
        if (c && src.data.size() >= 2) {
            SInt16 id = SInt16(lv::load_be16(reinterpret_cast<const UInt8*>(src.data.data())));
            const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
            InstallControlEventHandler(c, on_art_event, 1, &draw, art_word(base == kPictureDialogItem, id), nullptr);
        }
        break;
    default:
        CreateUserPaneControl(w, &src.box, 0, &c);
        break;
    }
    CFRelease(title);
    const EventTypeSpec hit { kEventClassControl, kEventControlHit };
    if (c)
        InstallControlEventHandler(c, on_control_hit, 1, &hit, c, nullptr);
    if (c && (base == kStaticTextDialogItem || base == kUserDialogItem || base == kIconDialogItem
                 || base == kPictureDialogItem || base == kResourceControlDialogItem)) {
        const EventTypeSpec click { kEventClassControl, kEventControlClick };
        InstallControlEventHandler(c, on_item_click, 1, &click, c, nullptr);
    }
    return c;
}

WindowClass class_for_proc(SInt16 proc)
{
    switch (proc) {
    case 1: return kModalWindowClass;
    case 2: case 3: return kPlainWindowClass;
    case 5: return kMovableModalWindowClass;
    case 0: case 4: case 8: return kDocumentWindowClass;
    default: return kModalWindowClass;
    }
}

// The position words of dialog and alert resources that place the window.
void apply_position(WindowRef w, UInt16 position)
{
    Rect screen = lv::screen_rects().front();
    screen.top = SInt16(screen.top + GetMBarHeight());
    Rect s;
    GetWindowBounds(w, kWindowStructureRgn, &s);
    int width = s.right - s.left, height = s.bottom - s.top;
    int left = screen.left + ((screen.right - screen.left) - width) / 2;
    int top;
    if (position == 0x280A)  // centre on the main screen
        top = screen.top + ((screen.bottom - screen.top) - height) / 2;
    else if (position == 0x300A)  // alert position on the main screen
        top = screen.top + ((screen.bottom - screen.top) - height) / 5;
    else
        return;
    MoveWindowStructure(w, SInt16(left), SInt16(top));
}

DialogRef build_dialog(WindowClass cls, const Rect& bounds, const std::string& title, SInt32 refCon,
    const std::vector<ItemSource>& items, UInt16 position, bool visible)
{
    WindowRef w = nullptr;
    if (CreateNewWindow(cls, kWindowStandardHandlerAttribute, &bounds, &w) != noErr)
        return nullptr;
    Str255 t;
    lv::set_pstring(t, title);
    SetWTitle(w, t);
    SetWRefCon(w, refCon);
    SetWindowKind(w, kDialogWindowKind);
    DialogData& data = g_dialogs[w];
    for (const auto& src : items) {
        DialogItem item;
        item.type = src.type;
        item.box = src.box;
        item.control = make_item_control(w, src, item.text);
        item.handle = NewHandleClear(4);
        data.items.push_back(std::move(item));
    }
    if (!data.items.empty() && (data.items[0].type & 127) == kButtonDialogItem)
        SetDialogDefaultItem(w, 1);
    AdvanceKeyboardFocus(w);
    apply_position(w, position);
    if (visible) {
        ShowWindow(w);
        SelectWindow(w);
    }
    return w;
}

bool load_items(SInt16 id, std::vector<ItemSource>& items)
{
    Handle h = GetResource(FOUR_CHAR_CODE("DITL"), id);
    if (!h)
        return false;
    bool ok = parse_item_list(h, items);
    ReleaseResource(h);
    return ok;
}

DialogItemIndex run_alert(SInt16 alertID, ModalFilterUPP filter)
{
    Handle h = GetResource(FOUR_CHAR_CODE("ALRT"), alertID);
    if (!h)
        return -1;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    Size size = GetHandleSize(h);
    if (size < 12) {
        ReleaseResource(h);
        return -1;
    }
    Rect bounds { SInt16(lv::load_be16(p)), SInt16(lv::load_be16(p + 2)), SInt16(lv::load_be16(p + 4)),
        SInt16(lv::load_be16(p + 6)) };
    SInt16 itemsID = SInt16(lv::load_be16(p + 8));
    UInt16 stages = lv::load_be16(p + 10);
    UInt16 position = size >= 14 ? lv::load_be16(p + 12) : 0;
    ReleaseResource(h);
    std::vector<ItemSource> items;
    if (!load_items(itemsID, items))
        return -1;
    // The first stage: its beeps, and whether item 2 is the default button.
    UInt16 stage = stages & 0xF;
    for (int i = 0; i < (stage & 3); ++i)
        SysBeep(30);
    DialogRef d = build_dialog(kMovableModalWindowClass, bounds, "", 0, items, position, true);
    if (!d)
        return -1;
    if ((stage & 8) && items.size() >= 2)
        SetDialogDefaultItem(d, 2);
    // Escape and Command-period choose the other of the first two buttons.
    if (items.size() >= 2 && (items[0].type & 127) == kButtonDialogItem && (items[1].type & 127) == kButtonDialogItem)
        SetDialogCancelItem(d, GetDialogDefaultItem(d) == 2 ? 1 : 2);
    DialogItemIndex hit = 0;
    ModalDialog(filter, &hit);
    DisposeDialog(d);
    return hit;
}

void select_whole_text(ControlRef c)
{
    if (!c || c->kind != lv::StandardKind::EditText)
        return;
    const ControlEditTextSelectionRec all { 0, 32767 };
    SetControlData(c, kControlEditTextPart, kControlEditTextSelectionTag, sizeof all, &all);
}

void select_all_of_focus(WindowRef w)
{
    ControlRef focus = nullptr;
    if (GetKeyboardFocus(w, &focus) == noErr)
        select_whole_text(focus);
}

bool record_from_event(EventRef e, EventRecord* r)
{
    *r = EventRecord {};
    r->when = UInt32(GetEventTime(e) * 60);
    HIPoint where {};
    if (GetEventParameter(e, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where) == noErr)
        r->where = Point { SInt16(where.y), SInt16(where.x) };
    UInt32 mods = 0;
    GetEventParameter(e, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof mods, nullptr, &mods);
    r->modifiers = EventModifiers(mods);
    if (GetEventClass(e) == kEventClassMouse && GetEventKind(e) == kEventMouseDown) {
        r->what = mouseDown;
    } else if (GetEventClass(e) == kEventClassMouse && GetEventKind(e) == kEventMouseUp) {
        r->what = mouseUp;
    } else if (GetEventClass(e) == kEventClassKeyboard && GetEventKind(e) == kEventRawKeyDown) {
        UInt32 code = 0;
        char ch = 0;
        GetEventParameter(e, kEventParamKeyCode, typeUInt32, nullptr, sizeof code, nullptr, &code);
        GetEventParameter(e, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &ch);
        r->what = keyDown;
        r->message = (code << 8) | UInt8(ch);
    } else {
        return false;
    }
    return true;
}

}

DialogRef GetNewDialog(SInt16 dialogID, void*, WindowRef)
{
    Handle h = GetResource(FOUR_CHAR_CODE("DLOG"), dialogID);
    if (!h)
        return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    std::size_t size = std::size_t(GetHandleSize(h));
    if (size < 21 || size < std::size_t(21) + p[20]) {
        ReleaseResource(h);
        return nullptr;
    }
    Rect bounds { SInt16(lv::load_be16(p)), SInt16(lv::load_be16(p + 2)), SInt16(lv::load_be16(p + 4)),
        SInt16(lv::load_be16(p + 6)) };
    SInt16 proc = SInt16(lv::load_be16(p + 8));
    bool visible = p[10] != 0;
    SInt32 refCon = SInt32(lv::load_be32(p + 14));
    SInt16 itemsID = SInt16(lv::load_be16(p + 18));
    std::string title(reinterpret_cast<const char*>(p + 21), p[20]);
    std::size_t after = 21 + p[20];
    after += after & 1;
    UInt16 position = size >= after + 2 ? lv::load_be16(p + after) : 0;
    ReleaseResource(h);
    std::vector<ItemSource> items;
    if (!load_items(itemsID, items))
        return nullptr;
    return build_dialog(class_for_proc(proc), bounds, title, refCon, items, position, visible);
}

void DisposeDialog(DialogRef d)
{
    auto it = g_dialogs.find(d);
    if (it != g_dialogs.end()) {
        for (auto& item : it->second.items)
            DisposeHandle(item.handle);
        g_dialogs.erase(it);
    }
    DisposeWindow(d);
}

void (*lv::g_dialog_shown)(DialogRef) = nullptr;

void lv::reset_dialog_shown_hook() { g_dialog_shown = nullptr; }

WindowRef GetDialogWindow(DialogRef d) { return d; }
DialogRef GetDialogFromWindow(WindowRef w) { return data_of(w) ? w : nullptr; }

void ModalDialog(ModalFilterUPP filter, DialogItemIndex* itemHit)
{
    if (!itemHit)
        return;
    *itemHit = kNoItem;
    DialogRef d = FrontWindow();
    DialogData* data = data_of(d);
    if (!data)
        return;
    data->hit = 0;
    if (!data->shownReported) {
        data->shownReported = true;
        // The dialog waits for an answer: the keys go to it, not to a window shown before.
        lv::host_window_take_keyboard(d);
        if (lv::g_dialog_shown)
            lv::g_dialog_shown(d);
        data = data_of(d);
        if (!data)
            return;
    }
    for (;;) {
        // The session ending: the dialog goes as its Cancel would take it: the cancel
        // item, else by the Dialog Manager's convention item 2 when it is a button (Cancel,
        // Don't Send), else its one button. A loop that did not end on that answer and
        // asks again gets no item, which every loop takes as the end, as it does when a
        // script runs out. The wait below is short because a signal wakes nothing.
        if (lv::session_is_ending()) {
            const auto is_button = [&](std::size_t item) {
                return item >= 1 && item <= data->items.size() && (data->items[item - 1].type & 127) == kButtonDialogItem;
            };
            const DialogItemIndex cancel = GetDialogCancelItem(d);
            *itemHit = data->answeredEnding ? DialogItemIndex(kNoItem)
                : cancel                    ? cancel
                : is_button(2)              ? DialogItemIndex(2)
                : is_button(1)              ? DialogItemIndex(1)
                                            : DialogItemIndex(kNoItem);
            data->answeredEnding = true;
            return;
        }
        EventRef e = nullptr;
        const EventTimeout wait = lv::input::scripted() ? kEventDurationForever : 0.1 * kEventDurationSecond;
        if (ReceiveNextEvent(0, nullptr, wait, true, &e) != noErr) {
            if (lv::input_script_exhausted() || lv::input::scripted())
                return;
            continue;
        }
        EventRecord record;
        const bool classic = record_from_event(e, &record);
        if (filter && classic) {
            DialogItemIndex item = 0;
            if (filter(d, &record, &item)) {
                ReleaseEvent(e);
                *itemHit = item;
                return;
            }
        }
        // As the Dialog Manager does: Tab moves the typing to the next text field (Shift-Tab
        // to the one before) with its whole text selected, so what is typed replaces it,
        // and a click in a text field gives it the typing.
        if (classic && record.what == keyDown && (record.message & charCodeMask) == '\t') {
            if (record.modifiers & shiftKey)
                ReverseKeyboardFocus(d);
            else
                AdvanceKeyboardFocus(d);
            select_all_of_focus(d);
            ReleaseEvent(e);
            continue;
        }
        // A press in a window under the dialog (a document, a palette, the toolbar) gets a
        // beep and nothing else, as the Dialog Manager answers it: the dialog waits for
        // its answer, and what lies behind it must not change meanwhile.
        if (classic && record.what == mouseDown) {
            WindowRef under = nullptr;
            if (FindWindow(record.where, &under) != inMenuBar && under && under != d
                && lv::window_layer(under) < lv::window_layer(d)) {
                SysBeep(1);
                ReleaseEvent(e);
                continue;
            }
        }
        if (classic && record.what == mouseDown) {
            Rect content {};
            GetWindowBounds(d, kWindowContentRgn, &content);
            const Point local { SInt16(record.where.v - content.top), SInt16(record.where.h - content.left) };
            for (const DialogItem& it : data->items)
                if ((it.type & 127) == kEditTextDialogItem && it.control && PtInRect(local, &it.box)
                    && HIViewIsVisible(it.control))
                    SetKeyboardFocus(d, it.control, kControlEditTextPart);
        }
        SendEventToEventTarget(e, GetEventDispatcherTarget());
        ReleaseEvent(e);
        data = data_of(d);
        if (!data)
            return;
        if (data->hit) {
            *itemHit = data->hit;
            return;
        }
    }
}

void DrawDialog(DialogRef d) { DrawControls(d); }

DialogItemIndex CountDITL(DialogRef d)
{
    DialogData* data = data_of(d);
    return data ? DialogItemIndex(data->items.size()) : 0;
}

void GetDialogItem(DialogRef d, DialogItemIndex n, DialogItemType* type, Handle* item, Rect* box)
{
    DialogItem* it = item_of(d, n);
    if (type)
        *type = it ? it->type : 0;
    if (item)
        *item = it ? it->handle : Handle();
    if (box)
        *box = it ? it->box : Rect {};
}

void SetDialogItem(DialogRef d, DialogItemIndex n, DialogItemType type, Handle item, const Rect* box)
{
    DialogItem* it = item_of(d, n);
    if (!it)
        return;
    it->type = type;
    if (item && item != it->handle) {
        DisposeHandle(it->handle);
        it->handle = item;
    }
    if (box) {
        it->box = *box;
        SetControlBounds(it->control, box);
    }
}

OSErr GetDialogItemAsControl(DialogRef d, SInt16 n, ControlRef* out)
{
    DialogItem* it = item_of(d, n);
    if (!out)
        return paramErr;
    *out = it ? it->control : nullptr;
    return it ? OSErr(noErr) : OSErr(errItemNotControl);
}

namespace {
DialogItem* item_by_handle(Handle h)
{
    for (auto& [w, data] : g_dialogs) {
        for (auto& item : data.items) {
            if (item.handle == h)
                return &item;
        }
    }
    return nullptr;
}
}

void GetDialogItemText(Handle h, Str255 text)
{
    DialogItem* it = item_by_handle(h);
    std::string bytes;
    if (it && it->control) {
        char buffer[256] = {};
        Size actual = 0;
        if (GetControlData(it->control, 0, kControlStaticTextTextTag, 255, buffer, &actual) == noErr)
            bytes.assign(buffer, std::size_t(std::min<Size>(actual, 255)));
    }
    lv::set_pstring(text, bytes);
}

void SetDialogItemText(Handle h, ConstStr255Param text)
{
    DialogItem* it = item_by_handle(h);
    if (!it || !text)
        return;
    it->text = lv::pstring_to_std(text);
    set_control_text(it->control, (it->type & 127) == kStaticTextDialogItem ? substitute(it->text) : it->text);
}

void SelectDialogItemText(DialogRef d, DialogItemIndex n, SInt16 start, SInt16 end)
{
    DialogItem* it = item_of(d, n);
    if (!it || (it->type & 127) != kEditTextDialogItem || !it->control)
        return;
    SetKeyboardFocus(d, it->control, kControlEditTextPart);
    const ControlEditTextSelectionRec sel { start, end };
    SetControlData(it->control, kControlEditTextPart, kControlEditTextSelectionTag, sizeof sel, &sel);
}

void HideDialogItem(DialogRef d, DialogItemIndex n)
{
    if (DialogItem* it = item_of(d, n))
        HideControl(it->control);
}

void ShowDialogItem(DialogRef d, DialogItemIndex n)
{
    if (DialogItem* it = item_of(d, n))
        ShowControl(it->control);
}

OSErr SetDialogDefaultItem(DialogRef d, DialogItemIndex n)
{
    DialogData* data = data_of(d);
    if (!data)
        return paramErr;
    data->defaultItem = n;
    DialogItem* it = item_of(d, n);
    SetWindowDefaultButton(d, it ? it->control : nullptr);
    return noErr;
}

OSErr SetDialogCancelItem(DialogRef d, DialogItemIndex n)
{
    DialogData* data = data_of(d);
    if (!data)
        return paramErr;
    data->cancelItem = n;
    DialogItem* it = item_of(d, n);
    SetWindowCancelButton(d, it ? it->control : nullptr);
    return noErr;
}

DialogItemIndex GetDialogDefaultItem(DialogRef d)
{
    DialogData* data = data_of(d);
    return data ? data->defaultItem : 0;
}

DialogItemIndex GetDialogCancelItem(DialogRef d)
{
    DialogData* data = data_of(d);
    return data ? data->cancelItem : 0;
}

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3)
{
    ConstStr255Param params[4] = { p0, p1, p2, p3 };
    for (int i = 0; i < 4; ++i)
        g_params[i] = params[i] ? lv::pstring_to_std(params[i]) : std::string();
    for (auto& [w, data] : g_dialogs) {
        for (auto& item : data.items) {
            if ((item.type & 127) == kStaticTextDialogItem)
                set_control_text(item.control, substitute(item.text));
        }
    }
}

DialogItemIndex Alert(SInt16 id, ModalFilterUPP filter) { return run_alert(id, filter); }
DialogItemIndex StopAlert(SInt16 id, ModalFilterUPP filter) { return run_alert(id, filter); }
DialogItemIndex NoteAlert(SInt16 id, ModalFilterUPP filter) { return run_alert(id, filter); }
DialogItemIndex CautionAlert(SInt16 id, ModalFilterUPP filter) { return run_alert(id, filter); }

ControlRef GetNewControl(SInt16 resourceID, WindowRef owningWindow)
{
    return owningWindow ? make_resource_control(owningWindow, resourceID, nullptr) : nullptr;
}
