/*
 * Turns sensor state into values the page can show, without touching a widget. The page calls
 * these functions on each status step, applies the returned bar step and lamp styles, and skips
 * what is marked unchanged. Only countdownStep() changes anything: the counters passed to it,
 * which the page copies in before the call and back afterwards.
 */
#include "statusrules.h"

#include "texts.h"

#include "looks.h"
#include "senserdata.h"

namespace StatusRules
{

QString clockLine(const SenserData &d)
{
    const auto two = [](quint8 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1:%2:%3   %4/%5/%6 %7")
        .arg(two(d.Time_Hour), two(d.Time_Minute), two(d.Time_Second), two(d.Time_Year),
             two(d.Time_Month), two(d.Time_Day), Texts::pick("(年/月/日)", "(yy/mm/dd)"));
}

BarStep countdownStep(const SenserData &d, float cycleValue, quint8 obsDataFlag,
                      quint32 cycleLength, CycleCounters &c)
{
    BarStep step;
    // Newer sensors send the countdown themselves, so this branch returns without touching the
    // counters.
    if (d.Factory_ID > LastOlderFactoryId) {
        if (d.Work_State == 1) {
            step.look = BarLook::Update;
            if (d.Obs_Mode == 1) {
                step.setValue = true;
                step.value = d.Countdown;
            } else if (d.Obs_Mode == 2) {
                step.setValue = true;
                // Scaled down and held below 100: a countdown of 200 gives 80, while 250 would
                // give 100 and shows 99.
                step.value = qMin(int(d.Countdown / 2.5), 99);
            }
        } else if (d.Work_State == 2) {
            step.look = BarLook::Interval;
            step.setValue = true;
            step.value = d.Countdown;
        }
        return step;
    }

    if (obsDataFlag == 1) {
        if (d.Obs_Mode == 1) {
            if (cycleValue != 0.0f) {
                c.Same_Cycle_Count += 1;
                // A wave counts when the period changes or has lasted its own length in steps:
                // after a first 5.0, five more steps with 5.0 count the next. qMax keeps a
                // negative period from being converted to unsigned.
                if (cycleValue != c.Last_Cycle ||
                    c.Same_Cycle_Count >= quint32(qMax(0.0f, c.Last_Cycle))) {
                    c.Wave_Count += 1;
                    c.Last_Cycle = cycleValue;
                    c.Same_Cycle_Count = 0;
                }
                step.setValue = true;
                step.value = c.Wave_Count;
            }
        } else if (d.Obs_Mode == 2) {
            c.Interval_Count += 1;
            // Without a known interval there is nothing to divide by: the bar
            // stays as it is.
            if (cycleLength != 0) {
                // The product is taken in 64 bits so that a large count cannot wrap. With a length
                // of 600, the sixth step gives 1.
                c.Interval_Percent = quint32(quint64(c.Interval_Count) * 100 / cycleLength);
                step.setValue = true;
                step.value = int(qMin<quint32>(c.Interval_Percent, 1000000));
            }
        }
    }
    // Runs after the step took its value, so the bar still gets the 100 before the count restarts.
    if (c.Interval_Percent > 99) {
        c.Interval_Count = 0;
        c.Interval_Percent = 0;
    }
    return step;
}

Lamp commLamp(quint8 frameDataFlowing)
{
    return frameDataFlowing != 0 ? Lamp::Green : Lamp::Red;
}

Lamp gpsLamp(quint8 statusByte)
{
    // Bits 2 and 3 hold the state: 0x04 gives green, and 0x0C leaves the lamp as it is.
    switch ((statusByte >> 2) & 0x03) {
    case 0:
        return Lamp::Red;
    case 1:
        return Lamp::Green;
    case 2:
        return Lamp::Warning;
    default:
        return Lamp::Unchanged;
    }
}

Lamp reserveLamp(quint8 statusByte)
{
    return (statusByte & 0x02) != 0 ? Lamp::Warning : Lamp::Green;
}

QString lampStyle(Lamp lamp)
{
    switch (lamp) {
    case Lamp::Red:
        return Looks::redLamp();
    case Lamp::Green:
        return Looks::greenLamp();
    case Lamp::Warning:
        return Looks::warningLamp();
    case Lamp::Unchanged:
        break;
    }
    return QString();
}

QString threeDigits(double value)
{
    // Large values turn to exponent form: 1234 becomes "1.23E+03".
    return QString::number(value, 'G', 3);
}

} // namespace StatusRules

bool StatusRules::keepsLiveSeries(qint32 seriesFactoryId, qint32 factoryIdNow)
{
    // Zero means not known, so two unknown sensors do not count as the same.
    return seriesFactoryId != 0 && seriesFactoryId == factoryIdNow;
}
