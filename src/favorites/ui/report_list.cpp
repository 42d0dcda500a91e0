#include "favorites/ui/report_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTreeWidget>
#include <algorithm>

#include "shell/ui/language_look.h"
#include "shell/ui/svg_pixmap.h"

namespace kiro::ui {

namespace {

constexpr QSize ICON_SIZE(16, 16);

class CEnterKeyFilter final : public QObject {
public:
    CEnterKeyFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

class CFirstArrowFilter final : public QObject {
public:
    explicit CFirstArrowFilter(QTreeWidget* list) : QObject(list), m_list(*list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QTreeWidgetItem* const current = m_list.currentItem();
            if ((key == Qt::Key_Down || key == Qt::Key_Up) && current != nullptr &&
                m_list.selectedItems().isEmpty()) {
                m_list.setCurrentItem(current);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget& m_list;
};

}  // namespace

void SelectCurrentOnFirstArrow(QTreeWidget& list)
{
    list.setAllColumnsShowFocus(true);
    list.installEventFilter(new CFirstArrowFilter(&list));
}

void ShowFirstRowCurrent(QTreeWidget& list)
{
    if (QTreeWidgetItem* const first = list.topLevelItem(0)) {
        list.setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    }
}

QIcon SvgIcon(const QString& resource)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        icon.addPixmap(SvgPixmap(resource, ICON_SIZE, ratio));
    }
    return icon;
}

QIcon SvgIconOnBadge(const QString& resource)
{
    QIcon icon = SvgIcon(resource);
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        const QPixmap mark = SvgPixmap(resource, ICON_SIZE, ratio);
        QPixmap badge(mark.size());
        badge.setDevicePixelRatio(ratio);
        badge.fill(Qt::transparent);
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        // White inside a dark ring: one of the two stands out from any selection colour.
        painter.setPen(QPen(QColor(0x4e, 0x2a, 0x00), 1.0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(QPointF(0.5, 0.5), QSizeF(ICON_SIZE) - QSizeF(1, 1)));
        painter.drawPixmap(0, 0, mark);
        icon.addPixmap(badge, QIcon::Selected);
    }
    return icon;
}

void FitColumn(QTreeWidget& list, int column, int minimum)
{
    const int header = list.header()->sectionSizeHint(column);
    // QTreeView hides the measure that every item view offers.
    const int cells = static_cast<const QAbstractItemView&>(list).sizeHintForColumn(column);
    list.setColumnWidth(column, std::max({minimum, header, cells}));
}

void OnEnterKey(QTreeWidget& list, std::function<void()> action)
{
    list.installEventFilter(new CEnterKeyFilter(&list, std::move(action)));
}

int SelectedRow(const QTreeWidget& list)
{
    const QList<QTreeWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.first());
}

QFont CourseNameFont(int language, double points)
{
    QFont font;
    font.setFamilies(LanguageFaces(language) + QStringList{QStringLiteral("Noto Sans")});
    font.setPointSizeF(points);
    return font;
}

}  // namespace kiro::ui
