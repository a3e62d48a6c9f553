// The resource text files (".RCT"): any bytes as a model's resource file, read as the settings
// program reads it, then every key of the built-in tables looked up through it as the program looks
// its texts up. Many texts are printf formats the program fills with the arguments its own text
// reads, so a replacement the lookup hands out must read arguments of the same kinds in the same
// order: that is checked against the C library's own reading of both formats, independently of
// the lookup's check.
#include "gui/widgets/BuiltinTableTypes.h"
#include "gui/widgets/BuiltinTables.h"
#include "gui/widgets/RctFile.h"
#include "gui/widgets/UiTextLookup.h"

#include <printf.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// What a conversion takes from the argument list, as va_arg reads it: char and short are passed as
// int and float as double, so those read the same argument.
enum class ArgKind { Int, Long, LongLong, Double, LongDouble, String, WideString, Pointer, WritesThrough, Other };

ArgKind KindOf(int type)
{
    if ((type & PA_FLAG_PTR) != 0)
        return ArgKind::WritesThrough;  // %n and its sizes store through the argument
    switch (type & ~PA_FLAG_MASK) {
    case PA_INT:
        if ((type & PA_FLAG_LONG_LONG) != 0)
            return ArgKind::LongLong;
        return (type & PA_FLAG_LONG) != 0 ? ArgKind::Long : ArgKind::Int;
    case PA_CHAR:
    case PA_WCHAR:
        return ArgKind::Int;
    case PA_FLOAT:
        return ArgKind::Double;
    case PA_DOUBLE:
        return (type & PA_FLAG_LONG_DOUBLE) != 0 ? ArgKind::LongDouble : ArgKind::Double;
    case PA_STRING:
        return ArgKind::String;
    case PA_WSTRING:
        return ArgKind::WideString;
    case PA_POINTER:
        return ArgKind::Pointer;
    default:
        return ArgKind::Other;
    }
}

// The arguments the C library's printf reads for a format, in order; none for NULL.
std::vector<ArgKind> ArgumentsRead(const char* pszFormat)
{
    std::vector<ArgKind> kinds;
    if (pszFormat == nullptr)
        return kinds;
    const size_t count = parse_printf_format(pszFormat, 0, nullptr);
    std::vector<int> types(count);
    parse_printf_format(pszFormat, types.size(), types.data());
    for (int type : types)
        kinds.push_back(KindOf(type));
    return kinds;
}

struct FileCloser {
    void operator()(FILE* pFile) const { std::fclose(pFile); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fmemopen wants a buffer of at least one byte; the reader stops at the given size.
    std::vector<char> bytes(data, data + size);
    bytes.push_back('\0');
    std::unique_ptr<FILE, FileCloser> file(fmemopen(bytes.data(), size, "r"));
    if (!file && size > 0)
        return 0;
    CRctFile rct(nullptr);
    if (file)
        rct.Parse(file.get());

    for (int l = 0; l < g_nBuiltinLocales; ++l) {
        const tagBUILTINLOCALE& locale = g_BuiltinLocales[l];
        for (int s = 0; s < locale.nCount; ++s) {
            const tagBUILTINSECTION& section = locale.pSections[s];
            for (int i = 0; i < section.nCount; ++i) {
                const WORD wID = section.pItems[i].wID;
                const char* pszText = LookupUiText(&rct, nullptr, section.wID, wID);
                const char* pszBuiltin = GetBuiltinString(section.wID, wID);
                if (pszText != pszBuiltin && ArgumentsRead(pszText) != ArgumentsRead(pszBuiltin)) {
                    std::fprintf(stderr, "key (%u, %u): resource text \"%s\" reads other arguments than \"%s\"\n",
                                 static_cast<unsigned>(section.wID), static_cast<unsigned>(wID), pszText,
                                 pszBuiltin != nullptr ? pszBuiltin : "(no text)");
                    std::abort();
                }
            }
        }
    }
    return 0;
}
