// The window's first place on a desktop whose window manager frames windows after they are
// shown: the real program, on an X server of the test's own (Xvfb), under a small window
// manager written here that adds a title bar only once it handles the window's request to be
// shown. Wherever the window was placed before that, its title bar ends on the screen.
#include "support/TempHome.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QtTest>

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// A screen little taller than the window, so that centring the window without its title bar
// leaves too little room above it for the bar; the Thai window with its bar is taller still.
constexpr int screenWidth = 1366;
constexpr int screenHeight = 540;

// Frames each window it is asked to show with a title bar, placed as the window's gravity says:
// a window placed by its content (static gravity) gets its title bar above that place, one
// placed by its frame (the default) gets its frame there. Main thread of the test.
class FramingWindowManager {
public:
    static constexpr int titleHeight = 37;

    ~FramingWindowManager()
    {
        if (x_)
            xcb_disconnect(x_);
    }

    bool manage(const QByteArray& display)
    {
        if (x_)
            xcb_disconnect(x_);
        x_ = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(x_))
            return false;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            x_, xcb_change_window_attributes_checked(x_, screen_->root, XCB_CW_EVENT_MASK, &mask));
        free(error);
        return !error;
    }

    // Handles the requests that arrive within the time given.
    void serveFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
            xcb_flush(x_);
            pollfd watch { xcb_get_file_descriptor(x_), POLLIN, 0 };
            ::poll(&watch, 1, int(left));
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                handle(event);
                free(event);
            }
        }
    }

    // The frames of the windows it manages, on the screen.
    QList<QRect> frames() const
    {
        QList<QRect> all;
        for (xcb_window_t frame : frameOf_) {
            if (xcb_get_geometry_reply_t* shape = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, frame), nullptr)) {
                all.append(QRect(shape->x, shape->y, shape->width, shape->height));
                free(shape);
            }
        }
        return all;
    }

private:
    void handle(const xcb_generic_event_t* event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            frame(reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            configure(*reinterpret_cast<const xcb_configure_request_event_t*>(event));
            break;
        default:
            break;
        }
    }

    // Whether the window names its content's place (static gravity in its size hints).
    bool placedByContent(xcb_window_t window) const
    {
        constexpr uint32_t gravityGiven = 1 << 9;
        constexpr uint32_t staticGravity = 10;
        xcb_get_property_reply_t* hints = xcb_get_property_reply(
            x_, xcb_get_property(x_, false, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
        bool byContent = false;
        if (hints && xcb_get_property_value_length(hints) >= 18 * 4) {
            const auto* fields = static_cast<const uint32_t*>(xcb_get_property_value(hints));
            byContent = (fields[0] & gravityGiven) && fields[17] == staticGravity;
        }
        free(hints);
        return byContent;
    }

    // The frame for content of this size at the place the window asked for.
    QRect frameAt(xcb_window_t window, const QRect& asked) const
    {
        const int top = placedByContent(window) ? asked.y() - titleHeight : asked.y();
        return QRect(asked.x(), top, asked.width(), asked.height() + titleHeight);
    }

    void frame(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* shape = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
        if (!shape)
            return;
        const QRect place = frameAt(window, QRect(shape->x, shape->y, shape->width, shape->height));
        free(shape);
        const xcb_window_t frame = xcb_generate_id(x_);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, frame, screen_->root, int16_t(place.x()), int16_t(place.y()),
                          uint16_t(place.width()), uint16_t(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_EVENT_MASK, &mask);
        xcb_reparent_window(x_, window, frame, 0, titleHeight);
        xcb_map_window(x_, window);
        xcb_map_window(x_, frame);
        frameOf_.insert(window, frame);
        tellWhere(window, place);
    }

    void configure(const xcb_configure_request_event_t& request)
    {
        const auto framed = frameOf_.constFind(request.window);
        if (framed == frameOf_.constEnd()) {
            // Not shown yet: as asked.
            const std::pair<uint16_t, uint32_t> asked[] = { { XCB_CONFIG_WINDOW_X, uint32_t(int32_t(request.x)) },
                                                             { XCB_CONFIG_WINDOW_Y, uint32_t(int32_t(request.y)) },
                                                             { XCB_CONFIG_WINDOW_WIDTH, request.width },
                                                             { XCB_CONFIG_WINDOW_HEIGHT, request.height } };
            QList<uint32_t> values;
            uint16_t taken = 0;
            for (const auto& [flag, value] : asked) {
                if (request.value_mask & flag) {
                    taken |= flag;
                    values.append(value);
                }
            }
            xcb_configure_window(x_, request.window, taken, values.constData());
            return;
        }
        xcb_get_geometry_reply_t* shape = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, *framed), nullptr);
        if (!shape)
            return;
        QRect asked(shape->x, shape->y + titleHeight, shape->width, shape->height - titleHeight);
        free(shape);
        if (request.value_mask & XCB_CONFIG_WINDOW_X)
            asked.moveLeft(request.x);
        if (request.value_mask & XCB_CONFIG_WINDOW_Y)
            asked.moveTop(request.y);
        if (request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            asked.setWidth(request.width);
        if (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            asked.setHeight(request.height);
        const QRect place = (request.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y))
            ? frameAt(request.window, asked)
            : QRect(asked.x(), asked.y() - titleHeight, asked.width(), asked.height() + titleHeight);
        const uint32_t frameValues[] = { uint32_t(place.x()), uint32_t(place.y()), uint32_t(place.width()),
                                         uint32_t(place.height()) };
        xcb_configure_window(x_, *framed,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             frameValues);
        const uint32_t contentValues[] = { 0, uint32_t(titleHeight), uint32_t(place.width()),
                                           uint32_t(place.height() - titleHeight) };
        xcb_configure_window(x_, request.window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             contentValues);
        tellWhere(request.window, place);
    }

    // The window learns where its content lies on the screen, as a window manager tells it.
    void tellWhere(xcb_window_t window, const QRect& frame)
    {
        xcb_configure_notify_event_t told {};
        told.response_type = XCB_CONFIGURE_NOTIFY;
        told.event = window;
        told.window = window;
        told.x = int16_t(frame.x());
        told.y = int16_t(frame.y() + titleHeight);
        told.width = uint16_t(frame.width());
        told.height = uint16_t(frame.height() - titleHeight);
        xcb_send_event(x_, false, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
    }

    xcb_connection_t* x_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    QMap<xcb_window_t, xcb_window_t> frameOf_;
};

// An X server of the test's own, on a display number of its own.
class OwnXServer {
public:
    OwnXServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        display_ = ":" + QByteArray::number(200 + ::getpid() % 500);
        server_.start(program, { QString::fromLatin1(display_), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    }
    ~OwnXServer()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }

    const QByteArray& display() const { return display_; }

private:
    QByteArray display_;
    QProcess server_;
};

}

class WindowFrameX11Test : public QObject {
    Q_OBJECT

private slots:
    void theTitleBarIsOnTheScreenOnceFramed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en_US";
        QTest::newRow("Thai") << "th_TH";
    }
    void theTitleBarIsOnTheScreenOnceFramed()
    {
        QFETCH(QString, language);
        OwnXServer server;
        if (server.display().isEmpty())
            QSKIP("Xvfb is not installed (scripts/setup installs it)");
        FramingWindowManager manager;
        QVERIFY(QTest::qWaitFor([&] { return manager.manage(server.display()); }, 10000));

        TempHome home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.insert(QStringLiteral("HOME"), home.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(INSTALLER_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        // Until the window is framed and has stopped moving.
        QList<QRect> frames;
        for (int turn = 0; turn < 40 && (frames.isEmpty() || frames != manager.frames()); ++turn) {
            frames = manager.frames();
            manager.serveFor(500);
        }
        program.terminate();
        QVERIFY(program.waitForFinished(10000));

        QCOMPARE(frames.size(), 1);
        const QRect frame = frames.first();
        QVERIFY2(frame.top() >= 0 && frame.left() >= 0 && frame.right() < screenWidth,
                 qPrintable(QStringLiteral("the frame at %1,%2, %3 × %4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    }
};

QTEST_GUILESS_MAIN(WindowFrameX11Test)
#include "window_frame_x11_test.moc"
