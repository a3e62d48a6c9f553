// The companion's job defaults: "copies" is taken out of the PPD defaults as the queue's default
// number of copies (a count the scheduler accepts, nothing else), "orientation-requested" as its
// default orientation (an IPP orientation the print system turns pages by), and a resolved
// "Collate" choice becomes the queue's collation default.
#include <gtest/gtest.h>

#include <string>

#include "platform/companion/JobDefaults.h"

namespace {

using orvcompanion::Defaults;
using orvcompanion::JobDefaults;

TEST(JobDefaults, CopiesLeaveThePpdDefaultsAsTheQueuesCopies)
{
    struct Case {
        const char* value;
        int copies;  // 0: refused
    };
    // Only plain decimal digits from 1 to 9999 are taken, and leading zeros are allowed ("0003"
    // gives 3). A sign, a blank, trailing text, an exponent, zero, 10000, and a number too large
    // for any integer type are all refused.
    const Case cases[] = {
        {"1", 1},  {"3", 3},  {"0003", 3}, {"9999", 9999}, {"0", 0},   {"10000", 0},
        {"-2", 0}, {"+2", 0}, {" 2", 0},   {"2x", 0},      {"1e3", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // "copies" sits between two PPD options, so the check after a success shows that removing
        // it keeps the others in their order.
        Defaults defaults = {{"PageSize", "A4"}, {"copies", c.value}, {"Collate", "True"}};
        JobDefaults job;
        std::string error;
        const bool taken = orvcompanion::TakeCopiesDefault(&defaults, &job, &error);
        if (c.copies == 0) {
            EXPECT_FALSE(taken);
            EXPECT_NE(error.find("\"copies\" must be a whole number from 1 to 9999"), std::string::npos) << error;
            // On a refusal the job's copies stay unset, so nothing partial is carried on.
            EXPECT_FALSE(job.copies);
            continue;
        }
        ASSERT_TRUE(taken) << error;
        ASSERT_TRUE(job.copies);
        EXPECT_EQ(*job.copies, c.copies);
        EXPECT_EQ(defaults, (Defaults{{"PageSize", "A4"}, {"Collate", "True"}})) << "the PPD options stay, in order";
    }

    // With no "copies" entry the call still succeeds, leaves the job empty and does not touch the
    // defaults.
    Defaults none = {{"PageSize", "A4"}};
    JobDefaults job;
    std::string error;
    EXPECT_TRUE(orvcompanion::TakeCopiesDefault(&none, &job, &error));
    EXPECT_TRUE(job.Empty());
    EXPECT_EQ(none.size(), 1u);
}

TEST(JobDefaults, AnOrientationLeavesThePpdDefaultsAsTheQueuesOrientation)
{
    struct Case {
        const char* value;
        int orientation;  // 0: refused
    };
    // Only the single digits 3 to 6 are taken. Unlike copies, a leading zero ("04") is refused,
    // and so are a blank, a sign, an empty value and a word.
    const Case cases[] = {
        {"3", 3}, {"4", 4},  {"5", 5},  {"6", 6},  {"2", 0},  {"7", 0},         {"0", 0},
        {"", 0},  {"04", 0}, {"4 ", 0}, {"+4", 0}, {"-4", 0}, {"landscape", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Defaults defaults = {{"PageSize", "A4"}, {"orientation-requested", c.value}, {"Collate", "True"}};
        JobDefaults job;
        std::string error;
        const bool taken = orvcompanion::TakeOrientationDefault(&defaults, &job, &error);
        if (c.orientation == 0) {
            EXPECT_FALSE(taken);
            EXPECT_NE(error.find("\"orientation-requested\" must be 3 (portrait), 4 (landscape)"), std::string::npos)
                << error;
            EXPECT_FALSE(job.orientation);
            continue;
        }
        ASSERT_TRUE(taken) << error;
        ASSERT_TRUE(job.orientation);
        EXPECT_EQ(*job.orientation, c.orientation);
        EXPECT_FALSE(job.Empty());
        EXPECT_EQ(defaults, (Defaults{{"PageSize", "A4"}, {"Collate", "True"}})) << "the PPD options stay, in order";
    }

    // "copies" stays in the defaults, because this call takes only the orientation entry.
    Defaults none = {{"PageSize", "A4"}, {"copies", "2"}};
    JobDefaults job;
    std::string error;
    EXPECT_TRUE(orvcompanion::TakeOrientationDefault(&none, &job, &error));
    EXPECT_TRUE(job.Empty());
    EXPECT_EQ(none.size(), 2u);
}

TEST(JobDefaults, ACollateChoiceBecomesTheQueuesCollation)
{
    struct Case {
        Defaults defaults;
        int collate;  // -1 unset, 0 off, 1 on
    };
    // The choice is matched without regard to letter case ("true" counts as on), and the last
    // "Collate" entry wins, so True followed by False gives off. With no "Collate" entry,
    // collation stays unset.
    const Case cases[] = {
        {{{"Collate", "True"}}, 1},
        {{{"Collate", "true"}}, 1},
        {{{"Collate", "False"}}, 0},
        {{{"PageSize", "A4"}}, -1},
        {{{"Collate", "True"}, {"Collate", "False"}}, 0},
    };
    for (const Case& c : cases) {
        JobDefaults job;
        orvcompanion::TakeCollateDefault(c.defaults, &job);
        // Maps the optional collation to -1 when unset, and otherwise to 0 or 1, so that one
        // integer comparison covers all three outcomes.
        EXPECT_EQ(job.collate ? int(*job.collate) : -1, c.collate);
    }
}

}  // namespace
