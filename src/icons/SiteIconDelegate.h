#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QAbstractItemView;

namespace icons {

class SiteIcons;

// The address that a view's row stands for; nothing for a group's row. An empty address is a
// URL's row that names none.
using RowAddress = std::function<std::optional<QString>(const QModelIndex& index)>;

// Draws each row of a view with its icon: a group's with the folder icon of the view's style,
// a URL's with its site's icon, or with the style's icon of a file, the same for every URL,
// while its site's icon is not known. The view is drawn again when icons are found.
class SiteIconDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    SiteIconDelegate(SiteIcons& icons, RowAddress addressOf, QAbstractItemView& view);

    // A row's size asks for no icon: a view sizes its rows before it first shows, and the icons
    // are looked up when the first row is drawn.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The icon's room, without the icon.
    static void SetDecorationSize(QStyleOptionViewItem& option);

    // The style's icons are looked up when the first row is drawn too.
    const QIcon& StyleIcon(QStyle::StandardPixmap which, QIcon& icon, const QWidget* view) const;

    SiteIcons& icons_;
    const RowAddress addressOf_;
    mutable QIcon folder_;
    mutable QIcon unknownSite_;
};

// Shows the rows of a view with their icons.
void ShowSiteIcons(QAbstractItemView& view, SiteIcons& icons, RowAddress addressOf);

} // namespace icons
