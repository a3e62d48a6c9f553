// Compares the package's compression library with JBIG-KIT's own `pbmtojbg -q` on the same text
// page bitmaps (rendered by Ghostscript; one also with a halftoned grey figure), measured in the
// same run, for the geometry of each sample model (data/models/*.json): bands of the model's
// height, each band one JBIG image per plane in the model's stripes, with its option byte.
//
// The library is driven as the renderer drives it: one call per band (more when a call encodes
// fewer rows), the rows of a band that cannot be encoded counted raw. The size reference is
// pbmtojbg -q over the same bands, one file a band, with its own defaults; beside it pbmtojbg85
// (JBIG-KIT's T.85 encoder, whose bytes the library reproduces) with the library's options in
// the model's stripes (the library's bytes should equal them), and pbmtojbg -q on the whole
// page. Target: the library's bytes at most 1.03 times pbmtojbg -q's on the same bands; the run
// exits 1 when a page misses it and then names the bands that cost most above the reference.
// The library's processor time is printed beside pbmtojbg -q's on the whole page (one process,
// start-up and reading the file included), without a target.
//
//   orv-compress-benchmark [--lib PATH] [--repeat N] [--keep DIR]
#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/ModelBands.h"
#include "platform/compress/CompressParams.h"

extern char** environ;

namespace {

struct Bitmap {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<BYTE> bits;  // rows of (width + 7) / 8 bytes, bit 7 leftmost, set = black
    size_t RowBytes() const { return (width + 7) / 8; }
};

struct PageCase {
    const char* name;
    int dpi;
    int pointSize;
    bool withGreyImage;  // a halftoned grey gradient beside the text, as a report with a figure
};

// A page of running text in a proportional font, as an office document prints.
std::string TextPagePostScript(int pointSize, bool withGreyImage)
{
    static const char* const kWords[] = {
        "printer", "driver",  "page",   "band",    "plane", "raster", "compression", "the",  "of",
        "and",     "quality", "toner",  "duplex",  "paper", "tray",   "settings",    "a",    "to",
        "is",      "colour",  "screen", "dither",  "job",   "queue",  "document",    "with", "for",
        "report",  "figure",  "table",  "summary", "in",    "on",     "results",     "which"};
    const size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    std::ostringstream ps;
    ps << "%!PS\n/Times-Roman findfont " << pointSize << " scalefont setfont\n";
    unsigned seed = 12345;
    const int lineHeight = pointSize + pointSize / 4;
    for (int y = 800; y > 50; y -= lineHeight) {
        ps << "60 " << y << " moveto (";
        int length = 0;
        while (length < 90 * 11 / pointSize) {
            seed = seed * 1103515245u + 12345u;
            const char* word = kWords[(seed >> 16) % kWordCount];
            ps << word << ' ';
            length += static_cast<int>(std::strlen(word)) + 1;
        }
        ps << ") show\n";
    }
    if (withGreyImage) {
        // A 256-step grey ramp, 8 x 3 inches, that Ghostscript screens to black and white.
        ps << "gsave 1 setgray 60 300 576 216 rectfill 60 300 translate 576 216 scale\n"
           << "256 1 8 [256 0 0 1 0 0] {<";
        for (int i = 0; i < 256; ++i) {
            static const char kHex[] = "0123456789abcdef";
            ps << kHex[i >> 4] << kHex[i & 15];
        }
        ps << ">} image grestore\n";
    }
    ps << "showpage\n";
    return ps.str();
}

int RunProgram(const std::vector<std::string>& args, double* cpuSeconds)
{
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return -1;
    }
    if (cpuSeconds != nullptr) {
        *cpuSeconds =
            usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the next header number of a PBM file, skipping white space and comment lines.
bool ReadPbmNumber(std::istream& in, unsigned& value)
{
    int c = in.get();
    while (c == '#' || std::isspace(c)) {
        if (c == '#') {
            while (c != '\n' && c != EOF) {
                c = in.get();
            }
        }
        c = in.get();
    }
    if (!std::isdigit(c)) {
        return false;
    }
    unsigned long number = 0;
    while (std::isdigit(c) && number < 1000000) {
        number = number * 10 + static_cast<unsigned>(c - '0');
        c = in.get();
    }
    value = static_cast<unsigned>(number);
    return std::isspace(c) && number < 1000000;  // one white space byte ends the last number
}

bool ReadPbm(const std::string& path, Bitmap& bitmap)
{
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '4') {
        return false;
    }
    if (!ReadPbmNumber(in, bitmap.width) || !ReadPbmNumber(in, bitmap.height) || bitmap.width == 0 ||
        bitmap.height == 0) {
        return false;
    }
    bitmap.bits.resize(bitmap.RowBytes() * bitmap.height);
    in.read(reinterpret_cast<char*>(bitmap.bits.data()), static_cast<std::streamsize>(bitmap.bits.size()));
    return static_cast<bool>(in);
}

size_t FileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

// The page cut into the model's bands, one PBM file a band, as pbmtojbg takes them.
std::vector<std::string> WriteBands(const Bitmap& page, unsigned bandRows, const std::string& base)
{
    std::vector<std::string> paths;
    for (unsigned top = 0, n = 0; top < page.height; top += bandRows, ++n) {
        const unsigned rows = std::min(bandRows, page.height - top);
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "-b%04u.pbm", n);
        paths.push_back(base + suffix);
        std::ofstream out(paths.back(), std::ios::binary);
        out << "P4\n" << page.width << " " << rows << "\n";
        out.write(reinterpret_cast<const char*>(page.bits.data() + top * page.RowBytes()),
                  static_cast<std::streamsize>(rows * page.RowBytes()));
    }
    return paths;
}

// A JBIG-KIT program over every band file: the bytes of each band, and the processor time and
// wall time of all the runs. False when a run fails.
bool CompressBands(const std::vector<std::string>& program, const std::vector<std::string>& bands,
                   std::vector<size_t>* bytes, double* cpuMs, double* wallMs)
{
    bytes->clear();
    *cpuMs = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& band : bands) {
        std::vector<std::string> args = program;
        args.push_back(band);
        args.push_back(band + ".jbg");
        double cpu = 0;
        if (RunProgram(args, &cpu) != 0) {
            std::fprintf(stderr, "%s failed on %s\n", program[0].c_str(), band.c_str());
            return false;
        }
        *cpuMs += cpu * 1000.0;
        bytes->push_back(FileSize(band + ".jbg"));
    }
    *wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

// pbmtojbg85 with what the library makes of the model's option byte and stripes: the template
// (two-line or three-line), typical prediction, and the adaptive template pixel's reach (fixed: 0;
// wide: 127; otherwise 8). pbmtojbg85's own defaults differ (its reach is 127).
std::vector<std::string> Jbg85Arguments(const benchgeometry::ModelGeometry& model)
{
    int options = 0;
    if (model.option & COMPRESS_OPT_TWO_LINE_TEMPLATE) {
        options |= 64;  // LRLTWO
    }
    if (model.option & COMPRESS_OPT_TYPICAL_PREDICTION) {
        options |= 8;  // TPBON
    }
    const int reach = (model.option & COMPRESS_OPT_FIXED_TEMPLATE)  ? 0
                      : (model.option & COMPRESS_OPT_WIDE_TEMPLATE) ? 127
                                                                    : 8;
    const unsigned stripe = model.stripeRows != 0 ? model.stripeRows : model.bandRows;
    return {"pbmtojbg85", "-p", std::to_string(options), "-m", std::to_string(reach), "-s", std::to_string(stripe)};
}

size_t Sum(const std::vector<size_t>& values)
{
    size_t total = 0;
    for (size_t v : values) {
        total += v;
    }
    return total;
}

// The library's bytes may be at most this many times JBIG-KIT's on the same bands.
constexpr double kSizeTarget = 1.03;

double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::string libPath = ORV_COMPRESS_LIB_PATH;
    int repeat = 5;
    std::string keepDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lib" && i + 1 < argc) {
            libPath = argv[++i];
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--keep" && i + 1 < argc) {
            keepDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--lib PATH] [--repeat N] [--keep DIR]\n", argv[0]);
            return 2;
        }
    }

    std::vector<benchgeometry::ModelGeometry> models(2);
    if (!benchgeometry::ReadModelGeometry(ORV_SOURCE_DIR, "GC7350", &models[0]) ||
        !benchgeometry::ReadModelGeometry(ORV_SOURCE_DIR, "GM4150", &models[1])) {
        return 1;
    }

    void* handle = dlopen(libPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto compress = handle != nullptr ? reinterpret_cast<PFNCOMPRESS>(dlsym(handle, "COMPRESS")) : nullptr;
    if (compress == nullptr) {
        std::fprintf(stderr, "cannot bind COMPRESS from %s: %s\n", libPath.c_str(), dlerror());
        return 1;
    }

    std::string dir = keepDir;
    if (dir.empty()) {
        char pattern[] = "/tmp/orv-compress-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = pattern;
    } else {
        mkdir(dir.c_str(), 0755);
    }

    const PageCase cases[] = {
        {"text 11pt", 600, 11, false},
        {"text 8pt", 600, 8, false},
        {"text 11pt", 1200, 11, false},
        {"text+grey", 600, 11, true},
    };

    std::printf("Target: the library's bytes at most %.2f x pbmtojbg -q's on the same bands (size ratio).\n",
                kSizeTarget);
    for (const benchgeometry::ModelGeometry& m : models) {
        std::printf(
            "  %s: bands of %u rows, %s, option byte %u (data/models/%s.json)\n", m.model.c_str(), m.bandRows,
            m.stripeRows != 0 ? ("stripes of " + std::to_string(m.stripeRows) + " rows").c_str() : "one stripe a band",
            m.option, m.model.c_str());
    }
    std::printf("\n%-10s %5s %-7s %10s %10s %10s %10s | %6s %6s | %8s %8s %6s | %s\n", "page", "dpi", "model",
                "lib bytes", "jbg bands", "jbg85 same", "jbg page", "size", "t85", "lib cpu", "page cpu", "cpu",
                "size target");
    bool missed = false;
    int pageNo = 0;
    for (const PageCase& pc : cases) {
        ++pageNo;
        const std::string base = dir + "/page" + std::to_string(pageNo);
        std::ofstream(base + ".ps") << TextPagePostScript(pc.pointSize, pc.withGreyImage);
        const std::vector<std::string> gs = {"gs",
                                             "-q",
                                             "-dSAFER",
                                             "-dBATCH",
                                             "-dNOPAUSE",
                                             "-sDEVICE=pbmraw",
                                             "-r" + std::to_string(pc.dpi),
                                             "-sPAPERSIZE=a4",
                                             "-dFIXEDMEDIA",
                                             "-sOutputFile=" + base + ".pbm",
                                             base + ".ps"};
        Bitmap page;
        if (RunProgram(gs, nullptr) != 0 || !ReadPbm(base + ".pbm", page)) {
            std::fprintf(stderr, "cannot render %s.ps with Ghostscript\n", base.c_str());
            return 1;
        }
        // The whole page in one image, as pbmtojbg takes a page: the time reference (one process).
        std::vector<double> pageCpu;
        size_t pageBytes = 0;
        for (int r = 0; r < repeat; ++r) {
            double cpu = 0;
            if (RunProgram({"pbmtojbg", "-q", base + ".pbm", base + ".jbg"}, &cpu) != 0) {
                std::fprintf(stderr, "pbmtojbg -q failed on %s.pbm\n", base.c_str());
                return 1;
            }
            pageCpu.push_back(cpu * 1000.0);
            pageBytes = FileSize(base + ".jbg");
        }

        for (const benchgeometry::ModelGeometry& model : models) {
            const std::string bandBase = base + "-" + model.model;
            const std::vector<std::string> bandFiles = WriteBands(page, model.bandRows, bandBase);
            // The same bands through JBIG-KIT: pbmtojbg -q with its own defaults (the reference),
            // and pbmtojbg85, the T.85 encoder whose bytes the library reproduces, in the model's
            // stripes.
            std::vector<size_t> refBands, t85Bands;
            double refCpuMs = 0, refWallMs = 0, t85CpuMs = 0, t85WallMs = 0;
            if (!CompressBands({"pbmtojbg", "-q"}, bandFiles, &refBands, &refCpuMs, &refWallMs) ||
                !CompressBands(Jbg85Arguments(model), bandFiles, &t85Bands, &t85CpuMs, &t85WallMs)) {
                return 1;
            }

            std::vector<BYTE> output;
            std::vector<BYTE> workRows;
            std::vector<double> libCpu;
            std::vector<size_t> libBands;
            for (int r = 0; r < repeat; ++r) {
                const double cpu0 = ProcessCpuMs();
                libBands = benchgeometry::CompressPage(compress, page.bits.data(), page.width, page.height, model,
                                                       output, workRows);
                libCpu.push_back(ProcessCpuMs() - cpu0);
            }
            const size_t libBytes = Sum(libBands), refBytes = Sum(refBands), t85Bytes = Sum(t85Bands);
            const double sizeRatio = refBytes ? double(libBytes) / double(refBytes) : 0.0;
            const double libCpuMs = Median(libCpu), pageCpuMs = Median(pageCpu);
            const bool met = sizeRatio <= kSizeTarget;
            missed = missed || !met;
            std::printf("%-10s %5d %-7s %10zu %10zu %10zu %10zu | %6.3f %6.3f | %8.2f %8.2f %6.2f | %.3f <= %.2f %s\n",
                        pc.name, pc.dpi, model.model.c_str(), libBytes, refBytes, t85Bytes, pageBytes, sizeRatio,
                        t85Bytes ? double(libBytes) / double(t85Bytes) : 0.0, libCpuMs, pageCpuMs,
                        pageCpuMs > 0 ? libCpuMs / pageCpuMs : 0.0, sizeRatio, kSizeTarget, met ? "met" : "MISSED");
            if (!met) {
                // Where the bytes went: the bands that cost the library most above the reference.
                std::vector<size_t> order(libBands.size());
                for (size_t i = 0; i < order.size(); ++i) {
                    order[i] = i;
                }
                auto excess = [&](size_t i) {
                    return double(libBands[i]) - double(i < refBands.size() ? refBands[i] : 0);
                };
                std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return excess(a) > excess(b); });
                std::printf("    bands costing most above pbmtojbg -q (band: lib / pbmtojbg -q / pbmtojbg85 bytes):");
                for (size_t k = 0; k < std::min<size_t>(5, order.size()); ++k) {
                    const size_t i = order[k];
                    std::printf(" %zu: %zu / %zu / %zu;", i, libBands[i], i < refBands.size() ? refBands[i] : 0,
                                i < t85Bands.size() ? t85Bands[i] : 0);
                }
                std::printf("\n");
            }
        }
    }
    std::printf(
        "\nlib bytes: the package's library in the model's bands and stripes; jbg bands: pbmtojbg -q on the\n"
        "same bands (its own defaults); jbg85 same: pbmtojbg85 on the same bands with the library's options\n"
        "in the model's stripes (the same encoder: t85 should be 1);\n"
        "jbg page: pbmtojbg -q on the whole page. size = lib / jbg bands (the target); t85 = lib / jbg85 same.\n"
        "lib cpu: the library's processor time for the page (median of %d runs); page cpu: pbmtojbg -q's on\n"
        "the whole page, start-up and reading included (median of %d); cpu = lib / page (no target).\n"
        "Size target (<= %.2f): %s\n",
        repeat, repeat, kSizeTarget, missed ? "MISSED" : "met");
    if (keepDir.empty()) {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", dir.c_str());
        }
    }
    dlclose(handle);
    return missed ? 1 : 0;
}
