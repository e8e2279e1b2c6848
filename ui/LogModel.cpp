#include "LogModel.h"

#include "engine/Installer.h"

LogModel::LogModel(const Installer& inst, QObject* parent)
    : QAbstractListModel(parent)
    , inst_(inst)
    , rows_(int(inst.log().size()))
{
    connect(&inst, &Installer::logAppended, this, &LogModel::appended);
    connect(&inst, &Installer::logDropped, this, &LogModel::dropped);
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return inst_.log().value(index.row());
}

// The log has already changed when its signals arrive; the row count follows it here.
void LogModel::appended(int count)
{
    beginInsertRows({}, rows_, rows_ + count - 1);
    rows_ += count;
    endInsertRows();
}

void LogModel::dropped(int count)
{
    beginRemoveRows({}, 0, count - 1);
    rows_ -= count;
    endRemoveRows();
}
