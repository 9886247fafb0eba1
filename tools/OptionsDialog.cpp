#include "tools/OptionsDialog.h"

namespace {
lv::OptionsDialogAnswerer s_answerer = nullptr;
}

SInt16 RunOptionsDialog(ObjectRecHandle, StringPtr text, SInt32)
{
    if (!s_answerer)
        return 0;
    Str255 edited;
    for (int i = 0; i <= text[0]; ++i)
        edited[i] = text[i];
    if (!s_answerer(edited))
        return 0;
    for (int i = 0; i <= edited[0]; ++i)
        text[i] = edited[i];
    return 1;
}

void lv::set_options_dialog_answerer(OptionsDialogAnswerer answerer) { s_answerer = answerer; }
