/*
 * Tests the secure-print spool of a filter job. CreateSpoolFile builds a per-user, per-queue tree
 * under the install root's var/spool and opens a .tmp file there, and GetSpoolFilePath gives the
 * path it made last. OutputPuts writes through the job's spool stream, and FinishSpoolFile renames
 * the file to .prn or removes it. The job's spool field has three states the tests rely on:
 * nullptr for no spool, SPOOL_REFUSED for a job that must not print, or an open stream. Free space
 * comes from a probe hook that the tests replace, so no test depends on the real disk.
 */
#include "JobFixture.h"
#include "core/util/MakeDirs.h"
#include "filter/job/SpoolFile.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>

using filtertest::TestJob;
using orvtest::StderrCapture;

namespace {

// The test compares this text whole, trailing newline included, so the message CreateSpoolFile
// writes must match it byte for byte.
const char kSpoolRefusal[] =
    "ERROR: There are not enough space in system drive.Increase the disk space on the system drive (to "
    "remove unnecessary files) and try again. \n";

// SetUp resets this to 1 << 30 KB, far above the 10240 KB minimum, so only a test that lowers it
// sees a shortage.
uint64_t g_freeKb = 0;
bool FixedProbe(const char*, uint64_t* pqwFreeKb)
{
    *pqwFreeKb = g_freeKb;
    return true;
}
// Reports failure without writing the output; FailedSpaceProbeSkipsTheCheck shows that a failed
// probe still lets the spool be made.
bool FailingProbe(const char*, uint64_t*)
{
    return false;
}

// A scratch install root holding /var/spool, with a job of user "alice" on queue "office" over a
// model that offers secure print (minimum free space: the default 10240 KB).
class SpoolTest : public ::testing::Test {
protected:
    // Only var/spool is made here. The tree below it is left for CreateSpoolFile, so tests can
    // check the modes it gives and where the probe looks before that tree exists.
    void SetUp() override
    {
        ASSERT_EQ(MakeDirs((m_root / "var/spool").c_str(), 0755), 0);
        m_job.LoadModel("filter-secure-keepalive");
        // The job points at the fixture's own buffers, which live as long as the job; a test may
        // repoint these fields for one case.
        m_job->pszUser = m_user;
        m_job->pszPrinter = m_printer;
        g_freeKb = 1u << 30;
        m_job.hooks().pfnSpoolSpace = FixedProbe;
    }
    // SPOOL_REFUSED is a marker, not a stream, so only a real stream is closed. Tests that store a
    // spool in the job leave the closing to this step.
    void TearDown() override
    {
        if (m_job->spool != nullptr && m_job->spool != SPOOL_REFUSED) {
            fclose(m_job->spool);
        }
        m_job->spool = nullptr;
    }
    std::string QueueDir() const { return m_root / "var/spool/.orvamfs/secureprint/alice/office/"; }

    // Members are built in declaration order: the scratch root first, then the install-root scope
    // that takes its path, then the job. They are torn down in reverse.
    orvtest::ScratchDir m_root;
    orvtest::ScopedInstallRoot m_scope{m_root.path()};
    TestJob m_job;
    char m_user[16] = "alice";
    char m_printer[16] = "office";
};

// lstat reports a symbolic link itself, not its target. A missing path gives 0, which no expected
// mode equals. The mask drops the file-type bits, so a directory made 0770 gives 040770 & 07777 =
// 0770.
mode_t ModeOf(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return 0;
    }
    return st.st_mode & 07777;
}

// The name is the local time as fourteen digits (year 2000 to 2099, month 01 to 12, seconds up to
// 60). Then comes the sequence 000 of the first file in that second, then .tmp.
TEST_F(SpoolTest, FileIsNamedByTheLocalTimeAndSequenceUnderUserAndQueue)
{
    FILE* f = CreateSpoolFile(m_job.get());
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f, SPOOL_REFUSED);
    fclose(f);
    std::string path = GetSpoolFilePath();
    ASSERT_EQ(path.compare(0, QueueDir().size(), QueueDir()), 0) << path;
    std::string name = path.substr(QueueDir().size());
    EXPECT_TRUE(std::regex_match(
        name, std::regex("20[0-9]{2}(0[1-9]|1[0-2])[0-3][0-9][0-2][0-9][0-5][0-9][0-6][0-9]000\\.tmp")))
        << name;
    // The held jobs carry their passwords: only the scheduler's user and group may read them.
    EXPECT_EQ(ModeOf(path), 0660u);
    for (const char* dir : {"var/spool/.orvamfs", "var/spool/.orvamfs/secureprint",
                            "var/spool/.orvamfs/secureprint/alice", "var/spool/.orvamfs/secureprint/alice/office"}) {
        EXPECT_EQ(ModeOf(m_root / dir), 0770u) << dir;
    }
}

TEST_F(SpoolTest, ExistingTreeGetsItsModesBackAndTheFileIsMade)
{
    // The whole queue tree is built beforehand with narrower modes, and secureprint is then
    // widened. CreateSpoolFile must set each existing level back to 0770 either way.
    ASSERT_EQ(MakeDirs(QueueDir().c_str(), 0700), 0);
    chmod((m_root / "var/spool/.orvamfs/secureprint/alice").c_str(), 0700);
    chmod((m_root / "var/spool/.orvamfs/secureprint").c_str(), 0777);  // as an older version left it
    FILE* f = CreateSpoolFile(m_job.get());
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f, SPOOL_REFUSED);
    fclose(f);
    EXPECT_EQ(ModeOf(m_root / "var/spool/.orvamfs/secureprint"), 0770u);
    EXPECT_EQ(ModeOf(m_root / "var/spool/.orvamfs/secureprint/alice"), 0770u);
    EXPECT_EQ(ModeOf(QueueDir()), 0770u);
}

TEST_F(SpoolTest, SuccessfulJobRenamesTmpToPrnWithThePrinterBytes)
{
    // The job keeps the stream, as during a real run, so FinishSpoolFile can close it; dwSpoolOk =
    // 1 marks the writes as good.
    m_job->spool = CreateSpoolFile(m_job.get());
    ASSERT_NE(m_job->spool, nullptr);
    m_job->dwSpoolOk = 1;
    // The string is 15 bytes: ESC, %-12345X (8), @PJL (4) and CR LF (2).
    EXPECT_EQ(OutputPuts(m_job.get(), "\x1B%-12345X@PJL\r\n"), 15);
    // The path is read before finishing because the .prn name comes from the .tmp one: the last
    // three letters are swapped and the dot is kept.
    std::string tmp = GetSpoolFilePath();
    EXPECT_EQ(FinishSpoolFile(m_job.get(), true), 0);
    EXPECT_EQ(m_job->spool, nullptr);
    std::string prn = tmp.substr(0, tmp.size() - 3) + "prn";
    EXPECT_NE(access(tmp.c_str(), F_OK), 0);
    EXPECT_EQ(orvtest::ReadWholeFile(prn), "\x1B%-12345X@PJL\r\n");
}

// Only a good write on a good job commits. Each of these three mixes returns 1 and leaves neither
// the .tmp nor a .prn behind.
TEST_F(SpoolTest, FailedWriteOrFailedJobRemovesTheFile)
{
    struct Case {
        DWORD dwSpoolOk;
        bool bJobSucceeded;
    } cases[] = {{0, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        m_job->spool = CreateSpoolFile(m_job.get());
        ASSERT_NE(m_job->spool, nullptr);
        m_job->dwSpoolOk = c.dwSpoolOk;
        std::string tmp = GetSpoolFilePath();
        EXPECT_EQ(FinishSpoolFile(m_job.get(), c.bJobSucceeded), 1);
        EXPECT_NE(access(tmp.c_str(), F_OK), 0) << tmp;
        EXPECT_NE(access((tmp.substr(0, tmp.size() - 3) + "prn").c_str(), F_OK), 0);
    }
}

TEST_F(SpoolTest, SecondFileOfTheSameSecondTakesTheNextNumber)
{
    // The clock may change second between the two calls, so up to five pairs are tried before the
    // test gives up.
    for (int attempt = 0; attempt < 5; ++attempt) {
        FILE* a = CreateSpoolFile(m_job.get());
        ASSERT_NE(a, nullptr);
        std::string first = GetSpoolFilePath();
        // The first file exists when this call is made, and the test expects this one to take 001
        // rather than reuse 000.
        FILE* b = CreateSpoolFile(m_job.get());
        ASSERT_NE(b, nullptr);
        std::string second = GetSpoolFilePath();
        fclose(a);
        fclose(b);
        // The last seven characters are the sequence and the extension. Equal prefixes without
        // them mean both files got the same second.
        size_t stamp = first.size() - 7;  // "NNN.tmp"
        if (first.compare(0, stamp, second, 0, stamp) != 0) {
            continue;  // the clock ticked between them
        }
        EXPECT_EQ(first.substr(stamp), "000.tmp");
        EXPECT_EQ(second.substr(stamp), "001.tmp");
        return;
    }
    FAIL() << "no two files in the same second";
}

TEST_F(SpoolTest, TooLittleFreeSpaceRefusesTheSpool)
{
    struct Case {
        uint64_t qwFreeKb;
        bool bRefused;
    } cases[] = {{10239, true}, {10240, false}, {0, true}};
    for (const Case& c : cases) {
        g_freeKb = c.qwFreeKb;
        orvtest::ScratchDir errDir;
        StderrCapture err(errDir / "err.txt");
        FILE* f = CreateSpoolFile(m_job.get());
        std::string log = err.Take();
        if (c.bRefused) {
            // A shortage gives the refused state, which FinishSpoolFile turns into status 1,
            // rather than nullptr.
            EXPECT_EQ(f, SPOOL_REFUSED) << c.qwFreeKb;
            EXPECT_EQ(log, kSpoolRefusal);
        } else {
            ASSERT_NE(f, nullptr);
            ASSERT_NE(f, SPOOL_REFUSED);
            fclose(f);
            EXPECT_EQ(log, "");
        }
    }
}

TEST_F(SpoolTest, RefusedSpoolEndsTheJobWithStatusOne)
{
    // A refused spool ends with status 1 even when the job otherwise succeeded. The marker is
    // cleared, so TearDown has nothing to close.
    m_job->spool = SPOOL_REFUSED;
    EXPECT_EQ(FinishSpoolFile(m_job.get(), true), 1);
    EXPECT_EQ(m_job->spool, nullptr);
}

TEST_F(SpoolTest, FailedSpaceProbeSkipsTheCheck)
{
    m_job.hooks().pfnSpoolSpace = FailingProbe;
    FILE* f = CreateSpoolFile(m_job.get());
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f, SPOOL_REFUSED);
    fclose(f);
}

// This keeps the last directory RecordingProbe was asked about. It persists across tests, and the
// one test using it overwrites it before each check.
std::string g_probedDir;
bool RecordingProbe(const char* pszDir, uint64_t* pqwFreeKb)
{
    g_probedDir = pszDir;
    *pqwFreeKb = 1u << 30;
    return true;
}

// Before the first job .orvamfs does not exist, so the probe gets var/spool. Once it exists, the
// probe gets .orvamfs itself, not a deeper level.
TEST_F(SpoolTest, FreeSpaceIsMeasuredWhereTheSpoolTreeIsOrWillBe)
{
    m_job.hooks().pfnSpoolSpace = RecordingProbe;
    FILE* first = CreateSpoolFile(m_job.get());
    ASSERT_NE(first, nullptr);
    fclose(first);
    EXPECT_EQ(g_probedDir, m_root / "var/spool") << "before the first job only the directory above exists";
    FILE* second = CreateSpoolFile(m_job.get());
    ASSERT_NE(second, nullptr);
    fclose(second);
    EXPECT_EQ(g_probedDir, m_root / "var/spool/.orvamfs");
}

TEST_F(SpoolTest, ModelWithoutSecurePrintGivesNoSpool)
{
    m_job.LoadModel("filter-no-secure");
    EXPECT_EQ(CreateSpoolFile(m_job.get()), nullptr);
    EXPECT_NE(access((m_root / "var/spool/.orvamfs").c_str(), F_OK), 0);
}

// The cases cover parent references, slashes, and empty and null names in either field. Each gives
// nullptr, and the final check shows not even .orvamfs was made, so names are rejected before any
// directory is created.
TEST_F(SpoolTest, UnsafeUserOrQueueNamesNeverBecomePaths)
{
    struct Case {
        const char* pszUser;
        const char* pszPrinter;
    } cases[] = {{"..", "office"}, {"alice", ".."},     {"a/b", "office"}, {"alice", "x/../../y"},
                 {"", "office"},   {nullptr, "office"}, {"alice", nullptr}};
    for (const Case& c : cases) {
        m_job->pszUser = const_cast<char*>(c.pszUser);
        m_job->pszPrinter = const_cast<char*>(c.pszPrinter);
        EXPECT_EQ(CreateSpoolFile(m_job.get()), nullptr)
            << (c.pszUser ? c.pszUser : "(null)") << " " << (c.pszPrinter ? c.pszPrinter : "(null)");
    }
    EXPECT_NE(access((m_root / "var/spool/.orvamfs").c_str(), F_OK), 0);
}

TEST_F(SpoolTest, SymbolicLinkInTheSharedTreeIsRefused)
{
    // secureprint is left open to all, and alice is a symbolic link to a directory outside the
    // tree.
    ASSERT_EQ(MakeDirs((m_root / "var/spool/.orvamfs/secureprint").c_str(), 0777), 0);
    ASSERT_EQ(MakeDirs((m_root / "elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink((m_root / "elsewhere").c_str(), (m_root / "var/spool/.orvamfs/secureprint/alice").c_str()), 0);
    EXPECT_EQ(CreateSpoolFile(m_job.get()), SPOOL_REFUSED) << "the secure job is not printed in the open";
    EXPECT_EQ(ModeOf(m_root / "elsewhere"), 0700u) << "the link's target keeps its mode";
}

TEST_F(SpoolTest, OverlongQueueNameGivesNoSpool)
{
    // A 600-byte queue name gives nullptr, not a refusal.
    std::string longName(600, 'q');
    m_job->pszPrinter = longName.data();
    EXPECT_EQ(CreateSpoolFile(m_job.get()), nullptr);
}

// Every local user may make directories in a tree that once was open to all: a level that another
// user made (or that everyone can write to) is refused, and the secure job is not printed at all
// rather than printed in the open or spooled where that user can read it.
TEST_F(SpoolTest, LevelsMadeByAnotherUserRefuseTheJob)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give files away";
    }
    struct Case {
        const char* pszLevel;
        uid_t owner;
        const char* pszWhy;
    } cases[] = {
        {"var/spool/.orvamfs/secureprint/alice", 12345, "alice belongs to user id 12345"},
        {"var/spool/.orvamfs/secureprint/alice/office", 12345, "office belongs to user id 12345"},
        {"var/spool/.orvamfs", 12345, ".orvamfs belongs to user id 12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLevel);
        // Each case starts with no tree. It then builds the whole queue path at 0777 and hands one
        // level to user 12345.
        ASSERT_EQ(system(("rm -rf '" + (m_root / "var/spool/.orvamfs") + "'").c_str()), 0);
        ASSERT_EQ(MakeDirs(QueueDir().c_str(), 0777), 0);
        ASSERT_EQ(chown((m_root / c.pszLevel).c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod((m_root / c.pszLevel).c_str(), 0777), 0);
        orvtest::ScratchDir errDir;
        StderrCapture err(errDir / "err.txt");
        EXPECT_EQ(CreateSpoolFile(m_job.get()), SPOOL_REFUSED);
        std::string log = err.Take();
        // The checks look for parts of the message because the process id in it varies; the reason
        // must name the level and its owner.
        EXPECT_NE(log.find("ERROR: (PID "), std::string::npos) << log;
        EXPECT_NE(log.find(") Secure print spool refused"), std::string::npos) << log;
        EXPECT_NE(log.find(c.pszWhy), std::string::npos) << log;
        EXPECT_EQ(ModeOf(m_root / c.pszLevel), 0777u) << "another user's directory is left alone";
        // test -z succeeds when find lists no regular file below the queue directory.
        EXPECT_EQ(system(("test -z \"$(find '" + QueueDir() + "' -type f)\"").c_str()), 0) << "no file was made";
    }
}

// The directory the spool file was made in is held open: a directory swapped in under the same
// name while the job runs receives neither the finished file nor the removal.
TEST_F(SpoolTest, FinishingWorksInTheDirectoryTheFileWasMadeIn)
{
    for (bool bSucceeded : {true, false}) {
        SCOPED_TRACE(bSucceeded ? "committed" : "removed");
        ASSERT_EQ(system(("rm -rf '" + (m_root / "var/spool/.orvamfs") + "' '" + (m_root / "moved") + "'").c_str()), 0);
        m_job->spool = CreateSpoolFile(m_job.get());
        ASSERT_NE(m_job->spool, nullptr);
        ASSERT_NE(m_job->spool, SPOOL_REFUSED);
        m_job->dwSpoolOk = 1;
        EXPECT_EQ(OutputPuts(m_job.get(), "held job"), 8);
        // name is the bare file name and stem keeps its dot, so stem + "prn" is the committed
        // name.
        std::string name = std::string(GetSpoolFilePath()).substr(QueueDir().size());
        std::string stem = name.substr(0, name.size() - 3);
        // The queue directory is renamed while the spool file is open in it, and an empty
        // directory takes the old name.
        ASSERT_EQ(rename(QueueDir().c_str(), (m_root / "moved").c_str()), 0);
        ASSERT_EQ(MakeDirs(QueueDir().c_str(), 0777), 0);
        // A decoy of the same name in the swapped-in directory must survive the removal.
        std::string decoy = QueueDir() + name;
        ASSERT_EQ(system(("echo decoy > '" + decoy + "'").c_str()), 0);

        // Success still returns 0 and failure 1, although the old path by name now leads to the
        // decoy.
        EXPECT_EQ(FinishSpoolFile(m_job.get(), bSucceeded), bSucceeded ? 0 : 1);
        EXPECT_EQ(access(decoy.c_str(), F_OK), 0) << "the swapped-in directory is not touched";
        EXPECT_NE(access((QueueDir() + stem + "prn").c_str(), F_OK), 0);
        EXPECT_NE(access((m_root / "moved/" + name).c_str(), F_OK), 0) << "the .tmp name is gone";
        if (bSucceeded) {
            EXPECT_EQ(orvtest::ReadWholeFile(m_root / "moved/" + stem + "prn"), "held job");
        } else {
            EXPECT_NE(access((m_root / "moved/" + stem + "prn").c_str(), F_OK), 0);
        }
    }
}

}  // namespace
