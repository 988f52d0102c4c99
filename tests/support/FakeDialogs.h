#pragma once

#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolderFiles.h"
#include "platform/ProgramStarter.h"
#include "platform/ShellFolders.h"
#include "platform/ShellWindows.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace support {

// A file dialog that answers with the path a test scripted (nothing: Cancel), chosen with the
// scripted filter or else the first, and records what it was asked.
class FakeFileDialog final : public platform::FileDialog {
public:
    std::optional<platform::FileDialogAnswer>
    ShowSave(const platform::FileDialogRequest& request) override {
        return Answer(QStringLiteral("save"), request);
    }
    std::optional<platform::FileDialogAnswer>
    ShowOpen(const platform::FileDialogRequest& request) override {
        return Answer(QStringLiteral("open"), request);
    }
    std::optional<QString> ChooseFolder(const QString& caption) override {
        const std::optional<platform::FileDialogAnswer> answer =
            Answer(QStringLiteral("folder"), {{}, {}, caption});
        return answer ? std::optional(answer->path) : std::nullopt;
    }

    std::optional<QString> nextAnswer;
    std::optional<QString> nextFilter;
    // Runs while the dialog is open: a test can stand in for the window of the real dialog.
    std::function<void()> whileOpen;
    QStringList purposes;
    std::vector<platform::FileDialogRequest> requests;

private:
    std::optional<platform::FileDialogAnswer> Answer(const QString& purpose,
                                                     const platform::FileDialogRequest& request) {
        purposes.append(purpose);
        requests.push_back(request);
        if (whileOpen)
            whileOpen();
        const QString filter =
            std::exchange(nextFilter, std::nullopt).value_or(request.filters.value(0));
        const std::optional<QString> path = std::exchange(nextAnswer, std::nullopt);
        if (!path)
            return std::nullopt;
        return platform::FileDialogAnswer{*path, filter};
    }
};

// A message box that records the texts that it was to show.
class FakeMessageBox final : public platform::MessageBox {
public:
    void ShowFailure(const QString& text) override { shown.append(text); }
    void ShowNote(const QString& text) override { notes.append(text); }
    // Answers with the next scripted answer; the default answer (keep) when none is left.
    bool Confirm(const QString& text, const QString&, const QString&) override {
        asked.append(text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    QStringList shown;
    QStringList notes;
    QStringList asked;
    std::vector<bool> answers;
};

class FakeClock final : public platform::Clock {
public:
    QDate Today() const override { return today; }
    QDateTime Now() const override { return QDateTime(today, time); }

    QDate today{2026, 3, 5};
    QTime time{14, 30, 15};
};

class FakeProgramStarter final : public platform::ProgramStarter {
public:
    void Start(const QString& commandLine) override { started.append(commandLine); }

    QStringList started;
};

class FakeShellWindows final : public platform::ShellWindows {
public:
    std::vector<platform::ShellWindow> Windows() const override { return windows; }

    std::vector<platform::ShellWindow> windows;
};

class FakeShellFolders final : public platform::ShellFolders {
public:
    QString Favorites() const override { return favorites; }
    std::vector<platform::BrowserBookmark> BrowserBookmarks() const override { return bookmarks; }

    QString favorites;
    std::vector<platform::BrowserBookmark> bookmarks;
};

// The program folder can always be written: no file goes to a store of the user's own, so no
// list of the tester's can reach a test.
class ProgramFolderOnly final : public platform::ProgramFolderFiles {
public:
    QString PathToRead(const QString& path) const override { return path; }
    QString PathToWrite(const QString& path) const override { return path; }
};

} // namespace support
