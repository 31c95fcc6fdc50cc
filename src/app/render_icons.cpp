// Writes the program's logo as the icon files of the installed program:
// render_icons OUTDIR SIZE... writes OUTDIR/SIZExSIZE/apps/kestrion.png for each size. Runs at
// build time on the offscreen platform, so it needs no display.
#include "gui/common/ProgramLogo.h"
#include "gui/common/Style.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

int main(int argc, char** argv) {
    const QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: render_icons OUTDIR SIZE...\n";
        return 2;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            err << "render_icons: not an icon size: " << args[i] << "\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            // The widget leaves 3 of its 56 pixels around the square; the icon does the same.
            const qreal margin = size * 3.0 / 56.0;
            kestrion::gui::paintProgramLogo(
                painter, QRectF(image.rect()).adjusted(margin, margin, -margin, -margin),
                kestrion::gui::titleGrey());
        }
        const QString folder = args[1] + QStringLiteral("/%1x%1/apps").arg(size);
        const QString file = folder + QStringLiteral("/kestrion.png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            err << "render_icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
