/*
 * Turns fuzz input bytes into a file descriptor: the bytes are written to an anonymous memory
 * file, which is then rewound so that a reader sees them from the start.
 */
#include "FuzzBytes.h"

#include <sys/mman.h>
#include <unistd.h>

namespace orvfuzz {

int BytesFd(const uint8_t* data, size_t size)
{
    int fd = memfd_create("orv-fuzz-input", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t done = 0;
    while (done < size) {
        // The loop repeats because writes may be partial; a zero or failed write closes the file
        // and gives -1.
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace orvfuzz
