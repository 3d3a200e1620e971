// The compiled-in images: each one is present under its resource path, is read
// by Qt's image readers, has the size the forms are laid out for and keeps a
// transparent background; the button faces leave their middle light for the
// black button text; the window icon is a single 256 x 256 PNG-compressed
// image in its icon container.

#include "testenv.h"

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void imageHasItsSizeAndLook_data();
    void imageHasItsSizeAndLook();
    void iconIsOnePngImageOf256Pixels();
};

void ResourcesTest::imageHasItsSizeAndLook_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("buttonFace");

    struct Row {
        const char *path;
        const char *format;
        int width;
        int height;
        bool buttonFace;
    };
    const Row rows[] = {
        {":/wave-icon.ico", "ico", 256, 256, false}, {":/ONDREL.png", "png", 761, 118, false},
        {":/time.png", "png", 170, 40, true},        {":/interval.png", "png", 170, 40, true},
        {":/mode.png", "png", 170, 40, true},        {":/extrace.png", "png", 170, 40, true},
        {":/compass.png", "png", 170, 40, true},     {":/reset.png", "png", 170, 40, true},
        {":/synchrinize.png", "png", 332, 40, true}, {":/clear.png", "png", 332, 40, true},
        {":/buad.png", "png", 226, 40, true},        {":/datasave.png", "png", 300, 40, true},
        {":/open.png", "png", 50, 30, false},        {":/close.png", "png", 50, 30, false},
        {":/LED_green.png", "png", 36, 36, false},   {":/LED_red.png", "png", 36, 36, false},
        {":/warning.png", "png", 607, 607, false},   {":/axis.png", "png", 52, 48, false},
        {":/device.png", "png", 291, 179, false},
    };
    for (const Row &row : rows)
        QTest::newRow(row.path) << QString::fromLatin1(row.path) << QByteArray(row.format)
                                << QSize(row.width, row.height) << row.buttonFace;
}

void ResourcesTest::imageHasItsSizeAndLook()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, buttonFace);

    QVERIFY2(QFile::exists(path), qPrintable(path + " is not in the resources"));
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);

    // Every picture sits on the window background: it has an alpha channel
    // and at least its top-left corner is see-through.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);

    if (buttonFace) {
        // The button text is drawn black over the middle of the face, so
        // the whole middle band must be opaque and light.
        const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2,
                           image.height() / 2);
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x) {
                const QColor colour = QColor::fromRgba(image.pixel(x, y));
                QVERIFY2(colour.alpha() == 255 && colour.lightness() >= 200,
                         qPrintable(QString("pixel %1,%2 is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(colour.name(QColor::HexArgb))));
            }
        }
    }
}

void ResourcesTest::iconIsOnePngImageOf256Pixels()
{
    QFile file(":/wave-icon.ico");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QVERIFY(data.size() > 22);
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());

    // Icon directory: reserved 0, type 1 (icon), one image.
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 0), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 4), quint16(1));
    // Its entry: 0 x 0 stands for 256 x 256, one plane, 32 bits per pixel.
    QCOMPARE(int(bytes[6]), 0);
    QCOMPARE(int(bytes[7]), 0);
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 10), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 12), quint16(32));
    const quint32 length = qFromLittleEndian<quint32>(bytes + 14);
    const quint32 offset = qFromLittleEndian<quint32>(bytes + 18);
    QCOMPARE(quint64(offset) + length, quint64(data.size()));

    // The image is stored compressed, as PNG data.
    const QByteArray png = data.mid(int(offset), int(length));
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image = QImage::fromData(png, "PNG");
    QCOMPARE(image.size(), QSize(256, 256));
    QVERIFY(image.hasAlphaChannel());

    // The window icon as the program sets it.
    const QIcon icon(":/wave-icon.ico");
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    QCOMPARE(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

ODV_TEST_MAIN(ResourcesTest)
#include "test_resources.moc"
