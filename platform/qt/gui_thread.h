// Forwarding of layer calls to the GUI thread.
//
// Qt wants every widget touched on the thread that runs the event loop, while the program's main
// routine runs on a thread of its own. Every layer call therefore goes through on_gui: on the
// GUI thread it runs at once, from any other thread it is queued to the GUI thread and the
// caller waits until it has run.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <type_traits>
#include <utility>

namespace platform::qt {

inline bool on_gui_thread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

// Blocks a thread other than the GUI thread while the user has paused the program.
void wait_while_paused();

template <typename F>
auto on_gui(F&& f) -> decltype(f()) {
    using Result = decltype(f());
    if (on_gui_thread()) return f();
    wait_while_paused();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<F>(f),
                                  Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&result, &f] { result = f(); },
            Qt::BlockingQueuedConnection);
        return result;
    }
}

}  // namespace platform::qt
