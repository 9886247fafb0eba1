// The visualizer's compositions: the shipped descriptors name our built-in effects and
// nothing else is read, ports keep their values in range, a frame is drawn only when an
// input changed (or the effect moves), and each effect draws what it is for in the view
// (the backdrop mixer mixes its two sources by the blend, the camera shows the capture
// device), with the reflection and the orbiting object taking their slots' pictures.
#include "visualizer/Composition.h"
#include "visualizer/CompositionParameters.h"
#include "visualizer/MediaAssignment.h"
#include "visualizer/MediaSource.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/ZQVisualizer.h"

#include "cocoa/text/PlainFunctionBridge.h"

#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"
#include "platform/files/Bundle.h"
#include "platform/gl/AGL.h"
#include "platform/gl/GLSL.h"
#include "platform/media/RasterFiles.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace lv::test;

// The source tree's descriptors, in a bundle folder of the test's own.
class ShippedCompositions : public DocumentTest {
protected:
    // The bundle folder stands in for the program's own resources, and the outside folder is its
    // sibling. A test can add descriptors to the first and copies to the second without touching
    // the source tree.
    fs::path bundle, outside;
    void SetUp() override
    {
        DocumentTest::SetUp();
        // parent_path on a path that ends in a slash drops just the slash, so how far these three
        // calls climb depends on how fixture_path ends its answer. The result has to be the folder
        // that holds resources.
        const fs::path shipped =
            fs::path(fixture_path("")).parent_path().parent_path().parent_path() / "resources" / "Compositions";
        bundle = fs::path(test_output_dir()) / "bundle";
        outside = fs::path(test_output_dir()) / "outside";
        // Leftovers of an earlier run must go first: copy_file without an overwrite option fails
        // on an existing target, and a descriptor such as Wild.qtz from another test would still
        // lie among the shipped ones.
        fs::remove_all(bundle);
        fs::remove_all(outside);
        fs::create_directories(bundle / "Compositions");
        fs::create_directories(outside);
        // copy_file takes regular files, so the shipped folder is expected to be flat; a subfolder
        // in it would make the set-up throw.
        for (const auto& e : fs::directory_iterator(shipped))
            fs::copy_file(e.path(), bundle / "Compositions" / e.path().filename());
        // The folder is named once its files are in place, so whatever is looked up from here on
        // finds the full set of copies.
        lv::set_bundle_directory(bundle.string());
    }
    void TearDown() override
    {
        // The shared media outlive a test, and a failed ASSERT leaves the test body before its own
        // reset. Clearing them here keeps sources of one test out of the next.
        SharedVisualizerMedia().reset();
        lv::set_bundle_directory("");
        DocumentTest::TearDown();
    }
    // Writes a 40 by 30 PNG of one colour and returns its path. The colour is a word with alpha in
    // the top byte, then red, green and blue. A failed write is reported by EXPECT, so the path
    // comes back even then.
    static std::string write_picture(const std::string& name, std::uint32_t colour)
    {
        const std::string path = test_output_dir() + "/" + name;
        std::vector<std::uint32_t> words(40 * 30, colour);
        EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { words.data(), 40, 30, 40 }, {}, path), noErr);
        return path;
    }
    // Reads a pixel of the last rendered frame, whose rows lie one after another without padding.
    // In a frame of 160 by 120, the point (80, 60) is word 60 * 160 + 80 = 9680. Nothing checks
    // the range, so the point must lie inside the frame.
    static std::uint32_t at(const OpenGLView& v, int x, int y)
    {
        return v.frameWords()[std::size_t(y) * std::size_t(v.frameWidth()) + std::size_t(x)];
    }
    // Shift 16 picks red, 8 green and 0 blue: 0xFFD00000 shifted by 16 and masked leaves 0xD0,
    // which is 208. The result is a signed int so that the tests can subtract channels without
    // wrapping below zero.
    static int channel(std::uint32_t w, int shift) { return int((w >> shift) & 0xFF); }
};

}

// Walks the built-in names, loads each from the bundle and then loads a byte-for-byte copy from
// the outside folder. As the two files have equal contents, the different answers can come from
// nothing but where the file lies.
TEST_F(ShippedCompositions, EachShippedDescriptorNamesABuiltInEffectAndNoOtherIsRead)
{
    for (const std::string& name : Composition::builtInCompositionNames()) {
        SCOPED_TRACE(name);
        const std::string path = Composition::bundledCompositionPath(name);
        ASSERT_FALSE(path.empty());
        std::unique_ptr<Composition> c = Composition::compositionWithFile(path);
        // The pointer is used on the next line, so a failed load has to end the test here and not
        // just be noted.
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name(), name);
        EXPECT_TRUE(MediaSource::canCreateMediaSourceWithFile(path));
        std::unique_ptr<MediaSource> s = MediaSource::mediaSourceWithFile(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->kind(), MediaSourceKind::composition);
        // The comparison gives the expected value itself: true for ZQCamera and false for the
        // other names, so a new descriptor that also used the camera would fail here.
        EXPECT_EQ(s->useISightCamera(), name == "ZQCamera");
        // The very same descriptor, dropped from anywhere else, is a composition of the
        // user's: refused.
        const fs::path copy = outside / (name + ".qtz");
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        // All three ways in must agree. If the media source accepted a copy that the composition
        // refuses, a slot could hold a source without a picture to draw.
        EXPECT_FALSE(Composition::compositionWithFile(copy.string()));
        EXPECT_FALSE(MediaSource::canCreateMediaSourceWithFile(copy.string()));
        EXPECT_FALSE(MediaSource::mediaSourceWithFile(copy.string()));
    }
    // A path that only climbs back into the folder from outside it is judged by where it
    // leads; a descriptor of ours naming no effect, or not a property list, is nothing.
    const std::string climbing = (outside / ".." / "bundle" / "Compositions" / "Clouds.qtz").string();
    // The path starts in the outside folder, goes up and comes down into the bundle. A check that
    // compared the beginning of the text with the bundle's path would refuse it.
    EXPECT_TRUE(Composition::compositionWithFile(climbing));
    std::ofstream(bundle / "Compositions" / "Other.qtz")
        << "<plist><dict><key>Effect</key><string>Shell</string></dict></plist>";
    std::ofstream(bundle / "Compositions" / "Junk.qtz") << "\x01\x02 not a list";
    // Both files lie in the right folder, so the place alone does not make a descriptor valid: the
    // first parses but names an effect that is not built in, the second does not parse.
    EXPECT_FALSE(Composition::compositionWithFile((bundle / "Compositions" / "Other.qtz").string()));
    EXPECT_FALSE(Composition::compositionWithFile((bundle / "Compositions" / "Junk.qtz").string()));
    // A name that carries a path of its own yields the empty string, the same answer the loop
    // above treats as not found.
    EXPECT_EQ(Composition::bundledCompositionPath("../outside/Clouds"), "");
}

// Follows a port's value through its four ways in: the descriptor's defaults, a direct set, a
// property list from another composition, and a property list with a value that is no number.
// Clamping or refusal has to hold on each of them.
TEST_F(ShippedCompositions, PortsKeepTheirRangesAndDefaultsComeFromTheDescriptor)
{
    // Defaults out of range in a descriptor are clamped; an index is rounded.
    std::ofstream(bundle / "Compositions" / "Wild.qtz")
        << "<plist><dict><key>Effect</key><string>ZQMixer</string><key>Inputs</key><dict>"
           "<key>SourceMix</key><real>7</real><key>ProjectionIndex_A</key><real>1.6</real>"
           "<key>SourceA</key><real>3</real><key>HueAngle</key><string>red</string></dict></dict></plist>";
    std::unique_ptr<Composition> c = Composition::compositionWithFile((bundle / "Compositions" / "Wild.qtz").string());
    ASSERT_TRUE(c);
    // The wild defaults come out as follows: 7 is cut to the port's upper end 1, 1.6 rounds to
    // index 2, and the text given for the hue is no number, so that port reads 0.
    EXPECT_EQ(c->valueForInputKey("SourceMix"), 1.0);
    EXPECT_EQ(c->valueForInputKey("ProjectionIndex_A"), 2.0);
    EXPECT_EQ(c->valueForInputKey("HueAngle"), 0.0);
    // The rows run in order on one composition, and some rest on earlier ones. 1e30 is cut to 8,
    // and the NaN and infinity rows then expect that 8 to be still there. The SourceMix rows leave
    // 0.25 behind, which the property list check below relies on.
    const struct {
        const char* key;
        double value;
        bool taken;
        double stored;
    } cases[] = {
        { "SourceMix", -3, true, 0 },           { "SourceMix", 0.25, true, 0.25 },
        { "ProjectionIndex_B", 9, true, 2 },    { "ProjectionIndex_B", 0.4, true, 0 },
        { "Z_Position_A", 1e30, true, 8 },      { "Z_Position_A", std::nan(""), false, 8 },
        { "Z_Position_A", INFINITY, false, 8 }, { "SourceA", 1, false, 0 },
        { "NoSuchPort", 1, false, 0 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        // A value out of range is taken and clamped, so the set reports true; a value that is not
        // finite, a picture port and an unknown key report false and change nothing.
        EXPECT_EQ(c->setValueForInputKey(k.key, k.value), k.taken);
        EXPECT_EQ(c->valueForInputKey(k.key), k.stored);
    }
    // The parameter panel's property list carries the values there and back.
    std::unique_ptr<Composition> other = Composition::compositionNamed("ZQMixer");
    // By now the first mixer holds values such as 0.25 for SourceMix and 8 for Z_Position_A. A
    // fresh mixer has to read the same on each port after taking the list, or the list has dropped
    // or altered a value.
    other->setInputValuesFromPropertyList(c->inputValuesAsPropertyList());
    for (const CompositionPort& p : c->inputPorts())
        EXPECT_EQ(other->valueForInputKey(p.name), c->valueForInputKey(p.name)) << p.name;
    other->setInputValuesFromPropertyList("<plist><dict><key>SourceMix</key><real>nan</real></dict></plist>");
    // The NaN in the list is skipped, so the port keeps the 0.25 that the round trip just brought.
    EXPECT_EQ(other->valueForInputKey("SourceMix"), 0.25);
    // Starts at -1, a value the port does not report, so that the 0.0 checked at the end must have
    // been written by the call.
    double connected = -1;
    EXPECT_FALSE(c->valueForOutputKey("CameraConnected", &connected));
    // This composition has not drawn a frame yet, so its output exists but says that no camera is
    // connected. The mixer has no such output and the call on it returns false.
    EXPECT_TRUE(Composition::compositionNamed("ZQCamera")->valueForOutputKey("CameraConnected", &connected));
    EXPECT_EQ(connected, 0.0);
}

// Puts a green picture in source A and a red one in source B, then reads a corner of the frame at
// three blends. Afterwards it counts the mixer's frames to see that a redraw happens for a changed
// input and not for a mere repaint.
TEST_F(ShippedCompositions, TheBackdropMixesItsSourcesByTheBlendAndDrawsOnlyWhenAnInputChanged)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    // The view keeps a pointer to the controls. They are declared before it and so are destroyed
    // after it, and a change made to them below shows in the next rendered frame.
    VisualizerControls controls;
    controls.backdropUsesBaseColor = false; // the backdrop's sources show only in place of the base colour
    OpenGLView view;
    view.mediaControls = &controls;
    VisualizerMedia& media = SharedVisualizerMedia();
    media.takeMediaSource(MediaSlot::backdropA, MediaSource::mediaSourceWithFile(write_picture("a.png", 0xFF00D000u)),
                          &controls);
    media.takeMediaSource(MediaSlot::backdropB, MediaSource::mediaSourceWithFile(write_picture("b.png", 0xFFD00000u)),
                          &controls);
    // A source's picture reaches the slots through feed, so this has to come before the first
    // render; the result says that something new was handed over.
    ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
    // Blend 0 shows source A, whose green is 0xD0 or 208, and blend 1 shows source B with the same
    // amount of red. At one half both halves add up: 208 / 2 = 104 in each channel.
    const struct {
        float blend;
        int red, green;
    } cases[] = { { 0, 0, 208 }, { 1, 208, 0 }, { 0.5f, 104, 104 } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.blend);
        controls.backdropBlend = k.blend;
        ASSERT_TRUE(view.renderFrame(160, 120));
        // The corner lies outside the model, so nothing but the backdrop colours it. The margin of
        // 3 leaves room for rounding in the mix.
        const std::uint32_t corner = at(view, 3, 3);
        EXPECT_NEAR(channel(corner, 16), k.red, 3) << std::hex << corner;
        EXPECT_NEAR(channel(corner, 8), k.green, 3) << std::hex << corner;
    }
    // Nothing changed: the next frames reuse the mixed picture.
    ASSERT_TRUE(media.backdropMixer());
    // The blends above have already drawn frames, so the count is taken as a starting point and
    // compared with later, not checked against a fixed number.
    const std::uint64_t drawn = media.backdropMixer()->framesRendered();
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_FALSE(media.feed(VisualizerMedia::clock())) << "still pictures are handed over once";
    ASSERT_TRUE(view.renderFrame(160, 120));
    EXPECT_EQ(media.backdropMixer()->framesRendered(), drawn);
    controls.backdropHue = 120;
    ASSERT_TRUE(view.renderFrame(160, 120));
    // The hue is an input of the mixer, so one render after the change adds exactly one frame,
    // without any new picture being fed.
    EXPECT_EQ(media.backdropMixer()->framesRendered(), drawn + 1);
    // The shared media live longer than this view and its controls, so their sources are dropped
    // here while both still exist.
    media.reset();
    view.releaseGL();
}

// Runs three effects through the same backdrop slot. Each is drawn at two times one second apart,
// must cover a good part of the frame and must stop when it is frozen.
TEST_F(ShippedCompositions, EffectsDrawTheirPicturesAndTheMovingOnesMoveWithTime)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    // The name selects a generated test picture of FFmpeg's lavfi device, so no real camera is
    // needed. It is set before the camera's composition is loaded in the loop.
    setenv("LV_CAMERA_DEVICE", "lavfi:testsrc2=size=160x120:rate=30", 1);
    VisualizerControls controls;
    controls.backdropUsesBaseColor = false; // the backdrop's sources show only in place of the base colour
    OpenGLView view;
    view.mediaControls = &controls;
    VisualizerMedia& media = SharedVisualizerMedia();
    ASSERT_TRUE(view.renderFrame(160, 120));
    // A copy, not a reference: the view overwrites its words with every frame, and this first one
    // without any source is what the effects are compared with.
    const std::vector<std::uint32_t> plain = view.frameWords();
    for (const char* name : { "Raindrops", "Clouds", "ZQCamera" }) {
        SCOPED_TRACE(name);
        media.takeMediaSource(MediaSlot::backdropA,
                              MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath(name)), &controls);
        // The pointer is borrowed from the slot's source. It is valid for this pass of the loop,
        // as the next takeMediaSource replaces the source.
        Composition* c = media.source(MediaSlot::backdropA)->composition();
        ASSERT_TRUE(c);
        ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
        ASSERT_TRUE(view.renderFrame(160, 120));
        EXPECT_EQ(c->framesRendered(), 1u);
        // The effect draws into a picture of its own size, 640 wide, and not at the 160 of the
        // view it is shown in.
        EXPECT_EQ(c->width(), 640);
        write_png(test_output_dir() + "/effect-" + std::string(name) + ".png",
                  ImageView{ view.frameWords().data(), view.frameWidth(), view.frameHeight(), view.frameWidth() });
        // A pixel counts as changed when the upper four bits of its red, green or blue differ. The
        // mask leaves out alpha and the lower bits, so most small rounding differences do not
        // count. Both frames are 160 by 120, and a third of the 19200 pixels is 6400.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            changed += (plain[i] ^ view.frameWords()[i]) & 0xF0F0F0u ? 1 : 0;
        EXPECT_GT(changed, plain.size() / 3) << "the effect covers the backdrop";
        // The moving effects draw a new frame for every pass of the clock.
        ASSERT_TRUE(media.feed(VisualizerMedia::clock() + 1));
        ASSERT_TRUE(view.renderFrame(160, 120));
        EXPECT_EQ(c->framesRendered(), 2u);
        if (std::string(name) == "ZQCamera") {
            // The output is read after two rendered frames, when the capture has had a picture;
            // before any frame it reads 0.
            double connected = 0;
            EXPECT_TRUE(c->valueForOutputKey("CameraConnected", &connected));
            EXPECT_EQ(connected, 1.0);
        }
        // Frozen, the effect draws no more frames.
        media.source(MediaSlot::backdropA)->setFreezeFrame(true);
        // The time has moved on by another second, so the freeze flag alone is the reason that
        // nothing new is offered.
        EXPECT_FALSE(media.feed(VisualizerMedia::clock() + 2));
        // (The flag would pass to the next source in the slot.)
        media.source(MediaSlot::backdropA)->setFreezeFrame(false);
    }
    // The variable holds for the whole process, so later tests would otherwise open the generated
    // camera as well.
    unsetenv("LV_CAMERA_DEVICE");
    media.reset();
    view.releaseGL();
}

// Compares the same centre pixel before and after the reflection slot gets a red picture, then
// swaps that for a blue one on the orbiting object and counts blue pixels over the whole frame.
TEST_F(ShippedCompositions, TheModelReflectsItsSlotsPictureAndTheOrbitingObjectWearsItsOwn)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    VisualizerControls controls;
    OpenGLView view;
    view.mediaControls = &controls;
    // With the floor's mirror image off and both angles at zero, the centre of the frame shows the
    // same spot of the model in each render, so its colours can be compared.
    view.floorReflection = false;
    view.pitch = 0;
    view.angle = 0;
    view.mainExhibit()->setSelectedModel(5, 0);
    // The surface needs some shine for the surroundings to show in it; the comparison of the two
    // centre pixels below is made at this one setting.
    view.mainExhibit()->shininess = 0.6f;
    VisualizerMedia& media = SharedVisualizerMedia();
    ASSERT_TRUE(view.renderFrame(160, 120));
    const std::uint32_t plain = at(view, 80, 60);
    media.takeMediaSource(MediaSlot::reflection,
                          MediaSource::mediaSourceWithFile(write_picture("env.png", 0xFFD01010u)), &controls);
    // Nobody switched the reflection on by hand: taking a source into the slot does it through the
    // controls that were passed in.
    EXPECT_TRUE(controls.reflectionVisible);
    ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
    ASSERT_TRUE(view.renderFrame(160, 120));
    const std::uint32_t reflecting = at(view, 80, 60);
    // Compares how far red leads green, not red alone. A surface that merely got brighter raises
    // both channels and keeps the lead, while the picture's 208 red against 16 green must widen it
    // by more than 40.
    EXPECT_GT(channel(reflecting, 16) - channel(reflecting, 8), channel(plain, 16) - channel(plain, 8) + 40)
        << std::hex << plain << " " << reflecting;
    // The orbiting object, beside the model, in the orbit slot's picture.
    view.orbVisible = true;
    view.orbScale = 0.5f;
    view.orbExhibit()->mixRatio = 1;
    view.angleOrb = 0;
    // The red reflection is taken away first, so that the last frame shows the orbiting object's
    // picture without the earlier one on the model.
    media.clear(MediaSlot::reflection);
    media.takeMediaSource(MediaSlot::orbSurface,
                          MediaSource::mediaSourceWithFile(write_picture("orb.png", 0xFF1010D0u)), &controls);
    ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
    ASSERT_TRUE(view.renderFrame(160, 120));
    write_png(test_output_dir() + "/orbit-surface.png",
              ImageView{ view.frameWords().data(), view.frameWidth(), view.frameHeight(), view.frameWidth() });
    // A pixel is blue when that channel leads both others by more than 60; the picture itself
    // leads by 208 - 16 = 192, which leaves room for shading. The object covers a small part of
    // the view, hence the modest limit of 100 pixels.
    int blue = 0;
    for (std::uint32_t w : view.frameWords())
        blue += channel(w, 0) > channel(w, 16) + 60 && channel(w, 0) > channel(w, 8) + 60 ? 1 : 0;
    EXPECT_GT(blue, 100);
    media.reset();
    view.releaseGL();
}

// Asks two sources whether they have a new picture while compositions are suspended and again
// afterwards. Nothing is drawn, so this test runs without OpenGL.
TEST_F(ShippedCompositions, CompositionsHoldTheirFramesWhileTheProgramSuspendsThem)
{
    VisualizerMedia& media = SharedVisualizerMedia();
    // Without controls there are no rows or eyes to set, and the slot takes the source all the
    // same.
    media.takeMediaSource(MediaSlot::backdropB,
                          MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("Raindrops")), nullptr);
    media.takeMediaSource(MediaSlot::label1, MediaSource::mediaSourceWithFile(write_picture("still.png", 0xFF20A040u)),
                          nullptr);
    MediaSource* rain = media.source(MediaSlot::backdropB);
    MediaSource* still = media.source(MediaSlot::label1);
    ASSERT_TRUE(rain && still);
    // The suspension is a state of the whole program. The checks up to the resume are EXPECTs,
    // which do not leave the test, so a failure cannot keep later tests suspended.
    SuspendCompositionRendering();
    EXPECT_FALSE(rain->isNewImageAvailableForTime(VisualizerMedia::clock())) << "no composition frame behind a dialog";
    EXPECT_TRUE(still->isNewImageAvailableForTime(VisualizerMedia::clock())) << "a picture is not a composition";
    ResumeCompositionRendering();
    // The rain's frame was held back and not lost: it is offered as soon as compositions run
    // again.
    EXPECT_TRUE(rain->isNewImageAvailableForTime(VisualizerMedia::clock()));
}

// The camera's composition reports whether a camera is there; one that goes away (here
// a generated picture that ends after a few frames) tells the controller once, and a
// composition without a camera beside it announces nothing.
TEST_F(ShippedCompositions, ACameraThatGoesAwayIsAnnouncedOnce)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    // At 30 frames a second for 0.2 seconds the generated camera delivers about 6 pictures, fewer
    // than the 20 passes of the loop, so it ends while the test still watches.
    setenv("LV_CAMERA_DEVICE", "lavfi:testsrc2=size=64x48:rate=30:duration=0.2", 1);
    VisualizerControls controls;
    OpenGLView view;
    view.mediaControls = &controls;
    VisualizerMedia& media = SharedVisualizerMedia();
    media.takeMediaSource(MediaSlot::label1,
                          MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("ZQCamera")), &controls);
    media.takeMediaSource(MediaSlot::label2,
                          MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("Raindrops")),
                          &controls);
    Composition* camera = media.source(MediaSlot::label1)->composition();
    ASSERT_TRUE(camera);
    // The flag is shared by the whole program and is raised by changes to media. Clearing it after
    // the slots are filled makes the count below start from nothing.
    ZQVisualizer::clearSomeMediaSourceHasBeenChanged();
    int notices = 0, connectedFrames = 0;
    for (int frame = 0; frame < 20; ++frame) {
        (void)media.feed(VisualizerMedia::clock() + frame);
        ASSERT_TRUE(view.renderFrame(64, 48));
        double connected = 0;
        ASSERT_TRUE(camera->valueForOutputKey("CameraConnected", &connected));
        connectedFrames += connected != 0 ? 1 : 0;
        // The flag is cleared as soon as it is seen. A controller told again in a later pass would
        // raise it a second time and bring the count to 2.
        if (ZQVisualizer::someMediaSourceHasBeenChanged()) {
            ++notices;
            EXPECT_EQ(connected, 0.0) << "announced when the camera went";
            ZQVisualizer::clearSomeMediaSourceHasBeenChanged();
        }
    }
    unsetenv("LV_CAMERA_DEVICE");
    // Just a lower limit, as the number of passes that meet a live camera depends on how fast the
    // capture delivers its pictures.
    EXPECT_GT(connectedFrames, 0) << "the camera was there at first";
    EXPECT_EQ(notices, 1);
    media.reset();
    view.releaseGL();
}

// The reflection, the orbiting surface and the labels show their pictures through a
// pass-through composition of their own: it draws once for a still picture, again only
// when the picture or the mirror changes, mirrors a source that may be mirrored, and
// lets the old picture go when the slot takes a new source.
TEST_F(ShippedCompositions, SlotCompositionsPassTheirPicturesOnceAndMirrorWhenAsked)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    VisualizerControls controls;
    OpenGLView view;
    view.mediaControls = &controls;
    VisualizerMedia& media = SharedVisualizerMedia();
    // Left half red, right half blue.
    std::vector<std::uint32_t> words(64 * 32);
    // The halves differ from left to right and are uniform from top to bottom, so a sideways
    // mirror is visible while the order of the rows in a texture does not matter.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            words[std::size_t(y * 64 + x)] = x < 32 ? 0xFFE00000u : 0xFF0000E0u;
    const std::string path = test_output_dir() + "/halves.png";
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { words.data(), 64, 32, 64 }, {}, path), noErr);
    // The two backdrop slots are absent because the mixer draws them together; the check below
    // confirms that such a slot has no composition of its own.
    const MediaSlot slots[] = { MediaSlot::reflection, MediaSlot::orbSurface, MediaSlot::label3 };
    for (MediaSlot slot : slots) {
        SCOPED_TRACE(MediaSlotTitle(slot));
        media.takeMediaSource(slot, MediaSource::mediaSourceWithFile(path), &controls);
        EXPECT_FALSE(media.slotComposition(MediaSlot::backdropA));
        ASSERT_TRUE(media.feed(VisualizerMedia::clock()));
        ASSERT_TRUE(view.renderFrame(64, 48));
        const Composition* shown = media.slotComposition(slot);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->name(), "ZQNotMixer");
        EXPECT_EQ(shown->framesRendered(), 1u);
        // The same texture name means that the slot shows the composition's result directly,
        // without another copy that could fall out of step.
        EXPECT_EQ(media.texture(slot), shown->texture()) << "the slot shows the composition's frame";
        ASSERT_TRUE(view.renderFrame(64, 48));
        EXPECT_EQ(shown->framesRendered(), 1u) << "a still picture passes once";
        // Reads the composition's texture back and looks at row 10, column 10, well inside the
        // left half. The BGRA order with reversed bytes gives words with red at shift 16 and blue
        // at 0, as channel expects.
        auto left_is_red = [&] {
            // glGetTexImage is not told the size of its target, so the vector must hold the whole
            // texture before the call.
            std::vector<std::uint32_t> frame(std::size_t(shown->width()) * std::size_t(shown->height()));
            glBindTexture(GL_TEXTURE_2D, shown->texture());
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame.data());
            glBindTexture(GL_TEXTURE_2D, 0);
            const std::uint32_t left = frame[std::size_t(shown->width()) * 10 + 10];
            return channel(left, 16) > 150 && channel(left, 0) < 60;
        };
        // The lambda calls OpenGL itself, outside renderFrame, and needs the view's context to be
        // current. It is made current again after the next render for the same reason.
        aglSetCurrentContext(view.context());
        EXPECT_TRUE(left_is_red());
        // The permission to mirror comes before the mirror itself, since a source is mirrored when
        // it may be.
        media.source(slot)->setCanMirror(true);
        media.source(slot)->setMirror(true);
        // No feed comes in between: the switched mirror is enough to make the composition draw its
        // second frame from the picture it already has.
        ASSERT_TRUE(view.renderFrame(64, 48));
        EXPECT_EQ(shown->framesRendered(), 2u) << "the mirror is a change";
        aglSetCurrentContext(view.context());
        EXPECT_FALSE(left_is_red()) << "mirrored: blue on the left";
        aglSetCurrentContext(nullptr);
        media.clear(slot);
        // The composition's pointer is not used after the clear; the slot is asked instead, and 0
        // is OpenGL's name for no texture.
        EXPECT_EQ(media.texture(slot), 0u) << "an empty slot shows nothing";
    }
    media.reset();
    view.releaseGL();
}

// A composition's parameter rows: every port but the pictures, values clamped by the
// ports as a control sets them, and the rows' values as the dictionary the defaults keep,
// read back into another composition of the same effect.
TEST_F(ShippedCompositions, ParameterRowsClampWhatTheControlsSetAndRoundTripTheirValues)
{
    std::unique_ptr<Composition> mixer = Composition::compositionNamed("ZQMixer");
    // The rows refer to the mixer and do not copy it, so a value set through a row is the mixer's
    // own value afterwards.
    CompositionParametersView rows(mixer.get());
    ASSERT_EQ(rows.rows().size(), mixer->inputPorts().size() - 2) << "the two picture ports have no row";
    // Finds the row that belongs to a port, or -1. An entry of rows() is an index into the input
    // ports, and as the picture ports have no row, row numbers and port numbers drift apart.
    auto row_of = [&](const char* key) {
        for (std::size_t r = 0; r < rows.rows().size(); ++r)
            if (mixer->inputPorts()[std::size_t(rows.rows()[r])].name == key)
                return int(r);
        return -1;
    };
    // The action returns what the control shows afterwards. 7 shows as 1 and 1.6 as 2. The NaN row
    // shows the 0 that the row before it left, and the last SourceMix row leaves 0.3, which is
    // needed again further down.
    const struct {
        const char* key;
        double set, shown;
    } cases[] = {
        { "SourceMix", 7, 1 },  { "SourceMix", 0.3, 0.3 },       { "ProjectionIndex_A", 1.6, 2 },
        { "HueAngle", -20, 0 }, { "HueAngle", std::nan(""), 0 }, { "Z_Position_B", 2.5, 2.5 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        ASSERT_GE(row_of(k.key), 0);
        EXPECT_DOUBLE_EQ(rows.controlAction(row_of(k.key), k.set), k.shown);
    }
    EXPECT_EQ(rows.controlAction(99, 1), 0.0) << "no such row";
    CFMutableDictionaryRef stored = rows.parameters(true);
    ASSERT_TRUE(stored);
    std::unique_ptr<Composition> other = Composition::compositionNamed("ZQMixer");
    // The view is a temporary that writes the values through into the second composition. They
    // stay there after the view is gone.
    CompositionParametersView(other.get()).setParameters(stored);
    // The dictionary belongs to the caller, here as with the one taken from the boxes below.
    CFRelease(stored);
    for (const CompositionPort& p : mixer->inputPorts())
        EXPECT_EQ(other->valueForInputKey(p.name), mixer->valueForInputKey(p.name)) << p.name;

    // Holds one box for each composition but does not own the compositions; the unique_ptrs of
    // this test keep them alive while the boxes point to them.
    RenderParametersView boxes;
    EXPECT_FALSE(boxes.addRenderer(nullptr, "Mixer"));
    EXPECT_FALSE(boxes.addRenderer(mixer.get(), ""));
    EXPECT_TRUE(boxes.addRenderer(mixer.get(), "Mixer"));
    EXPECT_FALSE(boxes.addRenderer(mixer.get(), "Again")) << "a renderer is shown once";
    std::unique_ptr<Composition> rain = Composition::compositionNamed("Raindrops");
    EXPECT_TRUE(boxes.addRenderer(rain.get(), "Raindrops"));
    CFMutableDictionaryRef all = boxes.parameters(true);
    ASSERT_TRUE(all);
    // One entry for each box, stored under its title.
    EXPECT_EQ(CFDictionaryGetCount(all), 2);
    (void)rain->setValueForInputKey("DropCount", 3);
    (void)mixer->setValueForInputKey("SourceMix", 0.9);
    boxes.setParameters(all); // each box takes what is stored under its title
    CFRelease(all);
    // Both values were changed after the dictionary was taken, to 3 and 0.9. Putting it back
    // restores 12, which the rain had without being touched, and 0.3 from the control table above.
    EXPECT_EQ(rain->valueForInputKey("DropCount"), 12.0);
    EXPECT_DOUBLE_EQ(mixer->valueForInputKey("SourceMix"), 0.3);
    boxes.removeRenderer(mixer.get());
    EXPECT_EQ(boxes.renderers(), std::vector<Composition*>{ rain.get() });
}

// The visualizer's panel shows the rain its renderers offer in one box; a value set there
// reaches the rain a slot shows and is where the next rain starts.
TEST_F(ShippedCompositions, TheParameterPanelSetsTheRainTheSlotsShowAndTheNextOne)
{
    VisualizerMedia& media = SharedVisualizerMedia();
    media.takeMediaSource(MediaSlot::backdropB,
                          MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("Raindrops")), nullptr);
    // The rain is in its slot before the panel opens, so the panel's box and the slot's
    // composition are separate objects that must be kept in step.
    ShowCompositionParametersPanel();
    ASSERT_TRUE(CompositionParametersPanelWindow());
    RenderParametersView* panel = CompositionParametersPanelView();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->boxCount(), 1) << "the renderers' nine rains share their title's box";
    EXPECT_EQ(panel->titleOf(0), "Raindrops");
    ASSERT_EQ(panel->box(0).rows().size(), 2u);
    // The arguments are the box, the row and the value, so this sets the first row of the only
    // box. Row 5 does not exist, as the box has two rows, and is refused.
    EXPECT_TRUE(SetCompositionParameterFromPanel(0, 0, 30));
    EXPECT_FALSE(SetCompositionParameterFromPanel(0, 5, 1));
    EXPECT_EQ(media.source(MediaSlot::backdropB)->composition()->valueForInputKey("DropCount"), 30.0);
    std::unique_ptr<MediaSource> next =
        MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("Raindrops"));
    ASSERT_TRUE(next);
    // This rain is loaded after the panel's change and starts at 30 rather than at its usual
    // count, so the value is kept apart from the composition it was set on.
    EXPECT_EQ(next->composition()->valueForInputKey("DropCount"), 30.0);
    // A null value removes the key from the program's preferences, so what this test may have left
    // under it does not reach later tests.
    CFPreferencesSetAppValue(CFSTR("settings"), nullptr, kCFPreferencesCurrentApplication);
    DisposeCompositionParametersPanel();
    EXPECT_FALSE(CompositionParametersPanelWindow());
}
