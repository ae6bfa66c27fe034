#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <type_traits>

// Runs the function on the user-interface thread and returns its result. A worker thread waits for it
// there (a blocking queued call), so that windows are only ever touched by the thread that owns them.
template <typename Function>
auto RunOnUiThread(Function function) -> std::invoke_result_t<Function>
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        return function();
    }
    std::invoke_result_t<Function> result{};
    QMetaObject::invokeMethod(
        application, [&] { result = function(); }, Qt::BlockingQueuedConnection);
    return result;
}
