// The export of product rows of 13 cells to a CSV file (all columns in
// quotes, header line), in UTF-8 with its mark, UTF-8 and GBK, and to a text
// file through a user template, at 10,000, 100,000 and 400,000 rows, as the
// program runs it: with the application object, so the export's message
// pumps do their work. Each round also writes the same bytes with write +
// fsync + rename (WriteFileAtomic), the limit an export can reach; the two
// alternate which goes first. The counters give the medians of both (wall
// time), the median of the rounds' ratios, the medians of both's CPU time
// (less disturbed by the machine's load), and the highest resident memory
// the export added over the grid in any round.
#include "app/ProductExport.h"
#include "grid/CenWuChaoLieKuang.h"
#include "platform/os/Files.h"
#include "bench/BenchApplication.h"
#include "bench/ResidentBytes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char16_t* const kTitles[13] = {u"关键词", u"序号", u"价格", u"评价", u"好评率", u"商品标题", u"商品地址",
                                     u"商品图片", u"店铺名称", u"店铺地址", u"参数", u"SKU", u"详情内容#"};

// A grid of rows as a run leaves them, kept for the benchmarks of its row
// count (the next count replaces it) until the application object goes.
CenWuChaoLieKuang& FilledGrid(int rows) {
    static std::unique_ptr<CenWuChaoLieKuang>& grid =
        bench::KeepWhileApplication(std::make_unique<std::unique_ptr<CenWuChaoLieKuang>>());
    if (grid && grid->RowCount() == rows) return *grid;
    grid.reset();
    grid = std::make_unique<CenWuChaoLieKuang>();
    CenWuChaoLieKuang* g = grid.get();
    for (const char16_t* t : kTitles) g->AddColumn(t, 80, -1);
    TextArray cells;
    for (int c = 0; c < 13; ++c) cells.Add(Text());
    for (int r = 0; r < rows; ++r) {
        const Text sku = Text::FromInt(100012345678LL + r);
        cells.Set(0, u"连衣裙女夏季");
        cells.Set(1, Text::FromInt(r + 1));
        cells.Set(2, Text::FromInt(50 + r % 400) + u".90");
        cells.Set(3, u"2万+");
        cells.Set(4, u"98%");
        cells.Set(5, u"【官方正品】夏季新款 \"法式\" 碎花连衣裙 女 收腰显瘦气质长裙 " + sku);
        cells.Set(6, u"https://item.jd.com/" + sku + u".html");
        cells.Set(7, u"https://img10.360buyimg.com/n7/jfs/t1/" + sku + u"/abcdef0123456789.jpg.avif");
        cells.Set(8, u"某某品牌官方旗舰店");
        cells.Set(9, u"https://mall.jd.com/index-1000" + Text::FromInt(r % 977) + u".html");
        cells.Set(10, u"尺码：S,M,L；颜色：白色");
        cells.Set(11, sku);
        cells.Set(12, Text());
        g->InsertRow(-1, Text(), 1, r % 3, cells);
    }
    return *g;
}

using bench::ResidentBytes;

// The highest resident size seen while it runs, sampled every millisecond.
class PeakSampler {
public:
    PeakSampler() : peak_(ResidentBytes()), thread_([this] {
        while (!stop_) {
            const long now = ResidentBytes();
            if (now > peak_) peak_ = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    long Stop() {
        stop_ = true;
        thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_;
    std::thread thread_;
};

// CPU time of this thread (user and system), which the machine's load
// disturbs less than wall time.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// range(0): rows; range(1): 0 UTF-8 with byte-order mark, 1 UTF-8, 2 "ANSI"
// (GBK), all columns to .csv; 3 the user template to .txt in UTF-8.
void BM_Export(benchmark::State& state) {
    CenWuChaoLieKuang& grid = FilledGrid(static_cast<int>(state.range(0)));
    TextArray keywordLines;
    keywordLines.Add(u"连衣裙");
    keywordLines.Add(u"T恤");
    keywordLines.Add(u"短裤");
    char folder[] = "/tmp/bench_export_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const bool templated = state.range(1) == 3;
    const std::string file = std::string(folder) + (templated ? "/products.txt" : "/products.csv");
    const std::string copy = std::string(folder) + "/copy.csv";
    ExportOptions options;
    options.PresetIndex = templated ? 1 : 0;
    for (int c = 1; c <= 13; ++c)
        options.AllColumnsTemplate += (c > 1 ? u",\"#" : u"\"#") + Text::FromInt(c) + u"\"";
    options.TemplateText = u"#6 | #3 元 | #7 | #12";
    options.Encoding = ExportEncodingOfItem(templated ? 1 : static_cast<int32_t>(state.range(1)));
    options.Path = Text::FromUtf8(file);
    auto exportOnce = [&] {
        ProductExport exporter(grid, keywordLines, options);
        return exporter.Run().Written;
    };
    // The bytes the limit writes, from one export before the rounds.
    ByteBlock written;
    if (!exportOnce() || !written.LoadFile(Text::FromUtf8(file))) {
        state.SkipWithError("export failed");
        return;
    }
    std::vector<double> exportSeconds, limitSeconds, ratios, exportCpu, limitCpu;
    long peakExtra = 0;
    // Memory freed before goes back to the system once, so that what the
    // export takes shows in the first round's resident size (not in every
    // round: fresh pages cost time here, and the program reuses its own).
    malloc_trim(0);
    auto timeExport = [&] {
        const long before = ResidentBytes();
        PeakSampler sampler;
        const double start = WallSeconds();
        const double cpuStart = CpuSeconds();
        const bool ok = exportOnce();
        exportCpu.push_back(CpuSeconds() - cpuStart);
        const double seconds = WallSeconds() - start;
        peakExtra = std::max(peakExtra, sampler.Stop() - before);
        if (!ok) state.SkipWithError("export failed");
        return seconds;
    };
    auto timeLimit = [&] {
        const double start = WallSeconds();
        const double cpuStart = CpuSeconds();
        if (!WriteFileAtomic(Text::FromUtf8(copy), written)) state.SkipWithError("plain write failed");
        limitCpu.push_back(CpuSeconds() - cpuStart);
        return WallSeconds() - start;
    };
    for (auto _ : state) {
        double e = 0, l = 0;
        if (exportSeconds.size() % 2 == 0) {
            e = timeExport();
            l = timeLimit();
        } else {
            l = timeLimit();
            e = timeExport();
        }
        state.SetIterationTime(e);
        exportSeconds.push_back(e);
        limitSeconds.push_back(l);
        ratios.push_back(l > 0 ? e / l : 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * written.Size());
    state.counters["file_MB"] = static_cast<double>(written.Size()) / 1e6;
    state.counters["export_ms"] = Median(exportSeconds) * 1e3;
    state.counters["limit_ms"] = Median(limitSeconds) * 1e3;
    state.counters["vs_limit"] = Median(ratios);
    state.counters["export_cpu_ms"] = Median(exportCpu) * 1e3;
    state.counters["limit_cpu_ms"] = Median(limitCpu) * 1e3;
    state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
    std::remove(file.c_str());
    std::remove(copy.c_str());
    rmdir(folder);
}
// Rows outermost, so each grid is filled once; fewer rounds where they are long.
BENCHMARK(BM_Export)
    ->ArgsProduct({{10000}, {0, 1, 2, 3}})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Export)
    ->ArgsProduct({{100000}, {0, 1, 2, 3}})
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Export)
    ->ArgsProduct({{400000}, {0, 1, 2, 3}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
