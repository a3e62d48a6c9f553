// The revise pipeline and its one-shot form.
#include "core/dialog/ReviseDevmode.h"

#include "core/dialog/ConstraintSetup.h"
#include "core/dialog/JobTypeProbe.h"
#include "core/kinsoku/KinsokuList.h"
#include "core/mdutil/MdUtilM2.h"
#include "core/model/ModelAnswer.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/InstallOption.h"
#include "core/printerinfo/PaperLookup.h"
#include "core/printerinfo/UserPaper.h"
#include "core/settings/DevModeDefaults.h"

#include <cstring>
#include <memory>

namespace {

constexpr DWORD kFinisherFieldBits = 0x70000;  // staple, finisher and punch settings
constexpr WORD kOption86Defaults = 0xFFFF;

// The model counts as having finishers when its finisher answer has at least one entry.
// uiMergeModelDevmode then sets the finisher field bits on every successful merge.
bool HasFinishers(const tagSPCDATA* pSpc)
{
    return ModelAnswer(pSpc, SPCID_FINISHER, 0, 1).Count() != 0;
}

bool HasValidSizes(const DRVDEVMODE* pdm)
{
    return pdm->dm.dmSize == kDevmodePublicSize && pdm->dm.dmDriverExtra == kDevmodePrivateSize;
}

// Checks the sizes and the private signature together. uiReviseDevmode runs the option and
// constraint steps only on a record that passes, so neither step works on a record the model's
// service did not shape.
bool IsValidRecord(const DRVDEVMODE* pdm)
{
    return HasValidSizes(pdm) && pdm->priv.dwPrivDATA == kDevmodeSignature;
}

// The job kind the model and its installed options choose, with the user id and password the
// kind does not use cleared.
void ApplyJobKind(const tagREVISEINFO* pInfo, DRVDEVMODE* pdm, int mode)
{
    tagJOBTYPEPROBE probe{};
    probe.sJobType = 0;
    probe.dwKeepMask = 0xFF;
    // bProbeJobType returns 1 only when the installed options have the capability-35 hard disk.
    // Without it, without predicates, or when no kind is chosen, the record's job kind and text
    // fields stay as they are.
    if (!bProbeJobType(pInfo, pdm, &probe) || probe.sJobType == 0)
        return;
    // In revise mode the chosen kind replaces the record's only when the probe cleared the
    // job-kind keep bit, which happens only when every kind it found is optional. Building
    // defaults always applies the kind.
    if ((probe.dwKeepMask & kProbeKeepJobKind) != 0 && mode != REVISE_MODE_DEFAULTS)
        return;
    PRIVDM& p = pdm->priv;
    p.dmJobSpool = static_cast<WORD>(probe.sJobType);
    // Kinds 1 to 4 and kind 5 keep their user id in the same field, so clearing either keep bit
    // empties it.
    if ((probe.dwKeepMask & kProbeKeepUserId) == 0 || (probe.dwKeepMask & kProbeKeepUserId5) == 0)
        memset(p.dmMailBox_UserID, 0, sizeof p.dmMailBox_UserID);
    if ((probe.dwKeepMask & kProbeKeepPassword) == 0)
        memset(p.dmPassword, 0, sizeof p.dmPassword);
}

// The last byte of every fixed text field becomes a terminator.
void TerminateTexts(DRVDEVMODE* pdm)
{
    // After this, later string reads stop inside each field even when a record from outside
    // arrives without terminators.
    pdm->dm.dmFormName[sizeof pdm->dm.dmFormName - 1] = '\0';
    PRIVDM& p = pdm->priv;
    p.dmDeptCode[sizeof p.dmDeptCode - 1] = '\0';
    p.dmMailBox_UserID[sizeof p.dmMailBox_UserID - 1] = '\0';
    p.dmPassword[sizeof p.dmPassword - 1] = '\0';
    p.dmText460[sizeof p.dmText460 - 1] = '\0';
    p.dmText588[sizeof p.dmText588 - 1] = '\0';
}

// The capability bits of the model (dmFieldsExtra1..4, dmExtraPrint) and its layout unit.
void TakeModelCapabilities(const DRVDEVMODE& model, DRVDEVMODE* pdm)
{
    // Only the capability bits and the layout unit come from the model; every other setting of the
    // record stays the caller's.
    PRIVDM& p = pdm->priv;
    p.dmFieldsExtra1 = model.priv.dmFieldsExtra1;
    p.dmFieldsExtra2 = model.priv.dmFieldsExtra2;
    p.dmFieldsExtra3 = model.priv.dmFieldsExtra3;
    p.dmFieldsExtra4 = model.priv.dmFieldsExtra4;
    p.dmExtraPrint = model.priv.dmExtraPrint;
    p.dmUnitOfLayout = model.priv.dmUnitOfLayout;
}

}  // namespace

DWORD uiMergeModelDevmode(const tagSPCDATA* pSpc, const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode)
{
    if (pSpc == nullptr)
        return ERROR_INVALID_DATA;
    if (pOut == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    // In defaults mode the output gets the expected sizes before the service runs. A record that
    // starts zeroed, as in uiReviseDevmodeEx, therefore passes the size checks afterwards.
    if (mode == DEVMODE_SERVICE_DEFAULTS) {
        pOut->dm.dmSize = kDevmodePublicSize;
        pOut->dm.dmDriverExtra = kDevmodePrivateSize;
    }
    const DWORD code = SpcDevmodeService(pSpc, pIn, pOut, mode);
    // Finisher bits are added only after a successful merge, on top of whatever bits the service
    // wrote.
    if (code == ERROR_SUCCESS && HasFinishers(pSpc))
        pOut->priv.dmFieldsExtra1 |= kFinisherFieldBits;
    return code;
}

// The steps run in a fixed order: merge, job kind, options, private fields, constraints, then
// paper dimensions. The constraint run comes after the private fields so it judges their repaired
// values, and the dimensions come last so they match the paper id the earlier steps left. A
// failing merge returns its code with nothing else done; otherwise the merge's code is returned.
DWORD uiReviseDevmode(const tagREVISEINFO* pInfo, const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode)
{
    if (pInfo == nullptr || pInfo->pModelHandle == nullptr || pOut == nullptr)
        return ERROR_INVALID_PARAMETER;
    tagMODELHANDLE* mh = pInfo->pModelHandle;

    const DWORD code = uiMergeModelDevmode(mh->pSpcData, pIn, pOut, mode);
    if (code != ERROR_SUCCESS)
        return code;
    // Set after the merge so the service cannot overwrite it.
    if (mode == REVISE_MODE_DEFAULTS)
        pOut->priv.dmOption86 = kOption86Defaults;

    ApplyJobKind(pInfo, pOut, mode);

    if (IsValidRecord(pOut) && pInfo->pMdUtil != nullptr) {
        // A copy is passed because ReviseDevmodeByOptions takes a writable context and the
        // caller's context is const.
        tagREVISEINFO context = *pInfo;
        if (mode == REVISE_MODE_REVISE)
            pInfo->pMdUtil->ReviseDevmodeByOptions(&context, pOut);
        else
            pInfo->pMdUtil->FixDefaultDevmode(pOut);
    }

    // This step runs in every mode, whatever the record's signature.
    bRevisePrivateDevmode(pInfo, pOut, mode);

    // Constraints run only when revising and only with a list; the one-shot defaults path leaves
    // the list NULL.
    if (mode == REVISE_MODE_REVISE && IsValidRecord(pOut) && pInfo->pKinsokuList != nullptr)
        bExecKinsoku(pInfo->pKinsokuList, pOut, -1);

    // Width and length are looked up again from the final paper id, so they follow any paper the
    // earlier steps replaced.
    GetPaperSizeById(mh, pOut->dm.dmPaperSize, &pOut->dm.dmPaperWidth, &pOut->dm.dmPaperLength);
    return code;
}

// The model handle, installed options and predicates live on the stack for this one call. User
// papers and the constraint list are built only in revise mode and are freed on return.
DWORD uiReviseDevmodeEx(const char* pszPrinter, tagCUPSFUNC* pCupsFunc, ppd_file_t* pPpd, tagSPCDATA* pSpc,
                        const DRVDEVMODE* pIn, DRVDEVMODE* pOut, int mode)
{
    tagMODELHANDLE mh = {pSpc, pCupsFunc, pPpd};
    CInstallOption installOption(pszPrinter, &mh);
    CMdUtilM2 mdUtil(&mh, &installOption);

    // The revised input: a copy, so that a record from outside is given this model's bits without
    // the caller's input being changed.
    DRVDEVMODE input;
    const DRVDEVMODE* pInput = pIn;
    std::unique_ptr<CUserPaper> userPaper;
    std::unique_ptr<CKinsokuList> list;
    if (mode == REVISE_MODE_REVISE) {
        // Revising needs an output of the right sizes. An input, when given, must have them too,
        // otherwise nothing is changed.
        if (pOut == nullptr || !HasValidSizes(pOut))
            return ERROR_INVALID_PARAMETER;
        if (pIn != nullptr && !HasValidSizes(pIn))
            return ERROR_INVALID_PARAMETER;
        // A zeroed record merged in defaults mode supplies only this model's capability bits and
        // layout unit.
        DRVDEVMODE model;
        memset(&model, 0, sizeof model);
        const DWORD defaultsCode = uiMergeModelDevmode(pSpc, nullptr, &model, REVISE_MODE_DEFAULTS);
        if (defaultsCode != ERROR_SUCCESS)
            return defaultsCode;
        TakeModelCapabilities(model, pOut);
        TerminateTexts(pOut);
        // An input that is the output itself is revised in place. Any other input is copied, so
        // the caller's record is never written.
        if (pIn != nullptr && pIn != pOut) {
            memcpy(&input, pIn, sizeof input);
            TakeModelCapabilities(model, &input);
            TerminateTexts(&input);
            pInput = &input;
        } else {
            pInput = pOut;  // revised in place
        }
        // These are built after pOut has the model's capability bits, so the constraint list is
        // set up over those bits.
        userPaper.reset(new CUserPaper(&mh));
        list.reset(pBuildConstraintList(&mh, userPaper.get(), pOut, &mdUtil));
    }

    BYTE zeroExtra[64] = {};
    // In defaults mode the list and the user papers stay NULL, so the pipeline skips the
    // constraint run.
    const tagREVISEINFO info = {pszPrinter, &mh, &mdUtil, list.get(), userPaper.get(), zeroExtra};
    return uiReviseDevmode(&info, pInput, pOut, mode);
}

// Returns true only when the defaults-mode revise, fed no input, succeeds. pOut is then filled by
// the service and by the pipeline's later steps.
bool bGetDefaultDevmode(tagCUPSFUNC* pCupsFunc, ppd_file_t* pPpd, const char* pszPrinter, tagSPCDATA* pSpc,
                        DRVDEVMODE* pOut)
{
    if (pSpc == nullptr || pOut == nullptr)
        return false;
    return uiReviseDevmodeEx(pszPrinter, pCupsFunc, pPpd, pSpc, nullptr, pOut, REVISE_MODE_DEFAULTS) == ERROR_SUCCESS;
}
