// How many lists written through the settings set read back otherwise than
// written, under every fate of the list records: two copies of the program on
// one folder (copy A and copy B start on a folder an earlier version left, its
// one-line list 正常 without a mark and no list records; B writes the list and
// closes, A, which changed nothing, closes last), and a plain write whose list
// records are then kept, lost, damaged or another copy's (naming the list
// with another digest, read as UTF-8); then a new start reads the list.
// Generated keyword, price and shop lists (GeneratedLists.h) and lists whose
// bytes begin like a mark; the table goes to the standard output, the
// benchmark times one session. Each session writes and syncs files: with
// TMPDIR on a memory file system (/dev/shm) the table takes a few minutes.
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "GeneratedLists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Each fate: true when the list reads back as written after it.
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

// A start that reads the old list and writes this one, the records then
// changed by what is given, and a new start.
bool WriteThen(Folder& folder, const Text& list, void (*records)(const std::string& path)) {
    folder.Reset();
    auto set = folder.Start();
    set->GetFileText(u"n", Text());
    set->SetFileText(u"n", list);
    set->SaveToFile(Text());
    records(folder.RecordsPath());
    return folder.Start()->GetFileText(u"n", Text()) == list;
}

bool RecordsKept(Folder& folder, const Text& list) {
    return WriteThen(folder, list, [](const std::string&) {});
}

bool RecordsLost(Folder& folder, const Text& list) {
    return WriteThen(folder, list, [](const std::string& path) {
        std::error_code ec;
        fs::remove(path, ec);
    });
}

bool RecordsDamaged(Folder& folder, const Text& list) {
    return WriteThen(folder, list, [](const std::string& path) {
        std::ofstream(path, std::ios::binary | std::ios::app) << "not a record\n";
    });
}

bool AnotherCopysRecords(Folder& folder, const Text& list) {
    return WriteThen(folder, list, [](const std::string& path) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "CenWu list records 1\n" << std::string(40, 'a') << " UTF-8 [s]n\n";
    });
}

struct Fate {
    const char* name;
    bool (*readsBack)(Folder&, const Text&);
};

constexpr Fate kFates[] = {{"two copies", TwoCopies},
                           {"kept", RecordsKept},
                           {"lost", RecordsLost},
                           {"damaged", RecordsDamaged},
                           {"another copy's", AnotherCopysRecords}};

void PrintTable(const std::vector<bench_lists::ListSet>& sets) {
    Folder folder;
    // Every tenth list: each session writes and reads a folder of files.
    constexpr size_t kStride = 10;
    std::printf("Lists misread after a session, of 2,000 lists a set; the list records:\n  %-22s", "");
    for (const Fate& f : kFates) std::printf(" | %-15s", f.name);
    std::printf("\n");
    long all[std::size(kFates)] = {}, total = 0;
    for (const bench_lists::ListSet& set : sets) {
        long bad[std::size(kFates)] = {}, n = 0;
        for (size_t i = 0; i < set.lists.size(); i += kStride, ++n)
            for (size_t f = 0; f < std::size(kFates); ++f) bad[f] += !kFates[f].readsBack(folder, set.lists[i]);
        std::printf("  %-22s", set.name);
        for (size_t f = 0; f < std::size(kFates); ++f) {
            std::printf(" | %5ld (%5.2f %%)", bad[f], 100.0 * bad[f] / n);
            all[f] += bad[f];
        }
        std::printf("\n");
        total += n;
    }
    std::printf("  %-22s", "all");
    for (size_t f = 0; f < std::size(kFates); ++f) std::printf(" | %5ld of %ld", all[f], total);
    std::printf("\n");
    std::fflush(stdout);
}

void BM_TwoCopiesSession(benchmark::State& state) {
    static const std::vector<bench_lists::ListSet> sets = [] {
        std::vector<bench_lists::ListSet> v = bench_lists::MakeSets();
        v.push_back(bench_lists::MarkLikeSet());
        return v;
    }();
    static const bool printed = (PrintTable(sets), true);
    (void)printed;
    Folder folder;
    for (auto _ : state) benchmark::DoNotOptimize(TwoCopies(folder, u"男装"));
}
BENCHMARK(BM_TwoCopiesSession);

}  // namespace
