/*
 * Builds the entry text rules (filter, maximum length, extra characters) for the department code,
 * the secure print job name and the job kind texts. Each rule comes from the model's records or
 * from fixed defaults. BoundByField then cuts every rule to the caller's buffer, and the two job
 * rules drop ENTRYFILTER_FULL.
 */
#include "core/printerinfo/JobTextRules.h"

#include "core/model/ModelAnswer.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/printerinfo/JobSpoolInfo.h"

namespace {

// Without its record the department code takes digits only, 8 of them.
constexpr DWORD kDefaultDeptFilter = ENTRYFILTER_ON | ENTRYFILTER_DIGITS;
constexpr long kDefaultDeptLength = 8;

// One fixed record of the model (item 0) copied into a zeroed T: a shorter answer leaves the rest
// zero. False when the model lacks it.
template <typename T>
bool ReadModelRecord(const tagMODELHANDLE* pHandle, SHORT sCap, LONG lView, T* pRecord)
{
    // A null handle still builds an answer; that answer simply finds nothing.
    const ModelAnswer answer(pHandle != nullptr ? pHandle->pSpcData : nullptr, sCap, 0, lView);
    *pRecord = answer.Record<T>();
    return answer.Found();
}

tagENTRYTEXTRULE BoundByField(tagENTRYTEXTRULE rule, size_t cbField)
{
    // A limit of 0, or one that would overrun the buffer, becomes cbField - 1 to leave room for
    // the terminator. With cbField 9, both 0 and 20 become 8 while 5 stays. A cbField of 0 leaves
    // the rule as it was.
    if (cbField > 0 && (rule.cchMax == 0 || rule.cchMax > cbField - 1)) {
        rule.cchMax = cbField - 1;
    }
    return rule;
}

}  // namespace

tagENTRYTEXTRULE GetDeptCodeRule(const tagMODELHANDLE* pHandle, size_t cbField)
{
    tagDEPTCODERULE record;
    // The top bit of the record's length is masked off so that the length cannot turn negative as
    // a long.
    tagENTRYTEXTRULE rule = ReadModelRecord(pHandle, SPCID_DEPTCODE, 2, &record)
                                ? MakeEntryTextRule(record.dwFilter, static_cast<long>(record.dwMaxLength & 0x7FFFFFFF),
                                                    record.szExtra, sizeof record.szExtra)
                                : MakeEntryTextRule(kDefaultDeptFilter, kDefaultDeptLength, nullptr, 0);
    return BoundByField(rule, cbField);
}

tagENTRYTEXTRULE GetSecureJobNameRule(const tagMODELHANDLE* pHandle, size_t cbField, bool* pbOffered)
{
    tagSECUREPRINTRULE record;
    // The job name is offered only when the record exists and its flag bit 0x1 is set. Without the
    // record the rule starts all zero, with filter 0, and ends at cbField - 1 characters.
    const bool present = ReadModelRecord(pHandle, SPCID_SECUREPRINT, 1, &record);
    if (pbOffered != nullptr) {
        *pbOffered = present && (record.dwFlags & 0x1) != 0;
    }
    tagENTRYTEXTRULE rule = MakeEntryTextRule(0, 0, nullptr, 0);
    if (present) {
        rule = MakeEntryTextRule(record.dwFilter, static_cast<SHORT>(record.dwMaxLength & 0xFFFF), nullptr, 0);
    }
    rule.dwFilter &= ~ENTRYFILTER_FULL;
    return BoundByField(rule, cbField);
}

tagENTRYTEXTRULE GetJobKindTextRule(const tagMODELHANDLE* pHandle, SHORT sJobKind, bool bPassword, size_t cbField,
                                    bool* pbEnabled)
{
    tagJOBSPOOLINFO info;
    // The answer is ignored because, even without the kind's record, the info still holds borrowed
    // or default masks and lengths, so a rule is always built.
    GetJobSpoolInfo(pHandle, sJobKind, &info);
    if (pbEnabled != nullptr) {
        *pbEnabled = (bPassword ? info.sEnabled2 : info.sEnabled1) != 0;
    }
    // bPassword picks the second entry's mask, length and text; otherwise the first entry's are
    // used.
    tagENTRYTEXTRULE rule =
        bPassword ? MakeEntryTextRule(info.dwCharMask2, info.sMaxLength2, info.szText2, sizeof info.szText2)
                  : MakeEntryTextRule(info.dwCharMask1, info.sMaxLength1, info.szText1, sizeof info.szText1);
    rule.dwFilter &= ~ENTRYFILTER_FULL;
    return BoundByField(rule, cbField);
}
