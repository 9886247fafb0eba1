// The path a pen or path tool is drawing, as the event loop reaches it.
//
// LV_STANDIN("tools") FIXME: the least the event loop needs; the pen and path tools
// complete it with their pending path.
#pragma once

// Ends a pen or path-tool path in progress, if any (the Delete key with no selection).
void EndPendingPenPath();
