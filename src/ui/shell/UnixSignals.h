#pragma once

#include <QObject>

class QSocketNotifier;

namespace tralune::ui {

// Turns SIGINT and SIGTERM into a clean quit of the Qt event loop: the handler only writes a
// byte to a pipe, and the loop reads it.
class UnixSignals final : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

signals:
    void terminationRequested(int signal);

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tralune::ui
