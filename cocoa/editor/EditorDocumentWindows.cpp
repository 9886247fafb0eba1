/*
 * Puts editor documents on screen: their windows and text views, the open and save panels, closing
 * and quitting with unsaved changes, printing, and the preferences and encodings windows. A shared
 * DocumentWindows record lists what is open, and handlers and commands look a window up there. A
 * save goes from a command through the document's plan, a question, perhaps the panel, and
 * write_document, which tries again if the user agrees to overwrite. Attributes go from the
 * document to its window after opening and back before writing. Closing has to detach the view
 * from the text before the document is destroyed.
 */
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/editor/EditorDocumentCommands.h"
#include "platform/appkit/SpellChecker.h"

#include "cocoa/ControllerDiagnostics.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/editor/EditorPreferences.h"
#include "cocoa/editor/EditorLinks.h"
#include "cocoa/editor/EditorPages.h"
#include "cocoa/editor/EditorPrinting.h"
#include "cocoa/editor/EncodingManager.h"
#include "cocoa/text/ZQController.h"
#include "foundation/ResetRegistry.h"
#include "platform/appkit/DocumentFormats.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/cf/CFString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Trash.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/PdfSavePanel.h"
#include "platform/toolbox/Questions.h"
#include "platform/toolbox/Sound.h"
#include "model/WindowControlBlock.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintingState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

namespace lv::editor {
namespace {

// The signature and IDs under which the controls added to the file panels are found again once the
// panel has run; the numbers must differ within one panel.
constexpr OSType kControlSignature = FOUR_CHAR_CODE("TEdc");
constexpr SInt32 kEncodingPopupID = 1;
constexpr SInt32 kIgnoreRichID = 2;
constexpr SInt32 kFormatPopupID = 3;
constexpr SInt32 kAppendTxtID = 4;

// One open document and its window. The list owns the record through a pointer, so it does not
// move when the list grows; the scroll handler, the undo observer and the reveal handler keep its
// plain address. The view goes with the window.
struct DocumentWindow {
    WindowRef window = nullptr;
    ZQTextView* view = nullptr;
    std::unique_ptr<EditorDocument> document;
    // The state the title shows now, so that the undo observer rewrites the title when it flips
    // and not at each step.
    bool wasEdited = false;
    // The paper the document prints on, once the user set it up (page formats are
    // released with the program's printing state).
    ZQPrintingData printing {};
    // While the text wraps to the page: the pages it flows through.
    std::unique_ptr<DocumentPages> pages;
    // While it wraps to the window: the scroll view the text view lies in.
    HIViewRef scroller = nullptr;
};

struct DocumentWindows {
    std::vector<std::unique_ptr<DocumentWindow>> open;
    // The document activated last, used when a window that is no document is in front; cleared
    // when that document goes.
    WindowRef lastActive = nullptr;
    WindowRef preferences = nullptr;
    // In order of creation, under "check:", "text:" or "popup:" and the preference key; the prefix
    // tells the update and read loops how to treat the control.
    std::vector<std::pair<std::string, ControlRef>> preferenceControls;
    // The encodings list's window: a check box for each encoding the system converts.
    WindowRef encodings = nullptr;
    std::vector<std::pair<CFStringEncoding, ControlRef>> encodingBoxes;
};

DocumentWindows& windows()
{
    static DocumentWindows w;
    return w;
}

CFStringRef cf(const std::string& s) { return lv::cfstring_create_utf8(s); }

DocumentWindow* record_of(WindowRef w)
{
    for (auto& d : windows().open)
        if (d->window == w)
            return d.get();
    return nullptr;
}

// The document a command is meant for: the one in front, else the last active one, else the newest
// in the list. With the preferences window in front, Print therefore still finds a document. Null
// when none is open.
DocumentWindow* front_record()
{
    DocumentWindows& all = windows();
    if (DocumentWindow* d = record_of(FrontNonFloatingWindow()))
        return d;
    if (DocumentWindow* d = record_of(all.lastActive))
        return d;
    return all.open.empty() ? nullptr : all.open.back().get();
}

// The title shows the name and, while there are unsaved changes, says so.
void update_title(DocumentWindow& d)
{
    const bool edited = d.document->is_edited();
    std::string title = d.document->display_name();
    if (edited)
        title += " - Edited";
    if (d.document->read_only())
        title += " [Read Only]";
    CFStringRef s = cf(title);
    SetWindowTitleWithCFString(d.window, s);
    CFRelease(s);
    d.wasEdited = edited;
}

// Wrapped to the window, the text scrolls down it by the line, and a little room stays
// below its last line.
constexpr float kTextLineStep = 16;
constexpr float kTextBottomRoom = 8;

// The text as tall as the window shows it (never less than the view), the caret's line
// after a last line break included.
float text_image_height(ZQTextView* view)
{
    const float shown = view->Bounds().size.height;
    float bottom = view->usedHeight();
    if (ZQTextStorage* text = view->textStorage()) {
        const NSRect caret = view->caretRectForCharacterIndex(text->length());
        bottom = std::max(bottom, caret.origin.y + caret.size.height);
    }
    // Points become pixels before the room is added: a bottom of 100 at scale 1.5 gives 150 + 8 =
    // 158. A view taller than that wins, so there is then nothing to scroll; a result that is not
    // finite falls back to the view's height.
    const double text = std::ceil(double(bottom) * view->scale()) + kTextBottomRoom;
    return std::isfinite(text) ? std::max(shown, float(text)) : shown;
}

// Scrolls the text to `y` (pixels from its top), kept within the text, and shows where
// in the scroll bar.
void scroll_text_to(DocumentWindow& d, float y)
{
    // The furthest the text can go: 900 pixels of text in a view of 600 give 300, and a request
    // for 450 ends at 300.
    const float most = std::max(0.0f, text_image_height(d.view) - d.view->Bounds().size.height);
    // Whole pixels, so that the lines stay sharp and the bar shows the same place.
    d.view->setScrollOrigin({ 0, std::isfinite(y) ? std::round(std::clamp(y, 0.0f, std::floor(most))) : 0.0f });
    if (!d.scroller)
        return;
    // The event tells the scroll view that its numbers are out of date; text_scroll_event supplies
    // the new ones when asked.
    EventRef changed = nullptr;
    if (CreateEvent(nullptr, kEventClassScrollable, kEventScrollableInfoChanged, GetCurrentEventTime(), 0, &changed) == noErr) {
        (void)SendEventToEventTarget(changed, HIObjectGetEventTarget(d.scroller)); // the bar shows it at the next change
        ReleaseEvent(changed);
    }
}

// Brings the caret's rectangle (container points) into sight, with a little of the
// lines around it.
void reveal_in_window(DocumentWindow& d, NSRect caret)
{
    // The caret comes in container points while scrolling is in pixels, hence the scale. With a
    // view 400 high at offset 0 and a caret bottom at 410 pixels, y becomes 410 + 4 - 400 = 14. A
    // caret already in sight keeps the offset.
    constexpr float kRoom = 4;
    const float scale = float(d.view->scale());
    const float top = caret.origin.y * scale, bottom = (caret.origin.y + caret.size.height) * scale;
    const float height = d.view->Bounds().size.height;
    float y = d.view->scrollOrigin().y;
    if (top - kRoom < y)
        y = top - kRoom;
    else if (bottom + kRoom > y + height)
        y = bottom + kRoom - height;
    scroll_text_to(d, y);
}

// The text view's side of its scroll view: how tall the text is and where it is scrolled.
OSStatus text_scroll_event(EventHandlerCallRef, EventRef event, void* data)
{
    // `data` is the record itself, so the handler must not outlive it; dispose_document_window
    // disposes of the window first. While pages are shown the events are left alone, since the
    // pages have a scroll view of their own.
    auto* d = static_cast<DocumentWindow*>(data);
    if (GetEventClass(event) != kEventClassScrollable || d->pages)
        return eventNotHandledErr;
    if (GetEventKind(event) == kEventScrollableGetInfo) {
        // Sizes and origin are reported in pixels, the unit setScrollOrigin takes. The image is as
        // wide as the view, so there is nothing to scroll sideways.
        const HISize view = d->view->Bounds().size;
        const HISize image { view.width, text_image_height(d->view) };
        const HIPoint origin = d->view->scrollOrigin();
        const HISize line { kTextLineStep, kTextLineStep };
        SetEventParameter(event, kEventParamImageSize, typeHISize, sizeof image, &image);
        SetEventParameter(event, kEventParamViewSize, typeHISize, sizeof view, &view);
        SetEventParameter(event, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
        SetEventParameter(event, kEventParamLineSize, typeHISize, sizeof line, &line);
        return noErr;
    }
    if (GetEventKind(event) == kEventScrollableScrollTo) {
        HIPoint to {};
        if (GetEventParameter(event, kEventParamOrigin, typeHIPoint, nullptr, sizeof to, nullptr, &to) == noErr)
            scroll_text_to(*d, to.y);
        return noErr;
    }
    return eventNotHandledErr;
}

// The text view fills the window's content, in a scroll view that scrolls it down; its
// text wraps at the window's width. Laid out in pages, the pages' scroll view fills it.
void fit_view(DocumentWindow& d)
{
    // With pages the window's own scroll view is hidden and the pages do the fitting; the rest of
    // this function is for wrapping to the window.
    if (d.pages) {
        if (d.scroller)
            HIViewSetVisible(d.scroller, false);
        d.pages->fitToWindow();
        return;
    }
    Rect bounds {};
    GetWindowBounds(d.window, kWindowContentRgn, &bounds);
    const float width = float(bounds.right - bounds.left), height = float(bounds.bottom - bounds.top);
    d.view->setFitRect(std::nullopt);
    if (d.scroller) {
        // Back from the pages, the text view is taken into the scroll view again.
        if (HIViewGetSuperview(d.view->GetViewRef()) != d.scroller)
            HIViewAddSubview(d.scroller, d.view->GetViewRef());
        HIViewSetVisible(d.view->GetViewRef(), true);
        HIViewSetVisible(d.scroller, true);
        const HIRect frame = HIRectMake(0, 0, width, height);
        HIViewSetFrame(d.scroller, &frame);
        // The handler needs the record's address. It is set again at each fit, since the pages may
        // have put their own in its place.
        DocumentWindow* record = &d;
        d.view->setRevealHandler([record](NSRect caret) { reveal_in_window(*record, caret); });
    } else {
        d.view->SetFrame(HIRectMake(0, 0, width, height));
    }
    // 16 pixels come off the width, so 600 leaves 584 for the lines, and 40 is the least they get
    // in a very narrow window.
    d.view->setContainerWidth(std::max(40.0f, width - 16));
    // A narrower or wider window changes how tall the text is.
    scroll_text_to(d, d.view->scrollOrigin().y);
    d.view->Invalidate();
}

// The File menu offers the other way of wrapping the front document's text.
void update_wrap_item(const DocumentWindow& d)
{
    MenuRef menu = nullptr;
    MenuItemIndex item = 0;
    if (GetIndMenuItemWithCommandID(nullptr, kCommandWrapToPage, 1, &menu, &item) != noErr || !menu)
        return;
    CFStringRef title = cf(d.pages ? "Wrap to Window" : "Wrap to Page");
    SetMenuItemTextWithCFString(menu, item, title);
    CFRelease(title);
}

OSStatus document_window_event(EventHandlerCallRef call, EventRef event, void* data)
{
    // The window is passed rather than the record, and looked up at each event, so that one
    // arriving after the record has gone is passed on.
    WindowRef w = static_cast<WindowRef>(data);
    DocumentWindow* d = record_of(w);
    if (!d)
        return eventNotHandledErr;
    if (GetEventClass(event) == kEventClassWindow) {
        switch (GetEventKind(event)) {
        case kEventWindowClose:
            // noErr is returned even when the user cancels the close, so that nothing further down
            // the handler chain closes the window after all.
            close_document_window(w);
            return noErr;
        case kEventWindowBoundsChanged:
            fit_view(*d);
            return eventNotHandledErr;
        case kEventWindowActivated:
            windows().lastActive = w;
            update_wrap_item(*d);
            return eventNotHandledErr;
        default:
            return eventNotHandledErr;
        }
    }
    (void)call;
    return eventNotHandledErr;
}

// Builds the window, the view and the record, connects them and shows the result; null when the
// window or view cannot be made, and then the document goes with it. The record joins the list
// before the window is shown, because the window's event handler looks it up there.
DocumentWindow* make_window(std::unique_ptr<EditorDocument> document)
{
    // The window is as large as the preferences' width and height in characters of the
    // plain-text font (about 7 by 15 pixels a character at its size).
    const long cols = std::clamp(Preferences::integer("WidthInChars"), 1L, 10000L);
    const long rows = std::clamp(Preferences::integer("HeightInChars"), 1L, 10000L);
    // 80 by 30 characters give 80 * 7 + 24 = 584 by 30 * 15 + 16 = 466 pixels. The counts are
    // limited first, so the product stays small, and the limits on the pixels keep the result
    // within an SInt16.
    const SInt16 width = SInt16(std::clamp(cols * 7 + 24, 240L, 1600L));
    const SInt16 height = SInt16(std::clamp(rows * 15 + 16, 160L, 1000L));
    // The new window lies 24 pixels further down and right for each one open, 168 with seven; with
    // eight open the next starts over at 0.
    const SInt16 cascade = SInt16(24 * (windows().open.size() % 8));
    // Below the program's toolbar and the document window's title, where the window's own
    // title bar and menu bar show.
    Rect bounds { SInt16(190 + cascade), SInt16(140 + cascade), SInt16(190 + cascade + height), SInt16(140 + cascade + width) };
    WindowRef w = nullptr;
    if (CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes | kWindowCompositingAttribute, &bounds, &w) != noErr)
        return nullptr;
    ZQTextView* view = nullptr;
    if (ZQTextView::Create(w, &view) != noErr) {
        DisposeWindow(w);
        return nullptr;
    }
    auto record = std::make_unique<DocumentWindow>();
    record->window = w;
    record->view = view;
    record->document = std::move(document);
    view->setScale(1.0);
    view->setContinuousSpellChecking(Preferences::boolean("CheckSpellingWhileTyping"));
    // The view works on the document's own storage, which the document owns, so it has to let go
    // of it before the document is destroyed.
    view->setTextStorage(&record->document->text());
    view->setSelectedRange({ 0, 0 });
    // A click on a link follows it, relative to wherever the document is by then.
    view->setLinkHandler([w](const std::string& link) {
        if (EditorDocument* doc = document_for_window(w))
            follow_link(link, doc->path());
    });
    // Attachments stand for the files of the package the document was read from or saved as.
    view->setAttachmentHandlers({ [w](const NSFileWrapper& wrapper) {
                                     EditorDocument* doc = document_for_window(w);
                                     return doc ? attachment_file(doc->path(), wrapper.preferredFilename) : std::string();
                                 },
        [](const std::string& file) { open_attachment(file); } });
    const EventTypeSpec events[] = { { kEventClassWindow, kEventWindowClose }, { kEventClassWindow, kEventWindowBoundsChanged },
        { kEventClassWindow, kEventWindowActivated } };
    InstallWindowEventHandler(w, document_window_event, sizeof events / sizeof events[0], events, w, nullptr);
    // Taken before the record moves into the list; the move changes the owner, not the address.
    DocumentWindow* d = record.get();
    // The text scrolls down the window; without the scroll view it still shows, unscrolled.
    if (HIScrollViewCreate(kHIScrollViewOptionsVertScroll, &d->scroller) == noErr) {
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(w), kHIViewWindowContentID, &content);
        HIViewAddSubview(content, d->scroller);
        HIViewSetVisible(d->scroller, true);
        const EventTypeSpec scrolling[] = { { kEventClassScrollable, kEventScrollableGetInfo },
            { kEventClassScrollable, kEventScrollableScrollTo } };
        // The handler is in place before the view enters the scroll view, so questions about its
        // size can be answered from the start.
        InstallEventHandler(HIObjectGetEventTarget(view->GetViewRef()), text_scroll_event, 2, scrolling, d, nullptr);
        HIViewAddSubview(d->scroller, view->GetViewRef());
    } else {
        d->scroller = nullptr;
    }
    // The edited state follows the undo steps, and the title follows it.
    d->document->track_undo();
    // The title hangs on the undo steps: the document adjusts its count first, then its state is
    // compared with the one shown. The reverse order would leave the title one step behind.
    view->undoManager().setObserver([d](lv::UndoManager::Change c) {
        d->document->note_undo_change(c);
        if (d->document->is_edited() != d->wasEdited)
            update_title(*d);
    });
    windows().open.push_back(std::move(record));
    fit_view(*d);
    update_title(*d);
    ShowWindow(w);
    SelectWindow(w);
    SetKeyboardFocus(w, view->GetViewRef(), kControlEditTextPart);
    windows().lastActive = w;
    return d;
}

std::string folder_of(const std::string& path) { return lv::parent_path_of(path); }

// The path with its extension (if any) replaced by `ext`.
std::string with_extension(const std::string& path, const std::string& ext)
{
    // "a.rtf" with "html" gives "a.html"; a path without an extension loses nothing and gets the
    // new one added.
    const std::string had = lv::extension_of(path);
    return path.substr(0, path.size() - had.size()) + "." + ext;
}

// Titles and tags grow together, so item i of the control, counted from 1, stands for (*tags)[i -
// 1]. Separators and disabled entries are left out of both.
std::vector<std::string> popup_titles(const EncodingPopup& popup, std::vector<CFStringEncoding>* tags)
{
    // The file panels' popups list the encodings alone: the list itself is customised in
    // the preferences window.
    std::vector<std::string> titles;
    for (const PopupItem& item : popup.items)
        if (!item.separator && !item.customize && item.enabled) {
            titles.push_back(item.title);
            tags->push_back(item.tag);
        }
    return titles;
}

// Control values count from 1. An encoding missing from the list selects the first item, so that
// the control still has a usable value.
SInt32 index_of(const std::vector<CFStringEncoding>& tags, CFStringEncoding e)
{
    auto it = std::find(tags.begin(), tags.end(), e);
    return it == tags.end() ? 1 : SInt32(it - tags.begin()) + 1;
}

// Runs the save panel for the request: the format chooser for rich text, the encoding
// chooser for plain text. False when the user cancelled.
bool run_save_panel(DocumentWindow& d, SaveRequest& r)
{
    // The request goes in as planned and comes out with the chosen path and format; on cancel it
    // keeps its values. The title and name strings are released both when the panel cannot be made
    // and after it has run.
    EditorDocument& doc = *d.document;
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    options.optionFlags |= kNavNoTypePopup | kNavSupportPackages;
    const SInt32 code = SInt32(r.saveEncoding);
    // The request's code decides, not whether the document is rich, because plan_save has already
    // settled what will be written.
    const bool rich = docformat::is_format_code(r.saveEncoding) && code != docformat::kPlainText;
    const bool graphics = code == docformat::kRTFD || code == docformat::kWebArchive;
    options.windowTitle = cf(!rich ? "Save Plain Text" : graphics ? "Save Rich Text With Graphics" : "Save Rich Text");
    std::string name = r.savePath.empty() ? doc.suggested_name(r.saveEncoding) : lv::file_name_of(r.savePath);
    options.saveFileName = cf(name);
    NavDialogRef dialog = nullptr;
    if (NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("ZQLX"), nullptr, nullptr, &dialog) != noErr) {
        CFRelease(options.windowTitle);
        CFRelease(options.saveFileName);
        return false;
    }
    std::vector<nav::CustomControl> controls;
    std::vector<SInt32> formats;
    std::vector<CFStringEncoding> tags;
    // A request for RTFD or a web archive is offered those two formats, other rich text the
    // remaining four. The popup's value is the position plus one, and a planned format outside the
    // list selects the first.
    if (rich) {
        formats = graphics ? std::vector<SInt32> { docformat::kRTFD, docformat::kWebArchive }
                           : std::vector<SInt32> { docformat::kRTF, docformat::kHTML, docformat::kWord, docformat::kWordXML };
        nav::CustomControl format { kControlSignature, kFormatPopupID, nav::CustomControl::Kind::Popup, "File Format:" };
        for (SInt32 f : formats)
            format.items.push_back(docformat::format_title(f));
        auto at = std::find(formats.begin(), formats.end(), code);
        format.value = at == formats.end() ? 1 : SInt32(at - formats.begin()) + 1;
        controls.push_back(format);
    } else {
        EncodingPopup popup;
        EncodingManager::shared().setup_popup(popup, r.saveEncoding, false);
        // Encodings the text does not go into cannot be chosen (unless the text is too long
        // to try them all); the Unicode forms always can.
        const std::u16string& s = doc.text().string();
        // The trial costs about the characters times the items, which is what the limit below
        // measures: 100000 characters against 30 items make 3000000 and are tried, 200000 make
        // 6000000 and are not, and then the items stay as they are.
        nav::CustomControl encoding { kControlSignature, kEncodingPopupID, nav::CustomControl::Kind::Popup, "Plain Text Encoding:" };
        if (s.size() * popup.items.size() <= 4999999)
            for (PopupItem& item : popup.items)
                if (!item.separator && !item.customize && item.tag != kCFStringEncodingUnicode && item.tag != kCFStringEncodingUTF8
                    && !can_convert(s, item.tag))
                    item.enabled = false;
        encoding.items = popup_titles(popup, &tags);
        encoding.value = index_of(tags, r.saveEncoding);
        controls.push_back(encoding);
        controls.push_back({ kControlSignature, kAppendTxtID, nav::CustomControl::Kind::CheckBox,
            "If no extension is provided, use \u201c.txt\u201d.", {}, Preferences::boolean("AddExtensionToNewPlainTextFiles") ? 1 : 0 });
    }
    nav::add_custom_controls(dialog, controls);
    if (!r.savePath.empty()) {
        AEDescList folder = lv::make_file_list({ folder_of(r.savePath) });
        NavCustomControl(dialog, kNavCtlSetLocation, &folder);
        AEDisposeDesc(&folder);
    }
    NavDialogRun(dialog);
    NavReplyRecord reply;
    bool chosen = NavDialogGetReply(dialog, &reply) == noErr && reply.validRecord;
    if (chosen) {
        const std::vector<std::string> folder = lv::file_list_paths(reply.selection);
        std::string file = lv::cfstring_utf8(reply.saveFileName);
        SInt32 value = 1;
        // The values are checked against the lists before they are used as an index; if a value
        // cannot be read, the planned format stays.
        if (rich && nav::custom_control_value(dialog, kControlSignature, kFormatPopupID, &value) && value >= 1 && value <= SInt32(formats.size()))
            r.saveEncoding = UInt32(formats[value - 1]);
        if (!rich && nav::custom_control_value(dialog, kControlSignature, kEncodingPopupID, &value) && value >= 1 && value <= SInt32(tags.size()))
            r.saveEncoding = tags[value - 1];
        SInt32 appendTxt = 0;
        if (!rich)
            nav::custom_control_value(dialog, kControlSignature, kAppendTxtID, &appendTxt);
        std::string p = folder.empty() ? file : lv::join_path(folder.front(), file);
        // The chosen format's extension replaces another one of the editor's, so that a
        // document saved as HTML is not named ".rtf".
        if (rich) {
            const std::string ext = docformat::extension_for_format(SInt32(r.saveEncoding));
            // Upper and lower case count as different here, so "a.RTF" saved as RTF is renamed to
            // "a.rtf".
            if (lv::extension_of(p) != "." + ext)
                p = with_extension(p, ext);
        } else if (appendTxt && lv::extension_of(p).empty())
            p += ".txt";
        r.savePath = p;
        NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    CFRelease(options.windowTitle);
    CFRelease(options.saveFileName);
    return chosen;
}

void take_document_attributes(DocumentWindow& d);
void apply_document_attributes(DocumentWindow& d);

// Writes, and on a failure says why: a read-only or changed file may be written over
// when the user says so.
bool write_document(DocumentWindow& d, SaveRequest& r)
{
    // The attributes are taken from the window just before the write, so the file stores the zoom,
    // size and margins now in force.
    take_document_attributes(d);
    bool overwrite = Preferences::boolean("OverwriteReadOnlyFiles");
    // Two rounds at most: the first with the preference's setting, the second after the user has
    // agreed to overwrite. With the preference on, or after a second failure, the alert is shown
    // and the save ends.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int result = d.document->save(r, overwrite);
        if (result == kSaveOK) {
            update_title(d);
            return true;
        }
        const SaveQuestion q = d.document->failure_question(result, r);
        const int answer = lv::ask_question(q.title, q.message, q.buttons, d.window);
        // "Overwrite" and "Save" are the second button of their questions.
        if (!overwrite && (result == kSaveReadOnly || result == kSaveChangedElsewhere) && answer == 1) {
            overwrite = true;
            continue;
        }
        return false;
    }
    return false;
}

// Plan, question, panel, write, in that order, and false as soon as one of them stops. Nothing is
// written before the last, so a cancel leaves the file as it was.
bool save(DocumentWindow& d, bool forcePanel, bool rememberName, std::optional<std::string> name = std::nullopt)
{
    EditorDocument& doc = *d.document;
    SaveRequest r = doc.plan_save(std::move(name), forcePanel, rememberName);
    // The file a package save replaces ("a.rtf" saved as "a.rtfd"), for the trash.
    std::string replacedPath;
    if (r.question) {
        const int answer = lv::ask_question(r.question->title, r.question->message, r.question->buttons, d.window);
        const std::vector<std::string>& b = r.question->buttons;
        // The negative answer is tested first, since it cannot index the list; it counts as
        // Cancel.
        if (answer < 0 || b[answer] == "Cancel")
            return false;
        if (b[answer] == "Save with new name")
            r.savePath.clear();
        else if (b[answer] == "Save" && r.rtfdQuestionAsked) {
            // With "Save" as the only way on (Save As, or a package of that name is there
            // already) the panel asks for the package's name and the old file stays;
            // otherwise the package takes the old file's place.
            if (b.size() == 2)
                r.forceSavePanel = true;
            else
                replacedPath = r.savePath;
            r.savePath = rtfd_path_for(r.savePath);
        }
        // "Overwrite" and "OK" go on as planned.
    }
    // An unusable encoding comes here with its question answered by OK, and the panel is where the
    // user picks another one. An empty path stands for a new name wanted.
    if (r.savePath.empty() || r.encodingUnusable || r.forceSavePanel) {
        if (!run_save_panel(d, r))
            return false;
    }
    if (!write_document(d, r))
        return false;
    // The old file goes to the trash, where the user can take it back; where the trash
    // cannot take it, it stays beside the package.
    if (!replacedPath.empty() && replacedPath != r.savePath)
        (void)lv::move_to_trash(replacedPath);
    return true;
}

// ---- the open panel -------------------------------------------------------------------

std::vector<std::string> run_open_panel(CFStringEncoding* encoding, bool* ignoreRTF, bool* ignoreHTML)
{
    // The three results are written only after a valid reply; on cancel the list is empty and the
    // caller's values stand. A caller therefore sets them beforehand, as handle_document_command
    // does.
    NavDialogCreationOptions options;
    NavGetDefaultDialogCreationOptions(&options);
    options.optionFlags |= kNavAllowMultipleFiles | kNavNoTypePopup | kNavSupportPackages;
    options.windowTitle = cf("Open Text Document");
    NavDialogRef dialog = nullptr;
    std::vector<std::string> paths;
    if (NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog) != noErr) {
        CFRelease(options.windowTitle);
        return paths;
    }
    EncodingPopup popup;
    EncodingManager::shared().setup_popup(popup, CFStringEncoding(Preferences::integer("PlainTextEncoding")), true);
    std::vector<CFStringEncoding> tags;
    nav::CustomControl enc { kControlSignature, kEncodingPopupID, nav::CustomControl::Kind::Popup, "Plain Text Encoding:" };
    enc.items = popup_titles(popup, &tags);
    enc.value = index_of(tags, popup.selected_encoding());
    const bool prefRTF = Preferences::boolean("IgnoreRichText"), prefHTML = Preferences::boolean("IgnoreHTML");
    // The box shows the preferences when they agree; when they differ it starts off and
    // each keeps its own preference.
    nav::CustomControl ignore { kControlSignature, kIgnoreRichID, nav::CustomControl::Kind::CheckBox, "Ignore rich text commands", {},
        prefRTF && prefHTML ? 1 : 0 };
    nav::add_custom_controls(dialog, { enc, ignore });
    NavDialogRun(dialog);
    NavReplyRecord reply;
    if (NavDialogGetReply(dialog, &reply) == noErr && reply.validRecord) {
        paths = lv::file_list_paths(reply.selection);
        SInt32 value = 1;
        *encoding = nav::custom_control_value(dialog, kControlSignature, kEncodingPopupID, &value) && value >= 1 && value <= SInt32(tags.size())
            ? tags[value - 1] : kNoEncoding;
        SInt32 box = 0;
        // A ticked box ignores both kinds. Unticked, with the preferences on for RTF and off for
        // HTML, RTF stays ignored and HTML is read; with both on, clearing the box reads both.
        nav::custom_control_value(dialog, kControlSignature, kIgnoreRichID, &box);
        *ignoreRTF = box ? true : (prefRTF != prefHTML ? prefRTF : false);
        *ignoreHTML = box ? true : (prefRTF != prefHTML ? prefHTML : false);
        NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    CFRelease(options.windowTitle);
    return paths;
}

// ---- the preferences window -----------------------------------------------------------

struct CheckRow {
    const char* key;
    const char* title;
};
constexpr CheckRow kChecks[] = {
    { "RichText", "New documents are rich text" },
    { "CheckSpellingWhileTyping", "Check spelling as you type" },
    { "ShowRuler", "Show ruler" },
    { "ShowPageBreaks", "Show page breaks" },
    { "NumberPagesWhenPrinting", "Number pages when printing" },
    { "IgnoreRichText", "Ignore rich text commands in RTF files" },
    { "IgnoreHTML", "Ignore rich text commands in HTML files" },
    { "DeleteBackup", "Delete backup file" },
    { "SaveFilesWritable", "Save files writable" },
    { "OverwriteReadOnlyFiles", "Overwrite read-only files" },
    { "AddExtensionToNewPlainTextFiles", "Add \u201c.txt\u201d extension to plain text files" },
    { "PreserveWhitespace", "Preserve white space in HTML" },
};

constexpr const char* kTextFields[][2] = { { "WidthInChars", "Window width (characters):" }, { "HeightInChars", "Window height (characters):" },
    { "author", "Author:" }, { "company", "Company:" }, { "copyright", "Copyright:" } };

struct PopupRow {
    const char* key;
    const char* title;
};
// Keys starting with "#" are not looked up as stored values: they go through document_type and
// styling of Preferences and their setters. The other keys hold encodings.
constexpr PopupRow kPopups[] = { { "PlainTextEncoding", "Opening plain text:" }, { "PlainTextEncodingForWrite", "Saving plain text:" },
    { "HTMLEncoding", "HTML encoding:" }, { "#doctype", "HTML document type:" }, { "#styling", "HTML styling:" } };

// The encodings behind the popups' items, one entry for each popup in the order of
// preferenceControls. The "#" popups have an empty entry, which keeps the positions in step.
std::vector<std::vector<CFStringEncoding>> g_popupTags;

std::vector<std::string> popup_items(const std::string& key, std::vector<CFStringEncoding>& tags, SInt32* value)
{
    Preferences& p = Preferences::shared();
    if (key == "#doctype") {
        *value = p.document_type() + 1;
        return { "HTML 4.01 Strict", "HTML 4.01 Transitional", "XHTML 1.0 Strict", "XHTML 1.0 Transitional" };
    }
    if (key == "#styling") {
        *value = p.styling() + 1;
        return { "Embedded CSS", "Inline CSS", "No CSS" };
    }
    EncodingPopup popup;
    const auto& shown = p.displayed();
    const long current = std::get<long>(shown.at(key));
    EncodingManager::shared().setup_popup(popup, CFStringEncoding(current), key != "HTMLEncoding");
    auto titles = popup_titles(popup, &tags);
    *value = index_of(tags, popup.selected_encoding());
    return titles;
}

// A popup shows its chosen item as its title.
void sync_popup_title(ControlRef control, MenuRef menu)
{
    // The copied title is owned here and released after the control has it. A value with no
    // matching item fails the copy and leaves the old title.
    CFStringRef title = nullptr;
    if (menu && CopyMenuItemTextAsCFString(menu, MenuItemIndex(GetControl32BitValue(control)), &title) == noErr && title) {
        SetControlTitleWithCFString(control, title);
        CFRelease(title);
    }
}

void sync_popup_title(ControlRef control)
{
    MenuRef menu = nullptr;
    if (GetControlData(control, kControlEntireControl, kControlPopupButtonMenuRefTag, sizeof menu, &menu, nullptr) == noErr)
        sync_popup_title(control, menu);
}

// Replaces the menu as a whole. The maximum goes in before the value, because a control keeps its
// value within its limits and would cut a larger one down to the old maximum.
void fill_popup(ControlRef control, const std::vector<std::string>& items, SInt32 value)
{
    MenuRef menu = nullptr;
    CreateNewMenu(0, 0, &menu);
    for (const std::string& item : items) {
        CFStringRef s = cf(item);
        AppendMenuItemTextWithCFString(menu, s, 0, 0, nullptr);
        CFRelease(s);
    }
    SetControlData(control, kControlEntireControl, kControlPopupButtonMenuRefTag, sizeof menu, &menu);
    SetControl32BitMaximum(control, SInt32(items.size()));
    SetControl32BitValue(control, value);
    sync_popup_title(control, menu);
}

// Shows the displayed values in the controls.
void update_preferences_ui()
{
    // rfind with position 0 matches a prefix and nothing further in. The popup index moves with
    // each popup, also the "#" ones, and so meets the entry made when that popup was built.
    const PreferenceValues& v = Preferences::shared().displayed();
    std::size_t popupIndex = 0;
    for (auto& [key, control] : windows().preferenceControls) {
        if (key.rfind("popup:", 0) == 0) {
            std::string k = key.substr(6);
            std::vector<CFStringEncoding> tags;
            SInt32 value = 1;
            auto items = popup_items(k, tags, &value);
            fill_popup(control, items, value);
            if (popupIndex < g_popupTags.size())
                g_popupTags[popupIndex] = tags;
            ++popupIndex;
        } else if (key.rfind("text:", 0) == 0) {
            const PreferenceValue& value = v.at(key.substr(5));
            set_control_text(control, std::holds_alternative<long>(value) ? std::to_string(std::get<long>(value)) : std::get<std::string>(value));
        } else if (key.rfind("check:", 0) == 0)
            SetControl32BitValue(control, std::get<bool>(v.at(key.substr(6))) ? 1 : 0);
    }
}

// Reads every control into the displayed values; each change takes effect at once.
void read_preferences_ui()
{
    // Runs for a hit in one control but reads the whole set, so edits made in other fields before
    // it are taken along.
    Preferences& p = Preferences::shared();
    std::size_t popupIndex = 0;
    for (auto& [key, control] : windows().preferenceControls) {
        if (key.rfind("check:", 0) == 0)
            p.set_displayed(key.substr(6), GetControl32BitValue(control) != 0);
        else if (key.rfind("text:", 0) == 0) {
            const std::string k = key.substr(5);
            const std::string text = control_text(control);
            if (k == "WidthInChars" || k == "HeightInChars") {
                char* end = nullptr;
                // "80" leaves `end` at the closing zero; "80x" stops at the x and is refused, as
                // is an empty field. The range itself is checked by set_displayed, whose false
                // brings the old number back.
                const long n = std::strtol(text.c_str(), &end, 10);
                // A width outside 1 to 10000 is refused: the field shows the value in force.
                if (text.empty() || *end || !p.set_displayed(k, n))
                    set_control_text(control, std::to_string(std::get<long>(p.displayed().at(k))));
            } else
                p.set_displayed(k, text);
        } else if (key.rfind("popup:", 0) == 0) {
            const std::string k = key.substr(6);
            // The control counts from 1 and the encodings from 0, hence the range test and the - 1
            // below. An encoding goes through SInt32 on its way to long, so that the code with all
            // bits set is stored as -1, which plan_save and write_file read as no choice.
            const SInt32 value = GetControl32BitValue(control);
            sync_popup_title(control);
            if (k == "#doctype")
                p.set_document_type(value - 1);
            else if (k == "#styling")
                p.set_styling(value - 1);
            else if (popupIndex < g_popupTags.size() && value >= 1 && value <= SInt32(g_popupTags[popupIndex].size()))
                p.set_displayed(k, long(SInt32(g_popupTags[popupIndex][value - 1])));
            ++popupIndex;
        }
    }
    Preferences::save_shared_defaults();
}

void build_encodings_window();

// The check boxes show the enabled list; the preferences' popups offer it.
void update_encodings_ui()
{
    // The boxes are set from the manager, not from the click, so they show the list it holds. If
    // the preferences window exists, its popups are refilled, since their items depend on that
    // list.
    const auto& enabled = EncodingManager::shared().enabled();
    for (auto& [encoding, box] : windows().encodingBoxes)
        SetControl32BitValue(box, std::find(enabled.begin(), enabled.end(), encoding) != enabled.end() ? 1 : 0);
    if (windows().preferences)
        update_preferences_ui();
}

OSStatus encodings_control_hit(EventHandlerCallRef, EventRef, void* data)
{
    // `data` points at a role string kept by build_encodings_window. The three buttons have roles
    // of their own; a box has the role "box" and leads to the last branch, which rebuilds the list
    // from the whole set of boxes instead of tracking the one clicked.
    const std::string* role = static_cast<const std::string*>(data);
    EncodingManager& m = EncodingManager::shared();
    if (*role == "clear")
        m.clear_all();
    else if (*role == "all")
        m.select_all();
    else if (*role == "default")
        m.revert_to_default();
    else {
        // The enabled list: the checked encodings, in the list's order.
        std::vector<CFStringEncoding> on;
        for (auto& [encoding, box] : windows().encodingBoxes)
            if (GetControl32BitValue(box))
                on.push_back(encoding);
        m.set_enabled(std::move(on));
    }
    update_encodings_ui();
    return noErr;
}

OSStatus encodings_window_event(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventKind(event) == kEventWindowClose) {
        HideWindow(windows().encodings);
        return noErr;
    }
    return eventNotHandledErr;
}

// A closable window of the editor's own (the preferences, the encodings list), titled;
// nil, with a beep, when it cannot be made.
WindowRef make_panel_window(Rect bounds, const char* titleText)
{
    WindowRef w = nullptr;
    if (CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute, &bounds, &w) != noErr) {
        SysBeep(1);
        return nullptr;
    }
    CFStringRef title = cf(titleText);
    SetWindowTitleWithCFString(w, title);
    CFRelease(title);
    return w;
}

void build_encodings_window()
{
    const auto& all = EncodingManager::all_available();
    // Two columns, the first taking the odd one: 25 encodings give 13 rows, so index 13 goes to
    // column 1, row 0, and the height is 16 + 13 * 24 + 60 = 388.
    const SInt16 rows = SInt16((all.size() + 1) / 2);
    const SInt16 height = SInt16(16 + rows * 24 + 60), width = 600;
    WindowRef w = make_panel_window({ 150, 240, SInt16(150 + height), SInt16(240 + width) }, "Text Encodings");
    if (!w)
        return;
    windows().encodings = w;
    // The event handlers keep the address of a role, so each string has its own allocation that
    // stays put while the vector grows. The vector is static because the handlers use the strings
    // long after this function has returned.
    static std::vector<std::unique_ptr<std::string>> roles;
    roles.clear();
    auto listen = [](ControlRef c, const std::string& role) {
        roles.push_back(std::make_unique<std::string>(role));
        static const EventTypeSpec hit { kEventClassControl, kEventControlHit };
        InstallControlEventHandler(c, encodings_control_hit, 1, &hit, roles.back().get(), nullptr);
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SInt16 col = SInt16(i / rows), row = SInt16(i % rows);
        Rect r { SInt16(14 + row * 24), SInt16(16 + col * 290), SInt16(14 + row * 24 + 20), SInt16(16 + col * 290 + 280) };
        CFStringRef s = cf(localized_encoding_name(all[i]));
        ControlRef c = nullptr;
        if (CreateCheckBoxControl(w, &r, s, 0, true, &c) == noErr && c) {
            windows().encodingBoxes.emplace_back(all[i], c);
            listen(c, "box");
        }
        CFRelease(s);
    }
    const SInt16 top = SInt16(height - 44);
    const std::pair<const char*, const char*> buttons[] = { { "Clear All", "clear" }, { "Select All", "all" },
        { "Revert to Default", "default" } };
    SInt16 x = 16;
    for (auto [text, role] : buttons) {
        Rect r { top, x, SInt16(top + 28), SInt16(x + 170) };
        CFStringRef s = cf(text);
        ControlRef button = nullptr;
        if (CreatePushButtonControl(w, &r, s, &button) == noErr && button)
            listen(button, role);
        CFRelease(s);
        x = SInt16(x + 186);
    }
    const EventTypeSpec closing { kEventClassWindow, kEventWindowClose };
    InstallWindowEventHandler(w, encodings_window_event, 1, &closing, nullptr, nullptr);
}

OSStatus preferences_control_hit(EventHandlerCallRef, EventRef, void* data)
{
    // Apart from the two buttons, a control passes its own key, which is not looked at: the
    // controls are read as a whole.
    const std::string* role = static_cast<const std::string*>(data);
    if (*role == "encodings") {
        show_encodings_window();
        return noErr;
    }
    if (*role == "revert") {
        Preferences::shared().revert_to_default();
        Preferences::save_shared_defaults();
        update_preferences_ui();
    } else
        read_preferences_ui();
    return noErr;
}

OSStatus preferences_window_event(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventKind(event) == kEventWindowClose) {
        // Closing ends any editing in the fields: what they show is taken.
        read_preferences_ui();
        HideWindow(windows().preferences);
        return noErr;
    }
    return eventNotHandledErr;
}

void build_preferences_window()
{
    const Rect bounds { 170, 180, 170 + 560, 180 + 640 };
    WindowRef w = make_panel_window(bounds, "Text Editor Preferences");
    if (!w)
        return;
    windows().preferences = w;
    auto& controls = windows().preferenceControls;
    static std::vector<std::unique_ptr<std::string>> roles;
    roles.clear();
    auto listen = [](ControlRef c, const std::string& role) {
        roles.push_back(std::make_unique<std::string>(role));
        static const EventTypeSpec hit { kEventClassControl, kEventControlHit };
        InstallControlEventHandler(c, preferences_control_hit, 1, &hit, roles.back().get(), nullptr);
    };
    SInt16 y = 14;
    for (const CheckRow& row : kChecks) {
        Rect r { y, 16, SInt16(y + 20), 316 };
        CFStringRef s = cf(row.title);
        ControlRef c = nullptr;
        if (CreateCheckBoxControl(w, &r, s, 0, true, &c) == noErr && c) {
            controls.emplace_back(std::string("check:") + row.key, c);
            listen(c, row.key);
        }
        CFRelease(s);
        y = SInt16(y + 26);
    }
    // The second column starts at the top again, at x 330. Five popups of 52 pixels take it to 14
    // + 260 = 274, where the text fields follow.
    y = 14;
    for (const PopupRow& row : kPopups) {
        Rect label { y, 330, SInt16(y + 18), 620 };
        CFStringRef s = cf(row.title);
        ControlRef c = nullptr;
        CreateStaticTextControl(w, &label, s, nullptr, &c);
        CFRelease(s);
        Rect r { SInt16(y + 20), 330, SInt16(y + 42), 620 };
        ControlRef popup = nullptr;
        CFStringRef empty = cf("");
        // The popup gets its menu later, when update_preferences_ui at the end calls fill_popup.
        // Its entry in g_popupTags is added together with the control, so a popup that cannot be
        // made takes no position in either list.
        if (CreatePopupButtonControl(w, &r, empty, -12345, false, 0, 0, 0, &popup) == noErr && popup) {
            controls.emplace_back(std::string("popup:") + row.key, popup);
            g_popupTags.emplace_back();
            listen(popup, row.key);
        }
        CFRelease(empty);
        y = SInt16(y + 52);
    }
    for (auto [key, text] : kTextFields) {
        Rect label { y, 330, SInt16(y + 18), 520 };
        CFStringRef s = cf(text);
        ControlRef c = nullptr;
        CreateStaticTextControl(w, &label, s, nullptr, &c);
        CFRelease(s);
        Rect r { y, 520, SInt16(y + 22), 620 };
        if (std::string(key) == "author" || std::string(key) == "company" || std::string(key) == "copyright")
            r = Rect { y, 420, SInt16(y + 22), 620 }, label.right = 410;
        ControlRef field = nullptr;
        CFStringRef empty = cf("");
        if (CreateEditUnicodeTextControl(w, &r, empty, false, nullptr, &field) == noErr && field) {
            controls.emplace_back(std::string("text:") + key, field);
            listen(field, key);
        }
        CFRelease(empty);
        y = SInt16(y + 30);
    }
    Rect revert { SInt16(bounds.bottom - bounds.top - 44), 16, SInt16(bounds.bottom - bounds.top - 16), 196 };
    CFStringRef s = cf("Revert to Defaults");
    ControlRef button = nullptr;
    if (CreatePushButtonControl(w, &revert, s, &button) == noErr && button)
        listen(button, "revert");
    CFRelease(s);
    // The encodings the popups offer are chosen in a window of their own.
    Rect customize { revert.top, 212, revert.bottom, 452 };
    s = cf("Customize Encodings List\u2026");
    button = nullptr;
    if (CreatePushButtonControl(w, &customize, s, &button) == noErr && button)
        listen(button, "encodings");
    CFRelease(s);
    const EventTypeSpec closing { kEventClassWindow, kEventWindowClose };
    InstallWindowEventHandler(w, preferences_window_event, 1, &closing, nullptr, nullptr);
    update_preferences_ui();
}

OSStatus new_document()
{
    auto doc = std::make_unique<EditorDocument>();
    return make_window(std::move(doc)) ? noErr : memFullErr;
}

} // namespace

// Reads an edit field as UTF-8. The control hands over a string that is released here; without one
// the result is empty.
std::string control_text(ControlRef control)
{
    CFStringRef s = nullptr;
    GetControlData(control, kControlEntireControl, kControlEditTextCFStringTag, sizeof s, &s, nullptr);
    std::string out = s ? lv::cfstring_utf8(s) : std::string();
    if (s)
        CFRelease(s);
    return out;
}

void set_control_text(ControlRef control, const std::string& text)
{
    CFStringRef s = lv::cfstring_create_utf8(text);
    SetControlData(control, kControlEntireControl, kControlEditTextCFStringTag, sizeof s, &s);
    CFRelease(s);
}

// Opens or brings forward each path and collects the failures, so that one bad file does not stop
// the rest and the user gets a single message about them. The result also counts documents that
// were open already.
std::size_t open_documents(const std::vector<std::string>& paths, CFStringEncoding encoding, bool ignoreRTF, bool ignoreHTML)
{
    std::vector<std::pair<std::string, std::string>> failures;
    std::size_t opened = 0;
    for (const std::string& path : paths) {
        // A document already open comes to the front; when it changed on disk and has no
        // unsaved changes it is read again.
        DocumentWindow* existing = nullptr;
        // Resolved paths are compared, so a link or another spelling of a path finds the window
        // that is already there. An untitled document has no path and is skipped.
        for (auto& d : windows().open)
            if (!d->document->path().empty() && lv::resolved_path(d->document->path()) == lv::resolved_path(path))
                existing = d.get();
        if (existing) {
            if (existing->document->edited_externally()) {
                if (existing->document->is_edited())
                    lv::ask_question("Couldn\u2019t reopen file",
                        "The file you are trying to open, \u201c" + existing->document->display_name()
                            + "\u201d, is already open, has unsaved changes, and has been changed by another application. Because opening the file would cause you to lose your changes, request to open the file has been ignored.",
                        { "OK" }, existing->window);
                else {
                    std::string error;
                    // Read with the document's encoding, not the one passed in. If the read fails
                    // the old text stays, since load changes nothing then.
                    existing->document->load(path, UInt32(existing->document->encoding()), ignoreRTF, ignoreHTML, &error);
                    // The storage object is the same, but its contents were replaced under the
                    // view, so it is set again.
                    existing->view->setTextStorage(&existing->document->text());
                    apply_document_attributes(*existing);
                    update_title(*existing);
                }
            }
            SelectWindow(existing->window);
            ++opened;
            continue;
        }
        std::string error;
        auto doc = EditorDocument::open(path, encoding, ignoreRTF, ignoreHTML, &error);
        DocumentWindow* made = doc ? make_window(std::move(doc)) : nullptr;
        if (!made) {
            failures.emplace_back(lv::file_name_of(path), error);
            continue;
        }
        apply_document_attributes(*made);
        ++opened;
    }
    if (failures.size() == 1)
        lv::ask_question("Couldn\u2019t open the file.", failures.front().second, { "OK" });
    else if (!failures.empty()) {
        std::string list;
        // Five failures are listed in full, six as three names and "(And others)".
        const std::size_t shown = failures.size() > 5 ? 3 : failures.size();
        for (std::size_t i = 0; i < shown; ++i)
            list += failures[i].first + (failures[i].second.empty() ? "" : " (" + failures[i].second + ")") + "\n";
        if (shown < failures.size())
            list += "(And others)\n";
        lv::ask_question(opened ? "Couldn\u2019t open some of the specified files." : "Couldn\u2019t open any of the specified files.", list, { "OK" });
    }
    return opened;
}

bool save_front_document(bool forcePanel)
{
    DocumentWindow* d = front_record();
    return d && save(*d, forcePanel, true);
}

namespace {

// Asks whether to save a changed document's changes; false when the user cancels or the
// save does not happen.
bool review_changes(DocumentWindow& d)
{
    // An unedited document passes without a question. "Save" passes only if the save goes through,
    // so cancelling its panel also stops the close; the second button passes without saving, and a
    // dismissed question counts as Cancel.
    if (!d.document->is_edited())
        return true;
    SelectWindow(d.window);
    const int answer = lv::ask_question("Do you want to save changes to this document before closing?",
        "If you don\u2019t save, your changes will be lost.", { "Save", "Don\u2019t Save", "Cancel" }, d.window);
    if (answer == 0)
        return save(d, false, true);
    return answer == 1;
}

// Takes a window down without asking. The order matters: pages first, while the view still exists,
// then the view off the text, then the window with its handlers, and the record last, since
// erasing it destroys the text and the address those handlers use.
void dispose_document_window(WindowRef window)
{
    auto& open = windows().open;
    auto it = std::find_if(open.begin(), open.end(), [&](const auto& r) { return r->window == window; });
    if (it == open.end())
        return;
    // The pages give the text view back before the window and its views go.
    (*it)->pages.reset();
    (*it)->view->setTextStorage(nullptr);
    DisposeWindow(window);
    if (windows().lastActive == window)
        windows().lastActive = nullptr;
    open.erase(it);
}

}

// True lets the quit go ahead. With one changed document the general question is skipped and its
// own comes at once; with several, "Discard Changes" answers true and leaves the windows as they
// are.
bool review_documents_before_quit()
{
    // Windows are collected, not records, because the disposals below shorten the list that is
    // walked here.
    std::vector<WindowRef> edited;
    for (auto& d : windows().open)
        if (d->document->is_edited())
            edited.push_back(d->window);
    if (edited.empty())
        return true;
    if (edited.size() > 1) {
        const int answer = lv::ask_question("You have " + std::to_string(edited.size())
                + " documents with unsaved changes. Do you want to review these changes before quitting?",
            "If you don\u2019t review your documents, all your changes will be lost.",
            { "Review Changes\u2026", "Discard Changes", "Cancel" });
        if (answer == 1)
            return true;
        if (answer != 0)
            return false;
    }
    // Each changed document in turn; the ones saved or let go are closed, so that a
    // cancel halfway leaves only the documents still to decide on.
    for (WindowRef w : edited) {
        DocumentWindow* d = record_of(w);
        // A window may have gone while an earlier question was up.
        if (!d)
            continue;
        if (!review_changes(*d))
            return false;
        dispose_document_window(w);
    }
    return true;
}

bool close_document_window(WindowRef window)
{
    DocumentWindow* d = record_of(window);
    if (!d)
        return false;
    if (!review_changes(*d))
        return false;
    dispose_document_window(window);
    return true;
}

namespace {

// The paper the document was set up for, else the default printer's (a standard set's
// first when there is no printer), without its margins.
PrintPage print_paper(const DocumentWindow& d)
{
    PrintPage page;
    if (const PageFormatRec* format = d.printing.pageFormat ? PageFormatOf(d.printing.pageFormat.ref) : nullptr) {
        // The page format keeps the paper upright, so landscape swaps the sides: 612 by 792
        // becomes 792 by 612.
        const bool landscape = format->orientation == kLandscapeOrientation;
        const double w = landscape ? format->paperHeight : format->paperWidth, h = landscape ? format->paperWidth : format->paperHeight;
        // A side of 144 points (two inches) or less, or of 20000 or more, is not taken, and the
        // printer's paper is tried instead.
        if (w > 144 && h > 144 && w < 20000 && h < 20000) {
            page.paperWidth = w;
            page.paperHeight = h;
            return page;
        }
    }
    const std::vector<PrinterMedia> papers = lv::papers_of_printer(lv::default_printer(lv::g_print_dialog_printers()));
    if (!papers.empty()) {
        const PrinterMedia& paper = lv::default_paper(papers);
        if (paper.width > 144 && paper.height > 144) {
            page.paperWidth = paper.width;
            page.paperHeight = paper.height;
        }
    }
    return page;
}

// The paper with the document's margins; margins that leave no room for text give way to
// the usual inch.
PrintPage print_page(const DocumentWindow& d)
{
    PrintPage page = print_paper(d);
    const docformat::DocumentAttributes& a = d.document->attributes();
    // The margins are tried on a copy: a paper 612 wide with 300 on both sides leaves 12 points,
    // under the 36 asked for, and then the untouched page with its own margins is returned. A
    // margin the file did not give comes from that page too.
    PrintPage withMargins = page;
    withMargins.leftMargin = a.leftMargin.value_or(page.leftMargin);
    withMargins.rightMargin = a.rightMargin.value_or(page.rightMargin);
    withMargins.topMargin = a.topMargin.value_or(page.topMargin);
    withMargins.bottomMargin = a.bottomMargin.value_or(page.bottomMargin);
    return withMargins.textWidth() >= 36 && withMargins.textHeight() >= 36 ? withMargins : page;
}

// The pages of the paper the document prints on, with its margins.
CanvasPrintInfo canvas_paper(const DocumentWindow& d)
{
    const PrintPage page = print_page(d);
    return { float(page.paperWidth), float(page.paperHeight), float(page.leftMargin), float(page.rightMargin),
        float(page.topMargin), float(page.bottomMargin) };
}

// A document opened from a file takes the attributes the file gave: zoom, view size,
// paper and margins (then shown again), hyphenation, the background (white when none).
void apply_document_attributes(DocumentWindow& d)
{
    // Zoom, size and paper go in first and fit_view and print_info_updated run last, so that the
    // layout sees the final values. Attributes the file left out leave the window as it is, apart
    // from hyphenation and background, which get defaults.
    const docformat::DocumentAttributes& a = d.document->attributes();
    if (a.viewZoom) {
        // The file gives a percentage: 150 becomes 1.5, limited to 0.1 through 10.
        d.view->setScale(std::clamp(*a.viewZoom / 100, 0.1, 10.0));
        // A file read again while laid out in pages: the pages take its zoom.
        if (d.pages)
            d.pages->canvas()->zoomChanged();
    }
    if (a.viewSize)
        SizeWindow(d.window, SInt16(std::clamp(a.viewSize->width, 240.0f, 1600.0f)),
            SInt16(std::clamp(a.viewSize->height, 160.0f, 1000.0f)), true);
    if (a.paperSize) {
        UInt32 ref = 0;
        if (EnsurePageFormat(&d.printing, &ref) == noErr)
            if (PageFormatRec* format = PageFormatOf(ref)) {
                // The size in the file already has its sides as they are printed, so the format is
                // made upright; with landscape, print_paper would swap them again. The medium and
                // paper name are cleared, as they may describe another size.
                format->paperWidth = a.paperSize->width;
                format->paperHeight = a.paperSize->height;
                format->orientation = kPortraitOrientation;
                format->media.clear();
                format->paperName.clear();
            }
    }
    d.view->setHyphenationFactor(float(a.hyphenationFactor.value_or(0.0)));
    d.view->setBackgroundColor(a.backgroundColor.value_or(NSColor { 1, 1, 1, 1 }));
    fit_view(d);
    print_info_updated(d.window);
}

// Before a save the document takes what its window shows: zoom, view size, paper and
// margins, hyphenation (the background and read-only stay the document's own).
void take_document_attributes(DocumentWindow& d)
{
    // Starts from a copy of the present attributes, so those not set below survive the save.
    docformat::DocumentAttributes a = d.document->attributes();
    a.viewZoom = d.view->scale() * 100;
    Rect bounds {};
    GetWindowBounds(d.window, kWindowContentRgn, &bounds);
    a.viewSize = NSSize { float(bounds.right - bounds.left), float(bounds.bottom - bounds.top) };
    // Taken from print_page, so what is stored are the margins in force, also when the document's
    // own were too wide and gave way.
    const PrintPage page = print_page(d);
    a.paperSize = NSSize { float(page.paperWidth), float(page.paperHeight) };
    a.leftMargin = page.leftMargin;
    a.rightMargin = page.rightMargin;
    a.topMargin = page.topMargin;
    a.bottomMargin = page.bottomMargin;
    a.hyphenationFactor = d.view->hyphenationFactor();
    d.document->set_attributes(a);
}

// Wrap to Page lays the text out in pages of the paper; Wrap to Window takes them away
// again and wraps at the window's width. The selection stays as it was.
void toggle_wrap_to_page(DocumentWindow& d)
{
    // `pages` is the switch between the two modes: resetting it gives the view back, and a failed
    // make leaves it null, so the text stays wrapped to the window after the beep. fit_view and
    // the menu item then follow from it.
    if (d.pages) {
        d.pages.reset();
    } else {
        d.pages = DocumentPages::make(d.window, d.view, canvas_paper(d));
        if (!d.pages)
            SysBeep(1);
    }
    fit_view(d);
    update_wrap_item(d);
    SetKeyboardFocus(d.window, d.view->GetViewRef(), kControlEditTextPart);
}

// Asks where to keep the PDF; empty when the user cancelled.
std::string run_pdf_save_panel(const EditorDocument& doc)
{
    return lv::ask_pdf_save_path(with_extension(doc.display_name(), "pdf"));
}

// Prints the document on the default printer through a printing session, asking nothing;
// false with a reason when there is no printer or the job was refused.
bool print_quietly(DocumentWindow& d, std::string* error)
{
    // Once the session exists, each step runs only while `err` is still noErr and nothing returns
    // before the clean-up at the end, so the folder and the session are given back after a failure
    // too.
    EditorDocument& doc = *d.document;
    const std::string printer = lv::default_printer(lv::g_print_dialog_printers());
    if (printer.empty()) {
        if (error)
            *error = "No printer is set up.";
        return false;
    }
    UInt32 session = 0;
    if (PMCreateSession(&session) != noErr) {
        if (error)
            *error = "The print spool could not be made.";
        return false;
    }
    PMSessionSetJob(session, printer, doc.display_name(), 1, "");
    const PrintHeaders headers { Preferences::boolean("NumberPagesWhenPrinting"), doc.display_name() };
    // The pages go through a folder of the program's own, gone once the job is sent.
    std::string folder = lv::temporary_directory() + "/lettrovane-print-XXXXXX";
    std::string why;
    OSStatus err = lv::make_unique_folder(&folder) == 0 ? noErr : ioErr;
    if (err != noErr)
        why = "The print spool could not be made.";
    // Named by the session's number inside a folder made for this job, so two jobs do not share a
    // file.
    const std::string pdf = folder + "/" + std::to_string(session) + ".pdf";
    if (err == noErr)
        err = write_pdf(doc.text().attributedString(), print_page(d), headers, pdf, &why) ? noErr : ioErr;
    if (err == noErr) {
        err = PMPrinterPrintWithFile(session, pdf, doc.display_name());
        if (err != noErr)
            why = lv::last_print_send_message();
    }
    // The file has been handed over by now and goes with its folder whether or not the printer
    // took it.
    lv::remove_path_tree(folder);
    PMRelease(session);
    if (err != noErr && error)
        *error = why.empty() ? "The printer did not take the job." : why;
    return err == noErr;
}

// Prints the front document: on the default printer through a printing session, or into
// a PDF file the user names.
void print_document(DocumentWindow& d)
{
    EditorDocument& doc = *d.document;
    const PrintPage page = print_page(d);
    const PrintHeaders headers { Preferences::boolean("NumberPagesWhenPrinting"), doc.display_name() };
    // Laid out here just to tell the user how many pages there are; write_pdf and print_quietly
    // start from the text itself, not from this result.
    const std::size_t pages = paginate(doc.text().attributedString(), page).size();
    const std::string printer = lv::default_printer(lv::g_print_dialog_printers());
    const std::string where = printer.empty() ? "No printer is set up; the pages can be saved as a PDF file."
                                              : "The pages go to the printer \u201c" + printer + "\u201d.";
    const int answer = lv::ask_question("Print \u201c" + doc.display_name() + "\u201d (" + std::to_string(pages)
            + (pages == 1 ? " page)?" : " pages)?"), where,
        printer.empty() ? std::vector<std::string> { "Save as PDF\u2026", "Cancel" }
                        : std::vector<std::string> { "Print", "Save as PDF\u2026", "Cancel" },
        d.window);
    // The button positions depend on the printer: without one "Save as PDF" is number 0, with one
    // it is 1 and "Print" is 0. Cancel matches neither test.
    const bool toFile = printer.empty() ? answer == 0 : answer == 1;
    const bool toPrinter = !printer.empty() && answer == 0;
    std::string error;
    if (toFile) {
        const std::string path = run_pdf_save_panel(doc);
        // An empty path means the user cancelled, which is no failure and gets no alert.
        if (!path.empty() && !write_pdf(doc.text().attributedString(), page, headers, path, &error))
            lv::ask_question("The document could not be saved as PDF.", error, { "OK" }, d.window);
    } else if (toPrinter && !print_quietly(d, &error)) {
        lv::ask_question("The document could not be printed.", error, { "OK" }, d.window);
    }
}

}

// noErr says that the command was dealt with, also when the user cancelled or the save failed;
// eventNotHandledErr leaves it to other handlers.
OSStatus handle_document_command(UInt32 command)
{
    switch (command) {
    case kCommandOpenTextDocument: {
        CFStringEncoding encoding = kNoEncoding;
        bool ignoreRTF = false, ignoreHTML = false;
        const std::vector<std::string> paths = run_open_panel(&encoding, &ignoreRTF, &ignoreHTML);
        if (!paths.empty())
            open_documents(paths, encoding, ignoreRTF, ignoreHTML);
        return noErr;
    }
    case kCommandNewTextDocument:
        return new_document();
    case kCommandSaveTextDocument:
        save_front_document(false);
        return noErr;
    case kCommandSaveTextDocumentAs:
        save_front_document(true);
        return noErr;
    case kCommandEditorPreferences:
        show_preferences_window();
        return noErr;
    // The dictionary is tested first, so that a text which could not be checked is not reported as
    // having no misspelled words.
    case kCommandCheckSpelling: {
        DocumentWindow* d = front_record();
        if (!d)
            return eventNotHandledErr;
        if (!lv::spelling::available())
            lv::ask_question("Spelling cannot be checked.", "No English dictionary is installed.", { "OK" }, d->window);
        else if (!d->view->checkSpelling())
            lv::ask_question("No misspelled words were found.", "", { "OK" }, d->window);
        return noErr;
    }
    case kCommandSpellWhileTyping: {
        DocumentWindow* d = front_record();
        if (!d)
            return eventNotHandledErr;
        d->view->setContinuousSpellChecking(!d->view->continuousSpellChecking());
        return noErr;
    }
    case kCommandPrintTextDocument:
        if (DocumentWindow* d = front_record())
            print_document(*d);
        return noErr;
    case kCommandPageSetupTextDocument:
        if (DocumentWindow* d = front_record()) {
            if (RunPageSetupDialog(&d->printing, d->window) == noErr)
                print_info_updated(d->window);
        }
        return noErr;
    case kCommandWrapToPage:
        if (DocumentWindow* d = front_record())
            toggle_wrap_to_page(*d);
        return noErr;
    case kCommandDocumentProperties:
        if (ZQController* c = ZQController::sharedZQController())
            c->togglePropertiesPanel();
        return noErr;
    case FOUR_CHAR_CODE("TFCL"):
    case FOUR_CHAR_CODE("TFSV"):
    case FOUR_CHAR_CODE("TFSA"): {
        // The File menu's own Close, Save and Save As, while an editor document is in front.
        WindowRef front = FrontNonFloatingWindow();
        // Tests the window really in front, without the fallbacks of front_record: with another
        // kind of window in front, Close and Save belong to that one and not to a document behind
        // it.
        if (!record_of(front))
            return eventNotHandledErr;
        if (command == FOUR_CHAR_CODE("TFCL"))
            close_document_window(front);
        else
            save(*record_of(front), command == FOUR_CHAR_CODE("TFSA"), true);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

bool save_document_window(WindowRef window, std::optional<std::string> target, bool panel, bool rememberName)
{
    DocumentWindow* d = record_of(window);
    return d && save(*d, panel, rememberName, std::move(target));
}

bool print_document_window(WindowRef window, std::string* error)
{
    DocumentWindow* d = record_of(window);
    if (!d)
        return false;
    return print_quietly(*d, error);
}

// To be called after the paper or margins changed. A document in pages gets them through
// canvas_paper; wrapped to the window, the text takes its width from the window and is just drawn
// again.
void print_info_updated(WindowRef window)
{
    AdvanceTextObjectTestCounter();
    if (DocumentWindow* d = record_of(window)) {
        if (d->pages)
            d->pages->setPrintInfo(canvas_paper(*d));
        d->view->Invalidate();
    }
}

// Follows the order on screen, unlike the list, which is in order of opening. Windows of the same
// class that are no documents, such as the preferences, are passed over.
std::vector<WindowRef> document_windows_front_to_back()
{
    std::vector<WindowRef> out;
    for (WindowRef w = GetFrontWindowOfClass(kDocumentWindowClass, false); w; w = GetNextWindowOfClass(w, kDocumentWindowClass, false))
        if (record_of(w))
            out.push_back(w);
    return out;
}

// For callers that have settled the question of unsaved changes already; they are dropped without
// asking.
void close_document_window_unsaved(WindowRef window)
{
    if (record_of(window))
        dispose_document_window(window);
}

// Commands on a document need one by the rules of front_record; opening, creating and the
// preferences work without one. Other commands get false, 'TFCL', 'TFSV' and 'TFSA' among them,
// though handle_document_command takes those.
bool document_command_enabled(UInt32 command)
{
    if (command == kCommandSaveTextDocument || command == kCommandSaveTextDocumentAs || command == kCommandCheckSpelling
        || command == kCommandSpellWhileTyping)
        return front_record() != nullptr;
    if (command == kCommandDocumentProperties || command == kCommandPrintTextDocument || command == kCommandPageSetupTextDocument
        || command == kCommandWrapToPage)
        return front_record() != nullptr;
    return command == kCommandOpenTextDocument || command == kCommandNewTextDocument || command == kCommandEditorPreferences;
}

// The pointer is borrowed and good until the window is closed; null for a window that is no
// document.
EditorDocument* document_for_window(WindowRef window)
{
    DocumentWindow* d = record_of(window);
    return d ? d->document.get() : nullptr;
}

ZQTextView* document_view(WindowRef window)
{
    DocumentWindow* d = record_of(window);
    return d ? d->view : nullptr;
}

// Null also for a document wrapped to its window. Going back to that wrapping destroys the pages,
// so the pointer should not be kept.
DocumentPages* document_pages(WindowRef window)
{
    DocumentWindow* d = record_of(window);
    return d ? d->pages.get() : nullptr;
}

EditorDocument* front_document()
{
    DocumentWindow* d = front_record();
    return d ? d->document.get() : nullptr;
}

WindowRef front_document_window()
{
    DocumentWindow* d = front_record();
    return d ? d->window : nullptr;
}

std::size_t open_document_count() { return windows().open.size(); }

WindowRef preferences_window() { return windows().preferences; }

void show_encodings_window()
{
    // Built at the first call and hidden by closing. The second test is for a window that could
    // not be made, which make_panel_window has answered with a beep.
    if (!windows().encodings)
        build_encodings_window();
    if (!windows().encodings)
        return;
    update_encodings_ui();
    ShowWindow(windows().encodings);
    SelectWindow(windows().encodings);
}

WindowRef encodings_window() { return windows().encodings; }

void show_preferences_window()
{
    if (!windows().preferences)
        build_preferences_window();
    if (WindowRef w = windows().preferences) {
        // The displayed values are discarded first and the controls filled after, so that
        // leftovers from the last time the window was used do not show.
        Preferences::shared().discard_displayed();
        update_preferences_ui();
        ShowWindow(w);
        SelectWindow(w);
    }
}

// Takes everything down without asking about changes. Pages and text are detached in the same
// order as in dispose_document_window; the list is emptied after that, because clearing it
// destroys the documents the views were drawing from.
void reset_document_windows()
{
    DocumentWindows& all = windows();
    for (auto& d : all.open) {
        d->pages.reset();
        d->view->setTextStorage(nullptr);
        // The window may have been disposed of elsewhere already, so it is checked first.
        if (IsValidWindowPtr(d->window))
            DisposeWindow(d->window);
    }
    if (all.preferences && IsValidWindowPtr(all.preferences))
        DisposeWindow(all.preferences);
    if (all.encodings && IsValidWindowPtr(all.encodings))
        DisposeWindow(all.encodings);
    all.open.clear();
    all = DocumentWindows {};
    g_popupTags.clear();
    lv::question::reset();
}

}

OSStatus HandleEditorDocumentCommand(UInt32 command) { return lv::editor::handle_document_command(command); }

// The extension is compared in lower case with its dot: "A.RTF" is taken, "a.txt" and "a.html" are
// not, though open_documents can be given those directly.
Boolean IsEditorDocumentFile(const std::string& path)
{
    std::string ext = lv::extension_of(path);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".rtf" || ext == ".rtfd" || ext == ".doc" || ext == ".webarchive";
}

// The result tells about opening alone: a failed print is written to stderr and reported through
// `printed`, which may be null. Printing asks nothing and goes to the default printer.
OSErr OpenEditorDocumentFile(const std::string& path, Boolean print, Boolean* printed)
{
    if (printed)
        *printed = false;
    const CFStringEncoding encoding = CFStringEncoding(lv::editor::Preferences::integer("PlainTextEncoding"));
    if (lv::editor::open_documents({ path }, encoding, false, false) == 0)
        return ioErr;
    if (print) {
        std::string error;
        // open_documents brings the document it opened to the front, new or already open, so the
        // front document is the one to print.
        const bool ok = lv::editor::print_document_window(lv::editor::front_document_window(), &error);
        if (!ok)
            std::fprintf(stderr, "Lettrovane: %s could not be printed: %s\n", path.c_str(), error.c_str());
        if (printed)
            *printed = ok;
    }
    return noErr;
}

Boolean ReviewEditorDocumentsBeforeQuit() { return lv::editor::review_documents_before_quit() ? 1 : 0; }

namespace {
const lv::RegisterReset g_reset_editor_document_windows("editor document windows", 530, lv::editor::reset_document_windows);
}
