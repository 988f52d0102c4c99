// The floor of the start-up figures: a bare Qt main window with a menu bar, its application set
// up as the program's own main() sets up Tarnwick's, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* fileMenu = window.menuBar()->addMenu(QStringLiteral("File(&F)"));
    QObject::connect(fileMenu->addAction(QStringLiteral("Exit(&X)")), &QAction::triggered, &window,
                     &QWidget::close);
    window.show();
    return QApplication::exec();
}
