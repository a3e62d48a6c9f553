// The settings program's main window under a display: the printer list over a fake CUPS system,
// loading, the save prompt, the buttons, the text lookup chain and the paper-size list, with the
// real widgets, the real libcups reading the sample PPDs and a companion program that records
// its command line.
#include "core/dialog/DevmodeFile.h"
#include "gui/windows/MainTabs.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xList.h"
#include "gui/windows/WindowSupport.h"
#include "gui/kit/Screenshot.h"
#include "gui/windows/main-window/GuiTestSupport.h"
#include "gui/setup/SetupTestSupport.h"
#include "support/ScopedEnv.h"
#include "support/WholeFile.h"

#include <clocale>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using guitest::MessageBoxAnswers;
using guitest::Pump;
using guitest::TestApp;
using setuptest::FakeCups;
using setuptest::FakeDest;
using setuptest::InstallTree;
using setuptest::WriteSamplePpd;

// An attribute line appended to the sample PPDs; the queue written without it ("foreign") is left
// out of the printer list.
const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

// A queue whose PPD is the driver's but whose model data file is not installed.
std::string BrokenModelPpd(const orvtest::ScratchDir& dir)
{
    // Reads a real sample PPD, then swaps the model data file's name for one that is not
    // installed, so the PPD passes as the driver's but loading the model fails.
    std::string text = orvtest::ReadWholeFile(WriteSamplePpd(dir, "GC7350", "b.ppd", kUtility));
    const std::string from = "\"GC7350.pcsp\"";
    text.replace(text.find(from), from.size(), "\"GX9999.pcsp\"");
    return dir.WriteFile("broken.ppd", text);
}

// Each test gets its own install tree, its own PPD directory, a fake CUPS and the application over
// the fake's table.
struct MainWindow : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir ppds;
    std::unique_ptr<FakeCups> cups;
    std::unique_ptr<TestApp> app;

    void Start(std::vector<FakeDest> dests)
    {
        cups = std::make_unique<FakeCups>(std::move(dests));
        ASSERT_NE(cups->Table()->handle, nullptr);
        app = std::make_unique<TestApp>(*cups->Table());
        // Start passes on OnInit's result; nonzero means the window came up.
        ASSERT_NE(app->Start(), 0);
        ASSERT_NE(Win(), nullptr);
    }
    void StartSamples()
    {
        // Five queues: "foreign" lacks the utility attribute, and "broken" names a model file that
        // is not installed, so only four are expected in the list.
        Start({{"colour", WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtility)},
               {"foreign", WriteSamplePpd(ppds, "GC7350", "foreign.ppd", "")},
               {"mono", WriteSamplePpd(ppds, "GM4150", "mono.ppd", kUtility)},
               {"small", WriteSamplePpd(ppds, "GM1000", "small.ppd", kUtility)},
               {"broken", BrokenModelPpd(ppds)}});
    }
    void TearDown() override
    {
        // The app goes first: closing its window hands PPD copies back through the table taken
        // from the fake, so the fake must still exist then.
        app.reset();
        cups.reset();
    }

    CMainWin* Win() const { return app->Window(); }
    xWidget* Control(int id) const
    {
        // The buttons are found by their ids among the window's wrappers.
        return FindById(Win()->GetGtkWidget(), id);
    }
    static xWidget* FindById(GtkWidget* widget, int id)
    {
        // A depth-first search that returns the first button wrapper with the id; a non-button
        // widget with the same id is passed over.
        xWidget* wrapper = xWidget::FromGtkWidget(widget);
        if (wrapper != nullptr && wrapper->GetID() == id && GTK_IS_BUTTON(widget)) {
            return wrapper;
        }
        if (!GTK_IS_CONTAINER(widget)) {
            return nullptr;
        }
        xWidget* found = nullptr;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it != nullptr && found == nullptr; it = it->next) {
            found = FindById(GTK_WIDGET(it->data), id);
        }
        // Only the list is freed; the children belong to their container.
        g_list_free(children);
        return found;
    }
    void Click(int id)
    {
        xWidget* button = Control(id);
        ASSERT_NE(button, nullptr) << "button " << id;
        gtk_button_clicked(GTK_BUTTON(button->GetGtkWidget()));
        // Runs the pending events so the click's handlers and anything they queue are done before
        // the test checks.
        Pump();
    }
    void Select(const char* queue)
    {
        Win()->GetPrinterList()->SelectString(queue);
        Pump();
    }
    // A change as a page makes it: the field written, the window told, the engine run.
    void ChangeSomething()
    {
        // Brightness 12 is the marker the tests later look for in the saved file and after
        // reselecting the queue.
        Win()->GetDialogInfo()->psdm.priv.dmClrCtrl.sBrightness = 12;
        Win()->SetModified(-1);
        Win()->RunKinsoku(nullptr, 0);
    }
    bool ApplySensitive() const { return guitest::IsSensitive(Control(IDC_MAIN_APPLY)); }
    bool SavedFileExists(const char* queue) const
    {
        DRVDEVMODE dm{};
        // dwReadDevmodeFile returns 0 when the user's file for the queue exists and can be read.
        return dwReadDevmodeFile(nullptr, queue, &dm) == 0;
    }
    int Pages() const { return Win()->GetTabs()->GetShownPageCount(); }
    // The user's own file cannot be written while a plain file stands where the user's directory
    // belongs; false lets it be written again.
    void BlockUsersFile(bool block) const
    {
        // A plain file where the configuration directory belongs makes the save fail; with false
        // the directory is simply gone, and later saves are expected to succeed all the same.
        fs::remove_all(tree.ConfDir());
        if (block) {
            std::ofstream(tree.ConfDir()) << "not a directory";
        }
    }
};

TEST_F(MainWindow, ListsExactlyTheDriversQueuesAndLoadsTheFirst)
{
    StartSamples();
    // The list holds the four queues with the utility attribute, in the fake's order, and the
    // first one is loaded.
    EXPECT_EQ(guitest::RowTexts(Win()->GetPrinterList()),
              (std::vector<std::string>{"colour", "mono", "small", "broken"}));
    EXPECT_STREQ(Win()->GetLoadedName(), "colour");
    EXPECT_NE(Win()->GetDialogInfo(), nullptr);
    EXPECT_FALSE(Win()->IsModified());
    EXPECT_FALSE(ApplySensitive());
    // Listing releases every queue's PPD except the loaded one; closing the window releases that
    // last copy.
    EXPECT_EQ(cups->PpdCopiesLeft(), 1) << "only the loaded queue's PPD is kept";
    app->CloseWindow();
    EXPECT_EQ(cups->PpdCopiesLeft(), 0);
}

TEST_F(MainWindow, NoQueueGivesAnEmptyListAndNoPages)
{
    Start({{"foreign", WriteSamplePpd(ppds, "GC7350", "foreign.ppd", "")}});
    EXPECT_TRUE(guitest::RowTexts(Win()->GetPrinterList()).empty());
    // With no driver queue nothing is loaded and no pages are shown, yet the buttons still work
    // and OK still closes.
    EXPECT_EQ(Win()->GetDialogInfo(), nullptr);
    EXPECT_EQ(Pages(), 0);
    // OK, Apply and Cancel still work; nothing is saved or run.
    Click(IDC_MAIN_APPLY);
    Click(IDC_MAIN_DEFAULTS);
    EXPECT_TRUE(tree.CompanionArgs().empty());
    Click(IDC_MAIN_OK);
    EXPECT_TRUE(app->WindowDestroyed());
}

TEST_F(MainWindow, UnboundLibcupsIsReportedAndListsNothing)
{
    MessageBoxAnswers boxes({IDOK});
    cups = std::make_unique<FakeCups>(
        std::vector<FakeDest>{{"colour", WriteSamplePpd(ppds, "GC7350", "c.ppd", kUtility)}});
    // An empty table stands for libcups that could not be bound; the fake exists only to show that
    // no PPD request reached it.
    app = std::make_unique<TestApp>(tagCUPSFUNC{});
    ASSERT_NE(app->Start(), 0);
    EXPECT_EQ(boxes.Texts().size(), 1u) << "the user is told";
    EXPECT_TRUE(guitest::RowTexts(Win()->GetPrinterList()).empty());
    EXPECT_EQ(cups->PpdRequests(), 0);
}

TEST_F(MainWindow, AFailedLoadEndsWithNothingLoaded)
{
    StartSamples();
    {
        // The answerer lives only for the selection, so exactly one box, the missing-file message,
        // is answered with OK.
        MessageBoxAnswers boxes({IDOK});
        Select("broken");
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{"Cannot find the necessary files.\r\nInstall the printer driver again."}));
    }
    // After the failure the window keeps neither the old queue nor a half-loaded one.
    EXPECT_EQ(Win()->GetDialogInfo(), nullptr);
    EXPECT_EQ(Win()->GetLoadedName(), nullptr);
    EXPECT_EQ(Pages(), 0);
    EXPECT_FALSE(Win()->IsModified());
    Select("mono");
    EXPECT_STREQ(Win()->GetLoadedName(), "mono") << "the next queue loads normally";
}

TEST_F(MainWindow, SelectingTheLoadedQueueAgainChangesNothing)
{
    StartSamples();
    ChangeSomething();
    MessageBoxAnswers boxes;
    // Reselecting the loaded queue neither prompts nor reloads, so the change and its marker value
    // stay.
    Select("colour");
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(Win()->IsModified());
    EXPECT_EQ(Win()->GetDialogInfo()->psdm.priv.dmClrCtrl.sBrightness, 12);
}

TEST_F(MainWindow, SavePromptCancelKeepsTheQueueLoadedAndSelected)
{
    StartSamples();
    ChangeSomething();
    // Cancel on the save prompt undoes the selection: the list shows "colour" again, the change
    // stays pending, and the companion program is not run.
    MessageBoxAnswers boxes({IDCANCEL});
    Select("mono");
    ASSERT_EQ(boxes.Texts().size(), 1u) << "asked once";
    EXPECT_EQ(boxes.Texts()[0], "Printer Setting is changed.\nDo you want save?");
    EXPECT_STREQ(Win()->GetLoadedName(), "colour");
    // The selected text is allocated, so the test frees it with g_free.
    char* selected = Win()->GetPrinterList()->GetCurSelText();
    EXPECT_STREQ(selected, "colour");
    g_free(selected);
    EXPECT_TRUE(Win()->IsModified());
    EXPECT_TRUE(ApplySensitive());
    EXPECT_TRUE(tree.CompanionArgs().empty());
}

TEST_F(MainWindow, SavePromptNoDiscardsAndLoadsTheOtherQueue)
{
    StartSamples();
    ChangeSomething();
    MessageBoxAnswers boxes({IDNO});
    Select("mono");
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_STREQ(Win()->GetLoadedName(), "mono");
    EXPECT_FALSE(Win()->IsModified());
    EXPECT_TRUE(tree.CompanionArgs().empty());
    // No discards the change without running the companion program or writing the user's file.
    EXPECT_FALSE(SavedFileExists("colour"));
}

TEST_F(MainWindow, SavePromptYesSavesThenLoadsTheOtherQueue)
{
    StartSamples();
    ChangeSomething();
    MessageBoxAnswers boxes({IDYES});
    Select("mono");
    EXPECT_EQ(boxes.Texts().size(), 1u);
    const std::vector<std::string> args = tree.CompanionArgs();
    // The companion's recorded command line must hold -S in position 1 and -p followed by the
    // queue in position 2, and no argument may mention PageRegion.
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[1], "-S");
    EXPECT_EQ(args[2], "-pcolour");
    for (const std::string& arg : args) {
        EXPECT_EQ(arg.find("PageRegion"), std::string::npos);
    }
    DRVDEVMODE saved{};
    ASSERT_EQ(dwReadDevmodeFile(nullptr, "colour", &saved), 0u);
    EXPECT_EQ(saved.priv.dmClrCtrl.sBrightness, 12);
    EXPECT_STREQ(Win()->GetLoadedName(), "mono");
}

TEST_F(MainWindow, SavePromptYesWithAFailingSaveKeepsTheQueue)
{
    StartSamples();
    ChangeSomething();
    BlockUsersFile(true);
    // IDYES answers the save prompt and IDOK the error box that follows; rfind(..., 0) returns 0
    // only when the text starts with the message.
    MessageBoxAnswers boxes({IDYES, IDOK});
    Select("mono");
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1].rfind("Cannot save data.\n", 0), 0u) << boxes.Texts()[1];
    EXPECT_STREQ(Win()->GetLoadedName(), "colour");
    EXPECT_TRUE(Win()->IsModified());
}

TEST_F(MainWindow, RestoreDefaultsMarksTheModelDefaultsAsAChange)
{
    StartSamples();
    ChangeSomething();
    // The flag is cleared first, so only Restore Defaults can set it again; the brightness must
    // then equal the model default.
    Win()->SetModified(0);
    Click(IDC_MAIN_DEFAULTS);
    const tagDIALOGINFO* info = Win()->GetDialogInfo();
    EXPECT_EQ(info->psdm.priv.dmClrCtrl.sBrightness, info->dmDefault.priv.dmClrCtrl.sBrightness);
    EXPECT_TRUE(Win()->IsModified());
    EXPECT_TRUE(ApplySensitive());
}

TEST_F(MainWindow, ApplySavesAndClearsTheChangeOnlyWhenTheSaveSucceeds)
{
    StartSamples();
    ChangeSomething();
    BlockUsersFile(true);
    {
        MessageBoxAnswers boxes({IDOK});
        Click(IDC_MAIN_APPLY);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0].rfind("Cannot save data.\n", 0), 0u) << boxes.Texts()[0];
    }
    // The failed save leaves the change pending and Apply enabled, and the queue itself is not
    // touched.
    EXPECT_TRUE(Win()->IsModified()) << "a failed save stays a change";
    EXPECT_TRUE(ApplySensitive());
    EXPECT_TRUE(tree.CompanionArgs().empty()) << "the queue is left alone when the user's file fails";

    BlockUsersFile(false);
    MessageBoxAnswers boxes;
    // Once the directory can be written again, Apply saves silently, clears the change, runs the
    // companion for "colour" and leaves the window open.
    Click(IDC_MAIN_APPLY);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(Win()->IsModified());
    EXPECT_FALSE(ApplySensitive());
    EXPECT_EQ(tree.CompanionArgs().at(2), "-pcolour");
    EXPECT_TRUE(SavedFileExists("colour"));
    EXPECT_FALSE(app->WindowDestroyed());
}

TEST_F(MainWindow, OkClosesOnlyAfterASuccessfulSave)
{
    StartSamples();
    ChangeSomething();
    BlockUsersFile(true);
    {
        MessageBoxAnswers boxes({IDOK});
        Click(IDC_MAIN_OK);
        // Pump(50) allows several 10 ms polling ticks, time for the answer to arrive and for the
        // window to be destroyed if it closes.
        Pump(50);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    EXPECT_FALSE(app->WindowDestroyed());
    EXPECT_TRUE(Win()->IsModified());

    BlockUsersFile(false);
    MessageBoxAnswers boxes;
    Click(IDC_MAIN_OK);
    Pump(50);
    EXPECT_TRUE(app->WindowDestroyed()) << "closed without a prompt";
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(SavedFileExists("colour"));
}

// The queue's defaults are shared and may need rights the user lacks; once the user's own file is
// written the save is done: the message says what did not change, and OK closes (an ordinary user
// could otherwise never leave with OK).
TEST_F(MainWindow, AQueueTheUserMayNotChangeStillSavesTheUsersFile)
{
    StartSamples();
    ChangeSomething();
    // The companion's exit status, not the user's file, is what fails here.
    tree.SetCompanionStatus(4);  // not authorised
    {
        MessageBoxAnswers boxes({IDOK});
        Click(IDC_MAIN_APPLY);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].find("administrative rights"), std::string::npos) << boxes.Texts()[0];
    }
    // Because the user's file was written, the change counts as saved even though the queue
    // refused it.
    EXPECT_FALSE(Win()->IsModified());
    EXPECT_TRUE(SavedFileExists("colour"));

    ChangeSomething();
    MessageBoxAnswers boxes({IDOK});
    // OK shows the same one message and still closes the window.
    Click(IDC_MAIN_OK);
    Pump(50);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(app->WindowDestroyed());
}

TEST_F(MainWindow, ClosingWhileModifiedAsksAndCancelKeepsTheWindowOpen)
{
    StartSamples();
    ChangeSomething();
    {
        MessageBoxAnswers boxes({IDCANCEL});
        // Cancel while modified prompts: IDCANCEL keeps the window open and loaded, while IDNO
        // closes it without writing the user's file.
        Click(IDC_MAIN_CANCEL);
        Pump(50);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    EXPECT_FALSE(app->WindowDestroyed());
    EXPECT_STREQ(Win()->GetLoadedName(), "colour");
    MessageBoxAnswers boxes({IDNO});
    Click(IDC_MAIN_CANCEL);
    Pump(50);
    EXPECT_TRUE(app->WindowDestroyed());
    EXPECT_FALSE(SavedFileExists("colour"));
}

TEST_F(MainWindow, TextsComeFromTheModelFileThenTheCommonFileThenTheBuiltInTable)
{
    // The data directory relative to the tree's root: the root and the separator after it are
    // skipped, because WriteFile takes a path inside the tree.
    const std::string data = tree.DataDir().substr(tree.Root().size() + 1);
    tree.Dir().WriteFile(data + "L_K4WQTN.RCT", "[string]\n100=Common Title\n102=Common Printers\n");
    // The colour model names "L_GC7350": its file is "L_L_GC73.RCT".
    tree.Dir().WriteFile(data + "L_L_GC73.RCT", "[string]\n102=Model Printers\n[dlg100]\nDialogInfo=Model Basic\n");
    StartSamples();
    ASSERT_STREQ(Win()->GetLoadedName(), "colour");
    // Key 100 exists only in the common file, so the window title comes from there.
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Win()->GetGtkWidget())), "Common Title");
    // The model file overrides the common file for key 102, and it alone gives dialog 100's text.
    EXPECT_STREQ(Win()->LoadString(0, 102), "Model Printers");
    EXPECT_STREQ(Win()->LoadString(100, 0), "Model Basic");
    EXPECT_STREQ(Win()->LoadString(0, 100), "Common Title");
    // 101 is in neither file, so it comes from the built-in table; 65000 is in no source, so the
    // result is null.
    EXPECT_STREQ(Win()->LoadString(0, 101), "_Restore Defaults") << "built in";
    EXPECT_EQ(Win()->LoadString(0, 65000), nullptr);
    // The windows' one text accessor is the same lookup, with "" for a key no source has.
    EXPECT_STREQ(UiText(0, 102), "Model Printers");
    EXPECT_STREQ(UiText(100, 0), "Model Basic");
    EXPECT_STREQ(UiText(0, 101), "_Restore Defaults");
    EXPECT_STREQ(UiText(0, 65000), "");

    // Switching models swaps the model file: none of the previous model's texts stay after each
    // change of queue.
    Select("mono");  // its model's file is not installed
    EXPECT_STREQ(Win()->LoadString(0, 102), "Common Printers");
    Select("colour");
    EXPECT_STREQ(Win()->LoadString(0, 102), "Model Printers");
    Select("small");  // its model names no resource file: none of the previous model's texts stay
    EXPECT_STREQ(Win()->LoadString(0, 102), "Common Printers");
    EXPECT_STREQ(Win()->LoadString(100, 0), "Basic");
}

// The colour queue's PPD as the companion program leaves it after two custom papers were added.
std::string CustomPaperPpd(const orvtest::ScratchDir& dir)
{
    std::string text = orvtest::ReadWholeFile(WriteSamplePpd(dir, "GC7350", "base.ppd", kUtility));
    // The two papers are inserted before the PageSize group closes so that they belong to it.
    // Their sizes are in points: 100 x 150 mm gives 283 x 425, and 4 x 6 in gives 288 x 432.
    const std::string close = "*CloseUI: *PageSize";
    text.insert(text.find(close),
                "*PageSize userpaper457/Label 100.0 x 150.0 mm: \"<</PageSize[283 425]/ImagingBBox null>>setpagedevice "
                "%% ID=457\"\n"
                "*PageSize userpaper458/Card 4.00 x 6.00 in: \"<</PageSize[288 432]/ImagingBBox null>>setpagedevice %% "
                "ID=458\"\n");
    // Each paper's printable area and dimension entries are appended after the rest of the file.
    text +=
        "*ImageableArea userpaper457/Label: \"12 12 271 413\"\n*PaperDimension userpaper457/Label: \"283 425\"\n"
        "*ImageableArea userpaper458/Card: \"12 12 276 420\"\n*PaperDimension userpaper458/Card: \"288 432\"\n";
    return dir.WriteFile("custom.ppd", text);
}

TEST_F(MainWindow, PaperSizeComboReadsTheCustomPapersAfreshAndKeepsTheRecordsPpdValid)
{
    StartSamples();
    ASSERT_STREQ(Win()->GetLoadedName(), "colour");
    // A combo box of the window's own, filled directly through FillPaperSizeCombo.
    xComboBox combo(Win(), 99);
    DRVDEVMODE* psdm = &Win()->GetDialogInfo()->psdm;

    // With these arguments the list holds the model papers and no "Same as Paper Size" row.
    Win()->FillPaperSizeCombo(&combo, psdm, 0, -1);
    std::vector<std::string> rows = guitest::RowTexts(&combo);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "A4 (210 x 297 mm)"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "Same as Paper Size"), rows.end());

    // The companion program installed a PPD with custom papers: the next fill shows them.
    const std::string custom = CustomPaperPpd(ppds);
    Win()->SaveCustomPaper(custom.c_str());
    // The fake now serves the new PPD, so the next fill must fetch it afresh instead of reusing
    // the loaded copy.
    cups->SetPpd("colour", custom);
    Win()->FillPaperSizeCombo(&combo, psdm, 0, -1);
    rows = guitest::RowTexts(&combo);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Label 100.0 x 150.0 mm"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Card 4.00 x 6.00 in."), rows.end());
    // The record has to point at the PPD the queue holds open, or the engine run below would read
    // through a stale pointer.
    EXPECT_EQ(Win()->GetDialogInfo()->mh.pPpd, Win()->GetQueue().Ppd()) << "the record holds the open PPD";
    Win()->RunKinsoku(nullptr, 1);  // reads the PPD through the record

    // With these arguments the first row is "Same as Paper Size", and its item data is null.
    Win()->FillPaperSizeCombo(&combo, psdm, -1, 0);
    rows = guitest::RowTexts(&combo);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "Same as Paper Size");
    EXPECT_EQ(combo.GetItemData(0), nullptr);

    // The PPD can no longer be had: the record keeps the one it has.
    Win()->SaveCustomPaper(custom.c_str());
    // An empty PPD path means the PPD cannot be fetched; the fill must keep the pointer it already
    // has.
    cups->SetPpd("colour", "");
    ppd_file_t* kept = Win()->GetQueue().Ppd();
    Win()->FillPaperSizeCombo(&combo, psdm, 0, -1);
    EXPECT_EQ(Win()->GetDialogInfo()->mh.pPpd, kept);
    Win()->RunKinsoku(nullptr, 1);
    // The failed fetch must leave no extra copy behind: only the one from the load remains.
    EXPECT_EQ(cups->PpdCopiesLeft(), 1) << "only the load's own copy";
}

TEST_F(MainWindow, NumbersStayLocaleIndependentUnderTheUsersLanguage)
{
#ifndef ORV_DECIMAL_COMMA_LOCALE_DIR
    GTEST_SKIP() << "no locale with a decimal comma was built";
#else
    // The user's language writes numbers with a decimal comma (a locale compiled at build time).
    {
        // LOCPATH is needed only while setlocale finds the compiled locale; the scope ends right
        // after.
        orvtest::ScopedEnv locpath("LOCPATH", ORV_DECIMAL_COMMA_LOCALE_DIR);
        ASSERT_NE(std::setlocale(LC_ALL, "decimal-comma"), nullptr);
    }
    ASSERT_STREQ(localeconv()->decimal_point, ",");
    StartSamples();
    // After start-up the numeric category is back to C, while the character category keeps the
    // user's locale.
    EXPECT_STREQ(localeconv()->decimal_point, ".") << "numbers in PPD values are written and read the C way";
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "decimal-comma") << "the rest of the user's language stays";
    // Restores C for every category so the tests that follow in this process are not affected.
    std::setlocale(LC_ALL, "C");
#endif
}

TEST_F(MainWindow, ScreenshotWithTheColourQueueLoaded)
{
    StartSamples();
    ASSERT_STREQ(Win()->GetLoadedName(), "colour");
    const std::string path = orvgui::SaveScreenshot(Win()->GetGtkWidget(), "main-window");
    ASSERT_FALSE(path.empty());
    // Over 1000 bytes is a rough check that an image was written, not an empty file.
    EXPECT_GT(fs::file_size(path), 1000u);
}

}  // namespace
