/*
 * Edits the station in three text fields and hands it back once it has been checked. setStation()
 * fills the fields and the kept result together; accept() puts the typed texts through
 * StationSettings::parse() and replaces the result when they pass. After Cancel, station()
 * therefore still gives what it gave before. The dialog itself writes nothing to the settings.
 */
#include "stationdialog.h"

#include "texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

StationDialog::StationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stationDialog"));
    setWindowTitle(Texts::pick("测站", "Station"));
    auto *note = new QLabel(Texts::pick("测站写入 NetCDF 导出文件（CF 时间序列的站号与位置）。"
                                        "三项全部留空则不写测站。",
                                        "The station is written into the NetCDF exports (the id "
                                        "and place of a CF time series). Leave all three fields "
                                        "empty for no station."),
                            this);
    note->setWordWrap(true);
    idEdit = new QLineEdit(this);
    idEdit->setObjectName(QStringLiteral("stationId"));
    // Stops typing at the length parse() accepts; parse() checks it again after trimming.
    idEdit->setMaxLength(StationSettings::MaxIdLength);
    latitudeEdit = new QLineEdit(this);
    latitudeEdit->setObjectName(QStringLiteral("stationLatitude"));
    latitudeEdit->setPlaceholderText(
        Texts::pick("例如 36.0671（北纬为正）", "e.g. 36.0671 (north positive)"));
    longitudeEdit = new QLineEdit(this);
    longitudeEdit->setObjectName(QStringLiteral("stationLongitude"));
    longitudeEdit->setPlaceholderText(
        Texts::pick("例如 120.3826（东经为正）", "e.g. 120.3826 (east positive)"));
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("stationProblem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Takes no room until accept() has a reason to show.
    problem->hide();

    auto *form = new QFormLayout;
    form->addRow(Texts::pick("站号", "Station id"), idEdit);
    form->addRow(Texts::pick("纬度 (°)", "Latitude (°)"), latitudeEdit);
    form->addRow(Texts::pick("经度 (°)", "Longitude (°)"), longitudeEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Ok runs the overridden accept(), which can refuse to close.
    connect(buttons, &QDialogButtonBox::accepted, this, &StationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StationDialog::reject);

    // form was made without a parent; addLayout() below gives it to this layout, and so to the
    // dialog.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void StationDialog::setStation(const StationSettings::Station &station)
{
    // A station that is not given shows as three empty fields, not as 0, 0, which would read as a
    // real place.
    accepted = station;
    idEdit->setText(station.given ? station.id : QString());
    latitudeEdit->setText(station.given ? StationSettings::coordinateText(station.latitude)
                                        : QString());
    longitudeEdit->setText(station.given ? StationSettings::coordinateText(station.longitude)
                                         : QString());
    // A message left by an earlier refused OK would not belong to the new texts.
    problem->hide();
}

void StationDialog::accept()
{
    QString reason;
    StationSettings::Station s;
    if (!StationSettings::parse(idEdit->text(), latitudeEdit->text(), longitudeEdit->text(), &s,
                                &reason)) {
        // Returning before QDialog::accept() keeps the dialog open, with the typed texts and the
        // earlier result unchanged.
        problem->setText(reason);
        problem->show();
        return;
    }
    accepted = s;
    QDialog::accept();
}
