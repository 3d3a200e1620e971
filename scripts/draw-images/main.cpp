// draw-images: paints every picture of the program and writes it into the
// folder given as the only argument (normally resources/).
//
//   draw-images OUTPUT-FOLDER

#include "painting.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

// The window icon goes into a Windows icon container holding one 256 x 256
// image with 32 bits per pixel, stored as PNG data (the compressed form the
// container allows for this size).
static bool writeIcon(const QImage &image, const QString &fileName)
{
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&pngBuffer, "PNG"))
        return false;

    QByteArray icon;
    QDataStream out(&icon, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Icon directory: reserved, type 1 (icon), one image.
    out << quint16(0) << quint16(1) << quint16(1);
    // Directory entry: width and height 0 stand for 256, no palette,
    // reserved, one plane, 32 bits per pixel, data size and offset.
    out << quint8(image.width() >= 256 ? 0 : image.width())
        << quint8(image.height() >= 256 ? 0 : image.height()) << quint8(0) << quint8(0);
    out << quint16(1) << quint16(32) << quint32(png.size()) << quint32(6 + 16);
    icon.append(png);

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(icon) == icon.size();
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-images OUTPUT-FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "draw-images: cannot create %s\n", argv[1]);
        return 1;
    }

    QVector<Drawing> drawings{
        {"ONDREL.png", drawMakerLogo()},
        {"open.png", drawSwitch(true)},
        {"close.png", drawSwitch(false)},
        {"LED_green.png",
         drawLamp(QColor(52, 204, 58), QColor(10, 100, 24), QColor(214, 255, 190))},
        {"LED_red.png", drawLamp(QColor(228, 42, 30), QColor(118, 12, 8), QColor(255, 196, 180))},
        {"warning.png", drawWarningSign()},
        {"axis.png", drawAxes()},
        {"device.png", drawDevice()},
    };
    drawings += drawButtonFaces();

    int failures = 0;
    for (const Drawing &drawing : drawings) {
        const QString path = folder.filePath(drawing.fileName);
        if (drawing.image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::printf("%s %dx%d\n", qPrintable(path), drawing.image.width(),
                        drawing.image.height());
        } else {
            std::fprintf(stderr, "draw-images: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }

    const QString iconPath = folder.filePath("wave-icon.ico");
    const QImage icon = drawWindowIcon();
    if (writeIcon(icon, iconPath)) {
        std::printf("%s %dx%d\n", qPrintable(iconPath), icon.width(), icon.height());
    } else {
        std::fprintf(stderr, "draw-images: cannot write %s\n", qPrintable(iconPath));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
