// The grammar of resource text files.
#include "gui/widgets/RctFile.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <strings.h>

namespace {

// Compared without case; its text is stored under id 0, which numeric keys are refused.
constexpr char kTitleKey[] = "DialogInfo";

// Reads one line (without its line feed) into line. False at the end of the file. A line longer
// than the limit, or holding a NUL byte, is consumed whole and reported as damaged.
bool ReadLine(FILE* pFile, std::string& line, bool& bDamaged, size_t& nRead)
{
    line.clear();
    bDamaged = false;
    int c = std::getc(pFile);
    if (c == EOF) {
        return false;
    }
    while (c != EOF && c != '\n') {
        // nRead counts bytes over all lines and is shared with Parse; at the limit the line is
        // marked damaged and returned without reading on, and Parse's loop condition then stops.
        if (++nRead >= CRctFile::kMaxFileLength) {
            bDamaged = true;  // the rest of the file is not read at all
            return true;
        }
        // A NUL byte or a character past the length limit only marks the line; reading goes on to
        // the line feed, so the next call starts on a fresh line.
        if (c == '\0') {
            bDamaged = true;
        } else if (line.size() < CRctFile::kMaxLineLength) {
            line += static_cast<char>(c);
        } else {
            bDamaged = true;
        }
        c = std::getc(pFile);
    }
    // The line feed is counted but not stored; a last line without one is still returned, and the
    // following call gets EOF.
    if (c == '\n') {
        ++nRead;
    }
    return true;
}

}  // namespace

// Examples: "12abc" gives 12, "" gives 0, "-0" gives 0 and is accepted, "-5" and "70000" give
// false.
bool ParseRctNumber(const char* pszText, WORD& wValue)
{
    const char* p = pszText;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p - '0');
        // Checking after each digit keeps value from overflowing on a long run of digits.
        if (value > 0xFFFF) {
            return false;
        }
        ++p;
    }
    if (bNegative && value != 0) {
        return false;
    }
    wValue = static_cast<WORD>(value);
    return true;
}

void UnescapeRctText(char* pszText)
{
    if (pszText == nullptr) {
        return;
    }
    // Writing in place never overtakes reading, since each escape consumes two characters and
    // writes at most one.
    char* pOut = pszText;
    for (const char* p = pszText; *p != '\0'; ++p) {
        if (*p != '\\') {
            *pOut++ = *p;
            continue;
        }
        ++p;
        switch (*p) {
        // clang-format off
        case '\\': *pOut++ = '\\'; break;
        case 'n': *pOut++ = '\n'; break;
        case 'r': *pOut++ = '\r'; break;
        case 't': *pOut++ = '\t'; break;
        // Stepping back makes the loop's ++p land on the terminator, so the loop ends instead of
        // reading past it.
        case '\0': --p; break;  // a trailing backslash is dropped
        // clang-format on
        default:
            *pOut++ = *p;
            break;
        }
    }
    *pOut = '\0';
}

void CRctFile::ParseLine(std::string& line, CRctStrings*& pSection)
{
    // Only a ";" in the first column marks a comment.
    if (line.empty() || line[0] == ';') {
        return;
    }
    // Anything after "]" is ignored; a header without "]", or with a name other than string or
    // dlgN, leaves the open section unchanged.
    if (line[0] == '[') {
        const size_t close = line.find(']');
        if (close == std::string::npos) {
            return;
        }
        // "[dlg12]" gives the name "dlg12" and section 12; "[dlg]" parses "" as 0 and so opens
        // section 0 like "[string]".
        const std::string name = line.substr(1, close - 1);
        if (strcasecmp(name.c_str(), "string") == 0) {
            pSection = OpenSection(0);
        } else if (name.size() >= 3 && strncasecmp(name.c_str(), "dlg", 3) == 0) {
            WORD wSection = 0;
            if (ParseRctNumber(name.c_str() + 3, wSection)) {
                pSection = OpenSection(wSection);
            } else {
                // A section number out of range: its keys must not land in the section before.
                std::printf("CRctFile: header [%s] names no section; its lines are skipped\n", name.c_str());
                // With no section open, every key line up to the next valid header is dropped.
                pSection = nullptr;
            }
        }
        return;
    }
    if (pSection == nullptr) {
        return;
    }
    // Removes the carriage return of CRLF lines, so it does not end up in the text.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    // The first "=" splits key from text; later ones stay in the text.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return;
    }
    std::string key = line.substr(0, equals);
    WORD wID = 0;
    if (strcasecmp(key.c_str(), kTitleKey) != 0) {
        // Keys are read with blanks and a sign allowed (" 12" is id 12); id 0 and unreadable keys
        // are skipped.
        if (!ParseRctNumber(key.c_str(), wID) || wID == 0) {
            return;
        }
    }
    std::string value = line.substr(equals + 1);
    // Unescaping shortens the text and writes its own terminator, so c_str() then ends at the
    // unescaped end.
    UnescapeRctText(value.data());
    pSection->SetString(wID, value.c_str());
}

void CRctFile::Parse(FILE* pFile)
{
    if (pFile == nullptr) {
        return;
    }
    // Rewinding makes a FILE that was already partly read be read from its start.
    std::rewind(pFile);
    // ParseLine changes pSection through its reference, so a header opens the section for the
    // lines that follow.
    CRctStrings* pSection = nullptr;
    std::string line;
    bool bDamaged = false;
    size_t nRead = 0;
    // A damaged line is reported and skipped; reading stops once nRead reaches the limit.
    while (nRead < kMaxFileLength && ReadLine(pFile, line, bDamaged, nRead)) {
        if (bDamaged) {
            std::printf("CRctFile: skipped a line that is too long or holds a NUL byte\n");
            continue;
        }
        ParseLine(line, pSection);
    }
    if (nRead >= kMaxFileLength) {
        std::printf("CRctFile: stopped reading after %zu bytes\n", kMaxFileLength);
    }
}
