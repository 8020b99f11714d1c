// lumo-json benchmark: a generated drawing (UTF-8 with byte-order mark) turned into JSON by
// `lumo-json read` and answered from that JSON by `lumo-json write`, each in a process of its
// own, beside the library's own work on the same drawing in fresh processes of this program:
// OpenTempFile alone (what read is held to), and the store, replay and save of every entity
// (what write is held to: each entity added through its adder into a new drawing, then S_Init,
// S_EntAllp and SaveTempFile). Prints, per run, wall-clock, user and system time, page faults and
// peak memory of each, then the ratios of the medians of user + system time and the peak memory
// against the JSON's size.
//
//   json_bench [entities [runs]]       default 1000000 entities, 3 runs
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lumo/Exchange.h"
#include "lumo/Platform.h"
#include "support/DrawingGenerator.h"

extern char** environ;

namespace {

struct Cost {
    double wall = 0, user = 0, sys = 0, faults = 0, peakMB = 0;
    double Cpu() const { return user + sys; }
};

// Runs args as a child process, its standard output and error (lumo-json's notes) to /dev/null,
// and answers what it cost.
Cost RunChild(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Cost c;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return c;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage r{};
    wait4(pid, &status, 0, &r);
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.user =
        static_cast<double>(r.ru_utime.tv_sec) + static_cast<double>(r.ru_utime.tv_usec) * 1e-6;
    c.sys = static_cast<double>(r.ru_stime.tv_sec) + static_cast<double>(r.ru_stime.tv_usec) * 1e-6;
    c.faults = static_cast<double>(r.ru_minflt + r.ru_majflt);
    c.peakMB = static_cast<double>(r.ru_maxrss) * 1024 / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s ended with status %d\n", args[0].c_str(), status);
    return c;
}

// The adder appends the record of kind; the new record then takes r whole, as lumo-json's store
// does.
template <class Record, class Adder>
void Add(TJGdata& to, std::vector<Record>& records, int kind, const Record& r, Adder&& adder) {
    const int before = to.EntN;
    adder();
    if (to.EntN > before && to.EntNo[to.EntN - 1].yn == kind) records[to.EntNo[to.EntN - 1].no] = r;
}

// Every entity of from added to to through its adder (block inserts have none).
void AddAll(const TJGdata& from, TJGdata& to) {
    for (int i = 0; i < from.EntN; ++i) {
        const TEntNo e = from.EntNo[i];
        switch (e.yn) {
            case 1: {
                const TEntLine& r = from.EntLine[e.no];
                Add(to, to.EntLine, 1, r, [&] { to.A_Line(r.x1, r.y1, r.x2, r.y2); });
                break;
            }
            case 2: {
                const TEntCircle& r = from.EntCirc[e.no];
                Add(to, to.EntCirc, 2, r, [&] { to.A_Circle(r.cx, r.cy, r.cr); });
                break;
            }
            case 3: {
                const TEntArc& r = from.EntArc[e.no];
                Add(to, to.EntArc, 3, r,
                    [&] { to.A_Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka); });
                break;
            }
            case 4: {
                const TEntText& r = from.EntText[e.no];
                Add(to, to.EntText, 4, r, [&] { to.A_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st); });
                break;
            }
            case 5: {
                const TEntPnt& r = from.EntPnt[e.no];
                Add(to, to.EntPnt, 5, r, [&] { to.A_Ten(r.px, r.py); });
                break;
            }
            case 6: {
                const TEntMark& r = from.EntMark[e.no];
                Add(to, to.EntMark, 6, r, [&] { to.A_Mark(r.px, r.py, r.bai, r.ang, r.cod); });
                break;
            }
            case 7: {
                const TEntDim& r = from.EntDim[e.no];
                const TEntLine& l = r.lin;
                const TEntText& t = r.txt;
                Add(to, to.EntDim, 7, r,
                    [&] { to.A_Dim(l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2, t.st); });
                break;
            }
            case 9: {
                const TEntSld2& r = from.EntSld2[e.no];
                Add(to, to.EntSld2, 9, r, [&] { to.A_Solid2(r.x1, r.y1, r.x2, r.y2); });
                break;
            }
            case 10: {
                const TEntSld3& r = from.EntSld3[e.no];
                Add(to, to.EntSld3, 10, r,
                    [&] { to.A_Solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3); });
                break;
            }
            case 11: {
                const TEntSld4& r = from.EntSld4[e.no];
                Add(to, to.EntSld4, 11, r,
                    [&] { to.A_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4); });
                break;
            }
            case 12: {
                const TEntSldC& r = from.EntSldC[e.no];
                Add(to, to.EntSldC, 12, r,
                    [&] { to.A_SolidC(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl); });
                break;
            }
            case 13: {
                const TEntSldC& r = from.EntSldE[e.no];
                Add(to, to.EntSldE, 13, r,
                    [&] { to.A_SolidD(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl); });
                break;
            }
            case 14: {
                const TEntSldD& r = from.EntSldO[e.no];
                Add(to, to.EntSldO, 14, r,
                    [&] { to.A_SolidO(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri); });
                break;
            }
            case 15: {
                const TEntSldD& r = from.EntSldG[e.no];
                Add(to, to.EntSldG, 15, r,
                    [&] { to.A_SolidG(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri); });
                break;
            }
            default:
                break;
        }
    }
}

// In a fresh process: OpenTempFile alone, or (with out) the store, replay and save of every
// entity after the drawing is read (the parent takes the reading's cost away).
int Baseline(const std::string& drawing, const std::string& out) {
    TJGdata d;
    if (!d.OpenTempFile(platform::DecodeUtf8(drawing))) return 1;
    if (out.empty()) return 0;
    TJGdata to;
    to.MojiCode = d.MojiCode;
    to.WidF = d.WidF;
    AddAll(d, to);
    to.S_Init();
    to.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    return to.SaveTempFile(platform::DecodeUtf8(out)) ? 0 : 1;
}

void Print(const char* step, const Cost& c) {
    std::printf("%-30s wall %7.1f ms  user %7.1f ms  sys %7.1f ms  faults %8.0f  peak %7.1f MB\n",
                step, c.wall * 1e3, c.user * 1e3, c.sys * 1e3, c.faults, c.peakMB);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Writes the generated drawing of entities into path (UTF-8 with byte-order mark). It runs in a
// process of its own, so that the benchmark's process stays small: a child started from it
// reports as its peak memory at least the peak of the process it was started from.
int MakeDrawing(const std::string& path, int entities) {
    const std::string text =
        "\xEF\xBB\xBF" +
        platform::EncodeUtf8(drawing_generator::GenerateDrawing({.entities = entities}));
    return platform::WriteWholeFile(platform::DecodeUtf8(path), text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--baseline")
        return Baseline(argv[2], std::string(argv[3]) == "-" ? "" : argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--make")
        return MakeDrawing(argv[2], std::atoi(argv[3]));
    const int entities = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (entities <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [entities [runs]]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumo-json-bench";
    std::filesystem::create_directories(dir);
    const std::string drawing = (dir / "drawing.txt").string();
    const std::string json = (dir / "drawing.json").string();
    const std::string answer = (dir / "answer.txt").string();
    const std::string self = platform::EncodeUtf8(platform::ExecutablePath());
    RunChild({self, "--make", drawing, std::to_string(entities)});

    std::printf("lumo-json on a generated drawing of %d entities (%.1f MB, UTF-8)\n", entities,
                static_cast<double>(std::filesystem::file_size(drawing)) / 1e6);
    std::vector<double> open, read, store, write, readPeak, writePeak;
    for (int run = 0; run < runs; ++run) {
        const Cost o = RunChild({self, "--baseline", drawing, "-"});
        // The JSON of the run before is removed here, so that read writes a new file, as a tool
        // does, rather than spend its time giving back the old file's pages.
        std::filesystem::remove(json);
        const Cost r = RunChild({LUMO_JSON, "read", drawing, "-o", json});
        const Cost s = RunChild({self, "--baseline", drawing, answer});
        std::filesystem::copy_file(drawing, answer,
                                   std::filesystem::copy_options::overwrite_existing);
        const Cost w = RunChild({LUMO_JSON, "write", json, "--to", answer});
        Print("OpenTempFile", o);
        Print("lumo-json read", r);
        Print("read + store, replay, save", s);
        Print("lumo-json write", w);
        open.push_back(o.Cpu());
        read.push_back(r.Cpu());
        store.push_back(s.Cpu() - o.Cpu());
        write.push_back(w.Cpu());
        readPeak.push_back(r.peakMB);
        writePeak.push_back(w.peakMB);
    }
    const double jsonMB = static_cast<double>(std::filesystem::file_size(json)) / 1e6;
    std::printf("JSON %.1f MB; medians of user + system time:\n", jsonMB);
    std::printf("  read  %.2f x OpenTempFile (goal: at most 2)\n", Median(read) / Median(open));
    std::printf("  write %.2f x store + replay + save (goal: at most 2)\n",
                Median(write) / Median(store));
    std::printf("  peak memory: read %.2f x, write %.2f x the JSON's size (goal: at most 2)\n",
                Median(readPeak) / jsonMB, Median(writePeak) / jsonMB);
    std::filesystem::remove_all(dir);
    return 0;
}
