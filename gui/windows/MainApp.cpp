#include "gui/windows/MainApp.h"

#include "gui/setup/CompanionProgram.h"
#include "gui/setup/DriverQueues.h"
#include "gui/setup/LoopWait.h"
#include "gui/windows/MainWin.h"

#include <cstdio>

#include <clocale>
#include <cstring>

namespace {

constexpr int kCentreOfScreen = 1;  // GTK_WIN_POS_CENTER

}  // namespace

CMainApp::CMainApp() : m_CupsFunc{}, m_GsFunc{}, m_bGsLoaded(0) {}

CMainApp::~CMainApp()
{
    delete m_pMainWindow;
    m_pMainWindow = nullptr;
    SetWaitIndicator(nullptr);
}

int CMainApp::BindCupsLibrary()
{
    return LoadCupsLibrary(&m_CupsFunc);
}

int CMainApp::OnInit()
{
    if (xApp::OnInit() == 0) {
        return 0;
    }
    // GTK took the user's locale for everything; numbers written into PPD option values and read
    // back from PPD texts must not depend on it.
    std::setlocale(LC_NUMERIC, "C");
    BindCupsLibrary();
    SetWaitIndicator(&m_busy);

    CMainWin* pWindow = new CMainWin(&m_CupsFunc);
    m_pMainWindow = pWindow;
    pWindow->OnCreate();
    pWindow->SetPosition(kCentreOfScreen);
    pWindow->ShowAll();
    // The window is drawn first; the queues, which may keep the print system busy for a while,
    // are listed once the main loop runs.
    pWindow->FillPrinterListSoon();
    return -1;
}

void CMainApp::OnExit()
{
    xApp::OnExit();
    // A request the program gave up on may still be running inside libcups, and a thread whose
    // request has ended still runs libcups's per-thread clean-up as it ends: the library goes only
    // once every such thread has been joined, else it stays with the process, which is ending.
    if (EndTaskThreads()) {
        UnloadCupsLibrary(&m_CupsFunc);
    } else {
        std::printf("libcups stays loaded: a request to the print system has not ended\n");
        std::fflush(stdout);
    }
    UnloadGhostscriptLibrary(&m_GsFunc);
}

bool CMainApp::IsOrvUtilityPPD(ppd_file_t* pPpd)
{
    return ::IsOrvUtilityPPD(&m_CupsFunc, pPpd);
}

ppd_file_t* CMainApp::OpenPrinterPPD(const char* pszName)
{
    return ::OpenPrinterPPD(&m_CupsFunc, pszName);
}

bool CMainApp::IsOrvPrinter(const char* pszName)
{
    return ::IsOrvPrinter(&m_CupsFunc, pszName);
}
