/*
 * Writes a handle to a file with a picture header, reads the whole file back, and then tries the
 * same reads on a file that does not exist. Everything happens in a fresh temporary folder,
 * removed at the end.
 */
#include "documents/WholeFiles.h"
#include "platform/files/PackageSwap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

TEST(WholeFiles, HandleWrittenWithPictureHeaderReadsBackWhole)
{
    char tmpl[] = "/tmp/lv-whole-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    const std::string path = std::string(tmpl) + "/picture.pict";
    FileReplyRec reply {};
    // fnfErr still leaves a usable spec, which the write below needs to create the file.
    ASSERT_EQ(lv::spec_from_path(path, &reply.sfFile), fnfErr) << "not written yet";
    Handle h = NewHandle(100);
    for (int i = 0; i < 100; ++i)
        (*h)[i] = char(i);
    ASSERT_EQ(WriteHandleToFile(h, &reply, FOUR_CHAR_CODE("PICT"), FOUR_CHAR_CODE("ZQLX"), true), noErr);
    SInt32 length = 0;
    ASSERT_EQ(GetReplyFileLength(&reply, &length), noErr);
    // The header takes 512 bytes ahead of the 100 bytes of data.
    EXPECT_EQ(length, 612);
    // Starts empty: the read has to grow the handle to the file's length.
    Handle back = NewHandle(0);
    ASSERT_EQ(ReadWholeFileFromReply(back, &reply), noErr);
    ASSERT_EQ(GetHandleSize(back), 612);
    EXPECT_EQ((*back)[0], 0);
    EXPECT_EQ(std::memcmp(*back + 512, *h, 100), 0);
    FInfo info {};
    ASSERT_EQ(FSpGetFInfo(&reply.sfFile, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("PICT"));

    // A file that is missing answers its error and leaves the handle alone.
    FileReplyRec missing {};
    EXPECT_EQ(lv::spec_from_path(std::string(tmpl) + "/missing", &missing.sfFile), fnfErr);
    EXPECT_EQ(GetReplyFileLength(&missing, &length), fnfErr);
    // The 612 from the earlier call must not survive a failure.
    EXPECT_EQ(length, 0);
    EXPECT_NE(ReadWholeFileFromReply(back, &missing), noErr);
    EXPECT_EQ(GetHandleSize(back), 612);
    DisposeHandle(h);
    DisposeHandle(back);
    EXPECT_EQ(lv::delete_item_recursively(tmpl), noErr);
}

}
