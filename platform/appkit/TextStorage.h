// Text storage: an attributed string that tells its layout managers of every edit.
// Edits inside beginEditing/endEditing are gathered and processed once at the end:
// attributes are fixed over the edited range, then each layout manager invalidates.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <vector>

class NSLayoutManager;

enum : UInt32 {
    NSTextStorageEditedAttributes = 1,
    NSTextStorageEditedCharacters = 2,
};

class NSTextStorage {
public:
    NSTextStorage() = default;
    explicit NSTextStorage(NSAttributedString text) : m_text(std::move(text)) { }
    virtual ~NSTextStorage();
    NSTextStorage(const NSTextStorage&) = delete;
    NSTextStorage& operator=(const NSTextStorage&) = delete;

    const std::u16string& string() const { return m_text.string(); }
    UInt32 length() const { return m_text.length(); }
    const NSAttributedString& attributedString() const { return m_text; }
    const TextAttributes& attributesAtIndex(UInt32 index, NSRange* effectiveRange = nullptr) const
    {
        return m_text.attributesAtIndex(index, effectiveRange);
    }

    // Primitives; each reports its edit.
    virtual void replaceCharactersInRange(NSRange range, std::u16string_view text);
    virtual void setAttributes(const TextAttributes& attributes, NSRange range);
    virtual void modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change);
    // Replaces characters and attributes of the range with `text`.
    void replaceCharactersInRange(NSRange range, const NSAttributedString& text);
    void setAttributedString(const NSAttributedString& text) { replaceCharactersInRange({ 0, length() }, text); }

    void beginEditing();
    void endEditing();
    // Records an edit: the range (in the text before it) and the change of length.
    void edited(UInt32 mask, NSRange range, SInt32 changeInLength);
    // Called for the edited range before layout managers hear of the edit.
    virtual void fixAttributesInRange(NSRange range) { }
    // Asks the attached layout managers to lay the range out again.
    void invalidateAttributesInRange(NSRange range);

    void addLayoutManager(NSLayoutManager* manager);
    void removeLayoutManager(NSLayoutManager* manager);
    const std::vector<NSLayoutManager*>& layoutManagers() const { return m_managers; }

protected:
    // The inner string, for subclasses that change attributes without an edit.
    NSAttributedString& text() { return m_text; }

private:
    void process_editing();

    NSAttributedString m_text;
    std::vector<NSLayoutManager*> m_managers;
    int m_editing = 0;
    UInt32 m_editedMask = 0;
    NSRange m_editedRange;
    SInt32 m_changeInLength = 0;
};
