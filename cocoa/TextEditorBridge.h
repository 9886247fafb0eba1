// The Cocoa text editor as the object model reaches it: whether it is shown, and closing it.
//
// FIXME: the least the object model needs; the text editor issue brings the editor
// window, its text and the writing back of edited text.
#pragma once

#include "platform/core/MacTypes.h"

Boolean IsCocoaTextEditorVisible();
// With `saveText` the edited text goes back to the editor's target object first; then
// the editor is hidden.
void CloseCocoaTextEditor(Boolean saveText);

namespace lv {
// Shows the editor (for tests until the editor exists).
void show_cocoa_text_editor();
}
