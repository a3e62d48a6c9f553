/*
 * Checks IsSafeNameComponent against a table: null, empty, ".", ".." and any name containing a
 * slash are refused, while other dots, spaces, dashes and underscores pass.
 */
#include "core/util/SafeName.h"

#include <gtest/gtest.h>

namespace {

TEST(IsSafeNameComponent, AcceptsOnlyNamesThatStayInTheirDirectory)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        // clang-format off
        {nullptr, false},
        {"", false},
        {".", false},
        {"..", false},
        {"/", false},
        {"a/b", false},
        {"../etc", false},
        {"queue/", false},
        {"/root", false},
        {"alice", true},
        {"...", true},
        {".hidden", true},
        {"a..b", true},
        {"Laser Printer-2_x", true},
        {"..x", true},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined behavior, so a null name is printed as
        // (null).
        EXPECT_EQ(IsSafeNameComponent(c.name), c.safe) << (c.name != nullptr ? c.name : "(null)");
    }
}

}  // namespace
