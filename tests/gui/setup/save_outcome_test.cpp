// What a save does with its two halves and what it tells the user: the user's file is written
// first and the queue (shared by every user) is changed only after it; each failure keeps its
// kind (the user's directory refused, the scheduler not answering, rights missing) into the
// message, which says what was saved and what was not.
#include "gui/setup/LoadedQueue.h"
#include "gui/setup/SaveFailureText.h"

#include "core/dialog/DevmodeFile.h"
#include "gui/setup/SetupTestSupport.h"
#include "support/RunAs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using setuptest::FakeCups;
using setuptest::InstallTree;

const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

struct SaveOutcomeTest : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir ppds;
    std::unique_ptr<FakeCups> cups;

    void SetUp() override
    {
        cups = std::make_unique<FakeCups>(std::vector<setuptest::FakeDest>{
            {"colour", setuptest::WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtility)}});
        ASSERT_NE(cups->Table()->handle, nullptr);
    }
};

// A user's directory that cannot take the file (made first by another user, or a link) stops the
// save before the companion program runs: the queue's defaults stay as they were for everyone.
TEST_F(SaveOutcomeTest, ARefusedFileLeavesTheQueueUntouched)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a directory away";
    const uid_t other = orvtest::UnusedUid();
    ASSERT_NE(other, 0u);
    const std::string dir = tree.ConfDir();
    struct Case {
        const char* name;
        std::function<void()> plant;
        int err;
        uid_t owner;
    };
    const Case cases[] = {
        {"made first by another user",
         [&] {
             fs::create_directories(dir);
             ASSERT_EQ(chown(dir.c_str(), other, other), 0);
         },
         EPERM, other},
        {"a link to elsewhere",
         [&] {
             fs::create_directories(tree.Dir() / "elsewhere");
             fs::create_directories(fs::path(dir).parent_path());
             fs::create_directory_symlink(tree.Dir() / "elsewhere", dir);
         },
         ELOOP, static_cast<uid_t>(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove(tree.CompanionLog());
        CLoadedQueue queue(cups->Table());
        ASSERT_TRUE(queue.Load("colour"));
        c.plant();
        SaveOutcome outcome;
        EXPECT_FALSE(queue.Save(&outcome));
        EXPECT_FALSE(outcome.fileSaved);
        EXPECT_EQ(outcome.fileFailure.err, c.err);
        EXPECT_EQ(outcome.fileFailure.path, dir);
        EXPECT_EQ(outcome.fileFailure.owner, c.owner);
        EXPECT_FALSE(outcome.queueTried);
        EXPECT_TRUE(tree.CompanionArgs().empty()) << "the queue must not change when the user's half fails";
    }
}

// The companion program's exit status becomes the kind of the queue's failure; the user's file is
// saved in every case.
TEST_F(SaveOutcomeTest, TheCompanionsExitStatusSaysWhyTheQueueWasNotChanged)
{
    struct Case {
        int status;
        CompanionResult result;
    };
    const Case cases[] = {
        // clang-format off
        {0, CompanionResult::kSucceeded},
        {1, CompanionResult::kFailed},
        {2, CompanionResult::kFailed},
        {3, CompanionResult::kSchedulerUnreachable},
        {4, CompanionResult::kNotAuthorised},
        {5, CompanionResult::kSchedulerRefused},
        {6, CompanionResult::kSchedulerFailed},
        {9, CompanionResult::kFailed},
        // clang-format on
    };
    CLoadedQueue queue(cups->Table());
    ASSERT_TRUE(queue.Load("colour"));
    for (const Case& c : cases) {
        SCOPED_TRACE("exit status " + std::to_string(c.status));
        fs::remove_all(tree.ConfDir());
        tree.SetCompanionStatus(c.status);
        SaveOutcome outcome;
        EXPECT_EQ(queue.Save(&outcome), c.status == 0);
        EXPECT_TRUE(outcome.fileSaved);
        EXPECT_TRUE(outcome.queueTried);
        EXPECT_EQ(outcome.queueResult, c.result);
        DRVDEVMODE written{};
        EXPECT_EQ(dwReadDevmodeFile(nullptr, "colour", &written), 0u);

        CompanionResult paper = CompanionResult::kSucceeded;
        EXPECT_EQ(queue.SaveCustomPaper("/tmp/x.ppd", &paper), c.status == 0);
        EXPECT_EQ(paper, c.result);
    }
}

// A save the queue's half of which failed names the choices the queue's defaults replace: those
// that differ from the PPD's defaults, and copies, collation and orientation where they differ from
// the queue's job defaults (which are what a job gets). A save that changed the queue names none,
// and the next failed one compares with what that save stored.
TEST_F(SaveOutcomeTest, TheChoicesThatDoNotLastAreThoseThatDifferFromTheQueuesDefaults)
{
    cups.reset();
    cups = std::make_unique<FakeCups>(
        std::vector<setuptest::FakeDest>{{"colour",
                                          setuptest::WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtility),
                                          {{"copies", "2"}, {"Collate", "true"}}}});
    CLoadedQueue queue(cups->Table());
    ASSERT_TRUE(queue.Load("colour"));
    DRVDEVMODE& dm = queue.DialogInfo()->psdm;
    ASSERT_EQ(dm.dm.dmCopies, 2);

    tree.SetCompanionStatus(4);
    SaveOutcome outcome;
    EXPECT_FALSE(queue.Save(&outcome));
    EXPECT_TRUE(outcome.notLasting.empty()) << "nothing differs from the queue's defaults";

    dm.dm.dmPaperSize = 5;  // Legal; the PPD's default is A4
    dm.dm.dmCollate = 0;
    dm.dm.dmCopies = 3;
    dm.dm.dmOrientation = 2;  // the queue has no orientation default: its jobs are not turned
    EXPECT_FALSE(queue.Save(&outcome));
    const std::vector<SaveChoice> expected = {
        {"PageSize", "Page Size"}, {"Collate", "Collate"}, {"copies", ""}, {"orientation-requested", ""}};
    EXPECT_EQ(outcome.notLasting, expected);

    tree.SetCompanionStatus(0);
    EXPECT_TRUE(queue.Save(&outcome));
    EXPECT_TRUE(outcome.notLasting.empty());
    tree.SetCompanionStatus(3);
    EXPECT_FALSE(queue.Save(&outcome));
    EXPECT_TRUE(outcome.notLasting.empty()) << "the queue has what the last save stored";
}

// Texts by id, each marking its place and its arguments, so that the composition is seen.
const char* FakeText(WORD id)
{
    static const std::map<WORD, const char*> texts = {
        {IDS_CANNOT_SAVE, "Cannot save data."},
        {IDS_SAVE_NOTHING_SAVED, "[nothing]"},
        {IDS_SAVE_ONLY_USERS_SAVED, "[only yours]"},
        {IDS_SAVE_DIR_OTHER_USER, "[dir %s of %s]"},
        {IDS_SAVE_DIR_NOT_A_DIR, "[not a dir %s]"},
        {IDS_SAVE_NO_SPACE, "[no space %s]"},
        {IDS_SAVE_WRITE_ERROR, "[write %s: %s]"},
        {IDS_SAVE_NO_SCHEDULER, "[no scheduler]"},
        {IDS_SAVE_NOT_ADMIN, "[not admin]"},
        {IDS_SAVE_QUEUE_REFUSED, "[refused]"},
        {IDS_SAVE_NO_USER, "[no user]"},
        {IDS_SAVE_PAPER_NOT_ADMIN, "[paper not admin]"},
        {IDS_SAVE_USERS_SAVED, "[yours saved]"},
        {IDS_SAVE_SCHEDULER_FAILED, "[scheduler failed]"},
        {IDS_SAVE_COMPANION_FAILED, "[companion failed]"},
        {IDS_SAVE_NOT_LASTING, "[not lasting: %s]"},
        {IDS_COMPANION_STOPPED, "[stopped: may not have been changed]"},
        {IDS_CHOICE_PAPER_SIZE, "Paper Size"},
        {IDS_CHOICE_COPIES, "Copies"},
        {IDS_CHOICE_COLLATE, "Collate"},
        {IDS_CHOICE_ORIENTATION, "Orientation"},
    };
    const auto it = texts.find(id);
    return it != texts.end() ? it->second : nullptr;
}

SaveOutcome FileFailed(int err, const std::string& path, uid_t owner = static_cast<uid_t>(-1))
{
    SaveOutcome outcome;
    outcome.fileFailure = PlaceFailure{err, path, owner};
    return outcome;
}

SaveOutcome QueueFailed(CompanionResult result)
{
    SaveOutcome outcome;
    outcome.fileSaved = true;
    outcome.queueTried = true;
    outcome.queueResult = result;
    return outcome;
}

TEST(SaveFailureText, SaysWhatWasSavedAndWhyTheRestWasNot)
{
    struct Case {
        const char* name;
        SaveOutcome outcome;
        std::string expected;
    };
    const Case cases[] = {
        {"directory of another user (root has an account)", FileFailed(EPERM, "/c/alice", 0),
         "Cannot save data.\n\n[nothing]\n\n[dir /c/alice of root]"},
        {"owner without an account", FileFailed(EPERM, "/c/alice", 61234),
         "Cannot save data.\n\n[nothing]\n\n[dir /c/alice of 61234]"},
        {"a link", FileFailed(ELOOP, "/c/alice"), "Cannot save data.\n\n[nothing]\n\n[not a dir /c/alice]"},
        {"no space", FileFailed(ENOSPC, "/c/alice/q.dm"), "Cannot save data.\n\n[nothing]\n\n[no space /c/alice/q.dm]"},
        {"file too large", FileFailed(EFBIG, "/c/alice/q.dm"),
         "Cannot save data.\n\n[nothing]\n\n[no space /c/alice/q.dm]"},
        {"read-only", FileFailed(EROFS, "/c/alice/q.dm"),
         "Cannot save data.\n\n[nothing]\n\n[write /c/alice/q.dm: " + std::string(g_strerror(EROFS)) + "]"},
        {"no user", FileFailed(ENOENT, ""), "Cannot save data.\n\n[nothing]\n\n[no user]"},
        {"scheduler down", QueueFailed(CompanionResult::kSchedulerUnreachable),
         "Cannot save data.\n\n[only yours]\n\n[no scheduler]"},
        {"not authorised", QueueFailed(CompanionResult::kNotAuthorised),
         "Cannot save data.\n\n[only yours]\n\n[not admin]"},
        {"refused", QueueFailed(CompanionResult::kSchedulerRefused), "Cannot save data.\n\n[only yours]\n\n[refused]"},
        {"the scheduler failed", QueueFailed(CompanionResult::kSchedulerFailed),
         "Cannot save data.\n\n[only yours]\n\n[scheduler failed]"},
        {"the companion failed", QueueFailed(CompanionResult::kFailed),
         "Cannot save data.\n\n[only yours]\n\n[companion failed]"},
        // Stopped: the defaults may have been changed, and only that is said.
        {"stopped", QueueFailed(CompanionResult::kStopped),
         "Cannot save data.\n\n[yours saved]\n\n[stopped: may not have been changed]"},
        {"choices that do not last, by the window's names, else the PPD's",
         [] {
             SaveOutcome outcome = QueueFailed(CompanionResult::kNotAuthorised);
             outcome.notLasting = {{"PageSize", "Page Size"},
                                   {"Staple", "Staple Position"},
                                   {"copies", ""},
                                   {"orientation-requested", ""}};
             return outcome;
         }(),
         "Cannot save data.\n\n[only yours]\n\n[not admin]\n\n[not lasting: Paper Size, Staple Position, Copies, "
         "Orientation]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFailureText(c.outcome, FakeText), c.expected) << c.name;
    }
    EXPECT_EQ(CustomPaperFailureText(CompanionResult::kNotAuthorised, FakeText),
              "Cannot save data.\n\n[paper not admin]");
    EXPECT_EQ(CustomPaperFailureText(CompanionResult::kSchedulerUnreachable, FakeText),
              "Cannot save data.\n\n[no scheduler]");
}

}  // namespace
