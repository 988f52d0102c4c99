// The floor of the start-up figures: a bare Qt main window with a menu bar, its application set
// up as the program's own main() sets up Tarnwick's, and nothing else.

#include "platform/forms/ProgramFont.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The program's font, so that both find and load the same font files before they show.
    platform::UseProgramFont();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* fileMenu = window.menuBar()->addMenu(QStringLiteral("File(&F)"));
    QObject::connect(fileMenu->addAction(QStringLiteral("Exit(&X)")), &QAction::triggered, &window,
                     &QWidget::close);
    window.show();
    return QApplication::exec();
}
