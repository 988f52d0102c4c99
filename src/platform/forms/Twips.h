#pragma once

#include <QRect>

class QWidget;

// Places and sizes are given in twips, 1/1440 of a logical inch of the screen; widgets take
// pixels. These functions are the one place where the two meet. The outer bounds of a window
// include its frame and title bar. A window is placed before it shows or once it has its frame:
// the window manager frames it only some time after it shows.
namespace platform::twips {

int ToPixels(int twips);
int FromPixels(int pixels);
QRect ToPixels(int left, int top, int width, int height);

// The screen's width.
int ScreenWidth();

int OuterLeft(const QWidget& window);
int OuterTop(const QWidget& window);
int OuterWidth(const QWidget& window);
int OuterHeight(const QWidget& window);
void SetOuterLeft(QWidget& window, int left);
void SetOuterTop(QWidget& window, int top);
void SetOuterWidth(QWidget& window, int width);
void SetOuterHeight(QWidget& window, int height);

// A control's place and size inside its window.
int Left(const QWidget& control);
int Top(const QWidget& control);
int Width(const QWidget& control);
int Height(const QWidget& control);
void SetLeft(QWidget& control, int left);
void SetTop(QWidget& control, int top);
void SetWidth(QWidget& control, int width);
void SetHeight(QWidget& control, int height);

} // namespace platform::twips
