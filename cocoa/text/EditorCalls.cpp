/*
 * Forwards each plain editor or palette function to a call object that can be filled in elsewhere,
 * so the callers need not link to the editor itself. The call objects are the only state.
 */
#include "cocoa/text/EditorCalls.h"

lv::UpwardCall<Boolean()> lv::cocoa_text_editor_visible;
lv::UpwardCall<void(Boolean)> lv::close_cocoa_text_editor;
lv::UpwardCall<void(Boolean)> lv::sync_cocoa_text_editor;
lv::UpwardCall<void()> lv::reset_typesetting_palette;
lv::UpwardCall<void()> lv::typesetting_palette_object_shown;

Boolean IsCocoaTextEditorVisible() { return lv::cocoa_text_editor_visible(); }
void CloseCocoaTextEditor(Boolean saveText) { lv::close_cocoa_text_editor(saveText); }
void SyncCocoaTextEditor(Boolean reload) { lv::sync_cocoa_text_editor(reload); }
void ResetTypesettingPalette() { lv::reset_typesetting_palette(); }
void lv::set_typesetting_palette_object_shown() { lv::typesetting_palette_object_shown(); }
