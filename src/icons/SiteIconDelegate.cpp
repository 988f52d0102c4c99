#include "icons/SiteIconDelegate.h"

#include "icons/SiteIcons.h"

#include <QAbstractItemView>
#include <QApplication>

namespace icons {

SiteIconDelegate::SiteIconDelegate(SiteIcons& icons, RowAddress addressOf, QAbstractItemView& view)
    : QStyledItemDelegate(&view), icons_(icons), addressOf_(std::move(addressOf)) {
    connect(&icons, &SiteIcons::IconsChanged, view.viewport(), qOverload<>(&QWidget::update));
}

void SiteIconDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const std::optional<QString> address = addressOf_(index);
    if (!address) {
        option->icon = StyleIcon(QStyle::SP_DirIcon, folder_, option->widget);
    } else {
        option->icon = icons_.IconOf(*address);
        if (option->icon.isNull())
            option->icon = StyleIcon(QStyle::SP_FileIcon, unknownSite_, option->widget);
    }
    option->features |= QStyleOptionViewItem::HasDecoration;
    // The icons of every view are as small as the style's small icons (a list view's default
    // is larger), unless the view asks for a size of its own.
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    if (view == nullptr || !view->iconSize().isValid()) {
        const QStyle* style =
            option->widget != nullptr ? option->widget->style() : QApplication::style();
        const int side = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, option->widget);
        option->decorationSize = QSize(side, side);
    }
}

const QIcon& SiteIconDelegate::StyleIcon(QStyle::StandardPixmap which, QIcon& icon,
                                         const QWidget* view) const {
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
