#pragma once

// File > Export > Station…: the station id, latitude and longitude that the
// NetCDF exports write (StationSettings). All fields empty means no station.
// OK keeps what the fields hold only when it is valid; otherwise the dialog
// says why under the fields and stays open. Made when asked for, its texts
// are in the language shown then.

#include "stationsettings.h"

#include <QDialog>

class QLabel;
class QLineEdit;

class StationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit StationDialog(QWidget *parent = nullptr);

    void setStation(const StationSettings::Station &station);
    // What OK accepted.
    StationSettings::Station station() const { return accepted; }

    QLineEdit *idEdit = nullptr;
    QLineEdit *latitudeEdit = nullptr;
    QLineEdit *longitudeEdit = nullptr;
    QLabel *problem = nullptr;

public slots:
    void accept() override;

private:
    StationSettings::Station accepted;
};
