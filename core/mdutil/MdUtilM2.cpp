// Revising a settings record by the installed options: what the printer as installed cannot do is
// switched off or back to a value it can.
#include "core/mdutil/MdUtilM2.h"

#include "core/codec/FinishingMaps.h"
#include "core/kinsoku/RuleAnswers.h"
#include "core/model/SpcFinishAnswers.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/LayoutRules.h"
#include "core/settings/DevMode.h"

namespace {

// Index of the summary words behind dmInstalledDuplex.
constexpr int kSummaryFinisherItem = 0;  // record offset 990
constexpr int kSummarySources = 3;       // record offset 996

void SetDeptCodeBit(PRIVDM& priv, const CInstallOption& options)
{
    // The bit is left alone when the model has no department-code entries. Otherwise bit 0 follows
    // whether any entry is installed, and the other bits are kept: 0x6 becomes 0x7 with one
    // installed, and stays 0x6 with none.
    if (options.CountInCategory(SPCID_DEPTCODE, -1) == 0) {
        return;
    }
    priv.dmUseDeptCode =
        static_cast<WORD>((priv.dmUseDeptCode & ~1u) | (options.CountInstalled(SPCID_DEPTCODE, -1) != 0 ? 1u : 0u));
}

}  // namespace

CMdUtilM2::CMdUtilM2(const tagMODELHANDLE* pHandle, CInstallOption* pInstallOption) : CMdUtil(pHandle, pInstallOption)
{
}

CMdUtilM2::~CMdUtilM2() = default;

// Either mode is enough; each answer may be 1 or 0xFFFF, so only non-zero is tested.
bool CMdUtilM2::IsAnyDuplexAvailable() const
{
    return IsDuplexAvailable() != 0 || IsDuplexAvailable2() != 0;
}

SHORT CMdUtilM2::FixDefaultDevmode(DRVDEVMODE* pdm)
{
    CInstallOption* pOptions = m_pInstallOption;
    // Returns 0 without touching anything when either pointer is NULL; otherwise the result is -1.
    if (pOptions == nullptr || pdm == nullptr) {
        return 0;
    }
    PRIVDM& priv = pdm->priv;
    if ((priv.dmFieldsExtra1 & DMX1_DUPLEX_OPTION) != 0) {
        // Each field is written only when its extra-field bit marks it present. Method 0 is the
        // first duplex method and 1 the second; likewise dmCopiesByDriver is 1 only when
        // capability 38 is unavailable.
        priv.dmDuplexOption = IsDuplexAvailable() != 0 ? 0 : 1;
    }
    if ((priv.dmFieldsExtra1 & DMX1_ALWAYS_8000) != 0) {
        priv.dmCopiesByDriver = IsCapability38Available() != 0 ? 0 : 1;
    }
    SetDeptCodeBit(priv, *pOptions);
    if (pOptions->CountInstalled(SPCID_FINISHER, -1) != 0) {
        const tagINSTALLENTRY* pFinisher = pOptions->FirstInstalled(SPCID_FINISHER, 0);
        tagFINISHERINFO info;
        // dmFinisher follows the view-3 record of the first installed finisher; without that
        // record it keeps its old value.
        if (pFinisher != nullptr && ReadRuleRecord(m_pHandle, SPCID_FINISHER, 3, &info, pFinisher->sItemId)) {
            priv.dmFinisher = ModelIdToFinisher(info.wModeListWord);
        }
    }
    return -1;
}

SHORT CMdUtilM2::ReviseDevmodeByOptions(tagREVISEINFO* /*pRevise*/, DRVDEVMODE* pdm)
{
    CInstallOption* pOptions = m_pInstallOption;
    if (pOptions == nullptr || pdm == nullptr) {
        return 0;
    }
    const tagMODELHANDLE* pHandle = m_pHandle;
    DEVMODE& dm = pdm->dm;
    PRIVDM& priv = pdm->priv;
    // The installed count is read once here. Step 1 compares it with the count stored by the
    // previous revise, then stores it.
    const WORD wDuplexUnits = static_cast<WORD>(pOptions->CountInstalled(SPCID_DUPLEX, -1));

    // 1. Duplex method: the second method while the first is not available; back to the first
    //    once, when a duplex unit has just been installed.
    if ((priv.dmFieldsExtra1 & DMX1_DUPLEX_OPTION) != 0) {
        const bool bFirst = IsDuplexAvailable() != 0;
        if (priv.dmDuplexOption == 0 && !bFirst) {
            priv.dmDuplexOption = 1;
        }
        // A stored count of 0 with units now installed means a fresh install, so the record
        // returns to the first method once. Example: stored 0, one unit, method 1, first method
        // available gives 0. The next revise sees a stored 1 and leaves a later method 1 alone.
        if (priv.dmDuplexOption != 0 && bFirst && priv.dmInstalledDuplex == 0 && wDuplexUnits != 0) {
            priv.dmDuplexOption = 0;
        }
        priv.dmInstalledDuplex = wDuplexUnits;
    }
    // 2. Duplex: one-sided when neither mode is available.
    if ((dm.dmFields & DM_DUPLEX) != 0 && !IsAnyDuplexAvailable()) {
        dm.dmDuplex = DMDUP_ONE_SIDED;
        priv.dmExtraFlag &= ~1u;
    }
    // 3. Booklet.
    if ((priv.dmFieldsExtra2 & DMX2_BOOKLET) != 0 && (priv.dmLayoutPrint & DMLAYOUT_BOOKLET) != 0 &&
        IsCapability29Available() == 0) {
        priv.dmLayoutPrint = static_cast<WORD>(priv.dmLayoutPrint & ~DMLAYOUT_BOOKLET);
        // Called right after the booklet bit is cleared, so the output paper mode is brought in
        // line with the new layout.
        SyncOutputPaperMode(pdm);
    }
    // 4. Sources that are not installed become automatic selection.
    if ((dm.dmFields & DM_DEFAULTSOURCE) != 0 && IsSourceAvailable(dm.dmDefaultSource) == 0) {
        // IsSourceAvailable accepts model sources and installed source groups; any other id,
        // unknown ones included, falls back to DMSOURCE_AUTO.
        dm.dmDefaultSource = DMSOURCE_AUTO;
    }
    if ((priv.dmFieldsExtra1 & DMX1_FRONT_COVER) != 0 && IsSourceAvailable(priv.dmFrontCoverSource) == 0) {
        priv.dmFrontCoverSource = DMSOURCE_AUTO;
    }
    if ((priv.dmFieldsExtra1 & DMX1_BACK_COVER) != 0 && IsSourceAvailable(priv.dmBackCoverSource) == 0) {
        priv.dmBackCoverSource = DMSOURCE_AUTO;
    }
    // 5. Job kinds the printer as installed does not offer become a normal job (secure print, 6,
    //    is decided elsewhere).
    struct JobKind {
        WORD wValue;
        DWORD dwField;
        WORD (CMdUtil::*pfnAvailable)() const;
    };
    // Each job kind pairs its dmJobSpool value with its presence bit and its availability
    // predicate, which is called through a member pointer.
    const JobKind kJobKinds[] = {
        {2, DMX1_JOBKIND2, &CMdUtil::IsCapability73Available}, {3, DMX1_JOBKIND3, &CMdUtil::IsCapability74Available},
        {1, DMX1_JOBKIND1, &CMdUtil::IsCapability60Available}, {4, DMX1_JOBKIND4, &CMdUtil::IsCapability61Available},
        {5, DMX1_JOBKIND5, &CMdUtil::IsCapability62Available},
    };
    for (const JobKind& kind : kJobKinds) {
        if (priv.dmJobSpool == kind.wValue && (priv.dmFieldsExtra1 & kind.dwField) != 0 &&
            (this->*kind.pfnAvailable)() == 0) {
            priv.dmJobSpool = 0;
            // dmJobSpool holds one value, so at most one entry can match before it is reset to 0.
            break;
        }
    }
    // 6. Department code.
    SetDeptCodeBit(priv, *pOptions);
    // 7. Driver copies, unless the model lets the user choose them freely.
    tagFEATURERECORD copies;
    // Driver copies and the capability-35 total are maintained only when the features record is
    // missing or lacks the driver-copies flag.
    if (!ReadRuleRecord(pHandle, SPCID_PRINTFEATURES, 1, &copies) ||
        (copies.dwFlags & SPC_FEATURE_DRIVER_COPIES) == 0) {
        // This only switches driver copies off, and only while capability 38 is available;
        // otherwise the field keeps its value.
        if (priv.dmCopiesByDriver != 0 && IsCapability38Available() != 0) {
            priv.dmCopiesByDriver = 0;
        }
        priv.dmInstalledValue35 = GetCapability35Total();
    }
    // 8. Finishing: punch, staple and finisher values the installed finisher does not offer.
    const tagINSTALLENTRY* pFinisher = pOptions->FirstInstalled(SPCID_FINISHER, 0);
    // Without an installed finisher the item is kNoFinisherItem, which is also the value the
    // summary word receives at step 9.
    const SHORT sFinisherItem = pFinisher != nullptr ? pFinisher->sItemId : kNoFinisherItem;
    if (priv.dmPunch != 0) {
        bool bKeep = false;
        // The punch value survives only when the installed finisher has its puncher bit and one of
        // its view-4 records maps to the same value; every other case clears it to 0.
        if (pFinisher != nullptr && (pFinisher->lInstalled & kFinisherHasPuncher) != 0) {
            for (const tagFINISHERPUNCH& punch :
                 RuleRecords<tagFINISHERPUNCH>(pHandle, SPCID_FINISHER, 4, sFinisherItem)) {
                bKeep = bKeep || ModelIdToPunch(punch.wId) == priv.dmPunch;
            }
        }
        if (!bKeep) {
            priv.dmPunch = 0;
        }
    }
    if (priv.dmStaple != 0) {
        bool bKeep = false;
        // Stapling uses view 5 of the same finisher item and the stapler bit.
        if (pFinisher != nullptr && (pFinisher->lInstalled & kFinisherHasStapler) != 0) {
            for (const tagFINISHERPUNCH& staple :
                 RuleRecords<tagFINISHERPUNCH>(pHandle, SPCID_FINISHER, 5, sFinisherItem)) {
                bKeep = bKeep || ModelIdToStaple(staple.wId) == priv.dmStaple;
            }
        }
        if (!bKeep) {
            priv.dmStaple = 0;
        }
    }
    if (priv.dmFinisher != 0) {
        bool bKeep = false;
        // The finisher value needs no part bit, only an installed finisher whose view-6 modes
        // include one that maps to it.
        if (pFinisher != nullptr) {
            for (const tagFINISHMODEINFO& mode :
                 RuleRecords<tagFINISHMODEINFO>(pHandle, SPCID_FINISHER, 6, sFinisherItem)) {
                bKeep = bKeep || ModelIdToFinisher(mode.wModeId) == priv.dmFinisher;
            }
        }
        if (!bKeep) {
            priv.dmFinisher = 0;
        }
    }
    // 9. The installed-option summary the filter and the settings program read back.
    priv.dmInstalledSummary[kSummarySources] = static_cast<WORD>(pOptions->CountInstalled(SPCID_SOURCEGROUP, -1));
    priv.dmInstalledSummary[kSummaryFinisherItem] = static_cast<WORD>(sFinisherItem);
    if ((priv.dmFieldsExtra2 & DMX2_INSTALLED998) != 0) {
        priv.dmInstalledValue998 = static_cast<WORD>(pOptions->GetExtraValue());
    }
    return -1;
}
