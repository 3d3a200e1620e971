#pragma once

// The data record settings window: how many observations go into one record
// file before the next one starts.

#include <QWidget>

namespace Ui
{
class record;
}
class QLabel;

class record : public QWidget
{
    Q_OBJECT

public:
    explicit record(QWidget *parent = nullptr);
    ~record() override;

    void DataRecord_Show(quint8 count);

    Ui::record *ui = nullptr;
    QString count_text;
    QLabel *Status_Label = nullptr; // says whether the last Confirm took

signals:
    void Signal_record();

public slots:
    void Slot_Formrecord_Function();

private slots:
    void on_pushButton_clicked();
};
