// Data of the program's own formats on the system clipboard (see win2d_clipdata.h).
#include "modeling/win2d/win2d_clipdata.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace {

// Moves raw bytes to and from the desktop clipboard under a MIME type name. Each public function
// asks for the clipboard anew and answers false while no application object exists. Nothing is
// kept between calls, so a check for a type can be outdated by the time the data is read.
QClipboard* Clipboard() {
    return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

bool win_SetClipboardData(const std::string& type, const std::vector<unsigned char>& bytes) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData;
    // QByteArray copies the given number of bytes, so zero bytes survive and the caller's vector
    // is free again afterwards.
    data->setData(QString::fromLatin1(type.c_str()), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<qsizetype>(bytes.size())));
    clipboard->setMimeData(data);  // the clipboard takes the data
    return true;
}

bool win_GetClipboardData(const std::string& type, std::vector<unsigned char>* out) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr || out == nullptr)
        return false;
    const QMimeData* data = clipboard->mimeData();
    const QString name = QString::fromLatin1(type.c_str());
    if (data == nullptr || !data->hasFormat(name))
        return false;
    const QByteArray bytes = data->data(name);
    // Replaces whatever out held; the false returns above leave it untouched.
    out->assign(bytes.begin(), bytes.end());
    return true;
}

bool win_ClipboardHasData(const std::string& type) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return false;
    const QMimeData* data = clipboard->mimeData();
    return data != nullptr && data->hasFormat(QString::fromLatin1(type.c_str()));
}
