// What a box about unsaved files leaves out because an earlier box named it:
// the same file, or a file in a folder named (a folder whose name only
// begins the same is another folder).

#include "app/UnsavedFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(UnsavedFiles, WithoutLeavesOutWhatWasSaidAndWhatLiesInAFolderSaid) {
    UnsavedFiles lost;
    lost.Settings = u"/d/软件配置.ini";
    lost.Lists.Add(u"/d/ini/keywords");
    lost.Lists.Add(u"/d/ini-old/keywords");
    lost.Lists.Add(u"/d/ini");
    struct Case {
        const char* name;
        TextArray said;
        const char16_t* left;  // the text of what is left
    } cases[] = {
        {"nothing said", {}, u"软件配置保存失败，选项的改动没有保留：/d/软件配置.ini\r\n"
                              u"列表文件保存失败，列表的改动没有保留：/d/ini/keywords\r\n"
                              u"列表文件保存失败，列表的改动没有保留：/d/ini-old/keywords\r\n"
                              u"列表文件保存失败，列表的改动没有保留：/d/ini"},
        {"the settings file", {u"/d/软件配置.ini"}, u"列表文件保存失败，列表的改动没有保留：/d/ini/keywords\r\n"
                                                    u"列表文件保存失败，列表的改动没有保留：/d/ini-old/keywords\r\n"
                                                    u"列表文件保存失败，列表的改动没有保留：/d/ini"},
        {"the ini folder", {u"/d/ini"}, u"软件配置保存失败，选项的改动没有保留：/d/软件配置.ini\r\n"
                                        u"列表文件保存失败，列表的改动没有保留：/d/ini-old/keywords"},
        {"everything", lost.Paths(), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnsavedFiles left = lost.Without(c.said);
        EXPECT_EQ(LastSaveLostText(left).ToUtf8(), Text(c.left).ToUtf8());
        EXPECT_EQ(left.IsEmpty(), Text(c.left).IsEmpty());
    }
    EXPECT_EQ(StartCannotSaveText(lost.Without({u"/d/ini"})).ToUtf8(),
              "软件配置无法保存，选项的改动不会保留：/d/软件配置.ini\r\n"
              "列表文件无法保存，列表的改动不会保留：/d/ini-old/keywords");
}

}  // namespace
