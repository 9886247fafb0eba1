// A document of the text editor: its text with a name on disk, the format or plain-text
// encoding it was read in, its properties, and an edited state. Opening reads any of the
// editor's formats; saving picks the format and encoding, says what the user must be
// asked first, and writes through the safe save, so that a failure never harms the file.
#pragma once

#include "cocoa/text/ZQTextStorage.h"
#include "platform/appkit/DocumentFormats.h"
#include "platform/appkit/UndoManager.h"
#include "platform/files/SaveWithBackup.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lv::editor {

// Counts the edits of the document's text, so that the document knows it changed.
class DocumentTextStorage : public ZQTextStorage {
public:
    using ZQTextStorage::ZQTextStorage;
    void replaceCharactersInRange(NSRange range, std::u16string_view text) override;
    using ZQTextStorage::replaceCharactersInRange;
    void setAttributes(const TextAttributes& attributes, NSRange range) override;
    void modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change) override;
    unsigned edits() const { return m_edits; }

private:
    unsigned m_edits = 0;
};

// What the writer came to; beside the safe save's own results, 3: the text does not go
// into the plain-text encoding chosen.
enum SaveResultCode : int {
    kSaveOK = 1,
    kSaveReadOnly = 2,
    kSaveEncodingLoss = 3,
    kSaveFolderNotWritable = 4,
    kSaveChangedElsewhere = 5,
    kSaveFailedCode = 1000,
};

// A question to answer before a save goes on.
struct SaveQuestion {
    std::string title;
    std::string message;
    std::vector<std::string> buttons; // the first is the default
};

// One save, from the command to its end.
struct SaveRequest {
    std::string savePath;
    UInt32 saveEncoding = UInt32(docformat::kPlainText);
    bool encodingUnusable = false;
    bool needsEncodingChooser = false;
    bool rememberName = true;
    bool shouldClose = false;
    bool forceSavePanel = false;
    // Asked before the panel or the write, when set.
    std::optional<SaveQuestion> question;
    // The question is the one about saving as an RTFD package: its "Save" writes the
    // package under rtfd_path_for(savePath): in place of the file of the old name, which
    // goes to the trash, or through the save panel when "Save" is the only way on.
    bool rtfdQuestionAsked = false;
};

// "a.rtf" -> "a.rtfd"; "a" -> "a.rtfd".
std::string rtfd_path_for(const std::string& path);

class EditorDocument {
public:
    EditorDocument();
    // Opens a file; null with a reason for a file that cannot be read. `encoding` is the
    // plain-text encoding to read in (kCFStringEncodingInvalidId: choose).
    static std::unique_ptr<EditorDocument> open(const std::string& path, CFStringEncoding encoding, bool ignoreRTF,
        bool ignoreHTML, std::string* error);
    bool load(const std::string& path, CFStringEncoding encoding, bool ignoreRTF, bool ignoreHTML, std::string* error);

    DocumentTextStorage& text() { return *m_text; }
    const std::string& path() const { return m_path; }
    // Names the document (its next plain save writes there); empty makes it untitled. The
    // file it names is not the one read, so it is not checked for changes made elsewhere.
    void set_path(std::string path)
    {
        m_path = std::move(path);
        m_fileDate.reset();
    }
    // "Untitled", "Untitled 2", … with the format's extension.
    std::string display_name() const;
    UInt32 encoding() const { return m_encoding; }
    bool is_rich() const { return m_rich; }
    void set_rich(bool rich) { m_rich = rich; }
    bool converted() const { return m_conversion > 0; }
    bool lossy() const { return m_conversion < 0; }
    bool read_only() const { return m_readOnly; }
    docformat::Properties& properties() { return m_properties; }
    // The paper, margins, view, hyphenation and background the file gave (absent ones
    // absent); its window keeps them up to date before a save. The read-only attribute
    // written is always the document's own.
    const docformat::DocumentAttributes& attributes() const { return m_attributes; }
    void set_attributes(const docformat::DocumentAttributes& attributes) { m_attributes = attributes; }
    // Whether the text changed since it was read or saved. A document whose window counts
    // its undo steps (track_undo) is unchanged again when its steps are undone back to the
    // save, and changed when undone past it.
    bool is_edited() const { return m_changeCount != 0 || m_text->edits() != m_savedEdits; }
    // The document counts as unchanged from here on.
    void mark_unedited()
    {
        m_changeCount = 0;
        m_savedEdits = m_text->edits();
    }
    // Counts the window's undo steps from here on: done and redone add one, undone takes
    // one away.
    void track_undo();
    void note_undo_change(lv::UndoManager::Change change);
    // Sets a property (an empty value removes it) as one undo step named for it. Further
    // changes of the same property with nothing done, undone or redone between them join
    // that step, so that one Undo takes back a run of edits to one field. Nothing when the
    // value is the one it has. `changed` runs after every change, undone and redone ones
    // too.
    void set_property(const std::string& key, const std::string& value, lv::UndoManager* undo,
        const std::function<void()>& changed = {});
    std::string property(const std::string& key) const;
    // Whether the file changed on disk since it was read or saved.
    bool edited_externally() const;

    // The start of a save: the format or encoding and the question to ask first.
    SaveRequest plan_save(std::optional<std::string> name, bool forcePanel, bool rememberName);
    // The name offered in the save panel.
    std::string suggested_name(UInt32 saveEncoding) const;
    // Writes the document; on success with rememberName it takes the name and format.
    int save(const SaveRequest& request, bool overwriteOK);
    // The message of a failed save's alert (title "Couldn’t Save" unless told).
    SaveQuestion failure_question(int result, const SaveRequest& request) const;

private:
    // An RTFD package (a folder of TXT.rtf and the attached files).
    bool load_package(const std::string& path, std::string* error);
    // Writes a single file (every format but RTFD) through the safe save.
    int write_file(const SaveRequest& request, bool overwriteOK);
    // The attributes as they are written.
    docformat::DocumentAttributes attributes_to_write() const;

    std::unique_ptr<DocumentTextStorage> m_text;
    std::string m_path;
    UInt32 m_encoding = UInt32(docformat::kPlainText);
    bool m_rich = true;
    SInt32 m_conversion = 0;
    bool m_readOnly = false;
    docformat::Properties m_properties;
    docformat::DocumentAttributes m_attributes;
    unsigned m_savedEdits = 0;
    int m_changeCount = 0;
    std::optional<timespec> m_fileDate;
    // Steps done, undone or redone so far, and the property changed last with the count
    // it left: a change of the same property at the same count joins its step.
    unsigned m_undoCheckpoints = 0;
    unsigned m_lastPropertyCheckpoint = 0;
    std::string m_lastChangedProperty;
    unsigned m_untitledNumber = 0;
};

// The untitled documents made so far (the first is plain "Untitled").
void reset_untitled_documents();

}
