/*
 * Shared fixture helpers for the Output page tests. They build a queue PPD from the sample PPD,
 * rewriting its installed-option defaults and, if asked, pointing it at a model variant that has
 * been compiled from the sample model's edited JSON source. They then start a fake CUPS system and
 * the test app over that PPD, find the page's controls by id, and drive them through GTK signals,
 * pumping events after each action. Combo rows are read back as item data and as built-in image
 * ids. Start builds cups before app because app is built over cups' table, and TearDown frees them
 * in the reverse order.
 */
#include "gui/windows/output-page/OutputPageSupport.h"

#include "gui/kit/GuiActions.h"
#include "gui/widgets/BuiltinTables.h"
#include "support/WholeFile.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <fstream>

namespace outputtest {

namespace {

constexpr const char kUtilityLine[] = "*OrvalenAttr Utility: \"OrvUtility\"\n";

// Only the first match is replaced. On a miss the ASSERT fails the test and returns early, so the
// text is left as it was.
void ReplaceOnce(std::string* text, const std::string& from, const std::string& to)
{
    const size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << "no \"" << from << "\" in the sample PPD";
    text->replace(at, from.size(), to);
}

}  // namespace

const Installed& ColourOptions()
{
    // A function-local static, built on the first call; every caller gets the same object by
    // reference.
    static const Installed options = {
        {"OptionFinisher", "FN350"}, {"OptionPuncher", "Installed"}, {"OptionHDD", "Installed"}};
    return options;
}

nlohmann::json RawSection(std::vector<long long> words)
{
    return nlohmann::json{{"raw", words}};
}

void AllowEverySortMode(nlohmann::json& model)
{
    // Papers, custom and long paper limits, media, sources and source groups.
    const int kTraySections[] = {20, 21, 22, 24, 26, 75};
    // Recurses through the whole section. Any object holding a "words" array of exactly six
    // entries gets the low six bits of its second word set, so 0x40 becomes 0x7F. Arrays of any
    // other length are left alone.
    std::function<void(nlohmann::json&)> widen = [&](nlohmann::json& node) {
        if (node.is_object()) {
            auto words = node.find("words");
            if (words != node.end() && words->is_array() && words->size() == 6) {
                (*words)[1] = (*words)[1].get<long long>() | 0x3F;
            }
        }
        // is_structured is true for arrays as well as objects, so records nested inside arrays are
        // reached too.
        if (node.is_structured()) {
            for (nlohmann::json& child : node) {
                widen(child);
            }
        }
    };
    // Only sections whose id is in kTraySections are widened; every other section stays as it was.
    for (nlohmann::json& section : model["sections"]) {
        if (std::find(std::begin(kTraySections), std::end(kTraySections), section["id"].get<int>()) !=
            std::end(kTraySections)) {
            widen(section);
        }
    }
}

void CompileModelVariant(const std::string& dataDir, const std::string& sampleModel, const std::string& name,
                         const ModelVariant& variant)
{
    const std::map<int, nlohmann::json>& sections = variant.sections;
    std::ifstream in(std::string(ORV_SAMPLE_MODEL_SOURCE_DIR) + sampleModel + ".json");
    nlohmann::json model = nlohmann::json::parse(in);
    nlohmann::json& list = model["sections"];
    // For each id, the first section carrying that id is removed. A non-null replacement is then
    // appended with its id put back, so it moves to the end of the list. An id the model lacks is
    // simply added, and a null value only removes.
    for (const auto& [id, section] : sections) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)["id"] == id) {
                list.erase(it);
                break;
            }
        }
        if (!section.is_null()) {
            nlohmann::json replaced = section;
            replaced["id"] = id;
            list.push_back(replaced);
        }
    }
    // The edit runs after the section replacements, so it sees the model as already changed.
    if (variant.edit) {
        variant.edit(model);
    }
    const std::string source = dataDir + name + ".json";
    // The temporary stream is flushed and closed at the end of this statement, so the compiler
    // reads the complete file.
    std::ofstream(source) << model.dump(1);
    const std::string command = std::string("'") + ORV_SPC_COMPILE + "' '" + source + "' '" + dataDir + name + ".pcsp'";
    const int status = std::system(command.c_str());
    // Success means the command exited normally with status 0; the failure message shows the
    // command that was run.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

void OutputPageTest::TearDown()
{
    // The app goes first because it was built over the table that cups owns.
    app.reset();
    cups.reset();
}

std::string OutputPageTest::QueuePpd(const std::string& model, const std::string& fileName, const Installed& installed,
                                     const std::string& modelFile)
{
    std::string text = orvtest::ReadWholeFile(setuptest::WriteSamplePpd(ppds, model, fileName, kUtilityLine));
    // For each pair, the rest of the "*Default<keyword>: " line is replaced by the choice, so
    // "*DefaultOptionHDD: NotInstalled" becomes "*DefaultOptionHDD: Installed". A keyword that is
    // missing fails the test without stopping it.
    for (const auto& [keyword, choice] : installed) {
        const std::string line = "*Default" + keyword + ": ";
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos) {
            text.replace(at, text.find('\n', at) - at, line + choice);
        }
    }
    // The PPD's quoted "<model>.pcsp" is swapped for the given file name.
    if (!modelFile.empty()) {
        ReplaceOnce(&text, "\"" + model + ".pcsp\"", "\"" + modelFile + "\"");
    }
    return ppds.WriteFile(fileName, text);
}

void OutputPageTest::Start(std::vector<setuptest::FakeDest> dests)
{
    cups = std::make_unique<setuptest::FakeCups>(std::move(dests));
    // Each ASSERT returns at its first failure. Activate and Pump then run the page's handlers
    // before the test starts.
    ASSERT_NE(cups->Table()->handle, nullptr);
    app = std::make_unique<guitest::TestApp>(*cups->Table());
    ASSERT_NE(app->Start(), 0);
    ASSERT_NE(Info(), nullptr) << "the queue loads";
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->IsPageShown(), 0);
    Page()->Activate();
    guitest::Pump();
}

void OutputPageTest::StartQueue(const std::string& model, const Installed& installed, const std::string& modelFile)
{
    // A queue with collation among its job defaults (as a save of collated copies leaves it): the
    // page opens with collated copies, as the PPD's own default has them.
    Start({{"queue", QueuePpd(model, "queue.ppd", installed, modelFile), {{"Collate", "true"}}}});
}

void OutputPageTest::StartVariant(const std::string& model, const Installed& installed, const ModelVariant& variant)
{
    // The variant is written into the install tree's data directory, and the queue's PPD is
    // pointed at VARIANT.pcsp.
    CompileModelVariant(tree.DataDir(), model, "VARIANT", variant);
    StartQueue(model, installed, "VARIANT.pcsp");
}

CTabOutput* OutputPageTest::Page() const
{
    // This is null when the output tab is not a CTabOutput.
    return dynamic_cast<CTabOutput*>(Win()->GetTabs()->GetPage(CMainTabs::PAGE_OUTPUT));
}

xWidget* OutputPageTest::Control(int id) const
{
    // A missing control is a non-fatal failure that returns null; Widget, Shown and Sensitive turn
    // it into nullptr or false.
    xWidget* control = orvgui::FindControl(Page()->GetGtkWidget(), id, Page());
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

xComboBox* OutputPageTest::Combo(int id) const
{
    return dynamic_cast<xComboBox*>(Control(id));
}

GtkWidget* OutputPageTest::Widget(int id) const
{
    xWidget* control = Control(id);
    return control != nullptr ? control->GetGtkWidget() : nullptr;
}

bool OutputPageTest::Shown(int id) const
{
    GtkWidget* widget = Widget(id);
    return widget != nullptr && GTK_WIDGET_VISIBLE(widget);
}

bool OutputPageTest::Sensitive(int id) const
{
    GtkWidget* widget = Widget(id);
    return widget != nullptr && GTK_WIDGET_SENSITIVE(widget);
}

void OutputPageTest::SetCopies(double value)
{
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget(IDC_OUTPUT_COPIES)), value);
    guitest::Pump();
}

void OutputPageTest::Click(int id)
{
    // An insensitive control fails the test, because a user could not press it either.
    ASSERT_TRUE(Sensitive(id)) << "a user cannot click control " << id;
    gtk_button_clicked(GTK_BUTTON(Widget(id)));
    guitest::Pump();
}

void OutputPageTest::Choose(int id, long value)
{
    xComboBox* combo = Combo(id);
    ASSERT_NE(combo, nullptr);
    // Rows carry their value as pointer-sized integer data, so the value is cast through intptr_t
    // to match: value 2 is looked up as pointer 0x2.
    const int row = combo->FindItemData(reinterpret_cast<gpointer>(static_cast<intptr_t>(value)));
    ASSERT_GE(row, 0) << "combo " << id << " has no row of value " << value;
    ASSERT_TRUE(Sensitive(id));
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo->GetGtkWidget()), row);
    guitest::Pump();
}

std::vector<long> OutputPageTest::RowValues(int id) const
{
    std::vector<long> values;
    xComboBox* combo = Combo(id);
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        values.push_back(static_cast<long>(reinterpret_cast<intptr_t>(combo->GetItemData(i))));
    }
    return values;
}

std::vector<int> OutputPageTest::RowImages(int id) const
{
    std::vector<int> images;
    xComboBox* combo = Combo(id);
    GtkTreeModel* model = combo != nullptr ? GTK_TREE_MODEL(combo->GetStore()) : nullptr;
    GtkTreeIter iter;
    for (gboolean ok = model != nullptr && gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter)) {
        GdkPixbuf* pixbuf = nullptr;
        // Reading an object column adds a reference to the pixbuf; it is released below.
        gtk_tree_model_get(model, &iter, LIST_COLUMN_PIXBUF, &pixbuf, -1);
        // Starts at 0 when there is no picture and -1 when there is one. The search below stops at
        // the first built-in id whose cached pixbuf is the same object.
        int image = pixbuf == nullptr ? 0 : -1;
        // The built-in pictures are cached, so a row holds the very pixbuf of its image id. The
        // page's pictures: sort 2100.., staple 2300.., punch 2320.., output tray 2340...
        const std::pair<int, int> ranges[] = {{2100, 2105}, {2300, 2307}, {2320, 2329}, {2340, 2345}};
        for (const auto& [first, last] : ranges) {
            for (int candidate = first; pixbuf != nullptr && candidate <= last && image < 0; ++candidate) {
                if (GetBuiltinImage(static_cast<unsigned short>(candidate)) == pixbuf) {
                    image = candidate;
                }
            }
        }
        if (pixbuf != nullptr) {
            g_object_unref(pixbuf);
        }
        images.push_back(image);
    }
    return images;
}

OutputPageTest::Rows OutputPageTest::SortedRows(int id) const
{
    const std::vector<long> values = RowValues(id);
    const std::vector<int> images = RowImages(id);
    Rows rows;
    // Only as many rows as both lists hold are paired. std::sort orders them by value, then by
    // image id.
    for (size_t i = 0; i < values.size() && i < images.size(); ++i) {
        rows.emplace_back(values[i], images[i]);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

long OutputPageTest::SelectedValue(int id) const
{
    xComboBox* combo = Combo(id);
    // No combo and no selected row both give -1.
    if (combo == nullptr || combo->GetCurSel() < 0) {
        return -1;
    }
    return static_cast<long>(reinterpret_cast<intptr_t>(combo->GetCurSelData()));
}

}  // namespace outputtest
