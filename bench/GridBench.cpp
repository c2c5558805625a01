// The product grid at collection scale: 13 cells per row shaped like
// collected products. Inserting, sorting, automatic widths, reading back and
// resident memory per row, at 10,000, 100,000 and 400,000 rows; a forged
// stream's load.
#include "grid/CenWuChaoLieKuang.h"
#include "tests/grid/ForgedSelection.h"

#include "platform/ui/Application.h"
#include "platform/ui/InputState.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinForm.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void EnsureApplication() {
    static bool made = false;
    if (made) return;
    made = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_Grid";
    static char* argv[] = {name, nullptr};
    Application::Create(argc, argv);
}

const char16_t* const kWords[] = {u"手机", u"Pro", u"5G", u"全网通", u"大屏", u"长续航", u"Max", u"旗舰",
                                  u"拍照", u"游戏", u"256GB", u"官方", u"新款", u"快充", u"Ultra", u"轻薄"};

// A pool of product rows; row i takes pool entry i % size with its own number.
const std::vector<TextArray>& Pool() {
    static std::vector<TextArray> pool = [] {
        std::vector<TextArray> rows;
        unsigned seed = 12345;
        auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
        for (int i = 0; i < 4096; ++i) {
            Text title;
            for (int w = 0; w < 12; ++w) {
                if (w) title += u" ";
                title += kWords[next() % 16];
            }
            Text sku = Text::FromInt(100000000 + static_cast<long long>(next()) * 1000 + i);
            int cents = static_cast<int>(next() % 200000);
            Text price = Text::FromInt(cents / 100) + u"." + Text::FromInt(cents % 100 / 10) +
                         Text::FromInt(cents % 10);
            TextArray row{u"0",
                          u"手机",
                          price,
                          Text::FromInt(next() % 50000),
                          u"",
                          title,
                          u"https://item.jd.com/" + sku + u".html",
                          u"https://img14.360buyimg.com/n7/jfs/t1/" + sku + u"/5c77c226E0ca956a8.jpg",
                          u"好物旗舰店" + Text::FromInt(i % 97),
                          u"https://mall.jd.com/index-" + Text::FromInt(1000 + i % 97) + u".html",
                          u"自营 放心购 满减",
                          u"品牌：好物 型号：X" + Text::FromInt(i) + u" 屏幕尺寸：6.7英寸 运行内存：12GB",
                          u""};
            rows.push_back(row);
        }
        return rows;
    }();
    return pool;
}

void AddProductColumns(CenWuChaoLieKuang& grid) {
    grid.AutoRefresh = 0;
    grid.NumberedTitles = 1;
    const char16_t* titles[] = {u"序号", u"关键词", u"价格", u"评论数", u"销量", u"标题", u"商品地址",
                                u"图片地址", u"店铺名称", u"店铺地址", u"标签", u"参数", u"详情内容#"};
    for (const char16_t* t : titles) grid.AddColumn(t, 100, -1);
    grid.AutoRefresh = 1;
}

void FillRows(CenWuChaoLieKuang& grid, int n) {
    const auto& pool = Pool();
    TextArray row;
    for (int i = 0; i < n; ++i) {
        row = pool[static_cast<size_t>(i) % pool.size()];
        row[0] = Text::FromInt(i + 1);
        grid.InsertRow(-1, Text(), -1, i, row);
    }
}

// One filled grid per size, kept across benchmarks.
CenWuChaoLieKuang& FilledGrid(int n) {
    static std::map<int, std::unique_ptr<CenWuChaoLieKuang>> grids;
    auto& g = grids[n];
    if (!g) {
        g = std::make_unique<CenWuChaoLieKuang>();
        AddProductColumns(*g);
        FillRows(*g, n);
    }
    return *g;
}

// Back to the order of insertion (the user values are the insertion numbers).
void RestoreOrder(CenWuChaoLieKuang& grid) {
    GridSortAscending = 1;
    grid.SortRows(4, 0);
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_InsertRows(benchmark::State& state) {
    EnsureApplication();
    int n = static_cast<int>(state.range(0));
    Pool();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<CenWuChaoLieKuang>();
        AddProductColumns(*grid);
        state.ResumeTiming();
        FillRows(*grid, n);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortPriceAscending(benchmark::State& state) {
    EnsureApplication();
    auto& grid = FilledGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RestoreOrder(grid);
        GridSortAscending = 1;
        state.ResumeTiming();
        grid.SortRows(1, 2);
    }
}

void BM_SortPriceDescendingAfterAscending(benchmark::State& state) {
    EnsureApplication();
    auto& grid = FilledGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RestoreOrder(grid);
        GridSortAscending = 1;
        grid.SortRows(1, 2);
        GridSortAscending = 0;
        state.ResumeTiming();
        grid.SortRows(1, 2);
    }
}

void BM_SortTitleText(benchmark::State& state) {
    EnsureApplication();
    auto& grid = FilledGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RestoreOrder(grid);
        GridSortAscending = 1;
        state.ResumeTiming();
        grid.SortRows(0, 5);
    }
}

void BM_AutoWidths(benchmark::State& state) {
    EnsureApplication();
    auto& grid = FilledGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) grid.AutoSizeColumns(0.6, 0.6);
}

void BM_ReadEveryCell(benchmark::State& state) {
    EnsureApplication();
    auto& grid = FilledGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long long units = 0;
        for (int r = 0; r < grid.RowCount(); ++r) {
            for (int c = 0; c < 13; ++c) units += grid.GetCellText(r, c).Length();
        }
        benchmark::DoNotOptimize(units);
    }
    state.SetItemsProcessed(state.iterations() * grid.RowCount() * 13);
}

void BM_ResidentMemoryPerRow(benchmark::State& state) {
    EnsureApplication();
    int n = static_cast<int>(state.range(0));
    Pool();
    double perRow = 0;
    for (auto _ : state) {
        long before = ResidentBytes();
        auto grid = std::make_unique<CenWuChaoLieKuang>();
        AddProductColumns(*grid);
        FillRows(*grid, n);
        long after = ResidentBytes();
        perRow = static_cast<double>(after - before) / n;
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = perRow;
}

// A shown grid in a form (offscreen), filled with n product rows, one per size.
struct ShownGrid {
    WinForm form;
    CenWuChaoLieKuang grid;
};

ShownGrid& Shown(int n) {
    static std::map<int, std::unique_ptr<ShownGrid>> shown;
    auto& s = shown[n];
    if (!s) {
        s = std::make_unique<ShownGrid>();
        s->form.Move(0, 0, 1000, 700);
        s->form.CreateForm();
        AddProductColumns(s->grid);
        s->grid.CreateAt(&s->form, 0, 0, 980, 680);
        s->grid.EnableMultiSelect();
        TestInput::ShowAndActivate(s->form);
        TestInput::ProcessEvents();
        s->grid.AutoRefresh = 0;
        FillRows(s->grid, n);
        s->grid.AutoRefresh = 1;
        s->grid.PaintHeader(0, 0);
    }
    return *s;
}

void BM_PaintOneScreen(benchmark::State& state) {
    EnsureApplication();
    auto& g = Shown(static_cast<int>(state.range(0))).grid;
    g.VerticalBar.SetPosition(g.RowCount() / 2);
    for (auto _ : state) g.PaintRows(-1, -1, 0, 0, 0, 1);
}

void BM_SelectAll(benchmark::State& state) {
    EnsureApplication();
    auto& g = Shown(static_cast<int>(state.range(0))).grid;
    for (auto _ : state) {
        state.PauseTiming();
        g.SelectedRows.Clear();
        state.ResumeTiming();
        g.HandleKeyDown('A', KeyFlagCtrl);
    }
}

void BM_ShiftClickRange(benchmark::State& state) {
    EnsureApplication();
    auto& g = Shown(static_cast<int>(state.range(0))).grid;
    ScopedFakeInputState input;
    g.VerticalBar.SetPosition(g.VerticalBar.Maximum);
    int y = (g.RowHeight + g.RowSpacing) * (g.RowCount() - 1 - g.TopRow) + 5;
    for (auto _ : state) {
        state.PauseTiming();
        g.SelectedRows.Clear();
        g.SelectedRows.Add(0, g.RowCount());
        input->SetKeyDown(VK_SHIFT, true);
        state.ResumeTiming();
        g.TrackMouse(&g.BodySurface, 200, y, KeyFlagShift, 0);
        state.PauseTiming();
        input->SetKeyDown(VK_SHIFT, false);
        state.ResumeTiming();
    }
    state.counters["selected"] = g.SelectedRows.Count();
}

void BM_ScrollOnePage(benchmark::State& state) {
    EnsureApplication();
    auto& g = Shown(static_cast<int>(state.range(0))).grid;
    g.VerticalBar.SetPosition(1);
    for (auto _ : state) {
        int next = g.VerticalBar.Position + g.VisibleRowCount;
        if (next >= g.VerticalBar.Maximum) next = 1;
        g.VerticalBar.SetPosition(next);
    }
}

// The peak resident size of the process so far.
long PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// A small stream whose one selected row is forged to 0x5fffffff: refused, in
// the time and memory of the few rows it holds.
void BM_LoadForgedSelection(benchmark::State& state) {
    EnsureApplication();
    const ByteBlock forged = GridStreamSelectingRow(0x5fffffff);
    const long peakBefore = PeakResidentBytes();
    int status = 0;
    for (auto _ : state) {
        CenWuChaoLieKuang grid;
        MemoryInputStream in(forged);
        grid.Load(in);
        status = in.Status();
    }
    state.counters["stream_bytes"] = forged.Size();
    state.counters["status"] = status;
    state.counters["peak_growth_MB"] = static_cast<double>(PeakResidentBytes() - peakBefore) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_LoadForgedSelection)->Unit(benchmark::kMillisecond);
#define GRID_SIZES ->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_InsertRows) GRID_SIZES;
BENCHMARK(BM_SortPriceAscending) GRID_SIZES;
BENCHMARK(BM_SortPriceDescendingAfterAscending) GRID_SIZES;
BENCHMARK(BM_SortTitleText) GRID_SIZES;
BENCHMARK(BM_AutoWidths) GRID_SIZES;
BENCHMARK(BM_ReadEveryCell) GRID_SIZES;
BENCHMARK(BM_ResidentMemoryPerRow) GRID_SIZES->Iterations(1);
BENCHMARK(BM_PaintOneScreen)->Arg(100)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftClickRange)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOnePage)->Arg(100000)->Unit(benchmark::kMillisecond);
