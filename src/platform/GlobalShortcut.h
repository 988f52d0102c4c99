#pragma once

#include <QObject>

namespace platform {

// A key that the desktop passes to the program from anywhere in the session, whichever window
// has the focus. This one is never pressed: it stands where no such key can be had.
class GlobalShortcut : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void Pressed();
};

} // namespace platform
