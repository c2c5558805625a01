/*
 * Checks the platform layer's folder lookups, the DPI scale and shared file handles against
 * scratch folders from TempDir. Tests that change process-wide state (the settings override,
 * TMPDIR, XDG_CONFIG_HOME, the DPI scale) undo it before they end, since later tests in the same
 * process read it.
 */
#include "platform/os/DpiScale.h"
#include "platform/os/FileAccess.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

TEST(Folders, ProgramSettingsAndTemporaryFolders) {
    Text module = GetModulePath();
    ASSERT_FALSE(module.IsEmpty());
    EXPECT_EQ(module.Last(), u'/');
    EXPECT_TRUE(GetModuleFileName().StartsWith(module));
    EXPECT_TRUE(IsDirectory(module));

    TempDir dir;
    // The override is given with a trailing slash, but GetSettingsFolder returns it without one.
    OverrideSettingsFolder(Text::FromUtf8(dir.Path()) + u"/");
    EXPECT_EQ(GetSettingsFolder(), Text::FromUtf8(dir.Path()));
    // An empty override clears it, so the default settings folder must then exist.
    OverrideSettingsFolder(Text());
    Text settings = GetSettingsFolder();
    EXPECT_FALSE(settings.IsEmpty());
    EXPECT_NE(settings.Last(), u'/');
    EXPECT_TRUE(IsDirectory(settings));

    std::string oldTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", dir.Path().c_str(), 1);
    EXPECT_EQ(GetTempDirectory(), Text::FromUtf8(dir.Path()) + u"/");
    // A relative TMPDIR is ignored and the lookup falls back to /tmp/.
    setenv("TMPDIR", "relative/not-used", 1);
    EXPECT_EQ(GetTempDirectory(), u"/tmp/");
    if (oldTmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp.c_str(), 1);
}


TEST(Folders, SettingsFallBackToTheUserConfigFolderOwnerOnly) {
    TempDir dir;
    std::string oldXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    // The program folder does not exist, so settings fall back to XDG_CONFIG_HOME plus "/cenwu",
    // made owner-only (0700). The variable is restored before any check, so a failing check cannot
    // leave it changed.
    Text folder = SettingsFolderFor(u"/nonexistent-program-folder/");
    if (oldXdg.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    EXPECT_EQ(folder, Text::FromUtf8(dir.Path()) + u"/cenwu");
    struct stat st {};
    ASSERT_EQ(stat(dir.File("cenwu").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A writable program folder is used as it is (a portable install).
    EXPECT_EQ(SettingsFolderFor(Text::FromUtf8(dir.Path()) + u"/"), Text::FromUtf8(dir.Path()));
}

TEST(DpiScale, DefaultsToOneAndFollowsTheDpi) {
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(96), 1.0);
    // 120 / 96 gives 1.25; lower or zero DPI gives 1.0.
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(120), 1.25);
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(72), 1.0);
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(0), 1.0);
    double old = GetDpiScale();
    SetDpiScale(1.5);
    EXPECT_DOUBLE_EQ(GetDpiScale(), 1.5);
    // Zero and negative scales are ignored, so 1.5 stays.
    SetDpiScale(-1);
    SetDpiScale(0);
    EXPECT_DOUBLE_EQ(GetDpiScale(), 1.5);
    SetDpiScale(old);
}

TEST(FileAccess, CopiesShareTheOpenFile) {
    TempDir dir;
    Text path = Text::FromUtf8(dir.File("f.bin"));
    FileAccess f;
    EXPECT_EQ(f.Write("x", 1), -1);  // closed
    ASSERT_TRUE(f.Open(path, FileAccess::kWrite, true));
    EXPECT_EQ(f.Write("hello", 5), 5);
    FileAccess copy;
    // The copy shares f's open file, so closing f leaves the copy writing: 5 + 6 = 11 bytes.
    ASSERT_TRUE(copy.Assign(f));
    EXPECT_TRUE(copy.Equals(f));
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(copy.Write(ByteBlock(std::string_view(" world"))), 6);  // still open through the copy
    copy.Close();
    EXPECT_EQ(ReadWholeFile(dir.File("f.bin")), "hello world");

    ASSERT_TRUE(f.Open(path, FileAccess::kRead));
    EXPECT_EQ(f.Size(), 11);
    EXPECT_EQ(f.Seek(6), 6);
    ByteBlock part;
    // After seeking to 6 only "world" (5 bytes) is left, though 100 are asked for.
    EXPECT_TRUE(f.Read(part, 100));
    EXPECT_EQ(part.View(), "world");
    EXPECT_EQ(f.Write("x", 1), -1);  // read only
    EXPECT_FALSE(f.Open(Text::FromUtf8(dir.File("missing")), FileAccess::kRead));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Open(Text::FromUtf8(dir.Path()), FileAccess::kRead));
}
