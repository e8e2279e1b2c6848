/*
 * Builds the widgets of one checklist row once and then only updates them from the step. The
 * constructor lays out the icon and the spinner side by side before a column of title, detail and
 * progress bar, then calls refresh(), which decides what is visible. Each later change goes
 * through refresh() as well.
 */
#include "StepRow.h"

#include "Colors.h"
#include "Fonts.h"
#include "RowTexts.h"
#include "Spinner.h"
#include "StateIcon.h"
#include "WrappedLabel.h"
#include "engine/Language.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The bar counts in thousandths, since QProgressBar takes whole numbers only.
constexpr int progressSteps = 1000;

QProgressBar* progressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, progressSteps);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setMaximumWidth(360);
    bar->setAccessibleName(L("ความคืบหน้าของ build", "Build progress"));
    // The radius is half the fixed height of 6, which makes the ends round.
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255, 255, 255, 38); border: none;"
                                      " border-radius: 3px; }"
                                      " QProgressBar::chunk { background: %1; border-radius: 3px; }")
                           .arg(colors::gold().name()));
    return bar;
}

}

StepRow::StepRow(const Step& step, QWidget* parent)
    : QWidget(parent)
    , icon_(new StateIcon(this))
    , spinner_(new Spinner(this))
    , title_(new WrappedLabel(this))
    , detail_(new WrappedLabel(this))
    , progress_(progressBar(this))
{
    title_->setFont(fonts::body());
    title_->setText(step.title);
    detail_->setFont(fonts::caption());
    detail_->setMaxLines(2);
    setTextColor(*detail_, colors::secondary());

    // The icon is as tall as the title's first line, so that both sit on one line.
    const int lineHeight = title_->fontMetrics().lineSpacing();
    icon_->setFixedHeight(lineHeight);
    spinner_->setFixedHeight(lineHeight);
    // Set once, because the spinner shows in the running state only; the icon's name follows the
    // state in refresh().
    spinner_->setAccessibleName(stateWords(Step::State::running));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    // Beside a stretch the bar is 360 wide without narrowing the texts above it.
    auto* bar = new QHBoxLayout;
    bar->addWidget(progress_, 1);
    bar->addStretch();
    texts->addLayout(bar);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(icon_, 0, Qt::AlignTop);
    layout->addWidget(spinner_, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    // Without this first refresh the icon and the spinner would both show until the next change.
    refresh(step, 0);
}

void StepRow::refresh(const Step& step, double buildPart, const QString& timeLeft)
{
    const bool running = step.state == Step::State::running;
    icon_->setState(step.state);
    // Exactly one of the two is visible, so the texts keep their place when the state changes.
    icon_->setVisible(!running);
    spinner_->setVisible(running);

    QFont titleFont = fonts::body();
    titleFont.setWeight(running ? QFont::DemiBold : QFont::Normal);
    // A font change makes the label drop its laid-out lines, so it is set only when the weight
    // differs.
    if (title_->font() != titleFont)
        title_->setFont(titleFont);

    QStringList details;
    if (!step.detail.isEmpty())
        details.append(step.detail);
    if (running && !timeLeft.isEmpty())
        details.append(timeLeft);
    // A detail "A" and a time left "B" give "A · B"; one alone gets no separator, and none leaves
    // the text empty and the label hidden.
    const QString detail = details.join(QStringLiteral(" · "));
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
    icon_->setAccessibleName(stateWords(step.state));
    const QString spoken = step.title + QStringLiteral(": ") + stateWords(step.state);
    setAccessibleName(detail.isEmpty() ? spoken : spoken + QStringLiteral(", ") + detail);

    progress_->setVisible(running && step.id == StepId::build);
    // Clamped first, so that a part outside 0 to 1 stays in the bar's range: 0.5 gives 500, 1.2
    // gives 1000.
    progress_->setValue(qRound(std::clamp(buildPart, 0.0, 1.0) * progressSteps));
}
