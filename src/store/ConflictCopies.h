#pragma once

#include <QString>
#include <QStringList>

namespace store {

// The copies that sync tools set beside a file when two machines changed it at once:
// Syncthing's "AddressList.sync-conflict-20261213-104530-ABCDEFG.dat", Nextcloud's
// "AddressList (conflicted copy 2026-12-13 104530).dat", Dropbox's
// "AddressList (Ann's conflicted copy 2026-12-13).dat".
bool IsConflictCopyOf(const QString& listFileName, const QString& candidate);
// The conflict copies beside the list file, in name order.
QStringList ConflictCopiesOf(const QString& listPath);

} // namespace store
