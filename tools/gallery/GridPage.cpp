// The product grid with a few hundred collected-looking rows: numbered
// columns, row and header images, check boxes, a selection and a sort mark.

#include "GalleryPage.h"

#include "grid/CenWuChaoLieKuang.h"
#include "platform/core/ByteBlock.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/SvgRenderer.h"
#include "platform/ui/WinForm.h"

#include <string_view>

namespace {

// Row images are indexed in the order they are added: this one becomes index 1, after kBusyIcon.
const char kDoneIcon[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
    "<circle cx='8' cy='8' r='7' fill='#19be6b'/>"
    "<path d='M4.5 8.2l2.3 2.3 4.7-4.8' stroke='white' stroke-width='1.8' fill='none'/></svg>";
const char kBusyIcon[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
    "<circle cx='8' cy='8' r='7' fill='#ff9900'/>"
    "<path d='M8 4v4.5h3' stroke='white' stroke-width='1.8' fill='none'/></svg>";
const char kTitleIcon[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
    "<rect x='2' y='3' width='12' height='10' rx='2' fill='#2d8cf0'/>"
    "<path d='M5 6h6M5 9h4' stroke='white' stroke-width='1.5'/></svg>";

// Fourteen words, matching the next()%14 that indexes them.
const char16_t* const kWords[] = {u"手机", u"Pro", u"5G", u"全网通", u"大屏", u"长续航", u"Max",
                                  u"旗舰", u"拍照", u"游戏", u"256GB", u"新款", u"快充", u"轻薄"};

class GridPage : public WinForm {
public:
    CenWuChaoLieKuang grid;

    GridPage() {
        SetText(u"岑雾 gallery: 商品表格");
        SetStartCentered(true);
    }
    int DesignWidth() const override { return ScaleByDpi(900); }
    int DesignHeight() const override { return ScaleByDpi(460); }

    void CreateComponents() override {
        grid.CreateAt(this, ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(884), ScaleByDpi(444));
        // Refresh is off while images and columns are added, and turned back on before the 300
        // rows go in.
        grid.AutoRefresh = 0;
        auto icon = [](const char* svg) {
            return SvgRenderer::RenderToImage(ByteBlock(std::string_view(svg)), ScaleByDpi(16), ScaleByDpi(16), 0, 0);
        };
        grid.AddRowImage(icon(kBusyIcon));
        grid.AddRowImage(icon(kDoneIcon));
        // The returned index puts this icon on the 标题 header only; the other columns pass -1.
        int titleImage = grid.AddHeaderImage(icon(kTitleIcon));
        grid.NumberedTitles = 1;
        // Thirteen columns, one for each cell built below; the last two have width 0.
        struct Column { const char16_t* title; int width; int image; } columns[] = {
            {u"序号", 78, -1}, {u"关键词", 70, -1}, {u"价格", 84, -1}, {u"评论数", 70, -1},
            {u"销量", 56, -1}, {u"标题", 260, titleImage}, {u"商品地址", 200, -1}, {u"商品图片", 160, -1},
            {u"店铺名称", 110, -1}, {u"店铺地址", 160, -1}, {u"标签", 90, -1}, {u"参数", 0, -1},
            {u"详情内容#", 0, -1}};
        for (const Column& c : columns) grid.AddColumn(c.title, c.width, c.image);
        grid.CheckBoxes = 1;
        grid.AutoRefresh = 1;
        grid.EnableMultiSelect();
        // A fixed seed gives the same rows on every run. next() is a linear congruential step that
        // wraps modulo 2^32 and returns bits 16 to 30, so it yields 0 to 32767.
        unsigned seed = 7;
        auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
        for (int i = 0; i < 300; ++i) {
            Text title;
            // The empty separator for w=0 avoids a leading space, giving eight words per title.
            for (int w = 0; w < 8; ++w) title += (w ? u" " : u"") + Text(kWords[next() % 14]);
            // Row 2, for example, gets 100012000+74=100012074.
            Text sku = Text::FromInt(100012000 + i * 37);
            int cents = static_cast<int>(next() % 500000);
            TextArray cells{Text::FromInt(i + 1),
                            i % 3 == 0 ? u"手机" : u"蓝牙耳机",
                            Text::FromInt(cents / 100) + u"." + Text::FromInt(cents % 100 / 10) + Text::FromInt(cents % 10),
                            Text::FromInt(next() % 20000) + u"+",
                            u"",
                            title,
                            u"https://item.jd.com/" + sku + u".html",
                            u"https://img14.360buyimg.com/n7/" + sku + u".jpg",
                            u"好物旗舰店" + Text::FromInt(i % 9),
                            u"https://mall.jd.com/index-" + Text::FromInt(1000 + i % 9) + u".html",
                            i % 4 == 0 ? u"自营 放心购" : u"满减",
                            u"",
                            u""};
            // Every fifth row passes 0, the index of the first row image added; the others pass 1.
            int row = grid.InsertRow(-1, Text(), i % 5 == 0 ? 0 : 1, i % 3, cells);
            // A multiple of 7 wins over one of 11: i=77 gets 1, i=22 gets 2, and i=0 gets 1.
            grid.SetCheckState(row, static_cast<uint8_t>(i % 7 == 0 ? 1 : (i % 11 == 0 ? 2 : 0)), true);
        }
        // GridSortAscending is shared state read by SortRows, so it is set before the first sort.
        // Column 2 is sorted with the same first argument the header handler uses for columns 0
        // and 2 to 4.
        GridSortAscending = 1;
        grid.SortRows(1, 2);
        // The selection is applied after sorting, so 2, 3, 4 and 8 are positions in the sorted
        // order.
        for (int r : {2, 3, 4, 8}) grid.SelectedRows.Add(r, grid.RowCount());
    }

    void BindEvents() override {
        Liveness::Token owner = GetLivenessToken();
        grid.HeaderClick.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            // The single flag flips on every header click, whatever the column, so clicking a
            // column twice reverses its order.
            GridSortAscending = GridSortAscending ? 0 : 1;
            int column = static_cast<int>(a.Arg1);
            grid.SortRows(column == 0 || (column >= 2 && column <= 4) ? 1 : 0, column);
            return 0;
        }, 0, owner);
        grid.HeaderRightClick.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            grid.AutoSizeColumns(0.6, 0.6);
            return 0;
        }, 0, owner);
        // Arg1 and Arg2 are the new size; subtracting 16 keeps an 8 margin on each side, so a
        // width of 900 gives 884, the initial grid width.
        Resized.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            grid.Move(ScaleByDpi(8), ScaleByDpi(8), static_cast<int>(a.Arg1) - ScaleByDpi(16),
                      static_cast<int>(a.Arg2) - ScaleByDpi(16));
            return 0;
        }, 0, owner);
    }
};

}  // namespace

// Registered under "grid", opened with --page grid.
CENWU_GALLERY_PAGE("grid", GridPage);
