#pragma once

#include <QStringList>

class QWidget;

namespace platform {
class Shell;
}
namespace store {
class BookmarkNode;
}

namespace mainwindow {

// Past this many addresses, opening a whole group asks first: each one is a browser tab.
inline constexpr int OpenWithoutAsking = 10;

// The addresses of a group's URLs in the tree's order, each as a click on it opens it; a URL
// without an address opens nothing.
QStringList AddressesOfGroup(const store::BookmarkNode& group);

// Opens every address of the group in the default browser, in the tree's order, asking first
// ("Open 37 addresses?") when there are more than ten.
void OpenAllOfGroup(const store::BookmarkNode& group, platform::Shell& shell, QWidget& window);

} // namespace mainwindow
