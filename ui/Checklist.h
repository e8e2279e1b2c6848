// The seven steps of the install, one StepRow each, in order. While the build runs with an
// expected end, its time left is redrawn every little while as well as on every change.
#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

class Installer;
class StepRow;

class Checklist : public QWidget {
    Q_OBJECT

public:
    explicit Checklist(const Installer& inst, QWidget* parent = nullptr);

    void refresh(const Installer& inst);

    const QList<StepRow*>& rows() const { return rows_; }

private:
    const Installer& inst_;
    QList<StepRow*> rows_;
    QTimer clock_;
};
