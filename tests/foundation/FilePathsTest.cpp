/*
 * Tests the helpers that take Text paths apart, join them and rename them, the file name cleaner,
 * WriteBytesToFile and ListFiles. Paths split only at '/', and a backslash is kept as part of the
 * name. WriteBytesToFile is expected to create missing folders and to leave the old contents when
 * it fails. When asked, it also gives owner-only permissions. ListFiles is expected to replace its
 * output with full paths matching any of several '|'-separated patterns, or to list only folders.
 */
#include "foundation/files/FilePaths.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

TEST(FilePaths, TakingPathsApart) {
    struct Case {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* fileName;
        const char16_t* baseName;
        const char16_t* extension;
    } cases[] = {
        {u"/dir/a.txt", u"/dir", u"a.txt", u"a", u"txt"},
        {u"a.txt", u"", u"a.txt", u"a", u"txt"},
        {u"/dir/", u"/dir", u"", u"", u""},
        {u"archive.tar.gz", u"", u"archive.tar.gz", u"archive.tar", u"gz"},
        {u".ini", u"", u".ini", u"", u"ini"},
        {u"name.", u"", u"name.", u"name", u""},
        {u"/d.x/noext", u"/d.x", u"noext", u"noext", u""},
        {u"C:\\dir\\a.txt", u"", u"C:\\dir\\a.txt", u"C:\\dir\\a", u"txt"},
        {u"", u"", u"", u"", u""},
        {u"/软件/软件配置.ini", u"/软件", u"软件配置.ini", u"软件配置", u"ini"},
    };
    for (const auto& c : cases) {
        Text p = c.path;
        EXPECT_EQ(GetFolderPart(p), Text(c.folder)) << p.ToUtf8();
        EXPECT_EQ(GetFileName(p), Text(c.fileName)) << p.ToUtf8();
        EXPECT_EQ(GetFileBaseName(p), Text(c.baseName)) << p.ToUtf8();
        EXPECT_EQ(GetFileExtension(p), Text(c.extension)) << p.ToUtf8();
    }
    // With the second argument true, the name is still the part after the final '/', here in a
    // URL.
    EXPECT_EQ(GetFolderPart(u"/p/q/r", true), Text(u"/p/q"));
    EXPECT_EQ(GetFileName(u"http://h/p/q.html", true), Text(u"q.html"));
}

// Only the part before the last dot of the name is replaced, so export.tar.gz becomes kw.gz. A dot
// in a folder, as in /out.d, is not taken for the extension.
TEST(FilePaths, ReplaceFileBaseName) {
    struct Case { const char16_t* path; const char16_t* name; const char16_t* expected; } cases[] = {
        {u"/out/export.csv", u"kw", u"/out/kw.csv"},
        {u"export", u"kw", u"kw"},
        {u"export.csv", u"kw", u"kw.csv"},
        {u"/out/export", u"kw", u"/out/kw"},
        {u"/out.d/export.tar.gz", u"kw", u"/out.d/kw.gz"},
        {u"C:\\out\\export.csv", u"kw", u"kw.csv"},
        {u"/export.csv", u"kw", u"/kw.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceFileBaseName(c.path, c.name), Text(c.expected)) << Text(c.path).ToUtf8();
}

// A single '/' goes between the folder and the name. An empty folder gives the name alone, and an
// empty name leaves the trailing '/'.
TEST(FilePaths, JoinPath) {
    struct Case {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"/dir", u"a.txt", u"/dir/a.txt"},
        {u"", u"a.txt", u"a.txt"},
        {u"rel/sub", u"详情内容", u"rel/sub/详情内容"},
        {u"/dir", u"", u"/dir/"},
    };
    for (const auto& c : cases) {
        const Text joined = JoinPath(c.folder, c.name);
        EXPECT_EQ(joined, Text(c.expected)) << joined.ToUtf8();
        // Taken apart again, it gives its folder and name back.
        EXPECT_EQ(GetFolderPart(joined), Text(c.folder)) << joined.ToUtf8();
        EXPECT_EQ(GetFileName(joined), Text(c.name)) << joined.ToUtf8();
    }
}

// Reserved characters become their full-width forms. Control characters, U+007F and U+0000 are
// dropped, while spaces and dots are kept. The cut to 200 units comes after dropping, so two
// line-break units plus 205 x leave 200 x. A lone surrogate, or a pair split by the cut, becomes
// U+FFFD.
TEST(SanitizeFileName, FullWidthFormsControlCharactersAndLength) {
    struct Case { Text name; Text expected; } cases[] = {
        {u"a/b:c", u"a／b：c"},
        {u"\\/:*?|<>\"", u"＼／：＊？｜＜＞＂"},
        {u"line one\r\nline two", u"line oneline two"},
        {u"tab\there", u"tabhere"},
        {u" dots. and spaces ", u" dots. and spaces "},
        {u"", u""},
        {Text(300, u'关'), Text(200, u'关')},
        {Text(u"\r\n") + Text(205, u'x'), Text(200, u'x')},
        // U+0000 would end the name where the file system reads it.
        {Text(std::u16string(u"a\0b", 3)), u"ab"},
        {Text(std::u16string(u"\0", 1)), u""},
        {u"\x1b[31mred\x7f\x01\x1f end", u"[31mred end"},
        // No UTF-8 form: the file system would see U+FFFD.
        {u"x\xD800y\xDC00", u"x\xFFFDy\xFFFD"},
        {u"ok\U0001F600", u"ok\U0001F600"},
        {Text(199, u'x') + u"\U0001F600", Text(199, u'x') + u"\xFFFD"},  // a pair cut by the limit
    };
    for (const auto& c : cases) EXPECT_EQ(SanitizeFileName(c.name), c.expected) << c.name.ToUtf8();
    // The in-place form changes the given Text the same way.
    Text inPlace = u"a?b";
    SanitizeFileNameInPlace(inPlace);
    EXPECT_EQ(inPlace, Text(u"a？b"));
}

TEST(WriteBytesToFile, CreatesFoldersAndKeepsTheOldFileOnFailure) {
    TempDir dir;
    Text nested = Text::FromUtf8(dir.File("new/deeper/f.bin"));
    EXPECT_TRUE(WriteBytesToFile(nested, ByteBlock(std::string_view("abc"))));
    EXPECT_EQ(ReadWholeFile(dir.File("new/deeper/f.bin")), "abc");
    // An empty block still writes the file, leaving it empty.
    EXPECT_TRUE(WriteBytesToFile(nested, ByteBlock()));
    EXPECT_EQ(ReadWholeFile(dir.File("new/deeper/f.bin")), "");

    // A folder part that is a file cannot be created: the write fails, nothing is lost.
    ASSERT_TRUE(WriteWholeFile(dir.File("plain"), "old"));
    EXPECT_FALSE(WriteBytesToFile(Text::FromUtf8(dir.File("plain/f.bin")), ByteBlock(std::string_view("x"))));
    EXPECT_EQ(ReadWholeFile(dir.File("plain")), "old");
    // An empty path fails as well.
    EXPECT_FALSE(WriteBytesToFile(Text(), ByteBlock(std::string_view("x"))));

    // Both attempts fail (a file size limit stops even root): the old file stays whole.
    ASSERT_TRUE(WriteWholeFile(dir.File("cenwu.svgs"), "old cache"));
    {
        // The cap is 1024 bytes for files this process writes, so the 64 KiB write cannot
        // complete; the test stops if the cap could not be set.
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteBytesToFile(Text::FromUtf8(dir.File("cenwu.svgs")), ByteBlock(std::string(64 * 1024, 'x'))));
    }
    EXPECT_EQ(ReadWholeFile(dir.File("cenwu.svgs")), "old cache");
}

TEST(WriteBytesToFile, OwnerOnlyFilesAndFolders) {
    TempDir dir;
    Text path = Text::FromUtf8(dir.File("private/secret.ini"));
    // The third argument true gives the file mode 0600 and the folder made for it mode 0700.
    ASSERT_TRUE(WriteBytesToFile(path, ByteBlock(std::string_view("c")), true));
    struct stat st {};
    ASSERT_EQ(stat(dir.File("private/secret.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(dir.File("private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A file made earlier with wider permissions is tightened on its next write.
    ASSERT_TRUE(WriteWholeFile(dir.File("open.ini"), "x"));
    // 0644 is set here so the check below shows that the write narrowed it, whatever the umask
    // gave.
    chmod(dir.File("open.ini").c_str(), 0644);
    ASSERT_TRUE(WriteBytesToFile(Text::FromUtf8(dir.File("open.ini")), ByteBlock(std::string_view("y")), true));
    ASSERT_EQ(stat(dir.File("open.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ListFiles, PatternsFoldersAndDuplicates) {
    TempDir dir;
    // The dot-file .hidden.txt and the folder sub.txt both match *.txt by name, yet the expected
    // lists leave them out of file listings.
    for (const char* f : {"a.txt", "b.TXT", "c.log", ".hidden.txt"}) ASSERT_TRUE(WriteWholeFile(dir.File(f), "x"));
    std::filesystem::create_directory(dir.File("sub.txt"));
    ASSERT_TRUE(WriteWholeFile(dir.File("sub.txt/inner.txt"), "x"));
    const Text folder = Text::FromUtf8(dir.Path());
    auto listed = [](const TextArray& names) {
        std::multiset<std::string> out;
        for (const Text& n : names) out.insert(n.ToUtf8());
        return out;
    };
    const std::string a = dir.File("a.txt"), b = dir.File("b.TXT"), c = dir.File("c.log");

    // The stale entry shows that ListFiles clears names before filling it.
    TextArray names;
    names.Add(u"stale");
    // Two patterns that both match a.txt and b.TXT still give each file once, as a full path.
    EXPECT_EQ(ListFiles(folder, u"*.txt|*.TXT", names, false), 2);
    EXPECT_EQ(listed(names), (std::multiset<std::string>{a, b}));
    // A trailing '/' on the folder, spaces around patterns and an empty pattern between bars are
    // all accepted. Here *.txt also matches b.TXT, so matching ignores case.
    EXPECT_EQ(ListFiles(folder + u"/", u" *.txt | | *.log ", names, false), 3);
    EXPECT_EQ(listed(names), (std::multiset<std::string>{a, b, c}));
    // With the last argument true, only folders are listed.
    EXPECT_EQ(ListFiles(folder, u"*", names, true), 1);
    EXPECT_EQ(listed(names), (std::multiset<std::string>{dir.File("sub.txt")}));

    // An empty folder, a missing folder and an empty pattern each give 0, and the first leaves
    // names empty.
    EXPECT_EQ(ListFiles(Text(), u"*", names, false), 0);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(ListFiles(folder + u"/missing", u"*", names, false), 0);
    EXPECT_EQ(ListFiles(folder, u"", names, false), 0);
}
