#include "gui/widgets/PrintfConversions.h"

#include <cstring>

namespace orv {

namespace {

bool IsFlag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Passes over a width or precision: digits, or a "*" that reads an int argument and so counts as a
// conversion of its own.
const char* SkipFieldNumber(const char* p, std::vector<std::string>& conversions)
{
    if (*p == '*') {
        conversions.push_back("*");
        return p + 1;
    }
    while (IsDigit(*p)) {
        ++p;
    }
    return p;
}

// The length modifiers, longest first so that "hh" and "ll" win over "h" and "l".
const char* const kLengthModifiers[] = {"hh", "ll", "h", "l", "L", "q", "j", "z", "t"};

const char kConversionLetters[] = "diouxXeEfFgGaAcspnmCS";

// The argument a conversion reads, as one name for every conversion that reads the same type:
// "i" reads an int as "d" does, "o", "x" and "X" an unsigned int as "u" does, every floating
// conversion a double ("%lf" too), "q" is "ll", "C" is "lc" and "S" is "ls". The length modifier stays: it
// changes the type read.
std::string ArgumentRead(const std::string& conversion)
{
    if (conversion.empty() || conversion == "*" || conversion[0] == '?') {
        return conversion;
    }
    std::string modifier = conversion.substr(0, conversion.size() - 1);
    char letter = conversion.back();
    if (modifier == "q") {
        modifier = "ll";
    }
    switch (letter) {
    case 'i':
        letter = 'd';
        break;
    case 'o':
    case 'x':
    case 'X':
        letter = 'u';
        break;
    case 'e':
    case 'E':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        letter = 'f';
        break;
    case 'C':
        modifier = "l";
        letter = 'c';
        break;
    case 'S':
        modifier = "l";
        letter = 's';
        break;
    default:
        break;
    }
    if (letter == 'f' && modifier == "l") {
        modifier.clear();  // "%lf" reads a double as "%f" does
    }
    return modifier + letter;
}

}  // namespace

std::vector<std::string> PrintfConversions(const char* pszText)
{
    std::vector<std::string> conversions;
    if (pszText == nullptr) {
        return conversions;
    }
    const char* p = pszText;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        const char* start = p;
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (IsFlag(*p)) {
            ++p;
        }
        p = SkipFieldNumber(p, conversions);  // width
        if (*p == '.') {
            p = SkipFieldNumber(p + 1, conversions);  // precision
        }
        std::string conversion;
        for (const char* modifier : kLengthModifiers) {
            const size_t n = std::strlen(modifier);
            if (std::strncmp(p, modifier, n) == 0) {
                conversion = modifier;
                p += n;
                break;
            }
        }
        if (*p != '\0' && std::strchr(kConversionLetters, *p) != nullptr) {
            conversion += *p;
            ++p;
            conversions.push_back(conversion);
        } else {
            // Not a conversion printf would read an argument for in a known way: it counts as a
            // mark of its own, with its text, so that a replacement cannot trade it for a real
            // conversion: the C library reads more than this list knows ("%1$s", "%Id"), and a mark
            // stands only for the very same characters.
            if (*p != '\0') {
                ++p;
            }
            conversions.push_back("?" + std::string(start, p));
        }
    }
    return conversions;
}

bool SamePrintfConversions(const char* pszReplacement, const char* pszProgramText)
{
    const std::vector<std::string> replacement = PrintfConversions(pszReplacement);
    const std::vector<std::string> program = PrintfConversions(pszProgramText);
    if (replacement.size() != program.size()) {
        return false;
    }
    for (size_t i = 0; i < program.size(); ++i) {
        // "%n" writes through its argument: no text from a file may carry one.
        if (replacement[i].back() == 'n' && replacement[i][0] != '?') {
            return false;
        }
        if (ArgumentRead(replacement[i]) != ArgumentRead(program[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace orv
