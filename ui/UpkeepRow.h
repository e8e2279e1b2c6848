// The line above the buttons for life after an install: the update the check found, what
// freeing the build's room or a removal did, and "Free up N GB" after a successful install.
// Hidden when it has nothing to say. Main thread; refreshed by the view from the Installer.
#pragma once

#include <QWidget>

class Installer;
class LinkLabel;
class WrappedLabel;

class UpkeepRow : public QWidget {
    Q_OBJECT

public:
    explicit UpkeepRow(QWidget* parent = nullptr);

    void refresh(const Installer& inst);

    WrappedLabel* line() const { return line_; }
    LinkLabel* freeUp() const { return freeUp_; }

signals:
    void freeUpAsked();

private:
    WrappedLabel* line_;
    LinkLabel* freeUp_;
};

// "Free up 12.3 GB", in the interface language.
QString freeUpText(qint64 bytes);
