#include "mainwindow/GroupOpening.h"

#include "platform/Shell.h"
#include "store/BookmarkNode.h"
#include "store/BookmarkText.h"

#include <QMessageBox>

namespace mainwindow {

QStringList AddressesOfGroup(const store::BookmarkNode& group) {
    QStringList addresses;
    for (const store::BookmarkNode* url : group.Children()) {
        const QStringView address = store::AddressOf(url->Text());
        if (!address.isEmpty())
            addresses.append(address.toString());
    }
    return addresses;
}

void OpenAllOfGroup(const store::BookmarkNode& group, platform::Shell& shell, QWidget& window) {
    const QStringList addresses = AddressesOfGroup(group);
    if (addresses.size() > OpenWithoutAsking) {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Tarnwick"),
                             QStringLiteral("Open %1 addresses?").arg(addresses.size()),
                             QMessageBox::Open | QMessageBox::Cancel, &window);
        question.setObjectName(QStringLiteral("OpenAllQuestion"));
        question.setDefaultButton(QMessageBox::Open);
        if (question.exec() != QMessageBox::Open)
            return;
    }
    for (const QString& address : addresses)
        shell.Open(address);
}

} // namespace mainwindow
