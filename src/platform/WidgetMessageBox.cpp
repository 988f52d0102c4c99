/*
 * Shows the program's modal message boxes on the given parent. Failures get a warning icon and
 * notes an information icon, each with one OK button; questions get two buttons whose texts the
 * caller gives. Each call blocks until the box closes.
 */
#include "platform/WidgetMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

void Show(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
    QMessageBox box(icon, QStringLiteral("Tarnwick"), text, QMessageBox::Ok, parent);
    // A file's name is shown as it is, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void WidgetMessageBox::ShowFailure(const QString& text) {
    Show(QMessageBox::Warning, text, parent_);
}

void WidgetMessageBox::ShowNote(const QString& text) {
    Show(QMessageBox::Information, text, parent_);
}

bool WidgetMessageBox::Confirm(const QString& text, const QString& doText,
                               const QString& keepText) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tarnwick"), text, QMessageBox::NoButton,
                    parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* const doButton = box.addButton(doText, QMessageBox::AcceptRole);
    QPushButton* const keepButton = box.addButton(keepText, QMessageBox::RejectRole);
    // Keep is both default and escape button, so Enter, Escape or closing the box answers false;
    // only a click on the do button gives true.
    box.setDefaultButton(keepButton);
    box.setEscapeButton(keepButton);
    box.exec();
    return box.clickedButton() == doButton;
}

} // namespace platform
