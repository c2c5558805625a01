/*
 * Finds the running executable through /proc/self/exe and derives its folder, then picks the
 * settings folder. A path set through OverrideSettingsFolder wins, and it is kept under a mutex.
 * Otherwise the executable's folder is used when it is writable. Failing that, a
 * kProgramFolderName folder under XDG_CONFIG_HOME or HOME/.config is used, with the passwd entry
 * as the last source of the home path. SetOwnerOnly is applied only when that folder is newly
 * made. The temporary folder comes from TMPDIR when it names a directory, else /tmp, and always
 * ends in a slash.
 */
#include "platform/os/Folders.h"

#include "platform/os/Files.h"
#include "platform/core/Mutex.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr char kProgramFolderName[] = "cenwu";

// Function-local statics are built on first use, so the lock and its value exist before any
// caller, whatever the static initialisation order.
Mutex& OverrideLock() {
    static Mutex m;
    return m;
}

Text& OverrideValue() {
    static Text t;
    return t;
}

// Length > 1 keeps a lone root: "/a//" becomes "/a", while "/" stays "/".
Text NoTrailingSlash(Text t) {
    while (t.Length() > 1 && t.Last() == u'/') t.Resize(t.Length() - 1);
    return t;
}

}  // namespace

Text GetModuleFileName() {
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned byte count n
    // rather than from buf alone.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return Text();
    return PathFromNative(std::string(buf, static_cast<size_t>(n)));
}

Text GetModulePath() {
    Text exe = GetModuleFileName();
    int slash = exe.FindLastChar(u'/');
    // The slash is kept: for "/opt/x/app" the last slash is at 6, so Left(7) gives "/opt/x/".
    return slash < 0 ? Text() : exe.Left(slash + 1);
}

void OverrideSettingsFolder(const Text& folder) {
    MutexLocker lock(OverrideLock());
    OverrideValue() = NoTrailingSlash(folder);
}

Text GetSettingsFolder() {
    {
        MutexLocker lock(OverrideLock());
        // The override is returned while the lock is held; the slower rule below runs with the
        // lock released.
        if (!OverrideValue().IsEmpty()) return OverrideValue();
    }
    return SettingsFolderFor(GetModulePath());
}

Text SettingsFolderFor(const Text& programFolder) {
    Text program = NoTrailingSlash(programFolder);
    // access checks write permission for the real user ID.
    if (!program.IsEmpty() && access(NativePath(program).c_str(), W_OK) == 0) return program;

    std::string base;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // Only absolute values are taken; an empty or relative XDG_CONFIG_HOME falls back to the home
    // folder.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        if (!home || home[0] != '/') {
            passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') return Text();
        base = std::string(home) + "/.config";
    }
    Text folder = NoTrailingSlash(PathFromNative(base)) + u"/" + Text::FromAscii(kProgramFolderName);
    // Checked before creation, so SetOwnerOnly changes only a folder this call made, never the
    // permissions of one already there.
    bool existed = IsDirectory(folder);
    if (!CreateDirectoryTree(folder, true)) return Text();
    if (!existed) SetOwnerOnly(folder);
    return folder;
}

Text GetTempDirectory() {
    const char* tmp = getenv("TMPDIR");
    Text dir;
    if (tmp && tmp[0] == '/' && IsDirectory(PathFromNative(tmp))) dir = NoTrailingSlash(PathFromNative(tmp));
    else dir = u"/tmp";
    // A TMPDIR of "/" stays "/" after NoTrailingSlash, so no second slash is added.
    if (dir.Last() != u'/') dir += u'/';
    return dir;
}
