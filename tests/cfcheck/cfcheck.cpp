/*
 * Opens a NetCDF file read-only and gathers its variables, then runs one pass after another over
 * them, each adding readable lines to a single fault list. The first pass resolves the names that
 * attributes refer to and collects the scalar coordinates, which the pass over fill values and
 * standard names needs complete. That later pass in turn gathers the roles and the latitude and
 * longitude flags for the closing featureType check. Units are compared as maps of symbol to
 * power, so spelling and order of the factors do not matter.
 */
#include "cfcheck.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <netcdf.h>

#include <vector>

namespace CfCheck
{
namespace
{

// A missing attribute, one that is not of type NC_CHAR and a failed read all give an empty string.
// `present` tells the first case from the others, since it is set before the type is looked at.
QString attributeText(int file, int var, const char *name, bool *present = nullptr)
{
    nc_type type = NC_NAT;
    std::size_t length = 0;
    const bool there = nc_inq_att(file, var, name, &type, &length) == NC_NOERR;
    if (present != nullptr)
        *present = there;
    if (!there || type != NC_CHAR)
        return QString();
    // The buffer has exactly the attribute's length, as nc_get_att_text adds no terminating NUL.
    QByteArray bytes(int(length), '\0');
    if (length > 0 && nc_get_att_text(file, var, name, bytes.data()) != NC_NOERR)
        return QString();
    return QString::fromUtf8(bytes).trimmed();
}

bool hasAttribute(int file, int var, const char *name)
{
    return nc_inq_attid(file, var, name, nullptr) == NC_NOERR;
}

// For a numeric attribute this is the number of its values, for a text one the number of
// characters; 0 also stands for a missing attribute.
std::size_t attributeLength(int file, int var, const char *name)
{
    std::size_t length = 0;
    return nc_inq_attlen(file, var, name, &length) == NC_NOERR ? length : 0;
}

QStringList names(const QString &list)
{
    return list.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Units as symbol -> power; Hz is s-1, "1" and "" are none.
QMap<QString, int> factors(QString units, bool *ok)
{
    *ok = true;
    QMap<QString, int> out;
    // "seconds since 1970-01-01" is cut to "seconds"; the date would otherwise fail the pattern
    // below.
    const int since = units.indexOf(QLatin1String(" since "));
    if (since >= 0)
        units = units.left(since);
    static const QHash<QString, QString> plain = {
        {QStringLiteral("seconds"), QStringLiteral("s")},
        {QStringLiteral("second"), QStringLiteral("s")},
        {QStringLiteral("sec"), QStringLiteral("s")},
        {QStringLiteral("meter"), QStringLiteral("m")},
        {QStringLiteral("metre"), QStringLiteral("m")},
        {QStringLiteral("meters"), QStringLiteral("m")},
        {QStringLiteral("metres"), QStringLiteral("m")},
        {QStringLiteral("degrees"), QStringLiteral("degree")},
    };
    // A symbol with an optional whole power, as "m2" or "s-1". Forms such as "m/s" or "m^2" do not
    // match and make the whole string unreadable.
    static const QRegularExpression factor(QStringLiteral("^([A-Za-z_]+)(-?[0-9]+)?$"));
    for (const QString &part : names(units)) {
        if (part == QLatin1String("1"))
            continue;
        const QRegularExpressionMatch m = factor.match(part);
        if (!m.hasMatch()) {
            *ok = false;
            return out;
        }
        QString symbol = m.captured(1);
        int power = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        symbol = plain.value(symbol, symbol);
        if (symbol == QLatin1String("Hz")) {
            // Hz turns into s with the sign reversed: "m2 Hz-1" becomes m to 2 and s to 1, the
            // same as "m2 s".
            symbol = QStringLiteral("s");
            power = -power;
        }
        out[symbol] += power;
        // Factors that cancel must leave no entry, or the maps would differ: "m s-1 s" has to
        // equal "m", not m to 1 with s to 0.
        if (out[symbol] == 0)
            out.remove(symbol);
    }
    return out;
}

// What the passes need of one variable, read once; everything else is fetched from the file
// through `id`.
struct Variable {
    int id = -1;
    QString name;
    std::vector<QString> dims;
    nc_type type = NC_NAT;
};

} // namespace

// Compares the factor maps, so "s m2" equals "m2 Hz-1". A string that factors() cannot read equals
// nothing, not even itself.
bool sameUnits(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const QMap<QString, int> fa = factors(a, &okA), fb = factors(b, &okB);
    return okA && okB && fa == fb;
}

// If the file cannot be opened, `table` stays as it was; after a later failure it holds whatever
// was read up to the bad line.
bool readTable(const QString &path, Table *table, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    *table = Table();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
        // The version line starts with "#" too, so it has to be looked at before comment lines are
        // skipped.
        if (line.startsWith(QLatin1String("# version\t")))
            table->version = line.section(QLatin1Char('\t'), 1).trimmed();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        // Empty parts are kept: an entry without units ends in a tab and still gives three fields,
        // the last one empty.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 3 && f[0] == QLatin1String("entry"))
            table->canonicalUnits.insert(f[1], f[2].trimmed());
        else if (f.size() == 3 && f[0] == QLatin1String("alias"))
            table->aliases.insert(f[1], f[2].trimmed());
        else {
            *error = QStringLiteral("not an entry or alias line: ") + line;
            return false;
        }
    }
    // A file with only comments or aliases is refused as well, because every standard name would
    // then be reported as unknown.
    if (table->canonicalUnits.isEmpty()) {
        *error = QStringLiteral("no entries");
        return false;
    }
    return true;
}

QStringList check(const QString &path, const Table &table)
{
    QStringList faults;
    int file = -1;
    const int opened = nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &file);
    if (opened != NC_NOERR)
        return {QStringLiteral("cannot open: ") + QString::fromUtf8(nc_strerror(opened))};

    int variableCount = 0;
    nc_inq_nvars(file, &variableCount);
    std::vector<Variable> variables;
    QHash<QString, int> byName;
    for (int v = 0; v < variableCount; ++v) {
        char name[NC_MAX_NAME + 1] = {};
        int dims[NC_MAX_VAR_DIMS] = {};
        int dimCount = 0;
        Variable var;
        var.id = v;
        nc_inq_var(file, v, name, &var.type, &dimCount, dims, nullptr);
        var.name = QString::fromUtf8(name);
        for (int d = 0; d < dimCount; ++d) {
            char dim[NC_MAX_NAME + 1] = {};
            nc_inq_dimname(file, dims[d], dim);
            var.dims.push_back(QString::fromUtf8(dim));
        }
        // Inserted before the push_back, so size() is the index this variable is about to get.
        byName.insert(var.name, int(variables.size()));
        variables.push_back(var);
    }
    const auto exists = [&byName](const QString &name) { return byName.contains(name); };

    if (!attributeText(file, NC_GLOBAL, "Conventions").startsWith(QLatin1String("CF-")))
        faults << QStringLiteral("global: Conventions does not name CF");

    // Scalar coordinates: named in a coordinates attribute, without dimensions.
    QSet<QString> coordinates;
    // Runs over the whole file before scalar coordinates are judged, since a coordinate may be
    // defined ahead of the variable that names it.
    for (const Variable &var : variables) {
        const QString &n = var.name;
        for (const QString &c : names(attributeText(file, var.id, "coordinates"))) {
            if (!exists(c))
                faults << n + QStringLiteral(": coordinates names ") + c +
                              QStringLiteral(", which is no variable");
            coordinates.insert(c);
        }
        const QString bounds = attributeText(file, var.id, "bounds");
        if (!bounds.isEmpty() && !exists(bounds))
            faults << n + QStringLiteral(": bounds names ") + bounds +
                          QStringLiteral(", which is no variable");
        for (const QString &a : names(attributeText(file, var.id, "ancillary_variables"))) {
            if (!byName.contains(a)) {
                faults << n + QStringLiteral(": ancillary variable ") + a +
                              QStringLiteral(" is no variable");
                // byName.value() gives 0 for an unknown name, so going on would inspect the first
                // variable instead.
                continue;
            }
            const int id = variables[std::size_t(byName.value(a))].id;
            const std::size_t values = attributeLength(file, id, "flag_values");
            const QStringList meanings = names(attributeText(file, id, "flag_meanings"));
            if (values == 0 || meanings.isEmpty())
                faults << a + QStringLiteral(": ancillary variable without flag_values and "
                                             "flag_meanings");
            else if (std::size_t(meanings.size()) != values)
                faults << a + QStringLiteral(": %1 flag_values but %2 flag_meanings")
                                  .arg(values)
                                  .arg(meanings.size());
        }
    }

    // No two coordinates of one variable on the same axis.
    for (const Variable &var : variables) {
        // Coordinate variables of the dimensions plus the names in the coordinates attribute. A
        // coordinate variable such as time(time) is not listed as its own relative.
        QStringList related;
        for (const QString &d : var.dims)
            if (exists(d) && d != var.name)
                related << d;
        related << names(attributeText(file, var.id, "coordinates"));
        QHash<QString, QString> axes;
        for (const QString &c : related) {
            if (!exists(c))
                continue;
            const QString axis =
                attributeText(file, variables[std::size_t(byName.value(c))].id, "axis");
            if (axis.isEmpty())
                continue;
            // The same name may come twice, once as a dimension and once in the attribute, without
            // a fault; only two different names on one axis clash.
            if (axes.contains(axis) && axes.value(axis) != c)
                faults << var.name + QStringLiteral(": coordinates ") + axes.value(axis) +
                              QStringLiteral(" and ") + c + QStringLiteral(" are both axis ") +
                              axis;
            axes.insert(axis, c);
        }
    }

    QStringList roles;
    bool latitude = false, longitude = false;
    for (const Variable &var : variables) {
        const QString n = var.name;
        // Coordinates with other dimensions are not covered, so they may carry a fill value, as
        // may character variables.
        const bool coordinate = (var.dims.size() == 1 && var.dims[0] == n) ||
                                (var.dims.empty() && coordinates.contains(n));
        if (coordinate && var.type != NC_CHAR &&
            (hasAttribute(file, var.id, "_FillValue") ||
             hasAttribute(file, var.id, "missing_value")))
            faults << n + QStringLiteral(": a coordinate variable with a _FillValue or "
                                         "missing_value");
        // Collected before the standard_name checks, whose `continue` would drop the role of a
        // variable without a standard name.
        const QString role = attributeText(file, var.id, "cf_role");
        if (!role.isEmpty())
            roles << role;

        // Only the first word is looked up; a modifier after it, as in "name status_flag", is cut
        // off.
        const QString standard = attributeText(file, var.id, "standard_name").section(' ', 0, 0);
        if (standard.isEmpty())
            continue;
        // Noted before the table lookups, so that a name or units fault on latitude does not also
        // bring a featureType fault.
        latitude = latitude || standard == QLatin1String("latitude");
        longitude = longitude || standard == QLatin1String("longitude");
        if (table.aliases.contains(standard)) {
            faults << n + QStringLiteral(": standard_name ") + standard +
                          QStringLiteral(" is an alias of ") + table.aliases.value(standard);
            continue;
        }
        if (!table.canonicalUnits.contains(standard)) {
            faults << n + QStringLiteral(": standard_name ") + standard +
                          QStringLiteral(" is not in the table (version ") + table.version +
                          QLatin1Char(')');
            continue;
        }
        const QString canonical = table.canonicalUnits.value(standard);
        if (canonical.isEmpty())
            continue;
        bool present = false;
        const QString units = attributeText(file, var.id, "units", &present);
        // `present` is needed because missing units read as "", which has no factors, just like a
        // canonical "1", and would pass as equal.
        if (!present || !sameUnits(units, canonical))
            faults << n + QStringLiteral(": units \"") + units +
                          QStringLiteral("\" are not the canonical units \"") + canonical +
                          QStringLiteral("\" of ") + standard;
    }

    const QString feature = attributeText(file, NC_GLOBAL, "featureType");
    if (!feature.isEmpty()) {
        static const QHash<QString, QString> roleOf = {
            {QStringLiteral("timeSeries"), QStringLiteral("timeseries_id")},
            {QStringLiteral("profile"), QStringLiteral("profile_id")},
            {QStringLiteral("trajectory"), QStringLiteral("trajectory_id")},
        };
        // An unlisted featureType gives an empty role and is reported as a fault rather than
        // passed over; the latitude and longitude check still follows.
        const QString wanted = roleOf.value(feature);
        if (wanted.isEmpty())
            faults << QStringLiteral("global: featureType ") + feature +
                          QStringLiteral(" is not checked here");
        else if (!roles.contains(wanted))
            faults << QStringLiteral("global: featureType ") + feature +
                          QStringLiteral(" without a variable of cf_role ") + wanted;
        if (!latitude || !longitude)
            faults << QStringLiteral("global: featureType ") + feature +
                          QStringLiteral(" without latitude and longitude");
    } else if (!roles.isEmpty()) {
        faults << QStringLiteral("global: cf_role ") + roles.join(QLatin1Char(',')) +
                      QStringLiteral(" without featureType");
    }
    // The passes above leave an item with `continue`, never with a return, so an opened file is
    // closed here whatever faults were found.
    nc_close(file);
    return faults;
}

} // namespace CfCheck
