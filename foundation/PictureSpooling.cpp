/*
 * Sends the data of a picture being recorded to the open file named by gDocFileParamBlock.
 * install_picture_spooling must run before drawing starts; from then on SpoolPutPicProc writes the
 * bytes it is handed, while the bits and comment procedures wrap the standard ones and compare the
 * file mark before and after. Every write reports through note_write into the shared error flags.
 */
#include "foundation/PictureSpooling.h"

#include "foundation/ResetRegistry.h"
#include "foundation/files/FileHelpers.h"

ParamBlockRec gDocFileParamBlock {};
OSErr gLastFileError = noErr;
Boolean gSpoolWriteFailed = false;
OSErr gSpoolWriteError = noErr;
SpoolBitsProcPtr gSavedStdBitsProc = nullptr;
SpoolCommentProcPtr gSavedStdCommentProc = nullptr;

namespace {

// A later success resets gLastFileError but not the other two, so a failure in mid-picture is
// still visible at the end.
void note_write(OSErr err)
{
    gLastFileError = err;
    if (err != noErr) {
        gSpoolWriteFailed = true;
        gSpoolWriteError = err;
    }
}

SInt32 file_mark()
{
    SInt32 mark = 0;
    if (GetFPos(gDocFileParamBlock.ioRefNum, &mark) != noErr)
        return -1;
    return mark;
}

// Pads with one zero byte when the procedure moved the mark by an odd count.
void pad_after(SInt32 before)
{
    // A mark of −1 could not be read, so nothing is padded. From 100 to 107 is 7 bytes, and one
    // zero brings the mark to 108.
    const SInt32 after = file_mark();
    if (before < 0 || after < 0 || ((after - before) & 1) == 0)
        return;
    static const UInt8 kZero = 0;
    note_write(WriteFileBytes(&gDocFileParamBlock, &kZero, 1));
}

} // namespace

void SpoolPutPicProc(const void* dataPtr, short byteCount)
{
    if (byteCount <= 0)
        return;
    note_write(WriteFileBytes(&gDocFileParamBlock, dataPtr, byteCount));
}

void SpoolBitsProc(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode, RgnHandle maskRgn)
{
    const SInt32 before = file_mark();
    if (gSavedStdBitsProc)
        gSavedStdBitsProc(srcBits, srcRect, dstRect, mode, maskRgn);
    pad_after(before);
}

void SpoolCommentProc(short kind, short dataSize, Handle dataHandle)
{
    const SInt32 before = file_mark();
    if (gSavedStdCommentProc)
        gSavedStdCommentProc(kind, dataSize, dataHandle);
    pad_after(before);
}

void lv::install_picture_spooling(CQDProcs* procs)
{
    SetStdCProcs(procs);
    // Saved before the fields are replaced; the other way round the spooling procedures would call
    // themselves without end.
    gSavedStdBitsProc = procs->bitsProc;
    gSavedStdCommentProc = procs->commentProc;
    procs->putPicProc = SpoolPutPicProc;
    procs->bitsProc = SpoolBitsProc;
    procs->commentProc = SpoolCommentProc;
    gSpoolWriteFailed = false;
    gSpoolWriteError = noErr;
    gLastFileError = noErr;
}

// Forgets the file without closing it.
void lv::reset_picture_spooling()
{
    gDocFileParamBlock = {};
    gLastFileError = noErr;
    gSpoolWriteFailed = false;
    gSpoolWriteError = noErr;
    gSavedStdBitsProc = nullptr;
    gSavedStdCommentProc = nullptr;
}
const lv::RegisterReset g_reset_picture_spooling("picture spooling", 400, lv::reset_picture_spooling);
