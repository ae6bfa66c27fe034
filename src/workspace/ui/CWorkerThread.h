#pragma once

#include "control/IUiThread.h"

#include <QObject>

#include <functional>

class QThread;

// The one worker thread of the exhibit window's long flows. The body runs on the worker; the finishing
// handler runs afterwards on the user-interface thread, from its event loop. It is also the workers' way to
// the user-interface thread (IUiThread): a blocking queued call, so the user-interface thread never waits
// for a worker while its event loop is stopped.
class CWorkerThread : public QObject, public IUiThread {
    Q_OBJECT
public:
    explicit CWorkerThread(QObject* parent = nullptr);
    // Waits for a running worker, keeping the event loop going for what it asks of this thread.
    ~CWorkerThread() override;

    // False when a worker is still running.
    bool Start(std::function<void()> body, std::function<void()> finished);
    bool IsRunning() const { return m_pThread != nullptr; }
    // Returns once the running worker (if any) has ended and its finishing handler has run.
    void Wait();

    // IUiThread: runs the work on the user-interface thread and returns when it has run.
    void Run(const std::function<void()>& work) override;

private:
    void OnFinished(QThread* thread);

    QThread* m_pThread = nullptr;
    std::function<void()> m_finished;
};
