// orv-stream-decode as a user runs it: a stream file in, a summary out, every plane of every page
// written as PBM (and PNG) files; a malformed stream gives exit status 1 and the fault's offset.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <fstream>

#include "tools/stream-decoder/StreamBuilder.h"
#include "support/BitPlanes.h"
#include "support/CompressLibrary.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

namespace {

using orvtest::StreamBuilder;

// The program's exit status, or -1 when it did not exit normally, with its standard output and
// standard error read back from files.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

RunResult RunDecoder(const orvtest::ScratchDir& dir, const std::string& arguments)
{
    // The shell first changes into the scratch directory, so relative input names and output
    // prefixes resolve there, and both output streams go to out.txt and err.txt in it.
    const std::string command =
        "cd '" + dir.path() + "' && '" ORV_STREAM_DECODE_PATH "' " + arguments + " >out.txt 2>err.txt";
    RunResult result;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status. WEXITSTATUS is read only when WIFEXITED holds, so a
    // process ended by a signal leaves -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = orvtest::ReadWholeFile(dir / "out.txt");
    result.err = orvtest::ReadWholeFile(dir / "err.txt");
    return result;
}

void WriteStream(const orvtest::ScratchDir& dir, const std::string& name, const StreamBuilder& stream)
{
    // The stream bytes are copied into a string for the scratch directory's file writer.
    dir.WriteFile(name, std::string(stream.bytes().begin(), stream.bytes().end()));
}

// The PNG's pixels, one byte each (0 black, 255 white), through libpng's simplified reader.
std::vector<uint8_t> ReadPngGray(const std::string& path, unsigned& width, unsigned& height)
{
    // The simplified reader needs a zeroed png_image that carries PNG_IMAGE_VERSION.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        // On a failed open the vector stays empty, and width and height keep whatever the caller
        // set.
        return pixels;
    }
    // Asking for PNG_FORMAT_GRAY makes libpng return one 8-bit byte per pixel, so PNG_IMAGE_SIZE
    // is width times height.
    image.format = PNG_FORMAT_GRAY;
    pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use the packed row width. On failure the pixels are cleared,
    // and the caller's size check then fails.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        pixels.clear();
    }
    width = image.width;
    height = image.height;
    png_image_free(&image);
    return pixels;
}

TEST(DecoderProgram, WritesEveryPlaneAsPbmAndPng)
{
    orvtest::CompressLibrary lib;
    ASSERT_NE(lib.entry(), nullptr) << lib.error();
    orvtest::TestPage mono{21, 30, {orvtest::MakePlane(orvtest::PlanePattern::TextLike, 21, 30, 1)}};
    // 21 dots make 3 bytes a row, so byte 0 is dots 0 to 7 of row 0, and 0xC3 sets four of them.
    mono.planes[0][0] = 0xC3;  // some ink in the first row, whatever the pattern drew
    orvtest::TestPage colour{16, 8, {}};
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        colour.planes.push_back(orvtest::MakePlane(orvtest::PlanePattern::Noise, 16, 8, seed));
    }
    StreamBuilder stream;
    stream.JobStart().PageHeader(21, 30);
    orvtest::AppendPageBlocks(stream, lib.entry(), mono, 16);
    stream.PageEnd(1).PageHeader(16, 8);
    orvtest::AppendPageBlocks(stream, lib.entry(), colour, 16);
    stream.PageEnd(15).JobEnd();

    orvtest::ScratchDir dir;
    WriteStream(dir, "job.prn", stream);
    // The "-o out" argument sets the prefix of the output files, as the names
    // out-page001-black.pbm and out-page002-cyan show.
    const RunResult run = RunDecoder(dir, "-o out --png job.prn");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("@PJL ENTER LANGUAGE=GDI"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 pages, stream complete"), std::string::npos) << run.out;

    // PBM: "P4", width and height, then the rows as the plane holds them (a set bit is black).
    const std::string header = "P4\n21 30\n";
    // The PBM body must equal the plane bytes unchanged, 3 bytes times 30 rows after the header.
    EXPECT_EQ(orvtest::ReadWholeFile(dir / "out-page001-black.pbm"),
              header + std::string(mono.planes[0].begin(), mono.planes[0].end()));
    // The same order as colour.planes, so names[i] labels plane i.
    const char* names[4] = {"cyan", "magenta", "yellow", "black"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const std::string path = dir / (std::string("out-page002-") + names[i]);
        EXPECT_EQ(orvtest::ReadWholeFile(path + ".pbm"),
                  "P4\n16 8\n" + std::string(colour.planes[i].begin(), colour.planes[i].end()));
        unsigned width = 0, height = 0;
        const std::vector<uint8_t> pixels = ReadPngGray(path + ".png", width, height);
        ASSERT_EQ(pixels.size(), 16u * 8u);
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                // For x=10, y=3 the dot is in byte 3*2+1=7 under the mask 0x80>>2=0x20. A set bit
                // must come out as a black pixel 0, and a clear bit as white 255.
                const bool ink = colour.planes[i][y * 2 + x / 8] & (0x80 >> (x % 8));
                ASSERT_EQ(pixels[y * 16 + x], ink ? 0 : 255) << x << "," << y;
            }
        }
    }
    std::ifstream none(dir / "out-page001-cyan.pbm");
    // Opening a file that was never written leaves the stream not good.
    EXPECT_FALSE(none.good()) << "a monochrome page has only its black plane";
}

TEST(DecoderProgram, MalformedStreamExitsWithOneAndTheOffset)
{
    StreamBuilder stream;
    stream.JobStart().Text("\033&z5Q");
    orvtest::ScratchDir dir;
    WriteStream(dir, "bad.prn", stream);
    const RunResult run = RunDecoder(dir, "bad.prn");
    EXPECT_EQ(run.status, 1);
    // The command "\033&z5Q" is 5 bytes long, so it starts 5 bytes before the end of the stream.
    const std::string offset = std::to_string(stream.size() - 5);
    EXPECT_NE(run.err.find("malformed stream at offset " + offset), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unknown command ESC&z5Q"), std::string::npos) << run.err;
}

TEST(DecoderProgram, UsageAndMissingFileExitWithTwo)
{
    orvtest::ScratchDir dir;
    // No arguments, an unknown option and a missing file must each give 2, apart from the 1 used
    // for a malformed stream.
    EXPECT_EQ(RunDecoder(dir, "").status, 2);
    EXPECT_EQ(RunDecoder(dir, "--bogus job.prn").status, 2);
    EXPECT_EQ(RunDecoder(dir, "missing.prn").status, 2);
}

}  // namespace
