#include "AccessibleText.h"

#include "LinkLabel.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

// A link reads as one, and a screen reader can press it.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(QWidget* link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            emit static_cast<LinkLabel*>(widget())->activated();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Their accessible name is their text, kept by each of them as it changes; the icon is named
// once, when it is made.
QAccessibleInterface* textInterface(const QString& className, QObject* object)
{
    static const QHash<QString, QAccessible::Role> roles {
        { QStringLiteral("WrappedLabel"), QAccessible::StaticText },
        { QStringLiteral("ElidedLabel"), QAccessible::StaticText },
        { QStringLiteral("GradientTitle"), QAccessible::StaticText },
        { QStringLiteral("AppIconView"), QAccessible::Graphic },
    };
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("LinkLabel"))
        return new AccessibleLink(widget);
    const auto role = roles.constFind(className);
    return role == roles.constEnd() ? nullptr : new QAccessibleWidget(widget, *role);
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
