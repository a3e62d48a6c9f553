/*
 * Sets up and drives the main window for the Quality page tests. StartOn writes the four sample
 * PPDs into a scratch directory, builds a fake CUPS system over them, starts the test application
 * on that system's table and loads the queue it was given. TearDown destroys the application
 * before the fake system. The free helpers pick a combo row by its item data and emit the same
 * change a user's pick does. They also read each row's item data and its built-in picture, and
 * check whether a widget and all its parents are shown or sensitive.
 */
#include "gui/windows/quality/QualityFixture.h"

#include "gui/kit/GuiActions.h"
#include "gui/widgets/BuiltinTables.h"
#include "support/WholeFile.h"

namespace qualitytest {

namespace {

// Passed to every sample PPD written here, the photo queue's source included, so all four queues
// get the same extra line.
const char kUtility[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

// The colour model's PPD with a third colour mode beside Grayscale and Color.
std::string PhotoModePpd(const orvtest::ScratchDir& dir)
{
    // The photo queue starts from the colour model's PPD as written for the other queues, then
    // gets one more ColorMode choice.
    std::string text = orvtest::ReadWholeFile(setuptest::WriteSamplePpd(dir, "GC7350", "photo-src.ppd", kUtility));
    const std::string anchor = "*ColorMode Color/Color: \"%% ID=2\"\n";
    // If the Color choice line is missing, the EXPECT fails but the file is still written
    // unchanged, so the photo queue exists without mode 3.
    const size_t at = text.find(anchor);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
        // Inserted right after the Color line, so the new choice follows Grayscale and Color in
        // the PPD's order.
        text.insert(at + anchor.size(), "*ColorMode Photo/Photo: \"%% ID=3\"\n");
    }
    return dir.WriteFile("photo.ppd", text);
}

}  // namespace

void SetupWindow::StartOn(const std::string& queue)
{
    // The application is built over this object's table, so cups must outlive app; TearDown resets
    // them in that order.
    cups = std::make_unique<setuptest::FakeCups>(
        std::vector<setuptest::FakeDest>{{"colour", setuptest::WriteSamplePpd(ppds, "GC7350", "colour.ppd", kUtility)},
                                         {"mono", setuptest::WriteSamplePpd(ppds, "GM4150", "mono.ppd", kUtility)},
                                         {"photo", PhotoModePpd(ppds)},
                                         {"small", setuptest::WriteSamplePpd(ppds, "GM1000", "small.ppd", kUtility)}});
    ASSERT_NE(cups->Table()->handle, nullptr);
    app = std::make_unique<guitest::TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    ASSERT_NE(Win(), nullptr);
    // Only other queues are picked from the printer list; for "colour" the name check below is
    // what confirms that the start loaded it.
    if (queue != "colour") {
        Win()->GetPrinterList()->SelectString(queue.c_str());
        // Lets the selection's handlers run and load the queue before its name is checked.
        guitest::Pump();
    }
    ASSERT_STREQ(Win()->GetLoadedName(), queue.c_str());
    ASSERT_NE(Info(), nullptr);
    ASSERT_NE(Page(), nullptr);
}

void SetupWindow::TearDown()
{
    // The application goes first because it still refers to the fake system's table.
    app.reset();
    cups.reset();
}

CTabQuality* SetupWindow::Page() const
{
    // Null if the quality page is not a CTabQuality; StartOn asserts against that.
    return dynamic_cast<CTabQuality*>(Win()->GetTabs()->GetPage(CMainTabs::PAGE_QUALITY));
}

void SetupWindow::ShowQualityPage() const
{
    // Pumping lets the notebook's page-switch handlers run before the caller looks at the page.
    Page()->Activate();
    guitest::Pump();
}

void Choose(xComboBox* pCombo, long lValue)
{
    ASSERT_NE(pCombo, nullptr);
    // Rows keep their value as a pointer, so the value is cast the same way; a negative row means
    // no row carries it.
    const int row = pCombo->FindItemData(reinterpret_cast<gpointer>(static_cast<intptr_t>(lValue)));
    ASSERT_GE(row, 0) << "no row carries " << lValue;
    // Setting the active row emits the combo's changed signal, as a user's pick does; the pump
    // runs its handlers.
    gtk_combo_box_set_active(GTK_COMBO_BOX(pCombo->GetGtkWidget()), row);
    guitest::Pump();
}

std::vector<long> RowValues(xListBase* pList)
{
    std::vector<long> values;
    // A null list gives an empty vector.
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        values.push_back(static_cast<long>(reinterpret_cast<intptr_t>(pList->GetItemData(i))));
    }
    return values;
}

std::vector<int> RowPictures(xListBase* pList, const std::vector<int>& candidates)
{
    std::vector<int> pictures;
    // Unlike RowValues, this needs a non-null list.
    GtkTreeModel* model = GTK_TREE_MODEL(pList->GetStore());
    for (int i = 0; i < pList->GetCount(); ++i) {
        GtkTreeIter iter;
        gtk_tree_model_iter_nth_child(model, &iter, nullptr, i);
        GdkPixbuf* pixbuf = nullptr;
        // gtk_tree_model_get hands back its own reference to an object column, which is dropped
        // below.
        gtk_tree_model_get(model, &iter, LIST_COLUMN_PIXBUF, &pixbuf, -1);
        // 0 marks a row with no picture and -1 a picture that matches no candidate. For example,
        // with candidates {2300, 2301}, a row showing image 2301 gives 2301 and a row showing some
        // other picture gives -1.
        int found = pixbuf != nullptr ? -1 : 0;
        for (int id : candidates) {
            // The match is by pointer, so a row counts only if it holds the very pixbuf the
            // built-in table returns.
            if (pixbuf != nullptr && pixbuf == GetBuiltinImage(static_cast<unsigned short>(id))) {
                found = id;
            }
        }
        if (pixbuf != nullptr) {
            g_object_unref(pixbuf);
        }
        pictures.push_back(found);
    }
    return pictures;
}

bool IsDrawn(xWidget* pWidget)
{
    // Walks up through each parent; one hidden ancestor is enough to make the widget undrawn.
    for (GtkWidget* w = pWidget != nullptr ? pWidget->GetGtkWidget() : nullptr; w != nullptr; w = w->parent) {
        if (!GTK_WIDGET_VISIBLE(w)) {
            return false;
        }
    }
    // A null widget skips the loop and gives false.
    return pWidget != nullptr;
}

bool IsEffectivelySensitive(xWidget* pWidget)
{
    // GTK's sensitivity test already takes the parents' sensitivity into account.
    return pWidget != nullptr && GTK_WIDGET_IS_SENSITIVE(pWidget->GetGtkWidget());
}

}  // namespace qualitytest
