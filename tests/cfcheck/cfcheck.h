#pragma once

// A small CF conventions check of a NetCDF file, for the tests (Debian
// packages no CF checker). It reads the file with NetCDF's C library and
// checks what the program's exports must keep:
//
// - the global Conventions attribute names CF;
// - every standard_name is an entry of the standard name table (an alias is
//   a fault: the entry's name is to be used), and the variable's units are
//   the entry's canonical units (Hz and s-1 count as the same; a time's
//   "<unit> since <date>" counts as its unit);
// - coordinate variables (a variable named as its only dimension) and
//   scalar coordinates named in a coordinates attribute carry no _FillValue
//   nor missing_value;
// - no two coordinates of a variable (its dimensions' coordinate variables
//   and those its coordinates attribute names) on the same axis;
// - every name in coordinates, bounds and ancillary_variables is a variable
//   of the file; an ancillary variable has flag_values and flag_meanings, as
//   many meanings as values;
// - featureType only with a variable whose cf_role fits it (timeseries_id
//   for timeSeries) and with latitude and longitude variables, and cf_role
//   only with featureType.

#include <QHash>
#include <QString>
#include <QStringList>

namespace CfCheck
{

struct Table {
    QString version;
    QHash<QString, QString> canonicalUnits; // entry -> units ("" for none)
    QHash<QString, QString> aliases;        // alias -> entry
};

// Reads the excerpt of the standard name table (tests/data/cf-standard-names).
bool readTable(const QString &path, Table *table, QString *error);

// The faults found, one line each; empty when the file passes.
QStringList check(const QString &path, const Table &table);

// Whether two units strings name the same unit (as far as the check knows).
bool sameUnits(const QString &a, const QString &b);

} // namespace CfCheck
