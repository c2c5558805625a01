// A 16 MB page fetched the way the page fetcher fetches it (charset detected
// and converted, page redirects followed), as text and as UTF-16 bytes, from a
// loopback server in a child process. Reported per page: the peak memory the
// fetch adds (peak_MB, and peak_x: times the page's size; the target is at most
// 2.2 on both paths), the longest time the window went without its messages (blocked_ms:
// the longest gap between the ticks of a 10 ms timer, less the 10 ms) and the
// most CPU time the window's thread spent between two ticks (ui_cpu_ms; the
// target is at most 20); the network library is loaded before the first
// round. BM_ServeBigPage reads the page from the server over a
// bare socket: what the server alone takes to serve it.
#include "bench/BenchPages.h"
#include "platform/core/Limits.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowlessTimer.h"
#include "tools/testserver/TestServer.h"
#include "web/CenWuWangYeFangWenLei.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <malloc.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int g_port = 0;
const size_t kPageBytes = static_cast<size_t>(kMaxPageBodyBytes) - 4096;

// Resident and peak resident memory of this process, in bytes.
long long StatusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::atoll(line.c_str() + key.size()) * 1024;
    return 0;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Starts the peak count afresh at the present resident size.
void ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

void BM_FetchBigPage(benchmark::State& state) {
    const bool gbk = state.range(0) != 0;
    const bool asText = state.range(1) != 0;
    const Text url = Text::FromUtf8("http://127.0.0.1:" + std::to_string(g_port) + (gbk ? "/gbk" : "/utf8"));
    double worstPeak = 0, worstBlocked = 0, worstCpu = 0;
    for (auto _ : state) {
        CenWuWangYeFangWenLei web;
        auto last = std::chrono::steady_clock::now();
        double longestGap = 0, lastCpu = ThreadCpuMs(), mostCpu = 0;
        const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t) {
            const auto now = std::chrono::steady_clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            const double cpu = ThreadCpuMs();
            mostCpu = std::max(mostCpu, cpu - lastCpu);
            lastCpu = cpu;
        });
        malloc_trim(0);
        const long long before = StatusBytes("VmRSS");
        ResetPeak();
        last = std::chrono::steady_clock::now();
        lastCpu = ThreadCpuMs();
        WebRequest request;
        request.url = url;
        request.selector = 0;
        request.follow = true;
        size_t units = 0;
        if (asText) {
            Text page;
            web.PerformPageRequest(page, request);
            units = static_cast<size_t>(page.Length());
        } else {
            ByteBlock result;
            web.PerformRequest(result, request);
            units = static_cast<size_t>(result.Size()) / 2;
        }
        const long long peak = StatusBytes("VmHWM");
        const auto end = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(end - last).count());
        mostCpu = std::max(mostCpu, ThreadCpuMs() - lastCpu);
        WindowlessTimer::Kill(timer);
        if (units < kPageBytes / 2) state.SkipWithError("the page did not arrive whole");
        worstPeak = std::max(worstPeak, static_cast<double>(peak - before));
        worstBlocked = std::max(worstBlocked, longestGap - 10.0);
        worstCpu = std::max(worstCpu, mostCpu);
    }
    state.counters["peak_MB"] = worstPeak / bench::kMB;
    state.counters["peak_x"] = worstPeak / static_cast<double>(kPageBytes);
    state.counters["blocked_ms"] = std::max(0.0, worstBlocked);
    state.counters["ui_cpu_ms"] = worstCpu;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageBytes));
}
// Arguments: GBK (0 UTF-8, 1 GBK); then 0 PerformRequest (UTF-16 bytes), 1 PerformPageRequest
// (text, as the page fetcher asks for it).
BENCHMARK(BM_FetchBigPage)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page read over a bare socket with the request the program sends, into
// one reused buffer: the server's own time to serve it.
void BM_ServeBigPage(benchmark::State& state) {
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(g_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size_t received = 0;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = "GET /utf8 HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: deflate, gzip, br, zstd\r\n"
                                        "Connection: close\r\n\r\n";
            if (send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
                for (ssize_t n; (n = recv(fd, buffer.data(), buffer.size(), 0)) > 0;) received += static_cast<size_t>(n);
            }
        }
        close(fd);
        if (received < kPageBytes) state.SkipWithError("the page did not arrive whole");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPageBytes));
}
BENCHMARK(BM_ServeBigPage)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server runs in a child process, so its copies of the page are not counted.
pid_t StartServerProcess() {
    const std::string utf8 = bench::Page(kPageBytes, false);
    const std::string gbk = bench::Page(kPageBytes, true);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        TestServer server;
        server.On("/utf8", TestReply::LargePage(utf8));
        server.On("/gbk", TestReply::LargePage(gbk));
        server.On("/small", TestReply::Page("<p>small</p>"));
        int port = server.Start() ? server.Port() : 0;
        if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
        close(fds[1]);
        for (;;) pause();
    }
    close(fds[1]);
    if (read(fds[0], &g_port, sizeof g_port) != sizeof g_port) g_port = 0;
    close(fds[0]);
    return child;
}

// One small fetch before the rounds: the network library and its set-up
// (some 4 MB, loaded at a run's first transfer and kept) belong to the run,
// not to a page, and would count in the peak of the first benchmark only.
void WarmUp() {
    CenWuWangYeFangWenLei web;
    WebRequest request;
    request.url = Text::FromUtf8("http://127.0.0.1:" + std::to_string(g_port) + "/small");
    ByteBlock reply;
    web.PerformRequest(reply, request);
}

}  // namespace

int main(int argc, char** argv) {
    // Big buffers go straight back to the system when freed, so that the
    // resident size follows what is live.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    const pid_t server = StartServerProcess();
    if (server <= 0 || g_port == 0) {
        std::fprintf(stderr, "no loopback server\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application::Create(argc, argv);
    WarmUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application::Destroy();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
