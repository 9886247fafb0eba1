// A file whose resource fork holds one solid picture, as a document's stored preview, for
// the tests of the file dialogs' previews.
#pragma once

#include "foundation/QDStateSavers.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

namespace lv::test {

// Adds 'PICT' id (frame filled with colour) to the existing file's resource fork and gives
// the file the Finder type; false when any step fails.
inline bool add_preview_picture(const FSSpec& file, OSType type, const Rect& frame, RGBColor colour, ResID id)
{
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr)
        return false;
    PicHandle picture = nullptr;
    {
        StSaveGWorld saved(world);
        picture = OpenPicture(&frame);
        RGBForeColor(&colour);
        PaintRect(&frame);
        ClosePicture();
    }
    DisposeGWorld(world);
    if (!picture)
        return false;
    FSpCreateResFile(&file, FOUR_CHAR_CODE("ZQLX"), type, 0);
    const ResFileRefNum before = CurResFile();
    const ResFileRefNum fork = FSpOpenResFile(&file, fsRdWrPerm);
    if (fork == -1) {
        KillPicture(picture);
        return false;
    }
    AddResource(Handle(picture), FOUR_CHAR_CODE("PICT"), id, nullptr);
    CloseResFile(fork);
    UseResFile(before);
    FInfo info {};
    if (FSpGetFInfo(&file, &info) != noErr)
        return false;
    info.fdType = type;
    return FSpSetFInfo(&file, &info) == noErr;
}

}
