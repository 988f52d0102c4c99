#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::twips {
namespace {

constexpr double TwipsPerInch = 1440.0;

double DotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

int ToPixels(int twips) {
    return qRound(twips * DotsPerInch() / TwipsPerInch);
}

int FromPixels(int pixels) {
    return qRound(pixels * TwipsPerInch / DotsPerInch());
}

QRect ToPixels(int left, int top, int width, int height) {
    return {ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height)};
}

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? FromPixels(screen->geometry().width()) : 0;
}

int OuterLeft(const QWidget& window) {
    return FromPixels(window.frameGeometry().left());
}

int OuterTop(const QWidget& window) {
    return FromPixels(window.frameGeometry().top());
}

int OuterWidth(const QWidget& window) {
    return FromPixels(window.frameGeometry().width());
}

int OuterHeight(const QWidget& window) {
    return FromPixels(window.frameGeometry().height());
}

// move() places a window's frame, so left and top are outer measures as they stand.
void SetOuterLeft(QWidget& window, int left) {
    window.move(ToPixels(left), window.frameGeometry().top());
}

void SetOuterTop(QWidget& window, int top) {
    window.move(window.frameGeometry().left(), ToPixels(top));
}

// resize() sets the size inside the frame, so the frame's share is taken off first.
void SetOuterWidth(QWidget& window, int width) {
    const int frame = window.frameGeometry().width() - window.width();
    window.resize(ToPixels(width) - frame, window.height());
}

void SetOuterHeight(QWidget& window, int height) {
    const int frame = window.frameGeometry().height() - window.height();
    window.resize(window.width(), ToPixels(height) - frame);
}

int Left(const QWidget& control) {
    return FromPixels(control.x());
}

int Top(const QWidget& control) {
    return FromPixels(control.y());
}

int Width(const QWidget& control) {
    return FromPixels(control.width());
}

int Height(const QWidget& control) {
    return FromPixels(control.height());
}

void SetLeft(QWidget& control, int left) {
    control.move(ToPixels(left), control.y());
}

void SetTop(QWidget& control, int top) {
    control.move(control.x(), ToPixels(top));
}

void SetWidth(QWidget& control, int width) {
    control.resize(ToPixels(width), control.height());
}

void SetHeight(QWidget& control, int height) {
    control.resize(control.width(), ToPixels(height));
}

} // namespace platform::twips
