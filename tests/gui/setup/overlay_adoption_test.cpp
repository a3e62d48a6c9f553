// The user's conf directories and the adoption of overlay files left in the world-writable
// temporary tree: only regular files of a real directory the user owns are moved, never through a
// link, and a source goes only once its whole content is in place.
#include "gui/setup/ConfDirs.h"
#include "gui/setup/OverlayAdoption.h"

#include "core/InstallPaths.h"
#include "core/util/UserConfDir.h"
#include "gui/setup/SetupTestSupport.h"
#include "support/RunAs.h"
#include "support/StderrCapture.h"
#include "support/WholeFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct OverlayTree {
    orvtest::ScratchDir dir;
    orvtest::ScopedInstallRoot root{dir.path()};
    orvtest::ScopedEnv logname{"LOGNAME", "tester"};
    orvtest::ScopedEnv user{"USER", "tester"};

    std::string Source() const { return orv::InstalledPath(orv::kTmpOverlayDir) + "tester"; }
    std::string Target() const { return orv::InstalledPath(orv::kConfDir) + "tester/overlay"; }
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        fs::create_directories(Source());
        return dir.WriteFile(Source().substr(dir.path().size() + 1) + "/" + name, bytes);
    }
};

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ConfDirs, MakesTheUsersDirectoriesReadableByThePrintSystem)
{
    OverlayTree tree;
    EXPECT_TRUE(MakeConfDirs());
    EXPECT_TRUE(fs::is_directory(tree.Target()));
    // The mode the filter's reader accepts: the owner's only, the print system may pass through.
    EXPECT_EQ(ModeOf(tree.Target()), kUserConfDirMode);
    EXPECT_EQ(ModeOf(orv::InstalledPath(orv::kConfDir) + "tester"), kUserConfDirMode);
    EXPECT_TRUE(MakeConfDirs()) << "a second run finds them in place";
}

TEST(ConfDirs, FailsWithoutAUsableUserName)
{
    struct Case {
        const char* logname;
        const char* user;
    };
    for (const Case& c : {Case{"..", nullptr}, Case{"a/b", nullptr}, Case{nullptr, "../x"}}) {
        orvtest::ScratchDir dir;
        orvtest::ScopedInstallRoot root(dir.path());
        orvtest::ScopedEnv logname("LOGNAME", c.logname);
        orvtest::ScopedEnv user("USER", c.user);
        EXPECT_FALSE(MakeConfDirs()) << (c.logname != nullptr ? c.logname : "(none)");
        EXPECT_FALSE(fs::exists(orv::InstalledPath(orv::kConfDir))) << "nothing was made";
    }
}

TEST(OverlayAdoption, MovesRegularFilesAndReplacesTargetsOfTheSameName)
{
    OverlayTree tree;
    ASSERT_TRUE(MakeConfDirs());
    const std::string big(3 * 4096 + 17, 'x');  // more than one copy chunk
    tree.Put("form.ovl", big);
    tree.Put("empty.ovl", "");
    tree.dir.WriteFile(tree.Target().substr(tree.dir.path().size() + 1) + "/form.ovl", "old");

    EXPECT_EQ(AdoptOverlayFiles(), 2);
    EXPECT_EQ(orvtest::ReadWholeFile(tree.Target() + "/form.ovl"), big);
    EXPECT_TRUE(fs::exists(tree.Target() + "/empty.ovl"));
    EXPECT_TRUE(fs::is_empty(tree.Source())) << "sources go once copied";
    // The user's own lock, in the user's conf directory, open to nobody else.
    EXPECT_EQ(ModeOf(orv::InstalledPath(orv::kConfDir) + "tester/overlay.lock"), 0600u);
    for (const auto& entry : fs::directory_iterator(tree.Target())) {
        EXPECT_TRUE(entry.path().filename() == "form.ovl" || entry.path().filename() == "empty.ovl")
            << "no temporary file is left: " << entry.path();
    }
}

TEST(OverlayAdoption, LeavesLinksDirectoriesAndOtherEntriesAlone)
{
    OverlayTree tree;
    ASSERT_TRUE(MakeConfDirs());
    const std::string secret = tree.dir.WriteFile("secret", "not the user's to hand out");
    tree.Put("real.ovl", "ok");
    fs::create_symlink(secret, tree.Source() + "/link.ovl");
    fs::create_directory(tree.Source() + "/subdir");
    ASSERT_EQ(mkfifo((tree.Source() + "/fifo").c_str(), 0600), 0);

    EXPECT_EQ(AdoptOverlayFiles(), 1);
    EXPECT_TRUE(fs::exists(tree.Target() + "/real.ovl"));
    for (const char* name : {"link.ovl", "subdir", "fifo"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(tree.Target() + "/" + name))) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(tree.Source() + "/" + name))) << name << " stays";
    }
    EXPECT_EQ(orvtest::ReadWholeFile(secret), "not the user's to hand out");
}

TEST(OverlayAdoption, RefusesASourceDirectoryThatIsALinkOrNotTheUsers)
{
    OverlayTree tree;
    ASSERT_TRUE(MakeConfDirs());
    // A link planted at the source directory's name, pointing at a directory of the user's.
    const std::string elsewhere = tree.dir / "elsewhere";
    fs::create_directories(elsewhere);
    tree.dir.WriteFile("elsewhere/planted.ovl", "x");
    fs::create_directories(fs::path(tree.Source()).parent_path());
    fs::create_directory_symlink(elsewhere, tree.Source());
    EXPECT_EQ(AdoptOverlayFiles(), 0);
    EXPECT_TRUE(fs::exists(elsewhere + "/planted.ovl"));
    EXPECT_FALSE(fs::exists(tree.Target() + "/planted.ovl"));

    // A real directory that belongs to someone else.
    fs::remove(tree.Source());
    tree.Put("foreign.ovl", "x");
    const uid_t other = geteuid() == 0 ? 65534 : geteuid();
    if (geteuid() != 0 || chown(tree.Source().c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "giving the directory to another user needs root";
    }
    EXPECT_EQ(AdoptOverlayFiles(), 0);
    EXPECT_TRUE(fs::exists(tree.Source() + "/foreign.ovl"));
}

TEST(OverlayAdoption, NothingWithoutUserSourceOrTarget)
{
    {
        OverlayTree tree;
        tree.Put("a.ovl", "x");  // no target directory made
        EXPECT_EQ(AdoptOverlayFiles(), 0);
        EXPECT_TRUE(fs::exists(tree.Source() + "/a.ovl"));
    }
    {
        OverlayTree tree;
        ASSERT_TRUE(MakeConfDirs());
        EXPECT_EQ(AdoptOverlayFiles(), 0) << "no source directory";
    }
    {
        OverlayTree tree;
        ASSERT_TRUE(MakeConfDirs());
        tree.Put("a.ovl", "x");
        orvtest::ScopedEnv logname("LOGNAME", nullptr);
        orvtest::ScopedEnv user("USER", nullptr);
        EXPECT_EQ(AdoptOverlayFiles(), 0);
        EXPECT_TRUE(fs::exists(tree.Source() + "/a.ovl"));
    }
}

TEST(OverlayAdoption, AnIncompleteCopyKeepsTheSourceAndTheOldTarget)
{
    OverlayTree tree;
    ASSERT_TRUE(MakeConfDirs());
    tree.Put("large.ovl", std::string(64 * 1024, 'y'));
    tree.dir.WriteFile(tree.Target().substr(tree.dir.path().size() + 1) + "/large.ovl", "previous");

    // Files may grow to 8 KiB only: the copy's writes come up short and then fail.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int moved = AdoptOverlayFiles();
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(moved, 0);
    EXPECT_EQ(orvtest::ReadWholeFile(tree.Source() + "/large.ovl").size(), 64u * 1024u) << "the source stays";
    EXPECT_EQ(orvtest::ReadWholeFile(tree.Target() + "/large.ovl"), "previous") << "the old target stays";
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Target()), fs::directory_iterator()), 1)
        << "the partial copy is removed";
}

// Two local users: the victim runs the settings program, the attacker prepares the temporary tree
// that every user may write to. The test (root) builds what a machine has: /tmp and the installed
// conf directory shared by all (mode 1777), the victim's conf overlay directory and a private
// directory of the victim's with a secret in it.
class TwoUserTree {
public:
    TwoUserTree()
    {
        victim = orvtest::UnusedUid();
        attacker = victim - 1;
        while (attacker > 1000 && getpwuid(attacker) != nullptr) {
            --attacker;
        }
        chmod(dir.path().c_str(), 0755);  // every user may pass through the scratch root
        MakeDir("tmp", 01777, 0);
        MakeDir("usr/local/share/orvalen/printer/conf", 01777, 0);
        // As earlier versions of the settings program left them.
        MakeDir("usr/local/share/orvalen/printer/conf/victim", 0755, victim);
        MakeDir("usr/local/share/orvalen/printer/conf/victim/overlay", 0755, victim);
        MakeDir("home/victim", 0700, victim);
        secret = PutFile("home/victim/netrc", "machine example login victim password hunter2", 0600, victim);
    }

    // Makes the directory (and root-owned parents) with exactly this mode and owner.
    std::string MakeDir(const std::string& relative, mode_t mode, uid_t owner) const
    {
        const std::string path = dir / relative;
        fs::create_directories(path);
        EXPECT_EQ(chown(path.c_str(), owner, owner), 0) << path;
        EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
        return path;
    }
    std::string PutFile(const std::string& relative, const std::string& bytes, mode_t mode, uid_t owner) const
    {
        const std::string path = dir.WriteFile(relative, bytes);
        EXPECT_EQ(chown(path.c_str(), owner, owner), 0) << path;
        EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
        return path;
    }
    // The first `count` shared levels of the temporary tree, as the package makes them now:
    // root's, mode 1777.
    void MakeSharedLevels(size_t count = 3) const
    {
        const char* const levels[] = {"tmp/orvalen", "tmp/orvalen/printer", "tmp/orvalen/printer/overlay"};
        for (size_t i = 0; i < count && i < std::size(levels); ++i) {
            MakeDir(levels[i], 01777, 0);
        }
    }
    std::string Target() const { return dir / "usr/local/share/orvalen/printer/conf/victim/overlay"; }

    // The number of files the victim's adoption moved; -1 when it could not run as the victim.
    int AdoptAsVictim() const
    {
        return orvtest::RunAs(victim, victim, [] {
            umask(022);
            return AdoptOverlayFiles();
        });
    }
    // Runs a step of the attacker's; true when it succeeded.
    bool AsAttacker(const std::function<bool()>& step) const
    {
        return orvtest::RunAs(attacker, attacker, [&] { return step() ? 0 : 1; }) == 0;
    }

    orvtest::ScratchDir dir;
    orvtest::ScopedInstallRoot root{dir.path()};
    orvtest::ScopedEnv logname{"LOGNAME", "victim"};
    orvtest::ScopedEnv user{"USER", "victim"};
    uid_t victim = 0;
    uid_t attacker = 0;
    std::string secret;
};

TEST(OverlayAdoptionAttack, ALinkPlantedOnTheWayNeverMovesTheVictimsFiles)
{
    struct Case {
        const char* what;
        size_t sharedLevels;     // made by root before the attacker comes
        const char* linkAt;      // below the scratch root
        const char* pointingAt;  // below the scratch root
    };
    const Case cases[] = {
        {"the overlay level is a link to the home directories", 2, "tmp/orvalen/printer/overlay", "home"},
        {"the user's level is a link to the victim's private directory", 3, "tmp/orvalen/printer/overlay/victim",
         "home/victim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoUserTree tree;
        tree.MakeSharedLevels(c.sharedLevels);
        ASSERT_TRUE(tree.AsAttacker(
            [&] { return symlink((tree.dir / c.pointingAt).c_str(), (tree.dir / c.linkAt).c_str()) == 0; }));

        EXPECT_EQ(tree.AdoptAsVictim(), 0);
        EXPECT_EQ(orvtest::ReadWholeFile(tree.secret), "machine example login victim password hunter2")
            << "the secret stays";
        EXPECT_EQ(ModeOf(tree.secret), 0600u);
        EXPECT_FALSE(fs::exists(tree.Target() + "/netrc")) << "nothing of the private directory was moved";
    }
}

TEST(OverlayAdoptionAttack, ALevelOthersMayWriteWithoutTheStickyBitIsRefused)
{
    for (const char* loose :
         {"tmp/orvalen", "tmp/orvalen/printer", "tmp/orvalen/printer/overlay", "tmp/orvalen/printer/overlay/victim"}) {
        SCOPED_TRACE(loose);
        TwoUserTree tree;
        tree.MakeSharedLevels();
        tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
        const std::string file = tree.PutFile("tmp/orvalen/printer/overlay/victim/form.ovl", "form", 0644, tree.victim);
        ASSERT_EQ(chmod((tree.dir / loose).c_str(), 0777), 0);

        EXPECT_EQ(tree.AdoptAsVictim(), 0);
        EXPECT_TRUE(fs::exists(file)) << "the file stays where it was";
        EXPECT_FALSE(fs::exists(tree.Target() + "/form.ovl"));
    }
}

TEST(OverlayAdoptionAttack, ATargetTheAttackerPreparedIsRefused)
{
    struct Case {
        const char* what;
        bool overlayIsLink;  // else a directory of the attacker's that everyone may write
    };
    for (const Case& c : {Case{"the overlay directory is the attacker's", false},
                          Case{"the overlay directory is a link to the victim's private directory", true}}) {
        SCOPED_TRACE(c.what);
        TwoUserTree tree;
        tree.MakeSharedLevels();
        tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
        const std::string file = tree.PutFile("tmp/orvalen/printer/overlay/victim/form.ovl", "form", 0600, tree.victim);
        // The conf tree is open to everyone: the attacker made the victim's directory first.
        const std::string conf = tree.dir / "usr/local/share/orvalen/printer/conf/victim";
        fs::remove_all(conf);
        ASSERT_TRUE(tree.AsAttacker([&] {
            if (mkdir(conf.c_str(), 0777) != 0 || chmod(conf.c_str(), 0777) != 0) {
                return false;
            }
            const std::string overlay = conf + "/overlay";
            if (c.overlayIsLink) {
                return symlink((tree.dir / "home/victim").c_str(), overlay.c_str()) == 0;
            }
            return mkdir(overlay.c_str(), 0777) == 0 && chmod(overlay.c_str(), 0777) == 0;
        }));

        EXPECT_EQ(tree.AdoptAsVictim(), 0);
        EXPECT_TRUE(fs::exists(file)) << "the file stays where it was";
        EXPECT_FALSE(fs::exists(conf + "/overlay/form.ovl"));
        EXPECT_FALSE(fs::exists(tree.dir / "home/victim/form.ovl"));
    }
}

TEST(OverlayAdoptionAttack, CopiesAreNeverLooserThanTheirSources)
{
    TwoUserTree tree;
    tree.MakeSharedLevels();
    tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
    struct Case {
        const char* name;
        mode_t source;
        mode_t copy;  // the source's mode, and no more than the victim's umask 022 allows
    };
    const Case cases[] = {
        {"private.ovl", 0600, 0600},  {"group.ovl", 0640, 0640},      {"public.ovl", 0644, 0644},
        {"writable.ovl", 0666, 0644}, {"executable.ovl", 0755, 0644},
    };
    for (const Case& c : cases) {
        tree.PutFile(std::string("tmp/orvalen/printer/overlay/victim/") + c.name, c.name, c.source, tree.victim);
    }

    EXPECT_EQ(tree.AdoptAsVictim(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        EXPECT_EQ(ModeOf(tree.Target() + "/" + c.name), c.copy) << c.name;
        EXPECT_EQ(orvtest::ReadWholeFile(tree.Target() + "/" + c.name), c.name);
    }
}

TEST(OverlayAdoptionAttack, TakesOnlyTheUsersOwnSingleLinkedFiles)
{
    TwoUserTree tree;
    tree.MakeSharedLevels();
    // The producer left the user's directory open to others (sticky, so none may remove the
    // user's files): the attacker can still drop files into it.
    tree.MakeDir("tmp/orvalen/printer/overlay/victim", 01777, tree.victim);
    const std::string source = tree.dir / "tmp/orvalen/printer/overlay/victim";
    tree.PutFile("tmp/orvalen/printer/overlay/victim/own.ovl", "own", 0644, tree.victim);
    ASSERT_TRUE(tree.AsAttacker([&] {
        const int fd = open((source + "/foreign.ovl").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && close(fd) == 0;
    }));
    // A second name of the victim's secret (what a system without hard-link protection lets anyone make).
    ASSERT_EQ(link(tree.secret.c_str(), (source + "/linked.ovl").c_str()), 0);

    EXPECT_EQ(tree.AdoptAsVictim(), 1);
    EXPECT_TRUE(fs::exists(tree.Target() + "/own.ovl"));
    for (const char* name : {"foreign.ovl", "linked.ovl"}) {
        EXPECT_FALSE(fs::exists(tree.Target() + "/" + name)) << name;
        EXPECT_TRUE(fs::exists(source + "/" + name)) << name << " stays";
    }
    EXPECT_EQ(orvtest::ReadWholeFile(tree.secret), "machine example login victim password hunter2");
}

// Holds a lock file for up to 6 s (or until killed) in a child under the given ids: the file is
// opened (made with the mode when missing, whatever the umask) and locked before this returns. The
// child's pid, or -1 when it could not take the lock.
pid_t HoldLock(const std::string& path, uid_t uid, mode_t mode)
{
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        if (setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) {
            _exit(1);
        }
        umask(0);
        const int fd = open(path.c_str(), O_RDWR | O_CREAT, mode);
        if (fd < 0 || lockf(fd, F_LOCK, 0) != 0 || write(ready[1], "L", 1) != 1) {
            _exit(1);
        }
        sleep(6);
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    const bool locked = holder > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (holder > 0 && !locked) {
        waitpid(holder, nullptr, 0);
    }
    return locked ? holder : -1;
}

void StopHolder(pid_t holder)
{
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

// The shared lock in the temporary tree ("/tmp/orvalen/printer/overlay.lock") was one every user
// could make first with mode 0600 or hold: every other user's files were then never adopted. The
// lock is the user's own now; whatever another account does with the old one keeps nothing out.
TEST(OverlayAdoptionAttack, NoLockAnotherUserMakesOrHoldsKeepsTheFilesOut)
{
    struct Case {
        const char* what;
        mode_t mode;
    };
    for (const Case& c : {Case{"made first, closed to others", 0600}, Case{"made open to all and held", 0666}}) {
        SCOPED_TRACE(c.what);
        TwoUserTree tree;
        tree.MakeSharedLevels();
        tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
        const std::string file = tree.PutFile("tmp/orvalen/printer/overlay/victim/form.ovl", "form", 0644, tree.victim);
        const pid_t holder = HoldLock(tree.dir / "tmp/orvalen/printer/overlay.lock", tree.attacker, c.mode);
        ASSERT_GT(holder, 0) << "the attacker took the old lock";

        const int moved = tree.AdoptAsVictim();
        StopHolder(holder);
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(orvtest::ReadWholeFile(tree.Target() + "/form.ovl"), "form");
        EXPECT_FALSE(fs::exists(file));
    }
}

// The user's own lock is in the user's conf directory, which only the user (and root) may write:
// another account can neither make it first nor open it to hold it.
TEST(OverlayAdoptionAttack, AnotherUserCanNeitherMakeNorHoldTheUsersLock)
{
    TwoUserTree tree;
    const std::string lock = tree.dir / "usr/local/share/orvalen/printer/conf/victim/overlay.lock";
    EXPECT_FALSE(tree.AsAttacker([&] { return open(lock.c_str(), O_RDWR | O_CREAT, 0666) >= 0; }))
        << "nobody else may make the lock";

    tree.MakeSharedLevels();
    tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
    tree.PutFile("tmp/orvalen/printer/overlay/victim/form.ovl", "form", 0644, tree.victim);
    EXPECT_EQ(tree.AdoptAsVictim(), 1);
    EXPECT_EQ(ModeOf(lock), 0600u);
    EXPECT_FALSE(tree.AsAttacker([&] {
        const int fd = open(lock.c_str(), O_RDWR);
        return fd >= 0 && lockf(fd, F_TLOCK, 0) == 0;
    })) << "nobody else may hold it";
    // Nor hold a read lock, which needs only read access: the start that closes the user's files to
    // all but the print system leaves the lock to the user alone.
    ASSERT_EQ(orvtest::RunAs(tree.victim, tree.victim, [] { return MakeConfDirs() ? 0 : 1; }), 0);
    EXPECT_EQ(ModeOf(lock), 0600u);
    EXPECT_LT(getxattr(lock.c_str(), "system.posix_acl_access", nullptr, 0), 0);
    EXPECT_FALSE(tree.AsAttacker([&] {
        const int fd = open(lock.c_str(), O_RDONLY);
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        return fd >= 0 && fcntl(fd, F_SETLK, &shared) == 0;
    })) << "nobody else may take a read lock";

    // A lock the victim once left open to all (or made by hand) is closed before it is used.
    ASSERT_EQ(chmod(lock.c_str(), 0666), 0);
    tree.PutFile("tmp/orvalen/printer/overlay/victim/again.ovl", "again", 0644, tree.victim);
    EXPECT_EQ(tree.AdoptAsVictim(), 1);
    EXPECT_EQ(ModeOf(lock), 0600u);
}

// A lock held by another process of the user's (the producer at work) skips the adoption after
// about a second and says so; the files wait for the next start.
TEST(OverlayAdoptionAttack, TheUsersLockHeldSkipsTheAdoptionPromptlyAndSaysSo)
{
    TwoUserTree tree;
    tree.MakeSharedLevels();
    tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
    const std::string file = tree.PutFile("tmp/orvalen/printer/overlay/victim/form.ovl", "form", 0644, tree.victim);
    const std::string lock = tree.dir / "usr/local/share/orvalen/printer/conf/victim/overlay.lock";
    const pid_t holder = HoldLock(lock, tree.victim, 0600);
    ASSERT_GT(holder, 0) << "the victim's other process took the lock";

    orvtest::StderrCapture capture;
    const auto start = std::chrono::steady_clock::now();
    const int moved = tree.AdoptAsVictim();
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string said = capture.Take();
    StopHolder(holder);

    EXPECT_EQ(moved, 0);
    EXPECT_LT(waited, std::chrono::seconds(3)) << "the program would not start while the lock is held";
    EXPECT_NE(said.find("were not adopted: another process holds the lock " + lock), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(file)) << "the file waits for the next start";
    EXPECT_FALSE(fs::exists(tree.Target() + "/form.ovl"));

    EXPECT_EQ(tree.AdoptAsVictim(), 1) << "the next start, with the lock free, takes it";
    EXPECT_EQ(orvtest::ReadWholeFile(tree.Target() + "/form.ovl"), "form");
}

// Files are waiting but are not taken: standard error names the reason. With nothing waiting
// (no directory of the user's in the temporary tree), nothing is said.
TEST(OverlayAdoptionAttack, ASkippedAdoptionIsLogged)
{
    {
        TwoUserTree tree;
        tree.MakeSharedLevels();
        orvtest::StderrCapture capture;
        EXPECT_EQ(tree.AdoptAsVictim(), 0);
        EXPECT_EQ(capture.Take(), "");
    }
    {
        TwoUserTree tree;
        tree.MakeSharedLevels();
        // The attacker made the victim's temporary directory first.
        tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0755, tree.attacker);
        orvtest::StderrCapture capture;
        EXPECT_EQ(tree.AdoptAsVictim(), 0);
        const std::string said = capture.Take();
        EXPECT_NE(said.find("overlay/victim were not adopted: cannot use"), std::string::npos) << said;
    }
    {
        TwoUserTree tree;
        tree.MakeSharedLevels();
        tree.MakeDir("tmp/orvalen/printer/overlay/victim", 0700, tree.victim);
        fs::remove_all(tree.Target());  // no conf overlay directory
        orvtest::StderrCapture capture;
        EXPECT_EQ(tree.AdoptAsVictim(), 0);
        const std::string said = capture.Take();
        EXPECT_NE(said.find("cannot use " + tree.Target()), std::string::npos) << said;
    }
}

}  // namespace
