// The application's own icon, drawn from the SVG resource: in the window's header and as the
// icon of the application and its window; and its name as the user sees it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

// Main thread only, once a QGuiApplication exists. Drawn once, at the sizes the platform shows;
// empty where the platform takes its own file.
QIcon appIcon();

// "Quorvale Installer" in the interface's language: the window's title, its alerts' and notices'.
QString applicationTitle();

// The icon in the window, drawn when it is first painted rather than while the window is made.
class AppIconView : public QWidget {
    Q_OBJECT

public:
    AppIconView(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap drawn_;
};
