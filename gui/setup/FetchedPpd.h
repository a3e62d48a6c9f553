// A queue's PPD fetched from the print system into a temporary file of this program, with a time
// limit on the fetch. The file lives as long as the object: one fetch serves every reader of a
// load (the page fillers, the custom paper dialog) until the companion program changes the PPD.
#pragma once

#include "core/binding/CupsLibrary.h"

#include <string>

class FetchedPpd {
public:
    FetchedPpd() = default;
    explicit FetchedPpd(std::string path) : m_path(std::move(path)) {}
    // Removes the file.
    ~FetchedPpd();
    FetchedPpd(FetchedPpd&& other) noexcept : m_path(std::move(other.m_path)) { other.m_path.clear(); }
    FetchedPpd& operator=(FetchedPpd&& other) noexcept;
    FetchedPpd(const FetchedPpd&) = delete;
    FetchedPpd& operator=(const FetchedPpd&) = delete;

    bool Empty() const { return m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // A new temporary copy of the file for a caller that removes it; "" when there is no file or
    // the copy cannot be written.
    std::string Copy() const;

private:
    std::string m_path;
};

enum class PpdFetch {
    Fetched,       // *out holds the PPD
    NoPpd,         // the print system has none for the queue (or libcups is not bound)
    NotAnswering,  // the print system did not answer within the limit
};

// cupsGetPPD of the queue through the table, on a thread of its own while the main loop turns
// (LoopWait.h), for at most limitMs. A copy that arrives after the limit is removed.
PpdFetch FetchQueuePpd(tagCUPSFUNC* cups, const char* queue, int limitMs, FetchedPpd* out);
