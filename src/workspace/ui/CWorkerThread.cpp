/*
 * Runs one body at a time on a fresh QThread and calls its finishing handler on this object's
 * thread, through a queued connection to QThread::finished. OnFinished joins and deletes the
 * thread and clears the pointer before calling the handler, so the handler can start the next
 * worker. Wait pumps events while it polls, so a worker blocked in Run is still served.
 */
#include "workspace/ui/CWorkerThread.h"

#include <QCoreApplication>
#include <QThread>

CWorkerThread::CWorkerThread(QObject* parent) : QObject(parent) {}

CWorkerThread::~CWorkerThread()
{
    Wait();
}

bool CWorkerThread::Start(std::function<void()> body, std::function<void()> finished)
{
    if (m_pThread) {
        return false;
    }
    m_finished = std::move(finished);
    m_pThread = QThread::create(std::move(body));
    m_pThread->setObjectName("kapmaker-worker");
    // Emitted on the worker; the connection to this object queues the handler to the user-interface thread.
    QThread* thread = m_pThread;
    connect(
        thread, &QThread::finished, this, [this, thread] { OnFinished(thread); }, Qt::QueuedConnection);
    m_pThread->start();
    return true;
}

void CWorkerThread::OnFinished(QThread* thread)
{
    // A finished signal that Wait has already handled arrives here late, and the pointer
    // comparison drops it.
    if (thread == nullptr || thread != m_pThread) {
        return;
    }
    // QThread::finished is emitted from inside the thread before it has fully ended, so it is
    // joined before deletion.
    thread->wait();
    m_pThread = nullptr;
    delete thread;
    std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished) {
        finished();
    }
}

void CWorkerThread::Wait()
{
    while (m_pThread) {
        if (m_pThread->wait(20)) {
            OnFinished(m_pThread);
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
}

void CWorkerThread::Run(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    // With no application there is no loop to queue to, and on its own thread a blocking queued
    // call would wait on itself.
    if (!application || QThread::currentThread() == thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        this, [&work] { work(); }, Qt::BlockingQueuedConnection);
}
