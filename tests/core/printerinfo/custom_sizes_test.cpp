// Custom-size classes, papers too large for the printer, long paper and the largest custom size.
#include "core/printerinfo/CustomSizes.h"

#include "core/printerinfo/PrinterInfoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pitest::HandleOf;

// The fixture's limits: class 1 (101) 100 x 148 to 210 x 297 mm, 2362 x 3496 to 4961 x 7016 dots;
// class 2 (102) 200 x 200 to 300 x 450 mm, 4724 x 4724 to 7087 x 10630 dots; custom size (21) up to
// 215.9 x 355.6 mm or 5100 x 8400 dots; long paper (75) up to 215.9 x 900 mm or 5100 x 21260 dots.
class CustomSizes : public ::testing::Test {
protected:
    // Loads the fixture that has the class, custom-size and long-paper records, plus two sample
    // models. A failed ASSERT here keeps the test body from running, so no handle below points at
    // a model that did not load.
    void SetUp() override
    {
        m_papers = pitest::LoadFixtureModel("printerinfo-papers");
        m_colour = pitest::LoadSampleModel("GC7350");
        m_minimal = pitest::LoadSampleModel("GM1000");
        ASSERT_TRUE(m_papers && m_colour && m_minimal);
        papers = HandleOf(m_papers.get());
        colour = HandleOf(m_colour.get());
        minimal = HandleOf(m_minimal.get());
    }
    // The smart pointers own the images, and the handles only borrow them through pSpcData. The
    // pointers must therefore stay alive as long as any handle is in use.
    pitest::SpcDataPtr m_papers, m_colour, m_minimal;
    tagMODELHANDLE papers{}, colour{}, minimal{};
};

TEST_F(CustomSizes, ClassifiesByTheClassLimitsInTheirOwnUnit)
{
    struct Case {
        const char* what;
        bool metric;
        double width;
        double length;
        SHORT expected;
    };
    // Class 1 in millimetres is 100 to 210 by 148 to 297, so both of its edges give 458. 210.09 is
    // cut to 210.0, so it stays 458. 99.9 is below class 1 and below class 2's 200, so it falls
    // back to 456. 250 x 400 lies within class 2's 200 to 300 by 200 to 450, so it is 459.
    const Case cases[] = {
        {"exactly the class 1 maximum", true, 210.0, 297.0, 458},
        {"exactly the class 1 minimum", true, 100.0, 148.0, 458},
        {"a tenth of a millimetre is cut, not rounded", true, 210.09, 297.0, 458},
        {"below class 1's width, outside class 2", true, 99.9, 148.0, 456},
        {"class 2", true, 250.0, 400.0, 459},
        {"beyond both", true, 310.0, 400.0, 456},
        {"inches: class 1", false, 5.0, 7.0, 458},
        {"inches: one dot over class 1 is class 2", false, 8.27, 11.69, 459},
        {"huge size does not wrap into a class", true, 1e12, 1e12, 456},
        {"negative huge size does not wrap either", true, -1e12, 200.0, 456},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyCustomSize(&papers, c.metric, c.width, c.length), c.expected) << c.what;
    }
    // Without the class records every size is a plain custom size.
    EXPECT_EQ(ClassifyCustomSize(&colour, true, 210.0, 297.0), 456);
    // A null handle also gives the plain custom size 456 rather than an error code.
    EXPECT_EQ(ClassifyCustomSize(nullptr, true, 210.0, 297.0), 456);
}

TEST_F(CustomSizes, PaperTooLargeUnlessLongPaperAdmitsIt)
{
    struct Case {
        const char* what;
        const tagMODELHANDLE* handle;
        SHORT id;
        bool tooLarge;
    };
    // With the fixture's limits, banner (30) is longer than the 355.6 mm custom maximum but fits
    // long paper's 900 mm. A model without a custom-size record reports nothing as too large.
    const Case cases[] = {
        {"A4 fits", &papers, 9, false},
        {"A3 is too wide for both", &papers, 8, true},
        {"banner is admitted as long paper", &papers, 30, false},
        {"long banner is too long for both", &papers, 31, true},
        {"user papers are never too large", &papers, 456, false},
        {"unlisted paper", &papers, 3, false},
        {"no custom-size record", &minimal, 9, false},
        {"colour model's Legal fits", &colour, 5, false},
    };
    for (const Case& c : cases) {
        // IsPaperTooLarge returns an integer flag, so the test compares it against zero.
        EXPECT_EQ(IsPaperTooLarge(c.handle, c.id) != 0, c.tooLarge) << c.what;
    }
}

TEST_F(CustomSizes, LongPaperIsALongerSideBeyondTheCustomMaximum)
{
    struct Case {
        const char* what;
        const tagMODELHANDLE* handle;
        bool metric;
        double width;
        double length;
        bool isLong;
    };
    // The custom maximum is 215.9 x 355.6 mm, which is 14 in. A side longer than that, whichever
    // side it is, makes long paper. Exactly 355.6 mm or 14.0 in does not count, while 14.01 in
    // does.
    const Case cases[] = {
        {"600 mm long", &papers, true, 210.0, 600.0, true},
        {"exactly the custom maximum", &papers, true, 210.0, 355.6, false},
        {"the wider side counts too", &papers, true, 400.0, 100.0, true},
        {"14 in is the maximum", &papers, false, 8.5, 14.0, false},
        {"just over 14 in", &papers, false, 8.5, 14.01, true},
        {"colour model has both records", &colour, true, 210.0, 600.0, true},
        {"minimal model has neither", &minimal, true, 210.0, 600.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLongPaper(c.handle, c.metric, c.width, c.length) != 0, c.isLong) << c.what;
    }
}

TEST_F(CustomSizes, CustomMaximumRaisedByLongPaper)
{
    SHORT width = -1;
    SHORT length = -1;
    // Without long paper the maximum is the custom record's 2159 x 3556, in tenths of a
    // millimetre. With long paper allowed, the length rises to 9000 (900 mm) and the width stays
    // at 2159.
    EXPECT_EQ(GetCustomSizeMaximum(&papers, &width, &length, false), FLAG_TRUE);
    EXPECT_EQ(width, 2159);
    EXPECT_EQ(length, 3556);
    EXPECT_EQ(GetCustomSizeMaximum(&papers, &width, &length, true), FLAG_TRUE);
    EXPECT_EQ(width, 2159);
    EXPECT_EQ(length, 9000);
    width = -1;
    // The minimal model has neither record, so the call returns FLAG_FALSE and leaves its outputs
    // untouched; width keeps its -1.
    EXPECT_EQ(GetCustomSizeMaximum(&minimal, &width, &length, true), FLAG_FALSE);
    EXPECT_EQ(width, -1);
}

}  // namespace
