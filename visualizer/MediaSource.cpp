/*
 * Picks a maker for a path from a table keyed by file extension, and implements the sources that
 * come of it: stills, compositions and movies, with capture devices served by the movie class. A
 * source is asked whether a new picture is due and then for the picture, with the same clock time;
 * a still answers from a flag, a composition from its effect, a movie from the picture index the
 * clock has reached. Five flags pass from a source to its replacement through one program-wide
 * save area, so a second save before the restore overwrites the first.
 */
#include "visualizer/MediaSource.h"

#include "cocoa/text/PlainFunctionBridge.h"
#include "foundation/ResetRegistry.h"
#include "platform/media/MovieReader.h"
#include "platform/media/RasterFiles.h"
#include "visualizer/Composition.h"
#include "visualizer/CompositionParameters.h"
#include "visualizer/ZQVisualizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// The save area of the five flags (one copy for the whole program).
struct MediaFlagsSaveArea {
    bool freezeFrame = false, mirror = false, canMirror = false, docSpecialCase = false, camera = false;
};
MediaFlagsSaveArea g_savedFlags;
const lv::RegisterReset g_reset_saved_flags("visualizer media flags", 60, [] { g_savedFlags = {}; });

std::string lower_extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/shots.old/Sky" has no extension,
    // "/shots/Sky.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string e = path.substr(dot + 1);
    // The cast matters for names with bytes above 127: tolower is undefined for negative values
    // other than EOF.
    for (char& c : e)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Takes the pixels out of the image instead of copying them, so the caller must be done with them.
std::shared_ptr<const MediaFrame> frame_of(lv::RasterImage& image)
{
    auto f = std::make_shared<MediaFrame>();
    f->width = int(image.width);
    f->height = int(image.height);
    f->words = std::move(image.pixels);
    return f;
}

// A still picture: handed over once.
class StillSource : public MediaSource {
public:
    // The kind is passed in because pictures and document packages share this class.
    StillSource(std::string path, std::shared_ptr<const MediaFrame> image, MediaSourceKind kind)
        : MediaSource(std::move(path))
        , m_image(std::move(image))
        , m_kind(kind)
    {
    }
    MediaSourceKind kind() const override { return m_kind; }
    bool isNewImageAvailableForTime(double) override { return m_new; }
    std::shared_ptr<const MediaFrame> copyImageForTime(double) override
    {
        // The flag falls here and not in the query, so asking repeatedly does not use the picture
        // up. A call made without asking first still gets the picture.
        m_new = false;
        return m_image;
    }
    std::shared_ptr<const MediaFrame> posterImage() const override { return m_image; }

private:
    std::shared_ptr<const MediaFrame> m_image;
    MediaSourceKind m_kind;
    bool m_new = true;
};

// The largest picture a label or backdrop gets: larger ones are read as thumbnails.
constexpr std::size_t kMaxMediaSide = 2048;

std::unique_ptr<MediaSource> image_source(const std::string& path)
{
    lv::RasterImage image;
    if (lv::read_raster_thumbnail(path, kMaxMediaSide, image) != noErr || !image.width || !image.height)
        return nullptr;
    return std::make_unique<StillSource>(path, frame_of(image), MediaSourceKind::image);
}

// Our document package, by the thumbnail its last save wrote.
std::unique_ptr<MediaSource> lettrovane_source(const std::string& path)
{
    if (lower_extension(path) != "zqdx")
        return nullptr;
    lv::RasterImage image;
    if (lv::read_raster_thumbnail(path + "/QuickLook/Thumbnail.png", kMaxMediaSide, image) != noErr || !image.width)
        return nullptr;
    // The source keeps the package's own path, not that of the thumbnail inside it.
    return std::make_unique<StillSource>(path, frame_of(image), MediaSourceKind::lettrovane);
}

// These two wrappers turn the derived pointers into MediaSource pointers, so that their signatures
// fit the table's function pointer.
std::unique_ptr<MediaSource> movie_source(const std::string& path) { return MovieSource::open(path); }
std::unique_ptr<MediaSource> composition_source(const std::string& path) { return CompositionSource::open(path); }

struct KindEntry {
    MediaSourceKind kind;
    std::unique_ptr<MediaSource> (*make)(const std::string& path);
};
// The order in which the kinds are tried.
const KindEntry kKinds[] = {
    { MediaSourceKind::image, image_source },
    { MediaSourceKind::composition, composition_source },
    { MediaSourceKind::movie, movie_source },
    { MediaSourceKind::lettrovane, lettrovane_source },
};

// Goes by the name alone and opens nothing. A path without an extension matches no row, since no
// list holds an empty string.
const KindEntry* kind_for_file(const std::string& path)
{
    const std::string e = lower_extension(path);
    for (const KindEntry& k : kKinds)
        for (const std::string& x : MediaSourceExtensions(k.kind))
            if (x == e)
                return &k;
    return nullptr;
}

}

// Entries must be lower case, as they are compared exactly with the lowered extension. The
// camera's list is empty, so no file name can lead to it.
const std::vector<std::string>& MediaSourceExtensions(MediaSourceKind kind)
{
    static const std::vector<std::string> images { "png", "jpg", "jpeg", "tif", "tiff", "psd" };
    static const std::vector<std::string> movies { "mov", "avi", "dv", "mpg", "mp4", "m4v" };
    static const std::vector<std::string> documents { "zqdx" };
    static const std::vector<std::string> compositions{ "qtz" };
    static const std::vector<std::string> none;
    switch (kind) {
    case MediaSourceKind::image: return images;
    case MediaSourceKind::composition:
        return compositions;
    case MediaSourceKind::movie: return movies;
    case MediaSourceKind::lettrovane: return documents;
    case MediaSourceKind::camera: return none;
    }
    return none;
}

MediaSource::~MediaSource() = default;

std::unique_ptr<MediaSource> MediaSource::mediaSourceWithFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // A listed extension is final: when its maker fails the result is null, and a picture named
    // "clip.mov" is not tried as a picture.
    if (const KindEntry* k = kind_for_file(path))
        return k->make(path);
    // No listed extension: a picture when the readers decode it.
    return image_source(path);
}

// For a listed extension the file is not opened, so true does not promise that mediaSourceWithFile
// will succeed. Other files are decoded as a tiny thumbnail, just to learn whether they can be.
bool MediaSource::canCreateMediaSourceWithFile(const std::string& path)
{
    // A composition only when it is one of ours.
    if (const KindEntry* k = kind_for_file(path))
        return k->kind != MediaSourceKind::composition || Composition::isBundledCompositionPath(path);
    lv::RasterImage image;
    return lv::read_raster_thumbnail(path, 16, image) == noErr;
}

std::unique_ptr<MediaSource> MediaSource::cameraSource()
{
    std::string format = "v4l2", device = "/dev/video0";
    if (const char* named = std::getenv("LV_CAMERA_DEVICE"); named && *named) {
        const std::string s = named;
        // Only the first colon divides, so the device part may hold more of them:
        // "lavfi:testsrc=size=320x240:rate=30" keeps everything after "lavfi:" as the device.
        const std::size_t colon = s.find(':');
        format = colon == std::string::npos ? s : s.substr(0, colon);
        device = colon == std::string::npos ? std::string() : s.substr(colon + 1);
        if (format == "lavfi" && device.empty())
            device = "testsrc=size=320x240:rate=30";
    }
    // Only capture devices and generated sources: the variable names no file or network
    // address to read.
    if (format != "v4l2" && format != "lavfi")
        return nullptr;
    std::unique_ptr<MovieSource> camera = MovieSource::openDevice(format, device);
    if (camera)
        camera->setUseISightCameraSpecialCase(true);
    return camera;
}

void MediaSource::saveInstanceVarsToTemps() const
{
    // The values are matched by position, and all are bools: a changed field order in
    // MediaFlagsSaveArea would swap flags without a compile error.
    g_savedFlags = { m_freezeFrame, m_mirror, m_canMirror, m_useZQDocSpecialCase, m_useCamera };
}

void MediaSource::restoreInstanceVarsFromTemps()
{
    m_freezeFrame = g_savedFlags.freezeFrame;
    // Must come before the mirror flag, which is masked with it: a saved mirror without canMirror
    // comes back off.
    m_canMirror = g_savedFlags.canMirror;
    m_mirror = g_savedFlags.mirror && m_canMirror;
    m_useZQDocSpecialCase = g_savedFlags.docSpecialCase;
    // The saved flag is not enough here: when a camera replaces a plain picture, the flag was
    // saved as off and must still come on.
    m_useCamera = g_savedFlags.camera || kind() == MediaSourceKind::camera
        || (composition() && composition()->name() == "ZQCamera");
}

// ---- compositions ----

CompositionSource::CompositionSource(std::string path, std::unique_ptr<Composition> composition)
    : MediaSource(std::move(path)), m_composition(std::move(composition))
{}

// Defined here because the header only declares Composition, and unique_ptr needs the complete
// type to delete it.
CompositionSource::~CompositionSource() = default;

std::unique_ptr<CompositionSource> CompositionSource::open(const std::string& path)
{
    std::unique_ptr<Composition> c = Composition::compositionWithFile(path);
    if (!c)
        return nullptr;
    // The values the parameter panel keeps for compositions of this name.
    ApplyStoredCompositionParameters(*c);
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<CompositionSource> source(new CompositionSource(path, std::move(c)));
    // The camera's composition stands for the camera wherever it is shown.
    if (source->m_composition->name() == "ZQCamera")
        source->setUseISightCameraSpecialCase(true);
    return source;
}

bool CompositionSource::isNewImageAvailableForTime(double)
{
    return !freezeFrame() && !gCompositionRenderingSuspended && m_composition->needsRender();
}

void CompositionSource::frameRendered()
{
    double connected = 0;
    // A missing output counts as not connected. Only the step from connected to not connected is
    // announced: yes, yes, no, no gives one call, at the third frame.
    const bool now = m_composition->valueForOutputKey("CameraConnected", &connected) && connected != 0;
    if (m_cameraWasConnected && !now)
        ZQVisualizer::setSomeMediaSourceHasBeenChanged();
    m_cameraWasConnected = now;
}

// The first call sets the zero point, with a negative start meaning none yet. Calls at 12.5 and 14
// give 0 and 1.5; a clock that then falls back to 3 starts again at 0.
double CompositionSource::compositionTime(double seconds)
{
    if (m_startTime < 0 || seconds < m_startTime)
        m_startTime = seconds;
    return seconds - m_startTime;
}

// ---- movies and the camera ----

MovieSource::MovieSource(std::string path, std::unique_ptr<lv::MovieReader> reader, bool device)
    : MediaSource(std::move(path))
    , m_reader(std::move(reader))
    , m_device(device)
{
}

MovieSource::~MovieSource() = default;

std::unique_ptr<MovieSource> MovieSource::open(const std::string& path)
{
    auto reader = std::make_unique<lv::MovieReader>();
    if (reader->open(path) != noErr)
        return nullptr;
    auto poster = std::make_shared<MediaFrame>();
    // Reading one picture now refuses a file that opens but does not decode, and leaves the reader
    // at picture 1, which copyImageForTime relies on.
    if (reader->read_frame(&poster->words) != noErr)
        return nullptr;
    // The size has to be read before the reader is moved into the source, which leaves this
    // pointer null.
    poster->width = reader->width();
    poster->height = reader->height();
    std::unique_ptr<MovieSource> movie(new MovieSource(path, std::move(reader), false));
    movie->m_poster = poster;
    return movie;
}

std::unique_ptr<MovieSource> MovieSource::openDevice(const std::string& format, const std::string& device)
{
    auto reader = std::make_unique<lv::MovieReader>();
    if (reader->open_device(format, device) != noErr)
        return nullptr;
    auto poster = std::make_shared<MediaFrame>();
    if (reader->read_frame(&poster->words) != noErr)
        return nullptr;
    poster->width = reader->width();
    poster->height = reader->height();
    // No file stands behind a device, so its path is the "format:device" pair. The true makes
    // kind() report a camera and frees the source from the clock.
    std::unique_ptr<MovieSource> camera(new MovieSource(format + ":" + device, std::move(reader), true));
    camera->m_poster = poster;
    return camera;
}

std::int64_t MovieSource::framesDecoded() const { return m_reader->frames_read(); }
int MovieSource::loops() const { return m_reader->loops(); }

// At 25 pictures a second and a start of 10, time 10.08 calls for picture 2; the small addition
// keeps a product of 1.9999999 from being floored to 1.
std::int64_t MovieSource::index_for(double seconds)
{
    if (m_startTime < 0 || seconds < m_startTime)
        m_startTime = seconds;
    // A picture's own time counts as reached (the clock's subtraction may fall a hair short).
    return std::int64_t(std::floor((seconds - m_startTime) * m_reader->frame_rate() + 1e-6));
}

bool MovieSource::isNewImageAvailableForTime(double seconds)
{
    // A frozen source still hands over its first picture, so that it does not stay blank.
    if (freezeFrame())
        return m_shown < 0;
    // A camera always has a newer picture; a movie when the clock reached its next one.
    return m_device || index_for(seconds) > m_shown;
}

std::shared_ptr<const MediaFrame> MovieSource::copyImageForTime(double seconds)
{
    if (m_shown < 0) {
        // The poster is the first picture: shown at the start.
        index_for(seconds);
        // The index returned above is dropped: the call is made to set the start time if the query
        // has not done so. The poster was decoded on opening, so nothing is read here.
        m_shown = 0;
        return m_poster;
    }
    // A device gets exactly one read per call, whatever the time.
    const std::int64_t wanted = m_device ? m_shown + 1 : index_for(seconds);
    // A slow machine skips pictures rather than falling behind, but decodes at most a
    // second's worth per call.
    const std::int64_t limit = std::int64_t(std::ceil(m_reader->frame_rate())) + 1;
    // A new frame for every call, because earlier ones may still be held by their receivers.
    // Within the loop its words are reused, so only the last picture read survives.
    auto frame = std::make_shared<MediaFrame>();
    bool got = false;
    for (std::int64_t i = 0; m_shown < wanted && i < limit; ++i) {
        if (m_reader->read_frame(&frame->words) != noErr)
            return nullptr;
        ++m_shown;
        got = true;
    }
    if (!got)
        return nullptr;
    // At 30 pictures a second the limit is 31: if picture 0 was shown and the clock calls for 300,
    // 31 are read and the index is set to 300, so the next call does not try to make up the other
    // 269.
    if (m_shown < wanted)
        m_shown = wanted; // the rest is skipped
    frame->width = m_reader->width();
    frame->height = m_reader->height();
    return frame;
}
