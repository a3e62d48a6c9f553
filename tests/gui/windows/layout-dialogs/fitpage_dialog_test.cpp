// The fit-to-output-paper dialog: the output paper it opens with (the paper itself, with its own
// size when it is a custom one), the list without "Same as Paper Size", the aspect-ratio check
// box and its picture, and the constraint engine's value lists, which describe the working
// settings again once the dialog is left other than with OK.
#include "core/kinsoku/KinsokuList.h"
#include "gui/windows/DlgFitPage.h"
#include "gui/kit/GuiActions.h"
#include "gui/kit/Screenshot.h"
#include "gui/windows/layout-dialogs/LayoutDialogFixture.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xImage.h"
#include "gui/widgets/xList.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using layouttest::Ending;
using layouttest::LayoutDialogs;

// Fixture for the fit-to-output-paper tests; it adds a snapshot of the constraint engine's value
// lists so that a test can compare them before the dialog, while it is open and after it is left.
class FitPageDialog : public LayoutDialogs {
protected:
    // Every constraint item's values and whether each is forbidden, as the pages' choice lists
    // are filled from them. The record's own heads are fetched again afterwards.
    std::vector<std::tuple<int, int, long>> ValueLists()
    {
        std::vector<std::tuple<int, int, long>> lists;
        // Items 1 to 43 are walked in turn, each from its head to the null pNext. Two snapshots
        // are therefore equal only when every item holds the same values, in the same order, with
        // the same forbidden flags.
        for (SHORT sItem = 1; sItem <= 43; ++sItem) {
            for (const tagVALUELIST* p = Info()->pKinsokuList->GetValueList(sItem); p != nullptr; p = p->pNext) {
                // Any nonzero lDisabled is stored as 1, so only forbidden or not is compared, not
                // the flag's exact value.
                lists.emplace_back(sItem, p->wValue, p->lDisabled != 0 ? 1 : 0);
            }
        }
        bUpdateValueLists(Info());
        return lists;
    }
};

// Each case sets the paper and its custom-size bits, opens the dialog and checks the output paper
// the dialog's copy starts with, then cancels.
TEST_F(FitPageDialog, OpensWithTheOutputPaperMadeExplicit)
{
    Load("colour");
    struct Case {
        const char* about;
        SHORT sPaper;
        bool bCustomSize;
        SHORT sWidth, sLength;
        SHORT sOutput;
        SHORT sOutputAfter;
        bool bOwnSize;  // dmFieldsExtra1 0x40 afterwards
    } cases[] = {
        {"A4, no output paper", 9, false, 2100, 2970, 0, 9, false},
        {"a custom size, no output paper", 256, true, 2000, 2800, 0, 256, true},
        {"Letter on A4", 9, false, 2100, 2970, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        // The snapshot is put back at the end of the case, so one case's paper settings do not
        // carry into the next.
        const DRVDEVMODE before = Working();
        Working().dm.dmPaperSize = c.sPaper;
        Working().dm.dmPaperWidth = c.sWidth;
        Working().dm.dmPaperLength = c.sLength;
        if (c.bCustomSize) {
            // A custom size is marked by both DM_PAPERLENGTH and DM_PAPERWIDTH; a numbered paper
            // has both cleared.
            Working().dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        } else {
            Working().dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
        }
        // The output-paper-dims bit is set to the opposite of what each case expects, so the check
        // below can only pass if the dialog sets the bit itself. The A4 case starts with it set
        // and expects it clear; the custom case starts clear and expects it set.
        Working().priv.dmFieldsExtra1 = c.bCustomSize ? (Working().priv.dmFieldsExtra1 & ~DMX1_OUTPUT_PAPER_DIMS)
                                                      : (Working().priv.dmFieldsExtra1 | DMX1_OUTPUT_PAPER_DIMS);
        Working().priv.dmOutputPaperSize = c.sOutput;
        // The output width and length are zeroed, so the sizes checked below must have been copied
        // in by the dialog.
        Working().priv.dmOutputPaperWidth = 0;
        Working().priv.dmOutputPaperLength = 0;
        // Kept for the Letter case, where an output paper is already chosen and the bit must stay
        // as given.
        const bool bGivenOwnSize = (Working().priv.dmFieldsExtra1 & DMX1_OUTPUT_PAPER_DIMS) != 0;
        CDlgFitPage dialog(Win());
        Run(
            dialog, "Fit to Output Paper Size",
            [&](GtkWidget* pWindow) {
                // The dialog's own copy is read, not the working settings, which only OK would
                // change.
                const PRIVDM& priv = dialog.GetDevmode().priv;
                EXPECT_EQ(priv.dmOutputPaperSize, c.sOutputAfter);
                // An output paper of 0 is replaced by the paper itself. A4 (9) opens as 9; the
                // custom size (256) opens as 256 with its 2000 by 2800 size.
                if (c.sOutput == 0) {
                    EXPECT_EQ(priv.dmOutputPaperWidth, c.sWidth);
                    EXPECT_EQ(priv.dmOutputPaperLength, c.sLength);
                    EXPECT_EQ((priv.dmFieldsExtra1 & DMX1_OUTPUT_PAPER_DIMS) != 0, c.bOwnSize);
                } else {
                    EXPECT_EQ((priv.dmFieldsExtra1 & DMX1_OUTPUT_PAPER_DIMS) != 0, bGivenOwnSize) << "left alone";
                }
                auto* pOutput = Control<xComboBox>(pWindow, dialog, IDC_FIT_OUTPUTPAPER);
                ASSERT_NE(pOutput, nullptr);
                EXPECT_GT(pOutput->GetCount(), 0);
                // FindItemData(nullptr) looks for a row whose item data is 0, the value sOutput
                // uses for no output paper.
                EXPECT_LT(pOutput->FindItemData(nullptr), 0) << "no \"Same as Paper Size\" row";
                // The selection is checked only for numbered papers below 256; the custom case is
                // judged by the size fields above.
                if (c.sOutputAfter < 256) {
                    EXPECT_EQ(SelectedValue(pOutput), c.sOutputAfter);
                }
            },
            Ending::Cancel);
        Working() = before;
    }
}

TEST_F(FitPageDialog, AspectRatioBoxAndPicture)
{
    Load("colour");
    // A ratio of 0 opens with the box checked; checked means 0 and unchecked means 1, as the steps
    // below show.
    Working().priv.dmFittoPageRatio = 0;
    CDlgFitPage dialog(Win());
    Run(
        dialog, "Fit to Output Paper Size",
        [&](GtkWidget* pWindow) {
            auto* pCheck = Control<xCheckBox>(pWindow, dialog, IDC_FIT_RATIO);
            ASSERT_NE(pCheck, nullptr);
            // Looks for an image among the check box's parent's children and returns which of the
            // two built-in pictures it shows, or 0 for neither or no image.
            auto picture = [&] {
                GtkWidget* pImage =
                    orvgui::FindWidgetOfType(gtk_widget_get_parent(pCheck->GetGtkWidget()), GTK_TYPE_IMAGE);
                GdkPixbuf* pShown = pImage != nullptr ? gtk_image_get_pixbuf(GTK_IMAGE(pImage)) : nullptr;
                return pShown == BuiltinImageOrNull(2251) ? 2251 : pShown == BuiltinImageOrNull(2250) ? 2250 : 0;
            };
            const struct {
                bool bChecked;
                WORD wRatio;
                int nPicture;
            } steps[] = {{true, 0, 2251}, {false, 1, 2250}, {true, 0, 2251}};
            // Step 0 is the state on opening, with no click; each later step is one click, so the
            // box goes checked, unchecked, checked.
            for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
                SCOPED_TRACE(testing::Message() << "step " << i);
                if (i > 0) {
                    Click(pCheck);
                }
                EXPECT_EQ(Active(pCheck), steps[i].bChecked);
                EXPECT_EQ(dialog.GetDevmode().priv.dmFittoPageRatio, steps[i].wRatio);
                EXPECT_EQ(picture(), steps[i].nPicture);
            }
            // One more click leaves the box unchecked, so OK stores ratio 1.
            Click(pCheck);
        },
        Ending::Ok);
    EXPECT_EQ(Working().priv.dmFittoPageRatio, 1);
    // OK also records layout mode 8 in the working settings.
    EXPECT_EQ(Working().priv.dmLayoutPrint, 8);
}

TEST_F(FitPageDialog, LeavingWithoutOkRestoresTheEnginesValueLists)
{
    Load("colour");
    // Settings laid out as pages per sheet (reverse order forbidden) and as a poster (collation
    // forbidden): fitting to the output paper allows both, so the copy the engine runs over in
    // the dialog has other value lists than the working settings.
    for (WORD wLayout : {WORD(1), WORD(4)}) {
        Working().dm.dmPaperSize = 9;
        Working().priv.dmOutputPaperSize = 0;
        Working().priv.dmLayoutPrint = wLayout;
        // Runs the engine over the working settings first, so that the value lists match the
        // chosen layout before the dialog copies them.
        Win()->RunKinsoku(nullptr, 0);
        for (Ending ending : layouttest::NonOkEndings()) {
            SCOPED_TRACE(testing::Message() << "layout " << wLayout << ", " << layouttest::EndingName(ending));
            const DRVDEVMODE before = Working();
            const auto listsBefore = ValueLists();
            CDlgFitPage dialog(Win());
            Run(
                dialog, "Fit to Output Paper Size",
                [&](GtkWidget*) { EXPECT_NE(ValueLists(), listsBefore) << "the engine ran over the copy"; }, ending);
            // After each non-OK ending, both the record and the engine's value lists must match
            // what they were before the dialog.
            EXPECT_TRUE(layouttest::SameRecord(Working(), before));
            EXPECT_EQ(ValueLists(), listsBefore);
        }
    }
}

TEST_F(FitPageDialog, ScreenshotOnTheColourModel)
{
    Load("colour");
    // The box is checked in the screenshot.
    Working().priv.dmFittoPageRatio = 0;
    CDlgFitPage dialog(Win());
    Run(
        dialog, "Fit to Output Paper Size",
        [&](GtkWidget* pWindow) {
            // An empty result from SaveScreenshot counts as a failure.
            EXPECT_NE(orvgui::SaveScreenshot(pWindow, "layout-fitpage-colour"), "");
            const std::vector<std::string> labels = Labels(pWindow);
            for (const char* text : {"Maintain aspect ratio", "Output Paper Size :"}) {
                EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
            }
        },
        Ending::Cancel);
}

}  // namespace
