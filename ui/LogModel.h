// The Installer's log as a list model, one row per line, identified by its index. It follows
// the log through logAppended and logDropped, so a new line inserts one row and a trim removes
// the oldest rows; nothing is ever reloaded. Lives on the main thread, beside its Installer.
#pragma once

#include <QAbstractListModel>

class Installer;

class LogModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LogModel(const Installer& inst, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void appended(int count);
    void dropped(int count);

    const Installer& inst_;
    int rows_;
};
