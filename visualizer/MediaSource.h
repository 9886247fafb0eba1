// Where the pictures on the visualizer's labels, backdrops, reflection and orbiting object
// come from: a still picture, a movie played in a loop, the camera, or one of our own
// document packages shown by its thumbnail. The render loop asks each source whether it has
// a new picture for the time on its clock and, when it has, takes a copy.
//
// A source is made for a file by the first kind (in the order below) whose extensions
// match the file's; a file of no listed extension that the picture readers decode is a
// picture. Compositions of other programs are not read: a ".qtz" is taken only when it is
// one of the descriptors the program ships (the camera and the built-in effects are our
// own).
#pragma once

#include "platform/core/MacTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Composition;
namespace lv {
class MovieReader;
}

// One picture: width × height 0xAARRGGBB words with straight alpha, top row first.
struct MediaFrame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> words;
};

enum class MediaSourceKind { image, composition, movie, camera, lettrovane };

class MediaSource {
public:
    virtual ~MediaSource();
    MediaSource(const MediaSource&) = delete;
    MediaSource& operator=(const MediaSource&) = delete;

    // The source for a file, or null when no kind reads it (or the file does not open).
    static std::unique_ptr<MediaSource> mediaSourceWithFile(const std::string& path);
    static bool canCreateMediaSourceWithFile(const std::string& path);
    // The camera: libavdevice's V4L2 capture of the first video device, or the device the
    // environment's LV_CAMERA_DEVICE names ("format:device", e.g. "lavfi:testsrc" where no
    // camera is at hand); null when it does not open.
    static std::unique_ptr<MediaSource> cameraSource();

    virtual MediaSourceKind kind() const = 0;
    // Whether a new picture is there for the time (seconds on the render loop's clock).
    virtual bool isNewImageAvailableForTime(double seconds) = 0;
    // The picture for the time; null when there is none. A still picture is handed over
    // once.
    virtual std::shared_ptr<const MediaFrame> copyImageForTime(double seconds) = 0;
    // The picture a media well shows for the source (a movie's first picture).
    virtual std::shared_ptr<const MediaFrame> posterImage() const = 0;
    // A composition source's effect, whose frames stay in its texture (its
    // copyImageForTime hands no picture over); null for every other kind.
    virtual Composition* composition() { return nullptr; }
    const std::string& path() const { return m_path; }

    bool freezeFrame() const { return m_freezeFrame; }
    virtual void setFreezeFrame(bool freeze) { m_freezeFrame = freeze; }
    bool mirror() const { return m_mirror; }
    // Only a source that can mirror keeps the flag.
    void setMirror(bool mirror) { m_mirror = mirror && m_canMirror; }
    bool canMirror() const { return m_canMirror; }
    void setCanMirror(bool can) { m_canMirror = can; }
    bool useZQDocSpecialCase() const { return m_useZQDocSpecialCase; }
    void setUseZQDocSpecialCase(bool use) { m_useZQDocSpecialCase = use; }
    bool useISightCamera() const { return m_useCamera; }
    void setUseISightCameraSpecialCase(bool use) { m_useCamera = use; }
    // The five flags into the one save area, and back: the controller carries them from a
    // source to the one that replaces it.
    void saveInstanceVarsToTemps() const;
    void restoreInstanceVarsFromTemps();

protected:
    explicit MediaSource(std::string path)
        : m_path(std::move(path))
    {
    }

private:
    std::string m_path;
    bool m_freezeFrame = false, m_mirror = false, m_canMirror = false;
    bool m_useZQDocSpecialCase = false, m_useCamera = false;
};

// The file extensions each kind claims, lower case, in the order they are tried.
const std::vector<std::string>& MediaSourceExtensions(MediaSourceKind kind);

// A composition: one of the shipped descriptors. It has a new frame whenever its effect
// would draw a different one (never while frozen, nor while the program suspends the
// rendering of compositions behind a modal window or while quitting); the render loop
// draws it into its texture with a context current.
class CompositionSource : public MediaSource {
public:
    ~CompositionSource() override;
    static std::unique_ptr<CompositionSource> open(const std::string& path);
    MediaSourceKind kind() const override { return MediaSourceKind::composition; }
    bool isNewImageAvailableForTime(double seconds) override;
    std::shared_ptr<const MediaFrame> copyImageForTime(double) override { return nullptr; }
    std::shared_ptr<const MediaFrame> posterImage() const override { return nullptr; }
    Composition* composition() override { return m_composition.get(); }
    // The effect's time for the clock's: 0 at the first frame.
    double compositionTime(double seconds);
    // After each frame drawn: reads the effect's "CameraConnected" output (false for an
    // effect without one); a camera that was connected at this source's last frame and
    // is no longer tells the controller that a media source changed. (Each source keeps
    // its own last state: a camera beside another composition would otherwise announce
    // a change at every frame.)
    void frameRendered();

private:
    CompositionSource(std::string path, std::unique_ptr<Composition> composition);
    std::unique_ptr<Composition> m_composition;
    double m_startTime = -1;
    bool m_cameraWasConnected = false;
};

// A movie or camera source: pictures at the reader's rate, by the clock.
class MovieSource : public MediaSource {
public:
    ~MovieSource() override;
    static std::unique_ptr<MovieSource> open(const std::string& path);
    static std::unique_ptr<MovieSource> openDevice(const std::string& format, const std::string& device);
    MediaSourceKind kind() const override { return m_device ? MediaSourceKind::camera : MediaSourceKind::movie; }
    bool isNewImageAvailableForTime(double seconds) override;
    std::shared_ptr<const MediaFrame> copyImageForTime(double seconds) override;
    std::shared_ptr<const MediaFrame> posterImage() const override { return m_poster; }
    // Pictures decoded so far, and how often the movie started over.
    std::int64_t framesDecoded() const;
    int loops() const;

private:
    MovieSource(std::string path, std::unique_ptr<lv::MovieReader> reader, bool device);
    // The picture index the time calls for.
    std::int64_t index_for(double seconds);

    std::unique_ptr<lv::MovieReader> m_reader;
    bool m_device = false;
    double m_startTime = -1;
    std::int64_t m_shown = -1; // index of the picture last handed over
    std::shared_ptr<const MediaFrame> m_poster;
};
