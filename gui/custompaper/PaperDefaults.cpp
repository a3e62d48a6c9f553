#include "gui/custompaper/PaperDefaults.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/PpdChoiceMark.h"
#include "core/util/PpdText.h"
#include "gui/custompaper/PpdAnchors.h"

namespace orv {

namespace {

// A default line and the papers it may name: the choices of an option or the entries of a group.
struct PaperGroup {
    std::string_view defaultLine;  // the line's start, colon included
    std::string_view member;       // the main keyword of the papers
    bool option;                   // papers of the option opened by "*OpenUI" + member, else of the whole file
};

constexpr PaperGroup kGroups[] = {
    {"*DefaultPageSize:", "*PageSize", true},
    {"*DefaultPageRegion:", "*PageRegion", true},
    {"*DefaultImageableArea:", "*ImageableArea", false},
    {"*DefaultPaperDimension:", "*PaperDimension", false},
};

// A paper line: its choice keyword and the index of its line.
struct Paper {
    std::string_view keyword;
    size_t line;
};

// The choice keyword of a "member K/...: ..." line; empty when the line is no such line.
std::string_view ChoiceKeyword(std::string_view line, std::string_view member)
{
    const size_t length = KeywordLength(line, member, " \t");
    if (length == 0) {
        return {};
    }
    const std::string_view choice = SkipBlanks(line.substr(length));
    return choice.substr(0, choice.find_first_of("/: \t"));
}

std::vector<Paper> PapersOf(const std::string& text, const std::vector<TextLine>& lines, const PaperGroup& group)
{
    size_t first = 0;
    size_t last = lines.size();
    if (group.option) {
        const std::optional<OptionLines> option = FindOption(text, lines, group.member, "/:");
        if (!option) {
            return {};
        }
        first = option->open + 1;
        last = option->close;
    }
    std::vector<Paper> papers;
    for (size_t i = first; i < last; ++i) {
        const std::string_view keyword = ChoiceKeyword(LineText(text, lines[i]), group.member);
        if (!keyword.empty()) {
            papers.push_back({keyword, i});
        }
    }
    return papers;
}

const Paper* FindPaper(const std::vector<Paper>& papers, std::string_view keyword)
{
    for (const Paper& paper : papers) {
        if (EqualsNoCase(paper.keyword, keyword)) {
            return &paper;
        }
    }
    return nullptr;
}

// Whether the code of a choice line carries "%% ID=" with exactly the number id.
bool CarriesId(std::string_view line, int id)
{
    const std::string number = std::to_string(id);
    const size_t colon = line.find(':');
    for (size_t at = colon == std::string_view::npos ? line.size() : line.find(kPpdChoiceIdMark, colon);
         at != std::string_view::npos; at = line.find(kPpdChoiceIdMark, at + 1)) {
        const std::string_view digits = SkipBlanks(line.substr(at + kPpdChoiceIdMark.size()));
        if (digits.substr(0, number.size()) == number &&
            (digits.size() == number.size() || digits[number.size()] < '0' || digits[number.size()] > '9')) {
            return true;
        }
    }
    return false;
}

// A replacement of a default line's value: [begin, end) of the text becomes keyword.
struct Replacement {
    size_t begin;
    size_t end;
    std::string keyword;
};

}  // namespace

bool KeepPaperDefaultsValid(const char* path, int fallbackId)
{
    std::string text;
    mode_t mode = 0;
    if (path == nullptr || !ReadPpdText(path, true, &text, &mode)) {
        return false;
    }
    const std::vector<TextLine> lines = SplitLines(text);
    const std::vector<Paper> pageSizes = PapersOf(text, lines, kGroups[0]);
    std::string_view fallback;
    for (const Paper& paper : pageSizes) {
        if (CarriesId(LineText(text, lines[paper.line]), fallbackId)) {
            fallback = paper.keyword;
            break;
        }
    }
    std::vector<Replacement> replacements;
    for (const PaperGroup& group : kGroups) {
        const std::vector<Paper> papers = PapersOf(text, lines, group);
        if (papers.empty()) {
            continue;
        }
        for (const TextLine& line : lines) {
            const std::string_view lineText = LineText(text, line);
            if (!StartsWithNoCase(lineText, group.defaultLine)) {
                continue;
            }
            std::string_view value = SkipBlanks(lineText.substr(group.defaultLine.size()));
            while (!value.empty() && IsBlank(value.back())) {
                value.remove_suffix(1);
            }
            if (value == "Unknown" || FindPaper(papers, value) != nullptr) {
                continue;
            }
            const Paper* replacement = fallback.empty() ? nullptr : FindPaper(papers, fallback);
            const size_t begin = static_cast<size_t>(value.data() - text.data());
            replacements.push_back(
                {begin, begin + value.size(), std::string(replacement != nullptr ? fallback : papers[0].keyword)});
        }
    }
    if (replacements.empty()) {
        return true;
    }
    std::string rewritten;
    rewritten.reserve(text.size() + 64);
    size_t copied = 0;
    // Default lines were visited group by group; their values lie on distinct lines.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    for (const Replacement& replacement : replacements) {
        rewritten.append(text, copied, replacement.begin - copied);
        rewritten += replacement.keyword;
        copied = replacement.end;
    }
    rewritten.append(text, copied, std::string::npos);
    return ReplacePpdText(path, rewritten, mode);
}

}  // namespace orv
