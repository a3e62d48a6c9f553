// The four PPD lines of one custom paper: written and read with the C locale's numbers, so that a
// decimal comma of the user's locale never reaches the PPD.
#pragma once

#include <string>
#include <string_view>

#include "gui/custompaper/CustomPaperPpd.h"
#include "gui/custompaper/PaperNameText.h"

namespace orv {

// No paper is longer than this; it also keeps the point values far inside an int.
inline constexpr double kMaxPaperMillimetres = 100000.0;
// Longest keyword or name a tagCUSTOMPAPER holds, without its terminating NUL.
inline constexpr size_t kMaxPaperText = sizeof(tagCUSTOMPAPER::szName) - 1;
// Longest choice text (the name and the size) a line may carry. libcups keeps 80 bytes of a
// translation string (its strict reading and cupstestppd refuse the whole PPD from 82 on), and its
// conversion from ISO-8859-1 stops at 79 bytes of UTF-8; within 79 both the written text and what
// libcups makes of it arrive whole.
inline constexpr size_t kMaxChoiceTextBytes = 79;

enum class PaperLine { PageSize, PageRegion, ImageableArea, PaperDimension };

// The line's main keyword, such as "*PageSize".
std::string_view PaperLineKeyword(PaperLine kind);

// Points of a length in millimetres: the integer part of mm / 25.4 x 72 + 0.5.
int PointsOfMillimetres(double millimetres);

// What may be written: a keyword of 1..127 bytes of printable ASCII without blanks, "/" or ":";
// a name of at most 127 bytes without control characters or ":"; an id of a custom paper; a size
// above 0 and at most kMaxPaperMillimetres.
bool IsWritableKeyword(std::string_view keyword);
bool IsWritableName(std::string_view name);
bool IsCustomPaperId(long id);
bool IsPaperSize(double millimetres);
// A paper size the lines can carry: one of IsPaperSize that is at least one point, so that no
// number written of it (points, millimetres with one decimal, inches with two) is 0 and the paper
// reads back.
bool IsWritablePaperSize(double millimetres);

// The size part of a choice text as the line of that kind writes it: " 100.0 x 150.0 mm", in
// inches with two decimals (" 3.94 x 5.91 in") for the paper dimension and, with unit 0, for the
// page size and page region.
std::string PaperSizeText(PaperLine kind, int unit, double width, double length);

// The longest size part any of a paper's four lines carries.
size_t LongestPaperSizeText(double width, double length);

// Whether the choice texts of all four lines of a paper fit kMaxChoiceTextBytes, both as written
// and as libcups shows them.
bool PaperChoiceTextsFit(std::string_view name, PpdNameEncoding encoding, double width, double length);

// One line with its line feed; nUnit 0 writes the page-size and page-region lines in inches.
// writtenName is the name as EncodePaperName writes it. The arguments must have passed the checks
// above.
std::string FormatPaperLine(PaperLine kind, std::string_view keyword, std::string_view writtenName, int id, int unit,
                            double width, double length);

// A choice of a paper's line as the reader and the remover both see it.
struct PaperChoice {
    std::string_view keyword;  // the choice keyword, within the line
    std::string name;          // the display name in UTF-8, as libcups shows it
    int unit;                  // 0 inches, 1 millimetres
    double width;              // millimetres
    double length;             // millimetres
    int id;                    // the custom paper id of a "%% ID=" after the choice, else 0
};

// Reads the choice of a line "<main keyword> K/T: ..." (any main keyword). K is the text from the
// line's first blank to the next "/" and must be a writable keyword. T, the translation string,
// runs to the next ":" and must end in the size: blanks, width, blanks, "x", blanks, length, blanks
// and a unit word whose first letter is "i" (inches) or "m" (millimetres); the numbers are digits
// with an optional "." and decimals. The name is what comes before the one blank ahead of the
// width, decoded from the encoding; it must be at most kMaxPaperText bytes without control
// characters. False when the line is no such choice.
bool ParsePaperChoice(std::string_view line, PpdNameEncoding encoding, PaperChoice* choice);

// Reads a line of a page-size option as a custom paper: a choice as above with a custom paper id;
// false when it is not one.
bool ParseCustomPaperLine(std::string_view line, PpdNameEncoding encoding, tagCUSTOMPAPER* paper);

// The text of a C string of at most kMaxPaperText bytes, reading no more than one byte past that
// bound (a record's 128-byte field need not hold a NUL); false for NULL or a longer string.
bool BoundedText(const char* text, std::string_view* out);

}  // namespace orv
