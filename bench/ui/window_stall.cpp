// The desktop program's exhibit window over a long transcript, on Qt's offscreen platform: for each step a
// user takes (import, confirming the transcript's properties, adding 100 exhibits, creating the package,
// opening it again) the time it takes and the longest the user-interface thread went without handling its
// events (the largest stall, what the user feels as a frozen window). bench/window.sh generates the
// transcript and runs it.
#include "control/CActiveKapMakerApp.h"
#include "control/CRegistry.h"
#include "control/CScriptedFileDialog.h"
#include "control/CScriptedPresenter.h"
#include "control/ui/CActiveKapMakerCtrl.h"
#include "control/ui/CLeftFrame.h"
#include "exhibits/CExhibitList.h"
#include "workspace/CWorkspace.h"
#include "workspace/ui/CExhibitWnd.h"
#include "workspace/ui/CTranscriptPropertiesDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kExhibits = 100;

// Ticks every millisecond on the user-interface thread and keeps the longest gap between two ticks.
class CStallMeter {
public:
    CStallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    qint64 Stop()
    {
        Tick();
        m_timer.stop();
        return m_longest;
    }
    qint64 Elapsed() const { return m_clock.elapsed(); }

private:
    void Tick()
    {
        qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs one step from the event loop and waits until it has ended; prints its time and largest stall.
bool Step(const char* name, const std::function<void()>& start, const std::function<bool()>& done)
{
    CStallMeter meter;
    meter.Start();
    QTimer::singleShot(0, start);
    while (meter.Elapsed() < 600000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (meter.Elapsed() > 20 && done()) {
            break;
        }
    }
    qint64 total = meter.Elapsed();
    qint64 stall = meter.Stop();
    std::printf("%-44s %8lld ms, largest stall %6lld ms\n", name, static_cast<long long>(total),
                static_cast<long long>(stall));
    return done();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_stall TRANSCRIPT WORK_FOLDER\n");
        return 2;
    }
    const std::string transcript = argv[1];
    const std::filesystem::path work = argv[2];
    std::vector<std::string> exhibits;
    for (int i = 1; i <= kExhibits; ++i) {
        exhibits.push_back(work / ("Exhibit " + std::to_string(i) + ".pdf"));
        std::ofstream(exhibits.back()) << "%PDF-1.4\n%%EOF\n";
    }
    CScriptedPresenter presenter;
    CScriptedFileDialog dialogs;
    CActiveKapMakerApp services(SAppSetup{&presenter, &dialogs, ""});
    services.InitInstance();
    SetExeApp(&services);
    services.GetRegistry()->WriteDword("ShowThisDialogWhenImporting", 0);
    auto* control = new CActiveKapMakerCtrl;
    control->resize(1000, 700);
    control->show();
    CExhibitWnd& window = *control->GetLeftFrame()->GetExhibitWnd();
    auto idle = [&window] { return !window.IsBusy(); };

    dialogs.ScriptChoice({transcript});
    bool ok = Step(
        "import (worker) until the pane shows it", [&window] { window.OnChooseTranscript(); }, idle);
    ok = ok && window.TranscriptDialog() != nullptr;
    ok = ok && Step(
                   "properties confirmed (rematch, tree)", [&window] { window.TranscriptDialog()->accept(); },
                   [&window] { return window.TranscriptDialog() == nullptr; });
    ok = ok && Step(
                   "100 exhibits added (match, tree, links)", [&] { window.AddExhibitFiles(exhibits); },
                   [&] { return window.Workspace().Exhibits().GetCount() == kExhibits; });
    const std::string package = work / "out.kap";
    dialogs.ScriptChoice({package});
    ok = ok && Step(
                   "package created (worker)", [&window] { window.CreateKap(); }, idle);
    ok = ok && std::filesystem::exists(package);
    ok = ok && Step(
                   "package opened again (worker, tree)", [&] { window.OpenKapFile(package); }, idle);
    ok = ok && window.Workspace().Exhibits().GetCount() == kExhibits;
    delete control;
    if (!ok) {
        std::fprintf(stderr, "window_stall: a step did not end as expected\n");
        for (const SShownMessage& message : presenter.Shown()) {
            std::fprintf(stderr, "  message: %s\n", message.szText.c_str());
        }
        return 1;
    }
    return 0;
}
