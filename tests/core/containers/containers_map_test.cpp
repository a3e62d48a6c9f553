/*
 * Tests the word-keyed pointer map and its object-valued variant through their public calls only.
 * Each test inserts with SetAt or operator[], then checks the count, Lookup and RemoveKey results,
 * and the exact order in which GetStartPosition and GetNextAssoc walk the entries. The value
 * stored under a key is always ValueOf(key), so any walk can confirm that each key still carries
 * its own value. Lookup and RemoveKey are expected to answer 0xFFFF on a hit and 0 on a miss.
 */
#include "core/containers/MapWordToOb.h"
#include "core/containers/MapWordToPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A distinct, recognisable value for every key.
char g_values[0x10000];
// Each key gets its own byte of g_values, which covers every WORD from 0 to 0xFFFF, so distinct
// keys give distinct addresses and a value read back can be matched to its key.
void* ValueOf(WORD key)
{
    return &g_values[key];
}

// Walks until GetNextAssoc sets the position to null, checks every value against its key on the
// way, and returns the keys in walk order.
std::vector<WORD> IterationOrder(const CMapWordToPtr& map)
{
    std::vector<WORD> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD key = 0;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, ValueOf(key)) << "key " << key;
        keys.push_back(key);
    }
    return keys;
}

TEST(MapWordToPtr, IteratesBucketByBucketNewestFirst)
{
    // Bucket = (key >> 4) mod bucket count: the low four bits take no part.
    struct Case {
        const char* what;
        bool initTable;
        DWORD buckets;
        bool allocNow;
        std::vector<WORD> inserted;
        std::vector<WORD> expected;
    };
    // Trace for "4 buckets": 0x0030 goes to 3, 0x0040 to 4 mod 4 = 0, 0x0010 to 1 and 0x0000 to 0.
    // Bucket 0 lists 0x0000 before the older 0x0040, then come bucket 1 and bucket 3.
    const Case cases[] = {
        {"same bucket: later insertion first", false, 0, false, {0x0012, 0x001F}, {0x001F, 0x0012}},
        {"low four bits share bucket 0", false, 0, false, {0x0000, 0x0001, 0x000F}, {0x000F, 0x0001, 0x0000}},
        // 0x0110 -> 17 mod 17 = 0; 0xFFFF -> 4095 mod 17 = 15.
        {"17 buckets by default",
         false,
         0,
         false,
         {0x0010, 0x0110, 0x0005, 0x0020, 0xFFFF, 0x001F},
         {0x0005, 0x0110, 0x001F, 0x0010, 0x0020, 0xFFFF}},
        {"bucket count 0 means 17", true, 0, true, {0x0000, 0x0110, 0x0100}, {0x0110, 0x0000, 0x0100}},
        // 0x0040 -> 4 mod 4 = 0; 0x0030 -> 3.
        {"4 buckets", true, 4, true, {0x0030, 0x0040, 0x0010, 0x0000}, {0x0000, 0x0040, 0x0010, 0x0030}},
        {"4 buckets allocated at the first insertion",
         true,
         4,
         false,
         {0x0030, 0x0040, 0x0010, 0x0000},
         {0x0000, 0x0040, 0x0010, 0x0030}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapWordToPtr map;
        // The last two cases differ only in allocNow, so the walk order must not depend on whether
        // the table is made here or at the first SetAt.
        if (c.initTable)
            map.InitHashTable(c.buckets, c.allocNow);
        for (WORD key : c.inserted)
            map.SetAt(key, ValueOf(key));
        EXPECT_EQ(map.GetCount(), static_cast<int>(c.inserted.size()));
        EXPECT_EQ(IterationOrder(map), c.expected);
    }
}

TEST(MapWordToPtr, LookupTellsKeysOfOneBucketApart)
{
    CMapWordToPtr map;
    void* value = ValueOf(1);
    // A map that never had an insertion must answer a miss and must not write the out value.
    EXPECT_EQ(map.Lookup(0x0012, value), 0) << "a map that never had an insertion";
    EXPECT_EQ(value, ValueOf(1));

    // 0x0012 and 0x001F both shift to bucket 1, so each Lookup must compare the whole key and not
    // just the bucket.
    map.SetAt(0x0012, ValueOf(0x0012));
    map.SetAt(0x001F, ValueOf(0x001F));
    EXPECT_EQ(map.Lookup(0x0012, value), 0xFFFF);
    EXPECT_EQ(value, ValueOf(0x0012));
    EXPECT_EQ(map.Lookup(0x001F, value), 0xFFFF);
    EXPECT_EQ(value, ValueOf(0x001F));

    value = ValueOf(1);
    // 0x0013 also falls in bucket 1 but was never inserted.
    EXPECT_EQ(map.Lookup(0x0013, value), 0);
    EXPECT_EQ(value, ValueOf(1)) << "a miss leaves the out value alone";
}

TEST(MapWordToPtr, IndexCreatesAMissingKeyOnce)
{
    CMapWordToPtr map;
    // operator[] inserts a missing key with a null value and returns a reference to the stored
    // slot. The second call must return that same slot without adding an entry.
    void*& slot = map[0x1234];
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(map.GetCount(), 1);
    slot = ValueOf(0x1234);
    EXPECT_EQ(&map[0x1234], &slot);
    EXPECT_EQ(map.GetCount(), 1);

    // SetAt on a key that is already present overwrites its value, and the count stays at 1.
    map.SetAt(0x1234, ValueOf(7));
    void* value = nullptr;
    EXPECT_EQ(map.Lookup(0x1234, value), 0xFFFF);
    EXPECT_EQ(value, ValueOf(7));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(MapWordToPtr, RemoveKeyUnlinksOnlyThatKey)
{
    struct Case {
        const char* what;
        WORD removed;
        WORD expectedResult;
        std::vector<WORD> expectedOrder;
    };
    // Keys 0x0011, 0x0012, 0x0013 share bucket 1; 0x0100 is in bucket 16.
    const Case cases[] = {
        {"newest of a chain", 0x0013, 0xFFFF, {0x0012, 0x0011, 0x0100}},
        {"middle of a chain", 0x0012, 0xFFFF, {0x0013, 0x0011, 0x0100}},
        {"oldest of a chain", 0x0011, 0xFFFF, {0x0013, 0x0012, 0x0100}},
        {"alone in its bucket", 0x0100, 0xFFFF, {0x0013, 0x0012, 0x0011}},
        {"absent key of a used bucket", 0x0014, 0, {0x0013, 0x0012, 0x0011, 0x0100}},
        {"absent key of an empty bucket", 0x0200, 0, {0x0013, 0x0012, 0x0011, 0x0100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapWordToPtr map;
        // With newest-first chains, bucket 1 holds 0x0013, 0x0012, 0x0011 in that order, and
        // 0x0100 goes to 16 mod 17 = 16.
        for (WORD key : {0x0011, 0x0012, 0x0013, 0x0100})
            map.SetAt(key, ValueOf(key));
        EXPECT_EQ(map.RemoveKey(c.removed), c.expectedResult);
        EXPECT_EQ(map.GetCount(), static_cast<int>(c.expectedOrder.size()));
        EXPECT_EQ(IterationOrder(map), c.expectedOrder);
        void* value = nullptr;
        // Whether the removal hit or missed, the removed key must be absent afterwards.
        EXPECT_EQ(map.Lookup(c.removed, value), 0);
    }
}

TEST(MapWordToPtr, RemoveKeyOnAFreshMapFindsNothing)
{
    CMapWordToPtr map;
    EXPECT_EQ(map.RemoveKey(0), 0);
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(MapWordToPtr, RemovingTheLastKeyEmptiesTheMapForReuse)
{
    // With a block size of 2, the three entries come from more than one block. Removing them in
    // mixed order must leave count 0, no start position, and a map that still accepts new keys.
    CMapWordToPtr map(2);
    for (WORD key : {0x0001, 0x0002, 0x0003})
        map.SetAt(key, ValueOf(key));
    for (WORD key : {0x0002, 0x0001, 0x0003})
        EXPECT_EQ(map.RemoveKey(key), 0xFFFF);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    map.SetAt(0x0044, ValueOf(0x0044));
    EXPECT_EQ(IterationOrder(map), std::vector<WORD>({0x0044}));
    void* value = nullptr;
    EXPECT_EQ(map.Lookup(0x0044, value), 0xFFFF);
    EXPECT_EQ(map.Lookup(0x0003, value), 0);
}

TEST(MapWordToPtr, EmptyMapHasNoPositionAndPositionZeroDoesNothing)
{
    CMapWordToPtr map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    map.SetAt(5, ValueOf(5));
    POSITION pos = nullptr;
    WORD key = 77;
    void* value = ValueOf(77);
    // A null position is a no-op: pos, key and value all keep what they held.
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(key, 77);
    EXPECT_EQ(value, ValueOf(77));

    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(MapWordToPtr, IterationOverADroppedBucketTableEndsAtOnce)
{
    // Re-initialising the table drops the chains but not the count; iteration must not
    // walk a table that is not there.
    CMapWordToPtr map;
    map.SetAt(5, ValueOf(5));
    map.InitHashTable(17, false);
    POSITION pos = map.GetStartPosition();
    ASSERT_NE(pos, nullptr);
    WORD key = 77;
    void* value = ValueOf(77);
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(key, 77);
    EXPECT_EQ(value, ValueOf(77));
    // Lookup and RemoveKey both see the emptied table and find nothing.
    EXPECT_EQ(map.Lookup(5, value), 0);
    EXPECT_EQ(map.RemoveKey(5), 0);
}

TEST(MapWordToPtr, AssociationsComeFromBlocksAndReturnToThem)
{
    // Within a block, entries are handed out in address order, one 24-byte association apart;
    // a removed entry is the next one handed out.
    CMapWordToPtr map(4);
    // operator[] inserts the key, so each call to slot adds an entry and yields the address of its
    // value field.
    const auto slot = [&](WORD key) { return reinterpret_cast<uintptr_t>(&map[key]); };
    const uintptr_t first = slot(1);
    EXPECT_EQ(slot(2), first + 24);
    EXPECT_EQ(slot(3), first + 48);
    EXPECT_EQ(map.RemoveKey(2), 0xFFFF);
    // Key 9 receives the entry that key 2 gave back, at first + 24.
    EXPECT_EQ(slot(9), first + 24);
    // Key 10 takes the block's fourth entry, 3 × 24 = 72 bytes past the first. The count of 4
    // covers keys 1, 3, 9 and 10.
    EXPECT_EQ(slot(10), first + 72);
    EXPECT_EQ(map.GetCount(), 4);
}

// The map does not destroy its values, so the test deletes each one through CObject*. That delete
// reaches ~Counted because it is declared override, which makes the base destructor virtual.
TEST(MapWordToOb, OwnerDeletesValuesThroughTheBase)
{
    static int destroyed = 0;
    struct Counted : CObject {
        ~Counted() override { destroyed++; }
    };
    destroyed = 0;
    CMapWordToOb map;
    // 0x0011 and 0x0012 share bucket 1, so the walk must also cover a chain of two entries.
    for (WORD key : {0x0001, 0x0011, 0x0012})
        map[key] = new Counted;
    EXPECT_EQ(map.GetCount(), 3);

    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD key = 0;
        CObject* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        delete value;
    }
    // RemoveAll runs only after the objects are deleted, because the walk needs the entries to
    // reach them.
    map.RemoveAll();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(MapWordToOb, LookupAndRemoveWorkOnObjectValues)
{
    CObject first;
    CObject second;
    CMapWordToOb map(0);  // block size 0 falls back to 10
    // Both keys shift to bucket 16 and share one chain.
    map.SetAt(0x0100, &first);
    map.SetAt(0x0101, &second);
    CObject* value = nullptr;
    EXPECT_EQ(map.Lookup(0x0101, value), 0xFFFF);
    EXPECT_EQ(value, &second);
    EXPECT_EQ(map.RemoveKey(0x0100), 0xFFFF);
    EXPECT_EQ(map.Lookup(0x0100, value), 0);
    EXPECT_EQ(map.GetCount(), 1);
}

}  // namespace
