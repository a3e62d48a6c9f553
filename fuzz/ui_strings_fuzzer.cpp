// The user-interface text sources (gui/widgets/strings/*.tsv): any bytes as a source, read and
// checked as the strings compiler reads them, and the C++ tables written for an accepted one. Every
// string literal of the written source must decode back to a text or a locale name of the
// catalogue, read as the C string the program reads: the tables are compiled into the settings
// program, so a text that comes out changed (an escape that runs into the next character, a NUL
// byte that cuts it) would show the user something else.
#include "UiStringsSource.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

int OctalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The literals of a C++ source, decoded; false when one holds an escape the emitter never writes or
// does not end. Comments and character literals are not written by the emitter.
bool DecodeLiterals(const std::string& source, std::map<std::string, int>* literals)
{
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '"')
            continue;
        std::string text;
        for (++i;; ++i) {
            if (i >= source.size() || source[i] == '\n')
                return false;
            const char c = source[i];
            if (c == '"')
                break;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++i >= source.size())
                return false;
            if (source[i] == '"' || source[i] == '\\') {
                text += source[i];
                continue;
            }
            // Octal: one to three digits.
            int value = 0;
            int digits = 0;
            while (digits < 3 && i < source.size() && OctalDigit(source[i]) >= 0) {
                value = value * 8 + OctalDigit(source[i]);
                ++digits;
                ++i;
            }
            if (digits == 0 || value > 0xFF)
                return false;
            --i;
            text += static_cast<char>(value);
        }
        // The program reads each text as a C string.
        ++(*literals)[text.substr(0, text.find('\0'))];
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    orv::uistrings::Catalogue catalogue;
    std::string error;
    if (!orv::uistrings::AddSource(catalogue, text, "fuzz.tsv", error) ||
        !orv::uistrings::CheckCatalogue(catalogue, error))
        return 0;
    const std::string source = orv::uistrings::EmitTables(catalogue);

    std::map<std::string, int> expected;
    for (const auto& [locale, sections] : catalogue) {
        ++expected[locale];
        for (const auto& [sectionId, section] : sections)
            for (const auto& [id, value] : section)
                if (value)
                    ++expected[*value];
    }
    // The generated file's include line is its only other literal.
    ++expected["gui/widgets/BuiltinTableTypes.h"];
    std::map<std::string, int> written;
    if (!DecodeLiterals(source, &written) || written != expected) {
        std::fprintf(stderr, "the written tables do not hold the source's texts:\n%s\n", source.c_str());
        std::abort();
    }
    return 0;
}
