/*
 * Lists the custom papers of the queue's PPD and writes the user's changes back into it.
 * OnInitDialog reads the papers from a fresh PPD copy into m_rows, recording the highest id and
 * the paper in use. The list shows only rows that are not deleted, and RecordToRow and RowToRecord
 * translate between list rows and m_rows indexes. New, Edit and Delete change only m_rows and the
 * row states. On OK, OnResponse runs SaveToPpd, which rewrites a temporary copy of the PPD and
 * gives it to the main window's SaveCustomPaper; then OnEndDialog writes the chosen paper into the
 * working record.
 */
#include "gui/windows/DlgCustom.h"

#include "core/InstallPaths.h"
#include "core/dialog/DialogInfo.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PrinterInfo.h"
#include "gui/windows/DlgCustomCreate.h"
#include "gui/windows/MainWin.h"
#include "gui/windows/TableRows.h"
#include "gui/custompaper/PaperDefaults.h"
#include "gui/custompaper/PaperTenths.h"
#include "gui/widgets/xButton.h"
#include "gui/widgets/xLabel.h"
#include "gui/widgets/xLayout.h"
#include "gui/widgets/xList.h"
#include "gui/widgets/xMessageBox.h"
#include "gui/windows/WindowSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ctime>

namespace {

// Texts of the dialog's section.
constexpr WORD kSection = 1050;
enum {
    IDS_TITLE = 0,
    IDS_PAPERS = 1061,
    IDS_NEW = 1063,
    IDS_EDIT = 1064,
    IDS_DELETE = 1065,
};
// Section-0 texts.
enum {
    IDS_INCH = 4003,
    IDS_MM = 4004,
    IDS_REPLACE_PROMPT = 6306,
    // Why a save failed, after "Cannot save data.", and what the user may do then.
    IDS_NO_QUEUE_PPD = 20063,
    IDS_NO_TEMPORARY = 20064,
    IDS_TEMPORARY_NOT_WRITTEN = 20065,
    IDS_PAPERS_KEPT = 20066,
    IDS_PAPER_NOT_WRITTEN = 20067,
    IDS_DEFAULTS_NOT_WRITTEN = 20068,
};

// The text with each "%s" replaced by the next of the values, in order (a "%s" beyond the values
// is left out). The text is the resource file's: it is never given to printf.
std::string FillIn(const char* pszText, std::initializer_list<std::string> values)
{
    // A null text counts as empty, so the result holds only what comes from the values, which is
    // nothing.
    std::string text = pszText != nullptr ? pszText : "";
    std::string result;
    auto value = values.begin();
    size_t from = 0;
    // For example, "a %s b %s c %s" with values {"x","y"} gives "a x b y c ": the third "%s" finds
    // no value and is dropped.
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
        result.append(text, from, at - from);
        if (value != values.end()) {
            result += *value++;
        }
        from = at + 2;
    }
    result.append(text, from, std::string::npos);
    return result;
}

// dmFields bits of a paper length and width given in the record.
constexpr DWORD kPaperSizeBits = DM_PAPERLENGTH | DM_PAPERWIDTH;

// A fresh copy of the queue's PPD: its path, or "" when CUPS gives none. The caller removes it.
std::string FetchPpdCopy()
{
    CMainWin* pWin = GetMainWindow();
    // Without a main window or a path, the result is empty and callers treat that as there being
    // no PPD.
    const char* pszPath = pWin != nullptr ? pWin->GetPPDFile() : nullptr;
    return pszPath != nullptr ? std::string(pszPath) : std::string();
}

void CopyName(char* pszTarget, const char* pszName)
{
    // At most the bytes that Utf8PrefixBytes allows for kCustomPaperNameMax are copied, then a
    // terminator. pszTarget needs room for n plus one bytes.
    const size_t n = Utf8PrefixBytes(pszName, kCustomPaperNameMax);
    if (n > 0) {
        std::memcpy(pszTarget, pszName, n);
    }
    pszTarget[n] = '\0';
}

bool WriteAll(int fd, const char* pData, size_t nSize)
{
    while (nSize > 0) {
        // A short write moves forward by the bytes written and tries again for the rest. EINTR
        // retries. A zero or failing write returns false rather than looping forever.
        const ssize_t n = write(fd, pData, nSize);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        pData += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the file at pszFrom into the open descriptor, byte for byte; false on any failure.
bool CopyInto(const char* pszFrom, int fdTo)
{
    const int fdFrom = open(pszFrom, O_RDONLY | O_CLOEXEC);
    if (fdFrom < 0) {
        return false;
    }
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fdFrom, buffer, sizeof(buffer));
        // An interrupted read is retried. Any other read error ends the copy with false.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0 || !WriteAll(fdTo, buffer, static_cast<size_t>(n))) {
            // n == 0 is end of file and keeps ok true; reaching this line with data means the
            // write failed, so ok becomes false.
            ok = ok && n == 0;
            break;
        }
    }
    close(fdFrom);
    return ok;
}

// A new file in the temporary directory named from the local time with a random part
// ("<year><month><day>_<hour><minute><second>_XXXXXX.ppd"), created exclusively so that nothing
// placed there beforehand is followed or overwritten. Its descriptor, -1 on failure; the path in
// *pPath.
int CreateTemporaryPpd(std::string* pPath)
{
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char szName[96];
    std::snprintf(szName, sizeof(szName), "%d%d%d_%d%d%d_XXXXXX.ppd", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string path = orv::InstalledPath(orv::kTmpDir) + szName;
    // The suffix length 4 keeps ".ppd" while mkstemps replaces XXXXXX and creates the file
    // exclusively. &path[0] gives it the writable buffer it needs.
    const int fd = mkstemps(&path[0], 4);
    // *pPath is left untouched on failure.
    if (fd >= 0) {
        *pPath = path;
    }
    return fd;
}

}  // namespace

CDlgCustom::CDlgCustom(xWidget* pParent) : xDialog(pParent)
{
    SetTitle(UiText(kSection, IDS_TITLE));
    AddButton("gtk-ok", IDOK);
    AddButton("gtk-cancel", IDCANCEL);
    SetDefaultResponse(IDCANCEL);
    // This is raised while widgets are built so that their notifications reach no handler.
    m_bUpdating = 0xFFFF;
    m_iIndex = -1;
    m_bPaperDeleted = 0;

    m_pLabel = new xLabel(UiText(kSection, IDS_PAPERS), this, -1, 0.0f, 0.5f);
    // In line with the list below it rather than against the window's edge.
    gtk_misc_set_padding(GTK_MISC(m_pLabel->GetGtkWidget()), 8, 4);
    m_pList = new xListBox(this, IDC_CUSTOMLIST_LIST, nullptr);
    m_pList->SetSize(300, 200);
    m_pLabel->SetMnemonicWidget(m_pList);
    m_pBtnNew = new xButton(this, IDC_CUSTOMLIST_NEW, UiText(kSection, IDS_NEW), 0, nullptr);
    m_pBtnEdit = new xButton(this, IDC_CUSTOMLIST_EDIT, UiText(kSection, IDS_EDIT), 0, nullptr);
    m_pBtnDelete = new xButton(this, IDC_CUSTOMLIST_DELETE, UiText(kSection, IDS_DELETE), 0, nullptr);

    m_pTable = new xTable(7, 7, 0, this, -1);
    m_pTable->SetBorderWidth(6);
    m_pButtonBox = new xBox(XORIENT_VERTICAL, 0, 3);
    m_pButtonBox->PackStart(m_pBtnNew, 0, 0, 0);
    m_pButtonBox->PackStart(m_pBtnEdit, 0, 0, 0);
    m_pButtonBox->PackStart(m_pBtnDelete, 0, 0, 0);
    m_pTable->Attach(m_pList, 0, 0, 4, 6, static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL), GTK_FILL,
                     TableRows::kCellPadding, TableRows::kCellPadding);
    m_pTable->Attach(m_pButtonBox, 4, 0, 1, 3, GTK_FILL, GTK_FILL, TableRows::kCellPadding, TableRows::kCellPadding);

    m_pContentBox->PackStart(m_pLabel, 0, 0, 0);
    m_pContentBox->PackStart(m_pTable, 1, 1, 0);

    // This limit holds unless OnInitDialog finds a positive maximum in the printer info.
    m_maxInputCount = 10;
    m_bUpdating = 0;
}

CDlgCustom::~CDlgCustom()
{
    delete m_pBtnDelete;
    delete m_pBtnEdit;
    delete m_pBtnNew;
    delete m_pButtonBox;
    delete m_pList;
    delete m_pTable;
    delete m_pLabel;
}

int CDlgCustom::RecordToRow(int nRecord) const
{
    if (nRecord < 0 || nRecord >= static_cast<int>(m_rows.size()) || m_rows[nRecord].nState == CUSTOMROW_DELETED) {
        return -1;
    }
    int nRow = 0;
    for (int i = 0; i < nRecord; ++i) {
        if (m_rows[i].nState != CUSTOMROW_DELETED) {
            ++nRow;
        }
    }
    return nRow;
}

int CDlgCustom::RowToRecord(int nRow) const
{
    if (nRow < 0) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (m_rows[i].nState != CUSTOMROW_DELETED && nRow-- == 0) {
            return i;
        }
    }
    return -1;
}

int CDlgCustom::VisibleCount() const
{
    int nCount = 0;
    for (const tagCUSTOMPAPERROW& row : m_rows) {
        nCount += row.nState != CUSTOMROW_DELETED ? 1 : 0;
    }
    return nCount;
}

void CDlgCustom::OnInitDialog()
{
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    CPrinterInfo userMax(pInfo != nullptr ? &pInfo->mh : nullptr, SPCID_CUSTOMSIZE, 0, 5);
    const tagCUSTOMUSERMAX* pUserMax = userMax.First<tagCUSTOMUSERMAX>();
    std::printf("CDlgCustom pCustomPaperInfo5=%d,\n", pUserMax != nullptr ? 1 : 0);
    if (pUserMax != nullptr) {
        std::printf("CDlgCustom nInputCount=%u,\n", static_cast<unsigned int>(pUserMax->dwMaxUserPapers));
        // A zero or missing maximum keeps the current limit. Otherwise the smaller of the maximum
        // and the id range is taken; for example, 50 allowed with only 20 ids gives 20.
        if (pUserMax->dwMaxUserPapers > 0) {
            // No more papers than there are ids for them.
            const DWORD dwMost = kLastPpdUserPaperId - kFirstPpdUserPaperId + 1;
            m_maxInputCount = static_cast<int>(pUserMax->dwMaxUserPapers < dwMost ? pUserMax->dwMaxUserPapers : dwMost);
        }
    }
    std::printf("CDlgCustom m_maxInputCount=%d,\n", m_maxInputCount);

    // Starting one below the first id means the first new paper gets kFirstPpdUserPaperId when the
    // PPD holds none.
    m_nMaxPaperID = kFirstPpdUserPaperId - 1;
    m_paperID = pInfo != nullptr ? pInfo->psdm.dm.dmPaperSize : 0;
    m_bUpdating = 0xFFFF;
    m_rows.clear();

    const std::string copy = FetchPpdCopy();
    int nCount = 0;
    tagCUSTOMPAPER* pPapers = copy.empty() ? nullptr : ReadCustomPapersFromPpd(copy.c_str(), &nCount);
    // The copy is removed as soon as it has been read; its name encoding is kept for the create
    // dialog.
    if (!copy.empty()) {
        m_nameEncoding = orv::NameEncodingOfPpdFile(copy.c_str());
        unlink(copy.c_str());
    }
    int nInUse = -1;
    // nInUse is a record index. Every row is READ at this point, so RecordToRow gives the same
    // number.
    for (int i = 0; i < nCount && pPapers != nullptr; ++i) {
        tagCUSTOMPAPERROW row{};
        // row{} zeroes the row first, then the paper part is overwritten by the read paper.
        static_cast<tagCUSTOMPAPER&>(row) = pPapers[i];
        row.nState = CUSTOMROW_READ;
        row.bInPpd = 1;
        m_rows.push_back(row);
        if (row.nID > m_nMaxPaperID) {
            m_nMaxPaperID = row.nID;
        }
        if (row.nID == m_paperID) {
            nInUse = i;
        }
    }
    std::free(pPapers);
    std::printf("OnInitDialog %s m_paperID=%d \n", copy.c_str(), m_paperID);
    std::fflush(stdout);

    FillList();
    // m_iIndex is not set here, so OnEndDialog changes no paper unless the user selects one.
    if (nInUse >= 0) {
        m_pList->SetCurSel(RecordToRow(nInUse));
    }
    m_bUpdating = 0;
    SetResizable(0);
    UpdateButtons();
}

void CDlgCustom::FillList()
{
    // The caller's flag is saved and restored, so a call made while OnInitDialog holds it raised
    // does not lower it early.
    const WORD bWasUpdating = m_bUpdating;
    m_bUpdating = 0xFFFF;
    m_pList->ResetContent();
    int nRow = 0;
    for (const tagCUSTOMPAPERROW& row : m_rows) {
        if (row.nState == CUSTOMROW_DELETED) {
            continue;
        }
        // Unit 1 shows millimetres to one decimal, for example "A 210.0 x 297.0" followed by the
        // IDS_MM text. Unit 0 converts the stored millimetres to inches and shows two decimals.
        gchar* pszText =
            row.nUnit != 0
                ? g_strdup_printf("%s %.1f x %.1f %s", row.szName, row.dWidth, row.dLength, UiText(0, IDS_MM))
                : g_strdup_printf("%s %.2f x %.2f %s", row.szName, row.dWidth / kMillimetresPerInch,
                                  row.dLength / kMillimetresPerInch, UiText(0, IDS_INCH));
        // Each item's data is its visible row index, not the index in m_rows.
        m_pList->AddString(pszText, RowData(nRow), 0);
        g_free(pszText);
        ++nRow;
    }
    m_bUpdating = bWasUpdating;
}

void CDlgCustom::UpdateButtons()
{
    const WORD bWasUpdating = m_bUpdating;
    m_bUpdating = 0xFFFF;
    const int bSelected = m_pList->GetCurSel() >= 0 ? 1 : 0;
    m_pBtnEdit->Enable(bSelected);
    m_pBtnDelete->Enable(bSelected);
    // New needs room under the limit and a free id; for example, 10 listed papers with a limit of
    // 10 disable it.
    m_pBtnNew->Enable(m_pList->GetCount() < m_maxInputCount && m_nMaxPaperID < kLastPpdUserPaperId ? 1 : 0);
    m_bUpdating = bWasUpdating;
}

void CDlgCustom::OnNofitySelectChanged(int nID)
{
    if (m_bUpdating != 0 || nID != IDC_CUSTOMLIST_LIST) {
        return;
    }
    // This is a visible row index; OnEndDialog maps it back to a record.
    m_iIndex = m_pList->GetCurSel();
    m_pBtnEdit->Enable(m_iIndex >= 0 ? 1 : 0);
    m_pBtnDelete->Enable(m_iIndex >= 0 ? 1 : 0);
}

void CDlgCustom::OnNofityValueChanged(int) {}

void CDlgCustom::OnNofityBtnClicked(int nID)
{
    if (m_bUpdating != 0) {
        return;
    }
    std::printf("OnNofityBtnClicked iIndex=%d \n", m_iIndex);
    std::fflush(stdout);
    switch (nID) {
    case IDC_CUSTOMLIST_NEW: {
        // After OK, AddPaperData either appends a row, or replaces a row of the same name, or does
        // nothing.
        CDlgCustomCreate dialog(this);
        dialog.SetMode(CUSTOM_MODE_NEW);
        dialog.SetNameEncoding(m_nameEncoding);
        if (dialog.DoModal() == IDOK) {
            char szName[kCustomPaperNameMax + 1];
            double dWidth = 0.0;
            double dLength = 0.0;
            int nUnit = 0;
            dialog.GetPaper(szName, &dWidth, &dLength, &nUnit);
            std::printf("OnNofityBtnClicked name=%s \n", szName);
            std::fflush(stdout);
            AddPaperData(szName, nUnit, dWidth, dLength);
            FillList();
            // The last record's row is selected, or nothing (-1) when that record is deleted.
            m_pList->SetCurSel(RecordToRow(static_cast<int>(m_rows.size()) - 1));
        }
        break;
    }
    case IDC_CUSTOMLIST_EDIT: {
        // The row the list shows selected: at opening the paper in use is selected without
        // m_iIndex following, and Edit and Delete are offered for it.
        const int nRow = m_pList->GetCurSel();
        const int nRecord = RowToRecord(nRow);
        if (nRecord < 0) {
            break;
        }
        CDlgCustomCreate dialog(this);
        dialog.SetMode(CUSTOM_MODE_EDIT);
        tagCUSTOMPAPERROW& row = m_rows[nRecord];
        dialog.SetPaper(&row, row.nUnit, row.dWidth, row.dLength);
        if (dialog.DoModal() == IDOK) {
            char szName[kCustomPaperNameMax + 1];
            // Size and unit are written straight into the row. The name goes through CopyName to
            // keep it within the limit. A NEW row marked MODIFIED still saves as a plain add,
            // because its bInPpd is 0.
            dialog.GetPaper(szName, &row.dWidth, &row.dLength, &row.nUnit);
            CopyName(row.szName, szName);
            row.nState = CUSTOMROW_MODIFIED;
            FillList();
            m_pList->SetCurSel(nRow);
        }
        break;
    }
    case IDC_CUSTOMLIST_DELETE:
        DeleteSelected();
        break;
    default:
        break;
    }
    // Button states are recomputed after every button, because each action may change the
    // selection or the row count.
    UpdateButtons();
}

void CDlgCustom::DeleteSelected()
{
    const int nRecord = RowToRecord(m_pList->GetCurSel());
    if (nRecord < 0) {
        return;
    }
    tagCUSTOMPAPERROW& row = m_rows[nRecord];
    // The row stays in m_rows so that a save can remove its lines.
    row.nState = CUSTOMROW_DELETED;
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr && row.nID == pInfo->psdm.dm.dmPaperSize) {
        // The paper in use is gone: the working settings fall back to the model's default paper
        // now, whether the dialog ends with OK or Cancel.
        m_bPaperDeleted = 1;
        pInfo->psdm.dm.dmPaperSize = pInfo->dmDefault.dm.dmPaperSize;
        // The explicit length and width bits are cleared so that the default paper size applies,
        // and the output paper is reset to 0.
        pInfo->psdm.dm.dmFields &= ~kPaperSizeBits;
        pInfo->psdm.priv.dmOutputPaperSize = 0;
    }
    FillList();
    // The selection is gone, so OnEndDialog must not use the old row.
    m_iIndex = -1;
}

void CDlgCustom::AddPaperData(const char* pszName, int nUnit, double dWidth, double dLength)
{
    std::printf("AddPaperData(iIndex=%d) \n", m_iIndex);
    std::fflush(stdout);
    if (pszName == nullptr) {
        return;
    }
    // Names are compared after case folding, so "Letter" and "LETTER" match. Deleted rows are
    // skipped, so a deleted name can be added again.
    gchar* pszFolded = g_utf8_casefold(pszName, -1);
    int nSame = -1;
    for (int i = 0; i < static_cast<int>(m_rows.size()) && nSame < 0; ++i) {
        if (m_rows[i].nState == CUSTOMROW_DELETED) {
            continue;
        }
        gchar* pszOther = g_utf8_casefold(m_rows[i].szName, -1);
        if (std::strcmp(pszFolded, pszOther) == 0) {
            nSame = i;
        }
        g_free(pszOther);
    }
    g_free(pszFolded);
    // The check comes after the search, so when no id is left neither a replacement nor an
    // addition happens, and no message is shown.
    if (m_nMaxPaperID >= kLastPpdUserPaperId) {
        return;  // no id left for the paper
    }

    if (nSame >= 0) {
        const char* pszFormat = UiText(0, IDS_REPLACE_PROMPT);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The lookup keeps only texts that read the built-in text's one string.
        const int nAnswer = xMessageBox(this, MB_YESNO | MB_ICONQUESTION, nullptr, pszFormat, pszName);
#pragma GCC diagnostic pop
        if (nAnswer == IDYES) {
            tagCUSTOMPAPERROW& row = m_rows[nSame];
            row.dWidth = dWidth;
            row.dLength = dLength;
            row.nUnit = nUnit;
            // The replacement takes a fresh id but keeps its keyword. Being MODIFIED, it is
            // removed by keyword at save when it came from the PPD, and added again with the new
            // id.
            row.nID = ++m_nMaxPaperID;
            row.nState = CUSTOMROW_MODIFIED;
        }
        // On No nothing changes.
        return;
    }

    tagCUSTOMPAPERROW row{};
    CopyName(row.szName, pszName);
    row.dWidth = dWidth;
    row.dLength = dLength;
    row.nUnit = nUnit;
    row.nState = CUSTOMROW_NEW;
    row.bInPpd = 0;
    row.nID = ++m_nMaxPaperID;
    // The keyword comes from the id; for example, id 123 gives "userpaper123".
    std::snprintf(row.szKeyword, sizeof(row.szKeyword), "userpaper%d", row.nID);
    m_rows.push_back(row);
}

void CDlgCustom::OnEndDialog(int nResult)
{
    std::printf("CDlgCustom::OnEndDialog iIndex=%d \n", m_iIndex);
    std::fflush(stdout);
    if (nResult != IDOK) {
        return;
    }
    tagDIALOGINFO* pInfo = LoadedDialogInfo();
    if (pInfo != nullptr) {
        // The result is -1 when the user has not selected a row since opening or after a delete,
        // and then no paper is written.
        const int nRecord = RowToRecord(m_iIndex);
        if (nRecord >= 0) {
            const tagCUSTOMPAPERROW& row = m_rows[nRecord];
            pInfo->psdm.dm.dmPaperSize = static_cast<SHORT>(row.nID);
            pInfo->psdm.dm.dmFields |= kPaperSizeBits;
            pInfo->psdm.dm.dmPaperLength = orv::PaperTenthsOfMillimetre(row.dLength);
            pInfo->psdm.dm.dmPaperWidth = orv::PaperTenthsOfMillimetre(row.dWidth);
        }
        // This runs after the selection above, so once the paper in use has been deleted, the
        // default paper replaces any paper chosen afterwards.
        if (m_bPaperDeleted != 0) {
            pInfo->psdm.dm.dmPaperSize = pInfo->dmDefault.dm.dmPaperSize;
            pInfo->psdm.dm.dmFields &= ~kPaperSizeBits;
        }
    }
}

int CDlgCustom::OnResponse(int nResponseID)
{
    if (nResponseID != IDOK) {
        return -1;
    }
    std::string why;
    // A cancel and a successful save both return -1; only a failed save shows the reason and
    // returns 0.
    if (SaveToPpd(&why)) {
        return -1;
    }
    ShowCannotSave(why);
    return 0;
}

void CDlgCustom::ShowCannotSave(const std::string& why)
{
    std::string text = UiText(0, IDS_CANNOT_SAVE);
    if (!why.empty()) {
        // The lines are joined with "\r\n": the base text, the reason when there is one, then the
        // note that the papers are kept.
        text += "\r\n" + why;
    }
    text += std::string("\r\n") + UiText(0, IDS_PAPERS_KEPT);
    // The built text goes in as a "%s" argument, so a "%" in a path or reason is not read as a
    // format.
    xMessageBox(GetMainWindow(), MB_OK | MB_ICONERROR, nullptr, "%s", text.c_str());
}

bool CDlgCustom::SaveToPpd(std::string* pWhy)
{
    std::string why;
    const bool saved = WriteAndInstallPpd(&why);
    if (pWhy != nullptr) {
        *pWhy = why;
    }
    return saved;
}

bool CDlgCustom::WriteAndInstallPpd(std::string* pWhy)
{
    // This is cleared first so that a failed save leaves it empty.
    m_lastTemporaryPpd.clear();
    if (m_rows.empty()) {
        // With no rows read or added there is nothing to write, and this counts as success without
        // touching a PPD.
        return true;
    }
    const std::string copy = FetchPpdCopy();
    if (copy.empty()) {
        std::printf("CDlgCustom::SaveToPpd no PPD of the queue\n");
        std::fflush(stdout);
        *pWhy = UiText(0, IDS_NO_QUEUE_PPD);
        return false;
    }
    const std::string tmpDir = orv::InstalledPath(orv::kTmpDir);
    std::string path;
    const int fd = CreateTemporaryPpd(&path);
    bool ok = fd >= 0;
    if (ok) {
        std::printf("%s \n", path.c_str());
        ok = CopyInto(copy.c_str(), fd);
        // errno is taken right after the copy because close may change it. If only close failed,
        // errno from close is reported.
        const int copyErr = ok ? 0 : errno;
        ok = close(fd) == 0 && ok;
        if (!ok) {
            *pWhy = FillIn(UiText(0, IDS_TEMPORARY_NOT_WRITTEN), {path, std::strerror(copyErr != 0 ? copyErr : errno)});
        }
    } else {
        const int err = errno;
        std::printf("CDlgCustom::SaveToPpd cannot create a temporary file: %s\n", std::strerror(err));
        *pWhy = FillIn(UiText(0, IDS_NO_TEMPORARY), {tmpDir, std::strerror(err)});
    }
    std::fflush(stdout);
    // The queue's copy is removed in every case, whether or not the temporary file was made.
    unlink(copy.c_str());

    // Every change must reach the file: a paper read from the PPD must be found to be removed,
    // and every paper kept must be added.
    for (size_t i = 0; ok && i < m_rows.size(); ++i) {
        const tagCUSTOMPAPERROW& row = m_rows[i];
        const bool bListed = row.bInPpd != 0;
        // DELETED rows are removed only if they were read from the PPD; MODIFIED rows are removed
        // if read and then added; NEW rows are added; READ rows are left alone. The loop stops at
        // the first failure, and the reason names that paper.
        switch (row.nState) {
        case CUSTOMROW_DELETED:
            if (bListed) {
                ok = RemoveCustomPaperFromPpd(path.c_str(), row.szKeyword, &row) != 0;
            }
            break;
        case CUSTOMROW_MODIFIED:
            if (bListed) {
                ok = RemoveCustomPaperFromPpd(path.c_str(), row.szKeyword, &row) != 0;
            }
            ok = ok && AddCustomPaperToPpd(path.c_str(), row.szKeyword, &row, row.nID, row.nUnit, row.dWidth,
                                           row.dLength) != 0;
            break;
        case CUSTOMROW_NEW:
            ok = AddCustomPaperToPpd(path.c_str(), row.szKeyword, &row, row.nID, row.nUnit, row.dWidth, row.dLength) !=
                 0;
            break;
        default:
            break;
        }
        if (!ok) {
            std::printf("CDlgCustom::SaveToPpd cannot write the paper %s/%s\n", row.szKeyword, row.szName);
            std::fflush(stdout);
            *pWhy = FillIn(UiText(0, IDS_PAPER_NOT_WRITTEN), {row.szName});
        }
    }
    // A deleted paper may have been the queue's default (the companion program writes the paper
    // of saved settings into the PPD's defaults): the model's default paper takes its place.
    const tagDIALOGINFO* pInfo = LoadedDialogInfo();
    // Only after every row was written are the PPD defaults checked against the model's default
    // paper.
    if (ok && pInfo != nullptr && !orv::KeepPaperDefaultsValid(path.c_str(), pInfo->dmDefault.dm.dmPaperSize)) {
        std::printf("CDlgCustom::SaveToPpd cannot set the paper defaults\n");
        std::fflush(stdout);
        *pWhy = UiText(0, IDS_DEFAULTS_NOT_WRITTEN);
        ok = false;
    }
    if (!ok) {
        if (!path.empty()) {
            // The path is empty when the temporary file was never created.
            unlink(path.c_str());
        }
        return false;
    }
    // The path is recorded before the install and kept after the file is removed. Without a main
    // window nothing is installed, yet the result is still true.
    m_lastTemporaryPpd = path;
    CMainWin* pWin = GetMainWindow();
    if (pWin != nullptr) {
        pWin->SaveCustomPaper(path.c_str());
    }
    unlink(path.c_str());
    return true;
}
