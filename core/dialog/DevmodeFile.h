// The per-user saved-settings file ("<conf dir>/<user>/<queue>.dm"): a 16-byte header followed by
// one settings record, 1248 bytes in all. The settings program writes it at every save; the filter,
// running as the print system's user, reads it at every job. The record carries secrets (the
// hold-key password, the mailbox user id, the department code): the file is readable by its owner
// and the print system's user only (see core/util/PrintSystemRead.h).
#pragma once

#include "core/WinTypes.h"
#include "core/settings/DevMode.h"
#include "core/util/OwnedPlace.h"

#include <cstddef>
#include <string>

// The header, four little-endian words.
struct tagDMFILEHEADER {
    DWORD dwHeaderSize;  // 16
    DWORD dwSignature;   // "DEMK" (kDevmodeSignature)
    DWORD dwVersion;     // 1
    DWORD dwDataSize;    // 1232, the size of the record behind the header
};
static_assert(sizeof(tagDMFILEHEADER) == 16, "the file header is 16 bytes");
static_assert(offsetof(tagDMFILEHEADER, dwSignature) == 4, "signature at 4");
static_assert(offsetof(tagDMFILEHEADER, dwVersion) == 8, "version at 8");
static_assert(offsetof(tagDMFILEHEADER, dwDataSize) == 12, "record size at 12");
static_assert(sizeof(DRVDEVMODE) == kDevmodeSize, "the file holds the whole record");

inline constexpr DWORD kDmFileVersion = 1;
inline constexpr size_t kDmFileSize = sizeof(tagDMFILEHEADER) + sizeof(DRVDEVMODE);  // 1248
// The file's mode as stat shows it: owner read-write, read for the print system's user (through an
// access-list entry, whose mask shows as the group bits, or through the file's group).
inline constexpr unsigned kDmFileMode = 0640;
static_assert((kDmFileMode & kWritableByOthers) == 0, "the reader must accept the file the writer makes");

// Result of a file whose contents are refused.
inline constexpr DWORD kDmFileBadContents = static_cast<DWORD>(-1);
// Result of a file that someone other than its user (or root) made or can change.
inline constexpr DWORD kDmFileUntrusted = static_cast<DWORD>(-2);

// The file's path for the user (NULL: LOGNAME, else USER) and queue, in a new malloc'ed buffer the
// caller frees; NULL when no user is found, the user or queue name is unsafe as a path component
// (empty, ".", "..", or containing '/'), or memory runs out. Creates nothing.
char* pszDevmodeFilePath(const char* pszUser, const char* pszPrinter);

// Makes the calling user's directory in the conf directory (pszDir, from GetUserConfPath), the conf
// directory too when it is missing, or takes the existing one when it belongs to the calling user
// and is no symbolic link; either way it is closed to every other user but the print system's,
// who may pass through it (OpenUserConfDir: mode 0710 with an access-list entry, else 0711). 0, or
// an errno: EPERM for a directory someone else made, ELOOP for a symbolic link; *pFailure (if
// given) names the directory and, for EPERM, its owner.
int MakeUserConfDir(const char* pszDir, PlaceFailure* pFailure = nullptr);

// Writes the header and the record. The file is replaced whole: the bytes go to a temporary file
// beside it (mode 0600 while they go in), which is opened to the print system's user for reading
// (GrantPrintSystemRead: mode 0640 as stat shows it; 0644 only where neither an access list nor the
// print system's group is possible, said on standard error), flushed, closed and only then renamed
// over the old one, so a failed save leaves the previous file as it was. The user's directory is
// made by MakeUserConfDir; one that another user made is refused. Temporary files of this queue
// that earlier saves stopped midway left behind ("<queue>.dm.XXXXXX", the user's own regular files
// that no save holds locked) are removed first; a save holds its own temporary file locked from
// its making until after the rename, so saves of one queue by several processes at once all succeed.
// 0; 22 for a NULL queue name or record; 2 when there is no path (see above) or the user's
// directory cannot be made; -1 when the temporary file cannot be created; else the errno of the
// failing write, chmod, flush, close or rename (a full disk is ENOSPC or EFBIG, never success).
// On failure *pFailure (if given) holds the errno behind it and the directory or file concerned:
// the directory (for one another user made, with its owner), the temporary file when writing,
// flushing or closing it failed or it was gone at the rename, else the saved file.
DWORD dwWriteDevmodeFile(const char* pszUser, const char* pszPrinter, const DRVDEVMODE* pdm,
                         PlaceFailure* pFailure = nullptr);

// Reads the file into *pdm. The user's directory and the file must belong to the user (the system's
// user of that name) or to root, be no symbolic links and be writable by neither group nor others;
// otherwise the file is refused as kDmFileUntrusted and *pstrRefusal (if given) says why. The file
// must be a regular file of exactly 1248 bytes whose header is {16, "DEMK", 1, 1232} and whose
// record has dmSize 96 and dmDriverExtra 1136. The record is read into a buffer of its own and
// copied out only when all of that holds, so a refused file never leaves part of itself in the
// caller's record.
// 0; 22 for a NULL queue name or record; 2 without a path; the errno of a failing open (ENOENT
// when the directory or the file is missing; EACCES when this process may not read them, with
// *pstrRefusal saying so); kDmFileUntrusted; -1 for contents that are refused
// (including a file that is not a regular file).
DWORD dwReadDevmodeFile(const char* pszUser, const char* pszPrinter, DRVDEVMODE* pdm,
                        std::string* pstrRefusal = nullptr);
