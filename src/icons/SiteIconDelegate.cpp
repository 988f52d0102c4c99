/*
 * Gives each row its icon in initStyleOption. The row function tells a group's row from a URL's,
 * and SiteIcons gives the site's icon. The style's folder and file icons stand in otherwise; they
 * are fetched once into mutable members. The delegate belongs to the view and repaints its
 * viewport whenever IconsChanged is emitted.
 */
#include "icons/SiteIconDelegate.h"

#include "icons/SiteIcons.h"

#include <QAbstractItemView>
#include <QApplication>

namespace icons {

// Parented to the view, so the view's deletion takes the delegate and this connection with it.
SiteIconDelegate::SiteIconDelegate(SiteIcons& icons, RowAddress addressOf, QAbstractItemView& view)
    : QStyledItemDelegate(&view), icons_(icons), addressOf_(std::move(addressOf)) {
    connect(&icons, &SiteIcons::IconsChanged, view.viewport(), qOverload<>(&QWidget::update));
}

// A size hint from the model wins. Otherwise the size comes from an option with the decoration's
// room set but no icon, so no look-up is queued.
QSize SiteIconDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QVariant size = index.data(Qt::SizeHintRole);
    if (size.isValid())
        return size.toSize();
    QStyleOptionViewItem sized = option;
    QStyledItemDelegate::initStyleOption(&sized, index);
    SetDecorationSize(sized);
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &sized, QSize(), option.widget);
}

void SiteIconDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const std::optional<QString> address = addressOf_(index);
    if (!address) {
        option->icon = StyleIcon(QStyle::SP_DirIcon, folder_, option->widget);
    } else {
        option->icon = icons_.IconOf(*address);
        // IconOf gives a null icon while none is known, and queues the address.
        if (option->icon.isNull())
            option->icon = StyleIcon(QStyle::SP_FileIcon, unknownSite_, option->widget);
    }
    SetDecorationSize(*option);
}

// The icons of every view are as small as the style's small icons (a list view's default is
// larger), unless the view asks for a size of its own.
void SiteIconDelegate::SetDecorationSize(QStyleOptionViewItem& option) {
    // Set even on rows without an icon, so every row keeps the same room.
    option.features |= QStyleOptionViewItem::HasDecoration;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // A view with an icon size of its own keeps it.
    if (view != nullptr && view->iconSize().isValid())
        return;
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, option.widget);
    option.decorationSize = QSize(side, side);
}

const QIcon& SiteIconDelegate::StyleIcon(QStyle::StandardPixmap which, QIcon& icon,
                                         const QWidget* view) const {
    // Filled on first use; later rows reuse the member given.
    if (icon.isNull()) {
        const QStyle* style = view != nullptr ? view->style() : QApplication::style();
        icon = style->standardIcon(which, nullptr, view);
    }
    return icon;
}

void ShowSiteIcons(QAbstractItemView& view, SiteIcons& icons, RowAddress addressOf) {
    view.setItemDelegate(new SiteIconDelegate(icons, std::move(addressOf), view));
}

} // namespace icons
