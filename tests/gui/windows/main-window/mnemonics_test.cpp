// Every underscored label of the settings program, on each page of the main window and in each of its
// dialogs: Alt with the underlined letter must reach a control the user can act on, in the label's
// own row.
#include "gui/dlgcoloradj/DlgColorAdj.h"
#include "gui/kit/GuiActions.h"
#include "gui/kit/ModalDriver.h"
#include "gui/setup/SetupTestSupport.h"
#include "gui/widgets/xDialog.h"
#include "gui/windows/DlgAdvance.h"
#include "gui/windows/DlgBooklet.h"
#include "gui/windows/DlgCustom.h"
#include "gui/windows/DlgCustomCreate.h"
#include "gui/windows/DlgFitPage.h"
#include "gui/windows/DlgNup.h"
#include "gui/windows/DlgPoster.h"
#include "gui/windows/DlgZoom.h"
#include "gui/windows/main-window/GuiTestSupport.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::TestApp;
using setuptest::FakeCups;
using setuptest::InstallTree;
using setuptest::WriteSamplePpd;

const char kUtilityOfQueues[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

// A widget a mnemonic can act on; boxes, tables and labels cannot take the key.
bool IsControl(GtkWidget* pWidget)
{
    return GTK_IS_BUTTON(pWidget) || GTK_IS_ENTRY(pWidget) || GTK_IS_COMBO_BOX(pWidget) || GTK_IS_TREE_VIEW(pWidget) ||
           GTK_IS_RANGE(pWidget);
}

// The children of a table whose rows overlap [nTop, nBottom), but pExcept.
std::vector<GtkWidget*> TableCellsOfRows(GtkWidget* pTable, guint nTop, guint nBottom, GtkWidget* pExcept)
{
    std::vector<GtkWidget*> cells;
    GList* pChildren = gtk_container_get_children(GTK_CONTAINER(pTable));
    for (GList* it = pChildren; it != nullptr; it = it->next) {
        GtkWidget* pChild = GTK_WIDGET(it->data);
        guint nChildTop = 0;
        guint nChildBottom = 0;
        gtk_container_child_get(GTK_CONTAINER(pTable), pChild, "top-attach", &nChildTop, "bottom-attach", &nChildBottom,
                                NULL);
        if (pChild != pExcept && nChildTop < nBottom && nChildBottom > nTop) {
            cells.push_back(pChild);
        }
    }
    g_list_free(pChildren);
    return cells;
}

// The widgets of the label's row: the other cells of its table row, the other widgets of its
// horizontal box, or the contents of the frame it labels. A label alone in its row heads the row
// under it: the next table row, or the next widget of its vertical box. Empty for a label placed
// otherwise.
std::vector<GtkWidget*> RowOf(GtkWidget* pLabel)
{
    GtkWidget* pCell = pLabel;
    GtkWidget* pParent = gtk_widget_get_parent(pCell);
    while (GTK_IS_ALIGNMENT(pParent) || GTK_IS_EVENT_BOX(pParent)) {
        pCell = pParent;
        pParent = gtk_widget_get_parent(pCell);
    }
    std::vector<GtkWidget*> row;
    if (GTK_IS_FRAME(pParent) && gtk_frame_get_label_widget(GTK_FRAME(pParent)) == pCell) {
        if (GtkWidget* pChild = gtk_bin_get_child(GTK_BIN(pParent))) {
            row.push_back(pChild);
        }
    } else if (GTK_IS_TABLE(pParent)) {
        guint nTop = 0;
        guint nBottom = 0;
        gtk_container_child_get(GTK_CONTAINER(pParent), pCell, "top-attach", &nTop, "bottom-attach", &nBottom, NULL);
        row = TableCellsOfRows(pParent, nTop, nBottom, pCell);
        if (row.empty()) {
            row = TableCellsOfRows(pParent, nBottom, nBottom + 1, pCell);
        }
    } else if (GTK_IS_BOX(pParent)) {
        GList* pChildren = gtk_container_get_children(GTK_CONTAINER(pParent));
        GList* pOwn = g_list_find(pChildren, pCell);
        if (GTK_IS_HBOX(pParent)) {
            for (GList* it = pChildren; it != nullptr; it = it->next) {
                if (it != pOwn) {
                    row.push_back(GTK_WIDGET(it->data));
                }
            }
        } else if (pOwn != nullptr && pOwn->next != nullptr) {
            row.push_back(GTK_WIDGET(pOwn->next->data));
        }
        g_list_free(pChildren);
    }
    return row;
}

// What is wrong with an underscored label's mnemonic; "" when its letter reaches a shown control
// of its own row (RowOf) that is sensitive whenever the label is.
std::string MnemonicFault(GtkWidget* pLabel)
{
    GtkWidget* pTarget = gtk_label_get_mnemonic_widget(GTK_LABEL(pLabel));
    // A button's own label, and a notebook's tab label, are activated by GTK through the button or
    // the notebook.
    for (GtkWidget* p = gtk_widget_get_parent(pLabel); p != nullptr; p = gtk_widget_get_parent(p)) {
        if (GTK_IS_BUTTON(p)) {
            return pTarget == nullptr || pTarget == p ? "" : "points away from its own button";
        }
    }
    if (GTK_IS_NOTEBOOK(gtk_widget_get_parent(pLabel)) && pTarget == nullptr) {
        return "";
    }
    if (pTarget == nullptr) {
        return "points at nothing";
    }
    if (!IsControl(pTarget)) {
        return std::string("points at a ") + G_OBJECT_TYPE_NAME(pTarget);
    }
    if (!orvgui::IsShownOnScreen(pTarget)) {
        return "points at a hidden control";
    }
    if (gtk_widget_is_sensitive(pLabel) && !gtk_widget_is_sensitive(pTarget)) {
        return "points at an insensitive control";
    }
    const std::vector<GtkWidget*> row = RowOf(pLabel);
    if (row.empty()) {
        return std::string("stands alone in a ") + G_OBJECT_TYPE_NAME(gtk_widget_get_parent(pLabel));
    }
    for (GtkWidget* pCell : row) {
        if (pCell == pTarget || gtk_widget_is_ancestor(pTarget, pCell)) {
            return "";
        }
    }
    return "points outside its row";
}

// The shown underscored labels below pRoot whose mnemonic is at fault, each as "text: fault"; and
// how many underscored labels were looked at.
std::vector<std::string> MnemonicFaults(GtkWidget* pRoot, int* pnLooked)
{
    std::vector<std::string> faults;
    *pnLooked = 0;
    for (GtkWidget* pWidget : orvgui::AllWidgets(pRoot)) {
        if (!GTK_IS_LABEL(pWidget) || !gtk_label_get_use_underline(GTK_LABEL(pWidget)) ||
            gtk_label_get_mnemonic_keyval(GTK_LABEL(pWidget)) == GDK_VoidSymbol || !orvgui::IsShownOnScreen(pWidget)) {
            continue;
        }
        ++*pnLooked;
        const std::string fault = MnemonicFault(pWidget);
        if (!fault.empty()) {
            faults.push_back(std::string(gtk_label_get_label(GTK_LABEL(pWidget))) + ": " + fault);
        }
    }
    return faults;
}

struct Mnemonics : ::testing::Test {
    InstallTree tree;
    orvtest::ScratchDir ppds;
    std::unique_ptr<FakeCups> cups;
    std::unique_ptr<TestApp> app;

    void SetUp() override
    {
        cups = std::make_unique<FakeCups>(
            std::vector<setuptest::FakeDest>{{"colour", WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtilityOfQueues)},
                                             {"mono", WriteSamplePpd(ppds, "GM4150", "mono.ppd", kUtilityOfQueues)},
                                             {"small", WriteSamplePpd(ppds, "GM1000", "small.ppd", kUtilityOfQueues)}});
        ASSERT_NE(cups->Table()->handle, nullptr);
        app = std::make_unique<TestApp>(*cups->Table());
        ASSERT_NE(app->Start(), 0);
        ASSERT_NE(app->Window(), nullptr);
    }
    void TearDown() override
    {
        app.reset();
        cups.reset();
    }
    void Load(const char* queue)
    {
        app->Window()->GetPrinterList()->SelectString(queue);
        guitest::Pump();
        ASSERT_STREQ(app->Window()->GetLoadedName(), queue);
    }
};

// A window of the program: the main window (its pages) when open is empty, else a dialog opened
// over the main window.
struct WindowCase {
    const char* about;
    const char* queue;
    std::function<std::unique_ptr<xDialog>(CMainWin*)> open;
};

template <typename Dialog>
std::unique_ptr<xDialog> OpenOver(CMainWin* pWin)
{
    return std::make_unique<Dialog>(pWin);
}

TEST_F(Mnemonics, EveryUnderscoredLabelReachesAControlOfItsRow)
{
    const WindowCase cases[] = {
        {"main window, colour model", "colour", nullptr},
        {"main window, monochrome model", "mono", nullptr},
        {"main window, small model", "small", nullptr},
        {"pages per sheet", "colour", OpenOver<CDlgNup>},
        {"booklet", "colour", OpenOver<CDlgBooklet>},
        {"fit to output paper size", "colour", OpenOver<CDlgFitPage>},
        {"zoom", "colour", OpenOver<CDlgZoom>},
        {"poster", "colour", OpenOver<CDlgPoster>},
        {"output options", "colour", OpenOver<CDlgAdvance>},
        {"custom paper list", "colour", OpenOver<CDlgCustom>},
        {"custom paper", "colour", OpenOver<CDlgCustomCreate>},
        {"colour adjustment", "colour",
         [](CMainWin* pWin) -> std::unique_ptr<xDialog> {
             return std::make_unique<CDlgColorAdj>(pWin, pWin->GetDialogInfo());
         }},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.about);
        Load(c.queue);
        int nLooked = 0;
        if (!c.open) {
            EXPECT_EQ(MnemonicFaults(app->Window()->GetGtkWidget(), &nLooked), std::vector<std::string>{});
            EXPECT_GT(nLooked, 0);
            continue;
        }
        std::unique_ptr<xDialog> dialog = c.open(app->Window());
        const std::string title = gtk_window_get_title(GTK_WINDOW(dialog->GetGtkWidget()));
        orvgui::ModalDriver driver;
        driver.OnWindow(title, [&](GtkWindow* pWindow) {
            EXPECT_EQ(MnemonicFaults(GTK_WIDGET(pWindow), &nLooked), std::vector<std::string>{});
            orvgui::PressKey(GTK_WIDGET(pWindow), GDK_Escape);
        });
        driver.Start();
        dialog->DoModal();
        EXPECT_TRUE(driver.Done());
        EXPECT_GT(nLooked, 0);
        dialog.reset();
        guitest::Pump();
    }
}

}  // namespace
