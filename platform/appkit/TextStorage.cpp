/*
 * Applies edits to an attributed string and reports them to the attached layout managers. A
 * primitive changes the text, then calls edited, which merges the range, kind and length change
 * into one pending record. That record is processed at once, or when the outermost endEditing
 * brings the nesting count to zero: attributes are fixed first, then the managers are told. The
 * managers are held as plain pointers and are not owned.
 */
#include "platform/appkit/TextStorage.h"

#include "platform/appkit/LayoutManager.h"

#include <algorithm>

NSTextStorage::~NSTextStorage()
{
    // Walks a copy of the list, so a manager that removes itself during the call does not disturb
    // the loop.
    for (NSLayoutManager* m : std::vector<NSLayoutManager*>(m_managers))
        m->setTextStorage(nullptr);
}

void NSTextStorage::replaceCharactersInRange(NSRange range, std::u16string_view text)
{
    // The range is cut to the text: location 8 and length 5 in 10 characters becomes 8 and 2. The
    // edit is reported with this cut range and the signed difference in length.
    const UInt32 loc = std::min(range.location, length());
    const UInt32 len = std::min(range.end(), length()) - loc;
    m_text.replaceCharacters({ loc, len }, text);
    edited(NSTextStorageEditedCharacters, { loc, len }, SInt32(text.size()) - SInt32(len));
}

void NSTextStorage::replaceCharactersInRange(NSRange range, const NSAttributedString& text)
{
    // The group turns the character change and the attribute change of each run into one notice to
    // the managers.
    beginEditing();
    // Taken before the replacement changes the length. Runs count from the start of the new text,
    // so `loc` shifts them into place.
    const UInt32 loc = std::min(range.location, length());
    replaceCharactersInRange(range, text.string());
    // The characters are in place; give them the string's own attributes.
    text.enumerateRuns([&](NSRange r, const TextAttributes& a) { setAttributes(a, { loc + r.location, r.length }); });
    endEditing();
}

void NSTextStorage::setAttributes(const TextAttributes& attributes, NSRange range)
{
    m_text.setAttributes(attributes, range);
    edited(NSTextStorageEditedAttributes, range, 0);
}

void NSTextStorage::modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change)
{
    m_text.modifyAttributes(range, change);
    edited(NSTextStorageEditedAttributes, range, 0);
}

void NSTextStorage::beginEditing() { ++m_editing; }

void NSTextStorage::endEditing()
{
    // A call without a matching beginEditing does nothing, and a group without edits sends no
    // notice.
    if (m_editing > 0 && --m_editing == 0 && m_editedMask)
        process_editing();
}

void NSTextStorage::edited(UInt32 mask, NSRange range, SInt32 changeInLength)
{
    // The gathered range is kept in the text after the edit.
    NSRange after { range.location, UInt32(std::max<SInt64>(0, SInt64(range.length) + changeInLength)) };
    if (!m_editedMask) {
        m_editedRange = after;
    } else {
        // The range gathered so far moves with this edit when it lies after it.
        const SInt64 from = std::min(m_editedRange.location, range.location);
        // Example: 10 to 13 is pending and 4 characters are deleted at 2. The change is -4, so
        // `from` is 2 and `to` is 13 - 4 = 9, giving location 2 and length 7, which covers both
        // edits in the new text.
        const SInt64 to = std::max<SInt64>(SInt64(std::max(m_editedRange.end(), range.end())) + changeInLength, after.end());
        m_editedRange = { UInt32(from), UInt32(std::max<SInt64>(to - from, 0)) };
    }
    m_editedMask |= mask;
    m_changeInLength += changeInLength;
    // Keeps the pending range inside the current text, as edited is public and can be given a
    // range that reaches past the end.
    m_editedRange.location = std::min(m_editedRange.location, length());
    m_editedRange.length = std::min(m_editedRange.length, length() - m_editedRange.location);
    if (m_editing == 0)
        process_editing();
}

void NSTextStorage::process_editing()
{
    const NSRange range = m_editedRange;
    const UInt32 mask = m_editedMask;
    const SInt32 change = m_changeInLength;
    // The pending state is copied and cleared before anyone is called, so an edit made from a
    // manager's callback is not merged into the one being reported.
    m_editedMask = 0;
    m_changeInLength = 0;
    ++m_editing; // fixing attributes must not start another round
    fixAttributesInRange(range);
    --m_editing;
    for (NSLayoutManager* m : m_managers)
        m->textStorageEdited(mask, range, change);
}

// Fixes attributes without recording an edit. The managers get a general invalidation that carries
// no range.
void NSTextStorage::invalidateAttributesInRange(NSRange range)
{
    ++m_editing;
    fixAttributesInRange(range);
    --m_editing;
    for (NSLayoutManager* m : m_managers)
        m->invalidateLayout();
}

void NSTextStorage::addLayoutManager(NSLayoutManager* manager)
{
    // A manager listed twice would be told of each edit twice.
    if (!manager || std::find(m_managers.begin(), m_managers.end(), manager) != m_managers.end())
        return;
    m_managers.push_back(manager);
    manager->setTextStorage(this);
}

void NSTextStorage::removeLayoutManager(NSLayoutManager* manager)
{
    auto it = std::find(m_managers.begin(), m_managers.end(), manager);
    if (it == m_managers.end())
        return;
    // Erased before the manager is told, so a call back into this method would find nothing and
    // return. The check below leaves a manager alone if it has already moved to another storage.
    m_managers.erase(it);
    if (manager->textStorage() == this)
        manager->setTextStorage(nullptr);
}
