// Letting the print system read a file that carries a user's secrets. The saved-settings file holds
// the hold-key password, the mailbox user id and the department code; the filter reads it at every
// job as the user CUPS runs filters as. The file is kept from every other local user: its owner
// may read and write it, the print system's user may read it, nobody else may; the directory that
// holds it lets the print system's user through to it and keeps everyone else out.
#pragma once

#include <sys/types.h>

// The user CUPS runs filters as (cups-files.conf "User"; the install's ORV_CUPS_USER names the same).
inline constexpr const char kPrintSystemUser[] = "lp";

// How the print system's user was let in.
enum class PrintSystemRead {
    kOwnFile,     // the file belongs to that user: mode 0600
    kAccessList,  // an access-control entry for that user: owner rw, that user r, nobody else (0640)
    kGroup,       // the file's group became that user's group: mode 0640
    kEveryone,    // neither was possible: mode 0644, readable by every local user as before
};

// Gives the open regular file fd (owned by the caller) the access above, trying in order: the
// access-control entry (where the file system keeps POSIX access lists), the print system's group
// (where the owner may give the file to that group: root, or a member of it), else every local user
// (so that the filter still prints with the user's settings). Neither way lets anyone but the owner
// write, so the filter's reader accepts the file. A print system user the system does not know
// gives kEveryone. The file is never more open on the way than before or than it ends, and a file
// that already has its access keeps it throughout (the filter may be reading it): the access list
// replaces every permission bit at once. 0 with *pHow set, or the errno of a failing fchmod.
int GrantPrintSystemRead(int fd, PrintSystemRead* pHow);

// The same for a directory of the caller's that holds such files (dirFd opened O_RDONLY): its
// owner may do everything, the print system's user may only pass through it to a file it knows by
// name, nobody else may do anything (an access-control entry: mode 0710 as stat shows it; 0700
// when the directory belongs to that user). Where the file system keeps no access lists, or the
// system does not know that user, it becomes 0711: every local user may pass through it, none may
// list it; the files themselves stay closed. 0 with *pHow set (kOwnFile, kAccessList or
// kEveryone), or the errno of a failing fchmod.
int GrantPrintSystemPassage(int dirFd, PrintSystemRead* pHow);

// The access list of GrantPrintSystemRead for the user id (an extended attribute
// "system.posix_acl_access" in the kernel's layout). 0, or the errno of fsetxattr (EOPNOTSUPP where
// the file system keeps no access lists).
int SetReaderAccessList(int fd, uid_t reader);

// The group way: the file's group becomes gid and its mode 0640. 0, or the errno (EPERM when the
// owner may not give the file to that group).
int SetReaderGroup(int fd, gid_t gid);
