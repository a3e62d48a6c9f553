#include "platform/companion/PpdChoices.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

// libcups marks its PPD functions deprecated; they are still how a PPD is read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orvcompanion {

void PpdCloser::operator()(ppd_file_t* ppd) const
{
    ppdClose(ppd);
}

namespace {

struct CupsFileCloser {
    void operator()(cups_file_t* file) const { cupsFileClose(file); }
};
using CupsFilePtr = std::unique_ptr<cups_file_t, CupsFileCloser>;

// text opened for reading as libcups reads a PPD file: through an unnamed temporary file, so that
// what is checked is the very text that is sent. nullptr with the reason in *error.
CupsFilePtr OpenAsFile(const std::string& text, std::string* error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0 ||
        lseek(fileno(file.get()), 0, SEEK_SET) != 0) {
        *error = std::string("cannot stage the PPD text: ") + std::strerror(errno);
        return nullptr;
    }
    // cupsFileClose closes the descriptor it was given: it gets a duplicate of its own.
    const int fd = dup(fileno(file.get()));
    CupsFilePtr in(fd >= 0 ? cupsFileOpenFd(fd, "r") : nullptr);
    if (!in) {
        *error = std::string("cannot read the PPD text: ") + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
    }
    return in;
}

// The option of that keyword in the same letter case, else the one option whose keyword differs
// only in letter case; nullptr when there is neither or more than one of the latter.
ppd_option_t* FindOption(ppd_file_t* ppd, const std::string& keyword)
{
    ppd_option_t* loose = nullptr;
    int looseCount = 0;
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd)) {
        if (keyword == option->keyword) {
            return option;
        }
        if (strcasecmp(keyword.c_str(), option->keyword) == 0) {
            loose = option;
            ++looseCount;
        }
    }
    return looseCount == 1 ? loose : nullptr;
}

// The same for the choices of an option.
ppd_choice_t* FindChoice(ppd_option_t* option, const std::string& choice)
{
    ppd_choice_t* loose = nullptr;
    int looseCount = 0;
    for (int i = 0; i < option->num_choices; ++i) {
        ppd_choice_t* candidate = &option->choices[i];
        if (choice == candidate->choice) {
            return candidate;
        }
        if (strcasecmp(choice.c_str(), candidate->choice) == 0) {
            loose = candidate;
            ++looseCount;
        }
    }
    return looseCount == 1 ? loose : nullptr;
}

}  // namespace

bool IsReadAsWritten(const std::string& text, std::string* error)
{
    CupsFilePtr in = OpenAsFile(text, error);
    if (!in) {
        return false;
    }
    // libcups inflates a gzip-compressed file as it reads it: the rewrite, which works on the
    // bytes, would then edit other text than the statements libcups reads.
    std::string read;
    read.reserve(text.size());
    char buffer[65536];
    ssize_t n = 0;
    // A read that fails midway (a damaged gzip member) ends like the end of the file; the text
    // read then differs all the same.
    while (read.size() <= text.size() && (n = cupsFileRead(in.get(), buffer, sizeof buffer)) > 0) {
        read.append(buffer, static_cast<size_t>(n));
    }
    if (read == text) {
        return true;
    }
    const bool gzip = text.size() >= 2 && text[0] == '\x1f' && text[1] == '\x8b';
    *error = gzip ? "it is gzip-compressed, and its defaults are set only in a PPD stored as plain text"
                  : "libcups reads other text from it than its bytes";
    return false;
}

PpdPtr OpenPpdText(const std::string& text, std::string* error)
{
    if (text.empty()) {
        *error = "the file is empty";
        return nullptr;
    }
    CupsFilePtr in = OpenAsFile(text, error);
    if (!in) {
        return nullptr;
    }
    PpdPtr ppd(ppdOpen2(in.get()));
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = ppdLastError(&line);
        *error = std::string("libcups cannot read it as a PPD: ") + ppdErrorString(status) + " on line " +
                 std::to_string(line);
    }
    return ppd;
}

bool ResolveDefaults(ppd_file_t* ppd, Defaults* defaults, std::string* error)
{
    for (auto& [keyword, choice] : *defaults) {
        // The PPD's own spelling first: libcups keeps "TonerSave" and "TONERSAVE" as two options,
        // and its own look-up would take either for both.
        ppd_option_t* option = FindOption(ppd, keyword);
        if (option == nullptr) {
            *error = "the queue's PPD has no option \"" + keyword + "\"";
            return false;
        }
        ppd_choice_t* found = FindChoice(option, choice);
        if (found == nullptr) {
            *error = "the option \"" + keyword + "\" of the queue's PPD has no choice \"" + choice + "\"";
            return false;
        }
        keyword = option->keyword;
        choice = found->choice;
    }
    return true;
}

Defaults DefaultLinesFor(ppd_file_t* ppd, const Defaults& defaults)
{
    Defaults lines;
    for (const auto& [keyword, choice] : defaults) {
        lines.emplace_back(keyword, choice);
        if (keyword != "PageSize" && keyword != "PageRegion") {
            continue;
        }
        // The PPD's paper defaults agree with each other, as a PPD written with that paper would.
        const char* other = keyword == "PageSize" ? "PageRegion" : "PageSize";
        ppd_option_t* option = FindOption(ppd, other);
        if (option != nullptr && option->keyword == std::string(other) && FindChoice(option, choice) != nullptr) {
            lines.emplace_back(other, choice);
        }
        if (ppdPageSize(ppd, choice.c_str()) != nullptr) {
            lines.emplace_back("ImageableArea", choice);
            lines.emplace_back("PaperDimension", choice);
        }
    }
    return lines;
}

bool HasDefaults(ppd_file_t* ppd, const Defaults& defaults, std::string* error)
{
    for (const auto& [keyword, choice] : defaults) {
        ppd_option_t* option = FindOption(ppd, keyword);
        if (option == nullptr || keyword != option->keyword || choice != option->defchoice) {
            *error = "the default of \"" + keyword + "\" could not be set to \"" + choice + "\" in the queue's PPD";
            return false;
        }
    }
    return true;
}

}  // namespace orvcompanion
