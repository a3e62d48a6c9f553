#include "platform/companion/PpdDefaults.h"

#include <vector>

#include "core/util/PpdText.h"

namespace orvcompanion {

namespace {

// Whether text starts with word in the same letter case: libcups tells keywords apart by their
// case ("*DefaultTONERSAVE" is an attribute of its own, "*openui" opens no option).
bool StartsWithExactly(std::string_view text, std::string_view word)
{
    return text.substr(0, word.size()) == word;
}

// Whether line opens the option keyword: "*OpenUI" or "*JCLOpenUI", blanks, "*", the keyword, and
// a "/" or ":".
bool OpensOption(std::string_view line, std::string_view keyword)
{
    for (const std::string_view statement : {"*OpenUI", "*JCLOpenUI"}) {
        if (!StartsWithExactly(line, statement) || line.size() == statement.size() ||
            !orv::IsBlank(line[statement.size()])) {
            continue;
        }
        const std::string_view rest = orv::SkipBlanks(line.substr(statement.size()));
        return rest.size() > keyword.size() + 1 && rest[0] == '*' && StartsWithExactly(rest.substr(1), keyword) &&
               (rest[keyword.size() + 1] == '/' || rest[keyword.size() + 1] == ':');
    }
    return false;
}

// Where the value of a default line of the option keyword starts, right after its ':': the line is
// "*Default", the keyword in its own letter case, blanks (libcups reads "*DefaultDuplex : None" as
// the default too) and a ':'. npos for any other line.
size_t DefaultValueStart(std::string_view line, std::string_view keyword)
{
    constexpr std::string_view kDefault = "*Default";
    if (!StartsWithExactly(line, kDefault) || !StartsWithExactly(line.substr(kDefault.size()), keyword)) {
        return std::string_view::npos;
    }
    size_t i = kDefault.size() + keyword.size();
    while (i < line.size() && orv::IsBlank(line[i])) {
        ++i;
    }
    return i < line.size() && line[i] == ':' ? i + 1 : std::string_view::npos;
}

// Where libcups's PPD reader is inside a quoted value: for each line of the text (split at line
// feeds, as orv::SplitLines does) whether it starts inside one, and at the end whether the text
// ends inside one. The reader ends a line at a line feed, a carriage return or both; inside a
// value it reads on over them. A '"' opens or closes a value once the line has had a ':', except
// in a comment line ("*%"); the end-of-file byte 0x1A is dropped. A PPD string cannot hold a '"'
// of its own (it is written "<22>"), so the quotes alone decide. Lines the reader skips or refuses
// are scanned the same way: the reader does too.
std::vector<bool> LinesStartingInValue(const std::string& text, const std::vector<orv::TextLine>& lines)
{
    std::vector<bool> startsInValue;
    startsInValue.reserve(lines.size() + 1);
    bool inValue = false;
    bool colonSeen = false;
    size_t kept = 0;  // bytes of the current statement the reader has kept
    char first = '\0';
    char second = '\0';
    for (const orv::TextLine& line : lines) {
        startsInValue.push_back(inValue);
        for (size_t i = line.begin; i < line.next; ++i) {
            const char c = text[i];
            if (c == '\n' || c == '\r') {
                if (!inValue) {
                    colonSeen = false;
                    kept = 0;
                }
                continue;
            }
            if (c == '\x1a') {
                continue;
            }
            first = kept == 0 ? c : first;
            second = kept == 1 ? c : second;
            ++kept;
            if (c == ':' && !(kept >= 2 && first == '*' && second == '%')) {
                colonSeen = true;
            }
            if (c == '"' && colonSeen) {
                inValue = !inValue;
            }
        }
    }
    startsInValue.push_back(inValue);
    return startsInValue;
}

// Whether a keyword or choice can be written into a default line as it is: a '"' would open a
// quoted value that swallows the following lines, a line break would start a statement of its
// own, and a ':' would end the keyword early. libcups accepts choice names with a '"' in them.
bool FitsOnDefaultLine(std::string_view word)
{
    return !word.empty() && word.find_first_of("\"\r\n:") == std::string_view::npos;
}

}  // namespace

bool SetPpdDefault(std::string* text, std::string_view keyword, std::string_view choice)
{
    if (!FitsOnDefaultLine(keyword) || !FitsOnDefaultLine(choice)) {
        return false;
    }
    const std::vector<orv::TextLine> lines = orv::SplitLines(*text);
    std::string out;
    out.reserve(text->size() + 64);
    bool set = false;
    size_t openLine = lines.size();
    const std::vector<bool> startsInValue = LinesStartingInValue(*text, lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = orv::LineText(*text, lines[i]);
        if (startsInValue[i]) {
            // Text of another statement's value, whatever it looks like: never a statement.
            out.append(*text, lines[i].begin, lines[i].next - lines[i].begin);
            continue;
        }
        const size_t valueStart = DefaultValueStart(line, keyword);
        if (valueStart != std::string_view::npos) {
            // libcups reads a value that ends in a '"' as a quoted string, and a '"' anywhere after
            // the colon opens a value that runs on over the following lines until the next '"'.
            // A rewrite of this line alone would drop that quote and turn those lines into
            // statements of their own. An option's default is a choice keyword, which holds no
            // '"': such a PPD was edited by hand and is not rewritten. Nor is a line with a
            // carriage return inside it: libcups ends the line there and reads the rest as another
            // statement, which the rewrite would drop.
            if (line.find_first_of("\"\r", valueStart) != std::string_view::npos) {
                return false;
            }
            // Keep the keyword as written and the line's own ending.
            out.append(*text, lines[i].begin, valueStart);
            out += ' ';
            out.append(choice);
            out.append(*text, lines[i].end, lines[i].next - lines[i].end);
            set = true;
            continue;
        }
        // A default line goes right after the opening line, so the next line must start outside
        // any value (the opening line may hold a carriage return and another statement after it).
        if (openLine == lines.size() && !startsInValue[i + 1] && OpensOption(line, keyword)) {
            openLine = i;
        }
        out.append(*text, lines[i].begin, lines[i].next - lines[i].begin);
    }
    if (set) {
        *text = std::move(out);
        return true;
    }
    if (openLine == lines.size()) {
        return false;
    }
    // No default line yet: one right after the option's opening line.
    const orv::TextLine& open = lines[openLine];
    std::string ending = text->substr(open.end, open.next - open.end);
    if (ending.empty()) {
        ending = "\n";  // the opening line was the last one, without a line feed
        text->append(ending);
    }
    const std::string added = "*Default" + std::string(keyword) + ": " + std::string(choice) + ending;
    text->insert(open.end + ending.size(), added);
    return true;
}

}  // namespace orvcompanion
