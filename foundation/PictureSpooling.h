// Spooling a picture being recorded straight into an open file: the bottleneck
// procedures write each opcode at the mark of gDocFileParamBlock and keep the picture
// data word-aligned after bits and comments. A failed write does not stop QuickDraw; it
// sticks in gSpoolWriteFailed and gSpoolWriteError for the caller to check after
// ClosePicture.
#pragma once

#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

// The file being written or read by the document and picture writers.
extern ParamBlockRec gDocFileParamBlock;
extern OSErr gLastFileError;
extern Boolean gSpoolWriteFailed;
extern OSErr gSpoolWriteError;
using SpoolBitsProcPtr = void (*)(const BitMap*, const Rect*, const Rect*, short, RgnHandle);
using SpoolCommentProcPtr = void (*)(short, short, Handle);
// The procedures in force before spooling started; the spooling procedures call them.
extern SpoolBitsProcPtr gSavedStdBitsProc;
extern SpoolCommentProcPtr gSavedStdCommentProc;

void SpoolPutPicProc(const void* dataPtr, short byteCount);
void SpoolBitsProc(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, short mode, RgnHandle maskRgn);
void SpoolCommentProc(short kind, short dataSize, Handle dataHandle);

namespace lv {
// Fills `procs` with the standard procedures and the three spooling ones, remembers the
// standard bits and comment procedures, and clears the error flags: the port that
// records the picture gets `procs` as its grafProcs.
void install_picture_spooling(CQDProcs* procs);
void reset_picture_spooling();
}
