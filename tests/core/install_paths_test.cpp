/*
 * Checks that the installed locations resolve to fixed absolute paths, and that an absolute
 * scratch root given through ScopedInstallRoot is put in front of every location without doubling
 * its trailing slashes, while a relative root is ignored.
 */
#include "core/InstallPaths.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallPaths, DefaultsAreTheInstalledLocations)
{
    // With the variable cleared, the default locations apply.
    unsetenv("ORVALEN_TEST_ROOT");
    EXPECT_EQ(orv::InstalledPath(orv::kModelDataDir), "/usr/local/share/orvalen/printer/data/");
    EXPECT_EQ(orv::InstalledPath(orv::kTmpOverlayDir), "/tmp/orvalen/printer/overlay/");
}

TEST(InstallPaths, ScratchRootMovesEveryLocation)
{
    orvtest::ScopedInstallRoot root("/scratch/tree//");
    EXPECT_EQ(orv::InstalledPath(orv::kConfDir), "/scratch/tree/usr/local/share/orvalen/printer/conf/");
    EXPECT_EQ(orv::InstalledPath(orv::kSpoolDir), "/scratch/tree/var/spool/.orvamfs/");
}

TEST(InstallPaths, RelativeRootIsIgnored)
{
    // A relative root would make every path depend on the working directory.
    orvtest::ScopedInstallRoot root("relative/tree");
    EXPECT_EQ(orv::InstalledPath(orv::kConfDir), "/usr/local/share/orvalen/printer/conf/");
}

}  // namespace
