#include "cocoa/TextEditorBridge.h"

namespace {
bool s_visible = false;
}

Boolean IsCocoaTextEditorVisible() { return s_visible; }

// The stand-in editor holds no text of its own, so there is nothing to write back.
void CloseCocoaTextEditor(Boolean) { s_visible = false; }

void lv::show_cocoa_text_editor() { s_visible = true; }
