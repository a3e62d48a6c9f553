/*
 * Sets up the layout-dialog tests. SetUp writes the sample and variant queue PPDs, starts a fake
 * print system over them and then the settings program's main window, and TearDown destroys these
 * in reverse order. A test calls Load to pick a queue, then Run to drive a dialog's modal loop.
 * Inside that loop a callback registered on the modal driver acts on the shown window through the
 * static helpers and ends it as the given Ending says. The helpers fire real GTK signals and pump
 * events so handlers run before the next check, and the query helpers answer false or a sentinel
 * for a null widget.
 */
#include "gui/windows/layout-dialogs/LayoutDialogFixture.h"

#include "gui/kit/GuiActions.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/xDialog.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xImage.h"
#include "gui/widgets/xList.h"
#include "gui/widgets/xWidget.h"
#include "gui/kit/ModalDriver.h"
#include "support/WholeFile.h"

#include <filesystem>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace layouttest {

namespace {

// Extra PPD text passed to every sample PPD written here, both the three plain queues and each
// variant's source PPD.
const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

// A queue PPD of the colour model that names another model data file, and that file copied into
// the install tree's data directory.
std::string VariantQueuePpd(const setuptest::InstallTree& tree, const orvtest::ScratchDir& dir, const std::string& name,
                            const std::string& compiledModel)
{
    // Copies the compiled model under <name>.pcsp, overwriting any file already there, writes a
    // colour-model sample PPD as <name>-src.ppd, and points the first quoted "GC7350.pcsp" in it
    // at the copy; for name "limits" the queue PPD limits.ppd names "limits.pcsp", and what
    // WriteFile returns for it is returned.
    const std::string modelFile = name + ".pcsp";
    std::filesystem::copy_file(compiledModel, tree.DataDir() + "/" + modelFile,
                               std::filesystem::copy_options::overwrite_existing);
    std::string text = orvtest::ReadWholeFile(setuptest::WriteSamplePpd(dir, "GC7350", name + "-src.ppd", kUtility));
    const std::string from = "\"GC7350.pcsp\"";
    text.replace(text.find(from), from.size(), "\"" + modelFile + "\"");
    return dir.WriteFile(name + ".ppd", text);
}

}  // namespace

// A value outside the enum matches no case and falls through to "?".
const char* EndingName(Ending ending)
{
    switch (ending) {
    case Ending::Ok:
        return "OK";
    case Ending::Cancel:
        return "Cancel";
    case Ending::Escape:
        return "Escape";
    case Ending::WindowManager:
        return "window-manager close";
    }
    return "?";
}

const std::vector<Ending>& NonOkEndings()
{
    // Built once on the first call, so the returned reference stays valid for the whole run; Ok is
    // the only ending left out.
    static const std::vector<Ending> endings = {Ending::Cancel, Ending::Escape, Ending::WindowManager};
    return endings;
}

void LayoutDialogs::SetUp()
{
    // The install tree and PPD directory come first because VariantQueuePpd copies model files
    // into the tree's data directory, and all five PPDs must be written before FakeCups is built
    // over them.
    m_tree = std::make_unique<setuptest::InstallTree>();
    m_ppds = std::make_unique<orvtest::ScratchDir>();
    std::vector<setuptest::FakeDest> dests = {
        {"colour", setuptest::WriteSamplePpd(*m_ppds, "GC7350", "colour.ppd", kUtility)},
        {"mono", setuptest::WriteSamplePpd(*m_ppds, "GM4150", "mono.ppd", kUtility)},
        {"small", setuptest::WriteSamplePpd(*m_ppds, "GM1000", "small.ppd", kUtility)},
        {"limits", VariantQueuePpd(*m_tree, *m_ppds, "limits", ORV_LAYOUT_LIMITS_MODEL)},
        {"nolimits", VariantQueuePpd(*m_tree, *m_ppds, "nolimits", ORV_LAYOUT_NOLIMITS_MODEL)},
    };
    m_cups = std::make_unique<setuptest::FakeCups>(std::move(dests));
    // A fatal assertion here stops SetUp and gtest then skips the test body; TearDown still runs
    // and resets whatever was made.
    ASSERT_NE(m_cups->Table()->handle, nullptr);
    m_app = std::make_unique<guitest::TestApp>(*m_cups->Table());
    ASSERT_NE(m_app->Start(), 0);
    ASSERT_NE(Win(), nullptr);
}

void LayoutDialogs::TearDown()
{
    // Reverse order of SetUp: the app was built over the fake print system's table, so it goes
    // before that table's owner, and the directories go last.
    m_app.reset();
    m_cups.reset();
    m_ppds.reset();
    m_tree.reset();
}

void LayoutDialogs::Load(const std::string& queue)
{
    // Selecting the queue's row makes the main window load it, and Pump lets those handlers run
    // before the loaded name is checked; the ASSERTs return only from Load, so the caller keeps
    // running after a failed load.
    Win()->GetPrinterList()->SelectString(queue.c_str());
    guitest::Pump();
    ASSERT_STREQ(Win()->GetLoadedName(), queue.c_str());
    ASSERT_NE(Info(), nullptr);
}

int LayoutDialogs::Run(xDialog& dialog, const std::string& title, const std::function<void(GtkWidget*)>& act,
                       Ending ending)
{
    // The callback is registered and the driver started before DoModal, because DoModal blocks in
    // the dialog's modal loop; the driver fires the callback inside that loop once a window with
    // this title appears, and an empty act means the dialog is only ended.
    orvgui::ModalDriver driver;
    driver.OnWindow(title, [&](GtkWindow* pWindow) {
        GtkWidget* pDialog = GTK_WIDGET(pWindow);
        if (act) {
            act(pDialog);
        }
        switch (ending) {
        case Ending::Ok:
            orvgui::ClickResponse(pDialog, IDOK);
            break;
        case Ending::Cancel:
            orvgui::ClickResponse(pDialog, IDCANCEL);
            break;
        case Ending::Escape:
            orvgui::PressKey(pDialog, GDK_Escape);
            break;
        case Ending::WindowManager:
            orvgui::CloseByWindowManager(pDialog);
            break;
        }
    });
    driver.Start();
    const int nResult = dialog.DoModal();
    // Fails when no window with the title was handled, for instance on a title mismatch; the Pump
    // after it drains events left over from closing the window.
    EXPECT_TRUE(driver.Done());
    guitest::Pump();
    return nResult;
}

xWidget* LayoutDialogs::FindOwned(GtkWidget* pWindow, const xDialog& dialog, int nID)
{
    // Passing the dialog restricts the search to the controls the dialog owns.
    return orvgui::FindControl(pWindow, nID, &dialog);
}

void LayoutDialogs::Click(xWidget* pButton)
{
    ASSERT_NE(pButton, nullptr);
    // Emits the real clicked signal, then pumps events so the dialog's handlers have updated its
    // state before the caller checks it.
    gtk_button_clicked(GTK_BUTTON(pButton->GetGtkWidget()));
    orvgui::PumpEvents();
}

void LayoutDialogs::SetSpin(xSpinButton* pSpin, double dValue)
{
    ASSERT_NE(pSpin, nullptr);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(pSpin->GetGtkWidget()), dValue);
    orvgui::PumpEvents();
}

void LayoutDialogs::ChooseValue(xComboBox* pCombo, long lValue)
{
    ASSERT_NE(pCombo, nullptr);
    // Combo rows carry their values as item-data pointers, so the value is widened through
    // intptr_t to match; ChooseValue(pUnit, 8) picks the row whose data is 8, and a negative row
    // means no row carries that value.
    const int nRow = pCombo->FindItemData(reinterpret_cast<gpointer>(static_cast<intptr_t>(lValue)));
    ASSERT_GE(nRow, 0) << "no row carries " << lValue;
    gtk_combo_box_set_active(GTK_COMBO_BOX(pCombo->GetGtkWidget()), nRow);
    orvgui::PumpEvents();
}

long LayoutDialogs::SelectedValue(xComboBox* pCombo)
{
    // -1 stands for a null combo or for no selected row.
    if (pCombo == nullptr || pCombo->GetCurSel() < 0) {
        return -1;
    }
    return static_cast<long>(reinterpret_cast<intptr_t>(pCombo->GetCurSelData()));
}

bool LayoutDialogs::Active(xWidget* pToggle)
{
    // Each of these queries answers false for a null widget rather than failing.
    return pToggle != nullptr && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pToggle->GetGtkWidget()));
}

bool LayoutDialogs::Visible(xWidget* pWidget)
{
    return pWidget != nullptr && GTK_WIDGET_VISIBLE(pWidget->GetGtkWidget());
}

bool LayoutDialogs::Sensitive(xWidget* pWidget)
{
    return pWidget != nullptr && GTK_WIDGET_SENSITIVE(pWidget->GetGtkWidget());
}

int LayoutDialogs::PictureOf(xWidget* pToggle)
{
    // -1 marks a null toggle; 0 marks no image child, an image not holding a pixbuf, or a pixbuf
    // that matches no built-in id.
    if (pToggle == nullptr) {
        return -1;
    }
    GtkWidget* pImage = orvgui::FindWidgetOfType(pToggle->GetGtkWidget(), GTK_TYPE_IMAGE);
    if (pImage == nullptr || gtk_image_get_storage_type(GTK_IMAGE(pImage)) != GTK_IMAGE_PIXBUF) {
        return 0;
    }
    GdkPixbuf* pShown = gtk_image_get_pixbuf(GTK_IMAGE(pImage));
    // Compares pixbuf pointers, not pixels, so a toggle matches only when it shows the very pixbuf
    // that BuiltinImageOrNull returns for an id in [2200, 2300).
    for (int nID = 2200; nID < 2300; ++nID) {
        if (pShown != nullptr && BuiltinImageOrNull(nID) == pShown) {
            return nID;
        }
    }
    return 0;
}

std::vector<std::string> LayoutDialogs::Labels(GtkWidget* pWindow)
{
    return orvgui::LabelTexts(pWindow);
}

}  // namespace layouttest

namespace layouttest {

::testing::AssertionResult SameRecord(const DRVDEVMODE& actual, const DRVDEVMODE& expected)
{
    // Pins the record size so that a change to DRVDEVMODE's size stops the build instead of
    // comparing a different span.
    static_assert(sizeof(DRVDEVMODE) == 1232);
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    // Stops at the first differing byte; the message gives its index, that index minus 96 as the
    // private offset, and both byte values, while records equal in every byte give success.
    for (size_t i = 0; i < sizeof(DRVDEVMODE); ++i) {
        if (a[i] != e[i]) {
            return ::testing::AssertionFailure()
                   << "the records differ first at byte " << i << " (private offset " << static_cast<long>(i) - 96
                   << "): " << int(a[i]) << " vs " << int(e[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace layouttest
