#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace store {

// What this program wrote to one list file, and which version each write was based on, kept in
// the user's data folder across runs. When a sync tool sets two versions side by side as a
// conflict, one of them is usually this machine's write, and its parent is the last version that
// both machines shared: the base of their merge.
class WrittenVersions {
public:
    explicit WrittenVersions(const QString& listPath);

    void Remember(const QByteArray& written, const QByteArray& parent) const;
    std::optional<QByteArray> ParentOf(const QByteArray& version) const;

private:
    QString PathOf(const QByteArray& version) const;
    void Prune() const;

    QString folder_;
};

} // namespace store
