#include "LogModel.h"

#include "RunStarts.h"
#include "engine/Installer.h"

LogModel::LogModel(const Installer& inst, const RunStarts& runStarts, QObject* parent)
    : QAbstractListModel(parent)
    , inst_(inst)
    , runStarts_(runStarts)
    , rows_(int(inst.log().size()))
{
    connect(&inst, &Installer::logAppended, this, [this] { pending_ = true; });
    connect(&inst, &Installer::logDropped, this, [this](int count) {
        dropped_ += count;
        pending_ = true;
    });
    connect(&inst, &Installer::changed, this, &LogModel::catchUp);
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

std::optional<int> LogModel::causeRow() const
{
    const std::optional<int>& fromEnd = inst_.failureLine();
    if (!inst_.failure() || !fromEnd || rows_ != inst_.log().size() || *fromEnd >= rows_)
        return std::nullopt;
    return rows_ - 1 - *fromEnd;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == startsRunRole)
        return runStarts_.startsRun(index.row());
    if (role == causeRole)
        return causeRow() == index.row();
    if (role != Qt::DisplayRole)
        return {};
    return inst_.log().value(index.row());
}

// Lines are only ever trimmed from the front and added at the end, so the rows that survive a
// batch are the old ones past the trimmed count, and everything after them is new.
void LogModel::catchUp()
{
    if (!pending_)
        return;
    pending_ = false;
    const int gone = std::min(dropped_, rows_);
    dropped_ = 0;
    if (gone > 0) {
        beginRemoveRows({}, 0, gone - 1);
        rows_ -= gone;
        endRemoveRows();
    }
    const int lines = int(inst_.log().size());
    if (lines > rows_) {
        beginInsertRows({}, rows_, lines - 1);
        rows_ = lines;
        endInsertRows();
    }
    emit linesChanged();
}
