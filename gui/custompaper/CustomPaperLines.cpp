#include "gui/custompaper/CustomPaperLines.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/codec/PpdChoiceMark.h"
#include "core/printerinfo/MMInch.h"
#include "core/printerinfo/PaperIds.h"
#include "core/util/PpdText.h"

namespace orv {

namespace {

constexpr double kPointsPerInch = 72.0;
// The fixed margin of every custom paper's imageable area, in points.
constexpr int kMarginPoints = 12;

void AppendFixed(std::string& out, double value, int decimals)
{
    // to_chars with a precision writes what printf's "%.*f" writes in the C locale.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ec == std::errc() ? result.ptr : buffer);
}

void AppendInt(std::string& out, int value)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number of digits with an optional "." and decimals, read in the C locale, covering
// text exactly.
bool ReadNumber(std::string_view text, double* value)
{
    if (text.empty() || !IsDigit(text[0])) {
        return false;
    }
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, *value, std::chars_format::fixed);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

size_t FindNoCase(std::string_view text, std::string_view what, size_t from)
{
    for (size_t i = from; i + what.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, what.size()), what)) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The number after the last "%% ID=" past from, when it is one of a custom paper; 0 otherwise.
// The digits must follow at once (blanks aside): "-500" is no id, nor is 500 in "ID=x500".
int ReadPaperId(std::string_view line, size_t from)
{
    size_t marker = std::string_view::npos;
    for (size_t at = FindNoCase(line, kPpdChoiceIdMark, from); at != std::string_view::npos;
         at = FindNoCase(line, kPpdChoiceIdMark, at + 1)) {
        marker = at;
    }
    if (marker == std::string_view::npos) {
        return 0;
    }
    const std::string_view digits = SkipBlanks(line.substr(marker + kPpdChoiceIdMark.size()));
    long id = 0;
    size_t i = 0;
    for (; i < digits.size() && IsDigit(digits[i]); ++i) {
        id = id * 10 + (digits[i] - '0');
        if (id > kLastPpdUserPaperId) {
            return 0;  // stops before the number can overflow; too large anyway
        }
    }
    return i > 0 && IsCustomPaperId(id) ? static_cast<int>(id) : 0;
}

void CopyText(char* field, std::string_view text)
{
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

}  // namespace

std::string_view PaperLineKeyword(PaperLine kind)
{
    switch (kind) {
    // clang-format off
    case PaperLine::PageSize: return "*PageSize";
    case PaperLine::PageRegion: return "*PageRegion";
    case PaperLine::ImageableArea: return "*ImageableArea";
    case PaperLine::PaperDimension: return "*PaperDimension";
        // clang-format on
    }
    return "";
}

int PointsOfMillimetres(double millimetres)
{
    return static_cast<int>(millimetres / kMillimetresPerInch * kPointsPerInch + 0.5);
}

bool IsWritableKeyword(std::string_view keyword)
{
    if (keyword.empty() || keyword.size() > kMaxPaperText) {
        return false;
    }
    for (const char c : keyword) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

bool IsWritableName(std::string_view name)
{
    if (name.size() > kMaxPaperText) {
        return false;
    }
    for (const char c : name) {
        if (IsControl(static_cast<unsigned char>(c)) || c == ':') {
            return false;
        }
    }
    return true;
}

bool IsCustomPaperId(long id)
{
    return id >= kFirstPpdUserPaperId && id <= kLastPpdUserPaperId;
}

bool IsPaperSize(double millimetres)
{
    return std::isfinite(millimetres) && millimetres > 0.0 && millimetres <= kMaxPaperMillimetres;
}

bool IsWritablePaperSize(double millimetres)
{
    // One point (0.18 mm) is written as 0.2 mm and 0.01 in; anything smaller becomes 0 points.
    if (!IsPaperSize(millimetres) || PointsOfMillimetres(millimetres) < 1) {
        return false;
    }
    // The paper dimension is written in inches with two decimals: rounded up, a size at the upper
    // limit would read back above it (100000 mm is written 3937.01 in, 100000.05 mm).
    const double inchesWritten = std::round(millimetres / kMillimetresPerInch * 100.0) / 100.0;
    return IsPaperSize(inchesWritten * kMillimetresPerInch);
}

std::string PaperSizeText(PaperLine kind, int unit, double width, double length)
{
    // The paper dimension is always written in inches, the imageable area always in millimetres,
    // the two choices in the paper's own unit.
    const bool inches = kind == PaperLine::PaperDimension ||
                        (unit == 0 && (kind == PaperLine::PageSize || kind == PaperLine::PageRegion));
    std::string text = " ";
    AppendFixed(text, inches ? width / kMillimetresPerInch : width, inches ? 2 : 1);
    text += " x ";
    AppendFixed(text, inches ? length / kMillimetresPerInch : length, inches ? 2 : 1);
    text += inches ? " in" : " mm";
    return text;
}

size_t LongestPaperSizeText(double width, double length)
{
    // Every paper has a line in millimetres (the imageable area) and one in inches (the paper
    // dimension); its own unit adds no third form.
    const size_t millimetres = PaperSizeText(PaperLine::ImageableArea, 1, width, length).size();
    const size_t inches = PaperSizeText(PaperLine::PaperDimension, 1, width, length).size();
    return millimetres > inches ? millimetres : inches;
}

bool PaperChoiceTextsFit(std::string_view name, PpdNameEncoding encoding, double width, double length)
{
    return PaperNameTextBytes(name, encoding) + LongestPaperSizeText(width, length) <= kMaxChoiceTextBytes;
}

std::string FormatPaperLine(PaperLine kind, std::string_view keyword, std::string_view writtenName, int id, int unit,
                            double width, double length)
{
    const int widthPoints = PointsOfMillimetres(width);
    const int lengthPoints = PointsOfMillimetres(length);
    std::string line(PaperLineKeyword(kind));
    line += ' ';
    line.append(keyword);
    line += '/';
    line.append(writtenName);
    line += PaperSizeText(kind, unit, width, length);
    line += ": \"";
    switch (kind) {
    case PaperLine::PageSize:
    case PaperLine::PageRegion:
        line += "<</PageSize[";
        AppendInt(line, widthPoints);
        line += ' ';
        AppendInt(line, lengthPoints);
        line += "]/ImagingBBox null>>setpagedevice ";
        line += kPpdChoiceIdMark;
        AppendInt(line, id);
        break;
    case PaperLine::ImageableArea:
        AppendInt(line, kMarginPoints);
        line += ' ';
        AppendInt(line, kMarginPoints);
        line += ' ';
        AppendInt(line, widthPoints - kMarginPoints);
        line += ' ';
        AppendInt(line, lengthPoints - kMarginPoints);
        break;
    case PaperLine::PaperDimension:
        AppendInt(line, widthPoints);
        line += ' ';
        AppendInt(line, lengthPoints);
        break;
    }
    line += "\"\n";
    return line;
}

bool ParsePaperChoice(std::string_view line, PpdNameEncoding encoding, PaperChoice* choice)
{
    // Keyword: from the first blank to the next "/".
    const size_t firstBlank = line.find_first_of(" \t");
    if (firstBlank == std::string_view::npos) {
        return false;
    }
    const size_t keywordStart = firstBlank + 1;
    const size_t slash = line.find('/', keywordStart);
    if (slash == std::string_view::npos) {
        return false;
    }
    const std::string_view keyword = line.substr(keywordStart, slash - keywordStart);
    if (!IsWritableKeyword(keyword)) {
        return false;
    }
    // Translation: up to the ":" that ends the choice, as the PPD format has it.
    const size_t colon = line.find(':', slash + 1);
    if (colon == std::string_view::npos) {
        return false;
    }
    // Read as libcups reads it (hex substrings, the PPD's character set), so that the name is
    // what every CUPS client shows.
    const std::string translation = DecodeTranslationString(line.substr(slash + 1, colon - slash - 1), encoding);
    std::string_view rest = translation;
    // The size, read from the end: unit word, length, "x", width.
    const auto takeBlanks = [&rest]() {
        const size_t before = rest.size();
        while (!rest.empty() && IsBlank(rest.back())) {
            rest.remove_suffix(1);
        }
        return rest.size() < before;
    };
    const auto takeWord = [&rest]() {
        size_t start = rest.size();
        while (start > 0 && !IsBlank(rest[start - 1])) {
            --start;
        }
        const std::string_view word = rest.substr(start);
        rest.remove_suffix(word.size());
        return word;
    };
    takeBlanks();
    const std::string_view unitWord = takeWord();
    if (unitWord.empty() || (unitWord[0] != 'i' && unitWord[0] != 'm') || !takeBlanks()) {
        return false;
    }
    const std::string_view lengthText = takeWord();
    if (!takeBlanks() || takeWord() != "x" || !takeBlanks()) {
        return false;
    }
    const std::string_view widthText = takeWord();
    // One blank stands between the name and the width; any other blank is the name's.
    if (rest.empty()) {
        return false;
    }
    rest.remove_suffix(1);
    double width = 0.0;
    double length = 0.0;
    if (!ReadNumber(widthText, &width) || !ReadNumber(lengthText, &length)) {
        return false;
    }
    const bool inches = unitWord[0] == 'i';
    if (inches) {
        width *= kMillimetresPerInch;
        length *= kMillimetresPerInch;
    }
    if (!IsPaperSize(width) || !IsPaperSize(length)) {
        return false;
    }
    if (rest.size() > kMaxPaperText) {
        return false;
    }
    for (const char c : rest) {
        if (c == '\0' || IsControl(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    choice->keyword = keyword;
    choice->name = std::string(rest);
    choice->unit = inches ? 0 : 1;
    choice->width = width;
    choice->length = length;
    choice->id = ReadPaperId(line, colon);
    return true;
}

bool ParseCustomPaperLine(std::string_view line, PpdNameEncoding encoding, tagCUSTOMPAPER* paper)
{
    PaperChoice choice;
    if (!ParsePaperChoice(line, encoding, &choice) || choice.id == 0) {
        return false;
    }
    *paper = tagCUSTOMPAPER{};
    CopyText(paper->szKeyword, choice.keyword);
    CopyText(paper->szName, choice.name);
    paper->nID = choice.id;
    paper->nUnit = choice.unit;
    paper->dWidth = choice.width;
    paper->dLength = choice.length;
    return true;
}

bool BoundedText(const char* text, std::string_view* out)
{
    if (text == nullptr) {
        return false;
    }
    const size_t length = strnlen(text, kMaxPaperText + 1);
    if (length > kMaxPaperText) {
        return false;
    }
    *out = std::string_view(text, length);
    return true;
}

}  // namespace orv
