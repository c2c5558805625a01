#pragma once
// Mounts for tests of what a save meets (a file mounted over its name, a full
// disk), made in a child process with a mount namespace of its own: they go
// with the child, and the machine's own mounts never change.

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// The reason a test that needs such mounts gives for its skip.
constexpr const char* kNeedsOwnMounts = "mounts of a test's own need CAP_SYS_ADMIN for a mount namespace";

// Runs body in a child process with a mount namespace of its own (the
// system's mounts made private to it), once mount has made the test's mounts
// there; the child's exit code is what body returned (0 to 254), -1 when it
// died. nullopt when the namespace or the mounts cannot be made here. body runs in the child: it
// reports through its result, never through assertions.
inline std::optional<int> InOwnMounts(const std::function<bool()>& mount, const std::function<int()>& body) {
    constexpr int kCannot = 255;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const bool ready = unshare(CLONE_NEWNS) == 0 &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && mount();
        _exit(ready ? body() : kCannot);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child that died of a signal fails the test rather than skip it.
    if (!WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == kCannot) return std::nullopt;
    return WEXITSTATUS(status);
}

// Mounts the file or folder from over onto the name (a bind mount: the same
// file system).
inline bool BindMount(const std::string& from, const std::string& onto) {
    return ::mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// Mounts an empty memory file system of the size (as mount(8) takes it, "64k")
// on the folder.
inline bool MountMemoryFolder(const std::string& onto, const std::string& size) {
    return ::mount("tmpfs", onto.c_str(), "tmpfs", 0, ("size=" + size + ",mode=0700").c_str()) == 0;
}
