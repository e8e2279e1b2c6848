// The seven steps of the install, one StepRow each, in order.
#pragma once

#include <QList>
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
    QList<StepRow*> rows_;
};
