// The Installer's log as a list model, one row per line, identified by its index. It follows
// the log through its signals: trimmed lines leave as rows removed from the front, new lines
// arrive as rows inserted at the end; nothing is ever reloaded. The signals of one batch are
// gathered and applied together when changed() closes the batch, so a flood of lines costs
// one insertion and one removal per turn of the event loop. Main thread only, beside its
// Installer, which outlives it.
#pragma once

#include <QAbstractListModel>

#include <optional>

class Installer;
class RunStarts;

class LogModel : public QAbstractListModel {
    Q_OBJECT

public:
    // True for the first line of a run that followed another.
    static constexpr int startsRunRole = Qt::UserRole;
    // True for the line that shows the cause of the failure shown now.
    static constexpr int causeRole = Qt::UserRole + 1;

    LogModel(const Installer& inst, const RunStarts& runStarts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The row of the line that shows the failure's cause, once the rows have caught up with it.
    std::optional<int> causeRow() const;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // Rows came or went: the last row may no longer be the last line shown.
    void linesChanged();

private:
    void catchUp();

    const Installer& inst_;
    const RunStarts& runStarts_;
    int rows_;
    int dropped_ = 0; // lines trimmed from the front since the last catch-up
    bool pending_ = false;
};
