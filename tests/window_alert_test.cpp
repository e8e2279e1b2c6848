// The system's own alert as the quit question uses it: its texts and two buttons, the first
// the default one (Return chooses it) and the second chosen by Escape. Kept apart from the
// quit tests, whose quit request ends every event loop that starts after it in the process.
#include "ui/SystemDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class WindowAlertTest : public QObject {
    Q_OBJECT

private slots:
    void systemAlertDefaultsToTheFirstButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("first");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void systemAlertDefaultsToTheFirstButton()
    {
        QFETCH(int, key);
        QFETCH(bool, first);
        SystemDialogs dialogs;
        QString shownText;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(alert);
            shownText = alert->text() + QLatin1Char('|') + alert->informativeText();
            for (QAbstractButton* button : alert->buttons())
                buttons.append(button->text());
            QCOMPARE(alert->defaultButton()->text(), QStringLiteral("Quit"));
            QTest::keyClick(alert, Qt::Key(key));
        });
        QCOMPARE(dialogs.ask(QStringLiteral("Still installing. Quit anyway?"), QStringLiteral("Open again."),
                             QStringLiteral("Quit"), QStringLiteral("Keep going")),
                 first);
        QCOMPARE(shownText, QStringLiteral("Still installing. Quit anyway?|Open again."));
        QVERIFY(buttons.contains(QStringLiteral("Quit")) && buttons.contains(QStringLiteral("Keep going")));
    }
};

QTEST_MAIN(WindowAlertTest)
#include "window_alert_test.moc"
