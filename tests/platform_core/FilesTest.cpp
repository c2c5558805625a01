#include "platform/os/Files.h"

#include "tests/support/common/AnotherOwner.h"
#include "tests/support/common/LockedFiles.h"
#include "tests/support/common/OwnMounts.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Text P(const std::string& s) { return Text::FromUtf8(s); }

int Mode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Names in the folder (hidden ones included), to see that no temporary file stays.
int EntryCount(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
    return n;
}

}  // namespace

TEST(Files, SaveAndLoadWholeFiles) {
    TempDir dir;
    ByteBlock data(std::string_view("a\0b\xFF", 4));
    EXPECT_TRUE(data.SaveFile(P(dir.File("数据.bin"))));
    ByteBlock back;
    EXPECT_TRUE(back.LoadFile(P(dir.File("数据.bin"))));
    EXPECT_EQ(back, data);
    // Replace with an empty file: success, and the old content is gone.
    EXPECT_TRUE(ByteBlock().SaveFile(P(dir.File("数据.bin"))));
    EXPECT_TRUE(back.LoadFile(P(dir.File("数据.bin"))));
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_EQ(EntryCount(dir.Path()), 1);

    ByteBlock missing(std::string_view("stale"));
    EXPECT_FALSE(missing.LoadFile(P(dir.File("absent"))));
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_FALSE(missing.LoadFile(P(dir.Path())));  // a folder
    EXPECT_FALSE(missing.LoadFile(Text()));
    // A size limit refuses a longer file before reading it; the file's own size passes.
    EXPECT_TRUE(data.SaveFile(P(dir.File("limit.bin"))));
    EXPECT_FALSE(back.LoadFile(P(dir.File("limit.bin")), 3));
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_TRUE(back.LoadFile(P(dir.File("limit.bin")), 4));
    EXPECT_EQ(back, data);
    EXPECT_FALSE(data.SaveFile(Text()));
    EXPECT_FALSE(data.SaveFile(P(dir.File("no-folder/x.bin"))));
    EXPECT_FALSE(data.SaveFile(P(dir.Path())));  // a folder is not replaced
    EXPECT_TRUE(IsDirectory(P(dir.Path())));
}

TEST(Files, FailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    std::string target = dir.File("settings.ini");
    ASSERT_TRUE(WriteWholeFile(target, "old content"));
    std::string big(64 * 1024, 'x');

    // A file size limit makes the write itself fail, even for root.
    {
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteFileAtomic(P(target), big.data(), big.size()));
    }
    EXPECT_EQ(ReadWholeFile(target), "old content");
    EXPECT_EQ(EntryCount(dir.Path()), 1);

    // A folder that refuses new files (not for root, who may write anywhere).
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
        EXPECT_FALSE(ByteBlock(std::string_view("new")).SaveFile(P(target)));
        chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(ReadWholeFile(target), "old content");
    }
}

TEST(Files, TemporaryFilesOfEndedProcessesAreRemovedBeforeAWrite) {
    TempDir dir;
    // A process that has ended, as one killed during a write: its id names no
    // running process (waited for, so it is no zombie either).
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const auto temporary = [&](const std::string& target, const std::string& pid, const std::string& n) {
        const std::string path = dir.File("." + target + ".tmp-" + pid + "-" + n);
        EXPECT_TRUE(WriteWholeFile(path, std::string(4096, 'x')));
        return path;
    };
    const std::string stale = temporary("export.csv", std::to_string(ended), "0");
    const std::string staleToo = temporary("export.csv", std::to_string(ended), "17");
    const std::string running = temporary("export.csv", std::to_string(getppid()), "3");  // being written
    const std::string ours = temporary("export.csv", std::to_string(getpid()), "999");     // another thread's
    const std::string otherTarget = temporary("other.csv", std::to_string(ended), "0");
    const std::string notOurs = temporary("export.csv", "x", "0");
    const std::string longerName = temporary("export.csv.bak", std::to_string(ended), "0");

    EXPECT_TRUE(WriteFileAtomic(P(dir.File("export.csv")), ByteBlock(std::string_view("rows"))));
    EXPECT_EQ(ReadWholeFile(dir.File("export.csv")), "rows");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(staleToo));
    for (const std::string& kept : {running, ours, otherTarget, notOurs, longerName})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    EXPECT_EQ(EntryCount(dir.Path()), 6);
}

TEST(Files, AtomicWriterReplacesTheFileOnlyOnCommit) {
    TempDir dir;
    const std::string target = dir.File("export.csv");
    ASSERT_TRUE(WriteWholeFile(target, "old content"));
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(P(target)));
        EXPECT_TRUE(writer.Write("new ", 4));
        EXPECT_TRUE(writer.Write("in ", 3));
        // Until the commit the old file is whole and the new one hidden beside it.
        EXPECT_EQ(ReadWholeFile(target), "old content");
        EXPECT_EQ(EntryCount(dir.Path()), 2);
        EXPECT_TRUE(writer.Write("pieces", 6));
        EXPECT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadWholeFile(target), "new in pieces");
    EXPECT_EQ(EntryCount(dir.Path()), 1);

    // Dropped without a commit, or failing part way: the file stays as it was.
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(P(target)));
        writer.Write("lost", 4);
    }
    EXPECT_EQ(ReadWholeFile(target), "new in pieces");
    EXPECT_EQ(EntryCount(dir.Path()), 1);
    {
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        const std::string piece(700, 'x');
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(P(target)));
        EXPECT_TRUE(writer.Write(piece.data(), piece.size()));
        EXPECT_FALSE(writer.Write(piece.data(), piece.size()));
        EXPECT_FALSE(writer.Write("y", 1));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(ReadWholeFile(target), "new in pieces");
    EXPECT_EQ(EntryCount(dir.Path()), 1);
    AtomicFileWriter none;
    EXPECT_FALSE(none.Open(P(dir.Path())));  // a folder is not replaced
    EXPECT_FALSE(none.Commit());
}

TEST(Files, ModesOfNewAndReplacedFiles) {
    TempDir dir;
    std::string secret = dir.File("cookies.txt");
    EXPECT_TRUE(WriteFileAtomic(P(secret), ByteBlock(std::string_view("s")), true));
    EXPECT_EQ(Mode(secret), 0600);
    std::string plain = dir.File("export.csv");
    EXPECT_TRUE(ByteBlock(std::string_view("p")).SaveFile(P(plain)));
    mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(Mode(plain), int(0666 & ~mask));  // a new file gets the usual mode
    std::string shared = dir.File("shared.txt");
    ASSERT_TRUE(WriteWholeFile(shared, "x"));
    chmod(shared.c_str(), 0640);
    EXPECT_TRUE(ByteBlock(std::string_view("y")).SaveFile(P(shared)));
    EXPECT_EQ(Mode(shared), 0640);  // a replaced file keeps its mode
    EXPECT_TRUE(SetOwnerOnly(P(shared)));
    EXPECT_EQ(Mode(shared), 0600);
    EXPECT_FALSE(SetOwnerOnly(P(dir.File("absent"))));
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Links to the user's own file and folder, and the file and folder themselves.
TEST(Files, SetOwnerOnlyNeverFollowsALink) {
    TempDir dir;
    const std::string file = dir.File("file"), folder = dir.File("folder");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("file", dir.File("file-link"));
    std::filesystem::create_directory_symlink("folder", dir.File("folder-link"));
    struct Case { const char* name; bool restricted; int fileMode, folderMode; } cases[] = {
        {"file-link", false, 0644, 0755}, {"folder-link", false, 0644, 0755},
        {"file", true, 0600, 0755},       {"folder", true, 0644, 0700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chmod(file.c_str(), 0644);
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(SetOwnerOnly(P(dir.File(c.name))), c.restricted);
        EXPECT_TRUE(IsLink(dir.File("file-link")) && IsLink(dir.File("folder-link")));
        EXPECT_EQ(Mode(file), c.fileMode);
        EXPECT_EQ(Mode(folder), c.folderMode);
    }
    EXPECT_FALSE(SetOwnerOnly(P(dir.File("absent"))));
}

TEST(Files, SetOwnerOnlyLeavesAnotherOwnersFileAlone) {
    TempDir dir;
    const std::string file = dir.File("theirs"), folder = dir.File("their-folder");
    ASSERT_TRUE(WriteWholeFile(file, "x"));
    std::filesystem::create_directory(folder);
    chmod(file.c_str(), 0644);
    chmod(folder.c_str(), 0755);
    if (!GiveToAnotherOwner(file) || !GiveToAnotherOwner(folder)) GTEST_SKIP() << kNeedsRootToChangeOwners;
    EXPECT_FALSE(SetOwnerOnly(P(file)));
    EXPECT_FALSE(SetOwnerOnly(P(folder)));
    EXPECT_EQ(Mode(file), 0644);
    EXPECT_EQ(Mode(folder), 0755);
}

// A link at the end of the path is written through, in the linked file's own
// folder, and stays a link; the linked file keeps its mode, private or not.
TEST(Files, WritesGoThroughLinksAndKeepThem) {
    TempDir dir;
    const std::string elsewhere = dir.File("elsewhere");
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory(dir.File("here"));
    const std::string target = elsewhere + "/shared.ini";
    std::filesystem::create_symlink("../elsewhere/shared.ini", dir.File("here/relative"));
    std::filesystem::create_symlink(target, dir.File("here/absolute"));
    std::filesystem::create_symlink("relative", dir.File("here/chain"));
    struct Case { const char* link; bool ownerOnly; } cases[] = {
        {"here/relative", false}, {"here/absolute", true}, {"here/chain", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(WriteWholeFile(target, "old"));
        chmod(target.c_str(), 0644);
        EXPECT_TRUE(WriteFileAtomic(P(dir.File(c.link)), "new", 3, c.ownerOnly));
        EXPECT_TRUE(CanReplaceFile(P(dir.File(c.link)), c.ownerOnly));
        EXPECT_EQ(ReadWholeFile(target), "new");
        EXPECT_EQ(Mode(target), 0644);
        for (const char* link : {"here/relative", "here/absolute", "here/chain"}) EXPECT_TRUE(IsLink(dir.File(link)));
        EXPECT_EQ(EntryCount(elsewhere), 1);
        EXPECT_EQ(EntryCount(dir.File("here")), 3);
    }
    // A link to no file yet makes the file it names.
    std::filesystem::remove(target);
    EXPECT_TRUE(WriteFileAtomic(P(dir.File("here/chain")), "made", 4, true));
    EXPECT_EQ(ReadWholeFile(target), "made");
    EXPECT_EQ(Mode(target), 0600);
    EXPECT_TRUE(IsLink(dir.File("here/chain")));
    // A loop, and a link to a folder, are no files to replace.
    std::filesystem::create_symlink("loop-b", dir.File("loop-a"));
    std::filesystem::create_symlink("loop-a", dir.File("loop-b"));
    std::filesystem::create_directory_symlink("here", dir.File("folder-link"));
    for (const char* name : {"loop-a", "folder-link"}) {
        EXPECT_FALSE(WriteFileAtomic(P(dir.File(name)), "x", 1)) << name;
        EXPECT_FALSE(CanReplaceFile(P(dir.File(name)))) << name;
    }
}

// A private file never replaces another owner's file nor follows another
// owner's link; a plain one (an export the user chose) does.
TEST(Files, PrivateFilesLeaveAnotherOwnersFilesAndLinksAlone) {
    TempDir dir;
    const std::string theirs = dir.File("theirs.ini");
    ASSERT_TRUE(WriteWholeFile(theirs, "theirs"));
    chmod(theirs.c_str(), 0644);
    std::filesystem::create_symlink("theirs.ini", dir.File("my-link"));
    ASSERT_TRUE(WriteWholeFile(dir.File("mine.ini"), "mine"));
    std::filesystem::create_symlink("mine.ini", dir.File("their-link"));
    if (!GiveToAnotherOwner(theirs) || !GiveToAnotherOwner(dir.File("their-link")))
        GTEST_SKIP() << kNeedsRootToChangeOwners;
    for (const char* name : {"theirs.ini", "my-link", "their-link"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CanReplaceFile(P(dir.File(name)), true));
        EXPECT_FALSE(WriteFileAtomic(P(dir.File(name)), "x", 1, true));
        EXPECT_TRUE(CanReplaceFile(P(dir.File(name)), false));
    }
    EXPECT_EQ(ReadWholeFile(theirs), "theirs");
    EXPECT_EQ(ReadWholeFile(dir.File("mine.ini")), "mine");
    EXPECT_EQ(Mode(theirs), 0644);
    EXPECT_TRUE(IsLink(dir.File("my-link")) && IsLink(dir.File("their-link")));
    EXPECT_EQ(EntryCount(dir.Path()), 4);
    EXPECT_TRUE(WriteFileAtomic(P(dir.File("my-link")), "chosen", 6));
    EXPECT_EQ(ReadWholeFile(theirs), "chosen");
    EXPECT_EQ(Mode(theirs), 0644);
}

TEST(Files, CanReplaceFileAsksTheFolderAndTheTarget) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("file"), "x"));
    std::filesystem::create_directory(dir.File("folder"));
    struct Case { const char* name; bool can; } cases[] = {
        {"file", true}, {"new", true}, {"folder", false}, {"file/below", false}, {"absent/new", false}};
    for (const Case& c : cases) EXPECT_EQ(CanReplaceFile(P(dir.File(c.name)), true), c.can) << c.name;
    EXPECT_EQ(ReadWholeFile(dir.File("file")), "x");
    EXPECT_EQ(EntryCount(dir.Path()), 2);
}

TEST(Files, ExistsCreateTreeAndDelete) {
    TempDir dir;
    Text tree = P(dir.File("a/b/c"));
    EXPECT_FALSE(PathExists(tree));
    EXPECT_TRUE(CreateDirectoryTree(tree));
    EXPECT_TRUE(PathExists(tree));
    EXPECT_TRUE(IsDirectory(tree));
    EXPECT_TRUE(CreateDirectoryTree(tree + u"/"));  // already there
    EXPECT_TRUE(CreateDirectoryTree(P(dir.File("private/x")), true));
    EXPECT_EQ(Mode(dir.File("private")), 0700);
    EXPECT_FALSE(CreateDirectoryTree(Text()));

    ASSERT_TRUE(WriteWholeFile(dir.File("file"), "x"));
    EXPECT_FALSE(CreateDirectoryTree(P(dir.File("file/sub"))));  // a file in the way
    EXPECT_TRUE(DeleteFileW(P(dir.File("file"))));
    EXPECT_FALSE(PathExists(P(dir.File("file"))));
    EXPECT_FALSE(DeleteFileW(P(dir.File("file"))));
    EXPECT_FALSE(DeleteFileW(tree));  // folders are not deleted
    EXPECT_FALSE(PathExists(Text()));
    EXPECT_EQ(PathFromNative(NativePath(u"/tmp/中文")), u"/tmp/中文");
}

TEST(Files, MoveNeverReplacesAnExistingName) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("a"), "first"));
    ASSERT_TRUE(WriteWholeFile(dir.File("b"), "second"));
    EXPECT_FALSE(MoveFileNoReplace(P(dir.File("a")), P(dir.File("b"))));
    EXPECT_EQ(ReadWholeFile(dir.File("a")), "first");
    EXPECT_EQ(ReadWholeFile(dir.File("b")), "second");
    EXPECT_TRUE(MoveFileNoReplace(P(dir.File("a")), P(dir.File("c"))));
    EXPECT_FALSE(PathExists(P(dir.File("a"))));
    EXPECT_EQ(ReadWholeFile(dir.File("c")), "first");
    EXPECT_FALSE(MoveFileNoReplace(P(dir.File("absent")), P(dir.File("d"))));
    EXPECT_EQ(EntryCount(dir.Path()), 2);
}

TEST(Files, PathTextsTheFileSystemCanTake) {
    struct Case {
        std::u16string path;
        bool ok;
    } cases[] = {
        {u"/tmp/a b/中文.txt", true},
        {u"/tmp/\U0001F600.txt", true},       // a surrogate pair
        {u"", false},
        {std::u16string(u"/tmp/a\0b", 8), false},  // would end at the U+0000
        {u"/tmp/\xD800x", false},             // lone high surrogate
        {u"/tmp/x\xDC00", false},             // lone low surrogate
        {u"/tmp/\xD83D", false},              // high surrogate at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.path.size()));
        EXPECT_EQ(IsNativePathText(Text(c.path)), c.ok);
    }

    // A write to such a path fails rather than land in the file the cut path names.
    TempDir dir;
    const ByteBlock bytes(std::string_view("rows"));
    EXPECT_FALSE(WriteFileAtomic(P(dir.Path()) + Text(std::u16string(u"/a\0b.csv", 9)), bytes));
    EXPECT_FALSE(WriteFileAtomic(P(dir.Path()) + u"/x\xD800.csv", bytes));
    EXPECT_EQ(EntryCount(dir.Path()), 0);
}

// What the kernel refuses whatever the permission bits say, root included,
// is found by trying: the probe agrees with the write, and leaves nothing.
TEST(Files, CanReplaceFileTriesWhatTheWriteWouldDo) {
    struct Case {
        const char* name;
        const char* locked;  // relative to the folder "f"
        int flags;
        const char* target;  // relative to the folder "f"
        bool can;
    } cases[] = {
        {"an immutable file", "file", FS_IMMUTABLE_FL, "file", false},
        {"an append-only file", "file", FS_APPEND_FL, "file", false},
        {"its neighbour", "file", FS_IMMUTABLE_FL, "other", true},
        {"a new file in an immutable folder", ".", FS_IMMUTABLE_FL, "new", false},
        {"a file in an immutable folder", ".", FS_IMMUTABLE_FL, "other", false},
        {"a new file in an append-only folder", ".", FS_APPEND_FL, "new", false},
        {"a file in an append-only folder", ".", FS_APPEND_FL, "other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.File("f");
        std::filesystem::create_directory(folder);
        ASSERT_TRUE(WriteWholeFile(folder + "/file", "old"));
        ASSERT_TRUE(WriteWholeFile(folder + "/other", "old"));
        const std::string target = folder + "/" + c.target;
        ScopedFileFlags lock(folder + "/" + c.locked, c.flags);
        if (!lock.Locked()) GTEST_SKIP() << kNeedsFileFlags;
        EXPECT_EQ(CanReplaceFile(P(target), true), c.can);
        EXPECT_EQ(CanReplaceFile(P(target), false), c.can);
        EXPECT_EQ(EntryCount(folder), 2);
        EXPECT_EQ(WriteFileAtomic(P(target), "new", 3, true), c.can);
        EXPECT_EQ(EntryCount(folder), 2);  // no temporary file kept by an append-only folder
    }
}

// A name covered by a mount cannot be renamed over, also when the mount comes
// from the same file system and so has the folder's device number: the probe
// finds it, and agrees with the write. A folder mounted as a whole takes files.
TEST(Files, CanReplaceFileFindsAMountFromTheSameFileSystem) {
    struct Case {
        const char* name;
        const char* from;    // mounted onto "onto", relative to the test's folder
        const char* onto;
        const char* target;  // asked and written
        bool can;
    } cases[] = {
        {"a file mounted over the file", "elsewhere/file", "f/file", "f/file", false},
        {"its neighbour", "elsewhere/file", "f/file", "f/other", true},
        {"a folder mounted over the folder", "elsewhere", "f", "f/file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* folder : {"f", "elsewhere"}) {
            std::filesystem::create_directory(dir.File(folder));
            for (const char* name : {"file", "other"}) ASSERT_TRUE(WriteWholeFile(dir.File(folder) + "/" + name, "old"));
        }
        const std::string target = dir.File(c.target);
        // Bit 0: the probe, private; bit 1: the probe, shared; bit 2: the write.
        const std::optional<int> found = InOwnMounts([&] { return BindMount(dir.File(c.from), dir.File(c.onto)); },
                                                     [&] {
                                                         return int(CanReplaceFile(P(target), true)) |
                                                                int(CanReplaceFile(P(target), false)) << 1 |
                                                                int(WriteFileAtomic(P(target), "new", 3, true)) << 2;
                                                     });
        if (!found) GTEST_SKIP() << kNeedsOwnMounts;
        EXPECT_EQ(*found, c.can ? 7 : 0);
        EXPECT_EQ(EntryCount(dir.File("f")), 2);
        EXPECT_EQ(EntryCount(dir.File("elsewhere")), 2);
    }
}

// A folder that is not there yet counts when the one above takes files, as
// the writer makes the missing folders there; anything else in the way does not.
TEST(Files, CanAddFileToFolderAsksTheNearestFolderThatIsThere) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("file"), "x"));
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_directory(dir.File("locked"));
    std::filesystem::create_directory_symlink("folder", dir.File("to-folder"));
    std::filesystem::create_directory_symlink("gone", dir.File("dangling"));
    std::filesystem::create_directory_symlink("itself", dir.File("itself"));
    ScopedFileFlags lock(dir.File("locked"), FS_IMMUTABLE_FL);
    struct Case {
        const char* name;
        bool can;
        bool needsLock;
    } cases[] = {
        {"folder", true, false},       {"folder/", true, false},         {"to-folder", true, false},
        {"missing", true, false},      {"missing/below/more", true, false}, {"folder/missing", true, false},
        {"file", false, false},        {"file/below", false, false},     {"dangling", false, false},
        {"dangling/below", false, false}, {"itself", false, false},      {"locked", false, true},
        {"locked/missing", false, true},
    };
    for (const Case& c : cases) {
        if (c.needsLock && !lock.Locked()) continue;
        EXPECT_EQ(CanAddFileToFolder(P(dir.File(c.name))), c.can) << c.name;
    }
    EXPECT_EQ(EntryCount(dir.Path()), 6);
    EXPECT_EQ(EntryCount(dir.File("folder")), 0);
    EXPECT_FALSE(CanAddFileToFolder(Text()));
}
