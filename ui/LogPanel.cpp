#include "LogPanel.h"

#include "Colors.h"
#include "Fonts.h"
#include "LogModel.h"
#include "engine/Installer.h"
#include "engine/Language.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qreal cornerRadius = 6;

// Draws the log's lines, with a rule above the first line of each run that followed another.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(LogModel::startsRunRole).toBool())
            return;
        painter->save();
        painter->setPen(QPen(colors::secondary(), 1));
        const int y = option.rect.top();
        painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        painter->restore();
    }
};

QListView* lineList(QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setFont(fonts::mono());
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFrameShape(QFrame::NoFrame);
    // The window rings the keyboard's focus itself; the Mac's own ring would be a second one.
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The panel paints the dark box; the list draws its lines on top of it.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    list->setPalette(palette);
    list->viewport()->setAutoFillBackground(false);
    return list;
}

}

LogPanel::LogPanel(const Installer& inst, const RunStarts& runStarts, QWidget* parent)
    : QWidget(parent)
    , inst_(inst)
    , model_(new LogModel(inst, runStarts, this))
    , list_(lineList(this))
{
    setFixedHeight(fullHeight);
    list_->setModel(model_);
    list_->setItemDelegate(new LineDelegate(list_));
    list_->setAccessibleName(L("บันทึกการติดตั้ง", "log"));
    connect(model_, &LogModel::linesChanged, this, &LogPanel::follow);

    auto* copy = new QAction(L("คัดลอก", "Copy"), list_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &LogPanel::copySelection);
    list_->addAction(copy);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}

QString LogPanel::selectedText() const
{
    QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& index : selected)
        lines.append(index.data().toString());
    return lines.join(QLatin1Char('\n'));
}

void LogPanel::copySelection() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void LogPanel::setPanelHeight(int height)
{
    if (height != this->height())
        setFixedHeight(height);
}

void LogPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(box, colors::shade());
}

// A failure's last lines may reach the list just after the failure itself.
void LogPanel::follow()
{
    if (inst_.failure())
        showFailure();
    else
        showEnd();
}

void LogPanel::showFailure()
{
    const std::optional<int> fromEnd = inst_.failureLine();
    const int row = model_->rowCount() - 1 - fromEnd.value_or(0);
    // Until the list has caught up with the log, it has no row of the failure's yet.
    if (!fromEnd || row < 0 || model_->rowCount() != inst_.log().size()) {
        showEnd();
        return;
    }
    const QModelIndex line = model_->index(row);
    list_->setCurrentIndex(line);
    list_->scrollTo(line, QAbstractItemView::PositionAtCenter);
}

void LogPanel::showEnd()
{
    const int rows = model_->rowCount();
    if (rows > 0)
        list_->scrollTo(model_->index(rows - 1), QAbstractItemView::EnsureVisible);
}
