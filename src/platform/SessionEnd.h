#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Tells the program that the session is ending (the user logs off or the system shuts down):
// the session manager's request to save, or a termination signal.
class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

signals:
    void Ending();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
