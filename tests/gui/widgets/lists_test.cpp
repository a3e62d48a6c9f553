// List boxes and combo boxes: rows, item data and the selection rules, with the notifications a
// programmatic selection raises.
#include <functional>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "gui/kit/GuiActions.h"
#include "gui/kit/RecordingOwner.h"
#include "gui/kit/Screenshot.h"
#include "gui/widgets/Widgets.h"

using orvgui::Notification;
using orvgui::Notify;
using orvgui::RecordingOwner;

namespace {

struct ListKind {
    const char* name;
    // The factory takes the owner that receives notifications. Both kinds are made with id 21,
    // which the expected SelectChanged entries repeat.
    std::function<xListBase*(xWidget*)> make;
};

const ListKind kKinds[] = {
    {"ListBox", [](xWidget* o) { return new xListBox(o, 21, "Printers"); }},
    {"ComboBox", [](xWidget* o) { return new xComboBox(o, 21); }},
};

// Each list lives in a shown window, as on a page.
struct ShownList {
    // The recorder is declared before list, so it is already built when kind.make passes its
    // address as the owner.
    explicit ShownList(const ListKind& kind) : window(nullptr), list(kind.make(&recorder))
    {
        window.Add(list.get());
        window.ShowAll();
        orvgui::PumpEvents();
    }
    ~ShownList() { gtk_widget_destroy(window.GetGtkWidget()); }
    void Fill(const std::vector<std::pair<const char*, int>>& rows)
    {
        // Each row's int is stored as pointer data with GINT_TO_POINTER and read back by comparing
        // pointers.
        for (const auto& row : rows) {
            list->AddString(row.first, GINT_TO_POINTER(row.second), 0);
        }
        // Clearing after the rows are added keeps only the notifications raised by the test's own
        // actions.
        recorder.Clear();
    }
    RecordingOwner recorder;
    xWindow window;
    std::unique_ptr<xListBase> list;
};

std::string TextOf(xListBase* pList, int nIndex)
{
    // GetText returns allocated text that is released with g_free after copying. A null pointer
    // becomes "(null)", so failures print something readable.
    char* pszText = pList->GetText(nIndex);
    std::string text = pszText != nullptr ? pszText : "(null)";
    g_free(pszText);
    return text;
}

TEST(ListRows, AddStringCountsFromZeroAgainAfterReset)
{
    for (const ListKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ShownList shown(kind);
        xListBase* pList = shown.list.get();
        for (int i = 0; i < 3; ++i) {
            // AddString returns the index of the new row: 0, 1, 2 here. After ResetContent the
            // next row is 0 again.
            EXPECT_EQ(pList->AddString(("row " + std::to_string(i)).c_str(), GINT_TO_POINTER(100 + i), 0), i);
        }
        EXPECT_EQ(pList->GetCount(), 3);
        EXPECT_EQ(TextOf(pList, 2), "row 2");
        EXPECT_EQ(pList->GetItemData(1), GINT_TO_POINTER(101));
        pList->ResetContent();
        EXPECT_EQ(pList->GetCount(), 0);
        EXPECT_EQ(pList->AddString("again", nullptr, 0), 0);
    }
}

TEST(ListRows, OperationsOnMissingRowsDoNothing)
{
    for (const ListKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ShownList shown(kind);
        shown.Fill({{"A4", 9}, {"Letter", 1}});
        xListBase* pList = shown.list.get();
        // Indexes below zero and from the row count (2) upward are all outside the rows: getters
        // return null and setters must touch nothing.
        for (int nIndex : {-5, -1, 2, 1000}) {
            SCOPED_TRACE(nIndex);
            EXPECT_EQ(pList->GetText(nIndex), nullptr);
            EXPECT_EQ(pList->GetItemData(nIndex), nullptr);
            pList->SetItemData(nIndex, GINT_TO_POINTER(77));
            pList->SetItemImage(nIndex, nullptr);
        }
        // Rows 0 and 1 keep their data, which shows the out-of-range SetItemData calls wrote
        // nowhere.
        EXPECT_EQ(pList->GetItemData(0), GINT_TO_POINTER(9));
        EXPECT_EQ(pList->GetItemData(1), GINT_TO_POINTER(1));
        EXPECT_EQ(pList->GetCount(), 2);
        pList->SetItemData(1, GINT_TO_POINTER(55));
        EXPECT_EQ(pList->GetItemData(1), GINT_TO_POINTER(55));
        // Neither the getters nor the setters raise a notification.
        EXPECT_TRUE(shown.recorder.Log().empty());
    }
}

// A row added without text has none and matches no text.
TEST(ListRows, RowWithoutTextHasNoneAndMatchesNothing)
{
    for (const ListKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ShownList shown(kind);
        // Row 0 has no text and row 1 has an empty text. SelectString("") matches only row 1, and
        // SelectString(nullptr) matches nothing and leaves no selection.
        shown.list->AddString(nullptr, GINT_TO_POINTER(1), 0);
        shown.list->AddString("", GINT_TO_POINTER(2), 0);
        EXPECT_EQ(shown.list->GetText(0), nullptr);
        EXPECT_EQ(shown.list->SelectString(""), 1);
        EXPECT_EQ(shown.list->SelectString(nullptr), -1);
        EXPECT_EQ(shown.list->GetCurSel(), -1);
    }
}

struct SelectCase {
    const char* name;
    // act performs the selection and returns what the call returned. nSelected is GetCurSel
    // afterwards. bNotifies says whether SelectChanged is expected on both kinds, before the
    // kind-specific additions below.
    std::function<int(xListBase*)> act;
    int nReturned;
    int nSelected;
    bool bNotifies;
};

// Rows: "A4" 9, "Letter" 1, "A4" 3, "Legal" 1; before each case row 3 ("Legal") is selected.
const SelectCase kSelectCases[] = {
    {"SetCurSelRow", [](xListBase* l) { return l->SetCurSel(1); }, 1, 1, true},
    {"SetCurSelSameRow", [](xListBase* l) { return l->SetCurSel(3); }, 3, 3, false},
    {"SetCurSelNone", [](xListBase* l) { return l->SetCurSel(-1); }, -1, -1, false},
    {"SelectStringFirstOfEqualRows", [](xListBase* l) { return l->SelectString("A4"); }, 0, 0, true},
    {"SelectStringMissingClears", [](xListBase* l) { return l->SelectString("B5"); }, -1, -1, false},
    {"SelectStringNullClears", [](xListBase* l) { return l->SelectString(nullptr); }, -1, -1, false},
    {"SelectItemDataFirstOfEqualData", [](xListBase* l) { return l->SelectItemData(GINT_TO_POINTER(1)); }, 1, 1, true},
    {"SelectItemDataMissingClears", [](xListBase* l) { return l->SelectItemData(GINT_TO_POINTER(4)); }, -1, -1, false},
};

TEST(ListSelection, SelectionRulesOfBothKinds)
{
    for (const ListKind& kind : kKinds) {
        for (const SelectCase& c : kSelectCases) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << c.name);
            ShownList shown(kind);
            shown.Fill({{"A4", 9}, {"Letter", 1}, {"A4", 3}, {"Legal", 1}});
            xListBase* pList = shown.list.get();
            // Every case starts from row 3 selected, and the recorder is cleared so that
            // selection's own notification is not counted.
            ASSERT_EQ(pList->SetCurSel(3), 3);
            shown.recorder.Clear();

            EXPECT_EQ(c.act(pList), c.nReturned);
            EXPECT_EQ(pList->GetCurSel(), c.nSelected);
            // Clearing a combo box's choice is a change GTK announces, and a list box announces
            // every cursor placement, also on the row it is on; a list box's unselect is not a
            // cursor move.
            bool bComboBox = kind.name == std::string("ComboBox");
            // For example, SetCurSel(3) on the row already selected notifies on a list box
            // (returned 3 ≥ 0) but not on a combo box. SetCurSel(-1) notifies on a combo box
            // (selection -1) but not on a list box (returned -1).
            bool bNotifies = c.bNotifies || (bComboBox && c.nSelected == -1) || (!bComboBox && c.nReturned >= 0);
            std::vector<Notification> expected;
            if (bNotifies) {
                expected.push_back({Notify::SelectChanged, 21});
            }
            EXPECT_EQ(shown.recorder.Log(), expected);

            // The selected text is allocated and freed below. With a selection it and the data
            // must equal the selected row's; with none, both are null.
            gchar* pszText = pList->GetCurSelText();
            if (c.nSelected >= 0) {
                EXPECT_EQ(std::string(pszText != nullptr ? pszText : "(null)"), TextOf(pList, c.nSelected));
                EXPECT_EQ(pList->GetCurSelData(), pList->GetItemData(c.nSelected));
            } else {
                EXPECT_EQ(pszText, nullptr);
                EXPECT_EQ(pList->GetCurSelData(), nullptr);
            }
            g_free(pszText);
        }
    }
}

TEST(ListSelection, IndexPastTheLastRowSelectsNothing)
{
    for (const ListKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ShownList shown(kind);
        shown.Fill({{"A4", 9}, {"Letter", 1}});
        // Index 2 is one past the last of two rows. Past-the-end and negative indexes alike return
        // -1 and leave nothing selected.
        EXPECT_EQ(shown.list->SetCurSel(2), -1);
        EXPECT_EQ(shown.list->SetCurSel(50), -1);
        EXPECT_EQ(shown.list->GetCurSel(), -1);
        EXPECT_EQ(shown.list->SetCurSel(-7), -1);
    }
}

TEST(ListSelection, ListBoxUnselectWithNothingSelectedChangesNothing)
{
    ShownList shown(kKinds[0]);
    shown.Fill({{"A4", 9}});
    // Only the list box is built here. Unselecting when nothing is selected returns -1 and raises
    // no notification.
    EXPECT_EQ(shown.list->SetCurSel(-1), -1);
    EXPECT_EQ(shown.list->GetCurSel(), -1);
    EXPECT_TRUE(shown.recorder.Log().empty());
}

// A user's choice in the list box (a cursor move by key) is read back like a programmatic one.
TEST(ListSelection, UsersCursorMoveIsTheSelection)
{
    ShownList shown(kKinds[0]);
    shown.Fill({{"A4", 9}, {"Letter", 1}, {"Legal", 5}});
    auto* pListBox = static_cast<xListBox*>(shown.list.get());
    ASSERT_EQ(pListBox->SetCurSel(0), 0);
    // The tree view takes keyboard focus, and the window is given focus so that the key press
    // reaches the tree view.
    gtk_widget_grab_focus(GTK_WIDGET(pListBox->GetTreeView()));
    orvgui::GiveFocus(shown.window.GetGtkWidget());
    shown.recorder.Clear();
    // Down moves the cursor from row 0 to row 1 ("Letter", data 1), raising exactly one
    // notification.
    orvgui::PressKey(shown.window.GetGtkWidget(), GDK_Down);
    EXPECT_EQ(pListBox->GetCurSel(), 1);
    EXPECT_EQ(pListBox->GetCurSelData(), GINT_TO_POINTER(1));
    EXPECT_EQ(shown.recorder.Log(), (std::vector<Notification>{{Notify::SelectChanged, 21}}));
}

TEST(ComboRows, PictureColumnHoldsTheRowsImage)
{
    ShownList shown(kKinds[1]);
    shown.Fill({{"Plain", 1}, {"Thick", 2}});
    GdkPixbuf* pPixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 12, 12);
    gdk_pixbuf_fill(pPixbuf, 0xff0000ff);
    // The image goes to row 1 only, and the test reads it back from that row's LIST_COLUMN_PIXBUF
    // column.
    shown.list->SetItemImage(1, pPixbuf);
    GtkTreeIter iter;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(shown.list->GetStore()), &iter, nullptr, 1));
    GdkPixbuf* pStored = nullptr;
    // gtk_tree_model_get returns a new reference for an object column, so pStored is unreferenced
    // separately from the test's own pixbuf.
    gtk_tree_model_get(GTK_TREE_MODEL(shown.list->GetStore()), &iter, LIST_COLUMN_PIXBUF, &pStored, -1);
    EXPECT_EQ(pStored, pPixbuf);
    if (pStored != nullptr) {
        g_object_unref(pStored);
    }
    g_object_unref(pPixbuf);
}

// A combo that cuts its texts at 40 average characters: the selected text is the tooltip exactly
// when it is drawn cut, which is a matter of its width, not of its number of characters. The text
// is selected before the combo is shown, so a combo given more width than it asks for (a wide
// window) drops the tooltip once it is allocated.
TEST(ComboRows, CutTextHasItsWholeTextAsTooltip)
{
    std::string fullwidth;
    for (int i = 0; i < 20; ++i) {
        fullwidth += "\xEF\xBC\xA1";  // U+FF21, a fullwidth A
    }
    // Twenty three-byte UTF-8 letters plus this 17-character suffix make 37 characters, fewer than
    // 40, yet the case expects a cut. This is the width-over-count rule in the comment above.
    fullwidth += " 100.0 x 150.0 mm";
    struct Case {
        const char* about;
        std::string text;
        int nWindowWidth;  // 0: the combo's own width
        bool bTip;
    };
    const Case cases[] = {
        {"a short name", "A4", 0, false},
        {"20 fullwidth letters (37 characters)", fullwidth, 0, true},
        {"a long ASCII name", std::string(62, 'W') + " 100.0 x 150.0 mm", 0, true},
        {"40 wide letters", std::string(40, 'W'), 0, true},
        {"47 narrow letters", std::string(47, 'i'), 0, false},
        {"20 fullwidth letters in a wide window", fullwidth, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        xWindow window(nullptr);
        // The combo is made without an owner, so no notifications are recorded. Its rows and
        // selection are set before it is added to the window.
        auto* pCombo = new xComboBox(nullptr, 21);
        pCombo->CutTextsAt(40);
        pCombo->AddString("A4", nullptr, 0);
        pCombo->AddString(c.text.c_str(), nullptr, 0);
        pCombo->SetCurSel(1);
        window.Add(pCombo);
        if (c.nWindowWidth > 0) {
            // Asking for a 1000-pixel window gives the combo more width than it requests once it
            // is allocated.
            gtk_widget_set_size_request(window.GetGtkWidget(), c.nWindowWidth, -1);
        }
        window.ShowAll();
        orvgui::PumpEvents();
        gchar* pszTip = gtk_widget_get_tooltip_text(pCombo->GetGtkWidget());
        if (c.bTip) {
            EXPECT_STREQ(pszTip, c.text.c_str());
        } else {
            EXPECT_EQ(pszTip, nullptr);
        }
        g_free(pszTip);
        if (c.text == fullwidth && c.nWindowWidth == 0) {
            // A screenshot is kept only for the fullwidth text drawn cut in a window of the
            // combo's own width.
            orvgui::SaveScreenshot(window.GetGtkWidget(), "combo-fullwidth-name-cut");
        }
        // Back to the short row: no tooltip.
        pCombo->SetCurSel(0);
        pszTip = gtk_widget_get_tooltip_text(pCombo->GetGtkWidget());
        EXPECT_EQ(pszTip, nullptr);
        g_free(pszTip);
        gtk_widget_destroy(window.GetGtkWidget());
        // The combo was created with new, so its wrapper is deleted after the window that held its
        // widget is destroyed.
        delete pCombo;
    }
}

}  // namespace
