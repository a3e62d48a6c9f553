// The saved-settings file: what is written byte for byte, what the reader accepts and refuses
// (checked on files built by hand from the layout), and that no failure costs the user a setting.
#include "core/dialog/DevmodeFile.h"

#include "core/util/PrintSystemRead.h"
#include "core/util/UserConfDir.h"
#include "support/RunAs.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <cstdlib>
#include <dirent.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUser = "alice";
constexpr const char* kQueue = "office";

// A record whose every byte is known: sizes and signature right, the rest a running pattern.
DRVDEVMODE PatternRecord(BYTE seed)
{
    DRVDEVMODE record;
    BYTE* bytes = reinterpret_cast<BYTE*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 7);
    record.dm.dmSize = 96;
    record.dm.dmDriverExtra = 1136;
    record.priv.dwPrivDATA = 0x4B4D4544;
    return record;
}

void PutLe32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutLe16(std::string& s, size_t at, uint16_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// The file as its layout table describes it: header words at 0, 4, 8, 12, the record at 16.
std::string HandBuiltFile(const DRVDEVMODE& record)
{
    std::string file(16, '\0');
    PutLe32(file, 0, 16);
    PutLe32(file, 4, 0x4B4D4544);
    PutLe32(file, 8, 1);
    PutLe32(file, 12, 1232);
    file.append(reinterpret_cast<const char*>(&record), sizeof record);
    return file;
}

class DevmodeFileTest : public ::testing::Test {
protected:
    orvtest::ScratchDir scratch;
    orvtest::ScopedInstallRoot root{scratch.path()};

    std::string UserDir(const std::string& user = kUser) const
    {
        return scratch / ("usr/local/share/orvalen/printer/conf/" + user);
    }
    std::string FilePath(const std::string& user = kUser, const std::string& queue = kQueue) const
    {
        return UserDir(user) + "/" + queue + ".dm";
    }
    std::vector<std::string> UserDirEntries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(UserDir().c_str())) {
            while (dirent* e = readdir(dir)) {
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            }
            closedir(dir);
        }
        return names;
    }
};

TEST_F(DevmodeFileTest, WrittenFileIsHeaderAndRecordWithMode0640AndReadsBackIdentical)
{
    const DRVDEVMODE record = PatternRecord(3);
    const mode_t oldMask = umask(077);  // the file's mode must not depend on the writer's umask
    const DWORD written = dwWriteDevmodeFile(kUser, kQueue, &record);
    umask(oldMask);
    ASSERT_EQ(written, 0u);

    const std::string bytes = orvtest::ReadWholeFile(FilePath());
    ASSERT_EQ(bytes.size(), 1248u);
    const unsigned char expectedHead[16] = {0x10, 0x00, 0x00, 0x00, 0x44, 0x45, 0x4D, 0x4B,
                                            0x01, 0x00, 0x00, 0x00, 0xD0, 0x04, 0x00, 0x00};
    EXPECT_EQ(memcmp(bytes.data(), expectedHead, sizeof expectedHead), 0);
    EXPECT_EQ(memcmp(bytes.data() + 16, &record, sizeof record), 0);

    struct stat st;
    ASSERT_EQ(stat(FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the owner writes, the print system's user reads, nobody else";

    DRVDEVMODE back;
    memset(&back, 0, sizeof back);
    ASSERT_EQ(dwReadDevmodeFile(kUser, kQueue, &back), 0u);
    EXPECT_EQ(memcmp(&back, &record, sizeof record), 0);
    EXPECT_EQ(UserDirEntries(), std::vector<std::string>{"office.dm"}) << "no temporary file is left";
}

TEST_F(DevmodeFileTest, SecondSaveReplacesTheFirstWhole)
{
    const DRVDEVMODE first = PatternRecord(1);
    const DRVDEVMODE second = PatternRecord(99);
    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &first), 0u);
    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &second), 0u);
    DRVDEVMODE back;
    ASSERT_EQ(dwReadDevmodeFile(kUser, kQueue, &back), 0u);
    EXPECT_EQ(memcmp(&back, &second, sizeof second), 0);
    EXPECT_EQ(orvtest::ReadWholeFile(FilePath()).size(), 1248u);
}

TEST_F(DevmodeFileTest, ReaderAcceptsOnlyTheExactLayoutAndLeavesTheRecordUntouchedOtherwise)
{
    const DRVDEVMODE stored = PatternRecord(5);
    const std::string good = HandBuiltFile(stored);
    struct Case {
        const char* name;
        std::string bytes;
        DWORD expected;
    };
    auto with32 = [&](size_t at, uint32_t v) {
        std::string s = good;
        PutLe32(s, at, v);
        return s;
    };
    auto with16 = [&](size_t at, uint16_t v) {
        std::string s = good;
        PutLe16(s, at, v);
        return s;
    };
    const DWORD refused = static_cast<DWORD>(-1);
    const Case cases[] = {
        {"layout as specified", good, 0},
        {"header size 15", with32(0, 15), refused},
        {"signature other than DEMK", with32(4, 0x4B4D4545), refused},
        {"version 2", with32(8, 2), refused},
        {"record size 1231", with32(12, 1231), refused},
        {"dmSize 95", with16(16 + 0, 95), refused},
        {"dmDriverExtra 1000", with16(16 + 2, 1000), refused},
        {"empty file", std::string(), refused},
        {"header only", good.substr(0, 16), refused},
        {"one byte short", good.substr(0, 1247), refused},
        {"one byte over", good + std::string(1, '\0'), refused},
        {"a second record behind", good + good.substr(16), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch.WriteFile("usr/local/share/orvalen/printer/conf/alice/office.dm", c.bytes);
        DRVDEVMODE out;
        memset(&out, 0xA5, sizeof out);
        EXPECT_EQ(dwReadDevmodeFile(kUser, kQueue, &out), c.expected);
        DRVDEVMODE expected;
        if (c.expected == 0)
            expected = stored;
        else
            memset(&expected, 0xA5, sizeof expected);
        EXPECT_EQ(memcmp(&out, &expected, sizeof out), 0);
    }
}

TEST_F(DevmodeFileTest, MissingFileGivesTheOpenErrorAndReadingCreatesNoDirectory)
{
    DRVDEVMODE out;
    memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(dwReadDevmodeFile(kUser, kQueue, &out), static_cast<DWORD>(ENOENT));
    EXPECT_EQ(out.dm.dmSize, 0x5A5A);
    struct stat st;
    EXPECT_NE(stat(UserDir().c_str(), &st), 0) << "a read must not create the user's directory";
}

TEST_F(DevmodeFileTest, NonRegularFileIsRefusedWithoutBlocking)
{
    ASSERT_EQ(system(("mkdir -p '" + UserDir() + "'").c_str()), 0);
    ASSERT_EQ(mkfifo(FilePath().c_str(), 0644), 0);
    DRVDEVMODE out;
    EXPECT_EQ(dwReadDevmodeFile(kUser, kQueue, &out), static_cast<DWORD>(-1));
}

TEST_F(DevmodeFileTest, UnsafeUserAndQueueNamesAreRefusedBeforeTheyBecomeAPath)
{
    const DRVDEVMODE record = PatternRecord(7);
    struct Case {
        const char* user;
        const char* queue;
    };
    const Case cases[] = {
        {kUser, ""},  {kUser, "."},  {kUser, ".."},  {kUser, "../other"},   {kUser, "a/b"},
        {"", kQueue}, {".", kQueue}, {"..", kQueue}, {"../../etc", kQueue}, {"x/y", kQueue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " | " + c.queue);
        EXPECT_EQ(pszDevmodeFilePath(c.user, c.queue), nullptr);
        EXPECT_EQ(dwWriteDevmodeFile(c.user, c.queue, &record), 2u);
        DRVDEVMODE out;
        EXPECT_EQ(dwReadDevmodeFile(c.user, c.queue, &out), 2u);
    }
    // Nothing at all was created under the scratch root.
    struct stat st;
    EXPECT_NE(stat((scratch / "usr").c_str(), &st), 0);
}

TEST_F(DevmodeFileTest, NullArgumentsAreInvalid)
{
    DRVDEVMODE record = PatternRecord(0);
    EXPECT_EQ(dwWriteDevmodeFile(kUser, nullptr, &record), 22u);
    EXPECT_EQ(dwWriteDevmodeFile(kUser, kQueue, nullptr), 22u);
    EXPECT_EQ(dwReadDevmodeFile(kUser, nullptr, &record), 22u);
    EXPECT_EQ(dwReadDevmodeFile(kUser, kQueue, nullptr), 22u);
}

TEST_F(DevmodeFileTest, WithoutAUserNameTheEnvironmentChoosesTheDirectory)
{
    const char* oldLogname = getenv("LOGNAME");
    const std::string saved = oldLogname != nullptr ? oldLogname : "";
    setenv("LOGNAME", "bob", 1);
    char* path = pszDevmodeFilePath(nullptr, kQueue);
    const DRVDEVMODE record = PatternRecord(11);
    const DWORD written = dwWriteDevmodeFile(nullptr, kQueue, &record);
    if (oldLogname != nullptr)
        setenv("LOGNAME", saved.c_str(), 1);
    else
        unsetenv("LOGNAME");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), FilePath("bob"));
    free(path);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(orvtest::ReadWholeFile(FilePath("bob")).size(), 1248u);
}

// Runs the save in a child process (so that limits and a changed user do not leak into the test
// program) and returns its result; -2 when the child did not finish normally.
template <typename Setup>
long SaveInChild(const DRVDEVMODE& record, Setup setup)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setup();
        const DWORD rc = dwWriteDevmodeFile(kUser, kQueue, &record);
        _exit(rc == 0 ? 0 : (rc == static_cast<DWORD>(-1) ? 255 : static_cast<int>(rc & 0x7F)));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status);
}

// Saves for pszUser in a child process running as uid; the writer's result, -2 when the child did
// not finish normally, 120 when it could not change its user.
long SaveInChildAs(const char* pszUser, uid_t uid, const DRVDEVMODE& record)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(uid) != 0 || setuid(uid) != 0)
            _exit(120);
        const DWORD rc = dwWriteDevmodeFile(pszUser, kQueue, &record);
        _exit(rc == 0 ? 0 : (rc == static_cast<DWORD>(-1) ? 255 : static_cast<int>(rc & 0x7F)));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status);
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(DevmodeFileTest, FullDiskIsAnErrorAndTheOldFileStaysIntact)
{
    const DRVDEVMODE old = PatternRecord(21);
    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &old), 0u);
    const DRVDEVMODE replacement = PatternRecord(42);

    // The file size limit stops the write part-way, as a full disk would.
    const long rc = SaveInChild(replacement, [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(rc, EFBIG);

    DRVDEVMODE back;
    ASSERT_EQ(dwReadDevmodeFile(kUser, kQueue, &back), 0u);
    EXPECT_EQ(memcmp(&back, &old, sizeof old), 0);
    EXPECT_EQ(UserDirEntries(), std::vector<std::string>{"office.dm"}) << "the partial file is removed";
}

TEST_F(DevmodeFileTest, ReadOnlyDirectoryIsAnErrorAndTheOldFileStaysIntact)
{
    const DRVDEVMODE old = PatternRecord(33);
    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &old), 0u);
    // The writer runs as an ordinary user (root would ignore the directory's mode), who may enter
    // the tree but not write into the directory.
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(UserDir().c_str(), 0555), 0);
    const DRVDEVMODE replacement = PatternRecord(66);
    const long rc = SaveInChild(replacement, [] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(120);
    });
    chmod(UserDir().c_str(), 0755);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, 120) << "could not become an ordinary user";
    EXPECT_NE(rc, -2);

    DRVDEVMODE back;
    ASSERT_EQ(dwReadDevmodeFile(kUser, kQueue, &back), 0u);
    EXPECT_EQ(memcmp(&back, &old, sizeof old), 0);
    EXPECT_EQ(UserDirEntries(), std::vector<std::string>{"office.dm"});
}

// Another local user can make any user's directory in the shared conf directory first, or put a
// file or a link into it: the reader takes the file only when the user (or root) made it and its
// directory and nobody else can change them; the writer refuses a directory it does not own.
TEST_F(DevmodeFileTest, SettingsPlantedByAnotherUserAreRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files away";
    constexpr uid_t kNobody = 65534;  // the user "nobody"
    constexpr uid_t kStranger = 12345;
    const char* user = "nobody";
    const DRVDEVMODE stored = PatternRecord(9);
    const DWORD untrusted = kDmFileUntrusted;
    struct Case {
        const char* name;
        uid_t dirOwner;
        mode_t dirMode;
        uid_t fileOwner;
        mode_t fileMode;
        DWORD expected;
        const char* why;
    };
    const Case cases[] = {
        // clang-format off
        {"the user's directory and file", kNobody, 0755, kNobody, 0644, 0, ""},
        {"root's directory and file", 0, 0755, 0, 0644, 0, ""},
        {"directory made by another user", kStranger, 0755, kNobody, 0644, untrusted, "directory belongs to user id 12345"},
        {"file made by another user", kNobody, 0755, kStranger, 0644, untrusted, "file belongs to user id 12345"},
        {"directory open to everyone", kNobody, 0777, kNobody, 0644, untrusted, "directory is writable by other users"},
        {"directory open to the group", kNobody, 0775, kNobody, 0644, untrusted, "writable by other users"},
        {"file writable by everyone", kNobody, 0755, kNobody, 0666, untrusted, "file is writable by other users"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            scratch.WriteFile("usr/local/share/orvalen/printer/conf/nobody/office.dm", HandBuiltFile(stored));
        ASSERT_EQ(chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chown(UserDir(user).c_str(), c.dirOwner, c.dirOwner), 0);
        ASSERT_EQ(chmod(UserDir(user).c_str(), c.dirMode), 0);
        DRVDEVMODE out;
        memset(&out, 0xA5, sizeof out);
        std::string why;
        EXPECT_EQ(dwReadDevmodeFile(user, kQueue, &out, &why), c.expected);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        if (c.expected != 0) {
            EXPECT_EQ(out.dm.dmSize, 0xA5A5) << "a refused file leaves the record alone";
        }
    }

    // Links: the user's directory or file pointing at files the user did not choose.
    const std::string elsewhere = scratch.WriteFile("elsewhere/office.dm", HandBuiltFile(stored));
    ASSERT_EQ(system(("rm -rf '" + UserDir(user) + "'").c_str()), 0);
    ASSERT_EQ(symlink((scratch / "elsewhere").c_str(), UserDir(user).c_str()), 0);
    DRVDEVMODE out;
    EXPECT_EQ(dwReadDevmodeFile(user, kQueue, &out), untrusted) << "directory is a link";
    ASSERT_EQ(unlink(UserDir(user).c_str()), 0);
    ASSERT_EQ(mkdir(UserDir(user).c_str(), 0755), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), FilePath(user).c_str()), 0);
    EXPECT_EQ(dwReadDevmodeFile(user, kQueue, &out), untrusted) << "file is a link";

    // The user's saving refuses a directory another user made first, and writes nothing into it.
    ASSERT_EQ(unlink(FilePath(user).c_str()), 0);
    ASSERT_EQ(chown(UserDir(user).c_str(), kStranger, kStranger), 0);
    ASSERT_EQ(chmod(UserDir(user).c_str(), 0777), 0);
    EXPECT_EQ(dwWriteDevmodeFile("root", kQueue, &stored), 0u) << "root's own directory is made";
    EXPECT_EQ(ModeOf(UserDir("root")), kUserConfDirMode);
    ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
    const long rc = SaveInChildAs(user, kNobody, stored);
    EXPECT_EQ(rc, 2) << "the planted directory is refused";
    DIR* dir = opendir(UserDir(user).c_str());
    ASSERT_NE(dir, nullptr);
    int entries = 0;
    while (dirent* e = readdir(dir))
        entries += strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0;
    closedir(dir);
    EXPECT_EQ(entries, 0);
}

// The record carries the hold-key password, the mailbox user id and the department code: an ordinary
// user's saved file is read by that user and by the print system's user (the filter) only, whatever
// the user's umask, and the filter's reader accepts what the writer made.
class DevmodeSecretsTest : public DevmodeFileTest {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to run as other users";
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr)
            GTEST_SKIP() << "needs the account nobody";
        m_user = nobody->pw_uid;
        m_userGroup = nobody->pw_gid;
        const passwd* lp = getpwnam(kPrintSystemUser);
        if (lp == nullptr)
            GTEST_SKIP() << "needs the account " << kPrintSystemUser;
        m_lp = lp->pw_uid;
        m_lpGroup = lp->pw_gid;
        // The installed tree: everyone may enter it, and the conf directory is open to all (sticky).
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        const std::string conf = scratch / "usr/local/share/orvalen/printer/conf";
        ASSERT_EQ(system(("mkdir -p '" + conf + "' && chmod 755 '" + scratch.path() + "/usr' '" + scratch.path() +
                          "/usr/local' '" + scratch.path() + "/usr/local/share' '" + scratch.path() +
                          "/usr/local/share/orvalen' '" + scratch.path() +
                          "/usr/local/share/orvalen/printer' && chmod 1777 '" + conf + "'")
                             .c_str()),
                  0);
    }

    // Saves as nobody under the umask; the writer's result (0 on success).
    int SaveAsUser(mode_t mask, const std::vector<gid_t>& groups = {})
    {
        const DRVDEVMODE record = PatternRecord(77);
        return orvtest::RunAs(
            m_user, m_userGroup,
            [&] {
                umask(mask);
                return static_cast<int>(dwWriteDevmodeFile("nobody", kQueue, &record) & 0x7F);
            },
            groups);
    }

    // Reads nobody's file as the given ids: 0 when it was read and matches, else the reader's
    // result (low bits) or 100 for a mismatch.
    int ReadAs(uid_t uid, gid_t gid)
    {
        const DRVDEVMODE expected = PatternRecord(77);
        return orvtest::RunAs(uid, gid, [&] {
            DRVDEVMODE back;
            const DWORD rc = dwReadDevmodeFile("nobody", kQueue, &back);
            if (rc != 0)
                return static_cast<int>(rc & 0x7F);
            return memcmp(&back, &expected, sizeof back) == 0 ? 0 : 100;
        });
    }

    uid_t m_user = 0, m_lp = 0;
    gid_t m_userGroup = 0, m_lpGroup = 0;
};

TEST_F(DevmodeSecretsTest, OnlyTheOwnerAndThePrintSystemReadTheFileWhateverTheUmask)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        ASSERT_EQ(SaveAsUser(mask), 0);
        EXPECT_EQ(ModeOf(UserDir("nobody")), kUserConfDirMode) << "the print system must pass through it, nobody else";
        EXPECT_EQ(ModeOf(FilePath("nobody")), 0640u);
        EXPECT_GT(getxattr(FilePath("nobody").c_str(), "system.posix_acl_access", nullptr, 0), 0)
            << "the print system's user is let in by an access-list entry";

        EXPECT_EQ(ReadAs(m_lp, m_lpGroup), 0) << "the filter, running as the print system's user, reads it";
        EXPECT_EQ(ReadAs(m_user, m_userGroup), 0) << "the owner reads it";
        const uid_t stranger = orvtest::UnusedUid();
        ASSERT_NE(stranger, 0u);
        EXPECT_EQ(ReadAs(stranger, stranger), EACCES) << "another local user does not";
        EXPECT_EQ(ReadAs(stranger, m_userGroup), EACCES) << "not even one in the owner's group";
    }
}

// Where the file system keeps no access lists, the file goes to the print system's group when the
// owner may give it there (root, or a member of that group), else it stays readable by all as
// before, so the filter still prints with the user's settings.
TEST_F(DevmodeSecretsTest, WithoutAccessListsTheGroupOfThePrintSystemIsTheFallback)
{
    ASSERT_EQ(SaveAsUser(022), 0);
    const std::string path = FilePath("nobody");
    struct Case {
        const char* name;
        std::vector<gid_t> groups;
        int expected;
        mode_t mode;
        bool lpGroup;
    };
    const Case cases[] = {
        {"owner in the print system's group", {m_lpGroup}, 0, 0640, true},
        {"owner outside it", {}, EPERM, 0640, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chown(path.c_str(), m_user, m_userGroup), 0);
        ASSERT_EQ(removexattr(path.c_str(), "system.posix_acl_access"), 0);
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        const gid_t lpGroup = m_lpGroup;
        EXPECT_EQ(orvtest::RunAs(
                      m_user, m_userGroup,
                      [&] {
                          const int fd = open(path.c_str(), O_RDONLY);
                          const int rc = SetReaderGroup(fd, lpGroup);
                          close(fd);
                          return rc;
                      },
                      c.groups),
                  c.expected);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_gid == m_lpGroup, c.lpGroup);
        if (c.expected == 0) {
            EXPECT_EQ(ReadAs(m_lp, m_lpGroup), 0) << "the filter reads the group's file";
        }
    }
}

// A directory another user made first in the shared conf directory is not the victim's: the save is
// refused with the directory and its owner named, nothing is written, and nothing of it changes.
TEST_F(DevmodeSecretsTest, ASquattedDirectoryIsNamedWithItsOwner)
{
    const uid_t squatter = orvtest::UnusedUid();
    ASSERT_NE(squatter, 0u);
    ASSERT_EQ(orvtest::RunAs(squatter, squatter, [&] { return mkdir(UserDir("nobody").c_str(), 0777) == 0 ? 0 : 1; }),
              0);
    ASSERT_EQ(chmod(UserDir("nobody").c_str(), 0777), 0);
    const DRVDEVMODE record = PatternRecord(3);
    const std::string dir = UserDir("nobody");
    EXPECT_EQ(orvtest::RunAs(m_user, m_userGroup,
                             [&] {
                                 PlaceFailure failure;
                                 const DWORD rc = dwWriteDevmodeFile("nobody", kQueue, &record, &failure);
                                 return rc == 2 && failure.err == EPERM && failure.path == dir &&
                                                failure.owner == squatter
                                            ? 0
                                            : 1;
                             }),
              0);
    EXPECT_EQ(ModeOf(dir), 0777u) << "someone else's directory is left as it is";
    struct stat st {};
    EXPECT_NE(stat(FilePath("nobody").c_str(), &st), 0);
}

}  // namespace

namespace {

// A save stopped midway (killed, the machine down) leaves its temporary file "<queue>.dm.XXXXXX"
// in the user's directory. The next save of the queue removes the user's own ones, and only those:
// not another user's, not a link (nor what it leads to), not a directory, not another queue's or
// another name's, and not the file of a save that is writing right now (it holds a lock on it).
TEST_F(DevmodeFileTest, TheNextSaveRemovesOnlyTheUsersOwnStaleTemporaryFiles)
{
    const DRVDEVMODE record = PatternRecord(5);
    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &record), 0u);
    const std::string dir = UserDir();
    const auto plant = [&dir](const std::string& name) {
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0) << path;
        EXPECT_EQ(write(fd, "partial", 7), 7);
        close(fd);
        return path;
    };
    plant("office.dm.Ab12Cd");
    plant("office.dm.zzzzzz");
    const std::string busy = plant("office.dm.Wr1t3n");
    const int writer = open(busy.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    plant("other.dm.Ab12Cd");
    plant("office.dm.Ab12Cd7");
    plant("office.dm.Ab-2Cd");
    plant("office.dmAb12Cdx");
    const std::string outside = scratch / "outside";
    {
        std::ofstream out(outside);
        out << "not the user's temporary file";
    }
    ASSERT_EQ(symlink(outside.c_str(), (dir + "/office.dm.L1nk00").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/office.dm.D1r000").c_str(), 0700), 0);
    bool othersFile = false;
    if (geteuid() == 0) {
        const std::string theirs = plant("office.dm.Th31rs");
        ASSERT_EQ(chown(theirs.c_str(), orvtest::UnusedUid(), 0), 0);
        othersFile = true;
    }

    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &record), 0u);
    close(writer);

    std::vector<std::string> left = UserDirEntries();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"office.dm",        "office.dm.Ab-2Cd", "office.dm.Ab12Cd7",
                                         "office.dm.D1r000", "office.dm.L1nk00", "office.dm.Wr1t3n",
                                         "office.dmAb12Cdx", "other.dm.Ab12Cd"};
    if (othersFile) {
        expected.push_back("office.dm.Th31rs");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(orvtest::ReadWholeFile(outside), "not the user's temporary file");
}

}  // namespace

namespace {

// Child processes that start their work together: each waits until the parent lets them all go,
// so that their saves overlap from the first one.
class StartingGate {
public:
    StartingGate()
    {
        if (pipe(m_fds) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~StartingGate()
    {
        Open();
        if (m_fds[0] >= 0)
            close(m_fds[0]);
    }
    StartingGate(const StartingGate&) = delete;
    StartingGate& operator=(const StartingGate&) = delete;

    bool Ready() const { return m_fds[0] >= 0; }

    // Forks a child that runs body once the gate opens and exits with its result (0 to 255).
    template <typename Body>
    pid_t Start(Body body)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            close(m_fds[1]);
            char c;
            while (read(m_fds[0], &c, 1) < 0 && errno == EINTR) {
            }
            _exit(body());
        }
        return pid;
    }

    // Lets every child started so far go (they read the end of the pipe).
    void Open()
    {
        if (m_fds[1] >= 0)
            close(m_fds[1]);
        m_fds[1] = -1;
    }

private:
    int m_fds[2] = {-1, -1};
};

// The exit status of a child, -2 when it did not finish normally.
int ExitStatusOf(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status);
}

// Saves the record count times; the number of failed saves (at most 255). The first failure is
// told on standard error with the errno and the file the writer named.
int SaveRepeatedly(const DRVDEVMODE& record, int count)
{
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        PlaceFailure failure;
        const DWORD rc = dwWriteDevmodeFile(kUser, kQueue, &record, &failure);
        if (rc != 0 && failed++ == 0)
            fprintf(stderr, "save %d of process %d: result %u, errno %d (%s), file %s\n", i, getpid(), rc, failure.err,
                    strerror(failure.err), failure.path.c_str());
    }
    if (failed != 0)
        fprintf(stderr, "process %d: %d of %d saves failed\n", getpid(), failed, count);
    return std::min(failed, 255);
}

// Saves in a child process after setup (limits and a changed user stay in the child) and returns
// the failure the writer gave: err 0 for a save that succeeded, -2 when the child did not finish.
template <typename Setup>
PlaceFailure SaveFailureInChild(const DRVDEVMODE& record, Setup setup)
{
    PlaceFailure failure;
    failure.err = -2;
    int fds[2];
    if (pipe(fds) != 0)
        return failure;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setup();
        PlaceFailure got;
        const DWORD rc = dwWriteDevmodeFile(kUser, kQueue, &record, &got);
        const std::string text = std::to_string(rc == 0 ? 0 : got.err) + " " + got.path;
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    const size_t space = text.find(' ');
    if (ExitStatusOf(pid) != 0 || space == std::string::npos)
        return failure;
    failure.err = atoi(text.c_str());
    failure.path = text.substr(space + 1);
    return failure;
}

// A failed save names the file that failed, not the saved file when that one is there and whole:
// the temporary file when writing it fails (it is removed), the saved file when the rename over it
// fails.
TEST_F(DevmodeFileTest, AFailedSaveNamesTheFileThatFailed)
{
    const DRVDEVMODE record = PatternRecord(8);
    const std::string temporaryPrefix = FilePath() + ".";
    struct Case {
        const char* name;
        std::function<void()> plant;  // in the test program, before the save
        std::function<void()> setup;  // in the saving child
        int err;
        std::string path;  // empty: a temporary file of the queue
    };
    const Case cases[] = {
        {"temporary file cut short", [] {},
         [] {
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit = {100, 100};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         EFBIG, ""},
        {"saved file's name taken by a directory",
         [&] {
             ASSERT_EQ(unlink(FilePath().c_str()), 0);
             ASSERT_EQ(mkdir(FilePath().c_str(), 0700), 0);
         },
         [] {}, EISDIR, FilePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(system(("rm -rf '" + UserDir() + "'").c_str()), 0);
        ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &record), 0u);
        c.plant();
        const PlaceFailure failure = SaveFailureInChild(record, c.setup);
        EXPECT_EQ(failure.err, c.err);
        if (c.path.empty()) {
            EXPECT_EQ(failure.path.compare(0, temporaryPrefix.size(), temporaryPrefix), 0) << failure.path;
            EXPECT_EQ(failure.path.size(), temporaryPrefix.size() + 6) << failure.path;
        } else {
            EXPECT_EQ(failure.path, c.path);
        }
        EXPECT_EQ(UserDirEntries(), std::vector<std::string>{"office.dm"}) << "the temporary file is removed";
    }
}

// Two copies of the settings program (or any two processes of one user) save one queue at the same
// time. Each save sweeps away the temporary files that stopped saves left behind; the other save's
// temporary file is still being written and must be left to it. Every save succeeds, and what
// stays is one of the two records whole, with no temporary file beside it.
TEST_F(DevmodeFileTest, TwoProcessesSavingOneQueueAtOnceAllSucceed)
{
    constexpr int kSaves = 2000;
    const DRVDEVMODE first = PatternRecord(1);
    const DRVDEVMODE second = PatternRecord(2);
    StartingGate gate;
    ASSERT_TRUE(gate.Ready());
    const pid_t a = gate.Start([&] { return SaveRepeatedly(first, kSaves); });
    const pid_t b = gate.Start([&] { return SaveRepeatedly(second, kSaves); });
    gate.Open();
    EXPECT_EQ(ExitStatusOf(a), 0) << "failed saves of the first process";
    EXPECT_EQ(ExitStatusOf(b), 0) << "failed saves of the second process";

    DRVDEVMODE back;
    ASSERT_EQ(dwReadDevmodeFile(kUser, kQueue, &back), 0u);
    EXPECT_TRUE(memcmp(&back, &first, sizeof back) == 0 || memcmp(&back, &second, sizeof back) == 0);
    EXPECT_EQ(UserDirEntries(), std::vector<std::string>{"office.dm"}) << "no temporary file is left";
}

// The filter reads the file at every job, while the user may be saving: a read sees the old file
// or the new one, each whole, never a missing, short or mixed one.
TEST_F(DevmodeFileTest, AReaderDuringSavesSeesAWholeOldOrNewFile)
{
    constexpr int kSaves = 1000;
    const DRVDEVMODE first = PatternRecord(1);
    const DRVDEVMODE second = PatternRecord(2);
    ASSERT_EQ(dwWriteDevmodeFile(kUser, kQueue, &first), 0u);
    StartingGate gate;
    ASSERT_TRUE(gate.Ready());
    const pid_t writer = gate.Start([&] {
        int failed = 0;
        for (int i = 0; i < kSaves; ++i)
            failed += dwWriteDevmodeFile(kUser, kQueue, i % 2 == 0 ? &second : &first) != 0;
        return std::min(failed, 255);
    });
    gate.Open();
    int reads = 0;
    int bad = 0;
    DWORD firstBad = 0;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(writer, &status, WNOHANG)) == 0) {
        DRVDEVMODE back;
        memset(&back, 0, sizeof back);
        const DWORD rc = dwReadDevmodeFile(kUser, kQueue, &back);
        ++reads;
        if (rc != 0 || (memcmp(&back, &first, sizeof back) != 0 && memcmp(&back, &second, sizeof back) != 0)) {
            if (bad++ == 0)
                firstBad = rc;
        }
    }
    ASSERT_EQ(done, writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first bad one's result " << firstBad;
}

}  // namespace
