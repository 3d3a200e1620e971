#include "stationdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

StationDialog::StationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stationDialog"));
    setWindowTitle(tr("测站"));
    auto *note = new QLabel(tr("测站写入 NetCDF 导出文件（CF 时间序列的站号与位置）。"
                               "三项全部留空则不写测站。"),
                            this);
    note->setWordWrap(true);
    idEdit = new QLineEdit(this);
    idEdit->setObjectName(QStringLiteral("stationId"));
    idEdit->setMaxLength(StationSettings::MaxIdLength);
    latitudeEdit = new QLineEdit(this);
    latitudeEdit->setObjectName(QStringLiteral("stationLatitude"));
    latitudeEdit->setPlaceholderText(tr("例如 36.0671（北纬为正）"));
    longitudeEdit = new QLineEdit(this);
    longitudeEdit->setObjectName(QStringLiteral("stationLongitude"));
    longitudeEdit->setPlaceholderText(tr("例如 120.3826（东经为正）"));
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("stationProblem"));
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    problem->hide();

    auto *form = new QFormLayout;
    form->addRow(tr("站号"), idEdit);
    form->addRow(tr("纬度 (°)"), latitudeEdit);
    form->addRow(tr("经度 (°)"), longitudeEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StationDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void StationDialog::setStation(const StationSettings::Station &station)
{
    accepted = station;
    idEdit->setText(station.given ? station.id : QString());
    latitudeEdit->setText(station.given ? StationSettings::coordinateText(station.latitude)
                                        : QString());
    longitudeEdit->setText(station.given ? StationSettings::coordinateText(station.longitude)
                                         : QString());
    problem->hide();
}

void StationDialog::accept()
{
    QString reason;
    StationSettings::Station s;
    if (!StationSettings::parse(idEdit->text(), latitudeEdit->text(), longitudeEdit->text(), &s,
                                &reason)) {
        problem->setText(reason);
        problem->show();
        return;
    }
    accepted = s;
    QDialog::accept();
}
