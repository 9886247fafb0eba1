#include "postscript/PageSetup.h"

#include "shell/WindowControlBlock.h"

OSErr RunPageSetup(WindowControlBlock* block)
{
    // The print options dialog chooses the paper for each job until the page format is kept.
    (void)block;
    return noErr;
}
