#include "AccessibleText.h"

#include "AppIcon.h"
#include "LinkLabel.h"
#include "StepRow.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QProgressBar>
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

// A checklist row reads as one item, named by its title, state and detail (which the row keeps);
// its icon and texts would only say the same again. The build's progress bar, whose value the
// name does not say, is its one child while it shows.
class AccessibleStepRow : public QAccessibleWidget {
public:
    explicit AccessibleStepRow(QWidget* row)
        : QAccessibleWidget(row, QAccessible::ListItem)
    {
    }

    int childCount() const override { return shownBar() ? 1 : 0; }

    QAccessibleInterface* child(int index) const override
    {
        QProgressBar* bar = shownBar();
        return index == 0 && bar ? QAccessible::queryAccessibleInterface(bar) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QProgressBar* bar = shownBar();
        return child && bar && child->object() == bar ? 0 : -1;
    }

private:
    QProgressBar* shownBar() const
    {
        QProgressBar* bar = static_cast<const StepRow*>(widget())->progress();
        return bar->isVisibleTo(widget()) ? bar : nullptr;
    }
};

// The header reads as the name and what the installer is: the icon beside the name would only
// say the name again.
class AccessibleHeader : public QAccessibleWidget {
public:
    explicit AccessibleHeader(QWidget* header)
        : QAccessibleWidget(header, QAccessible::Grouping)
    {
    }

    int childCount() const override { return int(read().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = read();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(read().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> read() const
    {
        QList<QWidget*> children;
        for (QWidget* each : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<AppIconView*>(each))
                children.append(each);
        }
        return children;
    }
};

// A window made of a plain widget reads as a window; Qt's own interface would make it a filler.
bool isPlainWindow(const QString& className, const QWidget* widget)
{
    const QMetaObject* type = widget->metaObject();
    return widget->isWindow() && className == QLatin1String(type->className())
        && type->superClass() == &QWidget::staticMetaObject;
}

// Their accessible name is their text, kept by each of them as it changes; the icon is named
// once, when it is made.
QAccessibleInterface* textInterface(const QString& className, QObject* object)
{
    static const QHash<QString, QAccessible::Role> roles {
        { QStringLiteral("WrappedLabel"), QAccessible::StaticText },
        { QStringLiteral("ElidedLabel"), QAccessible::StaticText },
        { QStringLiteral("GradientTitle"), QAccessible::StaticText },
        { QStringLiteral("AppIconView"), QAccessible::Graphic },
        { QStringLiteral("Checklist"), QAccessible::List },
    };
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("LinkLabel"))
        return new AccessibleLink(widget);
    if (className == QLatin1String("StepRow"))
        return new AccessibleStepRow(widget);
    if (className == QLatin1String("Header"))
        return new AccessibleHeader(widget);
    if (isPlainWindow(className, widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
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
