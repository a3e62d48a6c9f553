/*
 * Makes the user's conf directories for the settings window and reports on standard error any of
 * the user's files that stay open to others. MakeConfDirs finds the conf path, hands the work to
 * MakeUserConfDirs, and passes the files it could not close to ReportOpenFiles.
 */
#include "gui/setup/ConfDirs.h"

#include "core/util/FileUtil.h"
#include "core/util/PackagePaths.h"
#include "core/util/PrintSystemRead.h"
#include "core/util/UserConfDir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Says on standard error which of the user's files still let others in, and why.
void ReportOpenFiles(const char* pszDir, const std::vector<ConfFileAccess>& open)
{
    for (const ConfFileAccess& file : open) {
        // An err of 0 means the file could not be closed at all, because there are no access lists
        // and no group change is possible. Any other value is the errno of the change that failed.
        if (file.err == 0) {
            std::fprintf(stderr,
                         "%s/%s can be read by every local user: the file system keeps no access lists and the file "
                         "cannot be given to the group of the print system's user \"%s\"\n",
                         pszDir, file.name.c_str(), kPrintSystemUser);
        } else {
            std::fprintf(stderr, "%s/%s could not be closed to other users: %s\n", pszDir, file.name.c_str(),
                         std::strerror(file.err));
        }
    }
}

}  // namespace

bool MakeConfDirs(PlaceFailure* pFailure)
{
    char* conf = GetUserConfPath(nullptr);
    bool ok = false;
    // With no conf path there is no level to name, so the failure carries EINVAL, an empty path
    // and an owner of -1.
    if (conf == nullptr) {
        if (pFailure != nullptr) {
            *pFailure = PlaceFailure{EINVAL, "", static_cast<uid_t>(-1)};
        }
    } else {
        std::vector<ConfFileAccess> open;
        ok = MakeUserConfDirs(conf, pFailure, &open);
        // Runs whether or not the directories were made, so files already found open are still
        // named.
        ReportOpenFiles(conf, open);
    }
    FreeIfSet(conf);
    return ok;
}
