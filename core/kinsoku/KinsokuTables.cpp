/*
 * Decides, for each rule item id and key id, whether it is active on a device-mode record, and
 * computes each key's value from that record. Item activity comes from a table that pairs each
 * item with one validity word and a bit mask. Key activity combines up to two required items,
 * which a caller-supplied callback checks, with an optional mask test on a word. KinsokuKeyValue
 * reads the setting behind a key and packs several settings into one 32-bit value for the combined
 * keys; the caller supplies the paper class and orientation. Ids outside the item or key range
 * read as inactive.
 */
#include "core/kinsoku/KinsokuTables.h"

#include "core/kinsoku/KinsokuIds.h"
#include "core/settings/DevMode.h"

#include <cstdint>

namespace {

// Which validity word of the record an item's condition reads.
enum class Word { Fields, Extra1, Extra2, Extra3, ExtraPrint, Always };

// With Word::Always the mask is never read: KinsokuItemActivity returns kKinsokuAlwaysActive
// before testing it, so the 0 in that entry only fills the slot.
struct ItemCondition {
    Word word;
    DWORD dwMask;  // active when any of these bits is set
};

// Indexed by item id - 1.
constexpr ItemCondition kItemConditions[kKinsokuItemCount] = {
    {Word::Fields, DM_PAPERSIZE},                                  // 1 paper
    {Word::Fields, DM_MEDIATYPE},                                  // 2 media
    {Word::Fields, DM_DEFAULTSOURCE},                              // 3 source
    {Word::Extra1, DMX1_FINISHER},                                 // 4
    {Word::Extra1, DMX1_PUNCH},                                    // 5
    {Word::Extra1, DMX1_STAPLE},                                   // 6
    {Word::ExtraPrint, DMXP_ROTATE180},                            // 7
    {Word::Fields, DM_COLLATE},                                    // 8
    {Word::Extra1, DMX1_SORT},                                     // 9
    {Word::Extra2, DMX2_BOOKLET},                                  // 10
    {Word::Extra2, DMX2_NUP},                                      // 11
    {Word::Extra2, DMX2_FIT},                                      // 12
    {Word::Extra2, DMX2_ZOOM},                                     // 13
    {Word::Extra2, DMX2_POSTER},                                   // 14
    {Word::Extra1, DMX1_REVERSE_ORDER},                            // 15
    {Word::Extra1, DMX1_MIRROR},                                   // 16
    {Word::Extra1, DMX1_FRONT_COVER},                              // 17
    {Word::Extra1, DMX1_FRONT_COVER},                              // 18
    {Word::Extra1, DMX1_BACK_COVER},                               // 19
    {Word::Extra1, DMX1_BACK_COVER},                               // 20
    {Word::Extra1, DMX1_DUPLEX_OPTION},                            // 21
    {Word::Fields, DM_DUPLEX},                                     // 22
    {Word::Extra1, DMX1_ALWAYS_8000},                              // 23 copies by driver
    {Word::Extra1, DMX1_FIRSTPAGE_MEDIA | DMX1_FIRSTPAGE_SOURCE},  // 24
    {Word::Extra1, DMX1_FIRSTPAGE_MEDIA},                          // 25
    {Word::Extra1, DMX1_FIRSTPAGE_SOURCE},                         // 26
    {Word::Extra1, DMX1_FRONT_COVER},                              // 27
    {Word::Extra1, DMX1_FRONT_COVER},                              // 28
    {Word::Extra1, DMX1_BACK_COVER},                               // 29
    {Word::Extra1, DMX1_BACK_COVER},                               // 30
    {Word::Extra1, DMX1_SKIP_BLANK},                               // 31
    {Word::Always, 0},                                             // 32 halftone
    {Word::Extra2, DMX2_OPTION342},                                // 33
    {Word::Extra2, DMX2_SCREEN},                                   // 34 quality
    {Word::Extra2, DMX2_TONER_SAVE},                               // 35
    {Word::Extra2, DMX2_OPTION342},                                // 36
    {Word::Extra2, DMX2_OPTIONBITS620},                            // 37
    {Word::Extra2, DMX2_OPTIONBITS356},                            // 38
    {Word::Extra2, DMX2_BOOKLET},                                  // 39 booklet unit, as the booklet
    {Word::Extra3, DMX3_DUPLEX_10},                                // 40
    {Word::Extra2, DMX2_ALL_TEXT_BLACK},                           // 41
    {Word::Extra2, DMX2_CONTRAST},                                 // 42
    {Word::Extra1, DMX1_ALWAYS_400},                               // 43 duplex margin flag
};

// A key is active when every item it names is active and, with a mask, the word has one of its bits.
struct KeyCondition {
    // Up to two item ids that must all be active for the key; a kNoItem slot is skipped rather
    // than handed to the callback.
    SHORT sItems[2];  // 0: none
    // Word::Always makes the key always active whatever the items and mask hold; with any other
    // word and a zero mask, only the items decide.
    Word word;
    DWORD dwMask;  // 0: no word condition
};

// Marks an empty slot in KeyCondition::sItems; KinsokuKeyActivity tests for it before calling the
// item callback.
constexpr SHORT kNoItem = 0;

// Indexed by key id - 204.
constexpr KeyCondition kKeyConditions[kKinsokuKeyCount] = {
    // clang-format off
    {{kNoItem, kNoItem}, Word::Always, 0},                          // 204
    {{KINSOKU_ITEM_PAPER, kNoItem}, Word::Fields, 0},               // 205
    {{KINSOKU_ITEM_PAPER, KINSOKU_ITEM_FINISHER}, Word::Fields, 0},  // 206
    {{KINSOKU_ITEM_PAPER, KINSOKU_ITEM_FINISHER}, Word::Fields, 0},  // 207
    {{KINSOKU_ITEM_MEDIA, kNoItem}, Word::Fields, 0},               // 208
    {{KINSOKU_ITEM_SOURCE, kNoItem}, Word::Fields, 0},              // 209
    {{kNoItem, kNoItem}, Word::Fields, DM_COPIES},                  // 210
    {{KINSOKU_ITEM_COLLATE, kNoItem}, Word::Fields, 0},             // 211
    {{KINSOKU_ITEM_SORT, kNoItem}, Word::Fields, 0},                // 212
    {{KINSOKU_ITEM_BOOKLET, kNoItem}, Word::Fields, 0},             // 213
    {{KINSOKU_ITEM_BOOKLET, KINSOKU_ITEM_DUPLEX_OPTION}, Word::Fields, 0},  // 214
    {{KINSOKU_ITEM_POSTER, kNoItem}, Word::Fields, 0},              // 215
    {{KINSOKU_ITEM_NUP, kNoItem}, Word::Fields, 0},                 // 216
    {{KINSOKU_ITEM_FIT, kNoItem}, Word::Fields, 0},                 // 217
    {{KINSOKU_ITEM_ZOOM, kNoItem}, Word::Fields, 0},                // 218
    {{KINSOKU_ITEM_PUNCH, kNoItem}, Word::Fields, 0},               // 219
    {{KINSOKU_ITEM_STAPLE, kNoItem}, Word::Fields, 0},              // 220
    {{KINSOKU_ITEM_FINISHER, kNoItem}, Word::Fields, 0},            // 221
    {{KINSOKU_ITEM_STAPLE, kNoItem}, Word::Fields, 0},              // 222
    {{KINSOKU_ITEM_FRONT_COVER, kNoItem}, Word::Fields, 0},         // 223
    {{KINSOKU_ITEM_BACK_COVER, kNoItem}, Word::Fields, 0},          // 224
    {{KINSOKU_ITEM_DUPLEX, kNoItem}, Word::Fields, 0},              // 225
    {{KINSOKU_ITEM_OPTION342, kNoItem}, Word::Fields, 0},           // 226
    {{KINSOKU_ITEM_FIRST_PAGE_MEDIA, kNoItem}, Word::Fields, 0},    // 227
    {{KINSOKU_ITEM_FIRST_PAGE_SOURCE, kNoItem}, Word::Fields, 0},   // 228
    {{KINSOKU_ITEM_REVERSE_ORDER, kNoItem}, Word::Fields, 0},       // 229
    {{KINSOKU_ITEM_FRONT_COVER_MEDIA, kNoItem}, Word::Fields, 0},   // 230
    {{KINSOKU_ITEM_BACK_COVER_MEDIA, kNoItem}, Word::Fields, 0},    // 231
    {{KINSOKU_ITEM_FRONT_COVER_SOURCE, kNoItem}, Word::Fields, 0},  // 232
    {{KINSOKU_ITEM_BACK_COVER_SOURCE, kNoItem}, Word::Fields, 0},   // 233
    {{KINSOKU_ITEM_DUPLEX_OPTION, kNoItem}, Word::Extra1, DMX1_FRONT_COVER | DMX1_BACK_COVER},  // 234
    {{KINSOKU_ITEM_DUPLEX_OPTION, KINSOKU_ITEM_DUPLEX}, Word::Fields, 0},  // 235
    {{KINSOKU_ITEM_STAPLE, kNoItem}, Word::Fields, 0},              // 236
    {{KINSOKU_ITEM_PUNCH, kNoItem}, Word::Fields, 0},               // 237
    {{kNoItem, kNoItem}, Word::Extra1, DMX1_SKIP_BLANK},            // 238
    {{kNoItem, kNoItem}, Word::Always, 0},                          // 239 halftone, as item 32
    {{kNoItem, kNoItem}, Word::Extra2, DMX2_COLOR_20},              // 240
    {{kNoItem, kNoItem}, Word::Extra1, DMX1_JOBKIND1 | DMX1_JOBKIND2 | DMX1_JOBKIND3 | DMX1_JOBKIND4 | DMX1_JOBKIND5},  // 241
    {{KINSOKU_ITEM_MEDIA, KINSOKU_ITEM_FINISHER}, Word::Fields, 0},  // 242
    // clang-format on
};

// Picks the validity word a condition names: Fields reads the public dmFields, and the other words
// read the private part of the record.
DWORD ReadWord(const DRVDEVMODE& dm, Word word)
{
    switch (word) {
    // clang-format off
    case Word::Fields: return dm.dm.dmFields;
    case Word::Extra1: return dm.priv.dmFieldsExtra1;
    case Word::Extra2: return dm.priv.dmFieldsExtra2;
    case Word::Extra3: return dm.priv.dmFieldsExtra3;
    case Word::ExtraPrint: return dm.priv.dmExtraPrint;
    // Always reads as 0, so a mask test on it would fail; both activity functions check for Always
    // before they call ReadWord.
    case Word::Always: return 0;
        // clang-format on
    }
    // Reached only for a Word value that none of the cases name.
    return 0;
}

// Inclusive range check, done before the table is indexed, so an out-of-range id gives
// kKinsokuInactive instead of reading past kItemConditions.
bool IsItemId(SHORT sId)
{
    return sId >= kKinsokuFirstItem && sId <= kKinsokuLastItem;
}
// The same guard for kKeyConditions, whose first entry is the first key id.
bool IsKeyId(SHORT sId)
{
    return sId >= kKinsokuFirstKey && sId <= kKinsokuLastKey;
}

// Key arithmetic is 32-bit unsigned so that shifts into the top bit are defined; the result is
// handed on as the signed 32-bit key value.
LONG AsKey(uint32_t v)
{
    // A packed value with the top bit set comes out negative, for example 0x80000000.
    return static_cast<LONG>(v);
}
uint32_t Class(SHORT sClass)
{
    // Sign-extends the 16-bit class, so -1 becomes 0xFFFFFFFF. Adding a shifted field then wraps:
    // class -1 plus orientation 1 << 16 gives 0x0000FFFF.
    return static_cast<uint32_t>(static_cast<int32_t>(sClass));
}
uint32_t Signed16(SHORT s)
{
    // The same sign extension for orientation and duplex values; a negative value fills every bit
    // above its shift once it is shifted left.
    return static_cast<uint32_t>(static_cast<int32_t>(s));
}

}  // namespace

// Out-of-range ids are inactive, Always entries are always active, and any other item is active
// when its word shares a bit with its mask. Example: item 24 is active when Extra1 has either the
// first-page media bit or the first-page source bit.
WORD KinsokuItemActivity(SHORT sItemId, const DRVDEVMODE& dm)
{
    if (!IsItemId(sItemId))
        return kKinsokuInactive;
    // The table starts at kKinsokuFirstItem, so the id is rebased before indexing.
    const ItemCondition& c = kItemConditions[sItemId - kKinsokuFirstItem];
    if (c.word == Word::Always)
        return kKinsokuAlwaysActive;
    return (ReadWord(dm, c.word) & c.dwMask) != 0 ? kKinsokuActive : kKinsokuInactive;
}

// Always is checked first, then each named item, then the mask. A null callback makes every key
// that names an item inactive, while item-free keys such as 210 or 238 still depend only on their
// mask. Example: key 234 is active only when the callback reports the duplex-option item active
// and Extra1 has a front-cover or back-cover bit.
WORD KinsokuKeyActivity(SHORT sKeyId, const DRVDEVMODE& dm, KinsokuItemActiveFn pfnItemActive, const void* pContext)
{
    if (!IsKeyId(sKeyId))
        return kKinsokuInactive;
    const KeyCondition& c = kKeyConditions[sKeyId - kKinsokuFirstKey];
    if (c.word == Word::Always)
        return kKinsokuAlwaysActive;
    // Both slots are checked, and the first item that fails ends the test.
    for (SHORT sItem : c.sItems) {
        if (sItem != kNoItem && (pfnItemActive == nullptr || !pfnItemActive(pContext, sItem)))
            return kKinsokuInactive;
    }
    // A zero mask means no word test, so the Fields entries with mask 0 pass here.
    if (c.dwMask != 0 && (ReadWord(dm, c.word) & c.dwMask) == 0)
        return kKinsokuInactive;
    return kKinsokuActive;
}

// Every key id in range carries a value except these two; KinsokuKeyValue falls to its default of
// 0 for any id it does not list.
bool KinsokuKeyHasValue(SHORT sKeyId)
{
    return IsKeyId(sKeyId) && sKeyId != KINSOKU_KEY_ALWAYS && sKeyId != KINSOKU_KEY_MEDIA_AT_START;
}

// Maps each key id to the record field the rules compare against. Combined keys put one setting in
// the low 16 bits and others above it, using unsigned arithmetic that AsKey converts back. The
// rule builders must build their key values the same way.
LONG KinsokuKeyValue(SHORT sKeyId, const DRVDEVMODE& dm, SHORT sPaperClass, SHORT sOrientation)
{
    const DEVMODE& pub = dm.dm;
    const PRIVDM& priv = dm.priv;
    // Each layout key masks this word, so the booklet key's value is either 0 or DMLAYOUT_BOOKLET
    // itself. The layout rules use that same constant as their key value.
    const uint32_t layout = priv.dmLayoutPrint;
    // Sign-extended once and shared by the three keys that combine class with orientation.
    const uint32_t orientation = Signed16(sOrientation);
    switch (sKeyId) {
    // Both keys read the bare paper class; only their activity conditions differ.
    case KINSOKU_KEY_PAPER_CLASS:
    case KINSOKU_KEY_CLASS_FINISHER:
        return sPaperClass;
    case KINSOKU_KEY_CLASS_ORIENTATION:
        // Class in the low half, orientation from bit 16: class 3 with orientation 2 gives
        // 0x00020003.
        return AsKey(Class(sPaperClass) + (orientation << 16));
    case KINSOKU_KEY_MEDIA:
        return AsKey(pub.dmMediaType);
    case KINSOKU_KEY_SOURCE:
        return pub.dmDefaultSource;
    case KINSOKU_KEY_COPIES:
        return pub.dmCopies;
    case KINSOKU_KEY_COLLATE:
        return pub.dmCollate;
    case KINSOKU_KEY_SORT: {
        // With collation on, the uncollated sort modes 0, 2, 4 read as their collated 1, 3, 5.
        const WORD sort = priv.dmSort;
        // The mapping applies only when dmCollate is exactly 1. Example: sort 2 with collation on
        // reads as 3, while sort 3 stays 3.
        if (pub.dmCollate == 1 && (sort == 0 || sort == 2 || sort == 4))
            return sort + 1;
        return sort;
    }
    case KINSOKU_KEY_BOOKLET:
        return AsKey(layout & DMLAYOUT_BOOKLET);
    case KINSOKU_KEY_BOOKLET_DUPLEX_OPTION:
        // Booklet bit shifted into the high half and the duplex option ORed into the low half;
        // vKinsokuBookletCover's key value 0x20001 is compared against this.
        return AsKey(((layout & DMLAYOUT_BOOKLET) << 16) | priv.dmDuplexOption);
    case KINSOKU_KEY_POSTER:
        return AsKey(layout & DMLAYOUT_POSTER);
    case KINSOKU_KEY_NUP:
        return AsKey(layout & DMLAYOUT_NUP);
    case KINSOKU_KEY_FIT:
        return AsKey(layout & DMLAYOUT_FIT);
    case KINSOKU_KEY_ZOOM:
        return AsKey(layout & DMLAYOUT_ZOOM);
    case KINSOKU_KEY_PUNCH:
        return priv.dmPunch;
    case KINSOKU_KEY_STAPLE:
        return priv.dmStaple;
    case KINSOKU_KEY_FINISHER:
        return priv.dmFinisher;
    case KINSOKU_KEY_STAPLE_BOOKLET:
        // Staple from bit 16 plus the booklet bit, joined with + rather than |.
        return AsKey((static_cast<uint32_t>(priv.dmStaple) << 16) + (layout & DMLAYOUT_BOOKLET));
    case KINSOKU_KEY_FRONT_COVER:
        // Bit 0 gives 0 or 1, which vKinsokuCoverCopies uses as the front-cover key value 1.
        return priv.dmCoverPage & 0x1;
    case KINSOKU_KEY_BACK_COVER:
        // Bit 1 is not shifted down, so the value is 0 or 2; the back-cover rules use 2.
        return priv.dmCoverPage & 0x2;
    case KINSOKU_KEY_DUPLEX:
        return pub.dmDuplex;
    case KINSOKU_KEY_OPTION342:
        return priv.dmOption342;
    case KINSOKU_KEY_FIRST_PAGE_MEDIA:
        return AsKey(priv.dmFirstPageMediaType);
    case KINSOKU_KEY_FIRST_PAGE_SOURCE:
        return priv.dmFirstPagePaperSource;
    case KINSOKU_KEY_REVERSE_ORDER:
        return priv.dmReverseOrder;
    case KINSOKU_KEY_FRONT_COVER_MEDIA:
        // Cover file in the high half; the media is masked to 16 bits so it cannot reach the file
        // bits.
        return AsKey((static_cast<uint32_t>(priv.dmFrontCoverFile) << 16) | (priv.dmFrontCoverMedia & 0xFFFF));
    case KINSOKU_KEY_BACK_COVER_MEDIA:
        return AsKey((static_cast<uint32_t>(priv.dmBackCoverFile) << 16) | (priv.dmBackCoverMedia & 0xFFFF));
    case KINSOKU_KEY_FRONT_COVER_SOURCE:
        return priv.dmFrontCoverSource;
    case KINSOKU_KEY_BACK_COVER_SOURCE:
        return priv.dmBackCoverSource;
    case KINSOKU_KEY_COVER_DUPLEX_OPTION:
        // Both cover bits (0 to 3) go in the high half and the duplex option in the low half, so
        // 0x10001, 0x20001 and 0x30001 each mean a cover with duplex option 1.
        return AsKey((static_cast<uint32_t>(priv.dmCoverPage & 0x3) << 16) | priv.dmDuplexOption);
    case KINSOKU_KEY_DUPLEX_AND_OPTION:
        // Duplex mode in the high half and duplex option in the low half: 0x20001 reads as duplex
        // 2 with option 1, the form CoverTrayRules builds when bByMethod is set.
        return AsKey((Signed16(pub.dmDuplex) << 16) | priv.dmDuplexOption);
    case KINSOKU_KEY_CLASS_STAPLE:
        // Class in the low half, staple from bit 16 and orientation from bit 24: class 5, staple 1
        // and orientation 2 give 0x02010005.
        return AsKey(Class(sPaperClass) + (static_cast<uint32_t>(priv.dmStaple) << 16) + (orientation << 24));
    case KINSOKU_KEY_CLASS_PUNCH:
        return AsKey(Class(sPaperClass) + (static_cast<uint32_t>(priv.dmPunch) << 16) + (orientation << 24));
    case KINSOKU_KEY_SKIP_BLANK:
        return priv.dmSkipBlankPages;
    case KINSOKU_KEY_HALFTONE:
        return priv.dmHalftone;
    case KINSOKU_KEY_COLOR:
        return priv.dmColor;
    case KINSOKU_KEY_JOB_SPOOL:
        return priv.dmJobSpool;
    // Unlisted ids, including the two that KinsokuKeyHasValue excludes, give 0.
    default:
        return 0;
    }
}
