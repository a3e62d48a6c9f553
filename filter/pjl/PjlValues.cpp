// The value of every PJL header item: computed from the job's settings record, the job context
// and the model data. The words of the lines come from the model; only the values are known here.
#include "filter/pjl/PjlValues.h"
#include "filter/pjl/PjlStrings.h"

#include "filter/pjl/PjlRecordText.h"

#include "core/codec/FinishingMaps.h"
#include "core/model/ModelAnswer.h"
#include "core/model/SpcFinishAnswers.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcListAnswers.h"
#include "core/settings/DevMode.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cstddef>

namespace {

const char kDriverVersion[] = "2.0.30";
constexpr size_t kRecordTextSize = 32;

// The text of a char field of a model answer (`cchField` bytes at `offset`) into a value text;
// its length.
size_t AnswerText(const ModelAnswer& answer, size_t offset, size_t cchField, char* pszOut)
{
    return answer.Text(offset, cchField, pszOut, kPjlTextSize);
}

// A named record (the name half of a paper, custom size, medium or source): flag 0x4 in its first
// word, a non-empty first name.
bool TakeNamedRecord(const ModelAnswer& answer, tagPJLVALUE* pValue)
{
    // The name goes out only when the record is found and bit 0x4 of its first word, read as an
    // unsigned 16-bit value, is set. On a false return the value's type, key and presence are left
    // as the caller passed them.
    if (!answer.Found() || (static_cast<WORD>(answer.Record<tagSPCNAME>().sA) & 0x4) == 0) {
        return false;
    }
    // An empty first name counts as no record. The value then stays unmarked, even though the flag
    // test passed.
    if (AnswerText(answer, offsetof(tagSPCNAME, szName1), kRecordTextSize, pValue->aszTexts[0]) == 0) {
        return false;
    }
    pValue->wType = PJLTYPE_TEXT1;
    pValue->dwKey = 0;
    pValue->sHasValue = -1;
    return true;
}

// The job's public and private settings, held by reference. A view lives only for one
// BuildPjlValue call and must not outlive the job record it was built from.
struct JobView {
    const DEVMODE& dm;
    const PRIVDM& priv;

    // Extra1 and Extra2 are true when any of the given bits is set. Fields is true only when all
    // of them are set.
    bool Extra1(DWORD bits) const { return (priv.dmFieldsExtra1 & bits) != 0; }
    bool Extra2(DWORD bits) const { return (priv.dmFieldsExtra2 & bits) != 0; }
    bool Fields(DWORD bits) const { return (dm.dmFields & bits) == bits; }
    bool DriverCopies() const
    {
        // The driver repeats the copies itself. For example, with bit 0x8000 enabled,
        // dmCopiesByDriver 1, DM_COPIES set and dmCopies 3, this is true, and the cover items then
        // send nothing.
        return Extra1(0x8000) && priv.dmCopiesByDriver == 1 && Fields(DM_COPIES) && dm.dmCopies > 1;
    }
    // The page pass sends every collated set itself (as it does for these settings).
    bool DriverMakesSets() const { return priv.dmCopiesByDriver == 1 && dm.dmCollate == 1 && dm.dmCopies > 1; }
    // The job is spooled as kind k, and that kind is enabled in the first extra field. k indexes
    // kBits, so it must be 0 to 5. For 0 the mask is 0, so the result is always false.
    bool SpoolKind(int k) const
    {
        static const DWORD kBits[] = {0, DMX1_JOBKIND1, DMX1_JOBKIND2, DMX1_JOBKIND3, DMX1_JOBKIND4, DMX1_JOBKIND5};
        return priv.dmJobSpool == k && Extra1(kBits[k]);
    }
    bool FrontCover() const
    {
        // Cover bit 0x1 (front) or 0x2 (back) is set, and no cover file is chosen. A cover taken
        // from a file gives no cover item here.
        return Extra1(DMX1_FRONT_COVER) && (priv.dmCoverPage & 0x1) != 0 && priv.dmFrontCoverFile == 0;
    }
    bool BackCover() const
    {
        return Extra1(DMX1_BACK_COVER) && (priv.dmCoverPage & 0x2) != 0 && priv.dmBackCoverFile == 0;
    }
    bool FirstPageOverride() const
    {
        // The first page has its own medium and tray. This needs the first-page print bit, its
        // enabling extra bit and a non-zero combined setting; only then do the first-page type and
        // source replace the job's.
        return (priv.dmExtraPrint & DMXP_FIRSTPAGE) != 0 && Extra1(DMX1_FIRSTPAGE_MEDIA) &&
               priv.dmSourceAndTypeFor1Page != 0;
    }
    int ResolutionMode() const
    {
        // Qualities 1, 3 and 4 select their own mode. Any other value, 0 and 2 included, falls to
        // mode 2.
        switch (priv.dmQuality) {
        case 1:
            return 1;
        case 3:
            return 3;
        case 4:
            return 4;
        default:
            return 2;
        }
    }
};

void SetKey(tagPJLVALUE* pValue, DWORD dwKey)
{
    // Marking sHasValue as -1 is what makes the item's line go out. Builders that return without
    // reaching this leave the item without a value.
    pValue->dwKey = dwKey;
    pValue->sHasValue = -1;
}

void SetNumber(tagPJLVALUE* pValue, DWORD dwKey, int iNumber)
{
    // The number is cut to 16 bits, so 70000 would be sent as 4464.
    pValue->wType = PJLTYPE_NUMBER1;
    pValue->awNumbers[0] = static_cast<WORD>(iNumber);
    SetKey(pValue, dwKey);
}

// Items 61 to 63: the resolution pair and flags of the job's resolution mode.
void BuildResolution(const tagSPCDATA* pData, const JobView& job, DWORD dwId, tagPJLVALUE* pValue)
{
    SHORT sMode = static_cast<SHORT>(job.ResolutionMode());
    ModelAnswer pair(pData, SPCID_RESOLUTIONLIST, sMode, 2);
    ModelAnswer res(pData, SPCID_RESOLUTION, sMode, 1);
    // With no resolution record, the flags are 0. Then only the item-61 branch can still choose a
    // type.
    DWORD dwFlags = res.Found() ? res.Record<tagSPCRESOLUTION>().dwFlags : 0;
    const tagSPCRESDPI dpi = pair.Record<tagSPCRESDPI>();
    pValue->awNumbers[0] = static_cast<WORD>(dpi.dwNumber1);
    pValue->awNumbers[1] = static_cast<WORD>(dpi.dwNumber2);
    // Item 61 sends both numbers with key 1 when flag 0x8 is set, otherwise only the first. Item
    // 62 needs flag 0x4. Item 63 picks key 0 for a square resolution such as 600 by 600, and key 1
    // for 600 by 1200.
    if (dwId == 61 && pair.Found()) {
        if ((dwFlags & 0x8) != 0) {
            pValue->wType = PJLTYPE_NUMBER2;
            pValue->dwKey = 1;
        } else {
            pValue->wType = PJLTYPE_NUMBER1;
        }
    } else if (dwId == 62 && pair.Found() && (dwFlags & 0x4) != 0) {
        pValue->wType = PJLTYPE_NUMBER2;
    } else if (dwId == 63 && pair.Found() && (dwFlags & 0x2) != 0) {
        pValue->dwKey = pValue->awNumbers[0] == pValue->awNumbers[1] ? 0 : 1;
    }
    // Type and key are filled above, but the value is marked present only when the screen bit is
    // enabled. Without it, none of items 61 to 63 is sent.
    if (job.Extra2(DMX2_SCREEN)) {
        pValue->sHasValue = -1;
    }
}

// Items 83 and 86: the cover source's text (name 3 or 4 of tagSOURCENAMES) from the tray lists.
void BuildCoverSource(const tagSPCDATA* pData, SHORT sSource, size_t offText, tagPJLVALUE* pValue)
{
    ModelAnswer tray(pData, SPCID_PAPERSOURCE, sSource, 7);
    const ModelAnswer* pFound = &tray;
    ModelAnswer group(pData, SPCID_SOURCEGROUP, sSource, 7);
    // The paper-source list wins; the source-group list is used only when the tray id is not in
    // it.
    if (!tray.Found()) {
        pFound = &group;
    }
    if (!pFound->Found()) {
        return;
    }
    // The text's length is not checked here. Once a record is found, the value is marked present
    // even when the chosen name is empty.
    AnswerText(*pFound, offText, kRecordTextSize, pValue->aszTexts[0]);
    pValue->wType = PJLTYPE_TEXT1;
    pValue->sHasValue = -1;
}

// Finishing lists of capability 27 are kept per installed-option group: the group of the first
// installed-option summary word, or the standard output tray's (the model's own list, which holds
// without installed options) when it is 0 or has no list.
ModelAnswer FinishingList(const tagSPCDATA* pData, const PRIVDM& priv, LONG lView)
{
    // Example: a summary word of 5 with no finisher list for group 5 gives a second lookup under
    // kNoFinisherItem. A summary word of 0 goes straight to kNoFinisherItem, with no second
    // lookup.
    SHORT sGroup = priv.dmInstalledSummary[0] != 0 ? static_cast<SHORT>(priv.dmInstalledSummary[0]) : kNoFinisherItem;
    ModelAnswer answer(pData, SPCID_FINISHER, sGroup, lView);
    if (answer.Found() || sGroup == kNoFinisherItem) {
        return answer;
    }
    return ModelAnswer(pData, SPCID_FINISHER, kNoFinisherItem, lView);
}

bool TakeText(const ModelAnswer& answer, size_t off, tagPJLVALUE* pValue)
{
    // An empty text leaves the value unmarked and returns false, so callers can fall back to
    // another record.
    if (AnswerText(answer, off, kRecordTextSize, pValue->aszTexts[0]) == 0) {
        return false;
    }
    pValue->wType = PJLTYPE_TEXT1;
    pValue->sHasValue = -1;
    return true;
}

// Item 91: the finisher's text, from the group's finisher modes, else from the finisher itself.
void BuildFinisher(const tagSPCDATA* pData, const PRIVDM& priv, tagPJLVALUE* pValue)
{
    ModelAnswer modes = FinishingList(pData, priv, 14);
    // The records lie back to back in the answer. Record i's text is therefore found at i times
    // the record size plus the field's offset.
    for (DWORD i = 0; i < modes.WholeRecords<tagFINISHMODEPJL>(); ++i) {
        const tagFINISHMODEPJL mode = modes.Record<tagFINISHMODEPJL>(i);
        // Only a mode mapped to the job's finisher and carrying PJL flag 0x4 is used. The first
        // such mode ends the search, even when its text is empty.
        if (ModelIdToFinisher(mode.wModeId) != priv.dmFinisher || (mode.wPjlFlags & 0x4) == 0) {
            continue;
        }
        if (TakeText(modes, i * sizeof mode + offsetof(tagFINISHMODEPJL, szText), pValue)) {
            return;
        }
        break;
    }
    // This fallback runs when no mode matched or the matching mode's text was empty. The
    // finisher's own record must also carry flag 0x4.
    ModelAnswer finisher(pData, SPCID_FINISHERMODES, static_cast<SHORT>(FinisherToModelId(priv.dmFinisher)), 7);
    if (finisher.Found() && (finisher.Record<tagFINISHMODEPJL>().wPjlFlags & 0x4) != 0) {
        TakeText(finisher, offsetof(tagFINISHMODEPJL, szText), pValue);
    }
}

// Items 101 and 103: text B or A (at offText of tagFINISHERSTAPLEPJL) of the staple mode of dmStaple.
void BuildStaple(const tagSPCDATA* pData, const PRIVDM& priv, size_t offText, tagPJLVALUE* pValue)
{
    ModelAnswer modes = FinishingList(pData, priv, 15);
    for (DWORD i = 0; i < modes.WholeRecords<tagFINISHERSTAPLEPJL>(); ++i) {
        const tagFINISHERSTAPLEPJL staple = modes.Record<tagFINISHERSTAPLEPJL>(i);
        // The first staple record mapped to dmStaple is used, with no flag test. If its text is
        // empty, the item stays without a value.
        if (ModelIdToStaple(staple.base.wId) != priv.dmStaple) {
            continue;
        }
        TakeText(modes, i * sizeof staple + offText, pValue);
        return;
    }
}

// Item 102: the text of the punch mode of dmPunch.
void BuildPunch(const tagSPCDATA* pData, const PRIVDM& priv, tagPJLVALUE* pValue)
{
    ModelAnswer modes = FinishingList(pData, priv, 12);
    for (DWORD i = 0; i < modes.WholeRecords<tagFINISHERPJL>(); ++i) {
        const tagFINISHERPJL punch = modes.Record<tagFINISHERPJL>(i);
        // Unlike staples, a punch mode also needs PJL flag 0x4 to be chosen.
        if (ModelIdToPunch(punch.wId) != priv.dmPunch || (punch.wPjlFlags & 0x4) == 0) {
            continue;
        }
        TakeText(modes, i * sizeof punch + offsetof(tagFINISHERPJL, szText), pValue);
        return;
    }
}

// What every item's builder reads: the job, its item record, the model data and the settings.
struct ItemInput {
    tagJOBINFO* pJob;
    const tagPJLITEM* pItem;
    const tagSPCDATA* pData;
    JobView job;
};

// Each builder either fills and marks pValue, or returns leaving it unmarked when the setting does
// not apply.
typedef void (*PFNITEMBUILDER)(const ItemInput& in, tagPJLVALUE* pValue);

void BuildModelNames(const ItemInput& in, tagPJLVALUE* pValue)
{
    static const SHORT kCaps[] = {SPCID_PJLMODEL, SPCID_PJLNAME, SPCID_PJLSTRINGS};
    // Three texts are taken from the model's PJL model, name and strings capabilities, each at key
    // 0. Each is capped one byte below kPjlTextSize. The value is marked present even when any of
    // them is empty.
    for (int i = 0; i < 3; ++i) {
        ModelAnswer answer(in.pData, kCaps[i], 0, 1);
        AnswerText(answer, 0, kPjlTextSize - 1, pValue->aszTexts[i]);
    }
    pValue->wType = PJLTYPE_TEXT3;
    pValue->sHasValue = -1;
}

void BuildFixedLine(const ItemInput&, tagPJLVALUE* pValue)
{
    // The line's words come whole from the model, so only the presence mark is set.
    pValue->sHasValue = -1;
}

void BuildDriverVersion(const ItemInput& in, tagPJLVALUE* pValue)
{
    pValue->wType = PJLTYPE_TEXT2;
    // The version text goes into the second text slot, and the type says two texts.
    CopyPjlString(in.pItem->dwCopyFlags, in.pItem->dwMaxLength, kDriverVersion, pValue->aszTexts[1], kPjlTextSize);
    pValue->sHasValue = -1;
}

void BuildDate(const ItemInput&, tagPJLVALUE* pValue)
{
    time_t now = time(nullptr);
    struct tm local;
    // If local time cannot be found, the date item is left without a value.
    if (localtime_r(&now, &local) == nullptr) {
        return;
    }
    pValue->wType = PJLTYPE_NUMBER6;
    // The printer reads the month counted from 0.
    const int aiParts[] = {local.tm_year + 1900, local.tm_mon, local.tm_mday,
                           local.tm_hour,        local.tm_min, local.tm_sec};
    // tm_year counts from 1900, so 1900 is added. The other parts are sent as the C library gives
    // them.
    for (int i = 0; i < kPjlValueNumbers; ++i) {
        pValue->awNumbers[i] = static_cast<WORD>(aiParts[i]);
    }
    pValue->sHasValue = -1;
}

void BuildJobText(const ItemInput& in, const char* pszSource, tagPJLVALUE* pValue)
{
    pValue->wType = PJLTYPE_TEXT1;
    // The type is set in every case, but presence only when CopyPjlString reports copied text. An
    // empty or fully filtered job text therefore gives no line.
    if (CopyPjlString(in.pItem->dwCopyFlags, in.pItem->dwMaxLength, pszSource, pValue->aszTexts[0], kPjlTextSize) !=
        0) {
        pValue->sHasValue = -1;
    }
}
void BuildTitle(const ItemInput& in, tagPJLVALUE* pValue)
{
    BuildJobText(in, in.pJob->pszTitle, pValue);
}
void BuildUserName(const ItemInput& in, tagPJLVALUE* pValue)
{
    BuildJobText(in, in.pJob->pszUser, pValue);
}
void BuildHostName(const ItemInput& in, tagPJLVALUE* pValue)
{
    BuildJobText(in, in.pJob->pszHostName, pValue);
}

void BuildHostAddress(const ItemInput& in, tagPJLVALUE* pValue)
{
    // An address of 0 is taken as no host address, and the item is omitted.
    if (in.pJob->dwHostAddress == 0) {
        return;
    }
    BYTE abOctets[4];
    // The four numbers follow the byte order in which the address DWORD is stored in memory, one
    // octet (0 to 255) per number.
    std::memcpy(abOctets, &in.pJob->dwHostAddress, sizeof abOctets);
    pValue->wType = PJLTYPE_NUMBER4;
    for (int i = 0; i < 4; ++i) {
        pValue->awNumbers[i] = abOctets[i];
    }
    pValue->sHasValue = -1;
}

void BuildHold(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    // Example: dmJobSpool 2 with DMX1_JOBKIND2 enabled gives key 2. A spool kind whose extra bit
    // is clear matches no branch, so no value is sent. Only spool 0 gives key 0.
    if (job.SpoolKind(1)) {
        SetKey(pValue, 1);
    } else if (job.SpoolKind(4) || job.SpoolKind(2)) {
        SetKey(pValue, 2);
    } else if (job.SpoolKind(5) || job.SpoolKind(3)) {
        SetKey(pValue, 3);
    } else if (job.priv.dmJobSpool == 0) {
        SetKey(pValue, 0);
    }
}

void BuildUserId(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    // For spool kind 1, the choice between a plain key and the mailbox user id depends on whether
    // kind 2 or kind 3 is enabled at all.
    bool bMailBoxKinds = job.Extra1(DMX1_JOBKIND2 | DMX1_JOBKIND3);
    if ((job.SpoolKind(1) && !bMailBoxKinds) || job.SpoolKind(4) || job.SpoolKind(5)) {
        SetKey(pValue, 1);
    } else if ((job.SpoolKind(1) && bMailBoxKinds) || job.SpoolKind(2) || job.SpoolKind(3)) {
        SetRecordText(in.pJob, in.pItem, job.priv.dmMailBox_UserID, sizeof job.priv.dmMailBox_UserID, pValue);
    }
}

void BuildHoldKey(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    // Only kinds 3 and 5 carry the password text.
    if (in.job.SpoolKind(3) || in.job.SpoolKind(5)) {
        SetRecordText(in.pJob, in.pItem, priv.dmPassword, sizeof priv.dmPassword, pValue);
    }
}

void BuildSecureJobName(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    // Both a secure-print job and a non-empty job name are needed.
    if (in.pJob->dwSecurePrint != 0 && priv.dmJobName[0] != '\0') {
        SetRecordText(in.pJob, in.pItem, priv.dmJobName, sizeof priv.dmJobName, pValue);
    }
}

void BuildResolutionItem(const ItemInput& in, tagPJLVALUE* pValue)
{
    BuildResolution(in.pData, in.job, in.pItem->dwItemId, pValue);
}

void BuildPaper(const ItemInput& in, tagPJLVALUE* pValue)
{
    SHORT sPaper = in.job.dm.dmPaperSize;
    // A non-zero output paper size that differs from the job's paper size replaces it for the
    // lookup.
    if (in.job.priv.dmOutputPaperSize != 0 && in.job.priv.dmOutputPaperSize != sPaper) {
        sPaper = in.job.priv.dmOutputPaperSize;
    }
    ModelAnswer paper(in.pData, SPCID_PAPERSIZE, sPaper, 6);
    if (paper.Found()) {
        TakeNamedRecord(paper, pValue);
    } else {
        // A size missing from the paper list is sent by the name of the custom-size record at key
        // 0.
        TakeNamedRecord(ModelAnswer(in.pData, SPCID_CUSTOMSIZE, 0, 2), pValue);
    }
}

void BuildOrientation(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.dm.dmOrientation == 1) {
        SetKey(pValue, 0);
    } else if (in.job.dm.dmOrientation == 2) {
        SetKey(pValue, 1);
    }
}

void BuildMediaType(const ItemInput& in, tagPJLVALUE* pValue)
{
    // Only the low 16 bits of dmMediaType are used, unless the first-page medium replaces it.
    DWORD dwMedia = in.job.FirstPageOverride() ? in.job.priv.dmFirstPageMediaType : (in.job.dm.dmMediaType & 0xFFFF);
    TakeNamedRecord(ModelAnswer(in.pData, SPCID_MEDIATYPE, static_cast<SHORT>(dwMedia), 5), pValue);
}

void BuildMediaSource(const ItemInput& in, tagPJLVALUE* pValue)
{
    SHORT sSource = in.job.FirstPageOverride() ? in.job.priv.dmFirstPagePaperSource : in.job.dm.dmDefaultSource;
    ModelAnswer source(in.pData, SPCID_PAPERSOURCE, sSource, 4);
    if (source.Found()) {
        TakeNamedRecord(source, pValue);
    } else {
        // A source missing from the tray list is looked up as a source group.
        TakeNamedRecord(ModelAnswer(in.pData, SPCID_SOURCEGROUP, sSource, 4), pValue);
    }
}

void BuildCover(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    if (job.DriverCopies()) {
        return;
    }
    // Both covers give key 2, front only gives 0 and back only gives 1. With no cover, the item is
    // left without a value.
    if (job.FrontCover() && job.BackCover()) {
        SetKey(pValue, 2);
    } else if (job.FrontCover()) {
        SetKey(pValue, 0);
    } else if (job.BackCover()) {
        SetKey(pValue, 1);
    }
}

void BuildFrontCover(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (!in.job.DriverCopies() && in.job.FrontCover()) {
        SetKey(pValue, 0);
    }
}

void BuildFrontCoverSource(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (!in.job.DriverCopies() && in.job.FrontCover()) {
        BuildCoverSource(in.pData, in.job.priv.dmFrontCoverSource, offsetof(tagSOURCENAMES, szName3), pValue);
    }
}

void BuildBackCover(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (!in.job.DriverCopies() && in.job.BackCover()) {
        SetKey(pValue, 0);
    }
}

void BuildBackCoverSource(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (!in.job.DriverCopies() && in.job.BackCover()) {
        BuildCoverSource(in.pData, in.job.priv.dmBackCoverSource, offsetof(tagSOURCENAMES, szName4), pValue);
    }
}

void BuildFinisherItem(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra1(DMX1_FINISHER)) {
        BuildFinisher(in.pData, in.job.priv, pValue);
    }
}

// Items 101 and 103: the staple mode's text B and text A.
void BuildStapleTextB(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra1(DMX1_STAPLE)) {
        BuildStaple(in.pData, in.job.priv, offsetof(tagFINISHERSTAPLEPJL, szTextB), pValue);
    }
}
void BuildStapleTextA(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra1(DMX1_STAPLE)) {
        BuildStaple(in.pData, in.job.priv, offsetof(tagFINISHERSTAPLEPJL, base) + offsetof(tagFINISHERPJL, szText),
                    pValue);
    }
}

void BuildPunchItem(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra1(DMX1_PUNCH)) {
        BuildPunch(in.pData, in.job.priv, pValue);
    }
}

void BuildDuplex(const ItemInput& in, tagPJLVALUE* pValue)
{
    ModelAnswer duplex(in.pData, SPCID_DUPLEX, in.job.dm.dmDuplex, 2);
    // A duplex mode is sent only when bit 0x4 of its word at sWord12 is set.
    if (!duplex.Found() || (static_cast<WORD>(duplex.Record<tagDUPLEXMODE>().sWord12) & 0x4) == 0) {
        return;
    }
    bool bTextB = in.job.Extra1(DMX1_DUPLEX_OPTION) && in.job.priv.dmDuplexOption == 1;
    char szText[kPjlTextSize];
    // Duplex option 1, when enabled, selects the record's second name; otherwise the first name is
    // used.
    size_t cch = AnswerText(duplex, bTextB ? offsetof(tagDUPLEXMODE, szName2) : offsetof(tagDUPLEXMODE, szName1),
                            kRecordTextSize, szText);
    if (cch == 0) {
        return;
    }
    SplitAtPercentR(szText, cch, pValue);
    pValue->sHasValue = -1;
    // When SplitAtPercentR leaves a second text, both texts are sent with key 1. Otherwise one
    // text is sent with key 0.
    if (pValue->aszTexts[1][0] != '\0') {
        pValue->wType = PJLTYPE_TEXT2;
        pValue->dwKey = 1;
    } else {
        pValue->wType = PJLTYPE_TEXT1;
        pValue->dwKey = 0;
    }
}

void BuildDuplexOn(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    if ((job.priv.dmFieldsExtra3 & DMX3_DUPLEX_10) == 0) {
        return;
    }
    // Duplex is on only when the duplex field is set, the mode is not 1 and the word
    // dmWords1008[1] is non-zero. It is also off when booklet is enabled and the layout equals
    // DMLAYOUT_BOOKLET. That is an equality test, unlike BuildBooklet's bit test.
    SetKey(pValue, job.Fields(DM_DUPLEX) && job.dm.dmDuplex != 1 &&
                           !(job.Extra2(DMX2_BOOKLET) && job.priv.dmLayoutPrint == DMLAYOUT_BOOKLET) &&
                           job.priv.dmWords1008[1] != 0
                       ? 1
                       : 0);
}

void BuildInstalledOption(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra2(DMX2_INSTALLED998)) {
        SetKey(pValue, in.job.priv.dmInstalledValue998 != 0 ? 1 : 0);
    }
}

void BuildCollate(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    const DEVMODE& dm = job.dm;
    // With sorting enabled, collation follows driver-made copies. Without it, collation follows
    // the collate field. The key is always set, so the item always has a value of 0 or 1.
    bool bOn = (job.Extra1(DMX1_SORT) && job.Fields(DM_COPIES) && dm.dmCopies > 1 && job.priv.dmCopiesByDriver == 1) ||
               (!job.Extra1(DMX1_SORT) && job.Fields(DM_COPIES | DM_COLLATE) && dm.dmCopies > 1 && dm.dmCollate == 1);
    SetKey(pValue, bOn ? 1 : 0);
}

void BuildSort(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    // Returns only when sorting is not enabled and there is no multi-copy job with both copies and
    // collate fields set.
    if (!job.Extra1(DMX1_SORT) && !(job.Fields(DM_COPIES | DM_COLLATE) && job.dm.dmCopies > 1)) {
        return;
    }
    DWORD dwCollated = job.dm.dmCollate == 1 ? 1 : 0;
    DWORD dwKey = 0;
    // Pairs of dmSort values each pick a base of 0, 2 or 4, plus 1 when collated. For example,
    // dmSort 3 with collate 1 gives key 3. A dmSort above 5 gives key 0.
    if (job.priv.dmSort <= 1) {
        dwKey = dwCollated;
    } else if (job.priv.dmSort <= 3) {
        dwKey = 2 + dwCollated;
    } else if (job.priv.dmSort <= 5) {
        dwKey = 4 + dwCollated;
    }
    SetKey(pValue, dwKey);
}

void BuildCopies(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    // Key 0 means no count is sent. That happens for a collated job, when bit 0x8000 is not
    // enabled, when the driver makes copies, or for spool kind 1. Otherwise the copy count goes
    // out with key 1.
    if ((job.dm.dmCollate == 1 && job.Fields(DM_COLLATE)) || !job.Extra1(0x8000) || job.priv.dmCopiesByDriver != 0 ||
        job.SpoolKind(1)) {
        SetKey(pValue, 0);
    } else {
        SetNumber(pValue, 1, job.dm.dmCopies);
    }
}

void BuildQuantity(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    const DEVMODE& dm = job.dm;
    // These steps run in order, and each later match overwrites the earlier one. Spool kind 1
    // therefore always ends with dmCopies unless the last step applies.
    if (job.Extra1(DMX1_SORT) && job.Fields(DM_COLLATE)) {
        if (dm.dmCollate == 1) {
            SetNumber(pValue, 1, dm.dmCopies);
        } else {
            SetKey(pValue, 0);
        }
    }
    if (!job.Extra1(DMX1_SORT) && job.Fields(DM_COPIES | DM_COLLATE) && dm.dmCollate == 1 && dm.dmCopies > 1) {
        SetNumber(pValue, 1, dm.dmCopies);
    }
    if (job.SpoolKind(1)) {
        SetNumber(pValue, 1, dm.dmCopies);
    }
    // The driver made the sets: the stream holds every one, and the printer prints it once.
    if (pValue->sHasValue != 0 && job.DriverMakesSets()) {
        SetNumber(pValue, 1, 1);
    }
}

void BuildDepartment(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    if (in.job.Extra1(DMX1_DEPT_CODE) && (priv.dmUseDeptCode & 0x1) != 0 && priv.dmDeptCode[0] != '\0') {
        SetRecordText(in.pJob, in.pItem, priv.dmDeptCode, sizeof priv.dmDeptCode, pValue);
    }
}

void BuildRenderMode(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (!in.job.Extra2(DMX2_COLOR_20)) {
        return;
    }
    if (in.job.priv.dmColor >= 1 && in.job.priv.dmColor <= 3) {
        // Colors 1 to 3 become keys 0 to 2. Any other color leaves the item unset.
        SetKey(pValue, static_cast<DWORD>(in.job.priv.dmColor - 1));
    }
}

void BuildTonerSave(const ItemInput& in, tagPJLVALUE* pValue)
{
    ModelAnswer toner(in.pData, SPCID_TONERSAVE, 0, 3);
    if (!toner.Found()) {
        return;
    }
    DWORD dwKind = toner.Record<tagSPCTONERSAVE>().dwKind;
    // Only toner-save kinds 0 and 2 are handled, and only with the toner-save bit enabled.
    if ((dwKind != 0 && dwKind != 2) || !in.job.Extra2(DMX2_TONER_SAVE)) {
        return;
    }
    // Kind 0 follows the job's setting, 0 for text A and 1 for text B. Kind 2 always sends text A.
    // A setting other than 0 or 1 sends nothing.
    int v = dwKind == 0 ? in.job.priv.dmTonerSave : 0;
    if (v != 0 && v != 1) {
        return;
    }
    if (AnswerText(toner, v == 0 ? offsetof(tagSPCTONERSAVE, szTextA) : offsetof(tagSPCTONERSAVE, szTextB),
                   kRecordTextSize, pValue->aszTexts[0]) == 0) {
        return;
    }
    pValue->wType = PJLTYPE_TEXT1;
    pValue->sHasValue = -1;
}

void BuildMirror(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    if (in.job.Extra1(DMX1_MIRROR) && (priv.dmExtraPrint & DMXP_MIRROR) != 0) {
        SetKey(pValue, priv.dmMirror != 0 ? 1 : 0);
    }
}

void BuildBlankPage(const ItemInput& in, tagPJLVALUE* pValue)
{
    // A setting of 0 or 1 is sent unchanged as the key. Larger values give no line.
    if (in.job.Extra1(DMX1_SKIP_BLANK) && in.job.priv.dmSkipBlankPages <= 1) {
        SetKey(pValue, in.job.priv.dmSkipBlankPages);
    }
}

void BuildOption340(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra1(DMX1_OPTION340) && in.job.priv.dmOption340 <= 1) {
        SetKey(pValue, in.job.priv.dmOption340);
    }
}

void BuildTotalPages(const ItemInput& in, tagPJLVALUE* pValue)
{
    const JobView& job = in.job;
    if (job.Extra1(0x8000) && job.Fields(DM_COPIES) && job.dm.dmCopies > 1 && job.dm.dmCollate == 1 &&
        job.priv.dmCopiesByDriver == 1) {
        // Only the low 16 bits of the page total are sent. The key stays 0 with one number.
        SetNumber(pValue, 0, static_cast<int>(job.priv.dmTotalPages & 0xFFFF));
    }
}

void BuildBooklet(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra2(DMX2_BOOKLET)) {
        SetKey(pValue, (in.job.priv.dmLayoutPrint & DMLAYOUT_BOOKLET) != 0 ? 1 : 0);
    }
}

void BuildPoster(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    if (!in.job.Extra2(DMX2_POSTER)) {
        return;
    }
    if ((priv.dmLayoutPrint & DMLAYOUT_POSTER) != 0) {
        pValue->wType = PJLTYPE_NUMBER2;
        // The smaller count goes first. For example, X 3 and Y 2 send 2 then 3.
        bool bXSmaller = priv.dmPosterX <= priv.dmPosterY;
        pValue->awNumbers[0] = static_cast<WORD>(bXSmaller ? priv.dmPosterX : priv.dmPosterY);
        pValue->awNumbers[1] = static_cast<WORD>(bXSmaller ? priv.dmPosterY : priv.dmPosterX);
        SetKey(pValue, 1);
    } else {
        SetKey(pValue, 0);
    }
}

void BuildPagesPerSheet(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    if (!in.job.Extra2(DMX2_NUP)) {
        return;
    }
    // The page count is taken only when the N-up layout bit is set. A count of 0 in that case is
    // sent as key 0, the same as no N-up.
    int n = (priv.dmLayoutPrint & DMLAYOUT_NUP) != 0 ? priv.dmNup : 0;
    if (n != 0) {
        SetNumber(pValue, 1, n);
    } else {
        SetKey(pValue, 0);
    }
}

void BuildModelSwitch(const ItemInput& in, tagPJLVALUE* pValue)
{
    ModelAnswer answer(in.pData, SPCID_PJLSWITCH, 0, 1);
    // The record is read before the Found check, but its fields are used only once the answer is
    // found and flag 0x1 is set.
    const tagPJLSWITCH pjlSwitch = answer.Record<tagPJLSWITCH>();
    if (!answer.Found() || (pjlSwitch.dwFlags & 0x1) == 0) {
        return;
    }
    WORD w = pjlSwitch.wValue;
    // A switch value of 0 or 1 becomes the key. Higher values leave the item unset.
    if (w <= 1) {
        SetKey(pValue, w);
    }
}

void BuildOption338(const ItemInput& in, tagPJLVALUE* pValue)
{
    const PRIVDM& priv = in.job.priv;
    if (!in.job.Extra2(DMX2_OPTION338)) {
        return;
    }
    // Settings 1, 2 and 0 map to keys 0, 1 and 2. Other settings give no line.
    if (priv.dmOption338 == 1) {
        SetKey(pValue, 0);
    } else if (priv.dmOption338 == 2) {
        SetKey(pValue, 1);
    } else if (priv.dmOption338 == 0) {
        SetKey(pValue, 2);
    }
}

void BuildDensity(const ItemInput& in, tagPJLVALUE* pValue)
{
    if (in.job.Extra2(DMX2_DENSITY)) {
        SetNumber(pValue, 0, in.job.priv.dmDensity);
    }
}

// Pairs one item id with its builder. Several ids may share one builder, as the resolution items
// do, since the builder reads the item's id itself.
struct tagITEMBUILDER {
    DWORD dwItemId;
    PFNITEMBUILDER pfnBuild;
};

// Every item id the filter knows a value for; the model's format texts give the words.
constexpr tagITEMBUILDER kItemBuilders[] = {
    {PJLITEM_MODEL, BuildModelNames},
    {PJLITEM_LANGUAGE, BuildFixedLine},
    {PJLITEM_DRIVER, BuildDriverVersion},
    {PJLITEM_DATE, BuildDate},
    {PJLITEM_JOBNAME, BuildTitle},
    {PJLITEM_USERNAME, BuildUserName},
    {PJLITEM_HOSTNAME, BuildHostName},
    {PJLITEM_HOSTADDRESS, BuildHostAddress},
    {PJLITEM_HOLD, BuildHold},
    {PJLITEM_USERID, BuildUserId},
    {PJLITEM_HOLDKEY, BuildHoldKey},
    {PJLITEM_FIXEDLINE, BuildFixedLine},
    {PJLITEM_SECUREJOBNAME, BuildSecureJobName},
    {PJLITEM_RESOLUTION, BuildResolutionItem},
    {PJLITEM_RESOLUTIONPAIR, BuildResolutionItem},
    {PJLITEM_RESOLUTIONASPECT, BuildResolutionItem},
    {PJLITEM_PAPER, BuildPaper},
    {PJLITEM_ORIENTATION, BuildOrientation},
    {PJLITEM_MEDIATYPE, BuildMediaType},
    {PJLITEM_MEDIASOURCE, BuildMediaSource},
    {PJLITEM_COVER, BuildCover},
    {PJLITEM_FRONTCOVER, BuildFrontCover},
    {PJLITEM_FRONTCOVERSOURCE, BuildFrontCoverSource},
    {PJLITEM_BACKCOVER, BuildBackCover},
    {PJLITEM_BACKCOVERSOURCE, BuildBackCoverSource},
    {PJLITEM_FINISHER, BuildFinisherItem},
    {PJLITEM_DUPLEX, BuildDuplex},
    {PJLITEM_DUPLEXON, BuildDuplexOn},
    {PJLITEM_STAPLE, BuildStapleTextB},
    {PJLITEM_PUNCH, BuildPunchItem},
    {PJLITEM_STAPLETEXTA, BuildStapleTextA},
    {PJLITEM_INSTALLEDOPTION, BuildInstalledOption},
    {PJLITEM_COLLATE, BuildCollate},
    {PJLITEM_SORT, BuildSort},
    {PJLITEM_COPIES, BuildCopies},
    {PJLITEM_QUANTITY, BuildQuantity},
    {PJLITEM_DEPARTMENT, BuildDepartment},
    {PJLITEM_RENDERMODE, BuildRenderMode},
    {PJLITEM_TONERSAVE, BuildTonerSave},
    {PJLITEM_MIRROR, BuildMirror},
    {PJLITEM_BLANKPAGE, BuildBlankPage},
    {PJLITEM_OPTION340, BuildOption340},
    {PJLITEM_TOTALPAGES, BuildTotalPages},
    {PJLITEM_BOOKLET, BuildBooklet},
    {PJLITEM_POSTER, BuildPoster},
    {PJLITEM_NUP, BuildPagesPerSheet},
    {PJLITEM_MODELSWITCH, BuildModelSwitch},
    {PJLITEM_OPTION338, BuildOption338},
    {PJLITEM_DENSITY, BuildDensity},
};

}  // namespace

int BuildPjlValue(tagJOBINFO* pJob, const tagPJLITEM* pItem, tagPJLVALUE* pValue)
{
    // A null argument returns 0 and touches nothing.
    if (pJob == nullptr || pItem == nullptr || pValue == nullptr) {
        return 0;
    }
    // These three fields are copied before the lookup, so an unknown id still gets them even
    // though it returns 0.
    pValue->dwItemId = pItem->dwItemId;
    pValue->dwCopyFlags = pItem->dwCopyFlags;
    pValue->dwMaxLength = pItem->dwMaxLength;
    // A linear scan where the first entry with a matching id wins. The result is -1 whenever a
    // builder ran, even if the builder left the value unmarked, and 0 for ids not in the table.
    for (const tagITEMBUILDER& builder : kItemBuilders) {
        if (builder.dwItemId != pItem->dwItemId) {
            continue;
        }
        // The view borrows the job's settings by reference. It is valid only for this call.
        const ItemInput in{pJob, pItem, pJob->pSpcData, JobView{pJob->devmode.dm, pJob->devmode.priv}};
        builder.pfnBuild(in, pValue);
        return -1;
    }
    return 0;
}
