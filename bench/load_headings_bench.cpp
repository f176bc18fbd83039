// Load plus heading scan on generated Shift-JIS documents of 1 MiB, 100 MiB and 1 GiB, against
// `wc -l` on the same file, with the process's peak memory; then the same text with LF breaks.
//   load_headings_bench [folder for the generated files] [largest size in MiB]
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "bench_support.h"

using namespace velmora;

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const long long largestMiB = argc > 2 ? std::stoll(argv[2]) : 1024;
    bench::QuietPlatform platform;
    TForm1 form(platform.Services(), {});
    std::printf("%10s %10s %8s %8s %10s %8s %8s %10s\n", "size", "headings", "load", "scan", "load+scan", "wc -l",
                "ratio", "peak/size");
    for (long long mib : {1LL, 100LL, 1024LL}) {
        if (mib > largestMiB) break;
        const std::string path = folder + "/velmora-bench-" + std::to_string(mib) + "MiB.txt";
        bench::WriteJapaneseDocument(path, mib << 20);
        const double wc = bench::SecondsOfCommand("wc -l '" + path + "'");
        const double load = bench::SecondsOf([&] { form.RichEdit1.LoadFromFile(path); });
        const double scan = bench::SecondsOf([&] { form.SetList1(); });
        const double ours = load + scan;
        const double size = static_cast<double>(std::filesystem::file_size(path));
        std::printf("%7lldMiB %10zu %7.3fs %7.3fs %9.3fs %7.3fs %7.2fx %9.2fx\n", mib, form.ListBox1.Count(), load,
                    scan, ours, wc, ours / wc,
                    static_cast<double>(bench::PeakResidentBytes()) / size);
        form.RichEdit1.SetText("");
        form.ListBox1.Clear();
        // The same text with LF breaks, which the load makes CR LF.
        const std::string lfPath = path + ".lf";
        bench::WriteWithoutCr(path, lfPath);
        const double lfWc = bench::SecondsOfCommand("wc -l '" + lfPath + "'");
        const double lfLoad = bench::SecondsOf([&] { form.RichEdit1.LoadFromFile(lfPath); });
        const double lfScan = bench::SecondsOf([&] { form.SetList1(); });
        std::printf("%7lldMiB %10zu %7.3fs %7.3fs %9.3fs %7.3fs %7.2fx %10s\n", mib, form.ListBox1.Count(), lfLoad,
                    lfScan, lfLoad + lfScan, lfWc, (lfLoad + lfScan) / lfWc, "(LF)");
        form.RichEdit1.SetText("");
        form.ListBox1.Clear();
        std::filesystem::remove(path);
        std::filesystem::remove(lfPath);
    }
}
