/*
 * Saves a GWorld's pixel rows to a unique temporary file and loads them back. The file holds just
 * the rows, row padding included, with no header. The total byte count is therefore the only check
 * that a file fits the world it is read into.
 */
#include "render/cache/GWorldTempFile.h"

#include "foundation/files/UniqueTempFile.h"

#include <algorithm>
#include <vector>

namespace {
struct Geometry {
    char* base;
    long rowBytes;
    long rows;
};

bool geometry_of(GWorldPtr world, Geometry& g)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm)
        return false;
    Rect r;
    GetPortBounds(world, &r);
    g = { GetPixBaseAddr(pm), GetPixRowBytes(pm), long(r.bottom - r.top) };
    // Zero rows are accepted and write an empty file.
    return g.base && g.rowBytes > 0 && g.rows >= 0;
}
}

OSErr WriteGWorldToTempFile(GWorldPtr world, FSSpec* fileSpec)
{
    Geometry g;
    if (!world || !fileSpec || !geometry_of(world, g))
        return paramErr;
    OSErr err = CreateUniqueTempFile(fileSpec, FOUR_CHAR_CODE("TEMP"), FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("BUFF"));
    if (err != noErr)
        return err;
    SInt16 ref = 0;
    err = FSpOpenDF(fileSpec, fsRdWrPerm, &ref);
    if (err != noErr) {
        FSpDelete(fileSpec);
        return err;
    }
    for (long y = 0; y < g.rows && err == noErr; ++y) {
        SInt32 count = SInt32(g.rowBytes);
        err = FSWrite(ref, &count, g.base + y * g.rowBytes);
    }
    OSErr closeErr = FSClose(ref);
    // The first error wins, and a failed close counts like a failed write. Either one deletes the
    // file, so the caller is not left with a partial one.
    if (err == noErr)
        err = closeErr;
    if (err != noErr)
        FSpDelete(fileSpec);
    return err;
}

OSErr ReadGWorldFromTempFile(GWorldPtr world, const FSSpec* fileSpec)
{
    Geometry g;
    if (!world || !fileSpec || !geometry_of(world, g))
        return paramErr;
    SInt16 ref = 0;
    OSErr err = FSpOpenDF(fileSpec, fsRdPerm, &ref);
    if (err != noErr)
        return err;
    SInt32 eof = 0;
    err = GetEOF(ref, &eof);
    // Read everything first: a short or long file leaves the world untouched.
    std::vector<char> bytes;
    // A world of 100 rows of 400 bytes takes a file of exactly 40000 bytes.
    if (err == noErr && long(eof) != g.rowBytes * g.rows)
        err = eofErr;
    if (err == noErr) {
        bytes.resize(std::size_t(eof));
        SInt32 count = eof;
        err = FSRead(ref, &count, bytes.data());
        if (err == noErr && count != eof)
            err = eofErr;
    }
    OSErr closeErr = FSClose(ref);
    if (err != noErr)
        return err;
    for (long y = 0; y < g.rows; ++y)
        std::copy_n(bytes.data() + y * g.rowBytes, g.rowBytes, g.base + y * g.rowBytes);
    // A failed close is still reported, although the world has its new pixels by then.
    return closeErr;
}
