#include "foundation/settings/CenWuPeiZhiLei.h"

#include "foundation/files/Digests.h"
#include "tests/support/common/AnotherOwner.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

Text P(const std::string& s) { return Text::FromUtf8(s); }
std::string Utf16(const Text& text) { return std::string(ByteBlock::FromText(text).View()); }
// 正常 as the program writes it: also the valid UTF-8 "ck8^", without a zero byte.
const std::string kOwnOneLine = "\x63\x6B\x38\x5E";

// A record file that says the program's 正常 was read as UTF-8.
std::string ForgedRecords() {
    return "CenWu list records 1\n" + Sha1Hex(ByteBlock(kOwnOneLine)).ToUtf8() + " UTF-8 [s]n\n";
}

// The settings set a start of the program makes over the folder.
std::unique_ptr<CenWuPeiZhiLei> Start(const TempDir& dir) {
    auto set = std::make_unique<CenWuPeiZhiLei>();
    set->LoadFromFile(P(dir.File("软件配置.ini")), 2);
    set->CurrentSection = u"s";
    return set;
}

// A start that reads the list and closes (the close saves).
Text ReadAndClose(const TempDir& dir) {
    auto set = Start(dir);
    const Text text = set->GetFileText(u"n", u"default");
    set->SaveToFile(Text());
    return text;
}

// A start that writes the list and closes.
void WriteAndClose(const TempDir& dir, const Text& list) {
    auto set = Start(dir);
    ASSERT_TRUE(set->SetFileText(u"n", list));
    ASSERT_TRUE(set->SaveToFile(Text()));
}

}  // namespace

// Lists an editor saved as UTF-8 over a list the program wrote or read are
// read as written, at every start after; the program's own lists keep their
// meaning with a record and without one.
TEST(ListRecords, EditedListsAreReadAsWrittenAndTheProgramsOwnAsBefore) {
    struct Case {
        const char* name;
        std::string byHand;                 // bytes in place before the program's first start
        std::optional<Text> programWrites;  // a start that writes this and closes
        bool startReadsFirst;               // a start that reads the list and closes
        std::optional<std::string> editorWrites;
        Text expected;
    } cases[] = {
        {"iphone over a list the program wrote", "", u"手机\r\n耳机", false, "iphone", u"iphone"},
        {"ipad pro over a list the program wrote", "", u"手机\r\n耳机", false, "ipad pro", u"ipad pro"},
        {"two lines over a list the program wrote", "", u"手机\r\n耳机", false, "iphone\nsky", u"iphone\nsky"},
        {"a price over a list the program wrote", "", u"100-200", false, ",100", u",100"},
        {"iphone over the program's one-line list", "", u"正常", false, "iphone", u"iphone"},
        {"Chinese in UTF-8 over a list the program wrote", "", u"手机", false, "\xE6\xAD\xA3\xE5\xB8\xB8", u"正常"},
        // A list in the program's form without its mark, copied or saved there.
        {"手机 without its mark over a list the program wrote", "", u"iphone", false, Utf16(u"手机"), u"手机"},
        {"男装 without its mark over the program's one-line list", "", u"正常", false, Utf16(u"男装"), u"男装"},
        {"常正 without its mark over an earlier version's list, read once", kOwnOneLine, std::nullopt, true,
         Utf16(u"常正"), u"常正"},
        {"iphone over a list an earlier version wrote, read once", Utf16(u"正常"), std::nullopt, true, "iphone",
         u"iphone"},
        {"the program's one-line list", "", u"正常", false, std::nullopt, u"正常"},
        {"the program's one-line list, read again", "", u"正常", true, std::nullopt, u"正常"},
        {"the same bytes with no record", kOwnOneLine, std::nullopt, false, std::nullopt, u"正常"},
        {"an earlier version's list, read once", kOwnOneLine, std::nullopt, true, std::nullopt, u"正常"},
        // The limit of what can be known: a folder from elsewhere.
        {"iphone with no record, read as ever", "iphone", std::nullopt, false, std::nullopt,
         Text::FromBytes("iphone", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string list = dir.File("ini/[s]n");
        std::filesystem::create_directory(dir.File("ini"));
        if (!c.byHand.empty()) {
            ASSERT_TRUE(WriteWholeFile(list, c.byHand));
        }
        if (c.programWrites) WriteAndClose(dir, *c.programWrites);
        if (c.startReadsFirst) ReadAndClose(dir);
        if (c.editorWrites) {
            ASSERT_TRUE(WriteWholeFile(list, *c.editorWrites));
        }
        const std::string bytes = ReadWholeFile(list);
        // Read so at each start, and left as it is.
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            EXPECT_EQ(ReadAndClose(dir), c.expected);
            EXPECT_EQ(ReadWholeFile(list), bytes);
        }
    }
}

// The program's one-line list (正常, whose bytes are also valid UTF-8) keeps
// its meaning whatever becomes of the record beside it: a record file that
// cannot be written, a stop between the record's write and the list's or
// between the list's and the save, a list write that fails, a record file
// damaged, too large or gone.
TEST(ListRecords, TheProgramsOwnListKeepsItsMeaningWhateverBecomesOfItsRecord) {
    struct Case {
        const char* name;
        // After a start wrote 正常 and closed; false: the sandbox cannot.
        std::function<bool(const TempDir& dir, const std::string& records)> then;
        Text expected;
    } cases[] = {
        {"nothing", [](const TempDir&, const std::string&) { return true; }, u"正常"},
        {"the record file a folder, then 常正 written",
         [](const TempDir& dir, const std::string& records) {
             std::filesystem::remove(records);
             std::filesystem::create_directory(records);
             WriteAndClose(dir, u"常正");
             return true;
         },
         u"常正"},
        {"the settings file unsaveable, then 常正 written",
         [](const TempDir& dir, const std::string&) {
             std::filesystem::remove(dir.File("软件配置.ini"));
             std::filesystem::create_directory(dir.File("软件配置.ini"));
             auto set = Start(dir);
             EXPECT_TRUE(set->SetFileText(u"n", u"常正"));
             set->SetText(u"k", u"v");
             EXPECT_FALSE(set->SaveToFile(Text()));
             return true;
         },
         u"常正"},
        {"常正 written, stopped before the list's write",
         [](const TempDir& dir, const std::string&) {
             auto set = Start(dir);
             EXPECT_TRUE(set->SetFileText(u"n", u"常正"));
             return WriteWholeFile(dir.File("ini/[s]n"), kOwnOneLine);  // the bytes before
         },
         u"正常"},
        {"no record, 常正 written, stopped before the list's write",
         [](const TempDir& dir, const std::string& records) {
             std::filesystem::remove(records);
             auto set = Start(dir);
             EXPECT_TRUE(set->SetFileText(u"n", u"常正"));
             return WriteWholeFile(dir.File("ini/[s]n"), kOwnOneLine);
         },
         u"正常"},
        {"常正 written, stopped before the save",
         [](const TempDir& dir, const std::string&) {
             auto set = Start(dir);
             EXPECT_TRUE(set->SetFileText(u"n", u"常正"));
             return true;
         },
         u"常正"},
        {"a write that fails",
         [](const TempDir& dir, const std::string&) {
             auto set = Start(dir);
             Text longLine;
             for (int i = 0; i < 101; ++i) longLine += u"常";
             {
                 // The record (some 130 bytes) is written, the list (202) is not.
                 ScopedFileSizeLimit full(200);
                 EXPECT_TRUE(full.Active());
                 EXPECT_FALSE(set->SetFileText(u"n", longLine));
             }
             EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]n")), kOwnOneLine);
             return set->SaveToFile(Text());
         },
         u"正常"},
        // A record file that says UTF-8 for the program's bytes, damaged.
        {"a record file cut short",
         [](const TempDir&, const std::string& records) {
             return WriteWholeFile(records, ForgedRecords().substr(0, ForgedRecords().size() - 1));
         },
         u"正常"},
        {"a record file with a line it never writes",
         [](const TempDir&, const std::string& records) {
             return WriteWholeFile(records, ForgedRecords() + "UTF-8 [s]n\n");
         },
         u"正常"},
        {"a record file too large",
         [](const TempDir&, const std::string& records) {
             std::string text = ForgedRecords();
             for (int i = 0; text.size() <= static_cast<size_t>(kMaxListRecordBytes); ++i)
                 text += "- UTF-16LE [s]list " + std::to_string(i) + "\n";
             return WriteWholeFile(records, text);
         },
         u"正常"},
        {"the record file gone",
         [](const TempDir&, const std::string& records) { return std::filesystem::remove(records); }, u"正常"},
        // A record file that says UTF-8 for common Chinese is judged as a change.
        {"a record file that says UTF-8",
         [](const TempDir&, const std::string& records) { return WriteWholeFile(records, ForgedRecords()); },
         u"正常"},
        // Last: it needs root.
        {"the record file another owner's, then 常正 written",
         [](const TempDir& dir, const std::string& records) {
             if (!GiveToAnotherOwner(records)) return false;
             WriteAndClose(dir, u"常正");
             // No record could be kept: the mark says the form.
             EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]n")), "\xFF\xFE" + Utf16(u"常正"));
             return true;
         },
         u"常正"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteAndClose(dir, u"正常");
        ASSERT_EQ(ReadWholeFile(dir.File("ini/[s]n")), kOwnOneLine);
        const std::string records = Start(dir)->ListRecordPath().ToUtf8();
        ASSERT_TRUE(std::filesystem::is_regular_file(records));
        if (!c.then(dir, records)) GTEST_SKIP() << kNeedsRootToChangeOwners;
        EXPECT_EQ(ReadAndClose(dir), c.expected);
        EXPECT_EQ(ReadAndClose(dir), c.expected);
    }
}

// The records live in one owner-only file in the "ini" folder, under a name no
// list can have; a start that knows no list makes none.
TEST(ListRecords, OneOwnerOnlyFileBesideTheLists) {
    TempDir dir;
    auto set = Start(dir);
    EXPECT_EQ(set->ListRecordPath(), P(dir.File("ini/列表记录")));
    EXPECT_EQ(set->GetFileText(u"n", u"default"), Text(u"default"));
    EXPECT_TRUE(set->SaveToFile(Text()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ini/列表记录")));

    EXPECT_TRUE(set->SetFileText(u"n", u"手机\r\n耳机"));
    EXPECT_TRUE(set->SaveToFile(Text()));
    struct stat st {};
    ASSERT_EQ(stat(dir.File("ini/列表记录").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadWholeFile(dir.File("ini/列表记录")), "CenWu list records 1\n- UTF-16LE [s]n\n");

    // Another settings file in the folder keeps records of its own.
    CenWuPeiZhiLei other;
    for (const char* name : {"other.cfg", "a[b]"}) {
        other.LoadFromFile(P(dir.File(std::string(name) + ".ini")), 0);
        EXPECT_EQ(other.ListRecordPath(), P(dir.File("ini/" + std::string(name) + "列表记录")));
    }
}

// Without the digest library nothing can be recorded: the program's one-line
// list is written with the mark, read back as written, and a list of no
// record is read as ever. Runs in a fresh process, before any digest.
TEST(ListRecords, WithoutDigestsTheMarkKeepsTheProgramsListsMeaning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string list = dir.File("ini/[s]n");
    EXPECT_EXIT(
        {
            UseDigestLibraryForTests("libcenwu-absent.so.9");
            auto set = Start(dir);
            if (!set->SetFileText(u"n", u"正常") || !set->SaveToFile(Text())) std::_Exit(2);
            if (ReadWholeFile(list) != "\xFF\xFE" + kOwnOneLine) std::_Exit(3);
            if (ReadAndClose(dir) != Text(u"正常")) std::_Exit(4);
            if (!WriteWholeFile(list, kOwnOneLine) || ReadAndClose(dir) != Text(u"正常")) std::_Exit(5);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
