// The companion program's PPD default rewrite: any bytes as a queue's PPD, taken only when libcups
// reads them as they are (not a gzip-compressed file, which libcups inflates), its options'
// defaults set in the text the way the companion sets them (one choice of each option that libcups
// reads in it), and the text sent on only when libcups reads the new defaults from it, as the
// companion checks. Such a text must hold the same statements as before apart from those default
// lines, keywords compared in their letter case as libcups keeps them: a rewrite that changes or
// exposes anything else would install a PPD the user never had.
#include "FuzzBytes.h"
#include "platform/companion/PpdChoices.h"
#include "platform/companion/PpdDefaults.h"

#include <cups/ppd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// libcups marks its PPD functions deprecated; they are still how a PPD is read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The companion sets a handful of options at a time; more only repeats the same work.
constexpr size_t kMostOptions = 16;

struct PpdCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PpdPtr = std::unique_ptr<ppd_file_t, PpdCloser>;

PpdPtr OpenText(const std::string& text)
{
    const int fd = orvfuzz::BytesFd(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (fd < 0)
        return nullptr;
    PpdPtr ppd(ppdOpenFd(fd));
    close(fd);
    return ppd;
}

std::string Text(const char* psz)
{
    return psz != nullptr ? psz : "";
}

using Defaults = std::vector<std::pair<std::string, std::string>>;

bool IsSetDefault(const char* pszAttr, const Defaults& defaults)
{
    for (const auto& [keyword, choice] : defaults)
        if ("Default" + keyword == pszAttr)
            return true;
    return false;
}

bool IsSetOption(const char* pszKeyword, const Defaults& defaults)
{
    for (const auto& [keyword, choice] : defaults)
        if (keyword == pszKeyword)
            return true;
    return false;
}

// Every statement libcups keeps, without the default lines of the options set and the defaults
// those lines give: the attributes in file order, each option with its choices, and the constraints.
std::vector<std::tuple<std::string, std::string, std::string>> Statements(ppd_file_t* ppd, const Defaults& defaults)
{
    std::vector<std::tuple<std::string, std::string, std::string>> statements;
    for (int i = 0; i < ppd->num_attrs; ++i) {
        const ppd_attr_t* attr = ppd->attrs[i];
        if (!IsSetDefault(attr->name, defaults))
            statements.emplace_back(attr->name, attr->spec, Text(attr->value));
    }
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd)) {
        const bool set = IsSetOption(option->keyword, defaults);
        statements.emplace_back(option->keyword, option->text, set ? "" : option->defchoice);
        for (int c = 0; c < option->num_choices; ++c) {
            const ppd_choice_t& choice = option->choices[c];
            statements.emplace_back(choice.choice, choice.text, Text(choice.code));
        }
    }
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        statements.emplace_back(std::string(c.option1) + " " + c.choice1, c.option2, c.choice2);
    }
    return statements;
}

// As the companion checks: the option of that keyword in its letter case (libcups's own look-up
// would take "TONERSAVE" for "TonerSave") has that choice as its default.
bool HasDefaults(ppd_file_t* ppd, const Defaults& defaults)
{
    for (const auto& [keyword, choice] : defaults) {
        const ppd_option_t* found = nullptr;
        for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr && found == nullptr;
             option = ppdNextOption(ppd))
            if (keyword == option->keyword)
                found = option;
        if (found == nullptr || choice != found->defchoice)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    if (!orvcompanion::IsReadAsWritten(text, &reason))
        return 0;  // the companion sets no default in it
    PpdPtr before = OpenText(text);
    Defaults defaults;
    if (before) {
        // One choice of each option, picked by the input's length so that each is reached.
        for (ppd_option_t* option = ppdFirstOption(before.get()); option != nullptr && defaults.size() < kMostOptions;
             option = ppdNextOption(before.get())) {
            if (option->num_choices > 0)
                defaults.emplace_back(option->keyword,
                                      option->choices[(size + defaults.size()) % option->num_choices].choice);
        }
    } else {
        defaults = {{"PageSize", "A4"}, {"Duplex", "None"}};
    }

    std::string rewritten = text;
    for (const auto& [keyword, choice] : defaults) {
        const std::string previous = rewritten;
        if (!orvcompanion::SetPpdDefault(&rewritten, keyword, choice) && rewritten != previous) {
            std::fprintf(stderr, "a refused default of %s changed the text\n", keyword.c_str());
            std::abort();
        }
    }
    if (!before)
        return 0;
    // What the companion would not send is no concern here.
    PpdPtr after = OpenText(rewritten);
    if (!after || !HasDefaults(after.get(), defaults))
        return 0;
    if (Statements(before.get(), defaults) != Statements(after.get(), defaults)) {
        std::fprintf(stderr, "setting the defaults changed other statements:\n%s\n", rewritten.c_str());
        std::abort();
    }
    return 0;
}
