/*
 * Fails the test on each GLib warning, critical or error that reaches the default handler unless a
 * live ExpectGLibLog claims it, and passes other levels to GLib's own handler. Expectations stack
 * through g_pExpected and m_pPrevious, and none of this applies until InstallGLibLogGuard runs.
 */
#include "gui/kit/GLibLogGuard.h"

#include <gtest/gtest.h>

namespace orvgui {

// Declared outside the anonymous namespace so that the handler below can call it before its
// definition.
bool ClaimExpected(GLogLevelFlags level, const char* pszMessage);

namespace {

// The innermost expectation; expectations nest like scopes.
ExpectGLibLog* g_pExpected = nullptr;

const char* LevelName(GLogLevelFlags level)
{
    if (level & G_LOG_LEVEL_ERROR) {
        return "ERROR";
    }
    if (level & G_LOG_LEVEL_CRITICAL) {
        return "CRITICAL";
    }
    return "WARNING";
}

void FailingLogHandler(const gchar* pszDomain, GLogLevelFlags level, const gchar* pszMessage, gpointer)
{
    const GLogLevelFlags kFailing =
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    if (!(level & kFailing)) {
        g_log_default_handler(pszDomain, level, pszMessage, nullptr);
        return;
    }
    if (ClaimExpected(level, pszMessage)) {
        return;
    }
    ADD_FAILURE() << (pszDomain != nullptr ? pszDomain : "(no domain)") << "-" << LevelName(level) << ": "
                  << (pszMessage != nullptr ? pszMessage : "(null)");
}

}  // namespace

bool ClaimExpected(GLogLevelFlags level, const char* pszMessage)
{
    // Walks from the innermost expectation outward. The first one whose level bits overlap and
    // whose text is a substring takes the message, so a message counts only once. A null message
    // never matches.
    for (ExpectGLibLog* p = g_pExpected; p != nullptr; p = p->m_pPrevious) {
        if ((level & p->m_level) && pszMessage != nullptr &&
            std::string(pszMessage).find(p->m_text) != std::string::npos) {
            ++p->m_nCount;
            return true;
        }
    }
    return false;
}

void InstallGLibLogGuard()
{
    g_log_set_default_handler(FailingLogHandler, nullptr);
}

ExpectGLibLog::ExpectGLibLog(GLogLevelFlags level, std::string text)
    : m_level(level), m_text(std::move(text)), m_pPrevious(g_pExpected)
{
    g_pExpected = this;
}

// Restores the outer expectation, so expectations must end in reverse order of creation, as scopes
// do.
ExpectGLibLog::~ExpectGLibLog()
{
    g_pExpected = m_pPrevious;
    EXPECT_GT(m_nCount, 0) << "expected a GLib message containing \"" << m_text << "\"";
}

}  // namespace orvgui
