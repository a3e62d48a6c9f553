/*
 * Drives OptionCodec in its write direction: a key and value text with no result pointer, after
 * which the record must change in exactly the listed fields. Each case starts from BlankRecord
 * with its before fields and runs the codec against a freshly opened queue PPD. It then compares
 * the whole record byte for byte with the start plus the after fields, and rereads each after
 * field by name. Rejected values, unknown keys and missing options must leave the record
 * untouched; job keys still work without a PPD.
 */
#include "core/codec/OptionCodec.h"

#include "core/codec/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using codectest::BlankRecord;
using codectest::Differences;
using codectest::FieldValue;
using codectest::QueuePpd;
using codectest::With;

using namespace codectest::fields;

struct SetCase {
    const char* ppd;
    const char* key;
    const char* value;
    std::vector<FieldValue> before;  // fields of the starting record that differ from blank
    std::vector<FieldValue> after;   // every field the call must change, with its new value
};

// Runs each case from its starting record and checks that exactly the listed fields changed.
void RunSetCases(const std::vector<SetCase>& cases)
{
    for (const SetCase& c : cases) {
        QueuePpd queue(c.ppd);
        ASSERT_TRUE(queue.IsOpen()) << c.ppd;
        // start is kept apart from record so that the expected record is built from the same
        // starting point.
        DRVDEVMODE start = With(BlankRecord(), c.before);
        DRVDEVMODE record = start;
        // A null result pointer means nothing is read back. FLAG_TRUE is expected even when the
        // value is rejected.
        EXPECT_EQ(OptionCodec(queue.Handle(), &record, c.key, c.value, nullptr), FLAG_TRUE);
        // Because expected is start plus the after fields, any byte that changed without being
        // listed makes Differences non-empty.
        DRVDEVMODE expected = With(start, c.after);
        EXPECT_EQ(Differences(record, expected), "") << c.ppd << ": " << c.key << "=" << c.value;
        // Differences gives only byte offsets. This per-field check names the field, and it also
        // catches a value changed by the cast through the field's type.
        for (const FieldValue& v : c.after) {
            EXPECT_EQ(v.field.get(record), v.value)
                << c.ppd << ": " << c.key << "=" << c.value << " field " << v.field.name;
        }
    }
}

TEST(OptionCodecSet, PickOneChoicesStoreTheirIdAndValidityBit)
{
    // A choice stores its id along with a dmFields bit: 0x2 for paper, 0x2000000 for media type,
    // 0x200 for source, 0x1000 for duplex and 0x400 for quality. Halftone, ColorMode and TonerSave
    // set no bit. The finishing keys set their dmFieldsExtra1 bit instead.
    RunSetCases({
        {"GC7350.ppd", "PageSize", "A5", {}, {{kPaperSize, 11}, {kFields, 0x2}}},
        {"GC7350.ppd", "PageSize", "EnvMonarch", {}, {{kPaperSize, 37}, {kFields, 0x2}}},
        {"GC7350.ppd", "MediaType", "Glossy", {}, {{kMediaType, 8}, {kFields, 0x2000000}}},
        {"GC7350.ppd", "InputSlot", "LCT", {}, {{kSource, 5}, {kFields, 0x200}}},
        {"GC7350.ppd", "Duplex", "DuplexTumble", {}, {{kDuplex, 3}, {kFields, 0x1000}}},
        {"GC7350.ppd", "Resolution", "1200x600dpi", {}, {{kQuality, 3}, {kFields, 0x400}}},
        {"GM4150.ppd", "Resolution", "1200dpi", {}, {{kQuality, 4}, {kFields, 0x400}}},
        {"GC7350.ppd", "Halftone", "Photo", {}, {{kHalftone, 3}}},
        {"GC7350.ppd", "ColorMode", "Grayscale", {}, {{kColorMode, 1}}},
        {"GC7350.ppd", "TonerSave", "On", {}, {{kTonerSave, 1}}},
        {"GC7350.ppd", "SortMethod", "Group", {}, {{kSort, 4}, {kExtra1, 0x100000}}},
        {"GC7350.ppd", "Finisher", "Staple", {}, {{kFinisher, 2}, {kExtra1, 0x20000}}},
        {"GC7350.ppd", "Staple", "LeftDual", {}, {{kStaple, 3}, {kExtra1, 0x10000}}},
        {"GC7350.ppd", "Puncher", "ThreeHoles", {}, {{kPunch, 3}, {kExtra1, 0x40000}}},
        // An id of 0 is a value like any other.
        {"GC7350.ppd", "Staple", "None", {{kStaple, 2}}, {{kStaple, 0}, {kExtra1, 0x10000}}},
    });
}

TEST(OptionCodecSet, ValuesWithoutAUsableIdLeaveTheRecordAlone)
{
    // Every case here must leave the record exactly as it started, empty before and empty after.
    RunSetCases({
        // No such choice, no such option, no such key.
        {"GC7350.ppd", "PageSize", "Tabloid", {}, {}},
        {"GM1000.ppd", "Duplex", "DuplexTumble", {}, {}},
        {"GM4150.ppd", "ColorMode", "Grayscale", {}, {}},
        {"GC7350.ppd", "PageRegion", "A5", {}, {}},
        {"GC7350.ppd", "OptionDuplexer", "Installed", {}, {}},
        // A letter right after the marker, no marker at all, an id that no field can hold.
        {"edge-cases.ppd", "MediaType", "Lettered", {}, {}},
        {"edge-cases.ppd", "MediaType", "Unmarked", {}, {}},
        {"edge-cases.ppd", "MediaType", "TooBig", {}, {}},
        {"edge-cases.ppd", "MediaType", "Negative", {}, {}},
        {"edge-cases.ppd", "PageSize", "OutOfRange", {}, {}},
        // A PickMany option reads nothing.
        {"edge-cases.ppd", "Halftone", "Photo", {}, {}},
        // "media" is CUPS's business, never the codec's.
        {"GC7350.ppd", "media", "A5", {}, {}},
        {"GC7350.ppd", "media", "Glossy", {}, {}},
    });
}

TEST(OptionCodecSet, IdAfterBlanksIsRead)
{
    // Blanks between the marker and the digits are skipped, so "Spaced" still stores id 12.
    RunSetCases({
        {"edge-cases.ppd", "MediaType", "Spaced", {}, {{kMediaType, 12}, {kFields, 0x2000000}}},
    });
}

TEST(OptionCodecSet, UserPaperTakesItsSizeFromThePpdInTenthsOfMillimetres)
{
    // A custom paper sets dmFields to 0xE: the paper bit 0x2 together with 0x4 and 0x8. A standard
    // paper sets only 0x2 and leaves the width and length alone.
    RunSetCases({
        // 595 x 842 points: 595 x 254 / 72 = 2099.03 and 842 x 254 / 72 = 2970.39, truncated.
        {"edge-cases.ppd",
         "PageSize",
         "userpaper460",
         {},
         {{kPaperSize, 460}, {kPaperWidth, 2099}, {kPaperLength, 2970}, {kFields, 0xE}}},
        // 20000 points is 70555 tenths of a millimetre, more than the field holds.
        {"edge-cases.ppd",
         "PageSize",
         "Huge",
         {},
         {{kPaperSize, 461}, {kPaperWidth, 32767}, {kPaperLength, 32767}, {kFields, 0xE}}},
        // A standard paper keeps whatever size the record held.
        {"edge-cases.ppd",
         "PageSize",
         "A4",
         {{kPaperWidth, 1000}, {kPaperLength, 1500}},
         {{kPaperSize, 9}, {kFields, 0x2}}},
    });
}

TEST(OptionCodecSet, BooleanOptionsReadTrueInAnyCase)
{
    // The value is compared with "true" without regard to case. Collate also sets 0x8000 in
    // dmFields. PrintBlankPages stores the inverse in the skip-blank field and sets 0x4000 in
    // dmFieldsExtra1.
    RunSetCases({
        {"GC7350.ppd", "Collate", "False", {{kCollate, 1}}, {{kCollate, 0}, {kFields, 0x8000}}},
        {"GC7350.ppd", "Collate", "TRUE", {}, {{kCollate, 1}, {kFields, 0x8000}}},
        // Anything but "true" is false, even a word CUPS would call true elsewhere.
        {"GC7350.ppd", "Collate", "yes", {{kCollate, 1}}, {{kCollate, 0}, {kFields, 0x8000}}},
        {"GC7350.ppd", "TextAsBlack", "true", {}, {{kTextBlack, 1}}},
        {"GC7350.ppd", "TextAsBlack", "False", {{kTextBlack, 1}}, {{kTextBlack, 0}}},
        // Blank pages printed means none skipped, and the other way round.
        {"GC7350.ppd", "PrintBlankPages", "False", {}, {{kSkipBlank, 1}, {kExtra1, 0x4000}}},
        {"GC7350.ppd", "PrintBlankPages", "True", {{kSkipBlank, 1}}, {{kSkipBlank, 0}, {kExtra1, 0x4000}}},
        // Without the PPD option the PPD-backed Boolean keys change nothing.
        {"edge-cases.ppd", "Collate", "True", {}, {}},
        {"GM1000.ppd", "PrintBlankPages", "False", {}, {}},
    });
}

TEST(OptionCodecSet, JobOptionsNeedNoPpdOption)
{
    // Copies are clamped to -32768..32767. sides takes the three IPP words in any case, storing 1,
    // 2 or 3 in dmDuplex, and sets 0x1000 as Duplex does; any other word is rejected. For
    // landscape, "false", "off" or "no" in any case gives portrait 1, and any other text gives 2,
    // always with 0x1 set.
    RunSetCases({
        {"GM1000.ppd", "copies", "3", {}, {{kCopies, 3}, {kFields, 0x100}}},
        // Copies beyond 16 bits are held at the field's limits instead of wrapping.
        {"GM1000.ppd", "copies", "70000", {}, {{kCopies, 32767}, {kFields, 0x100}}},
        {"GM1000.ppd", "copies", "-70000", {}, {{kCopies, -32768}, {kFields, 0x100}}},
        {"GM1000.ppd", "sides", "two-sided-short-edge", {}, {{kDuplex, 3}, {kFields, 0x1000}}},
        {"GM1000.ppd", "sides", "TWO-SIDED-LONG-EDGE", {}, {{kDuplex, 2}, {kFields, 0x1000}}},
        {"GM1000.ppd", "sides", "one-sided", {{kDuplex, 2}}, {{kDuplex, 1}, {kFields, 0x1000}}},
        {"GM1000.ppd", "sides", "duplex", {}, {}},
        {"GM1000.ppd", "landscape", "FALSE", {{kOrientation, 2}}, {{kOrientation, 1}, {kFields, 0x1}}},
        {"GM1000.ppd", "landscape", "off", {{kOrientation, 2}}, {{kOrientation, 1}, {kFields, 0x1}}},
        {"GM1000.ppd", "landscape", "No", {{kOrientation, 2}}, {{kOrientation, 1}, {kFields, 0x1}}},
        {"GM1000.ppd", "landscape", "true", {{kOrientation, 1}}, {{kOrientation, 2}, {kFields, 0x1}}},
        {"GM1000.ppd", "landscape", "anything", {{kOrientation, 1}}, {{kOrientation, 2}, {kFields, 0x1}}},
    });
}

TEST(OptionCodecSet, OrientationRequestedActsOnlyOnTheFourIppOrientations)
{
    // Only 3 and 6 (to portrait 1) and 4 and 5 (to landscape 2) are acted on, setting 0x1. Any
    // other number or word leaves the record alone.
    RunSetCases({
        {"GM1000.ppd", "orientation-requested", "3", {{kOrientation, 2}}, {{kOrientation, 1}, {kFields, 0x1}}},
        {"GM1000.ppd", "orientation-requested", "4", {{kOrientation, 1}}, {{kOrientation, 2}, {kFields, 0x1}}},
        {"GM1000.ppd", "orientation-requested", "5", {{kOrientation, 1}}, {{kOrientation, 2}, {kFields, 0x1}}},
        {"GM1000.ppd", "orientation-requested", "6", {{kOrientation, 2}}, {{kOrientation, 1}, {kFields, 0x1}}},
        {"GM1000.ppd", "orientation-requested", "7", {{kOrientation, 2}}, {}},
        {"GM1000.ppd", "orientation-requested", "2", {{kOrientation, 2}}, {}},
        {"GM1000.ppd", "orientation-requested", "-4", {{kOrientation, 2}}, {}},
        {"GM1000.ppd", "orientation-requested", "portrait", {{kOrientation, 2}}, {}},
    });
}

TEST(OptionCodecSet, PagesPerSheetTakesOnlyTheSupportedCounts)
{
    // number-up accepts 2, 9 and 16 here (and 6 in the read tests), but rejects 1, 3 and 8. It ORs
    // 0x1 into dmLayoutPrint, so a starting 0x4 becomes 0x5. Layout words match in any case, btlr
    // and rltb both store 3, and an unknown word is ignored. page-border stores 1 only for
    // "single".
    RunSetCases({
        {"GM1000.ppd", "number-up", "9", {}, {{kNup, 9}, {kLayout, 0x1}}},
        {"GM1000.ppd", "number-up", "2", {{kLayout, 0x4}}, {{kNup, 2}, {kLayout, 0x5}}},
        {"GM1000.ppd", "number-up", "16", {}, {{kNup, 16}, {kLayout, 0x1}}},
        {"GM1000.ppd", "number-up", "3", {{kNup, 2}}, {}},
        {"GM1000.ppd", "number-up", "1", {{kNup, 2}}, {}},
        {"GM1000.ppd", "number-up", "8", {{kNup, 2}}, {}},
        {"GM1000.ppd", "number-up-layout", "tbrl", {}, {{kNupOrder, 2}}},
        {"GM1000.ppd", "number-up-layout", "BTLR", {}, {{kNupOrder, 3}}},
        {"GM1000.ppd", "number-up-layout", "rltb", {}, {{kNupOrder, 3}}},
        {"GM1000.ppd", "number-up-layout", "tblr", {}, {{kNupOrder, 1}}},
        {"GM1000.ppd", "number-up-layout", "lrtb", {{kNupOrder, 2}}, {{kNupOrder, 0}}},
        {"GM1000.ppd", "number-up-layout", "zigzag", {{kNupOrder, 2}}, {}},
        {"GM1000.ppd", "page-border", "SINGLE", {}, {{kNupBorder, 1}}},
        {"GM1000.ppd", "page-border", "double", {{kNupBorder, 1}}, {{kNupBorder, 0}}},
    });
}

TEST(OptionCodecSet, OutputOrderIsReadByItsName)
{
    // The name is compared without regard to case. 0x1000 is set in dmFieldsExtra1 whether or not
    // the PPD offers the option.
    RunSetCases({
        {"GC7350.ppd", "OutputOrder", "Reverse", {}, {{kReverse, 1}, {kExtra1, 0x1000}}},
        {"GC7350.ppd", "OutputOrder", "Normal", {{kReverse, 1}}, {{kReverse, 0}, {kExtra1, 0x1000}}},
        // The job option means the same on a queue whose PPD does not offer it.
        {"GM1000.ppd", "OutputOrder", "reverse", {}, {{kReverse, 1}, {kExtra1, 0x1000}}},
    });
}

TEST(OptionCodecSet, BookletTurnsOnOnlyWithABindingSide)
{
    // Left stores 1 and Right stores 2, each ORing 0x2 into dmLayoutPrint. "None" leaves the
    // binding as it was. BookletUnit "All" stores 0.
    RunSetCases({
        {"GC7350.ppd", "BookletBinding", "Left", {}, {{kBinding, 1}, {kLayout, 0x2}}},
        {"GC7350.ppd", "BookletBinding", "Right", {}, {{kBinding, 2}, {kLayout, 0x2}}},
        {"GC7350.ppd", "BookletBinding", "None", {{kBinding, 1}}, {}},
        {"GC7350.ppd", "BookletUnit", "4", {}, {{kBookletUnit, 4}}},
        {"GC7350.ppd", "BookletUnit", "All", {{kBookletUnit, 8}}, {{kBookletUnit, 0}}},
        // The name counts, not the id; a name the PPD does not offer counts for nothing.
        {"GC7350.ppd", "BookletUnit", "3", {}, {}},
        {"GM1000.ppd", "BookletUnit", "4", {}, {}},
    });
}

TEST(OptionCodecSet, PosterTilesAreReadFromTheChoiceName)
{
    // Tiles are read from the "NxM" choice name and set 0x4 in dmLayoutPrint. "None", or a name
    // without a leading count such as "x9", resets to 1x1 without the layout bit. 99999 is clamped
    // to 32767. A size the PPD does not offer changes nothing.
    RunSetCases({
        {"GC7350.ppd", "Poster", "3x3", {}, {{kPosterX, 3}, {kPosterY, 3}, {kLayout, 0x4}}},
        {"GC7350.ppd", "Poster", "1x2", {}, {{kPosterX, 1}, {kPosterY, 2}, {kLayout, 0x4}}},
        {"GC7350.ppd", "Poster", "None", {{kPosterX, 2}, {kPosterY, 2}}, {{kPosterX, 1}, {kPosterY, 1}}},
        {"GM4150.ppd", "Poster", "3x3", {}, {}},
        {"edge-cases.ppd", "Poster", "x9", {}, {{kPosterX, 1}, {kPosterY, 1}}},
        {"edge-cases.ppd", "Poster", "99999x2", {}, {{kPosterX, 32767}, {kPosterY, 2}, {kLayout, 0x4}}},
    });
}

TEST(OptionCodecSet, UnknownKeysAndMissingPpdChangeOnlyWhatNeedsNoPpd)
{
    // With no handle at all, an unknown key, a null key and a PPD-backed key all leave the record
    // byte-identical.
    DRVDEVMODE record = BlankRecord();
    const DRVDEVMODE start = record;
    EXPECT_EQ(OptionCodec(nullptr, &record, "NoSuchKey", "1", nullptr), FLAG_TRUE);
    EXPECT_EQ(OptionCodec(nullptr, &record, nullptr, "1", nullptr), FLAG_TRUE);
    EXPECT_EQ(OptionCodec(nullptr, &record, "PageSize", "A4", nullptr), FLAG_TRUE);
    EXPECT_EQ(Differences(record, start), "");

    // This handle has the real libcups functions but a null PPD pointer. copies needs no PPD, so
    // it still applies.
    tagMODELHANDLE noPpd{nullptr, &codectest::RealCups(), nullptr};
    EXPECT_EQ(OptionCodec(&noPpd, &record, "copies", "2", nullptr), FLAG_TRUE);
    EXPECT_EQ(Differences(record, With(start, {{kCopies, 2}, {kFields, 0x100}})), "");
}

}  // namespace
