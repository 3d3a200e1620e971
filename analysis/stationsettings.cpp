/*
 * Checks, formats and stores the station. Typed fields and values read from the settings file go
 * through the same parse(), so a hand-edited file meets the same limits as the dialog. save() and
 * load() share held, which takes the file's place while refused() turns the file down.
 */
#include "stationsettings.h"

#include "texts.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>
#include <optional>

namespace StationSettings
{
namespace
{

const char IdKey[] = "station/id";
const char LatitudeKey[] = "station/latitude";
const char LongitudeKey[] = "station/longitude";

// QSettings can be neither copied nor moved; returning it by value relies on C++17 building it in
// the caller.
QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ondrel"),
                     QStringLiteral("wave-viewer"));
}

// The store's file is looked at by its size only, before QSettings reads it.
bool refused()
{
    // The folder and file names repeat those in store(), so change both together.
    const QFileInfo info(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Ondrel/wave-viewer.ini"));
    // A file that does not exist yet passes, one of exactly 65536 bytes too; a folder of that name
    // is refused.
    return info.exists() && (!info.isFile() || info.size() > MaxFileBytes);
}

// This run's station while the file is refused.
std::optional<Station> held;

bool number(const QString &text, double low, double high, double *value)
{
    // "36,0671" and "36.0671" both give 36.0671 whatever the system's locale; "1,234.5" ends up
    // with two points and fails.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // NaN compares false with both limits, so without isfinite() it would pass as a coordinate.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || v < low || v > high)
        return false;
    *value = v;
    return true;
}

bool printable(const QString &text)
{
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

} // namespace

bool parse(const QString &id, const QString &latitude, const QString &longitude, Station *station,
           QString *reason)
{
    const QString name = id.trimmed();
    if (name.isEmpty() && latitude.trimmed().isEmpty() && longitude.trimmed().isEmpty()) {
        *station = Station();
        return true;
    }
    // Filled aside, so a failure in a later field leaves *station as it was.
    Station s;
    if (name.isEmpty() || name.size() > MaxIdLength || !printable(name)) {
        *reason = Texts::pick("站号须为 1 到 %1 个可打印字符",
                              "The station id must be 1 to %1 printable characters")
                      .arg(MaxIdLength);
        return false;
    }
    if (!number(latitude, -90, 90, &s.latitude)) {
        *reason = Texts::pick("纬度须为 -90 到 90 之间的度数（北纬为正）",
                              "The latitude must be degrees from -90 to 90 (north positive)");
        return false;
    }
    if (!number(longitude, -180, 180, &s.longitude)) {
        *reason = Texts::pick("经度须为 -180 到 180 之间的度数（东经为正）",
                              "The longitude must be degrees from -180 to 180 (east positive)");
        return false;
    }
    s.id = name;
    s.given = true;
    *station = s;
    return true;
}

QString coordinateText(double degrees)
{
    // 36.067100 becomes 36.0671. The point stops the stripping, so 120.000000 becomes 120, not 12.
    // A tiny negative value ends as -0 and is shown as 0.
    QString text = QString::number(degrees, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

Station load()
{
    if (held)
        return *held;
    Station s;
    if (refused())
        return s;
    const QSettings settings = store();
    QString reason;
    const bool ok = parse(settings.value(QLatin1String(IdKey)).toString(),
                          settings.value(QLatin1String(LatitudeKey)).toString(),
                          settings.value(QLatin1String(LongitudeKey)).toString(), &s, &reason);
    // One bad stored field drops the whole station.
    return ok ? s : Station();
}

void save(const Station &station)
{
    if (refused()) {
        held = station;
        return;
    }
    // A station still held would hide the file from load().
    held.reset();
    QSettings settings = store();
    if (!station.given) {
        // Removing the group takes its three keys along, and load() then finds three empty texts,
        // which mean no station.
        settings.remove(QStringLiteral("station"));
        return;
    }
    settings.setValue(QLatin1String(IdKey), station.id);
    settings.setValue(QLatin1String(LatitudeKey), coordinateText(station.latitude));
    settings.setValue(QLatin1String(LongitudeKey), coordinateText(station.longitude));
}

} // namespace StationSettings
