/*
 * Builds the definition text the platform popup menu reads for this menu. The text is a leading
 * "1" line, then one entry per table row, so the menu has one top entry at level 0 and eight rows
 * under it, two of them separators.
 */
#include "controls/ChaoJiBianJiKuangYouJianCaiChanLei.h"

CENWU_IMPLEMENT_CLASS(ChaoJiBianJiKuangYouJianCaiChanLei,
                      u"CenWuMingLingJi_ChangYongJiChengLei.ChaoJiBianJiKuangYouJianCaiChanLei")

Text ChaoJiBianJiKuangYouJianCaiChanLei::GetDesignText() const {
    // Eleven lines per entry: level, caption, name, id, two empty lines and
    // five flags, the third of which marks a separator.
    struct Entry {
        const char16_t* level;
        const char16_t* caption;
        const char16_t* name;
        const char16_t* id;
        bool separator;
    };
    // Row order is menu order. Ids 9001 to 9006 match the header's command enum; separator rows
    // carry id 0 and an empty caption and name.
    static const Entry kEntries[] = {
        {u"0", u"顶级菜单", u"顶级菜单", u"9000", false},
        {u"1", u"撤销(&U)", u"撤销", u"9001", false},
        {u"1", u"", u"", u"0", true},
        {u"1", u"剪切(&C)", u"剪切", u"9002", false},
        {u"1", u"复制(&O)", u"复制", u"9003", false},
        {u"1", u"粘贴(&P)", u"粘贴", u"9004", false},
        {u"1", u"删除(&D)", u"删除", u"9005", false},
        {u"1", u"", u"", u"0", true},
        {u"1", u"全选(&A)", u"全选", u"9006", false},
    };
    Text text = u"1";
    for (const Entry& e : kEntries) {
        text += u"\n";
        text += e.level;
        text += u"\n";
        text += e.caption;
        text += u"\n";
        text += e.name;
        text += u"\n";
        text += e.id;
        // The third flag is 1 only for separators, so a separator row adds
        // "\n1\n\n\n0\n\n\n0\n0\n1\n0\n0".
        text += e.separator ? u"\n\n\n0\n0\n1\n0\n0" : u"\n\n\n0\n0\n0\n0\n0";
    }
    return text;
}
