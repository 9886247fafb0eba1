#include "palettes/WorkshopListServices.h"

SInt32 gCurrentShaderIndex = 0;
SInt16 gStyleLibraryChoice = 0;
SInt16 gCurrentLibraryStyle = 0;

namespace {
lv::WorkshopListCalls g_calls;
}

void SetWorkshopElementImage(SInt32 index, SInt32 imageID)
{
    g_calls.imageIndex = index;
    g_calls.imageID = imageID;
}

void SetWorkshopElementShader(SInt32 index, SInt32 shader)
{
    g_calls.shaderIndex = index;
    g_calls.shader = shader;
}

// Without the popup's own tracking the choice is the one the press landed on.
SInt32 TrackShaderListClick(ShaderListData*, EventRef, SInt32 current, SInt32) { return current; }

SInt16 TrackStyleLibraryPopupClick(StyleListData*, EventRef, SInt32, Boolean) { return -1; }

namespace lv {

void reset_workshop_list_services()
{
    gCurrentShaderIndex = 0;
    gStyleLibraryChoice = 0;
    gCurrentLibraryStyle = 0;
    g_calls = {};
}

const WorkshopListCalls& workshop_list_calls() { return g_calls; }

}
