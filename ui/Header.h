// Who the installer is: the application's icon, the gradient title and the subtitle, hugging
// the leading edge.
#pragma once

#include <QWidget>

class Header : public QWidget {
    Q_OBJECT

public:
    explicit Header(QWidget* parent = nullptr);
};
