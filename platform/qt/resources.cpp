// On Linux the documents are Qt resources under ":/FILE/<name>", stored uncompressed, so their
// data is a pointer into the executable's read-only section: nothing is read until it is used.
// The store links their resource object into every program that uses it (store/qt/documents.cmake).

#include "platform/resources.h"

#include <QFileInfo>
#include <QResource>
#include <QString>
#include <limits>

namespace orvinta::resources {

bool Find(std::string_view type, std::string_view name, Found& found) {
  // Qt's resource paths fold nothing, so the lookup is exact like the one on Windows. A name
  // with a slash would reach into another folder of the resource tree: refuse it.
  if (type.empty() || name.empty() || type.find('/') != std::string_view::npos ||
      name.find('/') != std::string_view::npos)
    return false;
  const QString path = QStringLiteral(":/") +
                       QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())) + u'/' +
                       QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  const QResource resource(path);
  if (!resource.isValid() || !QFileInfo(path).isFile() ||
      resource.compressionAlgorithm() != QResource::NoCompression ||
      resource.size() > std::numeric_limits<std::int32_t>::max())
    return false;
  found.memory = reinterpret_cast<const std::byte*>(resource.data());
  found.size = static_cast<std::int32_t>(resource.size());
  found.handle = nullptr;  // the data stays mapped for the life of the process
  return true;
}

void Release(void*) {}

}  // namespace orvinta::resources
