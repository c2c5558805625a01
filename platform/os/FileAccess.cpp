/*
 * Wraps a POSIX file descriptor for the counted-reference base: Open releases whatever the object
 * held, turns the mode into open flags, refuses folders and attaches a heap Handle whose deleter
 * closes the descriptor. Every other method first asks Fd, which gives -1 when nothing is
 * attached, so a closed object fails with -1 or false. Read and Write loop until the whole size is
 * done, retrying calls cut short by a signal.
 */
#include "platform/os/FileAccess.h"

#include "platform/os/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CENWU_IMPLEMENT_CLASS(FileAccess, u"CenWu_MingLingJi.FileAccess")

namespace {
struct Handle {
    int fd;
};
}  // namespace

bool FileAccess::Open(const Text& path, OpenMode mode, bool ownerOnly) {
    // Releasing first means a failed Open leaves the object closed rather than still holding the
    // previous file.
    Release();
    if (path.IsEmpty()) return false;
    int flags = O_CLOEXEC;
    switch (mode) {
        case kRead: flags |= O_RDONLY; break;
        case kWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case kReadWrite: flags |= O_RDWR | O_CREAT; break;
        case kAppend: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
        default: return false;
    }
    int fd = open(NativePath(path).c_str(), flags, ownerOnly ? 0600 : 0666);
    if (fd < 0) return false;
    struct stat st {};
    // A folder can be opened read-only, so fstat catches it here and the descriptor is closed
    // before returning false.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return false;
    }
    Attach(new Handle{fd}, [](void* r) {
        auto* h = static_cast<Handle*>(r);
        close(h->fd);
        delete h;
    });
    return true;
}

int FileAccess::Fd() const {
    auto* h = static_cast<Handle*>(Resource());
    return h ? h->fd : -1;
}

int FileAccess::Read(void* buffer, int size) {
    int fd = Fd();
    if (fd < 0 || size < 0 || (!buffer && size > 0)) return -1;
    int total = 0;
    while (total < size) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + total, size_t(size - total));
        if (n < 0 && errno == EINTR) continue;
        // A failure after some bytes reports the bytes already read: asking 100, getting 40 and
        // then an error returns 40.
        if (n < 0) return total > 0 ? total : -1;
        if (n == 0) break;
        total += int(n);
    }
    return total;
}

bool FileAccess::Read(ByteBlock& out, int size) {
    out.Clear();
    if (size < 0) return false;
    // The block is sized for the request and then cut to what arrived: asking 4096 of a 10-byte
    // file leaves 10 bytes.
    out.Resize(size);
    int n = Read(out.Data(), size);
    if (n < 0) {
        out.Clear();
        return false;
    }
    out.Resize(n);
    return true;
}

int FileAccess::Write(const void* data, int size) {
    int fd = Fd();
    if (fd < 0 || size < 0 || (!data && size > 0)) return -1;
    int total = 0;
    while (total < size) {
        ssize_t n = write(fd, static_cast<const char*>(data) + total, size_t(size - total));
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 counts as a failure, so the loop cannot spin forever.
        if (n <= 0) return total > 0 ? total : -1;
        total += int(n);
    }
    return total;
}

int64_t FileAccess::Seek(int64_t offset, int whence) {
    int fd = Fd();
    if (fd < 0 || whence < 0 || whence > 2) return -1;
    off_t r = lseek(fd, static_cast<off_t>(offset), whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t FileAccess::Size() const {
    int fd = Fd();
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool FileAccess::Flush() {
    int fd = Fd();
    return fd >= 0 && fsync(fd) == 0;
}
