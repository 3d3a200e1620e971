/*
 * Turns the bytes of a record file into four series of points. open() checks the path and reserves
 * room; repeated readSome() calls cut blocks into lines, with `carry` holding a line that runs
 * over the end of a block, and pass them to takeLine(). The first line goes to headerTime(), later
 * ones through dataFields() and fieldValue(). Text that is no number becomes 0 instead of an
 * error, so the points stay in step with the lines.
 */
#include "recordfilereader.h"

#include "senserdata.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace RecordFile
{

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives `end` when c is absent, so the last piece of a line needs no special case.
const char *find(const char *begin, const char *end, char c)
{
    const void *hit = std::memchr(begin, c, size_t(end - begin));
    return hit != nullptr ? static_cast<const char *>(hit) : end;
}

bool isFieldEnd(char c)
{
    return c == ',' || c == '*' || c == '/' || c == ';';
}

} // namespace

// Hours and minutes are cut at ":" alone, the seconds are the third piece when "*", "/" and "."
// cut as well: "12:34:56.5" gives 12, 34 and 56.
QTime headerTime(const QByteArray &line)
{
    const int nul = line.indexOf('\0');
    const QString text = QString::fromUtf8(nul >= 0 ? line.left(nul) : line);
    const QString hours = text.section(QLatin1Char(':'), 0, 0);
    const QString minutes = text.section(QLatin1Char(':'), 1, 1);
    QString seconds;
    int piece = 0, from = 0;
    // Runs one step past the last character, so that the end of the text closes the seconds too.
    for (int i = 0; i <= text.size(); ++i) {
        const bool cut = i == text.size() || text[i] == QLatin1Char(':') ||
                         text[i] == QLatin1Char('*') || text[i] == QLatin1Char('/') ||
                         text[i] == QLatin1Char('.');
        if (!cut)
            continue;
        if (piece == 2) {
            seconds = text.mid(from, i - from);
            break;
        }
        ++piece;
        from = i + 1;
    }
    return QTime::fromString(hours + QLatin1Char(':') + minutes + QLatin1Char(':') + seconds,
                             QStringLiteral("h:m:s"));
}

float fieldValue(const char *begin, const char *end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;

    // sign, digits with at most one ".", at least one digit, then an optional
    // exponent with at least one digit: nothing else is a number here.
    const char *p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars() accepts no leading "+", so the sign is kept apart and the number is read from
    // here.
    const char *mantissa = p;
    int digits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0f;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char *exponent = q;
        while (q < end && isDigit(*q))
            ++q;
        if (q == exponent)
            return 0.0f;
        p = q;
    }
    // Left-over characters spoil the whole field: "12a" gives 0, not 12.
    if (p != end)
        return 0.0f;

    double value = 0;
    const auto result = std::from_chars(mantissa, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return 0.0f;
    // 1e39 fits a double but lies above the largest float, about 3.4e38, and gives 0.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    const float single = float(negative ? -value : value);
    return std::isfinite(single) ? single : 0.0f;
}

// For example "1.5,6,90,45*7" gives 1.5, 6, 90 and 45: pieces between commas fill the first three
// fields, and the "*" ends the fourth.
void dataFields(const char *begin, const char *end, float fields[4])
{
    // Fields 1 to 3: pieces between commas.
    const char *p = begin;
    for (int k = 0; k < 3; ++k) {
        // After the last piece p is end + 1, so "1,2" has no third piece; in "1,2," p equals end
        // and the third piece is empty. Both give 0.
        if (p > end) {
            fields[k] = 0.0f;
            continue;
        }
        const char *comma = find(p, end, ',');
        fields[k] = fieldValue(p, comma);
        p = comma + 1;
    }
    // Field 4: the fourth piece when every ",", "*", "/" and ";" separates.
    p = begin;
    int piece = 0;
    fields[3] = 0.0f;
    // q reaches `end` itself, which closes the last piece; with fewer than four pieces field 4
    // keeps its 0.
    for (const char *q = begin; q <= end; ++q) {
        if (q != end && !isFieldEnd(*q))
            continue;
        if (piece == 3) {
            fields[3] = fieldValue(p, q);
            break;
        }
        ++piece;
        p = q + 1;
    }
}

} // namespace RecordFile

bool RecordFileReader::open(const QString &path, QString *reason)
{
    const bool english = language_flag == 1;
    const QFileInfo info(path);
    QString why;
    if (!info.exists())
        why = english ? QStringLiteral("the file does not exist") : QStringLiteral("文件不存在");
    else if (info.isDir())
        why = english ? QStringLiteral("it is a folder") : QStringLiteral("这是一个文件夹");
    file.setFileName(path);
    if (why.isEmpty() && !file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
            why = english ? QStringLiteral("no permission to read it")
                          : QStringLiteral("没有读取权限");
        else
            why = file.errorString();
    }
    if (!why.isEmpty()) {
        if (reason != nullptr)
            *reason = why;
        return false;
    }
    total = file.size();
    // An estimate of 24 bytes a line that only saves reallocations: 2400 bytes reserve 100 points
    // a series. The cap bounds what a huge file claims up front; the series can still grow beyond
    // it.
    const int expected = int(qBound<qint64>(0, total / 24, 1 << 24));
    for (auto &points : series)
        points.reserve(expected);
    return true;
}

void RecordFileReader::takeLine(const char *begin, const char *end)
{
    const char *nul = static_cast<const char *>(std::memchr(begin, 0, size_t(end - begin)));
    if (nul != nullptr)
        end = nul;
    // The first line is used up as the header whatever it holds; without a time in it `start` is
    // invalid and the reading goes on.
    if (!headerSeen) {
        headerSeen = true;
        start = RecordFile::headerTime(QByteArray(begin, int(end - begin)));
        return;
    }
    float f[4];
    RecordFile::dataFields(begin, end, f);
    // `lines` counts the data lines before this one, so the first point lies at 0 and the fourth
    // at 1.5.
    const double x = lines * 0.5;
    series[0].append(QPointF(x, double(f[1])));
    series[1].append(QPointF(x, -double(f[0])));
    series[2].append(QPointF(x, double(f[3])));
    series[3].append(QPointF(x, double(f[2])));
    ++lines;
}

bool RecordFileReader::readSome(qint64 bytes)
{
    if (finished)
        return false;
    // Never ask for (and allocate) more than the file can still give.
    const qint64 left = qMax<qint64>(0, file.size() - file.pos()) + 1;
    // `left` is at least 1, so at the end of the file a read is still made and comes back empty.
    // That empty block, which a failed read gives too, ends the reading; the call that fetches the
    // last bytes still returns true.
    QByteArray block = file.read(qBound<qint64>(1, bytes, left));
    const bool end = block.isEmpty();
    consumed += block.size();

    const char *p = block.constData();
    const char *stop = p + block.size();
    // This "\n" belongs to the "\r" that closed the previous block. Its line is already taken, and
    // a second break here would add an empty line, a point of zeros.
    if (lastWasCr && p < stop && *p == '\n')
        ++p;
    lastWasCr = false;
    while (p < stop) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        // Searched only up to the "\n", so a "\r" that is found is the earlier break.
        const char *cr =
            static_cast<const char *>(std::memchr(p, '\r', size_t((lf ? lf : stop) - p)));
        const char *brk = cr != nullptr ? cr : lf;
        if (brk == nullptr) {
            carry.append(p, int(stop - p));
            break;
        }
        if (carry.isEmpty()) {
            takeLine(p, brk);
        } else {
            carry.append(p, int(brk - p));
            takeLine(carry.constData(), carry.constData() + carry.size());
            carry.clear();
        }
        p = brk + 1;
        if (*brk == '\r') {
            if (p < stop && *p == '\n')
                ++p;
            else if (p == stop)
                lastWasCr = true;
        }
    }

    // A last line without a line end is still in `carry`. After a closing line end `carry` is
    // empty and no extra point arises.
    if (end) {
        if (!carry.isEmpty())
            takeLine(carry.constData(), carry.constData() + carry.size());
        carry.clear();
        file.close();
        finished = true;
        return false;
    }
    return true;
}
