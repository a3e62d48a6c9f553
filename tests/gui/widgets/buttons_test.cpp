// Buttons and toggles: when they notify, what they are built from, and the labels' mnemonics.
#include <functional>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "gui/kit/GuiActions.h"
#include "gui/kit/RecordingOwner.h"
#include "gui/widgets/Widgets.h"

using orvgui::Notification;
using orvgui::Notify;
using orvgui::RecordingOwner;

namespace {

// A 16 x 16 picture made in the test, standing for a built-in one.
GdkPixbuf* NewTestPixbuf()
{
    // The pixbuf has no alpha channel and 8 bits per sample. NewTestPixbuf hands its one reference
    // to the caller, who must unref it, as PixbufAndEmptyImages does at its end.
    GdkPixbuf* pPixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
    gdk_pixbuf_fill(pPixbuf, 0x3060a0ff);
    return pPixbuf;
}

// Pairs a trace name with a factory that builds one toggle kind, with id 8 and the given owner.
// The caller takes the returned button and deletes it; here a unique_ptr does that.
struct ToggleKind {
    const char* name;
    std::function<xButtonBase*(xWidget*)> make;
};

const ToggleKind kToggleKinds[] = {
    {"ToggleButton", [](xWidget* o) { return new xToggleButton(o, 8, "_Toggle", 0); }},
    {"CheckBox", [](xWidget* o) { return new xCheckBox(o, 8, "_Check"); }},
    // The second radio of a group starts inactive; selecting it is a change.
    {"RadioBoxOfAGroup",
     [](xWidget* o) {
         // The group's first radio is held in a function-local static so that it outlives the call
         // while the returned radio is still in its group. Each call deletes the previous leader
         // before it makes a new one. The leader has no owner, so when its state changes nothing
         // is recorded, and the log shows only the tested radio with id 8.
         static xRadioBox* s_pFirst = nullptr;
         delete s_pFirst;
         s_pFirst = new xRadioBox(nullptr, 1, "_First", nullptr);
         return new xRadioBox(o, 8, "_Radio", s_pFirst);
     }},
};

// SetCheck notifies inside the call exactly when the state changes.
TEST(ToggleNotifications, SetCheckNotifiesOnlyOnAChange)
{
    for (const ToggleKind& kind : kToggleKinds) {
        SCOPED_TRACE(kind.name);
        RecordingOwner recorder;
        std::unique_ptr<xButtonBase> button(kind.make(&recorder));
        // Every kind starts inactive except a lone radio button, which is its group's active one.
        int bStart = button->GetCheck();
        // bOther is the opposite of the starting state, so the test works whichever way a kind
        // starts.
        int bOther = bStart ? 0 : 1;
        struct Step {
            int bSet;
            bool bNotifies;
        };
        // For a toggle button that starts at 0 the steps are SetCheck(0), which is silent;
        // SetCheck(1), which sends one BtnClicked with id 8; and SetCheck(1) again, which is
        // silent because nothing changes.
        const Step steps[] = {{bStart, false}, {bOther, true}, {bOther, false}};
        for (const Step& step : steps) {
            // The log is cleared before each step so that it holds only the notifications of that
            // one SetCheck.
            recorder.Clear();
            button->SetCheck(step.bSet);
            EXPECT_EQ(button->GetCheck(), step.bSet);
            std::vector<Notification> expected;
            if (step.bNotifies) {
                expected.push_back({Notify::BtnClicked, 8});
            }
            // The whole log is compared, not a count, so a notification of any other kind or id
            // also fails the step.
            EXPECT_EQ(recorder.Log(), expected) << "SetCheck(" << step.bSet << ")";
        }
    }
}

TEST(ToggleNotifications, SetCheckSilentlyNeverNotifies)
{
    RecordingOwner recorder;
    xToggleButton toggle(&recorder, 4, "_Silent", 0);
    // The sequence sets 1 twice and then alternates, so both unchanged and changed states are
    // covered, and neither may notify.
    for (int bSet : {1, 1, 0, 1, 0}) {
        toggle.SetCheckSilently(bSet);
        EXPECT_EQ(toggle.GetCheck(), bSet);
    }
    EXPECT_TRUE(recorder.Log().empty());
    // Afterwards the toggle notifies again.
    toggle.SetCheck(1);
    // One BtnClicked with id 4 and nothing else shows that the earlier silent calls left no
    // lasting silence behind.
    EXPECT_EQ(recorder.Log(), (std::vector<Notification>{{Notify::BtnClicked, 4}}));
}

TEST(RadioGroup, SelectingOneRadioNotifiesBothThatChanged)
{
    RecordingOwner recorder;
    // A radio built with a null group starts its own group and is active. The second and third
    // radios join it by being given &first.
    xRadioBox first(&recorder, 1, "_First", nullptr);
    xRadioBox second(&recorder, 2, "_Second", &first);
    xRadioBox third(&recorder, 3, "_Third", &first);
    EXPECT_EQ(first.GetCheck(), 1);
    // Construction may already have logged changes; clearing here keeps only what the switch to
    // the third radio sends.
    recorder.Clear();
    // Only the first and third radios change here. The second stays inactive, so it must not
    // appear in the log.
    third.SetCheck(1);
    EXPECT_EQ(first.GetCheck(), 0);
    EXPECT_EQ(third.GetCheck(), 1);
    // GTK switches the old one off before the new one on.
    EXPECT_EQ(recorder.Log(), (std::vector<Notification>{{Notify::BtnClicked, 1}, {Notify::BtnClicked, 3}}));
}

// What a push button holds: a mnemonic label alone, or a picture with the text beside it.
TEST(ButtonContent, LabelImageAndStockMakeTheRightChildren)
{
    // Each case gives the label and stock id passed to xButton, plus what is expected inside the
    // button: a bare label, a picture-and-text box, a stock image, or any mix of these.
    struct Case {
        const char* name;
        const char* label;
        const char* stock;
        bool bImage;
        bool bExpectLabelOnly;  // the button's own label, no box
        bool bExpectBox;        // picture and text side by side
        bool bExpectStockImage;
    };
    const Case cases[] = {
        {"LabelOnly", "_Apply", nullptr, false, true, false, false},
        {"StockAndLabel", "_Print", GTK_STOCK_PRINT, false, false, true, true},
        {"StockOnly", nullptr, GTK_STOCK_PRINT, false, false, false, true},
        {"NothingAtAll", nullptr, nullptr, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same constructor covers all four cases; only the label and stock arguments differ.
        xButton button(nullptr, 1, c.label, 0, c.stock);
        GtkWidget* pChild = gtk_bin_get_child(GTK_BIN(button.GetGtkWidget()));
        if (c.bExpectLabelOnly) {
            ASSERT_TRUE(pChild != nullptr && GTK_IS_LABEL(pChild));
            // The underscore is dropped from the shown text and marks the next letter as the
            // mnemonic, which GTK reports as the lower-case keyval 'a'.
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(pChild)), "Apply");
            EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(pChild)), guint('a'));
        }
        // This check runs for every case, so LabelOnly, StockOnly and NothingAtAll must all have
        // no box as the button's child.
        EXPECT_EQ(pChild != nullptr && GTK_IS_HBOX(pChild), c.bExpectBox);
        // FindWidgetOfType searches the button's widget tree and returns null when no image is
        // found, which the next check needs to see for LabelOnly and NothingAtAll.
        GtkWidget* pImage = orvgui::FindWidgetOfType(button.GetGtkWidget(), GTK_TYPE_IMAGE);
        EXPECT_EQ(pImage != nullptr, c.bExpectStockImage);
        if (pImage != nullptr) {
            gchar* pszStock = nullptr;
            // GTK owns the returned stock id string, so it is compared and not freed.
            gtk_image_get_stock(GTK_IMAGE(pImage), &pszStock, nullptr);
            EXPECT_STREQ(pszStock, c.stock);
        }
        if (c.bExpectBox) {
            // Exactly one label may sit beside the picture, and its text is shown without the
            // underscore.
            std::vector<std::string> texts = orvgui::LabelTexts(button.GetGtkWidget());
            EXPECT_EQ(texts, std::vector<std::string>{"Print"});
        }
    }
}

// Only a toggle button built with an image owns one; SetImage changes nothing elsewhere.
TEST(ButtonContent, SetImageOnlyChangesAnOwnedImage)
{
    // This push button's image comes from a stock id. SetImage(7) must leave its storage type as
    // stock.
    xButton push(nullptr, 1, "_Push", 0, GTK_STOCK_OK);
    push.SetImage(7);
    GtkWidget* pImage = orvgui::FindWidgetOfType(push.GetGtkWidget(), GTK_TYPE_IMAGE);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(gtk_image_get_storage_type(GTK_IMAGE(pImage)), GTK_IMAGE_STOCK);

    // A toggle button built with image id 0 has no picture, and SetImage must not add one.
    xToggleButton plain(nullptr, 2, "_Plain", 0);
    plain.SetImage(7);
    EXPECT_EQ(orvgui::FindWidgetOfType(plain.GetGtkWidget(), GTK_TYPE_IMAGE), nullptr);

    xCheckBox check(nullptr, 3, "_Check");
    check.SetImage(7);
    EXPECT_EQ(orvgui::FindWidgetOfType(check.GetGtkWidget(), GTK_TYPE_IMAGE), nullptr);
}

TEST(ToggleContent, ImageIdMakesAnOwnedImageBesideTheText)
{
    struct Case {
        const char* name;
        const char* label;
        bool bExpectBox;
    };
    const Case cases[] = {{"ImageAndLabel", "_Booklet", true}, {"ImageOnly", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same non-zero image id is used in both cases. With a label the child is a box
        // holding picture and text; without one the image is the button's direct child.
        xToggleButton toggle(nullptr, 1, c.label, 0x10005);
        GtkWidget* pChild = gtk_bin_get_child(GTK_BIN(toggle.GetGtkWidget()));
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(GTK_IS_HBOX(pChild), c.bExpectBox);
        // Exactly one of the two holds: the direct child is either the box or the image.
        EXPECT_EQ(GTK_IS_IMAGE(pChild), !c.bExpectBox);
        if (c.bExpectBox) {
            EXPECT_EQ(orvgui::LabelTexts(pChild), std::vector<std::string>{"Booklet"});
        }
    }
}

// The text beside a picture may come from a resource file: it is shown as written, with its
// mnemonic, and characters that mean something in markup stay plain characters.
TEST(PictureAndText, TextIsShownAsWrittenNotAsMarkup)
{
    struct Case {
        const char* label;
        const char* shown;
        guint mnemonic;
    };
    // Example: "<b>_Bold</b>" keeps its tags as visible characters, and "&amp;" stays five
    // characters, because the text is not parsed as markup. The underscore still gives the
    // mnemonic.
    const Case cases[] = {
        {"Paper & _Tray", "Paper & Tray", 't'},
        {"_Size < A4", "Size < A4", 's'},
        {"<b>_Bold</b>", "<b>Bold</b>", 'b'},
        {"Tom &amp; _Jerry", "Tom &amp; Jerry", 'j'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        xButton push(nullptr, 1, c.label, 0, GTK_STOCK_OK);
        xToggleButton toggle(nullptr, 2, c.label, 0x10005);
        // A push button with a stock picture and a toggle button with an image id both put their
        // text beside a picture, so each must obey the same rule.
        for (xButtonBase* pButton : {static_cast<xButtonBase*>(&push), static_cast<xButtonBase*>(&toggle)}) {
            GtkWidget* pLabel = orvgui::FindWidgetOfType(pButton->GetGtkWidget(), GTK_TYPE_LABEL);
            ASSERT_NE(pLabel, nullptr);
            EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(pLabel)), c.shown);
            EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(pLabel)), c.mnemonic);
        }
    }
}

TEST(Labels, UnderscoreMakesAMnemonicAndNullIsEmpty)
{
    struct Case {
        const char* text;
        const char* shown;
        // GDK_VoidSymbol is what GTK reports when a label has no mnemonic.
        guint nMnemonic;
    };
    const Case cases[] = {
        {"Paper Si_ze :", "Paper Size :", 'z'},
        {"Copies", "Copies", GDK_VoidSymbol},
        {"", "", GDK_VoidSymbol},
        {nullptr, "", GDK_VoidSymbol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        xLabel label(c.text, nullptr, -1, 0.0f, 0.5f);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label.GetGtkWidget())), c.shown);
        EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(label.GetGtkWidget())), c.nMnemonic);
        // SetText on a label that already holds text must give the same result as the constructor,
        // null included.
        xLabel relabelled("before", nullptr, -1, 0.0f, 0.5f);
        relabelled.SetText(c.text);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(relabelled.GetGtkWidget())), c.shown);
        EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(relabelled.GetGtkWidget())), c.nMnemonic);
    }
}

TEST(Labels, MnemonicPointsAtTheControlsOwnWidget)
{
    xLabel label("_Printers", nullptr, -1, 0, 0);
    xListBox list(nullptr, 3, nullptr);
    // For a list box the mnemonic points at its inner tree view, not its outer widget, so the key
    // moves focus to the list itself.
    label.SetMnemonicWidget(&list);
    EXPECT_EQ(gtk_label_get_mnemonic_widget(GTK_LABEL(label.GetGtkWidget())), GTK_WIDGET(list.GetTreeView()));
    // Passing null keeps the earlier target rather than clearing it.
    label.SetMnemonicWidget(nullptr);
    EXPECT_EQ(gtk_label_get_mnemonic_widget(GTK_LABEL(label.GetGtkWidget())), GTK_WIDGET(list.GetTreeView()));

    // A frame built from a text owns the label widget it makes. SetMnemonicWidget sets that
    // label's target to the entry's own widget.
    xFrame framed("Out_put");
    xEntry entry(nullptr, 4, 5);
    framed.SetMnemonicWidget(&entry);
    GtkWidget* pFrameLabel = gtk_frame_get_label_widget(GTK_FRAME(framed.GetGtkWidget()));
    EXPECT_EQ(gtk_label_get_mnemonic_widget(GTK_LABEL(pFrameLabel)), entry.GetGtkWidget());

    // A frame built around a caller's label does not own it and leaves its mnemonic alone.
    xLabel own("_Own", nullptr, -1, 0, 0);
    xFrame borrowed(&own);
    borrowed.SetMnemonicWidget(&entry);
    // The caller's label keeps no mnemonic target, yet it is still the frame's label widget.
    EXPECT_EQ(gtk_label_get_mnemonic_widget(GTK_LABEL(own.GetGtkWidget())), nullptr);
    EXPECT_EQ(gtk_frame_get_label_widget(GTK_FRAME(borrowed.GetGtkWidget())), own.GetGtkWidget());
}

TEST(Ranges, GetValueIntTruncatesTowardZero)
{
    struct Case {
        double dValue;
        int nExpected;
    };
    // The cases show truncation toward zero: -2.9 gives -2 and -0.4 gives 0, where rounding down
    // would give -3 and -1.
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {0.4, 0}, {-0.4, 0}, {50, 50}, {-50, -50}};
    // The bounds of -50 and 50 let the cases at both ends be set without clamping.
    xSlider slider(1, nullptr, 1, 1, -50, 50, 0.1);
    for (const Case& c : cases) {
        slider.SetValue(c.dValue);
        EXPECT_EQ(slider.GetValueInt(), c.nExpected) << c.dValue;
    }
    // The slider draws no value text, and it keeps one decimal digit.
    EXPECT_FALSE(gtk_scale_get_draw_value(GTK_SCALE(slider.GetGtkWidget())));
    EXPECT_EQ(gtk_scale_get_digits(GTK_SCALE(slider.GetGtkWidget())), 1);
}

TEST(Tables, ColumnSpacingOfOneOrAllColumns)
{
    xTable table(2, 3, FALSE, nullptr, -1);
    // A column index of -1 sets the spacing of every column; the loop below checks both spacings.
    table.SetColSpacing(-1, 6);
    for (guint nColumn = 0; nColumn < 2; ++nColumn) {
        EXPECT_EQ(gtk_table_get_col_spacing(GTK_TABLE(table.GetGtkWidget()), nColumn), 6u);
    }
    // A single index changes that column only; column 0 keeps the 6 set before.
    table.SetColSpacing(1, 11);
    EXPECT_EQ(gtk_table_get_col_spacing(GTK_TABLE(table.GetGtkWidget()), 0), 6u);
    EXPECT_EQ(gtk_table_get_col_spacing(GTK_TABLE(table.GetGtkWidget()), 1), 11u);

    xLabel cell("cell", nullptr, -1, 0, 0);
    // Attach returns the child it was given. The arguments are left, top, width and height, so (1,
    // 0, 2, 2) gives a right edge of 1 + 2 = 3 and a bottom edge of 0 + 2 = 2.
    EXPECT_EQ(table.Attach(&cell, 1, 0, 2, 2, GTK_FILL, GTK_FILL, 0, 0), &cell);
    guint nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
    gtk_container_child_get(GTK_CONTAINER(table.GetGtkWidget()), cell.GetGtkWidget(), "left-attach", &nLeft,
                            "right-attach", &nRight, "top-attach", &nTop, "bottom-attach", &nBottom, nullptr);
    EXPECT_EQ(nLeft, 1u);
    EXPECT_EQ(nRight, 3u);
    EXPECT_EQ(nTop, 0u);
    EXPECT_EQ(nBottom, 2u);
}

TEST(Images, PixbufAndEmptyImages)
{
    GdkPixbuf* pPixbuf = NewTestPixbuf();
    xImage fromPixbuf(pPixbuf, nullptr, 1);
    // Pointer equality shows the image displays the very pixbuf it was given.
    EXPECT_EQ(gtk_image_get_pixbuf(GTK_IMAGE(fromPixbuf.GetGtkWidget())), pPixbuf);
    // Image id 0 clears the picture.
    fromPixbuf.SetImage(0);
    EXPECT_EQ(gtk_image_get_pixbuf(GTK_IMAGE(fromPixbuf.GetGtkWidget())), nullptr);
    fromPixbuf.SetPixbuf(pPixbuf);
    EXPECT_EQ(gtk_image_get_pixbuf(GTK_IMAGE(fromPixbuf.GetGtkWidget())), pPixbuf);
    // Only the low 16 bits of an image id count: 0x10000 is no picture.
    fromPixbuf.SetImage(0x10000);
    EXPECT_EQ(gtk_image_get_pixbuf(GTK_IMAGE(fromPixbuf.GetGtkWidget())), nullptr);
    // The test releases the reference that NewTestPixbuf gave it.
    g_object_unref(pPixbuf);
}

}  // namespace
