#include "filter/job/PpdFailure.h"

#include "filter/log/FilterLog.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// An entry of the bound library that the function table does not hold; NULL when it lacks it.
template <typename Function>
Function BoundEntry(const tagCUPSFUNC* pCups, const char* pszName)
{
    void* symbol = pCups != nullptr && pCups->handle != nullptr ? dlsym(pCups->handle, pszName) : nullptr;
    Function function = nullptr;
    static_assert(sizeof function == sizeof symbol, "a function pointer is as wide as a data pointer");
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

// Why libcups's last ppdOpenFile failed: the system's reason when the file did not open, else what
// libcups found wrong in it and on which line.
std::string PpdOpenReason(const tagCUPSFUNC* pCups, int err)
{
    const auto lastError = BoundEntry<ppd_status_t (*)(int*)>(pCups, "ppdLastError");
    const auto errorString = BoundEntry<const char* (*)(ppd_status_t)>(pCups, "ppdErrorString");
    int line = 0;
    const ppd_status_t status = lastError != nullptr ? lastError(&line) : PPD_FILE_OPEN_ERROR;
    if (status == PPD_OK || status == PPD_FILE_OPEN_ERROR || errorString == nullptr) {
        return std::strerror(err != 0 ? err : EIO);
    }
    const char* pszWhat = errorString(status);
    return std::string(pszWhat != nullptr ? pszWhat : "not a PPD file") + " on line " + std::to_string(line);
}

}  // namespace

void LogPpdFileFailure(const tagCUPSFUNC* pCups, const char* pszPath, int err)
{
    LogMessage(LOG_ERROR, "ERROR: Cannot open PPD file(%s): %s\n", PpdOpenReason(pCups, err).c_str(),
               pszPath != nullptr ? pszPath : "");
}

void LogQueuePpdFailure(const tagCUPSFUNC* pCups, const char* pszQueue)
{
    const auto server = BoundEntry<const char* (*)()>(pCups, "cupsServer");
    const auto port = BoundEntry<int (*)()>(pCups, "ippPort");
    const auto lastError = BoundEntry<ipp_status_t (*)()>(pCups, "cupsLastError");
    const auto lastErrorString = BoundEntry<const char* (*)()>(pCups, "cupsLastErrorString");
    const char* pszServer = server != nullptr ? server() : nullptr;
    std::string where = pszServer != nullptr ? pszServer : "(unknown)";
    // A scheduler reached over the network is named with its port; a local socket by its path.
    if (pszServer != nullptr && pszServer[0] != '/' && std::strchr(pszServer, ':') == nullptr && port != nullptr) {
        where += ":" + std::to_string(port());
    }
    const char* pszQueueName = pszQueue != nullptr ? pszQueue : "";
    const ipp_status_t status = lastError != nullptr ? lastError() : IPP_STATUS_ERROR_INTERNAL;
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        // The scheduler handed a copy over, and the copy did not open.
        LogMessage(LOG_ERROR, "ERROR: Cannot open the PPD file of queue %s from the scheduler at %s: %s\n",
                   pszQueueName, where.c_str(), PpdOpenReason(pCups, 0).c_str());
        return;
    }
    const char* pszAnswer = lastErrorString != nullptr ? lastErrorString() : nullptr;
    std::string why = pszAnswer != nullptr ? pszAnswer : "no reason given";
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        why = "it does not answer (" + why + ")";
    }
    LogMessage(LOG_ERROR, "ERROR: Cannot get the PPD file of queue %s from the scheduler at %s: %s\n", pszQueueName,
               where.c_str(), why.c_str());
}
