#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace store {

// The versions that one list file held on this machine, kept in the user's data folder across
// runs: each one that this program wrote or took in from outside, with the version that the file
// held before it, and for a write the version that this machine then knew the other machines to
// hold too (the last one they sent, or a merge of theirs). When a sync tool sets two versions
// side by side as a conflict, these records lead from this machine's version back to the last
// one that both sides had: the base of their merge.
struct WriteRecord {
    std::optional<QByteArray> previous;
    std::optional<QByteArray> shared;
};

class VersionRecords {
public:
    explicit VersionRecords(const QString& listPath);

    void RememberWrite(const QByteArray& written, const std::optional<QByteArray>& previous,
                       const std::optional<QByteArray>& shared) const;
    // A version that came from outside in place of `previous`.
    void RememberIntake(const QByteArray& version, const std::optional<QByteArray>& previous) const;
    // The record of a version that this program wrote, or nothing.
    std::optional<WriteRecord> WriteOf(const QByteArray& version) const;
    // Whether the version is the last one that this program wrote: a conflict copy of it is this
    // machine's own, where an older write of the same bytes may have come from the other machine
    // since.
    bool IsLastWrite(const QByteArray& version) const;
    // The version that the file held before this one, written here or taken in; nothing when no
    // record tells.
    std::optional<QByteArray> PreviousOf(const QByteArray& version) const;
    // The versions that the file held up to `tip`, newest first and `tip` among them, at most
    // `most`: through the records in the order they were made, so that a version the file held
    // twice leads back to what came before each time.
    std::vector<QByteArray> WayBack(const QByteArray& tip, int most) const;

private:
    struct IndexLine {
        QByteArray kind;
        QByteArray version;
        QByteArray previous;
        QByteArray shared;
    };

    void Remember(const IndexLine& added, const QByteArray& version,
                  const std::optional<QByteArray>& previous,
                  const std::optional<QByteArray>& shared) const;
    std::optional<IndexLine> LineOf(const QByteArray& version) const;

    std::vector<IndexLine> ReadIndex() const;
    std::optional<QByteArray> VersionNamed(const QByteArray& name) const;
    bool KeepVersion(const QByteArray& name, const QByteArray& bytes) const;
    void WriteIndex(const std::vector<IndexLine>& lines) const;

    QString folder_;
};

} // namespace store
