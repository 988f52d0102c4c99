#pragma once

#include "platform/forms/SingleClicks.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace editing {

// The item dialog: one window through which the user adds a URL or a group, renames a node,
// confirms a deletion and reads the About text. It is never modal. It holds no logic of its
// own: the commands lay it out for their mode and react to its buttons. It has no owner
// window; the main window only serves to place it.
class Form2 final : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget& mainWindow);

    QLineEdit& NameField() const { return *text1_; }
    QLineEdit& UrlField() const { return *text2_; }
    QPushButton& OkButton() const { return *command1_; }
    QPushButton& CancelButton() const { return *command2_; }
    QPushButton& BrowserButton() const { return *command3_; }
    QPushButton& FavoritesButton() const { return *command4_; }
    QLabel& NameLabel() const { return *label1_; }
    QLabel& UrlLabel() const { return *label3_; }
    QLabel& LinkLabel() const { return *label4_; }
    QLabel& HintLabel() const { return *label5_; }
    // Under the URL field: where the list has the typed address already.
    QLabel& ListedLabel() const { return *listed_; }

    // Right edges lined up with the main window's, just below it.
    void PlaceBelowMainWindow();
    // The confirmation's place: the main window's left edge, and its height as the top.
    void PlaceForDelete();

    // Writes text on the dialog's surface at the print position, over the background and
    // under the controls. CR LF starts a new line; each print ends with a line break.
    void Print(const QString& text);
    // Wipes the printed text and sends the print position back to the top-left corner.
    void Cls();
    const QStringList& PrintedLines() const { return printed_; }
    // The top of the printed line `line` (from 0), in pixels: controls that stand among the
    // printed lines are placed by it.
    int PrintLineTop(int line) const;
    // The box that a printed line's text covers, without the spaces around it; empty for a
    // line of spaces.
    QRect PrintedTextRect(int line) const;

signals:
    void OkClicked();
    void CancelClicked();
    void CloseBoxClicked();
    void LinkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mainWindow_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    QPushButton* command4_;
    QLabel* label1_;
    QLabel* label3_;
    QLabel* label4_;
    QLabel* label5_;
    QLabel* listed_;
    QStringList printed_;
    platform::SingleClicks linkClicks_;
};

} // namespace editing
