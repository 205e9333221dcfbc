// The desktop's opener: the session's preferred handler for the address.
#include <QDesktopServices>
#include <QUrl>

#include "platform/url_opener.h"

namespace pq {

namespace {

class QtUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& address) override
    {
        const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
        return url.isValid() && !url.isRelative() && QDesktopServices::openUrl(url);
    }
};

}  // namespace

UrlOpener* desktopUrlOpener()
{
    static QtUrlOpener opener;
    return &opener;
}

}  // namespace pq
