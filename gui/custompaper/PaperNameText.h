// How a custom paper's name stands in the translation strings of its PPD lines, so that libcups,
// and with it every CUPS client, shows the name exactly as the user typed it.
//
// libcups reads a translation string in two steps: a "<" followed by hex digits up to ">" becomes
// the bytes those digits spell, then the bytes are converted to UTF-8 from the character set the
// PPD's "*LanguageEncoding:" line names (ISO-8859-1 when there is none). A name is kept in UTF-8
// in the program and written the other way round: "<" as "<3C>", every other character in the
// PPD's own character set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// The character sets a name can be written in.
enum class PpdNameEncoding {
    Latin1,  // "*LanguageEncoding: ISOLatin1", or no such line: one byte per character up to U+00FF
    Utf8,    // "*LanguageEncoding: UTF-8"
    Ascii,   // any other encoding: only what every one of them reads as ASCII
};

// The encoding the PPD text's first "*LanguageEncoding:" line names.
PpdNameEncoding NameEncodingOfPpd(std::string_view ppdText);
// The same for the PPD file at path; Latin1 when it cannot be read.
PpdNameEncoding NameEncodingOfPpdFile(const char* path);

// The characters of a UTF-8 name that the encoding cannot carry, each once, in the order they first
// appear; the whole name when it is no valid UTF-8. Empty when every character can be written.
std::string UnwritableCharacters(std::string_view name, PpdNameEncoding encoding);

// The UTF-8 name as written in a translation string; false when UnwritableCharacters is not empty.
bool EncodePaperName(std::string_view name, PpdNameEncoding encoding, std::string* written);

// What libcups shows of a translation string as written, in UTF-8: hex substrings decoded, then
// converted from the encoding. Bytes that the encoding does not define (any byte above 0x7F in an
// ASCII PPD, a byte that is no UTF-8 in a UTF-8 PPD) become U+FFFD, so the result is always valid
// UTF-8.
std::string DecodeTranslationString(std::string_view written, PpdNameEncoding encoding);

// The bytes a UTF-8 name takes in a choice text: the larger of its written length and its length
// in UTF-8, which is what libcups keeps of it. A name whose characters cannot be written counts
// its UTF-8 length.
size_t PaperNameTextBytes(std::string_view name, PpdNameEncoding encoding);

// The number of leading bytes of a UTF-8 text that end on a character boundary and take at most
// maxBytes in a choice text (PaperNameTextBytes).
size_t PaperNamePrefixFitting(std::string_view name, PpdNameEncoding encoding, size_t maxBytes);

}  // namespace orv
