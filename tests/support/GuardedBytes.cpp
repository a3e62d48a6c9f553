/*
 * Maps whole pages plus one more, makes the last page inaccessible, and copies the bytes so that
 * they end exactly where that page starts. The destructor unmaps everything that was mapped.
 */
#include "support/GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace orvtest {

GuardedBytes::GuardedBytes(const void* pvBytes, size_t cbBytes)
{
    const size_t cbPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages: 5000 bytes with 4096-byte pages gives 8192, and the copy starts
    // at offset 3192.
    const size_t cbReadable = (cbBytes + cbPage - 1) / cbPage * cbPage;
    void* pv = mmap(nullptr, cbReadable + cbPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pv == MAP_FAILED) {
        return;
    }
    m_pvMapping = pv;
    m_cbMapping = cbReadable + cbPage;
    uint8_t* pbGuard = static_cast<uint8_t*>(pv) + cbReadable;
    // If this fails, the mapping is already recorded for the destructor, but data() stays null.
    if (mprotect(pbGuard, cbPage, PROT_NONE) != 0) {
        return;
    }
    // The bytes end where the guard page starts.
    m_pbData = pbGuard - cbBytes;
    m_cbData = cbBytes;
    if (cbBytes > 0) {
        std::memcpy(m_pbData, pvBytes, cbBytes);
    }
}

GuardedBytes::~GuardedBytes()
{
    if (m_pvMapping != nullptr) {
        munmap(m_pvMapping, m_cbMapping);
    }
}

}  // namespace orvtest
