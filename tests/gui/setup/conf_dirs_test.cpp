// The user's conf directories as another local user may have prepared them: the conf directory is
// open to every user, so a directory or a link there may be someone else's. The victim's program
// makes its levels by descriptor, never follows a link, never changes what is not the victim's, and
// leaves both levels with the mode the filter's reader accepts whatever the umask; the filter then
// reads what was saved.
#include "gui/setup/ConfDirs.h"

#include "core/InstallPaths.h"
#include "core/dialog/DevmodeFile.h"
#include "core/util/PrintSystemRead.h"
#include "core/util/UserConfDir.h"
#include "support/RunAs.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// An installed tree whose conf directory is open to all (1777, as the install makes it), the victim
// "nobody" and an attacker with an unused user id.
class ConfDirsAsUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as two users";
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        m_victim = nobody->pw_uid;
        m_victimGroup = nobody->pw_gid;
        m_attacker = orvtest::UnusedUid();
        ASSERT_NE(m_attacker, 0u);
        fs::create_directories(Conf());
        for (fs::path p = Conf(); p.string().size() >= m_dir.path().size(); p = p.parent_path()) {
            fs::permissions(p, fs::perms(0755));
        }
        fs::permissions(Conf(), fs::perms(01777));
    }

    std::string Conf() const { return orv::InstalledPath(orv::kConfDir); }
    std::string VictimDir() const { return Conf() + "nobody"; }

    // MakeConfDirs as the victim under the umask; 0 when it succeeded, else 1 (with the failure's
    // errno, path and owner checked against the expected ones when given).
    int MakeAsVictim(mode_t mask, int expectedErr = 0, const std::string& expectedPath = "",
                     uid_t expectedOwner = static_cast<uid_t>(-1))
    {
        return orvtest::RunAs(m_victim, m_victimGroup, [&] {
            umask(mask);
            PlaceFailure failure;
            if (MakeConfDirs(&failure)) {
                return 0;
            }
            const bool asExpected =
                failure.err == expectedErr && failure.path == expectedPath && failure.owner == expectedOwner;
            return asExpected ? 1 : 2;
        });
    }

    static DRVDEVMODE Record(unsigned char fill)
    {
        DRVDEVMODE record;
        std::memset(&record, fill, sizeof record);
        record.dm.dmSize = kDevmodePublicSize;
        record.dm.dmDriverExtra = kDevmodePrivateSize;
        return record;
    }

    // Reads the victim's "office" settings as the given ids: 0 when they are the record, else 1.
    static int ReadAs(uid_t uid, gid_t gid, const DRVDEVMODE& record)
    {
        return orvtest::RunAs(uid, gid, [&] {
            DRVDEVMODE back;
            return dwReadDevmodeFile("nobody", "office", &back) == 0 && std::memcmp(&back, &record, sizeof back) == 0
                       ? 0
                       : 1;
        });
    }

    orvtest::ScratchDir m_dir;
    orvtest::ScopedInstallRoot m_root{m_dir.path()};
    orvtest::ScopedEnv m_logname{"LOGNAME", "nobody"};
    orvtest::ScopedEnv m_user{"USER", "nobody"};
    uid_t m_victim = 0;
    gid_t m_victimGroup = 0;
    uid_t m_attacker = 0;
};

// Both levels closed to everyone but the print system's user, who may pass through them: an
// access-list entry (mode 0710 as stat shows it).
void ExpectClosedButPassable(const std::string& dir)
{
    EXPECT_EQ(ModeOf(dir), kUserConfDirMode) << dir;
    EXPECT_GT(getxattr(dir.c_str(), "system.posix_acl_access", nullptr, 0), 0)
        << dir << ": the print system's user is let through by an access-list entry";
}

TEST_F(ConfDirsAsUsers, EveryUmaskGivesTheModeTheFilterAccepts)
{
    for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{002}, mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        EXPECT_EQ(MakeAsVictim(mask), 0);
        ExpectClosedButPassable(VictimDir());
        ExpectClosedButPassable(VictimDir() + "/overlay");
    }
    // Directories left by an earlier version (group-writable, open to all) or a umask of 077 are set
    // right; special bits go.
    for (const mode_t old : {mode_t{0775}, mode_t{0755}, mode_t{0700}, mode_t{02755}}) {
        ASSERT_EQ(chmod(VictimDir().c_str(), old), 0);
        ASSERT_EQ(chmod((VictimDir() + "/overlay").c_str(), old), 0);
        EXPECT_EQ(MakeAsVictim(022), 0);
        SCOPED_TRACE(std::to_string(old));
        ExpectClosedButPassable(VictimDir());
        ExpectClosedButPassable(VictimDir() + "/overlay");
    }
}

// The directories made at start and the file written at save are what the filter reads, as the
// print system's user, even when the user's umask is 077.
TEST_F(ConfDirsAsUsers, TheFilterReadsWhatTheProgramMadeUnderAUmaskOf077)
{
    const passwd* lp = getpwnam(kPrintSystemUser);
    if (lp == nullptr)
        GTEST_SKIP() << "needs the account " << kPrintSystemUser;
    const uid_t lpUid = lp->pw_uid;
    const gid_t lpGid = lp->pw_gid;
    const DRVDEVMODE record = Record(0x11);
    ASSERT_EQ(orvtest::RunAs(m_victim, m_victimGroup,
                             [&] {
                                 umask(077);
                                 return MakeConfDirs() && dwWriteDevmodeFile(nullptr, "office", &record) == 0 ? 0 : 1;
                             }),
              0);
    EXPECT_EQ(ReadAs(lpUid, lpGid, record), 0);
}

// A user who keeps the directory closed (0700) found it open to every user after each save (0755):
// another account could list the queues and open what a file let it. The directory stays closed to
// other accounts, and the filter, as the print system's user, still reads the file in it.
TEST_F(ConfDirsAsUsers, ADirectoryKeptClosedStaysClosedToOthersAfterASave)
{
    const passwd* lp = getpwnam(kPrintSystemUser);
    if (lp == nullptr)
        GTEST_SKIP() << "needs the account " << kPrintSystemUser;
    const uid_t lpUid = lp->pw_uid;
    const gid_t lpGid = lp->pw_gid;
    ASSERT_EQ(MakeAsVictim(022), 0);
    ASSERT_EQ(chmod(VictimDir().c_str(), 0700), 0);
    const DRVDEVMODE record = Record(0x22);
    ASSERT_EQ(orvtest::RunAs(m_victim, m_victimGroup,
                             [&] { return dwWriteDevmodeFile(nullptr, "office", &record) == 0 ? 0 : 1; }),
              0);

    EXPECT_EQ(ModeOf(VictimDir()) & 07, 0u) << "nothing for others";
    const std::string dir = VictimDir();
    EXPECT_EQ(orvtest::RunAs(m_attacker, m_attacker,
                             [&] {
                                 DIR* listing = opendir(dir.c_str());
                                 struct stat st {};
                                 const bool listed = listing != nullptr;
                                 if (listing != nullptr)
                                     closedir(listing);
                                 const bool passed = stat((dir + "/office.dm").c_str(), &st) == 0;
                                 return listed || passed ? 1 : 0;
                             }),
              0)
        << "another account can neither list the directory nor reach a file in it";
    EXPECT_EQ(ReadAs(lpUid, lpGid, record), 0) << "the filter reads the saved settings";
}

// Saved-settings files an earlier version wrote (mode 0644: the hold-key password, the mailbox user
// id and the department code readable by every local user) are closed at the next start, before any
// save: owner and print system only. Only the user's own regular files are touched, by descriptor:
// a link is not followed; a file of someone else's, a file with a second name elsewhere and other
// kinds of entries keep their modes; a FIFO does not stop the start.
TEST_F(ConfDirsAsUsers, FilesAnEarlierVersionLeftOpenAreClosedAtStart)
{
    const passwd* lp = getpwnam(kPrintSystemUser);
    if (lp == nullptr)
        GTEST_SKIP() << "needs the account " << kPrintSystemUser;
    const uid_t lpUid = lp->pw_uid;
    const gid_t lpGid = lp->pw_gid;
    ASSERT_EQ(MakeAsVictim(022), 0);
    const DRVDEVMODE record = Record(0x33);
    const std::string dir = VictimDir();
    const std::string elsewhere = m_dir / "home/nobody/notes";
    const std::string privateFile = m_dir / "home/nobody/private-key";
    fs::create_directories(fs::path(elsewhere).parent_path());
    ASSERT_EQ(chown(fs::path(elsewhere).parent_path().c_str(), m_victim, m_victimGroup), 0);
    // What an earlier version and its user left: the settings world-readable, a second file open to
    // writing too, a link to a file of the victim's elsewhere, root's file, a FIFO.
    ASSERT_EQ(orvtest::RunAs(m_victim, m_victimGroup,
                             [&] {
                                 umask(0);
                                 FILE* notes = fopen(elsewhere.c_str(), "w");
                                 if (notes == nullptr || fclose(notes) != 0 || chmod(elsewhere.c_str(), 0644) != 0)
                                     return 1;
                                 if (dwWriteDevmodeFile(nullptr, "office", &record) != 0 ||
                                     chmod((dir + "/office.dm").c_str(), 0644) != 0 ||
                                     removexattr((dir + "/office.dm").c_str(), "system.posix_acl_access") != 0)
                                     return 2;
                                 const int fd = open((dir + "/old.dm").c_str(), O_WRONLY | O_CREAT, 0666);
                                 if (fd < 0 || close(fd) != 0)
                                     return 3;
                                 if (symlink(elsewhere.c_str(), (dir + "/notes.dm").c_str()) != 0 ||
                                     mkfifo((dir + "/fifo.dm").c_str(), 0644) != 0)
                                     return 4;
                                 // A private file of the victim's with a second name in the directory
                                 // (what a system without hard-link protection lets a group member of
                                 // a directory left 0775 plant).
                                 const int privateFd = open(privateFile.c_str(), O_WRONLY | O_CREAT, 0600);
                                 if (privateFd < 0 || close(privateFd) != 0 ||
                                     link(privateFile.c_str(), (dir + "/linked.dm").c_str()) != 0)
                                     return 5;
                                 return 0;
                             }),
              0);
    const std::string rootsFile = dir + "/root.dm";
    ASSERT_EQ(close(open(rootsFile.c_str(), O_WRONLY | O_CREAT, 0644)), 0);
    ASSERT_EQ(chmod(rootsFile.c_str(), 0644), 0);
    ASSERT_EQ(ModeOf(dir + "/office.dm"), 0644u);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);  // as earlier versions left it
    ASSERT_EQ(
        orvtest::RunAs(m_attacker, m_attacker, [&] { return access((dir + "/office.dm").c_str(), R_OK) == 0 ? 0 : 1; }),
        0)
        << "the attack: another account reads the saved password";

    ASSERT_EQ(MakeAsVictim(022), 0);
    // The files are closed themselves, not only behind the directory: where the file system keeps no
    // access lists every user may pass through it.
    ASSERT_EQ(chmod(dir.c_str(), kUserConfDirFallbackMode), 0);

    for (const char* name : {"office.dm", "old.dm"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ModeOf(dir + "/" + name), static_cast<mode_t>(kDmFileMode));
        EXPECT_GT(getxattr((dir + "/" + name).c_str(), "system.posix_acl_access", nullptr, 0), 0);
        EXPECT_EQ(orvtest::RunAs(m_attacker, m_attacker,
                                 [&] { return open((dir + "/" + name).c_str(), O_RDONLY) < 0 ? 0 : 1; }),
                  0)
            << "another account reads it no more";
    }
    EXPECT_EQ(ReadAs(lpUid, lpGid, record), 0) << "the filter still reads the saved settings";
    EXPECT_EQ(ModeOf(elsewhere), 0644u) << "the link was not followed";
    EXPECT_EQ(ModeOf(privateFile), 0600u) << "a file with a second name is left as it is";
    EXPECT_LT(getxattr(privateFile.c_str(), "system.posix_acl_access", nullptr, 0), 0);
    EXPECT_EQ(ModeOf(rootsFile), 0644u) << "a file of someone else's is left as it is";
    EXPECT_EQ(ModeOf(dir + "/fifo.dm"), 0644u);
}

// The attacker makes conf/<victim> first with an "overlay" link to a private directory of the
// victim's: the victim's program refuses the directory, names it and its owner, and the private
// directory keeps its mode.
TEST_F(ConfDirsAsUsers, ADirectoryAnotherUserMadeFirstIsRefusedAndNothingBehindItChanges)
{
    const std::string privateDir = m_dir / "home/nobody/private";
    fs::create_directories(privateDir);
    ASSERT_EQ(chown(privateDir.c_str(), m_victim, m_victimGroup), 0);
    ASSERT_EQ(chmod(privateDir.c_str(), 0700), 0);
    ASSERT_EQ(orvtest::RunAs(m_attacker, m_attacker,
                             [&] {
                                 umask(0);
                                 return mkdir(VictimDir().c_str(), 0777) == 0 &&
                                                symlink(privateDir.c_str(), (VictimDir() + "/overlay").c_str()) == 0
                                            ? 0
                                            : 1;
                             }),
              0);

    EXPECT_EQ(MakeAsVictim(022, EPERM, VictimDir(), m_attacker), 1);
    EXPECT_EQ(ModeOf(privateDir), 0700u) << "the victim's private directory is not opened up";
    EXPECT_EQ(ModeOf(VictimDir()), 0777u) << "the attacker's directory is left as it is";
    struct stat st {};
    ASSERT_EQ(lstat((VictimDir() + "/overlay").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A link at the victim's own level, or inside the victim's directory (planted while an earlier
// version left it open to the group), is never followed.
TEST_F(ConfDirsAsUsers, LinksAtEitherLevelAreRefusedAndNotFollowed)
{
    const std::string privateDir = m_dir / "home/nobody/private";
    fs::create_directories(privateDir);
    ASSERT_EQ(chown(privateDir.c_str(), m_victim, m_victimGroup), 0);
    ASSERT_EQ(chmod(privateDir.c_str(), 0700), 0);

    struct Case {
        const char* name;
        std::string link;         // where the link is planted
        std::string failingPath;  // the level refused
    };
    const Case cases[] = {
        {"the user's directory is a link", VictimDir(), VictimDir()},
        {"the overlay directory is a link", VictimDir() + "/overlay", VictimDir() + "/overlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(VictimDir());
        if (c.link != VictimDir()) {
            ASSERT_EQ(orvtest::RunAs(m_victim, m_victimGroup, [&] { return mkdir(VictimDir().c_str(), 0755); }), 0);
        }
        ASSERT_EQ(symlink(privateDir.c_str(), c.link.c_str()), 0);
        EXPECT_EQ(MakeAsVictim(022, ELOOP, c.failingPath), 1);
        EXPECT_EQ(ModeOf(privateDir), 0700u);
        EXPECT_FALSE(fs::exists(privateDir + "/overlay")) << "nothing is made through the link";
    }
}

}  // namespace
