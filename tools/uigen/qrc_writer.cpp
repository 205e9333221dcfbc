#include "qrc_writer.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace uigen {

bool writeQrc(const QString& path, const std::vector<UiPicture>& pictures)
{
    std::vector<const UiPicture*> byId;
    for (const UiPicture& pic : pictures) byId.push_back(&pic);
    std::sort(byId.begin(), byId.end(),
              [](const UiPicture* a, const UiPicture* b) { return a->id < b->id; });

    QString text;
    QTextStream out(&text);
    out << "<!-- Written by tools/uigen (target regenerate-ui); do not edit. -->\n"
        << "<RCC>\n  <qresource prefix=\"/ui\">\n";
    for (const UiPicture* pic : byId) {
        out << "    <file alias=\"" << pic->id << "\">" << pic->fileName() << "</file>\n";
        for (int size : pic->extraSizes)
            out << "    <file alias=\"" << pic->id << "-" << size << "\">"
                << pic->iconFileName(size) << "</file>\n";
    }
    out << "  </qresource>\n</RCC>\n";
    out.flush();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

}  // namespace uigen
