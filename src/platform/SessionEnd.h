#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// What the session asks of the program. The session manager asks it to save its data also for
// saves that end nothing, and before a logout that the user may still cancel; the session ends
// when the session manager lets the program quit, or with a termination signal.
class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

signals:
    void SaveRequested();
    void Ending();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
