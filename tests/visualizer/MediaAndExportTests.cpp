// The visualizer's media sources (pictures, looping movies, our packages, the camera), how
// a slot takes a source, the pictures drawn on the backdrop and on the model, the frame
// export (checked with ffprobe) and the toolbar popups' model choices.
#include "visualizer/FrameExport.h"
#include "visualizer/MediaAssignment.h"
#include "visualizer/MediaSource.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/VisualizerToolbar.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include "model/CurrentDocument.h"
#include "panels/controls/IconPopupButton.h"
#include "platform/gl/GLSL.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/RasterFiles.h"
#include "support/BoxDocument.h"
#include "support/DocumentFixture.h"
#include "support/ImageContext.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace lv::test;

std::string out(const std::string& name) { return test_output_dir() + "/" + name; }

// Writes a PNG of one colour, by default 40 by 30. Width and height must be positive, as they are
// multiplied as ints before the buffer is sized.
std::string write_picture(const std::string& name, std::uint32_t colour, int w = 40, int h = 30)
{
    const std::string path = out(name);
    std::vector<std::uint32_t> words(std::size_t(w * h), colour);
    lv::RasterView view { words.data(), std::size_t(w), std::size_t(h), std::size_t(w) };
    EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, view, {}, path), noErr);
    return path;
}

// Pictures of 64 × 48 at 10 per second.
std::string write_movie_of(const std::string& name, const std::vector<std::vector<std::uint32_t>>& pictures)
{
    lv::MovieSettings s;
    s.width = 64;
    s.height = 48;
    // With 10 pictures a second, each picture lasts 0.1 seconds. The times in the clock test are
    // chosen against this.
    s.rateNumerator = 10;
    const std::string path = out(name);
    lv::MovieWriter movie;
    EXPECT_EQ(movie.open_fixed_rate(path, s), noErr);
    for (const std::vector<std::uint32_t>& words : pictures)
        EXPECT_EQ(movie.add_picture(words.data(), 64), noErr);
    // The movie is ended before its path is returned, so the callers can open it right away.
    EXPECT_EQ(movie.finish(), noErr);
    return path;
}

// Four pictures; picture i has a green bar at x = 8i.
std::string write_movie(const std::string& name)
{
    std::vector<std::vector<std::uint32_t>> pictures;
    for (int i = 0; i < 4; ++i) {
        // The reference is into the vector and is used up before the next emplace_back, which may
        // move the elements.
        std::vector<std::uint32_t>& words = pictures.emplace_back(64 * 48, 0xFF808080u);
        for (int y = 0; y < 48; ++y)
            for (int x = i * 8; x < i * 8 + 8; ++x)
                words[std::size_t(y * 64 + x)] = 0xFF00C000u;
    }
    return write_movie_of(name, pictures);
}

// Two pictures, red in their top half and green in their bottom half.
std::string write_banded_movie(const std::string& name)
{
    std::vector<std::uint32_t> words(64 * 48, 0xFF00C000u);
    // The fill covers the first 24 of 48 rows. Which half is on top matters, because the template
    // test uses it to tell an upright frame from one upside down.
    std::fill(words.begin(), words.begin() + 64 * 24, 0xFFE00000u);
    return write_movie_of(name, { words, words });
}

// Red must lead both other channels by more than 60. A margin instead of an exact colour allows
// for what encoding and drawing do to the picture.
bool reddish(std::uint32_t w)
{
    const int r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
    return r > g + 60 && r > b + 60;
}

// Tells which picture of write_movie a frame is. It looks along row 20 for the first pixel of the
// exact bar colour, alpha aside, and divides by the bar's width: a bar that starts at x = 16 gives
// 2. It returns -1 when there is none, and the frame must have more than 20 rows.
int bar_of(const MediaFrame& f)
{
    for (int x = 0; x < f.width; ++x)
        if ((f.words[std::size_t(20 * f.width + x)] & 0xFFFFFFu) == 0x00C000u)
            return x / 8;
    return -1;
}

std::map<std::string, std::string> probe(const std::string& path)
{
    std::string text;
    // With -count_frames ffprobe decodes the stream and counts what it really reads, instead of
    // trusting a number in the file's header. A failed run returns an empty map, which the caller
    // must rule out before it uses at().
    if (run_program({ "ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,width,height,nb_read_frames,r_frame_rate", "-of", "default=noprint_wrappers=1",
                        path },
            &text)
        != 0)
        return {};
    std::map<std::string, std::string> m;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            m[line.substr(0, eq)] = line.substr(eq + 1);
    return m;
}

// Sets an environment variable for the life of the object and puts the former state back, also
// when a failed ASSERT leaves the test early.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be good after the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // The flag tells a variable that was set to nothing from one that was not set at all; the
        // first is restored and the second removed.
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The name is not copied. The text passed in must outlive the object, as the string literals
    // used here do.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

}

TEST(MediaSources, EachFileGetsTheKindOfItsExtensionOrOfItsContents)
{
    // A plain TEST has no fixture to prepare the program's state, so it is reset by hand.
    reset_program_state();
    const std::string png = write_picture("red.png", 0xFFE00000u);
    const std::string movie = write_movie("bars.mov");
    // A picture under a name of no listed extension is still a picture.
    const std::string odd = out("red-picture.dat");
    std::filesystem::copy_file(png, odd, std::filesystem::copy_options::overwrite_existing);
    // Our package, by the thumbnail its save wrote.
    const std::string package = out("Carton.zqdx");
    std::filesystem::create_directories(package + "/QuickLook");
    std::filesystem::copy_file(png, package + "/QuickLook/Thumbnail.png", std::filesystem::copy_options::overwrite_existing);
    const std::string fake = out("not-a-movie.mov");
    {
        // The stream is a temporary and is closed at the end of the statement, so the text is in
        // the file before anything tries to open it.
        std::ofstream(fake, std::ios::binary | std::ios::trunc) << "text pretending to be a movie";
    }
    const std::string emptyPackage = out("Empty.zqdx");
    std::filesystem::create_directories(emptyPackage);
    // For a path that is refused, the kind in the table is a filler and is not compared.
    const struct {
        std::string path;
        bool made;
        MediaSourceKind kind;
    } cases[] = {
        { png, true, MediaSourceKind::image },
        { odd, true, MediaSourceKind::image },
        { movie, true, MediaSourceKind::movie },
        { package, true, MediaSourceKind::lettrovane },
        { fake, false, MediaSourceKind::image },
        { emptyPackage, false, MediaSourceKind::image },
        { out("missing.png"), false, MediaSourceKind::image },
        { "", false, MediaSourceKind::image },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<MediaSource> source = MediaSource::mediaSourceWithFile(c.path);
        // The kind is not decided by the name alone: the text file called .mov is refused and the
        // picture called .dat is accepted. A package folder needs the thumbnail inside it.
        ASSERT_EQ(bool(source), c.made);
        if (!source)
            continue;
        EXPECT_EQ(source->kind(), c.kind);
        // A source that was made can show a poster at once, before any feed or clock.
        ASSERT_TRUE(source->posterImage());
        EXPECT_GT(source->posterImage()->width, 0);
    }
    EXPECT_TRUE(MediaSource::canCreateMediaSourceWithFile(odd));
    EXPECT_FALSE(MediaSource::canCreateMediaSourceWithFile(out("missing.txt")));
}

TEST(MediaSources, AStillPictureIsHandedOverOnceAndAMovieFollowsTheClockAndLoops)
{
    reset_program_state();
    std::unique_ptr<MediaSource> still = MediaSource::mediaSourceWithFile(write_picture("blue.png", 0xFF0000E0u));
    ASSERT_TRUE(still);
    ASSERT_TRUE(still->isNewImageAvailableForTime(5));
    // Taking the picture is what uses it up. The question on the line before may be asked without
    // losing it, and after the copy the answer is false.
    auto picture = still->copyImageForTime(5);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->words[0], 0xFF0000E0u);
    EXPECT_FALSE(still->isNewImageAvailableForTime(6));

    std::unique_ptr<MediaSource> source = MediaSource::mediaSourceWithFile(write_movie("clock.mov"));
    ASSERT_TRUE(source);
    // The cast rests on the .mov file being made into a movie source, and is needed for loops(),
    // which is called through the derived type.
    auto* movie = static_cast<MovieSource*>(source.get());
    const double t0 = 1000;
    // At 10 pictures a second: the time decides which picture shows; a time between two
    // has nothing new.
    const struct {
        // The picture is the number of whole tenths of a second, counted round the four pictures:
        // 0.21 gives 2, 0.55 gives 5 and so bar 1, and 0.8 gives 8 and so bar 0. At 0.05 picture 0
        // is still showing, so nothing is fresh.
        double at;
        bool fresh;
        int bar; // the picture's bar (its index in the movie), -1 for none handed over
    } steps[] = {
        { 0.0, true, 0 }, { 0.05, false, -1 }, { 0.1, true, 1 }, { 0.21, true, 2 }, { 0.3, true, 3 },
        // Past the last picture the movie starts over.
        { 0.4, true, 0 }, { 0.55, true, 1 }, { 0.8, true, 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        EXPECT_EQ(movie->isNewImageAvailableForTime(t0 + s.at), s.fresh);
        // No copy is made when nothing is fresh, so the next step is judged against the picture
        // that was last handed over.
        if (!s.fresh)
            continue;
        auto frame = movie->copyImageForTime(t0 + s.at);
        ASSERT_TRUE(frame);
        EXPECT_EQ(bar_of(*frame), s.bar);
    }
    // The steps pass the end of the 0.4 second movie twice, at 0.4 and at 0.8.
    EXPECT_GE(movie->loops(), 2);
    // A frozen movie hands over nothing new.
    movie->setFreezeFrame(true);
    // Five seconds on, an unfrozen movie would have moved several times round, so the standstill
    // comes from the flag.
    EXPECT_FALSE(movie->isNewImageAvailableForTime(t0 + 5));
}

TEST(MediaSources, TheCameraIsACaptureDeviceAndTheVariableNamesNoFile)
{
    reset_program_state();
    {
        // The inner block ends the variable's life before the names below are tried, and the
        // source is closed before that, as it was made later.
        ScopedEnv camera("LV_CAMERA_DEVICE", "lavfi:testsrc=size=160x120:rate=30");
        std::unique_ptr<MediaSource> source = MediaSource::cameraSource();
        ASSERT_TRUE(source) << "the test source on the capture path";
        EXPECT_EQ(source->kind(), MediaSourceKind::camera);
        EXPECT_TRUE(source->useISightCamera());
        EXPECT_TRUE(source->isNewImageAvailableForTime(1));
        // Two pictures in a row are taken to see that the device keeps delivering and does not
        // stop after the first.
        auto first = source->copyImageForTime(1);
        auto second = source->copyImageForTime(1.1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->width, 160);
        // Row 3 is the camera's row for a label; the tables of the next test cover the other
        // kinds.
        EXPECT_EQ(MediaSlotRadioRow(MediaSlot::label1, *source, false), 3);
    }
    // The first two prefixes do not name a capture device and the third names a device that does
    // not exist. In each case no source is made at all.
    for (const char* named : { "file:/etc/passwd", "http:example.com/x", "v4l2:/dev/lettrovane-no-camera" }) {
        SCOPED_TRACE(named);
        ScopedEnv camera("LV_CAMERA_DEVICE", named);
        EXPECT_FALSE(MediaSource::cameraSource());
    }
}

TEST(MediaAssignment, ASlotTakesItsSourceWithItsRowItsEyeAndTheOldSourcesFlags)
{
    reset_program_state();
    const std::string png = write_picture("row.png", 0xFFE00000u);
    const std::string movie = write_movie("row.mov");
    const std::string package = out("Row.zqdx");
    std::filesystem::create_directories(package + "/QuickLook");
    std::filesystem::copy_file(png, package + "/QuickLook/Thumbnail.png", std::filesystem::copy_options::overwrite_existing);
    // The rows per slot: a picture (kept row: -1), a movie, a package.
    const struct {
        // The row is the radio button the slot's panel selects for the kind of source. A result of
        // -1 tells the caller to leave the row as it stands.
        MediaSlot slot;
        int image, movie, package;
    } rows[] = {
        { MediaSlot::backdropA, -1, 5, 0 },
        { MediaSlot::backdropB, -1, 5, 0 },
        { MediaSlot::reflection, -1, 4, 5 },
        { MediaSlot::orbSurface, -1, 2, 5 },
        { MediaSlot::label3, -1, 4, 5 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(MediaSlotTitle(r.slot));
        // The temporary source lives until the end of the statement, which is long enough for the
        // call. It is dereferenced without a check, so the files written above must load.
        EXPECT_EQ(MediaSlotRadioRow(r.slot, *MediaSource::mediaSourceWithFile(png), false), r.image);
        EXPECT_EQ(MediaSlotRadioRow(r.slot, *MediaSource::mediaSourceWithFile(movie), false), r.movie);
        EXPECT_EQ(MediaSlotRadioRow(r.slot, *MediaSource::mediaSourceWithFile(package), false), r.package);
    }
    EXPECT_EQ(MediaSlotRadioRow(MediaSlot::label1, *MediaSource::mediaSourceWithFile(png), true), 6);

    // An object of this test's own and not the shared one, so nothing here has to be cleaned out
    // of other tests' media.
    VisualizerMedia media;
    VisualizerControls c;
    // A row other than the ones a movie or a package would choose, so that both a kept and a
    // changed row can be told apart below.
    c.labelImageRow[0] = 2;
    media.takeMediaSource(MediaSlot::reflection, MediaSource::mediaSourceWithFile(movie), &c);
    EXPECT_TRUE(c.reflectionVisible) << "the slot's eye goes on";
    EXPECT_EQ(c.reflectionImageRow, 4);
    media.takeMediaSource(MediaSlot::label1, MediaSource::mediaSourceWithFile(png), &c);
    EXPECT_TRUE(c.labelVisible[0]);
    EXPECT_EQ(c.labelImageRow[0], 2) << "a picture without a key keeps the row";
    // A source standing for the document's artwork leaves the rows alone, and its flags
    // pass to the source that replaces it.
    media.source(MediaSlot::label1)->setUseZQDocSpecialCase(true);
    media.source(MediaSlot::label1)->setFreezeFrame(true);
    // A movie in a label would normally move the row to 4. Here the flag of the replaced source
    // holds it at 2, so the flags must be read from the old source before it is let go.
    media.takeMediaSource(MediaSlot::label1, MediaSource::mediaSourceWithFile(movie), &c);
    EXPECT_EQ(c.labelImageRow[0], 2);
    EXPECT_TRUE(media.source(MediaSlot::label1)->useZQDocSpecialCase());
    EXPECT_TRUE(media.source(MediaSlot::label1)->freezeFrame());
    EXPECT_EQ(media.source(MediaSlot::label1)->kind(), MediaSourceKind::movie);
    // Feeding hands the new pictures over; a cleared slot has none.
    EXPECT_TRUE(media.feed(VisualizerMedia::clock()));
    media.clear(MediaSlot::label1);
    media.clear(MediaSlot::reflection);
    EXPECT_FALSE(media.hasSources());
    // The time has moved on, so a movie left behind in one of the slots would have had a new
    // picture to report.
    EXPECT_FALSE(media.feed(VisualizerMedia::clock() + 1));
}

namespace {

// Gives the drawing tests a document with a box template on a page 600 wide and 400 high, which
// the label tests need to have something to show a picture on.
class MediaFrameTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        gCurDocTemplate.overallBounds = { 0, 0, 400, 600 };
        lv::test::make_box_template();
    }
    static std::uint32_t at(const OpenGLView& v, int x, int y)
    {
        return v.frameWords()[std::size_t(y) * std::size_t(v.frameWidth()) + std::size_t(x)];
    }
    // The counterpart of reddish: green must lead both other channels by more than 60, so lighting
    // on the model may darken the colour without failing the check.
    static bool greenish(std::uint32_t w)
    {
        const int r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
        return g > r + 60 && g > b + 60;
    }
};

}

TEST_F(MediaFrameTest, PicturesShowOnTheBackdropAndInALabelOnTheModel)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    VisualizerControls controls;
    OpenGLView view;
    view.mediaControls = &controls;
    // The can: its label wraps the whole side, so the view's centre shows a label there.
    view.mainExhibit()->setSelectedModel(5, 0);
    view.floorReflection = false;
    view.pitch = 0;
    view.angle = 0;
    // The first frame has no sources at all. Its corner and centre must not be green by
    // themselves, or the green found later would prove nothing.
    ASSERT_TRUE(view.renderFrame(320, 240));
    const std::uint32_t plainCorner = at(view, 4, 4), plainCentre = at(view, 160, 120);
    EXPECT_FALSE(greenish(plainCorner));
    EXPECT_FALSE(greenish(plainCentre));

    VisualizerMedia& media = SharedVisualizerMedia();
    controls.backdropUsesBaseColor = false; // the backdrop shows its sources
    // The corner shows the backdrop and the centre the model. Together the two pixels tell where
    // the picture went.
    media.takeMediaSource(MediaSlot::backdropA, MediaSource::mediaSourceWithFile(write_picture("green.png", 0xFF10D020u)),
        &controls);
    ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
    ASSERT_TRUE(view.renderFrame(320, 240));
    EXPECT_TRUE(greenish(at(view, 4, 4))) << std::hex << at(view, 4, 4);
    EXPECT_FALSE(greenish(at(view, 160, 120))) << "the box stands before the backdrop";

    // The backdrop is emptied before the label gets the same colour. The corner must lose its
    // green while the centre gains it.
    media.clear(MediaSlot::backdropA);
    media.takeMediaSource(MediaSlot::label1, MediaSource::mediaSourceWithFile(write_picture("label.png", 0xFF10D020u)),
        &controls);
    ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
    ASSERT_TRUE(view.renderFrame(320, 240));
    EXPECT_TRUE(greenish(at(view, 160, 120))) << "the label's picture on the box: " << std::hex << at(view, 160, 120);
    EXPECT_FALSE(greenish(at(view, 4, 4)));
    // Its eye off, the label goes.
    controls.labelVisible[0] = false;
    // No feed is needed here: visibility is read from the controls at each render, while the
    // source stays in its slot.
    ASSERT_TRUE(view.renderFrame(320, 240));
    EXPECT_FALSE(greenish(at(view, 160, 120)));
    view.releaseGL();
}

// What a movie label shows on the model also lies on the box's template, upright, for the
// page and the exports to draw; it goes with its source.
TEST_F(MediaFrameTest, AMovieLabelsFrameIsDrawnUprightOnTheTemplateUntilItsSlotIsCleared)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    // Works out the template's dimensions from the box first, since the size of the label's area
    // on the template is asked for further down.
    ComputeFoldUpTemplateGeometry();
    VisualizerControls controls;
    // At full opacity the frame's colours reach the template undiluted, and the margins of reddish
    // and greenish apply to them.
    controls.labelOpacity[0] = 100;
    controls.labelSizeBasis[0] = 1; // the whole template
    OpenGLView view;
    view.mediaControls = &controls;
    VisualizerMedia& media = SharedVisualizerMedia();
    media.takeMediaSource(MediaSlot::label1, MediaSource::mediaSourceWithFile(write_banded_movie("banded.mp4")),
        &controls);
    ASSERT_TRUE(controls.labelVisible[0]);
    // Handing the source to the slot does not yet give a label frame. One appears after a feed and
    // a render, as the steps below show.
    EXPECT_EQ(media.labelFrame(0), nullptr) << "nothing before the first tick";
    ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
    // A poster has no template to show the label on: its frames are not read back.
    gCurDocTemplate.docSetupDocKind = 0;
    // The slot has a fresh picture and the view draws, yet no frame is read back, because the
    // document's kind has no template.
    ASSERT_TRUE(view.renderFrame(320, 240));
    EXPECT_EQ(media.labelFrame(0), nullptr) << "a poster's document";
    EXPECT_FALSE(media.labelFramesDue()) << "nothing waits for a frame no template shows";
    gCurDocTemplate.docSetupDocKind = 6;
    // The frame was put off and not dropped: as soon as the document is a box again it is due,
    // without another feed.
    EXPECT_TRUE(media.labelFramesDue());
    ASSERT_TRUE(view.renderFrame(320, 240));
    // The shared pointer keeps this frame alive on its own, even when the slot moves on or is
    // cleared.
    const std::shared_ptr<const MediaFrame> frame = media.labelFrame(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->width, 0);
    ASSERT_GT(frame->height, 0);
    // Takes a point as fractions of the frame's width and height, counted from the top left.
    // Scaling by the size less one makes 1.0 the last pixel and not one past the end.
    const auto word = [&](double fx, double fy) {
        return frame->words[std::size_t(fy * (frame->height - 1)) * std::size_t(frame->width)
            + std::size_t(fx * (frame->width - 1))];
    };
    EXPECT_TRUE(reddish(word(0.5, 0.1))) << std::hex << word(0.5, 0.1);
    EXPECT_TRUE(greenish(word(0.5, 0.9))) << std::hex << word(0.5, 0.9);
    // A tick with no new picture reads nothing again.
    ASSERT_TRUE(view.renderFrame(320, 240));
    // Compares the pointers and not the pixels: the same object means that no second read-back
    // took place.
    EXPECT_EQ(media.labelFrame(0), frame);

    CGFloat W = 0, H = 0;
    ASSERT_TRUE(VisualizerLabelTemplateSize(&W, &H));
    // The template's size can be fractional, and rounding up gives an image that holds all of it.
    const int w = int(std::ceil(W)), h = int(std::ceil(H));
    lv::test::Image image(w, h, 0);
    std::vector<std::uint32_t>& pixels = image.pixels;
    CGContextRef c = lv::test::context_over(image, true);
    ASSERT_NE(c, nullptr);
    // Takes the same fractions as word above, so the frame and the drawn template are compared at
    // matching points whatever their sizes are.
    auto at = [&](double fx, double fy) { return image.at(int(fx * (w - 1)), int(fy * (h - 1))); };
    // The result is the number of labels drawn, which is 1 here and 0 once the slot has been
    // cleared.
    EXPECT_EQ(DrawVisualizerLabelImages(c, controls, 0, 0, 1), 1);
    EXPECT_TRUE(reddish(at(0.5, 0.1))) << "the frame's top at the template's top: " << std::hex << at(0.5, 0.1);
    EXPECT_TRUE(greenish(at(0.5, 0.9))) << std::hex << at(0.5, 0.9);

    media.clear(MediaSlot::label1);
    EXPECT_EQ(media.labelFrame(0), nullptr);
    std::fill(pixels.begin(), pixels.end(), 0);
    EXPECT_EQ(DrawVisualizerLabelImages(c, controls, 0, 0, 1), 0);
    // The context draws into the image's pixels, so it is released while the image still exists.
    CGContextRelease(c);
    view.releaseGL();
}

TEST(FrameExport, ReadersRoundRowsAndTheAsynchronousOneRunsAFrameLate)
{
    // A row is four bytes a pixel, rounded up to a multiple of 64: 100 pixels take 400 bytes and
    // get 448, 17 take 68 and get 128, while 640 take 2560, which already fits.
    for (auto [width, rowBytes] : { std::pair { 640, 2560 }, { 100, 448 }, { 1, 64 }, { 16, 64 }, { 17, 128 } })
        EXPECT_EQ(FrameReader::rowBytesFor(width), std::size_t(rowBytes)) << width;
    // A size of zero and a side of 5000 are both refused when the reader is made, so readFrame has
    // no such sizes to deal with.
    EXPECT_FALSE(FrameReader::create(0, 10, false));
    EXPECT_FALSE(FrameReader::create(10, 5000, false));
    auto reader = FrameReader::create(4, 2, true);
    ASSERT_TRUE(reader);
    // A half-covered premultiplied red pixel reads straight.
    std::vector<std::uint32_t> first(8, 0x80800000u), second(8, 0xFF00FF00u);
    // The asynchronous reader starts the transfer of this frame and has no earlier one to return.
    // The next call returns this one, which is why that result carries the colour of the first
    // buffer.
    EXPECT_FALSE(reader->readFrame(first, 4, 2));
    auto late = reader->readFrame(second, 4, 2);
    ASSERT_TRUE(late);
    // The stored red is already multiplied by the alpha 0x80. Dividing it out gives 0x80 * 255 /
    // 0x80 = 0xFF, with the alpha unchanged.
    EXPECT_EQ(late->words[0], 0x80FF0000u);
    EXPECT_EQ(late->rowBytes, 64u);
    // Returns the frame passed in the call before. It is opaque, so undoing the multiplication
    // changes nothing.
    EXPECT_EQ(reader->readFrame(second, 4, 2)->words[0], 0xFF00FF00u);
    EXPECT_FALSE(reader->readFrame(second, 3, 2)) << "a frame of another size";
}

TEST(FrameExport, DVFormatsHaveTheirStandardsFrameAndExactRate)
{
    const struct {
        int format, width, height;
        double rate;
    } formats[] = { { 0, 720, 480, 30000.0 / 1001 }, { 1, 720, 576, 25 }, { 2, 0, 0, 0 }, { -1, 0, 0, 0 } };
    for (const auto& f : formats) {
        // Both start at -1 so that the zeros expected for an unknown format must have been written
        // by the call.
        int w = -1, h = -1;
        FrameLiveDVExporter::sizeForFormat(f.format, &w, &h);
        EXPECT_EQ(w, f.width);
        EXPECT_EQ(h, f.height);
        EXPECT_DOUBLE_EQ(FrameLiveDVExporter::framerateForFormat(f.format), f.rate);
    }
    OSErr err = noErr;
    // Format 2 does not exist, so the exporter is refused with paramErr before any file is made.
    EXPECT_FALSE(FrameLiveDVExporter::create(2, out("never.dv"), 64, 48, &err));
    EXPECT_EQ(err, paramErr);
    EXPECT_FALSE(std::filesystem::exists(out("never.dv")));
}

TEST_F(MediaFrameTest, ExportedMoviesOfTheViewProbeWithTheirCodecSizeRateAndFrames)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenGLView view;
    view.mainExhibit()->setSelectedModel(2, 0);
    // This reader is not asynchronous and returns the frame it was just given, so three renders
    // give three exported frames with none owed at the end.
    auto reader = FrameReader::create(320, 240, false);
    ASSERT_TRUE(reader);
    // dvFormat chooses the exporter, and the codec of a row with a DV format goes unused. The DV
    // codec in a QuickTime movie also imposes its own frame and rate: 320 by 240 at 30 goes in,
    // 720 by 576 at 25 comes out.
    const struct {
        const char* file;
        ExportCodec codec;
        int dvFormat; // -1: a QuickTime movie
        const char* codecName;
        const char* size;
        const char* rate;
    } cases[] = {
        { "view.mov", ExportCodec::animation, -1, "qtrle", "320x240", "30/1" },
        { "view-png.mov", ExportCodec::png, -1, "png", "320x240", "30/1" },
        { "view-h264.mov", ExportCodec::h264, -1, "h264", "320x240", "30/1" },
        { "view-dv.mov", ExportCodec::dvPAL, -1, "dvvideo", "720x576", "25/1" },
        { "view-ntsc.dv", ExportCodec::animation, 0, "dvvideo", "720x480", "30000/1001" },
        { "view-pal.dv", ExportCodec::animation, 1, "dvvideo", "720x576", "25/1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = out(c.file);
        // A file left by an earlier run would break the check that nothing lies at the path before
        // the export ends.
        std::filesystem::remove(path);
        std::unique_ptr<FrameMovieExporter> movie;
        std::unique_ptr<FrameLiveDVExporter> dv;
        if (c.dvFormat < 0)
            movie = FrameMovieExporter::create(path, c.codec, 320, 240, 30);
        else
            dv = FrameLiveDVExporter::create(c.dvFormat, path, 320, 240);
        ASSERT_TRUE(movie || dv);
        for (int i = 0; i < 3; ++i) {
            // The model turns by 20 degrees a frame, so the exported pictures differ from one
            // another.
            view.angle = float(i * 20);
            ASSERT_TRUE(view.renderFrame(320, 240));
            auto frame = reader->readFrame(view.frameWords(), 320, 240);
            ASSERT_TRUE(frame);
            // Exactly one of the two exporters exists in each pass, and the same three frames go
            // through whichever it is.
            ASSERT_EQ(movie ? movie->exportFrame(*frame) : dv->exportFrame(*frame), noErr);
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing in place before the export ends";
        // The file appears at its path when the export is finished, so an export that is broken
        // off leaves nothing there.
        ASSERT_EQ(movie ? movie->finish() : dv->finish(), noErr);
        const auto info = probe(path);
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(info.at("codec_name"), c.codecName);
        EXPECT_EQ(info.at("width") + "x" + info.at("height"), c.size);
        EXPECT_EQ(info.at("r_frame_rate"), c.rate);
        // Three frames in and three counted by decoding: neither exporter drops or repeats one,
        // even where the rate was changed.
        EXPECT_EQ(info.at("nb_read_frames"), "3");
    }
    view.releaseGL();
}

TEST(VisualizerPopups, IconsAndItemsChooseTheirModelsAndTheClickCodeReachesTheController)
{
    reset_program_state();
    // The order is part of what is checked, as the vectors are compared element by element.
    std::vector<std::string> ids;
    for (const VisualizerPopupDefinition& s : VisualizerPopupDefinitions())
        ids.push_back(s.identifier);
    EXPECT_EQ(ids, (std::vector<std::string> { "controls", "plane", "disc", "box", "bag", "sphere", "cylinder", "cone",
                       "torus", "teapot", "can", "bottle", "jar", "orbit", "media", "snapshot" }));
    // A tag has no meaning without its popup: 11 is model 11 under the can but model 9 with
    // sub-index 11 under the bottle. A model of -1 marks choices that must be refused, such as tag
    // 12 of the bottle, which the jar accepts.
    const struct {
        const char* id;
        int tag;
        SInt16 model, sub; // model -1: no model
    } choices[] = {
        { "plane", 0, 0, 0 }, { "disc", 1, 1, 1 }, { "box", 3, 2, 3 }, { "bag", 0, 3, 0 }, { "bag", 1, 3, 1 },
        { "sphere", 0, 4, 0 }, { "sphere", 21, 9, 21 }, { "cylinder", 0, 5, 0 }, { "teapot", 0, 8, 0 },
        { "can", 11, 11, 0 }, { "can", 18, 9, 18 }, { "bottle", 0, 9, 0 }, { "bottle", 11, 9, 11 }, { "jar", 12, 9, 12 },
        { "jar", 17, 9, 17 }, { "snapshot", 0, -1, 0 }, { "controls", 3, -1, 0 }, { "orbit", 0, -1, 0 },
        { "bottle", 12, -1, 0 }, { "jar", 0, -1, 0 }, { "box", 4, -1, 0 },
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.tag));
        SInt16 model = -1, sub = -1;
        const bool found = VisualizerModelForPopup(c.id, c.tag, &model, &sub);
        EXPECT_EQ(found, c.model >= 0);
        // The outputs are compared when a model was found; for a refused choice the table's
        // sub-index is a filler.
        if (found) {
            EXPECT_EQ(model, c.model);
            EXPECT_EQ(sub, c.sub);
        }
    }
    // Every model an item chooses has its row on the model slider, titled as the item.
    for (const VisualizerPopupDefinition& p : VisualizerPopupDefinitions())
        for (const VisualizerPopupItem& item : p.items) {
            SInt16 model = -1, sub = -1;
            // Items of popups that do not choose a model, such as the snapshot's, have no row to
            // compare.
            if (!VisualizerModelForPopup(p.identifier, item.tag, &model, &sub))
                continue;
            // Goes from the item to its model, on to the slider's row and back. Two items that
            // shared a row by mistake would fail on the way back or on the title.
            const int row = VisualizerRowOfModel(model, sub);
            EXPECT_EQ(VisualizerModelOfRow(row), model) << item.title;
            EXPECT_EQ(VisualizerSubIndexOfRow(row), sub) << item.title;
            EXPECT_STREQ(VisualizerModelRowTitle(row), item.title);
        }
    // The selection is state of the whole program. The reset that follows has to bring it back to
    // 0, which also leaves it clean for later tests.
    lv::visualizer_select_model(11);
    EXPECT_EQ(VisualizerModelSelectionIndex(), 11);
    reset_program_state();
    EXPECT_EQ(VisualizerModelSelectionIndex(), 0);
    for (const std::string& id : ids) {
        // The Create in the name follows the Core Foundation rule that the caller owns the result,
        // so the image is released in the loop.
        CGImageRef icon = CreateVisualizerToolbarIcon(id.c_str());
        ASSERT_TRUE(icon) << id;
        CGImageRelease(icon);
    }
}
