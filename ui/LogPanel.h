// The live log: a dark rounded box 180 high listing the log's lines in the fixed-pitch font,
// with a line drawn where a run that followed another begins. Rows are laid out lazily with one
// uniform height, so a flood of lines costs little; whenever the number of lines changes the
// last line is scrolled into view, or after a failure the line that shows its cause, wrapped
// within the list's width. Lines can be selected and copied. On a screen too small for the whole window the box gets shorter.
// Built when the log is shown and destroyed when it is hidden.
#pragma once

#include <QWidget>

class Installer;
class LogModel;
class QListView;
class RunStarts;

class LogPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int fullHeight = 180;
    // Where the screen leaves no more room, five lines still show, above the scroll bar that
    // lines wider than the list bring.
    static constexpr int fewestLines = 5;
    int shortestHeight() const;

    LogPanel(const Installer& inst, const RunStarts& runStarts, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    LogModel* model() const { return model_; }
    // The selected lines, in log order, joined by line feeds.
    QString selectedText() const;
    void copySelection() const;
    void setPanelHeight(int height);
    // After a failure: brings the line that shows its cause into view, selected, or the last
    // line when none does.
    void showFailure();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void showEnd();
    void wrapCause(bool wrap);

    const Installer& inst_;
    LogModel* model_;
    QListView* list_;
};
