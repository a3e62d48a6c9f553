// The messages of a failed save in the main window: "Cannot save data." first, then what was saved
// and why the rest was not, as the user reads them (built-in texts, en and ja), each captured as a
// screenshot for people to look at.
#include "core/InstallPaths.h"
#include "core/dialog/DevmodeFile.h"
#include "gui/widgets/BuiltinTableTypes.h"
#include "gui/kit/GuiActions.h"
#include "gui/kit/Screenshot.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/windows/main-window/GuiTestSupport.h"
#include "gui/setup/SetupTestSupport.h"
#include "support/RunAs.h"
#include "support/ScopedEnv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using guitest::MessageBoxAnswers;
using guitest::TestApp;
using setuptest::FakeCups;
using setuptest::InstallTree;

const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

struct SaveMessages : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir ppds;
    std::unique_ptr<FakeCups> cups;
    std::unique_ptr<TestApp> app;

    void Start()
    {
        cups = std::make_unique<FakeCups>(std::vector<setuptest::FakeDest>{
            {"colour", setuptest::WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtility)}});
        ASSERT_NE(cups->Table()->handle, nullptr);
        app = std::make_unique<TestApp>(*cups->Table());
        ASSERT_NE(app->Start(), 0);
        ASSERT_STREQ(app->Window()->GetLoadedName(), "colour");
        // Two choices that reach a job only as the queue's job defaults: the queue has neither.
        app->Window()->GetDialogInfo()->psdm.dm.dmCopies = 2;
        app->Window()->GetDialogInfo()->psdm.dm.dmOrientation = 2;
        app->Window()->SetModified(-1);
    }
    void TearDown() override
    {
        app.reset();
        cups.reset();
        ResetBuiltinLocaleChoice();
    }

    // Saves through the window and returns the one message it showed, captured as name. The save
    // counts as done exactly when the user's own file was written.
    std::string SaveAndCapture(const std::string& name, bool fileSaved)
    {
        MessageBoxAnswers boxes({IDOK});
        boxes.CaptureNextAs(name);
        EXPECT_EQ(fileSaved, app->Window()->SaveSettings());
        guitest::Pump(20);
        EXPECT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Screenshots().size(), 1u);
        for (const std::string& path : boxes.Screenshots()) {
            EXPECT_FALSE(path.empty());
        }
        return boxes.Texts().empty() ? std::string() : boxes.Texts()[0];
    }
};

// The companion program's kind of failure is told apart; the user's own settings were saved each time.
TEST_F(SaveMessages, TheQueuesHalfFailedForAReasonTheUserIsTold)
{
    orvtest::ScopedEnv lang("LANG", "C");
    ResetBuiltinLocaleChoice();
    Start();
    struct Case {
        int status;
        const char* screenshot;
        const char* says;
    };
    const Case cases[] = {
        {3, "save-scheduler-not-answering", "The print system (CUPS) does not answer"},
        {4, "save-no-administrative-rights",
         "needs the print system's administrative rights, which you do not have.\n\nUntil the printer's defaults "
         "are changed, these choices of yours do not last: Copies, Orientation."},
        {5, "save-queue-refused", "The print system refused to change the printer's defaults."},
        {6, "save-scheduler-failed", "The print system failed while changing the printer's defaults"},
        {1, "save-companion-failed", "The program that changes the printer's defaults could not do it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        tree.SetCompanionStatus(c.status);
        const std::string text = SaveAndCapture(c.screenshot, true);
        EXPECT_EQ(text.rfind("Cannot save data.\n\n", 0), 0u) << text;
        EXPECT_NE(text.find("Your settings were saved for you, but the printer's defaults were not changed."),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(tree.CompanionArgs().at(1), "-S");
    }
}

// Half a save (the user's file, not the queue's defaults) leaves Apply available, so that the
// user can try again once the scheduler is back; a save of both halves turns it grey.
TEST_F(SaveMessages, ApplyStaysAvailableWhileTheQueuesHalfFailed)
{
    orvtest::ScopedEnv lang("LANG", "C");
    ResetBuiltinLocaleChoice();
    Start();
    CMainWin* win = app->Window();
    xWidget* apply = orvgui::FindControl(win->GetGtkWidget(), IDC_MAIN_APPLY, win);
    ASSERT_NE(apply, nullptr);
    const auto sensitive = [apply] { return GTK_WIDGET_IS_SENSITIVE(apply->GetGtkWidget()) != 0; };
    ASSERT_TRUE(sensitive());

    for (int status : {3, 4}) {
        SCOPED_TRACE("companion exit status " + std::to_string(status));
        tree.SetCompanionStatus(status);
        MessageBoxAnswers boxes({IDOK});
        gtk_button_clicked(GTK_BUTTON(apply->GetGtkWidget()));
        guitest::Pump(20);
        EXPECT_EQ(boxes.Texts().size(), 1u);
        EXPECT_FALSE(win->IsModified()) << "the user's own file was saved";
        EXPECT_TRUE(win->QueueSaveFailed());
        EXPECT_TRUE(sensitive()) << "Apply can try the queue's half again";
    }
    guitest::Pump(100);
    orvgui::SaveScreenshot(win->GetGtkWidget(), "main-window-apply-after-half-a-save");

    fs::remove(tree.CompanionLog());
    tree.SetCompanionStatus(0);
    MessageBoxAnswers none;
    gtk_button_clicked(GTK_BUTTON(apply->GetGtkWidget()));
    guitest::Pump(20);
    EXPECT_TRUE(none.Texts().empty());
    EXPECT_FALSE(tree.CompanionArgs().empty()) << "Apply tried the queue again";
    EXPECT_FALSE(win->QueueSaveFailed());
    EXPECT_FALSE(sensitive()) << "both halves saved: nothing left to apply";
}

// Another user made the user's directory first: nothing is saved, the queue is left alone, and the
// message names the directory and its owner (in Japanese here, as a Japanese desktop shows it).
TEST_F(SaveMessages, ASquattedDirectoryIsNamedWithItsOwnerAndTheQueueIsLeftAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the directory to another user";
    for (const char* lang : {"C", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(lang);
        orvtest::ScopedEnv language("LANG", lang);
        ResetBuiltinLocaleChoice();
        Start();
        fs::remove(tree.CompanionLog());
        fs::create_directories(tree.ConfDir());
        ASSERT_EQ(chown(tree.ConfDir().c_str(), 65534, 65534), 0);  // "nobody"
        const std::string text = SaveAndCapture(
            std::string("save-directory-of-another-user") + (std::string(lang) == "C" ? "" : "-ja"), false);
        if (std::string(lang) == "C") {
            EXPECT_EQ(text,
                      "Cannot save data.\n\nNothing was saved: your saved settings and the printer's defaults "
                      "are as they were.\n\nThe folder \"" +
                          tree.ConfDir() +
                          "\" belongs to the user \"nobody\", not to you, so your settings cannot be kept "
                          "there. Only that user or the administrator (root) can remove it; save again once "
                          "it is gone.");
        } else {
            EXPECT_EQ(text.rfind("データを保存できません。\n\n", 0), 0u) << text;
            EXPECT_NE(text.find("\"" + tree.ConfDir() + "\""), std::string::npos) << text;
            EXPECT_NE(text.find("\"nobody\""), std::string::npos) << text;
        }
        EXPECT_TRUE(tree.CompanionArgs().empty()) << "the queue's defaults must not change";
        app.reset();
        cups.reset();
        fs::remove_all(tree.ConfDir());
    }
}

// The Japanese text of missing rights, for people to look at.
TEST_F(SaveMessages, MissingRightsInJapanese)
{
    orvtest::ScopedEnv lang("LANG", "ja_JP.UTF-8");
    ResetBuiltinLocaleChoice();
    Start();
    tree.SetCompanionStatus(4);
    const std::string text = SaveAndCapture("save-no-administrative-rights-ja", true);
    EXPECT_EQ(text.rfind("データを保存できません。\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("管理者権限"), std::string::npos) << text;
    EXPECT_NE(text.find("次の設定は保持されません: 部数, 印刷の向き。"), std::string::npos) << text;
}

}  // namespace
