// The bar above the plots while they show record files in place of the live
// data: which files, and a button back to the live plots. The live samples go
// on into the live series and the recording all the while.

#include "view.h"
#include "ui_view.h"

#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a hidden bar into the page's layout, then fills and shows it on request. makeFileBar()
// has to run before showFileBar(), which stores the paths, rebuilds the texts from them and shows
// the bar. Its button leads to showLive(), which hides the bar and clears the stored paths.
// Nothing here switches the curves; FilePlot_Start() and FilePlot_Show() do that.
void View::makeFileBar()
{
    File_Bar = new QFrame(this);
    File_Bar->setObjectName(QStringLiteral("frame_FileBar"));
    File_Bar->setFrameShape(QFrame::StyledPanel);
    File_Bar->setStyleSheet(QStringLiteral(
        "QFrame#frame_FileBar { background-color: rgb(255, 236, 160); border: 1px solid "
        "rgb(200, 150, 0); }"));
    auto *row = new QHBoxLayout(File_Bar);
    row->setContentsMargins(6, 2, 6, 2);
    File_Bar_Text = new QLabel(File_Bar);
    File_Bar_Text->setObjectName(QStringLiteral("label_FileBar"));
    File_Bar_Text->setTextFormat(Qt::PlainText);
    // Ignored width keeps a long list of names from forcing the page wider.
    File_Bar_Text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    File_Bar_Back = new QPushButton(File_Bar);
    File_Bar_Back->setObjectName(QStringLiteral("pushButton_BackToLive"));
    row->addWidget(File_Bar_Text, 1);
    row->addWidget(File_Bar_Back);
    connect(File_Bar_Back, &QPushButton::clicked, this, &View::showLive);

    // Above the upper plot's captions.
    auto *top = new QVBoxLayout;
    top->setSpacing(2);
    // A layout can have only one parent, so the captions leave the grid before they join the new
    // column.
    ui->gridLayout_7->removeItem(ui->horizontalLayout_8);
    top->addWidget(File_Bar);
    top->addLayout(ui->horizontalLayout_8);
    ui->gridLayout_7->addLayout(top, 0, 0);
    File_Bar->hide();
    fileBarTexts();
}

void View::showFileBar(const QStringList &paths)
{
    File_Bar_Paths = paths;
    fileBarTexts();
    File_Bar->show();
}

void View::fileBarTexts()
{
    // Without a bar there are no labels to fill.
    if (File_Bar == nullptr)
        return;
    File_Bar_Back->setText(Texts::pick("返回实时显示", "Back to live"));
    QStringList names;
    for (const QString &path : File_Bar_Paths)
        names << QFileInfo(path).fileName();
    // Up to three names are listed in full. With five files, English counts the rest ("and 4 more
    // files"), Chinese the total (5).
    const QString shown =
        names.size() <= 3 ? names.join(QStringLiteral(", "))
        : Texts::english()
            ? QStringLiteral("%1 and %2 more files").arg(names.first()).arg(names.size() - 1)
            : QString::fromUtf8("%1 等 %2 个文件").arg(names.first()).arg(names.size());
    File_Bar_Text->setText(
        Texts::pick("正在显示文件：%1（不是实时数据；实时数据与数据记录照常继续）",
                    "Showing file: %1 (not live data; the live data and recording go on)")
            .arg(shown));
    // Full paths, one per line, including those the text leaves out.
    File_Bar_Text->setToolTip(QDir::toNativeSeparators(File_Bar_Paths.join(QLatin1Char('\n'))));
}
