// Word index and text store over a 200,000-line transcript, beside the shell pipeline
// `tr -cs '[:alnum:]' '\n' | sort | uniq -c` on the same text. bench/word_index.sh generates the transcript
// and names it in KAP_BENCH_TRANSCRIPT; the second input, with a vocabulary of 40,000 words, is written here.
#include "transcript/BuildWordIndex.h"
#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Only the wide-vocabulary input is written with this many lines; the deposition read from
// KAP_BENCH_TRANSCRIPT has whatever length its file has.
constexpr int kLines = 200000;

// One benchmark input: its file, the lines read from it, and whether this program created the
// file, in which case the destructor deletes it when the static array holding it is destroyed at
// exit.
struct SInput {
    std::string szPath;
    std::vector<std::string> lines;
    bool bOwnFile = false;
    ~SInput()
    {
        if (bOwnFile) {
            std::remove(szPath.c_str());
        }
    }
};

// Reads in binary mode so no newline translation happens, then drops one trailing carriage return
// per line, so CRLF and LF files give the same lines; throws when the file cannot be opened.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Deposition-like lines over a Zipf-distributed vocabulary of 40,000 invented words.
std::string WriteWideVocabulary()
{
    std::mt19937 random(11);
    std::vector<std::string> words;
    const char* syllables[] = {"ka", "ro", "mi", "ten", "sul", "da", "pre", "vo", "lin", "gar", "bes", "tu"};
    // Word i is i written in base 12, least significant digit first, one syllable per digit; the
    // empty test gives index 0 the word "ka". For example, 13 is 1 then 1, so "roro", and 12 is 0
    // then 1, so "karo".
    for (int i = 0; words.size() < 40000; ++i) {
        std::string word;
        for (int n = i; n > 0 || word.empty(); n /= 12) {
            word += syllables[n % 12];
        }
        words.push_back(word);
    }
    std::vector<double> weights;
    // Zipf weights: the first word is drawn twice as often as the second and 40,000 times as often
    // as the last; discrete_distribution normalises them.
    for (std::size_t rank = 1; rank <= words.size(); ++rank) {
        weights.push_back(1.0 / static_cast<double>(rank));
    }
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    char name[] = "/tmp/kap-wordbench.XXXXXX";
    // mkstemp replaces the X's in the template and creates the file; the descriptor is closed at
    // once and the file is reopened as a stream under the same name.
    int fd = mkstemp(name);
    if (fd < 0) {
        throw std::runtime_error("cannot create a temporary file");
    }
    close(fd);
    std::ofstream out(name, std::ios::binary);
    for (int line = 0; line < kLines; ++line) {
        if (line % 25 == 0) {
            out << '\f';
        }
        out << (line % 25 + 1 < 10 ? "    " : "   ") << line % 25 + 1 << "   " << (line % 2 ? "A." : "Q.");
        for (int word = 0; word < 8; ++word) {
            out << ' ' << words[pick(random)];
        }
        out << (line % 2 ? ".\n" : "?\n");
    }
    return name;
}

SInput& Input(int which)
{
    // Each input is built on its first use and kept for every later benchmark, so writing and
    // reading files stays out of the timed loops. Input 0 is the named deposition and is never
    // deleted; input 1 is written here and owned.
    static SInput inputs[2];
    SInput& input = inputs[which];
    if (input.lines.empty()) {
        const char* generated = std::getenv("KAP_BENCH_TRANSCRIPT");
        input.bOwnFile = which == 1;
        input.szPath = which == 0 ? (generated != nullptr ? generated : "") : WriteWideVocabulary();
        if (input.szPath.empty()) {
            throw std::runtime_error("KAP_BENCH_TRANSCRIPT names no transcript (run bench/run word_index)");
        }
        input.lines = ReadLines(input.szPath);
    }
    return input;
}

// As the transcript pane fills the store: a form feed starts a page, the leading number names the line.
void FillStore(LTransText& text, const std::vector<std::string>& lines)
{
    // A page is opened before the first line, so lines that come before any form feed still land
    // on a page.
    text.AppendPage("", 0);
    for (const std::string& line : lines) {
        std::size_t start = 0;
        if (!line.empty() && line[0] == '\f') {
            text.AppendPage("", 0);
            start = 1;
        }
        // Spaces after the form feed are skipped and the digit run that follows becomes the line's
        // name. For "    12   Q. x", digits is 4 and end is 6, so the name is "12". The stored
        // text keeps the spaces and the number and drops only the form feed.
        std::size_t digits = line.find_first_not_of(' ', start);
        std::size_t end = line.find_first_not_of("0123456789", digits == std::string::npos ? start : digits);
        std::string name =
            digits != std::string::npos && end > digits ? line.substr(digits, end - digits) : "";
        text.AppendLine(name.c_str(), line.c_str() + start);
    }
}

// Each iteration fills a new store. The counters report the last iteration's allocation and text
// length in megabytes of 1e6 bytes.
void BM_TextStoreFill(benchmark::State& state)
{
    const SInput& input = Input(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    std::size_t textBytes = 0;
    for (auto _ : state) {
        LTrans trans;
        FillStore(trans.GetText(), input.lines);
        bytes = trans.GetText().AllocatedBytes();
        textBytes = static_cast<std::size_t>(trans.GetText().GetTextLength());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["lines"] = static_cast<double>(input.lines.size());
    state.counters["store_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["text_MB"] = static_cast<double>(textBytes) / 1e6;
}

void BM_BuildWordIndex(benchmark::State& state)
{
    const SInput& input = Input(static_cast<int>(state.range(0)));
    LTrans trans;
    // The store is filled once, outside the loop, so only the index build is timed.
    FillStore(trans.GetText(), input.lines);
    int occurrences = 0;
    int words = 0;
    std::size_t pool = 0;
    for (auto _ : state) {
        LWordIndex index;
        occurrences = BuildWordIndex(trans, &index, &LStopWordTable::Default());
        words = index.GetEntryCount();
        pool = index.AllocatedBytes();
    }
    state.counters["occurrences"] = occurrences;
    state.counters["words"] = words;
    state.counters["pool_MB"] = static_cast<double>(pool) / 1e6;
}

// Adds user and system time of the child processes that have ended and been waited for. The
// microsecond fields are summed before dividing, so a total of more than a million is still
// correct.
double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_PeerPipeline(benchmark::State& state)
{
    const SInput& input = Input(static_cast<int>(state.range(0)));
    std::string command = "tr -cs '[:alnum:]' '\\n' < '" + input.szPath + "' | sort | uniq -c > /dev/null";
    double childSeconds = 0;
    for (auto _ : state) {
        double before = ChildCpuSeconds();
        // A nonzero status ends the benchmark with an error and leaves the remaining iterations
        // unrun.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the shell pipeline failed");
            break;
        }
        // std::system waits for the shell, so the difference covers exactly this run's pipeline.
        childSeconds += ChildCpuSeconds() - before;
    }
    // The pipeline's processor time is spent in child processes, which the benchmark's own clock does not
    // see.
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childSeconds * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

// Argument 0: the generated deposition; 1: the wide vocabulary.
BENCHMARK(BM_TextStoreFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildWordIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The pipeline runs a fixed three times, and the child time is averaged over those iterations by
// kAvgIterations.
BENCHMARK(BM_PeerPipeline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
