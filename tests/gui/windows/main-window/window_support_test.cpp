// What every window fetches through the windows' support header: a row's value back whole, a
// text without a main window, and the updating flag raised for a scope.
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xApp.h"
#include "gui/windows/WindowSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WindowSupport, RowValuesComeBackWhole)
{
    // Settings fields put in rows: signed SHORTs, WORDs, a DWORD media type above INT_MAX and
    // the basic page's orientation pair (orientation << 16 | rotation).
    const long values[] = {0, 1, -1, SHRT_MIN, 455, 0xFFFF, INT_MAX, 0x80000001L, 0xFFFFFFFFL, (2L << 16) | 1};
    for (long value : values) {
        EXPECT_EQ(RowValue(RowData(value)), value) << value;
    }
    EXPECT_EQ(RowValue(nullptr), 0) << "no row selected";
}

TEST(WindowSupport, TextsWithoutAMainWindowAreTheBuiltInOnesAndNeverNull)
{
    xApp app;  // no main window
    struct Case {
        WORD wSection;
        WORD wID;
        const char* pszExpected;
    } cases[] = {
        {0, 101, GetBuiltinString(0, 101)},
        {850, 0, GetBuiltinString(850, 0)},
        {0, 65000, ""},  // no source has it
        {900, 913, ""},  // a key the table lists without a text
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.pszExpected, nullptr);
        EXPECT_STREQ(UiText(c.wSection, c.wID), c.pszExpected) << c.wSection << "/" << c.wID;
    }
}

TEST(WindowSupport, UpdatingGuardRaisesTheFlagForItsScopeAndNests)
{
    WORD wDialogFlag = 0;
    int nPageFlag = 0;
    {
        UpdatingGuard outer(wDialogFlag);
        UpdatingGuard page(nPageFlag);
        EXPECT_EQ(wDialogFlag, 0xFFFF);
        EXPECT_EQ(nPageFlag, -1);
        {
            UpdatingGuard inner(wDialogFlag);
            EXPECT_EQ(wDialogFlag, 0xFFFF);
        }
        EXPECT_EQ(wDialogFlag, 0xFFFF) << "the outer scope still updates";
    }
    EXPECT_EQ(wDialogFlag, 0);
    EXPECT_EQ(nPageFlag, 0);
}

}  // namespace
