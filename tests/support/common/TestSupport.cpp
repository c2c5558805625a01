/*
 * Test helpers built on the file system and the process: a temporary folder per test, whole-file
 * reads and writes, a check of this process's memory maps, and a scoped cap on the size of written
 * files. TempDir makes its folder on construction and deletes it with all its contents on
 * destruction. ScopedFileSizeLimit lowers RLIMIT_FSIZE and ignores SIGXFSZ until it is destroyed.
 */
#include "TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cenwu-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so tmpl already holds the created
    // folder's name when it is stored.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // Every filesystem call here takes ec, so a failed clean-up is left as it is and never throws
    // from the destructor.
    std::error_code ec;
    // Give back write permission first so that tests of refused writes clean up.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TestDataPath(const std::string& name) { return std::string(CENWU_TEST_DATA) + "/" + name; }

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool IsMappedIntoProcess(const std::string& fragment) {
    // Every line of /proc/self/maps describes one mapping, with the mapped file's path last; any
    // line containing the fragment counts.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long maxBytes) {
    struct rlimit limit {};
    // Only the soft limit is lowered and the hard limit is left alone, so the destructor can raise
    // it back without privilege.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    oldSoftLimit_ = limit.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = maxBytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    struct rlimit limit {};
    if (active_ && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = oldSoftLimit_;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    signal(SIGXFSZ, oldHandler_);
}
