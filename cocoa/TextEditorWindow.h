// The Cocoa text editor window as the object model reaches it: whether it is shown,
// following the current object, and closing it.
//
// LV_STANDIN("cocoa") FIXME: the least the object model needs; the Cocoa text editor completes the window.
#pragma once

#include "platform/core/MacTypes.h"

// True while the Cocoa text editor is visible.
Boolean IsCocoaTextEditorVisible();
// With `saveText` the edited text goes back to the editor's target object first; then
// the editor is hidden.
void CloseCocoaTextEditor(Boolean saveText);
// Makes the visible editor follow the current object: a text object that is active
// becomes the editor's target. The flag asks for the editor's text to be reloaded.
void SyncCocoaTextEditor(Boolean reload);

namespace lv {
// Shows or hides the editor (the editor's own code and tests).
void set_cocoa_text_editor_visible(bool visible);
// Times the editor was made to follow the current object, for tests.
unsigned cocoa_text_editor_sync_count();
}
