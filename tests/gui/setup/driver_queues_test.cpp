// Which queues the settings program lists: exactly those whose PPD carries the driver's utility
// attribute, in CUPS's order, through a fake CUPS system whose PPDs the real libcups reads.
#include "gui/setup/DriverQueues.h"

#include "gui/setup/SetupTestSupport.h"

#include <gtest/gtest.h>

namespace {

using setuptest::FakeCups;
using setuptest::FakeDest;
using setuptest::WriteSamplePpd;

// A test row: the destination's name, the text put in place of the sample's utility line, and
// whether the queue should be listed.
struct UtilityCase {
    const char* name;
    const char* lines;  // in place of the sample's utility attribute line
    bool listed;
};

// The listed rows expect the value to match in any case and from any of several attributes. The
// unlisted rows expect a whole-value match under this keyword and this spec.
const UtilityCase kUtilityCases[] = {
    {"sample", "*OrvalenAttr Utility: \"OrvUtility\"\n", true},
    {"lower", "*OrvalenAttr Utility: \"orvutility\"\n", true},
    {"upper", "*OrvalenAttr Utility: \"ORVUTILITY\"\n", true},
    {"second-of-several", "*OrvalenAttr Utility: \"Other\"\n*OrvalenAttr Utility: \"OrvUtility\"\n", true},
    {"first-of-several", "*OrvalenAttr Utility: \"orvUtility\"\n*OrvalenAttr Utility: \"Other\"\n", true},
    {"none", "", false},
    {"other-value", "*OrvalenAttr Utility: \"OrvUtilityPlus\"\n", false},
    {"other-spec", "*OrvalenAttr Tools: \"OrvUtility\"\n", false},
    {"other-attribute", "*OtherAttr Utility: \"OrvUtility\"\n", false},
};

TEST(DriverQueues, ListsExactlyTheQueuesWithTheUtilityAttributeInCupsOrder)
{
    orvtest::ScratchDir dir;
    std::vector<FakeDest> dests;
    std::vector<std::string> expected;
    for (const UtilityCase& c : kUtilityCases) {
        // Each row becomes a destination named after it; FakeGetDests returns them in vector
        // order, so expected follows CUPS's order.
        dests.push_back({c.name, WriteSamplePpd(dir, "GC7350", std::string(c.name) + ".ppd", c.lines)});
        if (c.listed) {
            expected.push_back(c.name);
        }
    }
    // A destination CUPS has no PPD for, and a PPD that is no PPD at all.
    dests.push_back({"raw", ""});
    // "raw" gets null from cupsGetPPD, and "broken" gets a copy that libcups cannot parse; neither
    // should be listed.
    dests.push_back({"broken", dir.WriteFile("broken.ppd", "not a PPD\n")});
    FakeCups cups(dests);
    // Without a loaded libcups the fake entries are not installed, and the checks below would mean
    // nothing.
    ASSERT_NE(cups.Table()->handle, nullptr);

    EXPECT_EQ(ListDriverQueues(cups.Table()), expected);
    // This includes the copy of the PPD that could not be parsed.
    EXPECT_EQ(cups.PpdCopiesLeft(), 0) << "every fetched copy is removed";
}

TEST(DriverQueues, InstancesOfOneDestinationGiveOneRowEach)
{
    orvtest::ScratchDir dir;
    const std::string ppd = WriteSamplePpd(dir, "GM4150", "gm.ppd", "*OrvalenAttr Utility: \"OrvUtility\"\n");
    // Two destinations named "gm" stand for instances of one queue; each should give its own row,
    // in order.
    FakeCups cups({{"gm", ppd}, {"gm", ppd}, {"gc", ppd}});
    EXPECT_EQ(ListDriverQueues(cups.Table()), (std::vector<std::string>{"gm", "gm", "gc"}));
}

TEST(DriverQueues, NoDestinationsGiveAnEmptyListWithoutFetchingAPpd)
{
    FakeCups cups({});
    EXPECT_TRUE(ListDriverQueues(cups.Table()).empty());
    // With no destinations, no PPD should be asked for.
    EXPECT_EQ(cups.PpdRequests(), 0);
}

TEST(DriverQueues, AnUnboundTableListsNothingAndCallsNothing)
{
    // A zeroed table has a null handle and null entries, and each call should return empty, false
    // or null without calling through it.
    tagCUPSFUNC empty{};
    EXPECT_TRUE(ListDriverQueues(&empty).empty());
    EXPECT_TRUE(ListDriverQueues(nullptr).empty());
    EXPECT_FALSE(IsOrvPrinter(&empty, "gc"));
    EXPECT_EQ(OpenPrinterPPD(&empty, "gc"), nullptr);
}

TEST(DriverQueues, UtilityTestOfAnOpenPpd)
{
    orvtest::ScratchDir dir;
    FakeCups cups({{"yes", WriteSamplePpd(dir, "GC7350", "y.ppd", "*OrvalenAttr Utility: \"orvutility\"\n")},
                   {"no", WriteSamplePpd(dir, "GC7350", "n.ppd", "")}});
    EXPECT_FALSE(IsOrvUtilityPPD(cups.Table(), nullptr));
    for (const auto& [queue, expected] : {std::pair<const char*, bool>{"yes", true}, {"no", false}}) {
        ppd_file_t* ppd = OpenPrinterPPD(cups.Table(), queue);
        ASSERT_NE(ppd, nullptr) << queue;
        EXPECT_EQ(IsOrvUtilityPPD(cups.Table(), ppd), expected) << queue;
        // The test closes the PPD it opened; removing the fetched copy is checked through
        // PpdCopiesLeft below.
        cups.Table()->ppdClose(ppd);
        EXPECT_EQ(IsOrvPrinter(cups.Table(), queue), expected) << queue;
    }
    // An unknown queue gets null from FakeGetPPD.
    EXPECT_FALSE(IsOrvPrinter(cups.Table(), "missing"));
    EXPECT_EQ(cups.PpdCopiesLeft(), 0);
}

}  // namespace
