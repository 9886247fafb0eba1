// The Cocoa text of text objects: each text object's record holds one text storage. The
// object model creates, copies, saves, reads, recolours and disposes of it through these
// functions; for all-caps and small-caps drawing the text is swapped for a capitalised
// copy and back. Objects that are not text (or have no storage) get 0, false or nil.
#pragma once

#include "documents/records/DocumentFileRecords.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/AttributedString.h"

#include <optional>
#include <string>

// Text for the next new text object, used once (dropped text).
extern std::optional<std::u16string> gPendingObjectText;
// Set when the current font is one of the caps fonts; forces the capitals conversion.
extern UInt8 gFontInCapsList;

// A new storage holding the pending text, else item `item` of the default-text list (0 or
// below: item 47; "Your Text" when it is empty), in the font at its start or the font
// panel's, justified; with `colorFlag` coloured by the current main fill.
Ref32<ZQTextStorage> MakeDefaultObjectText(SInt16 item, SInt32 colorFlag);
// Loads the bundled empty rich text into a text object's storage; 1 always.
SInt32 LoadEmptyTextRTF(ObjectRecHandle h);
// The styled text as RTFD bytes in a new pointer block (the caller disposes of it); null
// for a non-text object, one without storage or when the block can't be had.
Ptr FlattenObjectTextToRTFD(ObjectRecHandle h);
// Reads stored text into the object's storage (made when missing), keeping its colours.
// Bytes that are not RTFD leave the object as it was and answer false.
Boolean UnflattenObjectTextFromRTFD(ObjectRecHandle h, const void* bytes, Size count,
    UInt32 documentVersion = kDocumentFileVersion);
// Gives the copy its own storage with the source's text; false when the source is not text.
Boolean CopyObjectText(ObjectRecHandle copy, ObjectRecHandle source);
void ReleaseObjectText(ObjectRecHandle h);
UInt32 GetObjectTextLength(ObjectRecHandle h);
// The object's characters; also names the object after its first 23 (line breaks shown
// as spaces).
std::u16string GetObjectTextCharacters(ObjectRecHandle h);
std::optional<NSAttributedString> CopyObjectTextSubstring(ObjectRecHandle h, UInt32 location, UInt32 length);
// Replaces the text by the current TextEdit record's characters (Mac Roman, or UTF-16 when
// they start with a byte-order mark) aligned by its justification.
Boolean ReplaceObjectTextString(ObjectRecHandle h);
// Sets the PostScript font of the object's QuickDraw font at 18 points over the whole
// text (Helvetica for an unknown family).
void ApplyQuickDrawFontToObjectText(ObjectRecHandle h);
void SetObjectTextColor(ObjectRecHandle h);
Boolean GetObjectTextColorAtIndex(ObjectRecHandle h, UInt32 index, RGBColor* color);
Boolean GetObjectTextColorAttribute(ObjectRecHandle h);
Boolean ApplyCapsToObjectText(ObjectRecHandle h);
// Gives every selected text object the fill series (or none, which also takes the colours
// out of the first selected text) and redraws them; the text-selection check's answer.
Boolean ClearTextColorAndRefresh(Boolean useSeries, SInt16 seriesType, Boolean repeat);
Boolean RestoreObjectTextAfterCaps(ObjectRecHandle h);

namespace lv {
// Replaces the characters of a text object's storage.
void set_object_text(ObjectRecHandle h, std::u16string_view text);
// The characters of the object's text storage (empty without one); changes nothing.
std::u16string object_text(ObjectRecHandle h);
// Number of text storages alive, for leak checks in tests.
std::size_t live_text_storage_count();
// The QuickDraw family number last applied to the object's text; -1 when none was.
SInt16 object_text_font(ObjectRecHandle h);
}

// The text object the text editor edits, and the container panel the text container code
// works on.
extern ObjectRecHandle gEditorTargetObject;
extern ObjectRecHandle gCurrentContainerPanel;

// The Fixed bounds of the object's laid-out text: from the cap height of its first line
// to the baseline of its last. Untouched for non-text objects and empty text.
void GetCocoaTextFixedBounds(ObjectRecHandle h, MyFixedRect* bounds);
// Brings the drawing text container in step with the editor's (while the editor is shown).
void SyncDrawingContainerWithEditor();
