// The paper defaults of a PPD after a custom paper that was the queue's default is removed: every
// default names a paper that exists, the model's default paper where it can, and libcups and
// cupstestppd accept the file. Defaults that name a paper are never touched.
#include <gtest/gtest.h>

#include <string>

#include "gui/custompaper/CustomPaperTestSupport.h"
#include "gui/custompaper/PaperDefaults.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

namespace {

using orvtest::Replaced;

const char* const kDefaultLines[] = {
    "*DefaultPageSize: ", "*DefaultPageRegion: ", "*DefaultImageableArea: ", "*DefaultPaperDimension: "};

// The fixture with every paper default set to choice, as the companion program writes them.
std::string WithDefaults(std::string text, const std::string& choice)
{
    for (const char* line : kDefaultLines) {
        text = Replaced(text, std::string(line) + "A4", line + choice);
    }
    return text;
}

TEST(PaperDefaults, ADefaultPaperThatWasRemovedBecomesTheModelsDefault)
{
    struct Case {
        const char* what;
        int fallbackId;
        const char* expected;
    };
    const Case cases[] = {
        {"the model's default paper, A4", 9, "A4"},
        {"the model's default paper, Letter", 1, "Letter"},
        // No page size carries the id: the first paper of each option and group.
        {"a model default the PPD lacks", 77, "Letter"},
        {"a custom paper id, no longer there", 457, "Letter"},
    };
    const tagCUSTOMPAPER label = orvtest::PaperNamed("Label");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvtest::ScratchDir dir;
        const std::string path = dir.WriteFile("q.ppd", WithDefaults(orvtest::SmallPpd(), "userpaper457"));
        ASSERT_EQ(1, AddCustomPaperToPpd(path.c_str(), "userpaper457", &label, 457, 1, 100.0, 150.0));
        ASSERT_EQ(1, RemoveCustomPaperFromPpd(path.c_str(), "userpaper457", &label));
        ASSERT_TRUE(orv::KeepPaperDefaultsValid(path.c_str(), c.fallbackId));
        EXPECT_EQ(WithDefaults(orvtest::SmallPpd(), c.expected), orvtest::ReadWholeFile(path));
        EXPECT_EQ(c.expected, orvtest::LibcupsDefaultChoice(path, "PageSize"));
        bool ran = false;
        EXPECT_EQ("", orvtest::CupstestppdFailure(path, &ran));
    }
}

TEST(PaperDefaults, DefaultsThatNameAPaperStay)
{
    const tagCUSTOMPAPER label = orvtest::PaperNamed("Label");
    struct Case {
        const char* what;
        std::string text;
    };
    orvtest::ScratchDir made;
    const std::string withLabel = made.WriteFile("label.ppd", WithDefaults(orvtest::SmallPpd(), "userpaper457"));
    ASSERT_EQ(1, AddCustomPaperToPpd(withLabel.c_str(), "userpaper457", &label, 457, 1, 100.0, 150.0));
    const Case cases[] = {
        // clang-format off
        {"the model's papers", orvtest::SmallPpd()},
        {"a custom paper that is there", orvtest::ReadWholeFile(withLabel)},
        {"another letter case", WithDefaults(orvtest::SmallPpd(), "a4")},
        {"an imageable area left unknown", Replaced(orvtest::SmallPpd(), "*DefaultImageableArea: A4", "*DefaultImageableArea: Unknown")},
        {"CRLF lines", orvtest::WithCrLf(orvtest::SmallPpd())},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvtest::ScratchDir dir;
        const std::string path = dir.WriteFile("q.ppd", c.text);
        EXPECT_TRUE(orv::KeepPaperDefaultsValid(path.c_str(), 9));
        EXPECT_EQ(c.text, orvtest::ReadWholeFile(path));
    }
    EXPECT_FALSE(orv::KeepPaperDefaultsValid(nullptr, 9));
    orvtest::ScratchDir dir;
    EXPECT_FALSE(orv::KeepPaperDefaultsValid((dir / "missing.ppd").c_str(), 9));
}

// Only the defaults that name nothing change; a dangling default of one group takes a paper that
// group has, and line ends stay the file's own.
TEST(PaperDefaults, OnlyDanglingDefaultsChange)
{
    const std::string crlf = orvtest::WithCrLf(orvtest::SmallPpd());
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"the page size alone", Replaced(orvtest::SmallPpd(), "*DefaultPageSize: A4", "*DefaultPageSize: Gone"),
         orvtest::SmallPpd()},
        {"a paper dimension with blanks after its value",
         Replaced(orvtest::SmallPpd(), "*DefaultPaperDimension: A4", "*DefaultPaperDimension: Gone  "),
         Replaced(orvtest::SmallPpd(), "*DefaultPaperDimension: A4", "*DefaultPaperDimension: A4  ")},
        {"CRLF lines", Replaced(crlf, "*DefaultPageRegion: A4", "*DefaultPageRegion: Gone"), crlf},
        // The model's default paper has no imageable area: that group's first paper.
        {"a group without the model's default",
         Replaced(Replaced(orvtest::SmallPpd(), "*ImageableArea A4/A4 (210 x 297 mm): \"12 12 583 830\"\n", ""),
                  "*DefaultImageableArea: A4", "*DefaultImageableArea: Gone"),
         Replaced(Replaced(orvtest::SmallPpd(), "*ImageableArea A4/A4 (210 x 297 mm): \"12 12 583 830\"\n", ""),
                  "*DefaultImageableArea: A4", "*DefaultImageableArea: Letter")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvtest::ScratchDir dir;
        const std::string path = dir.WriteFile("q.ppd", c.text);
        EXPECT_TRUE(orv::KeepPaperDefaultsValid(path.c_str(), 9));
        EXPECT_EQ(c.expected, orvtest::ReadWholeFile(path));
    }
}

}  // namespace
