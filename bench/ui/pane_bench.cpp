// The transcript pane over a generated 200,000-line transcript, on Qt's offscreen platform: filling the pane
// from the import result (read through the transcript reader, as the import flow does) with its first
// paint, beside the import itself; the time of one frame when scrolling by a page and by a line, with the
// mentions of 100 exhibits drawn as hyperlinks; and the pane's memory against the text it shows.
// bench/pane.sh generates the transcript and names it in KAP_BENCH_TRANSCRIPT.
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "formats/CImporterTextReader.h"
#include "importer/CImporter.h"
#include "transcript/LTrans.h"
#include "transcript/ui/CLTextWndImpl.h"
#include "transcript/ui/CTranscriptWnd.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kExhibits = 100;

std::string TranscriptPath()
{
    const char* path = std::getenv("KAP_BENCH_TRANSCRIPT");
    if (path == nullptr || *path == '\0') {
        throw std::runtime_error("KAP_BENCH_TRANSCRIPT is not set (run bench/run pane)");
    }
    return path;
}

void Import(CImporter& importer)
{
    if (importer.Import(TranscriptPath().c_str(), "", "", "", nullptr, nullptr) != 0) {
        throw std::runtime_error(std::string("import failed: ") + importer.GetErrorText());
    }
}

CImporter& Imported()
{
    static CImporter* importer = [] {
        auto* fresh = new CImporter;
        Import(*fresh);
        return fresh;
    }();
    return *importer;
}

// Reads the import result into a new transcript object, as a worker of the import flow does.
std::unique_ptr<LTrans> Fill(LTransAppender& appender)
{
    auto trans = std::make_unique<LTrans>();
    appender = LTransAppender(trans->GetText());
    CImporterTextReader reader(&Imported(), nullptr);
    reader.Restart(0);
    appender.AppendTranscript(reader);
    return trans;
}

std::unique_ptr<CTranscriptWnd> ShownPane()
{
    auto pane = std::make_unique<CTranscriptWnd>(nullptr);
    pane->resize(900, 700);
    pane->CreatePreview();
    pane->show();
    QApplication::processEvents();
    return pane;
}

// Wall and processor time of this thread, in milliseconds.
struct SClock {
    double wall = 0;
    double cpu = 0;

    static SClock Now()
    {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        auto wall = std::chrono::steady_clock::now().time_since_epoch();
        return {std::chrono::duration<double, std::milli>(wall).count(),
                cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6};
    }
    SClock Since(const SClock& start) const { return {wall - start.wall, cpu - start.cpu}; }
    SClock& operator+=(const SClock& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

void BM_Import(benchmark::State& state)
{
    for (auto _ : state) {
        CImporter importer;
        Import(importer);
        benchmark::DoNotOptimize(importer.GetLineCount());
    }
}

void BM_FillAndFirstPaint(benchmark::State& state)
{
    Imported();
    std::unique_ptr<CTranscriptWnd> pane = ShownPane();
    SClock fill;
    SClock paint;
    for (auto _ : state) {
        SClock start = SClock::Now();
        LTransAppender appender;
        std::unique_ptr<LTrans> trans = Fill(appender);
        fill += SClock::Now().Since(start);
        start = SClock::Now();
        pane->AttachFilledText(trans.get(), std::move(appender));
        pane->SetView(true);
        pane->ScrollToLine(0);
        pane->repaint();
        paint += SClock::Now().Since(start);

        state.PauseTiming();
        const LTransText& text = trans->GetText();
        state.counters["lines"] = text.GetLineCount();
        state.counters["text_bytes"] = text.GetTextLength();
        state.counters["store_bytes"] = static_cast<double>(text.AllocatedBytes());
        state.counters["pane_bytes"] = static_cast<double>(text.AllocatedBytes() + pane->AllocatedBytes());
        pane->SetText(nullptr);
        trans.reset();
        state.ResumeTiming();
    }
    auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["fill_ms"] = average(fill.wall);
    state.counters["fill_cpu_ms"] = average(fill.cpu);
    state.counters["view_paint_ms"] = average(paint.wall);
    state.counters["view_paint_cpu_ms"] = average(paint.cpu);
}

// The pane on the whole transcript with the mentions of the exhibits as hyperlinks; made once and kept to
// the end of the process (it dies with the application's windows).
struct SScrollFixture {
    LTransAppender appender;
    std::unique_ptr<LTrans> trans = Fill(appender);
    CTranscriptWnd* pane = ShownPane().release();
    CExhibitList exhibits{nullptr};

    SScrollFixture()
    {
        pane->AttachFilledText(trans.get(), appender);
        pane->SetView(true);
        for (int number = 1; number <= kExhibits; ++number) {
            std::string name = "Exhibit " + std::to_string(number);
            exhibits.AddExhibit("/d", name + ".pdf", {name}, "", false);
        }
        CImporterTextReader reader(&Imported(), nullptr);
        CExhibitMatcher matcher(nullptr);
        matcher.LoadTranscriptText(reader, 0);
        matcher.MatchExhibits(exhibits);
        for (const CExhibit& exhibit : exhibits.GetExhibits()) {
            pane->HighlightExhibit(const_cast<CExhibit*>(&exhibit));
        }
    }
};

// One frame of scrolling: the top line moves by the argument (0: a page) and the window is painted.
void BM_ScrollFrame(benchmark::State& state)
{
    static SScrollFixture* fixture = new SScrollFixture;
    CLTextWndImpl& text = *fixture->pane->GetTextWindow();
    int step = state.range(0) > 0 ? static_cast<int>(state.range(0)) : text.VisibleLineCount();
    int lines = fixture->trans->GetText().GetLineCount();
    text.SetTopLine(0);
    QApplication::processEvents();
    for (auto _ : state) {
        int next = text.GetTopLine() + step;
        text.SetTopLine(next < lines - 2 * step ? next : 0);
        QApplication::processEvents();
    }
    int hits = 0;
    for (const CExhibit& exhibit : fixture->exhibits.GetExhibits()) {
        hits += exhibit.GetHitCount();
    }
    state.counters["lines_per_frame"] = step;
    state.counters["hyperlinks"] = hits;
}

}  // namespace

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FillAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
