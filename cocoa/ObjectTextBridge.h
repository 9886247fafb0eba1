// The text storage of text objects, as the object model reaches it through the Cocoa
// bridge: default text, copies, release and the characters.
//
// FIXME: the least the object model needs (plain characters); the text engine and
// editor complete it with styled text and layout.
#pragma once

#include "model/ObjectRecords.h"

#include <string>

// A new text storage holding item `item` of the default-text list (0 or below: item 47).
Ref32<ZQTextStorage> MakeDefaultObjectText(SInt16 item, SInt32 unused);
// Gives the copy its own text storage with the source's text.
void CopyObjectText(ObjectRecHandle copy, ObjectRecHandle source);
// Releases the object's text storage and clears the field.
void ReleaseObjectText(ObjectRecHandle h);
// The object's characters as UTF-16; also writes the first 23 of them, line breaks turned
// into spaces, into the object's name.
std::u16string GetObjectTextCharacters(ObjectRecHandle h);

namespace lv {
// Replaces the characters of a text object's storage.
void set_object_text(ObjectRecHandle h, std::u16string_view text);
// The characters of the object's text storage (empty without one); changes nothing.
std::u16string object_text(ObjectRecHandle h);
// Number of text storages alive, for leak checks in tests.
std::size_t live_text_storage_count();
}

// The text object the text editor edits, and the container panel the text container code
// works on.
extern ObjectRecHandle gEditorTargetObject;
extern ObjectRecHandle gCurrentContainerPanel;

// The Fixed bounds of the object's laid-out text (its shape's bounds until the text
// engine lays text out).
void GetCocoaTextFixedBounds(ObjectRecHandle h, MyFixedRect* bounds);
// Brings the drawing text container in step with the editor's.
void SyncDrawingContainerWithEditor();

// The styled text of a text object as RTFD bytes in a new pointer block (the caller
// disposes of it); nullptr for a non-text object or empty text.
// FIXME: plain characters in an RTF body until the text engine's RTFD codec exists.
Ptr FlattenObjectTextToRTFD(ObjectRecHandle h);

// Rebuilds a text object's styled text from RTFD bytes (as FlattenObjectTextToRTFD
// makes them); false, and the text unchanged, for bytes it cannot read.
// FIXME: plain characters from an RTF body until the text engine's RTFD codec exists.
Boolean UnflattenObjectTextFromRTFD(ObjectRecHandle h, const void* bytes, Size length);
// Gives a text object the empty default text.
void LoadEmptyTextRTF(ObjectRecHandle h);

// Applies the PostScript font of the object's QuickDraw font (its text record's font) to
// its text storage.
// FIXME: records the family number until the text engine holds fonts in styled text.
void ApplyQuickDrawFontToObjectText(ObjectRecHandle h);

namespace lv {
// The family last applied to the object's text storage; -1 when none was.
SInt16 object_text_font(ObjectRecHandle h);
}

// Puts a capitalised copy of an all-caps or small-caps text in place of its characters
// for outline building, keeping the original aside; true when the text was swapped
// (false for other objects and while a swap is already in place).
// FIXME: capitals only, from a small case table (ASCII, Latin-1, Latin Extended-A);
// small capitals get their reduced size from the text engine.
Boolean ApplyCapsToObjectText(ObjectRecHandle h);
// Puts the original characters back after ApplyCapsToObjectText; nothing without a swap.
void RestoreObjectTextAfterCaps(ObjectRecHandle h);
