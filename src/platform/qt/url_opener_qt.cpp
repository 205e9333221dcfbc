#include "platform/qt/url_opener_qt.h"

#include <QDesktopServices>
#include <QUrl>

namespace pq {

bool QtUrlOpener::open(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && QDesktopServices::openUrl(url);
}

}  // namespace pq
