#pragma once

#include <QString>
#include <Qt>
#include <optional>

namespace store {
class BookmarkNode;
}

// A click in the tree opens a URL only when it was made with the left button and without Ctrl
// alone. The mouse press that comes before the click records which it was.
namespace mainwindow {

// The codes of a mouse press: the button (1 left, 2 right, 4 middle) and the shift state
// (1 Shift, 2 Ctrl, 4 Alt, added up).
int ButtonCode(Qt::MouseButton button);
int ShiftCode(Qt::KeyboardModifiers modifiers);

// Sets the flags of a right-button press or a press with Ctrl alone; never clears them.
void RecordTreeMouseDown(int button, int shift);

// The text that a node click opens: the selected node's whole text when it holds a space and
// no flag is set.
std::optional<QString> TextOpenedByNodeClick(const store::BookmarkNode* selected);

// Every node click ends by clearing both flags.
void ClearTreeClickFlags();

} // namespace mainwindow
