#pragma once

// The rules of the observation page's status step, kept apart from the page's
// widgets: the clock line, the countdown bar of both sensor generations and
// the three lamps, and the texts of the last wave.

#include <QString>
#include <QtGlobal>

struct SenserData;

namespace StatusRules
{

// Sensors with a factory number above this send 27-byte live frames and count
// their observation cycle themselves; older ones need the page to count it.
constexpr qint32 LastOlderFactoryId = 30133000;

// "hh:mm:ss   yy/mm/dd (yy/mm/dd)" from the sensor's clock, with the order
// of the date's fields said in the language in use.
QString clockLine(const SenserData &data);

// The page's own count of the cycle of an older sensor.
struct CycleCounters {
    quint8 Same_Cycle_Count = 0;
    quint8 Wave_Count = 0;
    float Last_Cycle = 0;
    quint32 Interval_Count = 0;
    quint32 Interval_Percent = 0;
};

enum class BarLook {
    Unchanged,
    Update,  // data update running: green, fills from the left
    Interval // pause between observations: yellow, fills from the right
};

struct BarStep {
    BarLook look = BarLook::Unchanged;
    bool setValue = false;
    int value = 0;
};

// One status step of the countdown bar. `cycleValue` is the last wave's period
// in seconds as the page holds it; `counters` are advanced for older sensors.
BarStep countdownStep(const SenserData &data, float cycleValue, quint8 obsDataFlag,
                      quint32 cycleLength, CycleCounters &counters);

enum class Lamp { Unchanged, Red, Green, Warning };

Lamp commLamp(quint8 frameDataFlowing);
Lamp gpsLamp(quint8 statusByte);
Lamp reserveLamp(quint8 statusByte);
// The style sheet that shows the lamp; empty for Unchanged.
QString lampStyle(Lamp lamp);

// Whether a restart of the live plots (after a synchronisation, the display
// switched on again or the sensor restarted) keeps the live series: the same
// sensor (its factory number known and unchanged) goes on after a gap; another
// one, or one not known, starts fresh series.
bool keepsLiveSeries(qint32 seriesFactoryId, qint32 factoryIdNow);

// A value in general notation with three significant digits ("1.25", "12.3").
QString threeDigits(double value);

} // namespace StatusRules
