/*
 * Flattens each PPD libcups has read into one ordered list of statements and compares the two
 * lists position by position. The list holds attributes in file order, then options with their
 * choices, then constraints, then paper sizes. The "*Default" attributes and the option defaults
 * of the written keywords are left out, so a rewritten default alone never counts as a difference.
 * The first position where the entries differ, or where one list has already ended, names the
 * statement in the error.
 */
#include "platform/companion/PpdStatements.h"

#include <vector>

// libcups marks its PPD functions deprecated; they are still how a PPD is read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orvcompanion {

namespace {

// libcups leaves a choice's code or an attribute's value null when there is none; it compares as
// "" here, and a std::string built from nullptr would be undefined.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

// The keyword must match a written name in the same letter case, so "*DefaultTONERSAVE" is kept
// when only "TonerSave" was written.
bool IsWritten(const std::string& keyword, const Defaults& written)
{
    for (const auto& [name, choice] : written) {
        if (name == keyword) {
            return true;
        }
    }
    return false;
}

// One statement as libcups keeps it: what it is, and the fields that tell it from another.
struct Statement {
    std::string what;
    std::vector<std::string> fields;
    bool operator==(const Statement& other) const { return what == other.what && fields == other.fields; }
};

std::vector<Statement> Statements(ppd_file_t* ppd, const Defaults& written)
{
    std::vector<Statement> statements;
    for (int i = 0; i < ppd->num_attrs; ++i) {
        const ppd_attr_t* attr = ppd->attrs[i];
        const std::string name = attr->name;
        // The 7 characters are "Default": "DefaultDuplex" gives "Duplex" and is dropped only when
        // "Duplex" was written.
        if (name.compare(0, 7, "Default") == 0 && IsWritten(name.substr(7), written)) {
            continue;
        }
        statements.push_back({"*" + name, {attr->spec, attr->text, Text(attr->value)}});
    }
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd)) {
        // A written option keeps its text, UI type, section and order in the comparison; only its
        // default choice is blanked.
        const bool set = IsWritten(option->keyword, written);
        statements.push_back({std::string("option ") + option->keyword,
                              {option->text, std::to_string(option->ui), std::to_string(option->section),
                               std::to_string(option->order), set ? "" : option->defchoice}});
        for (int c = 0; c < option->num_choices; ++c) {
            const ppd_choice_t& choice = option->choices[c];
            statements.push_back(
                {std::string("choice ") + option->keyword + " " + choice.choice, {choice.text, Text(choice.code)}});
        }
    }
    for (int i = 0; i < ppd->num_consts; ++i) {
        const ppd_const_t& c = ppd->consts[i];
        statements.push_back({"*UIConstraints", {c.option1, c.choice1, c.option2, c.choice2}});
    }
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& s = ppd->sizes[i];
        statements.push_back({std::string("paper ") + s.name,
                              {std::to_string(s.width), std::to_string(s.length), std::to_string(s.left),
                               std::to_string(s.bottom), std::to_string(s.right), std::to_string(s.top)}});
    }
    return statements;
}

}  // namespace

bool HasSameStatementsBesides(ppd_file_t* before, ppd_file_t* after, const Defaults& written, std::string* error)
{
    const std::vector<Statement> old = Statements(before, written);
    const std::vector<Statement> now = Statements(after, written);
    // The loop runs to the longer list's length, so an extra or missing statement at the end is a
    // difference too.
    for (size_t i = 0; i < old.size() || i < now.size(); ++i) {
        if (i >= old.size() || i >= now.size() || !(old[i] == now[i])) {
            // Named as the PPD that would be sent has it.
            const std::string& what = i < now.size() ? now[i].what : old[i].what;
            *error = "setting the defaults would change what libcups reads from the queue's PPD at \"" + what + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace orvcompanion
