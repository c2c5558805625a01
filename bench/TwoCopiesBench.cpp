// How many lists written through the settings set read back otherwise than
// written after a session of two copies of the program on one folder: copy A
// and copy B start on a folder an earlier version left (its one-line list 正常
// without a mark, no list records), B writes the list and closes, A, which
// changed nothing, closes last; then a new start reads the list. Also after a
// plain write whose list records are then lost. Generated keyword, price,
// shop and proxy lists (GeneratedLists.h); the table goes to the standard
// output, the benchmark times one session.
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "GeneratedLists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "cenwu-two-copies-XXXXXX").string();
        if (mkdtemp(name.data())) path_ = name;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Empty but for the earlier version's list.
    void Reset() {
        std::error_code ec;
        fs::remove_all(path_ + "/ini", ec);
        fs::remove(path_ + "/软件配置.ini", ec);
        fs::create_directory(path_ + "/ini", ec);
        std::ofstream(path_ + "/ini/[s]n", std::ios::binary) << "\x63\x6B\x38\x5E";  // 正常
    }
    std::unique_ptr<CenWuPeiZhiLei> Start() const {
        auto set = std::make_unique<CenWuPeiZhiLei>();
        set->LoadFromFile(Text::FromUtf8(path_ + "/软件配置.ini"), 2);
        set->CurrentSection = u"s";
        return set;
    }
    std::string RecordsPath() const { return path_ + "/ini/列表记录"; }

private:
    std::string path_;
};

// True when the list reads back as written after the session.
bool TwoCopies(Folder& folder, const Text& list) {
    folder.Reset();
    auto a = folder.Start(), b = folder.Start();
    a->GetFileText(u"n", Text());
    b->GetFileText(u"n", Text());
    b->SetFileText(u"n", list);
    b->SaveToFile(Text());
    a->SaveToFile(Text());
    return folder.Start()->GetFileText(u"n", Text()) == list;
}

bool RecordsLost(Folder& folder, const Text& list) {
    folder.Reset();
    auto set = folder.Start();
    set->GetFileText(u"n", Text());
    set->SetFileText(u"n", list);
    set->SaveToFile(Text());
    std::error_code ec;
    fs::remove(folder.RecordsPath(), ec);
    return folder.Start()->GetFileText(u"n", Text()) == list;
}

void PrintTable(const std::vector<bench_lists::ListSet>& sets) {
    Folder folder;
    // Every tenth list: each session writes and reads a folder of files.
    constexpr size_t kStride = 10;
    std::printf("Lists misread after a session, of 2,000 lists a set (two copies | records lost)\n");
    long twoAll = 0, lostAll = 0, total = 0;
    for (const bench_lists::ListSet& set : sets) {
        long two = 0, lost = 0, n = 0;
        for (size_t i = 0; i < set.lists.size(); i += kStride, ++n) {
            two += !TwoCopies(folder, set.lists[i]);
            lost += !RecordsLost(folder, set.lists[i]);
        }
        std::printf("  %-22s %6.3f %% (%5ld) | %6.3f %% (%5ld)\n", set.name, 100.0 * two / n, two, 100.0 * lost / n,
                    lost);
        twoAll += two;
        lostAll += lost;
        total += n;
    }
    std::printf("  %-22s %6.3f %% (%5ld) | %6.3f %% (%5ld) of %ld\n", "all", 100.0 * twoAll / total, twoAll,
                100.0 * lostAll / total, lostAll, total);
    std::fflush(stdout);
}

void BM_TwoCopiesSession(benchmark::State& state) {
    static const std::vector<bench_lists::ListSet> sets = bench_lists::MakeSets();
    static const bool printed = (PrintTable(sets), true);
    (void)printed;
    Folder folder;
    for (auto _ : state) benchmark::DoNotOptimize(TwoCopies(folder, u"男装"));
}
BENCHMARK(BM_TwoCopiesSession);

}  // namespace
