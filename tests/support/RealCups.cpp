/*
 * Binds the real libcups once per process through a function-local static, pinning the library
 * before loading its table and unloading the table when statics are destroyed.
 */
#include "support/RealCups.h"

#include "support/PinnedLibrary.h"

namespace orvtest {

namespace {

struct BoundCups {
    tagCUPSFUNC table{};
    BoundCups()
    {
        PinSharedLibrary("libcups.so.2");
        LoadCupsLibrary(&table);
    }
    ~BoundCups() { UnloadCupsLibrary(&table); }
};

}  // namespace

tagCUPSFUNC& RealCups()
{
    static BoundCups cups;
    return cups.table;
}

}  // namespace orvtest
