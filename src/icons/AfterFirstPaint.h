#pragma once

#include <functional>

class QWidget;

namespace icons {

// Calls `then` once, after the window's first paint is done: whatever it starts can't hold up
// the window's showing.
void AfterFirstPaint(QWidget& window, std::function<void()> then);

} // namespace icons
