#pragma once
// Files of another owner, for tests of what the program may do to them.

#include <string>

#include <unistd.h>

// The reason a test that needs another owner's files gives for its skip.
constexpr const char* kNeedsRootToChangeOwners = "making a file of another owner needs root";

// Gives a file or folder (a link itself, not what it names) to another user
// and group (65534, "nobody"); false when this process may not, which only
// root may.
inline bool GiveToAnotherOwner(const std::string& path) {
    return geteuid() == 0 && lchown(path.c_str(), 65534, 65534) == 0;
}
