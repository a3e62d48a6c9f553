// The whitelist rule and the value entry on their own.
#include "core/kinsoku/KinsokuAtom.h"
#include "core/kinsoku/ValidRule.h"
#include "kinsoku_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using kinsoku_test::AllowedList;

// A new rule keeps the key item and key value it was built with. It has no forced value and a zero
// allow-all flag. Its list is empty, so Allows rejects every value, including the edges 0, 65535
// and -1.
TEST(ValidRule, FreshRuleForbidsEveryValue)
{
    const CValidRule rule(220, 3);
    EXPECT_EQ(rule.GetKeyItem(), 220);
    EXPECT_EQ(rule.GetKeyValue(), 3);
    EXPECT_FALSE(rule.HasForcedValue());
    EXPECT_EQ(rule.GetAllowAll(), 0);
    for (LONG v : {0, 1, 2, 65535, -1})
        EXPECT_FALSE(rule.Allows(v)) << v;
}

TEST(ValidRule, AllowsByListOrAllowAll)
{
    // Each case describes its rule state with a builder lambda rather than a shared rule, so each
    // case starts from an empty list.
    struct Case {
        const char* name;
        std::function<void(CValidRule&)> build;
        LONG value;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"listed value", [](CValidRule& r) { r.AddAllowedValue(300); }, 300, true},
        {"unlisted value", [](CValidRule& r) { r.AddAllowedValue(300); }, 301, false},
        // The list keeps the low 16 bits: 70000 is stored as 70000 - 65536 = 4464.
        {"stored as low 16 bits", [](CValidRule& r) { r.AddAllowedValue(70000); }, 4464, true},
        {"value above 16 bits never listed", [](CValidRule& r) { r.AddAllowedValue(70000); }, 70000, false},
        // -1 is stored as 0xFFFF, which the full 32-bit -1 does not equal.
        // clang-format off
        {"minus one never listed", [](CValidRule& r) { r.AddAllowedValue(-1); }, -1, false},
        {"minus one stored as 65535", [](CValidRule& r) { r.AddAllowedValue(-1); }, 65535, true},
        {"allow-all admits minus one", [](CValidRule& r) { r.SetAllowAll(-1); }, -1, true},
        {"allow-all ignores the list", [](CValidRule& r) { r.AddAllowedValue(5); r.SetAllowAll(-1); }, 6, true},
        {"any non-zero flag means allow-all", [](CValidRule& r) { r.SetAllowAll(1); }, 7, true},
        {"allow-all cleared again", [](CValidRule& r) { r.SetAllowAll(-1); r.SetAllowAll(0); }, 7, false},
        // clang-format on
    };
    for (const Case& c : cases) {
        // A fresh rule for each case keeps the list and flag of one case out of the next. The key
        // value 1 plays no part in Allows.
        CValidRule rule(220, 1);
        c.build(rule);
        EXPECT_EQ(rule.Allows(c.value), c.allowed) << c.name;
    }
}

// Duplicates are kept in the order they were added. The value 65536 + 3 = 65539 is stored by its
// low 16 bits as 3, so the list reads 2, 3, 2, 3.
TEST(ValidRule, KeepsDuplicatesAndRemovesOnlyTheFirst)
{
    CValidRule rule(212, 0);
    for (LONG v : {2, 3, 2, 65536 + 3})
        rule.AddAllowedValue(v);
    EXPECT_EQ(AllowedList(rule), (std::vector<DWORD>{2, 3, 2, 3}));

    // Removal drops only the first matching entry: the leading 2 goes and the later 2 stays.
    EXPECT_TRUE(rule.RemoveAllowedValue(2));
    EXPECT_EQ(AllowedList(rule), (std::vector<DWORD>{3, 2, 3}));
    // The argument 65538 is reduced to its low 16 bits, 2, and that matches the one 2 left.
    EXPECT_TRUE(rule.RemoveAllowedValue(65536 + 2));  // compared by its low 16 bits
    EXPECT_EQ(AllowedList(rule), (std::vector<DWORD>{3, 3}));
    EXPECT_FALSE(rule.RemoveAllowedValue(9));
}

TEST(ValidRule, CopyCarriesEveryField)
{
    // The key value 0x10005 is wider than 16 bits. The copy must still report it whole, which
    // shows the key value is not cut like list entries.
    CValidRule rule(220, 0x10005);
    rule.AddAllowedValue(2);
    rule.AddAllowedValue(3);
    rule.SetForcedValue(3);
    rule.SetAllowAll(-1);

    const CValidRule copy(rule);
    // This value is added only after the copy is made, so the expected list 2, 3 shows the copy
    // does not see the source's later additions.
    rule.AddAllowedValue(4);  // the copy has a list of its own
    EXPECT_EQ(copy.GetKeyItem(), 220);
    EXPECT_EQ(copy.GetKeyValue(), 0x10005);
    EXPECT_TRUE(copy.HasForcedValue());
    EXPECT_EQ(copy.GetForcedValue(), 3);
    EXPECT_EQ(copy.GetAllowAll(), -1);
    EXPECT_EQ(AllowedList(copy), (std::vector<DWORD>{2, 3}));
}

TEST(KinsokuAtom, ForbiddingListHoldsEachKeyOnce)
{
    // Adding a key that is already present returns false and leaves the count at 2. Any forbidding
    // key makes the atom unselectable.
    CKinsokuAtom atom(22, 2, 4001, 0);
    EXPECT_TRUE(atom.IsSelectable());
    EXPECT_TRUE(atom.AddForbiddingKey(220));
    EXPECT_FALSE(atom.AddForbiddingKey(220));
    EXPECT_TRUE(atom.AddForbiddingKey(205));
    EXPECT_EQ(atom.GetForbiddingKeys().GetSize(), 2);
    EXPECT_FALSE(atom.IsSelectable());

    // The first removal succeeds. The second finds nothing and returns false, while 205 still
    // forbids the atom.
    EXPECT_TRUE(atom.RemoveForbiddingKey(220));
    EXPECT_FALSE(atom.RemoveForbiddingKey(220));
    EXPECT_FALSE(atom.IsForbiddenBy(220));
    EXPECT_TRUE(atom.IsForbiddenBy(205));
}

TEST(KinsokuAtom, CopyStartsSelectable)
{
    CKinsokuAtom atom(27, 12, 3301, 2166);
    atom.AddForbiddingKey(225);

    // The source holds forbidding key 225 and is unselectable, yet the copy keeps the ids and data
    // and reports selectable.
    const CKinsokuAtom copy(atom);
    EXPECT_EQ(copy.GetItemId(), 27);
    EXPECT_EQ(copy.GetValue(), 12);
    EXPECT_EQ(copy.GetData1(), 3301);
    EXPECT_EQ(copy.GetData2(), 2166);
    EXPECT_TRUE(copy.IsSelectable());
    EXPECT_FALSE(atom.IsSelectable());
}

}  // namespace
