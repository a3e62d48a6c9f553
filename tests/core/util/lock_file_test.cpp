/*
 * Tests the lock-file helpers. OpenLockFile waits for the lock, TryOpenLockFile gives up with
 * EWOULDBLOCK after a bounded time, TryOpenOwnLockFileAt locks a per-user file inside a given
 * directory, and CloseLockFile releases a descriptor and accepts -1. Each test works in a fresh
 * ScratchDir. The cross-process tests fork a child and use a pipe to tell the parent when the
 * child is waiting for the lock or holding it. The path tests plant links, directories and FIFOs,
 * then confirm that the files behind the links kept their contents and modes.
 */
#include "core/util/LockFile.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    // Masking with 07777 drops the file-type bits and keeps the sticky bit, so a directory
    // compares directly with 01777.
    return st.st_mode & 07777;
}

// True when the descriptor becomes readable within the time.
bool ReadableWithin(int fd, int milliseconds)
{
    pollfd p{fd, POLLIN, 0};
    // Poll answers 1 when the single descriptor is ready; a timeout gives 0 and an error gives -1,
    // and both are reported as false.
    return poll(&p, 1, milliseconds) == 1;
}

TEST(LockFile, CreatesParentsAndFileForEveryUserWhateverTheUmask)
{
    orvtest::ScratchDir dir;
    // A umask of 022 would strip the write bits for group and others. The 01777 and 0666 modes
    // expected below therefore show that the helper sets the modes itself.
    mode_t old = umask(022);
    int fd = OpenLockFile((dir / "tmp/orv/overlay.lock").c_str());
    // Restoring the old umask returns the one in force, which must still be 022.
    mode_t after = umask(old);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(after, 022u) << "the caller's umask comes back";

    // Shared by every user: nobody may remove or replace another user's entries.
    EXPECT_EQ(ModeOf(dir / "tmp"), 01777u);
    EXPECT_EQ(ModeOf(dir / "tmp/orv"), 01777u);
    EXPECT_EQ(ModeOf(dir / "tmp/orv/overlay.lock"), 0666u);
    EXPECT_EQ(orvtest::ReadWholeFile(dir / "tmp/orv/overlay.lock"), "");
    CloseLockFile(fd);
    // The lock file stays for the next holder.
    EXPECT_EQ(access((dir / "tmp/orv/overlay.lock").c_str(), F_OK), 0);
}

TEST(LockFile, AnExistingLockFileIsNeitherTruncatedNorWritten)
{
    orvtest::ScratchDir dir;
    std::string path = dir.WriteFile("overlay.lock", "left by someone");
    int fd = OpenLockFile(path.c_str());
    ASSERT_GE(fd, 0);
    CloseLockFile(fd);
    EXPECT_EQ(orvtest::ReadWholeFile(path), "left by someone");
}

TEST(LockFile, ASecondProcessWaitsUntilTheFirstUnlocks)
{
    orvtest::ScratchDir dir;
    const std::string path = dir / "overlay.lock";
    int fd = OpenLockFile(path.c_str());
    ASSERT_GE(fd, 0);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // 'W': about to wait for the lock; 'L': holding it.
        bool ok = write(fds[1], "W", 1) == 1;
        // The child opens the path itself instead of using the inherited descriptor, so it
        // competes for the lock on its own.
        int childFd = OpenLockFile(path.c_str());
        ok = ok && childFd >= 0 && write(fds[1], "L", 1) == 1;
        CloseLockFile(childFd);
        // _exit ends the child without running the test framework's exit handlers, and its status
        // carries whether both writes and the lock succeeded.
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);

    char c = 0;
    ASSERT_TRUE(ReadableWithin(fds[0], 10000));
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'W');
    // Silence for 300 ms after 'W' means the child is still blocked in OpenLockFile while the
    // parent holds the lock.
    EXPECT_FALSE(ReadableWithin(fds[0], 300)) << "the child got the lock while the parent held it";

    CloseLockFile(fd);
    ASSERT_TRUE(ReadableWithin(fds[0], 10000)) << "the child never got the released lock";
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'L');

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(fds[0]);
}

TEST(LockFile, RefusesALinkOrAnythingButARegularFileAtThePath)
{
    orvtest::ScratchDir dir;
    const std::string victim = dir.WriteFile("victim", "precious");
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    ASSERT_EQ(symlink(victim.c_str(), (dir / "to-file.lock").c_str()), 0);
    // The dangling link points at a name that does not exist. A helper that followed it would
    // create that file, which the last check looks for.
    ASSERT_EQ(symlink((dir / "created-through-link").c_str(), (dir / "dangling.lock").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "dir.lock").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.lock").c_str(), 0600), 0);
    struct Case {
        const char* name;
        int expectedErrno;
    };
    const Case cases[] = {
        {"to-file.lock", ELOOP},
        {"dangling.lock", ELOOP},
        {"dir.lock", EISDIR},
        {"fifo.lock", EINVAL},
    };
    for (const Case& c : cases) {
        errno = 0;
        int fd = OpenLockFile((dir / c.name).c_str());
        EXPECT_EQ(fd, -1) << c.name;
        EXPECT_EQ(errno, c.expectedErrno) << c.name;
        // A descriptor opened against expectation is closed so the remaining cases start unlocked.
        if (fd >= 0) {
            CloseLockFile(fd);
        }
    }
    // Nothing was done through the links.
    EXPECT_EQ(orvtest::ReadWholeFile(victim), "precious");
    EXPECT_EQ(ModeOf(victim), 0600u);
    EXPECT_NE(access((dir / "created-through-link").c_str(), F_OK), 0);
}

TEST(LockFile, ALinkAtAnyLevelOfThePathIsNeverFollowed)
{
    orvtest::ScratchDir dir;
    // Someone else's private directory, and a link to it where the shared tree should be.
    ASSERT_EQ(mkdir((dir / "private").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir / "tmp").c_str(), 01777), 0);
    // The link sits at an intermediate level, so the refusal must cover each directory on the way,
    // not only the last name.
    ASSERT_EQ(symlink((dir / "private").c_str(), (dir / "tmp/orv").c_str()), 0);

    for (const char* path : {"tmp/orv/overlay.lock", "tmp/orv/printer/overlay.lock"}) {
        errno = 0;
        const int fd = OpenLockFile((dir / path).c_str());
        EXPECT_EQ(fd, -1) << path;
        EXPECT_EQ(errno, ELOOP) << path;
        CloseLockFile(fd);
    }
    EXPECT_EQ(ModeOf(dir / "private"), 0700u);
    EXPECT_NE(access((dir / "private/overlay.lock").c_str(), F_OK), 0) << "nothing was made through the link";
    EXPECT_NE(access((dir / "private/printer").c_str(), F_OK), 0) << "nothing was made through the link";
}

TEST(LockFile, ASharedLevelLeftOpenWithoutTheStickyBitGetsIt)
{
    orvtest::ScratchDir dir;
    // The mode given to mkdir is reduced by the umask, so chmod sets exactly 0777, without the
    // sticky bit.
    ASSERT_EQ(mkdir((dir / "shared").c_str(), 0777), 0);
    ASSERT_EQ(chmod((dir / "shared").c_str(), 0777), 0);  // as an earlier version made it
    const int fd = OpenLockFile((dir / "shared/overlay.lock").c_str());
    ASSERT_GE(fd, 0);
    CloseLockFile(fd);
    // Opening through an existing world-writable level adds the sticky bit to it.
    EXPECT_EQ(ModeOf(dir / "shared"), 01777u);
}

TEST(LockFile, TryingGivesUpPromptlyWhileAnotherProcessHoldsTheLock)
{
    orvtest::ScratchDir dir;
    const std::string path = dir / "overlay.lock";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(fds[0]);
        const int fd = OpenLockFile(path.c_str());
        if (fd < 0 || write(fds[1], "L", 1) != 1) {
            _exit(1);
        }
        // The child holds its lock while it sleeps; the parent kills it once the busy case is
        // checked.
        sleep(10);  // killed by the test long before
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_TRUE(ReadableWithin(fds[0], 10000));
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);

    const auto start = std::chrono::steady_clock::now();
    errno = 0;
    const int busy = TryOpenLockFile(path.c_str());
    // errno is copied at once, before the clock read and the assertions that follow can change it.
    const int busyErrno = errno;
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(busy, -1);
    EXPECT_EQ(busyErrno, EWOULDBLOCK);
    // The wait is bounded between 500 ms and 3 s: the call neither fails at the first refusal nor
    // waits indefinitely.
    EXPECT_GE(waited, std::chrono::milliseconds(500)) << "a briefly held lock deserves a few tries";
    EXPECT_LT(waited, std::chrono::seconds(3));
    CloseLockFile(busy);

    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    // Killing the holder closes its descriptor and ends its lock, so the same call now succeeds.
    const int fd = TryOpenLockFile(path.c_str());
    EXPECT_GE(fd, 0) << "free once the holder is gone";
    CloseLockFile(fd);
}

// The user's own lock: made 0600 in a directory of the user's that nobody else may write to; a
// directory others may write to, a link, anything but a regular file or a file of another owner is
// refused, and an existing file of the user's is closed to others before it is locked.
TEST(LockFile, AUsersOwnLockIsMadeOnlyWhereNoOtherAccountCanMakeOrHoldIt)
{
    orvtest::ScratchDir dir;
    ASSERT_EQ(mkdir((dir / "own").c_str(), 0700), 0);
    const std::string secret = dir.WriteFile("secret", "precious");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(symlink(secret.c_str(), (dir / "own/link.lock").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "own/fifo.lock").c_str(), 0600), 0);
    const std::string open = dir.WriteFile("own/open.lock", "");
    ASSERT_EQ(chmod(open.c_str(), 0666), 0);
    const std::string readable = dir.WriteFile("own/readable.lock", "");
    ASSERT_EQ(chmod(readable.c_str(), 0644), 0);
    struct Case {
        const char* what;
        const char* dirName;
        mode_t dirMode;
        const char* name;
        int expectedErrno;  // 0: locked
    };
    const Case cases[] = {
        {"a new lock", "own", 0700, "overlay.lock", 0},
        {"an own lock left open to all", "own", 0755, "open.lock", 0},
        {"an own lock readable by others (a read lock blocks)", "own", 0700, "readable.lock", 0},
        {"a directory the group may write to", "own", 0770, "overlay.lock", EPERM},
        {"a directory all may write to, sticky", "own", 01777, "overlay.lock", EPERM},
        {"a link", "own", 0700, "link.lock", ELOOP},
        {"a FIFO", "own", 0700, "fifo.lock", EINVAL},
        {"a name with a slash", "own", 0700, "../secret", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory, so each case sets the directory mode it needs.
        ASSERT_EQ(chmod((dir / c.dirName).c_str(), c.dirMode), 0);
        // O_PATH gives a handle to the directory for the at-style call without opening it for
        // reading.
        const int dirFd = ::open((dir / c.dirName).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dirFd, 0);
        errno = 0;
        const int fd = TryOpenOwnLockFileAt(dirFd, c.name);
        const int err = errno;
        close(dirFd);
        if (c.expectedErrno == 0) {
            EXPECT_GE(fd, 0);
            // Every accepted case ends with mode 0600, including the files that began as 0666 and
            // 0644, so an existing lock is narrowed before use.
            EXPECT_EQ(ModeOf(dir / (std::string(c.dirName) + "/" + c.name)), 0600u);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(err, c.expectedErrno);
        }
        CloseLockFile(fd);
    }
    EXPECT_EQ(orvtest::ReadWholeFile(secret), "precious");
    EXPECT_EQ(ModeOf(secret), 0600u) << "nothing was done through the link";

    // A file another account made there (possible only for root, or while the directory was open)
    // is not the user's lock.
    if (geteuid() == 0) {
        // The directory is reset to 0700 so the refusal below can come only from the file's owner.
        ASSERT_EQ(chmod((dir / "own").c_str(), 0700), 0);
        const std::string foreign = dir.WriteFile("own/foreign.lock", "");
        ASSERT_EQ(chown(foreign.c_str(), 12345, 12345), 0);
        const int dirFd = ::open((dir / "own").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        errno = 0;
        EXPECT_EQ(TryOpenOwnLockFileAt(dirFd, "foreign.lock"), -1);
        EXPECT_EQ(errno, EPERM);
        close(dirFd);
    }
}

TEST(LockFile, NullPathAndNegativeDescriptorAreHarmless)
{
    errno = 0;
    // A null path fails with EINVAL instead of crashing, and the CloseLockFile(-1) below must also
    // pass without harm.
    EXPECT_EQ(OpenLockFile(nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(TryOpenLockFile(nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    CloseLockFile(-1);
}

}  // namespace
