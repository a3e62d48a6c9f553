// The custom paper dialogs on a loaded queue under a display: the list dialog reading the papers of
// the queue's PPD, creating, replacing, editing and deleting them through the create dialog, and
// on OK handing a rewritten temporary PPD to a stand-in companion program; the create dialog's
// limits, units and name checks. Everything is driven through the signals a user's actions emit.
#include "core/InstallPaths.h"
#include "core/model/SpcPaperAnswers.h"
#include "gui/windows/DlgCustom.h"
#include "gui/windows/DlgCustomCreate.h"
#include "gui/windows/MainTabs.h"
#include "gui/windows/TabBasic.h"
#include "gui/custompaper/CustomPaperPpd.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xList.h"
#include "gui/kit/GuiActions.h"
#include "gui/kit/ModalDriver.h"
#include "gui/kit/Screenshot.h"
#include "gui/windows/main-window/GuiTestSupport.h"
#include "gui/setup/SetupTestSupport.h"
#include "gui/custompaper/CustomPaperTestSupport.h"
#include "support/WholeFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using guitest::IsSensitive;
using guitest::MessageBoxAnswers;
using guitest::Pump;
using guitest::RowTexts;
using guitest::TestApp;
using setuptest::FakeCups;
using setuptest::InstallTree;

// Extra PPD line passed to WriteSamplePpd each time a sample PPD is written, in SetUp and in Start
// for another model.
const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";
// The list dialog, the create dialog and the message boxes the tests answer are all matched by
// this title. The order in which steps are registered with a ModalDriver therefore decides which
// handler gets which window.
const char kTitle[] = "Custom Paper";

// The struct is zero-initialised and snprintf cuts each text to its field and ends it with a NUL,
// so a name longer than szName is shortened rather than overrunning.
tagCUSTOMPAPER Paper(const char* keyword, const char* name)
{
    tagCUSTOMPAPER paper{};
    std::snprintf(paper.szName, sizeof(paper.szName), "%s", name);
    std::snprintf(paper.szKeyword, sizeof(paper.szKeyword), "%s", keyword);
    return paper;
}

// Adds a paper to a PPD file as the companion program's last install left it.
void AddPaper(const std::string& ppd, int id, const char* name, int unit, double width, double length)
{
    // The keyword follows the id, for example 457 gives "userpaper457", which is the form the
    // dialog tests expect for papers they create.
    const std::string keyword = "userpaper" + std::to_string(id);
    const tagCUSTOMPAPER paper = Paper(keyword.c_str(), name);
    // An ASSERT in a void helper only returns from the helper, so the calling test carries on
    // after a failed add. A return of 1 counts as success, and the paper's name is printed on
    // failure.
    ASSERT_EQ(AddCustomPaperToPpd(ppd.c_str(), keyword.c_str(), &paper, id, unit, width, length), 1) << name;
}

// Splits text at '\n' and returns, in order, each line that contains part. Empty text gives an
// empty result, a last line without a newline is still checked, and a trailing newline adds no
// empty line.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // With no newline left, the rest of the text is the last line.
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        if (line.find(part) != std::string::npos) {
            lines.push_back(line);
        }
        // Steps past the newline. After the last line start reaches or passes size and the loop
        // ends.
        start = end + 1;
    }
    return lines;
}

// Every test gets a fresh install tree, a scratch directory for PPDs, a fake CUPS and an app.
// Start has to run before Info, Dm or any dialog is used.
struct CustomPaper : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir ppds;
    // Start may point this at another file; tests that edit the PPD must do it before Start.
    std::string ppd;  // the queue's PPD as CUPS hands it out
    // Built in Start and released in TearDown after app, which was built from this table.
    std::unique_ptr<FakeCups> cups;
    std::unique_ptr<TestApp> app;

    // The stand-in companion program: records its arguments and keeps a copy of the PPD given with
    // -c (the dialog removes its temporary file once the program has run).
    std::string CompanionCopy() const { return tree.Dir() / "installed.ppd"; }

    void SetUp() override
    {
        fs::create_directories(orv::InstalledPath(orv::kTmpDir));
        const std::string companion = orv::InstalledPath(orv::kCompanionProgram);
        // The script writes $0 and each argument one per line to the companion log. For any
        // argument starting with -c it copies the file named after the "-c" to CompanionCopy, then
        // exits 0.
        const std::string script =
            "#!/bin/sh\n"
            "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
            tree.CompanionLog() +
            "'\n"
            "for a in \"$@\"; do case \"$a\" in -c*) cp \"${a#-c}\" '" +
            CompanionCopy() + "';; esac; done\nexit 0\n";
        // The companion path lies inside the tree, so the root and its following slash are cut off
        // to get the name WriteFile takes relative to the tree.
        tree.Dir().WriteFile(companion.substr(tree.Root().size() + 1), script);
        // Without the execute bit the dialog could not run the script.
        chmod(companion.c_str(), 0755);
        ppd = setuptest::WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtility);
    }
    // A model other than GC7350 writes a new PPD and repoints ppd, so papers added to the default
    // PPD before such a Start are not seen. The fake CUPS offers one queue, "colour", serving ppd.
    void Start(const std::string& model = "GC7350")
    {
        if (model != "GC7350") {
            ppd = setuptest::WriteSamplePpd(ppds, model, "queue.ppd", kUtility);
        }
        cups = std::make_unique<FakeCups>(std::vector<setuptest::FakeDest>{{"colour", ppd}});
        ASSERT_NE(cups->Table()->handle, nullptr);
        app = std::make_unique<TestApp>(*cups->Table());
        // A zero start result fails here and ends Start early. The test itself then goes on with
        // an app that did not start.
        ASSERT_NE(app->Start(), 0);
        ASSERT_NE(Info(), nullptr);
    }
    // Also called by hand in the save-failure test to restart between runs. app goes first because
    // it was built from the CUPS table.
    void TearDown() override
    {
        app.reset();
        cups.reset();
    }
    tagDIALOGINFO* Info() const { return app->Window()->GetDialogInfo(); }
    // A reference into the window's working settings; tests write it directly to set up the paper
    // in use and compare it afterwards.
    DRVDEVMODE& Dm() const { return Info()->psdm; }
    void SetUserUnitMetric(bool metric)
    {
        // Sets or clears only bit 0x2 of dmMetric, the bit this fixture uses for the user's metric
        // unit. The cast is needed because | and & promote to int.
        Dm().priv.dmMetric = static_cast<WORD>(metric ? (Dm().priv.dmMetric | 0x2) : (Dm().priv.dmMetric & ~0x2));
    }

    template <typename T>
    static T* Control(GtkWindow* window, int id, const xWidget* owner)
    {
        // A control that is missing or of another type records a failure and yields nullptr to the
        // caller.
        auto* control = dynamic_cast<T*>(orvgui::FindControl(GTK_WIDGET(window), id, owner));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    static void Click(GtkWindow* window, int id, const xWidget* owner)
    {
        xButtonBase* button = Control<xButtonBase>(window, id, owner);
        ASSERT_NE(button, nullptr);
        // Emits "clicked" as a user's click would. A button that opens a modal dialog does not
        // return until the driver's next step closes it.
        gtk_button_clicked(GTK_BUTTON(button->GetGtkWidget()));
    }
    // The create dialog is the newest "Custom Paper" window; its controls belong to it.
    static xWidget* OwnerOf(GtkWindow* window) { return xWidget::FromGtkWidget(GTK_WIDGET(window)); }
    // The dialog's controls are owned by its own window, so OwnerOf(window) filters the search to
    // that window.
    static xSpinButton* Spin(GtkWindow* window, int id) { return Control<xSpinButton>(window, id, OwnerOf(window)); }
    static void SetSpin(GtkWindow* window, int id, double value)
    {
        // The test reads the text back afterwards to see what value the dialog kept, for example
        // one held at the maximum.
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(Spin(window, id)->GetGtkWidget()), value);
    }
    static std::string SpinText(GtkWindow* window, int id)
    {
        return gtk_entry_get_text(GTK_ENTRY(Spin(window, id)->GetGtkWidget()));
    }
    static void Choose(GtkWindow* window, int radio)
    {
        xButtonBase* button = Control<xButtonBase>(window, radio, OwnerOf(window));
        // GTK emits "toggled" only when the state changes, so choosing the unit already shown does
        // nothing.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button->GetGtkWidget()), TRUE);
    }
    static void SetName(GtkWindow* window, const std::string& name)
    {
        xEntry* entry = Control<xEntry>(window, ID_TXT_NAME, OwnerOf(window));
        // Setting the text emits "changed", which runs the dialog's name checks and any message
        // box they raise.
        gtk_entry_set_text(GTK_ENTRY(entry->GetGtkWidget()), name.c_str());
    }
    static bool OkSensitive(GtkWindow* window)
    {
        GtkWidget* ok = orvgui::FindResponseButton(GTK_WIDGET(window), IDOK);
        // An absent OK button counts as insensitive.
        return ok != nullptr && GTK_WIDGET_SENSITIVE(ok);
    }
    // A create-dialog step that names a new paper, sets its size in the unit shown and confirms.
    static orvgui::ModalDriver::Step CreatePaper(const std::string& name, double width, double length)
    {
        // Captures by value so the step still holds name and sizes when the driver runs it later.
        // Sizes are in whatever unit the dialog shows at that moment.
        return [=](GtkWindow* window) {
            SetName(window, name);
            SetSpin(window, IDC_CUSTOM_WIDTH, width);
            SetSpin(window, IDC_CUSTOM_LENGTH, length);
            orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
        };
    }
    // Lists the file names in the temporary directory. directory_iterator throws if the directory
    // is missing, which is why a caller checks that it exists first.
    std::vector<std::string> TemporaryFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(orv::InstalledPath(orv::kTmpDir))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

// ----- The list --------------------------------------------------------------------------------

TEST_F(CustomPaper, ListsThePapersOfThePpdInTheirUnitsAndNumbersNewOnesAfterThem)
{
    // Unit 1 is shown in millimetres and 0 in inches, as the expected rows show. The ids leave a
    // gap at 458 and 459.
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    AddPaper(ppd, 460, "Card", 0, 101.6, 152.4);
    Start();
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver
        .OnWindow(
            kTitle,
            [&](GtkWindow* window) {
                // The list is owned by the CDlgCustom object itself, hence &dialog as owner.
                auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
                // Rows follow file order, each in its own unit. Card's 101.6 x 152.4 mm is shown
                // as 4.00 x 6.00 in.
                EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"Label 100.0 x 150.0 mm", "Card 4.00 x 6.00 in."}));
                // The settings' paper is neither of these, so no row is selected and Edit and
                // Delete stay insensitive.
                EXPECT_EQ(list->GetCurSel(), -1);
                EXPECT_FALSE(IsSensitive(orvgui::FindControl(GTK_WIDGET(window), IDC_CUSTOMLIST_EDIT, &dialog)));
                EXPECT_FALSE(IsSensitive(orvgui::FindControl(GTK_WIDGET(window), IDC_CUSTOMLIST_DELETE, &dialog)));
                orvgui::SaveScreenshot(GTK_WIDGET(window), "custom_paper_list");
                // New runs the create dialog modally inside this handler, and the second step
                // fills it, so the new row already exists when Click returns.
                Click(window, IDC_CUSTOMLIST_NEW, &dialog);
                EXPECT_EQ(RowTexts(list).back(), "Poster 200.0 x 300.0 mm");
                EXPECT_EQ(list->GetCurSel(), 2) << "the new paper is selected";
                EXPECT_TRUE(IsSensitive(orvgui::FindControl(GTK_WIDGET(window), IDC_CUSTOMLIST_EDIT, &dialog)));
                // Cancel, so nothing is handed to the companion; Rows can still be inspected after
                // DoModal.
                orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
            })
        .OnWindow(kTitle, [&](GtkWindow* window) {
            // Millimetres are chosen before the sizes are typed, so 200 and 300 are read as
            // millimetres.
            Choose(window, ID_RDB_MM);
            CreatePaper("Poster", 200.0, 300.0)(window);
        });
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(dialog.Rows().size(), 3u);
    const tagCUSTOMPAPERROW& poster = dialog.Rows()[2];
    // The new id is one above the highest id present (460 + 1), not the free 458 in the gap.
    EXPECT_EQ(poster.nID, 461);
    EXPECT_STREQ(poster.szKeyword, "userpaper461");
    EXPECT_EQ(poster.nState, CUSTOMROW_NEW);
    // The stored unit follows the radio chosen in the create dialog, here millimetres.
    EXPECT_EQ(poster.nUnit, 1);
}

TEST_F(CustomPaper, FirstPaperOfAQueueWithoutAnyIs457)
{
    // No paper added: the queue's PPD has no custom papers.
    Start();
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver
        .OnWindow(kTitle,
                  [&](GtkWindow* window) {
                      EXPECT_TRUE(RowTexts(Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog)).empty());
                      Click(window, IDC_CUSTOMLIST_NEW, &dialog);
                      orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
                  })
        .OnWindow(kTitle, CreatePaper("First", 100.0, 150.0));
    // Set after Start but before DoModal, so the create dialog shows millimetres and 100 x 150 is
    // read as such.
    SetUserUnitMetric(true);
    driver.Start();
    dialog.DoModal();
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(dialog.Rows().size(), 1u);
    // With no paper to count from, numbering starts at 457.
    EXPECT_EQ(dialog.Rows()[0].nID, 457);
    EXPECT_STREQ(dialog.Rows()[0].szKeyword, "userpaper457");
}

// The same name in other letter case asks before it replaces; No keeps everything, Yes gives the
// listed paper the new size and the next free id while its keyword and spelling stay. A deleted
// paper of that name is no match.
TEST_F(CustomPaper, DuplicateNameAsksAndReplacesOnlyOnYes)
{
    // answer is the response given to the question box, or 0 when no box is expected. rows,
    // firstRow and lastRow describe the list after the create dialog closed.
    struct Case {
        int answer;
        bool deleteFirst;
        size_t rows;
        const char* firstRow;
        const char* lastRow;
    };
    const Case cases[] = {
        {IDNO, false, 2, "Label 100.0 x 150.0 mm", "Card 4.00 x 6.00 in."},
        {IDYES, false, 2, "Label 120.0 x 180.0 mm", "Card 4.00 x 6.00 in."},
        // Label deleted: the new one is a paper of its own, and there is no question.
        {0, true, 2, "Card 4.00 x 6.00 in.", "LABEL 120.0 x 180.0 mm"},
    };
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    AddPaper(ppd, 460, "Card", 0, 101.6, 152.4);
    Start();
    SetUserUnitMetric(true);
    // Every case ends with Cancel, so nothing is saved and each new dialog starts again from the
    // same two papers in the PPD.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CDlgCustom dialog(app->Window());
        orvgui::ModalDriver driver;
        std::vector<std::string> rows;
        driver.OnWindow(kTitle, [&](GtkWindow* window) {
            auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
            if (c.deleteFirst) {
                // Selects Label, the first row, so Delete removes it before New is clicked.
                list->SetCurSel(0);
                Click(window, IDC_CUSTOMLIST_DELETE, &dialog);
            }
            Click(window, IDC_CUSTOMLIST_NEW, &dialog);
            // Captured after the create dialog, and any question box, have closed.
            rows = RowTexts(list);
            orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
        });
        // "LABEL" differs from the listed "Label" only in letter case.
        driver.OnWindow(kTitle, CreatePaper("LABEL", 120.0, 180.0));
        if (c.answer != 0) {
            // Registered only when a question is expected; it is matched by the same title after
            // the create dialog step.
            driver.OnWindow(kTitle, [&](GtkWindow* box) {
                gchar* text = nullptr;
                g_object_get(box, "text", &text, NULL);
                EXPECT_STREQ(text, "This name \"LABEL\" already exist.\r\nDo you want to replace it ?");
                g_free(text);
                orvgui::ClickResponse(GTK_WIDGET(box), c.answer);
            });
        }
        driver.Start();
        dialog.DoModal();
        EXPECT_TRUE(driver.Done());
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), c.firstRow);
        EXPECT_EQ(rows.back(), c.lastRow);
        // Only Yes changes the existing row: its size and id change, while keyword and spelling
        // stay those of the paper in the PPD.
        if (c.answer == IDYES) {
            const tagCUSTOMPAPERROW& label = dialog.Rows()[0];
            // 461 is one above the highest id, 460, while the keyword still carries 457.
            EXPECT_EQ(label.nID, 461);
            EXPECT_STREQ(label.szKeyword, "userpaper457");
            EXPECT_STREQ(label.szName, "Label");
            EXPECT_EQ(label.nState, CUSTOMROW_MODIFIED);
        }
    }
    // The companion writes its log only when it runs, so an empty argument list means it never ran
    // in any case.
    EXPECT_EQ(tree.CompanionArgs().size(), 0u) << "Cancel saves nothing";
}

TEST_F(CustomPaper, NewIsInsensitiveAtTheModelsMaximumUntilOneIsDeleted)
{
    // The colour model allows 20 user papers.
    for (int i = 0; i < 20; ++i) {
        // Ids 457 to 476 with lengths 150 to 169, so no two papers share a size.
        AddPaper(ppd, 457 + i, ("P" + std::to_string(i)).c_str(), 1, 100.0, 150.0 + i);
    }
    Start();
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver.OnWindow(kTitle, [&](GtkWindow* window) {
        auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
        xWidget* newButton = orvgui::FindControl(GTK_WIDGET(window), IDC_CUSTOMLIST_NEW, &dialog);
        EXPECT_EQ(list->GetCount(), 20);
        EXPECT_FALSE(IsSensitive(newButton));
        // Selects P4 so Delete has a target.
        list->SetCurSel(4);
        Click(window, IDC_CUSTOMLIST_DELETE, &dialog);
        EXPECT_EQ(list->GetCount(), 19);
        // After a delete no row stays selected.
        EXPECT_EQ(list->GetCurSel(), -1);
        EXPECT_TRUE(IsSensitive(newButton));
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
    driver.Start();
    dialog.DoModal();
    EXPECT_TRUE(driver.Done());
    // The limit the dialog applies is reported as 20 for this model.
    EXPECT_EQ(dialog.GetMaxInputCount(), 20);
}

// ----- The create dialog ---------------------------------------------------------------------

TEST(CustomSizeRange, LimitsInTheShownUnitNeverLeaveThePrintersRange)
{
    // Zero-initialised so only the first eight entries of sLimits carry values. One table serves
    // both unit cases.
    tagCUSTOMLIMITS limits{};
    const SHORT values[8] = {2159, 3556, 5100, 8403, 762, 1270, 2345, 3000};
    std::copy(values, values + 8, limits.sLimits);
    struct Case {
        const tagCUSTOMLIMITS* limits;
        bool metric;
        tagCUSTOMSIZERANGE expected;
    };
    const Case cases[] = {
        {&limits, true, {76.2, 215.9, 127.0, 355.6}},
        // 2345/600 in is 3.908 in: 3.90 would be below the printer's minimum.
        {&limits, false, {3.91, 8.50, 5.00, 14.00}},
        // Without model data a paper still has a size above 0.
        {nullptr, true, {0.1, 100.0, 0.1, 100.0}},
        {nullptr, false, {0.01, 100.0, 0.01, 100.0}},
    };
    for (const Case& c : cases) {
        // A plain function of the limits and the unit, so no app or fixture is needed.
        const tagCUSTOMSIZERANGE range = GetCustomSizeRange(c.limits, c.metric);
        // A tolerance of 1e-9 means the bounds come back already rounded to the precision the unit
        // is shown in.
        EXPECT_NEAR(range.dMinWidth, c.expected.dMinWidth, 1e-9) << c.metric;
        EXPECT_NEAR(range.dMaxWidth, c.expected.dMaxWidth, 1e-9) << c.metric;
        EXPECT_NEAR(range.dMinLength, c.expected.dMinLength, 1e-9) << c.metric;
        EXPECT_NEAR(range.dMaxLength, c.expected.dMaxLength, 1e-9) << c.metric;
    }
}

// New paper: the user's unit, its default size and the model's range; switching units converts
// only what is shown; a value above the maximum is held there; 6.00 in comes back as 152.4 mm.
TEST_F(CustomPaper, CreateDialogShowsLimitsAndKeepsMillimetresAcrossUnitSwitches)
{
    Start();
    struct Case {
        bool metric;
        const char* width;
        const char* length;
        std::vector<std::string> ranges;
    };
    // The defaults differ by unit: 210.0 x 297.0 mm or 8.50 x 11.00 in, each within the model's
    // range.
    const Case cases[] = {
        {true, "210.0", "297.0", {"(76.2 - 215.9 mm)", "(127.0 - 355.6 mm)"}},
        {false, "8.50", "11.00", {"(3.00 - 8.50 in.)", "(5.00 - 14.00 in.)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric);
        // Set before the dialog is built, because the dialog reads the unit when it opens.
        SetUserUnitMetric(c.metric);
        CDlgCustomCreate dialog(app->Window());
        dialog.SetMode(CUSTOM_MODE_NEW);
        orvgui::ModalDriver driver;
        driver.OnWindow(kTitle, [&](GtkWindow* window) {
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_WIDTH), c.width);
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_LENGTH), c.length);
            const std::vector<std::string> labels = orvgui::LabelTexts(GTK_WIDGET(window));
            for (const std::string& range : c.ranges) {
                EXPECT_NE(std::find(labels.begin(), labels.end(), range), labels.end()) << range;
            }
            // The dialog starts with an empty name, which keeps OK insensitive.
            EXPECT_FALSE(OkSensitive(window)) << "no name yet";
            if (c.metric) {
                orvgui::SaveScreenshot(GTK_WIDGET(window), "custom_paper_create");
            }
            // There and back again without touching a spin button.
            Choose(window, c.metric ? ID_RDB_INCH : ID_RDB_MM);
            // Only the shown values are converted, so going to the other unit and back restores
            // the text exactly.
            Choose(window, c.metric ? ID_RDB_MM : ID_RDB_INCH);
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_WIDTH), c.width);
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_LENGTH), c.length);
            // Inches: 6.00 long, a width far above the maximum.
            Choose(window, ID_RDB_INCH);
            SetSpin(window, IDC_CUSTOM_LENGTH, 6.0);
            // 40 in is far above the 8.50 in maximum and is held there.
            SetSpin(window, IDC_CUSTOM_WIDTH, 40.0);
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_WIDTH), "8.50");
            SetName(window, "Photo");
            EXPECT_TRUE(OkSensitive(window));
            orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
        });
        driver.Start();
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Done());
        char name[128] = "x";
        double width = 0;
        double length = 0;
        int unit = -1;
        // GetPaper gives sizes in millimetres whatever unit was shown, together with the unit
        // chosen (0 for inches).
        dialog.GetPaper(name, &width, &length, &unit);
        EXPECT_STREQ(name, "Photo");
        EXPECT_EQ(unit, 0);
        // 8.50 in x 25.4 = 215.9 mm and 6.00 in x 25.4 = 152.4 mm.
        EXPECT_NEAR(width, 215.9, 1e-9);
        EXPECT_NEAR(length, 152.4, 1e-9);
        // Rounding to tenths of a millimetre must give exactly 1524, so a stored 152.39999 would
        // still pass here.
        EXPECT_EQ(std::lround(length * 10), 1524);
    }
}

TEST_F(CustomPaper, CreateDialogWithoutModelLimitsStillNeedsASizeAboveZero)
{
    // Start repoints ppd at a new file for this model.
    Start("GM4150");  // no custom sizes in its model data
    SetUserUnitMetric(true);
    // No SetMode call, so the dialog opens in its default mode.
    CDlgCustomCreate dialog(app->Window());
    orvgui::ModalDriver driver;
    driver.OnWindow(kTitle, [&](GtkWindow* window) {
        // The 210.0 mm default width lies above the 100.0 mm fallback maximum and is held there.
        EXPECT_EQ(SpinText(window, IDC_CUSTOM_WIDTH), "100.0") << "210 held at the maximum";
        SetSpin(window, IDC_CUSTOM_WIDTH, 0.0);
        // 0 is raised to the fallback minimum of 0.1 mm.
        EXPECT_EQ(SpinText(window, IDC_CUSTOM_WIDTH), "0.1");
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
}

// A name goes into a PPD line: whole characters within the room a choice text leaves beside the
// largest size the model allows (62 bytes for the colour model: " 215.9 x 355.6 mm" of 79), none of
// the characters that would end its part of the line, and only characters the queue's ISO-8859-1
// PPD can carry. The user is told once when a name becomes unusable or is shortened.
TEST_F(CustomPaper, NameIsCutToWholeCharactersAndRefusesWhatBreaksAPpdLine)
{
    Start();
    struct Case {
        std::string typed;
        std::string kept;
        bool usable;
        const char* told;  // the message box's text, nullptr for none
    };
    // 100 two-byte characters, 200 bytes in all.
    std::string longName;
    for (int i = 0; i < 100; ++i) {
        longName += "\xC3\xA9";  // 200 bytes of e-acute, two bytes each in the choice text libcups reads
    }
    const char* const badCharacters = "The following characters cannot be used. Please change.\r\n\t\t/ : \".";
    // kept is the entry's text after the checks, usable whether OK is sensitive, and told the one
    // message box expected.
    const Case cases[] = {
        {"Label", "Label", true, nullptr},
        {"Lab <1 in", "Lab <1 in", true, nullptr},
        {"\xC3\x89tiquette", "\xC3\x89tiquette", true, nullptr},
        {longName, longName.substr(0, 62), true, "The name is too long. It was shortened to fit."},
        {std::string(70, 'n'), std::string(62, 'n'), true, "The name is too long. It was shortened to fit."},
        // "<" is written as four bytes.
        {std::string(20, '<'), std::string(15, '<'), true, "The name is too long. It was shortened to fit."},
        {"A4/half", "A4/half", false, badCharacters},
        {"Size: big", "Size: big", false, badCharacters},
        {"The \"big\" one", "The \"big\" one", false, badCharacters},
        {"Tab\there", "Tab\there", false, badCharacters},
        {"\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB 2", "\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB 2", false,
         "The following characters cannot be used. Please change.\r\n\t\t\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB."},
        {"", "", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CDlgCustomCreate dialog(app->Window());
        orvgui::ModalDriver driver;
        std::string shown;
        bool sensitive = true;
        driver.OnWindow(kTitle, [&](GtkWindow* window) {
            // Typing "ok" first makes the entry change even for the empty case; setting "" on an
            // empty entry would emit no "changed".
            SetName(window, "ok");
            SetName(window, c.typed);
            // Read after the handlers ran, so it shows any shortening.
            shown = gtk_entry_get_text(GTK_ENTRY(Control<xEntry>(window, ID_TXT_NAME, &dialog)->GetGtkWidget()));
            sensitive = OkSensitive(window);
            orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
        });
        if (c.told != nullptr) {
            // The message box opens while the create dialog is still running, so this step follows
            // the create step in the driver's order.
            driver.OnWindow(kTitle, [&](GtkWindow* box) {
                gchar* text = nullptr;
                g_object_get(box, "text", &text, NULL);
                EXPECT_STREQ(text, c.told);
                g_free(text);
                // The screenshots are chosen by case: the refused Japanese name, or the shortened
                // long name.
                if (std::strstr(c.told, "\xE3\x83\xA9") != nullptr) {
                    orvgui::SaveScreenshot(GTK_WIDGET(box), "custom_paper_name_refused");
                } else if (c.typed == longName) {
                    orvgui::SaveScreenshot(GTK_WIDGET(box), "custom_paper_name_shortened");
                }
                orvgui::ClickResponse(GTK_WIDGET(box), IDOK);
            });
        }
        driver.Start();
        dialog.DoModal();
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(shown, c.kept);
        EXPECT_EQ(sensitive, c.usable);
    }
}

// A queue whose PPD is UTF-8 takes a Japanese name, and every CUPS client reads it back as typed.
TEST_F(CustomPaper, AJapaneseNameGoesIntoAUtf8Ppd)
{
    std::string text = orvtest::ReadWholeFile(ppd);
    // 28 is the length of "*LanguageEncoding: ISOLatin1". If that line is absent, find returns
    // npos and replace throws std::out_of_range.
    text.replace(text.find("*LanguageEncoding: ISOLatin1"), 28, "*LanguageEncoding: UTF-8");
    // Written to a new file and ppd is repointed before Start, so the queue serves the UTF-8 PPD.
    ppd = ppds.WriteFile("utf8.ppd", text);
    Start();
    SetUserUnitMetric(true);
    const std::string name = "\xE3\x83\xA9\xE3\x83\x99\xE3\x83\xAB <\xE5\xA4\xA7>";
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    bool sensitive = false;
    driver
        .OnWindow(kTitle,
                  [&](GtkWindow* window) {
                      Click(window, IDC_CUSTOMLIST_NEW, &dialog);
                      // OK on the list only after New returned, so the new paper is part of the
                      // save.
                      orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
                  })
        .OnWindow(kTitle, [&](GtkWindow* window) {
            // Sets the name once to read OK's sensitivity. CreatePaper sets the same text again,
            // which emits no further change.
            SetName(window, name);
            sensitive = OkSensitive(window);
            CreatePaper(name, 100.0, 150.0)(window);
        });
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(sensitive);
    bool found = false;
    // Reads the installed copy through libcups. found reports whether the userpaper457 choice
    // exists at all, apart from its text.
    EXPECT_EQ(orvtest::LibcupsChoiceText(CompanionCopy(), "PageSize", "userpaper457", &found),
              name + " 100.0 x 150.0 mm");
    EXPECT_TRUE(found);
}

TEST_F(CustomPaper, EditShowsThePaperInItsOwnUnitWithTheNameFixed)
{
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    AddPaper(ppd, 460, "Card", 0, 101.6, 152.4);
    Start();
    SetUserUnitMetric(true);
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    std::vector<std::string> rows;
    driver
        .OnWindow(kTitle,
                  [&](GtkWindow* window) {
                      auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
                      // Selects Card, the inch paper.
                      list->SetCurSel(1);
                      // Edit opens the create dialog on the selected paper; the second step
                      // handles it.
                      Click(window, IDC_CUSTOMLIST_EDIT, &dialog);
                      rows = RowTexts(list);
                      EXPECT_EQ(list->GetCurSel(), 1);
                      orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
                  })
        .OnWindow(kTitle, [&](GtkWindow* window) {
            xEntry* name = Control<xEntry>(window, ID_TXT_NAME, OwnerOf(window));
            EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(name->GetGtkWidget())), "Card");
            EXPECT_FALSE(IsSensitive(name));
            // Card was stored in inches, so the inch radio is active although the user unit is
            // metric.
            EXPECT_TRUE(gtk_toggle_button_get_active(
                GTK_TOGGLE_BUTTON(Control<xButtonBase>(window, ID_RDB_INCH, OwnerOf(window))->GetGtkWidget())));
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_WIDTH), "4.00");
            EXPECT_EQ(SpinText(window, IDC_CUSTOM_LENGTH), "6.00");
            EXPECT_TRUE(OkSensitive(window));
            // 5.00 in width; the length stays 6.00.
            SetSpin(window, IDC_CUSTOM_WIDTH, 5.0);
            orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
        });
    driver.Start();
    dialog.DoModal();
    EXPECT_TRUE(driver.Done());
    // The edited row keeps its place and unit in the list.
    EXPECT_EQ(rows, (std::vector<std::string>{"Label 100.0 x 150.0 mm", "Card 5.00 x 6.00 in."}));
    const tagCUSTOMPAPERROW& card = dialog.Rows()[1];
    // Edit keeps the id, unlike a replace through New, which moves it to the next free id.
    EXPECT_EQ(card.nID, 460);
    EXPECT_STREQ(card.szKeyword, "userpaper460");
    EXPECT_EQ(card.nState, CUSTOMROW_MODIFIED);
}

// ----- OK and Cancel -------------------------------------------------------------------------

TEST_F(CustomPaper, OkHandsARewrittenTemporaryPpdToTheCompanionProgram)
{
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    AddPaper(ppd, 460, "Card", 0, 101.6, 152.4);
    // Snapshot taken before Start, to show later that the queue's own PPD file is not written.
    const std::string before = orvtest::ReadWholeFile(ppd);
    Start();
    // Inches, so CreatePaper's 4 and 6 are read as inches.
    SetUserUnitMetric(false);
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver
        .OnWindow(kTitle,
                  [&](GtkWindow* window) {
                      auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
                      list->SetCurSel(0);
                      Click(window, IDC_CUSTOMLIST_DELETE, &dialog);
                      // With Label deleted, 460 is still the highest id, so Photo gets 461.
                      Click(window, IDC_CUSTOMLIST_NEW, &dialog);
                      orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
                  })
        .OnWindow(kTitle, CreatePaper("Photo", 4.0, 6.0));
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Done());

    const std::string temporary = dialog.LastTemporaryPpd();
    const std::string name = fs::path(temporary).filename().string();
    // The parent path has no trailing slash, so this checks that InstalledPath(kTmpDir) ends with
    // one.
    EXPECT_EQ(fs::path(temporary).parent_path().string() + "/", orv::InstalledPath(orv::kTmpDir));
    // Time prefix, random part, ".ppd": 2026121_93015_Ab3xYz.ppd
    EXPECT_TRUE(g_regex_match_simple("^[0-9]{6,8}_[0-9]{3,6}_[A-Za-z0-9]{6}\\.ppd$", name.c_str(),
                                     static_cast<GRegexCompileFlags>(0), static_cast<GRegexMatchFlags>(0)))
        << name;
    // The logged arguments are the script's own path ($0), -C, -p with the queue name and -c with
    // the temporary PPD, in that order.
    EXPECT_EQ(tree.CompanionArgs(), (std::vector<std::string>{orv::InstalledPath(orv::kCompanionProgram), "-C",
                                                              "-pcolour", "-c" + temporary}));
    EXPECT_TRUE(TemporaryFiles().empty()) << "the temporary PPD is removed after the companion ran";
    EXPECT_EQ(cups->PpdCopiesLeft(), 1) << "only the loaded queue's own fetch";
    EXPECT_EQ(orvtest::ReadWholeFile(ppd), before) << "the installed PPD is the companion program's business";

    const std::string installed = orvtest::ReadWholeFile(CompanionCopy());
    EXPECT_TRUE(LinesWith(installed, "userpaper457/Label").empty());
    // Each paper has four lines: PageSize, PageRegion, ImageableArea and PaperDimension.
    EXPECT_EQ(LinesWith(installed, "userpaper460/Card").size(), 4u);
    const std::vector<std::string> photo = LinesWith(installed, "userpaper461/Photo");
    // 4.00 x 6.00 in at 72 points per inch gives 288 x 432. The imageable area keeps 12 points on
    // each side: 288 - 12 = 276 and 432 - 12 = 420.
    EXPECT_EQ(photo, (std::vector<std::string>{
                         "*PageSize userpaper461/Photo 4.00 x 6.00 in: \"<</PageSize[288 432]/ImagingBBox "
                         "null>>setpagedevice %% ID=461\"",
                         "*PageRegion userpaper461/Photo 4.00 x 6.00 in: \"<</PageSize[288 432]/ImagingBBox "
                         "null>>setpagedevice %% ID=461\"",
                         "*ImageableArea userpaper461/Photo 101.6 x 152.4 mm: \"12 12 276 420\"",
                         "*PaperDimension userpaper461/Photo 4.00 x 6.00 in: \"288 432\""}));
    // The new paper was selected: it is the paper of the settings now, in tenths of a millimetre
    // rounded to nearest.
    EXPECT_EQ(Dm().dm.dmPaperSize, 461);
    // 101.6 mm becomes 1016 tenths and 152.4 mm becomes 1524.
    EXPECT_EQ(Dm().dm.dmPaperWidth, 1016);
    EXPECT_EQ(Dm().dm.dmPaperLength, 1524);
    EXPECT_EQ(Dm().dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), DM_PAPERLENGTH | DM_PAPERWIDTH);
}

TEST_F(CustomPaper, CancelLeavesPpdAndSettingsAloneButDeletingThePaperInUseReplacesItAtOnce)
{
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    Start();
    struct Case {
        bool deleteInUse;
        int result;
    };
    // Both cases close the dialog the same way and expect IDCANCEL; only deleteInUse differs.
    for (const Case& c : {Case{false, IDCANCEL}, Case{true, IDCANCEL}}) {
        SCOPED_TRACE(c.deleteInUse);
        // Making Label the paper in use is what makes the dialog show it selected.
        Dm().dm.dmPaperSize = 457;
        Dm().dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        // A nonzero output paper size, so the reset to 0 in the delete case can be seen.
        Dm().priv.dmOutputPaperSize = 9;
        // A whole copy of the settings, compared byte for byte below.
        const DRVDEVMODE before = Dm();
        CDlgCustom dialog(app->Window());
        orvgui::ModalDriver driver;
        driver.OnWindow(kTitle, [&](GtkWindow* window) {
            auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
            EXPECT_EQ(list->GetCurSel(), 0) << "the paper in use is shown selected";
            if (c.deleteInUse) {
                Click(window, IDC_CUSTOMLIST_DELETE, &dialog);
            }
            // Closing through the window manager is expected to end the dialog with IDCANCEL.
            orvgui::CloseByWindowManager(GTK_WIDGET(window));
        });
        driver.Start();
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(tree.CompanionArgs().empty());
        EXPECT_TRUE(TemporaryFiles().empty());
        if (!c.deleteInUse) {
            EXPECT_EQ(std::memcmp(&Dm(), &before, sizeof(before)), 0);
        } else {
            // Even under Cancel, deleting the paper in use puts the default paper back, clears the
            // width and length field bits and sets the output paper size to 0.
            EXPECT_EQ(Dm().dm.dmPaperSize, Info()->dmDefault.dm.dmPaperSize);
            EXPECT_EQ(Dm().dm.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
            EXPECT_EQ(Dm().priv.dmOutputPaperSize, 0);
        }
    }
}

TEST_F(CustomPaper, OkAtOnceShowsThePaperInUseAndChangesNoSetting)
{
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    Start();
    Dm().dm.dmPaperSize = 457;
    // 1234 is unlike Label's 1000 tenths, so an unchanged value shows that OK at once did not
    // rewrite the settings from the paper.
    Dm().dm.dmPaperWidth = 1234;
    const DRVDEVMODE before = Dm();
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver.OnWindow(kTitle, [&](GtkWindow* window) { orvgui::ClickResponse(GTK_WIDGET(window), IDOK); });
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::memcmp(&Dm(), &before, sizeof(before)), 0);
    // An unchanged list is still installed.
    EXPECT_EQ(tree.CompanionArgs().size(), 4u);
    EXPECT_EQ(LinesWith(orvtest::ReadWholeFile(CompanionCopy()), "userpaper457/Label").size(), 4u);
}

// When the PPD cannot be fetched or rewritten the companion program is not run and the user is told
// why; the dialog stays open with the papers entered, and OK tries again once the cause is gone,
// while Cancel leaves everything unsaved. No temporary file stays.
TEST_F(CustomPaper, ASaveThatFailsSaysWhyAndKeepsThePapersForAnotherTry)
{
    // The last line of each failure message, after "Cannot save data." and the reason.
    const std::string kept = "The papers you entered are kept: press OK to try again, or Cancel to leave them unsaved.";
    struct Case {
        const char* what;
        const char* screenshot;
        // breakIt runs after the create dialog has added the paper and before the first OK. mendIt
        // runs before the second OK only.
        std::function<void(CustomPaper&)> breakIt;
        std::function<void(CustomPaper&)> mendIt;
        std::function<std::string()> why;
    };
    const Case cases[] = {
        {"no PPD from CUPS", "custom_paper_save_failed_no_ppd", [](CustomPaper& t) { t.cups->SetPpd("colour", ""); },
         [](CustomPaper& t) { t.cups->SetPpd("colour", t.ppd); },
         [] { return std::string("The printer's PPD could not be had from the print system (CUPS)."); }},
        {"no temporary directory", "custom_paper_save_failed_no_tmp",
         [](CustomPaper&) { fs::remove_all(orv::InstalledPath(orv::kTmpDir)); },
         [](CustomPaper&) { fs::create_directories(orv::InstalledPath(orv::kTmpDir)); },
         [] {
             return "No temporary file could be made in " + orv::InstalledPath(orv::kTmpDir) +
                    " (No such file or directory).";
         }},
        {"no place for the lines", "custom_paper_save_failed_no_place",
         [](CustomPaper& t) {
             // Removing the first "*CloseUI: *PageRegion" leaves the writer without its anchor, so
             // Label's lines have nowhere to go.
             std::string text = orvtest::ReadWholeFile(t.ppd);
             const std::string anchor = "*CloseUI: *PageRegion";
             text.erase(text.find(anchor), anchor.size());
             // The broken copy is served under the queue, while t.ppd keeps the intact file for
             // mendIt and for the next run's Start.
             t.cups->SetPpd("colour", t.ppds.WriteFile("broken.ppd", text));
         },
         [](CustomPaper& t) { t.cups->SetPpd("colour", t.ppd); },
         [] { return std::string("The paper \"Label\" could not be written into the printer's PPD."); }},
    };
    for (const Case& c : cases) {
        // Each failure is run twice: once followed by an OK that succeeds after mending, once
        // followed by Cancel.
        for (const int secondTry : {IDOK, IDCANCEL}) {
            SCOPED_TRACE(std::string(c.what) + (secondTry == IDOK ? ", tried again" : ", cancelled"));
            // A fresh app and fake CUPS for every run. Removing the log makes CompanionArgs
            // reflect this run only, and the directory is made again because one case removes it.
            TearDown();
            fs::remove(tree.CompanionLog());
            fs::create_directories(orv::InstalledPath(orv::kTmpDir));
            Start();
            SetUserUnitMetric(true);
            CDlgCustom dialog(app->Window());
            orvgui::ModalDriver driver;
            std::vector<std::string> rowsAfterFailure;
            driver
                .OnWindow(kTitle,
                          [&](GtkWindow* window) {
                              // New runs the create dialog, answered by the second step, before
                              // the PPD or directory is broken.
                              Click(window, IDC_CUSTOMLIST_NEW, &dialog);
                              c.breakIt(*this);
                              // This OK fails. The message box is answered by answers, not by the
                              // driver, and the list stays open for the third step.
                              orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
                          })
                .OnWindow(kTitle, CreatePaper("Label", 100.0, 150.0))
                .OnWindow(kTitle, [&](GtkWindow* window) {
                    // Still open after the message, with the paper entered.
                    rowsAfterFailure = guitest::RowTexts(Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog));
                    if (secondTry == IDOK) {
                        c.mendIt(*this);
                    }
                    orvgui::ClickResponse(GTK_WIDGET(window), secondTry);
                });
            // Answers the message box with OK. CaptureNextAs takes its screenshot in the
            // tried-again runs only.
            MessageBoxAnswers answers({IDOK});
            if (secondTry == IDOK) {
                answers.CaptureNextAs(c.screenshot);
            }
            driver.Start();
            EXPECT_EQ(dialog.DoModal(), secondTry);
            // Lets pending events run before the driver and the captured texts are checked.
            Pump(50);
            EXPECT_TRUE(driver.Done());
            // Exactly one message: the second try either succeeds or is a Cancel, which raises
            // none.
            EXPECT_EQ(answers.Texts(), (std::vector<std::string>{"Cannot save data.\r\n" + c.why() + "\r\n" + kept}));
            ASSERT_EQ(rowsAfterFailure.size(), 1u);
            // rfind at position 0 tests that the row starts with "Label".
            EXPECT_EQ(rowsAfterFailure[0].rfind("Label", 0), 0u) << rowsAfterFailure[0];
            if (secondTry == IDOK) {
                EXPECT_EQ(tree.CompanionArgs().size(), 4u) << "the second try installs the papers";
                EXPECT_EQ(LinesWith(orvtest::ReadWholeFile(CompanionCopy()), "userpaper457/Label").size(), 4u);
            } else {
                EXPECT_TRUE(tree.CompanionArgs().empty());
            }
            // In the no-temporary-directory case cancelled, the directory stays removed, and
            // listing it would throw.
            if (fs::exists(orv::InstalledPath(orv::kTmpDir))) {
                EXPECT_TRUE(TemporaryFiles().empty());
            }
        }
    }
}

}  // namespace

namespace {

// A paper of the PPD replaced under its own name keeps its keyword and spelling and moves to the
// next free id; the installed PPD holds its four lines once, with the new size and id.
TEST_F(CustomPaper, ReplacingAPaperOfThePpdRewritesItsLinesUnderItsKeyword)
{
    // Label is in the PPD, unlike the replace in the list test, which worked on rows.
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    Start();
    SetUserUnitMetric(true);
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver
        .OnWindow(kTitle,
                  [&](GtkWindow* window) {
                      Click(window, IDC_CUSTOMLIST_NEW, &dialog);
                      orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
                  })
        .OnWindow(kTitle, CreatePaper("label", 120.0, 180.0))
        .OnWindow(kTitle, [](GtkWindow* box) { orvgui::ClickResponse(GTK_WIDGET(box), IDYES); });
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Done());
    const std::string installed = orvtest::ReadWholeFile(CompanionCopy());
    // Lines still found under keyword 457 prove that the keyword and the "Label" spelling stayed.
    const std::vector<std::string> lines = LinesWith(installed, "userpaper457/");
    ASSERT_EQ(lines.size(), 4u) << installed;
    // 120 mm and 180 mm in points are 340.16 and 510.24, written as 340 and 510. ID=458 is the
    // next free id after 457.
    EXPECT_EQ(lines[0],
              "*PageSize userpaper457/Label 120.0 x 180.0 mm: \"<</PageSize[340 510]/ImagingBBox "
              "null>>setpagedevice %% ID=458\"");
    // No line keeps the old id, so the paper's lines were rewritten rather than added beside the
    // old ones.
    EXPECT_EQ(LinesWith(installed, "ID=457").size(), 0u);
}

}  // namespace

namespace {

// The Basic page's custom paper button runs the list dialog. What the dialog did to the working
// settings reaches the page and marks the queue modified: after OK, and also after a Cancel that
// followed deleting the paper in use.
TEST_F(CustomPaper, BasicPageButtonRunsTheDialogAndFollowsWhatItChanged)
{
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    Start();
    // The page, not a CDlgCustom the test owns, runs the dialog here.
    xTabBase* page = app->Window()->GetTabs()->GetPage(CMainTabs::PAGE_BASIC);
    ASSERT_NE(page, nullptr);
    GtkWidget* main = app->Window()->GetGtkWidget();
    xWidget* button = orvgui::FindControl(main, IDC_BASIC_CUSTOMPAPER, page);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsSensitive(button));
    auto* paperCombo = dynamic_cast<xListBase*>(orvgui::FindControl(main, IDC_BASIC_PAPERSIZE, page));
    ASSERT_NE(paperCombo, nullptr);
    // GetCurSelText returns text the caller frees with g_free; nullptr gives an empty string.
    auto shownPaper = [&] {
        gchar* text = paperCombo->GetCurSelText();
        const std::string shown = text != nullptr ? text : "";
        g_free(text);
        return shown;
    };

    // OK with the paper chosen: the page shows it, the queue is modified.
    {
        orvgui::ModalDriver driver;
        driver.OnWindow(kTitle, [&](GtkWindow* window) {
            // No dialog object is at hand to pass as owner, since the page creates the dialog.
            auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, nullptr);
            // Moving the cursor selects the first row the way a user's click would, through the
            // tree view's signals.
            GtkTreePath* first = gtk_tree_path_new_first();
            gtk_tree_view_set_cursor(list->GetTreeView(), first, nullptr, FALSE);
            gtk_tree_path_free(first);
            orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
        });
        driver.Start();
        // Runs the dialog modally until the step clicks OK. Pump then lets the page take in the
        // changed settings.
        gtk_button_clicked(GTK_BUTTON(button->GetGtkWidget()));
        Pump();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(Dm().dm.dmPaperSize, 457);
    EXPECT_EQ(shownPaper(), "Label 100.0 x 150.0 mm");
    EXPECT_NE(app->Window()->IsModified(), 0);
    // Cleared so the second part shows that a Cancel after a delete marks the queue modified
    // again.
    app->Window()->SetModified(0);

    // Delete it, then Cancel: the settings fell back to the default paper, and so does the page.
    {
        orvgui::ModalDriver driver;
        driver.OnWindow(kTitle, [&](GtkWindow* window) {
            // No selection is made first: Label is the paper in use now and is shown selected, so
            // Delete acts on it.
            Click(window, IDC_CUSTOMLIST_DELETE, nullptr);
            orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
        });
        driver.Start();
        gtk_button_clicked(GTK_BUTTON(button->GetGtkWidget()));
        Pump();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(Dm().dm.dmPaperSize, Info()->dmDefault.dm.dmPaperSize);
    EXPECT_NE(shownPaper(), "Label 100.0 x 150.0 mm");
    EXPECT_NE(app->Window()->IsModified(), 0);
}

}  // namespace

namespace {

// The list dialog and the Basic page's paper combo (which shows the choice texts libcups reads from
// the queue's PPD, as every CUPS client does) show each custom paper the same, as the user typed
// its name: ISO-8859-1 letters, "<" and a name as long as the colour model allows.
TEST_F(CustomPaper, ListAndPaperComboShowTheNamesAsTyped)
{
    // 62 bytes is the longest name the colour model allows.
    const std::string longest(62, 'L');
    AddPaper(ppd, 457, "\xC3\x89tiquette", 1, 100.0, 150.0);
    AddPaper(ppd, 458, "Lab <1 in", 0, 101.6, 152.4);
    AddPaper(ppd, 459, "Box <2 x 3>", 1, 50.8, 76.2);
    // 215.9 x 355.6 mm is the largest size, the one the name-length room is measured against.
    AddPaper(ppd, 460, longest.c_str(), 1, 215.9, 355.6);
    const std::vector<std::string> expected = {
        "\xC3\x89tiquette 100.0 x 150.0 mm",
        "Lab <1 in 4.00 x 6.00 in.",
        "Box <2 x 3> 50.8 x 76.2 mm",
        longest + " 215.9 x 355.6 mm",
    };
    Start();
    xTabBase* page = app->Window()->GetTabs()->GetPage(CMainTabs::PAGE_BASIC);
    ASSERT_NE(page, nullptr);
    GtkWidget* main = app->Window()->GetGtkWidget();
    auto* paperCombo = dynamic_cast<xComboBox*>(orvgui::FindControl(main, IDC_BASIC_PAPERSIZE, page));
    ASSERT_NE(paperCombo, nullptr);
    // The combo's custom papers are its rows after the model's own, in file order.
    const std::vector<std::string> all = RowTexts(paperCombo);
    ASSERT_GE(all.size(), expected.size());
    // Only the last four rows are compared, since the model's own papers come first.
    EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(expected.size()), all.end()), expected);

    // A picture of the combo's open list.
    GtkWidget* comboWidget = paperCombo->GetGtkWidget();
    // Makes the first custom paper active so the open list shows the custom rows.
    gtk_combo_box_set_active(GTK_COMBO_BOX(comboWidget), static_cast<gint>(all.size() - expected.size()));
    Pump();
    // Pump(100) gives the popup time to map before the toplevels are searched.
    gtk_combo_box_popup(GTK_COMBO_BOX(comboWidget));
    Pump(100);
    bool shot = false;
    GList* toplevels = gtk_window_list_toplevels();
    // The popup menu lives in a toplevel window of its own. The one whose child menu is attached
    // to this combo and is visible is the combo's open list.
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        if (child != nullptr && GTK_IS_MENU(child) && gtk_menu_get_attach_widget(GTK_MENU(child)) == comboWidget &&
            GTK_WIDGET_VISIBLE(window)) {
            shot = !orvgui::SaveScreenshot(window, "custom_paper_basic_page_combo").empty();
        }
    }
    // Frees only the list; the windows it named belong to GTK.
    g_list_free(toplevels);
    // The popup is closed so it does not hold input when the list dialog runs below.
    gtk_combo_box_popdown(GTK_COMBO_BOX(comboWidget));
    Pump();
    EXPECT_TRUE(shot) << "the combo's list was not found open";
    orvgui::SaveScreenshot(main, "custom_paper_basic_page");

    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    std::vector<std::string> listRows;
    driver.OnWindow(kTitle, [&](GtkWindow* window) {
        listRows = RowTexts(Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog));
        orvgui::SaveScreenshot(GTK_WIDGET(window), "custom_paper_list_names");
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
    driver.Start();
    dialog.DoModal();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(listRows, expected);
}

// Deleting the paper the queue has as its default (the companion program writes the paper of
// saved settings into the PPD's four paper defaults) hands the companion program a PPD whose
// defaults are the model's default paper, which libcups and cupstestppd accept.
TEST_F(CustomPaper, DeletingTheQueuesDefaultPaperLeavesValidDefaults)
{
    AddPaper(ppd, 457, "Label", 1, 100.0, 150.0);
    AddPaper(ppd, 458, "Card", 0, 101.6, 152.4);
    std::string text = orvtest::ReadWholeFile(ppd);
    // Each of the four default lines must end in "A4". The 2 replaced characters are "A4", put
    // after the keyword and space.
    for (const char* line :
         {"*DefaultPageSize: ", "*DefaultPageRegion: ", "*DefaultImageableArea: ", "*DefaultPaperDimension: "}) {
        const size_t at = text.find(std::string(line) + "A4\n");
        ASSERT_NE(at, std::string::npos) << line;
        text.replace(at + std::strlen(line), 2, "userpaper457");
    }
    ppd = ppds.WriteFile("default-label.ppd", text);
    Start();
    // Confirms that the model's own default, which the rewritten PPD should fall back to, is 9.
    ASSERT_EQ(Info()->dmDefault.dm.dmPaperSize, 9) << "the colour model's default paper is A4";
    // Label is also the paper of the working settings.
    Dm().dm.dmPaperSize = 457;
    CDlgCustom dialog(app->Window());
    orvgui::ModalDriver driver;
    driver.OnWindow(kTitle, [&](GtkWindow* window) {
        auto* list = Control<xListBox>(window, IDC_CUSTOMLIST_LIST, &dialog);
        // Selects Label, the first row, for Delete.
        list->SetCurSel(0);
        Click(window, IDC_CUSTOMLIST_DELETE, &dialog);
        orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
    });
    driver.Start();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Done());
    const std::string installed = orvtest::ReadWholeFile(CompanionCopy());
    EXPECT_TRUE(LinesWith(installed, "userpaper457").empty()) << installed;
    for (const char* line : {"*DefaultPageSize: A4", "*DefaultPageRegion: A4", "*DefaultImageableArea: A4",
                             "*DefaultPaperDimension: A4"}) {
        EXPECT_EQ(LinesWith(installed, line).size(), 1u) << line;
    }
    // libcups must read A4 as the default choice of the installed copy.
    EXPECT_EQ(orvtest::LibcupsDefaultChoice(CompanionCopy(), "PageSize"), "A4");
    bool ran = false;
    // An empty result means cupstestppd reported no failure; ran tells whether it could be run at
    // all.
    EXPECT_EQ(orvtest::CupstestppdFailure(CompanionCopy(), &ran), "");
    EXPECT_EQ(LinesWith(installed, "userpaper458/Card").size(), 4u) << "the other paper stays";
}

}  // namespace
