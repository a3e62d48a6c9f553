/*
 * Drives OptionCodec in its read direction: given a null value and a result pointer, it formats
 * the record field behind a key as a heap string, or leaves null when the key gives nothing. Each
 * case opens its own queue PPD, builds a record from BlankRecord plus the listed fields, and
 * checks both the string and that the record is unchanged byte for byte. Further tests set and
 * read in one call, walk the whole key table in table order, and check IntToString's decimal text.
 */
#include "core/codec/OptionCodec.h"

#include "core/codec/CupsKeys.h"
#include "core/settings/DevMode.h"

#include "core/codec/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using codectest::BlankRecord;
using codectest::FieldValue;
using codectest::QueuePpd;
using codectest::With;

using namespace codectest::fields;

// record lists only the fields that differ from BlankRecord. They are applied in order by With.
struct GetCase {
    const char* ppd;
    const char* key;
    std::vector<FieldValue> record;
    std::optional<std::string> expected;  // nullopt: the key gives no value
};

std::optional<std::string> Get(tagMODELHANDLE* handle, DRVDEVMODE& record, const char* key)
{
    char* result = reinterpret_cast<char*>(0x1);  // must be overwritten in every case
    // A null value selects reading only. The call must report FLAG_TRUE even when the key gives no
    // value.
    EXPECT_EQ(OptionCodec(handle, &record, key, nullptr, &result), FLAG_TRUE);
    std::optional<std::string> out;
    // A null result is the "no value" answer and becomes nullopt. A string is copied and released
    // with std::free, which is how these tests expect the codec's strings to be released.
    if (result != nullptr) {
        out = result;
        std::free(result);
    }
    return out;
}

void RunGetCases(const std::vector<GetCase>& cases)
{
    for (const GetCase& c : cases) {
        // QueuePpd closes the PPD at the end of each iteration, so every case starts from a
        // freshly opened file.
        QueuePpd queue(c.ppd);
        // QueuePpd leaves the PPD null when the libcups handle is missing or the file fails to
        // open. The ASSERT then ends the whole test rather than reading through a null PPD.
        ASSERT_TRUE(queue.IsOpen()) << c.ppd;
        DRVDEVMODE record = With(BlankRecord(), c.record);
        // The copy taken before the call is what proves that reading never writes to the record.
        const DRVDEVMODE before = record;
        EXPECT_EQ(Get(queue.Handle(), record, c.key), c.expected) << c.ppd << ": " << c.key;
        EXPECT_EQ(codectest::Differences(record, before), "") << "get changed the record";
    }
}

TEST(OptionCodecGet, PickOneKeysGiveTheChoiceCarryingTheFieldsId)
{
    // A choice is found by the id in its field: PageSize 11 gives A5. An id with no matching
    // choice, or an option the PPD lacks, gives nothing: 460 has no choice in GC7350.ppd but is
    // userpaper460 in edge-cases.ppd. edge-cases.ppd's Halftone, which the set tests treat as
    // PickMany, also gives nothing.
    RunGetCases({
        {"GC7350.ppd", "PageSize", {{kPaperSize, 11}}, "A5"},
        {"GC7350.ppd", "PageSize", {{kPaperSize, 460}}, std::nullopt},
        {"edge-cases.ppd", "PageSize", {{kPaperSize, 460}}, "userpaper460"},
        {"GC7350.ppd", "MediaType", {{kMediaType, 8}}, "Glossy"},
        {"GM4150.ppd", "MediaType", {{kMediaType, 8}}, std::nullopt},
        {"GC7350.ppd", "InputSlot", {{kSource, 5}}, "LCT"},
        {"GC7350.ppd", "Duplex", {{kDuplex, 2}}, "DuplexNoTumble"},
        // Two choices with one id: the first in PPD order.
        {"edge-cases.ppd", "Duplex", {{kDuplex, 1}}, "None"},
        {"GC7350.ppd", "Resolution", {{kQuality, 3}}, "1200x600dpi"},
        {"GC7350.ppd", "Halftone", {{kHalftone, 3}}, "Photo"},
        {"GM4150.ppd", "Halftone", {{kHalftone, 3}}, std::nullopt},
        {"edge-cases.ppd", "Halftone", {{kHalftone, 3}}, std::nullopt},
        {"GC7350.ppd", "ColorMode", {{kColorMode, 1}}, "Grayscale"},
        {"GC7350.ppd", "TonerSave", {{kTonerSave, 1}}, "On"},
    });
}

TEST(OptionCodecGet, BooleanKeysGiveThePpdsOwnChoiceNames)
{
    // Only a field value of 1 reads as on; the answer is the PPD's own spelling. PrintBlankPages
    // reads the skip-blank field inverted and needs 0x4000 in dmFieldsExtra1. Without that bit it
    // reads "True" whatever the field holds.
    RunGetCases({
        {"GC7350.ppd", "Collate", {{kCollate, 1}}, "True"},
        {"GC7350.ppd", "Collate", {{kCollate, 0}}, "False"},
        // Only 1 is on.
        {"GC7350.ppd", "Collate", {{kCollate, 2}}, "False"},
        {"edge-cases.ppd", "Collate", {{kCollate, 1}}, std::nullopt},
        {"GC7350.ppd", "TextAsBlack", {{kTextBlack, 1}}, "True"},
        {"GC7350.ppd", "TextAsBlack", {{kTextBlack, 2}}, "False"},
        // A Boolean option without a false choice spells it out.
        {"edge-cases.ppd", "TextAsBlack", {{kTextBlack, 0}}, "false"},
        {"edge-cases.ppd", "TextAsBlack", {{kTextBlack, 1}}, "True"},
        {"GC7350.ppd", "PrintBlankPages", {{kExtra1, 0x4000}, {kSkipBlank, 1}}, "False"},
        {"GC7350.ppd", "PrintBlankPages", {{kExtra1, 0x4000}, {kSkipBlank, 0}}, "True"},
        // Without the blank-page capability blank pages are printed.
        {"GC7350.ppd", "PrintBlankPages", {{kSkipBlank, 1}}, "True"},
    });
}

TEST(OptionCodecGet, JobKeysGiveTheirOwnWords)
{
    // copies is plain signed decimal, even when negative. landscape gives "true" only for
    // orientation 2 and nothing otherwise. sides, orientation-requested and media never give a
    // value. OutputOrder needs 0x1000 in dmFieldsExtra1, and any reverse value other than 1 reads
    // "Normal".
    RunGetCases({
        {"GM1000.ppd", "copies", {{kCopies, 5}}, "5"},
        {"GM1000.ppd", "copies", {{kCopies, -3}}, "-3"},
        {"GM1000.ppd", "landscape", {{kOrientation, 2}}, "true"},
        {"GM1000.ppd", "landscape", {{kOrientation, 1}}, std::nullopt},
        {"GC7350.ppd", "sides", {{kDuplex, 2}}, std::nullopt},
        {"GC7350.ppd", "orientation-requested", {{kOrientation, 2}}, std::nullopt},
        {"GC7350.ppd", "media", {{kPaperSize, 9}}, std::nullopt},
        {"GC7350.ppd", "NoSuchKey", {}, std::nullopt},
        {"GC7350.ppd", "OutputOrder", {{kExtra1, 0x1000}, {kReverse, 1}}, "Reverse"},
        // Not reversed is the PPD's own other choice, so that the queue's default can return to it.
        {"GC7350.ppd", "OutputOrder", {{kExtra1, 0x1000}, {kReverse, 0}}, "Normal"},
        {"GC7350.ppd", "OutputOrder", {{kExtra1, 0x1000}, {kReverse, 2}}, "Normal"},
        {"GC7350.ppd", "OutputOrder", {{kReverse, 1}}, std::nullopt},
    });
}

TEST(OptionCodecGet, PagesPerSheetIsGivenOnlyWhileOfferedAndOn)
{
    // N-up counts as on only with both DMX2_NUP in dmFieldsExtra2 and DMLAYOUT_NUP in
    // dmLayoutPrint. With either missing, number-up reads "1", and layout and border give nothing.
    const std::vector<FieldValue> on = {{kExtra2, DMX2_NUP}, {kLayout, DMLAYOUT_NUP}};
    // The lambda prepends the two on-fields, so each case lists only its own extra fields.
    auto nup = [&](std::vector<FieldValue> more) {
        more.insert(more.begin(), on.begin(), on.end());
        return more;
    };
    // For 4 or 9 pages, orders 0 to 3 give lrtb, tblr, tbrl and rltb, and order 7 gives nothing.
    // For 2 pages the orientation also counts: order 1 in landscape gives btlr, while order 3 in
    // portrait gives tblr. A border of 1 is "single"; anything else is "none".
    RunGetCases({
        {"GM1000.ppd", "number-up", nup({{kNup, 4}}), "4"},
        {"GM1000.ppd", "number-up", {{kLayout, DMLAYOUT_NUP}, {kNup, 4}}, "1"},
        {"GM1000.ppd", "number-up", {{kExtra2, DMX2_NUP}, {kNup, 4}}, "1"},
        // Two pages side by side: any order but 0 puts the first page on the far side.
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 2}, {kNupOrder, 0}}), "lrtb"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 2}, {kNupOrder, 1}, {kOrientation, 2}}), "btlr"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 2}, {kNupOrder, 3}, {kOrientation, 1}}), "tblr"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 4}, {kNupOrder, 0}}), "lrtb"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 4}, {kNupOrder, 1}}), "tblr"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 4}, {kNupOrder, 2}}), "tbrl"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 9}, {kNupOrder, 3}}), "rltb"},
        {"GM1000.ppd", "number-up-layout", nup({{kNup, 4}, {kNupOrder, 7}}), std::nullopt},
        {"GM1000.ppd", "number-up-layout", {{kNup, 4}, {kNupOrder, 1}}, std::nullopt},
        {"GM1000.ppd", "page-border", nup({{kNupBorder, 1}}), "single"},
        {"GM1000.ppd", "page-border", nup({{kNupBorder, 2}}), "none"},
        {"GM1000.ppd", "page-border", {{kNupBorder, 1}}, std::nullopt},
    });
}

TEST(OptionCodecGet, BookletAndPosterFallBackToTheirOffChoices)
{
    const std::vector<FieldValue> booklet = {{kExtra2, DMX2_BOOKLET}, {kLayout, DMLAYOUT_BOOKLET}};
    const std::vector<FieldValue> poster = {{kExtra2, DMX2_POSTER}, {kLayout, DMLAYOUT_POSTER}};
    // The base fields come first and the extras after, so With applies the switch-on fields before
    // the case's own fields.
    auto plus = [](std::vector<FieldValue> base, std::vector<FieldValue> more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    // When booklet or poster is not switched on, the key reads its off choice ("None" or "All")
    // instead of nothing. BookletUnit falls back to "All" for a unit the PPD lacks, and on
    // GM1000.ppd, where BookletBinding gives nothing at all. Poster reads "None" for a size the
    // PPD does not offer, such as 3x3 on GM4150.ppd.
    RunGetCases({
        {"GC7350.ppd", "BookletBinding", plus(booklet, {{kBinding, 2}}), "Right"},
        {"GC7350.ppd", "BookletBinding", {{kBinding, 2}}, "None"},
        {"GM1000.ppd", "BookletBinding", plus(booklet, {{kBinding, 2}}), std::nullopt},
        {"GC7350.ppd", "BookletUnit", plus(booklet, {{kBookletUnit, 4}}), "4"},
        {"GC7350.ppd", "BookletUnit", plus(booklet, {{kBookletUnit, 3}}), "All"},
        {"GC7350.ppd", "BookletUnit", {{kBookletUnit, 4}}, "All"},
        {"GM1000.ppd", "BookletUnit", plus(booklet, {{kBookletUnit, 4}}), "All"},
        {"GC7350.ppd", "Poster", plus(poster, {{kPosterX, 3}, {kPosterY, 3}}), "3x3"},
        {"GM4150.ppd", "Poster", plus(poster, {{kPosterX, 2}, {kPosterY, 2}}), "2x2"},
        // The smaller model offers no 3x3 poster.
        {"GM4150.ppd", "Poster", plus(poster, {{kPosterX, 3}, {kPosterY, 3}}), "None"},
        {"GC7350.ppd", "Poster", {{kPosterX, 3}, {kPosterY, 3}}, "None"},
    });
}

TEST(OptionCodecGet, FinishingKeysAreGivenOnlyWhenTheModelOffersThem)
{
    // Each key needs its own dmFieldsExtra1 bit, otherwise it gives nothing: 0x100000 for sort,
    // 0x20000 for finisher, 0x10000 for staple and 0x40000 for punch. Sort values 4 and 5 read
    // "Group", 3 reads "Sort" and others read "None". Finisher 258 has no model id in the
    // finishing maps, so it gives nothing.
    RunGetCases({
        // The sort methods fold onto the three the PPD offers.
        {"GC7350.ppd", "SortMethod", {{kExtra1, 0x100000}, {kSort, 5}}, "Group"},
        {"GC7350.ppd", "SortMethod", {{kExtra1, 0x100000}, {kSort, 4}}, "Group"},
        {"GC7350.ppd", "SortMethod", {{kExtra1, 0x100000}, {kSort, 3}}, "Sort"},
        {"GC7350.ppd", "SortMethod", {{kExtra1, 0x100000}, {kSort, 1}}, "None"},
        {"GC7350.ppd", "SortMethod", {{kExtra1, 0x100000}, {kSort, 9}}, "None"},
        {"GC7350.ppd", "SortMethod", {{kSort, 4}}, std::nullopt},
        {"GC7350.ppd", "Finisher", {{kExtra1, 0x20000}, {kFinisher, 2}}, "Staple"},
        {"GC7350.ppd", "Finisher", {{kExtra1, 0x20000}, {kFinisher, 258}}, std::nullopt},
        {"GC7350.ppd", "Finisher", {{kFinisher, 2}}, std::nullopt},
        {"GC7350.ppd", "Staple", {{kExtra1, 0x10000}, {kStaple, 3}}, "LeftDual"},
        {"GC7350.ppd", "Staple", {{kStaple, 3}}, std::nullopt},
        {"GC7350.ppd", "Puncher", {{kExtra1, 0x40000}, {kPunch, 2}}, "TwoHoles"},
        {"GC7350.ppd", "Puncher", {{kPunch, 2}}, std::nullopt},
        {"GM4150.ppd", "Puncher", {{kExtra1, 0x40000}, {kPunch, 2}}, std::nullopt},
    });
}

// Every key of the table, in table order, set from a value and read back in the same call
// against the colour sample PPD, on a record of a model that offers every layout and finishing.
TEST(OptionCodecGet, EveryKeySetFromAValueGivesItBack)
{
    struct Case {
        const char* key;
        const char* value;
        std::vector<FieldValue> before;
        std::optional<std::string> given;
    };
    // number-up-layout and page-border are read only while N-up is on, so these cases switch it on
    // with 4 pages. BookletUnit likewise reads its own value only while booklet is on.
    const std::vector<FieldValue> nupOn = {{kLayout, DMLAYOUT_NUP}, {kNup, 4}};
    const std::vector<FieldValue> bookletOn = {{kLayout, DMLAYOUT_BOOKLET}};
    // Collate starts at 1 so that setting "False" is a visible change. sides,
    // orientation-requested and media are written but never read, so they give nothing even here.
    const std::vector<Case> cases = {
        {"PageSize", "A5", {}, "A5"},
        {"MediaType", "Glossy", {}, "Glossy"},
        {"InputSlot", "Tray2", {}, "Tray2"},
        {"Duplex", "DuplexNoTumble", {}, "DuplexNoTumble"},
        {"Resolution", "300dpi", {}, "300dpi"},
        {"Halftone", "Text", {}, "Text"},
        {"Collate", "False", {{kCollate, 1}}, "False"},
        {"copies", "12", {}, "12"},
        {"sides", "two-sided-short-edge", {}, std::nullopt},
        {"orientation-requested", "4", {}, std::nullopt},
        {"landscape", "true", {}, "true"},
        {"number-up", "6", {}, "6"},
        {"number-up-layout", "tbrl", nupOn, "tbrl"},
        {"page-border", "single", nupOn, "single"},
        {"OutputOrder", "Reverse", {}, "Reverse"},
        {"media", "A5", {}, std::nullopt},
        {"BookletBinding", "Right", {}, "Right"},
        {"BookletUnit", "8", bookletOn, "8"},
        {"Poster", "2x2", {}, "2x2"},
        {"SortMethod", "Sort", {}, "Sort"},
        {"Finisher", "Offset", {}, "Offset"},
        {"Staple", "TopRight", {}, "TopRight"},
        {"Puncher", "TwoHoles", {}, "TwoHoles"},
        {"PrintBlankPages", "False", {}, "False"},
        {"ColorMode", "Grayscale", {}, "Grayscale"},
        {"TonerSave", "On", {}, "On"},
        {"TextAsBlack", "True", {}, "True"},
    };
    // The size check keeps the index loop below inside cases as well as inside the table.
    ASSERT_EQ(static_cast<int>(cases.size()), CUPS_KEYS_COUNT);

    QueuePpd queue("GC7350.ppd");
    ASSERT_TRUE(queue.IsOpen());
    // offered sets every capability bit that the other read tests use, so only the switch-on
    // fields in before decide which layout is active.
    const DRVDEVMODE offered =
        With(BlankRecord(), {
                                {kExtra1, 0x1000 | 0x4000 | 0x10000 | 0x20000 | 0x40000 | 0x100000},
                                {kExtra2, DMX2_NUP | DMX2_BOOKLET | DMX2_POSTER},
                            });
    for (int i = 0; i < CUPS_KEYS_COUNT; ++i) {
        const Case& c = cases[static_cast<size_t>(i)];
        // Comparing each case key with the table entry at its index fails the test if either list
        // is reordered.
        EXPECT_STREQ(c.key, CUPS_KEYS[i]);
        DRVDEVMODE record = With(offered, c.before);
        char* given = nullptr;
        // Giving both a value and a result pointer sets first and then reads back the new field.
        // The return value is not checked in this loop.
        OptionCodec(queue.Handle(), &record, c.key, c.value, &given);
        std::optional<std::string> out;
        if (given != nullptr) {
            out = given;
            std::free(given);
        }
        EXPECT_EQ(out, c.given) << c.key << "=" << c.value;
    }
}

TEST(OptionCodecGet, SetAndGetInOneCallGiveTheNewValue)
{
    QueuePpd queue("GC7350.ppd");
    ASSERT_TRUE(queue.IsOpen());
    DRVDEVMODE record = BlankRecord();
    char* result = nullptr;
    // Worked: "DuplexTumble" stores id 3 in dmDuplex, and the read-back formats from that stored
    // field, not from the value text.
    OptionCodec(queue.Handle(), &record, "Duplex", "DuplexTumble", &result);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result, "DuplexTumble");
    EXPECT_EQ(record.dm.dmDuplex, 3);
    std::free(result);
}

TEST(OptionCodecGet, IntToStringGivesTheDecimalText)
{
    struct Case {
        int value;
        const char* text;
    };
    // INT_MIN is written as -2147483647 - 1 because 2147483648 is not an int literal. The case
    // checks that all eleven characters of the minimum are produced.
    const Case cases[] = {
        {0, "0"}, {42, "42"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        char* text = IntToString(c.value);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.text);
        std::free(text);
    }
}

}  // namespace
