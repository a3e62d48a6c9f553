#include "gui/custompaper/PaperNameText.h"

#include <utility>

#include "core/util/PpdText.h"

namespace orv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// "<" opens a hex substring in a translation string; it is written as its own hex code.
constexpr std::string_view kEscapedLessThan = "<3C>";
// A ">" right after a hex substring would be taken as part of its end (libcups skips every ">"
// that closes one), so it is written as a hex substring too.
constexpr std::string_view kEscapedGreaterThan = "<3E>";

// One UTF-8 character at text[at]: its code point and length. False for a byte that starts no
// well-formed character (overlong forms, surrogates and values above U+10FFFF included).
bool NextCharacter(std::string_view text, size_t at, char32_t* code, size_t* length)
{
    const unsigned char first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) {
        *code = first;
        *length = 1;
        return true;
    }
    size_t count = 0;
    char32_t value = 0;
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        count = 2;
        value = first & 0x1F;
        least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        count = 3;
        value = first & 0x0F;
        least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        count = 4;
        value = first & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (text.size() - at < count) {
        return false;
    }
    for (size_t i = 1; i < count; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    *code = value;
    *length = count;
    return true;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool CanCarry(char32_t code, PpdNameEncoding encoding)
{
    switch (encoding) {
    case PpdNameEncoding::Latin1:
        return code <= 0xFF;
    case PpdNameEncoding::Utf8:
        return true;
    case PpdNameEncoding::Ascii:
        return code < 0x80;
    }
    return false;
}

// Whether the ">" at name[at] comes right after a written hex substring: after a "<", or after
// ">"s that themselves follow one. Both are single bytes that no UTF-8 sequence holds.
bool FollowsEscape(std::string_view name, size_t at)
{
    while (at > 0 && name[at - 1] == '>') {
        --at;
    }
    return at > 0 && name[at - 1] == '<';
}

// Bytes the carried character at name[at] takes in the written text.
size_t WrittenLength(std::string_view name, size_t at, char32_t code, size_t utf8Length, PpdNameEncoding encoding)
{
    if (code == '<') {
        return kEscapedLessThan.size();
    }
    if (code == '>' && FollowsEscape(name, at)) {
        return kEscapedGreaterThan.size();
    }
    return encoding == PpdNameEncoding::Utf8 ? utf8Length : 1;
}

// The written bytes of the character at name[at], and its length in *length. A character that
// cannot be written, or a byte that starts no UTF-8 character (taken alone), counts as it is.
size_t WrittenBytesAt(std::string_view name, size_t at, PpdNameEncoding encoding, size_t* length)
{
    char32_t code = 0;
    if (!NextCharacter(name, at, &code, length)) {
        *length = 1;
        return 1;
    }
    return CanCarry(code, encoding) ? WrittenLength(name, at, code, *length, encoding) : *length;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The bytes of a translation string with its hex substrings decoded as libcups decodes them: from
// a "<" followed by a hex digit, pairs of hex digits become bytes (an odd last digit is dropped),
// anything else up to the ">" is skipped, and the ">" goes too.
std::string DecodeHex(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<' || i + 1 >= text.size() || HexValue(text[i + 1]) < 0) {
            bytes += text[i++];
            continue;
        }
        ++i;
        while (i + 1 < text.size() && HexValue(text[i]) >= 0 && HexValue(text[i + 1]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
            i += 2;
        }
        while (i < text.size() && text[i] != '>') {
            ++i;
        }
        while (i < text.size() && text[i] == '>') {
            ++i;
        }
    }
    return bytes;
}

}  // namespace

PpdNameEncoding NameEncodingOfPpd(std::string_view ppdText)
{
    constexpr std::string_view kKeyword = "*LanguageEncoding:";
    size_t start = 0;
    while (start < ppdText.size()) {
        size_t end = ppdText.find('\n', start);
        end = end == std::string_view::npos ? ppdText.size() : end;
        std::string_view line = ppdText.substr(start, end - start);
        if (StartsWithNoCase(line, kKeyword)) {
            std::string_view value = SkipBlanks(line.substr(kKeyword.size()));
            while (!value.empty() && (IsBlank(value.back()) || value.back() == '\r')) {
                value.remove_suffix(1);
            }
            if (EqualsNoCase(value, "ISOLatin1")) {
                return PpdNameEncoding::Latin1;
            }
            return EqualsNoCase(value, "UTF-8") ? PpdNameEncoding::Utf8 : PpdNameEncoding::Ascii;
        }
        start = end + 1;
    }
    // libcups reads a PPD without the line as ISO-8859-1.
    return PpdNameEncoding::Latin1;
}

PpdNameEncoding NameEncodingOfPpdFile(const char* path)
{
    std::string text;
    return path != nullptr && ReadPpdText(path, false, &text, nullptr) ? NameEncodingOfPpd(text)
                                                                       : PpdNameEncoding::Latin1;
}

std::string UnwritableCharacters(std::string_view name, PpdNameEncoding encoding)
{
    std::string refused;
    for (size_t i = 0; i < name.size();) {
        char32_t code = 0;
        size_t length = 0;
        if (!NextCharacter(name, i, &code, &length)) {
            return std::string(name);
        }
        const std::string_view character = name.substr(i, length);
        if (!CanCarry(code, encoding) && refused.find(character) == std::string::npos) {
            refused.append(character);
        }
        i += length;
    }
    return refused;
}

bool EncodePaperName(std::string_view name, PpdNameEncoding encoding, std::string* written)
{
    std::string out;
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < name.size();) {
        char32_t code = 0;
        size_t length = 0;
        if (!NextCharacter(name, i, &code, &length) || !CanCarry(code, encoding)) {
            return false;
        }
        if (code == '<') {
            out += kEscapedLessThan;
        } else if (code == '>' && FollowsEscape(name, i)) {
            out += kEscapedGreaterThan;
        } else if (encoding == PpdNameEncoding::Utf8) {
            out.append(name.substr(i, length));
        } else {
            out += static_cast<char>(static_cast<unsigned char>(code));
        }
        i += length;
    }
    *written = std::move(out);
    return true;
}

std::string DecodeTranslationString(std::string_view written, PpdNameEncoding encoding)
{
    const std::string bytes = DecodeHex(written);
    std::string name;
    name.reserve(bytes.size() * 2);
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            name += static_cast<char>(byte);
            ++i;
        } else if (encoding == PpdNameEncoding::Latin1) {
            AppendUtf8(name, byte);
            ++i;
        } else if (encoding == PpdNameEncoding::Utf8) {
            char32_t code = 0;
            size_t length = 0;
            if (NextCharacter(bytes, i, &code, &length)) {
                name.append(bytes, i, length);
                i += length;
            } else {
                AppendUtf8(name, kReplacement);
                ++i;
            }
        } else {
            AppendUtf8(name, kReplacement);
            ++i;
        }
    }
    return name;
}

size_t PaperNameTextBytes(std::string_view name, PpdNameEncoding encoding)
{
    size_t written = 0;
    for (size_t i = 0; i < name.size();) {
        size_t length = 0;
        written += WrittenBytesAt(name, i, encoding, &length);
        i += length;
    }
    return written > name.size() ? written : name.size();
}

size_t PaperNamePrefixFitting(std::string_view name, PpdNameEncoding encoding, size_t maxBytes)
{
    size_t written = 0;
    size_t i = 0;
    while (i < name.size()) {
        size_t length = 0;
        const size_t nextWritten = written + WrittenBytesAt(name, i, encoding, &length);
        const size_t nextEnd = i + length;
        if ((nextWritten > nextEnd ? nextWritten : nextEnd) > maxBytes) {
            break;
        }
        written = nextWritten;
        i = nextEnd;
    }
    return i;
}

}  // namespace orv
