#pragma once

// The about window: product name, version and the maker's lines.

#include <QWidget>

namespace Ui
{
class about;
}

class about : public QWidget
{
    Q_OBJECT

public:
    explicit about(QWidget *parent = nullptr);
    ~about() override;

    Ui::about *ui = nullptr;
};
