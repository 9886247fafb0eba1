#include "export/RasterExport.h"

#include "export/PhotoshopLayers.h"
#include "foundation/ParallelBands.h"
#include "foundation/ScopedChange.h"
#include "foundation/WorldPixels.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "postscript/DieLines.h"
#include "postscript/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr OSType kPNGType = FOUR_CHAR_CODE("PNGf");
constexpr OSType kTIFFType = FOUR_CHAR_CODE("TIFF");
constexpr OSType kJPEGType = FOUR_CHAR_CODE("JPEG");

// The output marks of every object as they were; they come back when the export ends.
class OutputMarksGuard {
public:
    OutputMarksGuard()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            m_marks.emplace_back(h, (*h)->marked() != 0);
    }
    ~OutputMarksGuard()
    {
        for (auto& [h, marked] : m_marks)
            if (h && *h)
                (*h)->set_marked(marked ? 1 : 0);
    }
    OutputMarksGuard(const OutputMarksGuard&) = delete;
    OutputMarksGuard& operator=(const OutputMarksGuard&) = delete;

private:
    std::vector<std::pair<ObjectRecHandle, bool>> m_marks;
};

void mark_for_output(Boolean visibleOnly)
{
    MarkObjectsForOutput(0, 0, true);
    if (visibleOnly) {
        // Objects wholly outside the page view are not exported.
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
            Rect r = (*h)->totalImageRect, common;
            if (!SectRect(&r, &gPageViewRect, &common))
                (*h)->set_marked(0);
        }
    }
    UnmarkHiddenObjects();
}

// The layers of the document (of the objects marked for output, or all of them)
// composited at *percent (which the render may lower), over gPhotoshopDocBounds. The
// document's marks and render scale are as before afterwards. Each object is one layer,
// its shadow included, as the screen draws it.
OSErr composite_document(SInt32* percent, Boolean visibleOnly, Boolean markedOnly, std::vector<UInt32>& pixels)
{
    lv::ScopedChange scale(gRenderScalePercent);
    // The layers are composited at once and never written: packing each channel only to
    // unpack it again cost a pass over every layer's pixels both ways.
    lv::ScopedChange compress(gPhotoshopCompressLayers, UInt8(0));
    OSErr err;
    {
        OutputMarksGuard marks;
        mark_for_output(visibleOnly);
        err = RenderPhotoshopLayers(percent, markedOnly, false);
        if (err == noErr)
            err = CompositePhotoshopLayers(pixels);
        EndPhotoshopLayers();
    }
    return err;
}

// The die lines are a layer of an image export when the template goes into exports.
UInt8 die_lines_layer() { return lv::die_lines_go_into() ? 1 : 0; }

}

SInt32 MapResolutionToScalePercent(SInt32 dpi)
{
    if (dpi <= 0)
        return 100;
    return std::clamp<SInt32>(SInt32(std::lround(dpi * 100.0 / 72.0)), 1, kMaxExportScalePercent);
}

OSErr ExportPhotoshopDocument(const FSSpec* fsSpec, SInt32 percent, SInt32 resolution, UInt8 compress)
{
    if (!fsSpec)
        return paramErr;
    lv::ScopedChange keepCompress(gPhotoshopCompressLayers, compress);
    lv::ScopedChange scale(gRenderScalePercent);
    // Past the largest scale the pixels are fewer than the resolution asks: the file says
    // the resolution they have, so that it prints at the document's size.
    if (resolution > 0 && percent > 0 && std::lround(resolution * 100.0 / 72.0) > percent)
        resolution = SInt32(std::lround(percent * 72.0 / 100.0));
    OSErr err;
    {
        OutputMarksGuard marks;
        mark_for_output(false);
        const lv::ScopedChange dieLines(gExportDieLinesLayer, die_lines_layer());
        err = WritePhotoshopFile(fsSpec, resolution, percent, true);
    }
    return err;
}

OSErr ExportImageFileViaImageIO(OSType fileType, const FSSpec* fsSpec, Boolean markVisibleOnly, SInt32 resolution,
    SInt32 percent, SInt16 jpegQuality)
{
    lv::RasterFormat format;
    if (fileType == kPNGType)
        format = lv::RasterFormat::PNG;
    else if (fileType == kTIFFType)
        format = lv::RasterFormat::TIFF;
    else if (fileType == kJPEGType)
        format = lv::RasterFormat::JPEG;
    else
        return paramErr;
    if (!fsSpec || resolution <= 0 || percent <= 0)
        return paramErr;
    // Past the largest scale the pixels are fewer than the resolution asks: the file says
    // the resolution they have, so that it prints at the document's size.
    if (std::lround(resolution * 100.0 / 72.0) > percent)
        resolution = SInt32(std::lround(percent * 72.0 / 100.0));
    const SInt32 asked = percent;
    std::vector<UInt32> pixels;
    const lv::ScopedChange dieLines(gExportDieLinesLayer, die_lines_layer());
    OSErr err = composite_document(&percent, markVisibleOnly, true, pixels);
    if (err == noErr) {
        const Rect& d = gPhotoshopDocBounds;
        const std::size_t w = std::size_t(SInt32(d.right) - d.left), h = std::size_t(SInt32(d.bottom) - d.top);
        lv::RasterWriteOptions options;
        options.dpi = double(resolution) * percent / asked;
        options.jpegQuality = jpegQuality > 0 ? std::min<SInt16>(jpegQuality, 100) : 90;
        options.runTasks = [](int count, const std::function<void(int)>& task) { lv::run_in_parallel(count, task); };
        err = lv::write_raster_file(format, { pixels.data(), w, h, w }, options, lv::path_from_spec(*fsSpec));
    }
    return err;
}

lv::UpwardCall<void(GWorldPtr)> lv::document_preview_shower;

void lv::show_document_preview(GWorldPtr image)
{
    if (document_preview_shower.routine())
        document_preview_shower(image);
    else if (image)
        DisposeGWorld(image);
}

OSErr PreviewDocumentAsPhotoshopFile()
{
    SInt32 percent = 100;
    switch (gOutputResolutionFactor) {
    case 2: percent = 200; break;
    case 3: percent = 300; break;
    case 4: percent = 400; break;
    default: break;
    }
    std::vector<UInt32> pixels;
    OSErr err = composite_document(&percent, false, false, pixels);
    if (err != noErr)
        return err;
    const Rect& d = gPhotoshopDocBounds;
    GWorldPtr world = nullptr;
    err = lv::new_world_from_words(pixels.data(), std::size_t(SInt32(d.right) - d.left),
        std::size_t(SInt32(d.bottom) - d.top), &world);
    if (err != noErr)
        return err;
    lv::show_document_preview(world);
    return noErr;
}
