/*
 * Runs the custom paper dialog, which has a name entry, width and length spin buttons with range
 * texts, and an inch/millimetre radio pair, along with free helpers that turn the model's custom
 * size limits into ranges and into the byte room a name may take. SetPaper fills the name, the
 * size in millimetres and the unit before the dialog runs. OnInitDialog reads the limits, picks
 * default sizes for a new paper and calls UpdateLimits, which re-ranges the spin buttons in the
 * shown unit. The change handlers keep m_szName, m_dWidth and m_dLength (always millimetres) and
 * m_MMMetric current; each skips while m_bUpdating is set, so the dialog's own writes into
 * controls are ignored. OnResponse and OnEndDialog take the final spin values, which GetPaper
 * hands back.
 */
#include "gui/windows/DlgCustomCreate.h"

#include "core/dialog/DialogInfo.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PrinterInfo.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "core/settings/DevMode.h"
#include "gui/custompaper/CustomPaperLines.h"
#include "gui/custompaper/CustomPaperPpd.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xEntry.h"
#include "gui/widgets/xFrame.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xMessageBox.h"
#include "gui/windows/WindowSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Texts of the dialog's section.
constexpr WORD kSection = 1000;
// The space beside the labels of the size fields.
constexpr unsigned int kSizeCellPadding = 6;
enum {
    IDS_TITLE = 0,
    IDS_NAME = 1011,
    IDS_SIZE = 1013,
    IDS_WIDTH = 1014,
    IDS_LENGTH = 1017,
    IDS_UNITS = 1021,
    IDS_INCHES = 1022,
    IDS_MILLIMETERS = 1023,
};
// Section-0 texts.
enum {
    IDS_BAD_CHARACTERS = 6305,
    IDS_RANGE_MM = 6307,
    IDS_RANGE_INCH = 6308,
    IDS_NAME_SHORTENED = 6315,
};

// The characters a paper name cannot hold besides the control characters: ":" ends the choice
// of a PPD line, "/" separates keyword and name, a double quote would end a quoted value.
constexpr char kRefusedCharacters[] = "/ : \"";

// The model's limits of one axis in the shown unit: millimetres from 0.1 mm; inches in whole
// hundredths from 1/600 inch, the maximum rounded down and the minimum up, so that a size shown
// within them is one the printer takes.
double MMLimit(SHORT sTenths)
{
    // The millimetre slots hold tenths of a millimetre, so 2100 gives 210.0 mm.
    return sTenths / 10.0;
}
double InchMaximum(SHORT sDots)
{
    // Dots are 1/600 inch, so dots/6 is in hundredths of an inch; floor keeps the maximum inside
    // the limit. For example, 5105 dots is 850.8 hundredths, which floors to 8.50 in.
    return std::floor(sDots / 6.0) / 100.0;
}
double InchMinimum(SHORT sDots)
{
    // Rounding up keeps the minimum inside the limit. For example, 601 dots is 100.17 hundredths,
    // giving 1.01 in; 1.00 in would be below the printer's minimum.
    return std::ceil(sDots / 6.0) / 100.0;
}

// A value below dMin gives dMin and one above dMax gives dMax; GetCustomSizeRange keeps dMin no
// greater than dMax for the callers here.
double Clamp(double dValue, double dMin, double dMax)
{
    return dValue < dMin ? dMin : (dValue > dMax ? dMax : dValue);
}

}  // namespace

size_t Utf8PrefixBytes(const char* pszText, size_t nMax)
{
    if (pszText == nullptr) {
        return 0;
    }
    size_t nLength = std::strlen(pszText);
    if (nLength <= nMax) {
        return nLength;
    }
    // The text is longer than nMax, so pszText[nMax] exists and is the first byte that would be
    // dropped. For example, "aé" (61 C3 A9) with nMax 2 has A9, a continuation byte, at index 2,
    // so the loop backs to 1 and keeps only "a".
    nLength = nMax;
    // Back over continuation bytes to the start of the character that would be cut.
    while (nLength > 0 && (static_cast<unsigned char>(pszText[nLength]) & 0xC0) == 0x80) {
        --nLength;
    }
    return nLength;
}

bool IsUsableCustomPaperName(const char* pszName)
{
    if (pszName == nullptr || pszName[0] == '\0' || std::strlen(pszName) > static_cast<size_t>(kCustomPaperNameMax)) {
        return false;
    }
    for (const char* p = pszName; *p != '\0'; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        // Bytes from 0x80 up pass this test, so UTF-8 characters beyond ASCII are accepted here;
        // whether the PPD's character set holds them is checked by orv::UnwritableCharacters in
        // IsNameWritable and TellRefusedCharacters.
        if (ch < 0x20 || ch == 0x7F || ch == ':' || ch == '"' || ch == '/') {
            return false;
        }
    }
    return true;
}

tagCUSTOMSIZERANGE GetCustomSizeRange(const tagCUSTOMLIMITS* pLimits, bool bMetric)
{
    // With no limits the range is 0 to 100 in either unit; the step floor below then raises both
    // minimums to one step.
    tagCUSTOMSIZERANGE range{0.0, 100.0, 0.0, 100.0};
    if (pLimits != nullptr) {
        const SHORT* s = pLimits->sLimits;
        if (bMetric) {
            range = {MMLimit(s[SPC_CUSTOM_MIN_WIDTH_MM]), MMLimit(s[SPC_CUSTOM_MAX_WIDTH_MM]),
                     MMLimit(s[SPC_CUSTOM_MIN_LENGTH_MM]), MMLimit(s[SPC_CUSTOM_MAX_LENGTH_MM])};
        } else {
            range = {InchMinimum(s[SPC_CUSTOM_MIN_WIDTH_DOTS]), InchMaximum(s[SPC_CUSTOM_MAX_WIDTH_DOTS]),
                     InchMinimum(s[SPC_CUSTOM_MIN_LENGTH_DOTS]), InchMaximum(s[SPC_CUSTOM_MAX_LENGTH_DOTS])};
        }
    }
    const double dStep = bMetric ? 0.1 : 0.01;
    // For example, a model that reports a minimum of 0 gets 0.1 mm or 0.01 in, and a maximum below
    // that raised minimum is lifted to equal it, so the spin button's range is never inverted.
    range.dMinWidth = range.dMinWidth < dStep ? dStep : range.dMinWidth;
    range.dMinLength = range.dMinLength < dStep ? dStep : range.dMinLength;
    range.dMaxWidth = range.dMaxWidth < range.dMinWidth ? range.dMinWidth : range.dMaxWidth;
    range.dMaxLength = range.dMaxLength < range.dMinLength ? range.dMinLength : range.dMaxLength;
    return range;
}

size_t CustomPaperNameRoom(const tagCUSTOMLIMITS* pLimits)
{
    // Every paper has lines in both units: the largest size of either range sets the room.
    const tagCUSTOMSIZERANGE mm = GetCustomSizeRange(pLimits, true);
    const tagCUSTOMSIZERANGE in = GetCustomSizeRange(pLimits, false);
    // The inch maximum is turned into millimetres so that both ranges compare in one unit; the
    // larger size gives the longest size text.
    const double dWidth = std::max(mm.dMaxWidth, in.dMaxWidth * kMillimetresPerInch);
    const double dLength = std::max(mm.dMaxLength, in.dMaxLength * kMillimetresPerInch);
    const size_t nSize = orv::LongestPaperSizeText(dWidth, dLength);
    // When the size text alone fills a choice text, the room is 0 rather than wrapping around
    // below zero.
    const size_t nRoom = nSize < orv::kMaxChoiceTextBytes ? orv::kMaxChoiceTextBytes - nSize : 0;
    // The room is capped at the record's 127 bytes, even when a choice text would leave more.
    return std::min(nRoom, static_cast<size_t>(kCustomPaperNameMax));
}

CDlgCustomCreate::CDlgCustomCreate(xWidget* pParent) : xDialog(pParent)
{
    SetTitle(UiText(kSection, IDS_TITLE));
    m_pOK = AddButton("gtk-ok", IDOK);
    AddButton("gtk-cancel", IDCANCEL);
    SetDefaultResponse(IDCANCEL);
    m_szName[0] = '\0';

    m_pNameBox = new xBox(XORIENT_HORIZONTAL, 0, 10);
    m_pNameBox->SetBorderWidth(6);
    m_pNameLabel = new xLabel(UiText(kSection, IDS_NAME), this, -1, 0.0f, 0.5f);
    m_pName = new xEntry(this, ID_TXT_NAME, 12);
    // The label's mnemonic moves the focus to the entry.
    m_pNameLabel->SetMnemonicWidget(m_pName);
    m_pNameBox->PackStart(m_pNameLabel, 0, 0, 0);
    m_pNameBox->PackStart(m_pName, 1, 1, 0);

    m_pSizeFrame = new xFrame(UiText(kSection, IDS_SIZE));
    m_pSizeTable = new xTable(1, 2, 0, this, -1);
    m_pSizeTable->SetBorderWidth(6);
    m_pWidthLabel = new xLabel(UiText(kSection, IDS_WIDTH), this, -1, 0.0f, 0.5f);
    // This range of 0 to 100 and step of 0.1 last only until UpdateLimits, run from OnInitDialog,
    // sets the digits, increments and range of the shown unit.
    m_pWidth = new xSpinButton(this, IDC_CUSTOM_WIDTH, 1, 0.0, 100.0, 0.1);
    // The range label starts empty; SetRangeText fills it.
    m_pWidthRange = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pWidthBox = new xBox(XORIENT_HORIZONTAL, 0, 10);
    m_pWidthBox->SetBorderWidth(6);
    m_pWidthBox->PackStart(m_pWidth, 0, 0, 0);
    m_pWidthBox->PackStart(m_pWidthRange, 0, 0, 0);
    m_pLengthLabel = new xLabel(UiText(kSection, IDS_LENGTH), this, -1, 0.0f, 0.5f);
    m_pLength = new xSpinButton(this, IDC_CUSTOM_LENGTH, 1, 0.0, 100.0, 0.1);
    m_pLengthRange = new xLabel(nullptr, this, -1, 0.0f, 0.5f);
    m_pLengthBox = new xBox(XORIENT_HORIZONTAL, 0, 10);
    m_pLengthBox->SetBorderWidth(6);
    m_pLengthBox->PackStart(m_pLength, 0, 0, 0);
    m_pLengthBox->PackStart(m_pLengthRange, 0, 0, 0);
    TableRows sizeRows(m_pSizeTable, 2, kSizeCellPadding, 0);
    sizeRows.Field(m_pWidthLabel, m_pWidthBox, TableRows::Width::Grow, m_pWidth);
    sizeRows.Field(m_pLengthLabel, m_pLengthBox, TableRows::Width::Grow, m_pLength);
    m_pSizeFrame->Add(m_pSizeTable);

    m_pUnitFrame = new xFrame(UiText(kSection, IDS_UNITS));
    m_pUnitBox = new xBox(XORIENT_HORIZONTAL, 0, 5);
    m_pInch = new xRadioBox(this, ID_RDB_INCH, UiText(kSection, IDS_INCHES), nullptr);
    // Passing m_pInch puts the millimetre radio in the inch radio's group, so checking one
    // unchecks the other.
    m_pMM = new xRadioBox(this, ID_RDB_MM, UiText(kSection, IDS_MILLIMETERS), m_pInch);
    m_pUnitFrame->SetMnemonicWidget(m_pInch);
    m_pUnitBox->PackStart(m_pInch, 0, 0, 0);
    m_pUnitBox->PackStart(m_pMM, 0, 0, 0);
    m_pUnitFrame->Add(m_pUnitBox);

    m_pContentBox->PackStart(m_pNameBox, 0, 0, 0);
    m_pContentBox->PackStart(m_pSizeFrame, 0, 0, 0);
    m_pContentBox->PackStart(m_pUnitFrame, 0, 0, 0);
}

// Deletes every widget wrapper the constructor created; m_pOK, which AddButton returned, is not
// deleted here.
CDlgCustomCreate::~CDlgCustomCreate()
{
    delete m_pMM;
    delete m_pInch;
    delete m_pUnitBox;
    delete m_pUnitFrame;
    delete m_pLengthRange;
    delete m_pLength;
    delete m_pLengthBox;
    delete m_pLengthLabel;
    delete m_pWidthRange;
    delete m_pWidth;
    delete m_pWidthBox;
    delete m_pWidthLabel;
    delete m_pSizeTable;
    delete m_pSizeFrame;
    delete m_pName;
    delete m_pNameLabel;
    delete m_pNameBox;
}

void CDlgCustomCreate::SetPaper(const tagCUSTOMPAPER* pPaper, int nUnit, double dWidth, double dLength)
{
    // The name is cleared first, so a null paper leaves it empty.
    m_szName[0] = '\0';
    if (pPaper != nullptr) {
        // At most 127 bytes are taken, cut at a character boundary, so m_szName always ends in a
        // terminator and never in a split UTF-8 character.
        const size_t n = Utf8PrefixBytes(pPaper->szName, sizeof(m_szName) - 1);
        std::memcpy(m_szName, pPaper->szName, n);
        m_szName[n] = '\0';
    }
    m_dWidth = dWidth;
    m_dLength = dLength;
    m_MMMetric = nUnit != 0 ? 1 : 0;
}

void CDlgCustomCreate::GetPaper(char* pszName, double* pdWidth, double* pdLength, int* pnUnit) const
{
    if (pszName != nullptr) {
        std::memcpy(pszName, m_szName, sizeof(m_szName));
    }
    if (pdWidth != nullptr) {
        *pdWidth = m_dWidth;
    }
    if (pdLength != nullptr) {
        *pdLength = m_dLength;
    }
    if (pnUnit != nullptr) {
        *pnUnit = m_MMMetric != 0 ? 1 : 0;
    }
}

void CDlgCustomCreate::OnInitDialog()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    // In edit mode the unit given to SetPaper stands. A new paper takes its unit from the loaded
    // settings' metric flag, and inches when no settings are loaded.
    if (m_nMode != CUSTOM_MODE_EDIT) {
        m_MMMetric = pInfo != nullptr && (pInfo->psdm.priv.dmMetric & DMMETRIC_MM) != 0 ? 1 : 0;
    }
    std::printf("OnInitDialog m_MMMetric=%d \n", m_MMMetric);
    // These are the model's custom size limits; with none, CustomPaperNameRoom works from
    // GetCustomSizeRange's 0-to-100 default.
    CPrinterInfo limitsInfo(pInfo != nullptr ? &pInfo->mh : nullptr, SPCID_CUSTOMSIZE, 0, 1);
    // The room is needed before any name is typed, because OnNofityEditChanged cuts names to it.
    m_nNameRoom = CustomPaperNameRoom(limitsInfo.First<tagCUSTOMLIMITS>());

    // Raised while the controls are written here, so the notifications these writes cause are
    // ignored by the change handlers.
    m_bUpdating = 0xFFFF;
    // Only a new paper's name can be typed; an edited paper shows its name in a disabled entry.
    const int bNew = m_nMode != CUSTOM_MODE_EDIT ? 1 : 0;
    m_pNameLabel->Enable(bNew);
    m_pName->Enable(bNew);
    if (bNew == 0) {
        m_pName->SetText(m_szName);
    } else if (m_MMMetric != 0) {
        // A new paper starts at A4 in millimetres or US Letter in inches, both stored in
        // millimetres: 8.5 x 11 in is 215.9 x 279.4 mm.
        m_dWidth = 210.0;
        m_dLength = 297.0;
    } else {
        m_dWidth = 215.9;
        m_dLength = 279.4;
    }
    std::printf("OnInitDialog %s \n", m_szName);
    std::fflush(stdout);
    // Both radios are cleared first, so only the one matching m_MMMetric ends checked.
    m_pInch->SetCheck(0);
    m_pMM->SetCheck(0);
    (m_MMMetric != 0 ? m_pMM : m_pInch)->SetCheck(1);
    // Lowered before UpdateLimits, which raises and lowers the flag itself.
    m_bUpdating = 0;
    SetResizable(0);
    UpdateLimits();
}

void CDlgCustomCreate::SetRangeText(xLabel* pLabel, double dMin, double dMax)
{
    // The format follows the unit now in force, so the range text changes with the radios.
    const char* pszFormat = UiText(0, m_MMMetric != 0 ? IDS_RANGE_MM : IDS_RANGE_INCH);
    // The lookup keeps only texts that read the built-in text's two numbers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    gchar* pszText = g_strdup_printf(pszFormat, dMin, dMax);
#pragma GCC diagnostic pop
    // The range is no mnemonic: an underscore in it is shown as it is.
    gtk_label_set_text(GTK_LABEL(pLabel->GetGtkWidget()), pszText);
    // g_strdup_printf allocated the text, and the label keeps its own copy, so the text is freed
    // here.
    g_free(pszText);
}

void CDlgCustomCreate::UpdateLimits()
{
    // Without this, the value-changed notifications from SetRange and SetValue below would
    // overwrite m_dWidth and m_dLength with clamped, rounded values converted from the display
    // unit.
    m_bUpdating = 0xFFFF;
    const bool bMetric = m_MMMetric != 0;
    (bMetric ? m_pMM : m_pInch)->SetCheck(1);

    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    CPrinterInfo limitsInfo(pInfo != nullptr ? &pInfo->mh : nullptr, SPCID_CUSTOMSIZE, 0, 1);
    const tagCUSTOMLIMITS* pLimits = limitsInfo.First<tagCUSTOMLIMITS>();
    if (pLimits != nullptr) {
        const SHORT* s = pLimits->sLimits;
        if (bMetric) {
            std::printf("CDlgCustomCreate X Phys=%d - %d,\n", s[SPC_CUSTOM_MIN_WIDTH_MM], s[SPC_CUSTOM_MAX_WIDTH_MM]);
            std::printf("CDlgCustomCreate Y Phys=%d - %d,\n", s[SPC_CUSTOM_MIN_LENGTH_MM], s[SPC_CUSTOM_MAX_LENGTH_MM]);
        } else {
            std::printf("CDlgCustomCreate X Pixel=%d - %d,\n", s[SPC_CUSTOM_MIN_WIDTH_DOTS],
                        s[SPC_CUSTOM_MAX_WIDTH_DOTS]);
            std::printf("CDlgCustomCreate Y Pixel=%d - %d,\n", s[SPC_CUSTOM_MIN_LENGTH_DOTS],
                        s[SPC_CUSTOM_MAX_LENGTH_DOTS]);
        }
        std::fflush(stdout);
    }
    const tagCUSTOMSIZERANGE range = GetCustomSizeRange(pLimits, bMetric);
    const double dStep = bMetric ? 0.1 : 0.01;
    const double dMinWidth = range.dMinWidth;
    const double dMaxWidth = range.dMaxWidth;
    const double dMinLength = range.dMinLength;
    const double dMaxLength = range.dMaxLength;

    SetRangeText(m_pWidthRange, dMinWidth, dMaxWidth);
    SetRangeText(m_pLengthRange, dMinLength, dMaxLength);

    // m_dWidth and m_dLength are kept in millimetres and divided for display in inches; for
    // example, 215.9 mm shows as 8.50 in.
    const double dScale = bMetric ? 1.0 : kMillimetresPerInch;
    // A stored size outside the model's limits shows as the nearest allowed value; m_dWidth itself
    // changes only on a user edit or in OnEndDialog.
    const double dWidth = Clamp(m_dWidth / dScale, dMinWidth, dMaxWidth);
    const double dLength = Clamp(m_dLength / dScale, dMinLength, dMaxLength);
    // One decimal for tenths of a millimetre and two for hundredths of an inch; a page step is 10
    // mm or 1 in.
    const unsigned int nDigits = bMetric ? 1 : 2;
    const double dPage = bMetric ? 10.0 : 1.0;
    m_pWidth->SetDigits(nDigits);
    m_pWidth->SetIncrements(dStep, dPage);
    // The range is set before the value, so the new value is not held to the previous unit's
    // range.
    m_pWidth->SetRange(dMinWidth, dMaxWidth);
    m_pWidth->SetValue(dWidth);
    m_pLength->SetDigits(nDigits);
    m_pLength->SetIncrements(dStep, dPage);
    m_pLength->SetRange(dMinLength, dMaxLength);
    m_pLength->SetValue(dLength);

    // OK is enabled only while the name can be written; OnNofityEditChanged calls this method
    // after every edit, so OK follows each change of the name.
    if (m_pOK != nullptr) {
        gtk_widget_set_sensitive(m_pOK, IsNameWritable() ? TRUE : FALSE);
    }
    m_bUpdating = 0;
}

bool CDlgCustomCreate::IsNameWritable() const
{
    // An edited paper keeps the name it has in the PPD.
    if (m_nMode == CUSTOM_MODE_EDIT) {
        // The edited name comes from the PPD already, so only the basic character and length rules
        // apply.
        return IsUsableCustomPaperName(m_szName);
    }
    // A new name must also have every character in the PPD's encoding and fit m_nNameRoom once
    // written in that encoding.
    return IsUsableCustomPaperName(m_szName) && orv::UnwritableCharacters(m_szName, m_nameEncoding).empty() &&
           orv::PaperNameTextBytes(m_szName, m_nameEncoding) <= m_nNameRoom;
}

void CDlgCustomCreate::TellRefusedCharacters()
{
    // The characters no PPD line can hold, or else those the PPD's character set lacks.
    const std::string unwritable = orv::UnwritableCharacters(m_szName, m_nameEncoding);
    // An empty name is not reported as refused; it only leaves OK disabled through IsNameWritable.
    const bool bRefused = m_szName[0] != '\0' && (!IsUsableCustomPaperName(m_szName) || !unwritable.empty());
    if (bRefused && !m_bNameRefused) {
        m_bNameRefused = true;
        // A message box with nothing to say is not shown.
        const char* pszFormat = UiText(0, IDS_BAD_CHARACTERS);
        if (pszFormat[0] != '\0') {
            // A name that fails the basic check lists the fixed refused set; otherwise the list
            // holds the characters the encoding lacks.
            const char* pszList = IsUsableCustomPaperName(m_szName) ? unwritable.c_str() : kRefusedCharacters;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            // The format comes from the text table and receives the list as its one argument.
            xMessageBox(this, MB_OK | MB_ICONWARNING, nullptr, pszFormat, pszList);
#pragma GCC diagnostic pop
        }
    }
    m_bNameRefused = bRefused;
}

void CDlgCustomCreate::OnNofityEditChanged(int nID)
{
    // This also ignores the change notification that SetText raises, here and in OnInitDialog.
    if (m_bUpdating != 0 || nID != ID_TXT_NAME) {
        return;
    }
    const char* pszText = m_pName->GetText();
    const std::string typed = pszText != nullptr ? pszText : "";
    // The whole characters that fit the record and the room a choice text leaves for the name;
    // characters the PPD cannot carry count as they are and are refused below.
    const size_t nKeep = std::min(Utf8PrefixBytes(typed.c_str(), kCustomPaperNameMax),
                                  orv::PaperNamePrefixFitting(typed, m_nameEncoding, m_nNameRoom));
    // nKeep is the smaller of the two limits. For example, with a room of 20 bytes, a 25-byte name
    // keeps the prefix that fits 20 bytes in the encoding, and bCut becomes true.
    const std::string text = typed.substr(0, nKeep);
    const bool bCut = nKeep < typed.size();
    if (bCut) {
        // The guard keeps the SetText below from re-entering this handler; the beep tells the user
        // that the extra input was dropped.
        m_bUpdating = 0xFFFF;
        m_pName->SetText(text.c_str());
        m_bUpdating = 0;
        gdk_beep();
    }
    // The text is at most 127 bytes because of Utf8PrefixBytes, so the text and its terminator fit
    // m_szName.
    std::memcpy(m_szName, text.c_str(), text.size() + 1);
    std::printf("ID_TXT_NAME (%s) \n", m_szName);
    std::fflush(stdout);

    // The shortening message appears once per dialog, because m_bNameCutTold is never cleared.
    if (bCut && !m_bNameCutTold) {
        m_bNameCutTold = true;
        const char* pszShortened = UiText(0, IDS_NAME_SHORTENED);
        if (pszShortened[0] != '\0') {
            xMessageBox(this, MB_OK | MB_ICONWARNING, nullptr, "%s", pszShortened);
        }
    }
    TellRefusedCharacters();
    // UpdateLimits re-evaluates OK's sensitivity for the new name.
    UpdateLimits();
}

void CDlgCustomCreate::OnNofityValueChanged(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    // Spin values are in the shown unit and are stored in millimetres; for example, 8.50 in
    // becomes 215.9 mm.
    const double dScale = m_MMMetric != 0 ? 1.0 : kMillimetresPerInch;
    if (nID == IDC_CUSTOM_WIDTH) {
        m_dWidth = m_pWidth->GetValue() * dScale;
    } else if (nID == IDC_CUSTOM_LENGTH) {
        m_dLength = m_pLength->GetValue() * dScale;
    }
}

void CDlgCustomCreate::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    // A radio also reports the click that unchecks it; only the one now checked counts.
    if (nID == ID_RDB_INCH && m_pInch->GetCheck() != 0) {
        // Handles only the radio that is now checked; the radio that was unchecked reaches the
        // final return.
        m_MMMetric = 0;
        std::printf("OnNofityBtnClicked ID_RDB_INCH\n");
    } else if (nID == ID_RDB_MM && m_pMM->GetCheck() != 0) {
        m_MMMetric = 1;
        std::printf("OnNofityBtnClicked ID_RDB_MM\n");
    } else {
        return;
    }
    std::fflush(stdout);
    // UpdateLimits shows the stored millimetres in the new unit, with that unit's range, steps and
    // text.
    UpdateLimits();
}

int CDlgCustomCreate::OnResponse(int nResponseID)
{
    if (nResponseID == IDOK) {
        // Text typed into a spin button counts once the spin button has parsed it (and held it
        // within its range); that reaches OnNofityValueChanged.
        gtk_spin_button_update(GTK_SPIN_BUTTON(m_pWidth->GetGtkWidget()));
        gtk_spin_button_update(GTK_SPIN_BUTTON(m_pLength->GetGtkWidget()));
    }
    // The base class then handles the response as for any dialog, for OK and every other response
    // alike.
    return xDialog::OnResponse(nResponseID);
}

void CDlgCustomCreate::OnEndDialog(int nResult)
{
    if (nResult != IDOK) {
        return;
    }
    // The spin buttons keep their values after their window is gone, within the limits shown.
    const double dScale = m_MMMetric != 0 ? 1.0 : kMillimetresPerInch;
    // The size is read again from the spin buttons, so the stored size is exactly the clamped
    // value that was shown.
    m_dWidth = m_pWidth->GetValue() * dScale;
    m_dLength = m_pLength->GetValue() * dScale;
    std::printf("OnEndDialog (%s) \n", m_szName);
    std::fflush(stdout);
}
