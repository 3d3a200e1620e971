#pragma once

// A small writer of NetCDF files (classic 64-bit offset format): double and
// text variables with their attributes. The file is written as
// "<path>.part" and put in place at the end, so that a file of the name is
// either whole or not there; the first failing call's status is kept and
// finish() says why. NetCDF's C library is loaded at the first use, not with
// the program (with what it needs in turn it is most of the libraries the
// program would load at start-up).

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace NetcdfWriter
{

constexpr double Fill = 9.969209968386869e36; // NetCDF's default fill for doubles
constexpr int Global = -1;                    // NC_GLOBAL

class Writer
{
public:
    explicit Writer(const QString &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool ok() const;
    // Attributes of a variable (or of the file: Global).
    void text(int var, const char *name, const QString &value);
    void number(int var, const char *name, double value);
    int dimension(const char *name, std::size_t length);
    // A double variable over `dims` with units, long name, standard name
    // (when given) and the fill value; -1 on failure.
    int variable(const char *name, const std::vector<int> &dims, const char *units,
                 const QString &longName, const char *standardName = nullptr);
    // A text variable over `dims` (the last one the length of the strings).
    int textVariable(const char *name, const std::vector<int> &dims, const QString &longName);
    void endDefinitions();
    // The values of a double variable; NaN and infinities are written as the fill value.
    void values(int var, const std::vector<double> &data);
    // The strings of a text variable over (n, width): each cut or padded with NULs to width.
    void strings(int var, const std::vector<QString> &data, std::size_t width);
    // Closes the file and puts it in place; false and why on any failure.
    bool finish(QString *reason);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace NetcdfWriter
