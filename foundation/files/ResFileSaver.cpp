// The resource-file saver (kept apart from the other savers: it is the one that needs the
// Resource Manager).
#include "foundation/QDStateSavers.h"

#include "platform/files/Resources.h"

StSaveResFile::StSaveResFile()
    : mSavedResFile(CurResFile())
{
}

StSaveResFile::StSaveResFile(SInt16 refNum)
    : mSavedResFile(CurResFile())
{
    UseResFile(refNum);
}

StSaveResFile::~StSaveResFile() { UseResFile(mSavedResFile); }
