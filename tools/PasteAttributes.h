// Paste Style: the style clipboard applied to the selected objects.
//
// LV_STANDIN("tools") FIXME: the least the Edit menu needs: the style only; the tools
// complete it with the envelope, the text settings and the objects' alternate states.
#pragma once

// Gives every selected text and panel the style of the style clipboard, when it holds one.
void PasteStyleToSelection();
