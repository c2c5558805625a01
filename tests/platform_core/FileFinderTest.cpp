/*
 * These tests cover WildcardMatch, using Windows-style cases, and FileFinder listing a temporary
 * folder. The folder holds regular files, a hidden file and folder, a folder link, a file link and
 * a fifo. FindAll passes the pattern on the first FindNext and an empty Text afterwards, and
 * collects names until an empty one ends the listing. The last checks look up one path with no
 * wildcard and read the entry's details.
 */
#include "platform/os/FileFinder.h"
#include "platform/os/Files.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

Text P(const std::string& s) { return Text::FromUtf8(s); }

std::vector<Text> FindAll(const std::string& dir, const char16_t* wildcard, int filter) {
    FileFinder finder;
    std::vector<Text> names;
    // The first call carries the pattern, and each later empty Text continues the same listing.
    for (Text n = finder.FindNext(P(dir) + u"/" + wildcard, filter); !n.IsEmpty(); n = finder.FindNext(Text(), filter))
        names.push_back(n);
    return names;
}

}  // namespace

// Matching ignores case. "*." matches only names with no dot, and "data.*" also matches plain
// "data". An empty pattern matches nothing.
TEST(FileFinder, WildcardsMatchAsWindowsMatchesThem) {
    struct Case { const char16_t* pattern; const char16_t* name; bool match; } cases[] = {
        {u"*.TXT", u"a.txt", true},
        {u"*.txt", u"A.TXT", true},
        {u"*.txt", u"a.txt.bak", false},
        {u"*.*", u"README", true},
        {u"*.*", u"a.b.c", true},
        {u"*", u"anything", true},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"*.", u"README", true},
        {u"*.", u"a.txt", false},
        {u"data.*", u"data", true},
        {u"data.*", u"data.csv", true},
        {u"data.*", u"database", false},
        {u"*a*b*", u"xxaYYbzz", true},
        {u"*a*b", u"xxaYYbz", false},
        {u"中*.txt", u"中文.TXT", true},
        {u"", u"a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << Text(c.pattern).ToUtf8() << " " << Text(c.name).ToUtf8();
}

TEST(FileFinder, ListsMatchingEntriesSkippingHiddenOnes) {
    TempDir dir;
    for (const char* f : {"b.txt", "a.txt", "C.TXT", "notes", ".hidden.txt", "x.csv"})
        ASSERT_TRUE(WriteWholeFile(dir.File(f), "x"));
    ASSERT_TRUE(CreateDirectoryTree(P(dir.File("sub.txt"))));
    ASSERT_TRUE(CreateDirectoryTree(P(dir.File(".git"))));
    // This sets up a link to a folder, a link to a file and a fifo, all named so that they match
    // *.txt.
    ASSERT_EQ(symlink(dir.File("sub.txt").c_str(), dir.File("link.txt").c_str()), 0);
    ASSERT_EQ(symlink(dir.File("a.txt").c_str(), dir.File("alias.txt").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);

    // Names come back sorted without regard to case, so C.TXT follows b.txt. The file link is
    // listed, while the folder link, the fifo and the hidden file are not.
    EXPECT_EQ(FindAll(dir.Path(), u"*.TXT", FileFinder::kFilesOnly),
              (std::vector<Text>{u"a.txt", u"alias.txt", u"b.txt", u"C.TXT"}));
    // The hidden .git folder is skipped, so only sub.txt is listed as a folder.
    EXPECT_EQ(FindAll(dir.Path(), u"*.*", FileFinder::kFoldersOnly), (std::vector<Text>{u"sub.txt"}));
    EXPECT_EQ(FindAll(dir.Path(), u"*.*", FileFinder::kFilesOnly),
              (std::vector<Text>{u"a.txt", u"alias.txt", u"b.txt", u"C.TXT", u"notes", u"x.csv"}));
    EXPECT_TRUE(FindAll(dir.Path(), u"*.doc", FileFinder::kAllEntries).empty());
    // A folder that does not exist lists nothing, with no error.
    EXPECT_TRUE(FindAll(dir.File("missing"), u"*", FileFinder::kAllEntries).empty());

    FileFinder finder;
    // A path with no wildcard finds just that entry, and the link itself is reported.
    EXPECT_EQ(finder.FindNext(P(dir.File("link.txt"))), u"link.txt");
    EXPECT_TRUE(finder.IsLink());
    EXPECT_FALSE(finder.IsDirectory());  // a folder link is not followed
    EXPECT_EQ(finder.FullPath(), P(dir.File("link.txt")));
    EXPECT_EQ(finder.FindNext(P(dir.File("a.txt"))), u"a.txt");
    // The size is that of the one-byte file written above.
    EXPECT_EQ(finder.FileSize(), 1);
    // Continuing after a single-path lookup finds nothing more.
    EXPECT_TRUE(finder.FindNext(Text()).IsEmpty());
}
