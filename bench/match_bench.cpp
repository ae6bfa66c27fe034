// Exhibit matching over a generated 200,000-line transcript with 300 exhibit names (100 exhibits, a primary
// and two alternate names each), beside GNU `grep -o -i -w -F -f names.txt` over the same text.
// bench/match.sh writes the text (one line per transcript line) and the names (three a line group, one
// exhibit) and names them in KAP_BENCH_TEXT and KAP_BENCH_NAMES.
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "formats/ITranscriptReader.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value) {
        throw std::runtime_error(std::string(name) + " is not set (run bench/run match)");
    }
    return value;
}

// Reading in binary keeps carriage returns inside the lines. A last line without a newline is
// still kept, and an empty file gives no lines.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The text's lines as body lines, in one page.
class CLinesReader : public ITranscriptReader {
public:
    explicit CLinesReader(const std::vector<std::string>& lines) : m_lines(lines) {}

    int GetTranscriptLineCount() override { return static_cast<int>(m_lines.size()); }
    // The argument is ignored; it always rewinds to the first line.
    bool Restart(int) override
    {
        m_iNext = 0;
        return true;
    }
    bool ReadNextLine(std::string& text) override
    {
        if (m_iNext >= m_lines.size()) {
            return false;
        }
        text = m_lines[m_iNext++];
        return true;
    }
    bool ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine) override
    {
        kind = ITEM_LINE;
        // The name is taken before ReadNextLine advances m_iNext. The first line is therefore
        // named "1", the 25th "25" and the 26th "1" again.
        name = std::to_string(m_iNext % 25 + 1);
        absoluteLine = -1;
        return ReadNextLine(text);
    }
    // The reader has no mapped lines and no video statistics, so both calls return false.
    bool GetMappedLineText(int, std::string&) override { return false; }
    bool ReadVideoStatistics(std::vector<SPageStat>&, std::vector<SLineStat>&, CVideoCollection&) override
    {
        return false;
    }

private:
    // Only a reference is held, so the vector must outlive the reader; the static SInput does.
    const std::vector<std::string>& m_lines;
    std::size_t m_iNext = 0;
};

struct SInput {
    std::string szTextPath;
    std::string szNamesPath;
    std::vector<std::string> lines;
    std::vector<std::string> names;
};

const SInput& Input()
{
    static SInput input;
    // An empty line list means the files are not loaded yet, so an empty text file is read again
    // on every call.
    if (input.lines.empty()) {
        input.szTextPath = Variable("KAP_BENCH_TEXT");
        input.szNamesPath = Variable("KAP_BENCH_NAMES");
        input.lines = ReadLines(input.szTextPath);
        input.names = ReadLines(input.szNamesPath);
    }
    return input;
}

void AddExhibits(CExhibitList& list, const std::vector<std::string>& names)
{
    // Names are taken three at a time, a primary and two alternates, with files numbered from 1.
    // Names 0 to 2 become exhibit1.pdf and names 3 to 5 exhibit2.pdf. A trailing group of one or
    // two names is dropped.
    for (std::size_t i = 0; i + 2 < names.size(); i += 3) {
        list.AddExhibit("/exhibits", "exhibit" + std::to_string(i / 3 + 1) + ".pdf",
                        {names[i], names[i + 1], names[i + 2]}, "", false);
    }
}

void BM_LoadTranscriptText(benchmark::State& state)
{
    const SInput& input = Input();
    for (auto _ : state) {
        CLinesReader reader(input.lines);
        CExhibitMatcher matcher(nullptr);
        // A fresh matcher each iteration means the time covers loading the whole text.
        // DoNotOptimize keeps the loaded lines from being optimised away.
        matcher.LoadTranscriptText(reader, 1);
        benchmark::DoNotOptimize(matcher.GetLines().data());
    }
    state.counters["lines"] = static_cast<double>(input.lines.size());
}

void BM_MatchExhibits(benchmark::State& state)
{
    const SInput& input = Input();
    CLinesReader reader(input.lines);
    CExhibitMatcher matcher(nullptr);
    // The text is loaded once, outside the timed loop, so only matching is measured.
    matcher.LoadTranscriptText(reader, 1);
    CExhibitList list(nullptr);
    AddExhibits(list, input.names);
    int hits = 0;
    for (auto _ : state) {
        matcher.MatchExhibits(list);
        // hits is reset on each pass, so the counter shows the total of the last pass and not a
        // sum over iterations.
        hits = 0;
        for (const CExhibit& exhibit : list.GetExhibits()) {
            hits += exhibit.GetHitCount();
        }
    }
    state.counters["names"] = static_cast<double>(matcher.GetSearchNames().size());
    state.counters["hits"] = hits;
    // Counted in decimal megabytes of 1e6 bytes each.
    state.counters["text_MB"] = static_cast<double>(matcher.GetText().size()) / 1e6;
}

double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // Adds the user and system time of waited-for children: whole seconds plus microseconds
    // divided by 1e6.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_PeerGrep(benchmark::State& state)
{
    const SInput& input = Input();
    std::string command =
        "grep -o -i -w -F -f '" + input.szNamesPath + "' '" + input.szTextPath + "' > /dev/null";
    double childSeconds = 0;
    for (auto _ : state) {
        double before = ChildCpuSeconds();
        // std::system runs grep through a shell, and both count as waited-for children. grep also
        // returns non-zero when it finds nothing, so a names file without a single hit also stops
        // this benchmark.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("grep failed");
            break;
        }
        childSeconds += ChildCpuSeconds() - before;
    }
    // grep's own processor time, which the benchmark's CPU column (this process only) does not see.
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace

// UseRealTime makes wall time, not this process's CPU time, set the iteration count and the
// reported time.
BENCHMARK(BM_LoadTranscriptText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatchExhibits)->Unit(benchmark::kMillisecond)->UseRealTime();
// Five fixed runs bound the cost of starting grep. kAvgIterations turns the summed child time into
// milliseconds per run.
BENCHMARK(BM_PeerGrep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Supplies main, which parses the benchmark flags and runs the three registrations above.
BENCHMARK_MAIN();
