// The compression library stays inside the output size it is given, answers with fewer rows (an
// image of its own, decodable as it stands) or a failure when the rows do not fit, and refuses a
// malformed parameter block without writing anything.
#include <gtest/gtest.h>

#include "platform/compress/JbigImage.h"
#include "support/BitPlanes.h"
#include "support/CompressLibrary.h"

namespace {

using orvtest::CompressCall;
using orvtest::PlanePattern;

// Fixture for the limit tests: SetUp stops each test when the library entry point could not be
// found and reports the library's error text; compress() hands every test the same entry point.
class CompressLimits : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(m_lib.entry(), nullptr) << m_lib.error(); }
    PFNCOMPRESS compress() const { return m_lib.entry(); }

    // Checks one answer against the contract: inside the buffer, and on success a JBIG image of
    // exactly the first rows encoded.
    void ExpectValidAnswer(CompressCall& call, int status, const std::vector<uint8_t>& plane, unsigned width,
                           unsigned rows)
    {
        // The output vector holds kOutputGuardBytes beyond the size the library was given, so this
        // subtraction recovers that given size; GuardIntact checks that the extra bytes were not
        // written.
        const size_t outputSize = call.output.size() - orvtest::kOutputGuardBytes;
        EXPECT_TRUE(call.GuardIntact());
        // A failure must report nothing: no bytes written and no rows encoded, whatever the cause.
        if (status != COMPRESS_OK) {
            EXPECT_EQ(call.params.qwBytesWritten, 0u);
            EXPECT_EQ(call.params.dwRowsEncoded, 0u);
            return;
        }
        const unsigned encoded = call.params.dwRowsEncoded;
        EXPECT_GE(encoded, 1u);
        EXPECT_LE(encoded, rows);
        // This is an ASSERT because the header reads and the decode below assume the written bytes
        // lie inside the buffer.
        ASSERT_LE(call.params.qwBytesWritten, outputSize);
        const std::vector<BYTE> out = call.Written();
        ASSERT_GE(out.size(), kJbigHeaderSize);
        // The header height must be the rows actually encoded, not the rows asked for, so that a
        // short answer is a complete image in its own right.
        EXPECT_EQ(orvtest::BigEndian32(out, kJbigHeaderHeightOffset), encoded);
        if (encoded < rows) {
            // One stripe, so that rewriting both heights to the rows encoded changes nothing.
            EXPECT_EQ(orvtest::BigEndian32(out, kJbigHeaderStripeOffset), encoded);
        }
        // The answer is decoded with JBIG-KIT and compared with the first encoded rows of the
        // input. For example, width 600 gives 75 bytes per row, so 40 encoded rows must decode to
        // exactly the first 3000 bytes of the plane.
        const orvtest::JbigImage image = orvtest::DecodeJbig(out);
        ASSERT_TRUE(image.ok);
        const size_t prefix = orvtest::PlaneRowBytes(width) * encoded;
        EXPECT_TRUE(std::equal(image.bits.begin(), image.bits.end(), plane.begin(), plane.begin() + prefix) &&
                    image.bits.size() == prefix);
    }

private:
    orvtest::CompressLibrary m_lib;
};

TEST_F(CompressLimits, NeverWritesPastTheOutputSize)
{
    // Width 600 gives 75 bytes per row, so raw is 75 * 128 = 9600 bytes.
    const unsigned width = 600, rows = 128;
    const size_t raw = orvtest::PlaneRowBytes(width) * rows;
    const PlanePattern patterns[] = {PlanePattern::Noise, PlanePattern::TextLike, PlanePattern::Dither,
                                     PlanePattern::Solid, PlanePattern::Empty};
    // The sizes run from zero up to beyond raw: 1200, 4800, 9599, 9600 and 10100 bytes. Each of
    // the five patterns is tried against all thirteen sizes.
    const size_t sizes[] = {0, 1, 19, 20, 21, 24, 40, 100, raw / 8, raw / 2, raw - 1, raw, raw + 500};
    for (PlanePattern pattern : patterns) {
        const std::vector<uint8_t> plane = orvtest::MakePlane(pattern, width, rows, 11);
        for (size_t size : sizes) {
            SCOPED_TRACE(std::string(orvtest::PatternName(pattern)) + " into " + std::to_string(size) + " bytes");
            CompressCall call(plane.data(), width, rows, size);
            const int status = call.Run(compress());
            ExpectValidAnswer(call, status, plane, width, rows);
        }
    }
}

TEST_F(CompressLimits, NoRoomForTheHeaderIsAFailure)
{
    const std::vector<uint8_t> plane = orvtest::MakePlane(PlanePattern::Empty, 64, 8);
    // Each of these sizes is below the header size, and each must fail with COMPRESS_NO_ROOM
    // rather than return part of an image.
    for (size_t size : {size_t(0), size_t(1), size_t(kJbigHeaderSize - 1)}) {
        CompressCall call(plane.data(), 64, 8, size);
        EXPECT_EQ(call.Run(compress()), COMPRESS_NO_ROOM) << size;
        EXPECT_TRUE(call.GuardIntact());
    }
}

TEST_F(CompressLimits, CompressibleBandAlwaysFitsItsRawSize)
{
    const PlanePattern patterns[] = {PlanePattern::Empty, PlanePattern::Solid, PlanePattern::TextLike,
                                     PlanePattern::Sparse, PlanePattern::Dither};
    for (PlanePattern pattern : patterns) {
        SCOPED_TRACE(orvtest::PatternName(pattern));
        // A width of 1200 gives 150 bytes per row, so the band is 76800 raw bytes; these patterns
        // must fit whole into that size.
        const std::vector<uint8_t> plane = orvtest::MakePlane(pattern, 1200, 512, 5);
        CompressCall call(plane.data(), 1200, 512, plane.size());
        ASSERT_EQ(call.Run(compress()), COMPRESS_OK);
        EXPECT_EQ(call.params.dwRowsEncoded, 512u);
    }
}

TEST_F(CompressLimits, IncompressibleBandIsEncodedInPiecesThatEachFit)
{
    // Noise costs a little more than raw. Given the band's raw size (as the renderer gives it),
    // the library encodes a prefix; calling again for the rows left finishes the band, and every
    // piece decodes to its own rows.
    const unsigned width = 1024, rows = 512;
    const size_t rowBytes = orvtest::PlaneRowBytes(width);
    const std::vector<uint8_t> plane = orvtest::MakePlane(PlanePattern::Noise, width, rows, 21);
    unsigned done = 0;
    int calls = 0;
    // The cap of ten calls keeps the loop finite if a call reports success with zero rows encoded,
    // because that check is only an EXPECT.
    while (done < rows && calls < 10) {
        // The remaining rows are copied so that the call's first row is the first row not yet
        // encoded, while the output size stays at the whole band's raw size.
        const std::vector<uint8_t> rest(plane.begin() + done * rowBytes, plane.end());
        CompressCall call(rest.data(), width, rows - done, plane.size());
        const int status = call.Run(compress());
        ++calls;
        ExpectValidAnswer(call, status, rest, width, rows - done);
        ASSERT_EQ(status, COMPRESS_OK);
        done += call.params.dwRowsEncoded;
    }
    EXPECT_EQ(done, rows);
    EXPECT_GE(calls, 2) << "noise should not fit into its raw size in one piece";
}

TEST_F(CompressLimits, StripedBandThatDoesNotFitBecomesOneStripe)
{
    const unsigned width = 512, rows = 256;
    const std::vector<uint8_t> plane = orvtest::MakePlane(PlanePattern::Noise, width, rows, 4);
    // Noise in half its raw size cannot fit, and the stripe height of 32 is requested; a short
    // answer must still pass ExpectValidAnswer's check that the stripe field equals the rows
    // encoded.
    CompressCall call(plane.data(), width, rows, plane.size() / 2, COMPRESS_OPT_DEFAULT, 32);
    const int status = call.Run(compress());
    ASSERT_EQ(status, COMPRESS_OK);
    EXPECT_LT(call.params.dwRowsEncoded, rows);
    ExpectValidAnswer(call, status, plane, width, rows);
}

TEST_F(CompressLimits, MalformedBlockIsRefusedWithoutWriting)
{
    struct Case {
        const char* name;
        void (*spoil)(tagCOMPRESSPARAMS&);
    };
    // Each case spoils exactly one field, or one pair of fields, of an otherwise valid block.
    const Case cases[] = {
        // clang-format off
        {"layout tag", [](tagCOMPRESSPARAMS& p) { p.abLayoutTag[2] = 7; }},
        {"no output buffer", [](tagCOMPRESSPARAMS& p) { p.pOutput = nullptr; }},
        {"no rows", [](tagCOMPRESSPARAMS& p) { p.pFirstRow = nullptr; }},
        {"width 0", [](tagCOMPRESSPARAMS& p) { p.wWidth = p.wWidth2 = 0; }},
        {"widths differ", [](tagCOMPRESSPARAMS& p) { p.wWidth2 = static_cast<WORD>(p.wWidth + 8); }},
        {"row count 0", [](tagCOMPRESSPARAMS& p) { p.dwRows = 0; p.wRows = 0; }},
        {"row counts differ", [](tagCOMPRESSPARAMS& p) { p.wRows = static_cast<WORD>(p.dwRows - 1); }},
        {"no second work row", [](tagCOMPRESSPARAMS& p) { p.apWorkRow[1] = nullptr; }},
        // clang-format on
    };
    const std::vector<uint8_t> plane = orvtest::MakePlane(PlanePattern::TextLike, 100, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompressCall call(plane.data(), 100, 20, 1000);
        c.spoil(call.params);
        // The counters are preset to nonzero values so the test shows the library clears them on
        // refusal, rather than merely leaving them at zero.
        call.params.qwBytesWritten = 0xDEAD;
        call.params.dwRowsEncoded = 0xBEEF;
        EXPECT_EQ(call.Run(compress()), COMPRESS_BAD_PARAMS);
        EXPECT_EQ(call.params.qwBytesWritten, 0u);
        EXPECT_EQ(call.params.dwRowsEncoded, 0u);
        // Every output byte, guard bytes included, must still hold the guard value, so nothing at
        // all was written.
        EXPECT_TRUE(std::all_of(call.output.begin(), call.output.end(),
                                [](BYTE b) { return b == orvtest::kOutputGuardValue; }));
    }
    // A null parameter block is refused the same way.
    EXPECT_EQ(compress()(nullptr), COMPRESS_BAD_PARAMS);
}

}  // namespace
