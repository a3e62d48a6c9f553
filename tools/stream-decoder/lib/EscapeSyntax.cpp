/*
 * Splits one escape sequence of the printer language into its parameter, group and value-letter
 * parts without giving them meaning, and formats bytes and parts for error messages. ParseEscape
 * reads forward from the ESC, filling an EscapeSequence, and on failure it fills a StreamError
 * whose offset points at the first byte that broke the grammar. The character-class helpers decide
 * which branch each byte takes. IsUelAt compares against the fixed UEL text and is tested before
 * any escape sequence is parsed.
 */
#include "tools/stream-decoder/lib/EscapeSyntax.h"

#include <cstdio>
#include <cstring>

namespace orvdecode {

namespace {

// Nine digits always fit a 32-bit value; no command of the language needs more.
constexpr int kMaxDigits = 9;

// Parameter characters are '!' to '/'. A byte after ESC outside this range can only be a
// two-character command.
bool IsParameterChar(uint8_t c)
{
    return c >= 0x21 && c <= 0x2F;
}
bool IsGroupChar(uint8_t c)
{
    return c >= 0x21 && c <= 0x7E;
}
bool IsTwoCharCommand(uint8_t c)
{
    // A byte from '0' to '~' right after ESC is a whole two-character command on its own, as in
    // "\033E".
    return c >= 0x30 && c <= 0x7E;
}
bool IsFinalLetter(uint8_t c)
{
    // Upper-case letters ('@' to '^') end a sequence, and lower-case ones ('`' to '~') combine the
    // next pair into it. The two ranges lie 0x20 apart, so one maps onto the other.
    return c >= 0x40 && c <= 0x5E;
}
bool IsCombiningLetter(uint8_t c)
{
    return c >= 0x60 && c <= 0x7E;
}

}  // namespace

std::string DescribeByte(const uint8_t* data, size_t size, size_t offset)
{
    // Offsets at or past the end are described as the end of stream, so a failure can point just
    // past the last byte.
    if (offset >= size) {
        return "end of stream";
    }
    char text[16];
    const uint8_t c = data[offset];
    // Space and control bytes are shown in hex, so ESC reads 0x1B and a space reads 0x20.
    if (c > 0x20 && c < 0x7F) {
        std::snprintf(text, sizeof(text), "'%c'", c);
    } else {
        std::snprintf(text, sizeof(text), "0x%02X", c);
    }
    return text;
}

bool IsUelAt(const uint8_t* data, size_t size, size_t offset)
{
    // Testing offset <= size first keeps size - offset from wrapping before the length check.
    return offset <= size && size - offset >= kUelLength && std::memcmp(data + offset, kUel, kUelLength) == 0;
}

bool ParseEscape(const uint8_t* data, size_t size, size_t offset, EscapeSequence& sequence, StreamError& error)
{
    // The output is reset first, so a failed parse leaves no parts from an earlier call.
    sequence = EscapeSequence{};
    sequence.offset = offset;
    size_t pos = offset + 1;
    auto fail = [&](size_t at, const std::string& expected) {
        error.offset = at;
        error.message = "escape sequence: expected " + expected + ", found " + DescribeByte(data, size, at);
        return false;
    };
    if (pos >= size) {
        return fail(pos, "a command character after ESC");
    }
    const uint8_t first = data[pos];
    if (!IsParameterChar(first)) {
        if (!IsTwoCharCommand(first)) {
            return fail(pos, "a command character after ESC");
        }
        sequence.group = static_cast<char>(first);
        sequence.end = pos + 1;
        return true;
    }
    sequence.parameter = static_cast<char>(first);
    ++pos;
    if (pos >= size || !IsGroupChar(data[pos])) {
        return fail(pos, "a group character");
    }
    sequence.group = static_cast<char>(data[pos]);
    ++pos;
    for (;;) {
        EscapePart part;
        part.offset = pos;
        bool negative = false;
        // The sign is optional for each value, so "\033*p-5X" gives -5. A sign with no digits
        // fails as a missing value.
        if (pos < size && (data[pos] == '+' || data[pos] == '-')) {
            negative = data[pos] == '-';
            ++pos;
        }
        int digits = 0;
        long value = 0;
        while (pos < size && data[pos] >= '0' && data[pos] <= '9') {
            // The digit cap is checked before each multiply, so value never passes 999999999.
            if (++digits > kMaxDigits) {
                return fail(pos, "at most 9 digits");
            }
            value = value * 10 + (data[pos] - '0');
            ++pos;
        }
        if (digits == 0) {
            return fail(pos, "a decimal value");
        }
        part.value = negative ? -value : value;
        if (pos >= size || !(IsFinalLetter(data[pos]) || IsCombiningLetter(data[pos]))) {
            return fail(pos, "a command letter");
        }
        const uint8_t letter = data[pos];
        ++pos;
        // Combined letters are stored upper case. In "\033*p0x0Y" the 'x' (0x78) becomes 'X'
        // (0x58), giving the parts X=0 and Y=0.
        part.letter = static_cast<char>(IsCombiningLetter(letter) ? letter - 0x20 : letter);
        sequence.parts.push_back(part);
        if (IsFinalLetter(letter)) {
            break;
        }
    }
    sequence.end = pos;
    return true;
}

std::string DescribePart(const EscapeSequence& sequence, const EscapePart& part)
{
    std::string text = "ESC";
    // A two-character command has no value, so only its one character is shown.
    if (sequence.parameter == 0) {
        text += sequence.group;
        return text;
    }
    text += sequence.parameter;
    text += sequence.group;
    text += std::to_string(part.value);
    text += part.letter;
    return text;
}

}  // namespace orvdecode
