// Reading dropped files and folders into a list of lines.
#include "controls/DroppedFiles.h"

#include "platform/ui/InputState.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

Text P(const std::string& s) { return Text::FromUtf8(s); }

// A tree with nested folders, a link back to the top (a cycle), a link to a
// file, names with spaces and CJK, and upper- and lower-case extensions:
//   top/a.txt  top/B.TXT  top/skip.md  top/loop -> top
//   top/sub one/中文 名.txt  top/sub one/deeper/z.txt  top/sub one/deeper/up -> top
//   other/x.txt
//   loose file.txt  loose.TXT
class DropTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.Path();
        fs::create_directories(root + "/top/sub one/deeper");
        fs::create_directories(root + "/other");
        for (const char* f : {"/top/a.txt", "/top/B.TXT", "/top/skip.md", "/top/sub one/中文 名.txt",
                              "/top/sub one/deeper/z.txt", "/other/x.txt", "/loose file.txt", "/loose.TXT"})
            ASSERT_TRUE(WriteWholeFile(root + f, "x"));
        fs::create_directory_symlink(root + "/top", root + "/top/loop");
        fs::create_directory_symlink(root + "/top", root + "/top/sub one/deeper/up");
        fs::create_symlink(root + "/top/a.txt", root + "/top/sub one/link.txt");
    }

    Text Read(const std::vector<std::string>& dropped, const Text& initial = Text(),
              const Text& patterns = u"*.txt|*.TXT") {
        TextArray paths;
        for (const std::string& d : dropped) paths.Add(P(d));
        Text out = initial;
        ReadDroppedFiles(out, paths, patterns, nullptr, [this](const Text& f) { progress.Add(f); });
        return out;
    }

    Text Lines(const std::vector<std::string>& rels) {
        TextArray lines;
        for (const std::string& r : rels) lines.Add(P(root + r));
        return lines.Join(u"\r\n");
    }

    TempDir dir;
    std::string root;
    ScopedFakeShell shell;
    ScopedFakeInputState keys;
    TextArray progress;
};

TEST_F(DropTree, FilesAloneAreTakenWhateverThePatternsAndNeverAsk) {
    Text out = Read({root + "/loose file.txt", root + "/top/skip.md", root + "/loose.TXT"});
    EXPECT_EQ(out, Lines({"/loose file.txt", "/top/skip.md", "/loose.TXT"}));
    EXPECT_TRUE(shell->boxes.empty());
}

TEST_F(DropTree, EachAnswerOfTheFolderQuestion) {
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> lines;
        int folders;  // folders reported to the progress callback
    } cases[] = {
        // Yes: what lies directly in each folder, in name order per pattern;
        // the file link is a file, the folder link is not followed.
        {"yes", IDYES, {"/loose.TXT", "/top/a.txt", "/top/B.TXT", "/other/x.txt"}, 2},
        // No: depth-first, a folder's own files before its subfolders'.
        {"no", IDNO,
         {"/loose.TXT", "/top/a.txt", "/top/B.TXT", "/top/sub one/link.txt", "/top/sub one/中文 名.txt",
          "/top/sub one/deeper/z.txt", "/other/x.txt"},
         4},
        // Cancel ignores every folder of the drop but keeps the dropped files.
        {"cancel", IDCANCEL, {"/loose.TXT"}, 0},
        // A box closed by its frame counts as Cancel.
        {"closed", 0, {"/loose.TXT"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell->boxes.clear();
        shell->answers = {c.answer};
        progress.Clear();
        Text out = Read({root + "/loose.TXT", root + "/top", root + "/other"});
        EXPECT_EQ(out, Lines(c.lines));
        ASSERT_EQ(shell->boxes.size(), 1u);  // two folders, one question
        EXPECT_EQ(shell->boxes[0].text, DroppedFolderQuestion());
        EXPECT_EQ(shell->boxes[0].caption, Text(u"信息:"));
        EXPECT_EQ(shell->boxes[0].style, 0x23u);
        EXPECT_EQ(progress.Count(), c.folders);
        if (c.folders > 0) { EXPECT_EQ(progress[0], P(root + "/top")); }
    }
    EXPECT_EQ(DroppedFolderStatus(u"/a/b"), Text(u"正在读取子目录：/a/b"));
}

TEST_F(DropTree, CtrlGivesNamesWithoutFolderAndExtension) {
    keys->SetKeyDown(VK_CONTROL, true);
    shell->answers = {IDNO};
    Text out = Read({root + "/loose file.txt", root + "/top/sub one"});
    EXPECT_EQ(out, Text(u"loose file\r\nlink\r\n中文 名\r\nz"));
}

TEST_F(DropTree, LineBreakOnlyBetweenEntries) {
    EXPECT_EQ(Read({root + "/loose.TXT"}, u"kept"), Text(u"kept\r\n") + P(root + "/loose.TXT"));
    EXPECT_EQ(Read({root + "/loose.TXT"}), P(root + "/loose.TXT"));
    EXPECT_EQ(Read({}), Text());
}

TEST_F(DropTree, AFolderWithoutMatchingFilesGivesNothing) {
    shell->answers = {IDYES};
    EXPECT_EQ(Read({root + "/top"}, Text(), u"*.csv"), Text());
    shell->answers = {IDYES};
    EXPECT_EQ(Read({root + "/top"}, Text(), Text()), Text());
}

TEST_F(DropTree, PathsTheFileSystemCannotTakeAreSkipped) {
    TextArray paths;
    paths.Add(P(root + "/loose.TXT") + Text(std::u16string(u"\0.md", 4)));  // would be cut to loose.TXT
    paths.Add(P(root + "/") + Text(std::u16string(u"\xD800.txt")));
    paths.Add(P(root + "/loose file.txt"));
    Text out;
    ReadDroppedFiles(out, paths, u"*.txt", nullptr);
    EXPECT_EQ(out, P(root + "/loose file.txt"));
}

}  // namespace
