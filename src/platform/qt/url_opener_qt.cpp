/*
 * Hands an address to the desktop only after urlFor accepts it, with an empty QUrl marking a
 * refused one.
 */
#include "platform/qt/url_opener_qt.h"

#include <QDesktopServices>

namespace pq {

bool QtUrlOpener::open(const std::string& address)
{
    const QUrl url = urlFor(address);
    // An empty QUrl is invalid, so a refused address returns false without reaching the desktop.
    return url.isValid() && QDesktopServices::openUrl(url);
}

QUrl QtUrlOpener::urlFor(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

}  // namespace pq
