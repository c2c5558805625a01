// The product grid at collection scale: 13 cells per row shaped like
// collected products. Inserting, sorting, automatic widths, reading back and
// resident memory per row, at 10,000, 100,000 and 400,000 rows; a forged
// stream's load.
//
// Sorts, reads and widths are measured beside others on the same rows in the
// same rounds: the Qt model peer (bench/qt/QtModelPeer) and the limit, a plain
// vector of rows (sorted by one std::sort over (key, index) and permuted).
// The counters give their times (CPU time of this thread) and the grid's
// ratio to each.
#include "grid/CenWuChaoLieKuang.h"
#include "tests/grid/ForgedSelection.h"

#include "bench/qt/QtModelPeer.h"

#include "controls/TextMetrics.h"
#include "foundation/text/TextFunctions.h"

#include "bench/BenchApplication.h"
#include "bench/ResidentBytes.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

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

// One of a kind per size, kept across benchmarks.
template <class T>
using BySize = std::map<int, std::unique_ptr<T>>;

// One filled grid per size.
CenWuChaoLieKuang& FilledGrid(int n) {
    static auto& grids = bench::KeepWhileApplication(std::make_unique<BySize<CenWuChaoLieKuang>>());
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

using bench::ResidentBytes;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double TimeOf(F&& f) {
    const double start = ThreadSeconds();
    f();
    return ThreadSeconds() - start;
}

// The same rows as FillRows, in the Qt model peer.
void FillPeer(QtModelPeer& peer, int n) {
    const auto& pool = Pool();
    peer.SetColumnCount(13);
    std::vector<std::u16string_view> cells(13);
    for (int i = 0; i < n; ++i) {
        const TextArray& row = pool[static_cast<size_t>(i) % pool.size()];
        const Text number = Text::FromInt(i + 1);
        for (int c = 0; c < 13; ++c) cells[static_cast<size_t>(c)] = c == 0 ? number.View() : row[c].View();
        peer.AppendRow(cells);
    }
}

// The limit: the same rows in a plain vector of rows of strings.
struct PlainRow {
    int64_t Number = 0;
    std::vector<std::u16string> Cells;
};
using PlainRows = std::vector<PlainRow>;

void FillPlain(PlainRows& rows, int n) {
    const auto& pool = Pool();
    rows.clear();
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TextArray& row = pool[static_cast<size_t>(i) % pool.size()];
        PlainRow plain;
        plain.Number = i;
        for (int c = 0; c < 13; ++c) plain.Cells.push_back(c == 0 ? Text::FromInt(i + 1).Str() : row[c].Str());
        rows.push_back(std::move(plain));
    }
}

// One key per row, one std::sort over (key, index), the rows moved into place.
template <class KeyOf>
void SortPlain(PlainRows& rows, KeyOf keyOf, bool ascending) {
    struct Item {
        double Key;
        int32_t Index;
    };
    std::vector<Item> items(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) items[i] = {keyOf(rows[i]), static_cast<int32_t>(i)};
    std::sort(items.begin(), items.end(), [ascending](const Item& a, const Item& b) {
        if (a.Key != b.Key) return ascending ? a.Key < b.Key : b.Key < a.Key;
        return a.Index < b.Index;
    });
    PlainRows sorted;
    sorted.reserve(rows.size());
    for (const Item& item : items) sorted.push_back(std::move(rows[static_cast<size_t>(item.Index)]));
    rows.swap(sorted);
}

double PlainPrice(const PlainRow& row) { return LeadingDecimalNumber(Text(row.Cells[2])); }
double PlainTitle(const PlainRow& row) { return TextSortWeight(row.Cells[5]); }
double PlainReviews(const PlainRow& row) { return LeadingDecimalNumber(Text(row.Cells[3])); }

void RestorePlain(PlainRows& rows) {
    std::sort(rows.begin(), rows.end(), [](const PlainRow& a, const PlainRow& b) { return a.Number < b.Number; });
}

// Sums of the three times over a benchmark's rounds, reported as counters.
struct SideBySide {
    double grid = 0, peer = 0, limit = 0;
    int rounds = 0;
    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(state.iterations());
        if (peer > 0) {
            state.counters["qt_ms"] = peer / n * 1e3;
            state.counters["vs_qt"] = grid / peer;
        }
        state.counters["limit_ms"] = limit / n * 1e3;
        state.counters["vs_limit"] = limit > 0 ? grid / limit : 0;
    }
};

// Times the grid, the peer and the limit once each, adding to t; the order
// turns every round so that none always runs first. Returns the grid's time.
template <class G, class P, class L>
double InTurn(SideBySide& t, G grid, P peer, L limit) {
    double g = 0;
    auto runGrid = [&] { g = TimeOf(grid); };
    auto runPeer = [&] { t.peer += TimeOf(peer); };
    auto runLimit = [&] { t.limit += TimeOf(limit); };
    switch (t.rounds++ % 3) {
    case 0: runGrid(); runPeer(); runLimit(); break;
    case 1: runPeer(); runLimit(); runGrid(); break;
    default: runLimit(); runGrid(); runPeer(); break;
    }
    t.grid += g;
    return g;
}

// A filled grid, peer and plain vector of n rows, one of each per size.
struct SortSubjects {
    CenWuChaoLieKuang& grid;
    QtModelPeer& peer;
    PlainRows& plain;
};

SortSubjects Subjects(int n) {
    static auto& peers = bench::KeepWhileApplication(std::make_unique<BySize<QtModelPeer>>());
    static auto& plains = bench::KeepWhileApplication(std::make_unique<std::map<int, PlainRows>>());
    auto& peer = peers[n];
    if (!peer) {
        peer = std::make_unique<QtModelPeer>();
        FillPeer(*peer, n);
        FillPlain(plains[n], n);
    }
    return {FilledGrid(n), *peer, plains[n]};
}

void BM_InsertRows(benchmark::State& state) {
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

// The first sort after filling: fresh rows in all three every round.
void BM_SortPriceFirst(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SideBySide t;
    for (auto _ : state) {
        auto grid = std::make_unique<CenWuChaoLieKuang>();
        AddProductColumns(*grid);
        FillRows(*grid, n);
        auto peer = std::make_unique<QtModelPeer>();
        FillPeer(*peer, n);
        PlainRows plain;
        FillPlain(plain, n);
        GridSortAscending = 1;
        // The allocator settles what the last round freed before any is timed.
        malloc_trim(0);
        const double g = InTurn(t, [&] { grid->SortRows(1, 2); }, [&] { peer->SortByNumber(2, true); },
                                [&] { SortPlain(plain, PlainPrice, true); });
        state.SetIterationTime(g);
    }
    t.Report(state);
}

// Later sorts: price down after price up, on rows sorted before.
void BM_SortPriceDescendingAfterAscending(benchmark::State& state) {
    SortSubjects s = Subjects(static_cast<int>(state.range(0)));
    SideBySide t;
    for (auto _ : state) {
        RestoreOrder(s.grid);
        s.peer.RestoreOrder();
        RestorePlain(s.plain);
        GridSortAscending = 1;
        s.grid.SortRows(1, 2);
        s.peer.SortByNumber(2, true);
        SortPlain(s.plain, PlainPrice, true);
        GridSortAscending = 0;
        const double g = InTurn(t, [&] { s.grid.SortRows(1, 2); }, [&] { s.peer.SortByNumber(2, false); },
                                [&] { SortPlain(s.plain, PlainPrice, false); });
        state.SetIterationTime(g);
    }
    t.Report(state);
}

void BM_SortTitleText(benchmark::State& state) {
    SortSubjects s = Subjects(static_cast<int>(state.range(0)));
    SideBySide t;
    for (auto _ : state) {
        RestoreOrder(s.grid);
        s.peer.RestoreOrder();
        RestorePlain(s.plain);
        GridSortAscending = 1;
        const double g = InTurn(t, [&] { s.grid.SortRows(0, 5); }, [&] { s.peer.SortByText(5, true); },
                                [&] { SortPlain(s.plain, PlainTitle, true); });
        state.SetIterationTime(g);
    }
    t.Report(state);
}

// Review counts (whole numbers, many equal) from the order of insertion.
void BM_SortReviewCount(benchmark::State& state) {
    SortSubjects s = Subjects(static_cast<int>(state.range(0)));
    SideBySide t;
    for (auto _ : state) {
        RestoreOrder(s.grid);
        s.peer.RestoreOrder();
        RestorePlain(s.plain);
        GridSortAscending = 1;
        const double g = InTurn(t, [&] { s.grid.SortRows(1, 3); }, [&] { s.peer.SortByNumber(3, true); },
                                [&] { SortPlain(s.plain, PlainReviews, true); });
        state.SetIterationTime(g);
    }
    t.Report(state);
}

// Automatic widths beside the limit: the maximum of the same estimates over
// the plain vector's cells.
void BM_AutoWidths(benchmark::State& state) {
    SortSubjects s = Subjects(static_cast<int>(state.range(0)));
    SideBySide t;
    int64_t sink = 0;
    for (auto _ : state) {
        const double g = TimeOf([&] { s.grid.AutoSizeColumns(0.6, 0.6); });
        t.grid += g;
        t.limit += TimeOf([&] {
            std::vector<int64_t> widest(13, 0);
            const int64_t margins = 2 * int64_t{s.grid.CellMargin};
            for (const PlainRow& row : s.plain)
                for (size_t c = 0; c < 13; ++c)
                    widest[c] = std::max<int64_t>(
                        widest[c], EstimateTextWidth(row.Cells[c], s.grid.CellFontSize, 0.6) + margins);
            for (int64_t w : widest) sink += w;
        });
        state.SetIterationTime(g);
    }
    benchmark::DoNotOptimize(sink);
    t.Report(state);
}

// Every cell read in place, beside the plain vector's cells and the Qt
// model's data(); copy_ms is the same read through GetCellText's copies.
void BM_ReadEveryCell(benchmark::State& state) {
    SortSubjects s = Subjects(static_cast<int>(state.range(0)));
    SideBySide t;
    double copies = 0;
    int64_t units = 0;
    for (auto _ : state) {
        const double g = TimeOf([&] {
            for (int r = 0; r < s.grid.RowCount(); ++r)
                for (int c = 0; c < 13; ++c) units += static_cast<int64_t>(s.grid.CellView(r, c).size());
        });
        t.grid += g;
        t.peer += TimeOf([&] { units += s.peer.ReadEveryCell(); });
        t.limit += TimeOf([&] {
            for (const PlainRow& row : s.plain)
                for (const std::u16string& cell : row.Cells) units += static_cast<int64_t>(cell.size());
        });
        copies += TimeOf([&] {
            for (int r = 0; r < s.grid.RowCount(); ++r)
                for (int c = 0; c < 13; ++c) units += s.grid.GetCellText(r, c).Length();
        });
        state.SetIterationTime(g);
    }
    benchmark::DoNotOptimize(units);
    t.Report(state);
    state.counters["copy_ms"] = copies / static_cast<double>(state.iterations()) * 1e3;
    state.SetItemsProcessed(state.iterations() * s.grid.RowCount() * 13);
}

void BM_ResidentMemoryPerRow(benchmark::State& state) {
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
    static auto& shown = bench::KeepWhileApplication(std::make_unique<BySize<ShownGrid>>());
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
    auto& g = Shown(static_cast<int>(state.range(0))).grid;
    g.VerticalBar.SetPosition(g.RowCount() / 2);
    for (auto _ : state) g.PaintRows(-1, -1, 0, 0, 0, 1);
}

void BM_SelectAll(benchmark::State& state) {
    auto& g = Shown(static_cast<int>(state.range(0))).grid;
    for (auto _ : state) {
        state.PauseTiming();
        g.SelectedRows.Clear();
        state.ResumeTiming();
        g.HandleKeyDown('A', KeyFlagCtrl);
    }
}

void BM_ShiftClickRange(benchmark::State& state) {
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
BENCHMARK(BM_SortPriceFirst) GRID_SIZES->UseManualTime();
BENCHMARK(BM_SortPriceDescendingAfterAscending) GRID_SIZES->UseManualTime();
BENCHMARK(BM_SortTitleText) GRID_SIZES->UseManualTime();
BENCHMARK(BM_SortReviewCount) GRID_SIZES->UseManualTime();
BENCHMARK(BM_AutoWidths) GRID_SIZES->UseManualTime();
BENCHMARK(BM_ReadEveryCell) GRID_SIZES->UseManualTime();
BENCHMARK(BM_ResidentMemoryPerRow) GRID_SIZES->Iterations(1);
BENCHMARK(BM_PaintOneScreen)->Arg(100)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftClickRange)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOnePage)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
