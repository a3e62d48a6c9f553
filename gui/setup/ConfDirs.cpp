#include "gui/setup/ConfDirs.h"

#include "core/util/FileUtil.h"
#include "core/util/PackagePaths.h"
#include "core/util/UserConfDir.h"

#include <cerrno>

bool MakeConfDirs(PlaceFailure* pFailure)
{
    char* conf = GetUserConfPath(nullptr);
    bool ok = false;
    if (conf == nullptr) {
        if (pFailure != nullptr) {
            *pFailure = PlaceFailure{EINVAL, "", static_cast<uid_t>(-1)};
        }
    } else {
        ok = MakeUserConfDirs(conf, pFailure);
    }
    FreeIfSet(conf);
    return ok;
}
