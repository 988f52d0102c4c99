#include "platform/WidgetMessageBox.h"

#include <QMessageBox>

namespace platform {

void WidgetMessageBox::ShowFailure(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarnwick"), text, QMessageBox::Ok,
                    parent_);
    // A file's name is shown as it is, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace platform
