/*
 * Builds records and constraint lists over a sample model, and turns an item's values and rules
 * into plain vectors and PairRule structs that tests compare and print. Values is the base walk
 * that AllowedUnder and Selectable filter. Pair reads one rule by key and key value. A null item
 * gives an empty vector, an absent rule or -1.
 */
#include "core/kinsoku/rules/RulesTestSupport.h"

#include "core/kinsoku/KinsokuAtom.h"
#include "core/kinsoku/ModelRules.h"
#include "core/settings/DevModeDefaults.h"

#include <cstring>
#include <ostream>

namespace rulestest {

DRVDEVMODE AllActiveRecord(bool bMetric)
{
    DRVDEVMODE record = pitest::BlankRecord();
    // Every validity bit in the field words and the extra print word is set, so no item or key of
    // a list built over this record is inactive.
    record.dm.dmFields = 0xFFFFFFFF;
    record.priv.dmFieldsExtra1 = 0xFFFFFFFF;
    record.priv.dmFieldsExtra2 = 0xFFFFFFFF;
    record.priv.dmFieldsExtra3 = 0xFFFFFFFF;
    record.priv.dmExtraPrint = 0xFFFFFFFF;
    // With false, dmMetric stays 0, which the inch-locale test relies on to get the inch default
    // paper.
    record.priv.dmMetric = bMetric ? 0x2 : 0;
    return record;
}

DRVDEVMODE DefaultRecord(const tagSPCDATA* pData)
{
    DRVDEVMODE record = pitest::BlankRecord();
    SpcDefaultDevmode(pData, nullptr, &record, DEVMODE_SERVICE_DEFAULTS);
    return record;
}

std::unique_ptr<CKinsokuList> ModelList(const tagMODELHANDLE* pHandle, const DRVDEVMODE& record)
{
    auto list = std::make_unique<CKinsokuList>(pHandle, nullptr, &record);
    // Links must be loaded before the model passes run: a list built without them gets no pair
    // rules from those passes.
    vLoadKinsokuLinks(pHandle, list.get());
    bBuildModelKinsoku(pHandle, list.get(), -1);
    return list;
}

std::vector<LONG> Values(const CKinsokuItem* pItem)
{
    std::vector<LONG> values;
    if (pItem != nullptr) {
        const CObArray& atoms = pItem->GetAtomArray();
        for (int i = 0; i < atoms.GetSize(); ++i) {
            values.push_back(static_cast<const CKinsokuAtom*>(atoms.GetAt(i))->GetValue());
        }
    }
    return values;
}

std::vector<LONG> Data1(const CKinsokuItem* pItem)
{
    std::vector<LONG> data;
    if (pItem != nullptr) {
        const CObArray& atoms = pItem->GetAtomArray();
        for (int i = 0; i < atoms.GetSize(); ++i) {
            data.push_back(static_cast<const CKinsokuAtom*>(atoms.GetAt(i))->GetData1());
        }
    }
    return data;
}

PairRule Pair(const CKinsokuItem* pItem, SHORT sKey, LONG lKeyValue)
{
    PairRule rule;
    // A null item reads as an absent rule, equal to NoRule().
    const CValidRule* pRule = pItem != nullptr ? pItem->FindRule(sKey, lKeyValue) : nullptr;
    if (pRule == nullptr) {
        return rule;
    }
    rule.exists = true;
    rule.allowAll = pRule->GetAllowAll() != 0;
    rule.forced = pRule->HasForcedValue();
    rule.forcedValue = pRule->GetForcedValue();
    // An allow-all rule keeps values empty, so it compares equal to AllAllowed().
    if (!rule.allowAll) {
        const CDWordArray& values = pRule->GetAllowedValues();
        for (int i = 0; i < values.GetSize(); ++i) {
            rule.values.push_back(static_cast<LONG>(values.GetAt(i)));
        }
    }
    return rule;
}

bool operator==(const PairRule& a, const PairRule& b)
{
    if (a.exists != b.exists || a.allowAll != b.allowAll) {
        return false;
    }
    // A forced value is compared only where the expected rule names one.
    if (b.forced && (!a.forced || a.forcedValue != b.forcedValue)) {
        return false;
    }
    // Values are compared in order, so Listed({1, 2}) does not equal a rule holding {2, 1}.
    return a.values == b.values;
}

std::ostream& operator<<(std::ostream& os, const PairRule& rule)
{
    if (!rule.exists) {
        return os << "(no rule)";
    }
    if (rule.allowAll) {
        return os << "(all)";
    }
    os << "{";
    for (LONG v : rule.values) {
        os << " " << v;
    }
    os << " }";
    if (rule.forced) {
        os << " forced " << rule.forcedValue;
    }
    return os;
}

std::vector<LONG> AllowedUnder(const CKinsokuItem* pItem, SHORT sKey, LONG lKeyValue)
{
    std::vector<LONG> allowed;
    // Values returns empty for a null item, so the loop never dereferences pItem in that case.
    for (LONG value : Values(pItem)) {
        // A zero result means no rule under this key value forbids the value; any other result
        // leaves it out.
        if (pItem->IsForbiddenByKeyValue(value, sKey, lKeyValue) == 0) {
            allowed.push_back(value);
        }
    }
    return allowed;
}

std::vector<LONG> Selectable(const CKinsokuItem* pItem)
{
    std::vector<LONG> values;
    for (LONG value : Values(pItem)) {
        if (pItem->IsValueDisabled(value) == 0) {
            values.push_back(value);
        }
    }
    return values;
}

LONG PreferredValue(const CKinsokuItem* pItem)
{
    return pItem != nullptr ? pItem->ChooseValue(0, 0) : -1;
}

}  // namespace rulestest
