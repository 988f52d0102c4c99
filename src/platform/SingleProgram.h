#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Only one program at a time may keep a list file: two would each write their own tree, and
// the last one to write would win.
class SingleProgram : public QObject {
    Q_OBJECT
public:
    // Makes this program the one that keeps the list file at `listPath`. False when another
    // program of the same user keeps it already; that program has then been asked to show its
    // window.
    virtual bool Claim(const QString& listPath) = 0;

signals:
    // A later start on the same list file asked for this program's window.
    void ShowRequested();
};

} // namespace platform
