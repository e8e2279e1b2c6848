#include "Checklist.h"

#include "StepRow.h"
#include "engine/Installer.h"

#include <QVBoxLayout>

Checklist::Checklist(const Installer& inst, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    for (const Step& step : inst.steps()) {
        rows_.append(new StepRow(step, this));
        layout->addWidget(rows_.last());
    }
}

void Checklist::refresh(const Installer& inst)
{
    const QList<Step>& steps = inst.steps();
    for (qsizetype i = 0; i < rows_.size() && i < steps.size(); ++i)
        rows_[i]->refresh(steps[i], inst.buildPart());
}
