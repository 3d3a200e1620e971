// Makes the user manual: the Markdown chapters of docs/manual/, with pictures
// of the program's own windows taken offscreen, rendered to one PDF. Also
// writes the pictures for the README and the program's icon as a PNG.

#include "fontcoverage.h"
#include "pdfrender.h"
#include "resourceinit.h"
#include "screenshots.h"

#include "fontsubstitutes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace
{

int fail(const QString &message)
{
    QTextStream(stderr) << "odv-manual: " << message << '\n';
    return 1;
}

// A screenshot as committed beside the README: narrower and with a palette,
// so it stays small in the repository.
QImage readmePicture(const QImage &shot)
{
    const QImage scaled =
        shot.width() > 960 ? shot.scaledToWidth(960, Qt::SmoothTransformation) : shot;
    return scaled.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

// Markdown makes a soft line break a blank, which Chinese text does not
// have between its characters: a break after a Chinese character joins the
// lines, unless the next line starts a block (list item, heading, table row).
QString joinChineseLines(const QString &markdown)
{
    static const QRegularExpression softBreak(
        QStringLiteral("([\\x{2E80}-\\x{9FFF}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}])\\n[ \\t]*"
                       "(?![-*+] |#|\\||>|\\d+\\. |\\n)"));
    QString joined = markdown;
    return joined.replace(softBreak, QStringLiteral("\\1"));
}

// The offscreen platform's notes about what it cannot do say nothing about
// the manual; everything else still reaches the build's output.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg &&
        text.startsWith(QLatin1String("This plugin does not support propagateSizeHints")))
        return;
    defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    // A build outside a desktop session has no runtime folder: the tool
    // makes its own (private, removed at the end) instead of Qt's in /tmp.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initResources();
    installFontSubstitutes();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes the user manual of the wave viewer."));
    parser.addHelpOption();
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Write the manual here."),
                                 QStringLiteral("file"));
    const QCommandLineOption shots(QStringLiteral("screenshots"),
                                   QStringLiteral("Write the README's pictures into this folder."),
                                   QStringLiteral("folder"));
    const QCommandLineOption icon(QStringLiteral("icon"),
                                  QStringLiteral("Write the 256 x 256 program icon here."),
                                  QStringLiteral("file"));
    parser.addOptions({pdf, shots, icon});
    parser.addPositionalArgument(QStringLiteral("chapters"),
                                 QStringLiteral("Markdown files, one part of the book each "
                                                "(a name ending in -zh.md is set in a Chinese "
                                                "font)."));
    parser.process(app);

    if (parser.isSet(icon)) {
        const QImage image = QIcon(QStringLiteral(":/wave-icon.ico")).pixmap(256, 256).toImage();
        if (image.isNull() || !image.save(parser.value(icon), "PNG"))
            return fail(QStringLiteral("cannot write the icon ") + parser.value(icon));
    }
    if (!parser.isSet(pdf) && !parser.isSet(shots))
        return 0;

    const QMap<QString, QImage> pictures = takeScreenshots();

    if (parser.isSet(shots)) {
        const QDir folder(parser.value(shots));
        for (const char *name : {"settings-en", "observation-en"}) {
            const QString file =
                folder.filePath(QStringLiteral("screenshot-%1.png")
                                    .arg(QString::fromLatin1(name).section('-', 0, 0)));
            if (!readmePicture(pictures.value(QString::fromLatin1(name))).save(file, "PNG", 9))
                return fail(QStringLiteral("cannot write ") + file);
        }
    }

    if (parser.isSet(pdf)) {
        QList<ManualPart> parts;
        for (const QString &source : parser.positionalArguments()) {
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read ") + source);
            const bool chinese =
                QFileInfo(source).completeBaseName().endsWith(QLatin1String("-zh"));
            const QString text = QString::fromUtf8(file.readAll());
            const QString family =
                chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("Liberation Sans");
            // A character that no installed font has would print as an
            // empty box: the manual is not made.
            QString error;
            const QString missing = firstUncoveredCharacter(text, family, &error);
            if (!error.isEmpty())
                return fail(source + QStringLiteral(": ") + error);
            if (!missing.isEmpty())
                return fail(source + QStringLiteral(": no installed font has the character ") +
                            missing +
                            QStringLiteral(" (scripts/install-deps.sh installs the "
                                           "fonts the manual needs)"));
            parts.append({chinese ? joinChineseLines(text) : text, family});
        }
        if (parts.isEmpty())
            return fail(QStringLiteral("no chapters given"));
        QString error;
        if (!renderPdf(parser.value(pdf), parts, pictures, &error))
            return fail(error);
    }
    return 0;
}
