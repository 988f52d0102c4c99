#include "import/ListedPicks.h"

#include "editing/ListedNote.h"
#include "import/Pick.h"
#include "store/Keys.h"
#include "store/ListedAddresses.h"

#include <QListWidget>

namespace importing {

void MarkListedPicks(QListWidget& list, const store::BookmarkTree& tree, bool fromFavorites) {
    const store::ListedAddresses listed(tree);
    const QColor greyed = list.palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem& entry = *list.item(row);
        const Pick pick = PickFromEntry(entry.text(), fromFavorites);
        if (!pick.url)
            continue;
        const std::optional<store::ListedBookmark> found =
            listed.Find(store::TrimSpaces(*pick.url));
        if (!found)
            continue;
        QFont font = entry.font();
        font.setItalic(true);
        entry.setFont(font);
        entry.setForeground(greyed);
        entry.setToolTip(editing::AlreadyListedText(*found));
    }
}

} // namespace importing
