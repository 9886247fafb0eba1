/*
 * Holds one text document of the editor: reads it from a file or an RTFD folder, tracks whether it
 * changed, plans a save and writes it. Reading fills text, format, properties and attributes
 * together and then notes the storage's edit count, which the edited state is measured against. A
 * save has two steps: plan_save picks the format or encoding and a question to ask, the caller
 * settles question and name in the request, and save writes it. With rememberName the document
 * then takes over the request's path and format. The counter behind the "Untitled" names is shared
 * by the documents.
 */
#include "cocoa/editor/EditorDocument.h"

#include "cocoa/editor/EditorPreferences.h"
#include "cocoa/editor/EncodingManager.h"
#include "foundation/ResetRegistry.h"
#include "platform/appkit/PlainTextEncoding.h"
#include "platform/appkit/RTFDPackage.h"
#include "platform/appkit/TextAttachment.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace lv::editor {
namespace {

// The number given out last; suggested_name raises it before use, so the first untitled document
// gets 1.
unsigned g_untitledCounter = 0;

std::string extension_of(const std::string& path)
{
    std::string ext = lv::extension_of(path);
    if (!ext.empty())
        ext.erase(0, 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Nothing for a path that cannot be looked up or is not a plain file. An RTFD folder therefore has
// no date, which switches off the check for outside changes in edited_externally.
std::optional<timespec> modification_of(const std::string& path)
{
    lv::ItemInfo info;
    if (!lv::lookup_item(path, &info) || info.kind != lv::ItemKind::File)
        return std::nullopt;
    timespec t {};
    t.tv_sec = time_t(info.modified / 1000000000);
    t.tv_nsec = long(info.modified % 1000000000);
    return t;
}

std::string folder_of(const std::string& path) { return lv::parent_path_of(path); }
std::string name_of(const std::string& path) { return lv::file_name_of(path); }

bool has_attachments(const NSAttributedString& text) { return lv::has_attachments(text); }

// An RTFD package saved in place of the item at `path` (file or folder), whole or not at all.
int save_package(const std::string& path, const NSAttributedString& text, const docformat::DocumentAttributes& attributes,
    bool overwriteOK)
{
    const lv::RTFDContents contents = lv::rtfd_contents_from_attributed_string(text, attributes);
    return backup_save::save_package_in_place(
        path, [&](const std::string& folder) { return lv::write_rtfd_package(folder, contents, nullptr); }, overwriteOK);
}

// The name a property's undo step carries.
std::string property_title(const std::string& key)
{
    static const std::pair<const char*, const char*> kTitles[] = { { "author", "Author" }, { "company", "Company" },
        { "copyright", "Copyright" }, { "title", "Title" }, { "subject", "Subject" }, { "keywords", "Keywords" },
        { "comment", "Comment" } };
    for (const auto& [k, title] : kTitles)
        if (key == k)
            return title;
    return key;
}

constexpr const char* kLeft = "\u201c";
constexpr const char* kRight = "\u201d";

// The largest file the editor opens: beyond it, reading would take the memory the
// program needs.
constexpr std::uint64_t kMaxOpenBytes = 256u << 20;

}

// Attribute changes are counted like typing, so a new font makes the document edited too. The
// count does not go down when an undo edits the text, which is why note_undo_change has to move
// the saved mark.
void DocumentTextStorage::replaceCharactersInRange(NSRange range, std::u16string_view text)
{
    ++m_edits;
    ZQTextStorage::replaceCharactersInRange(range, text);
}

void DocumentTextStorage::setAttributes(const TextAttributes& attributes, NSRange range)
{
    ++m_edits;
    ZQTextStorage::setAttributes(attributes, range);
}

void DocumentTextStorage::modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change)
{
    ++m_edits;
    ZQTextStorage::modifyAttributes(range, change);
}

// A new document is empty and counts as unedited. It takes its rich or plain state and three
// properties from the preferences; blank ones are left out, since property() gives an empty string
// for an absent key anyway.
EditorDocument::EditorDocument()
    : m_text(std::make_unique<DocumentTextStorage>())
{
    m_rich = Preferences::boolean("RichText");
    for (const char* key : { "author", "company", "copyright" })
        if (std::string v = Preferences::string(key); !v.empty())
            m_properties[key] = v;
    m_savedEdits = m_text->edits();
}

std::unique_ptr<EditorDocument> EditorDocument::open(const std::string& path, CFStringEncoding encoding, bool ignoreRTF,
    bool ignoreHTML, std::string* error)
{
    auto doc = std::make_unique<EditorDocument>();
    if (!doc->load(path, encoding, ignoreRTF, ignoreHTML, error))
        return nullptr;
    return doc;
}

// Each failure returns before the members are touched, so a document read again over itself keeps
// its text, path and saved state when the file has gone or cannot be parsed.
bool EditorDocument::load(const std::string& path, CFStringEncoding encoding, bool ignoreRTF, bool ignoreHTML, std::string* error)
{
    if (extension_of(path) == "rtfd" && lv::path_is_folder(path))
        return load_package(path, error);
    std::uint64_t size = 0;
    if (!lv::regular_file_size(path, &size)) {
        if (error)
            *error = "The file \u201c" + name_of(path) + "\u201d could not be found or is not a file.";
        return false;
    }
    // Tested before the file is read into memory. The limit is 268435456 bytes, and a file of
    // exactly that size still opens.
    if (size > kMaxOpenBytes) {
        if (error)
            *error = "The file \u201c" + name_of(path) + "\u201d is too large to open.";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        if (error)
            *error = "The file \u201c" + name_of(path) + "\u201d could not be read.";
        return false;
    }
    const std::optional<timespec> date = modification_of(path);
    docformat::ReadOptions options;
    // open_documents reads a file again with the document's own encoding(), which for a rich
    // document is a format code. That is no text encoding, so the reader is told to choose.
    options.encoding = docformat::is_format_code(encoding) ? kCFStringEncodingInvalidId : encoding;
    options.extension = extension_of(path);
    options.plainText = (ignoreRTF && options.extension == "rtf") || (ignoreHTML && (options.extension == "htm" || options.extension == "html"));
    std::string why;
    auto doc = docformat::read_document(bytes.str(), options, &why);
    // A file that says it is RTF or HTML, opened while ignoring that kind, is read as text.
    if (doc && !options.plainText && ((ignoreHTML && doc->format == docformat::kHTML) || (ignoreRTF && doc->format == docformat::kRTF))) {
        options.plainText = true;
        doc = docformat::read_document(bytes.str(), options, &why);
    }
    if (!doc) {
        if (error)
            *error = "\u201c" + name_of(path) + "\u201d could not be opened. " + why;
        return false;
    }
    m_text->beginEditing();
    m_text->setAttributedString(doc->text);
    m_text->endEditing();
    m_rich = doc->format != docformat::kPlainText;
    // m_encoding has two meanings: a text encoding for plain text, a format code for a rich
    // document. is_format_code tells them apart.
    m_encoding = doc->format == docformat::kPlainText ? doc->encoding : UInt32(doc->format);
    m_conversion = doc->conversion;
    m_readOnly = doc->readOnly;
    m_properties = doc->properties;
    m_attributes = doc->attributes;
    m_path = path;
    m_fileDate = date;
    // Read after the new text is in: replacing it can raise the edit count, and with an earlier
    // mark a freshly read document would show as edited.
    m_savedEdits = m_text->edits();
    m_changeCount = 0;
    return true;
}

// Reads an RTFD folder. As in load, a failure leaves the document as it was. No properties are
// taken from a package, so those of an earlier read are cleared, and it has no file date, so
// edited_externally answers false for it.
bool EditorDocument::load_package(const std::string& path, std::string* error)
{
    std::string why;
    docformat::DocumentAttributes attributes;
    std::optional<NSAttributedString> text = lv::read_rtfd_package(path, &why, &attributes);
    if (!text) {
        if (error)
            *error = "\u201c" + name_of(path) + "\u201d could not be opened. " + why;
        return false;
    }
    m_text->beginEditing();
    m_text->setAttributedString(*text);
    m_text->endEditing();
    m_rich = true;
    m_encoding = UInt32(docformat::kRTFD);
    m_conversion = 0;
    m_readOnly = attributes.readOnly.value_or(0) > 0;
    m_properties.clear();
    m_attributes = attributes;
    m_path = path;
    m_fileDate.reset();
    m_savedEdits = m_text->edits();
    m_changeCount = 0;
    return true;
}

void EditorDocument::track_undo()
{
    m_changeCount = 0;
}

// Keeps the distance in steps from the saved state. Saved at 0, two steps of typing give 2 and two
// undos give 0 again; the undos raised the edit count, so the saved mark moves up to it and
// is_edited turns false. One more undo gives -1, which counts as edited too.
void EditorDocument::note_undo_change(lv::UndoManager::Change change)
{
    switch (change) {
    case lv::UndoManager::Change::Done:
    case lv::UndoManager::Change::Redone:
        ++m_changeCount;
        break;
    case lv::UndoManager::Change::Undone:
        --m_changeCount;
        break;
    case lv::UndoManager::Change::Cleared:
        return;
    }
    ++m_undoCheckpoints;
    // Undone back to where it was saved: the text is as saved again.
    if (m_changeCount == 0)
        m_savedEdits = m_text->edits();
}

std::string EditorDocument::property(const std::string& key) const
{
    const auto it = m_properties.find(key);
    return it == m_properties.end() ? std::string() : it->second;
}

// The undo step holds the old value and calls this method again with it; run during an undo, that
// call registers the opposite step, which becomes the redo. The step keeps `this` and `undo` as
// plain pointers, so both must outlive the steps on the stack.
void EditorDocument::set_property(const std::string& key, const std::string& value, lv::UndoManager* undo,
    const std::function<void()>& changed)
{
    const std::string old = property(key);
    if (old == value)
        return;
    if (undo) {
        // Undoing and redoing always register their inverse; a fresh change joins the step
        // of the same property when nothing else came between.
        const bool replaying = undo->isUndoing() || undo->isRedoing();
        // Typing "A", "AB", "ABC" into one field registers one step, holding the value from before
        // "A": the second and third change find the same key and an unmoved checkpoint and add
        // none. canUndo makes sure there is still a step to join.
        const bool joins = !replaying && key == m_lastChangedProperty && m_lastPropertyCheckpoint == m_undoCheckpoints
            && undo->canUndo();
        if (!joins) {
            undo->beginUndoGrouping();
            undo->registerUndo([this, key, old, undo, changed] { set_property(key, old, undo, changed); });
            undo->setActionName(property_title(key));
            undo->endUndoGrouping();
            // After a replayed change the key is blank, so the next edit of that property opens a
            // step of its own. The checkpoint is read after endUndoGrouping, so a count raised by
            // closing the group is already in it.
            m_lastChangedProperty = replaying ? std::string() : key;
            m_lastPropertyCheckpoint = m_undoCheckpoints;
        }
    }
    if (value.empty())
        m_properties.erase(key);
    else
        m_properties[key] = value;
    if (changed)
        changed();
}

std::string EditorDocument::display_name() const
{
    if (!m_path.empty())
        return name_of(m_path);
    return suggested_name(m_rich ? UInt32(has_attachments(m_text->attributedString()) ? docformat::kRTFD : docformat::kRTF) : m_encoding);
}

// The number is drawn at the first request and then kept, so title and save panel agree; this is
// why a const method writes a member. Number 1 gives "Untitled", number 2 "Untitled 2", followed
// by the format's extension for rich text or, if the preference is on, by ".txt".
std::string EditorDocument::suggested_name(UInt32 saveEncoding) const
{
    if (!m_path.empty())
        return name_of(m_path);
    auto* self = const_cast<EditorDocument*>(this);
    if (!self->m_untitledNumber)
        self->m_untitledNumber = ++g_untitledCounter;
    std::string name = m_untitledNumber > 1 ? "Untitled " + std::to_string(m_untitledNumber) : "Untitled";
    if (m_rich) {
        const std::string ext = docformat::extension_for_format(SInt32(saveEncoding));
        if (!ext.empty())
            name += "." + ext;
    } else if (Preferences::boolean("AddExtensionToNewPlainTextFiles"))
        name += ".txt";
    return name;
}

// A file that has vanished since counts as not edited, as does a document without a date. Times
// are tested for being different, not later, so an older copy put in its place is noticed.
bool EditorDocument::edited_externally() const
{
    if (!m_fileDate || m_path.empty())
        return false;
    const std::optional<timespec> now = modification_of(m_path);
    return now && (now->tv_sec != m_fileDate->tv_sec || now->tv_nsec != m_fileDate->tv_nsec);
}

// Writes nothing and shows nothing: the result carries path, format and perhaps a question, and
// the caller acts on them. A rich document leaves through the first branch, a plain one picks an
// encoding below.
SaveRequest EditorDocument::plan_save(std::optional<std::string> name, bool forcePanel, bool rememberName)
{
    using namespace docformat;
    SaveRequest r;
    r.savePath = name ? *name : m_path;
    r.forceSavePanel = forcePanel;
    r.rememberName = rememberName;
    const NSAttributedString& text = m_text->attributedString();
    const SInt32 own = SInt32(m_encoding);
    if (m_rich) {
        if (!r.savePath.empty() && extension_of(r.savePath) == "rtfd") {
            r.saveEncoding = UInt32(kRTFD);
            return r;
        }
        // Only a package holds attached files: our web archives carry the text alone, so
        // a web archive with attachments is saved as RTFD too rather than lose them.
        if (has_attachments(text))
            r.saveEncoding = UInt32(kRTFD);
        else
            r.saveEncoding = UInt32((own == kHTML || own == kWord || own == kWordXML || own == kWebArchive || own == kRTFD) ? own : kRTF);
        const std::string formatName = SInt32(r.saveEncoding) == kRTFD ? "rich text with graphics (RTFD)" : "rich text";
        if (converted() || own == kSimpleText) {
            // Files the editor converted, and SimpleText, which it reads but does not write:
            // saved in another format, under a new name, so that the original stays.
            r.question = SaveQuestion { "Please supply a new name.",
                own == kSimpleText ? "This program does not save files in SimpleText format; document will be saved in " + formatName + " format with a new name."
                                   : "This document was converted from a format that this program cannot save. It will be saved in " + formatName + " format with a new name.",
                { "Save with new name", "Cancel" } };
            // An empty path makes the caller run the save panel; with the old path the converted
            // text would replace the original file.
            r.savePath.clear();
        } else if (SInt32(r.saveEncoding) == kRTFD && !r.savePath.empty()) {
            // Attachments need a package: saving goes to the name with "rtfd" in place of
            // its extension, after the user agrees.
            const std::string packagePath = rtfd_path_for(r.savePath);
            // Two buttons, without a new name on offer, when the panel comes anyway or a package
            // of that name exists. The caller tells the cases apart by the number of buttons and
            // by their titles, so changing these lists means changing it too.
            const bool only = forcePanel || lv::lookup_item(packagePath, nullptr);
            r.question = SaveQuestion { "Are you sure you want to save using RTFD format?",
                "This document contains graphics and will be saved using RTFD (RTF with graphics) format. RTFD documents are not compatible with some applications. Save anyway?",
                only ? std::vector<std::string> { "Save", "Cancel" } : std::vector<std::string> { "Save with new name", "Cancel", "Save" } };
            r.rtfdQuestionAsked = true;
        } else if (lossy() && !forcePanel) {
            r.question = SaveQuestion { "Are you sure you want to overwrite the document?",
                "Overwriting this document might cause you to lose some of the original formatting.  Would you like to save the document using a new name?",
                { "Save with new name", "Cancel", "Overwrite" } };
        }
        return r;
    }
    // Plain text: the document's encoding when the text still goes into it.
    r.needsEncodingChooser = true;
    const std::u16string& s = text.string();
    // From here on kPlainText stands for an encoding not chosen yet. A document that was rich and
    // has been made plain still has a format code and starts that way too.
    UInt32 enc = is_format_code(m_encoding) ? UInt32(kPlainText) : m_encoding;
    const UInt32 old = enc;
    if (enc != UInt32(kPlainText) && !can_convert(s, enc)) {
        r.encodingUnusable = true;
        enc = UInt32(kPlainText);
    }
    // The order of choice: the preference for writing (-1 means none), the system's default
    // encoding if it is enabled, Unicode if enabled, then the first enabled encoding that can hold
    // the text. The preference and the default count only when can_convert accepts the text.
    if (enc == UInt32(kPlainText)) {
        const auto& enabled = EncodingManager::shared().enabled();
        auto isEnabled = [&](CFStringEncoding e) { return std::find(enabled.begin(), enabled.end(), e) != enabled.end(); };
        const long pref = Preferences::integer("PlainTextEncodingForWrite");
        if (pref != -1 && can_convert(s, CFStringEncoding(pref)))
            enc = CFStringEncoding(pref);
        else if (isEnabled(default_cstring_encoding()) && can_convert(s, default_cstring_encoding()))
            enc = default_cstring_encoding();
        else if (isEnabled(kCFStringEncodingUnicode))
            enc = kCFStringEncodingUnicode;
        else {
            // Stands when the loop finds nothing, so an encoding is set in each case. The loop
            // passes over the preference and the default, which have had their turn above, and
            // over Unicode and UTF-8.
            enc = kCFStringEncodingUnicode;
            for (CFStringEncoding e : enabled)
                if (e != CFStringEncoding(pref) && e != kCFStringEncodingUnicode && e != kCFStringEncodingUTF8
                    && e != default_cstring_encoding() && can_convert(s, e)) {
                    enc = e;
                    break;
                }
        }
    }
    r.saveEncoding = enc;
    if (r.encodingUnusable)
        r.question = SaveQuestion { "This document can no longer be saved using its original " + localized_encoding_name(old) + " encoding.",
            "Please choose another encoding (such as " + localized_encoding_name(enc) + ").", { "OK" } };
    return r;
}

// Looks for the dot in the last path component alone: "dir/a.rtf" has 9 characters, its name 5
// with the dot at 1, so 9 - 4 = 5 characters are kept and "dir/a.rtfd" results. A leading dot
// starts a name rather than an extension: ".notes" becomes ".notes.rtfd".
std::string rtfd_path_for(const std::string& path)
{
    const std::string name = lv::file_name_of(path);
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? path : path.substr(0, path.size() - (name.size() - dot));
    return stem + ".rtfd";
}

docformat::DocumentAttributes EditorDocument::attributes_to_write() const
{
    docformat::DocumentAttributes a = m_attributes;
    a.readOnly = m_readOnly ? 1 : 0;
    return a;
}

// Builds the complete bytes in memory first, so a format that cannot be produced or an encoding
// that loses characters ends the save before the file on disk is touched.
int EditorDocument::write_file(const SaveRequest& request, bool overwriteOK)
{
    using namespace docformat;
    const NSAttributedString& text = m_text->attributedString();
    std::string bytes;
    const SInt32 code = SInt32(request.saveEncoding);
    if (is_format_code(request.saveEncoding) && code != kPlainText) {
        HTMLOptions html;
        html.xhtml = Preferences::boolean("UseXHTMLDocType");
        html.transitional = Preferences::boolean("UseTransitionalDocType");
        html.embeddedCSS = Preferences::boolean("UseEmbeddedCSS");
        html.inlineCSS = Preferences::boolean("UseInlineCSS");
        html.preserveWhitespace = Preferences::boolean("PreserveWhitespace");
        const long htmlEncoding = Preferences::integer("HTMLEncoding");
        html.encoding = htmlEncoding == -1 ? kCFStringEncodingUTF8 : CFStringEncoding(htmlEncoding);
        Properties props;
        // properties() hands out the map itself, so it may hold blank entries that set_property
        // would have removed.
        for (const auto& [k, v] : m_properties)
            if (!v.empty())
                props[k] = v;
        std::string why;
        bytes = write_document(text, code, props, attributes_to_write(), html, &why);
        if (bytes.empty())
            return kSaveFailedCode;
    } else {
        const CFStringEncoding enc = code == kPlainText ? kCFStringEncodingUTF8 : request.saveEncoding;
        bool lossy = false;
        if (!lv::encode_plain_text(text.string(), enc, bytes, &lossy) || lossy)
            return kSaveEncodingLoss;
    }
    backup_save::SaveOptions options;
    options.overwriteOK = overwriteOK;
    options.deleteBackup = Preferences::boolean("DeleteBackup");
    options.saveFilesWritable = Preferences::boolean("SaveFilesWritable");
    // The file's date is checked only for the document's own file.
    if (request.savePath == m_path)
        options.knownModification = m_fileDate;
    const int result = backup_save::save_with_backup(request.savePath, bytes, options);
    // Other codes pass through unchanged, so SaveResultCode has to keep the numbers of the safe
    // save.
    return result == backup_save::kSaved ? int(kSaveOK) : result;
}

int EditorDocument::save(const SaveRequest& request, bool overwriteOK)
{
    if (request.savePath.empty())
        return kSaveFailedCode;
    const int result = SInt32(request.saveEncoding) == docformat::kRTFD
        ? save_package(request.savePath, m_text->attributedString(), attributes_to_write(), overwriteOK)
        : write_file(request, overwriteOK);
    if (result != kSaveOK)
        return result;
    const SInt32 code = SInt32(request.saveEncoding);
    using docformat::kPlainText;
    using docformat::is_format_code;
    // Without rememberName this was a copy: name, format and edited state stay with the old file.
    if (request.rememberName) {
        m_conversion = 0;
        m_encoding = request.saveEncoding;
        m_path = request.savePath;
        m_rich = !(code == kPlainText || !is_format_code(request.saveEncoding));
        m_savedEdits = m_text->edits();
        m_changeCount = 0;
    }
    // The date is read back after the write, or the document's own save would look like a change
    // made elsewhere. For a package it comes out empty.
    if (request.savePath == m_path)
        m_fileDate = modification_of(m_path);
    return kSaveOK;
}

SaveQuestion EditorDocument::failure_question(int result, const SaveRequest& request) const
{
    const std::string name = name_of(request.savePath);
    // The message names the folder by its last component; for the root that is empty, and the path
    // itself is used.
    std::string folder = name_of(folder_of(request.savePath));
    if (folder.empty())
        folder = folder_of(request.savePath);
    // write_document in the windows' code overwrites on the second button of the read-only and
    // changed-elsewhere questions, so the order of those buttons must stay.
    switch (result) {
    case kSaveReadOnly:
        return { "Couldn\u2019t Save", std::string("The file ") + kLeft + name + kRight + " is read-only. Attempt to overwrite?",
            { "Don\u2019t Overwrite", "Overwrite" } };
    case kSaveChangedElsewhere:
        return { "The file has been changed by another application since you opened or saved it.",
            "Saving might cause you to lose some changes. Save anyway?", { "Don\u2019t Save", "Save" } };
    case kSaveFolderNotWritable: {
        std::string message = "You do not have permission to save files in the folder ";
        message.append(kLeft).append(folder).append(kRight).append(".");
        return { "Couldn\u2019t Save", message, { "OK" } };
    }
    case kSaveEncodingLoss:
        return { "Couldn\u2019t Save", "Couldn\u2019t save document with the selected text encoding " + localized_encoding_name(request.saveEncoding)
            + ". Please choose another encoding.", { "OK" } };
    default: {
        std::string message = "Couldn\u2019t save document as ";
        message.append(kLeft).append(name).append(kRight).append(" in folder ").append(kLeft).append(folder).append(kRight).append(".");
        return { "Couldn\u2019t Save", message, { "OK" } };
    }
    }
}

void reset_untitled_documents() { g_untitledCounter = 0; }

}

namespace {
const lv::RegisterReset g_reset_untitled_documents("editor untitled documents", 531, lv::editor::reset_untitled_documents);
}
