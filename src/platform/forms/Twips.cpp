/*
 * Converts between twips and pixels using the primary screen's logical dots per inch, and reads
 * and sets the bounds of windows and controls in twips. Outer window sizes add or remove the frame
 * margins that FrameMargins reports.
 */
#include "platform/forms/Twips.h"

#include "platform/forms/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::twips {
namespace {

constexpr double TwipsPerInch = 1440.0;

double DotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, 96 dots per inch, where 15 twips make one pixel.
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

int ToPixels(int twips) {
    // At 96 dpi, 100 twips give 100 × 96 / 1440 = 6.67, rounded to 7 pixels; 7 pixels give back
    // 105 twips, so a round trip can shift a value.
    return qRound(twips * DotsPerInch() / TwipsPerInch);
}

int FromPixels(int pixels) {
    return qRound(pixels * TwipsPerInch / DotsPerInch());
}

QRect ToPixels(int left, int top, int width, int height) {
    // Each value is rounded on its own, so the right edge need not equal ToPixels(left + width).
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
    const QMargins frame = FrameMargins(window);
    // At 96 dpi, a 400-pixel window with 4-pixel side margins measures 408 pixels, or 6120 twips.
    return FromPixels(window.width() + frame.left() + frame.right());
}

int OuterHeight(const QWidget& window) {
    const QMargins frame = FrameMargins(window);
    return FromPixels(window.height() + frame.top() + frame.bottom());
}

// move() places a window's frame, so left and top are outer measures as they stand: before
// the window shows, the window manager puts the frame's corner where move() asked.
void SetOuterLeft(QWidget& window, int left) {
    // Keeps the frame's current top, so only the left edge moves.
    window.move(ToPixels(left), window.frameGeometry().top());
}

void SetOuterTop(QWidget& window, int top) {
    window.move(window.frameGeometry().left(), ToPixels(top));
}

// resize() sets the size inside the frame, so the frame's share is taken off first.
void SetOuterWidth(QWidget& window, int width) {
    const QMargins frame = FrameMargins(window);
    // At 96 dpi, 6120 twips are 408 pixels; taking off 4-pixel margins on each side leaves a
    // 400-pixel client width.
    window.resize(ToPixels(width) - frame.left() - frame.right(), window.height());
}

void SetOuterHeight(QWidget& window, int height) {
    const QMargins frame = FrameMargins(window);
    window.resize(window.width(), ToPixels(height) - frame.top() - frame.bottom());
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
    // A control moves relative to its parent and has no frame to allow for.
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
