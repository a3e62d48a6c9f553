/*
 * Sets up, once per process, the shared ground of the fuzz targets: the first call to ScratchRoot
 * makes a temporary root, points ORVALEN_TEST_ROOT at it and copies the sample colour tables into
 * its model data directory. DataDir, WriteScratchFile and ParentJob call it first, so that
 * installed paths resolve under that root. Sample models, PPDs, the libcups table and the
 * /dev/null descriptor are cached in heap objects that are never freed. ParentJob builds a job
 * context from a private copy of a sample model and releases all of it in its destructor.
 */
#include "FuzzSupport.h"

#include "core/InstallPaths.h"
#include "core/model/SpcQuery.h"
#include "core/settings/DevModeDefaults.h"
#include "core/util/MakeDirs.h"
#include "filter/job/KeepAlive.h"
#include "filter/job/OutputSink.h"
#include "filter/frame/RendererSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

// The package's compression library, compiled into the fuzz programs.
extern "C" int COMPRESS(tagCOMPRESSPARAMS* pParams);

namespace orvfuzz {

namespace {

// This lets unique_ptr release a model that SpcLoadFile returned, using free().
struct FreeDeleter {
    void operator()(void* pv) const { std::free(pv); }
};

void CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
}

// Capability 77 view 3, signed 16 bits at byte 4, as the job context reads it.
int BandHeight(const tagSPCDATA* pData)
{
    // A failed query or a non-positive height gives 512 rows.
    BYTE record[8] = {};
    DWORD cb = sizeof record;
    if (SpcQuery(pData, SPCID_RENDERPARAMS, 0, 3, record, &cb, nullptr) != ERROR_SUCCESS)
        return 512;
    SHORT s;
    // memcpy reads the field without assuming that byte 4 is aligned for a SHORT.
    std::memcpy(&s, record + 4, sizeof s);
    return s > 0 ? s : 512;
}

}  // namespace

const std::string& ScratchRoot()
{
    static const std::string root = [] {
        char pattern[] = "/tmp/orv-fuzz-XXXXXX";
        // When mkdtemp fails, /tmp is returned as the root, and no variable, data directory or
        // cleanup is set up.
        if (mkdtemp(pattern) == nullptr)
            return std::string("/tmp");
        const std::string dir = pattern;
        // The scratch tree goes with the process that made it, not with a child of it that exits.
        // The path is kept where the exit handler finds it after the statics are gone (a pointer
        // held by the program, so never reported leaked).
        static const std::string* removeAtExit = new std::string(dir);
        // The maker's pid is taken at the first call, so forked children that run exit handlers
        // leave the tree in place.
        static const pid_t maker = getpid();
        std::atexit([] {
            if (getpid() == maker) {
                std::error_code ec;
                std::filesystem::remove_all(*removeAtExit, ec);
            }
        });
        // The variable is set before InstalledPath is asked, so that the data directory lies under
        // the scratch root.
        setenv("ORVALEN_TEST_ROOT", dir.c_str(), 1);
        std::string data = orv::InstalledPath(orv::kModelDataDir);
        MakeDirs(data.c_str(), 0755);
        for (const char* model : {"GC7350", "GM4150"})
            CopyFile(std::string(ORV_COLOR_TABLE_DIR) + "/L_" + model, data + "L_" + model);
        return dir;
    }();
    return root;
}

std::string DataDir()
{
    // Called only for its side effect, which makes the root and sets the variable.
    ScratchRoot();
    return orv::InstalledPath(orv::kModelDataDir);
}

const tagSPCDATA* SampleModel(const char* pszName)
{
    // Kept for the whole process (never destroyed), so that nothing of it counts as leaked at exit.
    static auto* models = new std::map<std::string, std::unique_ptr<tagSPCDATA, FreeDeleter>>();
    // operator[] inserts an empty slot, so a model that failed to load stays null and is loaded
    // again on the next call.
    auto& slot = (*models)[pszName];
    if (!slot)
        slot.reset(SpcLoadFile(ORV_SAMPLE_MODEL_DIR, (std::string(pszName) + ".pcsp").c_str()));
    return slot.get();
}

tagSPCDATA* CopyOfSampleModel(const char* pszName)
{
    const tagSPCDATA* model = SampleModel(pszName);
    // Loading a fresh image lets the caller change or free the copy without touching the cached
    // model.
    return model != nullptr ? SpcLoadImage(model->pbImage, model->cbImage) : nullptr;
}

tagCUPSFUNC& Cups()
{
    static tagCUPSFUNC* cups = [] {
        auto* table = new tagCUPSFUNC{};
        LoadCupsLibrary(table);
        return table;
    }();
    return *cups;
}

ppd_file_t* SamplePpd(const char* pszModel)
{
    static auto* ppds = new std::map<std::string, ppd_file_t*>();
    auto found = ppds->find(pszModel);
    if (found != ppds->end())
        return found->second;
    ppd_file_t* ppd = nullptr;
    tagCUPSFUNC& cups = Cups();
    // Unlike models, a missing PPD, or a libcups without ppdOpenFile, is cached as nullptr and not
    // retried.
    if (cups.ppdOpenFile != nullptr) {
        ppd = cups.ppdOpenFile((std::string(ORV_SAMPLE_PPD_DIR) + "/" + pszModel + ".ppd").c_str());
        if (ppd != nullptr)
            cups.ppdMarkDefaults(ppd);
    }
    (*ppds)[pszModel] = ppd;
    return ppd;
}

int NullFd()
{
    // Opened at the first call; if open fails, -1 is returned every time.
    static const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    return fd;
}

std::string WriteScratchFile(const std::string& relative, const uint8_t* data, size_t size)
{
    std::string path = ScratchRoot() + "/" + relative;
    // The path always holds a '/', because one is added after the root.
    std::string dir = path.substr(0, path.rfind('/'));
    MakeDirs(dir.c_str(), 0755);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

ParentJob::ParentJob(const char* pszModel)
{
    ScratchRoot();
    // calloc leaves every field that is not set below at zero.
    m_job = static_cast<tagJOBINFO*>(std::calloc(1, sizeof(tagJOBINFO)));
    InitJobLocks(m_job);
    m_hooks.outputFd = NullFd();
    m_job->pHooks = &m_hooks;
    m_job->pSpcData = CopyOfSampleModel(pszModel);
    // The sizes are set before SpcDevmodeService fills in the model's defaults.
    m_job->devmode.dm.dmSize = kDevmodePublicSize;
    m_job->devmode.dm.dmDriverExtra = kDevmodePrivateSize;
    // Without a model, the settings defaults and the band height stay zero.
    if (m_job->pSpcData != nullptr) {
        SpcDevmodeService(m_job->pSpcData, nullptr, &m_job->devmode, DEVMODE_SERVICE_DEFAULTS);
        m_job->iBandHeight = BandHeight(m_job->pSpcData);
    }
    m_job->compress.COMPRESS = COMPRESS;
}

ParentJob::~ParentJob()
{
    // The renderer is freed and the keep-alive thread stopped before the locks are destroyed and
    // the memory freed.
    FreeRenderer(m_job);
    StopKeepAliveThread(m_job);
    DestroyJobLocks(m_job);
    std::free(m_job->pbPlanes);
    // This is the copy from CopyOfSampleModel, which its contract frees with free().
    std::free(m_job->pSpcData);
    std::free(m_job);
}

}  // namespace orvfuzz
