#include "foundation/settings/CenWuPeiZhiLei.h"

#include "foundation/GlobalObjects.h"
#include "foundation/files/Digests.h"
#include "platform/core/Streams.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/AnotherOwner.h"
#include "tests/support/common/LockedFiles.h"
#include "tests/support/common/OwnMounts.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <sys/stat.h>

namespace {

std::string Utf16File(const Text& text, bool withBom = true) {
    ByteBlock b;
    if (withBom) {
        b.AppendByte(0xFF);
        b.AppendByte(0xFE);
    }
    b.Append(ByteBlock::FromText(text));
    return std::string(b.View());
}

Text FileText(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) bytes.erase(0, 2);
    return Text::FromBytes(bytes.data(), bytes.size());
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

Text P(const std::string& s) { return Text::FromUtf8(s); }

}  // namespace

TEST(CenWuPeiZhiLei, RoundTripWithChineseSectionsKeysAndMultiLineValues) {
    TempDir dir;
    Text path = P(dir.File("软件配置.ini"));
    CenWuPeiZhiLei out;
    out.CurrentSection = u"主界面.关键词商品信息";
    out.SetText(u"关键词列表", u"手机\r\n耳机\r\n充电器");
    out.SetText(u"等号", u"a=b==c");
    out.SetInt(u"每页等待", -250);
    out.SetBool(u"只看有货", true);
    out.CurrentSection = u"主界面";
    out.SetText(u"Cookies", u"pin=abc; thor=secret");
    ASSERT_TRUE(out.SaveToFile(path));

    CenWuPeiZhiLei in;
    EXPECT_EQ(in.LoadFromFile(path, 2), 1);
    in.CurrentSection = u"主界面.关键词商品信息";
    EXPECT_EQ(in.GetText(u"关键词列表", u""), Text(u"手机\r\n耳机\r\n充电器"));
    EXPECT_EQ(in.GetValue(u"主界面.关键词商品信息", u"关键词列表", u""), Text(u"手机\x1E耳机\x1E充电器"));
    EXPECT_EQ(in.GetText(u"等号", u""), Text(u"a=b==c"));
    EXPECT_EQ(in.GetInt(u"每页等待", 0), -250);
    EXPECT_TRUE(in.GetBool(u"只看有货", false));
    in.CurrentSection = u"主界面";
    EXPECT_EQ(in.GetText(u"Cookies", u""), Text(u"pin=abc; thor=secret"));
    EXPECT_EQ(in.TextDigest(), out.TextDigest());
}

TEST(CenWuNeiCunPeiZhiJiLei, ExactBytesOfASmallFile) {
    TempDir dir;
    CenWuNeiCunPeiZhiJiLei set;
    set.SetValue(u"b", u"k", u"2");
    set.SetValue(u"a", u"z", u"last");
    set.SetValue(u"a", u"k", u"1");
    set.SetValue(u"empty", u"", u"");
    set.SetValue(u"无键", u"x", u"y");
    set.SetValue(u"a", u"K", u"upper");
    ASSERT_TRUE(set.SaveToFile(P(dir.File("s.ini"))));
    Text expected = u"[a]\r\nK=upper\r\nk=1\r\nz=last\r\n[b]\r\nk=2\r\n[empty]\r\n=\r\n[无键]\r\nx=y\r\n";
    EXPECT_EQ(ReadWholeFile(dir.File("s.ini")), Utf16File(expected));
}

TEST(CenWuPeiZhiLei, ExactBytesOfTypedValues) {
    TempDir dir;
    CenWuPeiZhiLei set;
    set.CurrentSection = u"设置";
    set.SetText(u"列表", u"甲\r\n乙");
    set.SetBool(u"开", true);
    set.SetBool(u"关", false);
    set.SetInt(u"n", -5);
    ASSERT_TRUE(set.SaveToFile(P(dir.File("t.ini"))));
    // Keys in code-unit order: "n" (U+006E), "关" (U+5173), "列" (U+5217), "开" (U+5F00).
    std::string expected = "\xFF\xFE";
    for (char16_t c : std::u16string(u"[设置]\r\nn=-5\r\n关=假\r\n列表=甲\x1E乙\r\n开=真\r\n")) {
        expected += char(c & 0xFF);
        expected += char(c >> 8);
    }
    EXPECT_EQ(ReadWholeFile(dir.File("t.ini")), expected);
}

TEST(CenWuNeiCunPeiZhiJiLei, SectionsWithoutKeysSaveToTheMarkAlone) {
    TempDir dir;
    CenWuNeiCunPeiZhiJiLei set;
    set.ParseText(u"[one]\r\n[two]\r\n");
    EXPECT_EQ(set.SectionNames().size(), 2u);
    ASSERT_TRUE(set.SaveToFile(P(dir.File("e.ini"))));
    EXPECT_EQ(ReadWholeFile(dir.File("e.ini")), "\xFF\xFE");
}

TEST(CenWuNeiCunPeiZhiJiLei, ParsingRules) {
    struct Case { const char* name; Text text; Text expected; } cases[] = {
        {"keys before the first section are ignored", u"k=0\r\n[s]\r\nk=1\r\n", u"[s]\r\nk=1\r\n"},
        {"second equals sign belongs to the value", u"[s]\r\nx==1\r\n", u"[s]\r\nx==1\r\n"},
        {"leading equals sign gives the empty key", u"[s]\r\n=v\r\n", u"[s]\r\n=v\r\n"},
        {"line without equals sign is ignored", u"[s]\r\nnoequals\r\nk=v\r\n", u"[s]\r\nk=v\r\n"},
        {"a repeated section adds to the first", u"[s]\r\na=1\r\n[t]\r\nb=2\r\n[s]\r\na=3\r\nc=4\r\n",
         u"[s]\r\na=3\r\nc=4\r\n[t]\r\nb=2\r\n"},
        {"sections written in name order", u"[b]\r\nk=2\r\n[a]\r\nk=1\r\n", u"[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
        {"blank lines dropped", u"[s]\r\n\r\n\r\nk=v\r\n\r\n", u"[s]\r\nk=v\r\n"},
        {"empty section name and brackets inside names", u"[]\r\na=1\r\n[x[y]z]\r\nb=2\r\n",
         u"[]\r\na=1\r\n[x[y]z]\r\nb=2\r\n"},
        {"bracketed line with a leading blank is a key line", u"[s]\r\n [t]=1\r\n", u"[s]\r\n [t]=1\r\n"},
        {"nothing trimmed", u"[ s ]\r\n k = v \r\n", u"[ s ]\r\n k = v \r\n"},
        {"lone LF stays inside a CR LF line", u"[s]\r\nk=a\nb\r\n", u"[s]\r\nk=a\nb\r\n"},
        {"LF-only text", u"[s]\nk=v\n", u"[s]\r\nk=v\r\n"},
        {"CR-only text", u"[s]\rk=v", u"[s]\r\nk=v\r\n"},
        {"lone bracket opens nothing", u"[\r\nk=v\r\n", u""},
        {"code-unit order, not locale order", u"[s]\r\nb=1\r\nB=2\r\n中=3\r\nab=4\r\na=5\r\n",
         u"[s]\r\nB=2\r\na=5\r\nab=4\r\nb=1\r\n中=3\r\n"},
    };
    for (const auto& c : cases) {
        CenWuNeiCunPeiZhiJiLei set;
        set.ParseText(c.text);
        EXPECT_EQ(set.BuildText(), c.expected) << c.name;
    }
}

TEST(CenWuNeiCunPeiZhiJiLei, UnchangedTextIsNotWritten) {
    TempDir dir;
    std::string file = dir.File("cfg.ini");
    ASSERT_TRUE(WriteWholeFile(file, Utf16File(u"[s]\r\nk=v\r\n")));
    CenWuNeiCunPeiZhiJiLei set;
    set.LoadFromFile(P(file), 0);
    // Changed behind the set's back: an unchanged set must not touch the file.
    ASSERT_TRUE(WriteWholeFile(file, "marker"));
    EXPECT_TRUE(set.SaveToFile(Text()));
    EXPECT_EQ(ReadWholeFile(file), "marker");

    // Out-of-order or blank-line files differ from the generated text and are rewritten.
    ASSERT_TRUE(WriteWholeFile(file, Utf16File(u"[b]\r\nk=2\r\n\r\n[a]\r\nk=1\r\n")));
    set.LoadFromFile(P(file), 0);
    EXPECT_TRUE(set.SaveToFile(Text()));
    EXPECT_EQ(FileText(file), Text(u"[a]\r\nk=1\r\n[b]\r\nk=2\r\n"));

    set.SetValue(u"a", u"k", u"changed");
    Text path;
    EXPECT_TRUE(set.SaveToFile(path));
    EXPECT_EQ(path, P(file));
    EXPECT_EQ(FileText(file), Text(u"[a]\r\nk=changed\r\n[b]\r\nk=2\r\n"));
}

TEST(CenWuNeiCunPeiZhiJiLei, FailedSaveIsRetriedNextTime) {
    TempDir dir;
    std::string file = dir.File("cfg.ini");
    std::filesystem::create_directory(file);  // a folder in the way makes the write fail
    CenWuNeiCunPeiZhiJiLei set;
    set.SetValue(u"s", u"k", u"v");
    EXPECT_FALSE(set.SaveToFile(P(file)));
    EXPECT_TRUE(set.TextDigest().IsEmpty());
    EXPECT_FALSE(set.SaveToFile(P(file)));  // the same text is tried again, not taken as saved

    std::filesystem::remove(file);
    EXPECT_TRUE(set.SaveToFile(P(file)));
    EXPECT_EQ(FileText(file), Text(u"[s]\r\nk=v\r\n"));
    EXPECT_EQ(set.TextDigest().Length(), 40);
}

// The digest of the file text is taken only when asked for; whether a save
// writes is decided as by comparing digests, however the set got its text.
TEST(CenWuNeiCunPeiZhiJiLei, SaveDecisionsAndDigestsHoweverTheTextCame) {
    const Text canonical = u"[a]\r\nk=1\r\n[b]\r\nk=2\r\n";
    struct Case {
        const char* name;
        std::string fileBytes;  // what the file holds before the set is made
        std::function<std::unique_ptr<CenWuNeiCunPeiZhiJiLei>(const Text& path)> make;
        bool unchangedSaveWrites;
    };
    auto loaded = [](const Text& path) {
        auto set = std::make_unique<CenWuNeiCunPeiZhiJiLei>();
        set->LoadFromFile(path, 0);
        return set;
    };
    const Case cases[] = {
        {"loaded", Utf16File(canonical), loaded, false},
        {"loaded from UTF-8", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n", loaded, false},
        {"loaded out of order", Utf16File(u"[b]\r\nk=2\r\n[a]\r\nk=1\r\n"), loaded, true},
        {"missing file, values set after", "",
         [](const Text& path) {
             auto set = std::make_unique<CenWuNeiCunPeiZhiJiLei>();
             set->LoadFromFile(path + u".none", 0);
             set->ParseText(u"[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
             return set;
         },
         true},
        {"saved after a change", Utf16File(canonical),
         [](const Text& path) {
             auto set = std::make_unique<CenWuNeiCunPeiZhiJiLei>();
             set->LoadFromFile(path, 0);
             set->SetValue(u"a", u"k", u"0");
             EXPECT_TRUE(set->SaveToFile(path));
             set->SetValue(u"a", u"k", u"1");
             EXPECT_TRUE(set->SaveToFile(path));
             return set;
         },
         false},
        {"copy of a loaded set", Utf16File(canonical),
         [loaded](const Text& path) {
             auto source = loaded(path);
             return std::unique_ptr<CenWuNeiCunPeiZhiJiLei>(static_cast<CenWuNeiCunPeiZhiJiLei*>(source->Clone()));
         },
         false},
        {"read from the stream of a loaded set", Utf16File(canonical),
         [loaded](const Text& path) {
             auto source = loaded(path);
             MemoryOutputStream out;
             source->Save(out);
             MemoryInputStream in(out.Block());
             auto set = std::make_unique<CenWuNeiCunPeiZhiJiLei>();
             set->Load(in);
             return set;
         },
         false},
        {"never loaded", "",
         [](const Text&) {
             auto set = std::make_unique<CenWuNeiCunPeiZhiJiLei>();
             set->ParseText(u"[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
             return set;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("cfg.ini");
        if (!c.fileBytes.empty()) {
            ASSERT_TRUE(WriteWholeFile(file, c.fileBytes));
        }
        auto set = c.make(P(file));
        ASSERT_EQ(set->BuildText(), canonical);

        ASSERT_TRUE(WriteWholeFile(file, "marker"));
        EXPECT_TRUE(set->SaveToFile(P(file)));
        EXPECT_EQ(ReadWholeFile(file) != "marker", c.unchangedSaveWrites);
        EXPECT_EQ(set->TextDigest(), Sha1Hex(ByteBlock::FromText(canonical)));

        // A changed text is always written, and the next unchanged save is not.
        set->SetValue(u"b", u"k", u"3");
        ASSERT_TRUE(WriteWholeFile(file, "marker"));
        EXPECT_TRUE(set->SaveToFile(P(file)));
        EXPECT_EQ(FileText(file), Text(u"[a]\r\nk=1\r\n[b]\r\nk=3\r\n"));
        ASSERT_TRUE(WriteWholeFile(file, "marker"));
        EXPECT_TRUE(set->SaveToFile(P(file)));
        EXPECT_EQ(ReadWholeFile(file), "marker");
        EXPECT_EQ(set->TextDigest(), Sha1Hex(ByteBlock::FromText(u"[a]\r\nk=1\r\n[b]\r\nk=3\r\n")));
    }
}

// Loading the settings and saving them takes no digest, so the start-up does
// not open libcrypto; the digest asked for later is the same. Without the
// library the saves decide alike and the digest is plainly empty. Each case
// runs in a fresh process.
TEST(CenWuNeiCunPeiZhiJiLei, LoadAndSaveOpenNoDigestLibrary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool libraryMissing : {false, true}) {
        SCOPED_TRACE(libraryMissing);
        TempDir dir;
        const std::string file = dir.File("cfg.ini");
        ASSERT_TRUE(WriteWholeFile(file, Utf16File(u"[s]\r\nk=v\r\n")));
        EXPECT_EXIT(
            {
                if (libraryMissing) UseDigestLibraryForTests("libcenwu-absent.so.9");
                CenWuNeiCunPeiZhiJiLei set;
                set.LoadFromFile(P(file), 2);
                if (!WriteWholeFile(file, "marker") || !set.SaveToFile(Text()) || ReadWholeFile(file) != "marker")
                    std::_Exit(2);
                set.SetValue(u"s", u"k", u"w");
                if (!set.SaveToFile(Text()) || FileText(file) != Text(u"[s]\r\nk=w\r\n")) std::_Exit(3);
                if (IsMappedIntoProcess("libcrypto.so")) std::_Exit(4);
                const Text digest = set.TextDigest();
                if (libraryMissing) std::_Exit(digest.IsEmpty() && !DigestUnavailableReason().empty() ? 0 : 5);
                std::_Exit(digest == Text(u"88a59404869a47203c986cba164f9bd6a1b71409") ? 0 : 6);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(CenWuNeiCunPeiZhiJiLei, EmptyPathWithoutLoadFails) {
    CenWuNeiCunPeiZhiJiLei set;
    set.SetValue(u"s", u"k", u"v");
    Text path;
    EXPECT_FALSE(set.SaveToFile(path));
}

TEST(CenWuNeiCunPeiZhiJiLei, SettingsFileIsOwnerOnly) {
    TempDir dir;
    std::string file = dir.File("cfg.ini");
    ASSERT_TRUE(WriteWholeFile(file, Utf16File(u"[主界面]\r\nCookies=old\r\n")));
    chmod(file.c_str(), 0644);
    CenWuNeiCunPeiZhiJiLei set;
    set.LoadFromFile(P(file), 2);
    set.SetValue(u"主界面", u"Cookies", u"new");
    ASSERT_TRUE(set.SaveToFile(Text()));
    EXPECT_EQ(ModeOf(file), 0600u);

    std::string fresh = dir.File("fresh/cfg.ini");
    set.SetValue(u"主界面", u"Cookies", u"newer");
    ASSERT_TRUE(set.SaveToFile(P(fresh)));
    EXPECT_EQ(ModeOf(fresh), 0600u);
}

// A file readable by others is tightened when it is read, not only when its
// text next changes (an unchanged text is never written).
TEST(CenWuPeiZhiLei, SettingsAndSideFilesReadableByOthersAreTightenedWhenRead) {
    TempDir dir;
    const std::string file = dir.File("软件配置.ini");
    ASSERT_TRUE(WriteWholeFile(file, Utf16File(u"[主界面]\r\nCookies=pin=1\r\n")));
    const std::string sideFolder = dir.File("ini");
    const std::string side = sideFolder + "/[主界面]代理";
    std::filesystem::create_directory(sideFolder);
    ASSERT_TRUE(WriteWholeFile(side, Utf16File(u"1.2.3.4:80,user,password", false)));
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        chmod(file.c_str(), 0644);
        chmod(sideFolder.c_str(), 0755);
        chmod(side.c_str(), 0644);
        CenWuPeiZhiLei set;
        set.LoadFromFile(P(file), mode);
        EXPECT_EQ(ModeOf(file), 0600u);
        set.CurrentSection = u"主界面";
        EXPECT_EQ(set.GetText(u"Cookies", Text()), Text(u"pin=1"));
        EXPECT_EQ(set.GetFileText(u"代理", Text()), Text(u"1.2.3.4:80,user,password"));
        EXPECT_EQ(ModeOf(side), 0600u);
        EXPECT_EQ(ModeOf(sideFolder), 0700u);
        EXPECT_TRUE(set.SaveToFile(Text()));  // unchanged: nothing written
        EXPECT_EQ(ModeOf(file), 0600u);
    }
}

namespace {

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A settings folder whose 软件配置.ini and ini/ are links into another folder,
// where the linked file, folder and side file are readable by others.
struct LinkedSettings {
    TempDir dir;
    const std::string target = dir.File("target");
    const std::string file = target + "/cenwu.ini";
    const std::string sideFolder = target + "/sides";
    const std::string side = sideFolder + "/[主界面]代理";
    const std::string settings = dir.File("cfg");
    const std::string link = settings + "/软件配置.ini";
    const std::string sideLink = settings + "/ini";

    LinkedSettings() {
        std::filesystem::create_directories(sideFolder);
        std::filesystem::create_directory(settings);
        WriteWholeFile(file, Utf16File(u"[主界面]\r\nCookies=pin=1\r\n"));
        WriteWholeFile(side, Utf16File(u"1.2.3.4:80", false));
        chmod(target.c_str(), 0755);
        chmod(file.c_str(), 0644);
        chmod(sideFolder.c_str(), 0755);
        chmod(side.c_str(), 0644);
        std::filesystem::create_symlink("../target/cenwu.ini", link);
        std::filesystem::create_directory_symlink(sideFolder, sideLink);
    }

    // Loads through the links and reads a value and the side file.
    void Load(CenWuPeiZhiLei& set) const {
        set.LoadFromFile(P(link), 2);
        set.CurrentSection = u"主界面";
        EXPECT_EQ(set.GetText(u"Cookies", Text()), Text(u"pin=1"));
        EXPECT_EQ(set.GetFileText(u"代理", Text()), Text(u"1.2.3.4:80"));
    }
    // Damages the linked file and loads it: the link is put aside as it is,
    // and the file it names stays as it was.
    void LoadDamaged() const {
        const std::string damaged(16, '\0');
        ASSERT_TRUE(WriteWholeFile(file, damaged));
        struct stat before {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        CenWuPeiZhiLei set;
        set.LoadFromFile(P(link), 2);
        EXPECT_TRUE(IsLink(link + ".damaged"));
        EXPECT_EQ(ReadWholeFile(file), damaged);
        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
};

}  // namespace

// Links are written through and stay links; what they name keeps its mode.
TEST(CenWuPeiZhiLei, LinkedSettingsFileAndIniFolderStayLinksAndKeepTheirModes) {
    LinkedSettings s;
    CenWuPeiZhiLei set;
    s.Load(set);
    EXPECT_TRUE(set.CanSaveToFile());
    set.SetText(u"Cookies", u"pin=2");
    ASSERT_TRUE(set.SaveToFile(Text()));
    ASSERT_TRUE(set.SetFileText(u"代理", u"5.6.7.8:80"));
    ASSERT_TRUE(set.SetFileText(u"新", u"new side"));
    EXPECT_TRUE(IsLink(s.link));
    EXPECT_TRUE(IsLink(s.sideLink));
    EXPECT_EQ(FileText(s.file), Text(u"[主界面]\r\nCookies=pin=2\r\n"));
    EXPECT_EQ(FileText(s.side), Text(u"5.6.7.8:80"));
    EXPECT_EQ(FileText(s.sideFolder + "/[主界面]新"), Text(u"new side"));
    EXPECT_EQ(ModeOf(s.file), 0644u);
    EXPECT_EQ(ModeOf(s.sideFolder), 0755u);
    // A side file is a file of the user's own in the linked folder: private.
    EXPECT_EQ(ModeOf(s.side), 0600u);
    EXPECT_EQ(ModeOf(s.sideFolder + "/[主界面]新"), 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.settings), {}), 2);
    s.LoadDamaged();
}

// Another owner's linked file, folder and side file are read but never
// written nor restricted, and the set knows it cannot save.
TEST(CenWuPeiZhiLei, AnotherOwnersLinkedSettingsAreReadButNeverChanged) {
    LinkedSettings s;
    for (const std::string& path : {s.file, s.sideFolder, s.side})
        if (!GiveToAnotherOwner(path)) GTEST_SKIP() << kNeedsRootToChangeOwners;
    const std::string fileBytes = ReadWholeFile(s.file), sideBytes = ReadWholeFile(s.side);
    CenWuPeiZhiLei set;
    s.Load(set);
    EXPECT_FALSE(set.CanSaveToFile());
    set.SetText(u"Cookies", u"pin=2");
    EXPECT_FALSE(set.SaveToFile(Text()));
    EXPECT_FALSE(set.SetFileText(u"代理", u"5.6.7.8:80"));
    EXPECT_EQ(ReadWholeFile(s.file), fileBytes);
    EXPECT_EQ(ReadWholeFile(s.side), sideBytes);
    EXPECT_EQ(ModeOf(s.file), 0644u);
    EXPECT_EQ(ModeOf(s.sideFolder), 0755u);
    EXPECT_EQ(ModeOf(s.side), 0644u);
    EXPECT_TRUE(IsLink(s.link));
    EXPECT_TRUE(IsLink(s.sideLink));

    s.LoadDamaged();
}

// What cannot be saved is found by trying as the save would, not by the
// kind of file: every file named fails to save, every other one saves.
TEST(CenWuPeiZhiLei, WhatCannotBeSavedIsFoundByTrying) {
    using Locks = FileLocks;
    const auto noIni = [](const std::string& d) { return std::filesystem::remove_all(d + "/ini") > 0; };
    struct Case {
        const char* name;
        std::function<bool(const std::string& dir, Locks& locks)> make;  // false: the sandbox cannot
        bool settingsSaves;
        std::vector<std::string> unsaved;  // relative to the folder
    } cases[] = {
        {"all writable", [](const std::string&, Locks&) { return true; }, true, {}},
        {"no ini folder yet", [&](const std::string& d, Locks&) { return noIni(d); }, true, {}},
        {"ini a dangling link",
         [&](const std::string& d, Locks&) { return noIni(d) && symlink("gone", (d + "/ini").c_str()) == 0; }, true,
         {"ini"}},
        {"ini a link to itself",
         [&](const std::string& d, Locks&) { return noIni(d) && symlink("ini", (d + "/ini").c_str()) == 0; }, true,
         {"ini"}},
        {"ini a file", [&](const std::string& d, Locks&) { return noIni(d) && WriteWholeFile(d + "/ini", ""); }, true,
         {"ini"}},
        {"ini immutable", [](const std::string& d, Locks& locks) { return locks.Lock(d + "/ini"); }, true, {"ini"}},
        {"a side file immutable", [](const std::string& d, Locks& locks) { return locks.Lock(d + "/ini/[s]a"); },
         true, {"ini/[s]a"}},
        {"the settings file immutable",
         [](const std::string& d, Locks& locks) { return locks.Lock(d + "/软件配置.ini"); }, false, {}},
        {"the settings folder immutable", [](const std::string& d, Locks& locks) { return locks.Lock(d); }, false, {}},
        {"the settings folder immutable, no ini folder",
         [&](const std::string& d, Locks& locks) { return noIni(d) && locks.Lock(d); }, false, {"ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string d = dir.File("settings");
        std::filesystem::create_directories(d + "/ini");
        ASSERT_TRUE(WriteWholeFile(d + "/软件配置.ini", Utf16File(u"[s]\r\nk=1\r\n")));
        ASSERT_TRUE(WriteWholeFile(d + "/ini/[s]a", std::string(ByteBlock::FromText(u"a").View())));
        FileLocks locks;
        if (!c.make(d, locks)) GTEST_SKIP() << kNeedsFileFlags;
        CenWuPeiZhiLei set;
        set.LoadFromFile(P(d + "/软件配置.ini"), 2);
        set.CurrentSection = u"s";
        set.GetFileText(u"a", u"default a");
        set.GetFileText(u"b", u"default b");  // no file yet
        set.GetFileText(u"c", Text());           // no file, and empty

        EXPECT_EQ(set.CanSaveToFile(), c.settingsSaves);
        std::vector<std::string> unsaved;
        for (const Text& path : set.SideFilesThatCannotBeSaved()) unsaved.push_back(path.ToUtf8().substr(d.size() + 1));
        EXPECT_EQ(unsaved, c.unsaved);

        set.SetText(u"k", u"2");
        EXPECT_EQ(set.SaveToFile(Text()), c.settingsSaves);
        EXPECT_EQ(set.LastSaveFailed(), !c.settingsSaves);
        const bool folderFails = !c.unsaved.empty() && c.unsaved[0] == "ini";
        EXPECT_EQ(set.SetFileText(u"a", u"changed"), c.unsaved.empty());
        EXPECT_EQ(set.SetFileText(u"b", u"changed"), !folderFails);
        EXPECT_EQ(set.SetFileText(u"c", Text()), !folderFails);
        // What the saves did not keep is each file written, the folder's too,
        // but for an empty list without a file: it reads as empty all the same.
        std::vector<std::string> notSaved;
        for (const Text& path : set.SideFilesNotSaved()) notSaved.push_back(path.ToUtf8().substr(d.size() + 1));
        std::vector<std::string> expected;
        if (!c.unsaved.empty()) expected.push_back("ini/[s]a");
        if (folderFails) expected.push_back("ini/[s]b");
        EXPECT_EQ(notSaved, expected);
    }
}

// What a save did not keep is known until a later save keeps it: the
// settings file's last save, and each side file whose last write failed; a
// list set back to what its file holds needs no write and is kept.
TEST(CenWuPeiZhiLei, WhatASaveDidNotKeepIsKnownUntilItIsKept) {
    TempDir dir;
    const std::string d = dir.File("settings");
    std::filesystem::create_directories(d + "/ini");
    ASSERT_TRUE(WriteWholeFile(d + "/软件配置.ini", Utf16File(u"[s]\r\nk=1\r\n")));
    ASSERT_TRUE(WriteWholeFile(d + "/ini/[s]a", std::string(ByteBlock::FromText(u"a").View())));
    CenWuPeiZhiLei set;
    set.LoadFromFile(P(d + "/软件配置.ini"), 2);
    set.CurrentSection = u"s";
    set.GetFileText(u"a", Text());
    const auto notSaved = [&] {
        std::vector<std::string> names;
        for (const Text& path : set.SideFilesNotSaved()) names.push_back(path.ToUtf8().substr(d.size() + 5));
        return names;
    };
    EXPECT_FALSE(set.LastSaveFailed());
    {
        // A disk that takes no more: the writes fail part way.
        ScopedFileSizeLimit full(1);
        ASSERT_TRUE(full.Active());
        set.SetText(u"k", u"2");
        EXPECT_FALSE(set.SaveToFile(Text()));
        EXPECT_TRUE(set.LastSaveFailed());
        EXPECT_FALSE(set.SetFileText(u"a", u"changed"));
        EXPECT_FALSE(set.SetFileText(u"new", u"typed"));
        EXPECT_EQ(notSaved(), (std::vector<std::string>{"[s]a", "[s]new"}));
        // Nothing changed since: the next save tries again and fails again.
        EXPECT_FALSE(set.SaveToFile(Text()));
        EXPECT_TRUE(set.LastSaveFailed());
    }
    EXPECT_EQ(FileText(d + "/软件配置.ini"), Text(u"[s]\r\nk=1\r\n"));
    EXPECT_EQ(FileText(d + "/ini/[s]a"), Text(u"a"));
    EXPECT_TRUE(set.SetFileText(u"a", u"a"));  // back to what the file holds
    EXPECT_EQ(notSaved(), (std::vector<std::string>{"[s]new"}));
    EXPECT_TRUE(set.SetFileText(u"new", u"typed"));
    EXPECT_TRUE(notSaved().empty());
    EXPECT_TRUE(set.SaveToFile(Text()));
    EXPECT_FALSE(set.LastSaveFailed());
    EXPECT_EQ(FileText(d + "/软件配置.ini"), Text(u"[s]\r\nk=2\r\n"));
}

// A mount over the settings file or a side file, from the file system they are
// on (one device number for both sides), is found at the start as one from
// elsewhere would be: a rename cannot replace the name, and the save fails.
TEST(CenWuPeiZhiLei, AMountOverASettingsOrSideFileIsFoundAtTheStart) {
    struct Case {
        const char* name;
        const char* onto;  // relative to the settings folder
        bool settingsSaves;
        bool listSaves;
    } cases[] = {
        {"the settings file", "软件配置.ini", false, true},
        {"a side file", "ini/[s]a", true, false},
        {"the ini folder", "ini", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string d = dir.File("settings");
        std::filesystem::create_directories(d + "/ini");
        std::filesystem::create_directories(dir.File("elsewhere/ini"));
        for (const std::string& root : {d, dir.File("elsewhere")}) {
            ASSERT_TRUE(WriteWholeFile(root + "/软件配置.ini", Utf16File(u"[s]\r\nk=1\r\n")));
            ASSERT_TRUE(WriteWholeFile(root + "/ini/[s]a", std::string(ByteBlock::FromText(u"a").View())));
        }
        const std::string from = dir.File(std::string("elsewhere/") + c.onto);
        // Bit 0: the settings can be saved; bit 1: the side file is named;
        // bit 2: the settings were saved; bit 3: the side file was written.
        const std::optional<int> found = InOwnMounts([&] { return BindMount(from, d + "/" + c.onto); }, [&] {
            CenWuPeiZhiLei set;
            set.LoadFromFile(P(d + "/软件配置.ini"), 2);
            set.CurrentSection = u"s";
            set.GetFileText(u"a", Text());
            const TextArray unsaved = set.SideFilesThatCannotBeSaved();
            set.SetText(u"k", u"2");
            return int(set.CanSaveToFile()) | int(unsaved.Count() == 1 && unsaved[0] == P(d + "/ini/[s]a")) << 1 |
                   int(set.SaveToFile(Text())) << 2 | int(set.SetFileText(u"a", u"changed")) << 3;
        });
        if (!found) GTEST_SKIP() << kNeedsOwnMounts;
        EXPECT_EQ(*found & 1, int(c.settingsSaves));
        EXPECT_EQ((*found >> 1) & 1, int(!c.listSaves));
        EXPECT_EQ((*found >> 2) & 1, int(c.settingsSaves));
        EXPECT_EQ((*found >> 3) & 1, int(c.listSaves));
    }
}

TEST(CenWuNeiCunPeiZhiJiLei, DamagedFilesLoadWithoutACrash) {
    TempDir dir;
    struct Case { const char* name; std::string bytes; int mode; Text expected; } cases[] = {
        {"odd length", Utf16File(u"[s]\r\nk=v\r\n") + "\x41", 0, u"[s]\r\nk=v\r\n"},
        {"no byte-order mark", Utf16File(u"[s]\r\nk=v\r\n", false), 2, u"[s]\r\nk=v\r\n"},
        {"utf-8 in mode 0", "[s]\r\nk=v\r\n", 0, u"[s]\r\nk=v\r\n"},
        {"utf-8 in mode 1 is converted", "\xEF\xBB\xBF[s]\r\nk=\xE4\xB8\xAD\r\n", 1, u"[s]\r\nk=中\r\n"},
        {"gbk in mode 1 is converted", "[s]\r\nk=\xD6\xD0\xCE\xC4\r\n", 1, u"[s]\r\nk=中文\r\n"},
        {"a single byte", "\xFF", 0, u""},
        {"just the mark", "\xFF\xFE", 0, u""},
        {"random bytes", std::string("\x00\xD8\x5B\x00\x3D\x00\xFF\xDF", 8), 0, u""},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string file = dir.File("d" + std::to_string(n++) + ".ini");
        ASSERT_TRUE(WriteWholeFile(file, c.bytes));
        CenWuNeiCunPeiZhiJiLei set;
        EXPECT_EQ(set.LoadFromFile(P(file), c.mode), 1) << c.name;
        EXPECT_EQ(set.BuildText(), c.expected) << c.name;
    }
    CenWuNeiCunPeiZhiJiLei missing;
    missing.SetValue(u"x", u"y", u"z");
    EXPECT_EQ(missing.LoadFromFile(P(dir.File("none.ini")), 0), 1);
    EXPECT_TRUE(missing.SectionNames().empty());
    EXPECT_EQ(missing.TextDigest(), Text(u"da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

// What other editors save: the settings come back whole and the next save writes
// the program's own form (FF FE, UTF-16LE).
TEST(CenWuNeiCunPeiZhiJiLei, SettingsSavedAsUtf8OrWithoutAMarkAreRead) {
    const Text text = u"[主界面]\r\nCookies=pin=甲; thor=ab==\r\nUA=Mozilla/5.0 (X11)\r\n";
    const std::string utf8 = text.ToUtf8();
    struct Case { const char* name; std::string bytes; Text readAs; } cases[] = {
        {"utf-16le with its mark", Utf16File(text), text},
        {"utf-16le without a mark", Utf16File(text, false), text},
        {"utf-8 with its mark", "\xEF\xBB\xBF" + utf8, text},
        {"utf-8 without a mark", utf8, text},
        {"ascii of even length", "[s]\r\nk=v\r\n", u"[s]\r\nk=v\r\n"},
        {"ascii of odd length", "[s]\r\nk=vw\r\n", u"[s]\r\nk=vw\r\n"},
        {"utf-8 with LF only", "[主界面]\nCookies=a=1\n", u"[主界面]\r\nCookies=a=1\r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".ini");
        ASSERT_TRUE(WriteWholeFile(file, c.bytes));
        CenWuNeiCunPeiZhiJiLei set;
        set.LoadFromFile(P(file), 2);
        EXPECT_EQ(set.BuildText(), c.readAs);
        set.SetValue(u"主界面", u"新", u"1");
        ASSERT_TRUE(set.SaveToFile(Text()));
        const std::string saved = ReadWholeFile(file);
        EXPECT_EQ(saved.substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(FileText(file), set.BuildText());
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
    }
}

// A file that is no settings in any reading is kept aside (owner-only, its
// bytes untouched) before the defaults are saved; a second one never replaces
// the first.
TEST(CenWuNeiCunPeiZhiJiLei, DamagedSettingsAreKeptAsideNeverOverwritten) {
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"zero-filled", std::string(4096, '\0')},
        {"random bytes", std::string("\x00\xD8\x5B\x00\x3D\x00\xFF\xDF\x01", 9)},
        {"invalid utf-8 after its mark", "\xEF\xBB\xBF[s]\r\nk=\xC0\xAF\r\n"},
        {"gbk", "[\xD6\xF7]\r\nk=\xD6\xD0\r\n"},
        {"utf-16le mark before no section", Utf16File(u"just some words")},
        {"utf-16be", "\xFE\xFF" + std::string("\0[\0s\0]\0\r\0\n", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("软件配置.ini");
        ASSERT_TRUE(WriteWholeFile(file, c.bytes));
        chmod(file.c_str(), 0644);
        CenWuNeiCunPeiZhiJiLei set;
        EXPECT_EQ(set.LoadFromFile(P(file), 2), 1);
        EXPECT_TRUE(set.SectionNames().empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadWholeFile(file + ".damaged"), c.bytes);
        EXPECT_EQ(ModeOf(file + ".damaged"), 0600u);

        set.SetValue(u"主界面", u"UA", u"默认");
        ASSERT_TRUE(set.SaveToFile(Text()));
        EXPECT_EQ(FileText(file), Text(u"[主界面]\r\nUA=默认\r\n"));
        EXPECT_EQ(ReadWholeFile(file + ".damaged"), c.bytes);

        // Damaged again: a second name, the first copy stays.
        ASSERT_TRUE(WriteWholeFile(file, std::string(8, '\0')));
        set.LoadFromFile(P(file), 2);
        EXPECT_EQ(ReadWholeFile(file + ".damaged"), c.bytes);
        EXPECT_EQ(ReadWholeFile(file + ".damaged-2"), std::string(8, '\0'));
    }
    // Nothing to keep: an empty file and the program's own empty form.
    TempDir dir;
    for (const std::string& bytes : {std::string(), std::string("\xFF\xFE"), std::string("\r\n")}) {
        const std::string file = dir.File("e.ini");
        ASSERT_TRUE(WriteWholeFile(file, bytes));
        CenWuNeiCunPeiZhiJiLei set;
        set.LoadFromFile(P(file), 2);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
    }
}

TEST(CenWuPeiZhiLei, TypedGetters) {
    CenWuPeiZhiLei set;
    set.CurrentSection = u"s";
    struct IntCase { Text stored; int32_t expected; } ints[] = {
        {u"42", 42},          {u"  42abc", 42},       {u"abc", 0},           {u"", 0},
        {u"-17", -17},        {u"+8", 8},             {u"99999999999", 2147483647},
        {u"-99999999999", -2147483648LL}, {u"\t\n 7", 7}, {u"- 5", 0},      {u"2147483647", 2147483647},
    };
    for (const auto& c : ints) {
        set.SetValue(u"s", u"n", c.stored);
        EXPECT_EQ(set.GetInt(u"n", 99), c.expected) << c.stored.ToUtf8();
    }
    EXPECT_EQ(set.GetInt(u"missing", 99), 99);

    struct BoolCase { Text stored; bool expected; } bools[] = {
        {u"真", true}, {u"假", false}, {u"true", false}, {u"1", false}, {u"", false}, {u" 真", false},
    };
    for (const auto& c : bools) {
        set.SetValue(u"s", u"b", c.stored);
        EXPECT_EQ(set.GetBool(u"b", true), c.expected) << c.stored.ToUtf8();
    }
    EXPECT_TRUE(set.GetBool(u"missing", true));
    EXPECT_FALSE(set.GetBool(u"missing", false));

    set.SetBool(u"b", false);
    EXPECT_EQ(set.GetValue(u"s", u"b", u""), Text(u"假"));
    set.SetInt(u"n", -2147483647 - 1);
    EXPECT_EQ(set.GetValue(u"s", u"n", u""), Text(u"-2147483648"));

    // Only CR LF pairs become U+001E; lone CR or LF stay.
    set.SetText(u"t", u"a\r\nb\nc\rd");
    EXPECT_EQ(set.GetValue(u"s", u"t", u""), Text(u"a\x1E" u"b\nc\rd"));
    EXPECT_EQ(set.GetText(u"t", u""), Text(u"a\r\nb\nc\rd"));
    EXPECT_EQ(set.GetText(u"missing", u"x\x1Ey"), Text(u"x\r\ny"));
    // A raw value with a line break splits its line in the file.
    set.SetValue(u"s", u"raw", u"one\r\ntwo=2");
    CenWuPeiZhiLei back;
    back.ParseText(set.BuildText());
    EXPECT_EQ(back.GetValue(u"s", u"raw", u""), Text(u"one"));
    EXPECT_EQ(back.GetValue(u"s", u"two", u""), Text(u"2"));
}

TEST(CenWuPeiZhiLei, SideFilesWrittenOnlyWhenChanged) {
    TempDir dir;
    CenWuPeiZhiLei set;
    set.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    set.CurrentSection = u"主界面.关键词商品信息";
    Text name = Text(u"岑雾按钮") + u"过滤店铺名称";
    std::string side = dir.File("ini/[主界面.关键词商品信息]岑雾按钮过滤店铺名称");
    EXPECT_EQ(set.SideFilePath(name), P(side));

    ASSERT_TRUE(set.SetFileText(name, u"店铺甲\r\n店铺乙"));
    EXPECT_EQ(ReadWholeFile(side), std::string(ByteBlock::FromText(u"店铺甲\r\n店铺乙").View()));
    EXPECT_EQ(ModeOf(side), 0600u);
    EXPECT_EQ(ModeOf(dir.File("ini")), 0700u);

    // Unchanged: nothing is written, so a marker put there survives.
    ASSERT_TRUE(WriteWholeFile(side, "marker"));
    EXPECT_TRUE(set.SetFileText(name, u"店铺甲\r\n店铺乙"));
    EXPECT_EQ(ReadWholeFile(side), "marker");
    // Changed: written.
    EXPECT_TRUE(set.SetFileText(name, u"店铺丙"));
    EXPECT_EQ(FileText(side), Text(u"店铺丙"));
    // The empty value is written when it is a change, and then no more.
    EXPECT_TRUE(set.SetFileText(name, u""));
    EXPECT_EQ(ReadWholeFile(side), "");
    ASSERT_TRUE(WriteWholeFile(side, "marker"));
    EXPECT_TRUE(set.SetFileText(name, u""));
    EXPECT_EQ(ReadWholeFile(side), "marker");
    // An existing empty file reads as the empty text even with a default.
    ASSERT_TRUE(WriteWholeFile(side, ""));
    EXPECT_EQ(set.GetFileText(name, u"default"), Text());
}

// A side file read and saved back unchanged is left as it is, whatever its
// bytes: the user's own file, through a link too, is never shortened nor
// touched; once the list changes it is written in the program's form.
TEST(CenWuPeiZhiLei, UnchangedSideFilesAreNeverRewritten) {
    const std::string list = std::string(ByteBlock::FromText(u"连衣裙\r\n手机").View());
    struct Case {
        const char* name;
        std::string bytes;
        bool linked;
        Text read;
    } cases[] = {
        {"the program's form", list, false, u"连衣裙\r\n手机"},
        {"an odd last byte", list + "X", false, u"连衣裙\r\n手机"},
        {"an odd last byte, linked", list + "X", true, u"连衣裙\r\n手机"},
        {"an empty file", "", false, u""},
        {"one stray byte", "X", false, u"X"},
        {"UTF-8 from an editor", "\xE6\xAD\xA3\xE5\xB8\xB8\n", false, u"正常\n"},
        {"UTF-8 with its mark, linked", "\xEF\xBB\xBF\xE6\xAD\xA3\xE5\xB8\xB8", true, u"正常"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string own = dir.File("mine.txt"), side = dir.File("ini/[s]n");
        std::filesystem::create_directory(dir.File("ini"));
        ASSERT_TRUE(WriteWholeFile(c.linked ? own : side, c.bytes));
        if (c.linked) std::filesystem::create_symlink("../mine.txt", side);
        const std::string file = c.linked ? own : side;
        struct stat before {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);

        CenWuPeiZhiLei set;
        set.LoadFromFile(P(dir.File("软件配置.ini")), 2);
        set.CurrentSection = u"s";
        const Text read = set.GetFileText(u"n", u"default");
        EXPECT_EQ(read, c.read);
        EXPECT_TRUE(set.SetFileText(u"n", read));
        EXPECT_EQ(ReadWholeFile(file), c.bytes);
        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced by a copy either

        // A changed list is the user's: written whole, in the program's form.
        EXPECT_TRUE(set.SetFileText(u"n", read + u"\r\n新"));
        EXPECT_EQ(FileText(file), read + u"\r\n新");
        EXPECT_EQ(ReadWholeFile(file).size() % 2, 0u);
        EXPECT_EQ(std::filesystem::is_symlink(side), c.linked);
    }
}

// Lists whose block hashes agree are still told apart: a change is written.
TEST(CenWuPeiZhiLei, ChangedSideFileIsWrittenEvenWhenItsHashAgrees) {
    ASSERT_EQ(BlockHash(ByteBlock::FromText(u"abgh")), BlockHash(ByteBlock::FromText(u"bbbh")));
    TempDir dir;
    CenWuPeiZhiLei set;
    set.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    set.CurrentSection = u"s";
    ASSERT_TRUE(set.SetFileText(u"n", u"abgh"));
    EXPECT_TRUE(set.SetFileText(u"n", u"bbbh"));
    EXPECT_EQ(FileText(dir.File("ini/[s]n")), Text(u"bbbh"));

    // A digest read from a stream comes without its text: it alone decides,
    // also over a text the loading set knew before.
    MemoryOutputStream out;
    set.Save(out);
    CenWuPeiZhiLei back;
    back.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    back.CurrentSection = u"s";
    ASSERT_TRUE(back.SetFileText(u"n", u"older"));
    MemoryInputStream in(out.Block());
    back.Load(in);
    ASSERT_TRUE(WriteWholeFile(dir.File("ini/[s]n"), "marker"));
    EXPECT_TRUE(back.SetFileText(u"n", u"bbbh"));
    EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]n")), "marker");
}

TEST(CenWuPeiZhiLei, MissingSideFileGivesTheDefaultAndRemembersIt) {
    TempDir dir;
    CenWuPeiZhiLei set;
    set.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    set.CurrentSection = u"s";
    EXPECT_EQ(set.GetFileText(u"n", u"默认值"), Text(u"默认值"));
    EXPECT_TRUE(set.SetFileText(u"n", u"默认值"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ini/[s]n")));
    EXPECT_EQ(set.GetFileText(u"n", u""), Text());

    // What was read is remembered too.
    ASSERT_TRUE(set.SetFileText(u"m", u"value"));
    CenWuPeiZhiLei other;
    other.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    other.CurrentSection = u"s";
    EXPECT_EQ(other.GetFileText(u"m", u"x"), Text(u"value"));
    ASSERT_TRUE(WriteWholeFile(dir.File("ini/[s]m"), "marker"));
    EXPECT_TRUE(other.SetFileText(u"m", u"value"));
    EXPECT_EQ(ReadWholeFile(dir.File("ini/[s]m")), "marker");
}

TEST(CenWuPeiZhiLei, SideFileKeysAndRefusedNames) {
    TempDir dir;
    CenWuPeiZhiLei set;
    set.LoadFromFile(P(dir.File("other.cfg.ini")), 0);
    set.CurrentSection = u"sec";
    EXPECT_EQ(set.SideFilePath(u"n"), P(dir.File("ini/other.cfg[sec]n")));

    // A separator in the key would name a file elsewhere: refused, and retried later.
    set.CurrentSection = u"../..";
    EXPECT_FALSE(set.SetFileText(u"x", u"value"));
    EXPECT_EQ(set.GetFileText(u"x", u"fallback"), Text(u"fallback"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ini")));

    // A failed write is not remembered: the next call writes.
    set.CurrentSection = u"sec";
    std::filesystem::create_directories(dir.File("ini/other.cfg[sec]n"));
    EXPECT_FALSE(set.SetFileText(u"n", u"v"));
    std::filesystem::remove(dir.File("ini/other.cfg[sec]n"));
    EXPECT_TRUE(set.SetFileText(u"n", u"v"));
    EXPECT_EQ(FileText(dir.File("ini/other.cfg[sec]n")), Text(u"v"));
}

TEST(CenWuPeiZhiLei, ClassSupport) {
    CenWuPeiZhiLei a;
    a.CurrentSection = u"cur";
    a.SetValue(u"s", u"k", u"v");
    EXPECT_TRUE(a.IsKindOf<CenWuNeiCunPeiZhiJiLei>());
    EXPECT_TRUE(a.IsKindOf<ObjectBase>());
    EXPECT_EQ(Text(a.GetClassInfo().Name), Text(u"CenWu_MingLingJi::CenWuPeiZhiLei"));
    EXPECT_EQ(Text(CenWuNeiCunPeiZhiJiLei::StaticClassInfo().Name), Text(u"CenWu_MingLingJi::CenWuNeiCunPeiZhiJiLei"));

    std::unique_ptr<ObjectBase> clone(a.Clone());
    auto* copy = KindCast<CenWuPeiZhiLei>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CurrentSection, Text(u"cur"));
    EXPECT_EQ(copy->GetValue(u"s", u"k", u""), Text(u"v"));
    // Distinct sets never compare equal; a set equals itself.
    EXPECT_FALSE(copy->Equals(a));
    EXPECT_TRUE(a.Equals(a));
    copy->SetValue(u"s", u"k", u"changed");
    EXPECT_EQ(a.GetValue(u"s", u"k", u""), Text(u"v"));

    CenWuNeiCunPeiZhiJiLei base;
    EXPECT_FALSE(base.Assign(a));
    EXPECT_TRUE(copy->Assign(a));
    EXPECT_EQ(copy->GetValue(u"s", u"k", u""), Text(u"v"));
    copy->Reset();
    EXPECT_TRUE(copy->SectionNames().empty());
    EXPECT_TRUE(copy->CurrentSection.IsEmpty());

    MemoryOutputStream out;
    a.Save(out);
    ASSERT_TRUE(out.Good());
    CenWuPeiZhiLei loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded.CurrentSection, Text(u"cur"));
    EXPECT_EQ(loaded.BuildText(), a.BuildText());

    // A cut stream leaves the set as it was.
    ByteBlock cut = out.Block().Mid(0, out.Block().Size() - 3);
    CenWuPeiZhiLei untouched;
    untouched.SetValue(u"keep", u"k", u"v");
    MemoryInputStream short_(cut);
    untouched.Load(short_);
    EXPECT_EQ(untouched.GetValue(u"keep", u"k", u""), Text(u"v"));
}

TEST(CenWuNeiCunPeiZhiJiLei, MissingFileInModeTwoFallsBackToTheTitledFile) {
    TempDir dir;
    OverrideSettingsFolder(P(dir.Path()));
    Text savedTitle = ProgramTitle();
    ProgramTitle() = u"岑雾·鹭禾";
    // The older file may be in any charset: it is detected and converted.
    ASSERT_TRUE(WriteWholeFile(dir.File("岑雾·鹭禾.ini"), "\xEF\xBB\xBF[主界面]\r\nUA=\xE4\xB8\xAD\r\n"));

    CenWuNeiCunPeiZhiJiLei set;
    set.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    EXPECT_EQ(set.GetValue(u"主界面", u"UA", u""), Text(u"中"));
    EXPECT_EQ(set.FilePath(), P(dir.File("软件配置.ini")));
    // Mode 0 has no fallback.
    set.LoadFromFile(P(dir.File("软件配置.ini")), 0);
    EXPECT_TRUE(set.SectionNames().empty());
    // Saving writes the settings file, not the fallback.
    set.LoadFromFile(P(dir.File("软件配置.ini")), 2);
    set.SetValue(u"主界面", u"UA", u"x");
    ASSERT_TRUE(set.SaveToFile(Text()));
    EXPECT_EQ(FileText(dir.File("软件配置.ini")), Text(u"[主界面]\r\nUA=x\r\n"));

    ProgramTitle() = savedTitle;
    OverrideSettingsFolder(Text());
}

// The text is built in one go: a handler due meanwhile (a timer's tick) runs
// after it, so the text is the set as it was when the build began.
TEST(CenWuNeiCunPeiZhiJiLei, NoHandlerRunsWhileTheTextIsBuilt) {
    CenWuNeiCunPeiZhiJiLei set;
    for (const char16_t* s : {u"a", u"b", u"c"}) set.SetValue(s, u"k", u"v");
    bool ran = false;
    uintptr_t id = WindowlessTimer::Start(1, [&](uintptr_t self) {
        WindowlessTimer::Kill(self);
        ran = true;
        set.Clear();
        set.SetValue(u"0", u"k", u"v");
    });
    ASSERT_NE(id, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the tick is due
    EXPECT_EQ(set.BuildText(), Text(u"[a]\r\nk=v\r\n[b]\r\nk=v\r\n[c]\r\nk=v\r\n"));
    EXPECT_FALSE(ran);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (!ran && std::chrono::steady_clock::now() < end) ProcessPendingMessages();
    ASSERT_TRUE(ran);
    EXPECT_EQ(set.BuildText(), Text(u"[0]\r\nk=v\r\n"));
}
