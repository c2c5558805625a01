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
#include <vector>

namespace {

Text P(const std::string& s) { return Text::FromUtf8(s); }
std::string Utf16(const Text& text) { return std::string(ByteBlock::FromText(text).View()); }
// 正常 as the program writes it: also the valid UTF-8 "ck8^", without a zero byte.
const std::string kOwnOneLine = "\x63\x6B\x38\x5E";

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

// The program's lists whose bare bytes read more than one way, in the folder
// before: this version's, whose bytes are also UTF-8 or begin like a mark,
// and an earlier version's without a mark, common Chinese (read so whatever a
// record says) or not.
struct OwnList {
    Text list;
    bool earlierVersion;
};
const OwnList kOwnLists[] = {{u"正常", false}, {u"믯亿", false}, {u"\uFEFF正常", false}, {u"正常", true}, {u"機器", true}};

std::string NameOf(const OwnList& own) {
    return (own.earlierVersion ? "an earlier version's " : "this version's ") + own.list.ToUtf8();
}

// Leaves the list in the folder as its writer did, read once by this version;
// the path of the list records then beside it, empty on a failure.
std::string LeaveOwnList(const TempDir& dir, const OwnList& own) {
    if (own.earlierVersion) {
        std::filesystem::create_directory(dir.File("ini"));
        EXPECT_TRUE(WriteWholeFile(dir.File("ini/[s]n"), Utf16(own.list)));
        if (ReadAndClose(dir) != own.list) return {};
    } else {
        WriteAndClose(dir, own.list);
        if (ReadWholeFile(dir.File("ini/[s]n")) != "\xFF\xFE" + Utf16(own.list)) return {};
    }
    const std::string records = Start(dir)->ListRecordPath().ToUtf8();
    return std::filesystem::is_regular_file(records) ? records : std::string();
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
        {"nike air over a list the program wrote", "", u"手机", false, "nike air", u"nike air"},
        {"iphone over the program's one-line list", "", u"正常", false, "iphone", u"iphone"},
        {"Chinese in UTF-8 over a list the program wrote", "", u"手机", false, "\xE6\xAD\xA3\xE5\xB8\xB8", u"正常"},
        // A list in the program's form without its mark, copied or saved there.
        {"手机 without its mark over a list the program wrote", "", u"iphone", false, Utf16(u"手机"), u"手机"},
        {"男装 without its mark over the program's one-line list", "", u"正常", false, Utf16(u"男装"), u"男装"},
        {"堃 (03 58) without its mark over a list the program wrote", "", u"手机", false, Utf16(u"堃"), u"堃"},
        {"華為 without its mark over a list the program wrote", "", u"手机", false, Utf16(u"華為"), u"華為"},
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

// The program's lists whose bare bytes read more than one way (正常 is also
// valid UTF-8, 믯亿 begins like UTF-8's mark, a list may begin with U+FEFF)
// keep their meaning whatever becomes of the record beside them: ones this
// version wrote and one an earlier version left without a mark, with the
// record file gone, damaged in any way, of another shape that still parses,
// unwritable, and around a list write that fails or a stop before the save.
// An earlier version's 機器 (5F 6A 68 56, "_jhV" as UTF-8) is misread as soon
// as a record says it changed: each damaged file holds such a line, and
// counts as no record at all.
TEST(ListRecords, TheProgramsOwnListsKeepTheirMeaningWhateverBecomesOfTheRecord) {
    const std::string header = "CenWu list records 1\n";
    const auto line = [](const std::string& digest, const char* form, const char* key) {
        return digest + " " + form + " " + key + "\n";
    };
    const std::string otherDigest = Sha1Hex(ByteBlock(std::string("other"))).ToUtf8();
    std::string listDigest;  // of the list's bare bytes
    // A line that, taken at its word, has the list judged again as changed.
    const auto trap = [&] { return line(listDigest, "UTF-8", "[s]n"); };
    const auto damaged = [&](std::string text) {
        return [text = std::move(text), &trap, &header](const TempDir&, const std::string& records) {
            std::string t = text;
            const size_t at = t.find("TRAP");
            if (at != std::string::npos) t.replace(at, 4, trap());
            return WriteWholeFile(records, header + t);
        };
    };
    struct Case {
        const char* name;
        // After a start wrote or read the list and closed; false: the sandbox cannot.
        std::function<bool(const TempDir& dir, const std::string& records)> then;
        std::optional<Text> written;  // what a start wrote in the case, else the list stays as it was
        // A record that parses and is taken at its word: an earlier
        // version's list whose bytes read both ways is then judged again.
        bool believed = false;
    } cases[] = {
        {"nothing", [](const TempDir&, const std::string&) { return true; }, std::nullopt},
        {"the record file gone",
         [](const TempDir&, const std::string& records) { return std::filesystem::remove(records); }, std::nullopt},
        {"the record file cut short",
         [&](const TempDir&, const std::string& records) {
             const std::string text = header + trap() + line(otherDigest, "UTF-16LE", "[s]m");
             return WriteWholeFile(records, text.substr(0, text.size() - 1));
         },
         std::nullopt},
        {"a line of another shape", damaged("TRAP" "UTF-8 [s]m\n"), std::nullopt},
        {"a line with a digest of another shape", damaged("TRAP" + line("ABC", "UTF-8", "[s]m")), std::nullopt},
        {"a line with a lower-case digest a digit short",
         damaged("TRAP" + line(otherDigest.substr(1), "UTF-8", "[s]m")), std::nullopt},
        {"a line with a lower-case digest a digit long", damaged("TRAP" + line(otherDigest + "0", "UTF-8", "[s]m")),
         std::nullopt},
        {"a line with an upper-case digest",
         damaged("TRAP" + line(std::string(40, 'A'), "UTF-8", "[s]m")), std::nullopt},
        {"a line with another form", damaged("TRAP" + line(otherDigest, "UTF-16", "[s]m")), std::nullopt},
        {"a line whose key is no UTF-8", damaged("TRAP" + line(otherDigest, "UTF-8", "\xFF")), std::nullopt},
        {"a bad header line",
         [&](const TempDir&, const std::string& records) {
             return WriteWholeFile(records, "CenWu list records 2\n" + trap());
         },
         std::nullopt},
        {"too large",
         [&](const TempDir&, const std::string& records) {
             std::string text = header + trap();
             for (int i = 0; text.size() <= static_cast<size_t>(kMaxListRecordBytes); ++i)
                 text += "- UTF-16LE [s]list " + std::to_string(i) + "\n";
             return WriteWholeFile(records, text);
         },
         std::nullopt},
        {"a record naming the list twice", damaged(line(otherDigest, "UTF-16LE", "[s]n") + "TRAP"), std::nullopt},
        {"a record naming the list twice, the other way round", damaged("TRAP" + line(otherDigest, "UTF-16LE", "[s]n")),
         std::nullopt},
        {"a well-formed line with a wrong digest", damaged(line(otherDigest, "UTF-16LE", "[s]n")), std::nullopt, true},
        {"a well-formed line with a wrong form", damaged("TRAP"), std::nullopt, true},
        {"a well-formed line with a wrong key", damaged(line(otherDigest, "UTF-8", "[s]m")), std::nullopt},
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
             const std::string before = ReadWholeFile(dir.File("ini/[s]n"));
             Text longLine;
             for (int i = 0; i < 101; ++i) longLine += u"常";
             {
                 ScopedFileSizeLimit full(200);  // the list takes 204 bytes
                 EXPECT_TRUE(full.Active());
                 EXPECT_FALSE(set->SetFileText(u"n", longLine));
             }
             EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]n")), before);
             return set->SaveToFile(Text());
         },
         std::nullopt},
    };
    for (const OwnList& own : kOwnLists) {
        SCOPED_TRACE(NameOf(own));
        listDigest = Sha1Hex(ByteBlock::FromText(own.list)).ToUtf8();
        for (const Case& c : cases) {
            if (c.believed && own.list == Text(u"機器")) continue;
            SCOPED_TRACE(c.name);
            TempDir dir;
            const std::string records = LeaveOwnList(dir, own);
            ASSERT_FALSE(records.empty());
            ASSERT_TRUE(c.then(dir, records));
            const Text expected = c.written.value_or(own.list);
            if (c.written) {
                EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]n")), "\xFF\xFE" + Utf16(expected));
            }
            for (int start = 1; start <= 3; ++start) EXPECT_EQ(ReadAndClose(dir), expected);
        }
    }
}

// The same lists with the record file another owner's: read at each start,
// and after a start wrote the list. A test of its own, since making a file of
// another owner needs root: as a normal user it is skipped, the fates above
// still run.
TEST(ListRecords, TheProgramsOwnListsKeepTheirMeaningWhenTheRecordIsAnotherOwners) {
    if (geteuid() != 0) GTEST_SKIP() << kNeedsRootToChangeOwners;
    for (const OwnList& own : kOwnLists) {
        SCOPED_TRACE(NameOf(own));
        TempDir dir;
        const std::string records = LeaveOwnList(dir, own);
        ASSERT_FALSE(records.empty());
        ASSERT_TRUE(GiveToAnotherOwner(records));
        for (int start = 1; start <= 3; ++start) EXPECT_EQ(ReadAndClose(dir), own.list);
        WriteAndClose(dir, u"常正");
        EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]n")), "\xFF\xFE" + Utf16(u"常正"));
        for (int start = 1; start <= 3; ++start) EXPECT_EQ(ReadAndClose(dir), Text(u"常正"));
    }
}

// Two copies of the program on one folder, each reading the list at its start,
// one or both writing it, and closing, in every order: every later start reads
// the list the last writer wrote, from a folder an earlier version left (its
// one-line list without a mark, no records) and from one this version left.
TEST(ListRecords, TwoCopiesOnOneFolderLeaveTheListTheLastWriterWrote) {
    enum Step : uint8_t { Open, Write, Close };
    struct Event {
        int copy;
        Step step;
    };
    // Every interleaving of the two copies' own steps, in order.
    std::vector<std::vector<Event>> orders;
    const std::function<void(std::vector<Event>&, const std::vector<Event>&, size_t, const std::vector<Event>&, size_t)>
        interleave = [&](std::vector<Event>& out, const std::vector<Event>& a, size_t i, const std::vector<Event>& b,
                         size_t j) {
            if (i == a.size() && j == b.size()) {
                orders.push_back(out);
                return;
            }
            for (int side = 0; side < 2; ++side) {
                const std::vector<Event>& seq = side == 0 ? a : b;
                size_t& at = side == 0 ? i : j;
                if (at == seq.size()) continue;
                out.push_back(seq[at++]);
                interleave(out, a, i, b, j);
                --at;
                out.pop_back();
            }
        };
    for (const bool aWrites : {false, true})
        for (const bool bWrites : {false, true}) {
            if (!aWrites && !bWrites) continue;
            std::vector<Event> a{{0, Open}}, b{{1, Open}}, out;
            if (aWrites) a.push_back({0, Write});
            if (bWrites) b.push_back({1, Write});
            a.push_back({0, Close});
            b.push_back({1, Close});
            interleave(out, a, 0, b, 0);
        }
    ASSERT_EQ(orders.size(), 40u);
    // 堃 and 專 lie beyond GB2312: only their mark keeps them.
    const Text lists[4][2] = {{u"男装", u"手机"}, {u"常正", u"iphone\r\nsky"}, {u"堃", u"專"}, {u"十灬", u"華為"}};
    for (const bool earlierVersion : {true, false})
        for (const auto& written : lists)
            for (const std::vector<Event>& order : orders) {
                std::string name = earlierVersion ? "earlier version's folder:" : "this version's folder:";
                for (const Event& e : order)
                    name += std::string(" ") + "AB"[e.copy] + (e.step == Open ? "open" : e.step == Write ? "write" : "close");
                SCOPED_TRACE(name + " " + written[0].ToUtf8() + "/" + written[1].ToUtf8());
                TempDir dir;
                if (earlierVersion) {
                    std::filesystem::create_directory(dir.File("ini"));
                    ASSERT_TRUE(WriteWholeFile(dir.File("ini/[s]n"), kOwnOneLine));
                } else {
                    WriteAndClose(dir, u"正常");
                }
                std::unique_ptr<CenWuPeiZhiLei> copies[2];
                Text expected = u"正常";
                for (const Event& e : order) {
                    CenWuPeiZhiLei* set = copies[e.copy].get();
                    switch (e.step) {
                        case Open:
                            copies[e.copy] = Start(dir);
                            EXPECT_EQ(copies[e.copy]->GetFileText(u"n", u"default"), expected);
                            break;
                        case Write:
                            EXPECT_TRUE(set->SetFileText(u"n", written[e.copy]));
                            expected = written[e.copy];
                            break;
                        case Close:
                            EXPECT_TRUE(set->SaveToFile(Text()));
                            break;
                    }
                }
                for (int start = 1; start <= 3; ++start) EXPECT_EQ(ReadAndClose(dir), expected);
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
