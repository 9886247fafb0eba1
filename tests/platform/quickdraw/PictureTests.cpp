// Pictures: recording and playback give the pixels of direct drawing; ImageMagick decodes
// what we write and we play what it writes; damaged data is refused without harm.
#include "QDTestSupport.h"

#include "platform/quickdraw/QDTextSupport.h"
#include "platform/core/ByteOrder.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

using namespace lv::test;

namespace {

// Takes no port, so it draws into whichever is current, on screen or into an open picture; the
// same calls therefore serve as both the expected drawing and the recorded one.
void draw_scene()
{
    Rect r1 = { 2, 2, 12, 20 };
    PaintRect(&r1);
    RGBColor red = { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect o = { 5, 15, 25, 38 };
    PenSize(2, 2);
    FrameOval(&o);
    RGBColor blue = { 0, 0, 0xFFFF };
    RGBForeColor(&blue);
    Rect a = { 14, 2, 28, 16 };
    PaintArc(&a, 45, 180);
    // Undoes the 2 by 2 pen set for the oval; otherwise the line below would be drawn with the
    // thick pen.
    PenNormal();
    MoveTo(0, 29);
    LineTo(39, 20);
    Pattern gray;
    Rect f = { 20, 20, 28, 30 };
    FillRoundRect(&f, 6, 6, GetQDGlobalsGray(&gray));
    RgnHandle rgn = NewRgn();
    Rect ring1 = { 0, 30, 10, 40 }, ring2 = { 3, 33, 7, 37 };
    // Between OpenRgn and CloseRgn the framed ovals are gathered as outlines instead of being
    // drawn. The inner oval lies wholly inside the outer one, so the region is a ring with a hole.
    OpenRgn();
    FrameOval(&ring1);
    FrameOval(&ring2);
    CloseRgn(rgn);
    RGBColor black = { 0, 0, 0 };
    // Black must be back before returning, not only for the ring: CopyBits colours a 1-bit source
    // with the port's foreground colour, and Images::draw runs right after this function.
    RGBForeColor(&black);
    PaintRgn(rgn);
    DisposeRgn(rgn);
}

// A 32-bit and a 1-bit image copied into the port.
struct Images {
    // Owned by the struct from constructor to destructor. The pixels are written directly to
    // memory, so filling them draws nothing into the current port.
    GWorldPtr deep = nullptr, bits = nullptr;
    Images()
    {
        Rect r = { 0, 0, 6, 9 };
        NewGWorld(&deep, 32, &r, nullptr, nullptr, 0);
        auto* p = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(deep)));
        // The stride in pixels, read from the map because rows are padded: nine 32-bit pixels need
        // 36 bytes but a row can take more, so using the width as stride would slant the image.
        long rw = GetPixRowBytes(GetGWorldPixMap(deep)) / 4;
        // Red grows with x and green with y, so a swapped row or column changes the colours. At x
        // = 8, y = 5 the parts are 224, 200 and 280 & 0xFF = 24, giving 0xFFE0C818.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x)
                p[y * rw + x] = 0xFF000000u | UInt32(x * 28) << 16 | UInt32(y * 40) << 8 | UInt32((x * y * 7) & 0xFF);
        Rect b = { 0, 0, 4, 10 };
        NewGWorld(&bits, 1, &b, nullptr, nullptr, 0);
        auto* q = reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(bits)));
        long rb = GetPixRowBytes(GetGWorldPixMap(bits));
        for (int y = 0; y < 4; ++y) {
            // The rows begin 0xA5, 0x96, 0xC3 and 0x3C, all different. Ten pixels need two bytes,
            // and 0x80 in the second sets pixel 8 and leaves pixel 9 clear, which tests a width
            // that is not a whole number of bytes.
            q[y * rb] = UInt8(0xA5 ^ (y * 0x33));
            q[y * rb + 1] = 0x80;
        }
    }
    ~Images()
    {
        DisposeGWorld(deep);
        DisposeGWorld(bits);
    }
    void draw(GWorldPtr into) const
    {
        // Rect fields run top, left, bottom, right, so both rectangles are 6 rows by 9 columns and
        // nothing is scaled. Both destinations stay inside the 40 by 40 frame that the scene is
        // recorded with.
        Rect s = { 0, 0, 6, 9 }, d = { 30, 28, 36, 37 };
        CopyBits(GetPortBitMapForCopyBits(deep), GetPortBitMapForCopyBits(into), &s, &d, srcCopy, nullptr);
        Rect sb = { 0, 0, 4, 10 }, db = { 24, 0, 28, 10 };
        CopyBits(GetPortBitMapForCopyBits(bits), GetPortBitMapForCopyBits(into), &sb, &db, srcCopy, nullptr);
    }
};

// Records the scene, the two images and one comment, in that order. `port` has to be the current
// port, because draw_scene draws there and the images are copied to it. The caller owns the
// returned picture and frees it with KillPicture.
PicHandle record_scene(const Images& img, GWorldPtr port)
{
    Rect frame = { 0, 0, 40, 40 };
    PicHandle pic = OpenPicture(&frame);
    draw_scene();
    img.draw(port);
    Handle data = NewHandle(5);
    std::memcpy(*data, "hello", 5);
    // The handle is disposed on the next line, so the picture must keep the five bytes themselves;
    // a playback long afterwards still has to deliver them.
    PicComment(19533, 5, data);
    DisposeHandle(data);
    ClosePicture();
    return pic;
}

TEST(PictureRoundTrip, PlaybackGivesTheDirectDrawing)
{
    Images img;
    // Declared outside the block because the world drawn into is gone before the picture is
    // recorded; only this copy of its pixels remains.
    Image direct;
    {
        WorldScope w(40, 40);
        draw_scene();
        img.draw(w.world());
        direct = image_of(w.world());
    }
    WorldScope w(40, 40);
    PicHandle pic = record_scene(img, w.world());
    ASSERT_TRUE(pic);
    // Nothing reached the port while recording.
    EXPECT_EQ(image_of(w.world()).pixels, Image(40, 40).pixels);
    Rect bounds;
    QDGetPictureBounds(pic, &bounds);
    EXPECT_EQ(bounds.right, 40);
    // The size word and the frame take 2 + 8 = 10 bytes, so a longer handle shows that something
    // was recorded after them.
    EXPECT_GT(GetHandleSize(pic), 10);
    Rect frame = { 0, 0, 40, 40 };
    DrawPicture(pic, &frame);
    // DrawPicture returns no result, so a playback failure has to be read from QDError.
    EXPECT_EQ(QDError(), noErr);
    Image played = image_of(w.world());
    EXPECT_TRUE(ImagesMatch("PictureRoundTrip", played.view(), direct.view()));
    KillPicture(pic);
}

// A 10 by 10 frame played into 20 by 20 doubles every coordinate: the square's edge at 5 lands on
// 10, making pixel 9 the last black one and pixel 10 the first white one on the diagonal.
TEST(PictureRoundTrip, ScaledPlaybackMapsTheFrame)
{
    WorldScope w(20, 20);
    Rect frame = { 0, 0, 10, 10 };
    PicHandle pic = OpenPicture(&frame);
    Rect r = { 0, 0, 5, 5 };
    PaintRect(&r);
    ClosePicture();
    Rect dst = { 0, 0, 20, 20 };
    DrawPicture(pic, &dst);
    Image img = image_of(w.world());
    EXPECT_EQ(img.at(9, 9), kBlack);
    EXPECT_EQ(img.at(10, 10), kWhite);
    KillPicture(pic);
}

TEST(PictureRoundTrip, SixteenBitPixelsPlayBackFromPackedWords)
{
    // Rows of 16-bit pixels pack as words: runs that repeat whole pixels whose two bytes
    // differ, and literal stretches, so a byte-wise decoder would garble them.
    const Rect r = { 0, 0, 3, 24 };
    GWorldPtr shallow = nullptr;
    ASSERT_EQ(NewGWorld(&shallow, 16, &r, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(shallow);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<UInt16*>(base + y * rowBytes);
        // The first ten pixels of the rows repeat 0x7C00, 0x03E0 and 0x001F. From x = 10 each
        // pixel adds 0x0421, one step in each 5-bit part, so neighbours differ and form a literal
        // stretch: 0x3B7E at x = 10, 0x712B at x = 23, with no overflow into the top bit.
        for (int x = 0; x < 24; ++x)
            row[x] = x < 10 ? UInt16(0x7C00 >> (5 * y)) : UInt16(0x1234 + 0x0421 * x);
    }
    Image direct;
    {
        WorldScope w(24, 3);
        // The expected image goes through the same CopyBits as the recording, so the comparison
        // judges only the trip through the picture and not how 16-bit colours are widened.
        CopyBits(GetPortBitMapForCopyBits(shallow), w.bits(), &r, &r, srcCopy, nullptr);
        direct = image_of(w.world());
    }
    WorldScope w(24, 3);
    PicHandle pic = OpenPicture(&r);
    CopyBits(GetPortBitMapForCopyBits(shallow), w.bits(), &r, &r, srcCopy, nullptr);
    ClosePicture();
    ASSERT_TRUE(pic);
    DrawPicture(pic, &r);
    EXPECT_EQ(QDError(), noErr);
    EXPECT_TRUE(ImagesMatch("PictureRoundTrip16", image_of(w.world()).view(), direct.view()));
    KillPicture(pic);
    DisposeGWorld(shallow);
}

// Bottleneck procs are plain function pointers with no context argument, so the log has to be
// static. It outlives a test, which is why it is cleared before playback.
struct CommentLog {
    static inline std::vector<std::pair<short, std::string>> seen;
    static void proc(short kind, short size, Handle data)
    {
        // The length comes from `size`, not from a terminator or the handle; a comment without
        // data is logged as an empty string.
        seen.push_back({ kind, data ? std::string(*data, std::size_t(size)) : std::string() });
    }
};

// Static for the same reason as CommentLog. The picture arrives in pieces, and put appends each
// one, so the order of the calls is the order of the bytes.
struct Spool {
    static inline std::vector<UInt8> bytes;
    static void put(const void* p, short n) { bytes.insert(bytes.end(), static_cast<const UInt8*>(p), static_cast<const UInt8*>(p) + n); }
};

TEST(PictureBottlenecks, CommentsReachTheCommentProcAndSpoolingTheyPutProc)
{
    Images img;
    WorldScope w(40, 40);
    PicHandle pic = record_scene(img, w.world());
    CQDProcs procs;
    // Fills the record with the standard procs first, so replacing one entry leaves the rest of
    // the drawing working as usual.
    SetStdCProcs(&procs);
    procs.commentProc = CommentLog::proc;
    SetPortGrafProcs(w.world(), &procs);
    CommentLog::seen.clear();
    Rect frame = { 0, 0, 40, 40 };
    DrawPicture(pic, &frame);
    ASSERT_EQ(CommentLog::seen.size(), 1u);
    EXPECT_EQ(CommentLog::seen[0].first, 19533);
    EXPECT_EQ(CommentLog::seen[0].second, "hello");

    // Spooling: everything after the size and frame goes through putPicProc.
    procs.commentProc = StdComment;
    // The record is changed in place without another SetPortGrafProcs: the port refers to this
    // very struct, so the new entries apply to the next recording.
    procs.putPicProc = Spool::put;
    Spool::bytes.clear();
    PicHandle spooled = record_scene(img, w.world());
    // Detached before the test ends, because `procs` is destroyed before the world that points at
    // it.
    SetPortGrafProcs(w.world(), nullptr);
    std::vector<UInt8> whole(reinterpret_cast<UInt8*>(*pic), reinterpret_cast<UInt8*>(*pic) + GetHandleSize(pic));
    ASSERT_GE(whole.size(), 10u);
    // `pic` was recorded before any procs were installed and serves as the reference. The
    // comparison therefore also needs two recordings of the same scene to yield identical bytes.
    EXPECT_EQ(std::vector<UInt8>(whole.begin() + 10, whole.end()), Spool::bytes);
    KillPicture(spooled);
    KillPicture(pic);
}

// The tests share one output directory and leave their files there, so each file needs a name of
// its own.
std::string temp_path(const std::string& name) { return test_output_dir() + "/" + name; }

// True only when the command exits with zero. A missing program gives a nonzero status too, so the
// tests that need it fail and are not skipped.
bool run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

TEST(PictureInterchange, ImageMagickDecodesOurPicture)
{
    Images img;
    WorldScope w(9, 6);
    Rect frame = { 0, 0, 6, 9 };
    PicHandle pic = OpenPicture(&frame);
    Rect s = { 0, 0, 6, 9 };
    CopyBits(GetPortBitMapForCopyBits(img.deep), GetPortBitMapForCopyBits(w.world()), &s, &s, srcCopy, nullptr);
    ClosePicture();
    std::string pict = temp_path("ours.pict"), png = temp_path("ours.png");
    ASSERT_EQ(WritePictFile(pict.c_str(), pic), noErr);
    ASSERT_TRUE(run("convert 'PICT:" + pict + "' 'PNG32:" + png + "' 2>/dev/null"));
    Image decoded;
    ASSERT_TRUE(read_png(png, decoded));
    // Compared with the source world and not with the port, since recording leaves the port
    // untouched and the pixels should come through unchanged.
    Image expected = image_of(img.deep);
    EXPECT_TRUE(ImagesMatch("ImageMagickDecodesOurs", decoded.view(), expected.view(), 0, true));
    KillPicture(pic);
}

TEST(PictureInterchange, WePlayImageMagicksPicture)
{
    Image source(13, 7);
    // The largest values are 12 * 19 = 228 and 6 * 36 = 216, and blue falls only to 255 - 132 =
    // 123, so each part fits its byte without masking.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            source.at(x, y) = 0xFF000000u | UInt32(x * 19) << 16 | UInt32(y * 36) << 8 | UInt32(255 - x * 11);
    std::string png = temp_path("theirs.png"), pict = temp_path("theirs.pict");
    ASSERT_TRUE(write_png(png, source.view()));
    ASSERT_TRUE(run("convert '" + png + "' -alpha off 'PICT:" + pict + "' 2>/dev/null"));
    PicHandle pic = nullptr;
    ASSERT_EQ(ReadPictFile(pict.c_str(), &pic), noErr);
    Rect bounds;
    QDGetPictureBounds(pic, &bounds);
    // Only the extent is checked, which leaves the writer free to place the frame's corner
    // anywhere. The destination below has the same 13 by 7 size, so playback does not scale.
    EXPECT_EQ(bounds.right - bounds.left, 13);
    EXPECT_EQ(bounds.bottom - bounds.top, 7);
    WorldScope w(13, 7);
    Rect dst = { 0, 0, 7, 13 };
    DrawPicture(pic, &dst);
    EXPECT_EQ(QDError(), noErr);
    EXPECT_TRUE(ImagesMatch("WePlayImageMagicks", image_of(w.world()).view(), source.view()));
    KillPicture(pic);
}

// Flattens a recorded scene into a plain vector, size word and frame included, so that the damage
// tests can cut and alter it without touching a handle.
std::vector<UInt8> scene_bytes()
{
    Images img;
    WorldScope w(40, 40);
    PicHandle pic = record_scene(img, w.world());
    std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*pic), reinterpret_cast<UInt8*>(*pic) + GetHandleSize(pic));
    KillPicture(pic);
    return bytes;
}

// The whole picture is sound; every shorter piece of it is refused, checked and played.
void expect_every_truncation_refused(const std::vector<UInt8>& bytes)
{
    // Refusing the shorter pieces proves nothing unless the whole is accepted. A failure here
    // returns from this helper only; the calling test goes on.
    ASSERT_EQ(lv::check_picture_bytes(bytes.data(), bytes.size()), noErr);
    WorldScope w(40, 40);
    Rect dst = { 0, 0, 40, 40 };
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Each piece gets an allocation of its own instead of a shorter length over the full data,
        // so a sanitizer build can notice a read past its end. The first piece is empty.
        std::vector<UInt8> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_EQ(lv::check_picture_bytes(cut.data(), cut.size()), pictureDataErr) << n;
        EXPECT_EQ(lv::play_picture_bytes(cut.data(), cut.size(), &dst), pictureDataErr) << n;
    }
}

TEST(PictureDamage, EveryTruncationIsRefused)
{
    expect_every_truncation_refused(scene_bytes());
}

TEST(PictureDamage, CorruptedLengthsAndCountsAreRefused)
{
    auto v2 = [](std::vector<UInt8> body) {
        // A size word of 0, the frame (0, 0, 10, 10), then the version opcode 0x0011 with 0x02FF.
        // The size word does not have to match the data, as the accepted picture at the end shows.
        std::vector<UInt8> p = { 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0x00, 0x11, 0x02, 0xFF };
        std::copy(body.begin(), body.end(), std::back_inserter(p));
        return p;
    };
    const std::vector<std::vector<UInt8>> bad = {
        v2({ 0x00, 0xA1, 0x00, 0x01, 0xFF, 0xFF }),                         // comment longer than the data
        v2({ 0x00, 0x01, 0x00, 0x05 }),                                     // region size below its header
        v2({ 0x00, 0x01, 0x7F, 0x00, 0, 0, 0, 0, 0, 10, 0, 10 }),           // region size past the end
        v2({ 0x00, 0x70, 0x00, 0x0B, 0, 0, 0, 0, 0, 5, 0, 5 }),             // polygon size not 10 + 4n
        v2({ 0x00, 0x98, 0x80, 0x02, 0, 0, 0, 0, 0x7F, 0xFF, 0x7F, 0xFF }), // huge bits, no data
        v2({ 0x00, 0xD0, 0x7F, 0xFF, 0xFF, 0xFF }),                         // reserved opcode, huge length
        v2({ 0x00, 0x30, 0, 0 }),                                           // rectangle cut short
        v2({}),                                                             // no end opcode
        { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF },                       // empty frame
    };
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(lv::check_picture_bytes(bad[i].data(), bad[i].size()), pictureDataErr) << i;
    // The same prefix with nothing but the end opcode is accepted, so the prefix is not what gets
    // the bodies above refused.
    std::vector<UInt8> good = v2({ 0x00, 0xFF });
    EXPECT_EQ(lv::check_picture_bytes(good.data(), good.size()), noErr);
}

TEST(PictureDamage, SeededRandomMutationsNeverHarm)
{
    std::vector<UInt8> bytes = scene_bytes();
    // The fixed seed gives the same 1500 damaged pictures on each run, so the iteration number
    // printed on failure is enough to reproduce one.
    std::mt19937 rng(42);
    WorldScope w(40, 40);
    Rect dst = { 0, 0, 40, 40 };
    for (int iter = 0; iter < 1500; ++iter) {
        std::vector<UInt8> m = bytes;
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = rng() % m.size();
            switch (rng() % 3) {
            case 0:
                m[at] = UInt8(rng());
                break;
            case 1:
                m[at] ^= UInt8(1u << (rng() % 8));
                break;
            default:
                // Removes one to eight bytes, stopping at the end: in 100 bytes, at = 97 with a
                // remainder of 7 asks for an end of 105 and gets 100, so three bytes go.
                m.erase(m.begin() + long(at), m.begin() + long(std::min(m.size(), at + 1 + rng() % 8)));
                // One byte is kept because the next edit takes a remainder by m.size(), which must
                // not be zero.
                if (m.empty())
                    m.push_back(0);
                break;
            }
        }
        // Both results are fine, since a changed coordinate or colour still makes a valid picture.
        // What fails the test is another error code or a crash.
        OSErr err = lv::play_picture_bytes(m.data(), m.size(), &dst);
        EXPECT_TRUE(err == noErr || err == pictureDataErr) << iter;
    }
}

TEST(PictureFiles, ShortOrDamagedFilesAreRefused)
{
    std::string path = temp_path("short.pict");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // A picture file starts with a 512-byte header, so 600 bytes leave 88 to be read as a picture.
    // Their frame has four equal edges and is empty, and 0x41 matches neither version's marker.
    std::vector<UInt8> junk(600, 0x41);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
    PicHandle pic = nullptr;
    EXPECT_EQ(ReadPictFile(path.c_str(), &pic), pictureDataErr);
    EXPECT_FALSE(pic);
    EXPECT_EQ(ReadPictFile((path + ".missing").c_str(), &pic), fnfErr);
}

}

namespace {

// Version 1 opcodes are single bytes, so 0x31 is followed directly by its rectangle, where version
// 2 would write 0x00, 0x31. The rectangle (1, 1, 3, 3) covers rows and columns 1 and 2.
TEST(PictureVersions, VersionOnePicturesPlay)
{
    // Size, frame (0, 0, 4, 4), version 1, PaintRect (1, 1, 3, 3), end.
    const std::vector<UInt8> v1 = { 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0x11, 0x01, 0x31, 0, 1, 0, 1, 0, 3, 0, 3, 0xFF };
    WorldScope w(4, 4);
    Rect dst = { 0, 0, 4, 4 };
    EXPECT_EQ(lv::play_picture_bytes(v1.data(), v1.size(), &dst), noErr);
    EXPECT_TRUE(WorldMatches("VersionOne", w.world(), { "....", ".##.", ".##.", "...." }));
}

TEST(PictureInterchange, ImageMagickDecodesOurIndexedBits)
{
    GWorldPtr grey = nullptr;
    Rect r = { 0, 0, 3, 12 };
    ASSERT_EQ(NewGWorld(&grey, 8, &r, GetCTable(40), nullptr, 0), noErr);
    auto* p = reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(grey)));
    long rb = GetPixRowBytes(GetGWorldPixMap(grey));
    // The indices run from 0 to 11 * 20 + 2 * 3 = 226. Through the reversed grey table they must
    // come out as levels 255 down to 29, so a lost or inverted table shows up at once.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x)
            p[y * rb + x] = UInt8(x * 20 + y * 3);
    WorldScope w(12, 3);
    PicHandle pic = OpenPicture(&r);
    CopyBits(GetPortBitMapForCopyBits(grey), GetPortBitMapForCopyBits(w.world()), &r, &r, srcCopy, nullptr);
    ClosePicture();
    std::string pict = temp_path("indexed.pict"), png = temp_path("indexed.png");
    ASSERT_EQ(WritePictFile(pict.c_str(), pic), noErr);
    ASSERT_TRUE(run("convert 'PICT:" + pict + "' 'PNG32:" + png + "' 2>/dev/null"));
    Image decoded;
    ASSERT_TRUE(read_png(png, decoded));
    Image expected(12, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            UInt32 v = 255 - UInt32(x * 20 + y * 3); // the grey table runs from white to black
            expected.at(x, y) = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    EXPECT_TRUE(ImagesMatch("ImageMagickDecodesIndexed", decoded.view(), expected.view(), 0, true));
    KillPicture(pic);
    DisposeGWorld(grey);
}

}

namespace {

TEST(PictureResources, GetPictureAndGetPixPatReadTheResourceChain)
{
    std::string path = test_output_dir() + "/pictures.rsrc";
    FSSpec fileSpec;
    OSErr e = lv::spec_from_path(path, &fileSpec);
    // The file need not exist yet: fnfErr is accepted because the spec is still used to create it.
    ASSERT_TRUE(e == noErr || e == fnfErr);
    // Clears what an earlier run left, so the lookups below find only what this test adds. The
    // result is ignored since there may be nothing to delete.
    FSpDelete(&fileSpec);
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("rsrc"), 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    WorldScope w(10, 10);
    Rect frame = { 0, 0, 10, 10 };
    PicHandle pic = OpenPicture(&frame);
    Rect r = { 2, 2, 5, 5 };
    PaintRect(&r);
    ClosePicture();
    // From here the handle belongs to the open resource file, so the test never calls KillPicture
    // on it; CloseResFile at the end releases it, and neither `pic` nor `loaded` may be used after
    // that.
    AddResource(pic, FOUR_CHAR_CODE("PICT"), 128, reinterpret_cast<const unsigned char*>("\0"));
    ASSERT_EQ(ResError(), noErr);
    PicHandle loaded = GetPicture(128);
    ASSERT_TRUE(loaded);
    DrawPicture(loaded, &frame);
    EXPECT_EQ(image_of(w.world()).at(3, 3), kBlack);
    EXPECT_FALSE(GetPicture(129));
    // ID 128 exists, but as a 'PICT'; the lookup has to respect the type as well as the number.
    EXPECT_FALSE(GetPixPat(128));
    CloseResFile(ref);
}

}

namespace {

struct TextLog {
    static inline std::vector<std::pair<std::string, Point>> seen;
    static void render(short count, const void* text, Point, Point)
    {
        Point at;
        // The renderer is not told where to draw; it reads the current port's pen. Playback must
        // therefore have moved the pen to the scaled position before it calls the renderer.
        GetPen(&at);
        seen.push_back({ std::string(static_cast<const char*>(text), std::size_t(count)), at });
    }
};

TEST(PictureText, TextIsRecordedAndPlayedThroughTheTextBottleneck)
{
    lv::set_text_renderer(TextLog::render);
    TextLog::seen.clear();
    WorldScope w(20, 20);
    Rect frame = { 0, 0, 20, 20 };
    PicHandle pic = OpenPicture(&frame);
    TextFont(21);
    TextSize(12);
    MoveTo(3, 15);
    lv::call_text_bottleneck(5, "Hello", Point { 1, 1 }, Point { 1, 1 });
    ClosePicture();
    EXPECT_TRUE(TextLog::seen.empty()); // recording draws nothing
    // Recording left the port at font 21. Changing it to 0 makes the recorded font differ from the
    // port's, so the check after playback can tell whether the setting was restored.
    TextFont(0);
    Rect dst = { 0, 0, 40, 40 };
    DrawPicture(pic, &dst);
    ASSERT_EQ(TextLog::seen.size(), 1u);
    EXPECT_EQ(TextLog::seen[0].first, "Hello");
    // The frame doubles from 20 to 40, which takes the recorded pen position (3, 15) to (6, 30).
    EXPECT_EQ(TextLog::seen[0].second.h, 6); // the location maps with the frame
    EXPECT_EQ(TextLog::seen[0].second.v, 30);
    EXPECT_EQ(GetPortTextFont(w.world()), 0); // playback leaves the port's text settings
    KillPicture(pic);
    // The renderer is global and would otherwise stay installed for the tests that follow.
    lv::set_text_renderer(nullptr);
}

}

namespace {

// A 'ppat' resource's bytes for a w × h pattern: 8-bit pixels through a table of
// `colors`, or 32-bit pixels (`colors` then holds the pixels themselves).
std::vector<UInt8> ppat_bytes(int w, int h, int depth, const std::vector<UInt8>& pixels, const std::vector<RGBColor>& colors)
{
    // Rows are packed without padding. For 5 by 3 pixels at 8 bits a row is 5 bytes, the data
    // starts at 28 + 50 = 78, the table at 78 + 15 = 93, and the whole takes 93 + 8 + 3 * 8 = 125
    // bytes.
    const long rowBytes = long(w) * depth / 8;
    const long dataOff = 28 + 50, tableOff = dataOff + rowBytes * h;
    std::vector<UInt8> b(std::size_t(tableOff + 8 + 8 * long(colors.size())), 0);
    lv::store_be16(&b[0], 1);
    lv::store_be32(&b[2], 28);
    lv::store_be32(&b[6], UInt32(dataOff));
    std::memset(&b[20], 0x55, 8);
    UInt8* m = &b[28];
    lv::store_be16(m + 4, UInt16(0x8000 | rowBytes));
    lv::store_be16(m + 10, UInt16(h));
    lv::store_be16(m + 12, UInt16(w));
    lv::store_be16(m + 32, UInt16(depth));
    lv::store_be32(m + 42, UInt32(tableOff));
    // `pixels` holds the pixel bytes at either depth and must be rowBytes * h long; anything more
    // would run into the colour table.
    std::copy(pixels.begin(), pixels.end(), b.begin() + dataOff);
    UInt8* t = &b[std::size_t(tableOff)];
    // The table stores its entry count less one, so `colors` needs at least one entry: an empty
    // one would be written as 0xFFFF.
    lv::store_be16(t + 6, UInt16(colors.size() - 1));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        UInt8* e = t + 8 + 8 * i;
        lv::store_be16(e, UInt16(i));
        lv::store_be16(e + 2, colors[i].red);
        lv::store_be16(e + 4, colors[i].green);
        lv::store_be16(e + 6, colors[i].blue);
    }
    return b;
}

struct ColourPatterns {
    PixPatHandle indexed = nullptr, direct = nullptr, plain = nullptr;
    ColourPatterns()
    {
        // Three colours over 5 × 3 pixels: no 8 × 8 pattern can stand in for it.
        const std::vector<UInt8> px = { 0, 1, 2, 1, 0, 2, 2, 1, 0, 1, 1, 0, 0, 2, 2 };
        std::vector<UInt8> bytes = ppat_bytes(5, 3, 8, px, { { 0xFFFF, 0, 0 }, { 0, 0x8000, 0 }, { 0x2000, 0x4000, 0xFFFF } });
        // `bytes` is reused for the next pattern and gone before anything is drawn, so the pattern
        // must not depend on it after this call.
        indexed = NewPixPatFromBytes(bytes.data(), long(bytes.size()));
        // Thirty-two direct colours over 8 × 4 pixels.
        std::vector<UInt8> deep;
        // Four bytes a pixel: an unused one, then red, green and blue. Pixel 20 is 0, 160, 155 and
        // 400 % 256 = 144.
        for (int i = 0; i < 32; ++i)
            for (UInt8 c : { UInt8(0), UInt8(i * 8), UInt8(255 - i * 5), UInt8(i * i % 256) })
                deep.push_back(c);
        // The pixels carry their own colours; the single black entry only satisfies ppat_bytes,
        // which needs a non-empty table.
        bytes = ppat_bytes(8, 4, 32, deep, { { 0, 0, 0 } });
        direct = NewPixPatFromBytes(bytes.data(), long(bytes.size()));
        plain = NewPixPat();
        RGBColor orange = { 0xFFFF, 0x9000, 0x1000 };
        MakeRGBPat(plain, &orange);
    }
    ~ColourPatterns()
    {
        DisposePixPat(indexed);
        DisposePixPat(direct);
        DisposePixPat(plain);
    }
    // Fills, pen and background patterns of every kind, and a plain pattern after them.
    void draw() const
    {
        Rect a = { 1, 1, 14, 20 }, b = { 2, 22, 18, 39 }, c = { 20, 1, 30, 25 }, d = { 16, 28, 38, 39 }, e = { 32, 2, 39, 24 };
        FillCRect(&a, indexed);
        FillCOval(&b, direct);
        PenPixPat(plain);
        PaintRect(&c);
        PenNormal();
        // EraseRect paints with the background pattern, so this takes the colour pattern through a
        // third route after fill and pen. The plain pattern set afterwards must replace it fully.
        BackPixPat(indexed);
        EraseRect(&d);
        Pattern white {};
        BackPat(&white);
        Pattern gray;
        FillRect(&e, GetQDGlobalsGray(&gray));
        FillCRect(&a, indexed); // the same pattern again: written once
    }
};

// The world is needed only as a port to record in; its pixels are not looked at.
std::vector<UInt8> colour_pattern_picture(const ColourPatterns& pats)
{
    WorldScope w(40, 40);
    Rect frame = { 0, 0, 40, 40 };
    PicHandle pic = OpenPicture(&frame);
    pats.draw();
    ClosePicture();
    std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*pic), reinterpret_cast<UInt8*>(*pic) + GetHandleSize(pic));
    KillPicture(pic);
    return bytes;
}

}

// A picture of colour patterns plays back as they were drawn, and leaves the port's own
// patterns as they were.
TEST(PictureColourPatterns, PlaybackDrawsTheColourPatterns)
{
    ColourPatterns pats;
    ASSERT_TRUE(pats.indexed && pats.direct && pats.plain);
    Image direct;
    {
        WorldScope w(40, 40);
        pats.draw();
        direct = image_of(w.world());
    }
    const std::vector<UInt8> bytes = colour_pattern_picture(pats);
    WorldScope w(40, 40);
    PixPatHandle before = NewPixPat();
    RGBColor green = { 0, 0xFFFF, 0 };
    MakeRGBPat(before, &green);
    // A green pen pattern set before playback, unlike any in the picture, makes it visible if
    // playback leaves one of its own patterns behind.
    PenPixPat(before);
    Rect dst = { 0, 0, 40, 40 };
    ASSERT_EQ(lv::play_picture_bytes(bytes.data(), bytes.size(), &dst), noErr);
    const Image played = image_of(w.world());
    write_png(test_output_dir() + "/colour-patterns-played.png", played.view());
    EXPECT_TRUE(ImagesMatch("PictureColourPatterns", played.view(), direct.view()));
    // Painted only after `played` was copied out, so the probe cannot disturb the comparison
    // above.
    Rect probe = { 39, 39, 40, 40 };
    PaintRect(&probe);
    EXPECT_EQ(image_of(w.world()).at(39, 39), 0xFF00FF00u) << "the port's pen pattern comes back";
    // Takes the green pattern off the pen before it is disposed on the next line.
    PenNormal();
    DisposePixPat(before);
}

TEST(PictureColourPatterns, TruncatedOrOverstatedPatternDataIsRefused)
{
    ColourPatterns pats;
    std::vector<UInt8> bytes = colour_pattern_picture(pats);
    expect_every_truncation_refused(bytes);
    WorldScope w(40, 40);
    Rect dst = { 0, 0, 40, 40 };
    // The first colour pattern claims 4000 rows of 4000 pixels: refused at the picture's end.
    const UInt8 fillPixPat[] = { 0x00, 0x14, 0x00, 0x01 };
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(fillPixPat), std::end(fillPixPat));
    ASSERT_NE(at, bytes.end());
    // Skips the four matched bytes, opcode and pattern type, and the eight bytes of the plain
    // pattern, to reach the map's rowBytes. Its bounds follow, with bottom at +6 and right at +8.
    const std::size_t map = std::size_t(at - bytes.begin()) + 4 + 8;
    // The top bit marks a pixel map, so the word becomes 0x8FA0. At a byte a pixel the map now
    // claims 16,000,000 bytes, far more than the picture holds.
    lv::store_be16(&bytes[map], 0x8000 | 4000);
    lv::store_be16(&bytes[map + 6], 4000);
    lv::store_be16(&bytes[map + 8], 4000);
    EXPECT_EQ(lv::check_picture_bytes(bytes.data(), bytes.size()), pictureDataErr);
    EXPECT_EQ(lv::play_picture_bytes(bytes.data(), bytes.size(), &dst), pictureDataErr);
}
