// One read of a settings file and of a registry store of 20,000 and 100,000 lines: a section's
// keys, one value at the end, a key's value names; against reading the same file's lines plainly.
// Prints each read's time with its goal (under 0.1 s) and how it grows with the file (linear:
// five times the lines take at most 10 times as long, where a quadratic read would take 25).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ratio_reporter.h"
#include "rtl/IniFiles.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

namespace {

const std::filesystem::path folder =
    std::filesystem::temp_directory_path() / ("vt-settings-bench-" + std::to_string(getpid()));

std::string IniFile(int lines) { return (folder / ("Vantrel-" + std::to_string(lines) + ".ini")).string(); }
std::string StoreFile(int lines) { return (folder / ("registry-" + std::to_string(lines) + ".ini")).string(); }

// A settings file of one small section and one large one, as grid widths grow; a registry store
// of one key holding all the values.
void MakeFiles(int lines) {
  std::ofstream ini(IniFile(lines));
  ini << "[System]\nFullPath=/camp/Vantrel.mdb\n[Grid]\n";
  for (int i = 0; i < lines; ++i) ini << "Column" << i << "=" << 80 + i % 40 << "\n";
  std::ofstream store(StoreFile(lines));
  store << "[HKEY_CURRENT_USER\\Software\\Vantrel]\n";
  for (int i = 0; i < lines; ++i) store << "\"Value" << i << "\"=\"text " << i << "\"\n";
}

int Lines(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_PlainRead(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(IniFile(Lines(state)));
    std::string line;
    int count = 0;
    while (std::getline(in, line)) ++count;
    benchmark::DoNotOptimize(count);
  }
}

void BM_IniReadSection(benchmark::State& state) {
  TIniFile ini(IniFile(Lines(state)));
  TStringList keys;
  for (auto _ : state) ini.ReadSection("Grid", &keys);
}

void BM_IniReadString(benchmark::State& state) {
  TIniFile ini(IniFile(Lines(state)));
  const String last = "Column" + std::to_string(Lines(state) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("Grid", last, ""));
}

void BM_RegistryReadString(benchmark::State& state) {
  vt::SetRegistryFileForTests(StoreFile(Lines(state)));
  TRegistry registry;
  registry.OpenKeyReadOnly("Software\\Vantrel");
  const String last = "Value" + std::to_string(Lines(state) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(registry.ReadString(last));
}

void BM_RegistryValueNames(benchmark::State& state) {
  vt::SetRegistryFileForTests(StoreFile(Lines(state)));
  TRegistry registry;
  registry.OpenKeyReadOnly("Software\\Vantrel");
  TStringList names;
  for (auto _ : state) registry.GetValueNames(&names);
}

constexpr int kSmall = 20000;
constexpr int kLarge = 100000;
const char* const reads[] = {"BM_IniReadSection", "BM_IniReadString", "BM_RegistryReadString",
                             "BM_RegistryValueNames"};

BENCHMARK(BM_PlainRead)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IniReadSection)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IniReadString)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegistryReadString)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegistryValueNames)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(5);

double Time(vt::RatioReporter& reporter, const std::string& name, int lines) {
  return reporter.times[name + "/" + std::to_string(lines) + "/iterations:5"];
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::create_directories(folder);
  MakeFiles(kSmall);
  MakeFiles(kLarge);
  benchmark::Initialize(&argc, argv);
  vt::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double plain = Time(reporter, "BM_PlainRead", kLarge);
  for (const char* name : reads) {
    const double large = Time(reporter, name, kLarge), small = Time(reporter, name, kSmall);
    if (large <= 0 || small <= 0 || plain <= 0) continue;
    std::printf("%s/%d = %.3f s (goal: under 0.1 s); %.1f x BM_PlainRead; %s/%d / %s/%d = %.2f (goal: at most 10.00)\n",
                name, kLarge, large / 1000, large / plain, name, kLarge, name, kSmall, large / small);
  }
  benchmark::Shutdown();
  vt::SetRegistryFileForTests("");
  std::filesystem::remove_all(folder);
  return 0;
}
