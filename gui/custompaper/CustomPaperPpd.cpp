/*
 * Reads, adds and removes the custom papers of a PPD by working on its whole text as lines. Each
 * entry point reads the file with ReadPpdText, splits it with SplitLines, and finds options with
 * FindOption or groups with FindGroupStart. Reading parses each line inside the page-size option
 * with ParseCustomPaperLine. Adding splices four formatted lines into fixed places, and removing
 * copies every line except those naming the paper. Both writers pass the mode they got from
 * reading to ReplacePpdText and report the outcome as a WORD of 1 or 0.
 */
#include "gui/custompaper/CustomPaperPpd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gui/custompaper/CustomPaperLines.h"
#include "gui/custompaper/PpdAnchors.h"
#include "core/util/PpdText.h"

using namespace orv;

namespace {

// The two writers return 1 only when ReplacePpdText succeeded and 0 on every earlier refusal or
// failure.
constexpr WORD kRewritten = 1;
constexpr WORD kNotRewritten = 0;

// The page-size option's opening line names its keyword with a translation or a colon; the
// page-region option is found by "*PageRegion:" as the driver's PPDs write it.
constexpr std::string_view kPageSizeFollowers = "/:";
constexpr std::string_view kPageRegionFollowers = ":";

// offset is a byte position in the unmodified text, always the start of a line, so the new line
// goes in front of that whole line.
struct Insertion {
    size_t offset;
    std::string line;
};

// The keyword's choice line ("*PageSize K/..." or "*PageSize K: ...") in the page-size option.
bool OptionHasChoice(const std::string& text, const std::vector<TextLine>& lines, const OptionLines& option,
                     std::string_view keyword)
{
    // Only lines strictly between the option's open and close lines count. The follower set "/:
    // \t" means a keyword that is only a prefix of a longer choice keyword is not a match.
    for (size_t i = option.open + 1; i < option.close; ++i) {
        const std::string_view line = LineText(text, lines[i]);
        const size_t main = KeywordLength(line, "*PageSize", " \t");
        if (main != 0 && KeywordLength(SkipBlanks(line.substr(main)), keyword, "/: \t") != 0) {
            return true;
        }
    }
    return false;
}

// A line of the paper keyword/name: one of the four main keywords, then a choice that reads, as the
// reader reads a paper, as exactly that keyword and name (letter case aside).
bool IsLineOfPaper(std::string_view line, PpdNameEncoding encoding, std::string_view keyword, std::string_view name)
{
    // At most one of the four keywords can start a line, so the first one that matches decides the
    // result, and a failed parse means false.
    for (const PaperLine kind :
         {PaperLine::PageSize, PaperLine::PageRegion, PaperLine::ImageableArea, PaperLine::PaperDimension}) {
        if (KeywordLength(line, PaperLineKeyword(kind), " \t") == 0) {
            continue;
        }
        PaperChoice choice;
        // Case is ignored on both parts, so "UserPaper457/A5X" also matches keyword "userpaper457"
        // and name "a5x".
        return ParsePaperChoice(line, encoding, &choice) && EqualsNoCase(choice.keyword, keyword) &&
               EqualsNoCase(choice.name, name);
    }
    return false;
}

}  // namespace

tagCUSTOMPAPER* ReadCustomPapersFromPpd(const char* pszPpdPath, int* pnCount)
{
    // This is zeroed first so that every nullptr return below leaves a count of 0.
    if (pnCount != nullptr) {
        *pnCount = 0;
    }
    std::string text;
    // false asks for a read-only read; no mode is needed since nothing is written back.
    if (!ReadPpdText(pszPpdPath, false, &text, nullptr)) {
        return nullptr;
    }
    const std::vector<TextLine> lines = SplitLines(text);
    const std::optional<OptionLines> pageSize = FindOption(text, lines, "*PageSize", kPageSizeFollowers);
    if (!pageSize) {
        return nullptr;
    }
    const PpdNameEncoding encoding = NameEncodingOfPpd(text);
    std::vector<tagCUSTOMPAPER> papers;
    // Only choices of the page-size option are read; page-region and other lines of the same paper
    // are ignored here.
    for (size_t i = pageSize->open + 1; i < pageSize->close; ++i) {
        tagCUSTOMPAPER paper;
        if (ParseCustomPaperLine(LineText(text, lines[i]), encoding, &paper)) {
            papers.push_back(paper);
        }
    }
    if (papers.empty()) {
        return nullptr;
    }
    // calloc is used because the header makes the caller release the array with free(). The record
    // holds only arrays, ints and doubles, so std::copy fills it.
    auto* result = static_cast<tagCUSTOMPAPER*>(std::calloc(papers.size(), sizeof(tagCUSTOMPAPER)));
    if (result == nullptr) {
        return nullptr;
    }
    std::copy(papers.begin(), papers.end(), result);
    if (pnCount != nullptr) {
        *pnCount = static_cast<int>(papers.size());
    }
    return result;
}

tagCUSTOMPAPER* ParseCustomPageSizeLine(const char* pszLine)
{
    if (pszLine == nullptr) {
        return nullptr;
    }
    // One line says nothing of its file's encoding; the driver's PPDs are ISO-8859-1, which is also
    // what libcups reads a PPD in without a "*LanguageEncoding:" line.
    tagCUSTOMPAPER paper;
    if (!ParseCustomPaperLine(pszLine, PpdNameEncoding::Latin1, &paper)) {
        return nullptr;
    }
    auto* result = static_cast<tagCUSTOMPAPER*>(std::malloc(sizeof(tagCUSTOMPAPER)));
    if (result != nullptr) {
        *result = paper;
    }
    return result;
}

WORD AddCustomPaperToPpd(const char* pszPpdPath, const char* pszKeyword, const tagCUSTOMPAPER* pPaper, int nID,
                         int nUnit, double dWidth, double dLength)
{
    std::string_view keyword;
    std::string_view name;
    // Every argument is checked before the file is opened, so bad input never reads or touches the
    // file.
    if (pPaper == nullptr || !BoundedText(pszKeyword, &keyword) || !BoundedText(pPaper->szName, &name) ||
        !IsWritableKeyword(keyword) || !IsWritableName(name) || !IsCustomPaperId(nID) || !IsWritablePaperSize(dWidth) ||
        !IsWritablePaperSize(dLength)) {
        return kNotRewritten;
    }
    std::string text;
    mode_t mode = 0;
    if (!ReadPpdText(pszPpdPath, true, &text, &mode)) {
        return kNotRewritten;
    }
    const std::vector<TextLine> lines = SplitLines(text);
    const std::optional<OptionLines> pageSize = FindOption(text, lines, "*PageSize", kPageSizeFollowers);
    const std::optional<OptionLines> pageRegion = FindOption(text, lines, "*PageRegion", kPageRegionFollowers);
    const std::optional<size_t> imageableArea = FindGroupStart(text, lines, "*DefaultImageableArea", "*ImageableArea");
    const std::optional<size_t> paperDimension =
        FindGroupStart(text, lines, "*DefaultPaperDimension", "*PaperDimension");
    // All four places must exist, and an existing choice with the same keyword refuses the add
    // rather than writing a duplicate.
    if (!pageSize || !pageRegion || !imageableArea || !paperDimension ||
        OptionHasChoice(text, lines, *pageSize, keyword)) {
        return kNotRewritten;
    }
    // The name in the PPD's own encoding, and short enough that every reader shows all of it.
    const PpdNameEncoding encoding = NameEncodingOfPpd(text);
    std::string writtenName;
    // The fit check measures the UTF-8 name in the file's encoding, not writtenName, which is
    // already encoded.
    if (!EncodePaperName(name, encoding, &writtenName) || !PaperChoiceTextsFit(name, encoding, dWidth, dLength)) {
        return kNotRewritten;
    }
    const auto line = [&](PaperLine kind) {
        return FormatPaperLine(kind, keyword, writtenName, nID, nUnit, dWidth, dLength);
    };
    // The option lines go before the close line, just ahead of its "*CloseUI", and the group lines
    // go before the group's first line.
    std::vector<Insertion> insertions = {
        {lines[pageSize->close].begin, line(PaperLine::PageSize)},
        {lines[pageRegion->close].begin, line(PaperLine::PageRegion)},
        {lines[*imageableArea].begin, line(PaperLine::ImageableArea)},
        {lines[*paperDimension].begin, line(PaperLine::PaperDimension)},
    };
    // The splice must walk forward through the text. For example, offsets 900, 400, 1200 and 1100
    // become 400, 900, 1100 and 1200. stable_sort keeps the list order for equal offsets.
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const Insertion& a, const Insertion& b) { return a.offset < b.offset; });
    std::string rewritten;
    rewritten.reserve(text.size() + 1024);
    size_t copied = 0;
    for (const Insertion& insertion : insertions) {
        // This copies the untouched text between the previous and the current offset; because
        // nothing is skipped, the original text survives intact.
        rewritten.append(text, copied, insertion.offset - copied);
        rewritten += insertion.line;
        copied = insertion.offset;
    }
    rewritten.append(text, copied, std::string::npos);
    return ReplacePpdText(pszPpdPath, rewritten, mode) ? kRewritten : kNotRewritten;
}

WORD RemoveCustomPaperFromPpd(const char* pszPpdPath, const char* pszKeyword, const tagCUSTOMPAPER* pPaper)
{
    std::string_view keyword;
    std::string_view name;
    // Unlike adding, only an empty keyword is refused, so papers whose keyword or name this code
    // would not write can still be removed.
    if (pPaper == nullptr || !BoundedText(pszKeyword, &keyword) || !BoundedText(pPaper->szName, &name) ||
        keyword.empty()) {
        return kNotRewritten;
    }
    std::string text;
    mode_t mode = 0;
    if (!ReadPpdText(pszPpdPath, true, &text, &mode)) {
        return kNotRewritten;
    }
    const PpdNameEncoding encoding = NameEncodingOfPpd(text);
    std::string kept;
    kept.reserve(text.size());
    bool removed = false;
    // Each kept line is copied from begin to next, so its own line ending survives unchanged.
    for (const TextLine& line : SplitLines(text)) {
        if (IsLineOfPaper(LineText(text, line), encoding, keyword, name)) {
            removed = true;
        } else {
            kept.append(text, line.begin, line.next - line.begin);
        }
    }
    // When no line matched, the file is left as it was and 0 is returned instead of rewriting
    // identical text.
    if (!removed) {
        return kNotRewritten;
    }
    return ReplacePpdText(pszPpdPath, kept, mode) ? kRewritten : kNotRewritten;
}
