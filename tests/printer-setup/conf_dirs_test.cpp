// The user's conf directories as another local user may have prepared them: the conf directory is
// open to every user, so a directory or a link there may be someone else's. The victim's program
// makes its levels by descriptor, never follows a link, never changes what is not the victim's, and
// leaves both levels with the mode the filter's reader accepts whatever the umask; the filter then
// reads what was saved.
#include "gui/setup/ConfDirs.h"

#include "core/InstallPaths.h"
#include "core/dialog/DevmodeFile.h"
#include "core/util/PrintSystemRead.h"
#include "support/RunAs.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

    orvtest::ScratchDir m_dir;
    orvtest::ScopedInstallRoot m_root{m_dir.path()};
    orvtest::ScopedEnv m_logname{"LOGNAME", "nobody"};
    orvtest::ScopedEnv m_user{"USER", "nobody"};
    uid_t m_victim = 0;
    gid_t m_victimGroup = 0;
    uid_t m_attacker = 0;
};

TEST_F(ConfDirsAsUsers, EveryUmaskGivesTheModeTheFilterAccepts)
{
    for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{002}, mode_t{0}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        EXPECT_EQ(MakeAsVictim(mask), 0);
        EXPECT_EQ(ModeOf(VictimDir()), 0755u);
        EXPECT_EQ(ModeOf(VictimDir() + "/overlay"), 0755u);
    }
    // Directories left by an earlier version (group-writable) or a umask of 077 are set right.
    for (const mode_t old : {mode_t{0775}, mode_t{0700}}) {
        ASSERT_EQ(chmod(VictimDir().c_str(), old), 0);
        ASSERT_EQ(chmod((VictimDir() + "/overlay").c_str(), old), 0);
        EXPECT_EQ(MakeAsVictim(022), 0);
        EXPECT_EQ(ModeOf(VictimDir()), 0755u) << std::oct << old;
        EXPECT_EQ(ModeOf(VictimDir() + "/overlay"), 0755u) << std::oct << old;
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
    DRVDEVMODE record;
    std::memset(&record, 0x11, sizeof record);
    record.dm.dmSize = kDevmodePublicSize;
    record.dm.dmDriverExtra = kDevmodePrivateSize;
    ASSERT_EQ(orvtest::RunAs(m_victim, m_victimGroup,
                             [&] {
                                 umask(077);
                                 return MakeConfDirs() && dwWriteDevmodeFile(nullptr, "office", &record) == 0 ? 0 : 1;
                             }),
              0);
    EXPECT_EQ(orvtest::RunAs(lpUid, lpGid,
                             [&] {
                                 DRVDEVMODE back;
                                 std::string why;
                                 const DWORD rc = dwReadDevmodeFile("nobody", "office", &back, &why);
                                 return rc == 0 && std::memcmp(&back, &record, sizeof back) == 0 ? 0 : 1;
                             }),
              0);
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
