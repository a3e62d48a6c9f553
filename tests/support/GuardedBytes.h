// A copy of some bytes whose last byte is the last readable byte before an inaccessible page: a
// read past their end stops the program with a fault in every build, not only in the sanitizer
// build. For readers of outside data that must never look beyond what they were given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvtest {

class GuardedBytes {
public:
    GuardedBytes(const void* pvBytes, size_t cbBytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // False when the pages could not be mapped or guarded; data() is then NULL.
    bool ok() const { return m_pbData != nullptr; }
    const uint8_t* data() const { return m_pbData; }
    size_t size() const { return m_cbData; }

private:
    void* m_pvMapping = nullptr;
    size_t m_cbMapping = 0;
    uint8_t* m_pbData = nullptr;
    size_t m_cbData = 0;
};

}  // namespace orvtest
