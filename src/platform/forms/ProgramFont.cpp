#include "platform/forms/ProgramFont.h"

#include <QApplication>
#include <QFont>

namespace platform {

void UseProgramFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    // 10 pixels at 96 dots per inch, 20 at 192.
    font.setPointSizeF(7.5);
    QApplication::setFont(font);
}

} // namespace platform
