/*
 * Loads the logged results and the recorded samples of a range of days from a root folder with one
 * subfolder per day. load reads the day logs first, then picks the record files whose time range
 * may touch the days, reads them in order of their start and joins their samples into one set. The
 * samples are sorted at the end only if files overlap. The other functions translate between
 * folder names, file names and dates, and load relies on them to find and date its input.
 */
#include "historyfolder.h"

#include "daylogresults.h"
#include "recordfilereader.h"
#include "sampleseries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <numeric>

namespace HistoryFolder
{
namespace
{

const QString DayFormat = QStringLiteral("yyyy-MM-dd");
// The text is as long as a stamp written with it, 19 characters; recordFiles uses that length to
// tell a bare stamp from a longer name.
const QString StampFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss");

// A record file's name: its stamp, maybe a tag or a copy number, ".txt".
const QRegularExpression &recordName()
{
    // Only the digits' places are checked, so a month 13 passes here and gives an invalid date in
    // fileWritten. The first capture is the stamp.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})[^/]*\\.txt$"));
    return re;
}

QString dayPath(const QString &root, const QDate &day)
{
    return QDir(root).filePath(day.toString(DayFormat));
}

struct FileToRead {
    QString path;
    QDateTime start;
    qint64 size = 0;
};

// The record files of a day folder whose samples may fall in [from, to).
QList<FileToRead> recordFiles(const QString &folder, const QDateTime &from, const QDateTime &to)
{
    QList<FileToRead> out;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (!recordName().match(info.fileName()).hasMatch())
            continue;
        // fileStart looks into the file itself, so it is called only for names that match.
        const QDateTime start = fileStart(info.filePath());
        QDateTime written = fileWritten(info.filePath());
        if (!start.isValid())
            continue;
        // A file with more than the stamp in its name (a recovered journal,
        // named for its first sample) may run on long after its name.
        const bool tagged = info.completeBaseName().size() > StampFormat.size();
        // Setting the end to `to` leaves it open: the file is then kept whenever it starts before
        // `to`.
        if (!written.isValid() || written < start || tagged)
            written = to;
        // The start is compared with >= because `to` is itself outside the range; a file written
        // exactly at `from` is kept.
        if (written < from || start >= to)
            continue;
        out.append({info.filePath(), start, info.size()});
    }
    return out;
}

} // namespace

QDate dayOfFolder(const QString &folder)
{
    // cleanPath removes a closing slash, which would make fileName() empty.
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    if (name.size() != 10)
        return QDate();
    return QDate::fromString(name, DayFormat);
}

QList<QDate> daysIn(const QString &folder)
{
    // A day folder stands for its own day, and its subfolders are not looked at.
    const QDate own = dayOfFolder(folder);
    if (own.isValid())
        return {own};
    QList<QDate> days;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QDate day = dayOfFolder(name);
        if (day.isValid())
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

QString recordFolderOf(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // A day folder gives its parent, because load expects the root and adds the day's name itself.
    if (dayOfFolder(clean).isValid())
        return QFileInfo(clean).path();
    return clean;
}

QDateTime fileWritten(const QString &path)
{
    const QRegularExpressionMatch m = recordName().match(QFileInfo(path).fileName());
    return m.hasMatch() ? QDateTime::fromString(m.captured(1), StampFormat) : QDateTime();
}

QDateTime fileStart(const QString &path)
{
    // The header holds a time of day without a date; firstSampleDay supplies the day. If either is
    // invalid the file has no start, and recordFiles leaves it out.
    const QTime header = RecordFile::peekHeader(path);
    if (!header.isValid())
        return QDateTime();
    const QDate day = RecordFile::firstSampleDay(path, header);
    return day.isValid() ? QDateTime(day, header) : QDateTime();
}

Loaded load(const QString &root, const QDate &from, const QDate &to,
            const std::function<bool(qint64, qint64)> &progress)
{
    Loaded loaded;
    if (!from.isValid() || !to.isValid() || to < from)
        return loaded;
    // Both days count in full, as a half-open range. With from and to both the 5th it runs from
    // the 5th 00:00 to the 6th 00:00, and the logs and folders of the 4th, 5th and 6th are
    // searched.
    const QDateTime begin(from, QTime(0, 0));
    const QDateTime end(to.addDays(1), QTime(0, 0));

    // The results logged on those days: in their own logs, and (written just
    // after midnight) in the log of the day after; and those just before.
    loaded.from = double(begin.toMSecsSinceEpoch()) / 1000.0;
    // Results from before the first day are kept up to this bound; loaded.from tells the caller
    // where the requested days begin.
    const QDateTime bound = begin.addSecs(-qint64(WaveHistory::LongestRecord));
    for (QDate day = from.addDays(-1); day <= to.addDays(1); day = day.addDays(1)) {
        QFile log(QDir(dayPath(root, day)).filePath(day.toString(DayFormat) + "log.txt"));
        // A day without a log is normal and is not listed as refused.
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const DayLogResults::Entry &e : DayLogResults::parse(log.readAll())) {
            // The entry's own time decides, not the day of the log it stands in.
            if (e.written < bound || e.written >= end)
                continue;
            loaded.results.append({double(e.written.toMSecsSinceEpoch()) / 1000.0, e.sentence});
        }
    }

    // The files that may hold samples of their observations.
    const QDateTime earliest = begin.addSecs(-qint64(WaveHistory::LongestRecord));
    QList<FileToRead> files;
    for (QDate day = from.addDays(-1); day <= to.addDays(1); day = day.addDays(1))
        files += recordFiles(dayPath(root, day), earliest, end);
    // Stable, so files with the same start keep the order of their folders and names. The sample
    // sort at the end builds on this order.
    std::stable_sort(files.begin(), files.end(),
                     [](const FileToRead &a, const FileToRead &b) { return a.start < b.start; });
    const qint64 total =
        std::accumulate(files.begin(), files.end(), qint64(0),
                        [](qint64 sum, const FileToRead &f) { return sum + f.size; });

    qint64 done = 0;
    bool sorted = true;
    for (const FileToRead &file : files) {
        RecordFileReader reader;
        QString why;
        if (!reader.open(file.path, &why)) {
            loaded.refused << file.path + QStringLiteral(": ") + why;
            continue;
        }
        // Each file gets a series of its own, so its samples can be dropped as a whole if it turns
        // out not to be a record file.
        LiveSeries series;
        const QTime header = file.start.time();
        const double startSeconds = double(file.start.toMSecsSinceEpoch()) / 1000.0;
        // The base is the start less its time of day, so that adding the header's time gives the
        // start again: a header of 06:30 takes off 23400 s.
        reader.setTarget(&series, startSeconds - header.msecsSinceStartOfDay() / 1000.0,
                         RecordFile::MaxLoadedLines);
        const qint64 before = done;
        while (reader.readSome()) {
            done = before + reader.position();
            // Cancelling returns at once with what earlier files gave; those samples have not been
            // through the sort below.
            if (progress && !progress(done, total)) {
                loaded.cancelled = true;
                return loaded;
            }
        }
        // Counts the file in full by its listed size, so that done keeps in step with total.
        done = before + file.size;
        // Judged after the whole file is read but before its samples are joined to the others.
        if (reader.looksInvalid()) {
            loaded.refused << file.path + QStringLiteral(": not a record file");
            continue;
        }
        ++loaded.files;
        WaveHistory::Samples &s = loaded.samples;
        const qsizetype n = series.Time_Series.size();
        // Only the seam between files is compared. Equal times do not call for a sort, as the
        // earlier file's sample already stands first.
        if (n > 0 && !s.time.empty() && series.Time_Series[0] < s.time.back())
            sorted = false;
        for (qsizetype i = 0; i < n; ++i)
            s.append(series.Time_Series[i], series.Height_Series[i], series.Cycle_Series[i],
                     series.MainDir_Series[i], series.RtDir_Series[i]);
    }
    // Files that could not be opened never added to done, so the end is reported explicitly.
    if (progress)
        progress(total, total);

    // Files that overlap (a copy, a recovered journal): in time order, the
    // earlier file's sample first where two share a time.
    if (!sorted) {
        WaveHistory::Samples &s = loaded.samples;
        // Sorts indices so that the five parallel columns move together: times 3, 1, 2 give the
        // order 1, 2, 0. Samples that share a time are all kept.
        std::vector<std::size_t> order(s.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&s](std::size_t a, std::size_t b) { return s.time[a] < s.time[b]; });
        WaveHistory::Samples out;
        for (std::size_t i : order)
            out.append(s.time[i], s.height[i], s.period[i], s.direction[i], s.rtDirection[i]);
        s = std::move(out);
    }
    return loaded;
}

} // namespace HistoryFolder
