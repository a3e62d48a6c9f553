// The rows of the paper-size lists: papers of the value list that the PPD and the model offer,
// custom papers with their unit word in the user's language, and the output mode's first row.
#include "gui/setup/PaperSizeRows.h"

#include "gui/setup/CustomPaperIds.h"
#include "gui/setup/LoadedQueue.h"
#include "gui/setup/SetupTestSupport.h"
#include "support/WholeFile.h"

#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using setuptest::FakeCups;
using setuptest::InstallTree;

// Only existence is asked (F_OK), not read or write rights; the custom-id test uses it to show
// that reading the ids leaves the PPD file in place.
bool fs_exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

TEST(LocaliseCustomPaperUnit, ReplacesOnlyTheTrailingUnitWord)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The unit is replaced only when it is the last space-separated word after a size; a leading
    // "mm", an "in" inside a word, or a unit followed by more words keep the text unchanged.
    const Case cases[] = {
        {"Label 100.0 x 150.0 mm", "Label 100.0 x 150.0 [mm]"},
        {"Label 100.0 x 150.0 MM", "Label 100.0 x 150.0 [mm]"},  // case ignored
        {"Card 4.00 x 6.00 in", "Card 4.00 x 6.00 [in]"},
        // A name's own "mm" or "in" is the name's: an inch paper named "Summer" keeps its name.
        {"Summer 4.00 x 6.00 in", "Summer 4.00 x 6.00 [in]"},
        {"Inkjet 100.0 x 150.0 mm", "Inkjet 100.0 x 150.0 [mm]"},
        {"mm 5 x 7 mm trailing", "mm 5 x 7 mm trailing"},  // no unit at the end
        {"Mini 4 x 6", "Mini 4 x 6"},                      // "in" inside a word
        {"mm", "mm"},                                      // a whole text is no unit
        {" mm", " mm"},
        {"inside", "inside"},
        {"Plate 5 x 7", "Plate 5 x 7"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaliseCustomPaperUnit(c.text, "[mm]", "[in]"), c.expected) << c.text;
    }
    // With null unit texts the unit word is dropped and its space stays, and a null text gives an
    // empty string rather than a crash.
    EXPECT_EQ(LocaliseCustomPaperUnit("Label 100 x 150 mm", nullptr, nullptr), "Label 100 x 150 ");
    EXPECT_EQ(LocaliseCustomPaperUnit(nullptr, "[mm]", "[in]"), "");
}

// The sample colour queue's PPD with two custom papers, as the companion program leaves it.
std::string CustomPaperPpd(const orvtest::ScratchDir& dir)
{
    // The custom PageSize choices are inserted just before "*CloseUI: *PageSize" so that they fall
    // inside the PageSize group; their ids 457 and 458 appear again in each choice's "ID="
    // comment.
    std::string text = orvtest::ReadWholeFile(
        setuptest::WriteSamplePpd(dir, "GC7350", "base.ppd", "*OrvalenAttr Utility: \"OrvUtility\"\n"));
    const std::string close = "*CloseUI: *PageSize";
    text.insert(text.find(close),
                "*PageSize userpaper457/Label 100.0 x 150.0 mm: \"<</PageSize[283 425]/ImagingBBox null>>setpagedevice "
                "%% ID=457\"\n"
                "*PageSize userpaper458/Card 4.00 x 6.00 in: \"<</PageSize[288 432]/ImagingBBox null>>setpagedevice %% "
                "ID=458\"\n");
    // These entries name the other unit (the mm label as "3.94 x 5.91 in"), so the expected row
    // texts "Label 100.0 x 150.0 mm" and "Card 4.00 x 6.00" show that rows take the PageSize
    // choice's text.
    text +=
        "*ImageableArea userpaper457/Label 100.0 x 150.0 mm: \"12 12 271 413\"\n"
        "*PaperDimension userpaper457/Label 3.94 x 5.91 in: \"283 425\"\n"
        "*ImageableArea userpaper458/Card 101.6 x 152.4 mm: \"12 12 276 420\"\n"
        "*PaperDimension userpaper458/Card 4.00 x 6.00 in: \"288 432\"\n";
    return dir.WriteFile("custom.ppd", text);
}

// Lookup for the row builder's text ids: any id not listed gives nullptr. The inch word "in."
// differs from the PPD's "in", which lets the tests see the replacement, while "mm" matches the
// PPD.
const char* Texts(WORD id)
{
    switch (id) {
    case kIdsSameAsPaperSize:
        return "Same as Paper Size";
    case kIdsUnitMm:
        return "mm";
    case kIdsUnitInch:
        return "in.";
    default:
        return nullptr;
    }
}

// Members are built in declaration order: ppds must exist before cups writes the PPD into it, and
// queue takes the table that cups has already built.
struct PaperRows : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir ppds;
    FakeCups cups{{{"colour", CustomPaperPpd(ppds)}}};
    CLoadedQueue queue{cups.Table()};

    void SetUp() override
    {
        ASSERT_TRUE(queue.Load("colour"));
        // The ids match those written into the PPD by CustomPaperPpd, so both custom papers can
        // appear as rows.
        queue.SetCustomPapers({457, 458});
    }

    // The fourth argument is always the negation of output.
    std::vector<PaperSizeRow> Rows(bool output)
    {
        return BuildPaperSizeRows(queue.DialogInfo(), &queue.DialogInfo()->psdm, output, !output, Texts);
    }
};

// Returns the first row with that value, or nullptr.
const PaperSizeRow* Find(const std::vector<PaperSizeRow>& rows, long value)
{
    auto it = std::find_if(rows.begin(), rows.end(), [&](const PaperSizeRow& r) { return r.value == value; });
    return it != rows.end() ? &*it : nullptr;
}

TEST_F(PaperRows, InputModeListsThePpdPapersAndTheCustomPapers)
{
    const std::vector<PaperSizeRow> rows = Rows(false);
    ASSERT_FALSE(rows.empty());
    // Value 0 is the "Same as Paper Size" row, which only output mode adds.
    EXPECT_EQ(Find(rows, 0), nullptr) << "no \"Same as Paper Size\" in input mode";
    ASSERT_NE(Find(rows, 9), nullptr);
    EXPECT_EQ(Find(rows, 9)->text, "A4 (210 x 297 mm)") << "a standard paper shows its choice text";
    ASSERT_NE(Find(rows, 457), nullptr);
    EXPECT_EQ(Find(rows, 457)->text, "Label 100.0 x 150.0 mm");
    ASSERT_NE(Find(rows, 458), nullptr);
    EXPECT_EQ(Find(rows, 458)->text, "Card 4.00 x 6.00 in.") << "the unit word comes from the texts";
    // Rows follow the value list's order, and only papers with a "PageSize" choice appear.
    std::vector<long> listOrder;
    for (const tagVALUELIST* n = queue.DialogInfo()->pPaperList; n != nullptr; n = n->pNext) {
        listOrder.push_back(n->wValue);
    }
    // at is the list index just after the last match, so each row must be found later in the list.
    // For a list of 9, 5, 457 and rows 9, 457, at goes to 1, then to 3.
    size_t at = 0;
    for (const PaperSizeRow& row : rows) {
        auto it = std::find(listOrder.begin() + static_cast<long>(at), listOrder.end(), row.value);
        ASSERT_NE(it, listOrder.end()) << row.value << " out of order or not in the list";
        at = static_cast<size_t>(it - listOrder.begin()) + 1;
    }
}

TEST_F(PaperRows, OutputModeBeginsWithSameAsPaperSizeAndHonoursTheLayout)
{
    const std::vector<PaperSizeRow> normal = Rows(true);
    ASSERT_FALSE(normal.empty());
    EXPECT_EQ(normal[0].value, 0);
    EXPECT_EQ(normal[0].text, "Same as Paper Size");

    // The layout field is changed in place; each limited list must hold only papers of the normal
    // list and be no longer.
    for (WORD layout : {WORD{1}, WORD{2}}) {
        queue.DialogInfo()->psdm.priv.dmLayoutPrint = layout;
        const std::vector<PaperSizeRow> limited = Rows(true);
        for (const PaperSizeRow& row : limited) {
            EXPECT_NE(Find(normal, row.value), nullptr) << "layout " << layout << " adds no paper: " << row.value;
        }
        EXPECT_LE(limited.size(), normal.size());
    }
}

TEST(CustomPaperIds, ReadsTheCustomPageSizesOfAPpdInOrder)
{
    orvtest::ScratchDir dir;
    const std::string custom = CustomPaperPpd(dir);
    // The ids come back in the order the PPD lists them.
    EXPECT_EQ(ReadCustomPaperIds(custom.c_str()), (std::vector<WORD>{457, 458}));
    EXPECT_TRUE(fs_exists(custom)) << "the file is left in place";
    const std::string plain =
        setuptest::WriteSamplePpd(dir, "GC7350", "plain.ppd", "*OrvalenAttr Utility: \"OrvUtility\"\n");
    EXPECT_TRUE(ReadCustomPaperIds(plain.c_str()).empty());
    // A missing file or a null path gives an empty list.
    EXPECT_TRUE(ReadCustomPaperIds((dir / "missing.ppd").c_str()).empty());
    EXPECT_TRUE(ReadCustomPaperIds(nullptr).empty());
}

TEST(PaperRowsWithout, NoRecordOrSettingsGiveNoRows)
{
    // Zero-initialised structures; a null record or null settings alone is enough for no rows.
    DRVDEVMODE dm{};
    EXPECT_TRUE(BuildPaperSizeRows(nullptr, &dm, true, false, Texts).empty());
    tagDIALOGINFO info{};
    EXPECT_TRUE(BuildPaperSizeRows(&info, nullptr, true, false, Texts).empty());
}

}  // namespace
