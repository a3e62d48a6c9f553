// Two local accounts on the installed programs: a victim who uses the settings program and an
// attacker with an ordinary account of the same machine. What the victim's settings hold (the Job
// Type page's password, the mailbox user id, the department code) stays the victim's and the print
// system's, whatever an earlier version left behind, and nothing the attacker does in the shared
// temporary tree keeps the victim's overlay files from being adopted.
#include "core/InstallPaths.h"
#include "core/dialog/DevmodeFile.h"
#include "e2e/E2eSupport.h"
#include "e2e/SetupSession.h"
#include "support/LocalAccount.h"
#include "support/RunAs.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"
#include "support/Xvfb.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace orve2e {
namespace {

namespace fs = std::filesystem;

#ifdef ORV_SETUP_DRIVER_MODULE

constexpr char kQueue[] = "gcbound";
// The secret the victim's saved settings carry, and whose bytes the attacker looks for.
constexpr char kDepartmentCode[] = "73519";

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// One scheduler and two accounts for the whole group: starting them is the slow part.
struct Machine {
    std::string error;
    std::unique_ptr<PrivateScheduler> scheduler;
    orvtest::LocalAccount victim;
    orvtest::LocalAccount attacker;
    orvtest::ScopedXvfb xvfb;
};

Machine& TheMachine()
{
    // Gone at the program's end: the scheduler stopped, the accounts removed.
    static const std::unique_ptr<Machine> machine = [] {
        auto m = std::make_unique<Machine>();
        m->scheduler = std::make_unique<PrivateScheduler>();
        SchedulerSetup setup;
        setup.sharedServerRoot = true;
        if (m->scheduler->Start(setup, &m->error) &&
            m->scheduler->AddQueue(kQueue, m->scheduler->InstalledPpd("GC7350.ppd"), "", {}, &m->error) &&
            m->victim.Create("orvvic", {}, &m->error) && m->attacker.Create("orvatk", {}, &m->error)) {
            m->xvfb.Start(&m->error);
        }
        return m;
    }();
    return *machine;
}

class AccountBoundaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            GTEST_SKIP() << "making accounts and acting as them needs root";
        }
        Machine& machine = TheMachine();
        ASSERT_TRUE(machine.error.empty()) << machine.error;
        m_machine = &machine;
        fs::remove_all(VictimDir());
    }

    const PrivateScheduler& Scheduler() const { return *m_machine->scheduler; }
    const orvtest::LocalAccount& Victim() const { return m_machine->victim; }
    const orvtest::LocalAccount& Attacker() const { return m_machine->attacker; }
    std::string Root() const { return Scheduler().Root(); }
    std::string VictimDir() const { return Root() + orv::kConfDir + m_machine->victim.Name(); }
    std::string SavedFile() const { return VictimDir() + "/" + kQueue + ".dm"; }

    // The installed settings program started by the victim, driven through the steps.
    SetupSession RunAsVictim(const std::string& steps, const std::string& logName) const
    {
        return RunSetupAs(Scheduler(), {Victim().Name(), Victim().Home()}, m_machine->xvfb.Display(), steps, logName);
    }

    // A command run as the attacker; its result.
    RunResult AsAttacker(const std::vector<std::string>& argv) const
    {
        return orve2e::Run(orvtest::AsUser(Attacker().Name(), argv), {"HOME=" + Attacker().Home()});
    }

    // The victim's saved file as an earlier version left it: the whole record with the department
    // code, mode 0644 without an access list, in a directory of mode 0755.
    void SaveAsAnEarlierVersion() const
    {
        DRVDEVMODE record{};
        record.dm.dmSize = kDevmodePublicSize;
        record.dm.dmDriverExtra = kDevmodePrivateSize;
        std::memcpy(record.priv.dmDeptCode, kDepartmentCode, sizeof kDepartmentCode);
        const std::string name = Victim().Name();
        const std::string file = SavedFile();
        const std::string dir = VictimDir();
        orvtest::ScopedInstallRoot root(Root());
        ASSERT_EQ(orvtest::RunAs(Victim().Uid(), Victim().Gid(),
                                 [&] {
                                     if (dwWriteDevmodeFile(name.c_str(), kQueue, &record) != 0) {
                                         return 1;
                                     }
                                     removexattr(file.c_str(), "system.posix_acl_access");
                                     removexattr(dir.c_str(), "system.posix_acl_access");
                                     return chmod(file.c_str(), 0644) == 0 && chmod(dir.c_str(), 0755) == 0 ? 0 : 2;
                                 }),
                  0);
    }

private:
    Machine* m_machine = nullptr;
};

// The attack of an upgrade: the file an earlier version saved is readable by every account, and
// the attacker reads the department code in it. The victim's next start of the settings program,
// before any save, closes it; the print system still reads it.
TEST_F(AccountBoundaries, AStartClosesTheSettingsAnEarlierVersionLeftReadable)
{
    SaveAsAnEarlierVersion();
    const RunResult before = AsAttacker({"cat", SavedFile()});
    ASSERT_EQ(before.status, 0) << "the attack works on what an earlier version left: " << before.output;
    ASSERT_NE(before.output.find(kDepartmentCode), std::string::npos);

    const SetupSession start = RunAsVictim("wait=300;cancel", "boundaries-start.log");
    EXPECT_EQ(start.result.status, 0) << start.result.output << start.log;

    const RunResult after = AsAttacker({"cat", SavedFile()});
    EXPECT_NE(after.status, 0) << after.output;
    EXPECT_EQ(after.output.find(kDepartmentCode), std::string::npos) << "the attacker read the department code";
    // Closed in itself too, not only behind the directory: where there are no access lists,
    // every account may pass through the directory.
    EXPECT_EQ(ModeOf(SavedFile()), static_cast<mode_t>(kDmFileMode));
    EXPECT_GT(getxattr(SavedFile().c_str(), "system.posix_acl_access", nullptr, 0), 0);
    const RunResult printSystem = orve2e::Run(orvtest::AsUser("lp", {"cat", SavedFile()}));
    EXPECT_EQ(printSystem.status, 0) << "the print system reads the settings: " << printSystem.output;
    EXPECT_NE(printSystem.output.find(kDepartmentCode), std::string::npos);
}

// A victim who keeps the directory closed (0700) found it open to every account (0755) after a
// save: the attacker listed it. After a save it stays closed to the attacker, and the print system
// still reaches the saved file through it.
TEST_F(AccountBoundaries, ADirectoryKeptClosedStaysClosedAfterASave)
{
    SaveAsAnEarlierVersion();
    ASSERT_EQ(chmod(VictimDir().c_str(), 0700), 0);

    const SetupSession save =
        RunAsVictim(std::string("select=") + kQueue + ";wait=500;defaults;ok", "boundaries-save.log");
    EXPECT_EQ(save.result.status, 0) << save.result.output << save.log;
    EXPECT_FALSE(save.StepFailed()) << save.log;

    EXPECT_EQ(ModeOf(VictimDir()) & 07, 0u) << std::oct << ModeOf(VictimDir());
    const RunResult listed = AsAttacker({"ls", VictimDir()});
    EXPECT_NE(listed.status, 0) << "the attacker lists the victim's queues: " << listed.output;
    EXPECT_NE(AsAttacker({"stat", SavedFile()}).status, 0) << "the attacker reaches the victim's file";
    const RunResult printSystem = orve2e::Run(orvtest::AsUser("lp", {"cat", SavedFile()}));
    EXPECT_EQ(printSystem.status, 0) << "the print system reads the settings: " << printSystem.output;
}

// The attacker makes the old shared lock of the temporary tree first, closed to others, and holds
// it: every start of the victim's skipped the adoption of the victim's overlay files, silently.
// The victim's start adopts them now.
TEST_F(AccountBoundaries, TheAttackersLockKeepsNoOverlayFilesOut)
{
    const std::string printer = Root() + orv::kTmpPackageDir;
    for (const std::string& level :
         {Root() + orv::kTmpDir, Root() + "/tmp/orvalen/", printer, Root() + orv::kTmpOverlayDir}) {
        fs::create_directories(level);
        ASSERT_EQ(chmod(level.c_str(), 01777), 0) << level;
    }
    const std::string source = Root() + orv::kTmpOverlayDir + Victim().Name();
    fs::remove_all(source);
    ASSERT_EQ(mkdir(source.c_str(), 0700), 0);
    ASSERT_EQ(chown(source.c_str(), Victim().Uid(), Victim().Gid()), 0);
    const std::string form = source + "/form.ovl";
    {
        orvtest::ScratchDir scratch;
        fs::copy_file(scratch.WriteFile("form.ovl", "the victim's form"), form);
    }
    ASSERT_EQ(chown(form.c_str(), Victim().Uid(), Victim().Gid()), 0);

    // The attacker's holder: makes the lock 0600 and keeps it locked until the test ends.
    const std::string lock = printer + "overlay.lock";
    fs::remove(lock);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(Attacker().Gid(), Attacker().Gid(), Attacker().Gid()) != 0 ||
            setresuid(Attacker().Uid(), Attacker().Uid(), Attacker().Uid()) != 0) {
            _exit(1);
        }
        const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || lockf(fd, F_LOCK, 0) != 0 || write(ready[1], "L", 1) != 1) {
            _exit(1);
        }
        sleep(60);
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    const bool locked = read(ready[0], &c, 1) == 1;
    close(ready[0]);

    SetupSession start;
    if (locked) {
        start = RunAsVictim("wait=300;cancel", "boundaries-overlay.log");
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(locked) << "the attacker could not take the old lock";

    EXPECT_EQ(start.result.status, 0) << start.result.output << start.log;
    EXPECT_EQ(orvtest::ReadWholeFile(VictimDir() + "/overlay/form.ovl"), "the victim's form") << start.result.output;
    EXPECT_FALSE(fs::exists(form)) << "the source goes once adopted";
    // The victim's own lock: no other account may make or open it.
    const std::string ownLock = VictimDir() + "/overlay.lock";
    EXPECT_EQ(ModeOf(ownLock), 0600u);
    EXPECT_NE(AsAttacker({"sh", "-c", "exec 3<>\"$0\"", ownLock}).status, 0) << "the attacker opens the victim's lock";
}

#else

TEST(AccountBoundaries, AStartClosesTheSettingsAnEarlierVersionLeftReadable)
{
    GTEST_SKIP() << "the settings program is not built (no GTK 2)";
}

#endif

}  // namespace
}  // namespace orve2e
