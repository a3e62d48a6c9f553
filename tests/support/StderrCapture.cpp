/*
 * Redirects descriptor 2 to a file, either in an owned temporary directory or at a given path, and
 * puts the saved descriptor back on Take or destruction.
 */
#include "support/StderrCapture.h"

#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvtest {

StderrCapture::StderrCapture()
{
    m_dir.emplace();
    m_path = *m_dir / "stderr.txt";
    Start();
}

StderrCapture::StderrCapture(const std::string& path) : m_path(path)
{
    Start();
}

StderrCapture::~StderrCapture()
{
    Restore();
}

void StderrCapture::Start()
{
    // Flushing first keeps text buffered before the redirect out of the captured file.
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0) << m_path;
    if (fd < 0)
        return;
    dup2(fd, STDERR_FILENO);
    close(fd);
}

std::string StderrCapture::Take()
{
    Restore();
    return ReadWholeFile(m_path);
}

void StderrCapture::Restore()
{
    // m_saved becomes -1 after the first restore, so Take followed by the destructor restores only
    // once.
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
}

}  // namespace orvtest
