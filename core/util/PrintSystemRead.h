// Letting the print system read a file that carries a user's secrets. The saved-settings file holds
// the hold-key password, the mailbox user id and the department code; the filter reads it at every
// job as the user CUPS runs filters as. The file is kept from every other local user: its owner
// may read and write it, the print system's user may read it, nobody else may.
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
// gives kEveryone. 0 with *pHow set, or the errno of a failing fchmod.
int GrantPrintSystemRead(int fd, PrintSystemRead* pHow);

// The access list of GrantPrintSystemRead for the user id (an extended attribute
// "system.posix_acl_access" in the kernel's layout). 0, or the errno of fsetxattr (EOPNOTSUPP where
// the file system keeps no access lists).
int SetReaderAccessList(int fd, uid_t reader);

// The group way: the file's group becomes gid and its mode 0640. 0, or the errno (EPERM when the
// owner may not give the file to that group).
int SetReaderGroup(int fd, gid_t gid);
