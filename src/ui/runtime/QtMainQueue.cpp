#include "ui/runtime/QtMainQueue.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace tralune::ui {

QtMainQueue::QtMainQueue(QObject* parent) : QObject(parent), thread_(std::this_thread::get_id()) {}

void QtMainQueue::post(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

TimerHandle QtMainQueue::postAfter(Duration delay, std::function<void()> work) {
    return startTimer(delay, Duration::zero(), false, std::move(work));
}

TimerHandle QtMainQueue::repeating(Duration interval, Duration tolerance,
                                   std::function<void()> work) {
    return startTimer(interval, tolerance, true, std::move(work));
}

TimerHandle QtMainQueue::startTimer(Duration interval, Duration tolerance, bool repeat,
                                    std::function<void()> work) {
    auto state = std::make_shared<TimerState>();
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeat);
    // Let the system group wake-ups when the caller allows some slack.
    const auto ratio =
        interval.count() > 0 ? double(tolerance.count()) / double(interval.count()) : 0;
    timer->setTimerType(tolerance >= std::chrono::seconds(1) ? Qt::VeryCoarseTimer
                        : ratio >= 0.05                      ? Qt::CoarseTimer
                                                             : Qt::PreciseTimer);
    const auto ms =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(interval, Duration::zero()));
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, timer, [timer, state, repeat, work = std::move(work)] {
        if (state->isCancelled()) {
            timer->deleteLater();
            return;
        }
        if (!repeat) state->cancel();  // fired: no longer active
        work();
        if (!repeat || state->isCancelled()) timer->deleteLater();
    });
    timer->start();
    // Cancellation is noticed at the next tick, where the timer deletes itself.
    return TimerHandle(state);
}

MonoTime QtMainQueue::now() const {
    return std::chrono::steady_clock::now();
}

bool QtMainQueue::isMainThread() const {
    return std::this_thread::get_id() == thread_;
}

}  // namespace tralune::ui
