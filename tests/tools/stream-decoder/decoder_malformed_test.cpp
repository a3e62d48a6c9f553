// A malformed stream is reported with the offset where it stops making sense and what was
// expected there, and never crashes the decoder, whatever the damage.
#include <gtest/gtest.h>

#include <functional>

#include "tools/stream-decoder/StreamBuilder.h"
#include "support/BitPlanes.h"
#include "support/CompressLibrary.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"
#include "tools/stream-decoder/lib/StreamSummary.h"

namespace {

using orvdecode::DecodedStream;
using orvtest::StreamBuilder;

// Decodes a whole byte vector. Each case and the damage test go through here, while the truncation
// test calls DecodeStream itself so that it can pass a shorter length.
DecodedStream Decode(const std::vector<uint8_t>& bytes)
{
    return orvdecode::DecodeStream(bytes.data(), bytes.size());
}

// A valid JBIG image of `rows` rows of a text-like plane `width` dots wide.
std::vector<uint8_t> JbigRows(PFNCOMPRESS compress, unsigned width, unsigned rows)
{
    // The plane is rebuilt with seed 5 on every call, so the same width and row count always give
    // the same image. The output room is the raw plane size plus 256 bytes.
    static std::vector<uint8_t> plane;
    plane = orvtest::MakePlane(orvtest::PlanePattern::TextLike, width, rows, 5);
    orvtest::CompressCall call(plane.data(), width, rows, plane.size() + 256);
    // Any status other than COMPRESS_OK gives an empty image instead of stopping the test here.
    return call.Run(compress) == COMPRESS_OK ? call.Written() : std::vector<uint8_t>{};
}

// One damaged stream, and the exact byte offset at which the decoder must report its fault.
struct Built {
    std::vector<uint8_t> bytes;
    size_t offset;  // where the fault must be reported
};

class DecoderMalformed : public ::testing::Test {
protected:
    // The ASSERT stops every test of the fixture when the compression library has no entry point,
    // and prints the library's own error text.
    void SetUp() override { ASSERT_NE(m_lib.entry(), nullptr) << m_lib.error(); }
    PFNCOMPRESS compress() const { return m_lib.entry(); }

    // A stream up to the raster window of a 16 x 4 page, ready for its blocks.
    static StreamBuilder PageOpen()
    {
        // A 16-dot width makes 2 bytes a row, so a complete 4-row plane of this page is 8 bytes,
        // the size of fourRows in the first test.
        StreamBuilder s;
        s.JobStart().PageHeader(16, 4);
        return s;
    }

private:
    orvtest::CompressLibrary m_lib;
};

TEST_F(DecoderMalformed, FaultIsReportedWithItsOffsetAndWhatWasExpected)
{
    // Four rows of the page that PageOpen starts: 4 rows times 2 bytes gives 8 bytes.
    const std::vector<uint8_t> fourRows(8, 0x55);
    const PFNCOMPRESS lib = compress();
    struct Case {
        const char* name;
        std::function<Built()> build;
        const char* expected;  // part of the message
    };
    // Most cases take the builder's size just before they append the damaging bytes, so the
    // expected offset is the first byte the decoder cannot accept. Cases that fail at the end of
    // the stream use the full size instead.
    const Case cases[] = {
        {"empty stream",
         [] {
             // An empty stream must be faulted at offset 0, before any byte is read.
             return Built{{}, 0};
         },
         "start with the UEL"},
        {"PJL before the UEL",
         [] {
             StreamBuilder s;
             s.Pjl("@PJL SET COPIES=1");
             return Built{s.bytes(), 0};
         },
         "start with the UEL"},
        {"text that is no PJL line",
         [] {
             StreamBuilder s;
             s.Uel();
             const size_t at = s.size();
             s.Text("HELLO\n");
             return Built{s.bytes(), at};
         },
         "expected a PJL line"},
        {"PJL line without its line end",
         [] {
             StreamBuilder s;
             s.Uel().Text("@PJL SET COPIES=1");
             // The line end is missing, so the fault lies at the end of the stream and the offset
             // equals the full length.
             return Built{s.bytes(), s.size()};
         },
         "expected the line end"},
        {"control byte inside a PJL line",
         [] {
             StreamBuilder s;
             s.Uel().Text("@PJL SET");
             // The fault is expected at the ESC, the first byte that is not text, and not at the
             // start of the line.
             const size_t at = s.size();
             s.Text("\033E\n");
             return Built{s.bytes(), at};
         },
         "PJL line: expected text"},
        {"PJL line of 5000 bytes",
         [] {
             StreamBuilder s;
             s.Uel();
             const size_t at = s.size();
             s.Text("@PJL COMMENT " + std::string(5000, 'x') + "\n");
             // The fault is placed 4096 bytes into the line, where the length limit runs out, and
             // not at the line's start.
             return Built{s.bytes(), at + 4096};
         },
         "within 4096 bytes"},
        {"another language",
         [] {
             StreamBuilder s;
             s.Uel();
             const size_t at = s.size();
             s.Pjl("@PJL ENTER LANGUAGE=PCL");
             // The PJL line itself is faulted, at the end of the UEL, because it names a language
             // other than GDI.
             return Built{s.bytes(), at};
         },
         "@PJL ENTER LANGUAGE=GDI"},
        {"text in the GDI section",
         [] {
             StreamBuilder s;
             s.JobStart();
             const size_t at = s.size();
             s.Text("A");
             return Built{s.bytes(), at};
         },
         "expected an escape sequence"},
        {"unknown command",
         [] {
             StreamBuilder s;
             s.JobStart();
             const size_t at = s.size();
             s.Text("\033&z5Q");
             return Built{s.bytes(), at};
         },
         "unknown command ESC&z5Q"},
        {"escape cut short",
         [] {
             StreamBuilder s;
             s.JobStart().Text("\033*r");
             // The escape stops after "r", so the decimal value it still needs would begin at the
             // end of the stream.
             return Built{s.bytes(), s.size()};
         },
         "expected a decimal value, found end of stream"},
        {"value without letter",
         [] {
             StreamBuilder s;
             s.JobStart().Text("\033*r12");
             const size_t at = s.size();
             s.Text("\n");
             // The newline after the value 12 is the byte where a command letter was expected.
             return Built{s.bytes(), at};
         },
         "expected a command letter"},
        {"ten-digit value",
         [] {
             StreamBuilder s;
             s.JobStart().Text("\033*r");
             const size_t at = s.size();
             s.Text("1234567890S");
             // Nine digits are accepted, and the fault sits on the tenth digit, at + 9.
             return Built{s.bytes(), at + 9};
         },
         "at most 9 digits"},
        {"raster width 0",
         [] {
             StreamBuilder s;
             s.JobStart().Text("\033*r");
             const size_t at = s.size();
             s.Text("0S");
             // The range check is reported at the first character of the value, so here the offset
             // points at the 0 and not at the letter S.
             return Built{s.bytes(), at};
         },
         "raster width: expected 1 to 65535, found 0"},
        {"raster height negative",
         [] {
             StreamBuilder s;
             s.JobStart().Text("\033*r");
             const size_t at = s.size();
             s.Text("-5T");
             // The minus sign is where the out-of-range value starts, and the offset points there.
             return Built{s.bytes(), at};
         },
         "raster height: expected 1 to"},
        {"block before the raster window",
         [&] {
             // JobStart without PageHeader: the block's command comes before any raster width has
             // been given. The lambda takes fourRows by reference through [&].
             StreamBuilder s;
             s.JobStart();
             const size_t at = s.size();
             s.RasterBlock(fourRows, true, true, false, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected the raster width"},
        {"page too large for the decoder",
         [] {
             StreamBuilder s;
             // 65535 dots make 8192 bytes a row, and 100000 rows make about 819 million bytes,
             // above the decoder's 64 MiB limit. The header itself is accepted and the fault falls
             // on the first block.
             s.JobStart().PageHeader(65535, 100000);
             const size_t at = s.size();
             s.RasterBlock({0}, true, true, false, 1, 0);
             return Built{s.bytes(), at};
         },
         "64 MiB"},
        {"raster block command with a value",
         [] {
             StreamBuilder s = PageOpen();
             const size_t at = s.size();
             // The raster block command must carry the value 0, and any other value is faulted at
             // the start of the command.
             s.Text("\033*b5W");
             return Built{s.bytes(), at};
         },
         "ESC*b0W"},
        {"header cut short",
         [] {
             StreamBuilder s = PageOpen();
             s.Text("\033*b0W");
             // Only 10 header bytes follow the 5-byte ESC*b0W, so the fault sits where the 16-byte
             // header would begin.
             const size_t at = s.size();
             s.Text(std::string(10, '\0'));
             return Built{s.bytes(), at};
         },
         "expected a 16-byte header, found 10"},
        {"data length past the end",
         [&] {
             StreamBuilder s = PageOpen();
             // Offsets inside a block count the 5 bytes of ESC*b0W and then the 16-byte header, so
             // the data starts at + 21. Here 9 data bytes are declared, but fourRows holds only 8.
             const size_t at = s.size() + 5 + 16;
             s.RasterBlockRaw(fourRows, 9, 1, 1, 0, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected 9 data bytes, found 8"},
        {"unknown compression",
         [&] {
             StreamBuilder s = PageOpen();
             // Compression 5 is passed raw, and the fault is expected at header byte 8.
             const size_t at = s.size() + 5 + 8;
             s.RasterBlockRaw(fourRows, 8, 1, 1, 5, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected compression 0 or 11, found 5"},
        {"plane 4",
         [&] {
             StreamBuilder s = PageOpen();
             // The plane number is checked at header byte 14, so plane 4 is reported there.
             const size_t at = s.size() + 5 + 14;
             s.RasterBlock(fourRows, true, true, false, 4, 4);
             return Built{s.bytes(), at};
         },
         "expected plane 0 to 3, found 4"},
        {"no rows",
         [&] {
             StreamBuilder s = PageOpen();
             // A row count of 0 is reported at header byte 10.
             const size_t at = s.size() + 5 + 10;
             s.RasterBlock(fourRows, true, true, false, 0, 0);
             return Built{s.bytes(), at};
         },
         "expected at least one row"},
        {"band flag 2",
         [&] {
             StreamBuilder s = PageOpen();
             // The band flag value 2 is passed raw and is faulted at header byte 4.
             const size_t at = s.size() + 5 + 4;
             s.RasterBlockRaw(fourRows, 8, 0, 2, 0, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected 0 or 1 in byte 4"},
        {"reserved byte set",
         [&] {
             StreamBuilder s = PageOpen();
             const size_t at = s.size() + 5 + 5;
             s.RasterBlock(fourRows, true, true, false, 4, 0);
             // The block is built valid first, and then header byte 5 of the finished stream is
             // set to 1 through the builder's bytes.
             s.bytes()[at] = 1;
             return Built{s.bytes(), at};
         },
         "expected 0 in byte 5"},
        {"raw length not rows times row bytes",
         [] {
             StreamBuilder s = PageOpen();
             // The block has 7 data bytes where 4 rows of 2 bytes need 8, so the fault is at the
             // first data byte.
             const size_t at = s.size() + 5 + 16;
             s.RasterBlock(std::vector<uint8_t>(7, 0), true, true, false, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected 4 rows of 2 bytes (8), found 7 bytes"},
        {"rows past the page height",
         [] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(std::vector<uint8_t>(6, 0), true, false, false, 3, 0);
             // The offset is taken after the first block, of 3 rows, so it points at the second
             // block's row count at header byte 10. Only 1 of the 4 rows is left, and that block
             // asks for 2.
             const size_t at = s.size() + 5 + 10;
             s.RasterBlock(std::vector<uint8_t>(4, 0), false, true, false, 2, 0);
             return Built{s.bytes(), at};
         },
         "expected at most 1 rows (plane black has 3 of the page's 4), found 2"},
        {"JBIG block shorter than its header",
         [] {
             StreamBuilder s = PageOpen();
             const size_t at = s.size() + 5 + 16;
             // The JBIG flag is set, but only 12 bytes of data follow, fewer than the 20-byte JBIG
             // header.
             s.RasterBlock(std::vector<uint8_t>(12, 0), true, true, true, 4, 0);
             return Built{s.bytes(), at};
         },
         "20-byte JBIG header"},
        {"JBIG image of another width",
         [lib] {
             StreamBuilder s;
             s.JobStart().PageHeader(24, 4);
             // A 16-dot JBIG image is placed on a 24-dot page. The width is checked at byte 4 of
             // the JBIG header, and in the next case the height is checked at byte 8.
             const size_t at = s.size() + 5 + 16 + 4;
             s.RasterBlock(JbigRows(lib, 16, 4), true, true, true, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected the image width 24 (the raster width), found 16"},
        {"JBIG image of other rows than the block",
         [lib] {
             StreamBuilder s = PageOpen();
             const size_t at = s.size() + 5 + 16 + 8;
             s.RasterBlock(JbigRows(lib, 16, 3), true, true, true, 4, 0);
             return Built{s.bytes(), at};
         },
         "expected the image height 4 (the block's rows), found 3"},
        {"JBIG data cut short",
         [lib] {
             StreamBuilder s;
             s.JobStart().PageHeader(400, 200);
             std::vector<uint8_t> jbig = JbigRows(lib, 400, 200);
             // Halving the data of a 400 by 200 image leaves it ending before its last row. The
             // fault is expected at the end of what remains, just past the truncated data.
             jbig.resize(jbig.size() / 2);
             const size_t at = s.size() + 5 + 16 + jbig.size();
             s.RasterBlock(jbig, true, true, true, 200, 0);
             return Built{s.bytes(), at};
         },
         "ends before its last row"},
        {"bytes after the JBIG image",
         [lib] {
             StreamBuilder s = PageOpen();
             std::vector<uint8_t> jbig = JbigRows(lib, 16, 4);
             // The offset is taken before the two zero bytes are appended, so it marks the first
             // byte past the image.
             const size_t at = s.size() + 5 + 16 + jbig.size();
             jbig.push_back(0);
             jbig.push_back(0);
             s.RasterBlock(jbig, true, true, true, 4, 0);
             return Built{s.bytes(), at};
         },
         "found 2 more bytes"},
        {"page end without blocks",
         [] {
             StreamBuilder s = PageOpen();
             // A page end that follows the header directly is itself the fault.
             const size_t at = s.size();
             s.PageEnd(0);
             return Built{s.bytes(), at};
         },
         "expected the page's raster blocks"},
        {"page end before all rows",
         [] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(std::vector<uint8_t>(6, 0), true, false, false, 3, 0);
             const size_t at = s.size();
             // A page end after only 3 of the 4 rows is faulted at its own start.
             s.PageEnd(1);
             return Built{s.bytes(), at};
         },
         "expected 4 rows in plane black, found 3"},
        {"colour page without its black plane",
         [&] {
             StreamBuilder s = PageOpen();
             // Only planes 1 to 3 are sent. Plane 0, the black plane, is never sent, so the page
             // end for four planes is faulted.
             for (unsigned plane : {1u, 2u, 3u})
                 s.RasterBlock(fourRows, false, true, false, 4, plane);
             const size_t at = s.size();
             s.PageEnd(15);
             return Built{s.bytes(), at};
         },
         "expected the four planes, plane black is missing"},
        {"raster width changed inside a page",
         [&] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(fourRows, true, false, false, 4, 0);
             const size_t at = s.size();
             // A new raster width arrives after a block but before the page end, and it is faulted
             // where it starts.
             s.Text("\033*r32S");
             return Built{s.bytes(), at};
         },
         "raster width changes before the page end"},
        {"UEL inside a page",
         [&] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(fourRows, true, true, false, 4, 0);
             const size_t at = s.size();
             // The UEL is faulted at its start, because page 1 has its blocks but no page end.
             s.Uel();
             return Built{s.bytes(), at};
         },
         "page 1: expected its page end (ESC&&#R) before the UEL"},
        {"stream ends inside a page",
         [&] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(fourRows, true, true, false, 4, 0);
             // The page has all its rows but no page end, so the fault lies at the end of the
             // stream.
             return Built{s.bytes(), s.size()};
         },
         "stream ends inside page 1"},
        {"stream ends in the GDI section",
         [&] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(fourRows, true, true, false, 4, 0).PageEnd(1);
             // The page is closed, but the UEL that ends the GDI section never comes.
             return Built{s.bytes(), s.size()};
         },
         "expected the UEL"},
        {"stream ends after the end-of-job line",
         [&] {
             StreamBuilder s = PageOpen();
             s.RasterBlock(fourRows, true, true, false, 4, 0).PageEnd(1).Uel();
             // The end-of-job line is present, but the closing UEL after it is not, so the fault
             // is at the very end.
             s.Text("@PJL EOJ\n");
             return Built{s.bytes(), s.size()};
         },
         "without the closing UEL"},
    };
    // Every case must fail, must report exactly the built offset, and must contain the expected
    // words. SCOPED_TRACE names the case in any failure, and the full message is printed next to
    // the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Built built = c.build();
        const DecodedStream decoded = Decode(built.bytes);
        ASSERT_FALSE(decoded.ok());
        // The error is read only after ASSERT_FALSE has confirmed a failure, because the ASSERT
        // ends the test first on success.
        EXPECT_EQ(decoded.error->offset, built.offset) << decoded.error->message;
        EXPECT_NE(decoded.error->message.find(c.expected), std::string::npos) << decoded.error->message;
    }
}

TEST_F(DecoderMalformed, PagesBeforeTheFaultAreKept)
{
    StreamBuilder s = PageOpen();
    // One complete 4-row page of 0x0F bytes, then three bytes of plain text, which the GDI section
    // rejects.
    s.RasterBlock(std::vector<uint8_t>(8, 0x0F), false, true, false, 4, 0).PageEnd(1);
    s.Text("bad");
    const DecodedStream decoded = Decode(s.bytes());
    ASSERT_FALSE(decoded.ok());
    ASSERT_EQ(decoded.pages.size(), 1u);
    // The page decoded before the fault comes back whole, next to the error.
    EXPECT_EQ(*decoded.pages[0].planes[0], std::vector<uint8_t>(8, 0x0F));
    // The summary text must carry the error as well as the kept page.
    EXPECT_NE(orvdecode::FormatSummary(decoded).find("error at offset"), std::string::npos);
}

// A real two-page job (monochrome JBIG, colour with JBIG and raw blocks) to damage.
std::vector<uint8_t> SampleJob(PFNCOMPRESS compress)
{
    // A 96 by 40 monochrome page with a single plane, and a 40 by 24 colour page with four
    // differently patterned planes, both sent in 16-row bands.
    orvtest::TestPage mono{96, 40, {orvtest::MakePlane(orvtest::PlanePattern::TextLike, 96, 40, 1)}};
    orvtest::TestPage colour{40, 24, {}};
    for (auto pattern : {orvtest::PlanePattern::Dither, orvtest::PlanePattern::Noise, orvtest::PlanePattern::Empty,
                         orvtest::PlanePattern::Sparse}) {
        colour.planes.push_back(orvtest::MakePlane(pattern, 40, 24, 2));
    }
    StreamBuilder s;
    s.JobStart().PageHeader(96, 40);
    orvtest::AppendPageBlocks(s, compress, mono, 16);
    s.PageEnd(1).PageHeader(40, 24);
    orvtest::AppendPageBlocks(s, compress, colour, 16);
    s.PageEnd(15).JobEnd();
    return s.bytes();
}

TEST_F(DecoderMalformed, EveryTruncationIsReported)
{
    // A job cut anywhere is malformed, except right after one of its UELs outside the GDI
    // section: the first one, and the one that ends the GDI section, before the end-of-job line.
    const std::vector<uint8_t> job = SampleJob(compress());
    // The undamaged job must decode, so that any fault seen below comes only from the cut.
    ASSERT_TRUE(Decode(job).ok());
    const std::string text(job.begin(), job.end());
    // The UEL, ESC%-12345X, is 9 bytes long, so the first one ends at 9.
    const size_t afterFirstUel = 9;
    // The last UEL that is followed by the end-of-job line is the one that closes the GDI section.
    // Adding its 9 bytes gives the length just after it.
    const size_t afterGdiEnd = text.rfind("\033%-12345X@PJL EOJ") + 9;
    // Every length from 0 up to one short of the full job is tried, and length 0 is the empty
    // stream.
    for (size_t length = 0; length < job.size(); ++length) {
        const DecodedStream decoded = orvdecode::DecodeStream(job.data(), length);
        if (length == afterFirstUel || length == afterGdiEnd) {
            EXPECT_TRUE(decoded.ok()) << "prefix of " << length << " bytes";
            continue;
        }
        ASSERT_FALSE(decoded.ok()) << "prefix of " << length << " bytes";
        // A reported fault never lies past the end of the cut.
        EXPECT_LE(decoded.error->offset, length);
    }
}

TEST_F(DecoderMalformed, DamagedBytesNeverCrashTheDecoder)
{
    // Every byte of the job replaced by a few values: the decoder answers (a page set or a fault
    // inside the stream) and stays within the stream, as the sanitizer build checks.
    const std::vector<uint8_t> job = SampleJob(compress());
    // Counts the damaged copies that fail. Each byte is tried with 4 values, so 4 times job.size()
    // decodes run.
    size_t faults = 0;
    for (size_t i = 0; i < job.size(); ++i) {
        // 0x00 and 0xFF are the extremes, the XOR flips only the lowest bit, and 0x1B is ESC,
        // which starts an escape sequence. A value equal to the original byte leaves the job
        // undamaged.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(job[i] ^ 0x01), uint8_t(0x1B)}) {
            std::vector<uint8_t> damaged = job;
            damaged[i] = value;
            const DecodedStream decoded = Decode(damaged);
            if (!decoded.ok()) {
                ++faults;
                // When a fault is reported, its offset must lie within the damaged stream, at most
                // its length.
                EXPECT_LE(decoded.error->offset, damaged.size());
            }
        }
    }
    // At least one damaged copy must be caught, so the loop did reach fault reporting.
    EXPECT_GT(faults, 0u);
}

}  // namespace
