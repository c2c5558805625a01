#pragma once
// Files the kernel keeps from being replaced whatever their permission bits
// say (immutable, append-only), for tests of what a save can find out first.

#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The reason a test that needs such files gives for its skip.
constexpr const char* kNeedsFileFlags =
    "immutable and append-only files need CAP_LINUX_IMMUTABLE on a file system that has them";

// Gives a file or folder the flags (FS_IMMUTABLE_FL, FS_APPEND_FL) for the
// scope and takes them off again, so that the test's folder can be removed.
// Locked() is false when this process may not set them.
class ScopedFileFlags {
public:
    ScopedFileFlags(const std::string& path, int flags) : path_(path) { locked_ = Set(flags); }
    ~ScopedFileFlags() {
        if (locked_) Set(0);
    }
    ScopedFileFlags(const ScopedFileFlags&) = delete;
    ScopedFileFlags& operator=(const ScopedFileFlags&) = delete;

    bool Locked() const { return locked_; }

private:
    bool Set(int flags) const {
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int now = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
        now = (now & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | flags;
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
        close(fd);
        return ok;
    }

    std::string path_;
    bool locked_ = false;
};

// The locks of one test step, taken off together when it goes: declared after
// the step's folder, so that they go first.
class FileLocks {
public:
    // Gives the path the flags until the locks go; false when this process may not.
    bool Lock(const std::string& path, int flags = FS_IMMUTABLE_FL) {
        locks_.push_back(std::make_unique<ScopedFileFlags>(path, flags));
        return locks_.back()->Locked();
    }

private:
    std::vector<std::unique_ptr<ScopedFileFlags>> locks_;
};

// The cases of a table that this process could not make: the test runs every
// other case, and its skip at the end names those left out and why.
class CasesNotMade {
public:
    void Add(const char* name) { names_ += (names_.empty() ? "" : "; ") + std::string(name); }
    bool Empty() const { return names_.empty(); }
    std::string Said() const { return "not run: " + names_ + " (" + kNeedsFileFlags + ")"; }

private:
    std::string names_;
};
