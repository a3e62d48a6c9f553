/*
 * Stands in for the model data reader in renderer tests. Answer stores bytes and a record count
 * under a (capability, item, view) key. Attach makes an option block's model-data pointer this
 * object itself and its query hook a free function that casts that pointer back. Query then serves
 * stored answers with a size-first protocol. Words32 and Words16 build little-endian records to
 * pass to Answer; for example, Words32({0x01020304}) gives 04 03 02 01.
 */
#include "FakeModelData.h"

#include <cstring>

namespace rendertest {

namespace {

// The model data of an attached option block is the fake itself.
DWORD FakeQuery(const tagSPCDATA* data, SHORT capability, SHORT item, LONG view, void* buffer, DWORD* size,
                DWORD* count)
{
    if (data == nullptr) {
        return ERROR_INVALID_DATA;
    }
    // The cast is sound only because Attach stored this object's own address as the model data.
    return reinterpret_cast<const FakeModelData*>(data)->Query(capability, item, view, buffer, size, count);
}

}  // namespace

void FakeModelData::Attach(tagRENDEROPTIONS* options)
{
    options->pModelData = data();
    options->pfnModelQuery = &FakeQuery;
}

void FakeModelData::Answer(int capability, int item, int view, std::vector<uint8_t> bytes, DWORD count)
{
    m_answers[{capability, item, view}] = {std::move(bytes), count};
}

DWORD FakeModelData::Query(int capability, int item, int view, void* buffer, DWORD* size, DWORD* count) const
{
    if (size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    auto it = m_answers.find({capability, item, view});
    if (it == m_answers.end()) {
        return ERROR_NOT_FOUND;
    }
    const std::vector<uint8_t>& bytes = it->second.first;
    // A null buffer is a size probe: it reports the needed size and a count of 0, and copies
    // nothing.
    if (buffer == nullptr) {
        *size = static_cast<DWORD>(bytes.size());
        if (count != nullptr) {
            *count = 0;
        }
        return ERROR_SUCCESS;
    }
    // A buffer that is too small gets the needed size back, so the caller can retry with enough
    // room.
    if (*size < bytes.size()) {
        *size = static_cast<DWORD>(bytes.size());
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    *size = static_cast<DWORD>(bytes.size());
    if (count != nullptr) {
        *count = it->second.second;
    }
    return ERROR_SUCCESS;
}

std::vector<uint8_t> Words32(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> b;
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<uint8_t>(w >> (8 * i)));
        }
    }
    return b;
}

std::vector<uint8_t> Words16(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> b;
    for (uint16_t w : words) {
        b.push_back(static_cast<uint8_t>(w));
        b.push_back(static_cast<uint8_t>(w >> 8));
    }
    return b;
}

}  // namespace rendertest
