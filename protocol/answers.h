#pragma once

// The sensor's answers to the settings page's commands, read without any
// widget: the state character of the switch answers and the synchronisation
// report with the sensor's identity, configuration and SD-card state. The page
// decides what each means for its form.

#include <QString>

#include <optional>

namespace Answers
{

// The eighth character of an answer counted from its "$", which carries the
// device's new state, as a Latin-1 byte. A shorter answer has none: '\0',
// which matches no state.
char stateChar(const QString &sentence);

// Fields of the synchronisation report after its sentence word.
constexpr int SyncReportFields = 7;

// SD-card states of the synchronisation report (Setting::SD_State).
enum SdState : quint8 { SdNormal = 0, SdMissing = 1, SdError = 2, SdNoConfig = 3 };

// "$UDGSC,mode,interval,logger,analysis,display,factory,user*hh".
struct SyncReport {
    quint8 sdState = SdNormal; // "NOSD", "SDERR" or "NOCFG" anywhere in the report
    int mode = 0;              // 1: 100 waves; 0 or 2: 1024 seconds; other: unknown
    QString interval;          // as sent
    QString intervalShown;     // as the page shows it: "1024" for 0 or not a number
    int logger = 0;            // SD raw-data logger: 1 on, 2 off, other: unknown
    int analysis = 0;          // observation analysis: 1 on, other: off
    int display = 0;           // dynamic wave display: 1 on, other: off
    QString factory;           // factory number as sent
    int factoryId = 0;         // its value
    QString user;              // user number, trimmed, up to the checksum part
};

// The report's fields; a number that is not a decimal number counts as 0.
// Nothing when the sentence has fewer than seven fields after its word: it
// is not the answer.
std::optional<SyncReport> parseSync(const QString &sentence);

} // namespace Answers
