/*
 * Talks to the print scheduler over one connection, m_http, which Open makes and the destructor
 * closes. Open must succeed first: it looks up the queue and keeps the scheduler's spelling of its
 * name and the queue's URI. FetchPpd and InstallPpd work from that name, and Change works from
 * that URI. InstallPpd fetches the current PPD, checks the given one against it, then sends it
 * through Change. On failure, RequestFailure and FetchFailure both build the message and set
 * m_failure to the kind of exit.
 */
#include "platform/companion/SchedulerQueue.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/util/PpdText.h"
#include "platform/companion/CompanionArgs.h"
#include "platform/companion/PpdChoices.h"
#include "platform/companion/PpdIdentity.h"

namespace orvcompanion {

namespace {

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// No prompts: the program runs under the settings program's window, not at a terminal.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

bool Refused(ipp_t* response)
{
    // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are the successful range, so any warning-free
    // or warning success passes; no response at all counts as a refusal.
    return response == nullptr || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE;
}

bool IsMissingRights(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
           status == IPP_STATUS_ERROR_NOT_AUTHORIZED || status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

}  // namespace

SchedulerQueue::~SchedulerQueue()
{
    if (m_http != nullptr) {
        httpClose(m_http);
    }
}

std::string SchedulerQueue::RequestFailure(const std::string& what, const ipp_t* response)
{
    // With no response, the status comes from libcups's last error. The text is appended only when
    // it says more than the status name.
    const ipp_status_t status = response != nullptr ? ippGetStatusCode(const_cast<ipp_t*>(response)) : cupsLastError();
    const char* text = cupsLastErrorString();
    const std::string reason =
        std::string(ippErrorString(status)) +
        (text != nullptr && *text != '\0' && std::strcmp(text, ippErrorString(status)) != 0 ? std::string(": ") + text
                                                                                            : std::string());
    // The checks run in order: rights first, then no answer, then the scheduler's own failure, and
    // anything left is a refusal. For example, NOT_FOUND inside an answer falls through to
    // kExitSchedulerRefused.
    if (IsMissingRights(status)) {
        m_failure = kExitNotAuthorised;
        return what + ": this needs the print system's administrative rights, which the scheduler did not grant (" +
               reason + ")";
    }
    // Without an answer libcups reports a failed, broken or timed-out exchange as "service
    // unavailable" or "internal error" (a timeout leaves errno 0, "Success"): the scheduler did not
    // answer. The same statuses in an answer are the scheduler's own failure.
    if (response == nullptr &&
        (status < IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
         status == IPP_STATUS_ERROR_INTERNAL)) {
        m_failure = kExitSchedulerUnreachable;
        return what + ": the print scheduler at " + cupsServer() + " did not answer in time or closed the connection";
    }
    if (status >= IPP_STATUS_ERROR_INTERNAL) {
        m_failure = kExitSchedulerFailed;
        return what + ": the print scheduler at " + cupsServer() + " answered that it failed (" + reason + ")";
    }
    m_failure = kExitSchedulerRefused;
    return what + ": the print scheduler refused (" + reason + ")";
}

bool SchedulerQueue::Open(const std::string& queue, std::string* error)
{
    cupsSetPasswordCB2(NoPassword, nullptr);
    // Blocking, with a 30000 ms limit on connecting; AF_UNSPEC lets any address family of the
    // server be tried.
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (m_http == nullptr) {
        m_failure = kExitSchedulerUnreachable;
        // libcups reports every failed connection as "Host is down".
        *error = std::string("cannot reach the print scheduler at ") + cupsServer() +
                 ": the connection was refused or the scheduler is not running";
        return false;
    }
    char uri[HTTP_MAX_URI];
    // A name that cannot be assembled into a URI is refused before any request is sent.
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         queue.c_str()) != HTTP_URI_STATUS_OK) {
        *error = "\"" + queue + "\" is not a queue name";
        return false;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"printer-name", "printer-type"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    const IppPtr response(cupsDoRequest(m_http, request, "/"));
    if (Refused(response.get())) {
        *error = RequestFailure("cannot look up the queue \"" + queue + "\"", response.get());
        // This replaces only the message; m_failure stays as RequestFailure set it.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            *error = "the print scheduler has no queue \"" + queue + "\"";
        }
        return false;
    }
    ipp_attribute_t* type = ippFindAttribute(response.get(), "printer-type", IPP_TAG_ENUM);
    // The queue passes when the printer-type attribute is absent; it is refused when its class bit
    // is set.
    if (type != nullptr && (ippGetInteger(type, 0) & CUPS_PRINTER_CLASS) != 0) {
        *error = "\"" + queue + "\" is a class of printers, not a printer queue with a PPD";
        return false;
    }
    ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    // Later requests use the scheduler's name when it reports one, else the given name; the URI is
    // rebuilt from it.
    m_name = name != nullptr && ippGetString(name, 0, nullptr) != nullptr ? ippGetString(name, 0, nullptr) : queue;
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         m_name.c_str()) != HTTP_URI_STATUS_OK) {
        *error = "\"" + m_name + "\" is not a queue name";
        return false;
    }
    m_uri = uri;
    return true;
}

bool SchedulerQueue::FetchPpd(std::string* text, std::string* error)
{
    // Always over the scheduler's connection, into an unnamed file of this program's own.
    // cupsGetPPD3 would hand a client that may read the scheduler's own copy (root or a member of
    // its group, on the scheduler's machine) a symbolic link to that copy instead, and this
    // program opens no PPD through a link.
    if (!IsQueueName(m_name)) {
        *error = "\"" + m_name + "\" is not a queue name";
        return false;
    }
    const std::string resource = "/printers/" + m_name + ".ppd";
    std::unique_ptr<FILE, FileCloser> file(std::tmpfile());
    if (!file) {
        *error = std::string("cannot stage the PPD of the queue \"") + m_name + "\": " + std::strerror(errno);
        return false;
    }
    const int fd = fileno(file.get());
    // cupsGetFd writes the body at the file's position, leaving it at the end, so the descriptor
    // is rewound before reading.
    const http_status_t status = cupsGetFd(m_http, resource.c_str(), fd);
    if (status != HTTP_STATUS_OK) {
        *error = FetchFailure(status);
        return false;
    }
    if (lseek(fd, 0, SEEK_SET) != 0 || !orv::ReadPpdTextFd(fd, text, nullptr)) {
        *error = "cannot read the PPD of the queue \"" + m_name + "\" (unreadable or too large for a PPD)";
        return false;
    }
    return true;
}

std::string SchedulerQueue::FetchFailure(http_status_t status)
{
    const std::string what = "cannot fetch the PPD of the queue \"" + m_name + "\"";
    // This HTTP status is libcups's report that no answer came, as distinct from a status the
    // scheduler sent.
    if (status == HTTP_STATUS_ERROR) {
        m_failure = kExitSchedulerUnreachable;
        return what + ": the print scheduler at " + cupsServer() + " did not answer in time or closed the connection";
    }
    // The HTTP status alone does not show missing rights. RequestFailure with no response reads
    // the same cupsLastError and sets kExitNotAuthorised.
    if (IsMissingRights(cupsLastError())) {
        return RequestFailure(what, nullptr);
    }
    if (status >= HTTP_STATUS_SERVER_ERROR) {
        m_failure = kExitSchedulerFailed;
        return what + ": the print scheduler at " + cupsServer() + " answered that it failed (HTTP " +
               std::to_string(static_cast<int>(status)) + " " + httpStatus(status) + ")";
    }
    m_failure = kExitSchedulerRefused;
    // A missing PPD still counts as a refusal, but it gets a message of its own.
    if (status == HTTP_STATUS_NOT_FOUND) {
        return "the queue \"" + m_name + "\" has no PPD";
    }
    return what + ": the print scheduler refused (HTTP " + std::to_string(static_cast<int>(status)) + " " +
           httpStatus(status) + ")";
}

bool SchedulerQueue::InstallPpd(const std::string& text, std::string* error)
{
    // A PPD of another model or another driver would leave the queue printing with model data
    // that is not its printer's, or no longer a queue of this driver at all.
    std::string current;
    // The order is fetch, parse both texts, and compare identities. Only then is anything sent, so
    // a refused PPD leaves the queue untouched.
    if (!FetchPpd(&current, error)) {
        return false;
    }
    std::string reason;
    const PpdPtr installed = OpenPpdText(current, &reason);
    if (!installed) {
        *error = "the PPD of the queue \"" + m_name + "\" is not readable: " + reason;
        return false;
    }
    const PpdPtr given = OpenPpdText(text, &reason);
    if (!given) {
        *error = "the PPD file is not a PPD: " + reason;
        return false;
    }
    if (!IsSameDriverAndModel(installed.get(), given.get(), &reason)) {
        *error = "refused for the queue \"" + m_name + "\": " + reason;
        return false;
    }
    // Empty JobDefaults, so only the PPD goes in the request.
    return Change(&text, JobDefaults{}, error);
}

bool SchedulerQueue::Change(const std::string* ppd, const JobDefaults& job, std::string* error)
{
    // Nothing to send: success without contacting the scheduler.
    if (ppd == nullptr && job.Empty()) {
        return true;
    }
    // The request's body is sent from a file the scheduler never sees by name; libcups rewinds it
    // when it has to send the request again after authentication.
    std::unique_ptr<FILE, FileCloser> body;
    if (ppd != nullptr) {
        body.reset(std::tmpfile());
        if (!body || std::fwrite(ppd->data(), 1, ppd->size(), body.get()) != ppd->size() ||
            std::fflush(body.get()) != 0 || lseek(fileno(body.get()), 0, SEEK_SET) != 0) {
            *error = "cannot stage the PPD for the scheduler";
            return false;
        }
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, m_uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // Each default goes in the printer group only when set. Unset ones are left out of the
    // request.
    if (job.copies) {
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "copies-default", *job.copies);
    }
    if (job.collate) {
        ippAddBoolean(request, IPP_TAG_PRINTER, "Collate-default", *job.collate ? 1 : 0);
    }
    if (job.orientation) {
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "orientation-requested-default", *job.orientation);
    }
    // The staged PPD is sent from the body's descriptor, or there is no body when it is -1. No
    // response body is kept, since the output descriptor is -1.
    const IppPtr response(cupsDoIORequest(m_http, request, "/admin/", body ? fileno(body.get()) : -1, -1));
    if (Refused(response.get())) {
        *error = RequestFailure("cannot change the queue \"" + m_name + "\"", response.get());
        return false;
    }
    return true;
}

}  // namespace orvcompanion
