// The live log: a dark rounded box 180 high listing the log's lines in the fixed-pitch font.
// Rows are laid out lazily with one uniform height, so a flood of lines costs little; whenever
// the number of lines changes the last line is scrolled into view. Lines can be selected and
// copied. Built when the log is shown and destroyed when it is hidden.
#pragma once

#include <QWidget>

class Installer;
class LogModel;
class QListView;

class LogPanel : public QWidget {
    Q_OBJECT

public:
    explicit LogPanel(const Installer& inst, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    LogModel* model() const { return model_; }
    // The selected lines, in log order, joined by line feeds.
    QString selectedText() const;
    void copySelection() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scrollToLast();

    LogModel* model_;
    QListView* list_;
};
