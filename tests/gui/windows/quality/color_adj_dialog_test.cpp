// The colour adjustment dialog over the colour and mono sample queues: its pages by colour mode,
// sliders, spins and fields in step, Restore Defaults, the previews (rendered only when their
// inputs change, and moving the right way on the photograph's test card), and OK against
// Cancel, Escape and the window manager's close.
#include "gui/windows/quality/QualityFixture.h"

#include "gui/dlgcoloradj/DlgColorAdj.h"
#include "gui/dlgcoloradj/PreviewPicture.h"
#include "gui/dlgcoloradj/TabAdjustment.h"
#include "gui/dlgcoloradj/TabBrightness.h"
#include "gui/dlgcoloradj/TabColorSpace.h"
#include "gui/kit/GuiActions.h"
#include "gui/kit/ModalDriver.h"
#include "gui/kit/Screenshot.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/PreviewPictureLayout.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xDialogResults.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xImage.h"
#include "gui/widgets/xNoteBook.h"
#include "gui/widgets/xRange.h"

#include <gdk/gdkkeysyms.h>

#include <cstring>
#include <functional>

namespace {

using guitest::Pump;
using qualitytest::Choose;
using qualitytest::IsDrawn;

namespace layout = orv::preview;

// Channels are 0 to 255 as read from the picture; all three are -1 when the image has no picture.
struct Rgb {
    int r, g, b;
};

// The pixel (x, y) of the picture an image shows.
Rgb PixelOf(xImage* image, int x, int y)
{
    // gtk_image_get_pixbuf adds no reference, so nothing is released here.
    GdkPixbuf* pixbuf = gtk_image_get_pixbuf(GTK_IMAGE(image->GetGtkWidget()));
    EXPECT_NE(pixbuf, nullptr);
    if (pixbuf == nullptr) {
        return {-1, -1, -1};
    }
    // Three bytes per pixel, rows rowstride apart; for example x = 2, y = 1 reads from rowstride +
    // 6.
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 3;
    return {p[0], p[1], p[2]};
}

// The mid grey band between the ramp and the patches (source 128, 128, 128).
Rgb MidGrey(xImage* image)
{
    // Horizontally centred, one row below the ramp.
    return PixelOf(image, layout::kWidth / 2, layout::kRampBottom + 1);
}

// The centre of a patch of the test card.
Rgb Patch(xImage* image, int index)
{
    // Patches sit side by side kPatchWidth wide, so patch 0's centre is at kPatchWidth / 2,
    // halfway between the patch top and bottom.
    return PixelOf(image, index * layout::kPatchWidth + layout::kPatchWidth / 2,
                   (layout::kPatchTop + layout::kPatchBottom) / 2);
}

// Counts how often an image is given its picture: once per render.
class RenderCounter {
public:
    // Every notify::pixbuf emission on the image counts; the tests treat each one as one render.
    explicit RenderCounter(xImage* image) : m_image(image->GetGtkWidget())
    {
        m_handler = g_signal_connect(m_image, "notify::pixbuf", G_CALLBACK(&RenderCounter::OnNotify), this);
    }
    // Disconnecting keeps the handler from writing into a counter that has gone out of scope; the
    // image must still exist at that point, which holds because each counter lives inside a dialog
    // step.
    ~RenderCounter() { g_signal_handler_disconnect(m_image, m_handler); }
    int Count() const { return m_count; }

private:
    // A static trampoline: the counter itself comes back as the signal's user data.
    static void OnNotify(GObject*, GParamSpec*, gpointer self) { ++static_cast<RenderCounter*>(self)->m_count; }
    GtkWidget* m_image;
    gulong m_handler;
    int m_count = 0;
};

// Each Run replaces the dialog held here, and the dialog stays alive after DoModal returns so a
// test can still read its working copy.
struct ColorDialog : qualitytest::SetupWindow {
    std::unique_ptr<CDlgColorAdj> dialog;

    // Runs the dialog over the loaded queue with the colour mode given; the step acts on it and
    // ends it. The dialog's result.
    int Run(SHORT colorMode, const std::string& title, std::function<void(GtkWindow*)> step)
    {
        // Set before the dialog is built, since the tests below check that its pages and title
        // follow this mode.
        Settings().priv.dmColor = colorMode;
        dialog = std::make_unique<CDlgColorAdj>(Win(), Info());
        // The driver is armed for the window title before DoModal blocks in its own loop; the step
        // runs when that window appears and must end the dialog, or DoModal never returns.
        orvgui::ModalDriver driver;
        driver.OnWindow(title, std::move(step));
        driver.Start();
        const int result = dialog->DoModal();
        // Done shows that the step for that title ran.
        EXPECT_TRUE(driver.Done());
        return result;
    }
    template <typename T>
    T* Control(int id, const xWidget* owner) const
    {
        // Searches the dialog's widget tree for the id, passing the owning page along with it.
        return dynamic_cast<T*>(orvgui::FindControl(dialog->GetGtkWidget(), id, owner));
    }
    // Slider and Spin always look on the Adjustment page; the gray controls of mode 1 go through
    // Control with the Brightness page.
    xSlider* Slider(int id) const { return Control<xSlider>(id, dialog->GetAdjustmentPage()); }
    xSpinButton* Spin(int id) const { return Control<xSpinButton>(id, dialog->GetAdjustmentPage()); }
    // The dialog's copy that its controls edit; Settings only changes when OK writes this copy
    // back.
    CLRCTRL& Working() const { return dialog->WorkingCopy().priv.dmClrCtrl; }
    static void MoveSlider(xSlider* slider, double value)
    {
        ASSERT_NE(slider, nullptr);
        // Setting the value emits value-changed as a drag does; the pump runs the dialog's
        // handlers before the caller checks anything.
        gtk_range_set_value(GTK_RANGE(slider->GetGtkWidget()), value);
        Pump();
    }
    static void SetSpin(xSpinButton* spin, double value)
    {
        ASSERT_NE(spin, nullptr);
        // Same as MoveSlider, through the spin button's value-changed signal.
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin->GetGtkWidget()), value);
        Pump();
    }
    // Shows a tab of the dialog's notebook, as a click on it does.
    void ShowTab(int index) const
    {
        // Emits the notebook's switch-page as a tab click does.
        gtk_notebook_set_current_page(GTK_NOTEBOOK(dialog->GetNoteBook()->GetGtkWidget()), index);
        Pump();
    }
    std::vector<std::string> TabTexts() const
    {
        std::vector<std::string> tabs;
        xNoteBook* notebook = dialog->GetNoteBook();
        // With no notebook the loop does not run and the list stays empty, as for modes 1, 0 and 7
        // below.
        for (int i = 0; notebook != nullptr && i < gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook->GetGtkWidget()));
             ++i) {
            GtkNotebook* nb = GTK_NOTEBOOK(notebook->GetGtkWidget());
            // Reads each tab's label as a GtkLabel, in page order.
            tabs.push_back(
                gtk_label_get_text(GTK_LABEL(gtk_notebook_get_tab_label(nb, gtk_notebook_get_nth_page(nb, i)))));
        }
        return tabs;
    }
};

TEST_F(ColorDialog, PagesAndTitleFollowTheColourMode)
{
    struct Case {
        SHORT mode;
        const char* title;
        std::vector<std::string> tabs;
        bool brightnessPage;
    };
    // Mode 1 gives only the Brightness page, mode 2 Color Space plus Adjustment, mode 3 Adjustment
    // alone. Modes 0 and 7 open a dialog with an empty title and none of the three pages.
    const Case cases[] = {
        {1, "Brightness Adjustment", {}, true},
        {2, "Device Color", {"Color Space", "Adjustment"}, false},
        {3, "Device Color", {"Adjustment"}, false},
        {0, "", {}, false},
        {7, "", {}, false},
    };
    StartOn("colour");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Taken before Run, which overwrites dmColor with the case's mode.
        const DRVDEVMODE before = Settings();
        const int result = Run(c.mode, c.title, [&](GtkWindow* window) {
            EXPECT_EQ(TabTexts(), c.tabs);
            EXPECT_EQ(dialog->GetBrightnessPage() != nullptr, c.brightnessPage);
            EXPECT_EQ(dialog->GetColorSpacePage() != nullptr, c.mode == 2);
            EXPECT_EQ(dialog->GetAdjustmentPage() != nullptr, c.mode == 2 || c.mode == 3);
            EXPECT_FALSE(gtk_window_get_resizable(window));
            orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
        });
        EXPECT_EQ(result, IDOK);
        // Nothing was changed: OK writes the copy back as it was.
        Settings().priv.dmColor = before.priv.dmColor;
        // With dmColor put back, a byte-for-byte match shows that OK changed nothing else.
        EXPECT_EQ(std::memcmp(&Settings(), &before, sizeof before), 0);
    }
}

// Each row's slider, spin and field stay in step whichever of the two the user moves.
TEST_F(ColorDialog, SliderSpinAndFieldMoveTogether)
{
    struct Case {
        WORD type;
        int slider;
        SHORT CLRCTRL::*field;
    };
    // Each slider's spin is the next id (slider + 1), so the black row's slider is found as its
    // spin id minus one. The type is chosen first so the row is shown.
    const Case cases[] = {
        // clang-format off
        {1, IDC_CLRADJ_SATURATION_SLIDER, &CLRCTRL::sSaturation}, {2, 9, &CLRCTRL::sRed},
        {2, 11, &CLRCTRL::sGreen},  {2, 13, &CLRCTRL::sBlue},   {3, 15, &CLRCTRL::sCyan},
        {3, 17, &CLRCTRL::sMagenta}, {3, 19, &CLRCTRL::sYellow}, {3, IDC_CLRADJ_BLACK_SPIN - 1, &CLRCTRL::sBlack},
        {2, IDC_CLRADJ_BRIGHTNESS_SLIDER, &CLRCTRL::sBrightness},
        // clang-format on
    };
    StartOn("colour");
    Run(2, "Device Color", [&](GtkWindow* window) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.slider);
            Choose(Control<xComboBox>(IDC_CLRADJ_TYPE, dialog->GetAdjustmentPage()), c.type);
            ASSERT_EQ(Working().wType, c.type);
            // 12 and then -37, two different values, so each direction of the sync shows on its
            // own.
            MoveSlider(Slider(c.slider), 12);
            EXPECT_EQ(Working().*c.field, 12);
            // Moving the slider updates both the field and the spin.
            EXPECT_EQ(Spin(c.slider + 1)->GetValueInt(), 12);
            SetSpin(Spin(c.slider + 1), -37);
            // Setting the spin updates both the field and the slider.
            EXPECT_EQ(Working().*c.field, -37);
            EXPECT_EQ(Slider(c.slider)->GetValueInt(), -37);
        }
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

TEST_F(ColorDialog, TypeShowsItsRowsAndKeepsTheOthersValues)
{
    StartOn("colour");
    Run(3, "Device Color", [&](GtkWindow* window) {
        auto* type = Control<xComboBox>(IDC_CLRADJ_TYPE, dialog->GetAdjustmentPage());
        EXPECT_EQ(guitest::RowTexts(type), (std::vector<std::string>{"Saturation", "RGB Balance", "CMYK Balance"}));
        struct Case {
            WORD type;
            std::vector<bool> rowsShown;  // saturation, red, green, blue, cyan, magenta, yellow, black
        };
        const Case cases[] = {
            {2, {false, true, true, true, false, false, false, false}},
            {3, {false, false, false, false, true, true, true, true}},
            {1, {true, false, false, false, false, false, false, false}},
        };
        for (const Case& c : cases) {
            Choose(type, c.type);
            // The rows lie two ids apart in the order saturation, red, green, blue, cyan, magenta,
            // yellow, black, for sliders and spins alike.
            for (int r = 0; r < 8; ++r) {
                EXPECT_EQ(IsDrawn(Slider(IDC_CLRADJ_SATURATION_SLIDER + 2 * r)), c.rowsShown[r])
                    << c.type << " row " << r;
                EXPECT_EQ(IsDrawn(Spin(IDC_CLRADJ_SATURATION_SPIN + 2 * r)), c.rowsShown[r]);
            }
            // The brightness row is shown whatever the type.
            EXPECT_TRUE(IsDrawn(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER)));
        }
        // RGB values survive a switch to CMYK Balance and show again on the way back.
        Choose(type, 2);
        // Red gets 21 and green -8; green's spin is Spin(12), one above its slider.
        MoveSlider(Slider(9), 21);
        MoveSlider(Slider(11), -8);
        Choose(type, 3);
        // Choosing CMYK Balance hides the RGB rows but keeps their values in the working copy.
        EXPECT_EQ(Working().sRed, 21);
        EXPECT_EQ(Working().sGreen, -8);
        Choose(type, 2);
        EXPECT_EQ(Slider(9)->GetValueInt(), 21);
        EXPECT_EQ(Spin(12)->GetValueInt(), -8);
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

// Restore Defaults takes the model's defaults for the shown type's values and the brightness
// only; the type and the other types' values stay.
TEST_F(ColorDialog, RestoreDefaultsResetsOnlyTheShownTypeAndBrightness)
{
    StartOn("colour");
    const CLRCTRL defaults = Info()->dmDefault.priv.dmClrCtrl;
    struct Case {
        WORD type;
        std::vector<SHORT CLRCTRL::*> reset;
    };
    const Case cases[] = {
        {1, {&CLRCTRL::sSaturation}},
        {2, {&CLRCTRL::sRed, &CLRCTRL::sGreen, &CLRCTRL::sBlue}},
        {3, {&CLRCTRL::sCyan, &CLRCTRL::sMagenta, &CLRCTRL::sYellow, &CLRCTRL::sBlack}},
    };
    const std::vector<SHORT CLRCTRL::*> all = {&CLRCTRL::sSaturation, &CLRCTRL::sRed,  &CLRCTRL::sGreen,
                                               &CLRCTRL::sBlue,       &CLRCTRL::sCyan, &CLRCTRL::sMagenta,
                                               &CLRCTRL::sYellow,     &CLRCTRL::sBlack};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CLRCTRL& settings = Settings().priv.dmClrCtrl;
        settings.wType = c.type;
        // Each field gets its own offset from the default: saturation +11, red +12, and so on up
        // to black +18, so a field that is wrongly reset or wrongly kept shows up.
        SHORT odd = 11;
        for (auto field : all) {
            settings.*field = static_cast<SHORT>(defaults.*field + odd++);
        }
        settings.sBrightness = static_cast<SHORT>(defaults.sBrightness + 30);
        // The profile's lowest bit is flipped so it differs from the default and shows whether the
        // Color Space page's values are touched.
        settings.wProfile = static_cast<WORD>(defaults.wProfile ^ 1);
        const CLRCTRL changed = settings;
        // Always mode 2; the case's type comes from the wType set above.
        Run(2, "Device Color", [&](GtkWindow* window) {
            gtk_button_clicked(
                GTK_BUTTON(Control<xButtonBase>(IDC_CLRADJ_ADJ_DEFAULTS, dialog->GetAdjustmentPage())->GetGtkWidget()));
            Pump();
            for (auto field : all) {
                const bool reset = std::find(c.reset.begin(), c.reset.end(), field) != c.reset.end();
                EXPECT_EQ(Working().*field, reset ? defaults.*field : changed.*field);
            }
            EXPECT_EQ(Working().sBrightness, defaults.sBrightness);
            EXPECT_EQ(Working().wType, c.type);
            EXPECT_EQ(Working().wProfile, changed.wProfile) << "the Color Space page's values stay";
            EXPECT_EQ(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER)->GetValueInt(), defaults.sBrightness);
            orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
        });
        // After OK the reset brightness reaches the settings themselves. The next case rewrites
        // every field, so what OK stored here does not carry over.
        EXPECT_EQ(Settings().priv.dmClrCtrl.sBrightness, defaults.sBrightness);
    }
}

TEST_F(ColorDialog, ColorSpacePageEditsProfileAndGrayReproduction)
{
    StartOn("colour");
    const CLRCTRL defaults = Info()->dmDefault.priv.dmClrCtrl;
    Run(2, "Device Color", [&](GtkWindow* window) {
        const xWidget* page = dialog->GetColorSpacePage();
        auto* profile = Control<xComboBox>(IDC_CLRADJ_PROFILE, page);
        auto* gray = Control<xComboBox>(IDC_CLRADJ_GRAYREPRO, page);
        EXPECT_EQ(guitest::RowTexts(profile), (std::vector<std::string>{"sRGB", "Vivid"}));
        EXPECT_EQ(guitest::RowTexts(gray), (std::vector<std::string>{"CMYK", "Black"}));
        // Row data is stored as a pointer, so the value is compared in that form.
        EXPECT_EQ(profile->GetCurSelData(), GINT_TO_POINTER(Working().wProfile));
        // The other row's value; Choose asserts that some row carries it.
        const WORD otherProfile = static_cast<WORD>(defaults.wProfile ^ 1);
        const WORD otherGray = static_cast<WORD>(defaults.wGrayRepro ^ 1);
        Choose(profile, otherProfile);
        Choose(gray, otherGray);
        EXPECT_EQ(Working().wProfile, otherProfile);
        EXPECT_EQ(Working().wGrayRepro, otherGray);
        // Moved only to show that the Color Space page's defaults leave it alone.
        MoveSlider(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER), 17);
        gtk_button_clicked(GTK_BUTTON(Control<xButtonBase>(IDC_CLRADJ_CS_DEFAULTS, page)->GetGtkWidget()));
        Pump();
        EXPECT_EQ(Working().wProfile, defaults.wProfile);
        EXPECT_EQ(Working().wGrayRepro, defaults.wGrayRepro);
        EXPECT_EQ(profile->GetCurSelData(), GINT_TO_POINTER(defaults.wProfile));
        EXPECT_EQ(Working().sBrightness, 17) << "the Adjustment page's values stay";
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

// The preview renders once when the dialog opens and then only when the colour-control block
// changes: refilling the controls, a slider or spin moved to its own value and a type chosen
// again render nothing.
TEST_F(ColorDialog, ColourPreviewRendersOnlyWhenTheBlockChanges)
{
    StartOn("colour");
    // Type 2 shows the RGB rows, so slider 9 is shown and acts.
    Settings().priv.dmClrCtrl.wType = 2;
    Run(2, "Device Color", [&](GtkWindow* window) {
        CDlgColorAdj::CTabAdjustment* page = dialog->GetAdjustmentPage();
        // Attached after the dialog has opened, so the opening render is not counted.
        RenderCounter renders(page->GetPreviewImage());
        // Refilling the controls from the block must not count as a change.
        page->UpdateStatus();
        EXPECT_EQ(renders.Count(), 0) << "refilling the controls renders nothing";
        MoveSlider(Slider(9), 10);
        EXPECT_EQ(renders.Count(), 1);
        // The slider and its spin both get 10 again, the value they already hold.
        MoveSlider(Slider(9), 10);
        SetSpin(Spin(10), 10);
        EXPECT_EQ(renders.Count(), 1) << "the value it already has";
        // Type 2 is already chosen, so the block stays the same.
        Choose(Control<xComboBox>(IDC_CLRADJ_TYPE, page), 2);
        EXPECT_EQ(renders.Count(), 1);
        MoveSlider(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER), -5);
        EXPECT_EQ(renders.Count(), 2);
        // The type is part of the block, so switching to 3 renders.
        Choose(Control<xComboBox>(IDC_CLRADJ_TYPE, page), 3);
        EXPECT_EQ(renders.Count(), 3);
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

TEST_F(ColorDialog, GrayPreviewRendersOnlyWhenTheGrayBrightnessChanges)
{
    StartOn("mono");
    Run(1, "Brightness Adjustment", [&](GtkWindow* window) {
        CDlgColorAdj::CTabBrightness* page = dialog->GetBrightnessPage();
        auto* slider = Control<xSlider>(IDC_CLRADJ_GRAY_SLIDER, page);
        auto* spin = Control<xSpinButton>(IDC_CLRADJ_GRAY_SPIN, page);
        RenderCounter renders(page->GetPreviewImage());
        // Moving the slider to the value it already holds must render nothing.
        const SHORT current = Working().sGrayBrightness;
        MoveSlider(slider, current);
        EXPECT_EQ(renders.Count(), 0);
        MoveSlider(slider, 12);
        EXPECT_EQ(Working().sGrayBrightness, 12);
        EXPECT_EQ(spin->GetValueInt(), 12);
        EXPECT_EQ(renders.Count(), 1);
        SetSpin(spin, -30);
        EXPECT_EQ(slider->GetValueInt(), -30);
        EXPECT_EQ(renders.Count(), 2);
        // Restore Defaults changes the value from -30, so it renders once more (count 3).
        gtk_button_clicked(GTK_BUTTON(Control<xButtonBase>(IDC_CLRADJ_GRAY_DEFAULTS, page)->GetGtkWidget()));
        Pump();
        EXPECT_EQ(Working().sGrayBrightness, Info()->dmDefault.priv.dmClrCtrl.sGrayBrightness);
        EXPECT_EQ(renders.Count(), 3);
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

// On the photograph's test card: brightness makes the mid grey brighter, red balance makes it
// redder, cyan balance takes red away; the gray preview is gray and lighter or darker with its
// brightness. Each against the neutral preview of the same dialog.
TEST_F(ColorDialog, PreviewPixelsMoveTheRightWay)
{
    StartOn("colour");
    CLRCTRL& settings = Settings().priv.dmClrCtrl;
    // Brightness and all balances start at 0 under RGB Balance, so the first preview is the
    // neutral one.
    settings.wType = 2;
    settings.sBrightness = settings.sRed = settings.sGreen = settings.sBlue = 0;
    settings.sCyan = settings.sMagenta = settings.sYellow = settings.sBlack = 0;
    Run(2, "Device Color", [&](GtkWindow* window) {
        xImage* image = dialog->GetAdjustmentPage()->GetPreviewImage();
        const Rgb neutral = MidGrey(image);
        // Neutral is not the photograph: the sliders' 0 scales to 127, one below the transforms'
        // centre. Grey 128 falls on the lattice corner at 127.5; the brightness step takes
        // 100/127 off (126.71) and the red tone curve, shifted by -100/127 in its middle piece,
        // gives 125.92, which rounds to 126. Grey stays grey.
        EXPECT_EQ(neutral.r, 126);
        EXPECT_EQ(neutral.r, neutral.g);
        EXPECT_EQ(neutral.g, neutral.b);
        // Patch 6 of the card stays at least 250 in red in the neutral preview.
        const Rgb white = Patch(image, 6);
        EXPECT_GE(white.r, 250);

        MoveSlider(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER), 40);
        const Rgb bright = MidGrey(image);
        EXPECT_GT(bright.r, neutral.r + 20);
        EXPECT_GT(bright.g, neutral.g + 20);
        EXPECT_GT(bright.b, neutral.b + 20);
        MoveSlider(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER), 0);
        // Back at 0 the render gives the same value again, so the previews are repeatable.
        EXPECT_EQ(MidGrey(image).r, neutral.r);

        MoveSlider(Slider(9), 40);
        const Rgb red = MidGrey(image);
        EXPECT_GT(red.r, neutral.r + 20);
        // Red balance moves only the red channel of the mid grey.
        EXPECT_EQ(red.g, neutral.g);
        EXPECT_EQ(red.b, neutral.b);
        MoveSlider(Slider(9), 0);

        Choose(Control<xComboBox>(IDC_CLRADJ_TYPE, dialog->GetAdjustmentPage()), 3);
        // Measured again after the type switch instead of reusing the RGB neutral value.
        const Rgb cmykNeutral = MidGrey(image);
        MoveSlider(Slider(15), 40);
        const Rgb cyan = MidGrey(image);
        EXPECT_LT(cyan.r, cmykNeutral.r - 10) << "more cyan is less red";
        MoveSlider(Slider(15), 0);

        Choose(Control<xComboBox>(IDC_CLRADJ_TYPE, dialog->GetAdjustmentPage()), 1);
        // Patch 0 is the one whose green must rise as saturation drops.
        const Rgb redPatch = Patch(image, 0);
        MoveSlider(Slider(IDC_CLRADJ_SATURATION_SLIDER), -50);
        const Rgb dull = Patch(image, 0);
        EXPECT_LT(redPatch.g + 10, dull.g) << "less saturation brings red towards grey";
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });

    // At gray brightness 0 the gray preview keeps the source mid grey of 128, unlike the 126 of
    // the colour path.
    Settings().priv.dmClrCtrl.sGrayBrightness = 0;
    Run(1, "Brightness Adjustment", [&](GtkWindow* window) {
        CDlgColorAdj::CTabBrightness* page = dialog->GetBrightnessPage();
        xImage* image = page->GetPreviewImage();
        auto* slider = Control<xSlider>(IDC_CLRADJ_GRAY_SLIDER, page);
        const Rgb neutral = MidGrey(image);
        EXPECT_EQ(neutral.r, 128);
        const Rgb red = Patch(image, 0);
        EXPECT_EQ(red.r, red.g) << "the gray preview is gray";
        EXPECT_EQ(red.g, red.b);
        MoveSlider(slider, 50);
        EXPECT_GT(MidGrey(image).r, neutral.r + 30);
        MoveSlider(slider, -50);
        EXPECT_LT(MidGrey(image).r, neutral.r - 30);
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

// Every way out other than OK leaves the settings byte for byte as they were.
TEST_F(ColorDialog, CancelEscapeAndWindowCloseLeaveTheSettingsUntouched)
{
    // Ok is included as the contrast: it must change the settings where the other ways must not.
    enum class Way { Cancel, Escape, WindowManager, Ok };
    StartOn("colour");
    for (Way way : {Way::Cancel, Way::Escape, Way::WindowManager, Way::Ok}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Both modes, since they open different pages and change different fields.
        for (SHORT mode : {SHORT(1), SHORT(2)}) {
            // Set before taking the copy so that before already holds the mode Run sets.
            Settings().priv.dmColor = mode;
            const DRVDEVMODE before = Settings();
            const int result = Run(mode, mode == 1 ? "Brightness Adjustment" : "Device Color", [&](GtkWindow* window) {
                if (mode == 1) {
                    MoveSlider(Control<xSlider>(IDC_CLRADJ_GRAY_SLIDER, dialog->GetBrightnessPage()), 33);
                } else {
                    Choose(Control<xComboBox>(IDC_CLRADJ_TYPE, dialog->GetAdjustmentPage()), 3);
                    MoveSlider(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER), -41);
                    // Flips the profile on the Color Space page as well, so both pages have a
                    // change to lose.
                    Choose(Control<xComboBox>(IDC_CLRADJ_PROFILE, dialog->GetColorSpacePage()), Working().wProfile ^ 1);
                }
                switch (way) {
                case Way::Cancel:
                    orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
                    break;
                case Way::Escape:
                    // The key press goes to the window only once it has focus.
                    orvgui::GiveFocus(GTK_WIDGET(window));
                    orvgui::PressKey(GTK_WIDGET(window), GDK_Escape);
                    break;
                case Way::WindowManager:
                    orvgui::CloseByWindowManager(GTK_WIDGET(window));
                    break;
                case Way::Ok:
                    orvgui::ClickResponse(GTK_WIDGET(window), IDOK);
                    break;
                }
            });
            if (way == Way::Ok) {
                EXPECT_EQ(result, IDOK);
                // The steps above changed something, so OK must differ from before and match the
                // dialog's working copy byte for byte.
                EXPECT_NE(std::memcmp(&Settings(), &before, sizeof before), 0);
                EXPECT_EQ(std::memcmp(&Settings(), &dialog->WorkingCopy(), sizeof before), 0);
            } else {
                EXPECT_EQ(result, IDCANCEL);
                EXPECT_EQ(std::memcmp(&Settings(), &before, sizeof before), 0);
            }
            // Restored so every way and mode starts from the same settings.
            Settings() = before;
        }
    }
}

// A photograph that is missing, undecodable or of another kind shows no preview; nothing reads it.
TEST(PreviewPicture, UnusablePhotographsShowNoPreview)
{
    // Only its format matters (it has alpha), so it is left unfilled.
    GdkPixbuf* rgba = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
    GdkPixbuf* rgb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
    // The plain RGB source is filled so its pixels are defined.
    gdk_pixbuf_fill(rgb, 0x808080ff);
    struct Case {
        const char* name;
        GdkPixbuf* source;
        bool valid;
    };
    const Case cases[] = {{"missing", nullptr, false}, {"with alpha", rgba, false}, {"rgb", rgb, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unusable source prints a message naming dlgcoloradj to stdout; a usable one prints
        // nothing.
        testing::internal::CaptureStdout();
        CPreviewPicture picture(c.source);
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(picture.IsValid(), c.valid);
        // Only a usable source gives a working picture.
        EXPECT_EQ(picture.Working() != nullptr, c.valid);
        EXPECT_EQ(said.empty(), c.valid) << said;
        if (!c.valid) {
            EXPECT_NE(said.find("dlgcoloradj"), std::string::npos);
        }
        CLRCTRL neutral{};
        neutral.wType = 2;
        // Both renders report false when there is no usable picture to draw on.
        EXPECT_EQ(RenderColorPreview(neutral, picture.Pictures()), c.valid);
        EXPECT_EQ(RenderGrayPreview(0, picture.Pictures()), c.valid);
    }
    // Released after the loop, once every CPreviewPicture of the loop has been destroyed.
    g_object_unref(rgba);
    g_object_unref(rgb);
    // The built-in photograph is usable.
    CPreviewPicture builtin(GetBuiltinImage(kPreviewPictureId));
    // Checked alone, outside the table, because the built-in photograph is not owned by this test.
    EXPECT_TRUE(builtin.IsValid());
}

TEST_F(ColorDialog, Screenshots)
{
    StartOn("colour");
    CLRCTRL& settings = Settings().priv.dmClrCtrl;
    // Type 2 with zero brightness and RGB balances, so the first shot is the neutral preview.
    settings.wType = 2;
    settings.sBrightness = settings.sRed = settings.sGreen = settings.sBlue = 0;
    Run(2, "Device Color", [&](GtkWindow* window) {
        // In mode 2 the tabs are Color Space then Adjustment, so 1 is Adjustment and 0 is Color
        // Space.
        ShowTab(1);
        EXPECT_FALSE(orvgui::SaveScreenshot(GTK_WIDGET(window), "color-adjust-neutral").empty());
        MoveSlider(Slider(9), 35);
        MoveSlider(Slider(IDC_CLRADJ_BRIGHTNESS_SLIDER), 20);
        EXPECT_FALSE(orvgui::SaveScreenshot(GTK_WIDGET(window), "color-adjust-adjusted").empty());
        ShowTab(0);
        EXPECT_FALSE(orvgui::SaveScreenshot(GTK_WIDGET(window), "color-adjust-color-space").empty());
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
    Run(1, "Brightness Adjustment", [&](GtkWindow* window) {
        // The gray slider lives on the Brightness page, so it is found through Control rather than
        // Slider.
        MoveSlider(Control<xSlider>(IDC_CLRADJ_GRAY_SLIDER, dialog->GetBrightnessPage()), 25);
        EXPECT_FALSE(orvgui::SaveScreenshot(GTK_WIDGET(window), "color-adjust-brightness").empty());
        orvgui::ClickResponse(GTK_WIDGET(window), IDCANCEL);
    });
}

}  // namespace
