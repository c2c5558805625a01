#include "platform/os/Files.h"

#include "platform/core/Utf16Units.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string NativePath(const Text& path) { return path.ToUtf8(); }

Text PathFromNative(const std::string& native) { return Text::FromUtf8(native); }

bool IsNativePathText(const Text& path) {
    const int n = path.Length();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i) {
        char16_t c = path[i];
        if (c == 0) return false;
        if (IsSurrogatePairAt(path.View(), static_cast<size_t>(i))) ++i;
        else if (IsSurrogate(c)) return false;
    }
    return true;
}

bool PathExists(const Text& path) {
    if (path.IsEmpty()) return false;
    struct stat st {};
    return stat(NativePath(path).c_str(), &st) == 0;
}

bool IsDirectory(const Text& path) {
    if (path.IsEmpty()) return false;
    struct stat st {};
    return stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryTree(const Text& path, bool ownerOnly) {
    std::string p = NativePath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty()) return false;
    mode_t mode = ownerOnly ? 0700 : 0777;
    // Walk down from the root, creating what is missing.
    for (size_t pos = 1; pos <= p.size(); ++pos) {
        if (pos != p.size() && p[pos] != '/') continue;
        std::string part = p.substr(0, pos);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            struct stat st {};
            if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        }
    }
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFileW(const Text& path) {
    if (path.IsEmpty()) return false;
    std::string p = NativePath(path);
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(p.c_str()) == 0;
}

bool ReadWholeFile(const Text& path, ByteBlock& out, int64_t maxBytes) {
    out.Clear();
    if (path.IsEmpty()) return false;
    int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const int64_t limit = std::min<int64_t>(maxBytes, INT_MAX);
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || st.st_size > limit) {
        close(fd);
        return false;
    }
    auto& bytes = out.Bytes();
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || int64_t(bytes.size()) + n > limit) {
            close(fd);
            out.Clear();
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    close(fd);
    return true;
}

namespace {

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes this program's temporary files of one target ("<prefix><pid>-<n>")
// whose process no longer runs: a write killed half-way leaves its file, and
// nothing else would ever remove it. Those of running processes (this one's
// included) may still be written and stay.
void RemoveStaleTemporaries(const std::string& folder, const std::string& entryFolder, const std::string& prefix) {
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    const pid_t self = getpid();
    while (const dirent* e = readdir(d)) {
        std::string_view rest = e->d_name;
        if (rest.size() <= prefix.size() || rest.substr(0, prefix.size()) != prefix) continue;
        rest.remove_prefix(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1)))
            continue;
        long long pid = 0;
        if (std::from_chars(rest.data(), rest.data() + dash, pid).ec != std::errc() || pid <= 0 || pid > INT_MAX ||
            pid == self)
            continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.push_back(entryFolder + e->d_name);
    }
    closedir(d);
    for (const std::string& path : stale) unlink(path.c_str());
}

}  // namespace

namespace {

// Where a replacement goes: the name that holds the bytes, the temporary
// files' prefix beside it, and the mode the replacement takes.
struct ReplaceTarget {
    std::string path;
    std::string folder;       // "." or the folder with its "/"
    std::string entryFolder;  // "" or the folder with its "/"
    std::string entryPrefix;  // ".<name>.tmp-"
    bool replacing = false;
    mode_t keepMode = 0;
};

// Follows links at the end of the path (a link to a link too; a relative one
// from its own folder) to the name that holds the bytes, so that a replacement
// keeps the link. With ownLinksOnly a link of another owner is not followed:
// someone else's link in the folder must not steer a private file elsewhere.
// False on a loop, an unreadable link or a refused one.
bool FollowFinalLinks(std::string& path, bool ownLinksOnly, bool& linked) {
    linked = false;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;  // a new file
        if (!S_ISLNK(st.st_mode)) return true;
        if (ownLinksOnly && st.st_uid != geteuid()) return false;
        char to[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), to, sizeof to);
        if (n <= 0 || size_t(n) >= sizeof to) return false;
        std::string next(to, size_t(n));
        const size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = std::move(next);
        linked = true;
    }
    return false;
}

// What WriteFileAtomic and AtomicFileWriter::Open check before they write.
// A private file (ownerOnly) never replaces a file of another owner, and is
// tightened to the owner's bits only where it is not reached through a link:
// a linked file's mode is its owner's business.
bool PrepareReplace(const Text& path, bool ownerOnly, ReplaceTarget& out) {
    // A path the file system would read differently (cut at U+0000) would put
    // the bytes into another file and report success.
    if (!IsNativePathText(path)) return false;
    std::string target = NativePath(path);
    bool linked = false;
    if (target.back() == '/' || !FollowFinalLinks(target, ownerOnly, linked) || target.back() == '/') return false;
    size_t slash = target.rfind('/');
    out.folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A hidden name, so that folder listings never show a half-written file;
    // shortened so that it stays within the file system's name limit.
    if (name.size() > 200) name.resize(200);
    out.entryFolder = slash == std::string::npos ? std::string() : out.folder;
    out.entryPrefix = "." + name + ".tmp-";
    out.replacing = false;
    out.keepMode = 0;
    struct stat st {};
    if (lstat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        if (ownerOnly && st.st_uid != geteuid()) return false;
        out.replacing = true;
        out.keepMode = st.st_mode & 07777;
        if (ownerOnly && !linked) out.keepMode &= 0700;
    }
    out.path = std::move(target);
    return true;
}

}  // namespace

namespace {

// Makes a fresh file "<prefix><pid>-<n>" (O_EXCL, so never an existing one);
// the descriptor, or -1 with nothing made.
int MakeTemporary(const std::string& prefix, mode_t mode, std::string& made) {
    // The kernel applies the umask to a new file's mode (changing the umask
    // here would race with other threads).
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = prefix + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Whether the file or folder carries a flag under which the kernel refuses to
// replace or remove its names (immutable, append-only), which no permission
// bit shows and root does not pass either. Unknown counts as none: the write
// itself then says.
bool RefusesChanges(const std::string& path, bool folder) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC |
                                          (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    int flags = 0;
    const bool refuses = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    close(fd);
    return refuses;
}

// Whether the name is covered by a mount of its own. A bind mount from the
// folder's own file system shares its device number, so the mounts are
// compared: the file is the root of one, or on another than its folder.
// Unknown counts as not: the write itself then says.
bool MountedOverItsName(const std::string& path, const std::string& folder) {
    struct statx file {}, dir {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &file) != 0 ||
        statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &dir) != 0)
        return false;
    if (file.stx_attributes_mask & file.stx_attributes & STATX_ATTR_MOUNT_ROOT) return true;
    return (file.stx_mask & dir.stx_mask & STATX_MNT_ID) && file.stx_mnt_id != dir.stx_mnt_id;
}

// Whether a file can be made in the folder ("." or one ending in "/") as a
// write makes its temporary file, and renamed there: it is made and removed.
bool FolderTakesFiles(const std::string& folder, const std::string& entryFolder) {
    // An append-only folder takes the file but would keep it: asked first.
    if (RefusesChanges(folder, true)) return false;
    const std::string prefix = entryFolder + ".cenwu-probe.tmp-";
    RemoveStaleTemporaries(folder, entryFolder, ".cenwu-probe.tmp-");
    std::string made;
    const int fd = MakeTemporary(prefix, 0600, made);
    if (fd < 0) return false;
    close(fd);
    return unlink(made.c_str()) == 0;
}

}  // namespace

bool CanReplaceFile(const Text& path, bool ownerOnly) {
    ReplaceTarget target;
    if (!PrepareReplace(path, ownerOnly, target) || !FolderTakesFiles(target.folder, target.entryFolder)) return false;
    if (!target.replacing) return true;
    // The rename's own conditions on the name it replaces.
    struct stat file {}, folder {};
    if (lstat(target.path.c_str(), &file) != 0 || stat(target.folder.c_str(), &folder) != 0) return false;
    // A file mounted over its name cannot be renamed over.
    if (file.st_dev != folder.st_dev || MountedOverItsName(target.path, target.folder)) return false;
    // In a sticky folder only the file's or the folder's owner may replace it (or root).
    const uid_t self = geteuid();
    if ((folder.st_mode & S_ISVTX) && self != 0 && file.st_uid != self && folder.st_uid != self) return false;
    return !RefusesChanges(target.path, false);
}

bool CanAddFileToFolder(const Text& folder) {
    if (!IsNativePathText(folder)) return false;
    std::string p = NativePath(folder);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // Missing folders would be made in the nearest existing one above them;
    // anything else at a name (a dangling link, a file) is in the way.
    struct stat st {};
    while (lstat(p.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        const size_t slash = p.rfind('/');
        p = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : p.substr(0, slash);
    }
    if (stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (p.back() != '/') p += '/';
    return FolderTakesFiles(p, p);
}

bool AtomicFileWriter::Open(const Text& path, bool ownerOnly) {
    Abandon();
    failed_ = false;
    ReplaceTarget target;
    // An append-only folder would take the temporary file and keep it for good.
    if (!PrepareReplace(path, ownerOnly, target) || RefusesChanges(target.folder, true)) return false;
    RemoveStaleTemporaries(target.folder, target.entryFolder, target.entryPrefix);
    std::string tmpl;
    const int fd = MakeTemporary(target.entryFolder + target.entryPrefix, ownerOnly ? 0600 : 0666, tmpl);
    if (fd < 0) return false;
    fd_ = fd;
    written_ = writeOutStart_ = 0;
    temp_ = tmpl;
    target_ = target.path;
    if (target.replacing && fchmod(fd, target.keepMode) != 0) {
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (data && size > 0 && !WriteAll(fd_, static_cast<const uint8_t*>(data), size)) failed_ = true;
    written_ += size;
    return !failed_;
}

void AtomicFileWriter::StartWriteOut() {
    if (fd_ < 0 || failed_ || written_ == writeOutStart_) return;
    // Advice only: a file system without it syncs everything at Commit.
    sync_file_range(fd_, static_cast<off_t>(writeOutStart_), static_cast<off_t>(written_ - writeOutStart_),
                    SYNC_FILE_RANGE_WRITE);
    writeOutStart_ = written_;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) return false;
    bool ok = !failed_ && fsync(fd_) == 0;
    ok = (close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) unlink(temp_.c_str());
    temp_.clear();
    return ok;
}

void AtomicFileWriter::Abandon() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    unlink(temp_.c_str());
    temp_.clear();
}

bool WriteFileAtomic(const Text& path, const void* data, size_t size, bool ownerOnly) {
    AtomicFileWriter writer;
    return writer.Open(path, ownerOnly) && writer.Write(data, size) && writer.Commit();
}

bool MoveFileNoReplace(const Text& from, const Text& to) {
    if (!IsNativePathText(from) || !IsNativePathText(to)) return false;
    const std::string source = NativePath(from), target = NativePath(to);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name too.
    if (link(source.c_str(), target.c_str()) == 0) return unlink(source.c_str()) == 0;
    if (errno == EEXIST) return false;
    struct stat st {};
    if (lstat(target.c_str(), &st) == 0) return false;
    return rename(source.c_str(), target.c_str()) == 0;
}

bool SetOwnerOnly(const Text& path) {
    if (!IsNativePathText(path)) return false;
    const std::string p = NativePath(path);
    // Never through a link, and only what this user owns: a linked file and
    // another owner's file keep the modes their owners gave them.
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || st.st_uid != geteuid() || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    const int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                       (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    // The name may have been given to something else since it was looked at.
    struct stat opened {};
    const bool ok = fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
                    fchmod(fd, S_ISDIR(opened.st_mode) ? 0700 : 0600) == 0;
    close(fd);
    return ok;
}

// Whole-file access of the core byte block.
bool ByteBlock::LoadFile(const Text& path, int64_t maxBytes) { return ReadWholeFile(path, *this, maxBytes); }

bool ByteBlock::SaveFile(const Text& path) const { return WriteFileAtomic(path, *this); }
