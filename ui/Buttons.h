// The two button looks of the window, as style sheets: "bordered" (the folder rows) and
// "bordered prominent" (the main button), each optionally tinted.
#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <optional>

QString borderedStyle(const std::optional<QColor>& tint);
QString prominentStyle(const QColor& tint, const QMargins& padding);
