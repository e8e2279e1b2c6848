// What a screen reader is given of the window, in a process of its own: the window is the first
// one made here, with the reader on from the start, so that no earlier window has set up what
// this one reads. The window, its checklist's rows with their state, the link that can be
// pressed, the name read once, and nothing hidden read out.
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/Checklist.h"
#include "ui/FolderBox.h"
#include "ui/LinkLabel.h"
#include "ui/Spinner.h"
#include "ui/StateIcon.h"
#include "ui/StepRow.h"

#include <QAccessible>
#include <QApplication>
#include <QProgressBar>
#include <QtTest>

#include <memory>

namespace {

// Every interface the reader reaches from the window, depth first.
QList<QAccessibleInterface*> tree(QAccessibleInterface* top)
{
    QList<QAccessibleInterface*> all { top };
    for (int i = 0; i < top->childCount(); ++i) {
        if (QAccessibleInterface* child = top->child(i))
            all += tree(child);
    }
    return all;
}

QAccessibleInterface* readerOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A screen reader that is on asks for a widget's interface as soon as it hears of it, while the
// window is still being made; Qt keeps the first interface made for each widget. This one asks
// for every widget that is given a child.
class EarlyReader : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->isWidgetType())
            QAccessible::queryAccessibleInterface(watched);
        return false;
    }
};

}

class WindowReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qApp->installEventFilter(&reader_);
        fixture_ = std::make_unique<WindowFixture>();
    }

    void cleanupTestCase()
    {
        fixture_.reset();
        qApp->removeEventFilter(&reader_);
    }

    void theWindowReadsAsAWindowNamedOnce()
    {
        QAccessibleInterface* window = readerOf(&fixture_->window());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quorvale Installer"));
        QStringList names;
        for (QAccessibleInterface* each : tree(window)) {
            if (each->text(QAccessible::Name) == QStringLiteral("Quorvale"))
                names.append(QString::fromLatin1(each->object()->metaObject()->className()));
        }
        QCOMPARE(names, QStringList { QStringLiteral("GradientTitle") });
    }

    void rowsAreListItemsNamedWithTheirState()
    {
        fixture_->host().set(StepId(0), Step::State::done);
        fixture_->host().set(StepId(2), Step::State::failed, QStringLiteral("cmake"));
        const QList<StepRow*>& rows = fixture_->view().checklist()->rows();
        QTRY_COMPARE(readerOf(rows.at(2))->text(QAccessible::Name),
                     QStringLiteral("Build tools (cmake, ninja, Python): failed, cmake"));
        QCOMPARE(readerOf(fixture_->view().checklist())->role(), QAccessible::List);
        QCOMPARE(readerOf(rows.at(0))->text(QAccessible::Name), QStringLiteral("Apple's Command Line Tools: done"));
        for (StepRow* row : rows)
            QCOMPARE(readerOf(row)->role(), QAccessible::ListItem);
    }

    void hiddenSpinnersAndBarsAreNotRead()
    {
        fixture_->publish(RunState { .running = true, .buildPart = 0.5 });
        fixture_->host().set(StepId(5), Step::State::running, QStringLiteral("3/8"));
        StepRow* build = fixture_->view().checklist()->rows().at(5);
        QTRY_VERIFY(build->progress()->isVisible());
        QList<QObject*> read;
        for (QAccessibleInterface* each : tree(readerOf(&fixture_->window())))
            read.append(each->object());
        // The running row says so in its name; its bar is the one thing it adds.
        QVERIFY(read.contains(build->progress()));
        for (StepRow* row : fixture_->view().checklist()->rows()) {
            QVERIFY(!read.contains(row->spinner()));
            QVERIFY(!read.contains(row->icon()));
            QCOMPARE(read.contains(row->progress()), row == build);
        }
        QVERIFY(read.contains(build));
        fixture_->publish(RunState {});
    }

    void theHelpLinkIsALinkThatCanBePressed()
    {
        fixture_->inst().setGameDir(std::nullopt);
        LinkLabel* link = fixture_->view().folders()->helpLink();
        QTRY_VERIFY(link->isVisible());
        QAccessibleInterface* reader = readerOf(link);
        QCOMPARE(reader->role(), QAccessible::Link);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("How to get the game files (do this first)"));
        QVERIFY(reader->actionInterface());
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(fixture_->dialogs.opened, QList<QUrl> { QUrl(fixture_->inst().settings.helpURL) });
    }

private:
    EarlyReader reader_;
    std::unique_ptr<WindowFixture> fixture_;
};

QTEST_MAIN(WindowReaderTest)
#include "window_reader_test.moc"
