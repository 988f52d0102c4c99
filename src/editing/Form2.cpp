#include "editing/Form2.h"

#include "platform/forms/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace editing {

namespace twips = platform::twips;

namespace {

// The background picture: a plain pale blue image, larger than the client area, drawn from
// the top-left corner.
constexpr QSize BackgroundSize(367, 248);
const QColor BackgroundColour(204, 228, 255);

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twips::ToPixels(left, top, width, height));
    return control;
}

QLabel* AutoSizedLabel(QWidget* parent, const char* name, int left, int top, bool opaque) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(twips::ToPixels(left), twips::ToPixels(top));
    label->setAutoFillBackground(opaque);
    return label;
}

QPushButton* Button(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

Form2::Form2(QWidget& mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Add Items"));
    resize(twips::ToPixels(4350), twips::ToPixels(1680));

    text1_ = Place(new QLineEdit(this), "Text1", 720, 120, 795, 270);
    command1_ = Place(Button(this, QStringLiteral("OK")), "Command1", 2220, 1320, 855, 315);
    command2_ = Place(Button(this, QStringLiteral("Cancel")), "Command2", 3360, 1320, 855, 315);
    label1_ = AutoSizedLabel(this, "Label1", 60, 720, false);
    label3_ = AutoSizedLabel(this, "Label3", 60, 1020, false);
    label4_ = AutoSizedLabel(this, "Label4", 1800, 960, true);
    text2_ = Place(new QLineEdit(this), "Text2", 1980, 60, 975, 270);
    label5_ = AutoSizedLabel(this, "Label5", 3120, 120, true);
    command3_ =
        Place(Button(this, QStringLiteral("Add from the browser")), "Command3", 2460, 0, 1815, 300);
    command4_ = Place(Button(this, QStringLiteral("Add from IE Favorites")), "Command4", 2460, 300,
                      1815, 315);
    // Beside OK and Cancel, in the room that they leave under the URL field: one line level
    // with them, or two.
    listed_ = Place(new QLabel(this), "ListedLabel", 60, 1275, 2100, 405);
    listed_->setTextFormat(Qt::PlainText);
    listed_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    listed_->hide();

    QFont linkFont = label4_->font();
    linkFont.setPointSize(9);
    linkFont.setUnderline(true);
    label4_->setFont(linkFont);
    QPalette linkPalette = label4_->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label4_->setPalette(linkPalette);
    label4_->setCursor(Qt::PointingHandCursor);
    label4_->installEventFilter(this);

    setTabOrder(text1_, command1_);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, text2_);
    setTabOrder(text2_, command3_);
    setTabOrder(command3_, command4_);

    connect(command1_, &QPushButton::clicked, this, &Form2::OkClicked);
    connect(command2_, &QPushButton::clicked, this, &Form2::CancelClicked);
    // Enter acts as OK in the name field only; the dialog has no default button.
    connect(text1_, &QLineEdit::returnPressed, this, &Form2::OkClicked);
}

void Form2::PlaceBelowMainWindow() {
    twips::SetOuterLeft(*this, twips::OuterLeft(mainWindow_) + twips::OuterWidth(mainWindow_) -
                                   twips::OuterWidth(*this));
    twips::SetOuterTop(*this, twips::OuterTop(mainWindow_) + twips::OuterHeight(mainWindow_));
}

void Form2::PlaceForDelete() {
    twips::SetOuterLeft(*this, twips::OuterLeft(mainWindow_));
    twips::SetOuterTop(*this, twips::OuterHeight(mainWindow_));
}

void Form2::Print(const QString& text) {
    printed_.append(text.split(QStringLiteral("\r\n")));
    update();
}

void Form2::Cls() {
    printed_.clear();
    update();
}

int Form2::PrintLineTop(int line) const {
    return line * fontMetrics().lineSpacing();
}

QRect Form2::PrintedTextRect(int line) const {
    const QString& text = printed_.at(line);
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    if (first == text.size())
        return {};
    qsizetype end = text.size();
    while (text[end - 1] == u' ')
        --end;
    const QFontMetrics metrics = fontMetrics();
    const int left = metrics.horizontalAdvance(text.first(first));
    return {left, PrintLineTop(line), metrics.horizontalAdvance(text.sliced(first, end - first)),
            metrics.height()};
}

void Form2::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), BackgroundSize), BackgroundColour);
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = fontMetrics().ascent();
    for (int line = 0; line < printed_.size(); ++line)
        painter.drawText(0, PrintLineTop(line) + ascent, printed_.at(line));
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label4_ && linkClicks_.EndsClick(*label4_, *event))
        emit LinkClicked();
    return QWidget::eventFilter(watched, event);
}

void Form2::closeEvent(QCloseEvent* event) {
    event->accept();
    emit CloseBoxClicked();
}

} // namespace editing
