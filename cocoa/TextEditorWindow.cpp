#include "cocoa/TextEditorWindow.h"

#include "cocoa/ObjectTextBridge.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"

namespace {
bool g_visible;
unsigned g_syncs;
}

Boolean IsCocoaTextEditorVisible() { return g_visible; }

// The stand-in editor holds no text of its own, so there is nothing to write back.
void CloseCocoaTextEditor(Boolean) { g_visible = false; }

void SyncCocoaTextEditor(Boolean)
{
    if (!g_visible)
        return;
    ++g_syncs;
    ObjectRecHandle h = gCurObjectHandle;
    if (h && *h && IsTextKind(lv::kind_of(h)))
        gEditorTargetObject = h;
}

namespace lv {
void set_cocoa_text_editor_visible(bool visible) { g_visible = visible; }
unsigned cocoa_text_editor_sync_count() { return g_syncs; }
}
