#include "LogPanel.h"

#include "Colors.h"
#include "Fonts.h"
#include "LogLines.h"
#include "LogModel.h"
#include "engine/Installer.h"
#include "engine/Language.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qreal cornerRadius = 6;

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
    // The cause's wrapped line is measured again at the list's new width.
    list->setResizeMode(QListView::Adjust);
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
    list_->setItemDelegate(new LogLines(list_));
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

int LogPanel::shortestHeight() const
{
    // A one-line row as the list lays it out.
    QStyleOptionViewItem row;
    row.initFrom(list_);
    row.font = list_->font();
    row.fontMetrics = QFontMetrics(row.font);
    row.features = QStyleOptionViewItem::HasDisplay;
    row.text = QStringLiteral("M");
    const int rowHeight = list_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), list_).height();
    return fewestLines * rowHeight + list_->horizontalScrollBar()->sizeHint().height() + 2 * list_->frameWidth();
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
    // Until the list has caught up with the log, it has no row of the failure's yet.
    const std::optional<int> row = model_->causeRow();
    if (!row) {
        showEnd();
        return;
    }
    wrapCause(true);
    const QModelIndex line = model_->index(*row);
    list_->setCurrentIndex(line);
    list_->scrollTo(line, QAbstractItemView::PositionAtCenter);
}

// Rows of one height are laid out lazily, which a flood of lines needs; the cause's taller row
// needs each row measured, which a log that no longer grows can afford.
void LogPanel::wrapCause(bool wrap)
{
    if (list_->uniformItemSizes() != wrap)
        return;
    list_->setUniformItemSizes(!wrap);
    list_->doItemsLayout();
}

void LogPanel::showEnd()
{
    wrapCause(false);
    const int rows = model_->rowCount();
    if (rows > 0)
        list_->scrollTo(model_->index(rows - 1), QAbstractItemView::EnsureVisible);
}
