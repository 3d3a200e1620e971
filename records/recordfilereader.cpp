/*
 * Loads record files into one series of samples on a common time axis. RecordFileSet::load()
 * screens the paths, finds each file's day and header time, sorts the files by them and reads one
 * after another through a RecordFileReader. The reader splits blocks into lines, takes the first
 * as the header time and the others as samples half a second apart. Each file fills a series of
 * its own, joined to the shared one only when the file proves to be a record file.
 */
#include "recordfilereader.h"

#include "sampleseries.h"
#include "texts.h"

#include <QFileInfo>

#include <algorithm>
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

// Hours and minutes are pieces between colons; the seconds are the third piece when "*", "/" and
// "." cut as well: "12:34:07.42*5A" gives 12:34:07.042. A line without a valid time gives an
// invalid QTime.
QTime headerTime(const QByteArray &line)
{
    const int nul = line.indexOf('\0');
    const QString text = QString::fromUtf8(nul >= 0 ? line.left(nul) : line);
    const QString hours = text.section(QLatin1Char(':'), 0, 0);
    const QString minutes = text.section(QLatin1Char(':'), 1, 1);
    QString seconds;
    int millis = 0;
    int piece = 0, from = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const bool cut = i == text.size() || text[i] == QLatin1Char(':') ||
                         text[i] == QLatin1Char('*') || text[i] == QLatin1Char('/') ||
                         text[i] == QLatin1Char('.');
        if (!cut)
            continue;
        if (piece == 2) {
            seconds = text.mid(from, i - from);
            // The milliseconds as written (without leading zeros): "7.42" is
            // 42 ms past second 7. Anything else after the point reads as 0.
            if (i < text.size() && text[i] == QLatin1Char('.')) {
                int end = i + 1;
                while (end < text.size() && end - i <= 3 && text[end].isDigit() &&
                       text[end].unicode() < 128)
                    ++end;
                if (end > i + 1)
                    millis = text.mid(i + 1, end - i - 1).toInt();
            }
            break;
        }
        ++piece;
        from = i + 1;
    }
    const QTime whole = QTime::fromString(
        hours + QLatin1Char(':') + minutes + QLatin1Char(':') + seconds, QStringLiteral("h:m:s"));
    return whole.isValid() ? whole.addMSecs(millis) : whole;
}

// Checks the whole text against a strict form before converting, so "inf", "nan" and trailing
// units give 0 with ok false. " -1.5e2 " is read as 150 and returned as -150. Only ok tells a real
// 0 from a refused text.
float fieldValue(const char *begin, const char *end, bool *ok)
{
    if (ok != nullptr)
        *ok = false;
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
    if (p != end)
        return 0.0f;

    double value = 0;
    // from_chars takes no leading "+", so it starts after the sign, which is put back below. A
    // value beyond double, such as 1e999, comes back as an error.
    const auto result = std::from_chars(mantissa, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return 0.0f;
    // The range is tested before narrowing, since converting a double beyond the float range is
    // undefined in C++; 1e39 stops here.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    const float single = float(negative ? -value : value);
    if (!std::isfinite(single))
        return 0.0f;
    if (ok != nullptr)
        *ok = true;
    return single;
}

// True when fields 1 and 2 are numbers; fields 3 and 4 read as 0 when missing or malformed, and
// the line still counts. "1.2,5.0,90,45*7F" gives 1.2, 5, 90 and 45.
bool dataFields(const char *begin, const char *end, float fields[4])
{
    // Fields 1 to 3: pieces between commas.
    const char *p = begin;
    bool numbers[3] = {false, false, false};
    for (int k = 0; k < 3; ++k) {
        if (p > end) {
            fields[k] = 0.0f;
            continue;
        }
        const char *comma = find(p, end, ',');
        fields[k] = fieldValue(p, comma, &numbers[k]);
        p = comma + 1;
    }
    // Field 4: the fourth piece when every ",", "*", "/" and ";" separates.
    p = begin;
    int piece = 0;
    fields[3] = 0.0f;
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
    return numbers[0] && numbers[1];
}

QDate dayOfFolder(const QString &path)
{
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).fileName();
    if (folder.size() != 10)
        return QDate();
    return QDate::fromString(folder, QStringLiteral("yyyy-MM-dd"));
}

QDateTime writtenAt(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    static const QString Form = QStringLiteral("yyyy-MM-dd_hh-mm-ss");
    if (name.size() < Form.size())
        return QDateTime();
    return QDateTime::fromString(name.left(Form.size()), Form);
}

// The folder's day wins when it differs from the name's. Otherwise a header later in the day than
// the name's time means the samples began before midnight: header 23:59:58 and name 00:10:00 give
// the day before the name's. The result is invalid when neither folder nor name holds a day.
QDate firstSampleDay(const QString &path, const QTime &header)
{
    const QDate folder = dayOfFolder(path);
    const QDateTime written = writtenAt(path);
    if (!written.isValid())
        return folder;
    // Written into the folder of its first sample's day.
    if (folder.isValid() && folder != written.date())
        return folder;
    // A name has whole seconds: a file named for its first sample (a
    // recovered one) has a header up to a second later than its name.
    if (header.isValid() &&
        QDateTime(written.date(), QTime(header.hour(), header.minute(), header.second())) > written)
        return written.date().addDays(-1);
    return written.date();
}

// An empty result means no objection. A missing path and a folder would fail isFile() too, so they
// are tested first to get their own wording.
QString refusal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Texts::pick("文件不存在", "the file does not exist");
    if (info.isDir())
        return Texts::pick("这是一个文件夹", "it is a folder");
    // Stat only: a FIFO or a device is never opened, so it cannot block.
    if (!info.isFile())
        return Texts::pick("这不是普通文件（设备、管道或套接字）",
                           "it is not a regular file (a device, a pipe or a socket)");
    if (!info.isReadable())
        return Texts::pick("没有读取权限", "no permission to read it");
    return QString();
}

QTime peekHeader(const QString &path)
{
    if (!refusal(path).isEmpty())
        return QTime();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QTime();
    // One byte beyond the limit reveals an overlong first line: with no break in these bytes, cut
    // becomes MaxLineBytes + 1 and no time is given.
    QByteArray head = file.read(MaxLineBytes + 1);
    int cut = head.size();
    for (int i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' || head[i] == '\r') {
            cut = i;
            break;
        }
    }
    if (cut > MaxLineBytes)
        return QTime();
    return headerTime(head.left(cut));
}

} // namespace RecordFile

bool RecordFileReader::open(const QString &path, QString *reason)
{
    QString why = RecordFile::refusal(path);
    file.setFileName(path);
    if (why.isEmpty() && !file.open(QIODevice::ReadOnly)) {
        if (file.error() == QFileDevice::PermissionsError)
            why = Texts::pick("没有读取权限", "no permission to read it");
        else
            why = file.errorString();
    }
    if (!why.isEmpty()) {
        if (reason != nullptr)
            *reason = why;
        return false;
    }
    total = file.size();
    return true;
}

void RecordFileReader::setTarget(LiveSeries *series, double dayOffset, qint64 limit)
{
    target = series;
    offset = dayOffset;
    room = limit;
}

// A tie passes: with 5 samples, 5 skipped lines are accepted and 6 are not. The answer covers the
// whole file only after readSome() has returned false.
bool RecordFileReader::looksInvalid() const
{
    return !start.isValid() || skippedCount() > samples;
}

// Gets one line without its break. The caller sets overlong before the call and clears it
// afterwards; an overlong header sets no start time.
void RecordFileReader::takeLine(const char *begin, const char *end)
{
    const char *nul = static_cast<const char *>(std::memchr(begin, 0, size_t(end - begin)));
    if (nul != nullptr)
        end = nul;
    if (!headerSeen) {
        headerSeen = true;
        if (!overlong)
            start = RecordFile::headerTime(QByteArray(begin, int(end - begin)));
        return;
    }
    ++lines;
    float f[4];
    if (overlong || !RecordFile::dataFields(begin, end, f))
        return;
    ++samples;
    if (target == nullptr || !start.isValid())
        return;
    // Seconds from midnight of the set's first day: a header of 10:00:00 on the following day puts
    // its fourth line at 86400 + 36000 + 1.5 = 122401.5.
    const double x = offset + start.msecsSinceStartOfDay() / 1000.0 + (lines - 1) * 0.5;
    // The five series grow together, one value each per sample; appendAll() relies on their equal
    // length. The height goes in with its sign turned.
    target->Time_Series.append(x);
    target->Cycle_Series.append(double(f[1]));
    target->Height_Series.append(-double(f[0]));
    target->RtDir_Series.append(double(f[3]));
    target->MainDir_Series.append(double(f[2]));
    // The sample that uses up the room is still stored; the flag then stops the line loop in
    // readSome().
    if (--room <= 0)
        limitHit = true;
}

// A piece of the current line: kept while the line stays short; a line that
// grows beyond the bound is only noted, and its bytes dropped.
void RecordFileReader::takePiece(const char *begin, const char *end)
{
    // The flag lasts until readSome() reaches the end of the line, so its later pieces are dropped
    // too.
    if (overlong)
        return;
    if (carry.size() + (end - begin) > RecordFile::MaxLineBytes) {
        overlong = true;
        carry.clear();
        carry.squeeze();
        return;
    }
    carry.append(begin, int(end - begin));
}

// Reads one block and takes the lines that end in it; call it until it returns false, when the
// file is closed. A line cut by the block's edge waits in carry. A CR at the edge is remembered,
// so an LF opening the next block does not count as an empty line.
bool RecordFileReader::readSome(qint64 bytes)
{
    if (finished)
        return false;
    // Never ask for (and allocate) more than the file can still give.
    const qint64 left = qMax<qint64>(0, file.size() - file.pos()) + 1;
    const qint64 want = qBound<qint64>(1, bytes, qMin<qint64>(left, RecordFile::BlockBytes));
    if (buffer.size() < want)
        buffer.resize(int(want));
    const qint64 got = file.read(buffer.data(), want);
    const bool end = got <= 0;
    consumed += qMax<qint64>(0, got);

    const char *p = buffer.constData();
    const char *stop = p + qMax<qint64>(0, got);
    if (lastWasCr && p < stop && *p == '\n')
        ++p;
    lastWasCr = false;
    while (p < stop && !limitHit) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(stop - p)));
        // The CR is sought only before the LF, so brk is the earlier of the two: a CR, an LF or a
        // CR LF each end a line.
        const char *cr =
            static_cast<const char *>(std::memchr(p, '\r', size_t((lf ? lf : stop) - p)));
        const char *brk = cr != nullptr ? cr : lf;
        if (brk == nullptr) {
            takePiece(p, stop);
            break;
        }
        // A line lying whole in the block is taken from the buffer without a copy. It does not
        // pass through takePiece(), so its length is checked here.
        if (carry.isEmpty() && !overlong) {
            if (brk - p > RecordFile::MaxLineBytes)
                overlong = true;
            takeLine(p, brk);
        } else {
            takePiece(p, brk);
            takeLine(carry.constData(), carry.constData() + carry.size());
            carry.clear();
        }
        overlong = false;
        p = brk + 1;
        if (*brk == '\r') {
            if (p < stop && *p == '\n')
                ++p;
            else if (p == stop)
                lastWasCr = true;
        }
    }

    if (limitHit)
        moreAfterLimit = p < stop || !file.atEnd();
    if (end || limitHit) {
        // A last line without a break is still in carry, or only noted as overlong, and counts as
        // a line. After the limit nothing more is taken.
        if (end && (!carry.isEmpty() || overlong))
            takeLine(carry.constData(), carry.constData() + carry.size());
        carry.clear();
        overlong = false;
        file.close();
        buffer.clear();
        buffer.squeeze();
        finished = true;
        return false;
    }
    return true;
}

namespace
{

// Appends the samples of `from` to `to`.
void appendAll(LiveSeries &to, const LiveSeries &from)
{
    for (qsizetype i = 0; i < from.Time_Series.size(); ++i) {
        to.Time_Series.append(from.Time_Series[i]);
        to.Cycle_Series.append(from.Cycle_Series[i]);
        to.Height_Series.append(from.Height_Series[i]);
        to.RtDir_Series.append(from.RtDir_Series[i]);
        to.MainDir_Series.append(from.MainDir_Series[i]);
    }
}

} // namespace

// The given day stands in for a file whose path names none, and dayKnown records which files those
// are. A progress callback that returns false ends the load at once; an empty one is not called.
void RecordFileSet::load(const QStringList &paths, const QDate &today,
                         const std::function<bool(qint64, qint64)> &progress)
{
    const bool english = Texts::english();
    files.clear();
    series.reset();
    cutShort = false;
    cancelled = false;

    // Each file at its day and header time; the earliest first.
    qint64 total = 0;
    for (const QString &path : paths) {
        File file;
        file.path = path;
        file.refused = RecordFile::refusal(path);
        if (file.refused.isEmpty()) {
            file.start = RecordFile::peekHeader(path);
            total += QFileInfo(path).size();
        }
        file.day = RecordFile::firstSampleDay(path, file.start);
        file.dayKnown = file.day.isValid();
        if (!file.day.isValid())
            file.day = today;
        files.append(file);
    }
    // A file without a valid header time sorts as midnight of its day. The stable sort leaves
    // files with equal times in the order given.
    std::stable_sort(files.begin(), files.end(), [](const File &a, const File &b) {
        const QDateTime at(a.day, a.start.isValid() ? a.start : QTime(0, 0));
        const QDateTime bt(b.day, b.start.isValid() ? b.start : QTime(0, 0));
        return at < bt;
    });
    // The earliest day among the files not refused; no file that is read lies before it, so the
    // day offsets below are never negative.
    QDate first;
    for (const File &file : qAsConst(files))
        if (file.refused.isEmpty() && (!first.isValid() || file.day < first))
            first = file.day;
    origin = QDateTime(first.isValid() ? first : today, QTime(0, 0));

    qint64 done = 0;
    qint64 room = RecordFile::MaxLoadedLines;
    for (File &file : files) {
        if (!file.refused.isEmpty())
            continue;
        if (room <= 0 || cancelled) {
            cutShort = cutShort || room <= 0;
            file.refused = english ? QStringLiteral("not read: the limit was reached")
                                   : QStringLiteral("未读取：已达到上限");
            continue;
        }
        RecordFileReader reader;
        if (!reader.open(file.path, &file.refused))
            continue;
        // A file of its own first, so one that turns out not to be a record
        // file leaves nothing behind.
        auto own = std::make_shared<LiveSeries>();
        const double dayOffset = double(first.daysTo(file.day)) * 86400.0;
        reader.setTarget(own.get(), dayOffset, room);
        const qint64 before = done;
        while (reader.readSome()) {
            done = before + reader.position();
            if (progress && !progress(done, total)) {
                // The file being read leaves nothing in the shared series; files joined before it
                // stay there.
                cancelled = true;
                return;
            }
        }
        done = before + reader.position();
        // Set also for a file refused just below: its counts stay in its entry, but samples() and
        // skipped() pass over it.
        file.read = true;
        file.start = reader.startTime();
        file.lines = reader.lineCount();
        file.samples = reader.sampleCount();
        file.skipped = reader.skippedCount();
        if (reader.looksInvalid()) {
            file.refused = !reader.headerValid()
                               ? (english ? QStringLiteral("no valid header line")
                                          : QStringLiteral("没有有效的文件头"))
                               : (english ? QStringLiteral("most lines are not record lines")
                                          : QStringLiteral("大部分行不是记录数据"));
            continue;
        }
        // Only accepted files use up the room that all files share.
        room -= file.samples;
        cutShort = cutShort || reader.cutShort();
        // The first accepted file hands over its series without a copy; with none accepted, series
        // stays null.
        if (!series)
            series = own;
        else
            appendAll(*series, *own);
    }
}

quint32 RecordFileSet::samples() const
{
    quint32 n = 0;
    for (const File &file : files)
        if (file.refused.isEmpty())
            n += file.samples;
    return n;
}

quint32 RecordFileSet::skipped() const
{
    quint32 n = 0;
    for (const File &file : files)
        if (file.refused.isEmpty())
            n += file.skipped;
    return n;
}

bool RecordFileSet::dated() const
{
    for (const File &file : files)
        if (file.read && !file.dayKnown)
            return false;
    return true;
}
