// The change tracker's follow-up changes.
#include "core/dialog/TrackDM.h"

#include "core/kinsoku/KinsokuIds.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/mdutil/MdUtil.h"
#include "core/model/SpcIds.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/CustomSizes.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/printerinfo/PaperIds.h"
#include "core/printerinfo/PaperLookup.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/settings/DevMode.h"

namespace {

// Both bits are read from the third word of a closing record: the paper's in FollowPaper, and the
// media's in FollowMedia, where only kSourceFollows is tested.
constexpr DWORD kMediaFollows = 0x2;   // the paper's default media goes with it
constexpr DWORD kSourceFollows = 0x4;  // the paper's (or media's) default tray goes with it

// What a paper says about the media and tray that go with it.
struct PaperAttributes {
    // FollowPaper compares these two words between the old and the new paper. A default follows
    // only when its word differs, so two papers with the same word leave the user's media or tray
    // choice alone.
    DWORD dwMediaWord = 0;
    DWORD dwSourceWord = 0;
    SHORT sDefaultMedia = 0;
    SHORT sDefaultSource = 0;
    DWORD dwFlags = 0;
};

// The list values and closing words of a paper's closing record (standard or custom: the two
// records name them alike), or false without one.
template <typename Closing>
bool ReadPaperClosing(const tagMODELHANDLE* pHandle, SHORT sCapId, SHORT sItem, LONG lView, PaperAttributes* pOut)
{
    CPrinterInfo info(pHandle, sCapId, sItem, lView);
    // Only the first record the query yields is read. Word 0 is the media word, word 1 the tray
    // word and word 2 the follow flags.
    const Closing* pRecord = info.First<Closing>();
    // Without a record pOut keeps what it held, which for a fresh PaperAttributes is all zero.
    if (pRecord == nullptr)
        return false;
    pOut->sDefaultMedia = pRecord->sListAValue;
    pOut->sDefaultSource = pRecord->sListBValue;
    pOut->dwMediaWord = pRecord->dwWords[0];
    pOut->dwSourceWord = pRecord->dwWords[1];
    pOut->dwFlags = pRecord->dwWords[2];
    return true;
}

// A standard paper from its closing record (capability 20 view 10), a custom size from the
// custom-size record of its class (capability 21 view 6, or 75 for a long paper).
bool GetPaperAttributes(const tagMODELHANDLE* pHandle, SHORT sPaperId, SHORT sWidth, SHORT sLength,
                        PaperAttributes* pOut)
{
    // Ids above the last standard one are custom sizes. Their dimensions, in 0.1 mm, are passed to
    // IsLongPaper divided by 10, so a length of 2970 is passed as 297.0.
    if (sPaperId > kLastStandardPaperId) {
        const bool isLong = IsLongPaper(pHandle, true, sWidth / 10.0, sLength / 10.0) != 0;
        return ReadPaperClosing<tagCUSTOMCLOSING>(pHandle, isLong ? SPCID_CUSTOMLONG : SPCID_CUSTOMSIZE, 0, 6, pOut);
    }
    // Id 0 or below has no record, so the caller's attributes stay zero.
    if (sPaperId < 1)
        return false;
    return ReadPaperClosing<tagSPCCLOSING>(pHandle, SPCID_PAPERSIZE, sPaperId, 10, pOut);
}

// The media's closing record (capability 22 view 7): its default tray at 4, the tray word at 12,
// the flags at 16.
bool GetMediaClosing(const tagMODELHANDLE* pHandle, DWORD dwMedia, tagSPCCLOSING* pOut)
{
    // The media type must survive narrowing to SHORT and be at least 1. For example, 0x10001
    // narrows to 1, does not compare equal after widening back, and is rejected.
    const SHORT sMedia = static_cast<SHORT>(dwMedia);
    if (sMedia < 1 || static_cast<DWORD>(sMedia) != dwMedia)
        return false;
    CPrinterInfo info(pHandle, SPCID_MEDIATYPE, sMedia, 7);
    const tagSPCCLOSING* pRecord = info.First<tagSPCCLOSING>();
    if (pRecord == nullptr)
        return false;
    *pOut = *pRecord;
    return true;
}

}  // namespace

// Every field is reset before being filled. OnDevmodeChanged compares only the paper id, media,
// tray, layout and halftone; the other captured fields are not read by the comparison.
void CTrackDM::Capture(const DRVDEVMODE* pdm, Tracked* pOut) const
{
    *pOut = Tracked{};
    pOut->sPaperId = GetEffectivePaperId(pdm);
    GetPaperDimensions(m_pModelHandle, pdm, &pOut->sPaperWidth, &pOut->sPaperLength);
    pOut->sDefaultSource = pdm->dm.dmDefaultSource;
    pOut->sDuplex = pdm->dm.dmDuplex;
    pOut->dwMediaType = pdm->dm.dmMediaType;
    pOut->dwExtraPrint = pdm->priv.dmExtraPrint;
    pOut->dwReserved40 = pdm->priv.dmReserved40;
    pOut->wLayoutPrint = pdm->priv.dmLayoutPrint;
    pOut->dwOptionBits356 = pdm->priv.dmOptionBits356;
    pOut->dwOptionBits620 = pdm->priv.dmOptionBits620;
    pOut->dwFrontCoverMedia = pdm->priv.dmFrontCoverMedia;
    pOut->sFrontCoverSource = pdm->priv.dmFrontCoverSource;
    pOut->dwBackCoverMedia = pdm->priv.dmBackCoverMedia;
    pOut->sBackCoverSource = pdm->priv.dmBackCoverSource;
    pOut->wHalftone = pdm->priv.dmHalftone;
}

SHORT CTrackDM::Snapshot(const DRVDEVMODE* pdm)
{
    if (pdm == nullptr)
        return 0;
    Capture(pdm, &m_snapshot);
    // Until this is set, OnDevmodeChanged does nothing. OnDevmodeChanged never replaces the
    // snapshot, so the caller must call Snapshot again to move the reference.
    m_sValid = -1;
    return -1;
}

void CTrackDM::RunKinsoku(DRVDEVMODE* pdm)
{
    // Without a list, a follow-up still changes the record but nothing re-checks it.
    if (m_pKinsokuList != nullptr)
        bExecKinsoku(m_pKinsokuList, pdm, 0);
}

bool CTrackDM::ReleaseDuplexOption(DRVDEVMODE* pdm, SHORT sKey, LONG lOld, LONG lNew)
{
    if (m_pKinsokuList == nullptr || m_pMdUtil == nullptr)
        return false;
    if (!m_pKinsokuList->IsForbiddenByKeyValue(KINSOKU_ITEM_DUPLEX_OPTION, 0, sKey, lOld) ||
        m_pKinsokuList->IsForbiddenByKeyValue(KINSOKU_ITEM_DUPLEX_OPTION, 0, sKey, lNew))
        return false;
    // The call with a null buffer and size 0 is used only for its count. With more than one
    // forbidding key, the option is left as it is.
    if (m_pKinsokuList->GetForbiddingKeys(KINSOKU_ITEM_DUPLEX_OPTION, 0, nullptr, 0) > 1 ||
        !m_pMdUtil->IsDuplexAvailable())
        return false;
    pdm->priv.dmDuplexOption = 0;
    return true;
}

bool CTrackDM::FollowPaper(DRVDEVMODE* pdm)
{
    bool changed = false;
    const SHORT sNewPaper = GetEffectivePaperId(pdm);
    SHORT sNewWidth = 0;
    SHORT sNewLength = 0;
    GetPaperDimensions(m_pModelHandle, pdm, &sNewWidth, &sNewLength);
    PaperAttributes oldPaper;
    PaperAttributes newPaper;
    // If the old paper has no record, its attributes stay zero, so any nonzero word of the new
    // paper counts as a difference.
    GetPaperAttributes(m_pModelHandle, m_snapshot.sPaperId, m_snapshot.sPaperWidth, m_snapshot.sPaperLength, &oldPaper);
    if (GetPaperAttributes(m_pModelHandle, sNewPaper, sNewWidth, sNewLength, &newPaper)) {
        if (newPaper.sDefaultMedia != 0 && oldPaper.dwMediaWord != newPaper.dwMediaWord &&
            (newPaper.dwFlags & kMediaFollows) != 0) {
            // The SHORT default is widened through LONG, so its sign carries into the DWORD.
            pdm->dm.dmMediaType = static_cast<DWORD>(static_cast<LONG>(newPaper.sDefaultMedia));
            changed = true;
            RunKinsoku(pdm);
        }
        // The tray check runs after the media follow-up and its constraint run, and reads the same
        // new-paper attributes.
        if (newPaper.sDefaultSource != 0 && oldPaper.dwSourceWord != newPaper.dwSourceWord &&
            (newPaper.dwFlags & kSourceFollows) != 0) {
            pdm->dm.dmDefaultSource = newPaper.sDefaultSource;
            changed = true;
            RunKinsoku(pdm);
        }
    }
    // Runs even when the new paper has no attributes, keyed on the paper ids rather than the
    // words.
    if (ReleaseDuplexOption(pdm, KINSOKU_KEY_PAPER_CLASS, m_snapshot.sPaperId, sNewPaper)) {
        changed = true;
        RunKinsoku(pdm);
    }
    return changed;
}

bool CTrackDM::FollowMedia(DRVDEVMODE* pdm)
{
    bool changed = false;
    tagSPCCLOSING oldMedia{};
    tagSPCCLOSING newMedia{};
    GetMediaClosing(m_pModelHandle, m_snapshot.dwMediaType, &oldMedia);
    // The tray follows only when the new media names one (list B value), its tray word differs
    // from the old media's, and its flags carry kSourceFollows.
    if (GetMediaClosing(m_pModelHandle, pdm->dm.dmMediaType, &newMedia) && newMedia.sListBValue != 0 &&
        oldMedia.dwWords[1] != newMedia.dwWords[1] && (newMedia.dwWords[2] & kSourceFollows) != 0) {
        pdm->dm.dmDefaultSource = newMedia.sListBValue;
        changed = true;
        RunKinsoku(pdm);
    }
    if (ReleaseDuplexOption(pdm, KINSOKU_KEY_MEDIA, static_cast<LONG>(m_snapshot.dwMediaType),
                            static_cast<LONG>(pdm->dm.dmMediaType))) {
        changed = true;
        RunKinsoku(pdm);
    }
    return changed;
}

bool CTrackDM::FollowSource(DRVDEVMODE* pdm)
{
    if (!ReleaseDuplexOption(pdm, KINSOKU_KEY_SOURCE, m_snapshot.sDefaultSource, pdm->dm.dmDefaultSource))
        return false;
    RunKinsoku(pdm);
    return true;
}

SHORT CTrackDM::OnDevmodeChanged(DRVDEVMODE* pdm)
{
    if (m_sValid == 0 || pdm == nullptr)
        return 0;
    bool changed = false;

    // The checks run in order paper, media, tray, and each reads the record as earlier follow-ups
    // left it. A paper whose default media follows it therefore also triggers the media check, and
    // a tray set by paper or media triggers the tray check.
    if (GetEffectivePaperId(pdm) != m_snapshot.sPaperId && m_pModelHandle != nullptr && m_pKinsokuList != nullptr &&
        m_pMdUtil != nullptr)
        changed = FollowPaper(pdm) || changed;
    if (pdm->dm.dmMediaType != m_snapshot.dwMediaType && m_pModelHandle != nullptr)
        changed = FollowMedia(pdm) || changed;
    if (pdm->dm.dmDefaultSource != m_snapshot.sDefaultSource)
        changed = FollowSource(pdm) || changed;

    // Leaving booklet layout sets dmDuplex to 1 and clears bit 0 of dmExtraFlag.
    if (m_snapshot.wLayoutPrint == DMLAYOUT_BOOKLET && pdm->priv.dmLayoutPrint != DMLAYOUT_BOOKLET) {
        pdm->dm.dmDuplex = 1;
        pdm->priv.dmExtraFlag &= ~1u;
        changed = true;
        RunKinsoku(pdm);
    }

    // Text-as-black is reset to 0 only when value 0 was forbidden under the old halftone and is
    // not forbidden under the new one.
    if (pdm->priv.dmHalftone != m_snapshot.wHalftone && m_pKinsokuList != nullptr &&
        m_pKinsokuList->IsForbiddenByKeyValue(KINSOKU_ITEM_ALL_TEXT_BLACK, 0, KINSOKU_KEY_HALFTONE,
                                              m_snapshot.wHalftone) &&
        !m_pKinsokuList->IsForbiddenByKeyValue(KINSOKU_ITEM_ALL_TEXT_BLACK, 0, KINSOKU_KEY_HALFTONE,
                                               pdm->priv.dmHalftone)) {
        pdm->priv.dmAllTextBlack = 0;
        changed = true;
        RunKinsoku(pdm);
    }
    return changed ? -1 : 0;
}
