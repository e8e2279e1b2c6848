#include "AccessibleText.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Their accessible name is their text, kept by each of them as it changes.
QAccessibleInterface* textInterface(const QString& className, QObject* object)
{
    static const QStringList texts { QStringLiteral("WrappedLabel"), QStringLiteral("ElidedLabel"),
                                     QStringLiteral("GradientTitle") };
    if (!object || !object->isWidgetType() || !texts.contains(className))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
}

}

void installAccessibleTexts()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(textInterface);
}
