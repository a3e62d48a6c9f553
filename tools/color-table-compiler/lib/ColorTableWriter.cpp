/*
 * Lays out the bytes of a colour-table file from a list of entries. A first pass groups entries by
 * key byte 0, checks each type and matrix size, places the non-empty sections one after another
 * behind the header and directory, and sums the payloads to get the file size. A second pass fills
 * the header, the directory of section offsets, each section header, every 28-byte entry, and the
 * payloads, packed in section order. Any failed check returns an empty vector with the reason in
 * error.
 */
#include "ColorTableWriter.h"

#include <cstddef>

namespace ctc {

namespace {

// Header: total size, format version and header size, 32 bits each; directory: five 32-bit section
// offsets, one per type, 0 when a type is absent.
constexpr size_t kHeaderBytes = 12;
constexpr size_t kDirectoryBytes = 20;
// Section header: bytes 0 to 3 are left zero, the entry count is at 4 and the entry size at 6.
constexpr size_t kSectionHeaderBytes = 8;
// Entry: 16 key bytes, payload-area base, offset within it, then either the payload size or the
// matrix width and height.
constexpr size_t kEntryBytes = 28;
constexpr uint32_t kFormatVersion = 1;

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::vector<uint8_t> WriteColorTable(const std::vector<TableEntry>& entries, std::string* error)
{
    std::string ignored;
    std::string& err = error != nullptr ? *error : ignored;
    err.clear();

    // Index 0 is never filled, so section types index this array directly; entries keep their
    // input order within a type.
    std::vector<const TableEntry*> byType[6];
    for (const TableEntry& e : entries) {
        const int type = e.key[0];
        if (type < 1 || type > 5) {
            err = "entry of section type " + std::to_string(type) + " (1 to 5 exist)";
            return {};
        }
        // Only matrices are checked against their sides; for example 32 x 32 must carry exactly
        // 1024 bytes.
        if (type == 2 && static_cast<size_t>(e.width) * e.height != e.payload.size()) {
            err = "threshold matrix of " + std::to_string(e.width) + " x " + std::to_string(e.height) + " with " +
                  std::to_string(e.payload.size()) + " bytes";
            return {};
        }
        byType[type].push_back(&e);
    }

    // Layout: header, directory, the sections in type order, then the payload area. Every entry's
    // base is the payload area and its offset is relative to it.
    size_t at = kHeaderBytes + kDirectoryBytes;
    size_t sectionAt[6] = {};
    // Example: two type-2 entries and one type-4 entry put section 2 at 32 (8 + 2 x 28 = 64 bytes
    // long), section 4 at 96 and the payload area at 132.
    for (int type = 1; type <= 5; ++type) {
        if (byType[type].empty()) {
            continue;
        }
        if (byType[type].size() > 0xFFFF) {
            err = "more than 65535 entries of section type " + std::to_string(type);
            return {};
        }
        sectionAt[type] = at;
        at += kSectionHeaderBytes + kEntryBytes * byType[type].size();
    }
    const size_t payloadArea = at;
    // Summed in 64 bits so a large total cannot wrap before the 4 GB check.
    uint64_t total = payloadArea;
    for (const TableEntry& e : entries) {
        total += e.payload.size();
    }
    if (total > 0xFFFFFFFFu) {
        err = "the tables do not fit in 4 GB";
        return {};
    }

    // Zero-filled, so directory slots of absent sections and the reserved section bytes stay 0.
    std::vector<uint8_t> b(static_cast<size_t>(total), 0);
    Put32(b, 0, static_cast<uint32_t>(total));
    Put32(b, 4, kFormatVersion);
    Put32(b, 8, static_cast<uint32_t>(kHeaderBytes));
    // One running offset across all sections, so payloads lie in type order, then in input order
    // within a type.
    size_t relative = 0;
    for (int type = 1; type <= 5; ++type) {
        // An offset of 0 marks an absent section; a real section never starts before byte 32.
        if (sectionAt[type] == 0) {
            continue;
        }
        Put32(b, kHeaderBytes + 4 * (type - 1), static_cast<uint32_t>(sectionAt[type]));
        const size_t s = sectionAt[type];
        Put16(b, s + 4, static_cast<uint16_t>(byType[type].size()));
        Put16(b, s + 6, static_cast<uint16_t>(kEntryBytes));
        size_t entryAt = s + kSectionHeaderBytes;
        for (const TableEntry* e : byType[type]) {
            for (size_t i = 0; i < e->key.size(); ++i) {
                b[entryAt + i] = e->key[i];
            }
            Put32(b, entryAt + 16, static_cast<uint32_t>(payloadArea));
            Put32(b, entryAt + 20, static_cast<uint32_t>(relative));
            // A matrix stores its sides in place of a size; width x height was checked against the
            // payload above.
            if (type == 2) {
                Put16(b, entryAt + 24, e->width);
                Put16(b, entryAt + 26, e->height);
            } else {
                Put32(b, entryAt + 24, static_cast<uint32_t>(e->payload.size()));
            }
            for (size_t i = 0; i < e->payload.size(); ++i) {
                b[payloadArea + relative + i] = e->payload[i];
            }
            relative += e->payload.size();
            entryAt += kEntryBytes;
        }
    }
    return b;
}

}  // namespace ctc
