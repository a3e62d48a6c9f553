// A custom paper's size as the settings record keeps it: tenths of a millimetre rounded to
// nearest, the same wherever the paper is chosen.
#include <gtest/gtest.h>

#include <limits>

#include "gui/custompaper/PaperTenths.h"

namespace {

TEST(PaperTenthsOfMillimetre, RoundsToNearestAndStaysInTheField)
{
    struct Case {
        double millimetres;
        SHORT tenths;
    };
    const Case cases[] = {
        {100.0, 1000},
        {6.00 * 25.4, 1524},  // 152.39999... mm as an inch paper is read
        {4.00 * 25.4, 1016},
        {279.4, 2794},
        {0.04, 1},  // a paper has a size
        {0.0, 1},
        {-5.0, 1},
        {5000.0, 32767},  // held, never wrapped
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tenths, orv::PaperTenthsOfMillimetre(c.millimetres)) << c.millimetres;
    }
}

}  // namespace
