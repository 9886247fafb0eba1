#include "postscript/PostScriptStream.h"

#include "model/ObjectPictureComments.h"
#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "postscript/PrintingState.h"
#include "foundation/files/UniqueTempFile.h"

#include <algorithm>
#include <cstring>

PostScriptOutputStream gPSOutputStream;
OSErr gRasterFileError;
UInt8 gPSToExportFile;
SInt16 gPSExportFileRefNum;
UInt8 gOutputAborted;

namespace {

constexpr SInt32 kHandleStart = 4098;
constexpr SInt32 kHandleStep = 256;
constexpr SInt32 kFileBlockSize = 32768;
constexpr SInt32 kCommentChunk = 32000;
constexpr SInt32 kFilePiece = 4096;

// File mode keeps writes in a block and writes them out when it fills and before the
// file is read back, so small writes do not each cost a system call.
struct PSFileWriter {
    SInt16 refNum = 0;
    Ptr block = nullptr;
    SInt32 fill = 0;
};
PSFileWriter gFileWriter;

OSErr flush_file_writer()
{
    if (!gFileWriter.block || gFileWriter.fill == 0)
        return noErr;
    SInt32 count = gFileWriter.fill;
    OSErr err = FSWrite(gFileWriter.refNum, &count, gFileWriter.block);
    if (err == noErr && count != gFileWriter.fill)
        err = ioErr;
    gFileWriter.fill = 0;
    return err;
}

OSErr file_write(const void* bytes, SInt32 count)
{
    if (!gFileWriter.block)
        return fnOpnErr;
    if (count <= 0)
        return noErr;
    OSErr err = noErr;
    if (gFileWriter.fill + count > kFileBlockSize)
        err = flush_file_writer();
    if (err == noErr) {
        if (count > kFileBlockSize) {
            SInt32 written = count;
            err = FSWrite(gFileWriter.refNum, &written, bytes);
            if (err == noErr && written != count)
                err = ioErr;
        } else {
            std::memcpy(gFileWriter.block + gFileWriter.fill, bytes, std::size_t(count));
            gFileWriter.fill += count;
        }
    }
    return err;
}

// Makes room for `needed` bytes in handle mode: the handle grows in 256-byte steps,
// taken at once; a handle that cannot grow gives memFullErr rather than a retry.
OSErr grow_handle(SInt32 needed)
{
    PostScriptOutputStream& s = gPSOutputStream;
    if (s.capacity >= needed)
        return noErr;
    const SInt32 steps = (needed - s.capacity + kHandleStep - 1) / kHandleStep;
    const SInt32 wanted = s.capacity + steps * kHandleStep;
    SetHandleSize(s.handle, wanted);
    if (MemError() != noErr || GetHandleSize(s.handle) < needed)
        return memFullErr;
    s.capacity = SInt32(GetHandleSize(s.handle));
    return noErr;
}

OSErr append(const void* bytes, SInt32 count)
{
    if (count < 0)
        return paramErr;
    PostScriptOutputStream& s = gPSOutputStream;
    if (s.mode == kPSFileMode) {
        OSErr err = file_write(bytes, count);
        // A write that worked never clears an earlier failure of the job (a missing
        // procedure set): the job's first error is the one it reports.
        if (err != noErr && gRasterFileError == noErr)
            gRasterFileError = err;
        if (err == noErr)
            s.length += count;
        return err;
    }
    if (!s.handle)
        return -1;
    OSErr err = grow_handle(s.length + count);
    if (err != noErr)
        return err;
    if (count > 0)
        std::memcpy(*s.handle + s.length, bytes, std::size_t(count));
    s.length += count;
    return noErr;
}

// Reads the whole stream file from its start into `into`, in 4096-byte pieces.
template <typename Sink> OSErr read_file_pieces(Sink sink)
{
    PostScriptOutputStream& s = gPSOutputStream;
    OSErr err = flush_file_writer();
    if (err == noErr)
        err = SetFPos(s.fileRefNum, fsFromStart, 0);
    SInt32 eof = 0;
    if (err == noErr)
        err = GetEOF(s.fileRefNum, &eof);
    if (err != noErr) {
        gRasterFileError = err;
        return err;
    }
    char buffer[kFilePiece];
    for (SInt32 done = 0; done < eof;) {
        SInt32 count = std::min(kFilePiece, eof - done);
        err = FSRead(s.fileRefNum, &count, buffer);
        if (err != noErr) {
            gRasterFileError = err;
            break;
        }
        err = sink(buffer, count);
        if (err != noErr)
            break;
        done += count;
    }
    // Later writes go on at the end of what was read.
    OSErr markErr = SetFPos(s.fileRefNum, fsFromLEOF, 0);
    return err != noErr ? err : markErr;
}

OSErr send_comment(const char* bytes, SInt32 count)
{
    Handle piece = nullptr;
    if (PtrToHand(bytes, &piece, count) != noErr || !piece)
        return memFullErr;
    EmitPostScriptHandle(kPostScriptHandleComment, count, piece);
    DisposeHandle(piece);
    return noErr;
}

OSErr write_resource(ResType type, SInt16 id, SInt32 skip, bool line)
{
    Handle h = GetResource(type, id);
    if (!h) {
        // Without its procedure set the PostScript would not run: the job fails.
        gRasterFileError = resNotFound;
        return resNotFound;
    }
    const SInt32 size = SInt32(GetHandleSize(h));
    OSErr err = noErr;
    if (size > skip) {
        HLock(h);
        err = append(*h + skip, size - skip);
        HUnlock(h);
    }
    ReleaseResource(h);
    if (err == noErr && line)
        err = WritePSLine(nullptr, 0);
    return err;
}

}

OSErr OpenPSOutput(UInt8 mode)
{
    PostScriptOutputStream& s = gPSOutputStream;
    s.mode = mode;
    s.length = 0;
    if (mode == kPSFileMode) {
        OSErr err = CreateUniqueTempFile(&s.fileSpec, lv::fourcc("TEMP"), lv::fourcc("ZQLR"), lv::fourcc("BUFF"));
        if (err != noErr)
            return err;
        err = FSpOpenDF(&s.fileSpec, fsRdWrPerm, &s.fileRefNum);
        if (err != noErr) {
            (void)FSpDelete(&s.fileSpec); // the empty temporary file is of no use
            return err;
        }
        gFileWriter = {};
        gFileWriter.block = NewPtr(kFileBlockSize);
        if (!gFileWriter.block) {
            (void)FSClose(s.fileRefNum);
            (void)FSpDelete(&s.fileSpec);
            gRasterFileError = memFullErr;
            return memFullErr;
        }
        gFileWriter.refNum = s.fileRefNum;
        err = SetEOF(s.fileRefNum, 0);
        if (err == noErr)
            err = SetFPos(s.fileRefNum, fsFromStart, 0);
        return err;
    }
    s.handle = NewHandle(kHandleStart);
    if (!s.handle)
        return -1;
    s.capacity = SInt32(GetHandleSize(s.handle));
    return noErr;
}

OSErr RewindPSOutput()
{
    PostScriptOutputStream& s = gPSOutputStream;
    if (s.mode == kPSFileMode) {
        gFileWriter.fill = 0;
        OSErr err = SetEOF(s.fileRefNum, 0);
        if (err == noErr)
            err = SetFPos(s.fileRefNum, fsFromStart, 0);
        gRasterFileError = err;
        if (err != noErr)
            return err;
    } else {
        if (!s.handle)
            return -1;
        SetHandleSize(s.handle, kHandleStart);
        s.capacity = SInt32(GetHandleSize(s.handle));
    }
    s.length = 0;
    return noErr;
}

OSErr ClosePSOutput(Boolean deleteFile)
{
    PostScriptOutputStream& s = gPSOutputStream;
    OSErr result = noErr;
    if (s.mode == kPSFileMode) {
        if (gFileWriter.block) {
            OSErr flushed = flush_file_writer();
            DisposePtr(gFileWriter.block);
            gFileWriter = {};
            result = FSClose(s.fileRefNum);
            if (result == noErr)
                result = flushed;
            if (result == noErr && deleteFile)
                result = FSpDelete(&s.fileSpec);
            else if (deleteFile)
                (void)FSpDelete(&s.fileSpec); // the failure above is the one reported
        }
        s.fileRefNum = 0;
    } else if (s.handle) {
        DisposeHandle(s.handle);
    }
    s.capacity = s.length = 0;
    s.handle = nullptr;
    return result;
}

OSErr WritePSString(ConstStr255Param text) { return append(text + 1, text[0]); }
OSErr WritePSBytes(const void* bytes, SInt32 count) { return append(bytes, count); }
OSErr WritePSChar(UInt8 byte) { return append(&byte, 1); }

OSErr WritePSLine(const void* bytes, SInt32 count)
{
    OSErr err = append(bytes, count);
    if (err != noErr)
        return err;
    return append("\r", 1);
}

OSErr WritePSTextResource(SInt16 id) { return write_resource(lv::fourcc("TEXT"), id, 0, false); }
OSErr WritePSTextResourceLine(SInt16 id) { return write_resource(lv::fourcc("TEXT"), id, 0, true); }
OSErr WritePSWideTextResource(SInt16 id) { return write_resource(lv::fourcc("WSTR"), id, 2, false); }
OSErr WritePSWideTextResourceLine(SInt16 id) { return write_resource(lv::fourcc("WSTR"), id, 2, true); }

OSErr EmitPSOutputAsComments()
{
    PostScriptOutputStream& s = gPSOutputStream;
    if (s.mode == kPSFileMode)
        return read_file_pieces([](const char* bytes, SInt32 count) { return send_comment(bytes, count); });
    if (!s.handle)
        return -1;
    HLock(s.handle);
    OSErr err = noErr;
    SInt32 start = 0;
    while (err == noErr && s.length - start >= kCommentChunk) {
        // The piece ends at the last line end of the window; a window without one (a
        // very wide hex row) is cut at its full width.
        SInt32 end = start + kCommentChunk - 1;
        while (end > start && (*s.handle)[end] != '\r' && (*s.handle)[end] != '\n')
            --end;
        const SInt32 count = end > start ? end - start + 1 : kCommentChunk;
        err = send_comment(*s.handle + start, count);
        start += count;
    }
    if (err == noErr && start < s.length)
        err = send_comment(*s.handle + start, s.length - start);
    HUnlock(s.handle);
    return err;
}

OSErr CopyPSOutputToFile()
{
    PostScriptOutputStream& s = gPSOutputStream;
    auto write_out = [](const char* bytes, SInt32 count) -> OSErr {
        SInt32 written = count;
        OSErr err = FSWrite(gPSExportFileRefNum, &written, bytes);
        if (err == noErr && written != count)
            err = ioErr;
        return err;
    };
    if (s.mode == kPSFileMode)
        return read_file_pieces(write_out);
    if (!s.handle)
        return -1;
    HLock(s.handle);
    OSErr err = write_out(*s.handle, s.length);
    HUnlock(s.handle);
    return err;
}

OSErr DeliverPSOutput()
{
    PostScriptOutputStream& s = gPSOutputStream;
    if (gPSToExportFile) {
        OSErr err = CopyPSOutputToFile();
        if (err != noErr) {
            gOutputAborted = 1;
            return err;
        }
        return RewindPSOutput();
    }
    // A print job's file collects the whole job: the job sends it to the printer itself.
    if (s.mode == kPSFileMode && gPrintJobActive)
        return noErr;
    OSErr err;
    if (s.mode == kPSHandleMode && s.handle && s.length < kCommentChunk) {
        // One comment of exactly the text: the handle itself is larger than what it holds.
        err = send_comment(*s.handle, s.length);
    } else {
        err = EmitPSOutputAsComments();
    }
    // Text once delivered is never sent again: the stream starts empty for the next piece.
    OSErr rewound = RewindPSOutput();
    return err != noErr ? err : rewound;
}

OSErr lv::ps_write(std::string_view text) { return append(text.data(), SInt32(text.size())); }

OSErr lv::ps_line(std::string_view text) { return WritePSLine(text.data(), SInt32(text.size())); }

std::string lv::ps_output_text()
{
    PostScriptOutputStream& s = gPSOutputStream;
    std::string text;
    if (s.mode == kPSFileMode) {
        if (gFileWriter.block)
            (void)read_file_pieces([&](const char* bytes, SInt32 count) {
                text.append(bytes, std::size_t(count));
                return OSErr(noErr);
            });
    } else if (s.handle) {
        text.assign(*s.handle, std::size_t(s.length));
    }
    return text;
}

void lv::reset_postscript_stream()
{
    if (gPSOutputStream.handle || gFileWriter.block)
        (void)ClosePSOutput(true); // a test that left the stream open: nothing to report
    gPSOutputStream = {};
    gRasterFileError = noErr;
    gPSToExportFile = 0;
    gPSExportFileRefNum = 0;
    gOutputAborted = 0;
}
