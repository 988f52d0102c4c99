#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace support {

// The desktop's opener of addresses (xdg-open), as the program calls it with the address as its
// one argument: a script first in the PATH that notes each address it was given, a line each.
class FakeOpener {
public:
    // Writes the script into `folder`, made if missing, and puts the folder first in the
    // environment's PATH. Fails the test where it can't.
    void Install(const QString& folder, QProcessEnvironment& environment);
    // The addresses opened so far, each ended by a line feed.
    QString Opened() const;

private:
    QString noted_;
};

} // namespace support
