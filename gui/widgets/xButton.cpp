/*
 * Builds GTK push, stock, toggle, check and radio buttons behind one base that forwards each
 * "clicked" signal to the owner widget with the button's id. Each constructor first creates and
 * attaches its GTK button and only then calls ConnectClicked, which connects the signal on the
 * attached widget with this object as its data. A click runs OnClickedRoute, then the virtual
 * OnClicked, then the owner's OnNofityBtnClicked. Toggle buttons set m_bNoNotify around a
 * programmatic change of their state, so that change is not reported to the owner.
 */
#include "gui/widgets/xButton.h"

#include "gui/widgets/xImage.h"

namespace {

// OnClicked is virtual, so a toggle button's override decides whether the owner hears of the
// click.
void OnClickedRoute(GtkButton*, gpointer pData)
{
    if (pData != NULL) {
        static_cast<xButtonBase*>(pData)->OnClicked();
    }
}

// A picture followed by a text with mnemonic, side by side, as a button's content. The text is
// shown as written, not parsed as markup: it may come from a resource file, and a "&" or "<" in
// it would otherwise make GTK refuse the whole text and leave the label blank.
GtkWidget* NewPictureAndText(GtkWidget* pImage, const char* pszLabel)
{
    GtkWidget* pBox = gtk_hbox_new(FALSE, 2);
    GtkWidget* pLabel = gtk_label_new(NULL);
    // Only an underscore is interpreted, as the mnemonic; the rest of the label stays literal
    // text.
    gtk_label_set_text_with_mnemonic(GTK_LABEL(pLabel), pszLabel);
    gtk_box_pack_start(GTK_BOX(pBox), pImage, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(pBox), pLabel, FALSE, FALSE, 0);
    return pBox;
}

}  // namespace

xButtonBase::xButtonBase(xWidget* pOwner, int nID) : xBin(pOwner, nID), m_pImage(NULL) {}

xButtonBase::~xButtonBase()
{
    delete m_pImage;
}

void xButtonBase::SetText(const char* pszText)
{
    gtk_button_set_label(GTK_BUTTON(m_pWidget), pszText);
    // With this, an underscore in the label marks the mnemonic instead of being shown.
    gtk_button_set_use_underline(GTK_BUTTON(m_pWidget), TRUE);
}

void xButtonBase::SetImage(int nImageID)
{
    // Id 0 is ignored, and so is a button that has no xImage; only toggle buttons with a picture
    // create one.
    if (nImageID != 0 && m_pImage != NULL) {
        m_pImage->SetImage(nImageID);
    }
}

void xButtonBase::OnClicked()
{
    if (m_pOwner != NULL) {
        m_pOwner->OnNofityBtnClicked(m_nID);
    }
}

void xButtonBase::SetCheck(int bCheck)
{
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(m_pWidget), bCheck);
}

int xButtonBase::GetCheck()
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(m_pWidget));
}

void xButtonBase::ConnectClicked()
{
    g_signal_connect(m_pWidget, "clicked", G_CALLBACK(OnClickedRoute), this);
}

xButton::xButton(xWidget* pOwner, int nID, const char* pszLabel, int nImageID, const char* pszStockID)
    : xButtonBase(pOwner, nID)
{
    // A stock id, or a nonzero low 16 bits of the image id, asks for a picture: 0x10000 gives
    // none. A stock id wins over the image id.
    bool bPicture = pszStockID != NULL || (nImageID & 0xFFFF) != 0;
    // With a picture the button is created empty, and the label goes into a box beside the picture
    // instead.
    if (pszLabel == NULL || bPicture) {
        Attach(gtk_button_new());
    } else {
        Attach(gtk_button_new_with_mnemonic(pszLabel));
    }
    if (bPicture) {
        GtkWidget* pImage = pszStockID != NULL ? gtk_image_new_from_stock(pszStockID, GTK_ICON_SIZE_BUTTON)
                                               : gtk_image_new_from_pixbuf(BuiltinImageOrNull(nImageID));
        gtk_container_add(GTK_CONTAINER(m_pWidget), pszLabel != NULL ? NewPictureAndText(pImage, pszLabel) : pImage);
    }
    ConnectClicked();
}

xStockButton::xStockButton(xWidget* pOwner, int nID, const char* pszStockID) : xButtonBase(pOwner, nID)
{
    Attach(gtk_button_new_from_stock(pszStockID));
    ConnectClicked();
}

xToggleButton::xToggleButton(xWidget* pOwner, int nID, const char* pszLabel, int nImageID)
    : xButtonBase(pOwner, nID), m_bNoNotify(0)
{
    bool bPicture = (nImageID & 0xFFFF) != 0;
    if (pszLabel == NULL || bPicture) {
        Attach(gtk_toggle_button_new());
    } else {
        Attach(gtk_toggle_button_new_with_mnemonic(pszLabel));
    }
    if (bPicture) {
        // The xImage is owned through m_pImage and deleted by the base destructor; SetImage
        // changes this picture later.
        m_pImage = new xImage(nImageID, NULL, -1);
        if (pszLabel != NULL) {
            gtk_container_add(GTK_CONTAINER(m_pWidget), NewPictureAndText(m_pImage->GetGtkWidget(), pszLabel));
        } else {
            Add(m_pImage);
        }
    }
    ConnectClicked();
}

void xToggleButton::OnClicked()
{
    // GTK also emits "clicked" when gtk_toggle_button_set_active changes the state, so the flag
    // keeps SetCheckSilently from reaching the owner.
    if (!m_bNoNotify) {
        xButtonBase::OnClicked();
    }
}

int xToggleButton::GetCheck()
{
    return xButtonBase::GetCheck();
}

void xToggleButton::SetCheckSilently(int bCheck)
{
    m_bNoNotify = 1;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(m_pWidget), bCheck);
    m_bNoNotify = 0;
}

xCheckBox::xCheckBox(xWidget* pOwner, int nID, const char* pszLabel) : xButtonBase(pOwner, nID)
{
    Attach(pszLabel != NULL ? gtk_check_button_new_with_mnemonic(pszLabel) : gtk_check_button_new());
    ConnectClicked();
}

// Creates and connects no widget; xRadioBox uses it and attaches its own radio button.
xCheckBox::xCheckBox(xWidget* pOwner, int nID) : xButtonBase(pOwner, nID) {}

xRadioBox::xRadioBox(xWidget* pOwner, int nID, const char* pszLabel, xRadioBox* pGroup) : xCheckBox(pOwner, nID)
{
    // A NULL group button starts a new radio group; otherwise the new button joins pGroup's group.
    GtkRadioButton* pGroupButton = pGroup != NULL ? GTK_RADIO_BUTTON(pGroup->GetGtkWidget()) : NULL;
    Attach(pszLabel != NULL ? gtk_radio_button_new_with_mnemonic_from_widget(pGroupButton, pszLabel)
                            : gtk_radio_button_new_from_widget(pGroupButton));
    ConnectClicked();
}
