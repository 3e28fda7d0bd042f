#pragma once

#include <QObject>
#include <QPointer>
#include <thread>

#include "core/runtime/MainQueue.h"

namespace tralune::ui {

// The main queue on Qt's event loop: posted work runs on the GUI thread, timers are QTimers.
// Create it on the GUI thread after the application object.
class QtMainQueue final : public QObject, public MainQueue {
    Q_OBJECT
public:
    explicit QtMainQueue(QObject* parent = nullptr);

    void post(std::function<void()> work) override;
    TimerHandle postAfter(Duration delay, std::function<void()> work) override;
    TimerHandle repeating(Duration interval, Duration tolerance,
                          std::function<void()> work) override;
    MonoTime now() const override;
    bool isMainThread() const override;

private:
    TimerHandle startTimer(Duration interval, Duration tolerance, bool repeat,
                           std::function<void()> work);
    std::thread::id thread_;
};

}  // namespace tralune::ui
