// The job-kind probe over a model whose five job kinds carry different flags, and the revise
// pipeline's use of it.
#include "core/dialog/JobTypeProbe.h"

#include "core/dialog/DialogTestSupport.h"
#include "core/dialog/ReviseDevmode.h"
#include "core/mdutil/MdUtilM2.h"
#include "core/printerinfo/InstallOption.h"
#include "core/settings/settings_test_env.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dialogtest::Marks;
using dialogtest::SampleQueue;

// dmFieldsExtra1 bits that offer the kinds.
constexpr DWORD kKind1 = 0x1000000;
// Only these five dmFieldsExtra1 bits are set by the cases; the probe walks the kinds in the order
// 1, 4, 5, 2, 3, which is also the order of ProbeCase::words.
constexpr DWORD kKind2 = 0x2000000;
constexpr DWORD kKind3 = 0x4000000;
constexpr DWORD kKind4 = 0x10000000;
constexpr DWORD kKind5 = 0x20000000;

// The fixture's kinds: 1 optional with a user id; 4 optional with a password; 5 optional with a
// user id; 2 optional, chosen, using neither text; 3 not optional, with user id and password.
struct ProbeCase {
    // Label shown through SCOPED_TRACE when a case fails.
    const char* name;
    // Written to dmFieldsExtra1 before the call, as the set of kinds on offer.
    DWORD offered;
    // The kind already in the probe on entry. A value of 2 makes kind 2 current, so the walk
    // continues past it to kind 3.
    SHORT incoming;
    // Expected sJobType after the call: 0 where no kind was chosen, 2 where kind 2 was.
    SHORT jobType;
    // Expected dwKeepMask. It is 0xFF where nothing was chosen or kind 3 ended the walk, 0xF2
    // after kind 1 alone, and 0xFE once kind 2 is chosen.
    DWORD keepMask;
    // Each word is 0 for an offered optional kind the walk passed, and -1 for the rest. Kind 3 is
    // -1 in every case, even when it was tried.
    SHORT words[5];  // kinds 1, 4, 5, 2, 3
};

class JobTypeProbeTest : public ::testing::Test {
protected:
    // Builds the whole revise context for one case on a GC7350 queue carrying the given
    // installed-option marks. It runs bProbeJobType once and checks every output field against the
    // case; expectedResult is only the return value.
    void Probe(const Marks& marks, const ProbeCase& c, SHORT expectedResult)
    {
        SampleQueue queue("GC7350", marks);
        ASSERT_TRUE(queue.IsOpen());
        auto model = dialogtest::LoadFixtureModel("dialog-track");
        ASSERT_TRUE(model);
        // The model comes from the dialog-track fixture, while cups and PPD come from the sample
        // queue. options, mdutil and info all hold pointers to mh, so they must stay in this scope
        // until the probe returns.
        tagMODELHANDLE mh = {model.get(), queue.Cups(), queue.Ppd()};
        CInstallOption options(queue.Name(), &mh);
        CMdUtilM2 mdutil(&mh, &options);
        const tagREVISEINFO info = {queue.Name(), &mh, &mdutil, nullptr, nullptr, nullptr};

        DRVDEVMODE record = dialogtest::SizedRecord();
        record.priv.dmFieldsExtra1 = c.offered;
        tagJOBTYPEPROBE probe;
        // Filling with 0x11 makes any field the probe leaves unwritten read as a non-zero pattern,
        // so the checks below catch it instead of passing on zero.
        memset(&probe, 0x11, sizeof probe);
        // Set after the fill, so the incoming kind is the only input field with a chosen value.
        probe.sJobType = c.incoming;
        EXPECT_EQ(bProbeJobType(&info, &record, &probe), expectedResult);
        EXPECT_EQ(probe.sJobType, c.jobType);
        // No case sets sReserved, yet the probe is expected to clear it every time.
        EXPECT_EQ(probe.sReserved, 0);
        EXPECT_EQ(probe.dwKeepMask, c.keepMask);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(probe.sKindWords[i], c.words[i]) << "kind word " << i;
    }
};

TEST_F(JobTypeProbeTest, KindsAreTriedInOrderUntilOneIsNotOptional)
{
    // Each row is one dmFieldsExtra1 offering; the later rows show that choosing kind 2 stops the
    // walk unless kind 2 was already current.
    const ProbeCase cases[] = {
        {"nothing offered: the probe keeps everything", 0, 0, 0, 0xFF, {-1, -1, -1, -1, -1}},
        {"kind 1 alone: optional, only its user id used", kKind1, 0, 0, 0xF2, {0, -1, -1, -1, -1}},
        {"kinds 1, 4, 5, 2: kind 2 chosen, every text used",
         kKind1 | kKind4 | kKind5 | kKind2,
         0,
         2,
         0xFE,
         {0, 0, 0, 0, -1}},
        {"all five: kind 3 skipped once 2 is chosen",
         kKind1 | kKind2 | kKind3 | kKind4 | kKind5,
         0,
         2,
         0xFE,
         {0, 0, 0, 0, -1}},
        {"all five with kind 2 current: kind 3 tried, not optional",
         kKind1 | kKind2 | kKind3 | kKind4 | kKind5,
         2,
         2,
         0xFF,
         {0, 0, 0, 0, -1}},
        {"kind 3 alone: not optional, nothing chosen", kKind3, 0, 0, 0xFF, {-1, -1, -1, -1, -1}},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty marks mean no hard disk option, so every row expects a return of 0.
        Probe({}, c, 0);
    }
}

TEST_F(JobTypeProbeTest, AnswersWhetherTheHardDiskIsInstalled)
{
    const ProbeCase c = {"kind 1", kKind1, 0, 0, 0xF2, {0, -1, -1, -1, -1}};
    // The same case twice: every output field matches, and only the return becomes 1 once
    // OptionHDD is marked Installed.
    Probe({}, c, 0);
    Probe({{"OptionHDD", "Installed"}}, c, 1);
}

TEST(JobTypeProbe, WithoutContextPredicatesRecordOrProbeItDoesNotAnswer)
{
    // A zeroed handle, with the mdutil slot of the info left null.
    tagMODELHANDLE mh{};
    const tagREVISEINFO noPredicates = {"q", &mh, nullptr, nullptr, nullptr, nullptr};
    DRVDEVMODE record = dialogtest::SizedRecord();
    tagJOBTYPEPROBE probe{};
    // A null info, or an info without mdutil, gives 0; the probe's fields are not checked after
    // either call.
    EXPECT_EQ(bProbeJobType(nullptr, &record, &probe), 0);
    EXPECT_EQ(bProbeJobType(&noPredicates, &record, &probe), 0);
}

// The fixture offers kinds 1 and 2 only (its records of kinds 4, 5 and 3 lack the offered flag):
// with the hard disk the probe chooses kind 2, whose kinds leave kind 5's user id and the
// password unused, so both texts are cleared.
TEST(ReviseJobKind, TheProbedKindIsTakenAndTheTextsItLeavesUnusedAreCleared)
{
    ScopedMeasurementLocale locale(true);
    struct Case {
        const char* name;
        Marks marks;
        WORD jobSpool;
        bool textsKept;
    };
    const Case cases[] = {
        {"with the hard disk", {{"OptionHDD", "Installed"}}, 2, false},
        {"without the hard disk nothing is chosen", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleQueue queue("GC7350", c.marks);
        ASSERT_TRUE(queue.IsOpen());
        auto model = dialogtest::LoadFixtureModel("dialog-track");
        ASSERT_TRUE(model);
        DRVDEVMODE record;
        ASSERT_EQ(dialogtest::ModelDefaults(queue, &record, model.get()), 0u);
        const DWORD all = kKind1 | kKind2 | kKind3 | kKind4 | kKind5;
        // Guards the fixture: among the five kind bits, only kinds 1 and 2 may be offered, or the
        // expectations below no longer follow.
        ASSERT_EQ(record.priv.dmFieldsExtra1 & all, kKind1 | kKind2);
        // Start with no job kind, so any value found afterwards came from the revise.
        record.priv.dmJobSpool = 0;
        strcpy(record.priv.dmMailBox_UserID, "user");
        strcpy(record.priv.dmPassword, "secret");
        ASSERT_EQ(dialogtest::ReviseInPlace(queue, &record, model.get()), 0u);
        // With the hard disk the revise stores 2; without it dmJobSpool stays 0 and both texts
        // survive.
        EXPECT_EQ(record.priv.dmJobSpool, c.jobSpool);
        EXPECT_STREQ(record.priv.dmMailBox_UserID, c.textsKept ? "user" : "");
        EXPECT_STREQ(record.priv.dmPassword, c.textsKept ? "secret" : "");
    }
}

TEST(ReviseJobKind, SecurePrintStaysWhenTheInstalledOptionsLackTheHardDisk)
{
    ScopedMeasurementLocale locale(true);
    SampleQueue queue("GC7350");
    ASSERT_TRUE(queue.IsOpen());
    DRVDEVMODE record;
    ASSERT_EQ(dialogtest::ModelDefaults(queue, &record), 0u);
    // A record already holding job spool 6 must keep it, although the queue has no hard disk
    // option marked.
    record.priv.dmJobSpool = 6;
    ASSERT_EQ(dialogtest::ReviseInPlace(queue, &record), 0u);
    EXPECT_EQ(record.priv.dmJobSpool, 6);
}

}  // namespace
