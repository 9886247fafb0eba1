// The text editor and the typesetting palette as the object model and the text system
// reach them. The editor's layer fills each call when it is linked into the program;
// until then the editor is never visible and the calls do nothing.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// True while the Cocoa text editor is visible.
Boolean IsCocoaTextEditorVisible();
// With `saveText` the edited text goes back to the editor's target object first; then
// the editor is hidden. Without it the objects made for this editing are deleted.
void CloseCocoaTextEditor(Boolean saveText);
// Makes the visible editor follow the current object: a text object that is active
// becomes the editor's target. The flag asks for the editor's text to be reloaded.
void SyncCocoaTextEditor(Boolean reload);

// Puts the typesetting palette into its no-active-object state.
void ResetTypesettingPalette();

namespace lv {
// Tells the typesetting palette that it shows an object again.
void set_typesetting_palette_object_shown();

extern UpwardCall<Boolean()> cocoa_text_editor_visible;
extern UpwardCall<void(Boolean)> close_cocoa_text_editor;
extern UpwardCall<void(Boolean)> sync_cocoa_text_editor;
extern UpwardCall<void()> reset_typesetting_palette;
extern UpwardCall<void()> typesetting_palette_object_shown;
}
