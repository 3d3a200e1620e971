/*
 * Loads the NetCDF C library at run time and drives it through a sticky status: the first failing
 * code stays until finish() turns it into text, and later define and write calls then do nothing.
 * A caller defines dimensions, variables and attributes, calls endDefinitions(), writes the values
 * and calls finish(); the classic format refuses definitions and data in the wrong mode.
 * Everything goes to a ".part" file beside the target, which finish() renames and the destructor
 * deletes if finish() did not succeed.
 */
#include "netcdfwriter.h"

#include <QFile>
#include <QLibrary>

#include <netcdf.h>

#include <cmath>

namespace NetcdfWriter
{
namespace
{

// The signatures come from netcdf.h through decltype, which evaluates nothing and so needs no link
// against the library.
struct Library {
    decltype(&nc_create) create = nullptr;
    decltype(&nc_close) close = nullptr;
    decltype(&nc_put_att_text) putAttText = nullptr;
    decltype(&nc_put_att_double) putAttDouble = nullptr;
    decltype(&nc_def_dim) defDim = nullptr;
    decltype(&nc_def_var) defVar = nullptr;
    decltype(&nc_enddef) endDef = nullptr;
    decltype(&nc_put_var_double) putVarDouble = nullptr;
    decltype(&nc_put_var_text) putVarText = nullptr;
    decltype(&nc_strerror) strError = nullptr;
    QString error; // why it is not there
    bool loaded() const { return error.isEmpty(); }
};

// The target pointer supplies the type to cast to. A missing symbol leaves it null, which netcdf()
// checks for all of them at once.
template <typename Function> void resolve(QLibrary &library, const char *name, Function &to)
{
    to = reinterpret_cast<Function>(library.resolve(name));
}

const Library &netcdf()
{
    // The static is set up once, even with several threads, so a failed load is remembered and not
    // tried again. QLibrary's destructor does not unload, so the pointers stay valid after the
    // lambda returns.
    static const Library loaded = [] {
        Library l;
        // The run-time name the program was built against, else any.
        QLibrary library(QStringLiteral(ODV_NETCDF_LIBRARY));
        if (!library.load()) {
            library.setFileName(QStringLiteral("netcdf"));
            if (!library.load()) {
                l.error = QStringLiteral("the NetCDF library (%1) could not be loaded: %2")
                              .arg(QStringLiteral(ODV_NETCDF_LIBRARY), library.errorString());
                return l;
            }
        }
        resolve(library, "nc_create", l.create);
        resolve(library, "nc_close", l.close);
        resolve(library, "nc_put_att_text", l.putAttText);
        resolve(library, "nc_put_att_double", l.putAttDouble);
        resolve(library, "nc_def_dim", l.defDim);
        resolve(library, "nc_def_var", l.defVar);
        resolve(library, "nc_enddef", l.endDef);
        resolve(library, "nc_put_var_double", l.putVarDouble);
        resolve(library, "nc_put_var_text", l.putVarText);
        resolve(library, "nc_strerror", l.strError);
        // One missing function rules out the whole library, so Writer can call through any pointer
        // after testing loaded() alone.
        const bool all = l.create && l.close && l.putAttText && l.putAttDouble && l.defDim &&
                         l.defVar && l.endDef && l.putVarDouble && l.putVarText && l.strError;
        if (!all)
            l.error = QStringLiteral("the NetCDF library %1 lacks functions the export uses")
                          .arg(library.fileName());
        return l;
    }();
    return loaded;
}

} // namespace

struct Writer::State {
    const Library &nc = netcdf();
    QString path, part;
    int id = -1;
    int status = NC_NOERR;
    bool open = false;
    bool done = false;

    // Keeps the first failure: a later result, good or bad, does not replace it. The return value
    // is the state of the whole file, not of this one call.
    bool check(int result)
    {
        if (status == NC_NOERR && result != NC_NOERR)
            status = result;
        return status == NC_NOERR;
    }
};

Writer::Writer(const QString &path) : d(new State)
{
    d->path = path;
    d->part = path + QStringLiteral(".part");
    // A part file left by an interrupted run goes first, even when the library turns out not to
    // load.
    QFile::remove(d->part);
    if (!d->nc.loaded()) {
        d->status = NC_ENOTNC; // no file is made; finish() says why
        return;
    }
    d->check(
        d->nc.create(QFile::encodeName(d->part).constData(), NC_CLOBBER | NC_64BIT_OFFSET, &d->id));
    // Stays false when the create call failed, so that nothing closes an id that was never given
    // out.
    d->open = d->status == NC_NOERR;
}

Writer::~Writer()
{
    // Still open only when finish() was not called. The result does not matter, as the part file
    // is deleted next.
    if (d->open)
        d->nc.close(d->id);
    if (!d->done)
        QFile::remove(d->part);
}

bool Writer::ok() const
{
    return d->status == NC_NOERR;
}

void Writer::text(int var, const char *name, const QString &value)
{
    if (!ok())
        return;
    // The length passed on is in UTF-8 bytes, not characters, and no closing NUL is stored.
    const QByteArray bytes = value.toUtf8();
    d->check(d->nc.putAttText(d->id, var, name, std::size_t(bytes.size()), bytes.constData()));
}

void Writer::number(int var, const char *name, double value)
{
    if (!ok())
        return;
    d->check(d->nc.putAttDouble(d->id, var, name, NC_DOUBLE, 1, &value));
}

int Writer::dimension(const char *name, std::size_t length)
{
    int dim = -1;
    if (ok())
        d->check(d->nc.defDim(d->id, name, length, &dim));
    return dim;
}

int Writer::variable(const char *name, const std::vector<int> &dims, const char *units,
                     const QString &longName, const char *standardName)
{
    int var = -1;
    if (!ok() ||
        !d->check(d->nc.defVar(d->id, name, NC_DOUBLE, int(dims.size()), dims.data(), &var)))
        return -1;
    if (units != nullptr)
        text(var, "units", QString::fromLatin1(units));
    text(var, "long_name", longName);
    if (standardName != nullptr)
        text(var, "standard_name", QString::fromLatin1(standardName));
    // The fill value must have the variable's own type, which number() ensures by writing
    // NC_DOUBLE.
    number(var, "_FillValue", Fill);
    return var;
}

int Writer::textVariable(const char *name, const std::vector<int> &dims, const QString &longName)
{
    int var = -1;
    if (!ok() || !d->check(d->nc.defVar(d->id, name, NC_CHAR, int(dims.size()), dims.data(), &var)))
        return -1;
    text(var, "long_name", longName);
    return var;
}

void Writer::endDefinitions()
{
    if (ok())
        d->check(d->nc.endDef(d->id));
}

// `data` must hold as many values as the product of the dimension lengths: the library takes the
// count from the file's definitions, not from the vector.
void Writer::values(int var, const std::vector<double> &data)
{
    if (var < 0 || !ok() || data.empty())
        return;
    std::vector<double> out(data);
    for (double &v : out)
        if (!std::isfinite(v))
            v = Fill;
    d->check(d->nc.putVarDouble(d->id, var, out.data()));
}

void Writer::strings(int var, const std::vector<QString> &data, std::size_t width)
{
    if (var < 0 || !ok() || data.empty() || width == 0)
        return;
    std::vector<char> out(data.size() * width, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The cut counts bytes: with width 4, "abcdef" is stored as "abcd", and "ab" as "ab" and
        // two NULs.
        const QByteArray bytes = data[i].toUtf8().left(int(width));
        std::copy(bytes.begin(), bytes.end(), out.begin() + std::ptrdiff_t(i * width));
    }
    d->check(d->nc.putVarText(d->id, var, out.data()));
}

bool Writer::finish(QString *reason)
{
    if (d->open) {
        // Closing can still write buffered data, so its result counts before the file is put in
        // place.
        d->check(d->nc.close(d->id));
        d->open = false;
    }
    if (!ok()) {
        *reason = d->nc.loaded() ? QString::fromUtf8(d->nc.strError(d->status)) : d->nc.error;
        return false;
    }
    // QFile::rename() does not overwrite, so an older file of the name has to go first.
    QFile::remove(d->path);
    if (!QFile::rename(d->part, d->path)) {
        *reason = QStringLiteral("the file could not be put in place");
        return false;
    }
    d->done = true;
    return true;
}

} // namespace NetcdfWriter
