#pragma once

// Where the sensor is moored, as the operator gives it: a station id and its
// latitude and longitude, kept with the program's other settings (QSettings,
// the user's configuration folder). The NetCDF exports write them as the
// station of a CF time series; without them the files say nothing of a
// place.
//
// A settings file larger than MaxFileBytes is neither read nor written: the
// station given holds for the run only.

#include <QString>

namespace StationSettings
{

constexpr qint64 MaxFileBytes = 64 * 1024;
constexpr int MaxIdLength = 64;

struct Station {
    QString id;           // printable, at most MaxIdLength characters
    double latitude = 0;  // degrees north, -90 to 90
    double longitude = 0; // degrees east, -180 to 180
    bool given = false;   // false: no station (the other fields mean nothing)
};

// The three fields as typed: all empty is "no station"; else every field must
// hold a valid value ("." or "," as the decimal point). False with the
// reason (in the language shown) when a field is not valid.
bool parse(const QString &id, const QString &latitude, const QString &longitude, Station *station,
           QString *reason);

// A coordinate as the fields show it: up to six decimals, no trailing zeros.
QString coordinateText(double degrees);

Station load();
void save(const Station &station);

} // namespace StationSettings
