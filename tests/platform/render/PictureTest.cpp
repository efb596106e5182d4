// Reading PNG files: what writePng wrote comes back pixel for pixel; a bad file says which and why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/Picture.h"

namespace dl {
namespace {

TEST(ReadPng, ReadsBackWhatWasWrittenRowZeroOnTop) {
    PixelImage out;
    out.width = 3;
    out.height = 2;
    // The alpha values 128 and 0 matter: a reader or writer that multiplied colour by alpha, or
    // dropped the colour of clear pixels, would change these bytes.
    out.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 128,  // top row
                10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  0};
    const std::string path = ::testing::TempDir() + "readback.png";
    ASSERT_TRUE(writePng(path, out));
    PixelImage in;
    std::string error;
    ASSERT_TRUE(readPng(path, in, error)) << error;
    EXPECT_EQ(in.width, 3);
    EXPECT_EQ(in.height, 2);
    EXPECT_EQ(in.rgba, out.rgba);
}

TEST(ReadPng, ABadFileIsRefusedNamingIt) {
    const std::string dir = ::testing::TempDir();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // readPng opens it.
    std::ofstream(dir + "text.png") << "not a picture";
    for (const std::string& path : {dir + "text.png", dir + "missing.png", dir}) {
        PixelImage in;
        std::string error;
        EXPECT_FALSE(readPng(path, in, error)) << path;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + 2) << "and why";
        // A refused file leaves the picture empty.
        EXPECT_EQ(in.width, 0);
    }
}

}  // namespace
}  // namespace dl
