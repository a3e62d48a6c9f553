// Makes the starting inputs of the fuzz targets from the package's sample files that the build
// made: seed-maker <seed directory> [PostScript documents...]. Each target gets a directory of its
// own (named as the target) holding inputs of the kind it reads, all valid, so that fuzzing starts
// from what the readers meet in a real job.
#include "FuzzSupport.h"

#include "core/settings/DevModeDefaults.h"
#include "tests/support/GzipText.h"
#include "tests/support/WholeFile.h"
#include "tools/color-table-compiler/lib/ColorTableSource.h"
#include "filter/stream/StreamReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The Monarch envelope (98.4 x 190.5 mm): the smallest paper both sample models print.
constexpr SHORT kSmallestPaper = 37;

std::string g_out;

void Write(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::string dir = g_out + "/" + target;
    std::string command = "mkdir -p '" + dir + "'";
    if (std::system(command.c_str()) != 0)
        std::exit(1);
    std::ofstream(dir + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Le32(uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

std::string RecordBytes(const DRVDEVMODE& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

DRVDEVMODE Defaults(const char* model)
{
    DRVDEVMODE record{};
    record.dm.dmSize = kDevmodePublicSize;
    record.dm.dmDriverExtra = kDevmodePrivateSize;
    SpcDevmodeService(orvfuzz::SampleModel(model), nullptr, &record, DEVMODE_SERVICE_DEFAULTS);
    return record;
}

// A P6 page with a dark diagonal band; the comment pads the stream to the wanted length parity.
std::string Page(int width, int height, bool odd, size_t prefixSize)
{
    std::string header = "P6\n# seed\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::string raster(static_cast<size_t>(width) * height * 3, '\xFF');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::abs(x - y) < 6)
                for (int c = 0; c < 3; ++c)
                    raster[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<char>(c * 60);
    if (((prefixSize + header.size() + raster.size()) & 1) != (odd ? 1u : 0u))
        header.insert(8, "s");
    return header + raster;
}

std::string DscDocument(int pages)
{
    std::ostringstream ps;
    ps << "%!PS-Adobe-3.0\n%%Pages: " << pages << "\n%%BoundingBox: 0 0 595 842\n%%EndComments\n"
       << "%%BeginProlog\n/box { newpath 100 100 moveto 40 0 rlineto 0 exch rlineto -40 0 rlineto closepath fill } "
          "bind def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
    for (int k = 1; k <= pages; ++k)
        ps << "%%Page: " << k << " " << k << "\nsave\n" << 20 * k << " box\nrestore\nshowpage\n";
    ps << "%%Trailer\n%%EOF\n";
    return ps.str();
}

// The rows of a user-interface text source whose section is one of sections (comments kept), so
// that a starting input holds a few keys of every locale rather than the whole table.
std::string SourceRows(const std::string& source, const std::vector<std::string>& sections)
{
    std::istringstream in(source);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        const std::string section =
            tab == std::string::npos ? "" : line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        if (line.empty() || line[0] == '#' || std::find(sections.begin(), sections.end(), section) != sections.end())
            out += line + "\n";
    }
    return out;
}

std::vector<std::string> DirectoryNames(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A colour table of the colour model's kind cut down to one resolution and one colour LUT, so that
// it fits the target's input bound (the full one is some 370 KB, mostly LUTs).
constexpr char kSmallColourTableSource[] = R"({
  "gray_weights": [30, 59, 11],
  "resolutions": [{"code": 2, "dots": [1, 1], "dot_gain": 0.14}],
  "screens": {
    "min_tile": 16,
    "toner_save_coverage": 0.6,
    "planes": {"cyan": [5, 1], "magenta": [1, 5], "yellow": [5, 0], "black": [4, 4], "mono": [4, 4]}
  },
  "colour": {
    "gamma": 1.8, "gray_balance": [1.0, 0.88, 0.85], "black_start": 0.3, "black_power": 1.5,
    "black_max": 1.0, "ucr": 0.85, "ink_limit": 2.8,
    "luts": [{"mode": 2}]
  }
})";

void WriteColourTableSeeds()
{
    Write("color_table", "L_GM4150", orvtest::ReadWholeFile(orvfuzz::DataDir() + "L_GM4150"));
    std::string error;
    const std::vector<ctc::TableEntry> entries = ctc::CompileColorTableSource(kSmallColourTableSource, &error);
    const std::vector<uint8_t> bytes = ctc::WriteColorTable(entries, &error);
    if (entries.empty() || bytes.empty()) {
        std::fprintf(stderr, "small colour table: %s\n", error.c_str());
        std::exit(1);
    }
    Write("color_table", "L_small-colour", std::string(bytes.begin(), bytes.end()));
}

// The resource text files: the package's own, and one that replaces texts the program uses as
// formats (with the same conversions), the percent signs that are no conversions included.
void WriteResourceTextSeeds()
{
    for (const std::string& locale : DirectoryNames(ORV_RESOURCE_DIR))
        for (const std::string& file : DirectoryNames(std::string(ORV_RESOURCE_DIR) + "/" + locale))
            Write("rct_file", locale + "-" + file,
                  orvtest::ReadWholeFile(std::string(ORV_RESOURCE_DIR) + "/" + locale + "/" + file));
    Write("rct_file", "formats.RCT",
          "; Replacements of formatted texts.\n[string]\n3041=Paper (%s, %s) is in no tray.\n"
          "3054=%d.%02d%s\n3240=%\n4451=(%d to %d %%)\n[dlg850]\nDialogInfo=Zoom\n874=(25 to 400 %)\n");
}

// The user-interface text sources: every locale's rows of a few sections, the formatted texts of
// section 0 among them.
void WriteUiStringSeeds()
{
    const std::vector<std::vector<std::string>> picks = {{"850"}, {"100", "150"}, {"650", "700"}};
    int n = 0;
    for (const std::vector<std::string>& sections : picks) {
        std::string source;
        for (const std::string& file : DirectoryNames(ORV_UI_STRINGS_DIR))
            source += SourceRows(orvtest::ReadWholeFile(std::string(ORV_UI_STRINGS_DIR) + "/" + file), sections);
        Write("ui_strings", "sections-" + std::to_string(++n) + ".tsv", source);
    }
    Write("ui_strings", "formats.tsv",
          "# Formats and escapes.\nen\t0\t3052\t%s %s\\nVersion \\x22%s\\x22\nen\t0\t3054\t%d.%02d%s\n"
          "en\t0\t3240\t%\nen\t0\t9\nja\t0\t3052\t%s %s\\n\xe7\x89\x88 \\x22%s\\x22\n"
          "ja\t0\t3054\t%d.%02d%s\nja\t0\t3240\t%\nja\t0\t9\n");
}

// A queue's PPD as small as libcups reads it, with an option that has no default line, a default
// line with CRLF ending and a quoted default value.
constexpr char kSmallPpd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageEncoding: ISOLatin1\n"
    "*OpenUI *Duplex/Two-Sided: PickOne\n*DefaultDuplex: None\n*Duplex None/Off: \"\"\n"
    "*Duplex DuplexNoTumble/Long Edge: \"\"\n*CloseUI: *Duplex\n"
    "*OpenUI *TonerSave/Toner Save: Boolean\r\n*TonerSave False/Off: \"\"\r\n*TonerSave True/On: \"\"\r\n"
    "*CloseUI: *TonerSave\r\n"
    "*OpenUI *Staple/Staple: PickOne\n*DefaultStaple: \"None\"\n*Staple None/Off: \"\"\n"
    "*Staple TopLeft/Top Left: \"\"\n*CloseUI: *Staple\n";

// Keywords that differ only in letter case, which libcups keeps apart: two options and an attribute
// that reads like a default line.
constexpr char kLetterCasePpd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageEncoding: ISOLatin1\n"
    "*DEFAULTTONERSAVE: False\n*OpenUI *TonerSave/Toner Save: Boolean\n*DefaultTonerSave: False\n"
    "*TonerSave False/Off: \"\"\n*TonerSave True/On: \"\"\n*CloseUI: *TonerSave\n"
    "*OpenUI *TONERSAVE/Toner Save Too: PickOne\n*DefaultTONERSAVE: On\n*TONERSAVE Off/Off: \"\"\n"
    "*TONERSAVE On/On: \"\"\n*CloseUI: *TONERSAVE\n*defaultDuplex: None\n"
    "*OpenUI *Duplex/Two-Sided: PickOne\n*Duplex None/Off: \"\"\n*Duplex DuplexTumble/Short Edge: \"\"\n"
    "*CloseUI: *Duplex\n*UIConstraints: *TonerSave True *Duplex DuplexTumble\n";

// The papers a user asks for in the custom paper dialog, one field a line: keyword, name, id, unit
// (0 inches), width and length in millimetres.
constexpr const char* kPaperRequests[] = {
    "userpaper459\nPostcard\n459\n1\n100\n148\n",
    "userpaper460\n4 x 6 in\n460\n0\n101.6\n152.4\n",
    "userpaper32767\nLabel <62> \xe9t\xe9 \"wide\"\n32767\n1\n62.05\n29\n",
    "k\n\n457\n1\n0.1\n100000\n",
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed directory> [PostScript documents...]\n", argv[0]);
        return 2;
    }
    g_out = argv[1];
    orvfuzz::ScratchRoot();
    const char* models[] = {"GC7350", "GM4150", "GM1000"};

    for (const char* model : models) {
        const tagSPCDATA* data = orvfuzz::SampleModel(model);
        if (data == nullptr)
            return 1;
        Write("model_data", std::string(model) + ".pcsp",
              std::string(reinterpret_cast<const char*>(data->pbImage), data->cbImage));
        DRVDEVMODE record = Defaults(model);
        const std::string header = Le32(16) + Le32(kDevmodeSignature) + Le32(1) + Le32(1232);
        Write("saved_settings", std::string(model) + ".dm", header + RecordBytes(record));
        // A record with secure print and the texts the job type page fills.
        record.priv.dmJobSpool = 6;
        std::strcpy(record.priv.dmJobName, "Quarterly report");
        std::strcpy(record.priv.dmDeptCode, "4711");
        std::strcpy(record.priv.dmMailBox_UserID, "box7");
        std::strcpy(record.priv.dmPassword, "1234");
        record.priv.dmUseDeptCode = 1;
        Write("saved_settings", std::string(model) + "-texts.dm", header + RecordBytes(record));
    }
    for (const char* model : {"GC7350", "GM4150"}) {
        // The pipe target picks the colour model for inputs of odd length.
        const bool colour = std::strcmp(model, "GC7350") == 0;
        // The smallest paper keeps each page's bands, and so each run, short.
        DRVDEVMODE record = Defaults(model);
        record.dm.dmPaperSize = kSmallestPaper;
        const std::string settings = "DM" + Le32(14) + std::string(8, '\0') + RecordBytes(record);
        const std::string stream = settings + Page(32, 24, colour, settings.size());
        Write("pipe_stream", std::string(model) + ".bin", stream);
        // The printer stream the parent makes of it, for the stream decoder.
        orvfuzz::ParentJob job(model);
        static char title[] = "seed";
        static char user[] = "seed";
        job->pszTitle = title;
        job->pszUser = user;
        const std::string printed = g_out + "/printed-" + model + ".tmp";
        const int out = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = orvfuzz::BytesFd(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
        job.hooks().outputFd = out;
        RunBackend(job.get(), in);
        close(in);
        close(out);
        Write("stream_decoder", std::string(model) + ".prn", orvtest::ReadWholeFile(printed));
        unlink(printed.c_str());
    }
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        name = name.substr(name.rfind('/') + 1);
        Write("page_pass", name, orvtest::ReadWholeFile(argv[i]));
    }
    for (int pages : {1, 3, 7})
        Write("page_pass", "dsc-" + std::to_string(pages) + ".ps", DscDocument(pages));
    const char* optionStrings[] = {
        "media=A4 sides=two-sided-long-edge copies=3 Collate=true",
        "number-up=4 orientation-requested=4 ColorModel=Gray",
        "media=Letter PageSize=Legal MediaType=Thick InputSlot=Tray2 OutputBin=Upper",
        "BookletUnit=On Poster=2x2 Resolution=1200dpi TonerSave=True",
        "fit-to-page=true scaling=150 page-ranges=1-3 job-sheets=none",
        "'media=A4,Tray1' \"sides=one-sided\" Staple=TopLeft Punch=2Hole",
    };
    int n = 0;
    for (const char* text : optionStrings)
        Write("cups_options", "options-" + std::to_string(++n) + ".txt", text);
    for (const char* model : {"GC7350", "GM4150", "GM1000"}) {
        const std::string ppd = orvtest::ReadWholeFile(std::string(ORV_SAMPLE_PPD_DIR) + "/" + model + ".ppd");
        Write("custom_paper_ppd", std::string(model) + ".ppd", ppd);
        Write("ppd_defaults", std::string(model) + ".ppd", ppd);
    }
    Write("ppd_defaults", "small.ppd", kSmallPpd);
    Write("ppd_defaults", "letter-case.ppd", kLetterCasePpd);
    // libcups inflates a gzip-compressed PPD as it reads it; in stored blocks its lines stay
    // visible to a rewrite of the bytes.
    Write("ppd_defaults", "small.ppd.gz", orvtest::GzipText(kSmallPpd));
    Write("ppd_defaults", "letter-case-stored.ppd.gz", orvtest::GzipText(kLetterCasePpd, 0));
    n = 0;
    for (const char* request : kPaperRequests)
        Write("custom_paper_writer", "paper-" + std::to_string(++n) + ".txt", request);
    WriteColourTableSeeds();
    WriteResourceTextSeeds();
    WriteUiStringSeeds();
    std::ofstream(g_out + "/.made") << "seeds\n";
    return 0;
}
